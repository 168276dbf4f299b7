#include "support/Centring.h"

#include "shell/frmMain.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <cstdlib>

namespace testenv {

QRect ShownFrame() {
    frmMain& frame = frmMain::instance();
    frame.showNormal();
    // The frame takes its own first place as it shows; the test's place is set after that.
    QTest::qWait(50);
    const QRect place(220, 140, 760, 560);
    frame.setGeometry(place);
    QTest::qWaitFor([&] { return frame.geometry() == place; }, 2000);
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
