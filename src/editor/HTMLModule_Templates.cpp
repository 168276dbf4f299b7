// Fixed templates written into the active editor: the new page, the code-behind class, the no-frames
// block, the pieces of a form layout table, and the page title selection.
#include "editor/HTMLModule_Templates.h"

#include "base/Globals.h"
#include "platform/App.h"
#include "platform/RichTextBox.h"
#include "platform/VbStrings.h"
#include "writing/ActiveEditor.h"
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

void InsertNewPageTemplate() {
    WriteStep step;
    vb::RichTextBox& txt = step.Box();
    const QString q = QStringLiteral("\"");
    const vb::AppObject& app = vb::App();
    step.Write(vbTab + QStringLiteral("<!-- Created: ") +
               QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat) +
               QStringLiteral(" -->") + vbCrLf);
    txt.SetSelItalic(false);
    step.Write(Piece(QStringLiteral("<html>") + vbCrLf + QStringLiteral("<head>") + vbCrLf + vbTab,
                     mdlColor::kHeadingColor));
    step.Write(Piece(QStringLiteral("<meta name=") + q + QStringLiteral("GENERATOR") + q +
                         QStringLiteral(" Content=") + q + QStringLiteral("Webrix ") +
                         QString::number(app.Major) + QLatin1Char('.') + QString::number(app.Minor) + q +
                         QStringLiteral(">") + vbCrLf + vbTab,
                     mdlColor::kHeadColor));
    step.Write(Piece(QStringLiteral("<title>Untitled</title>") + vbCrLf, mdlColor::kScriptColor));
    step.Write(Piece(QStringLiteral("</head>") + vbCrLf, mdlColor::kHeadingColor));
    step.Black();
    gSearchText = QStringLiteral("<body>");
    const qsizetype bodyAt = step.Write(Piece(gSearchText, Writing::kKeepColor, true));
    step.Write(vbCrLf.repeated(9));
    step.Write(Piece(QStringLiteral("</body>") + vbCrLf, Writing::kKeepColor, true));
    step.Write(Piece(QStringLiteral("</html>"), mdlColor::kHeadingColor));
    // Onto the empty line after the body tag just written.
    txt.SetSelStart(bodyAt + gSearchText.size() + vbCrLf.size());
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
