/*
 * Turns node texts into actions: Run trims the node's text and calls the first row that equals it,
 * and the functions returning an Action build closures for such rows. The closures hold copies of
 * their arguments, so a table may outlive the call that built it. Frame, active window and
 * WriteStep are obtained inside the closure, at the moment the action runs, and not while the
 * table is built.
 */
#include "toolbox/NodeTable.h"

#include "base/MemberCall.h"
#include "editor/frmEdit.h"
#include "platform/Form.h"
#include "platform/RichTextBox.h"
#include "platform/TreeView.h"
#include "shell/frmMain.h"
#include "writing/InsertMoves.h"
#include "writing/mdlTree.h"

#include <algorithm>

namespace NodeTable {

bool Run(const Rows& rows, const vb::Node& node) {
    const QString text = node.Text().trimmed();
    for (const Row& row : rows) {
        if (row.text != text) continue;
        row.action(node);
        return true;
    }
    return false;
}

QString ParentText(const vb::Node& node) {
    const vb::Node parent = node.Parent();
    return parent.IsNull() ? QString() : parent.Text();
}

void Back(Writing::WriteStep& step, qsizetype n) {
    vb::RichTextBox& txt = step.Box();
    // With the caret at 3 and n of 5 the position becomes 0 instead of going negative.
    txt.SetSelStart(std::max<qsizetype>(0, txt.SelStart() - n));
}

Action Wrap(qint16 stepBack, const QString& open, const QString& close) {
    return [=](const vb::Node&) { mdlTree::WrapSelection(stepBack, open, close); };
}

Action WrapInPlace(qint16 stepBack, const QString& open, const QString& close) {
    return [=](const vb::Node&) {
        InsertMoves::WrapWithFinisher(stepBack, {open}, Writing::kKeepColor, {close});
    };
}

void WriteText(const QString& text, qsizetype back, qsizetype select, vb::OleColor color) {
    Writing::WriteStep step;
    step.Write(Writing::Piece(text, color));
    // Black follows only a write that was given a colour; with kKeepColor the colour at the caret
    // is left alone.
    if (color != Writing::kKeepColor) step.Black();
    // The selection runs forward from the caret, so the step back comes first: for size=10, back 2
    // and select 2 select the 10.
    if (back > 0) Back(step, back);
    if (select > 0) step.Box().SetSelLength(select);
}

Action Text(const QString& text, qsizetype back, qsizetype select, vb::OleColor color) {
    return [=](const vb::Node&) { WriteText(text, back, select, color); };
}

Action TextSelecting(const QString& text, const QString& part, vb::OleColor color) {
    return [=](const vb::Node&) {
        Writing::WriteStep step;
        step.Write(Writing::Piece(text, color));
        if (color != Writing::kKeepColor) step.Black();
        step.SelectInWrite(part);
    };
}

Action Main(void (frmMain::*command)()) {
    return [=](const vb::Node&) { CallMember(frmMain::instance(), command); };
}

Action Window(void (frmEdit::*command)()) {
    return [=](const vb::Node&) { CallMember(frmMain::instance().ActiveForm(), command); };
}

Action Do(std::function<void()> step) {
    return [step = std::move(step)](const vb::Node&) { step(); };
}

Action Open(const QString& form, std::optional<Assistants::Opens> how, bool focus) {
    return [=](const vb::Node&) {
        if (how)
            frmMain::instance().OpenAssistant(form, *how);
        else
            frmMain::instance().OpenAssistant(form);
        if (focus) FocusForm(form);
    };
}

void FocusForm(const QString& form) {
    vb::Form* f = vb::FindForm(form);
    // The pointer is tested first because the name may match no form.
    if (f && f->IsLoaded() && f->Visible()) f->SetFocus();
}

} // namespace NodeTable
