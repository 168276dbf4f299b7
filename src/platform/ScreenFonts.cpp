#include "platform/ScreenFonts.h"

#include "platform/VbError.h"

#include <QFontDatabase>

namespace vb::Screen {

namespace {
QStringList& replaced() {
    static QStringList fonts;
    return fonts;
}

QStringList fonts() {
    if (!replaced().isEmpty()) return replaced();
    static const QStringList system = QFontDatabase::families(); // read once: the list does not change
    return system;
}
} // namespace

int FontCount() {
    return static_cast<int>(fonts().size());
}

QString Fonts(int index) {
    const QStringList all = fonts();
    if (index < 0 || index >= all.size()) Raise(errInvalidArrayIndex);
    return all.at(index);
}

void SetFonts(const QStringList& list) {
    replaced() = list;
    replaced().sort(Qt::CaseInsensitive);
}

} // namespace vb::Screen
