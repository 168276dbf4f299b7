// Colours that follow the edits of a coloured page: after every edit the page shows what a whole-page
// colouring of its text gives, for the cost of the stretch the edit wrote over. Typed text, a paste and a
// writer's plain text are coloured so; text a writer wrote in a colour of its own keeps that colour until
// the next colouring. A page that no colouring has run on is left as it is.
#pragma once

#include "platform/RichTextBox.h"

#include <QObject>

#include <optional>
#include <vector>

class frmEdit;

namespace EditColours {

// What a colouring of w's text left, recorded so that the next colouring need only colour what the text's
// changes since then wrote over. unclosedAt: the "<%" it found left open, -1 when none.
void Remember(frmEdit& w, qsizetype unclosedAt);
// The stretch the text's changes since the last recorded colouring wrote over, while the formats stand
// as that colouring left them; none when a whole colouring is needed.
std::optional<vb::RichTextBox::Stretch> ChangedSinceColouring(const frmEdit& w);
// Colours what changed in [from, to), and around it as far as the change reaches, as the whole-page
// colouring colours it (upper-case list tags are not tidied: that waits for the next whole colouring),
// and records the text as coloured. Returns the page's "<%" left open, -1 when none.
qsizetype ColourChanged(frmEdit& w, qsizetype from, qsizetype to);
// The same as stretches: the stretches the text's changes since the last recorded colouring wrote, and
// what they held before when it is known (RichTextBox::WrittenSince), while the formats stand as that
// colouring left them; none when a whole colouring is needed.
std::optional<std::vector<vb::RichTextBox::Stretch>> WrittenSinceColouring(const frmEdit& w,
                                                                           QString* writtenOver);
// ColourChanged for many stretches written at once (a Replace All's hits), writtenOver what they held
// before: each is coloured with what its change reaches, in one pass over the page's formats. Returns
// the page's "<%" left open, -1 when none.
qsizetype ColourWritten(frmEdit& w, const std::vector<vb::RichTextBox::Stretch>& written,
                        const QString& writtenOver);

} // namespace EditColours

// One editor window's follower (a child of the window, gone with it): told of every change of its text,
// it colours the edits once the event that made them is over (a writer's several writes are done by then).
class ColoursFollowEdits : public QObject {
public:
    explicit ColoursFollowEdits(frmEdit& w);
    // The text box raised Change (also while a colouring or a writer runs).
    void Changed();
    // Colours the edits noted since the last time (run by itself after the event; tests call it).
    void ColourNow();

private:
    struct Noted {
        qsizetype start = 0, end = 0; // in the text as it is now
        quint64 revision = 0;         // the text's revision when it was written
    };
    frmEdit& m_w;
    quint64 m_seen = 0;        // the revision up to which changes are noted
    qsizetype m_size = 0;      // the text's length then
    quint64 m_ownFormatAt = 0; // the revision of the last write in formats of its own
    std::vector<Noted> m_noted;
    bool m_scheduled = false;
};
