// Random edits through the rich-text control, as the user and the editor's commands make them, on pages
// with each kind of line break and with characters outside the BMP: after every step the model's text,
// the view's text, the lines and the positions of both agree.
//
// The run is seeded and bounded. RICHTEXT_FUZZ_SEED=n repeats the run of seed n (a failure names its
// seed and step); RICHTEXT_FUZZ_STEPS=n makes each page take n steps (a page of long lines a fifth of them);
// each page stops at its time limit (20 s, a page of long lines 8 s) if that comes first, and
// RICHTEXT_FUZZ_SECONDS=n sets that limit (0: none), so that a long run can take every step it asks for.
#include "platform/Clipboard.h"
#include "platform/RichTextBox.h"
#include "support/RichTextAgreement.h"
#include "support/RichTextViewChecks.h"
#include "support/TestEnv.h"

#include <QElapsedTimer>
#include <QtTest>
#include <numeric>
#include <random>

using namespace vb;

namespace {

// The style of a page of long lines (a minified page).
const QString kLongLines = QStringLiteral("long lines");

// Where the run stands, for a failure to name: its seed, the step and what the step did. An abort (an
// assertion of the view's) names it too.
struct Place {
    quint64 seed = 0;
    int step = 0;
    int steps = 0; // asked for
    QString did;
    QString text() const {
        return QStringLiteral("seed %1, step %2 of %3 (%4)").arg(seed).arg(step).arg(steps).arg(did);
    }
};
Place g_place;
QtMessageHandler g_nextHandler = nullptr;
void nameThePlace(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    g_nextHandler(type, context,
                  type == QtFatalMsg ? g_place.text() + QStringLiteral(": ") + message : message);
}

class Fuzz {
public:
    Fuzz(RichTextBox& box, quint64 seed) : m_box(box), m_random(seed) {}

    int pick(int n) { return int(m_random() % quint64(n)); }
    bool chance(int percent) { return pick(100) < percent; }

    // A character of a hand-written page: mostly markup, some letters beyond ASCII and beyond the BMP,
    // now and then one the view cannot count as one (a noncharacter, half a surrogate pair).
    QString character() {
        static const QString common = QStringLiteral("<p>abc de=\"x\"/%&;");
        static const QStringList rare = {QString::fromUtf8("é"), QString::fromUtf8("漢"),
                                         QString::fromUtf8("😀"), QString::fromUtf8("𝄞"),
                                         QString(QChar(0xFFFE)), QString::fromUcs4(U"\U0001FFFF"),
                                         QString(QChar(0xD83D)), QString(QChar(0xDE00))};
        const int r = pick(100);
        if (r < 80) return common.mid(pick(int(common.size())), 1);
        if (r < 97) return rare[pick(4)];
        return rare[4 + pick(int(rare.size()) - 4)];
    }
    QString word(int most) {
        QString w;
        for (int n = 1 + pick(most); n > 0; --n)
            w += character();
        return w;
    }
    QString lineBreak(const QString& style) {
        if (style == kLongLines) return QStringLiteral("\r\n");
        if (style != QLatin1String("mixed")) return style;
        static const QStringList kinds = {QStringLiteral("\r\n"), QStringLiteral("\n"), QStringLiteral("\r"),
                                          QStringLiteral("\n\r")};
        return kinds[pick(int(kinds.size()))];
    }
    QString page(const QString& style, int lines) {
        if (style == kLongLines) return minified();
        QString text;
        for (int l = 0; l < lines; ++l)
            text += QString(2 * pick(3), QLatin1Char(' ')) + word(30) + lineBreak(style); // indented or not
        return text + word(10);
    }

    // A minified page: two lines of about 100 KB of markup each, one ending in a character beyond the BMP
    // (most keys then land in a line of plain characters, some in one of wider ones).
    QString minified() {
        QString text;
        for (const QString& ending : {QString(), QString::fromUtf8("😀")}) {
            QString line;
            for (int i = 0; line.size() < 100 * 1024; ++i)
                line +=
                    QStringLiteral("<div class=\"c%1\"><a href=\"p%1.htm\">Item %1</a><script>var v%1={a:1};"
                                   "</script></div>")
                        .arg(i);
            text += line + ending + QStringLiteral("\r\n");
        }
        return text;
    }

    RichTextBox& m_box;
    std::mt19937_64 m_random;
};

// The first line from `from` on that a lone CR begins and a lone LF ends, with text between them: its
// start, or -1.
qsizetype betweenLoneBreaksFrom(const QString& t, qsizetype from) {
    for (qsizetype i = t.indexOf(QLatin1Char('\r'), from); i >= 0 && i + 1 < t.size();
         i = t.indexOf(QLatin1Char('\r'), i + 1)) {
        qsizetype j = i + 1;
        while (j < t.size() && t[j] != QLatin1Char('\r') && t[j] != QLatin1Char('\n'))
            ++j;
        if (j > i + 1 && j < t.size() && t[j] == QLatin1Char('\n')) return i + 1;
    }
    return -1;
}

// The positions of a page of long lines worth turning both ways: around the selection, at the start
// and the end of each line, a few thousand characters into each, and a few anywhere.
QList<qsizetype> positionsToCheck(Fuzz& fuzz, const RichTextBox& box) {
    QList<qsizetype> at;
    const qsizetype a = box.SelStart(), b = a + box.SelLength();
    for (qsizetype d = -8; d <= 8; ++d)
        at << a + d << b + d;
    const QList<qsizetype> starts = testenv::LineStarts(box.Text());
    for (qsizetype start : starts)
        for (qsizetype d = -2; d <= 2; ++d)
            at << start + d << start + 4096 + d;
    for (int k = 0; k < 24; ++k)
        at << fuzz.pick(int(box.Text().size()) + 1);
    return at;
}

// The first key of a standard shortcut on this desktop.
void press(QWidget* w, QKeySequence::StandardKey key) {
    const QKeyCombination k = QKeySequence::keyBindings(key).first()[0];
    QTest::keyClick(w, k.key(), k.keyboardModifiers());
}

} // namespace

class TestRichTextFuzz : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        testenv::Init();
        g_nextHandler = qInstallMessageHandler(nameThePlace);
    }
    void cleanupTestCase() { qInstallMessageHandler(g_nextHandler); }
    void init() { testenv::ResetCase(); }

    void editsKeepModelAndViewAgreed_data() {
        QTest::addColumn<QString>("style");
        QTest::newRow("CR LF") << QStringLiteral("\r\n");
        QTest::newRow("LF") << QStringLiteral("\n");
        QTest::newRow("lone CR") << QStringLiteral("\r");
        QTest::newRow("mixed") << QStringLiteral("mixed");
        QTest::newRow("minified") << kLongLines;
    }
    void editsKeepModelAndViewAgreed() {
        QFETCH(QString, style);
        const quint64 seed = qEnvironmentVariableIsSet("RICHTEXT_FUZZ_SEED")
                                 ? qEnvironmentVariable("RICHTEXT_FUZZ_SEED").toULongLong()
                                 : 1;
        // A page of long lines is checked at some positions, the others at every one; it takes fewer
        // steps, each slower.
        const bool longLines = style == kLongLines;
        const int steps = (qEnvironmentVariableIsSet("RICHTEXT_FUZZ_STEPS")
                               ? qEnvironmentVariableIntValue("RICHTEXT_FUZZ_STEPS")
                               : 250) /
                          (longLines ? 5 : 1);
        const qint64 most = qEnvironmentVariableIsSet("RICHTEXT_FUZZ_SECONDS")
                                ? 1000 * qint64(qEnvironmentVariableIntValue("RICHTEXT_FUZZ_SECONDS"))
                            : longLines ? 8000
                                        : 20000; // ms; 0: no limit
        qInfo("seed %llu (RICHTEXT_FUZZ_SEED=%llu repeats this run)", seed, seed);

        RichTextBox box;
        box.resize(420, 260); // a page is longer than the view: edits scroll it
        box.show();
        box.SetFocus();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QWidget* view = box.view();
        Fuzz fuzz(box, seed ^ qHash(style));

        const QString page = fuzz.page(style, 30 + fuzz.pick(40));
        box.SetText(page);
        QString history = page; // the text that undoing every step gives back
        g_place = {seed, 0, steps, QStringLiteral("the page loaded")};
        // A character outside the BMP is one key, as an input method or a tool sends it.
        const auto type = [view](const QString& typed) {
            for (qsizetype i = 0; i < typed.size(); ++i) {
                const qsizetype len =
                    typed[i].isHighSurrogate() && i + 1 < typed.size() && typed[i + 1].isLowSurrogate() ? 2
                                                                                                        : 1;
                QTest::sendKeyEvent(QTest::Click, view, Qt::Key_unknown, typed.mid(i, len), Qt::NoModifier);
                i += len - 1;
            }
        };
        QElapsedTimer clock;
        clock.start();
        for (int n = 0; n <= steps; ++n) {
            QCoreApplication::processEvents();
            const QString disagreement = longLines ? testenv::Disagreement(box, positionsToCheck(fuzz, box))
                                                   : testenv::Disagreement(box);
            if (!disagreement.isEmpty())
                QFAIL(qPrintable(g_place.text() + QStringLiteral(": ") + disagreement));
            // Three characters anywhere and three just before the caret, where the last step wrote (on a
            // long page, anywhere is seldom near a colour).
            for (int k = 0; k < 6 && !box.Text().isEmpty(); ++k) {
                const qsizetype p = k < 3 ? fuzz.pick(int(box.Text().size()))
                                          : std::clamp<qsizetype>(box.SelStart() - 1 - fuzz.pick(8), 0,
                                                                  box.Text().size() - 1);
                const QChar c = box.Text()[p];
                if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c.isLowSurrogate()) continue;
                if (testenv::ViewColorAt(box, p) != box.ColorAt(p))
                    QFAIL(qPrintable(g_place.text() +
                                     QStringLiteral(": position %1 is drawn in another colour").arg(p)));
            }
            if (n == steps || (most > 0 && clock.elapsed() > most)) break;
            g_place.step = n + 1;

            const QString before = box.Text();
            const qsizetype a = box.SelStart(), b = a + box.SelLength();
            // Every other step edits the text with only the view holding it.
            if (n % 2) box.ReleaseText();
            // How often each kind of step comes, in the order of the cases below.
            static const int weights[] = {8, 2, 3, 3, 3, 8, 4, 1, 3, 2, 2, 2, 2, 2};
            int op = fuzz.pick(int(std::accumulate(std::begin(weights), std::end(weights), 0)));
            int kind = 0;
            while (op >= weights[kind])
                op -= weights[kind++];
            switch (kind) {
            case 0: { // typing, over the selection if there is one
                const QString typed = fuzz.word(6);
                g_place.did = QStringLiteral("typed \"%1\" over [%2, %3)").arg(typed).arg(a).arg(b);
                type(typed);
                break;
            }
            case 1:
                g_place.did = QStringLiteral("Enter over [%1, %2)").arg(a).arg(b);
                QTest::keyClick(view, Qt::Key_Return);
                break;
            case 2:
                g_place.did = QStringLiteral("Backspace over [%1, %2)").arg(a).arg(b);
                QTest::keyClick(view, Qt::Key_Backspace);
                break;
            case 3:
                g_place.did = QStringLiteral("Delete over [%1, %2)").arg(a).arg(b);
                QTest::keyClick(view, Qt::Key_Delete);
                break;
            case 4: {
                const bool back = fuzz.chance(50);
                const bool opened = fuzz.chance(40);
                if (opened) { // a page just opened, before the view has laid it out
                    box.SetText(fuzz.page(style, 30 + fuzz.pick(40)));
                    history = box.Text();
                }
                // Near the end of the page, where deleting a line scrolls the view.
                if (opened || fuzz.chance(40)) {
                    QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
                    if (fuzz.chance(70)) QTest::keyClick(view, Qt::Key_Home);
                    for (int k = fuzz.pick(6) - 2; k > 0; --k)
                        QTest::keyClick(view, Qt::Key_Left);
                }
                g_place.did = QStringLiteral("%1%2 at %3")
                                  .arg(QLatin1String(opened ? "a page opened, " : ""),
                                       QLatin1String(back ? "Ctrl+Backspace" : "Ctrl+Delete"))
                                  .arg(box.SelStart());
                QTest::keyClick(view, back ? Qt::Key_Backspace : Qt::Key_Delete, Qt::ControlModifier);
                break;
            }
            case 5: { // a selection, by code as a click makes it or by the keys
                const int size = int(box.Text().size());
                const qsizetype s = fuzz.pick(size + 1);
                if (fuzz.chance(50)) {
                    box.Select(s, fuzz.pick(std::min(size - int(s), 40) + 1));
                    g_place.did = QStringLiteral("selected from %1").arg(s);
                } else {
                    static const Qt::Key keys[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up,
                                                   Qt::Key_Down, Qt::Key_Home,  Qt::Key_End};
                    const Qt::Key key = keys[fuzz.pick(6)];
                    const Qt::KeyboardModifiers mods =
                        (fuzz.chance(60) ? Qt::ShiftModifier : Qt::NoModifier) |
                        (fuzz.chance(30) ? Qt::ControlModifier : Qt::NoModifier);
                    g_place.did = QStringLiteral("key %1 with %2").arg(int(key)).arg(int(mods));
                    QTest::keyClick(view, key, mods);
                }
                break;
            }
            case 6: { // paste, with line breaks of every kind
                QString text = fuzz.word(12);
                for (int l = fuzz.pick(4); l > 0; --l)
                    text += fuzz.lineBreak(QStringLiteral("mixed")) + fuzz.word(30);
                Clipboard::SetText(text);
                g_place.did = QStringLiteral("pasted over [%1, %2)").arg(a).arg(b);
                press(view, QKeySequence::Paste);
                break;
            }
            case 7:
                g_place.did = QStringLiteral("cut [%1, %2)").arg(a).arg(b);
                press(view, QKeySequence::Cut);
                break;
            case 8:
                g_place.did = QStringLiteral("undo");
                press(view, QKeySequence::Undo);
                break;
            case 9:
                g_place.did = QStringLiteral("redo");
                press(view, QKeySequence::Redo);
                break;
            case 10: { // Replace All: every place of a piece of the page written over
                if (before.isEmpty()) continue;
                const qsizetype at = fuzz.pick(int(before.size()));
                const QString what = before.mid(at, 1 + fuzz.pick(3));
                const QString with = fuzz.chance(10) ? QString() : fuzz.word(4);
                std::vector<RichTextBox::Stretch> stretches;
                for (qsizetype p = before.indexOf(what); p >= 0; p = before.indexOf(what, p + what.size())) {
                    stretches.push_back({p, what.size()});
                }
                g_place.did = QStringLiteral("replaced every \"%1\" by \"%2\"").arg(what, with);
                box.SetTextReplacing(stretches, with);
                QString expected;
                qsizetype from = 0;
                for (const RichTextBox::Stretch& s : stretches) {
                    expected += before.mid(from, s.start - from) + with;
                    from = s.start + s.length;
                }
                expected += before.mid(from);
                QCOMPARE(box.Text(), expected); // one step of the history, taken back with the rest
                break;
            }
            case 11:
                g_place.did = QStringLiteral("coloured [%1, %2)").arg(a).arg(b);
                box.SetSelColor(OleColor(0x10000 * fuzz.pick(256) + 0x100 * fuzz.pick(256) + fuzz.pick(256)));
                break;
            case 12: {
                static const Qt::Key keys[] = {Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_Home, Qt::Key_End};
                const int k = fuzz.pick(4);
                g_place.did = QStringLiteral("scrolled with key %1").arg(int(keys[k]));
                QTest::keyClick(view, keys[k], k < 2 ? Qt::NoModifier : Qt::ControlModifier);
                break;
            }
            case 13: { // a line's text or whole lines selected and typed over
                const qsizetype line =
                    fuzz.chance(50) ? betweenLoneBreaksFrom(box.Text(), fuzz.pick(int(before.size()) + 1))
                                    : -1;
                if (line >= 0) {
                    // The text of a line that a lone CR begins and a lone LF ends, as a double click and
                    // Shift+End select it.
                    box.Select(line, before.indexOf(QLatin1Char('\n'), line) - line);
                } else {
                    QTest::keyClick(view, Qt::Key_Home);
                    if (fuzz.chance(50)) QTest::keyClick(view, Qt::Key_End, Qt::ShiftModifier);
                    for (int l = fuzz.pick(3); l > 0; --l)
                        QTest::keyClick(view, Qt::Key_Down, Qt::ShiftModifier);
                }
                const qsizetype s = box.SelStart(), e = s + box.SelLength();
                const QString typed = fuzz.word(12);
                g_place.did = QStringLiteral("typed \"%1\" over the lines [%2, %3)").arg(typed).arg(s).arg(e);
                type(typed);
                break;
            }
            }
        }
        if (g_place.step < steps)
            qInfo("%d of %d steps in %lld ms: the time limit stopped the run (RICHTEXT_FUZZ_SECONDS=0 lifts "
                  "it)",
                  g_place.step, steps, clock.elapsed());
        else
            qInfo("%d steps in %lld ms", g_place.step, clock.elapsed());
        // Every step taken back gives the page again.
        while (box.CanUndo())
            box.Undo();
        QCOMPARE(box.Text(), history);
        QCOMPARE(longLines ? testenv::Disagreement(box, positionsToCheck(fuzz, box))
                           : testenv::Disagreement(box),
                 QString());
    }
};

QTEST_MAIN(TestRichTextFuzz)
#include "test_rich_text_fuzz.moc"
