#include "platform/PicturesAhead.h"

#include <QAbstractButton>
#include <QIcon>

namespace vb {

void DrawButtonPicturesAhead(const QWidget& window) {
    // A picture keeps what it drew for each size and look, so the drawing's own request finds these.
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        const QIcon picture = button->icon();
        if (picture.isNull()) continue;
        for (const QIcon::Mode look : {QIcon::Normal, QIcon::Disabled})
            picture.pixmap(button->iconSize(), look);
    }
}

} // namespace vb
