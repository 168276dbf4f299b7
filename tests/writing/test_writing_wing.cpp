// The writing wing itself: the colouring pass as a pure function of the text (no main frame, no editor),
// and the write step that releases what it holds on every path and re-selects by position.
#include "base/Globals.h"
#include "base/HTMLModule.h"
#include "editor/frmEdit.h"
#include "platform/RichTextBox.h"
#include "platform/Screen.h"
#include "platform/VbError.h"
#include "platform/ViewUtf8.h"
#include "shell/frmMain.h"
#include "support/EditorFixture.h"
#include "support/MainFrame.h"
#include "support/TestEnv.h"
#include "writing/Colouring.h"
#include "writing/WriteStep.h"
#include "writing/mdlColor.h"

#include <QtTest>

using namespace vb;
using ColorRun = RichTextBox::ColorRun;
Q_DECLARE_METATYPE(std::vector<ColorRun>)

namespace {

// "start+length:RRGGBB[b]" for each run, to compare and read in a failure.
QString describe(const std::vector<ColorRun>& runs) {
    QStringList parts;
    for (const ColorRun& r : runs)
        parts << QStringLiteral("%1+%2:%3%4")
                     .arg(r.start)
                     .arg(r.length)
                     .arg(r.color, 6, 16, QLatin1Char('0'))
                     .arg(r.bold ? QStringLiteral("b") : QString());
    return parts.join(QLatin1Char(' '));
}

// The colour of each character under runs over a text of length n ("." where no run colours it), as
// "RRGGBB" or "RRGGBBb", one per character.
QStringList colourOfEach(const std::vector<ColorRun>& runs, qsizetype n) {
    QStringList each(n, QStringLiteral("."));
    for (const ColorRun& r : runs)
        for (qsizetype i = r.start; i < r.start + r.length && i < n; ++i)
            each[i] = QStringLiteral("%1%2").arg(r.color, 6, 16, QLatin1Char('0')).arg(r.bold ? "b" : "");
    return each;
}

} // namespace

class TestWritingWing : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testenv::Init(); }
    void init() { testenv::ResetCase(); }
    void cleanup() { testenv::CloseAllEditors(); }

    // The pass runs on a bare text: no main frame is made for it.
    void colourRunsOfAText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("runs");
        QTest::addColumn<int>("unclosed");
        QTest::addColumn<int>("lastSpan");
        QTest::newRow("plain text") << "no tags here"
                                    << "" << -1 << -1;
        QTest::newRow("table and bold") << "<table>x<b>y</b>"
                                        << "0+7:bb00bb 8+3:000000b 12+4:000000b" << -1 << 12;
        QTest::newRow("unknown tag uncoloured, meta grey") << "<zz><meta>"
                                                           << "4+6:6f6f6f" << -1 << 4;
        QTest::newRow("tag laid over a script block") << "<% a > b <p> %>"
                                                      << "0+9:ff0000 9+3:ac0000 12+3:ff0000" << -1 << 9;
        QTest::newRow("open script block: reported, not coloured") << "<p><% x"
                                                                   << "0+3:ac0000" << 3 << 0;
        QTest::newRow("a block's end may share its opening percent") << "<%>x"
                                                                     << "0+3:ff0000" << -1 << 0;
        QTest::newRow("an end before any block, blocks side by side") << "%> <%a%><%b%>"
                                                                      << "3+5:ff0000 8+5:ff0000" << -1 << 8;
        QTest::newRow("percents outside blocks, a block opened twice") << "50% <% <% x %>%> 9%"
                                                                       << "4+10:ff0000" << -1 << 4;
        QTest::newRow("characters of two, three and four bytes around tags")
            << QString::fromUtf8("é<b>😀</b>漢") << "1+3:000000b 6+4:000000b" << -1 << 6;
        QTest::newRow("a block left open after a pair") << QString::fromUtf8("😀<% é") << "" << 2 << -1;
    }
    void colourRunsOfAText() {
        QFETCH(QString, text);
        QFETCH(QString, runs);
        QFETCH(int, unclosed);
        QFETCH(int, lastSpan);
        const bool hadFrame = frmMain::HasInstance();
        const Colouring::Result r = Colouring::ColourRuns(text);
        QCOMPARE(describe(r.runs), runs);
        QCOMPARE(r.unclosedScriptAt, qsizetype(unclosed));
        QCOMPARE(r.lastSpanStart, qsizetype(lastSpan));
        QCOMPARE(frmMain::HasInstance(), hadFrame);
        // The same pass over the text as an editor's view holds it.
        std::vector<ColorRun> fromBytes;
        const Colouring::Result b = Colouring::ColourRunsOfViewBytes(
            ViewUtf8::Encode(text), [&fromBytes](const ColorRun& run) { fromBytes.push_back(run); });
        QCOMPARE(describe(fromBytes), runs);
        QCOMPARE(b.unclosedScriptAt, qsizetype(unclosed));
        QCOMPARE(b.lastSpanStart, qsizetype(lastSpan));
    }

    // The pass over a view's bytes gives what the pass over the text gives, in the text's positions, with
    // characters of every length anywhere: in tags and blocks, where a tag's kind is told (letters that
    // upper-case onto the ASCII ones of a tag's name), at the place a long tag is read up to, and the
    // characters the view holds as stand-ins.
    void viewBytesColourAsTheText_data() {
        QTest::addColumn<QString>("text");
        const QString pair = QString::fromUtf8("😀"), nonPlane = QString::fromUcs4(U"\U0001FFFE");
        QTest::newRow("letters that upper-case onto a tag's name")
            << QString::fromUtf8("<ſpan>a</ſcript><ıframe x><\u212Aey><S></ſcrıpt>x</ſeparator><ſelect>");
        QTest::newRow("a key character of several bytes") << QString::fromUtf8("<é>x</ü><漢 y>z<😀>");
        QTest::newRow("stand-ins in tags and blocks") << QString("a") + QChar(0xD800) + "<b" + QChar(0xFDD0) +
                                                             ">" + QChar(0xFFFE) + "</b><%" + nonPlane +
                                                             QChar(0xDC00) + "%><p>";
        QTest::newRow("blocks around pairs") << pair + "<%é%>" + pair + "<% ü %" + pair + ">x<% open";
        // Long tags of every length around where the bytes pass stops reading a tag.
        QString longTags;
        for (int k = 25; k < 40; ++k) {
            longTags += QStringLiteral("<s") + QString(k, QChar(0xE9)) + QStringLiteral(">t</B") +
                        QString(k % 7, QChar(0x6F22)) + QStringLiteral(">");
            longTags +=
                QStringLiteral("<") + QString(k, QLatin1Char('x')).replace(QLatin1Char('x'), pair) + ">";
            longTags += QStringLiteral("<table") + QString(k, QChar(0xFC)) + QStringLiteral(">");
        }
        QTest::newRow("long tags") << longTags;
        // Tokens in a fixed pseudo-random order: every pairing of them.
        const QStringList tokens = {"<b>",
                                    "</b>",
                                    "<%",
                                    "%>",
                                    QString::fromUtf8("é"),
                                    pair,
                                    QString(QChar(0xFDD0)),
                                    QString(QChar(0xD800)),
                                    QString::fromUtf8("<ſpan "),
                                    ">",
                                    "x",
                                    "\r\n",
                                    "<table>",
                                    "<!-- ",
                                    "<SCRIPT>",
                                    "%",
                                    "<",
                                    nonPlane};
        QString mixed;
        quint32 seed = 12345;
        for (int i = 0; i < 4000; ++i) {
            seed = seed * 1103515245u + 12345u;
            mixed += tokens[int((seed >> 16) % quint32(tokens.size()))];
        }
        QTest::newRow("tokens mixed") << mixed;
    }
    void viewBytesColourAsTheText() {
        QFETCH(QString, text);
        const Colouring::Result fromText = Colouring::ColourRuns(text);
        std::vector<ColorRun> runs;
        const Colouring::Result fromBytes = Colouring::ColourRunsOfViewBytes(
            ViewUtf8::Encode(text), [&runs](const ColorRun& run) { runs.push_back(run); });
        QCOMPARE(describe(runs), describe(fromText.runs));
        QCOMPARE(fromBytes.unclosedScriptAt, fromText.unclosedScriptAt);
        QCOMPARE(fromBytes.lastSpanStart, fromText.lastSpanStart);
        QCOMPARE(fromBytes.lastSpanLength, fromText.lastSpanLength);
    }

    // An edit anywhere in a text: the colours before the edit, the stretch coloured again laid over them
    // (the part after the edit moved with the text), are the whole pass's colours of the new text, and the
    // open "<%" is the one the whole pass finds. Every place in each text takes each of the inserts, and
    // loses one character.
    void colourStretchAroundEveryEdit_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("tags and blocks") << "<p>a<% b > c %>d<b>e</b><%f%>g";
        QTest::newRow("a block sharing its percent, an end before any block") << "%> x <%>y<%a%><%b%>z";
        QTest::newRow("open block and open tag at the end") << "<i>a</i><% b <td c";
        QTest::newRow("tags inside blocks, blocks inside tags") << "<a <%x>%> y><% <b> %>z>";
        QTest::newRow("a block opened twice, never ended") << "<p><% a <% b";
        QTest::newRow("no marks") << "plain text, no tags";
    }
    void colourStretchAroundEveryEdit() {
        QFETCH(QString, text);
        const Colouring::Result before = Colouring::ColourRuns(text);
        const QStringList inserts = {"<", ">", "%", "<%", "%>", "<b>", "x", "<%>"};
        for (qsizetype at = 0; at <= text.size(); ++at) {
            for (qsizetype k = 0; k <= inserts.size(); ++k) {
                const bool removing = k == inserts.size();
                if (removing && at == text.size()) continue;
                const QString inserted = removing ? QString() : inserts[k];
                const qsizetype removed = removing ? 1 : 0;
                const QString edited = QString(text).replace(at, removed, inserted);
                const Colouring::Stretch stretch = Colouring::ColourStretch(edited, at, at + inserted.size());
                QStringList colours = colourOfEach(before.runs, text.size());
                colours.remove(at, removed);
                for (qsizetype i = 0; i < inserted.size(); ++i)
                    colours.insert(at + i, QStringLiteral("?"));
                for (qsizetype i = stretch.start; i < stretch.end; ++i)
                    colours[i] = QStringLiteral(".");
                const QStringList inStretch = colourOfEach(stretch.runs, edited.size());
                for (qsizetype i = stretch.start; i < stretch.end; ++i)
                    colours[i] = inStretch[i];
                const Colouring::Result after = Colouring::ColourRuns(edited);
                const QString where =
                    QStringLiteral("\"%1\" at %2 in \"%3\"").arg(inserted).arg(at).arg(edited);
                QVERIFY2(colours == colourOfEach(after.runs, edited.size()), qPrintable(where));
                const qsizetype moved =
                    before.unclosedScriptAt < 0 ? -1 : before.unclosedScriptAt + inserted.size() - removed;
                QVERIFY2(stretch.unclosedScriptAt.value_or(moved) == after.unclosedScriptAt,
                         qPrintable(where));
            }
        }
    }

    // Many edits of one text at once (a Replace All): the colours before them, each stretch coloured again
    // laid over them, are the whole pass's colours of the new text, and the open "<%" is the one it finds.
    // Every pair of places in each text takes each pair of inserts (or loses a character there), the
    // second edit before, touching or after what the first one's stretch reaches.
    void colourStretchesAroundEditsAtOnce_data() {
        colourStretchAroundEveryEdit_data();
        QTest::newRow("a comment, a script block and quotes")
            << "<!-- a \"b\" --><%= \"x%>\" %><p class=\"c\">d</p>";
        QTest::newRow("a tag without its end, then plain text") << "<b>x</b> <a href=x y z";
    }
    void colourStretchesAroundEditsAtOnce() {
        QFETCH(QString, text);
        const Colouring::Result before = Colouring::ColourRuns(text);
        const QStringList inserts = {"<", ">", "%", "<%", "%>", "<b>", "x", "<!--", "\""};
        const qsizetype n = text.size();
        for (qsizetype a = 0; a <= n; ++a) {
            for (qsizetype b = a; b <= n; ++b) {
                for (qsizetype i = 0; i <= inserts.size(); ++i) {
                    for (qsizetype k = 0; k <= inserts.size(); k += 2) {
                        // An edit removes the character at its place when it writes nothing.
                        const QString first = i < inserts.size() ? inserts[i] : QString();
                        const QString second = k < inserts.size() ? inserts[k] : QString();
                        const qsizetype firstRemoved = first.isEmpty() && a < n ? 1 : 0;
                        const qsizetype secondRemoved = second.isEmpty() && b < n ? 1 : 0;
                        if (b < a + firstRemoved || (b == a && (firstRemoved || secondRemoved))) continue;
                        QString edited = text;
                        edited.replace(b, secondRemoved, second);
                        edited.replace(a, firstRemoved, first);
                        const qsizetype secondAt = b + first.size() - firstRemoved;
                        const std::vector<RichTextBox::Stretch> written{{a, first.size()},
                                                                        {secondAt, second.size()}};
                        const QString over = text.mid(a, firstRemoved) + text.mid(b, secondRemoved);
                        const bool tookEnds = over.contains(u'>') || over.contains(u'%');
                        const Colouring::Stretches stretches =
                            Colouring::ColourStretches(edited, written, tookEnds);
                        QStringList colours = colourOfEach(before.runs, n);
                        colours.remove(b, secondRemoved);
                        for (qsizetype c = 0; c < second.size(); ++c)
                            colours.insert(b, QStringLiteral("?"));
                        colours.remove(a, firstRemoved);
                        for (qsizetype c = 0; c < first.size(); ++c)
                            colours.insert(a, QStringLiteral("?"));
                        size_t next = 0;
                        qsizetype prevEnd = 0;
                        for (const RichTextBox::RecolouredStretch& st : stretches.stretches) {
                            QVERIFY(st.start >= prevEnd && st.end >= st.start && st.end <= edited.size());
                            prevEnd = st.end;
                            const std::vector<ColorRun> runs(stretches.runs.begin() + qsizetype(next),
                                                             stretches.runs.begin() +
                                                                 qsizetype(next + st.runs));
                            next += st.runs;
                            const QStringList inStretch = colourOfEach(runs, edited.size());
                            for (qsizetype c = st.start; c < st.end; ++c)
                                colours[c] = inStretch[c];
                        }
                        QCOMPARE(next, stretches.runs.size());
                        const Colouring::Result after = Colouring::ColourRuns(edited);
                        const QString where = QStringLiteral("\"%1\" at %2 and \"%3\" at %4 in \"%5\"")
                                                  .arg(first)
                                                  .arg(a)
                                                  .arg(second)
                                                  .arg(secondAt)
                                                  .arg(edited);
                        QVERIFY2(colours == colourOfEach(after.runs, edited.size()), qPrintable(where));
                        QVERIFY2(stretches.unclosedScriptAt == after.unclosedScriptAt, qPrintable(where));
                    }
                }
            }
        }
    }

    // A step that fails half-way releases the insertion flag, the update lock and the hourglass, and a
    // later re-selection does not land on where it wrote.
    void stepReleasesOnError() {
        frmEdit* w = testenv::OpenEditor("abc abc");
        w->txtEdit->Select(4, 3);
        const bool completed = HTMLModule::Trap(QStringLiteral("test"), [] {
            Writing::WriteStep step(Writing::WriteStep::kInsertion | Writing::WriteStep::kUpdateLock |
                                    Writing::WriteStep::kHourglass);
            QVERIFY(gInsertInProgress);
            step.SaveSelection();
            step.Write(QStringLiteral("<i>"));
            step.WriteSaved();
            vb::Raise(vb::errInvalidCall, QStringLiteral("stopped"));
        });
        QVERIFY(!completed);
        QVERIFY(!gInsertInProgress);
        QCOMPARE(vb::ActiveUpdateLockCount(), 0);
        QCOMPARE(vb::ActiveHourglassCount(), 0);
        QVERIFY(w->objDocument().Changed); // the write is not lost to the save question
        QCOMPARE(w->txtEdit->Text(), QString("abc <i>abc"));
        // Without the step's position the frame searches from the saved caret, as it always did.
        gSavedSelStart = 1;
        mainFrame().Highlight();
        QCOMPARE(w->txtEdit->SelStart(), qsizetype(0));
    }

    // The saved selection is selected where the step wrote it back, even when the same text stands
    // between the saved caret and the write.
    void reselectByPosition() {
        frmEdit* w = testenv::OpenEditor("x abc", 2);
        w->txtEdit->Select(2, 3);
        {
            Writing::WriteStep step;
            step.SaveSelection();
            step.Write(Writing::Piece(QStringLiteral("abc "), mdlColor::kTableColor));
            step.Black();
            step.WriteSaved();
            step.Reselect();
        }
        QCOMPARE(w->txtEdit->Text(), QString("x abc abc"));
        QCOMPARE(w->txtEdit->SelStart(), qsizetype(6));
        QCOMPARE(w->txtEdit->SelLength(), qsizetype(3));
        QCOMPARE(gFoundPos, 7);
        QCOMPARE(w->txtEdit->ColorAt(2), OleColor(mdlColor::kTableColor));
        QCOMPARE(w->txtEdit->ColorAt(6), OleColor(0));
    }

    // A block of any number of pieces is one edit: one undo takes it away whole; each piece has its
    // colour, a kKeepColor piece the format at the caret.
    void blockWrite() {
        frmEdit* w = testenv::OpenEditor("ab", 1);
        w->txtEdit->Select(0, 1);
        w->txtEdit->SetSelColor(mdlColor::kScriptColor);
        w->txtEdit->SetSelStart(1);
        QList<Writing::Piece> pieces{Writing::Piece(QStringLiteral("<t>"), mdlColor::kTableColor),
                                     Writing::Piece(QStringLiteral("x")),
                                     Writing::Piece(QStringLiteral("</t>"), mdlColor::kHeadColor, true)};
        {
            Writing::WriteStep step;
            QCOMPARE(step.WriteBlock(pieces), qsizetype(1));
        }
        QCOMPARE(w->txtEdit->Text(), QString("a<t>x</t>b"));
        QCOMPARE(w->txtEdit->SelStart(), qsizetype(9));
        QCOMPARE(w->txtEdit->ColorAt(1), OleColor(mdlColor::kTableColor));
        QCOMPARE(w->txtEdit->ColorAt(4), OleColor(mdlColor::kScriptColor));
        QCOMPARE(w->txtEdit->ColorAt(5), OleColor(mdlColor::kHeadColor));
        QVERIFY(w->txtEdit->BoldAt(8) && !w->txtEdit->BoldAt(4));
        w->txtEdit->Undo();
        QCOMPARE(w->txtEdit->Text(), QString("ab"));
    }

    void noEditorWindowIsError91() {
        testenv::CloseAllEditors();
        int number = 0;
        try {
            Writing::WriteStep step;
        } catch (const vb::VbError& e) {
            number = e.Number();
        }
        QCOMPARE(number, 91);
    }
};

QTEST_MAIN(TestWritingWing)
#include "test_writing_wing.moc"
