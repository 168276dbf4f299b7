// Editor windows for tests: a new window shown in the main frame, optionally holding a text.
#pragma once

#include "platform/RichTextBox.h"

#include <QList>
#include <QString>

class frmEdit;

namespace testenv {

// A new editor window, shown maximised in the main frame and active, holding text with the caret at caret
// (or at the end when caret is -1). Its document is unchanged.
frmEdit* OpenEditor(const QString& text = QString(), qsizetype caret = -1);
// Types keys as a user does: each into the widget that has the focus (the window's source view when none
// has), the queued events delivered in between. "\x1b" is Escape, "\r" Enter, "\t" Tab, "\b" Backspace,
// "\x01" the down arrow.
void TypeKeys(frmEdit* w, const QString& keys);
// The runs of text coloured whole in a fresh editor window (which stays open and active), as opening it
// with automatic colouring gives them; boxes, when given, counts the message boxes that colouring showed.
// The text is taken as a copy: another window's Text() lets its whole go while the fresh one opens.
QList<vb::RichTextBox::FormatRun> ColouredWhole(QString text, qsizetype* boxes = nullptr);
// Unloads every editor window without asking (their documents are marked unchanged first).
void CloseAllEditors();

} // namespace testenv
