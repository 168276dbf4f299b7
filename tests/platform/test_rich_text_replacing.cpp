// Many stretches of the text replaced in one step (Replace All): the text and lines are those of assigning
// the whole new text, whatever line breaks stand around the stretches, the formats around the stretches
// stay and their new text is plain (for the colouring that follows); the step is one step of
// the history, which Undo takes back whole (text, formats, caret) and Redo writes again, the earlier
// history kept; and the count of text changes with the first position each touched.
#include "platform/Clipboard.h"
#include "platform/RichTextBox.h"
#include "platform/VbError.h"
#include "support/RichTextViewChecks.h"
#include "support/TestEnv.h"

#include <QtTest>

using namespace vb;
using Stretches = std::vector<RichTextBox::Stretch>;
Q_DECLARE_METATYPE(Stretches)

namespace {

// Every stretch of `find` in text (exact case), one after the other.
Stretches stretchesOf(const QString& text, const QString& find) {
    Stretches s;
    for (qsizetype at = text.indexOf(find); at >= 0; at = text.indexOf(find, at + find.size()))
        s.push_back({at, find.size()});
    return s;
}

// What the view shows, line by line.
QStringList viewLines(RichTextBox& box) {
    return testenv::ViewLines(box);
}

} // namespace

class TestRichTextReplacing : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testenv::Init(); }
    void init() { testenv::ResetCase(); }

    void sameAsAssigningTheNewText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("with");
        QTest::newRow("words on lines") << "ab x ab\r\nab\r\n\r\nyab"
                                        << "ab"
                                        << "long";
        QTest::newRow("shorter") << "abcabc\nabc"
                                 << "abc"
                                 << "z";
        QTest::newRow("removed") << "a-b-c\r\n-"
                                 << "-"
                                 << "";
        QTest::newRow("lone CR and LF brought together") << "a\rX\nb"
                                                         << "X"
                                                         << "";
        QTest::newRow("line breaks replaced") << "a\r\nb\r\nc"
                                              << "\r\n"
                                              << "\n";
        QTest::newRow("line breaks written") << "a;b;c"
                                             << ";"
                                             << "\r\n";
        QTest::newRow("at both ends") << "xaax"
                                      << "x"
                                      << "yy";
        // Fewer stretches than lines: the view is edited where they are.
        QTest::newRow("few on many lines") << "xab\r\n\r\n\r\nab\r\n\n\r\r\nb"
                                           << "ab"
                                           << "ABC";
        QTest::newRow("removed among lines") << "a-\r\n\r\n\r\n-b\r\n\r\n"
                                             << "-"
                                             << "";
        QTest::newRow("lone CR and LF meet among lines") << "a\rX\nb\r\n\r\n\r\n"
                                                         << "X"
                                                         << "";
        QTest::newRow("lone CR and LF meet after touching stretches") << "a\rXX\nb\r\n\r\n\r\n\r\n"
                                                                      << "X"
                                                                      << "";
        QTest::newRow("line break among lines") << "a;b\r\n\r\n\r\n\r\n"
                                                << ";"
                                                << "\n";
        QTest::newRow("whole text") << "abc"
                                    << "abqc"
                                    << "";
        // Longer, within the room the text keeps for typing.
        QTest::newRow("longer within the room")
            << "MyRs" + QString(80, '-') + "\r\nMyRs\r\n" + QString(80, '.') + "MyRs"
            << "MyRs"
            << "rsOrders";
        // Characters of two, three and four bytes in the view between the stretches, which are edited
        // where they are (fewer than the lines).
        QTest::newRow("wide characters between stretches")
            << "\u00e9 ab\u20ac\r\n\U0001F600ab\r\n\r\n\r\n\r\nxab"
            << "ab"
            << "\u00c9\U0001F600";
        // Halves of pairs and noncharacters stand in the view as U+FFFD; a stretch next to a half takes it
        // in.
        QTest::newRow("stand-ins between stretches")
            << QString(QChar(0xD800)) + "ab\uFFFE\r\nab" + QChar(0xDC00) + "\r\n\r\n\r\n\r\n\uFDD0ab"
            << "ab"
            << "Q";
        QTest::newRow("as long") << "abXcd\r\nX\r\n\r\nX"
                                 << "X"
                                 << "Y";
        // Stretches a little apart on one line are written to the view as one edit, the text between them
        // with it; a line break or a long way parts them. Each row has more lines than stretches.
        const QString lines = QString("\r\n").repeated(130);
        const QString near = "MyRs = MyRs(1)\r\nDo MyRs\r\n  MyRs(x) MyRs MyRs\nMyRs\rMyRs-MyRs" + lines;
        QTest::newRow("near, longer") << near << "MyRs"
                                      << "rsOrders";
        QTest::newRow("near, shorter") << near << "MyRs"
                                       << "r";
        QTest::newRow("near, removed") << near << "MyRs"
                                       << "";
        QTest::newRow("near, at both ends") << "MyRs x MyRs\r\n\r\n\r\n\r\nMyRs y MyRs"
                                            << "MyRs"
                                            << "rsOrders";
        QTest::newRow("near, lone CR and LF around") << "a\rX X\nb" + lines << "X"
                                                     << "";
        QTest::newRow("near, a lone CR joined at the start") << "a\rX X\nb" + lines << "X"
                                                             << "\n";
        QTest::newRow("near, a lone LF joined at the end") << "a\rX X\nb" + lines << "X"
                                                           << "\r";
        QTest::newRow("near, line breaks written") << "a;b;c;d\r\n\r\n\r\n\r\n"
                                                   << ";"
                                                   << "\r\n";
        QTest::newRow("near, wide characters and emoji between")
            << "MyRs \u00e9\U0001F600 MyRs\u20acMyRs\U0001F600\r\nMyRs" + lines << "MyRs"
            << "\u00e4\U0001F600";
        QTest::newRow("near, pairs parted by the stretches")
            << "\U0001F600\U0001F600 \U0001F600" + lines << QString(QChar(0xDE00)) << "-";
        QTest::newRow("apart by a line break") << "MyRs\r\nMyRs\nMyRs\rMyRs\r\n" + lines << "MyRs"
                                               << "rsOrders";
        QTest::newRow("apart by the width between")
            << "MyRs" + QString(256, '.') + "MyRs" + QString(257, '.') + "MyRs" + lines << "MyRs"
            << "rsOrders";
        QTest::newRow("apart by the span") << ("MyRs" + QString(196, '-')).repeated(100) + lines << "MyRs"
                                           << "rsOrders";
        // Neighbours across one line break, of each kind, are written to the view as one edit too; two
        // line breaks part them.
        QTest::newRow("across a line break of each kind")
            << "MyRs\r\nMyRs\nMyRs\rMyRs x\r\n\u00e9MyRs\U0001F600\nMyRs\r\n\r\nMyRs" + lines << "MyRs"
            << "\u00e4\r\n\U0001F600";
        QTest::newRow("across a line break, stand-ins around")
            << QString(QChar(0xD800)) + "ab\r\n\uFFFEab\n" + QChar(0xDC00) + "ab\rab\uFDD0" + lines << "ab"
            << "Q";
        QTest::newRow("across a line break, lone CR and LF meet at the start")
            << "a\rX\nX\r\nX\nb" + lines << "X"
            << "";
        QTest::newRow("across a line break, lone CR and LF meet at the end")
            << "a\nX\r\nX\rX\nb" + lines << "X"
            << "";
        QTest::newRow("across a line break, line breaks in the stretches")
            << "a\r\nXb\r\nXc\nd\r\nX\re" + lines << "\r\nX"
            << "\n";
        QTest::newRow("across a line break, line breaks written") << "a;\nb;\rc;\r\nd;" + lines << ";"
                                                                  << "\r\n";
        QTest::newRow("across a line break, at the start and the end of the text")
            << "MyRs\nMyRs" + lines + "MyRs\r\nMyRs"
            << "MyRs"
            << "rsOrders";
    }
    void sameAsAssigningTheNewText() {
        QFETCH(QString, text);
        QFETCH(QString, find);
        QFETCH(QString, with);
        // Whether the caller holds a copy of the text through the replacement: the copy keeps the old
        // text; without one, the text is replaced where it stands, whether it has room to grow (kept in
        // step with the edits before) or none (made from the view afresh).
        enum Reader { Held, Own, Remade };
        for (const Reader reader : {Held, Own, Remade}) {
            const bool held = reader == Held;
            RichTextBox assigned, replaced;
            for (RichTextBox* box : {&assigned, &replaced}) {
                box->resize(400, 300);
                box->SetText(text);
                box->SetSelStart(2);
                box->SetSelColor(0xFF);
                box->SetSelText(QStringLiteral("q")); // a coloured write, which the history holds
                box->SetSelStart(box->Text().size());
            }
            if (reader == Remade) replaced.ReleaseText();
            QString typed = replaced.Text();
            const QString before(typed.constData(), typed.size()); // a copy of its own
            const QString textBefore = testenv::ViewText(replaced);
            const QStringList linesBefore = viewLines(replaced);
            const QList<RichTextBox::FormatRun> runsBefore = replaced.Runs();
            std::vector<std::pair<OleColor, bool>> formatBefore;
            for (qsizetype p = 0; p < replaced.Text().size(); ++p)
                formatBefore.emplace_back(replaced.ColorAt(p), replaced.BoldAt(p));
            const Stretches stretches = stretchesOf(typed, find);
            if (!held) typed.clear();
            QStringList events;
            replaced.Change = [&] { events << "Change"; };
            replaced.SelChange = [&] { events << "SelChange"; };
            QString expected = before;
            expected.replace(find, with);
            assigned.SetText(expected);
            replaced.SetTextReplacing(stretches, with);

            QCOMPARE(replaced.Text(), expected);
            if (held) QCOMPARE(typed, before);
            QCOMPARE(testenv::ViewText(replaced), testenv::ViewText(assigned));
            QCOMPARE(viewLines(replaced), viewLines(assigned));
            QCOMPARE(replaced.LineCount(), assigned.LineCount());
            // The caret stays at the end, where it was.
            QCOMPARE(replaced.SelStart(), expected.size());
            QCOMPARE(replaced.SelLength(), 0);
            QVERIFY(replaced.CanUndo());
            size_t hit = 0;
            for (qsizetype p = 0, old = 0; p < expected.size();) {
                if (hit < stretches.size() && old == stretches[hit].start) {
                    for (qsizetype k = 0; k < with.size(); ++k, ++p)
                        QCOMPARE(std::make_pair(replaced.ColorAt(p), replaced.BoldAt(p)),
                                 std::make_pair(OleColor(0), false));
                    old += stretches[hit++].length;
                    continue;
                }
                QCOMPARE(std::make_pair(replaced.ColorAt(p), replaced.BoldAt(p)), formatBefore[size_t(old)]);
                ++p;
                ++old;
            }
            QCOMPARE(events, QStringList({"Change", "SelChange"}));
            for (qsizetype p = 0; p <= expected.size(); ++p)
                QCOMPARE(replaced.ToView(p), assigned.ToView(p));
            // One step back: the text, its colours and the caret before it; the coloured write before it
            // is the next step back.
            replaced.Undo();
            QCOMPARE(replaced.Text(), before);
            QCOMPARE(testenv::ViewText(replaced), textBefore);
            QCOMPARE(viewLines(replaced), linesBefore);
            QCOMPARE(replaced.Runs(), runsBefore);
            QCOMPARE(replaced.SelStart(), before.size());
            QVERIFY(replaced.CanUndo());
            QVERIFY(replaced.CanRedo());
            replaced.Redo();
            QCOMPARE(replaced.Text(), expected);
            QCOMPARE(testenv::ViewText(replaced), testenv::ViewText(assigned));
            QCOMPARE(viewLines(replaced), viewLines(assigned));
            for (qsizetype p = 0; p <= expected.size(); ++p)
                QCOMPARE(replaced.ToView(p), assigned.ToView(p));
            QVERIFY(!replaced.CanRedo());
            // Typing after it goes on as in any text.
            replaced.SetSelStart(expected.size());
            replaced.SetSelText(QStringLiteral("!"));
            QCOMPARE(replaced.Text(), expected + "!");
            QCOMPARE(viewLines(replaced).last(), viewLines(assigned).last() + "!");
        }
    }

    // Stretches holding texts of their own (a Replace All that ignored the letter case) each get their
    // own text back from Undo.
    void undoGivesEachStretchItsOwnText() {
        const QString text = "ab AB\r\naB\r\n\r\n\r\n\r\nAb \u00e0b";
        const Stretches stretches{{0, 2}, {3, 2}, {7, 2}, {17, 2}, {20, 2}};
        RichTextBox replaced, assigned;
        for (RichTextBox* box : {&replaced, &assigned}) {
            box->resize(400, 300);
            box->SetText(text);
        }
        replaced.SetTextReplacing(stretches, QStringLiteral("xy"));
        QCOMPARE(replaced.Text(), QString("xy xy\r\nxy\r\n\r\n\r\n\r\nxy xy"));
        replaced.Undo();
        QCOMPARE(replaced.Text(), text);
        QCOMPARE(viewLines(replaced), viewLines(assigned));
        for (qsizetype p = 0; p <= text.size(); ++p)
            QCOMPARE(replaced.ToView(p), assigned.ToView(p));
    }

    // Replace All among other edits: each is one step back, in order, the view and the model agreeing
    // after each; the caret goes back where it stood; Undo and Redo say truly whether they would act.
    void oneStepOfTheHistory_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("with");
        QTest::addColumn<int>("caret");      // before the replacement
        QTest::addColumn<int>("caretAfter"); // after it
        QTest::newRow("caret after the stretches") << "ab ab ab!"
                                                   << "ab"
                                                   << "xyz" << 8 << 11;
        QTest::newRow("caret inside a stretch") << "abcd abcd"
                                                << "bc"
                                                << "" << 7 << 4;
        QTest::newRow("caret before every stretch") << "-- ab"
                                                    << "ab"
                                                    << "Q" << 1 << 1;
        QTest::newRow("more stretches than lines") << "a.b.c.d\r\ne"
                                                   << "."
                                                   << ",," << 7 << 10;
        QTest::newRow("line breaks written") << "a;b;c"
                                             << ";"
                                             << "\r\n"
                                             << 5 << 7;
        QTest::newRow("lone CR and LF brought together") << "a\rX\nb\r\n\r\n\r\n"
                                                         << "X"
                                                         << "" << 0 << 0;
        QTest::newRow("outside the BMP") << "😀x😀\r\n😀\r\n\r\n"
                                         << "😀"
                                         << "é" << 3 << 2;
        QTest::newRow("caret inside a stretch after a line break") << "ab\r\nab\r\nab\r\n\r\n\r\n\r\n"
                                                                   << "ab"
                                                                   << "xyz" << 5 << 8;
        QTest::newRow("caret between stretches across a line break") << "ab\r\nab\r\nab\r\n\r\n\r\n\r\n"
                                                                     << "ab"
                                                                     << "xyz" << 2 << 3;
    }
    void oneStepOfTheHistory() {
        QFETCH(QString, text);
        QFETCH(QString, find);
        QFETCH(QString, with);
        QFETCH(int, caret);
        QFETCH(int, caretAfter);
        RichTextBox box;
        box.resize(400, 300);
        box.SetText(text);
        QVERIFY(!box.CanUndo());
        QVERIFY(!box.CanRedo());
        // Earlier history: a letter typed in the view at the start, and colours given.
        box.SetSelStart(0);
        QTest::keyClick(box.view(), Qt::Key_Z);
        const QString typed = box.Text();
        box.ApplyColorRuns({{0, 1, 0xFF0000, true}}, true);
        const QList<RichTextBox::FormatRun> runsTyped = box.Runs();
        box.SetSelStart(caret + 1);
        box.SetTextReplacing(stretchesOf(typed, find), with);
        QString replaced = typed;
        replaced.replace(find, with);
        QCOMPARE(box.Text(), replaced);
        QCOMPARE(box.SelStart(), qsizetype(caretAfter + 1));
        QVERIFY(box.CanUndo());
        QVERIFY(!box.CanRedo());
        RichTextBox shown;
        shown.SetText(replaced);
        QCOMPARE(viewLines(box), viewLines(shown));

        box.Undo();
        QCOMPARE(box.Text(), typed);
        QCOMPARE(box.Runs(), runsTyped);
        QCOMPARE(box.SelStart(), qsizetype(caret + 1));
        shown.SetText(typed);
        QCOMPARE(viewLines(box), viewLines(shown));
        for (qsizetype p = 0; p <= typed.size(); ++p)
            QCOMPARE(box.ToView(p), shown.ToView(p));
        box.Undo();
        QCOMPARE(box.Text(), text);
        QVERIFY(!box.CanUndo());
        QVERIFY(box.CanRedo());
        box.Redo();
        box.Redo();
        QCOMPARE(box.Text(), replaced);
        QCOMPARE(box.SelStart(), qsizetype(caretAfter + 1));
        QVERIFY(!box.CanRedo());
        shown.SetText(replaced);
        QCOMPARE(viewLines(box), viewLines(shown));
        for (qsizetype p = 0; p <= replaced.size(); ++p)
            QCOMPARE(box.ToView(p), shown.ToView(p));
        // Typing after the steps goes on as in any text, and is the next step back.
        box.SetSelStart(replaced.size());
        QTest::keyClick(box.view(), '!');
        QCOMPARE(box.Text(), replaced + "!");
        box.Undo();
        box.Undo();
        QCOMPARE(box.Text(), typed);
        // A locked box neither undoes nor says it would.
        box.SetLocked(true);
        QVERIFY(!box.CanUndo());
        QVERIFY(!box.CanRedo());
    }

    // The line at the top of the view stays there, whatever the replacement and its Undo do to the lines
    // before it and around it.
    void theTopLineStays_data() {
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("with");
        QTest::newRow("lines written") << "MyRs"
                                       << "a\r\nb";
        QTest::newRow("as many lines") << "MyRs"
                                       << "rsOrders";
        QTest::newRow("lines removed") << "\r\nMyRs"
                                       << "";
    }
    void theTopLineStays() {
        QFETCH(QString, find);
        QFETCH(QString, with);
        QString text;
        for (int i = 0; i < 300; ++i)
            text += QString("L%1 MyRs = MyRs\r\nMyRs\r\n").arg(i);
        RichTextBox box;
        box.resize(400, 300);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        box.SetText(text);
        QsciScintillaBase& view = *box.view();
        const auto topText = [&] {
            const long top = view.SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);
            const long line = view.SendScintilla(QsciScintillaBase::SCI_DOCLINEFROMVISIBLE, top);
            return viewLines(box).value(int(line));
        };
        // The caret on the top line, so that keeping it in sight moves nothing.
        const qsizetype caret = text.indexOf("L200 ");
        box.SetSelStart(caret);
        view.SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, 400);
        QCOMPARE(topText(), QString("L200 MyRs = MyRs"));
        box.SetTextReplacing(stretchesOf(text, find), with);
        QString expected = text;
        expected.replace(find, with);
        QCOMPARE(box.Text(), expected);
        QCOMPARE(box.SelStart(), expected.indexOf("L200 "));
        QCOMPARE(topText(),
                 QString("L200 " + QString("MyRs = MyRs").replace(find, with)).section("\r\n", 0, 0));
        box.Undo();
        QCOMPARE(box.Text(), text);
        QCOMPARE(box.SelStart(), caret);
        QCOMPARE(topText(), QString("L200 MyRs = MyRs"));
    }

    void stretchesOfDifferentLengths() {
        // Every stretch longer, every one shorter, and some of each.
        const QString text = "aXbXXcXXXd" + QString(40, '-') + "\r\n\r\n\r\n";
        const Stretches stretches{{1, 1}, {3, 2}, {6, 3}};
        for (const QString& with :
             {QString(), QStringLiteral("Y"), QStringLiteral("YY"), QStringLiteral("YYYY")}) {
            QString expected = text;
            for (auto it = stretches.rbegin(); it != stretches.rend(); ++it)
                expected.replace(it->start, it->length, with);
            RichTextBox assigned, replaced;
            assigned.SetText(expected);
            replaced.SetText(QString(text.constData(), text.size()));
            replaced.SetTextReplacing(stretches, with);
            QCOMPARE(replaced.Text(), expected);
            QCOMPARE(viewLines(replaced), viewLines(assigned));
        }
    }

    void laterLineBreaksTakeTheNewTextsStyle() {
        // A line break written into a text without any makes it the style, as a new text would.
        for (const QString& typedBreak : {QStringLiteral("\n"), QStringLiteral("\r")}) {
            RichTextBox assigned, replaced;
            for (RichTextBox* box : {&assigned, &replaced}) {
                box->SetText(QStringLiteral("ab;cd\r\n\r\n\r\n"));
                box->SetSelStart(1);
                box->SetSelText(typedBreak);
                box->SetSelStart(6);
                box->SetSelLength(6);
                box->SetSelText(QString()); // the CR LF pairs go
            }
            const QString typed = replaced.Text();
            assigned.SetText(QString(typed).replace(';', '-'));
            replaced.SetTextReplacing({{typed.indexOf(';'), 1}}, QStringLiteral("-"));
            Clipboard::SetText(QStringLiteral("x\r\ny"));
            for (RichTextBox* box : {&assigned, &replaced}) {
                box->SetSelStart(0);
                box->Paste();
            }
            QCOMPARE(replaced.Text(), assigned.Text());
            QVERIFY(replaced.Text().startsWith("x" + typedBreak + "y"));
        }
    }

    void noStretchesChangeNothing() {
        RichTextBox box;
        box.SetText(QStringLiteral("abc"));
        box.Select(1, 1);
        box.SetSelColor(0xFF);
        int changes = 0;
        box.Change = [&] { ++changes; };
        box.SetTextReplacing({}, QStringLiteral("x"));
        QCOMPARE(box.Text(), QString("abc"));
        QCOMPARE(box.ColorAt(1), OleColor(0xFF));
        QCOMPARE(box.SelStart(), 1);
        QVERIFY(!box.CanUndo());
        QCOMPARE(changes, 0);
    }

    // Each stretch with a text of its own, "start length text" separated by "|": the same as assigning
    // the text they make, also where they write or remove line breaks and lone CRs and LFs meet.
    void eachStretchWithItsOwnText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("replacements");
        const QString lines = "<UL><li>a</li><li>b</li></UL>\r\n\r\n\r\n\r\n<p>x</p>\r\n";
        QTest::newRow("list tags on lines of their own")
            << lines << "0 4 \r\n<ul>\r\n|9 9 </li>\r\n\t<li>|24 5 \r\n</ul>\r\n";
        QTest::newRow("removed and written") << lines << "0 4 |8 1 XYZ|40 3 ";
        QTest::newRow("lone CR and LF meet") << "a\rX\nb\r\n\r\n\r\n"
                                             << "2 1 ";
        QTest::newRow("line breaks in another style") << "a\r\nb\r\nc\r\n\r\n"
                                                      << "1 2 \n|4 2 \r";
        QTest::newRow("at both ends") << "xaax\r\n\r\n\r\n"
                                      << "0 1 yy|3 1 z";
        // Neighbours on one line, written to the view as one edit: a CR LF parted at its start, one
        // joined at its end.
        QTest::newRow("near, CR LF parted") << "a\r\nbcd\r\ne\r\n\r\n\r\n"
                                            << "2 2 Q|4 1 ";
        QTest::newRow("near, CR LF joined") << "a\rbcd\ne\r\n\r\n\r\n"
                                            << "2 1 x|4 1 \r";
    }
    void eachStretchWithItsOwnText() {
        QFETCH(QString, text);
        QFETCH(QString, replacements);
        std::vector<RichTextBox::Replacement> list;
        for (const QString& r : replacements.split('|')) {
            const QStringList parts = r.split(' ');
            list.push_back({parts[0].toLongLong(), parts[1].toLongLong(), parts.mid(2).join(' ')});
        }
        QString expected = text;
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            expected.replace(it->start, it->length, it->with);
        RichTextBox assigned, replaced;
        for (RichTextBox* box : {&assigned, &replaced})
            box->resize(400, 300);
        assigned.SetText(expected);
        replaced.SetText(text);
        QStringList events;
        replaced.Change = [&] { events << "Change"; };
        replaced.SelChange = [&] { events << "SelChange"; };
        const quint64 revision = replaced.Revision();
        replaced.SetTextReplacing(list);
        QCOMPARE(replaced.Text(), expected);
        QCOMPARE(viewLines(replaced), viewLines(assigned));
        QCOMPARE(replaced.LineCount(), assigned.LineCount());
        QCOMPARE(replaced.SelStart(), 0);
        QVERIFY(!replaced.CanUndo());
        QCOMPARE(events, QStringList({"Change", "SelChange"}));
        for (qsizetype p = 0; p <= expected.size(); ++p)
            QCOMPARE(replaced.ToView(p), assigned.ToView(p));
        // Only where they write has changed.
        const std::optional<RichTextBox::Stretch> changed = replaced.ChangedSince(revision);
        QVERIFY(changed);
        QCOMPARE(changed->start, list.front().start);
        QCOMPARE(changed->start + changed->length,
                 expected.size() - (text.size() - list.back().start - list.back().length));
    }

    void stretchesOutOfOrderAreRefused() {
        RichTextBox box;
        box.SetText(QStringLiteral("abcdef"));
        for (const Stretches& bad :
             {Stretches{{3, 2}, {1, 1}}, Stretches{{1, 3}, {2, 1}}, Stretches{{5, 4}}}) {
            try {
                box.SetTextReplacing(bad, QStringLiteral("x"));
                QFAIL("no error");
            } catch (const VbError& e) {
                QCOMPARE(e.Number(), 5);
            }
            QCOMPARE(box.Text(), QString("abcdef"));
        }
    }

    // The stretch the writes since a revision wrote over, in the text as it now stands: each edit is "at
    // removed inserted" on "0123456789".
    void changedStretchCoversEveryWrite_data() {
        QTest::addColumn<QStringList>("edits");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::newRow("nothing written") << QStringList{} << "0123456789" << 10 << 0;
        QTest::newRow("an insert") << QStringList{"4 0 ab"} << "0123ab456789" << 4 << 2;
        QTest::newRow("a removal") << QStringList{"4 3 "} << "0123789" << 4 << 0;
        QTest::newRow("a later write before the first")
            << QStringList{"6 0 x", "1 1 "} << "02345x6789" << 1 << 5;
        QTest::newRow("a later write after the first")
            << QStringList{"2 0 ab", "8 1 y"} << "01ab2345y789" << 2 << 7;
        QTest::newRow("an insert removed again") << QStringList{"3 0 abc", "3 3 "} << "0123456789" << 3 << 0;
        QTest::newRow("the last character replaced") << QStringList{"9 1 zz"} << "012345678zz" << 9 << 2;
    }
    void changedStretchCoversEveryWrite() {
        QFETCH(QStringList, edits);
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, length);
        RichTextBox box;
        box.SetText(QStringLiteral("0123456789"));
        const quint64 loaded = box.Revision();
        for (const QString& edit : edits) {
            const QStringList parts = edit.split(QLatin1Char(' '));
            box.Select(parts[0].toInt(), parts[1].toInt());
            box.SetSelText(parts[2]);
        }
        QCOMPARE(box.Text(), text);
        const std::optional<RichTextBox::Stretch> changed = box.ChangedSince(loaded);
        QVERIFY(changed);
        QCOMPARE(changed->start, qsizetype(start));
        QCOMPARE(changed->length, qsizetype(length));
        QCOMPARE(box.ChangedFrom(loaded), qsizetype(start));
    }

    // Formats given to a selection and colouring passes count as format changes; a format waiting for the
    // next write, the writes, a replacement of many stretches and the control's own font laid over the
    // text do not.
    void formatChangesAreCountedApart() {
        RichTextBox box;
        box.SetText(QStringLiteral("<b>x</b>"));
        quint64 formats = box.FormatRevision();
        box.SetSelStart(3);
        box.SetSelColor(0xFF);
        box.SetSelText(QStringLiteral("y"));
        QCOMPARE(box.FormatRevision(), formats);
        box.Select(0, 3);
        box.SetSelBold(true);
        QVERIFY(box.FormatRevision() > formats);
        formats = box.FormatRevision();
        box.ApplyColorRuns({{0, 3, 0xFF, false}}, true);
        QVERIFY(box.FormatRevision() > formats);
        formats = box.FormatRevision();
        box.RecolorStretch(4, 9, {{5, 4, 0xFF00, true}});
        QVERIFY(box.FormatRevision() > formats);
        QCOMPARE(box.Runs(),
                 (QList<RichTextBox::FormatRun>{
                     {0, 3, 0xFF, false, false}, {3, 2, 0, false, false}, {5, 4, 0xFF00, true, false}}));
        // Replacing stretches keeps the formats around them, as a write does; the stretches it wrote are
        // told one by one, with what they held.
        formats = box.FormatRevision();
        const quint64 beforeReplacing = box.Revision();
        QCOMPARE(box.Text(), QString("<b>yx</b>"));
        box.SetTextReplacing({{0, 1}, {5, 2}}, QStringLiteral("["));
        QCOMPARE(box.Text(), QString("[b>yx[b>"));
        QCOMPARE(box.FormatRevision(), formats);
        QCOMPARE(box.Runs(), (QList<RichTextBox::FormatRun>{{0, 1, 0, false, false},
                                                            {1, 2, 0xFF, false, false},
                                                            {3, 3, 0, false, false},
                                                            {6, 2, 0xFF00, true, false}}));
        QString over;
        const std::optional<std::vector<RichTextBox::Stretch>> written =
            box.WrittenSince(beforeReplacing, &over);
        QVERIFY(written);
        QCOMPARE(written->size(), size_t(2));
        QCOMPARE(std::make_pair(written->at(0).start, written->at(0).length),
                 std::make_pair(qsizetype(0), qsizetype(1)));
        QCOMPARE(std::make_pair(written->at(1).start, written->at(1).length),
                 std::make_pair(qsizetype(5), qsizetype(1)));
        QCOMPARE(over, QString("<</"));
        // A later write: one stretch around both, what it held unknown.
        box.SetSelStart(8);
        box.SetSelText(QStringLiteral("!"));
        QCOMPARE(box.WrittenSince(beforeReplacing, &over)->size(), size_t(1));
        QVERIFY(over.isEmpty());
        // The control's own font over the text shows as before; another font does not.
        formats = box.FormatRevision();
        box.SetTextFont(box.FontName(), box.FontSize());
        QCOMPARE(box.FormatRevision(), formats);
        box.SetTextFont(box.FontName() + QStringLiteral(" Other"), 0);
        QVERIFY(box.FormatRevision() > formats);
    }

    void changesAreCountedWithWhereTheyBegan() {
        RichTextBox box;
        box.SetText(QStringLiteral("0123456789"));
        const quint64 loaded = box.Revision();
        QCOMPARE(box.ChangedFrom(loaded), 10);
        box.SetSelStart(7);
        box.SetSelText(QStringLiteral("x"));
        QCOMPARE(box.ChangedFrom(loaded), 7);
        const quint64 typed = box.Revision();
        QVERIFY(typed > loaded);
        box.SetSelStart(3);
        box.SetSelLength(2);
        box.SetSelText(QString());
        QCOMPARE(box.ChangedFrom(typed), 3);
        QCOMPARE(box.ChangedFrom(loaded), 3);
        QCOMPARE(box.ChangedFrom(box.Revision()), box.Text().size());
        // Typed in the view, as the user does.
        const quint64 before = box.Revision();
        box.SetSelStart(5);
        QTest::keyClick(box.view(), Qt::Key_Z);
        QCOMPARE(box.Text(), QString("01256zx789"));
        QCOMPARE(box.ChangedFrom(before), 5);
        // Formats are no text change; a new text changes everything; a revision too old to tell is 0.
        const quint64 formatted = box.Revision();
        box.SelectAll();
        box.SetSelColor(0xFF);
        QCOMPARE(box.Revision(), formatted);
        box.SetTextReplacing({{8, 1}}, QStringLiteral("yy"));
        QCOMPARE(box.ChangedFrom(formatted), 8);
        box.SetText(QStringLiteral("new"));
        QCOMPARE(box.ChangedFrom(formatted), 0);
        for (int i = 0; i < 300; ++i) {
            box.SetSelStart(3);
            box.SetSelText(QStringLiteral("."));
        }
        QCOMPARE(box.ChangedFrom(formatted), 0);
    }
};

QTEST_MAIN(TestRichTextReplacing)
#include "test_rich_text_replacing.moc"
