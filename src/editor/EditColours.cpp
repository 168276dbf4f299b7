#include "editor/EditColours.h"

#include "base/Globals.h"
#include "editor/frmEdit.h"
#include "platform/RichTextWrites.h"
#include "writing/Colouring.h"

#include <QTimer>
#include <algorithm>

namespace EditColours {

void Remember(frmEdit& w, qsizetype unclosedAt) {
    const vb::RichTextBox& txt = *w.txtEdit;
    w.Coloured = {true, txt.Revision(), txt.FormatRevision(), txt.TextLength(), unclosedAt};
}

std::optional<vb::RichTextBox::Stretch> ChangedSinceColouring(const frmEdit& w) {
    const Colouring::Given given = w.Coloured;
    if (!given.known || w.txtEdit->FormatRevision() != given.formatRevision) return std::nullopt;
    return w.txtEdit->ChangedSince(given.revision);
}

qsizetype ColourChanged(frmEdit& w, qsizetype from, qsizetype to) {
    vb::RichTextBox& txt = *w.txtEdit;
    const Colouring::Given given = w.Coloured;
    const Colouring::Stretch colours = Colouring::ColourStretch(vb::TextPieces(txt), from, to);
    txt.RecolorStretch(colours.start, colours.end, colours.runs);
    // A "<%" left open after the stretch is the one found before, moved with the text.
    const qsizetype unclosedAt = colours.unclosedScriptAt ? *colours.unclosedScriptAt
                                 : given.unclosedScriptAt < 0
                                     ? -1
                                     : given.unclosedScriptAt + txt.TextLength() - given.length;
    Remember(w, unclosedAt);
    return unclosedAt;
}

std::optional<std::vector<vb::RichTextBox::Stretch>> WrittenSinceColouring(const frmEdit& w,
                                                                           QString* writtenOver) {
    const Colouring::Given given = w.Coloured;
    if (!given.known || w.txtEdit->FormatRevision() != given.formatRevision) return std::nullopt;
    return w.txtEdit->WrittenSince(given.revision, writtenOver);
}

qsizetype ColourWritten(frmEdit& w, const std::vector<vb::RichTextBox::Stretch>& written,
                        const QString& writtenOver) {
    vb::RichTextBox& txt = *w.txtEdit;
    const bool tookEnds = writtenOver.contains(u'>') || writtenOver.contains(u'%');
    const Colouring::Stretches colours = Colouring::ColourStretches(txt.Text(), written, tookEnds);
    txt.RecolorStretches(colours.stretches, colours.runs);
    Remember(w, colours.unclosedScriptAt);
    return colours.unclosedScriptAt;
}

} // namespace EditColours

ColoursFollowEdits::ColoursFollowEdits(frmEdit& w) : QObject(&w), m_w(w) {}

void ColoursFollowEdits::Changed() {
    const vb::RichTextBox& txt = *m_w.txtEdit;
    const quint64 revision = txt.Revision();
    if (revision == m_seen) return;
    const qsizetype size = txt.TextLength();
    const vb::RichTextBox::Stretch changed =
        txt.ChangedSince(m_seen).value_or(vb::RichTextBox::Stretch{0, size});
    // The stretches noted before move with the text, or take in the change where it wrote over them.
    const qsizetype from = changed.start, to = from + changed.length, delta = size - m_size;
    for (Noted& n : m_noted) {
        if (n.end <= from) continue;
        if (n.start >= to - delta) {
            n.start += delta;
            n.end += delta;
        } else {
            n.start = std::min(n.start, from);
            n.end = std::max(n.end + delta, to);
        }
    }
    m_seen = revision;
    m_size = size;
    // A colouring's own changes (the list tidy) are coloured by it.
    if (gRecoloring) return;
    if (vb::WroteOwnFormat(txt)) {
        m_ownFormatAt = revision;
        return;
    }
    // A writer's writes follow one another: one stretch grows rather than the list.
    if (!m_noted.empty() && from <= m_noted.back().end && to >= m_noted.back().start) {
        Noted& last = m_noted.back();
        last = {std::min(last.start, from), std::max(last.end, to), revision};
    } else {
        m_noted.push_back({from, to, revision});
    }
    if (m_scheduled) return;
    m_scheduled = true;
    QTimer::singleShot(0, this, [this] { ColourNow(); });
}

void ColoursFollowEdits::ColourNow() {
    m_scheduled = false;
    const Colouring::Given given = m_w.Coloured;
    // Edits a colouring came after are coloured already.
    std::erase_if(m_noted, [&](const Noted& n) { return !given.known || n.revision <= given.revision; });
    if (m_noted.empty()) return;
    // With nothing in colours of its own written since the last colouring, the page is coloured as that
    // colouring would colour it, and stays known as coloured.
    // Upper-case list tags wait for the whole colouring to tidy them: the page does not count as coloured
    // until then.
    if (m_ownFormatAt <= given.revision)
        if (const auto changed = EditColours::ChangedSinceColouring(m_w)) {
            const qsizetype from = changed->start, to = from + changed->length;
            if (!m_w.CleanupFinds(from, to)) {
                m_noted.clear();
                EditColours::ColourChanged(m_w, from, to);
                return;
            }
        }
    vb::RichTextBox& txt = *m_w.txtEdit;
    const vb::TextPieces text(txt); // colouring changes no text
    for (const Noted& n : m_noted) {
        const Colouring::Stretch colours = Colouring::ColourStretch(text, n.start, n.end);
        txt.RecolorStretch(colours.start, colours.end, colours.runs);
    }
    m_noted.clear();
}
