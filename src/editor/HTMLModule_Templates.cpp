// Fixed templates written into the active editor: the new page, the code-behind class, the no-frames
// block, the pieces of a form layout table, and the page title selection.
#include "editor/HTMLModule_Templates.h"

#include "base/Globals.h"
#include "platform/App.h"
#include "platform/RichTextBox.h"
#include "platform/VbStrings.h"
#include "writing/ActiveEditor.h"
#include "writing/Block.h"
#include "writing/Colouring.h"
#include "writing/WriteStep.h"
#include "writing/mdlColor.h"

#include <QDate>
#include <QLocale>

using vb::vbCrLf;
using vb::vbTab;

bool gFormTableLayout = false;

namespace HTMLModule {

using Writing::Piece;
using Writing::WriteStep;

void InsertNoFramesBlock() {
    WriteStep().Write(
        QStringLiteral("<NOFRAMES>") + vbCrLf + QStringLiteral("<BODY>") + vbCrLf +
        QStringLiteral("This is where you put the message for those people who don 't have frames") + vbCrLf +
        vbCrLf + QStringLiteral("</BODY>") + vbCrLf + QStringLiteral("</NOFRAMES>") + vbCrLf + vbCrLf);
}

namespace {

// The text as one block in the colours a whole-page colouring gives it: its tags in the colours of their
// kinds, the rest black.
Writing::Block colouredAsAPage(const QString& text) {
    Writing::Block block;
    block.text = text;
    qsizetype at = 0;
    for (const vb::RichTextBox::ColorRun& run : Colouring::ColourRuns(text).runs) {
        if (run.start > at) block.runs.push_back({at, run.start - at, mdlColor::kBlack, false});
        block.runs.push_back(run);
        at = run.start + run.length;
    }
    if (at < text.size()) block.runs.push_back({at, text.size() - at, mdlColor::kBlack, false});
    return block;
}

} // namespace

void InsertNewPageTemplate() {
    WriteStep step;
    vb::RichTextBox& txt = step.Box();
    const QString q = QStringLiteral("\"");
    const vb::AppObject& app = vb::App();
    gSearchText = QStringLiteral("<body>");
    const QString head =
        vbTab + QStringLiteral("<!-- Created: ") +
        QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat) + QStringLiteral(" -->") +
        vbCrLf + QStringLiteral("<html>") + vbCrLf + QStringLiteral("<head>") + vbCrLf + vbTab +
        QStringLiteral("<meta name=") + q + QStringLiteral("GENERATOR") + q + QStringLiteral(" Content=") +
        q + QStringLiteral("Webrix ") + QString::number(app.Major) + QLatin1Char('.') +
        QString::number(app.Minor) + q + QStringLiteral(">") + vbCrLf + vbTab +
        QStringLiteral("<title>Untitled</title>") + vbCrLf + QStringLiteral("</head>") + vbCrLf;
    const QString text = head + gSearchText + vbCrLf.repeated(9) + QStringLiteral("</body>") + vbCrLf +
                         QStringLiteral("</html>");
    // The page shows at once as the colouring of a whole page would show it.
    txt.SetSelItalic(false);
    const qsizetype at = step.Write(colouredAsAPage(text));
    // Onto the empty line after the body tag just written.
    txt.SetSelStart(at + head.size() + gSearchText.size() + vbCrLf.size());
}

void InsertCodeBehindTemplate() {
    WriteStep().Write(QStringLiteral("Public Class WebForm1") + vbCrLf + vbTab +
                      QStringLiteral("Inherits System.Web.UI.Page") + vbCrLf + vbCrLf + vbTab +
                      QStringLiteral("Private Sub Page_Load(ByVal sender As System.Object, ByVal e As "
                                     "System.EventArgs) Handles MyBase.Load") +
                      vbCrLf + vbTab + vbTab + QStringLiteral("'Put user code to initialize the page here") +
                      vbCrLf + vbTab + QStringLiteral("End Sub") + vbCrLf + vbCrLf +
                      QStringLiteral("End Class"));
}

static void tablePiece(const QString& text) {
    if (!gFormTableLayout) return;
    WriteStep().Write(Piece(text, mdlColor::kTableColor));
}

QString TableStartText() {
    return QStringLiteral("<table>") + vbCrLf;
}
QString TableEndText() {
    return vbCrLf + QStringLiteral("</table>");
}
QString RowStartText() {
    return vbTab + QStringLiteral("<tr>") + vbCrLf + vbTab + vbTab + QStringLiteral("<td align=\"right\">");
}
QString CellText() {
    return QStringLiteral("</td>") + vbCrLf + vbTab + vbTab + QStringLiteral("<td>");
}
QString RowEndText() {
    return QStringLiteral("</td>") + vbCrLf + vbTab + QStringLiteral("</tr>");
}

void InsertTableStart() {
    tablePiece(TableStartText());
}
void InsertTableEnd() {
    tablePiece(TableEndText());
}
void InsertRowStart() {
    tablePiece(RowStartText());
}
void InsertCell() {
    tablePiece(CellText());
}
void InsertRowEnd() {
    tablePiece(RowEndText());
}

void SelectPageTitle() {
    vb::RichTextBox& txt = Writing::Editor();
    gSearchText = QStringLiteral("<TITLE>");
    qsizetype p = vb::InStr(1, txt.Text(), gSearchText, vb::vbTextCompare);
    if (p == 0) return;
    qsizetype q = vb::InStr(p, txt.Text(), QStringLiteral("</TITLE>"), vb::vbTextCompare);
    // Without a closing tag there is no title to select.
    if (q == 0) return;
    txt.SetSelStart(p + 6);
    txt.SetSelLength(q - p - 7);
    gSavedSelText = txt.SelText();
}

} // namespace HTMLModule
