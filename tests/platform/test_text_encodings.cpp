// Text files in the file layer: UTF-16 by its byte-order mark, read whole or a piece at a time, written
// back byte for byte; a file that only looks like UTF-16 stays Windows-1252; a character an encoding
// cannot hold fails the write with its reason instead of becoming "?", and the old file stays.
#include "platform/FileIO.h"
#include "platform/RichTextBox.h"
#include "platform/VbError.h"
#include "platform/ViewUtf8.h"
#include "support/TestEnv.h"

#include <QtTest>

using vb::FileIO::Encoding;

Q_DECLARE_METATYPE(vb::FileIO::Encoding)

namespace {

QByteArray utf16(const QString& text, bool bigEndian, bool bom = true) {
    return testenv::Utf16Bytes(text, bigEndian, bom);
}

} // namespace

class TestTextEncodings : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { testenv::Init(); }
    void init() { testenv::ResetCase(); }

    // Read whole (Decode) and a piece at a time (ReadText): the same text and encoding; written back in
    // that encoding, the same bytes.
    void readAndWrittenBack_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Encoding>("encoding");
        const QString mixed = QString::fromUtf8("café 漢字 😀\r\nzwei\rdrei\n");
        QTest::newRow("UTF-16 little-endian") << utf16(mixed, false) << mixed << Encoding::Utf16Le;
        QTest::newRow("UTF-16 big-endian") << utf16(mixed, true) << mixed << Encoding::Utf16Be;
        QTest::newRow("UTF-16, nothing but the mark")
            << QByteArray("\xFF\xFE") << QString() << Encoding::Utf16Le;
        QTest::newRow("UTF-16 holding a second mark") << utf16(QString(QChar(0xFEFF)) + "a", false)
                                                      << QString(QChar(0xFEFF)) + "a" << Encoding::Utf16Le;
        // The first piece read is 64 KB: a pair, and a code unit, across the places where pieces part.
        QString large;
        while (large.size() < 200 * 1024)
            large += QString::fromUtf8("😀a漢\r\n") + QString(large.size() % 5, QLatin1Char('x'));
        QTest::newRow("large UTF-16 little-endian") << utf16(large, false) << large << Encoding::Utf16Le;
        QTest::newRow("large UTF-16 big-endian") << utf16(large, true) << large << Encoding::Utf16Be;
        const QString across = QString(32 * 1024 - 2, QLatin1Char('a')) + QString::fromUtf8("😀b");
        QTest::newRow("a pair across the first piece's end")
            << utf16(across, false) << across << Encoding::Utf16Le;
        // Bytes that begin like UTF-16 but are not: Windows-1252, every byte kept.
        QTest::newRow("an odd number of bytes after the mark")
            << QByteArray("\xFF\xFEz\x00q", 5) << QString::fromLatin1("\xFF\xFEz") + QChar(0) + "q"
            << Encoding::Windows1252;
        QTest::newRow("a first half of a pair at the end")
            << utf16(QString("ab") + QChar(0xD83D), false)
            << vb::FileIO::FromWindows1252(utf16(QString("ab") + QChar(0xD83D), false))
            << Encoding::Windows1252;
        QTest::newRow("a second half of a pair alone")
            << utf16(QString("a") + QChar(0xDE00) + "b", true)
            << vb::FileIO::FromWindows1252(utf16(QString("a") + QChar(0xDE00) + "b", true))
            << Encoding::Windows1252;
        const QByteArray halfLate = utf16(QString(40000, QLatin1Char('a')) + QChar(0xDE00), false);
        QTest::newRow("a second half alone, late in a large file")
            << halfLate << vb::FileIO::FromWindows1252(halfLate) << Encoding::Windows1252;
        QTest::newRow("UTF-8 stays UTF-8") << mixed.toUtf8() << mixed << Encoding::Utf8;
        // Windows-1252 found at its first byte that UTF-8 cannot read: early, pieces later, after
        // characters UTF-8 did read, after a UTF-8 mark.
        const QByteArray ascii(150 * 1024, 'a');
        QTest::newRow("Windows-1252 at once")
            << QByteArray("caf\xE9 \x80") << QString::fromUtf8("café €") << Encoding::Windows1252;
        QTest::newRow("Windows-1252 pieces in")
            << ascii + "\xE9\r\n"
            << QString::fromLatin1(ascii) + QString::fromUtf8("é\r\n") << Encoding::Windows1252;
        QTest::newRow("Windows-1252 after what reads as UTF-8")
            << ascii + "\xC3\xA9" + ascii + "\xE9"
            << QString::fromLatin1(ascii) + QString::fromUtf8("Ã©") + QString::fromLatin1(ascii) + "\u00E9"
            << Encoding::Windows1252;
        QTest::newRow("Windows-1252 after a UTF-8 mark")
            << QByteArray("\xEF\xBB\xBF\x61\x62\xE9") << QString::fromUtf8("ï»¿abé") << Encoding::Windows1252;
        // Pairs parted where the pieces read part, characters the editor's view holds as stand-ins.
        const QByteArray crAtEnd = QByteArray(64 * 1024 - 1, 'a') + "\r\nb\r";
        QTest::newRow("a CR LF across the first piece's end")
            << crAtEnd << QString::fromLatin1(crAtEnd) << Encoding::Utf8;
        QTest::newRow("a CR LF across a piece's end, Windows-1252")
            << crAtEnd + "\xE9" << QString::fromLatin1(crAtEnd) + QChar(0xE9) << Encoding::Windows1252;
        const QString crUtf16 = QString(32 * 1024 - 2, QLatin1Char('a')) + "\r\n" + QString::fromUtf8("😀");
        QTest::newRow("a CR LF across a piece's end, UTF-16")
            << utf16(crUtf16, false) << crUtf16 << Encoding::Utf16Le;
        const QString nonCharacters = QString::fromUtf8("a") + QChar(0xFDD0) + "b" + QChar(0xFFFE) +
                                      QString::fromUcs4(U"\U0010FFFF") + "c";
        QTest::newRow("noncharacters in UTF-8") << nonCharacters.toUtf8() << nonCharacters << Encoding::Utf8;
        QTest::newRow("noncharacters in UTF-16")
            << utf16(nonCharacters, true) << nonCharacters << Encoding::Utf16Be;
        QTest::newRow("empty") << QByteArray() << QString() << Encoding::Utf8;
    }
    void readAndWrittenBack() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(Encoding, encoding);
        const vb::FileIO::DecodedText whole = vb::FileIO::Decode(bytes);
        QCOMPARE(whole.text, text);
        QCOMPARE(whole.encoding, encoding);
        const QString file = testenv::WriteFile(testenv::MakeFolder("in") + "/page.asp", bytes);
        const vb::FileIO::DecodedText pieces = vb::FileIO::ReadText(file);
        QCOMPARE(pieces.text, text);
        QCOMPARE(pieces.encoding, encoding);
        QCOMPARE(vb::FileIO::Encode(text, encoding), bytes);
        // Loaded into an editor's box, empty (read straight into its view) or holding a text: the same
        // text, in the view as the view holds that text, saved back byte for byte.
        for (const bool empty : {true, false}) {
            vb::RichTextBox box;
            if (!empty) box.SetText(QStringLiteral("old\r\ntext"));
            box.LoadFile(file);
            QCOMPARE(box.Text(), text);
            QCOMPARE(box.TextLength(), text.size());
            QCOMPARE(box.Encoding(), encoding);
            QCOMPARE(box.ViewBytes().toByteArray(), vb::ViewUtf8::Encode(text));
            QCOMPARE(box.LineBreak(),
                     text.contains(QLatin1Char('\n')) && !text.contains(QLatin1String("\r\n"))
                         ? QStringLiteral("\n")
                     : text.contains(QLatin1Char('\r')) && !text.contains(QLatin1String("\r\n"))
                         ? QStringLiteral("\r")
                         : QStringLiteral("\r\n"));
            QCOMPARE(box.LineCount(), text.count(QLatin1String("\r\n")) + text.count(QLatin1Char('\r')) +
                                          text.count(QLatin1Char('\n')) -
                                          2 * text.count(QLatin1String("\r\n")) + 1);
            QVERIFY(!box.CanUndo());
            const QString saved = testenv::MakeFolder("saved") + "/page.asp";
            box.SaveFile(saved);
            QCOMPARE(testenv::ReadFile(saved), bytes);
        }
    }

    // A character the encoding cannot hold fails the encoding with a description naming the file, the
    // character, its line and the encoding; what it holds is written.
    void unencodableCharacters_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Encoding>("encoding");
        QTest::addColumn<QString>("reason"); // empty: written
        QTest::newRow("an arrow in Windows-1252")
            << QString::fromUtf8("café →") << Encoding::Windows1252
            << QString::fromUtf8("the text holds \"→\" (U+2192) on line 1, which Windows-1252 cannot hold");
        QTest::newRow("an emoji on the third line")
            << QString::fromUtf8("a\r\nb\nc😀") << Encoding::Windows1252
            << QString::fromUtf8("the text holds \"😀\" (U+1F600) on line 3, which Windows-1252 cannot hold");
        QTest::newRow("lone CR lines") << QString::fromUtf8("a\rb\r\rł") << Encoding::Windows1252
                                       << QString::fromUtf8("the text holds \"ł\" (U+0142) on line 4, which "
                                                            "Windows-1252 cannot hold");
        QTest::newRow("half of a pair in UTF-8")
            << QString("ab") + QChar(0xD800) << Encoding::Utf8
            << "the text holds U+D800 on line 1, which UTF-8 cannot hold";
        QTest::newRow("half of a pair in UTF-16")
            << QString(QChar(0xDC00)) << Encoding::Utf16Be
            << "the text holds U+DC00 on line 1, which UTF-16 big-endian cannot hold";
        QTest::newRow("every Windows-1252 character") << vb::FileIO::FromWindows1252([] {
            QByteArray all(256, '\0');
            for (int i = 0; i < 256; ++i)
                all[i] = char(i);
            return all;
        }()) << Encoding::Windows1252 << QString();
    }
    void unencodableCharacters() {
        QFETCH(QString, text);
        QFETCH(Encoding, encoding);
        QFETCH(QString, reason);
        const QString file = testenv::MakeFolder("out") + "/page.asp";
        try {
            const QByteArray bytes = vb::FileIO::Encode(text, encoding, file);
            QVERIFY2(reason.isEmpty(), "written");
            QCOMPARE(vb::FileIO::Decode(bytes).text, text);
        } catch (const vb::VbError& e) {
            QCOMPARE(e.Number(), 75);
            QCOMPARE(e.Description(), file + ": " + reason + "; nothing was written");
        }
    }

    // The editor's text box keeps what it loaded: a page from a Windows-1252 file that now holds a
    // character the encoding lacks fails to save, whoever asks it to, and the file stays whole.
    void aSaveNeverWritesQuestionMarks() {
        vb::RichTextBox box(nullptr);
        const QString file = testenv::WriteFile(testenv::MakeFolder("box") + "/page.asp", "caf\xE9");
        box.LoadFile(file);
        QCOMPARE(box.Encoding(), Encoding::Windows1252);
        box.SetSelStart(4);
        box.SetSelText(QString::fromUtf8(" → ok"));
        try {
            box.SaveFile(file);
            QFAIL("saved");
        } catch (const vb::VbError& e) {
            QCOMPARE(e.Number(), 75);
            QVERIFY2(e.Description().startsWith(file + ": the text holds \"→\""),
                     qPrintable(e.Description()));
        }
        QCOMPARE(testenv::ReadFile(file), QByteArray("caf\xE9"));
        box.SetEncoding(Encoding::Utf8);
        box.SaveFile(file);
        QCOMPARE(testenv::ReadFile(file), QString::fromUtf8("café → ok").toUtf8());
    }
};

QTEST_MAIN(TestTextEncodings)
#include "test_text_encodings.moc"
