// The view's bytes for a text: UTF-8 for every character the view can hold, U+FFFD (U+nFFFD past the
// first plane) for halves of pairs and noncharacters; and their count, for any stretch of a text, the
// same as the bytes written for it. Runs of ASCII of every length before, between and after wider
// characters, as a page's text has them; and the text's UTF-8 made back from its bytes.
#include "platform/ViewUtf8.h"

#include <QtTest>

using namespace vb;

class TestViewUtf8 : public QObject {
    Q_OBJECT
private slots:
    void bytesAndTheirCount_data() {
        QTest::addColumn<QString>("wide");     // what stands between the runs of ASCII
        QTest::addColumn<QByteArray>("bytes"); // its bytes in the view
        QTest::newRow("two bytes") << QStringLiteral("\u00e9") << QByteArray("\xc3\xa9");
        QTest::newRow("three bytes") << QStringLiteral("\u20ac") << QByteArray("\xe2\x82\xac");
        QTest::newRow("four bytes") << QStringLiteral("\U0001F600") << QByteArray("\xf0\x9f\x98\x80");
        QTest::newRow("DEL and U+0080") << QStringLiteral("\u007f\u0080") << QByteArray("\x7f\xc2\x80");
        QTest::newRow("half a pair, first") << QString(QChar(0xD83D)) << QByteArray("\xef\xbf\xbd");
        QTest::newRow("half a pair, second") << QString(QChar(0xDE00)) << QByteArray("\xef\xbf\xbd");
        QTest::newRow("noncharacter") << QStringLiteral("\uFFFE") << QByteArray("\xef\xbf\xbd");
        QTest::newRow("noncharacter past the first plane")
            << QString::fromUcs4(U"\U0001FFFF") << QByteArray("\xf0\x9f\xbf\xbd");
        QTest::newRow("line breaks") << QStringLiteral("\r\n") << QByteArray("\r\n");
        QTest::newRow("U+FFFD itself") << QStringLiteral("\uFFFD") << QByteArray("\xef\xbf\xbd");
        QTest::newRow("second half of a pair, then a noncharacter")
            << (QString(QChar(0xDE00)) + QChar(0xFDEF)) << QByteArray("\xef\xbf\xbd\xef\xbf\xbd");
        QTest::newRow("noncharacter, then half a pair")
            << (QStringLiteral("\uFDD0") + QChar(0xD800)) << QByteArray("\xef\xbf\xbd\xef\xbf\xbd");
    }
    void bytesAndTheirCount() {
        QFETCH(QString, wide);
        QFETCH(QByteArray, bytes);
        for (int before = 0; before <= 9; ++before) {
            for (int after = 0; after <= 9; ++after) {
                const QString ascii = QStringLiteral("abcdefghi");
                const QString text = ascii.left(before) + wide + ascii.left(after) + wide;
                const QByteArray expected =
                    ascii.left(before).toLatin1() + bytes + ascii.left(after).toLatin1() + bytes;
                QCOMPARE(ViewUtf8::Encode(text), expected);
                QCOMPARE(ViewUtf8::Length(text, 0, text.size()), expected.size());
                // The bytes and their stand-ins give back the text's own UTF-8.
                QCOMPARE(ViewUtf8::Utf8Of({expected, ViewUtf8::StandInsOf(text)}), text.toUtf8());
                // Any stretch that parts no pair counts the bytes written for it.
                for (qsizetype from = 0; from <= text.size(); ++from) {
                    for (qsizetype to = from; to <= text.size(); ++to) {
                        const auto parts = [&text](qsizetype p) {
                            return p > 0 && p < text.size() && text[p - 1].isHighSurrogate() &&
                                   text[p].isLowSurrogate();
                        };
                        if (parts(from) || parts(to)) continue;
                        QCOMPARE(ViewUtf8::Length(text, from, to),
                                 ViewUtf8::Encode(QStringView(text).sliced(from, to - from)).size());
                    }
                }
            }
        }
        // Runs of ASCII about as long as the steps that take eight or sixteen units at once.
        const QString ascii = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMN");
        for (const int before : {7, 8, 15, 16, 17, 23, 24, 25, 31, 32, 33, 48}) {
            for (const int after : {0, 1, 8, 9, 16, 17, 24, 40}) {
                const QString text = ascii.left(before) + wide + ascii.left(after) + wide + ascii.left(after);
                const QByteArray expected = ascii.left(before).toLatin1() + bytes +
                                            ascii.left(after).toLatin1() + bytes +
                                            ascii.left(after).toLatin1();
                QCOMPARE(ViewUtf8::Encode(text), expected);
                QCOMPARE(ViewUtf8::Length(text, 0, text.size()), expected.size());
            }
        }
    }

    // A text in pieces, cut anywhere (between the halves of a pair too, and into empty pieces), gives the
    // bytes and stand-ins of the text whole.
    void joinedPieces() {
        const QString text = QStringLiteral("ab\u00e9") + QString::fromUcs4(U"\U0001F600") + QChar(0xD83D) +
                             QStringLiteral("x\uFFFE") + QString::fromUcs4(U"\U0001FFFF") + QChar(0xDE00) +
                             QStringLiteral("\r\n\u20acyz");
        const QByteArray bytes = ViewUtf8::Encode(text);
        const std::vector<ViewUtf8::StandIn> standIns = ViewUtf8::StandInsOf(text);
        const auto described = [](const std::vector<ViewUtf8::StandIn>& list) {
            QStringList out;
            for (const ViewUtf8::StandIn& s : list)
                out << QStringLiteral("%1:%2").arg(s.byte).arg(quint32(s.value), 0, 16);
            return out.join(u' ');
        };
        for (qsizetype a = 0; a <= text.size(); ++a) {
            for (qsizetype b = a; b <= text.size(); ++b) {
                const QStringView whole(text);
                const ViewUtf8::Text joined = ViewUtf8::EncodeJoined(
                    {whole.first(a), whole.sliced(a, b - a), QStringView(), whole.sliced(b)});
                QVERIFY2(joined.bytes == bytes, qPrintable(QStringLiteral("cut at %1 and %2").arg(a).arg(b)));
                QCOMPARE(described(joined.standIns), described(standIns));
            }
        }
    }

    // A line's bytes from any place in it to its break, the break found past runs of ASCII longer than
    // the counts look at in one step, past wide characters and past controls that break no line.
    void lineLengths_data() {
        QTest::addColumn<QString>("text");
        const QString ascii = QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyz");
        QTest::newRow("CR LF lines") << QStringLiteral("abc\r\n") + ascii + QStringLiteral("\r\n\r\nx");
        QTest::newRow("LF and lone CR breaks") << ascii + QStringLiteral("\nshort\r") + ascii;
        QTest::newRow("controls that break no line")
            << QStringLiteral("\tkey\v=\f\x01") + ascii + QStringLiteral("\x0e\x1f\r\n\t");
        QTest::newRow("wide characters after long ASCII")
            << ascii + QStringLiteral("\u00e9\u20ac\U0001F600") + QChar(0xDE00) + ascii +
                   QStringLiteral("\u2028\n") + QChar(0xD83D);
        QTest::newRow("no break at the end") << ascii + ascii;
        QTest::newRow("empty") << QString();
    }
    void lineLengths() {
        QFETCH(QString, text);
        for (qsizetype from = 0; from <= text.size(); ++from) {
            if (from > 0 && from < text.size() && text[from - 1].isHighSurrogate() &&
                text[from].isLowSurrogate())
                continue;
            qsizetype lineEnd = from;
            while (lineEnd < text.size() && text[lineEnd] != u'\r' && text[lineEnd] != u'\n')
                ++lineEnd;
            const qsizetype bytes = ViewUtf8::Encode(QStringView(text).sliced(from, lineEnd - from)).size();
            QCOMPARE(ViewUtf8::Length(text, from, lineEnd), bytes);
            qsizetype end = -1;
            QCOMPARE(ViewUtf8::LineLength(text, from, &end), bytes);
            QCOMPARE(end, lineEnd);
        }
    }
};

QTEST_GUILESS_MAIN(TestViewUtf8)
#include "test_view_utf8.moc"
