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
    bool operator==(const PageRecord&) const = default;
};

// The folder of the copies (made private when missing).
QString Folder();

// One page's copy, named after this program's lock and a number of its own. Writes go through a worker
// thread in the order asked (a later text replaces one not yet written), so a big page costs the caller
// only the hand-over of its text: a copy of the view's bytes, made into UTF-8 by the worker. The file the
// copy replaces is kept aside and written over by the next write: the system gives a new file's pages
// at a cost far above the write's own on a large page.
class Copy {
public:
    Copy();
    ~Copy(); // the copy goes (its page closed)
    Copy(const Copy&) = delete;
    Copy& operator=(const Copy&) = delete;

    // The text as a view holds it (RichTextBox::ViewCopy), or as a text.
    void Write(const PageRecord& record, ViewUtf8::Text text);
    void Write(const PageRecord& record, const QString& text);
    void Remove();
    // Waits until what was asked is done.
    void Finish();
    // The copy's file (it may not be there).
    QString Path() const;

    struct Work;

private:
    std::shared_ptr<Work> m_work;
};

// Called (on the thread that made the copies) with a sentence naming the file, the first time a copy
// cannot be written or removed in this run.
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

// Waits until every write asked of any copy is done (an end without a quit).
void FinishAll();
// At a quit: every write done, and this program's lock goes when none of its copies is left.
void EndRun();

} // namespace vb::Recovery
