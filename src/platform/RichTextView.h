// The on-screen view of a RichTextBox: a Scintilla editing component whose edit commands go through the
// box (its model) and whose edits by the user the box follows. It never calls into a box that is going:
// the box detaches it first.
#pragma once

#include <Qsci/qsciscintillabase.h>
#include <vector>

namespace vb {

class RichTextBox;

class RichTextView : public QsciScintillaBase {
public:
    RichTextView();
    // From now on the view tells the box of its events; nullptr: no more.
    void attach(RichTextBox* owner) { m_owner = owner; }
    // Each style's two twins, which look the same (-1: none): a line's short pieces take the three in
    // turn, so that the view measures it a piece at a time, and remembers the pieces.
    struct Twins {
        int second = -1, third = -1;
    };
    std::vector<Twins>& twinStyles() { return m_twins; }
    // The view's memory of measured pieces, fitted to a line of this many bytes: widened when the line is
    // longer than the one it was fitted to, set afresh (anew) for a new text.
    void fitMeasuredPieces(qsizetype lineBytes, bool anew = false);
    // A key has typed or deleted: the caret shows and its blink starts afresh, as after the view's own
    // keys, so that no blink hides it or repaints its line while the user types.
    void showCaretAfterKey();

protected:
    bool event(QEvent* e) override;
    bool viewportEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    QByteArray fromMimeData(const QMimeData* source, bool& rectangular) const override;

private:
    void fitScrollWidth();
    RichTextBox* m_owner = nullptr;
    long m_scrollWidth = 0; // the view's scroll width its scroll bar was last fitted to
    std::vector<Twins> m_twins = std::vector<Twins>(256);
    qsizetype m_measuredPieces = 0;
};

} // namespace vb
