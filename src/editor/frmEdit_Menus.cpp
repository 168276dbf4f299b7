// Value menus popped up right next to the caret: the chosen item's handler writes at the caret before
// the command goes on.
#include "base/Globals.h"
#include "editor/frmEdit.h"
#include "platform/Screen.h"
#include "writing/WriteStep.h"
#include "writing/mdlColor.h"

namespace {

// Offsets of the menu from the top left corner of the caret's character, in twips.
constexpr int kMenuOffsetX = 125;
constexpr int kMenuOffsetY = 200;

} // namespace

QPoint frmEdit::CaretMenuPosition() const {
    const QPoint caret = txtEdit->PosFromChar(txtEdit->SelStart());
    const QPoint inControl(caret.x() + vb::TwipsToPixels(kMenuOffsetX),
                           caret.y() + vb::TwipsToPixels(kMenuOffsetY));
    return txtEdit->mapToGlobal(inControl);
}

void frmEdit::DoSVPopup() {
    emit MenuRequested(this, EditorMenu::Variables, CaretMenuPosition());
}

void frmEdit::DoCursors() {
    emit MenuRequested(this, EditorMenu::Cursors, CaretMenuPosition());
}

void frmEdit::DoFormatDateTime() {
    Writing::WriteStep step;
    if (step.Box().SelLength() == 0) {
        // The chosen format follows in the same colour, and so does what is typed next.
        step.Write(Writing::Piece(QStringLiteral("FormatDateTime(date,"), mdlColor::kScriptColor));
        emit MenuRequested(this, EditorMenu::DateTime, CaretMenuPosition());
        return;
    }
    step.SaveSelection();
    const QString open = QStringLiteral("FormatDateTime(");
    step.SavedAt(step.Box().SelStart() + open.size());
    step.Write(open + gSavedSelText + QStringLiteral(","));
    emit MenuRequested(this, EditorMenu::DateTime, CaretMenuPosition());
    step.Black();
    step.Reselect();
    step.Focus();
}

void frmEdit::DoCaptionReplace() {
    gMenuCaption.remove(QLatin1Char('&'));
}

void frmEdit::DoVars() {}
