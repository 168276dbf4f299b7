// Fixed templates written into the active editor: the new page, the code-behind class, the no-frames
// block, the pieces of a form layout table, and the page title selection.
#include "editor/HTMLModule_Templates.h"

#include "base/Globals.h"
#include "editor/frmEdit.h"
#include "platform/App.h"
#include "platform/VbStrings.h"
#include "shell/frmMain.h"

#include <QDate>
#include <QLocale>

using vb::vbCrLf;
using vb::vbTab;

bool gFormTableLayout = false;

namespace HTMLModule {

static vb::RichTextBox& editor() {
    return *frmMain::instance().ActiveForm().txtEdit;
}

void InsertNoFramesBlock() {
    editor().SetSelText(
        QStringLiteral("<NOFRAMES>") + vbCrLf + QStringLiteral("<BODY>") + vbCrLf +
        QStringLiteral("This is where you put the message for those people who don 't have frames") + vbCrLf +
        vbCrLf + QStringLiteral("</BODY>") + vbCrLf + QStringLiteral("</NOFRAMES>") + vbCrLf + vbCrLf);
}

void InsertNewPageTemplate() {
    vb::RichTextBox& txt = editor();
    const QString q = QStringLiteral("\"");
    const vb::AppObject& app = vb::App();
    txt.SetSelText(vbTab + QStringLiteral("<!-- Created: ") +
                   QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat) +
                   QStringLiteral(" -->") + vbCrLf);
    txt.SetSelItalic(false);
    txt.SetSelColor(0x8F8950);
    txt.SetSelText(QStringLiteral("<html>") + vbCrLf + QStringLiteral("<head>") + vbCrLf + vbTab);
    txt.SetSelColor(0x118111);
    txt.SetSelText(QStringLiteral("<meta name=") + q + QStringLiteral("GENERATOR") + q +
                   QStringLiteral(" Content=") + q + QStringLiteral("Webrix ") + QString::number(app.Major) +
                   QLatin1Char('.') + QString::number(app.Minor) + q + QStringLiteral(">") + vbCrLf + vbTab);
    txt.SetSelColor(0xFF3838);
    txt.SetSelText(QStringLiteral("<title>Untitled</title>") + vbCrLf);
    txt.SetSelColor(0x8F8950);
    txt.SetSelText(QStringLiteral("</head>") + vbCrLf);
    txt.SetSelColor(0);
    txt.SetSelBold(true);
    txt.SetSelText(QStringLiteral("<body>"));
    txt.SetSelBold(false);
    txt.SetSelText(vbCrLf.repeated(9));
    txt.SetSelBold(true);
    txt.SetSelText(QStringLiteral("</body>") + vbCrLf);
    txt.SetSelBold(false);
    txt.SetSelColor(0x8F8950);
    txt.SetSelText(QStringLiteral("</html>"));
    gSearchText = QStringLiteral("<body>");
    qsizetype p = vb::InStr(1, txt.Text(), gSearchText, vb::vbTextCompare);
    txt.SetSelStart(p + 7);
}

void InsertCodeBehindTemplate() {
    editor().SetSelText(QStringLiteral("Public Class WebForm1") + vbCrLf + vbTab +
                        QStringLiteral("Inherits System.Web.UI.Page") + vbCrLf + vbCrLf + vbTab +
                        QStringLiteral("Private Sub Page_Load(ByVal sender As System.Object, ByVal e As "
                                       "System.EventArgs) Handles MyBase.Load") +
                        vbCrLf + vbTab + vbTab +
                        QStringLiteral("'Put user code to initialize the page here") + vbCrLf + vbTab +
                        QStringLiteral("End Sub") + vbCrLf + vbCrLf + QStringLiteral("End Class"));
}

static void tablePiece(const QString& text) {
    if (!gFormTableLayout) return;
    vb::RichTextBox& txt = editor();
    txt.SetSelColor(0xBB00BB);
    txt.SetSelText(text);
}

void InsertTableStart() {
    tablePiece(QStringLiteral("<table>") + vbCrLf);
}
void InsertTableEnd() {
    tablePiece(vbCrLf + QStringLiteral("</table>"));
}
void InsertRowStart() {
    tablePiece(vbTab + QStringLiteral("<tr>") + vbCrLf + vbTab + vbTab +
               QStringLiteral("<td align=\"right\">"));
}
void InsertCell() {
    tablePiece(QStringLiteral("</td>") + vbCrLf + vbTab + vbTab + QStringLiteral("<td>"));
}
void InsertRowEnd() {
    tablePiece(QStringLiteral("</td>") + vbCrLf + vbTab + QStringLiteral("</tr>"));
}

void SelectPageTitle() {
    vb::RichTextBox& txt = editor();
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
