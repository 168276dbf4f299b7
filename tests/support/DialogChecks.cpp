/*
 * Compares the dialogs' log with one expected message box through QTest::qCompare, which records a
 * failure in the running test.
 */
#include "support/DialogChecks.h"

#include "platform/Dialogs.h"

#include <QtTest>

namespace testenv {

bool ShowedOneMessageBox(const QString& prompt, const QString& title, int buttons) {
    const auto boxes = vb::Dialogs::MessageBoxes();
    // Returning here on any other count keeps boxes[0] below from reading an empty list.
    if (!QTest::qCompare(boxes.size(), qsizetype(1), "boxes shown", "1", __FILE__, __LINE__)) return false;
    return QTest::qCompare(boxes[0].prompt, prompt, "prompt", "expected prompt", __FILE__, __LINE__) &&
           QTest::qCompare(boxes[0].title, title, "title", "expected title", __FILE__, __LINE__) &&
           QTest::qCompare(boxes[0].buttons, buttons, "buttons", "expected buttons", __FILE__, __LINE__);
}

} // namespace testenv
