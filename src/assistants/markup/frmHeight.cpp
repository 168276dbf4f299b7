#include "assistants/markup/frmHeight.h"

#include "assistants/markup/CellAttribute.h"
#include "base/HTMLModule.h"
#include "platform/Dialogs.h"
#include "platform/Keys.h"
#include "writing/WriteStep.h"

frmHeight::frmHeight() : vb::Form(QStringLiteral("frmHeight")) {
    SetCaption(QStringLiteral("Cell Height"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    lblHeight = vb::MakeControl<vb::Label>(Client(), QStringLiteral("lblHeight"), 120, 195, 1215, 255);
    lblHeight->SetCaption(QStringLiteral("Cell Height"));
    txtSpace = vb::MakeControl<vb::TextBox>(Client(), QStringLiteral("txtSpace"), 1380, 150, 975, 315);
    cmdOK = vb::MakeControl<vb::CommandButton>(Client(), QStringLiteral("cmdOK"), 120, 645, 1095, 345);
    cmdOK->SetCaption(QStringLiteral("&Apply"));
    cmdOK->SetDefault(true);
    cmdCancel =
        vb::MakeControl<vb::CommandButton>(Client(), QStringLiteral("cmdCancel"), 1260, 645, 1095, 345);
    cmdCancel->SetCaption(QStringLiteral("&Cancel"));
    txtSpace->KeyPress = [this](int& ascii) { txtSpace_KeyPress(ascii); };
    cmdOK->Click = [this] { cmdOK_Click(); };
    cmdCancel->Click = [this] { cmdCancel_Click(); };
    SetKeyPreview(true);
    setFixedSize(vb::TwipsToPixels(2535), vb::TwipsToPixels(1140));
}

std::optional<QString> frmHeight::Markup(const QString& boxText) {
    const std::optional<int> height = CellAttribute::Number(boxText);
    if (!height) return std::nullopt;
    return CellAttribute::Markup(QStringLiteral("TD"), QStringLiteral("Height"), QString::number(*height));
}

void frmHeight::Form_Load() {
    CenterOnScreen();
}

void frmHeight::Form_Activate() {
    txtSpace->SetFocus();
}

void frmHeight::Form_KeyPress(int& KeyAscii) {
    if (KeyAscii != vb::vbKeyEscape) return;
    KeyAscii = 0;
    vb::Unload(this);
}

void frmHeight::txtSpace_KeyPress(int& KeyAscii) {
    HTMLModule::NumericKeyFilter(KeyAscii);
}

void frmHeight::cmdOK_Click() {
    HTMLModule::TrapAssistant(
        this, HTMLModule::Caller(QStringLiteral("frmHeight"), QStringLiteral("cmdOK_Click")), [this] {
            const std::optional<QString> markup = Markup(txtSpace->Text());
            if (!markup) {
                // Nothing is written: the user corrects the number and applies again.
                vb::MsgBox(QStringLiteral("The cell height must be a number from 0 to 32767."),
                           vb::vbExclamation | vb::vbOKOnly, QString());
                txtSpace->SetFocus();
                return;
            }
            Writing::WriteStep step;
            step.Write(*markup);
            step.Focus();
            vb::Unload(this);
        });
}

void frmHeight::cmdCancel_Click() {
    vb::Unload(this);
}
