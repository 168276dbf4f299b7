// Pages beyond ASCII in the rich-text control: accented letters, CJK, characters outside the BMP (two
// UTF-16 positions each) and a byte-order mark keep exact positions, lines, colours, typing and files,
// though the view holds the text in UTF-8.
#include "platform/FileIO.h"
#include "platform/RichTextBox.h"
#include "platform/TextPieces.h"
#include "platform/VbError.h"
#include "support/DesktopProgram.h"
#include "support/RichTextAgreement.h"
#include "support/RichTextViewChecks.h"
#include "support/TestEnv.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

using namespace vb;

namespace {
bool insidePair(const QString& t, qsizetype p) {
    return p > 0 && p < t.size() && t[p - 1].isHighSurrogate() && t[p].isLowSurrogate();
}
} // namespace

class TestRichTextUnicode : public QObject {
    Q_OBJECT
    RichTextBox* box = nullptr;

private slots:
    void initTestCase() { testenv::Init(); }
    void init() {
        testenv::ResetCase();
        box = testenv::ShownBox(600, 400);
        QVERIFY(QTest::qWaitForWindowExposed(box));
    }
    void cleanup() { delete box; }

    void pages_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("accented") << QString::fromUtf8("café\r\nnaïve Ünïcödé\r\nfin");
        QTest::newRow("CJK") << QString::fromUtf8("漢字テキスト\n第二行の文字\n終");
        QTest::newRow("outside the BMP") << QString::fromUtf8("a😀b\r\n𝄞 clef 😀😀\rend");
        QTest::newRow("every kind together") << QString::fromUtf8("é\r😀\n字\r\nx\r\n\r\n𝄞");
        QTest::newRow("a long line") << QString::fromUtf8("ä漢😀").repeated(3000) + "\r\nz";
    }

    void pages() {
        QFETCH(QString, text);
        box->SetText(text);
        QCOMPARE(testenv::ViewText(*box), text);
        // Lines and positions.
        const QList<qsizetype> starts = testenv::LineStarts(text);
        QCOMPARE(box->LineCount(), starts.size());
        for (qsizetype l = 0; l < starts.size(); ++l)
            QCOMPARE(box->LineIndex(l), starts[l]);
        for (qsizetype p = 0; p <= text.size(); ++p) {
            if (insidePair(text, p)) continue;
            box->SetSelStart(p);
            const bool betweenCrLf = p > 0 && p < text.size() && text[p - 1] == '\r' && text[p] == '\n';
            QCOMPARE(box->SelStart(), betweenCrLf ? p - 1 : p);
            const qsizetype line = std::upper_bound(starts.begin(), starts.end(), p) - starts.begin() - 1;
            QCOMPARE(box->GetLineFromChar(betweenCrLf ? p - 1 : p), line);
        }
        // A selection ending inside a surrogate pair ends before it.
        box->Select(1, text.size() - 2);
        const qsizetype selEnd = insidePair(text, text.size() - 1) ? text.size() - 2 : text.size() - 1;
        QCOMPARE(box->SelText(), text.mid(1, selEnd - 1));
        // A colour for each character (a pair of surrogates is one): the model and the view agree.
        std::vector<RichTextBox::ColorRun> runs;
        for (qsizetype p = 0; p < text.size() && p < 600; ++p) {
            if (insidePair(text, p)) continue;
            const qsizetype len = (p + 1 < text.size() && text[p].isHighSurrogate()) ? 2 : 1;
            if (!runs.empty() && runs.back().start + runs.back().length > p) continue;
            runs.push_back(
                {p, len, OleColor(0x101010 * (runs.size() % 15) + 0x000080), runs.size() % 3 == 0});
        }
        box->ApplyColorRuns(runs, true);
        for (const RichTextBox::ColorRun& r : runs) {
            if (text[r.start] == '\r' || text[r.start] == '\n') continue;
            QCOMPARE(box->ColorAt(r.start), r.color);
            QCOMPARE(testenv::ViewColorAt(*box, r.start), r.color);
        }
        // Typing at the end of each line lands there, with the colour before it.
        for (qsizetype l = starts.size() - 1; l >= 0; --l) {
            const qsizetype end = l + 1 < starts.size() ? starts[l + 1] : box->Text().size();
            qsizetype at = end;
            while (at > starts[l] && (box->Text()[at - 1] == '\r' || box->Text()[at - 1] == '\n'))
                --at;
            box->SetSelStart(at);
            QTest::keyClicks(box->view(), QString::fromUtf8("ß"));
            QCOMPARE(box->Text().mid(at, 1), QString::fromUtf8("ß"));
            QCOMPARE(box->SelStart(), at + 1);
            if (at > starts[l] && !insidePair(box->Text(), at - 1))
                QCOMPARE(testenv::ViewColorAt(*box, at), box->ColorAt(at - 1));
        }
        QCOMPARE(testenv::ViewText(*box), box->Text());
        // Undo takes every key back.
        while (box->CanUndo())
            box->Undo();
        QCOMPARE(box->Text(), text);
        QCOMPARE(testenv::ViewText(*box), text);
    }

    void charactersTheViewCannotCountKeepPositions_data() {
        // Noncharacters, which the view counts a position a byte, and halves of surrogate pairs, which
        // have no UTF-8: each keeps one position (two past the first plane) in the view as in the text.
        QTest::addColumn<QString>("odd");
        const auto ucs4 = [](char32_t c) { return QString::fromUcs4(&c, 1); };
        QTest::newRow("U+FFFE") << ucs4(0xFFFE);
        QTest::newRow("U+FFFF") << ucs4(0xFFFF);
        QTest::newRow("U+FDD0") << ucs4(0xFDD0);
        QTest::newRow("U+FDEF") << ucs4(0xFDEF);
        QTest::newRow("U+1FFFE") << ucs4(0x1FFFE);
        QTest::newRow("U+10FFFF") << ucs4(0x10FFFF);
        QTest::newRow("a lone high surrogate") << QString(QChar(0xD83D));
        QTest::newRow("a lone low surrogate") << QString(QChar(0xDE00));
        QTest::newRow("halves in the wrong order") << QString(QChar(0xDE00)) + QChar(0xD83D);
    }
    void charactersTheViewCannotCountKeepPositions() {
        QFETCH(QString, odd);
        // At a line's start and end, after a character outside the BMP and as the last of the page.
        const QString page = QStringLiteral("a") + odd + QStringLiteral("b\r\n") + odd +
                             QString::fromUtf8("\n😀") + odd + QStringLiteral("c\r") + odd;
        box->SetText(page);
        QCOMPARE(box->Text(), page);
        QCOMPARE(testenv::Disagreement(*box), QString());
        // Each character its own colour: the view draws each where the model has it.
        std::vector<RichTextBox::ColorRun> runs;
        for (qsizetype p = 0; p < page.size(); ++p)
            runs.push_back({p, 1, OleColor(0x010203 * (p + 1))});
        box->ApplyColorRuns(runs, true);
        for (qsizetype p = 0; p < page.size(); ++p) {
            if (page[p] == '\r' || page[p] == '\n' || page[p].isSurrogate()) continue;
            QCOMPARE(testenv::ViewColorAt(*box, p), box->ColorAt(p));
        }
        // Written by code, typed and deleted in the view, taken back: the view follows each.
        box->SetSelStart(page.size());
        box->SetSelText(odd + QStringLiteral("d") + odd);
        QCOMPARE(testenv::Disagreement(*box), QString());
        box->SetSelStart(1);
        QTest::keyClicks(box->view(), QStringLiteral("xy"));
        QTest::keyClick(box->view(), Qt::Key_Delete);
        const qsizetype next = insidePair(page, 2) ? 3 : 2; // after the character deleted
        QCOMPARE(box->Text().left(4), QStringLiteral("axy") + page[next]);
        QCOMPARE(testenv::Disagreement(*box), QString());
        QTest::keyClick(box->view(), Qt::Key_End);
        QTest::keyClick(box->view(), Qt::Key_Backspace);
        QCOMPARE(testenv::Disagreement(*box), QString());
        while (box->CanUndo())
            box->Undo();
        QCOMPARE(box->Text(), page);
        QCOMPARE(testenv::Disagreement(*box), QString());
        // Written by an input method: it stands in the text as in the view.
        box->SetSelStart(0);
        QInputMethodEvent composed;
        composed.setCommitString(odd);
        QApplication::sendEvent(box->view(), &composed);
        QCOMPARE(box->Text().left(odd.size() + 1), testenv::ShownText(odd) + QStringLiteral("a"));
        QCOMPARE(testenv::Disagreement(*box), QString());
        box->SetText(page);
        // Every character written over at once.
        std::vector<RichTextBox::Stretch> each;
        for (qsizetype p = page.indexOf(odd); p >= 0; p = page.indexOf(odd, p + odd.size()))
            each.push_back({p, odd.size()});
        box->SetTextReplacing(each, QStringLiteral("-") + odd);
        QCOMPARE(box->Text(), QString(page).replace(odd, QStringLiteral("-") + odd));
        QCOMPARE(testenv::Disagreement(*box), QString());
    }

    // A character the page cannot show is drawn the same whatever it is: a noncharacter of any plane, half
    // a surrogate pair and U+FFFD itself each look like U+FFFF.
    void charactersTheViewCannotHoldLookAlike_data() {
        QTest::addColumn<QString>("odd");
        const auto ucs4 = [](char32_t c) { return QString::fromUcs4(&c, 1); };
        QTest::newRow("U+10FFFF") << ucs4(0x10FFFF);
        QTest::newRow("U+10FFFE") << ucs4(0x10FFFE);
        QTest::newRow("U+1FFFF") << ucs4(0x1FFFF);
        QTest::newRow("U+FFFFE") << ucs4(0xFFFFE);
        QTest::newRow("U+FFFE") << ucs4(0xFFFE);
        QTest::newRow("U+FDD0") << ucs4(0xFDD0);
        QTest::newRow("a lone high surrogate") << QString(QChar(0xD83D));
        QTest::newRow("U+FFFD") << ucs4(0xFFFD);
    }
    void charactersTheViewCannotHoldLookAlike() {
        QFETCH(QString, odd);
        const auto drawn = [this](const QString& c) {
            box->SetText(QStringLiteral("a") + c + QStringLiteral("b\r\n") + c);
            box->SetSelStart(0);
            QApplication::processEvents();
            return box->view()->viewport()->grab().toImage();
        };
        const QImage plain = drawn(QStringLiteral("x"));
        const QImage usual = drawn(QString(QChar(0xFFFF)));
        QVERIFY(usual != plain);
        const QImage shown = drawn(odd);
        const QRect apart = testenv::DifferingArea(shown, usual);
        QVERIFY2(apart.isNull(), qPrintable(QStringLiteral("drawn apart at %1,%2 (%3 x %4)")
                                                .arg(apart.x())
                                                .arg(apart.y())
                                                .arg(apart.width())
                                                .arg(apart.height())));
    }

    void writesThatPartOrJoinSurrogatePairs_data() {
        // A write may leave half of a pair alone, or bring two lone halves together: the view never
        // takes half a character, and holds the pair or the lone halves as the model does.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<qsizetype>>("stretches"); // start, length, start, length...
        QTest::addColumn<QString>("with");
        const QString smile = QString::fromUtf8("😀"), high(QChar(0xD83D)), low(QChar(0xDE00));
        const QString page =
            QStringLiteral("a") + smile + QStringLiteral("b") + smile + QStringLiteral("\r\nc");
        QTest::newRow("the first half") << page << QList<qsizetype>{1, 1} << QStringLiteral("X");
        QTest::newRow("the second half") << page << QList<qsizetype>{2, 1} << QStringLiteral("X");
        QTest::newRow("between the halves") << page << QList<qsizetype>{2, 0} << QStringLiteral("X");
        QTest::newRow("both halves, one after the other")
            << page << QList<qsizetype>{1, 1, 2, 1} << QStringLiteral("XY");
        QTest::newRow("a half of each pair") << page << QList<qsizetype>{2, 2, 5, 1} << QString();
        QTest::newRow("the halves taken away") << page << QList<qsizetype>{1, 1, 5, 1} << QString();
        QTest::newRow("a half written in place of its own") << page << QList<qsizetype>{1, 1} << high;
        QTest::newRow("a half joining a lone half")
            << QStringLiteral("a") + high + QStringLiteral("b") << QList<qsizetype>{2, 1} << low;
        QTest::newRow("what parts two lone halves taken away")
            << QStringLiteral("a") + high + QStringLiteral("bc") + low + QStringLiteral("d")
            << QList<qsizetype>{2, 2} << QString();
        QTest::newRow("lone halves joined by every write")
            << QStringLiteral("x") + low + QStringLiteral("-") + high + QStringLiteral("-") + low
            << QList<qsizetype>{2, 1, 4, 1} << QString();
        QTest::newRow("halves written on both sides of a pair")
            << QStringLiteral("x") + smile + QStringLiteral("y") << QList<qsizetype>{1, 0, 3, 0}
            << low + high;
    }
    void writesThatPartOrJoinSurrogatePairs() {
        QFETCH(QString, text);
        QFETCH(QList<qsizetype>, stretches);
        QFETCH(QString, with);
        std::vector<RichTextBox::Stretch> each;
        QString expected = text;
        for (qsizetype i = stretches.size() - 2; i >= 0; i -= 2) {
            each.insert(each.begin(), {stretches[i], stretches[i + 1]});
            expected.replace(stretches[i], stretches[i + 1], with);
        }
        // All at once, as Replace All writes.
        box->SetText(text);
        box->SetTextReplacing(each, with);
        QCOMPARE(box->Text(), expected);
        QCOMPARE(testenv::Disagreement(*box), QString());
        // One at a time, as a writer writes over a selection (from the last on: the positions hold).
        box->SetText(text);
        for (auto it = each.rbegin(); it != each.rend(); ++it) {
            box->SetTextReplacing({*it}, with);
            QCOMPARE(testenv::Disagreement(*box), QString());
        }
        QCOMPARE(box->Text(), expected);
        // Whole characters selected around each and written over, then taken back.
        box->SetText(text);
        for (auto it = each.rbegin(); it != each.rend(); ++it) {
            const QString& t = box->Text();
            const qsizetype start = it->start, end = start + it->length;
            const qsizetype a = insidePair(t, start) ? start - 1 : start,
                            b = insidePair(t, end) ? end + 1 : end;
            box->Select(a, b - a);
            QCOMPARE(box->SelLength(), b - a);
            box->SetSelText(t.mid(a, start - a) + with + t.mid(end, b - end));
            QCOMPARE(testenv::Disagreement(*box), QString());
        }
        QCOMPARE(box->Text(), expected);
        while (box->CanUndo()) {
            box->Undo();
            QCOMPARE(testenv::Disagreement(*box), QString());
        }
        QCOMPARE(box->Text(), text);
    }

    void halvesJoinedByTheViewsOwnDeletionAreOneCharacter() {
        // The view deletes a word itself (Ctrl+Backspace, Ctrl+Delete): halves of a pair on both sides of
        // it come together, in the view as in the text.
        const QString high(QChar(0xD83D)), low(QChar(0xDE00));
        for (const bool back : {true, false}) {
            box->SetText(QStringLiteral("a ") + high + QStringLiteral("word") + low + QStringLiteral(" z"));
            box->SetSelStart(back ? 7 : 3);
            QTest::keyClick(box->view(), back ? Qt::Key_Backspace : Qt::Key_Delete, Qt::ControlModifier);
            QCoreApplication::processEvents();
            QCOMPARE(box->Text(), QStringLiteral("a ") + high + low + QStringLiteral(" z"));
            QCOMPARE(testenv::Disagreement(*box), QString());
            QTest::keyClicks(box->view(), QStringLiteral("x"));
            QCOMPARE(box->Text(), QStringLiteral("a x") + high + low + QStringLiteral(" z"));
            QCOMPARE(testenv::Disagreement(*box), QString());
        }
    }

    void theTextReadFromTheViewAloneIsExact() {
        // A page read whole is held beside the view only while it is read; once it is let go, every read
        // comes from the view, characters it holds as stand-ins given back as they are, before and after
        // edits.
        const QString page = QStringLiteral("a\r\nb") + QChar(0xD83D) + QStringLiteral("c\n") +
                             QChar(0xFFFE) + QString::fromUcs4(U"\U0001FFFF") + QStringLiteral("d\re") +
                             QChar(0xDE00);
        box->SetText(page);
        QVERIFY(box->TextHeld());
        QVERIFY(QTest::qWaitFor([this] { return !box->TextHeld(); }, 10000));
        QCOMPARE(box->TextRange(0, -1), page);
        QCOMPARE(box->TextRange(7, 2), page.mid(7, 2)); // a pair parted at the end
        QCOMPARE(box->TextRange(9, 2), page.mid(9, 2)); // and at the start
        box->Select(3, 7);
        QCOMPARE(box->SelText(), page.mid(3, 7));
        box->SetSelStart(page.size());
        box->SetSelText(QString(QChar(0xFDD0)));
        box->ReleaseText();
        QCOMPARE(box->Text(), page + QChar(0xFDD0));
        box->ReleaseText();
        box->Undo();
        QCOMPARE(box->Text(), page);
        QCOMPARE(testenv::Disagreement(*box), QString());
    }

    void piecesReadFromTheViewAreTheText() {
        // A reader of pieces (what a key typed into a large page reads around the caret) reads from the view
        // what the whole text holds, as far as its searches go, wherever the view's gap stands and whatever
        // the view holds as stand-ins; the whole text is not made for it.
        const QString parts[] = {"<p>",
                                 "%>",
                                 "<%",
                                 "\r\n",
                                 "\n",
                                 "\r",
                                 "a",
                                 "bc ",
                                 QString::fromUtf8("é"),
                                 QString::fromUtf8("漢"),
                                 QString::fromUtf8("😀"),
                                 QString(QChar(0xD83D)),
                                 QString(QChar(0xDE00)),
                                 QString(QChar(0xFFFE))};
        QRandomGenerator random(70);
        QString page;
        while (page.size() < 60000)
            page += parts[random.bounded(int(std::size(parts)))];
        box->SetText(page);
        for (int round = 0; round < 300; ++round) {
            if (round % 50 == 0) {
                // An edit leaves the view's gap where it wrote.
                box->SetSelStart(random.bounded(page.size() + 1));
                page.insert(box->SelStart(), u'x');
                box->SetSelText(QStringLiteral("x"));
                box->ReleaseText();
            }
            const TextPieces whole(page), read(*box);
            const qsizetype n = page.size();
            const qsizetype a = random.bounded(n + 1);
            const qsizetype b = std::min(n, a + random.bounded(round % 3 ? 64 : n));
            QCOMPARE(read.at(a).unicode(), whole.at(a).unicode());
            QCOMPARE(read.Piece(a, b).toString(), whole.Piece(a, b).toString());
            for (const char c : {'%', '>', '<', '\n', '\r'}) {
                QCOMPARE(read.IndexOf(c, a, n), whole.IndexOf(c, a, n));
                QCOMPARE(read.LastIndexOf(c, 0, b), whole.LastIndexOf(c, 0, b));
                QCOMPARE(read.IndexOf(c, a, b), whole.IndexOf(c, a, b));
                QCOMPARE(read.LastIndexOf(c, a, b), whole.LastIndexOf(c, a, b));
            }
            if (round % 10 == 0) {
                // A box that holds its whole text is read there, as from the view.
                box->Text();
                const TextPieces held(*box);
                QVERIFY(held.Whole());
                QCOMPARE(held.Piece(a, b).toString(), whole.Piece(a, b).toString());
                for (const char c : {'%', '\n', '\r'}) {
                    QCOMPARE(held.IndexOf(c, a, n), whole.IndexOf(c, a, n));
                    QCOMPARE(held.LastIndexOf(c, 0, b), whole.LastIndexOf(c, 0, b));
                }
                box->ReleaseText();
            }
        }
        QVERIFY(!box->TextHeld());
        QCOMPARE(box->Text(), page);
    }

    void aZeroWidthNoBreakSpaceTypedIsKept() {
        // U+FEFF typed into the view through an input method (a byte-order mark when it begins a file) is a
        // character like any other: the text holds it where the view does.
        box->SetText(QStringLiteral("ab\r\ncd"));
        box->show();
        box->SetFocus();
        box->SetSelStart(1);
        QInputMethodEvent composed;
        composed.setCommitString(QString(QChar(0xFEFF)));
        QApplication::sendEvent(box->view(), &composed);
        const QString expected = QStringLiteral("a") + QChar(0xFEFF) + QStringLiteral("b\r\ncd");
        QCOMPARE(box->Text(), expected);
        QCOMPARE(testenv::ViewText(*box), expected);
        QCOMPARE(box->SelStart(), 2);
        box->SetSelStart(5);
        box->SetSelText(QStringLiteral("X"));
        QCOMPARE(testenv::ViewText(*box), box->Text());
    }

    void aWideCharacterAfterAnAsciiPageKeepsPositions_data() {
        // The first character of more than one byte may come long after the page: written by the
        // program, typed, composed, read further into a file, or written after an ASCII file was read
        // where a wider page stood. Positions and lines stay exact before it, in it and after it.
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("wide");
        const QString wide = QString::fromUtf8("é漢😀");
        for (const char* way : {"written", "composed", "read from a file", "written after a reload"})
            QTest::newRow(way) << QString::fromLatin1(way) << wide;
        QTest::newRow("typed") << QStringLiteral("typed") << QString::fromUtf8("é"); // a key gives one unit
        QTest::newRow("a lone half, written") << QStringLiteral("written") << QString(QChar(0xD83D));
    }
    void aWideCharacterAfterAnAsciiPageKeepsPositions() {
        QFETCH(QString, way);
        QFETCH(QString, wide);
        const QString line = QStringLiteral("<p>plain text</p>\r\n");
        const QString ascii = line.repeated(5000); // past the first piece a file is read in
        const qsizetype at = ascii.size() - 3 * line.size() + 4;
        QString expected = ascii;
        expected.insert(at, wide);
        QTemporaryDir dir;
        auto load = [&dir, this](const QString& name, const QString& text) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(text.toUtf8());
            f.close();
            box->LoadFile(f.fileName());
        };
        if (way == QLatin1String("read from a file")) {
            load(QStringLiteral("wide.asp"), expected);
        } else {
            if (way == QLatin1String("written after a reload")) {
                load(QStringLiteral("wide.asp"), wide + ascii);
                load(QStringLiteral("plain.asp"), ascii);
            } else {
                box->SetText(ascii);
            }
            box->show();
            box->SetFocus();
            box->SetSelStart(at);
            if (way == QLatin1String("typed")) {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_Eacute, Qt::NoModifier, wide);
                QApplication::sendEvent(box->view(), &press);
            } else if (way == QLatin1String("composed")) {
                QInputMethodEvent composed;
                composed.setCommitString(wide);
                QApplication::sendEvent(box->view(), &composed);
            } else {
                box->SetSelText(wide);
            }
            QCOMPARE(box->SelStart(), at + wide.size());
        }
        QCOMPARE(box->Text(), expected);
        QCOMPARE(testenv::ViewText(*box), testenv::ShownText(expected));
        QList<qsizetype> positions;
        for (qsizetype p = at - 2 * line.size(); p <= expected.size(); ++p)
            positions << p;
        for (qsizetype p = 0; p < at; p += 997)
            positions << p;
        QCOMPARE(testenv::Disagreement(*box, positions), QString());
        const QList<qsizetype> starts = testenv::LineStarts(expected);
        QCOMPARE(box->LineCount(), starts.size());
        for (qsizetype l = starts.size() - 5; l < starts.size(); ++l) {
            QCOMPARE(box->LineIndex(l), starts[l]);
            QCOMPARE(box->GetLineFromChar(starts[l]), l);
        }
        // A line break written after it counts the same.
        box->SetSelStart(expected.size());
        box->SetSelText(QStringLiteral("\r\nend"));
        QCOMPARE(box->LineIndex(starts.size()), expected.size() + 2);
    }

    void filesRoundTrip_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        const QByteArray utf8 = QString::fromUtf8("ça 漢字 😀\r\nzwei\rdrei\n").toUtf8();
        QTest::newRow("UTF-8") << utf8 << QString::fromUtf8(utf8);
        QTest::newRow("UTF-8 with a BOM") << QByteArray("\xEF\xBB\xBF") + utf8 << QString::fromUtf8(utf8);
        QTest::newRow("Windows-1252")
            << QByteArray("caf\xE9\r\n\x80uro") << QString::fromUtf8("café\r\n€uro");
        // A large file is read in pieces: characters of 2, 3 and 4 bytes, and a BOM, lie across the
        // places where the pieces part, at every offset.
        const QString mixed = QString::fromUtf8("é漢😀\uFEFFa\r\n");
        QString large;
        while (large.size() < 300 * 1024)
            large += mixed + QString(large.size() % 7, QLatin1Char('x'));
        QTest::newRow("large UTF-8") << large.toUtf8() << large;
        QTest::newRow("large UTF-8 with a BOM") << QByteArray("\xEF\xBB\xBF") + large.toUtf8() << large;
        // The first piece is 64 KB.
        QTest::newRow("a BOM where the second piece begins")
            << QByteArray(64 * 1024, 'a') + "\xEF\xBB\xBF" + "b"
            << QString(64 * 1024, QLatin1Char('a')) + QChar(0xFEFF) + "b";
        QTest::newRow("a character across the first piece's end")
            << QByteArray(64 * 1024 - 1, 'a') + QString::fromUtf8("😀").toUtf8()
            << QString(64 * 1024 - 1, QLatin1Char('a')) + QString::fromUtf8("😀");
        QTest::newRow("two BOMs") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF") + utf8
                                  << QString(QChar(0xFEFF)) + QString::fromUtf8(utf8);
        // One byte that is not UTF-8, far into the file or as its last: the whole file is Windows-1252.
        const QByteArray ascii = QByteArray("<p>text</p>\r\n").repeated(20000);
        QTest::newRow("large Windows-1252")
            << ascii + "caf\xE9" + ascii << QString::fromLatin1(ascii + "caf\xE9" + ascii);
        QTest::newRow("UTF-8 cut short at the end")
            << ascii + "\xE6\xBC" << QString::fromLatin1(ascii) + QString::fromUtf8("æ¼");
        QTest::newRow("empty") << QByteArray() << QString();
    }
    void filesRoundTrip() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QTemporaryDir dir;
        const QString in = dir.filePath("in.asp"), out = dir.filePath("out.asp");
        QFile f(in);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        box->LoadFile(in);
        QCOMPARE(box->Text(), text);
        QCOMPARE(testenv::ViewText(*box), text);
        box->SaveFile(out);
        QFile o(out);
        QVERIFY(o.open(QIODevice::ReadOnly));
        QCOMPARE(o.readAll(), bytes);
    }

    void aFileThatCannotBeReadIsAnError() {
        // The system opens this file but fails every read of it: an error naming it, not an empty page,
        // and the text stays.
        box->SetText(QStringLiteral("kept"));
        const QString unreadable = QStringLiteral("/proc/self/mem");
        for (const bool whole : {false, true}) {
            try {
                if (whole)
                    vb::FileIO::ReadAll(unreadable);
                else
                    box->LoadFile(unreadable);
                QFAIL("no error");
            } catch (const vb::VbError& e) {
                QCOMPARE(e.Number(), 75);
                QVERIFY2(e.Description().contains(unreadable), qPrintable(e.Description()));
            }
        }
        QCOMPARE(box->Text(), QStringLiteral("kept"));
    }
};

QTEST_MAIN(TestRichTextUnicode)
#include "test_rich_text_unicode.moc"
