#include "platform/KeptStandardIcons.h"

#include <QApplication>
#include <QHash>
#include <QIcon>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

namespace vb {

namespace {

class KeptIconsStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget) const override {
        if (!kept(which)) return QProxyStyle::standardIcon(which, option, widget);
        // The direction as the style reads it; the extension arrows point the other way right to left.
        const bool rightToLeft =
            option ? option->direction == Qt::RightToLeft : QGuiApplication::isRightToLeft();
        const QString theme = QIcon::themeName();
        if (theme != m_theme) {
            m_icons.clear();
            m_theme = theme;
        }
        const int key = int(which) * 2 + (rightToLeft ? 1 : 0);
        auto it = m_icons.constFind(key);
        if (it == m_icons.constEnd())
            it = m_icons.insert(key, QProxyStyle::standardIcon(which, option, widget));
        return *it;
    }

private:
    static bool kept(StandardPixmap which) {
        switch (which) {
        case SP_TitleBarNormalButton:
        case SP_TitleBarMinButton:
        case SP_TitleBarCloseButton:
        case SP_DockWidgetCloseButton:
        case SP_ToolBarHorizontalExtensionButton:
        case SP_ToolBarVerticalExtensionButton:
            return true;
        default:
            return false;
        }
    }

    mutable QHash<int, QIcon> m_icons;
    mutable QString m_theme;
};

} // namespace

void KeepStandardIcons(QApplication& app) {
    // Another style (a plugin's) may draw these pictures in the palette's colours: it stays as it is.
    const QString name = QApplication::style()->name();
    if (name.compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0) return;
    QStyle* base = QStyleFactory::create(name);
    if (!base) return;
    app.setStyle(new KeptIconsStyle(base));
}

} // namespace vb
