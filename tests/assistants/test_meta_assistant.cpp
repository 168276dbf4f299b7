// The Meta Tag Assistant, opened by Insert > Meta Tags > Meta Tag Assistant: what it takes as it opens
// (the page title, the default address, the style block the command hands over) and the head it writes
// in place of the old head content, checked by exact text, colours and selection.
#include "assistants/markup/frmMeta.h"
#include "base/Globals.h"
#include "editor/frmEdit.h"
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "platform/RichTextBox.h"
#include "settings/Options.h"
#include "shell/frmMain.h"
#include "support/DialogChecks.h"
#include "support/EditorFixture.h"
#include "support/MarkedText.h"
#include "support/TestEnv.h"

#include <QtTest>

using namespace vb;

namespace {

// Part of each head the dialog writes, whatever the boxes hold. The line break and tab stand in
// front, as with the other composed lines, so expected texts can be joined with no separators.
const QString kGenerator = "\r\n\t<META NAME=\"GENERATOR\" Content=\"Webrix\">";

// The command of the Insert menu, which hands over the page's style block and opens the dialog.
frmMeta& openDialog() {
    // Calling instance() alone would create the dialog without the page's style block, which the
    // command stores in the main window first.
    frmMain::instance().DispatchCommandTool("miMetaTagAssistant");
    frmMeta& d = frmMeta::instance();
    // A warning and no stop: the test goes on with the instance, and its own checks then decide.
    if (!d.Visible()) qWarning("the Meta Tag Assistant did not open");
    return d;
}

// The head lines before the title line for what the boxes hold.
QString linesFor(const frmMeta::Request& r) {
    // Joins the text of the composed pieces, leaving their colours aside, and cuts the result at
    // the title line. If no title line is found indexOf gives -1, and left(-1) returns the whole
    // text, so the mismatch is printed in full.
    QString all;
    for (const Writing::Piece& p : frmMeta::Compose(r).pieces)
        all += p.text;
    return all.left(all.indexOf("\r\n\t<TITLE>"));
}

} // namespace

// lines() and keywords() test the composing on its own, from a Request; the tests after them open
// the dialog on a page and check what Apply writes into it.
class TestMetaAssistant : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testenv::Init(); }
    // The default address and the handed-over style block are program-wide and outlive a dialog.
    // Left over from an earlier test, they would add a mail link or a style block to the head
    // written by the next one.
    void init() {
        testenv::ResetCase();
        gDefaultEmail.clear();
        frmMain::instance().StyleBlockHandOver.clear();
    }
    void cleanup() {
        frmMeta::UnloadDefault();
        testenv::CloseAllEditors();
    }

    // The lines each box gives, in the head's order.
    void lines_data() {
        // The first column names the one field of the Request to fill; the value is put there as
        // text, except that refresh splits it and noCache ignores it.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("lines");
        // The mail link is the one line that comes before the generator line.
        QTest::newRow("mail link") << "email"
                                   << "me@example.com"
                                   << "\r\n\t<LINK REV=\"MADE\" HREF=\"Mailto:me@example.com\">" + kGenerator;
        // This CONTENT is delimited by double quotes, so double quotes in the value are written as
        // &quot;.
        QTest::newRow("description")
            << "description"
            << "All about \"us\""
            << kGenerator + "\r\n\t<META NAME=\"DESCRIPTION\" CONTENT=\"All about &quot;us&quot;\">";
        QTest::newRow("copyright with an apostrophe")
            << "copyright"
            << "Bob's pages" << kGenerator + "\r\n\t<META NAME=\"COPYRIGHT\" CONTENT='Bob&#39;s pages'>";
        QTest::newRow("author keeps double quotes")
            << "author"
            << "A \"B\" C" << kGenerator + "\r\n\t<META NAME=\"AUTHOR\" CONTENT='A \"B\" C'>";
        // One box gives two lines: a revisit value of 4 becomes "4 Weeks" and also brings the
        // robots line.
        QTest::newRow("revisit with the robots line")
            << "revisit"
            << "4"
            << kGenerator + "\r\n\t<META NAME=\"REVISIT-AFTER\" CONTENT='4 Weeks'>\r\n\t<META NAME=\"Robot\" "
                            "CONTENT=\"ALL\">";
        QTest::newRow("no-cache") << "noCache"
                                  << "" << kGenerator + "\r\n\t<META NAME=\"pragma\" CONTENT=\"no-cache\">";
        // The tick alone decides whether the line is written. With both boxes empty it still
        // appears, holding just the fixed parts "; URL=".
        QTest::newRow("refresh with empty boxes")
            << "refresh"
            << "" << kGenerator + "\r\n\t<META HTTP-Equiv=\"Refresh\" CONTENT=\"; URL=\">";
        QTest::newRow("refresh") << "refresh"
                                 << "5|next.htm"
                                 << kGenerator +
                                        "\r\n\t<META HTTP-Equiv=\"Refresh\" CONTENT=\"5; URL=next.htm\">";
        QTest::newRow("rating") << "rating"
                                << "Mature" << kGenerator + "\r\n\t<META NAME=\"rating\" CONTENT=\"Mature\">";
    }
    void lines() {
        QFETCH(QString, box);
        QFETCH(QString, value);
        QFETCH(QString, lines);
        // A fresh Request for each row, with a title and a single box filled, so that a line from
        // another box cannot hide in the result.
        frmMeta::Request r;
        r.title = "T";
        if (box == "email") r.email = value;
        if (box == "description") r.description = value;
        if (box == "copyright") r.copyright = value;
        if (box == "author") r.author = value;
        if (box == "revisit") r.revisit = value;
        if (box == "noCache") r.noCache = true;
        if (box == "refresh") {
            r.refresh = true;
            // The value is split at the bar: "5|next.htm" gives the time "5" and the address
            // "next.htm". An empty value gives two empty strings, which is the row with empty
            // boxes.
            r.refreshTime = value.section('|', 0, 0);
            r.refreshUrl = value.section('|', 1);
        }
        if (box == "rating") {
            r.rating = true;
            r.ratingText = value;
        }
        QCOMPARE(linesFor(r), lines);
    }

    void keywords_data() {
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QString>("line"); // empty: no keywords line
        // Empty boxes between filled ones are skipped, so no doubled separator appears: "red", ""
        // and "blue" give "red, blue".
        QTest::newRow("gaps") << QStringList{"red", "", "blue"}
                              << "\r\n\t<META NAME=\"KEYWORDS\" CONTENT=\"red, blue\">";
        // Twelve is the number of keyword boxes on the form, so this row fills all of them.
        QStringList twelve;
        for (int i = 1; i <= 12; ++i)
            twelve << QString("k%1").arg(i);
        QTest::newRow("twelve boxes")
            << twelve
            << "\r\n\t<META NAME=\"KEYWORDS\" CONTENT=\"k1, k2, k3, k4, k5, k6, k7, k8, "
               "k9, k10, k11, k12\">";
        // Box 0 decides for the whole line: when it is empty no keywords line is written, even
        // though later boxes hold words.
        QTest::newRow("box 0 empty") << QStringList{"", "red", "blue"} << "";
        // A separator typed at the end of the last word is removed, so "red, " gives "red".
        QTest::newRow("a trailing separator goes")
            << QStringList{"red, "} << "\r\n\t<META NAME=\"KEYWORDS\" CONTENT=\"red\">";
        QTest::newRow("quotes") << QStringList{"6\" pipe"}
                                << "\r\n\t<META NAME=\"KEYWORDS\" CONTENT=\"6&quot; pipe\">";
    }
    void keywords() {
        QFETCH(QStringList, boxes);
        QFETCH(QString, line);
        frmMeta::Request r;
        r.title = "T";
        r.keywords = boxes;
        QCOMPARE(linesFor(r), kGenerator + line);
    }

    // A page whose head holds only a title: the generator line and the title, taken at Load, come back.
    void headWithOnlyATitle() {
        frmEdit* w = testenv::OpenMarked("«0»<HTML><HEAD>\r\n<TITLE>Home</TITLE>\r\n</HEAD><BODY>|x</BODY>");
        frmMeta& d = openDialog();
        QCOMPARE(d.txtTitle->Text(), QString("Home"));
        QCOMPARE(w->txtEdit->SelText(), QString("Home")); // opening selects the title
        d.cmdApply->DoClick();
        // What stood between the head tags is replaced, its line breaks included, so </HEAD>
        // follows the title line directly. The caret ends up behind </TITLE>.
        const QString diff = testenv::CompareMarked(
            *w, "«0»<HTML><HEAD>«118111»" + kGenerator +
                    "«FF3838»\r\n\t<TITLE>«0»Home«FF3838»</TITLE>|«0»</HEAD><BODY>x</BODY>");
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
        // The caret stands right behind a coloured tag, yet the colour at the caret has to be back
        // at 0, so that text typed next does not take on the colour of the tag.
        QCOMPARE(w->txtEdit->SelColor(), OleColor(0));
        QVERIFY(!frmMeta::HasInstance());
        QVERIFY(w->objDocument().Changed);
        QVERIFY(Dialogs::MessageBoxes().isEmpty());
    }

    // With the title box empty the caret waits between the title tags; with a handed-over style block
    // the block follows the title and the placeholder is selected.
    void emptyTitle_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("expected");
        const QString style = "<style type=\"text/css\">\r\nP { color: red }\r\n</style>";
        // The old <meta x> goes with the rest of the head. With no title and no style block the
        // caret is left between the title tags, ready for typing.
        QTest::newRow("no style block")
            << "<head>\r\n<meta x>\r\n</head>"
            << "«0»<head>«118111»" + kGenerator + "\r\n\t<TITLE>|</TITLE>«0»</head>";
        // The block is recognised in lower case and comes back unchanged behind the title line,
        // while the line breaks around it are dropped. The placeholder is selected, so typing
        // replaces it.
        QTest::newRow("a lower-case style block")
            << "<head>\r\n" + style + "\r\n</head>"
            << "«0»<head>«118111»" + kGenerator + "\r\n\t<TITLE>[TitleGoesHere]</TITLE>«0»" + style +
                   "</head>";
    }
    void emptyTitle() {
        QFETCH(QString, page);
        QFETCH(QString, expected);
        frmEdit* w = testenv::OpenMarked("«0»" + page);
        openDialog().cmdApply->DoClick();
        const QString diff = testenv::CompareMarked(*w, expected);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }

    // The style block is handed over by the command, written back after the title line; the clipboard
    // is neither read nor cleared.
    void styleBlockAndClipboard_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("after");
        const QString style = "<style type=\"text/css\">B { }</style>";
        // The clipboard holds other text here, so the block in the result can only have come from
        // the page.
        QTest::newRow("handed over") << "<head><title>T</title>" + style + "</head>"
                                     << "the user's text"
                                     << "<head>" + kGenerator + "\r\n\t<TITLE>T</TITLE>" + style + "</head>";
        QTest::newRow("none; a style block on the clipboard is not taken")
            << "<head><title>T</title></head>"
            << "<STYLE>X</STYLE>"
            << "<head>" + kGenerator + "\r\n\t<TITLE>T</TITLE></head>";
    }
    void styleBlockAndClipboard() {
        QFETCH(QString, page);
        QFETCH(QString, clipboard);
        QFETCH(QString, after);
        frmEdit* w = testenv::OpenEditor(page, 0);
        // Set before the dialog opens, so that both the opening and Apply are covered by the
        // comparison at the end.
        Clipboard::SetText(clipboard);
        openDialog().cmdApply->DoClick();
        QCOMPARE(w->txtEdit->Text(), after);
        QCOMPARE(Clipboard::GetText(), clipboard);
    }

    // The boxes driven as the user fills them, every line at once, in the head's order.
    void everyLine() {
        // Must be set before openDialog(), because the dialog takes the address over as it opens.
        gDefaultEmail = "me@example.com";
        frmEdit* w = testenv::OpenEditor("<head><TITLE>Shop</TITLE></head>", 0);
        frmMeta& d = openDialog();
        QCOMPARE(d.txtEmail->Text(), QString("me@example.com"));
        // The keyword boxes open one after another: text in box 0 enables box 1, and box 2 still
        // waits for text in box 1. The words therefore have to be typed in this order, as a
        // disabled box takes no keys.
        QVERIFY(!d.txtKey(1)->Enabled());
        QTest::keyClicks(d.txtKey(0)->lineEdit(), "shoes");
        QVERIFY(d.txtKey(1)->Enabled());
        QVERIFY(!d.txtKey(2)->Enabled());
        QTest::keyClicks(d.txtKey(1)->lineEdit(), "boots");
        QTest::keyClicks(d.txtDesc->lineEdit(), "Shoes");
        QTest::keyClicks(d.txtCopy->lineEdit(), "2024 Al's");
        QTest::keyClicks(d.txtAuth->lineEdit(), "Al");
        QTest::keyClicks(d.txtRevisit->lineEdit(), "2");
        d.chkNoCache->SetValue(vbChecked);
        // The refresh and rating boxes stay disabled until their check box is ticked, so the ticks
        // come before the typing into them.
        QVERIFY(!d.txtTime->Enabled() && !d.cboRating->Enabled());
        d.chkRefresh->SetValue(vbChecked);
        QVERIFY(d.txtTime->Enabled() && d.txtURL->Enabled() && d.lblTime->Enabled());
        QTest::keyClicks(d.txtTime->lineEdit(), "10");
        QTest::keyClicks(d.txtURL->lineEdit(), "new.htm");
        d.chkRating->SetValue(vbChecked);
        QVERIFY(d.cboRating->Enabled());
        QCOMPARE(d.cboRating->Text(), QString("General"));
        // Replaces the preset "General" by the last of the four ratings, which the expected text
        // shows as "14 Years".
        d.cboRating->SetListIndex(3);
        d.cmdApply->DoClick();
        // The order of the lines is fixed by the composer and not by the order in which the boxes
        // were filled. The mail link comes first and the title last.
        QCOMPARE(w->txtEdit->Text(), "<head>\r\n\t<LINK REV=\"MADE\" HREF=\"Mailto:me@example.com\">" +
                                         kGenerator +
                                         "\r\n\t<META NAME=\"KEYWORDS\" CONTENT=\"shoes, boots\">"
                                         "\r\n\t<META NAME=\"DESCRIPTION\" CONTENT=\"Shoes\">"
                                         "\r\n\t<META NAME=\"COPYRIGHT\" CONTENT='2024 Al&#39;s'>"
                                         "\r\n\t<META NAME=\"AUTHOR\" CONTENT='Al'>"
                                         "\r\n\t<META NAME=\"REVISIT-AFTER\" CONTENT='2 Weeks'>"
                                         "\r\n\t<META NAME=\"Robot\" CONTENT=\"ALL\">"
                                         "\r\n\t<META NAME=\"pragma\" CONTENT=\"no-cache\">"
                                         "\r\n\t<META HTTP-Equiv=\"Refresh\" CONTENT=\"10; URL=new.htm\">"
                                         "\r\n\t<META NAME=\"rating\" CONTENT=\"14 Years\">"
                                         "\r\n\t<TITLE>Shop</TITLE></head>");
    }

    // Keyword box 0 typed and emptied again: the next box stays enabled, no keywords line is written.
    void firstKeywordBoxEmptied() {
        frmEdit* w = testenv::OpenEditor("<head><title>T</title></head>", 0);
        frmMeta& d = openDialog();
        QTest::keyClicks(d.txtKey(0)->lineEdit(), "a");
        QTest::keyClicks(d.txtKey(1)->lineEdit(), "b");
        // Box 1 still holds "b" when Apply is pressed. Clearing box 0 does not disable the box
        // after it, but it does drop the keywords line, the same rule as in the row "box 0 empty".
        d.txtKey(0)->SetText("");
        QVERIFY(d.txtKey(1)->Enabled());
        d.cmdApply->DoClick();
        QCOMPARE(w->txtEdit->Text(), "<head>" + kGenerator + "\r\n\t<TITLE>T</TITLE></head>");
    }

    // Without both head tags: the message, nothing written, the dialog stays.
    void noHead_data() {
        QTest::addColumn<QString>("page");
        QTest::newRow("no head") << "<html><title>T</title></html>";
        // Only a plain head tag is recognised; one with attributes counts as missing and gives the
        // same message as no head at all.
        QTest::newRow("a head tag with attributes") << "<head profile=\"x\"></head>";
        // Both tags exist here, but the closing tag must follow the opening one for there to be
        // content to replace.
        QTest::newRow("the closing tag before the opening one") << "</head><head>";
    }
    void noHead() {
        QFETCH(QString, page);
        frmEdit* w = testenv::OpenEditor(page, 0);
        openDialog().cmdApply->DoClick();
        QVERIFY(
            testenv::ShowedOneMessageBox("There must be Opening & Closing HEAD tags", "Webrix", vbOKOnly));
        // The dialog can open on such a page; the head is checked at Apply, before anything is
        // written, so the text and the changed mark are as they were.
        QCOMPARE(w->txtEdit->Text(), page);
        QVERIFY(!w->objDocument().Changed);
        QVERIFY(frmMeta::HasInstance());
    }

    // A head that ends past 32 KB: found and replaced as any other.
    void largePage() {
        // One line of filler is 48 characters with its line break, so 1000 of them make 48,000 and
        // push </head> past 32,768.
        const QString filler =
            QString("<meta name=\"x\" content=\"filler filler filler\">\r\n").repeated(1000);
        const QString page =
            "<head>\r\n" + filler + "<title>Big</title>\r\n</head><body>" + filler + "</body>";
        frmEdit* w = testenv::OpenEditor(page, 0);
        frmMeta& d = openDialog();
        QCOMPARE(d.txtTitle->Text(), QString("Big"));
        d.cmdApply->DoClick();
        QVERIFY(Dialogs::MessageBoxes().isEmpty());
        // The filler in the head is gone while the same filler in the body is kept whole, which
        // shows that the end of the replaced range was found exactly.
        QCOMPARE(w->txtEdit->Text(),
                 "<head>" + kGenerator + "\r\n\t<TITLE>Big</TITLE></head><body>" + filler + "</body>");
    }

    // Escape closes without writing; the next opening starts afresh.
    void escape() {
        frmEdit* w = testenv::OpenEditor("<head><title>T</title></head>", 0);
        frmMeta& d = openDialog();
        QTest::keyClicks(d.txtDesc->lineEdit(), "x");
        // The key is sent to a text box, not to the form, so the form has to catch it from there.
        // It unloads the dialog, and d is not used after this.
        QTest::keyClick(d.txtDesc->lineEdit(), Qt::Key_Escape);
        QVERIFY(!frmMeta::HasInstance());
        QCOMPARE(w->txtEdit->Text(), QString("<head><title>T</title></head>"));
        // Reopening creates a new dialog: the "x" typed into the description before Escape must
        // not come back.
        QCOMPARE(openDialog().txtDesc->Text(), QString());
    }

    void looksAsTheProgramShowsIt() {
        testenv::CloseAllEditors();
        // Created directly and not by the command, with no editor open, so the checks below see
        // the form as it is built, without values taken from a page.
        frmMeta& d = frmMeta::instance();
        QCOMPARE(d.Caption(), QString("Meta Tag Assistant"));
        QVERIFY(d.KeyPreview());
        QVERIFY(d.cmdApply->Default());
        QCOMPARE(d.txtKey.Count(), 12);
        QCOMPARE(d.cboRating->ListCount(), 4);
        QCOMPARE(d.lblInfo->Caption(),
                 QString("The Meta Tag Assistant replaces everything between <HEAD> tags, "
                         "replacing with this form's content"));
        QCOMPARE(d.fraKeywords->Caption(), QString("Keywords"));
    }
};

QTEST_MAIN(TestMetaAssistant)
#include "test_meta_assistant.moc"
