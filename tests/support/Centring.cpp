#include "support/Centring.h"

#include "shell/frmMain.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <cstdlib>

namespace testenv {

QRect ShownFrame() {
    frmMain& frame = frmMain::instance();
    frame.showNormal();
    // The frame takes its own first place as it shows; the test's place is set after that.
    QTest::qWait(50);
    // Within the screen, so that a wide window centred on it stays on the screen too, and apart from the
    // screen's middle, so that centring on the screen does not pass for it.
    const QRect area = frame.screen()->availableGeometry();
    const QRect place(area.x() + area.width() / 5, area.y() + area.height() / 5, area.width() * 3 / 4,
                      area.height() * 3 / 4);
    frame.setGeometry(place);
    // A window manager may keep its own place: the callers compare with where the frame is.
    const bool placed = QTest::qWaitFor([&] { return frame.geometry() == place; }, 2000);
    Q_UNUSED(placed);
    return frame.frameGeometry();
}

QString OffCentre(const QWidget& window, const QRect& frame) {
    const QRect a = window.frameGeometry();
    const QRect& b = frame;
    const QPoint d = a.center() - b.center();
    if (std::abs(d.x()) <= 1 && std::abs(d.y()) <= 1) return QString();
    auto text = [](const QRect& r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    return QStringLiteral("window %1, frame %2").arg(text(a), text(b));
}

} // namespace testenv
