// The VB names a page's server code already declares where new code goes: the locals and parameters of
// the procedure that holds the place and the names declared outside every procedure (a script block's
// fields, the code of "<% %>" blocks). A writer that declares names of its own picks free ones from them,
// so that two blocks written into one procedure never declare a name twice.
#pragma once

#include <QList>
#include <QString>

namespace ScriptDeclarations {

struct Declaration {
    QString name;     // as written
    QString line;     // the declaring line, trimmed (for a parameter: empty)
    qsizetype at = 0; // where that line starts (0-based)
};

// The declarations in scope for code written at pos of page.
QList<Declaration> InScopeAt(const QString& page, qsizetype pos);

// Whether one of taken declares name (names compare without regard to case, as VB compares them).
bool Declares(const QList<Declaration>& taken, const QString& name);

// base when no declaration takes it, else base followed by the first number from 2 on that is free.
QString FreeName(const QString& base, const QList<Declaration>& taken);

// For a block that would declare a name with line (made by lineFor from a name): the first of base, base2,
// base3 ... that is either free (the block declares it: declare is true) or already declared before pos
// by exactly that line (the block takes it up: declare is false).
struct Choice {
    QString name;
    bool declare = true;
};
template <typename LineFor>
Choice FreeOrSame(const QString& base, const QList<Declaration>& taken, qsizetype pos, LineFor lineFor) {
    for (int n = 1;; ++n) {
        const QString name = n == 1 ? base : base + QString::number(n);
        bool same = false, other = false;
        for (const Declaration& d : taken) {
            if (d.name.compare(name, Qt::CaseInsensitive) != 0) continue;
            (d.at < pos && !d.line.isEmpty() && d.line == lineFor(name) ? same : other) = true;
        }
        if (!other) return {name, !same};
    }
}

} // namespace ScriptDeclarations
