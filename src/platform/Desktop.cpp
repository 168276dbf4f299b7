#include "platform/Desktop.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace vb::Desktop {

static bool g_recording = false;

QStringList& Recorded() {
    static QStringList list;
    return list;
}

void SetRecording(bool on) {
    g_recording = on;
}

bool Open(const QString& target) {
    if (g_recording) {
        Recorded().append(target);
        return true;
    }
    QUrl url = QUrl(target, QUrl::StrictMode);
    if (url.scheme().isEmpty() || url.scheme().size() == 1 || QFileInfo::exists(target))
        url = QUrl::fromLocalFile(target);
    return QDesktopServices::openUrl(url);
}

} // namespace vb::Desktop
