// The changes of a text's bytes, the last of them remembered: what changed since a revision, as one
// stretch between the bytes before it and after it that are as they were. A reader that holds the text of
// an earlier revision brings it up to date with the stretch's bytes alone.
#pragma once

#include <QtGlobal>

#include <optional>
#include <vector>

namespace vb {

class ViewChanges {
public:
    // Grows with each change, and with each replacement of the whole text.
    quint64 Revision() const { return m_revision; }
    // The bytes [from, from + removed) replaced by inserted bytes, the text's size now being size.
    void Note(qsizetype from, qsizetype removed, qsizetype inserted, qsizetype size);
    // The whole text replaced (a page loaded): what changed before it cannot be told.
    void Replaced();

    struct Since {
        qsizetype from = 0;      // the bytes before it are as they were
        qsizetype keptAfter = 0; // and so are this many at the end
        qsizetype before = 0;    // the text's size at the revision
    };
    // What changed since revision, the text's size being size now; none when it is too old to tell.
    std::optional<Since> ChangedSince(quint64 revision, qsizetype size) const;

private:
    struct Change {
        quint64 revision;
        qsizetype from, keptAfter, before;
    };
    std::vector<Change> m_changes;
    quint64 m_revision = 0;
    quint64 m_replaced = 0; // the revision of the last replacement of the whole text
};

} // namespace vb
