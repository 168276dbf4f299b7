#include "editor/PageRecovery.h"

#include "editor/frmEdit.h"
#include "platform/FileIO.h"

#include <QTimer>

#include <algorithm>
#include <vector>

namespace {

std::vector<PageRecovery*>& windows() {
    static auto* all = new std::vector<PageRecovery*>; // still there for an end inside exit()
    return *all;
}

} // namespace

PageRecovery::PageRecovery(frmEdit& window)
    : m_window(window), m_pause(new QTimer(this)), m_longest(new QTimer(this)) {
    m_pause->setSingleShot(true);
    m_pause->setInterval(kPauseMs);
    m_longest->setSingleShot(true);
    m_longest->setInterval(kLongestMs);
    connect(m_pause, &QTimer::timeout, this, [this] { keep(); });
    connect(m_longest, &QTimer::timeout, this, [this] { keep(); });
    windows().push_back(this);
}

PageRecovery::~PageRecovery() {
    windows().erase(std::remove(windows().begin(), windows().end(), this), windows().end());
}

bool PageRecovery::unsent() {
    if (!m_window.HasDocument()) return false;
    const clsDocument& doc = m_window.objDocument();
    return !doc.RemoteFileName.isEmpty() &&
           vb::FileIO::StampOf(m_window.txtEdit->FileName) != doc.RemoteCopyStamp;
}

void PageRecovery::Follow(bool changed) {
    if (!changed) {
        // A page of an FTP site saved here but not sent yet keeps its copy: its file lies in the temporary
        // folder, which does not outlive the program.
        if (unsent()) {
            m_due = true;
            m_pause->start();
            return;
        }
        Drop();
        return;
    }
    m_due = true;
    m_pause->start();
    if (!m_longest->isActive()) m_longest->start();
}

void PageRecovery::Drop() {
    m_due = false;
    m_pause->stop();
    m_longest->stop();
    m_copy.Remove();
    m_written.reset();
}

void PageRecovery::KeepNow() {
    if (m_due) keep();
}

void PageRecovery::keep() {
    m_due = false;
    m_pause->stop();
    m_longest->stop();
    if (!m_window.HasDocument() || (!m_window.objDocument().Changed && !unsent())) {
        m_copy.Remove();
        m_written.reset();
        return;
    }
    const clsDocument& doc = m_window.objDocument();
    const vb::RichTextBox& box = *m_window.txtEdit;
    vb::Recovery::PageRecord record;
    // A remote page's file is a copy in the temporary folder, which does not outlive the program: the
    // copy names the page on its site instead.
    record.file = doc.RemoteFileName.isEmpty() ? box.FileName : QString();
    record.title = doc.RemoteFileName.isEmpty() ? m_window.Caption() : doc.RemoteFileName;
    record.remote = !doc.RemoteFileName.isEmpty();
    record.encoding = box.Encoding();
    if (const std::optional<vb::FileIO::DiskStamp> stamp = box.DiskStampOf(record.file)) {
        record.stamp = *stamp;
        record.diskFile = box.DiskFileOf(record.file).value_or(QString());
    }
    // A copy that holds this text and says this of its page already is not written again.
    const quint64 revision = box.ViewRevision();
    if (m_written && m_written->first == revision && m_written->second == record) return;
    // The worker holds the text it was handed last: it is handed what changed since (a key typed costs
    // this thread a few bytes, not the page), or the whole text where that cannot be told.
    std::optional<vb::ViewUtf8::Change> change;
    if (m_written) change = box.ViewChangeSince(m_written->first);
    if (!change || !m_copy.Write(record, std::move(*change))) m_copy.Write(record, box.ViewCopy());
    m_written.emplace(revision, record);
}

void PageRecovery::KeepAllNow() {
    for (PageRecovery* w : windows())
        w->KeepNow();
    vb::Recovery::FinishAll();
}
