// The rich-text control driven through its view, as a user drives it: keys that join or split line
// breaks, undo and redo, the clipboard and drops, the format typed text takes after a writer's caret step,
// and the colours the view draws.
#include "platform/Clipboard.h"
#include "platform/RichTextBox.h"
#include "support/RichTextViewChecks.h"
#include "support/TestEnv.h"

#include <QMimeData>
#include <QScrollBar>
#include <QtTest>
#include <algorithm>
#include <functional>
#include <vector>

using namespace vb;

namespace {
// The text as the view shows it, one entry per line.
QStringList viewLines(RichTextBox& box) {
    return testenv::ViewLines(box);
}
// The model's lines: CR LF, CR and LF each end one.
QStringList modelLines(const QString& text) {
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t.split(QLatin1Char('\n'));
}
// Every region painted in the widgets it filters.
struct PaintLog : QObject {
    QRegion painted;
    std::vector<QRect> paints; // each paint's bounds, in turn
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            painted += static_cast<QPaintEvent*>(e)->region();
            paints.push_back(static_cast<QPaintEvent*>(e)->rect());
        }
        return false;
    }
};
void press(QWidget* w, const QKeySequence& seq) {
    const QKeyCombination k = seq[0];
    QTest::keyClick(w, k.key(), k.keyboardModifiers());
}
} // namespace

class TestRichTextView : public QObject {
    Q_OBJECT
    RichTextBox* box = nullptr;

    QWidget* view() { return box->view(); }
    // Model and view agree: the same lines, the same line count, the caret where the model says.
    void verifyInStep() {
        QCOMPARE(testenv::ViewText(*box), box->Text());
        QCOMPARE(viewLines(*box), modelLines(box->Text()));
        QCOMPARE(box->LineCount(), modelLines(box->Text()).size());
    }

    // Unwrapped lines under a first line of this many words, far wider than the view.
    void showUnwrappedUnderAWideLine(int words) {
        box->SetRightMargin(15000);
        box->SetText(QStringLiteral("word ").repeated(words) + QStringLiteral("\r\n") +
                     QStringLiteral("a short line\r\n").repeated(40));
    }

    // A page of `lines` copies of `line`, each line's first 11 units coloured: green, then blue and bold.
    void showColouredLines(const QString& line, int lines) {
        box->SetText(line.repeated(lines));
        std::vector<RichTextBox::ColorRun> runs;
        for (int k = 0; k < lines; ++k)
            runs.push_back({qsizetype(k) * line.size(), 11, k % 2 ? 0x0000FF : 0x00FF00, k % 2 == 1});
        box->ApplyColorRuns(runs, true);
    }

    // Waits until the view has drawn all it was asked to: what was queued for it delivered twice over
    // with nothing more drawn, and a sideways scroll bar in step with the width the view last measured
    // its lines at (the view brings the bar up to date a moment after the paint that met a wider line,
    // and then draws again). False when it has not settled after a limit far past any machine's speed.
    [[nodiscard]] bool settled() {
        QScrollBar* bar = box->view()->horizontalScrollBar();
        PaintLog drawn;
        qApp->installEventFilter(&drawn);
        int quietRounds = 0;
        const bool done = QTest::qWaitFor(
            [&] {
                const size_t before = drawn.paints.size();
                QCoreApplication::sendPostedEvents();
                const long width = box->view()->SendScintilla(QsciScintillaBase::SCI_GETSCROLLWIDTH);
                const bool inStep =
                    bar->maximum() > 0 ? bar->maximum() + bar->pageStep() == width : width <= bar->pageStep();
                quietRounds = drawn.paints.size() == before && inStep ? quietRounds + 1 : 0;
                return quietRounds >= 2;
            },
            60000);
        qApp->removeEventFilter(&drawn);
        return done;
    }

    // "w" typed `keys` times, each key drawn before the next as when a user types; each drawing of `watched`.
    std::vector<QRect> typeEachDrawn(QWidget* watched, int keys,
                                     const std::function<void()>& afterEach = {}) {
        PaintLog drawn;
        watched->installEventFilter(&drawn);
        for (int i = 0; i < keys; ++i) {
            press(view(), QKeySequence(Qt::Key_W));
            if (!settled()) break;
            if (afterEach) afterEach();
        }
        watched->removeEventFilter(&drawn);
        return drawn.paints;
    }

private slots:
    void initTestCase() { testenv::Init(); }
    void init() {
        testenv::ResetCase();
        box = testenv::ShownBox(600, 400);
        QVERIFY(QTest::qWaitForWindowExposed(box));
    }
    void cleanup() { delete box; }

    // ---- line breaks: every key that can bring a lone CR and a lone LF together, and its undo

    void joiningLineBreaks_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<QString>("joined");
        QTest::addColumn<QString>("typed"); // after typing "T" where the caret stands
        QTest::newRow("backspace") << "a\rX\nb" << 3 << 0 << QKeySequence(Qt::Key_Backspace) << "a\r\nb"
                                   << "aT\r\nb";
        QTest::newRow("delete") << "a\rX\nb" << 2 << 0 << QKeySequence(Qt::Key_Delete) << "a\r\nb"
                                << "aT\r\nb";
        QTest::newRow("backspace over a selection")
            << "a\rXYZ\nb" << 2 << 3 << QKeySequence(Qt::Key_Backspace) << "a\r\nb"
            << "aT\r\nb";
        QTest::newRow("delete over a selection")
            << "ab\rXYZ\n\ncd" << 3 << 3 << QKeySequence(Qt::Key_Delete) << "ab\r\n\ncd"
            << "abT\r\n\ncd";
        QTest::newRow("word back") << "a\rword\nb" << 6 << 0 << QKeySequence(Qt::CTRL | Qt::Key_Backspace)
                                   << "a\r\nb"
                                   << "aT\r\nb";
        QTest::newRow("word forward")
            << "a\rword\nb" << 2 << 0 << QKeySequence(Qt::CTRL | Qt::Key_Delete) << "a\r\nb"
            << "aT\r\nb";
        QTest::newRow("cut") << "x\r\ra\rX\nb" << 5 << 1 << QKeySequence(QKeySequence::Cut) << "x\r\ra\r\nb"
                             << "x\r\raT\r\nb";
        QTest::newRow("shift+delete cuts")
            << "a\rX\nb" << 2 << 1 << QKeySequence(Qt::SHIFT | Qt::Key_Delete) << "a\r\nb"
            << "aT\r\nb";
        QTest::newRow("enter after a lone CR in an LF page")
            << "a\rb\nc" << 2 << 0 << QKeySequence(Qt::Key_Return) << "a\r\nb\nc"
            << "a\r\nTb\nc";
    }
    void joiningLineBreaks() {
        QFETCH(QString, text);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(QKeySequence, keys);
        QFETCH(QString, joined);
        QFETCH(QString, typed);
        box->SetText(text);
        box->Select(selStart, selLength);
        QStringList events;
        box->Change = [&] { events << QStringLiteral("Change"); };
        press(view(), keys);
        QCOMPARE(box->Text(), joined);
        QVERIFY(events.contains(QStringLiteral("Change")));
        verifyInStep();
        // Typed text lands where the caret shows, with no line break from nowhere.
        QTest::keyClicks(view(), "T");
        QCOMPARE(box->Text(), typed);
        verifyInStep();
        // Undo gives back exactly the earlier texts (the pair splits again), redo joins it again.
        for (const auto& [step, expected] : {std::pair{QKeySequence(QKeySequence::Undo), joined},
                                             std::pair{QKeySequence(QKeySequence::Undo), text},
                                             std::pair{QKeySequence(QKeySequence::Redo), joined},
                                             std::pair{QKeySequence(QKeySequence::Redo), typed}}) {
            press(view(), step);
            QCOMPARE(box->Text(), expected);
            verifyInStep();
        }
        // And the view's caret stands where the model says: a line break typed now goes there.
        box->SetSelStart(typed.indexOf('T') + 1);
        QTest::keyClick(view(), Qt::Key_Right);
        QTest::keyClick(view(), Qt::Key_Left);
        QTest::keyClicks(view(), "U");
        QCOMPARE(box->Text(), QString(typed).insert(typed.indexOf('T') + 1, 'U'));
        verifyInStep();
    }

    void keysThatLeavePairsAlone_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<QString>("expected");
        // The separator of a CR LF pair goes as a whole.
        QTest::newRow("backspace over a pair") << "a\r\nb" << 3 << QKeySequence(Qt::Key_Backspace) << "ab";
        QTest::newRow("delete over a pair") << "a\r\nb" << 1 << QKeySequence(Qt::Key_Delete) << "ab";
        // A lone CR before a pair stays a line of its own.
        QTest::newRow("lone cr before a pair")
            << "a\rX\r\nb" << 3 << QKeySequence(Qt::Key_Backspace) << "a\r\r\nb";
        QTest::newRow("lf then cr") << "a\nX\rb" << 3 << QKeySequence(Qt::Key_Backspace) << "a\n\rb";
        QTest::newRow("enter in a crlf page")
            << "a\r\nb" << 1 << QKeySequence(Qt::Key_Return) << "a\r\n\r\nb";
    }
    void keysThatLeavePairsAlone() {
        QFETCH(QString, text);
        QFETCH(int, selStart);
        QFETCH(QKeySequence, keys);
        QFETCH(QString, expected);
        box->SetText(text);
        box->SetSelStart(selStart);
        press(view(), keys);
        QCOMPARE(box->Text(), expected);
        verifyInStep();
        press(view(), QKeySequence::Undo);
        QCOMPARE(box->Text(), text);
        verifyInStep();
    }

    // ---- paste: the document's own line-break style, whatever way the text comes in

    void pasteTakesTheDocumentsLineBreaks_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("clip");
        QTest::addColumn<QString>("expected");
        QTest::newRow("lf into crlf") << "ab\r\ncd"
                                      << "x\ny"
                                      << "ax\r\nyb\r\ncd";
        QTest::newRow("mixed into crlf") << "ab\r\ncd"
                                         << "x\ry\r\nz\n"
                                         << "ax\r\ny\r\nz\r\nb\r\ncd";
        QTest::newRow("crlf into lf") << "ab\ncd"
                                      << "x\r\ny\rz"
                                      << "ax\ny\nzb\ncd";
        QTest::newRow("crlf into cr") << "ab\rcd"
                                      << "x\r\ny"
                                      << "ax\ryb\rcd";
        QTest::newRow("lf into a page without breaks") << "abcd"
                                                       << "x\ny"
                                                       << "ax\r\nybcd";
        QTest::newRow("no breaks") << "ab\ncd"
                                   << "xy"
                                   << "axyb\ncd";
    }
    void pasteTakesTheDocumentsLineBreaks() {
        QFETCH(QString, text);
        QFETCH(QString, clip);
        QFETCH(QString, expected);
        // Edit > Paste, Ctrl+V, Shift+Insert and a drop all write the same.
        for (int way = 0; way < 4; ++way) {
            box->SetText(text);
            box->SetSelStart(1);
            Clipboard::SetText(clip);
            switch (way) {
            case 0:
                box->Paste();
                break;
            case 1:
                QTest::keyClick(view(), Qt::Key_V, Qt::ControlModifier);
                break;
            case 2:
                QTest::keyClick(view(), Qt::Key_Insert, Qt::ShiftModifier);
                break;
            case 3: {
                QMimeData data;
                data.setText(clip);
                const QPoint at = box->view()->viewport()->mapFrom(box, box->PosFromChar(1)) + QPoint(1, 2);
                QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(box->view()->viewport(), &enter);
                QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(box->view()->viewport(), &drop);
                break;
            }
            }
            QVERIFY2(box->Text() == expected, qPrintable(QStringLiteral("way %1").arg(way)));
            verifyInStep();
        }
    }

    // ---- the format typed text takes

    void typingAfterAWritersCaretStepTakesItsColour() {
        // A writer colours a script block, sets black for what follows and steps back to the empty line
        // inside it: what the user types there is black, though the line before ends in a coloured tag.
        box->SetText("");
        box->SetSelColor(0xFF3838);
        box->SetSelText("<%\r\n\r\n%>");
        box->SetSelColor(0);
        box->SetSelStart(box->SelStart() - 4);
        QCOMPARE(box->SelColor(), OleColor(0));
        QTest::keyClicks(view(), "x");
        QCOMPARE(box->Text(), QString("<%\r\nx\r\n%>"));
        QCOMPARE(box->ColorAt(4), OleColor(0));
        QCOMPARE(box->ColorAt(1), OleColor(0xFF3838));
        // Bold set by a writer survives a selection made by code too, and the write over it takes it.
        box->SetSelBold(true);
        box->Select(0, 2);
        box->SetSelText("<@");
        QVERIFY(box->BoldAt(0));
        QCOMPARE(box->ColorAt(0), OleColor(0xFF3838));
    }

    // Writers end their writes in a colour for what the user types next: whether the last piece is a line
    // break or not, the next key takes it.
    void typingAfterAWriteTakesItsLastPiecesColour_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("pieces"); // colour (hex) and text, one after the other
        QTest::addColumn<bool>("colourAfter");   // the last piece's colours come after the write
        QTest::addColumn<uint>("typed");
        QTest::newRow("a page directive, then a black line break")
            << "" << QStringList{"FF3838", "<%@ Page Language=\"VB\" %>", "0", "\r\n"} << false << 0u;
        QTest::newRow("an import, then a black line break")
            << "" << QStringList{"FF0000", "<%@ Import Namespace=\"System.Data\" %>", "0", "\r\n"} << false
            << 0u;
        QTest::newRow("black line breaks and an empty line")
            << "" << QStringList{"FF0000", "<p>", "0", "\r\n\r\n"} << false << 0u;
        QTest::newRow("a black LF in an LF page")
            << "a\nb" << QStringList{"FF0000", "<a>", "0", "\n"} << false << 0u;
        QTest::newRow("a black CR in a CR page")
            << "a\rb" << QStringList{"FF0000", "<a>", "0", "\r"} << false << 0u;
        QTest::newRow("black text, no line break")
            << "" << QStringList{"FF0000", "<b>", "0", "x"} << false << 0u;
        QTest::newRow("a coloured line break keeps its colour")
            << "" << QStringList{"0", "<p>", "FF0000", "<%\r\n"} << false << 0xFF0000u;
        QTest::newRow("a block whose last piece is coloured after the write")
            << "" << QStringList{"FF0000", "<%@ Page %>", "0", "\r\n"} << true << 0u;
    }
    void typingAfterAWriteTakesItsLastPiecesColour() {
        QFETCH(QString, page);
        QFETCH(QStringList, pieces);
        QFETCH(bool, colourAfter);
        QFETCH(uint, typed);
        box->SetText(page);
        box->SetSelStart(page.size());
        if (colourAfter) {
            // All of it written in the first colour, the last piece coloured over afterwards.
            const qsizetype at = box->SelStart();
            box->SetSelColor(pieces[0].toUInt(nullptr, 16));
            box->SetSelText(pieces[1] + pieces[3]);
            box->ApplyColorRuns(
                {{at + pieces[1].size(), pieces[3].size(), OleColor(pieces[2].toUInt(nullptr, 16)), false}},
                false);
        } else {
            for (int i = 0; i + 1 < pieces.size(); i += 2) {
                box->SetSelColor(pieces[i].toUInt(nullptr, 16));
                box->SetSelText(pieces[i + 1]);
            }
        }
        const qsizetype at = box->SelStart();
        QCOMPARE(box->SelColor(), OleColor(typed));
        QTest::keyClicks(view(), "k");
        QCOMPARE(box->Text().mid(at, 1), QString("k"));
        QCOMPARE(box->ColorAt(at), OleColor(typed));
        QCOMPARE(testenv::ViewColorAt(*box, at), OleColor(typed));
    }

    void aCaretMoveByTheUserDropsThePendingFormat() {
        box->SetText("");
        box->SetSelColor(0xBB00BB);
        box->SetSelText("<table>");
        box->SetSelColor(0);
        QTest::keyClick(view(), Qt::Key_Left);
        QTest::keyClick(view(), Qt::Key_Right);
        QTest::keyClicks(view(), "x");
        QCOMPARE(box->ColorAt(7), OleColor(0xBB00BB)); // the format before the caret again
        box->SetSelColor(0);
        QTest::mouseClick(box->view()->viewport(), Qt::LeftButton, {},
                          box->view()->viewport()->mapFrom(box, box->PosFromChar(2)));
        QTest::keyClick(view(), Qt::Key_End);
        QTest::keyClicks(view(), "y");
        QCOMPARE(box->Text(), QString("<table>xy"));
        QCOMPARE(box->ColorAt(8), OleColor(0xBB00BB));
        // With no move in between, the pending colour holds for the typed text.
        box->SetSelColor(0);
        QTest::keyClicks(view(), "z");
        QCOMPARE(box->ColorAt(9), OleColor(0));
    }

    // ---- what the view draws

    void theViewDrawsTheModelsColours() {
        box->SetFontSize(28);
        box->SetText("WWWW plain");
        auto redPixels = [&](int& leftmost) {
            const QImage img = box->view()->viewport()->grab().toImage();
            int count = 0;
            leftmost = img.width();
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x) {
                    const QColor c = img.pixelColor(x, y);
                    if (c.red() > 200 && c.green() < 60 && c.blue() < 60) {
                        ++count;
                        leftmost = std::min(leftmost, x);
                    }
                }
            return count;
        };
        int left = 0;
        QCOMPARE(redPixels(left), 0);
        box->ApplyColorRuns({{0, 4, 0x0000FF, true}}, true);
        QVERIFY(redPixels(left) > 0);
        const int before = left;
        // Text typed before the coloured word moves the colour with it.
        box->SetSelStart(0);
        QTest::keyClicks(view(), "iiii");
        QCOMPARE(box->ColorAt(4), OleColor(0x0000FF));
        QVERIFY(redPixels(left) > 0);
        QVERIFY(left > before);
        // A colour set by hand on a selection shows; a new text drops every colour.
        box->SetText("plain");
        QCOMPARE(redPixels(left), 0);
        box->Select(0, 2);
        box->SetSelColor(0x0000FF);
        box->SetSelStart(5); // a selection shows in the selection's colours
        QVERIFY(redPixels(left) > 0);
    }

    void lineBreaksBetweenColourRunsKeepTheirLook() {
        // Colour runs of one colour on either side of line breaks: the colours shown, and those of text
        // typed at the line starts, are as with the line breaks left plain.
        using Run = RichTextBox::FormatRun;
        const QList<Run> shown{{0, 10, 0x0000FF, true, false}, {10, 5, 0, false, false}};
        for (const bool whole : {true, false}) {
            box->SetText("abc\r\n\r\ndefplain");
            const std::vector<RichTextBox::ColorRun> runs{{0, 3, 0x0000FF, true}, {7, 3, 0x0000FF, true}};
            if (whole)
                box->ApplyColorRuns(runs, true);
            else
                box->RecolorStretch(0, box->Text().size(), runs);
            QCOMPARE(box->Runs(), shown);
            QCOMPARE(box->ColorAt(3), OleColor(0));
            QCOMPARE(box->ColorAt(7), OleColor(0x0000FF));
            box->SetSelStart(7); // after an empty line: plain text
            QTest::keyClicks(view(), "e");
            box->SetSelStart(5); // after the coloured line: its colour
            QTest::keyClicks(view(), "T");
            QCOMPARE(box->Text(), QString("abc\r\nT\r\nedefplain"));
            QCOMPARE(box->ColorAt(5), OleColor(0x0000FF));
            QVERIFY(box->BoldAt(5));
            QCOMPARE(box->ColorAt(8), OleColor(0));
            QVERIFY(!box->BoldAt(8));
        }
        // A black line break written between two words of a colour, and the page coloured again at once:
        // typing right after it is black, as the writer left it.
        box->SetText("abcdef");
        box->ApplyColorRuns({{0, 6, 0x0000FF, false}}, true);
        box->SetSelStart(3);
        box->SetSelColor(0);
        box->SetSelText("\r\n");
        box->RecolorStretch(0, 8, {{0, 3, 0x0000FF, false}, {5, 3, 0x0000FF, false}});
        QTest::keyClicks(view(), "T");
        QCOMPARE(box->Text(), QString("abc\r\nTdef"));
        QCOMPARE(box->ColorAt(5), OleColor(0));
        QCOMPARE(box->ColorAt(6), OleColor(0x0000FF));
    }

    void theDocumentForPrintingCarriesTheFormats() {
        box->SetText("ab\r\n<i>x</i>");
        box->ApplyColorRuns({{1, 1, 0x0000FF, true}, {4, 3, 0xB20000, false}}, true);
        box->Select(7, 1);
        box->SetSelItalic(true);
        const QTextDocument* doc = box->document();
        QCOMPARE(doc->toPlainText(), QString("ab\n<i>x</i>"));
        auto formatAt = [doc](int pos) {
            QTextCursor c(const_cast<QTextDocument*>(doc));
            c.setPosition(pos + 1); // the format of the character before the cursor
            return c.charFormat();
        };
        QCOMPARE(formatAt(0).foreground().color(), QColor(Qt::black));
        QCOMPARE(formatAt(1).foreground().color(), QColor(255, 0, 0));
        QCOMPARE(formatAt(1).fontWeight(), int(QFont::Bold));
        QCOMPARE(formatAt(3).foreground().color(), QColor(0, 0, 0xB2));
        QVERIFY(formatAt(6).fontItalic());
        QVERIFY(!formatAt(5).fontItalic());
    }

    void theViewDrawsColoursOfALargePageWhereItShows() {
        const QString line = QStringLiteral("<b>WWWW</b> plain words here\r\n");
        box->SetText(line.repeated(20000));
        std::vector<RichTextBox::ColorRun> runs;
        for (int k = 0; k < 20000; ++k)
            runs.push_back({qsizetype(k) * line.size(), 11, 0x0000FF, false});
        box->ApplyColorRuns(runs, true);
        // Far down the page: scroll there and the lines show their colours.
        box->SetSelStart(15000 * line.size());
        box->ScrollToCaret();
        QApplication::processEvents();
        const QImage img = box->view()->viewport()->grab().toImage();
        bool red = false;
        for (int y = 0; y < img.height() && !red; ++y)
            for (int x = 0; x < img.width() && !red; ++x) {
                const QColor c = img.pixelColor(x, y);
                red = c.red() > 200 && c.green() < 60 && c.blue() < 60;
            }
        QVERIFY(red);
        QCOMPARE(box->ColorAt(15000 * line.size() + 5), OleColor(0x0000FF));
    }

    void linesPassedOverShowTheirColoursWhenTheyShow() {
        // The end of a large coloured page shown first: the lines passed over are not styled on the way,
        // yet each shows its colours once scrolled to, and the view answers for them before that.
        const QString line = QStringLiteral("<b>WWWW</b> plain words here\r\n");
        const int lines = 40000;
        showColouredLines(line, lines);
        box->SetSelStart(box->Text().size());
        box->ScrollToCaret();
        QApplication::processEvents();
        const auto shows = [&](int at, bool wantRed) {
            box->SetSelStart(qsizetype(at) * line.size());
            box->ScrollToCaret();
            QApplication::processEvents();
            const QImage img = box->view()->viewport()->grab().toImage();
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x) {
                    const QColor c = img.pixelColor(x, y);
                    if (wantRed ? (c.red() > 200 && c.green() < 60 && c.blue() < 60)
                                : (c.green() > 200 && c.red() < 60 && c.blue() < 60))
                        return true;
                }
            return false;
        };
        QCOMPARE(testenv::ViewColorAt(*box, qsizetype(5001) * line.size() + 5), OleColor(0x0000FF));
        QCOMPARE(testenv::ViewColorAt(*box, qsizetype(5002) * line.size() + 5), OleColor(0x00FF00));
        QVERIFY(shows(20000, true));
        QVERIFY(shows(20000, false));
        QVERIFY(shows(100, true));
        // An edit above the lines passed over leaves them to be styled again as they show.
        box->SetSelStart(0);
        QTest::keyClicks(view(), "x");
        QCOMPARE(box->ColorAt(qsizetype(30001) * line.size() + 6), OleColor(0x0000FF));
        QVERIFY(shows(30000, true));
        QCOMPARE(testenv::ViewColorAt(*box, qsizetype(30001) * line.size() + 6), OleColor(0x0000FF));
    }

    // ---- what a key repaints: the lines it changes, not every line from the view's top down to them

    void aKeyRepaintsOnlyTheLinesItChanges_data() {
        QTest::addColumn<int>("caretLine"); // the caret's line before the key, from the page's end
        QTest::addColumn<QKeySequence>("key");
        QTest::addColumn<int>("linesAbove"); // the lines above the caret's that may repaint with it
        QTest::newRow("a letter at the page's end") << 0 << QKeySequence(Qt::Key_X) << 0;
        QTest::newRow("a letter low in the view") << 3 << QKeySequence(Qt::Key_X) << 0;
        QTest::newRow("backspace at the page's end") << 0 << QKeySequence(Qt::Key_Backspace) << 0;
        QTest::newRow("a step to the line above") << 3 << QKeySequence(Qt::Key_Up) << 1;
        QTest::newRow("a step to the line's end") << 3 << QKeySequence(Qt::Key_End) << 0;
    }
    void aKeyRepaintsOnlyTheLinesItChanges() {
        QFETCH(int, caretLine);
        QFETCH(QKeySequence, key);
        QFETCH(int, linesAbove);
        const QString line = QStringLiteral("<b>a line</b> of plain words\r\n");
        const int lines = 400;
        box->SetText(line.repeated(lines) + QStringLiteral("end"));
        std::vector<RichTextBox::ColorRun> runs;
        for (int k = 0; k < lines; ++k)
            runs.push_back({qsizetype(k) * line.size(), 3, 0x0000FF, true});
        box->ApplyColorRuns(runs, true);
        const qsizetype caret = qsizetype(lines - caretLine) * line.size() + (caretLine ? 5 : 3);
        box->SetSelStart(caret);
        box->ScrollToCaret();
        QVERIFY(settled());
        QWidget* shown = box->view()->viewport();
        PaintLog log;
        shown->installEventFilter(&log);
        press(view(), key);
        QVERIFY(settled());
        shown->removeEventFilter(&log);
        // The band of the lines touched, as the view places them now.
        const int top = shown->mapFrom(box, box->PosFromChar(caret - (caretLine ? 5 : 3))).y();
        const int height = int(box->view()->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0));
        QVERIFY(top > 3 * height); // the caret's line is well down the view
        const QRect band(0, top - linesAbove * height, shown->width(), (linesAbove + 1) * height);
        QVERIFY2(!log.painted.isEmpty(), "the key drew nothing");
        QVERIFY2(band.contains(log.painted.boundingRect()),
                 qPrintable(QStringLiteral("painted %1,%2 %3x%4 outside the lines from y %5 to %6")
                                .arg(log.painted.boundingRect().x())
                                .arg(log.painted.boundingRect().y())
                                .arg(log.painted.boundingRect().width())
                                .arg(log.painted.boundingRect().height())
                                .arg(band.top())
                                .arg(band.bottom())));
        verifyInStep();
    }

    void typingAtALinesStartRepaintsOnlyThatLine_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("typed");
        QTest::newRow("a directive") << "<%@ Language=VBScript %>"
                                     << "page text with more ";
        QTest::newRow("words") << "Some bold and italic text with a link."
                               << "x y z  longerword ";
        QTest::newRow("a tag") << "<td align=\"right\">1</td>"
                               << "ab,cd;ef ";
    }
    void typingAtALinesStartRepaintsOnlyThatLine() {
        // Each key changes how the line's words are handed to the view; the lines around it, and the
        // line's own end, stay as they were: no key draws more than its line.
        QFETCH(QString, line);
        QFETCH(QString, typed);
        box->SetText(QStringLiteral("<html>\r\n").repeated(4) + line + QStringLiteral("\r\n") +
                     QStringLiteral("<head>\r\n<title>Orders</title>\r\n").repeated(10));
        const qsizetype lineStart = 4 * 8;
        box->SetSelStart(lineStart);
        QVERIFY(settled());
        QWidget* shown = box->view()->viewport();
        const int top = shown->mapFrom(box, box->PosFromChar(lineStart)).y();
        const int height = int(box->view()->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0));
        const QRect band(0, top, shown->width(), height);
        for (const QChar c : typed) {
            PaintLog log;
            shown->installEventFilter(&log);
            QTest::keyClicks(view(), QString(c));
            QVERIFY(settled());
            shown->removeEventFilter(&log);
            QVERIFY2(band.contains(log.painted.boundingRect()),
                     qPrintable(QStringLiteral("after \"%1\": painted %2,%3 %4x%5 outside the line at y %6")
                                    .arg(c)
                                    .arg(log.painted.boundingRect().x())
                                    .arg(log.painted.boundingRect().y())
                                    .arg(log.painted.boundingRect().width())
                                    .arg(log.painted.boundingRect().height())
                                    .arg(top)));
        }
        QCOMPARE(testenv::ViewLines(*box).at(4), typed + line);
        verifyInStep();
    }

    void aKeyThatWidensTheLongestLineRepaintsOnlyItsLine() {
        // Unwrapped lines, the first far wider than the view, typed into where it shows: each key makes
        // it the widest line yet. The scroll bar follows its width, and the keys repaint that line alone,
        // not every line on screen nor the other scroll bar.
        showUnwrappedUnderAWideLine(60);
        box->SetSelStart(10);
        box->ScrollToCaret();
        QScrollBar* bar = box->view()->horizontalScrollBar();
        auto fitted = [&] {
            return bar->maximum() > 0 &&
                   bar->maximum() + bar->pageStep() ==
                       box->view()->SendScintilla(QsciScintillaBase::SCI_GETSCROLLWIDTH);
        };
        QTRY_VERIFY(fitted());
        QVERIFY(settled()); // the view's own catching up after its first paint
        QWidget* shown = box->view()->viewport();
        PaintLog log, upright;
        shown->installEventFilter(&log);
        box->view()->verticalScrollBar()->installEventFilter(&upright);
        const int before = bar->maximum();
        for (int i = 0; i < 3; ++i) {
            press(view(), QKeySequence(Qt::Key_W));
            QTRY_VERIFY(bar->maximum() > before && fitted());
        }
        QVERIFY(settled()); // past the moment the view would bring its scroll bar up to date itself
        shown->removeEventFilter(&log);
        box->view()->verticalScrollBar()->removeEventFilter(&upright);
        QVERIFY(fitted());
        // The vertical bar, whose range stayed, is not drawn again either.
        QVERIFY2(upright.painted.isEmpty(), "the vertical scroll bar was repainted");
        const int height = int(box->view()->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0));
        QVERIFY2(!log.painted.isEmpty(), "the keys drew nothing");
        QVERIFY2(log.painted.boundingRect().bottom() < height,
                 qPrintable(QStringLiteral("painted %1,%2 %3x%4 past the first line")
                                .arg(log.painted.boundingRect().x())
                                .arg(log.painted.boundingRect().y())
                                .arg(log.painted.boundingRect().width())
                                .arg(log.painted.boundingRect().height())));
        QCOMPARE(box->Text().left(17), QStringLiteral("word word wwwword"));
        verifyInStep();
    }

    void aTypedKeyShowsTheCaretAndStartsItsBlinkAfresh() {
        // The caret blinks while the view waits; a key typed while the blink has it hidden shows it at
        // once, and it stays shown while keys follow one another faster than it blinks.
        box->SetText(QStringLiteral("word  "));
        box->SetSelStart(6);
        QVERIFY(QTest::qWaitForWindowActive(box));
        QTRY_VERIFY(view()->hasFocus());
        QWidget* shown = box->view()->viewport();
        // Whether the caret is drawn: it stands after spaces, so any dark pixel about it is the caret.
        auto caretShown = [&] {
            const QRect caret = box->CaretRect();
            const QPoint at = shown->mapFrom(box, caret.topLeft());
            const QImage img = shown->grab().toImage();
            for (int y = at.y() + 2; y < at.y() + caret.height() - 2; ++y)
                for (int x = at.x() - 1; x <= at.x() + 1; ++x)
                    if (qGray(img.pixel(x, y)) < 128) return true;
            return false;
        };
        const int period = int(box->view()->SendScintilla(QsciScintillaBase::SCI_GETCARETPERIOD));
        QVERIFY(period > 0);
        QTRY_VERIFY_WITH_TIMEOUT(caretShown(), 4 * period);
        QTRY_VERIFY_WITH_TIMEOUT(!caretShown(), 4 * period);
        press(view(), QKeySequence(Qt::Key_Space));
        QVERIFY2(caretShown(), "the caret stayed hidden after the key");
        for (int i = 0; i < 4; ++i) {
            QTest::qWait(period / 2);
            press(view(), QKeySequence(Qt::Key_Space));
            QVERIFY2(caretShown(), "the caret blinked out between keys");
        }
        QTRY_VERIFY_WITH_TIMEOUT(!caretShown(), 4 * period); // and it blinks again once typing stops
        QCOMPARE(box->Text(), QStringLiteral("word       "));
        verifyInStep();
    }

    void typingIntoTheWidestLineWidensItsScrollBarAQuarterOfTheViewAtATime() {
        // Each key into the widest line lengthens it by a letter; the bar's range goes up by a quarter of
        // the view at a time, so the bar is drawn again once in many keys, and the line's end can always
        // be scrolled to, with no more than that quarter to spare beyond it.
        showUnwrappedUnderAWideLine(60);
        box->SetSelStart(10);
        box->ScrollToCaret();
        QScrollBar* bar = box->view()->horizontalScrollBar();
        QWidget* shown = box->view()->viewport();
        QTRY_VERIFY(bar->maximum() > 0);
        QVERIFY(settled()); // the view's own catching up after its first paint
        auto lineEndX = [&] {
            return box->view()->SendScintilla(
                QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL,
                box->view()->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, 0));
        };
        const long startX = lineEndX();
        const int step = shown->width() / 4;
        constexpr int kKeys = 40;
        const std::vector<QRect> drawn = typeEachDrawn(bar, kKeys);
        const long grown = lineEndX() - startX;
        QVERIFY2(grown > step, "the keys did not widen the line by a quarter of the view");
        // Drawn each time the line outgrew the range, and when it was last set.
        QVERIFY2(qsizetype(drawn.size()) <= grown / step + 2,
                 qPrintable(
                     QStringLiteral("the bar was drawn %1 times for %2 keys").arg(drawn.size()).arg(kKeys)));
        bar->setValue(bar->maximum());
        QTRY_COMPARE(int(box->view()->SendScintilla(QsciScintillaBase::SCI_GETXOFFSET)), bar->maximum());
        const long endX = lineEndX();
        QVERIFY2(endX <= shown->width() && shown->width() - endX <= step,
                 qPrintable(QStringLiteral("scrolled to its end, the line ends at x %1 of %2")
                                .arg(endX)
                                .arg(shown->width())));
        QCOMPARE(box->Text().left(10 + kKeys + 2),
                 QStringLiteral("word word ") + QString(kKeys, QLatin1Char('w')) + QStringLiteral("wo"));
        verifyInStep();
    }

    void typingPastTheViewsSideMovesTheTextSeveralLettersAtOnce() {
        // The caret at the end of a line far wider than the view, at the view's right side: a key that takes
        // it past moves the text by several letters' width at once (each move draws every line on screen
        // again), and the caret always shows.
        showUnwrappedUnderAWideLine(200);
        box->SetSelStart(0);
        QVERIFY(settled());
        press(view(), QKeySequence(Qt::Key_End));
        QWidget* shown = box->view()->viewport();
        QTRY_VERIFY(box->view()->SendScintilla(QsciScintillaBase::SCI_GETXOFFSET) > 0);
        QVERIFY(settled());
        constexpr int kKeys = 30;
        std::vector<int> caretX; // after each key
        const std::vector<QRect> drawn = typeEachDrawn(
            shown, kKeys, [&] { caretX.push_back(shown->mapFrom(box, box->CaretRect().topLeft()).x()); });
        for (size_t i = 0; i < caretX.size(); ++i)
            QVERIFY2(
                caretX[i] >= 0 && caretX[i] < shown->width(),
                qPrintable(QStringLiteral("key %1: the caret at x %2 is out of view").arg(i).arg(caretX[i])));
        const qsizetype whole = std::count_if(drawn.begin(), drawn.end(), [&](const QRect& r) {
            return r.height() >= shown->height() * 3 / 4;
        });
        const long letter =
            box->view()->SendScintilla(QsciScintillaBase::SCI_TEXTWIDTH, 0UL, static_cast<const char*>("w"));
        // Moved by a letter or two at a time, every few keys past the side would draw the whole view.
        QVERIFY2(whole >= 1 && whole <= kKeys * letter / 100 + 1,
                 qPrintable(QStringLiteral("%1 keys drew the whole view %2 times").arg(kKeys).arg(whole)));
        QCOMPARE(box->Text().mid(1000, kKeys), QString(kKeys, QLatin1Char('w')));
        verifyInStep();
    }

    void theSidewaysScrollBarShowsWhileALineIsWiderThanTheView() {
        // Unwrapped lines: a line typed wider than the view brings the bar, which takes its room from the
        // text; the view widened past the line takes it away again.
        box->SetRightMargin(15000);
        box->SetText(QStringLiteral("a short line\r\n").repeated(40));
        QScrollBar* bar = box->view()->horizontalScrollBar();
        QWidget* shown = box->view()->viewport();
        QTRY_VERIFY(!bar->isVisible());
        const int fullHeight = shown->height();
        box->SetSelStart(5);
        box->ScrollToCaret();
        QTest::keyClicks(view(), QStringLiteral("word ").repeated(30));
        QTRY_VERIFY(bar->isVisible());
        QTRY_VERIFY(shown->height() < fullHeight);
        QVERIFY(shown->geometry().bottom() < bar->mapTo(box->view(), QPoint(0, 0)).y());
        box->resize(4000, box->height());
        QTRY_VERIFY(!bar->isVisible());
        QTRY_COMPARE(shown->height(), fullHeight);
        verifyInStep();
    }

    void theUprightScrollBarShowsWhileTheLinesOutgrowTheView() {
        // Lines typed past the view's height bring the bar, which takes its room from the text (each line
        // typed gives the bar a new range; the scroll area lays itself out only when the bar comes or
        // goes); the lines taken away again take the bar away.
        box->SetText(QStringLiteral("a short line\r\n").repeated(3));
        QScrollBar* bar = box->view()->verticalScrollBar();
        QWidget* shown = box->view()->viewport();
        QTRY_VERIFY(!bar->isVisible());
        const int fullWidth = shown->width();
        box->SetSelStart(box->TextLength());
        for (int i = 0; i < 60; ++i)
            press(view(), QKeySequence(Qt::Key_Return));
        QTRY_VERIFY(bar->isVisible());
        QTRY_VERIFY(shown->width() < fullWidth);
        QVERIFY(shown->geometry().right() < bar->mapTo(box->view(), QPoint(0, 0)).x());
        for (int i = 0; i < 60; ++i)
            press(view(), QKeySequence(Qt::Key_Backspace));
        QTRY_VERIFY(!bar->isVisible());
        QTRY_COMPARE(shown->width(), fullWidth);
        verifyInStep();
    }

    void aPageCanHoldAnyNumberOfColours() {
        // More colours than the view has styles: each character its own colour, some bold.
        const int count = 1000;
        auto colourOf = [](int i) { return OleColor((0x010203u * unsigned(i) + 0x100000u) & 0xFFFFFF); };
        box->SetText(QString("x").repeated(count));
        std::vector<RichTextBox::ColorRun> runs;
        for (int i = 0; i < count; ++i)
            runs.push_back({i, 1, colourOf(i), i % 7 == 0});
        box->ApplyColorRuns(runs, true);
        for (int i = 0; i < count; i += 37) {
            QCOMPARE(testenv::ViewColorAt(*box, i), colourOf(i));
            QCOMPARE(box->BoldAt(i), i % 7 == 0);
        }
        // Typed text takes the colour before it, whether a style or the indicator shows it.
        box->SetSelStart(count);
        QTest::keyClicks(view(), "y");
        QCOMPARE(testenv::ViewColorAt(*box, count), colourOf(count - 1));
        box->SetSelStart(1);
        QTest::keyClicks(view(), "z");
        QCOMPARE(testenv::ViewColorAt(*box, 1), colourOf(0));
        QCOMPARE(testenv::ViewColorAt(*box, 2), colourOf(1));
    }

    // ---- the room the view keeps for typing: moved to the caret's line, the page as it was

    void theRoomForTypingMovesToTheCaretsLineAndThePageStaysAsItWas_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("caretLine");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("locked");
        const QString crlf = QStringLiteral("<b>WWWW</b> plain words here\r\n");
        QTest::newRow("CR LF page, caret at its start") << crlf << 0 << 0 << false;
        QTest::newRow("CR LF page, caret inside a line far down") << crlf << 1500 << 9 << false;
        QTest::newRow("LF page beyond ASCII, caret inside a line")
            << QString::fromUtf8("<b>ÄÖÜ €</b> 𝄞 wörds\n") << 700 << 6 << false;
        QTest::newRow("a locked page") << crlf << 3 << 2 << true;
    }
    void theRoomForTypingMovesToTheCaretsLineAndThePageStaysAsItWas() {
        QFETCH(QString, line);
        QFETCH(int, caretLine);
        QFETCH(int, column);
        QFETCH(bool, locked);
        const int lines = 2000;
        showColouredLines(line, lines);
        const qsizetype caret = qsizetype(caretLine) * line.size() + column;
        box->SetSelStart(caret);
        box->ScrollToCaret();
        box->SetLocked(locked);
        QVERIFY(settled());
        auto sci = [&](unsigned int msg, unsigned long w = 0) { return box->view()->SendScintilla(msg, w); };
        // A whole read of the view's bytes leaves its room at the page's end.
        const QByteArray bytes = box->ViewBytes().toByteArray();
        QCOMPARE(sci(QsciScintillaBase::SCI_GETGAPPOSITION), sci(QsciScintillaBase::SCI_GETLENGTH));
        const QString text = box->Text();
        const long styledTo = sci(QsciScintillaBase::SCI_GETENDSTYLED);
        const quint64 revision = box->ViewRevision();
        const std::vector<qsizetype> probes = {0, 5, caret, caret + line.size() + 3,
                                               text.size() - line.size() + 2};
        std::vector<OleColor> colours, shown;
        for (qsizetype p : probes) {
            colours.push_back(box->ColorAt(p));
            shown.push_back(testenv::ViewColorAt(*box, p));
        }
        int events = 0;
        box->Change = [&] { ++events; };
        box->SelChange = [&] { ++events; };

        box->KeepRoomAtCaret();

        QCOMPARE(sci(QsciScintillaBase::SCI_GETGAPPOSITION),
                 sci(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(caretLine)));
        QCOMPARE(box->Text(), text);
        QCOMPARE(testenv::ViewText(*box), text);
        QCOMPARE(box->ViewBytes().toByteArray(), bytes);
        QCOMPARE(sci(QsciScintillaBase::SCI_GETENDSTYLED), styledTo);
        QCOMPARE(box->ViewRevision(), revision);
        QCOMPARE(box->SelStart(), caret);
        QCOMPARE(box->SelLength(), qsizetype(0));
        QVERIFY(!box->CanUndo());
        QCOMPARE(box->Locked(), locked);
        QCOMPARE(events, 0);
        for (size_t i = 0; i < probes.size(); ++i) {
            QCOMPARE(box->ColorAt(probes[i]), colours[i]);
            QCOMPARE(testenv::ViewColorAt(*box, probes[i]), shown[i]);
        }
        verifyInStep();
        if (locked) return;
        // The first key lands at the caret and is one step of the history.
        QTest::keyClicks(view(), "x");
        QCOMPARE(box->Text(), QString(text).insert(caret, QLatin1Char('x')));
        verifyInStep();
        box->Undo();
        QCOMPARE(box->Text(), text);
        QVERIFY(!box->CanUndo());
    }

    void inputMethodsWriteThroughTheModel() {
        box->SetText("ab");
        box->SetSelStart(1);
        QInputMethodEvent preedit(QString::fromUtf8("ä"), {});
        QApplication::sendEvent(view(), &preedit);
        QInputMethodEvent commit;
        commit.setCommitString(QString::fromUtf8("漢字"));
        QApplication::sendEvent(view(), &commit);
        QCOMPARE(box->Text(), QString::fromUtf8("a漢字b"));
        QCOMPARE(box->SelStart(), qsizetype(3));
        verifyInStep();
        while (box->CanUndo())
            box->Undo();
        QCOMPARE(box->Text(), QString("ab"));
        verifyInStep();
    }

    void aLockedBoxTakesWritesByCodeOnly() {
        box->SetText("abc");
        box->SetLocked(true);
        box->SetSelStart(3);
        QTest::keyClicks(view(), "x");
        QTest::keyClick(view(), Qt::Key_Backspace);
        QCOMPARE(box->Text(), QString("abc"));
        box->SetSelText("d");
        QCOMPARE(box->Text(), QString("abcd"));
        verifyInStep();
        QVERIFY(box->Locked());
    }

    void destroyingTheBoxWithWorkPending() {
        // A large coloured page (its colours are indexed later), an edit whose notice is still to come, the
        // focus in the view: the view goes with the box and never calls into it on its way out.
        auto* parent = new QWidget;
        auto* inner = new RichTextBox(parent);
        parent->resize(400, 300);
        inner->resize(400, 300);
        parent->show();
        inner->SetFocus();
        const QString line = QStringLiteral("<b>x</b> words\r\n");
        inner->SetText(line.repeated(10000));
        inner->ApplyColorRuns({{0, 8, 0xFF, true}, {line.size(), 8, 0xFF00, false}}, true);
        int changes = 0;
        inner->Change = [&] { ++changes; };
        inner->SelChange = [&] { ++changes; };
        inner->LostFocus = [&] { ++changes; };
        QTest::keyClicks(inner->view(), "k");
        const int before = changes;
        delete inner;
        QCoreApplication::processEvents();
        QCOMPARE(changes, before);
        auto* second = new RichTextBox(parent);
        second->SetText("abc");
        second->SetFocus();
        delete parent; // the box goes with its parent
        QCoreApplication::processEvents();
    }
};

QTEST_MAIN(TestRichTextView)
#include "test_rich_text_view.moc"
