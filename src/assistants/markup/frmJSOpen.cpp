#include "assistants/markup/frmJSOpen.h"

#include "base/CodeStrings.h"
#include "base/Globals.h"
#include "base/HTMLModule.h"
#include "platform/VbError.h"
#include "settings/Options.h"
#include "shell/frmMain.h"
#include "writing/WriteStep.h"
#include "writing/mdlColor.h"

namespace {

template <class C> C* make(QWidget* parent, const char* name, int left, int top, int width, int height) {
    return vb::MakeControl<C>(parent, QLatin1String(name), left, top, width, height);
}

vb::CheckBox* check(QWidget* parent, const char* name, const char* caption, int left, int top) {
    auto* c = make<vb::CheckBox>(parent, name, left, top, 2280, 255);
    c->SetCaption(QString::fromUtf8(caption));
    return c;
}

// User text between the apostrophes of the statement.
QString quoted(const QString& text) {
    return QLatin1Char('\'') + CodeStrings::JsStringContents(text, u'\'') + QLatin1Char('\'');
}

} // namespace

frmJSOpen::frmJSOpen() : vb::Form(QStringLiteral("frmJSOpen")) {
    SetCaption(QStringLiteral("Javascript Open Window Assistant"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    lblURL = make<vb::Label>(Client(), "lblURL", 120, 180, 600, 255);
    lblURL->SetCaption(QStringLiteral("URL"));
    txtURL = make<vb::TextBox>(Client(), "txtURL", 780, 150, 3300, 285);
    cmdBrowse = make<vb::CommandButton>(Client(), "cmdBrowse", 4200, 135, 1095, 315);
    cmdBrowse->SetCaption(QStringLiteral("&Browse"));
    lblTitle = make<vb::Label>(Client(), "lblTitle", 120, 570, 600, 255);
    lblTitle->SetCaption(QStringLiteral("Title"));
    txtTitle = make<vb::TextBox>(Client(), "txtTitle", 780, 540, 3300, 285);

    fraOptions = make<vb::Frame>(Client(), "fraOptions", 120, 960, 5175, 1920);
    fraOptions->SetCaption(QStringLiteral("Window Options"));
    lblShow = make<vb::Label>(fraOptions, "lblShow", 120, 270, 900, 255);
    lblShow->SetCaption(QStringLiteral("Show:"));
    chkBar = check(fraOptions, "chkBar", "Browser Navigation Bar", 240, 570);
    chkMenus = check(fraOptions, "chkMenus", "Menus Bar", 240, 870);
    chkScroll = check(fraOptions, "chkScroll", "Browser Scrollbars", 240, 1170);
    chkLinks = check(fraOptions, "chkLinks", "Links Bar", 240, 1470);
    chkStatus = check(fraOptions, "chkStatus", "Browser Status Bar", 2640, 570);
    chkLocation = check(fraOptions, "chkLocation", "Location/URL Bar", 2640, 870);
    chkResize = check(fraOptions, "chkResize", "Resizable", 2640, 1170);
    chkCopy = check(fraOptions, "chkCopy", "Copy History", 2640, 1470);

    fraSizes = make<vb::Frame>(Client(), "fraSizes", 120, 3000, 2880, 1020);
    fraSizes->SetCaption(QStringLiteral("Window Sizes"));
    lblWidth = make<vb::Label>(fraSizes, "lblWidth", 120, 300, 720, 255);
    lblWidth->SetCaption(QStringLiteral("Width"));
    txtWidth = make<vb::TextBox>(fraSizes, "txtWidth", 900, 270, 900, 285);
    lblHeight = make<vb::Label>(fraSizes, "lblHeight", 120, 645, 720, 255);
    lblHeight->SetCaption(QStringLiteral("Height"));
    txtHeight = make<vb::TextBox>(fraSizes, "txtHeight", 900, 615, 900, 285);

    chkHeader = check(Client(), "chkHeader", "Create <SCRIPT> Header?", 3120, 3120);
    cmdApply = make<vb::CommandButton>(Client(), "cmdApply", 3120, 3600, 1035, 375);
    cmdApply->SetCaption(QStringLiteral("&Apply"));
    cmdApply->SetDefault(true);
    cmdCancel = make<vb::CommandButton>(Client(), "cmdCancel", 4260, 3600, 1035, 375);
    cmdCancel->SetCaption(QStringLiteral("&Cancel"));

    cmdBrowse->Click = [this] { cmdBrowse_Click(); };
    cmdApply->Click = [this] { cmdApply_Click(); };
    cmdCancel->Click = [this] { cmdCancel_Click(); };
    setFixedSize(vb::TwipsToPixels(5415), vb::TwipsToPixels(4140));
}

QString frmJSOpen::FixTitle(const QString& text) {
    QString title = text;
    return title.replace(QLatin1Char('.'), QLatin1Char('_'));
}

QString frmJSOpen::Statement(const Request& r) {
    if (r.url.isEmpty() || r.width.isEmpty() || r.height.isEmpty()) return QString();
    const QString name = r.title.isEmpty() ? QString() : quoted(r.title) + QStringLiteral(", ");
    // The features in the order the statement lists them; each carries its own comma.
    const std::pair<bool, const char*> features[] = {
        {r.toolbar, "toolbar=1,"},   {r.menubar, "menubar=1,"},       {r.scrollbars, "scrollbars=1,"},
        {r.resizable, "resizable,"}, {r.directories, "directories,"}, {r.location, "location,"},
        {r.status, "status,"},       {r.copyhistory, "copyhistory,"},
    };
    QString list;
    for (const auto& [on, text] : features)
        if (on) list += QLatin1String(text);
    list += QStringLiteral("width=") + CodeStrings::JsStringContents(r.width, u'\'') + QStringLiteral(", ") +
            QStringLiteral("height=") + CodeStrings::JsStringContents(r.height, u'\'');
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

void frmJSOpen::FileOpen() {
    // A cancelled dialog, like any failure here, leaves the address box as it was.
    vb::CatchToErr([this] {
        cdlJS.Filter = QStringLiteral("ASP Files (*.asp)|*.asp|HTML Files(*.htm;*.html)|*.htm;*.html|Global "
                                      "ASA(*.asa)|*.asa|Text Files (*.txt)|*.txt|Map Files (*.map)|*.map|"
                                      "StyleSheet (*.css)|*.css|All Files(*.*)|*.*");
        cdlJS.CancelError = true;
        cdlJS.Flags = 0x381204;
        cdlJS.FileName.clear();
        // With documents open the folder of the last file opened or saved, else the working folder.
        cdlJS.InitDir = vb::Forms().size() > 3 ? gCurrentDir : gWorkingDir;
        cdlJS.ShowOpen(this);
        txtURL->SetText(cdlJS.FileTitle);
    });
    vb::Err().Clear();
}

void frmJSOpen::cmdApply_Click() {
    HTMLModule::TrapAssistant(
        this, HTMLModule::Caller(QStringLiteral("frmJSOpen"), QStringLiteral("cmdApply_Click")), [this] {
            Writing::WriteStep step;
            // The window's name from the address when none was typed; a refused Apply keeps it in the box,
            // so the next Apply writes the same statement.
            if (txtTitle->Text().isEmpty()) txtTitle->SetText(FixTitle(txtURL->Text()));
            Request r;
            r.url = txtURL->Text();
            r.title = txtTitle->Text();
            r.width = txtWidth->Text();
            r.height = txtHeight->Text();
            r.toolbar = chkBar->Value() == vb::vbChecked;
            r.menubar = chkMenus->Value() == vb::vbChecked;
            r.scrollbars = chkScroll->Value() == vb::vbChecked;
            r.directories = chkLinks->Value() == vb::vbChecked;
            r.status = chkStatus->Value() == vb::vbChecked;
            r.location = chkLocation->Value() == vb::vbChecked;
            r.resizable = chkResize->Value() == vb::vbChecked;
            r.copyhistory = chkCopy->Value() == vb::vbChecked;
            const QString statement = Statement(r);
            if (statement.isEmpty()) {
                vb::MsgBox(QStringLiteral("URL, Width & Height are required"), vb::vbOKOnly);
                return;
            }
            if (chkHeader->Value() == vb::vbChecked) {
                step.Write({Writing::Piece(QStringLiteral("<script language=\"JavaScript\">\r\n"),
                                           mdlColor::kStyleColor),
                            Writing::Piece(statement + QStringLiteral("\r\n"), mdlColor::kBlack),
                            Writing::Piece(QStringLiteral("</script>"), mdlColor::kStyleColor)});
                step.Black();
            } else {
                step.Write(statement);
            }
            vb::Unload(this);
        });
}

void frmJSOpen::cmdCancel_Click() {
    vb::Unload(this);
}
