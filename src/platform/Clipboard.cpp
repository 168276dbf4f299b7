#include "platform/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace vb::Clipboard {

// The offscreen platform keeps no clipboard between calls on some set-ups; this mirror keeps the
// program's own copies so that cut, copy and paste behave the same everywhere.
static QString g_mirror;
static bool g_mirrorValid = false;

// Whether the clipboard holds text, known until the clipboard changes: the frame asks on every key to
// set Paste's state, and asking the desktop is a round trip to its owner (up to seconds with a slow one).
// -1 is "not known". Any change by any program, and the program losing the desktop's focus (where a
// desktop sends no change notices, another program can only copy while we are not active), forget it.
static int g_hasText = -1;

static QClipboard* board() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard()
                                                                        : nullptr;
}

static void watch(QClipboard* c) {
    static QClipboard* watched = nullptr;
    if (watched == c) return;
    watched = c;
    auto forget = [] { g_hasText = -1; };
    QObject::connect(c, &QClipboard::dataChanged, c, forget);
    QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, c, forget);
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
    g_hasText = -1;
    g_mirror = text;
    g_mirrorValid = true;
    if (QClipboard* c = board()) c->setText(text);
}

void Clear() {
    g_hasText = -1;
    g_mirror.clear();
    g_mirrorValid = false;
    if (QClipboard* c = board()) c->clear();
}

bool HasText() {
    if (QClipboard* c = board()) {
        watch(c);
        if (g_hasText >= 0) return g_hasText == 1;
        const QMimeData* m = c->mimeData();
        if (m) {
            g_hasText = m->hasText() && !c->text().isEmpty() ? 1 : 0;
            return g_hasText == 1;
        }
    }
    return g_mirrorValid && !g_mirror.isEmpty();
}

} // namespace vb::Clipboard
