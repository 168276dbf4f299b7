// The tag tree's node actions as tables: each root's routine is a list of rows (node text, action), and
// an action is one of a few mechanisms over the writing wing's moves: a tag-pair wrap, a text with its
// colour and caret step or placeholder, a main-frame or editor-window command, an assistant. A row's
// text is compared with the node's trimmed text exactly, case included; the first equal row acts.
#pragma once

#include "assistants/Registry.h"
#include "platform/VbColor.h"
#include "writing/WriteStep.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

class frmMain;
class frmEdit;
namespace vb {
class Node;
}

namespace NodeTable {

using Action = std::function<void(const vb::Node&)>;

struct Row {
    QString text;
    Action action;
};
using Rows = std::vector<Row>;

// Runs the row of the node's trimmed text; false when no row has it (a group, a root, another case).
bool Run(const Rows& rows, const vb::Node& node);
// The text of the node's parent, empty for a root.
QString ParentText(const vb::Node& node);

// Caret back n characters (a line break counting two); a count larger than the caret's position stops
// at the start of the text.
void Back(Writing::WriteStep& step, qsizetype n);

// The tag-pair wrap of the insertion helpers (mdlTree::WrapSelection): the opening tag in the colour at
// the caret, the selection and the closing tag in black, under the insertion flag.
Action Wrap(qint16 stepBack, const QString& open, const QString& close);
// The attribute wrap: the opening text, the selection and the closing text in the colour at the caret;
// the selection selected again, or the caret stepBack + 1 back (between the two).
Action WrapInPlace(qint16 stepBack, const QString& open, const QString& close);
// A text at the caret over the selection (in colour, then black, unless kKeepColor); then the caret
// back, and with select > 0 that many characters selected from there (the placeholder).
void WriteText(const QString& text, qsizetype back = 0, qsizetype select = 0,
               vb::OleColor color = Writing::kKeepColor);
Action Text(const QString& text, qsizetype back = 0, qsizetype select = 0,
            vb::OleColor color = Writing::kKeepColor);
// A text in colour with the part named selected where it was written.
Action TextSelecting(const QString& text, const QString& part, vb::OleColor color = Writing::kKeepColor);
// A command of the main frame or of the active editor window.
Action Main(void (frmMain::*command)());
Action Window(void (frmEdit::*command)());
// Any other step.
Action Do(std::function<void()> step);
// An assistant through the frame's OpenAssistant (as its registry line says, or the way given); with
// focus it is given the focus once shown.
Action Open(const QString& form, std::optional<Assistants::Opens> how = std::nullopt, bool focus = false);

// Gives the named form the focus when it is loaded and visible.
void FocusForm(const QString& form);

} // namespace NodeTable
