/*
 * Builds a JavaScript window.open call from the boxes and writes it at the editor's current
 * position. Apply copies the boxes into a Request, Statement turns that into text, and a write
 * step puts it into the page, either bare or inside a script block. An empty text from Statement
 * is the sign that a required value is missing, and the form then stays open. FixTitle and
 * Statement work from their arguments alone, without touching the form. Browse does no more than
 * fill the address box.
 */
#include "assistants/markup/frmJSOpen.h"

#include "assistants/Captioned.h"
#include "base/Globals.h"
#include "base/HTMLModule.h"
#include "platform/VbError.h"
#include "settings/Options.h"
#include "shell/frmMain.h"
#include "writing/ScriptStrings.h"
#include "writing/WriteStep.h"
#include "writing/mdlColor.h"

namespace {

// User text between the apostrophes of the statement.
QString quoted(const QString& text) {
    // JsContents is told which quote encloses the text, so the character passed to it and the two
    // added here must stay the same.
    return QLatin1Char('\'') + ScriptStrings::JsContents(text, u'\'') + QLatin1Char('\'');
}

} // namespace

using Assistants::Captioned;
using Assistants::Placed;

frmJSOpen::frmJSOpen() : vb::Form(QStringLiteral("frmJSOpen")) {
    SetCaption(QStringLiteral("Javascript Open Window Assistant"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    lblURL = Captioned<vb::Label>(Client(), "lblURL", "URL", 120, 180, 600, 255);
    txtURL = Placed<vb::TextBox>(Client(), "txtURL", 780, 150, 3300, 285);
    cmdBrowse = Captioned<vb::CommandButton>(Client(), "cmdBrowse", "&Browse", 4200, 135, 1095, 315);
    lblTitle = Captioned<vb::Label>(Client(), "lblTitle", "Title", 120, 570, 600, 255);
    txtTitle = Placed<vb::TextBox>(Client(), "txtTitle", 780, 540, 3300, 285);

    fraOptions = Captioned<vb::Frame>(Client(), "fraOptions", "Window Options", 120, 960, 5175, 1920);
    lblShow = Captioned<vb::Label>(fraOptions, "lblShow", "Show:", 120, 270, 900, 255);
    chkBar = Captioned<vb::CheckBox>(fraOptions, "chkBar", "Browser Navigation Bar", 240, 570, 2280, 255);
    chkMenus = Captioned<vb::CheckBox>(fraOptions, "chkMenus", "Menus Bar", 240, 870, 2280, 255);
    chkScroll = Captioned<vb::CheckBox>(fraOptions, "chkScroll", "Browser Scrollbars", 240, 1170, 2280, 255);
    chkLinks = Captioned<vb::CheckBox>(fraOptions, "chkLinks", "Links Bar", 240, 1470, 2280, 255);
    chkStatus = Captioned<vb::CheckBox>(fraOptions, "chkStatus", "Browser Status Bar", 2640, 570, 2280, 255);
    chkLocation =
        Captioned<vb::CheckBox>(fraOptions, "chkLocation", "Location/URL Bar", 2640, 870, 2280, 255);
    chkResize = Captioned<vb::CheckBox>(fraOptions, "chkResize", "Resizable", 2640, 1170, 2280, 255);
    chkCopy = Captioned<vb::CheckBox>(fraOptions, "chkCopy", "Copy History", 2640, 1470, 2280, 255);

    fraSizes = Captioned<vb::Frame>(Client(), "fraSizes", "Window Sizes", 120, 3000, 2880, 1020);
    lblWidth = Captioned<vb::Label>(fraSizes, "lblWidth", "Width", 120, 300, 720, 255);
    txtWidth = Placed<vb::TextBox>(fraSizes, "txtWidth", 900, 270, 900, 285);
    lblHeight = Captioned<vb::Label>(fraSizes, "lblHeight", "Height", 120, 645, 720, 255);
    txtHeight = Placed<vb::TextBox>(fraSizes, "txtHeight", 900, 615, 900, 285);

    chkHeader =
        Captioned<vb::CheckBox>(Client(), "chkHeader", "Create <SCRIPT> Header?", 3120, 3120, 2280, 255);
    cmdApply = Captioned<vb::CommandButton>(Client(), "cmdApply", "&Apply", 3120, 3600, 1035, 375);
    // Enter therefore presses Apply from the text boxes too.
    cmdApply->SetDefault(true);
    cmdCancel = Captioned<vb::CommandButton>(Client(), "cmdCancel", "&Cancel", 4260, 3600, 1035, 375);

    cmdBrowse->Click = [this] { cmdBrowse_Click(); };
    cmdApply->Click = [this] { cmdApply_Click(); };
    cmdCancel->Click = [this] { cmdCancel_Click(); };
    setFixedSize(vb::TwipsToPixels(5415), vb::TwipsToPixels(4140));
}

// Makes a window name out of an address: "news.html" becomes "news_html". The replacement is done
// on a copy, so the caller's text is unchanged.
QString frmJSOpen::FixTitle(const QString& text) {
    QString title = text;
    return title.replace(QLatin1Char('.'), QLatin1Char('_'));
}

// Returns an empty string unless address, width and height are all filled in; they are tested for
// presence only, not for being numbers. With address a.htm, title a_htm, the toolbar on, width 400
// and height 300, the result is window.open('a.htm', 'a_htm', 'toolbar=1,width=400, height=300');
QString frmJSOpen::Statement(const Request& r) {
    if (r.url.isEmpty() || r.width.isEmpty() || r.height.isEmpty()) return QString();
    // The name brings its own comma and space, so that without a title the whole argument drops
    // out.
    const QString name = r.title.isEmpty() ? QString() : quoted(r.title) + QStringLiteral(", ");
    // The features in the order the statement lists them; each carries its own comma.
    const std::pair<bool, const char*> features[] = {
        {r.toolbar, "toolbar=1,"},   {r.menubar, "menubar=1,"},       {r.scrollbars, "scrollbars=1,"},
        {r.resizable, "resizable,"}, {r.directories, "directories,"}, {r.location, "location,"},
        {r.status, "status,"},       {r.copyhistory, "copyhistory,"},
    };
    // A feature that is off is left out altogether, and a bare word such as "status" switches its
    // feature on just as "=1" does. Toolbar and status together give "toolbar=1,status,".
    QString list;
    for (const auto& [on, text] : features)
        if (on) list += QLatin1String(text);
    // Width and height are always present and come last, so the comma after the last feature
    // always has something to follow it. They pass through JsContents without quotes of their own,
    // because the whole list is one literal whose apostrophes are added below.
    list += QStringLiteral("width=") + ScriptStrings::JsContents(r.width, u'\'') + QStringLiteral(", ") +
            QStringLiteral("height=") + ScriptStrings::JsContents(r.height, u'\'');
    return QStringLiteral("window.open(") + quoted(r.url) + QStringLiteral(", ") + name + QLatin1Char('\'') +
           list + QStringLiteral("');");
}

void frmJSOpen::Form_Load() {
    const frmMain& main = frmMain::instance();
    SetLeft((main.Width() - Width()) / 2);
    SetTop((main.Height() - Height()) / 2);
}

void frmJSOpen::cmdBrowse_Click() {
    FileOpen();
}

// Puts the name of a chosen file into the address box; cmdBrowse_Click is its only caller here.
void frmJSOpen::FileOpen() {
    // A cancelled dialog, like any failure here, leaves the address box as it was.
    vb::CatchToErr([this] {
        cdlJS.Filter = QStringLiteral("ASP Files (*.asp)|*.asp|HTML Files(*.htm;*.html)|*.htm;*.html|Global "
                                      "ASA(*.asa)|*.asa|Text Files (*.txt)|*.txt|Map Files (*.map)|*.map|"
                                      "StyleSheet (*.css)|*.css|All Files(*.*)|*.*");
        // Cancel raises an error, which leaves the block before the address box is written.
        cdlJS.CancelError = true;
        cdlJS.Flags = 0x381204;
        // The dialog object lives as long as the form, so a name from an earlier browse would
        // otherwise still be in it.
        cdlJS.FileName.clear();
        // With documents open the folder of the last file opened or saved, else the working folder.
        cdlJS.InitDir = vb::Forms().size() > 3 ? gCurrentDir : gWorkingDir;
        cdlJS.ShowOpen(this);
        // FileTitle is the file name without its folder, so the address is relative; a page in
        // another folder needs its path typed in.
        txtURL->SetText(cdlJS.FileTitle);
    });
    // A cancelled browse is not a fault, so its error is wiped and cannot be taken for a later
    // one.
    vb::Err().Clear();
}

void frmJSOpen::cmdApply_Click() {
    HTMLModule::TrapAssistant(
        this, HTMLModule::Caller(QStringLiteral("frmJSOpen"), QStringLiteral("cmdApply_Click")), [this] {
            // Opened before the boxes are checked, so a refused Apply also starts and ends a step,
            // though it writes nothing through it.
            Writing::WriteStep step;
            // The window's name from the address when none was typed; a refused Apply keeps it in the box,
            // so the next Apply writes the same statement.
            if (txtTitle->Text().isEmpty()) txtTitle->SetText(FixTitle(txtURL->Text()));
            // The boxes are copied as they stand; quoting and escaping are left to Statement, so
            // nothing should be escaped here as well.
            Request r;
            r.url = txtURL->Text();
            r.title = txtTitle->Text();
            r.width = txtWidth->Text();
            r.height = txtHeight->Text();
            r.toolbar = chkBar->Value() == vb::vbChecked;
            r.menubar = chkMenus->Value() == vb::vbChecked;
            r.scrollbars = chkScroll->Value() == vb::vbChecked;
            // The form's "Links Bar" goes by the name "directories" in the feature list, just as
            // its navigation bar is "toolbar".
            r.directories = chkLinks->Value() == vb::vbChecked;
            r.status = chkStatus->Value() == vb::vbChecked;
            r.location = chkLocation->Value() == vb::vbChecked;
            r.resizable = chkResize->Value() == vb::vbChecked;
            r.copyhistory = chkCopy->Value() == vb::vbChecked;
            const QString statement = Statement(r);
            // The test is on the result, so the rule for what is required lives in Statement
            // alone; the message has to be kept in line with it. Returning here skips the unload,
            // and the user can complete the boxes.
            if (statement.isEmpty()) {
                vb::MsgBox(QStringLiteral("URL, Width & Height are required"), vb::vbOKOnly);
                return;
            }
            if (chkHeader->Value() == vb::vbChecked) {
                // Three pieces so that the tags take the style colour and the statement stays
                // black. The line breaks belong to the first two pieces, which puts the statement
                // on a line of its own and adds no break after the closing tag.
                step.Write({Writing::Piece(QStringLiteral("<script language=\"JavaScript\">\r\n"),
                                           mdlColor::kStyleColor),
                            Writing::Piece(statement + QStringLiteral("\r\n"), mdlColor::kBlack),
                            Writing::Piece(QStringLiteral("</script>"), mdlColor::kStyleColor)});
                step.Black();
            } else {
                // Without the header the bare call is written, for a place that is already script,
                // such as an existing block or an event attribute.
                step.Write(statement);
            }
            // Reached only after a statement has been written, by either branch.
            vb::Unload(this);
        });
}

// Closes without writing; the page changes only through a successful Apply.
void frmJSOpen::cmdCancel_Click() {
    vb::Unload(this);
}
