#include "platform/ScreenFonts.h"

#include "platform/VbError.h"

#include <QFontDatabase>

namespace vb::Screen {

namespace {
QStringList& replaced() {
    static QStringList fonts;
    return fonts;
}

// Each family once by its name, sorted without regard to case.
QStringList familyList(const QStringList& families) {
    QStringList names;
    names.reserve(families.size());
    for (const QString& family : families)
        names.append(FamilyName(family));
    names.removeDuplicates();
    names.sort(Qt::CaseInsensitive);
    return names;
}

QStringList fonts() {
    if (!replaced().isEmpty()) return replaced();
    // Read once: the list does not change.
    static const QStringList system = familyList(QFontDatabase::families());
    return system;
}
} // namespace

QString FamilyName(const QString& family) {
    // The foundry stands last, in brackets after a blank.
    if (!family.endsWith(u']')) return family;
    const qsizetype open = family.lastIndexOf(QLatin1String(" ["));
    return open > 0 ? family.left(open) : family;
}

int FontCount() {
    return static_cast<int>(fonts().size());
}

QString Fonts(int index) {
    const QStringList all = fonts();
    if (index < 0 || index >= all.size()) Raise(errInvalidArrayIndex);
    return all.at(index);
}

void SetFonts(const QStringList& list) {
    replaced() = familyList(list);
}

} // namespace vb::Screen
