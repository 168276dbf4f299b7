/*
 * Builds a fixed set of labels over a white background and makes two of them behave like
 * hyperlinks. The constructor places the controls and wires both links to the same three handlers,
 * while Form_Load fills in the remaining texts and the version. Moving over a link gives it the
 * hover look, and an event filter on the label reports the pointer leaving, which restores the
 * plain look. A click turns the label into an address through LinkOf and passes it to the desktop.
 */
#include "help/frmAbout.h"

#include "help/mdlHelpMenu.h"
#include "platform/App.h"
#include "platform/Desktop.h"

#include <QEvent>

namespace {

// OLE colours store blue in the high byte and red in the low one; the three parts are equal here,
// so the order makes no difference.
constexpr vb::OleColor kLinkGrey = 0x808080;

// Tells the form when the pointer leaves a link label (the end of the hover).
class LeaveWatcher : public QObject {
public:
    LeaveWatcher(QObject* parent, std::function<void()> onLeave)
        : QObject(parent), m_onLeave(std::move(onLeave)) {}

protected:
    // The event is only observed: the base class returns false, so the label still receives its
    // own Leave event.
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Leave) m_onLeave();
        return QObject::eventFilter(watched, e);
    }

private:
    std::function<void()> m_onLeave;
};

} // namespace

// The banner is in the application's resources (a static library: registered by hand).
static void initResources() {
    // Q_INIT_RESOURCE may not be used inside a namespace, which is why this function stands
    // outside the unnamed one above.
    Q_INIT_RESOURCE(shell);
}

const QString frmAbout::kThanked = QStringLiteral("Ada Quill");

frmAbout::frmAbout() : vb::Form(QStringLiteral("frmAbout")) {
    // Has to come before LoadPicture below, because the ":/shell/..." path can be found only once
    // the resource is registered.
    initResources();
    SetCaption(QStringLiteral("About Webrix"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Lets the form see keys before the control that has the focus; Form_KeyPress relies on it to
    // catch Escape.
    SetKeyPreview(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setAutoFillBackground(true);

    Image1 = vb::MakeControl<vb::PictureBox>(Client(), QStringLiteral("Image1"), 525, 0, 5655, 1035);
    Image1->setScaledContents(true);
    Image1->LoadPicture(QStringLiteral(":/shell/banner.svg"));

    // Positions and sizes are in twips, 15 to a pixel at 96 dpi, so the left edge 863 of the
    // slogan is about 57 pixels.
    auto label = [this](const char* name, int left, int top, int width, int height, bool centred) {
        auto* l = vb::MakeControl<vb::Label>(Client(), QString::fromLatin1(name), left, top, width, height);
        l->SetFontName(QStringLiteral("MS Sans Serif"));
        if (centred) l->SetAlignment(2);
        return l;
    };
    Label9 = label("Label9", 863, 990, 5200, 375, false);
    Label9->SetFontSize(12);
    Label9->SetFontBold(true);
    Label9->SetFontItalic(true);
    Label9->SetCaption(QStringLiteral("\"The Best ASP Text Editor in the Galaxy\""));
    // Measured last, since the width depends on the size, weight, slant and text set above.
    Label9->adjustSize();
    Label4 = label("Label4", 30, 1395, 6660, 690, true);
    Label4->SetFontSize(12);
    Label1 = label("Label1", 1973, 2025, 2835, 300, false);
    Label1->SetFontSize(12);
    Label6 = label("Label6", 278, 2385, 6225, 375, true);
    Label6->SetFontSize(12);
    Label7 = label("Label7", 2033, 2700, 2835, 300, false);
    Label7->SetFontSize(12);
    Label5 = label("Label5", 120, 2985, 6540, 450, true);
    Label3 = label("Label3", 2978, 3735, 1500, 255, true);
    Label1->SetCaption(mdlHelpMenu::kSupportAddress);
    Label7->SetCaption(mdlHelpMenu::kWebAddress);
    // Both links share one setup. Mouse tracking makes move events arrive with no button held
    // down, and with word wrap off adjustSize shrinks the label to its single line of text, so the
    // hover starts at the address itself and not in the blank space beside it.
    for (vb::Label* link : {Label1, Label7}) {
        link->SetForeColor(kLinkGrey);
        link->setMouseTracking(true);
        link->setWordWrap(false);
        link->adjustSize();
        link->MouseMove = [this, link](int, int, float, float) { LinkLabel_MouseMove(link); };
        link->Click = [this, link] { LinkLabel_Click(link); };
        // The watcher is a child of the label it watches, so it is deleted with that label and
        // needs no other owner.
        link->installEventFilter(new LeaveWatcher(link, [this, link] { LinkLabel_Leave(link); }));
    }
    resize(vb::TwipsToPixels(6780), vb::TwipsToPixels(4245));
}

// A zero revision is left out: 3, 1, 0 gives "Version 3.1", while 3, 1, 5 gives "Version 3.1.5".
QString frmAbout::VersionText(int major, int minor, int revision) {
    QString text =
        QStringLiteral("Version ") + QString::number(major) + QLatin1Char('.') + QString::number(minor);
    if (revision != 0) text += QLatin1Char('.') + QString::number(revision);
    return text;
}

void frmAbout::Form_Load() {
    Label4->SetCaption(
        QStringLiteral("If you have any questions concerning Webrix,\r\nplease send email to:"));
    Label6->SetCaption(QStringLiteral("For the newest updates, be sure to check"));
    Label5->SetCaption(
        QStringLiteral("Many thanks to ") + kThanked +
        QStringLiteral(" for the inspiration and several algorithms without which, this project would "
                       "have not been possible."));
    const vb::AppObject& app = vb::App();
    Label3->SetCaption(VersionText(app.Major, app.Minor, app.Revision));
    Label3->adjustSize();
    // The link pointer stands for the drag picture while a link is hovered.
    for (vb::Label* link : {Label1, Label7})
        link->setCursor(Qt::PointingHandCursor);
    // Centring uses the form's size, which the constructor has already set.
    CenterOnScreen();
}

void frmAbout::Form_KeyPress(int& KeyAscii) {
    if (KeyAscii == vb::vbKeyEscape) vb::Unload(this);
}

// Label1 is the only label tested for; any other pointer gets the web address, so a third link
// would need its own case here.
QString frmAbout::LinkOf(const vb::Label* link) const {
    if (link == Label1)
        return QStringLiteral("mailto:") + mdlHelpMenu::kSupportAddress + QStringLiteral("?subject=Webrix");
    return mdlHelpMenu::kWebAddress;
}

// Runs again for each move over the label; it sets fixed values, so repeats change nothing.
void frmAbout::LinkLabel_MouseMove(vb::Label* link) {
    link->SetForeColor(vb::vbBlue);
    link->SetFontUnderline(true);
}

void frmAbout::LinkLabel_Leave(vb::Label* link) {
    link->SetFontUnderline(false);
    link->SetForeColor(kLinkGrey);
}

// The plain look is restored here too, so the link does not stay blue and underlined if no Leave
// event follows the click.
void frmAbout::LinkLabel_Click(vb::Label* link) {
    vb::Desktop::Open(LinkOf(link));
    LinkLabel_Leave(link);
}
