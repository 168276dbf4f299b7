#include "assistants/markup/TableMarkup.h"

#include "platform/VbError.h"
#include "platform/VbStrings.h"
#include "writing/mdlColor.h"

#include <cmath>

namespace TableMarkup {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kPreviewSample = QStringLiteral("<font face=\"Arial\">Text</font>");

// The lines of a table, by kind: the table's opening line, a row's opening and closing lines, a cell's
// opening tag, content and closing tag with its line break, the table's closing tag.
struct Shape {
    QString open, rowOpen, rowClose, cellOpen, filler, cellClose, close;

    qint64 length(const Values& v) const {
        const qint64 rows = std::max(v.rows, 0), cols = std::max(v.cols, 0);
        const qint64 cell = cellOpen.size() + filler.size() + cellClose.size();
        return open.size() + rows * (rowOpen.size() + rowClose.size() + cols * cell) + close.size() +
               kCrLf.size();
    }
};

// The table tag's attributes after its name: padding and spacing, the border, the run-at attribute.
QString tableAttributes(const Values& v, const QString& runat) {
    return QStringLiteral(" cellpadding=\"") + v.pad + QStringLiteral("\" cellspacing=\"") + v.space +
           QStringLiteral("\" border=\"") + (v.border ? v.borderNumber : QStringLiteral("0")) +
           QLatin1Char('"') + runat;
}

QString alignments(const Values& v) {
    return QStringLiteral(" align=\"") + v.align + QStringLiteral("\" valign=\"") + v.valign +
           QLatin1Char('"');
}

// The table Apply writes: HTML tags, or the ASP.NET table control's, whose rows and cells carry the
// run-at attribute when the table has no border.
Shape tableShape(const Values& v) {
    const QString runat = v.aspNet ? QStringLiteral(" Runat=\"server\"") : QString();
    const QString open = v.aspNet ? QStringLiteral("asp:table id=\"") + v.id + QLatin1Char('"') : "table";
    const QString close = v.aspNet ? QStringLiteral("asp:table") : QStringLiteral("table");
    const QString row = v.aspNet ? QStringLiteral("asp:tablerow") : QStringLiteral("tr");
    const QString cell = v.aspNet ? QStringLiteral("asp:tablecell") : QStringLiteral("td");
    const QString inner = v.border ? QString() : runat;
    return {QLatin1Char('<') + open + QLatin1Char(' ') + tableAttributes(v, runat) + QLatin1Char('>') + kCrLf,
            QStringLiteral("\t<") + row + inner + QLatin1Char('>') + kCrLf,
            QStringLiteral("\t</") + row + QLatin1Char('>') + kCrLf,
            QStringLiteral("\t\t<") + cell + alignments(v) + inner + QLatin1Char('>'),
            v.filler,
            QStringLiteral("</") + cell + QLatin1Char('>') + kCrLf,
            QStringLiteral("</") + close + QLatin1Char('>')};
}

// The preview's table: always HTML, the run-at attribute on the table tag only, a sample in every cell.
Shape previewShape(const Values& v) {
    const QString runat = v.aspNet ? QStringLiteral(" Runat=\"server\"") : QString();
    return {QStringLiteral("<table ") + tableAttributes(v, runat) + QLatin1Char('>') + kCrLf,
            QStringLiteral("\t<tr>") + kCrLf,
            QStringLiteral("\t</tr>") + kCrLf,
            QStringLiteral("\t\t<td") + alignments(v) + QLatin1Char('>'),
            kPreviewSample,
            QStringLiteral("</td>") + kCrLf,
            QStringLiteral("</table>")};
}

const QString kPageStart = QStringLiteral("<html>\r\n<body BGCOLOR ='#FFFFFF'>\r\n");
const QString kPageEnd = QStringLiteral("\r\n</body>\r\n</html>");

} // namespace

std::optional<int> Count(const QString& boxText) {
    try {
        return vb::CInt(boxText);
    } catch (const vb::VbError&) {
        return std::nullopt;
    }
}

QString BorderNumber(const QString& boxText) {
    double n = std::nearbyint(vb::Val(boxText));
    if (!std::isfinite(n) || n == 0) n = 0; // also turns -0 into 0
    return QString::number(n, 'f', 0);
}

Writing::Block Table(const Values& v, vb::OleColor tagColor) {
    const Shape s = tableShape(v);
    Writing::Block block;
    block.Reserve(s.length(v));
    block.Add(s.open, tagColor);
    for (int r = 0; r < v.rows; ++r) {
        block.Add(s.rowOpen, tagColor);
        for (int c = 0; c < v.cols; ++c) {
            block.Add(s.cellOpen, tagColor);
            block.Add(s.filler, mdlColor::kBlack);
            block.Add(s.cellClose, tagColor);
        }
        block.Add(s.rowClose, tagColor);
    }
    block.Add(s.close, tagColor);
    block.Add(kCrLf, mdlColor::kBlack);
    return block;
}

QString PreviewPage(const Values& v) {
    const Shape s = previewShape(v);
    QString page;
    page.reserve(PreviewLength(v));
    page += kPageStart;
    page += s.open;
    QString cell = s.cellOpen + s.filler + s.cellClose;
    for (int r = 0; r < v.rows; ++r) {
        page += s.rowOpen;
        for (int c = 0; c < v.cols; ++c)
            page += cell;
        page += s.rowClose;
    }
    page += s.close + kCrLf + kPageEnd;
    return page;
}

qint64 TableLength(const Values& v) {
    return tableShape(v).length(v);
}

qint64 PreviewLength(const Values& v) {
    return kPageStart.size() + previewShape(v).length(v) + kPageEnd.size();
}

} // namespace TableMarkup
