// Recovery copies: the text of each page with unsaved edits, kept in the user's private state folder
// ($XDG_STATE_HOME/webrix/recovery, mode 0700; each file 0600) so that an end without a quit (the display
// lost, a crash, kill -9, the power) loses nothing typed. A copy is replaced whole (a failed write leaves
// the one before), and goes when its page is saved or closed.
//
// Each running program has a lock file of its own in the folder, held as long as it runs: the copies of a
// program whose lock is free are left behind by one that ended, and only those are offered at a start or
// discarded; the copies of a program that still runs are never touched.
#pragma once

#include "platform/FileIO.h"
#include "platform/ViewUtf8.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace vb::Recovery {

// What a copy says of its page besides the text.
struct PageRecord {
    QString file;  // the page's file; empty for a page never saved
    QString title; // the window's caption; for a page of an FTP site, its path there
    FileIO::Encoding encoding = FileIO::Encoding::Utf8;
    bool remote = false; // a page of an FTP site, whose file is a copy in the temporary folder
    // How the file stood when the page last read or wrote it, and the file its name led to then (its
    // symlinks followed): a window that takes the copy over asks before it writes over another program's
    // change, or through a link made since. Empty when the page never read or wrote its file.
    FileIO::DiskStamp stamp{};
    QString diskFile{};
    bool operator==(const PageRecord&) const = default;
};

// The folder of the copies (made private when missing).
QString Folder();

struct LeftCopy;

// One page's copy, named after this program's lock and a number of its own. Writes go through a worker
// thread in the order asked (a later text replaces one not yet written), so a big page costs the caller
// only the hand-over of its text, made into UTF-8 by the worker; once it has handed over the whole text,
// only what changed since. Each write is atomic and synced (the new file written beside the copy, synced,
// renamed over it, the folder synced): a failure leaves the copy before.
class Copy {
public:
    Copy();
    ~Copy(); // the copy goes (its page closed)
    Copy(const Copy&) = delete;
    Copy& operator=(const Copy&) = delete;

    // The text as a view holds it (RichTextBox::ViewCopy), or as a text.
    void Write(const PageRecord& record, ViewUtf8::Text text);
    void Write(const PageRecord& record, const QString& text);
    // The text handed over last, changed (RichTextBox::ViewChangeSince the revision of that text): the
    // worker keeps the text and makes the change in it. False, nothing asked, when there is no such text
    // (none handed over since the copy was removed or the worker found a change that did not fit it), or
    // when the changes waiting for the worker already come to more than a whole text: the whole text is
    // to be handed over then.
    bool Write(const PageRecord& record, ViewUtf8::Change change);
    void Remove();
    // Makes a copy left behind this one, by renaming it (which needs no room on a full disk): the text
    // stays safe until a write of this copy replaces it. False (told as a failed write) when it could not
    // be; the copy left then stays where it was.
    bool TakeOver(const LeftCopy& left);
    // Waits until what was asked is done.
    void Finish();
    // The copy's file (it may not be there).
    QString Path() const;

    struct Work;

private:
    // The copy's name, from this program's lock (taken now when it is not yet); false (told) when it
    // cannot be taken: the next write tries again.
    bool named();
    std::shared_ptr<Work> m_work;
};

// Called (on the thread that made the copies) with a sentence naming the file, the first time a copy
// cannot be written or removed, and again after a copy was written since.
void SetFailureReport(std::function<void(const QString&)> report);

// A copy that a program which has ended left behind.
struct LeftCopy {
    QString path;
    PageRecord record;
    QDateTime written;
};
// The copies left behind, oldest first. This program holds the locks of their programs from now on, so
// that another copy starting now does not offer them too, until each is taken or discarded, or
// KeepLeftCopies gives the rest back.
std::vector<LeftCopy> TakeLeftCopies();
// The text of a copy left behind; error 75 (naming the file) when it cannot be read.
QString TextOf(const LeftCopy& copy);
// Deletes the copy (its program's lock goes with its last copy).
void Discard(const LeftCopy& copy);
// Gives back the locks of the copies neither taken nor discarded: they are offered again at a later start.
void KeepLeftCopies();

// An end's wait for the writes asked: a file system that hangs does not hang the end.
inline constexpr int kEndWaitMs = 10000;
// Waits until every write asked of any copy is done (an end without a quit), at most ms; false when some
// were still going.
bool FinishAll(int ms = kEndWaitMs);
// At a quit: every write done (waited for at most ms), and this program's lock goes when none of its
// copies is left. False, the lock kept, when writes were still going.
bool EndRun(int ms = kEndWaitMs);

} // namespace vb::Recovery
