// The tag stripper: the text file's name and bytes, the blank-line thinning and cleaning, and the window
// driven as a user drives it: start with and without a file, Strip HTML, Clean Up Text, Save and Save As,
// closing after an edit, failed strips, the menu states, and the Web Page menu opening it.
#include "editor/clsDocument.h"
#include "editor/frmEdit.h"
#include "platform/Dialogs.h"
#include "platform/FileIO.h"
#include "platform/RichTextBox.h"
#include "platform/Screen.h"
#include "platform/VbStrings.h"
#include "platform/WebBrowser.h"
#include "search/Form1.h"
#include "search/TagStripper.h"
#include "shell/frmMain.h"
#include "support/DialogChecks.h"
#include "support/EditorFixture.h"
#include "support/TestEnv.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QtTest>

using vb::vbCrLf;

namespace {

// The menu's states in the order Work With Text Only, Work With Both, Clean Up Text, Get New File, Strip
// HTML, Save Text File, Exit: "1" on, "0" off.
QString menuStates(const Form1& f) {
    QString states;
    for (const QAction* a :
         {f.mnuTextOnly, f.mnuWork, f.mnuClean, f.mnuBoth, f.mnuStrip, f.mnuSave, f.mnuExit})
        states += a->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    return states;
}

} // namespace

class TestTagStripper : public QObject {
    Q_OBJECT

    QString m_root;

    QString file(const QString& name, const QByteArray& bytes) {
        return testenv::WriteFile(m_root + QLatin1Char('/') + name, bytes);
    }
    QString path(const QString& name) const { return m_root + QLatin1Char('/') + name; }

    // The window as the Web Page menu shows it (the test goes on with it loaded).
    Form1& open(const QString& start) {
        Form1::ShowStripper(start);
        vb::ModalShowsWithoutScript().clear();
        return Form1::instance();
    }

    QList<vb::Dialogs::Shown> saveDialogs() const {
        QList<vb::Dialogs::Shown> out;
        for (const auto& d : vb::Dialogs::Log())
            if (d.kind == QLatin1String("Save")) out << d;
        return out;
    }

private slots:
    void initTestCase() { testenv::Init(); }

    void init() {
        testenv::ResetCase();
        m_root = testenv::MakeFolder(QString::fromLatin1(QTest::currentTestFunction()) + QLatin1Char('-') +
                                     QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_'));
    }

    void cleanup() {
        if (Form1* f = Form1::existing()) {
            f->mbTextChanged = false;
            vb::Unload(f);
        }
        QVERIFY(!Form1::HasInstance());
    }

    void cleanupTestCase() {
        testenv::CloseAllEditors();
        if (frmMain::HasInstance()) QVERIFY(vb::Unload(frmMain::existing()));
    }

    void textPath_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << "/web/index.htm"
                               << "/web/index.TXT";
        QTest::newRow("a dot in a folder stays") << "/My.Site/page.html"
                                                 << "/My.Site/page.TXT";
        QTest::newRow("up to the first dot of the name") << "/web/a.b.htm"
                                                         << "/web/a.TXT";
        QTest::newRow("a name without a dot") << "/web/README"
                                              << "/web/README.TXT";
        QTest::newRow("no folder") << "page.htm"
                                   << "page.TXT";
    }
    void textPath() {
        QFETCH(QString, html);
        QFETCH(QString, text);
        QCOMPARE(TagStripper::TextPathOf(html), text);
    }

    void strip_data() {
        QTest::addColumn<QByteArray>("html");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("tags and an entity")
            << QByteArray("<p>Fish &amp; chips; hot</p>\r\n") << QByteArray("Fish  chips hot\r\n");
        QTest::newRow("a stray > and ; are dropped")
            << QByteArray("a > b; c\r\n") << QByteArray("a  b c\r\n");
        QTest::newRow("a lone & runs to the next ; across lines")
            << QByteArray("salt & pepper\r\nmore; end\r\n") << QByteArray("salt \r\n end\r\n");
        QTest::newRow("script text stays")
            << QByteArray("<script>\r\nx = 1\r\n</script>\r\n") << QByteArray("\r\nx = 1\r\n\r\n");
        QTest::newRow("a tag over two lines")
            << QByteArray("one <a\r\nhref=x>two\r\n") << QByteArray("one \r\ntwo\r\n");
        QTest::newRow("lone CR lines, a lone LF is a character")
            << QByteArray("a<b>\rc\nd\r") << QByteArray("a\r\nc\nd\r\n");
        QTest::newRow("a last line without its end")
            << QByteArray("<i>x</i>\r\ny") << QByteArray("x\r\ny\r\n");
        QTest::newRow("LF lines stay LF lines") << QByteArray("<b>a</b>\n\nb\n") << QByteArray("a\n\nb\n");
        QTest::newRow("empty file") << QByteArray() << QByteArray();
        QTest::newRow("bytes beyond ASCII kept")
            << QByteArray("<b>caf\xe9</b> \xc3\xa9\r\n") << QByteArray("caf\xe9 \xc3\xa9\r\n");
        QTest::newRow("a line of 40000 characters") << "<b>" + QByteArray(40000, 'x') + "</b>\r\n"
                                                    << QByteArray(40000, 'x') + "\r\n";
    }
    void strip() {
        QFETCH(QByteArray, html);
        QFETCH(QByteArray, text);
        QCOMPARE(TagStripper::Strip(html), text);
    }

    void blankLines_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("thinned");
        QTest::addColumn<QString>("cleaned"); // two passes
        const QString b = "\r\n";
        QTest::newRow("two breaks") << "a" + b + b + "z"
                                    << "a" + b + b + "z"
                                    << "a" + b + "z";
        QTest::newRow("three breaks") << "a" + b + b + b + "z"
                                      << "a" + b + "z"
                                      << "a" + b + "z";
        QTest::newRow("four breaks") << "a" + b.repeated(4) + "z"
                                     << "a" + b + b + "z"
                                     << "a" + b + b + "z";
        QTest::newRow("six breaks") << "a" + b.repeated(6) + "z"
                                    << "a" + b + b + "z"
                                    << "a" + b.repeated(3) + "z";
        QTest::newRow("no pair") << "a" + b + "z"
                                 << "a" + b + "z"
                                 << "a" + b + "z";
        QTest::newRow("LF text") << "a\n\n\n\nz"
                                 << "a\n\nz"
                                 << "a\n\nz";
    }
    void blankLines() {
        QFETCH(QString, text);
        QFETCH(QString, thinned);
        QFETCH(QString, cleaned);
        QCOMPARE(TagStripper::Thin(text), thinned);
        QCOMPARE(TagStripper::CleanPass(TagStripper::CleanPass(text)), cleaned);
    }

    // Without a start file only Get New File and Exit are offered; a start file that cannot be read is the
    // same.
    void startWithoutFile_data() {
        QTest::addColumn<QString>("start");
        QTest::newRow("none") << "";
        QTest::newRow("missing") << "/no/such/page.htm";
    }
    void startWithoutFile() {
        QFETCH(QString, start);
        Form1& f = open(start);
        QCOMPARE(f.Caption(), QStringLiteral("Tamberlin HTML Stripper"));
        QCOMPARE(menuStates(f), QStringLiteral("0001001"));
        QCOMPARE(f.text1->Text(), QString());
        QVERIFY(!f.mbTextChanged);
    }

    // A start file shows in both panes; Strip HTML writes the text file, says so, shows its text thinned
    // and Save writes that text without a dialog.
    void stripAndSave() {
        const QString html =
            file("index.htm", "<html>\r\n<p>Fish &amp; chips</p>\r\n\r\n\r\n\r\n\r\nEnd\r\n");
        Form1& f = open(html);
        QCOMPARE(f.Caption(), "Markbrook Tag Stripper - " + html);
        QCOMPARE(f.text1->Text(), QString::fromLatin1(testenv::ReadFile(html)));
        QTRY_COMPARE_WITH_TIMEOUT(f.wb1->LocationURL(), html, 20000);
        QCOMPARE(menuStates(f), QStringLiteral("1001101"));
        QVERIFY(!f.mbTextChanged);

        f.mnuStrip->trigger();
        const QString text = path("index.TXT");
        const QByteArray written = "\r\nFish  chips\r\n\r\n\r\n\r\n\r\nEnd\r\n";
        QCOMPARE(testenv::ReadFile(text), written);
        QVERIFY(testenv::ShowedOneMessageBox("File Saved as " + text, "Webrix", vb::vbOKOnly));
        QCOMPARE(f.text1->Text(), QStringLiteral("\r\nFish  chips\r\n\r\n\r\nEnd\r\n"));
        QCOMPARE(f.text1->FileName, text);
        QCOMPARE(menuStates(f), QStringLiteral("1011011"));
        QVERIFY(!f.mbTextChanged);
        QCOMPARE(testenv::ReadFile(html).left(6), QByteArray("<html>"));

        f.mnuSave->trigger();
        QVERIFY(saveDialogs().isEmpty());
        QCOMPARE(testenv::ReadFile(text), QByteArray("\r\nFish  chips\r\n\r\n\r\nEnd\r\n"));
    }

    // Clean Up Text: two passes, "Finished!", the text marked changed; Save then asks for a name,
    // proposing the text file, and writes there.
    void cleanUpThenSave() {
        const QString html = file("page.html", "a\r\n\r\n\r\n\r\nb\r\n\r\nc\r\n");
        Form1& f = open(html);
        f.mnuStrip->trigger();
        QCOMPARE(f.text1->Text(), QStringLiteral("a\r\n\r\nb\r\n\r\nc\r\n"));
        vb::Dialogs::ClearAll();
        f.mnuClean->trigger();
        QCOMPARE(f.text1->Text(), QStringLiteral("a\r\nb\r\nc\r\n"));
        QCOMPARE(f.text1->SelStart(), qsizetype(1));
        QVERIFY(testenv::ShowedOneMessageBox("Finished!", "Webrix", vb::vbOKOnly));
        QVERIFY(f.mbTextChanged);

        const QString chosen = path("chosen.txt");
        vb::Dialogs::QueueAnswer(vb::Dialogs::Answer::Files({chosen}));
        f.mnuSave->trigger();
        const auto dialogs = saveDialogs();
        QCOMPARE(dialogs.size(), qsizetype(1));
        QCOMPARE(dialogs[0].prompt,
                 QStringLiteral(
                     "HTML Files(*.htm;*.html)|*.htm;*.html|Text Files (*.txt)|*.txt|All Files(*.*)|*.*"));
        QCOMPARE(dialogs[0].buttons, vb::cdlOFNOverwritePrompt | vb::cdlOFNPathMustExist);
        QCOMPARE(f.cdlEdit.FilterIndex, 2);
        QCOMPARE(testenv::ReadFile(chosen), QByteArray("a\r\nb\r\nc\r\n"));
        QVERIFY(!f.mbTextChanged);
        // The file chosen is where Save writes from now on.
        f.text1->SetSelStart(0);
        f.text1->SetSelText("x");
        f.mbTextChanged = false;
        f.mnuSave->trigger();
        QCOMPARE(testenv::ReadFile(chosen), QByteArray("xa\r\nb\r\nc\r\n"));
        QCOMPARE(saveDialogs().size(), qsizetype(1));
    }

    // Closing after an edit offers Save As once, proposing the text file; Cancel closes without saving.
    void closeAfterEdit() {
        const QString html = file("page.htm", "<b>x</b>\r\n");
        Form1& f = open(html);
        f.mnuStrip->trigger();
        f.text1->SetSelStart(0);
        f.text1->SetSelText("typed ");
        QVERIFY(f.mbTextChanged);
        vb::Dialogs::QueueAnswer(vb::Dialogs::Answer::Cancel());
        QVERIFY(vb::Unload(&f));
        QVERIFY(!Form1::HasInstance());
        QCOMPARE(saveDialogs().size(), qsizetype(1));
        QCOMPARE(testenv::ReadFile(path("page.TXT")), QByteArray("x\r\n"));
    }

    // A save that cannot be written says nothing, leaves the old file whole and the text marked unsaved.
    void saveFails() {
        const QString html = file("page.htm", "<b>x</b>\r\n");
        Form1& f = open(html);
        f.mnuStrip->trigger();
        vb::Dialogs::ClearAll();
        f.text1->SetSelStart(0);
        f.text1->SetSelText("typed ");
        vb::FileIO::SetFailWritesUnder(m_root);
        vb::Dialogs::QueueAnswer(vb::Dialogs::Answer::Files({path("page.TXT")}));
        f.mnuSave->trigger();
        vb::FileIO::SetFailWritesUnder(QString());
        QVERIFY(vb::Dialogs::MessageBoxes().isEmpty());
        QCOMPARE(testenv::ReadFile(path("page.TXT")), QByteArray("x\r\n"));
        QVERIFY(f.mbTextChanged);
    }

    // A strip that fails says why and keeps the page: the text file of a ".TXT" page would be the page
    // itself, a write may fail, the page may have gone. Save then asks for a name and never writes the page.
    void failedStrip_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("named"); // the file the message names
        QTest::newRow("text file is the page") << "notes.TXT"
                                               << "" << 75 << "notes.TXT";
        QTest::newRow("write fails") << "page.htm"
                                     << "seam" << 75 << "page.TXT";
        QTest::newRow("page gone") << "page.htm"
                                   << "remove" << 53 << "page.htm";
    }
    void failedStrip() {
        QFETCH(QString, name);
        QFETCH(QString, how);
        QFETCH(int, number);
        QFETCH(QString, named);
        const QByteArray page = "<b>keep</b>\r\n";
        const QString html = file(name, page);
        const QString oldText = how == "seam" ? file("page.TXT", "old text\r\n") : QString();
        Form1& f = open(html);
        if (how == "seam") vb::FileIO::SetFailWritesUnder(m_root);
        if (how == "remove") QFile::remove(html);
        f.mnuStrip->trigger();
        vb::FileIO::SetFailWritesUnder(QString());
        const auto boxes = vb::Dialogs::MessageBoxes();
        QCOMPARE(boxes.size(), qsizetype(1));
        QVERIFY2(boxes[0].prompt.startsWith("Error Number : " + QString::number(number) + vbCrLf +
                                            "Description : "),
                 qPrintable(boxes[0].prompt));
        QVERIFY(boxes[0].prompt.contains(path(named)));
        if (how != "remove") QCOMPARE(testenv::ReadFile(html), page);
        if (!oldText.isEmpty()) QCOMPARE(testenv::ReadFile(oldText), QByteArray("old text\r\n"));
        QCOMPARE(f.text1->Text(), QString::fromLatin1(page));

        // Save asks; the page itself is refused as the target, another name takes the text.
        vb::Dialogs::QueueAnswer(vb::Dialogs::Answer::Files({html}));
        f.mnuSave->trigger();
        QCOMPARE(saveDialogs().size(), qsizetype(1));
        if (how != "remove") {
            QCOMPARE(testenv::ReadFile(html), page);
            QCOMPARE(vb::Dialogs::MessageBoxes().last().prompt,
                     "The text is not saved over the HTML file " + html + ": choose another name.");
        }
        const QString other = path("other.txt");
        vb::Dialogs::QueueAnswer(vb::Dialogs::Answer::Files({other}));
        f.mnuSave->trigger();
        QCOMPARE(testenv::ReadFile(other), page);
    }

    // Work With Text Only and Work With Both, and their menu states; a resize while only the text shows
    // turns Strip HTML off.
    void layouts() {
        const QString html = file("page.htm", "<b>x</b>\r\n");
        Form1& f = open(html);
        f.Show();
        f.mnuTextOnly->trigger();
        QVERIFY(!f.wb1->Visible());
        QCOMPARE(f.text1->Left(), 60);
        QCOMPARE(f.text1->Width(), f.ScaleWidth() - 120);
        QCOMPARE(menuStates(f), QStringLiteral("0101101"));
        f.Move(f.Left(), f.Top(), 12000, 7500);
        QTRY_VERIFY(!f.mnuStrip->isEnabled());
        QCOMPARE(f.text1->Width(), f.ScaleWidth() - 120);

        f.mnuWork->trigger();
        QVERIFY(f.wb1->Visible());
        QCOMPARE(menuStates(f), QStringLiteral("1001001"));
        QCOMPARE(f.wb1->Width(), f.Width() / 2 - 300);
        QCOMPARE(f.text1->Left(), vb::PixelsToTwips(vb::TwipsToPixels(f.Width() / 2 - 300 + 200)));
        QCOMPARE(f.text1->Height(), f.Height() - 765);
    }

    // Get New File: the open dialog's filter; the chosen file in both panes; Cancel changes nothing.
    void getNewFile() {
        Form1& f = open(QString());
        vb::Dialogs::QueueAnswer(vb::Dialogs::Answer::Cancel());
        f.mnuBoth->trigger();
        QCOMPARE(f.Caption(), QStringLiteral("Tamberlin HTML Stripper"));
        const QString html = file("new.htm", "<p>new</p>\r\n");
        vb::Dialogs::QueueAnswer(vb::Dialogs::Answer::Files({html}));
        f.mnuBoth->trigger();
        QCOMPARE(vb::Dialogs::Log().last().prompt,
                 QStringLiteral("HTML Files(*.htm;*.html)|*.htm;*.html|Text Files (*.txt)|*.txt|Map Files "
                                "(*.map)|*.map|StyleSheet (*.css)|*.css|All Files(*.*)|*.*"));
        QCOMPARE(f.Caption(), "Webrix Tag Stripper - " + html);
        QCOMPARE(f.text1->Text(), QStringLiteral("<p>new</p>\r\n"));
        QTRY_COMPARE_WITH_TIMEOUT(f.wb1->LocationURL(), html, 20000);
        QCOMPARE(menuStates(f), QStringLiteral("1001101"));
    }

    // The Web Page menu's Strip HTML Tags shows the window modally with the active document's file.
    void webPageMenuOpensIt() {
        frmMain& main = frmMain::instance();
        main.SetFrameHooks();
        const QString html = file("doc.htm", "<b>doc</b>\r\n");
        frmEdit* editor = testenv::OpenEditor("<b>doc</b>");
        editor->txtEdit->FileName = html;
        QString caption;
        vb::QueueModalScript("Form1", [&](vb::Form& f) {
            caption = f.Caption();
            static_cast<Form1&>(f).mnuExit->trigger();
        });
        main.mnuUnderWebPage_Click(6);
        QCOMPARE(caption, "Markbrook Tag Stripper - " + html);
        QVERIFY(!Form1::HasInstance());
        testenv::CloseAllEditors();
    }
};

QTEST_MAIN(TestTagStripper)
#include "test_tag_stripper.moc"
