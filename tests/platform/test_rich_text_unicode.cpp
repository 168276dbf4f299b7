// Pages beyond ASCII in the rich-text control: accented letters, CJK, characters outside the BMP (two
// UTF-16 positions each) and a byte-order mark keep exact positions, lines, colours, typing and files,
// though the view holds the text in UTF-8.
#include "platform/FileIO.h"
#include "platform/RichTextBox.h"
#include "platform/VbError.h"
#include "support/RichTextViewChecks.h"
#include "support/TestEnv.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace vb;

namespace {
// The first position of each line: CR LF, CR and LF each end one.
QList<qsizetype> lineStarts(const QString& t) {
    QList<qsizetype> starts{0};
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i] == QLatin1Char('\r') && i + 1 < t.size() && t[i + 1] == QLatin1Char('\n')) ++i;
        if (t[i] == QLatin1Char('\r') || t[i] == QLatin1Char('\n')) starts << i + 1;
    }
    return starts;
}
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
        box = new RichTextBox();
        box->resize(600, 400);
        box->show();
        box->SetFocus();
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
        const QList<qsizetype> starts = lineStarts(text);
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
