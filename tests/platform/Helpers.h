// Small steps the platform tests share: the error a step raises, and a user's double-click.
#pragma once

#include "platform/VbError.h"

#include <QtTest>
#include <functional>

// The number of the run-time error a step raises; 0 when it raises none.
inline int ErrorNumberOf(const std::function<void()>& step) {
    try {
        step();
    } catch (const vb::VbError& e) {
        return e.Number();
    }
    return 0;
}

// A double-click as the window system delivers it: press, release, press, double-click, release.
inline void DoubleClick(QWidget* w, QPoint at) {
    QTest::mouseClick(w, Qt::LeftButton, {}, at);
    QTest::mousePress(w, Qt::LeftButton, {}, at);
    QTest::mouseDClick(w, Qt::LeftButton, {}, at);
    QTest::mouseRelease(w, Qt::LeftButton, {}, at);
}
