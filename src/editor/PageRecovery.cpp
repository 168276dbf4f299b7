#include "editor/PageRecovery.h"

#include "editor/frmEdit.h"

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

void PageRecovery::Follow(bool changed) {
    if (!changed) {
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
}

void PageRecovery::KeepNow() {
    if (m_due) keep();
}

void PageRecovery::keep() {
    m_due = false;
    m_pause->stop();
    m_longest->stop();
    if (!m_window.HasDocument() || !m_window.objDocument().Changed) {
        m_copy.Remove();
        return;
    }
    const clsDocument& doc = m_window.objDocument();
    const vb::RichTextBox& box = *m_window.txtEdit;
    vb::Recovery::PageRecord record;
    // A remote page's file is a copy in the temporary folder, which does not outlive the program: the
    // copy names the page on its site instead.
    record.file = doc.RemoteFileName.isEmpty() ? box.FileName : QString();
    record.title = doc.RemoteFileName.isEmpty() ? m_window.Caption() : doc.RemoteFileName;
    record.encoding = box.Encoding();
    // The whole text is shared when the box holds it already; else read from the view without keeping it.
    m_copy.Write(record, box.TextHeld() ? box.Text() : box.TextRange(0, box.TextLength()));
}

void PageRecovery::KeepAllNow() {
    for (PageRecovery* w : windows())
        w->KeepNow();
    vb::Recovery::FinishAll();
}
