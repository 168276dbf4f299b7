/*
 * Lets the user choose a picture, previews it and writes an IMG tag for it into the active editor.
 * The common dialog's file name is the state that links the two main steps: cmdSelect_Click sets
 * it and fills the boxes from the picture, and cmdEnter_Click turns it into an address relative to
 * the document. The boxes' texts travel in an Attributes value to Tag, which formats them without
 * touching a control. The window is resized for each picture from a base size stored by the
 * constructor.
 */
#include "assistants/markup/frmSelect.h"

#include "base/Globals.h"
#include "base/HTMLModule.h"
#include "base/mdlUtil.h"
#include "platform/EventGuard.h"
#include "platform/Keys.h"
#include "platform/RichTextBox.h"
#include "platform/VbError.h"
#include "platform/VbStrings.h"
#include "settings/Options.h"
#include "writing/ActiveEditor.h"
#include "writing/ScriptStrings.h"
#include "writing/WriteStep.h"
#include "writing/mdlColor.h"

#include <QAction>
#include <QMenuBar>
#include <cmath>

namespace {

// The preview stands this many pixels from the top of the dialog's inner area, under the frame.
constexpr int kPreviewTop = 195;
constexpr int kMargin = 8;

vb::Label* label(QWidget* parent, const char* name, const char* caption, int left, int top, int width) {
    auto* l = vb::MakeControl<vb::Label>(parent, QLatin1String(name), left, top, width, 255);
    l->SetCaption(QLatin1String(caption));
    return l;
}

// Puts the value between double quotes unchanged. Callers must therefore pass free text through
// ScriptStrings::HtmlAttribute first, as Tag and AltPiece do; numbers come from Number and the
// alignment from a fixed list.
QString quoted(const QString& name, const QString& value) {
    return name + QStringLiteral("=\"") + value + QLatin1Char('"');
}

} // namespace

frmSelect::frmSelect() : vb::Form(QStringLiteral("frmSelect")) {
    SetCaption(QStringLiteral("Select an Image File"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QMenu* mnuFile = menuBar()->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuFileExit = mnuFile->addAction(QStringLiteral("E&xit"));
    mnuFileExit->setObjectName(QStringLiteral("mnuFileExit"));
    vb::OnClick(mnuFileExit, this, [this] { mnuFileExit_Click(); });

    fraPic = vb::MakeControl<vb::Frame>(Client(), QStringLiteral("fraPic"), 120, 60, 5895, 2805);
    fraPic->SetCaption(QStringLiteral("Atrributes"));
    QWidget* f = fraPic;
    lblWidth = label(f, "lblWidth", "Width", 120, 300, 855);
    txtWidth = vb::MakeControl<vb::TextBox>(f, QStringLiteral("txtWidth"), 120, 555, 855, 315);
    lblHeight = label(f, "lblHeight", "Height", 1095, 300, 855);
    txtHeight = vb::MakeControl<vb::TextBox>(f, QStringLiteral("txtHeight"), 1095, 555, 855, 315);
    lblBorder = label(f, "lblBorder", "Border", 2070, 300, 855);
    txtBorder = vb::MakeControl<vb::TextBox>(f, QStringLiteral("txtBorder"), 2070, 555, 855, 315);
    lblAlign = label(f, "lblAlign", "Alignment", 3045, 300, 2655);
    // A dropdown list takes no typed text, so the alignment can only be one of the entries added
    // in Form_Load.
    cboAlign = new vb::ComboBox(f, vb::vbComboDropdownList);
    cboAlign->setObjectName(QStringLiteral("cboAlign"));
    cboAlign->Move(3045, 555, 2655, 315);
    lblAlt = label(f, "lblAlt", "Alternate Text", 120, 975, 2775);
    txtAlt = vb::MakeControl<vb::TextBox>(f, QStringLiteral("txtAlt"), 120, 1230, 2805, 315);
    lblDir = label(f, "lblDir", "Graphics Directory", 3045, 975, 2655);
    txtDir = vb::MakeControl<vb::TextBox>(f, QStringLiteral("txtDir"), 3045, 1230, 2655, 315);
    fraMap = vb::MakeControl<vb::Frame>(f, QStringLiteral("fraMap"), 120, 1665, 3735, 1020);
    fraMap->SetCaption(QStringLiteral("Image Map"));
    chkISMAP = vb::MakeControl<vb::CheckBox>(fraMap, QStringLiteral("chkISMAP"), 120, 270, 1095, 255);
    chkISMAP->SetCaption(QStringLiteral("ISMAP"));
    lblMapURL = label(fraMap, "lblMapURL", "Image Map URL", 1335, 270, 2280);
    txtMapURL = vb::MakeControl<vb::TextBox>(fraMap, QStringLiteral("txtMapURL"), 120, 585, 3495, 315);
    cmdSelect = vb::MakeControl<vb::CommandButton>(f, QStringLiteral("cmdSelect"), 3975, 1740, 1725, 345);
    cmdSelect->SetCaption(QStringLiteral("&Select Picture"));
    cmdEnter = vb::MakeControl<vb::CommandButton>(f, QStringLiteral("cmdEnter"), 3975, 2220, 810, 345);
    cmdEnter->SetCaption(QStringLiteral("&Apply"));
    cmdEnter->SetDefault(true);
    cmdCancel = vb::MakeControl<vb::CommandButton>(f, QStringLiteral("cmdCancel"), 4890, 2220, 810, 345);
    cmdCancel->SetCaption(QStringLiteral("&Cancel"));
    // MakeControl takes twips while kPreviewTop is in pixels, hence the conversion. At 15 twips to
    // the pixel the frame ends at (60 + 2805) / 15 = 191, just above the preview at 195.
    Picture1 = vb::MakeControl<vb::PictureBox>(Client(), QStringLiteral("Picture1"), 120,
                                               vb::PixelsToTwips(kPreviewTop), 300, 300);
    Picture1->SetBorderStyle(1);
    Picture1->SetAutoSize(true);
    // Hidden until a picture has been loaded, since the window has no room for it at its base
    // size.
    Picture1->SetVisible(false);

    cmdSelect->Click = [this] { cmdSelect_Click(); };
    cmdEnter->Click = [this] { cmdEnter_Click(); };
    cmdCancel->Click = [this] { cmdCancel_Click(); };
    SetKeyPreview(true);
    const int clientWidth = vb::TwipsToPixels(6135);
    const int clientHeight = kPreviewTop + 4;
    setFixedSize(clientWidth, clientHeight + menuBar()->sizeHint().height());
    // Stored after the size is set and with the menu bar's height included, because fitToPicture
    // computes the whole window from it.
    m_baseSize = size();
}

// Val reads the leading number and nearbyint rounds it, so "2.5" gives 2 and "3.5" gives 4. The
// comparison with 0 also catches negative zero: "-0.4" would otherwise come out as "-0". The
// format with no decimals keeps large values free of an exponent.
QString frmSelect::Number(const QString& boxText) {
    const double rounded = std::nearbyint(vb::Val(boxText)); // the default rounding: a half to the even one
    return QString::number(rounded == 0 ? 0.0 : rounded, 'f', 0);
}

// The blank after the attribute belongs to the piece, so leaving the piece out does not leave two
// blanks in the tag. AlignPiece works the same way.
QString frmSelect::AltPiece(const QString& alt) {
    if (alt.isEmpty()) return QString();
    return quoted(QStringLiteral("ALT"), ScriptStrings::HtmlAttribute(alt, u'"')) + QLatin1Char(' ');
}

QString frmSelect::AlignPiece(const QString& align) {
    if (align.isEmpty()) return QString();
    return quoted(QStringLiteral("Align"), align) + QLatin1Char(' ');
}

// Border, Width and Height are written even when their boxes are empty. With no alternate text or
// alignment, an empty border, width "120" and height "60px", SRC is followed by Border="0"
// Width="120" Height="60".
QString frmSelect::Tag(const Attributes& a) {
    QString tag = QStringLiteral("<IMG ") +
                  quoted(QStringLiteral("SRC"), ScriptStrings::HtmlAttribute(a.address, u'"')) +
                  QLatin1Char(' ') + AltPiece(a.alt) + AlignPiece(a.align) +
                  quoted(QStringLiteral("Border"), Number(a.border)) + QLatin1Char(' ') +
                  quoted(QStringLiteral("Width"), Number(a.width)) + QLatin1Char(' ') +
                  quoted(QStringLiteral("Height"), Number(a.height));
    // Height ends without a blank, so the map part brings its own in front.
    if (a.isMap)
        tag += QStringLiteral(" ISMAP ") +
               quoted(QStringLiteral("USEMAP"), ScriptStrings::HtmlAttribute(a.mapAddress, u'"'));
    return tag + QLatin1Char('>');
}

// An empty result is returned as it is, so the box does not show a lone separator.
QString frmSelect::GetGrphDir(const QString& picturePath) {
    const QString below = mdlUtil::FolderBelow(mdlUtil::FolderOfFile(picturePath), gCurrentDir);
    return below.isEmpty() ? below : mdlUtil::AddTrailingBackslash(below);
}

void frmSelect::Form_Load() {
    // A starting value only; choosing a picture replaces it with that picture's folder.
    txtDir->SetText(gGraphicsDir2);
    for (const char* align : {"Left", "Right", "Top", "Middle", "Bottom", "------", "Absmiddle", "Absbottom"})
        cboAlign->AddItem(QLatin1String(align));
    CenterOnScreen();
}

void frmSelect::Form_KeyPress(int& KeyAscii) {
    if (KeyAscii != vb::vbKeyEscape) return;
    KeyAscii = 0;
    vb::Unload(this);
}

// Needs the picture already set, because the auto-sized preview supplies the measurements. With a
// base width of 409 pixels, a picture 500 wide gives 500 + 2 * 8 = 516, while one 300 wide leaves
// 409.
void frmSelect::fitToPicture() {
    // Each choice starts from the designed size, so the dialog fits the picture it shows, no more.
    const int width = std::max(m_baseSize.width(), Picture1->width() + 2 * kMargin);
    const int height = m_baseSize.height() + Picture1->height() + kMargin;
    setFixedSize(width, height);
    // Read after the resize, so the preview and the frame are centred in the new width.
    const int inner = Client()->width();
    Picture1->move((inner - Picture1->width()) / 2, kPreviewTop);
    fraPic->move((inner - fraPic->width()) / 2, fraPic->y());
}

void frmSelect::cmdSelect_Click() {
    // Kept because ShowOpen puts the new choice in the same field before it is known to be a
    // readable picture.
    const QString previous = cdl1.FileName;
    vb::ResumeNext([&] {
        // The web's newer picture kinds follow the two the dialog always offered.
        cdl1.Filter =
            QStringLiteral("Graphics Files(*.gif;*.jpg;*.png;*.svg;*.webp) |*.gif;*.jpg;*.png;*.svg;*.webp|");
        // Makes a cancelled file dialog raise an error. It leaves the lambda at ShowOpen and
        // ResumeNext absorbs it, so the preview and the boxes stay as they were.
        cdl1.CancelError = true;
        cdl1.ShowOpen(this);
        vb::Picture picture;
        // Caught here rather than by ResumeNext, which would end the command without a message and
        // without restoring the file name.
        try {
            picture = vb::LoadPicture(cdl1.FileName);
        } catch (const vb::VbError&) {
            // Not a picture: the previous choice stays, the preview and the boxes with it.
            vb::MsgBox(QStringLiteral("The file ") + cdl1.FileName +
                           QStringLiteral(" holds no picture that can be read."),
                       vb::vbExclamation | vb::vbOKOnly);
            // Apply writes whatever this field holds, so it must keep matching the picture on
            // show.
            cdl1.FileName = previous;
            return;
        }
        Picture1->SetPicture(picture);
        Picture1->SetVisible(true);
        // Comes after the picture is set, whose size it uses.
        fitToPicture();
        txtWidth->SetText(QString::number(picture.Width()));
        txtHeight->SetText(QString::number(picture.Height()));
        txtDir->SetText(GetGrphDir(cdl1.FileName));
        SetFocus();
    });
}

void frmSelect::cmdEnter_Click() {
    HTMLModule::TrapAssistant(
        this, HTMLModule::Caller(QStringLiteral("frmSelect"), QStringLiteral("cmdEnter_Click")), [this] {
            Writing::WriteStep step; // no editor window: error 91 closes the dialog silently
            Attributes a;
            // The base is the folder of the document being edited, so the same picture gets a
            // different address from a document in another folder.
            a.address = mdlUtil::RelativePathTo(mdlUtil::FolderOfFile(step.Box().FileName), cdl1.FileName);
            a.height = txtHeight->Text();
            a.width = txtWidth->Text();
            a.border = txtBorder->Text();
            a.alt = txtAlt->Text();
            // A negative index means no choice; the empty text makes AlignPiece leave the
            // attribute out.
            a.align = cboAlign->ListIndex() < 0 ? QString() : cboAlign->Text();
            a.isMap = chkISMAP->Value() == vb::vbChecked;
            a.mapAddress = txtMapURL->Text();
            step.Write({Tag(a), mdlColor::kRedColor});
            step.Black();
            step.Focus();
            vb::Unload(this);
        });
}

void frmSelect::cmdCancel_Click() {
    vb::Unload(this);
    // The editor may have been closed while the dialog stayed open.
    if (vb::RichTextBox* txt = Writing::EditorOrNull()) txt->SetFocus();
}

// Only unloads, as Escape does; Cancel also hands the focus back to the editor.
void frmSelect::mnuFileExit_Click() {
    vb::Unload(this);
}
