#include "writing/mdlTree.h"

#include "base/Globals.h"
#include "base/HTMLModule.h"
#include "editor/frmEdit.h"
#include "platform/VbError.h"
#include "platform/VbStrings.h"
#include "shell/frmMain.h"
#include "writing/InsertMoves.h"

namespace mdlTree {

static vb::RichTextBox& editor() {
    return InsertMoves::Editor();
}

void SetInsertColor() {
    editor().SetSelColor(kInsertColor);
}
void ResetInsertColor() {
    editor().SetSelColor(0);
}
void MoveCaretBack(qsizetype n) {
    editor().SetSelStart(editor().SelStart() - n);
}
void MoveCaretForward(qsizetype n) {
    editor().SetSelStart(editor().SelStart() + n);
}

void WrapSelection(qint16 stepBack, const QString& openTag, const QString& closeTag) {
    vb::RichTextBox& txt = editor();
    InsertGuard guard;
    gSavedSelStart = static_cast<qint32>(txt.SelStart());
    gSavedSelText = txt.SelText();
    // The opening tag takes the colour at the caret; the selection and the closing tag are black.
    InsertMoves::WrapWithFinisher(stepBack, {openTag}, 0, {closeTag});
}

void IsBlank() {
    HTMLModule::Trap(QStringLiteral("mdlTreeIsBlank Error"), [] {
        vb::RichTextBox& txt = editor();
        if (!gSavedSelText.isEmpty()) {
            txt.SetFocus();
            txt.SetSelBold(false);
            frmMain::instance().Highlight();
        } else {
            frmMain::instance().NoteSavedSelectionAt(-1); // nothing to select again later
            txt.SetSelStart(txt.SelStart() - gCaretStepBack - 1);
            txt.SetFocus();
            ResetInsertColor();
            txt.SetSelBold(false);
        }
    });
}

void WrapBlockquote() {
    WrapSelection(12, QStringLiteral("<blockquote>"), QStringLiteral("</blockquote>"));
}

void WrapPre() {
    InsertMoves::WrapWithFinisher(5, {{QStringLiteral("<pre>"), kPreColor}}, 0,
                                  {{QStringLiteral("</pre>"), kPreColor}});
}

std::function<QString()>& SelectedNodeText() {
    static std::function<QString()> hook;
    return hook;
}

void InsertNodeText() {
    QString node = SelectedNodeText() ? SelectedNodeText()() : QString();
    editor().SetSelText(node + QStringLiteral(" "));
}

void ReselectWrappedText() {
    vb::RichTextBox& txt = editor();
    qsizetype p = vb::InStr(std::max<qint32>(gSavedSelStart, 1), txt.Text(), gSearchText, vb::vbTextCompare);
    if (p == 0)
        vb::Raise(vb::errInvalidCall,
                  QStringLiteral("\"%1\" was not found in the document").arg(gSearchText));
    txt.SetSelStart(p - 1);
    txt.SetSelLength(gSearchText.size());
}

} // namespace mdlTree
