#include "platform/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace vb::Clipboard {

// The offscreen platform keeps no clipboard between calls on some set-ups; this mirror keeps the
// program's own copies so that cut, copy and paste behave the same everywhere.
static QString g_mirror;
static bool g_mirrorValid = false;

static QClipboard* board() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard()
                                                                        : nullptr;
}

QString GetText() {
    if (QClipboard* c = board()) {
        const QMimeData* m = c->mimeData();
        if (m && m->hasText()) return c->text();
        if (m) return QString();
    }
    return g_mirrorValid ? g_mirror : QString();
}

void SetText(const QString& text) {
    g_mirror = text;
    g_mirrorValid = true;
    if (QClipboard* c = board()) c->setText(text);
}

void Clear() {
    g_mirror.clear();
    g_mirrorValid = false;
    if (QClipboard* c = board()) c->clear();
}

bool HasText() {
    if (QClipboard* c = board()) {
        const QMimeData* m = c->mimeData();
        if (m) return m->hasText() && !c->text().isEmpty();
    }
    return g_mirrorValid && !g_mirror.isEmpty();
}

} // namespace vb::Clipboard
