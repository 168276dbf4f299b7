// The Link Assistant: the opening tag it composes and the anchor names it lists, and the dialog driven as
// a user does (Insert > Link, the boxes, a pick in the address list, Browse, Apply), checked by the text,
// selection and colours it leaves, the clipboard and the messages.
#include "assistants/markup/frmLinks.h"
#include "editor/frmEdit.h"
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "platform/RichTextBox.h"
#include "shell/frmMain.h"
#include "support/DialogChecks.h"
#include "support/EditorFixture.h"
#include "support/MarkedText.h"
#include "support/TestEnv.h"

#include <QtTest>

using namespace vb;
using Kind = frmLinks::Kind;

// Makes the enum a Qt meta type, the form in which a QTest table stores its cells, for the Kind
// columns of openingTag_data and apply_data. The macro specialises a Qt template, so it has to
// stand at global scope, before the unnamed namespace.
Q_DECLARE_METATYPE(frmLinks::Kind)

namespace {

// Insert > Link on the open document; the dialog it shows.
frmLinks& openLinks() {
    // Goes through the main window's command dispatch instead of creating the dialog directly, so
    // the tests that call this helper also exercise the wiring of the menu command.
    frmMain::instance().DispatchCommandTool(QStringLiteral("miLink"));
    // HasInstance() is asked first, so instance() is reached here only when a dialog already
    // exists. qFatal ends the whole run, not just one test: the function returns a reference and
    // has nothing valid to return if the dialog failed to open.
    if (!frmLinks::HasInstance() || !frmLinks::instance().Visible())
        qFatal("the Link Assistant did not open");
    return frmLinks::instance();
}

// Sets the option button that stands for the kind. The switch has no default label, so a compiler
// that warns about unhandled enumerators points here when a Kind is added; without a new case the
// helper would leave the dialog's kind as it was.
void choose(frmLinks& d, Kind kind) {
    switch (kind) {
    case Kind::Http:
        d.opt1->SetValue(true);
        break;
    case Kind::Ftp:
        d.optFTP->SetValue(true);
        break;
    case Kind::NamedAnchor:
        d.opt2->SetValue(true);
        break;
    case Kind::None:
        d.optNone->SetValue(true);
        break;
    }
}

// The shared tail of the expected link texts. A marker in «» gives the colour of the text that
// follows it, up to the next marker, so the closing tag is expected in the colour of the opening
// tag while the link text between them stands under «0».
const QString kLinkEnd = "«F400FF»</A>";

} // namespace

// QTest pairs a slot with the one of the same name ending in _data: the latter fills a table, and
// the former runs once per row, fetching cells by column name. init() and cleanup() run around
// each row, so rows do not depend on one another.
class TestLinkAssistant : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testenv::Init(); }
    void init() { testenv::ResetCase(); }
    // Runs after a failed test as well. Several tests end with the dialog still open, so it is
    // unloaded here before the editor windows it works on are closed.
    void cleanup() {
        frmLinks::UnloadDefault();
        testenv::CloseAllEditors();
    }

    // Rows for the tag composer alone. An empty target or status means that the attribute or the
    // mouse handlers are left out of the tag altogether, not written with an empty value.
    void openingTag_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("tag");
        QTest::newRow("Http with a target") << Kind::Http << "pages/shop.htm"
                                            << ""
                                            << "_blank"
                                            << ""
                                            << "<A HREF=\"Http://pages/shop.htm\" Target=\"_blank\">";
        // The folder counts for the kinds NamedAnchor and None; with Http it is dropped, so
        // "./img/" does not appear in the result.
        QTest::newRow("Http ignores the folder") << Kind::Http << "x.org"
                                                 << "./img/"
                                                 << ""
                                                 << ""
                                                 << "<A HREF=\"Http://x.org\">";
        QTest::newRow("Ftp") << Kind::Ftp << "ftp.example.org/pub"
                             << ""
                             << ""
                             << ""
                             << "<A HREF=\"ftp://ftp.example.org/pub\">";
        QTest::newRow("Http before an address with its own scheme") << Kind::Http << "https://example.org/"
                                                                    << ""
                                                                    << ""
                                                                    << ""
                                                                    << "<A HREF=\"https://example.org/\">";
        QTest::newRow("Ftp before an address with its own scheme") << Kind::Ftp << "ftp://host/pub"
                                                                   << ""
                                                                   << ""
                                                                   << ""
                                                                   << "<A HREF=\"ftp://host/pub\">";
        QTest::newRow("a colon alone is no scheme") << Kind::Http << "host:8080/x"
                                                    << ""
                                                    << ""
                                                    << ""
                                                    << "<A HREF=\"Http://host:8080/x\">";
        // The order of the parts is fixed: "#", then the folder, then the name, so "./" and "End"
        // give "#./End".
        QTest::newRow("Named Anchor with a folder") << Kind::NamedAnchor << "End"
                                                    << "./"
                                                    << "_top"
                                                    << ""
                                                    << "<A HREF=\"#./End\" Target=\"_top\">";
        QTest::newRow("None with a folder") << Kind::None << "logo.htm"
                                            << "./img/"
                                            << ""
                                            << ""
                                            << "<A HREF=\"./img/logo.htm\">";
        QTest::newRow("status text")
            << Kind::None << "a.htm"
            << ""
            << ""
            << "Contact us"
            << "<A HREF=\"a.htm\" onMouseOver=\"window.status='Contact us'; return true\" "
               "onMouseOut=\"window.status=''; return true\">";
        // The status text sits inside a single-quoted script string, so an apostrophe would end
        // that string early. It is written with a backslash before it; the doubled backslash in
        // the expected literal is one character in the tag.
        QTest::newRow("an apostrophe in the status text")
            << Kind::None << "a.htm"
            << ""
            << ""
            << "it's here"
            << "<A HREF=\"a.htm\" onMouseOver=\"window.status='it\\'s here'; return true\" "
               "onMouseOut=\"window.status=''; return true\">";
        // The attributes are delimited by double quotes, so a double quote in a value becomes
        // &quot; in all three places. Inside the script string this leaves the single quotes that
        // delimit the status text untouched.
        QTest::newRow("double quotes in address, target and status")
            << Kind::None << "a\"b.htm"
            << ""
            << "x\"y"
            << "say \"hi\""
            << "<A HREF=\"a&quot;b.htm\" Target=\"x&quot;y\" onMouseOver=\"window.status='say "
               "&quot;hi&quot;'; "
               "return true\" onMouseOut=\"window.status=''; return true\">";
    }
    void openingTag() {
        QFETCH(Kind, kind);
        QFETCH(QString, address);
        QFETCH(QString, folder);
        QFETCH(QString, target);
        QFETCH(QString, status);
        QFETCH(QString, tag);
        // OpeningTag is called on the class with plain values, so these rows need neither a dialog
        // nor an open document.
        QCOMPARE(frmLinks::OpeningTag(kind, address, folder, target, status), tag);
    }

    void anchorNames_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        // The tag and attribute are matched without regard to case, but the names come back
        // spelled as in the document: "top" and "End".
        QTest::newRow("lower and upper case")
            << "<a name=\"top\">Top</a>\r\n<p>x</p>\r\n<A NAME=\"End\">End</A>" << QStringList{"top", "End"};
        // Duplicates are kept and nothing is sorted, so the list follows the order of the text.
        QTest::newRow("repeats kept in order")
            << "<A Name=\"a\"><A Name=\"b\"><A Name=\"a\">" << QStringList{"a", "b", "a"};
        QTest::newRow("no anchors") << "<a href=\"x\">x</a>" << QStringList{};
        QTest::newRow("no > after it") << "<A Name=\"open" << QStringList{};
        // An unquoted name and an empty one are skipped without ending the scan: the first two
        // anchors give nothing and the third still gives "ok".
        QTest::newRow("too short to hold a name, then a good one")
            << "<A Name=x>x</A><A Name=\"\">y</A><A Name=\"ok\">" << QStringList{"ok"};
    }
    void anchorNames() {
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        QCOMPARE(frmLinks::AnchorNames(text), names);
    }

    // In the marked texts, square brackets enclose the selection, a bar is the caret and «» holds
    // a colour. The start text sets the document up; the expected text is compared with what Apply
    // leaves.
    void apply_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Http with a target")
            << "«0»Visit [our shop] today" << Kind::Http << "pages/shop.htm"
            << "_blank"
            << "«0»Visit «F400FF»<A HREF=\"Http://pages/shop.htm\" Target=\"_blank\">«0»our shop" + kLinkEnd +
                   "|«0» today";
        QTest::newRow("an address with a scheme")
            << "«0»[docs]" << Kind::Http << "https://example.org/"
            << ""
            << "«F400FF»<A HREF=\"https://example.org/\">«0»docs" + kLinkEnd;
        // With no selection the opening and closing tags meet with nothing between them, at the
        // place of the caret, and the caret ends up behind </A>, before "cd".
        QTest::newRow("nothing selected: the link at the caret")
            << "«0»ab|cd" << Kind::Http << "x.org"
            << ""
            << "«0»ab«F400FF»<A HREF=\"Http://x.org\">" + kLinkEnd + "|«0»cd";
        // The line break inside the selection must survive as part of the link text, and the kind
        // None puts no prefix before "a.htm".
        QTest::newRow("a selection over lines") << "«0»[one\r\ntwo]" << Kind::None << "a.htm"
                                                << ""
                                                << "«F400FF»<A HREF=\"a.htm\">«0»one\r\ntwo" + kLinkEnd;
    }
    // Drives the whole path for one row: open the marked text, open the dialog on it, fill the
    // boxes, press Apply, then look at the document. The address is typed key by key, as a user
    // would, and the kind is chosen after it.
    void apply() {
        QFETCH(QString, start);
        QFETCH(Kind, kind);
        QFETCH(QString, address);
        QFETCH(QString, target);
        QFETCH(QString, expected);
        frmEdit* w = testenv::OpenMarked(start);
        frmLinks& d = openLinks();
        QTest::keyClicks(d.cboURL->lineEdit(), address);
        choose(d, kind);
        d.txtTarget->SetText(target);
        d.cmdApply->DoClick();
        // A successful Apply unloads the dialog, so the reference d must not be used from here on.
        QVERIFY(!frmLinks::HasInstance());
        // CompareMarked describes the first mismatch in words; an empty string means that the
        // document matches. QVERIFY2 prints that description when the row fails.
        const QString diff = testenv::CompareMarked(*w, expected);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
        QVERIFY(w->objDocument().Changed);
        QVERIFY(Dialogs::MessageBoxes().isEmpty());
    }

    // The dialog opens with the selection as the link text, the kind None and the frame targets.
    void opensFromTheDocument() {
        testenv::OpenMarked("x [our shop] y");
        frmLinks& d = openLinks();
        QCOMPARE(d.Caption(), QString("Link Assistant"));
        QCOMPARE(d.txtText->Text(), QString("our shop"));
        QVERIFY(d.optNone->Value());
        QCOMPARE(d.LinkKind(), Kind::None);
        // The text holds no anchors, so the address list is empty;
        // pickedAnchorMakesANamedAnchorLink covers the filled list.
        QCOMPARE(d.cboURL->ListCount(), 0);
        // The entries are gathered into one list so that a single comparison checks their number,
        // spelling and order.
        QStringList targets;
        for (int i = 0; i < d.txtTarget->ListCount(); ++i)
            targets << d.txtTarget->List(i);
        QCOMPARE(targets, QStringList({"_top", "_parent", "_self", "_blank"}));
        QVERIFY(d.cmdApply->Default());
        QVERIFY(d.KeyPreview());
    }

    // The kind None writes the address as typed and leaves the user's clipboard alone.
    void noneKeepsTheClipboard() {
        // The text is put there before the dialog opens, so a change made by opening as well as by
        // Apply would show in the last check.
        Clipboard::SetText("kept on the clipboard");
        frmEdit* w = testenv::OpenMarked("«0»[our shop]");
        frmLinks& d = openLinks();
        d.cboURL->SetText("pages/shop.htm");
        d.cmdApply->DoClick();
        const QString diff =
            testenv::CompareMarked(*w, "«F400FF»<A HREF=\"pages/shop.htm\">«0»our shop" + kLinkEnd);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
        QCOMPARE(Clipboard::GetText(), QString("kept on the clipboard"));
    }

    // The document's anchors, whatever their case, are offered; a pick makes the link a named anchor.
    void pickedAnchorMakesANamedAnchorLink() {
        frmEdit* w = testenv::OpenEditor("<a name=\"top\">Top</a>\r\ngo\r\n<A NAME=\"End\">End</A>");
        // Selects "go". The first line is 21 characters long (14 for the opening tag, 3 for Top, 4
        // for </a>) and its line break adds 2, so the word starts at offset 23.
        w->txtEdit->Select(23, 2);
        frmLinks& d = openLinks();
        QCOMPARE(d.cboURL->ListCount(), 2);
        QCOMPARE(d.cboURL->List(0), QString("top"));
        QCOMPARE(d.cboURL->List(1), QString("End"));
        QCOMPARE(d.txtText->Text(), QString("go"));
        QCOMPARE(w->txtEdit->SelStart(), 23); // the scan leaves the selection as it was
        QCOMPARE(w->txtEdit->SelLength(), 2);
        // Index 1 is "End". The choice alone has to switch the kind to the named anchor; the test
        // does not touch opt2 itself, and the "#" in the written link depends on that switch.
        d.cboURL->SetListIndex(1);
        QVERIFY(d.opt2->Value());
        d.cmdApply->DoClick();
        QCOMPARE(w->txtEdit->Text(),
                 QString("<a name=\"top\">Top</a>\r\n<A HREF=\"#End\">go</A>\r\n<A NAME=\"End\">End</A>"));
    }

    // The check box follows the status box: ticked while it holds text, cleared when it is emptied.
    void statusTextTypedThenDeleted() {
        frmEdit* w = testenv::OpenMarked("[us]");
        frmLinks& d = openLinks();
        d.cboURL->SetText("contact.htm");
        QCOMPARE(d.chkMouseOver->Value(), int(vbUnchecked));
        QTest::keyClicks(d.txtMouse->lineEdit(), "Hi");
        QCOMPARE(d.chkMouseOver->Value(), int(vbChecked));
        // One Backspace for each letter of "Hi". After the first the box still holds "H"; the tick
        // has to go once the second empties it.
        QTest::keyClick(d.txtMouse->lineEdit(), Qt::Key_Backspace);
        QTest::keyClick(d.txtMouse->lineEdit(), Qt::Key_Backspace);
        QCOMPARE(d.chkMouseOver->Value(), int(vbUnchecked));
        d.cmdApply->DoClick();
        // With the box empty again the tag carries no mouse handlers.
        QCOMPARE(w->txtEdit->Text(), QString("<A HREF=\"contact.htm\">us</A>"));
    }

    // A kind and a status text are set on purpose: without an address they must not be enough to
    // write a tag. Apply then simply closes the dialog, with no message and with the document
    // still unchanged.
    void emptyAddressClosesWithoutWriting() {
        frmEdit* w = testenv::OpenMarked("a [b] c");
        frmLinks& d = openLinks();
        d.opt1->SetValue(true);
        d.txtMouse->SetText("status");
        d.cmdApply->DoClick();
        QVERIFY(!frmLinks::HasInstance());
        QCOMPARE(w->txtEdit->Text(), QString("a b c"));
        QVERIFY(!w->objDocument().Changed);
        QVERIFY(Dialogs::MessageBoxes().isEmpty());
    }

    // Browse from a saved page: the chosen file's name and its folder relative to the page.
    void browseFromASavedPage_data() {
        // The page is taken to be site/index.asp under the same root, so the expected folder is
        // the way from site/ to the chosen file. For other/x.htm that is one step up and into the
        // neighbour: "../other/".
        QTest::addColumn<QString>("chosen"); // below the test's root
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("dir");
        QTest::newRow("same folder") << "site/about.htm"
                                     << "about.htm"
                                     << "./";
        QTest::newRow("below") << "site/img/logo.htm"
                               << "logo.htm"
                               << "./img/";
        QTest::newRow("beside") << "other/x.htm"
                                << "x.htm"
                                << "../other/";
    }
    void browseFromASavedPage() {
        QFETCH(QString, chosen);
        QFETCH(QString, url);
        QFETCH(QString, dir);
        const QString root = testenv::MakeFolder("browse");
        frmEdit* w = testenv::OpenMarked("[see]");
        // Giving the text box a file name is what makes the page count as saved for Browse; it is
        // the base the relative folder is worked out from. It has to be set before the click.
        w->txtEdit->FileName = root + "/site/index.asp";
        frmLinks& d = openLinks();
        // The answer must be queued before the click, because Browse asks for the file while
        // DoClick is still running and the boxes are checked straight after it.
        Dialogs::QueueAnswer(Dialogs::Answer::Files({root + "/" + chosen}));
        d.cmdBrowse->DoClick();
        QCOMPARE(d.cboURL->Text(), url);
        QCOMPARE(d.txtDir->Text(), dir);
        QVERIFY(d.optNone->Value()); // Browse leaves the kind
        QVERIFY(Dialogs::MessageBoxes().isEmpty());
        const Dialogs::Shown& open = Dialogs::Log().first();
        QCOMPARE(open.kind, QString("Open"));
        // Pairs of description and pattern separated by bars. The comparison is exact, including
        // the missing space before some of the brackets.
        QCOMPARE(open.prompt, QString("ASP Files (*.asp;*.aspx;*.ascx)|*.asp;*.aspx;*.ascx|HTML "
                                      "Files(*.htm;*.html)|*.htm;*.html|XML Files(*.xml)|*.xml|Text Files "
                                      "(*.txt)|*.txt|All Files(*.*)|*.*"));
        d.cmdApply->DoClick();
        // The address is the folder box followed directly by the address box, so the folder has to
        // end in a slash: "./img/" and "logo.htm" give "./img/logo.htm".
        QCOMPARE(w->txtEdit->Text(), "<A HREF=\"" + dir + url + "\">see</A>");
    }

    // An unsaved page has no folder: one message, and the folder is the chosen file's full folder.
    void browseFromAnUnsavedPage() {
        // No file name is given to the document here, unlike in browseFromASavedPage. The message
        // is a notice and not a refusal: the boxes are filled all the same.
        const QString root = testenv::MakeFolder("unsaved");
        testenv::OpenMarked("[see]");
        frmLinks& d = openLinks();
        Dialogs::QueueAnswer(Dialogs::Answer::Files({root + "/site/img/logo.htm"}));
        d.cmdBrowse->DoClick();
        QVERIFY(testenv::ShowedOneMessageBox("File must be saved to correctly evaluate the relative path",
                                             "Webrix", vbOKOnly));
        QCOMPARE(d.cboURL->Text(), QString("logo.htm"));
        QCOMPARE(d.txtDir->Text(), root + "/site/img/");
    }

    void browseCancelledChangesNothing() {
        testenv::OpenMarked("[see]");
        frmLinks& d = openLinks();
        // Both boxes are filled beforehand, so that a cancelled Browse which cleared or overwrote
        // them would be noticed.
        d.cboURL->SetText("typed.htm");
        d.txtDir->SetText("./docs/");
        Dialogs::QueueAnswer(Dialogs::Answer::Cancel());
        d.cmdBrowse->DoClick();
        QCOMPARE(d.cboURL->Text(), QString("typed.htm"));
        QCOMPARE(d.txtDir->Text(), QString("./docs/"));
        QVERIFY(Dialogs::MessageBoxes().isEmpty());
        QVERIFY(frmLinks::HasInstance());
    }

    // With the editor window gone, Apply reports the error under the dialog's own caller text and the
    // dialog stays open; closing it then is silent.
    void applyWithoutAnEditorReports() {
        testenv::OpenMarked("[x]");
        frmLinks& d = openLinks();
        d.cboURL->SetText("a.htm");
        // The dialog is opened while an editor exists and the editor is closed afterwards, so
        // Apply is the step that finds no document.
        testenv::CloseAllEditors();
        d.cmdApply->DoClick();
        const auto boxes = Dialogs::MessageBoxes();
        QCOMPARE(boxes.size(), qsizetype(1));
        QCOMPARE(boxes[0].title, QString("Application Error"));
        QVERIFY2(boxes[0].prompt.contains("\r\n\r\nForm Name: frmLinks\r\nProc Name: cmdApply\r\n\r\n"),
                 qPrintable(boxes[0].prompt));
        QVERIFY(boxes[0].prompt.contains("Error Number: 91\r\n"));
        QVERIFY(frmLinks::HasInstance() && d.Visible());
        d.cmdCancel->DoClick();
        QVERIFY(!frmLinks::HasInstance());
        // The count is still the one from the failed Apply: the recorded boxes add up during a
        // test, so a message on closing would make it two.
        QCOMPARE(Dialogs::MessageBoxes().size(), qsizetype(1));
    }
};

QTEST_MAIN(TestLinkAssistant)
#include "test_link_assistant.moc"
