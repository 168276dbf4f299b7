/*
 * Shows a grid of character buttons and writes the numeric reference of the one clicked. The
 * constructor creates the buttons and gives them one shared handler, and Form_Load captions them.
 * Caption and written text both come from CodeOf, so a button's face and its output cannot drift
 * apart.
 */
#include "assistants/markup/frmSymbol.h"

#include "assistants/Captioned.h"
#include "base/HTMLModule.h"
#include "platform/Keys.h"
#include "shell/frmMain.h"
#include "writing/WriteStep.h"

namespace {

const int kButtons = 95;
const int kPerRow = 15;

} // namespace

frmSymbol::frmSymbol() : vb::Form(QStringLiteral("frmSymbol")) {
    SetCaption(QStringLiteral("International Symbols"));
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(12);
    setFont(font);
    // Column is k % 15 and row is k / 15, so button 16 stands at 405, 465. The seventh row holds
    // only buttons 90 to 94 and ends at 1485, which leaves room for Close at 3090.
    for (int k = 0; k < kButtons; ++k) {
        vb::CommandButton* b =
            cmdI.Load(k, Client(), 135 + 270 * (k % kPerRow), 135 + 330 * (k / kPerRow), 270, 330);
        b->SetFontName(QStringLiteral("MS Sans Serif"));
        b->SetFontSize(9.75);
    }
    cmdI.Click = [this](int index) { cmdI_Click(index); };
    cmdClose =
        Assistants::Captioned<vb::CommandButton>(Client(), "cmdClose", "&Close", 3090, 2160, 1095, 330);
    cmdClose->SetCancel(true);
    cmdClose->Click = [this] { cmdClose_Click(); };
    SetKeyPreview(true);
    SetBorderStyle(vb::vbFixedToolWindow);
    SetWidth(4335);
    SetHeight(2550);
}

// The reference is plain ASCII: index 0 gives code 161.
QString frmSymbol::Reference(int index) {
    return QStringLiteral("&#") + QString::number(CodeOf(index)) + QLatin1Char(';');
}

void frmSymbol::Form_Load() {
    SetTopMost(true);
    SetTop(2880);
    SetLeft(frmMain::instance().Width() - 7500);
    // The Western code page's characters 161 to 255 are Latin-1's.
    for (int k = 0; k < kButtons; ++k)
        cmdI(k)->SetCaption(QString(QChar(CodeOf(k))));
}

void frmSymbol::Form_KeyPress(int& KeyAscii) {
    if (KeyAscii != vb::vbKeyEscape) return;
    KeyAscii = 0;
    vb::Unload(this);
}

void frmSymbol::cmdI_Click(int Index) {
    // With no editor window the palette closes silently.
    HTMLModule::TrapAssistant(
        this, HTMLModule::Caller(QStringLiteral("frmSymbol"), QStringLiteral("cmdI_Click_Click")),
        [Index] { Writing::WriteStep().Write(Reference(Index)); });
}

void frmSymbol::cmdClose_Click() {
    vb::Unload(this);
}
