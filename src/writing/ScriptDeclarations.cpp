#include "writing/ScriptDeclarations.h"

#include <QRegularExpression>

namespace ScriptDeclarations {

namespace {

using Opt = QRegularExpression;

// A procedure's first line: its modifiers, Sub or Function, its name and its parameter list.
const QRegularExpression kProcedure(
    QStringLiteral(
        "^(?:(?:private|public|protected|friend|shared|overrides|overridable|overloads|static|"
        "shadows|partial|async|notoverridable)\\s+)*(?:sub|function)\\s+[A-Za-z_]\\w*\\s*(?:\\((.*)\\))?"),
    Opt::CaseInsensitiveOption);
const QRegularExpression kProcedureEnd(QStringLiteral("^end\\s+(?:sub|function)\\b"),
                                       Opt::CaseInsensitiveOption);
// A declaration: Dim, or the modifiers that declare a field or a constant, then the declared names.
const QRegularExpression kDeclaration(
    QStringLiteral("^(?:(?:dim|private|public|protected|friend|shared|static|const|readonly|withevents|"
                   "shadows)\\s+)+(?!(?:sub|function|property|class|module|structure|enum|interface|event|"
                   "delegate|declare|overrides|overridable|overloads|mustoverride|notoverridable)\\b)(.+)$"),
    Opt::CaseInsensitiveOption);
const QRegularExpression
    kLeadingName(QStringLiteral("^\\s*(?:byval\\s+|byref\\s+|optional\\s+)*\\[?([A-Za-z_]\\w*)"),
                 Opt::CaseInsensitiveOption);

// The parts of a list split at its commas outside parentheses and string literals.
QStringList TopLevelParts(const QString& list) {
    QStringList parts;
    int depth = 0;
    bool inString = false;
    QString part;
    for (const QChar c : list) {
        if (c == u'"') inString = !inString;
        if (!inString) {
            if (c == u'(') ++depth;
            if (c == u')') --depth;
            if (c == u'\'') break; // a comment ends the statement
            if (c == u',' && depth == 0) {
                parts << part;
                part.clear();
                continue;
            }
        }
        part += c;
    }
    parts << part;
    return parts;
}

void AddNames(QList<Declaration>& out, const QString& list, const QString& line, qsizetype at) {
    for (const QString& part : TopLevelParts(list)) {
        const QRegularExpressionMatch m = kLeadingName.match(part);
        if (m.hasMatch()) out.append({m.captured(1), line, at});
    }
}

// The statement of a line: without its blanks and a "<%" that opens a code block on it.
QString Statement(QString line) {
    line = line.trimmed();
    if (line.startsWith(QLatin1String("<%")) && !line.startsWith(QLatin1String("<%@")) &&
        !line.startsWith(QLatin1String("<%=")) && !line.startsWith(QLatin1String("<%#")))
        line = line.mid(2).trimmed();
    return line;
}

} // namespace

QList<Declaration> InScopeAt(const QString& page, qsizetype pos) {
    QList<Declaration> outside, locals, holder;
    bool inProcedure = false;
    qsizetype procedureAt = 0;
    for (qsizetype start = 0; start <= page.size();) {
        qsizetype end = page.indexOf(u'\n', start);
        if (end < 0) end = page.size();
        const QString statement = Statement(page.mid(start, end - start));
        if (inProcedure && kProcedureEnd.match(statement).hasMatch()) {
            // Code written up to the start of the End line is the procedure's own.
            if (procedureAt < pos && pos <= start) holder = locals;
            inProcedure = false;
        } else if (const QRegularExpressionMatch m = kProcedure.match(statement);
                   !inProcedure && m.hasMatch()) {
            inProcedure = true;
            procedureAt = start;
            locals.clear();
            AddNames(locals, m.captured(1), QString(), start);
        } else if (const QRegularExpressionMatch d = kDeclaration.match(statement); d.hasMatch()) {
            AddNames(inProcedure ? locals : outside, d.captured(1), statement, start);
        }
        start = end + 1;
    }
    if (inProcedure && procedureAt < pos) holder = locals; // a procedure the page leaves open
    return outside + holder;
}

bool Declares(const QList<Declaration>& taken, const QString& name) {
    for (const Declaration& d : taken)
        if (d.name.compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

QString FreeName(const QString& base, const QList<Declaration>& taken) {
    if (!Declares(taken, base)) return base;
    for (int n = 2;; ++n)
        if (!Declares(taken, base + QString::number(n))) return base + QString::number(n);
}

} // namespace ScriptDeclarations
