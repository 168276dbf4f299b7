// An editor window's share of the recovery copies (platform/RecoveryCopies.h): its page's copy is written
// shortly after typing pauses (and at the latest a little while after the first unsaved edit while typing
// goes on), and goes when the page is saved or closed. A key costs a flag and a restarted timer; the text
// is read only when the timer fires, and then only what changed since the copy before.
#pragma once

#include "platform/RecoveryCopies.h"

#include <QObject>

#include <optional>
#include <utility>

class QTimer;
class frmEdit;

class PageRecovery : public QObject {
public:
    explicit PageRecovery(frmEdit& window);
    ~PageRecovery() override;

    // The document's changed flag was set: on, the copy is due; off (saved, or just loaded), it goes, but for
    // a page of an FTP site whose saved text has not been sent to the site.
    void Follow(bool changed);
    // The page is closed: its copy goes.
    void Drop();
    // Makes a copy a program that ended left this window's own (vb::Recovery::Copy::TakeOver).
    bool TakeOver(const vb::Recovery::LeftCopy& left) { return m_copy.TakeOver(left); }
    // Writes the copy now when one is due.
    void KeepNow();
    // Waits until the copy's writes asked so far are done.
    void Finish() { m_copy.Finish(); }
    // The copy's file (empty before its first write).
    QString Path() const { return m_copy.Path(); }

    // Every window's due copy written now, and every write done: the program is ending without a quit.
    static void KeepAllNow();

    static constexpr int kPauseMs = 1000;
    static constexpr int kLongestMs = 10000;

private:
    void keep();
    bool unsent();
    frmEdit& m_window;
    QTimer* m_pause;
    QTimer* m_longest;
    bool m_due = false;
    vb::Recovery::Copy m_copy;
    // The revision of the view's text and the record of the copy last asked for, while it stands.
    std::optional<std::pair<quint64, vb::Recovery::PageRecord>> m_written;
};
