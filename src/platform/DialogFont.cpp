#include "platform/DialogFont.h"

#include "platform/BackgroundStep.h"
#include "platform/FontConfiguration.h"

#include <QApplication>
#include <QFontMetricsF>

namespace vb::DialogFont {

namespace {

BackgroundStep g_measuring;
// Written by the thread, read once it has ended.
QFont g_base;
double g_points = 0;

} // namespace

QFont Measure(const QFont& base) {
    constexpr double kLetterWidth = 6.0;
    constexpr double kLineHeight = 13.0;
    static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    QFont f = base;
    for (double points = 8.25; points >= 6; points -= 0.25) {
        f.setPointSizeF(points);
        const QFontMetricsF fm(f);
        if (fm.horizontalAdvance(letters) / letters.size() <= kLetterWidth && fm.height() <= kLineHeight)
            break;
    }
    return f;
}

void StartMeasuring() {
    const QFont base = QApplication::font();
    g_measuring.Start([base] {
        FontConfiguration::WaitUntilRead(); // read once, by the thread that reads it
        g_points = Measure(base).pointSizeF();
        g_base = base;
    });
}

QFont Font() {
    static const QFont font = [] {
        g_measuring.Wait();
        const QFont base = QApplication::font();
        // The size found on the thread, put on a font made here: nothing of the thread's fonts is kept.
        if (g_points <= 0 || !(g_base == base)) return Measure(base);
        QFont f = base;
        f.setPointSizeF(g_points);
        return f;
    }();
    return font;
}

} // namespace vb::DialogFont
