// Edits the view carries out itself, and writes around lone line breaks: Scintilla's own word and line
// deletions near the end of a page that scrolls (the view asks for styles while it deletes), and text
// between a lone CR and a lone LF written over (the view parts and joins them as it removes and inserts);
// after each, the model and the view hold the same text, lines and positions. And the stamp a loaded
// file keeps is that of the bytes read, and a large loaded page takes all that is written into the room it
// keeps for edits.
#include "platform/Clipboard.h"
#include "platform/RichTextBox.h"
#include "support/RichTextViewChecks.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QtTest>

using namespace vb;
using Stretches = std::vector<RichTextBox::Stretch>;

namespace {

// Model and view agree: the same text, the same first position of every line, positions both ways.
void verifyInStep(const RichTextBox& box) {
    const QString text = box.Text();
    QCOMPARE(testenv::ViewText(box), text);
    const QList<qsizetype> starts = testenv::ModelLineStarts(text);
    QCOMPARE(box.LineCount(), starts.size());
    for (qsizetype line = 0; line < starts.size(); ++line)
        QCOMPARE(box.LineIndex(line), starts[line]);
    for (qsizetype p = 0; p <= text.size(); ++p) {
        if (p > 0 && p < text.size() && text[p - 1].isHighSurrogate() && text[p].isLowSurrogate()) continue;
        if (p > 0 && p < text.size() && text[p - 1] == QLatin1Char('\r') && text[p] == QLatin1Char('\n'))
            continue;
        QCOMPARE(box.ToModel(box.ToView(p)), p);
    }
}

} // namespace

class TestRichTextViewEdits : public QObject {
    Q_OBJECT
    RichTextBox* box = nullptr;

private slots:
    void initTestCase() { testenv::Init(); }
    void init() {
        testenv::ResetCase();
        box = testenv::ShownBox(300, 160); // a page of 41 lines scrolls
        QVERIFY(QTest::qWaitForWindowExposed(box));
    }
    void cleanup() { delete box; }

    // Near the end of a page whose last line holds a character outside the BMP; the page coloured, so
    // that the view has styles to ask for.
    void theViewsOwnDeletions_data() {
        QTest::addColumn<QKeyCombination>("key");
        QTest::addColumn<QString>("tail"); // how the page ends then
        QTest::newRow("Ctrl+Backspace")
            << QKeyCombination(Qt::ControlModifier, Qt::Key_Backspace) << "<p>fin</p>😀\"z";
        QTest::newRow("Ctrl+Delete") << QKeyCombination(Qt::ControlModifier, Qt::Key_Delete)
                                     << "<p>fin</p>\r\n z";
        QTest::newRow("Ctrl+Shift+Backspace")
            << QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Backspace)
            << "<p>fin</p>\r\n😀\"z";
        QTest::newRow("Ctrl+Shift+Delete")
            << QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Delete) << "<p>fin</p>\r\n ";
    }
    void theViewsOwnDeletions() {
        QFETCH(QKeyCombination, key);
        QFETCH(QString, tail);
        const QString head = QStringLiteral("<p>ligne</p>\r\n").repeated(40);
        const QString page = head + QStringLiteral("<p>fin</p>\r\n 😀\"z");
        box->SetText(page);
        std::vector<RichTextBox::ColorRun> runs;
        for (qsizetype at = 0; at < page.size(); at += 14)
            runs.push_back({at, 3, 0xFF0000, at % 28 == 0});
        box->ApplyColorRuns(runs, true);
        QTest::keyClick(box->view(), Qt::Key_End, Qt::ControlModifier);
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(box->view(), Qt::Key_Left);
        QTest::keyClick(box->view(), key.key(), key.keyboardModifiers());
        QCoreApplication::processEvents();
        QCOMPARE(box->Text().mid(head.size()), tail);
        QVERIFY(box->Text().startsWith(head));
        verifyInStep(*box);
        // The colours before the deletion stay where they were.
        QCOMPARE(box->ColorAt(14), OleColor(0xFF0000));
        QCOMPARE(testenv::ViewColorAt(*box, 14 * 39), OleColor(0xFF0000));
        box->Undo();
        QCOMPARE(box->Text(), page);
        verifyInStep(*box);
    }

    // Text between a lone CR and a lone LF written over, by each way of writing.
    void writingBetweenLoneBreaks_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("written");
        QTest::newRow("SetSelText") << "a\rXY\nb" << 2 << 2 << "SetSelText"
                                    << "a\rx\nb";
        QTest::newRow("typed over") << "one\n\rtwo\n\rthree\n\rfour" << 5 << 3 << "type"
                                    << "one\n\rx\n\rthree\n\rfour";
        QTest::newRow("pasted over") << "a\rXY\nb\r\nc" << 2 << 2 << "paste"
                                     << "a\rx\nb\r\nc";
        QTest::newRow("Replace All") << "a\rXY\nb\rXY\nc\r\n\r\n\r\n\r\n"
                                     << 2 << 2 << "replace all"
                                     << "a\rx\nb\rx\nc\r\n\r\n\r\n\r\n";
        QTest::newRow("a line break written") << "a\rXY\nb" << 2 << 2 << "SetSelText break"
                                              << "a\r\r\n\nb";
    }
    void writingBetweenLoneBreaks() {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QString, how);
        QFETCH(QString, written);
        box->SetText(text);
        box->Select(start, length);
        if (how == QLatin1String("SetSelText")) {
            box->SetSelText(QStringLiteral("x"));
        } else if (how == QLatin1String("SetSelText break")) {
            box->SetSelText(QStringLiteral("\r\n"));
        } else if (how == QLatin1String("type")) {
            QTest::keyClick(box->view(), 'x');
        } else if (how == QLatin1String("paste")) {
            Clipboard::SetText(QStringLiteral("x"));
            box->Paste();
        } else {
            Stretches hits;
            for (qsizetype at = text.indexOf("XY"); at >= 0; at = text.indexOf("XY", at + 2))
                hits.push_back({at, 2});
            box->SetTextReplacing(hits, QStringLiteral("x"));
        }
        QCOMPARE(box->Text(), written);
        verifyInStep(*box);
        // What is typed next lands where the model says the caret is.
        box->SetSelStart(written.size());
        QTest::keyClick(box->view(), '!');
        QCOMPARE(box->Text(), written + "!");
        verifyInStep(*box);
    }

    // A key's text as the keyboard gives it: whole characters reach the page, however many UTF-16 units
    // they take; a key whose text is a control character or half of a pair types nothing.
    void typedCharacters_data() {
        QTest::addColumn<QString>("keyText");
        QTest::addColumn<QString>("typed");
        QTest::newRow("emoji") << "😀"
                               << "😀";
        QTest::newRow("emoji with a skin tone") << "👍🏽"
                                                << "👍🏽";
        QTest::newRow("joined emoji") << "👩\u200D💻"
                                      << "👩\u200D💻";
        QTest::newRow("ideograph beyond the BMP") << "𠀋"
                                                  << "𠀋";
        QTest::newRow("combining mark") << "\u0301"
                                        << "\u0301";
        QTest::newRow("letter and mark") << "e\u0301"
                                         << "e\u0301";
        QTest::newRow("control character") << "\u0007"
                                           << "";
        QTest::newRow("half of a pair") << QString(QChar(0xD83D)) << "";
    }
    void typedCharacters() {
        QFETCH(QString, keyText);
        QFETCH(QString, typed);
        box->SetText(QStringLiteral("<p></p>\r\n"));
        box->SetSelStart(3);
        // Handlers that take no key, as an editor window has (such a key has no key code of its own).
        box->KeyDown = [](int&, int) {};
        box->KeyPress = [](int&) {};
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, keyText);
        QApplication::sendEvent(box->view(), &press);
        QCoreApplication::processEvents();
        QCOMPARE(box->Text(), "<p>" + typed + "</p>\r\n");
        QCOMPARE(box->SelStart(), 3 + typed.size());
        verifyInStep(*box);
    }

    // A large page loaded from its file keeps room for edits past its end: text written there, at the
    // end and into the middle, as much as that room holds and more, is all in the page, and nothing
    // else is.
    void writingIntoALoadedPagesRoom() {
        QString page;
        for (int line = 0; page.size() < 1024 * 1024; ++line)
            page += QStringLiteral("<p>line %1</p>\r\n").arg(line);
        const QString file = testenv::WriteFile(testenv::MakeFolder("room") + "/page.htm", page.toUtf8());
        box->LoadFile(file);
        QCOMPARE(box->Text(), page);
        // The room is a thirty-second of the page: the first write fits in it, the next overflows it.
        const struct {
            qsizetype at, length;
        } writes[] = {{page.size(), 20 * 1024}, {page.size() / 2, 50 * 1024}, {0, 1}};
        for (const auto& w : writes) {
            const QString added(w.length, QLatin1Char('y'));
            box->SetSelStart(w.at);
            box->SetSelText(added);
            page.insert(w.at, added);
            QCOMPARE(box->Text(), page);
        }
        QCOMPARE(box->Text(), page);
        QCOMPARE(testenv::ViewText(*box), page);
    }

    // Another program writes the file just after its bytes were read (here: as the box tells of its new
    // text): the box knows the file is no longer what it holds.
    void aChangeAfterTheReadIsNoticed() {
        const QString file =
            testenv::WriteFile(testenv::MakeFolder("stamp") + "/page.htm", "<p>first</p>\r\n");
        bool appended = false;
        box->Change = [&] {
            if (appended) return;
            appended = true;
            QFile f(file);
            QVERIFY(f.open(QIODevice::Append));
            f.write(QByteArray(100, 'x'));
        };
        box->LoadFile(file);
        QVERIFY(appended);
        QCOMPARE(box->Text(), QString("<p>first</p>\r\n"));
        QVERIFY(box->ChangedOnDisk(file));
        // Saved, the file is the box's again.
        box->Change = nullptr;
        box->SaveFile(file);
        QVERIFY(!box->ChangedOnDisk(file));
        // Loaded with nothing written meanwhile, the file is as the box read it.
        box->LoadFile(file);
        QVERIFY(!box->ChangedOnDisk(file));
    }
};

QTEST_MAIN(TestRichTextViewEdits)
#include "test_rich_text_view_edits.moc"
