/*
 * Reads a generated VB.NET page as plain text and reports what would keep its data code from
 * running. DataCodeFaults joins the declaration check of UsedBeforeDeclared with a search for
 * required lines inside the server script blocks. DeclaredTwice walks the page line by line with a
 * current scope, while BoundStatement follows a control back to its SQL text through a chain of
 * patterns. Names match without regard to case, as VB.NET treats them; nothing is parsed, so the
 * checks rest on one statement standing on one line.
 */
#include "support/AspNetCodeChecks.h"

#include <QRegularExpression>

namespace testenv {

// Looks at the first whole-word match alone: that one must have just Dim or Protected before it on
// its line. For "  Dim cn as New X" the text before cn trims to "Dim" and the name passes; for
// "cn.Open()" it is empty and the name is reported.
QStringList UsedBeforeDeclared(const QString& page, const QStringList& names) {
    QStringList out;
    for (const QString& name : names) {
        const QRegularExpression word(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(name)),
                                      QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch first = word.match(page);
        if (!first.hasMatch()) continue;
        // On the page's first line lastIndexOf gives -1, so adding 1 makes the line start at 0.
        const qsizetype lineStart = page.lastIndexOf(QLatin1Char('\n'), first.capturedStart()) + 1;
        const QString before = page.mid(lineStart, first.capturedStart() - lineStart).trimmed();
        if (before.compare(QLatin1String("Dim"), Qt::CaseInsensitive) != 0 &&
            before.compare(QLatin1String("Protected"), Qt::CaseInsensitive) != 0)
            out << name;
    }
    return out;
}

QStringList DataCodeFaults(const QString& page, const QStringList& names, const QStringList& mustHave) {
    QStringList faults;
    for (const QString& name : UsedBeforeDeclared(page, names))
        faults << QStringLiteral("used before it is declared: ") + name;
    // The server script blocks of the page, where the code must stand.
    static const QRegularExpression open(QStringLiteral("<script[^>]*runat\\s*=\\s*\"?server\"?[^>]*>"),
                                         QRegularExpression::CaseInsensitiveOption);
    QList<std::pair<qsizetype, qsizetype>> blocks;
    for (auto it = open.globalMatch(page); it.hasNext();) {
        const auto m = it.next();
        // A block whose closing tag is absent runs to the end of the page.
        const qsizetype close =
            page.indexOf(QLatin1String("</script>"), m.capturedEnd(), Qt::CaseInsensitive);
        blocks.append({m.capturedEnd(), close < 0 ? page.size() : close});
    }
    for (const QString& line : mustHave) {
        // The line end is part of the search, so a required line does not match the beginning of a
        // longer one. Its start is not tied to a line start, which lets the page indent it.
        const qsizetype at = page.indexOf(line + QLatin1String("\r\n"));
        if (at < 0) {
            faults << QStringLiteral("missing: ") + line;
            continue;
        }
        bool inBlock = false;
        // A block reaches from just after its opening tag up to, but not including, the closing
        // tag.
        for (const auto& [from, to] : blocks)
            inBlock |= at >= from && at < to;
        if (!inBlock) faults << QStringLiteral("outside server script: ") + line;
    }
    return faults;
}

namespace {

// Returns the first group of the first match, or an empty string when nothing matches, which
// BoundStatement takes as a broken link. With the multiline option ^ and $ hold at each line; $
// stands before the line feed, so patterns that use it must allow for a carriage return.
QString Captured(const QString& page, const QString& pattern) {
    const QRegularExpression re(pattern, QRegularExpression::CaseInsensitiveOption |
                                             QRegularExpression::MultilineOption);
    return re.match(page).captured(1);
}

} // namespace

QStringList DeclaredTwice(const QString& page) {
    // The leading words take in modifiers such as "Protected" or "Private Shared". They would take
    // in the "End" of "End Sub" too, which is why a match is also tested for that start below.
    static const QRegularExpression procedure(QStringLiteral("^\\s*(?:\\w+\\s+)*(?:Sub|Function)\\s+\\w+"),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression end(QStringLiteral("^\\s*End\\s+(?:Sub|Function)\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression declaration(
        QStringLiteral("^\\s*(?:Dim|Protected|Private|Public)\\s+(\\w+)"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList twice;
    QString scope = QStringLiteral("the page");
    // Page-level names have a list of their own that outlives the procedures, so a page
    // declaration after a procedure is still compared with those before it. The other list is
    // emptied at each procedure start.
    QStringList seen, pageSeen;
    for (const QString& line : page.split(QLatin1Char('\n'))) {
        if (scope != QLatin1String("the page") && end.match(line).hasMatch()) {
            scope = QStringLiteral("the page");
            continue;
        }
        if (const auto m = procedure.match(line);
            m.hasMatch() && !line.trimmed().startsWith(QLatin1String("End"))) {
            scope = m.captured(0).trimmed();
            seen.clear();
            continue;
        }
        const auto d = declaration.match(line);
        if (!d.hasMatch()) continue;
        QStringList& names = scope == QLatin1String("the page") ? pageSeen : seen;
        const QString name = d.captured(1).toLower();
        if (names.contains(name)) twice << d.captured(1) + QStringLiteral(" in ") + scope;
        // Added even when already there, so a third declaration gives a second entry.
        names << name;
    }
    return twice;
}

// Follows the links backwards. With "grid.Datasource = ds", "da.Fill(ds,", "Dim da as New
// Adapter(sql, cn)" and "Dim sql as string = "..."", it goes from grid to ds, da, sql and then the
// literal. A reader is tried when no Fill names the source. Doubled quotes within the literal stay
// doubled.
QString BoundStatement(const QString& page, const QString& id) {
    const QString e = QRegularExpression::escape(id);
    const QString source = Captured(page, QStringLiteral("^\\s*%1\\.Datasource\\s*=\\s*(\\w+)").arg(e));
    if (source.isEmpty()) return {};
    QString command = Captured(page, QStringLiteral("^\\s*(\\w+)\\.Fill\\(%1,").arg(source));
    if (command.isEmpty())
        command = Captured(page, QStringLiteral("^\\s*%1\\s*=\\s*(\\w+)\\.ExecuteReader\\(").arg(source));
    if (command.isEmpty()) return {};
    const QString sql =
        Captured(page, QStringLiteral("^\\s*Dim %1 as New \\w+\\((\\w+),\\s*\\w+\\)\\r?$").arg(command));
    if (sql.isEmpty()) return {};
    return Captured(page, QStringLiteral("^\\s*(?:Dim|Protected) %1 as string = \"(.*)\"\\r?$").arg(sql));
}

} // namespace testenv
