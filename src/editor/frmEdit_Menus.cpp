// Value menus popped up right next to the caret: the chosen item's handler writes at the caret before
// the command goes on.
#include "base/Globals.h"
#include "editor/frmEdit.h"
#include "platform/Menus.h"
#include "platform/Screen.h"
#include "shell/frmMain.h"
#include "writing/WriteStep.h"
#include "writing/mdlColor.h"

#include <QMenu>

namespace {

// Offsets of the menu from the top left corner of the caret's character, in twips.
constexpr int kMenuOffsetX = 125;
constexpr int kMenuOffsetY = 200;

void popupAtCaret(const frmEdit& window, QMenu* menu) {
    vb::PopupMenu(*menu, window.CaretMenuPosition());
}

} // namespace

QPoint frmEdit::CaretMenuPosition() const {
    const QPoint caret = txtEdit->PosFromChar(txtEdit->SelStart());
    const QPoint inControl(caret.x() + vb::TwipsToPixels(kMenuOffsetX),
                           caret.y() + vb::TwipsToPixels(kMenuOffsetY));
    return txtEdit->mapToGlobal(inControl);
}

void frmEdit::DoSVPopup() {
    popupAtCaret(*this, frmMain::instance().mnuVar);
}

void frmEdit::DoCursors() {
    popupAtCaret(*this, frmMain::instance().mnuCursors);
}

void frmEdit::DoFormatDateTime() {
    frmMain& main = frmMain::instance();
    Writing::WriteStep step;
    if (step.Box().SelLength() == 0) {
        // The chosen format follows in the same colour, and so does what is typed next.
        step.Write(Writing::Piece(QStringLiteral("FormatDateTime(date,"), mdlColor::kScriptColor));
        popupAtCaret(*this, main.mnuVBDateTime);
        return;
    }
    step.SaveSelection();
    const QString open = QStringLiteral("FormatDateTime(");
    step.SavedAt(step.Box().SelStart() + open.size());
    step.Write(open + gSavedSelText + QStringLiteral(","));
    popupAtCaret(*this, main.mnuVBDateTime);
    step.Black();
    step.Reselect();
    step.Focus();
}

void frmEdit::DoCaptionReplace() {
    gMenuCaption.remove(QLatin1Char('&'));
}

void frmEdit::DoVars() {}
