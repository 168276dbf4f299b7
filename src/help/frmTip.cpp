/*
 * Shows one randomly chosen line of a text file kept in the program's folder. Form_Load seeds the
 * generator and calls LoadTips, which splits the file into tips and shows the first pick; the Next
 * button draws again from the same list. The current tip is kept as a number counted from 1 and
 * turned into a list index only when it is displayed. If the file is missing, the tip label
 * explains how to create it.
 */
#include "help/frmTip.h"

#include "platform/App.h"
#include "platform/FileIO.h"
#include "platform/Registry.h"

#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>

const QString frmTip::kTipFile = QStringLiteral("TIPOFDAY.TXT");

static void initTipResources() {
    Q_INIT_RESOURCE(shell);
}

frmTip::frmTip() : vb::Form(QStringLiteral("frmTip")) {
    // The banner's resource must be registered before LoadPicture asks for it.
    initTipResources();
    SetCaption(QStringLiteral("Tip of the Day"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    Image1 = vb::MakeControl<vb::PictureBox>(Client(), QStringLiteral("Image1"), 0, 90, 5475, 1035);
    Image1->setScaledContents(true);
    Image1->LoadPicture(QStringLiteral(":/shell/banner.svg"));
    Picture1 = vb::MakeControl<vb::PictureBox>(Client(), QStringLiteral("Picture1"), 75, 1200, 4185, 2490);
    Picture1->SetBackColor(vb::vbWhite);
    // This label and the tip text are children of Picture1, so their positions count from its
    // corner.
    Label1 = vb::MakeControl<vb::Label>(Picture1, QStringLiteral("Label1"), 540, 180, 3000, 375);
    Label1->SetCaption(QStringLiteral("Did you know..."));
    Label1->SetFontBold(true);
    lblTipText = vb::MakeControl<vb::Label>(Picture1, QStringLiteral("lblTipText"), 180, 840, 3660, 1635);
    lblTipText->SetBackColor(vb::vbWhite);
    cmdOK = vb::MakeControl<vb::CommandButton>(Client(), QStringLiteral("cmdOK"), 4395, 1800, 990, 375);
    cmdOK->SetCaption(QStringLiteral("OK"));
    // As both the default and the cancel button, OK answers Enter as well as Escape, so the form
    // needs no key handler of its own.
    cmdOK->SetDefault(true);
    cmdOK->SetCancel(true);
    cmdOK->Click = [this] { cmdOK_Click(); };
    cmdNextTip =
        vb::MakeControl<vb::CommandButton>(Client(), QStringLiteral("cmdNextTip"), 4395, 2280, 990, 375);
    cmdNextTip->SetCaption(QStringLiteral("&Next Tip"));
    cmdNextTip->Click = [this] { cmdNextTip_Click(); };
    chkLoadTipsAtStartup =
        vb::MakeControl<vb::CheckBox>(Client(), QStringLiteral("chkLoadTipsAtStartup"), 120, 3400, 3000, 255);
    chkLoadTipsAtStartup->SetCaption(QStringLiteral("&Show Tips at Startup"));
    chkLoadTipsAtStartup->SetVisible(false);
    chkLoadTipsAtStartup->Click = [this] { chkLoadTipsAtStartup_Click(); };
    Move(2370, 2400, 5445, 3780);
}

void frmTip::Form_Load() {
    chkLoadTipsAtStartup->SetValue(vb::vbChecked);
    // Must precede LoadTips, which already draws the first tip. The cast keeps the low 32 bits of
    // the clock, the part that changes from one opening to the next.
    m_random.seed(static_cast<quint32>(QDateTime::currentMSecsSinceEpoch()));
    if (!LoadTips(vb::App().Path() + QLatin1Char('/') + kTipFile)) {
        const QString crlf = QStringLiteral("\r\n");
        // Worded to read on from the "Did you know..." label above it.
        lblTipText->SetCaption(QStringLiteral("That the ") + kTipFile +
                               QStringLiteral(" file was not found? ") + crlf + crlf +
                               QStringLiteral("Create a text file named ") + kTipFile +
                               QStringLiteral(" using NotePad with 1 tip per line. ") +
                               QStringLiteral("Then place it in the same directory as the application. "));
    }
}

// The banner is stretched to the width the window's frame leaves: whole on every desktop, never cut at
// the right.
void frmTip::Form_Resize() {
    // setGeometry works in pixels, unlike the twips used in the constructor; the top and height
    // are passed back unchanged, so only the width follows the window.
    Image1->setGeometry(0, Image1->y(), Client()->width(), Image1->height());
}

// Returns false only when the path is empty or is not a file, and then leaves the current tips
// alone. An empty file counts as loaded: the list is empty and the label keeps its text.
bool frmTip::LoadTips(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).isFile()) return false;
    QString text = vb::FileIO::Decode(vb::FileIO::ReadAll(path)).text;
    m_tips.clear();
    if (!text.isEmpty()) {
        // The pair "\r\n" is tried first so that it counts as one break; otherwise an empty tip
        // would appear between the two characters. "A\r\nB\r\n" splits into "A", "B" and "", and
        // the last is dropped. Blank lines in the middle stay as empty tips.
        m_tips = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
        // A final line break ends the last tip rather than starting an empty one.
        if (m_tips.last().isEmpty()) m_tips.removeLast();
    }
    ShowRandomTip();
    return true;
}

// Subtracts 1 because m_currentTip counts from 1. With no tips the caption stays as it is, which
// keeps the message about the missing file on screen when Next is pressed.
void frmTip::DisplayCurrentTip() {
    if (!m_tips.isEmpty()) lblTipText->SetCaption(m_tips.value(m_currentTip - 1));
}

void frmTip::ShowRandomTip() {
    // generateDouble is at least 0 and below 1, so with 5 tips 0.0 gives 1 and 0.99 gives 4.95,
    // cut to 4, plus 1 = 5. An empty list gives 1, which DisplayCurrentTip ignores. The previous
    // pick is not excluded, so a tip can come up twice running.
    m_currentTip = static_cast<int>(m_random.generateDouble() * m_tips.size()) + 1;
    DisplayCurrentTip();
}

void frmTip::cmdOK_Click() {
    vb::Unload(this);
}

void frmTip::cmdNextTip_Click() {
    ShowRandomTip();
}

void frmTip::chkLoadTipsAtStartup_Click() {
    vb::SaveSetting(vb::App().EXEName, QStringLiteral("Options"), QStringLiteral("Show Tips at Startup"),
                    QString::number(chkLoadTipsAtStartup->Value()));
}
