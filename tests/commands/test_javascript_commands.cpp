// The JavaScript menu's snippets and the form field validation script, driven through the command
// bar's tool names.
#include "editor/frmEdit.h"
#include "platform/Dialogs.h"
#include "platform/RichTextBox.h"
#include "shell/CommandDispatch.h"
#include "shell/frmMain.h"
#include "support/EditorFixture.h"
#include "support/MainFrame.h"
#include "support/TestEnv.h"

#include <QtTest>

using namespace vb;

namespace {

// Colour expected of the tags that the two script snippets write. scriptBlock finds it on the tags
// but black between them, while dynamicScript finds it inside the block too.
constexpr OleColor kScriptTag = 0x293778;

// validatedPage and several tests search this text for "<form action=\"order.asp\"", "<form" and
// "</head>", so a change of its markup moves their expected positions. The mixed case of "Email"
// matters as well, because that field has to get the address check although its name isn't in
// lower case.
const QString kPage = QStringLiteral("<html>\r\n"
                                     "<head>\r\n"
                                     "<title>Order</title>\r\n"
                                     "</head>\r\n"
                                     "<body>\r\n"
                                     "<form action=\"order.asp\">\r\n"
                                     "<input name=\"name\">\r\n"
                                     "<input name=\"Email\">\r\n"
                                     "</form>\r\n"
                                     "</body>\r\n"
                                     "</html>");

const QString kFunctions =
    QStringLiteral("\r\n"
                   "<SCRIPT LANGUAGE=\"Javascript\">\r\n"
                   "<!-- Beginning of JavaScript -\r\n"
                   "function emailvalidation(entered, alertbox)\r\n"
                   "{\r\n"
                   "with (entered)\r\n"
                   "{\r\n"
                   "apos=value.indexOf(\"@\");\r\n"
                   "dotpos=value.lastIndexOf(\".\");\r\n"
                   "lastpos=value.length-1;\r\n"
                   "if (apos<1 || dotpos-apos<2 || lastpos-dotpos>3 || lastpos-dotpos<2)\r\n"
                   "{if (alertbox) {alert(alertbox);} return false;}\r\n"
                   "else {return true;}\r\n"
                   "}\r\n"
                   "}\r\n"
                   "\r\n"
                   "function emptyvalidation(entered, alertbox)\r\n"
                   "{\r\n"
                   "with (entered)\r\n"
                   "{\r\n"
                   "if (value==null || value==\"\")\r\n"
                   "{if (alertbox!=\"\") {alert(alertbox);} return false;}\r\n"
                   "else {return true;}\r\n"
                   "}\r\n"
                   "}\r\n"
                   "\r\n"
                   "function formvalidation(thisform)\r\n"
                   "{\r\n"
                   "with (thisform)\r\n"
                   "{\r\n");

// The first brace closes the "with" block and the second the function. When no field line returns
// false, the script function ends without a value, and the browser goes on to submit the form. The
// final line break puts the head's end tag on a line of its own.
const QString kEnd = QStringLiteral("}\r\n"
                                    "}\r\n"
                                    "\r\n"
                                    "// - End of JavaScript - -->\r\n"
                                    "</SCRIPT>\r\n");

// Starts with a blank because it goes right before the ">" of the start tag, straight after the
// last attribute.
const QString kOnSubmit = QStringLiteral(" onsubmit=\"return formvalidation(this)\"");

// The page with the script (holding these field lines) before its head's end and the attribute on its form.
QString validatedPage(const QString& page, const QString& fieldLines) {
    // Works on a copy, so the caller's page stays as it was and can still be searched for
    // selections.
    QString out = page;
    // 24 is the length of "<form action=\"order.asp\"", which puts the attribute just before the
    // ">". The page must contain exactly this tag: otherwise indexOf gives -1 and the attribute
    // would land at position 23.
    out.insert(out.indexOf("<form action=\"order.asp\"") + 24, kOnSubmit);
    // The position is looked up in the text as it now stands, so the insertion above can't make it
    // stale. The search ignores case for the row whose page ends its head with "</HeAd>".
    out.insert(out.indexOf("</head>", 0, Qt::CaseInsensitive), kFunctions + fieldLines + kEnd);
    return out;
}

} // namespace

// Each test opens an editor, sets a selection, sends a tool name and compares the whole text,
// mostly with the caret as well. The names go in through CommandDispatch::Dispatch, which reports
// success, or through the frame's DispatchCommandTool. The tests share the frame's
// ScanFormFieldNames hook: many replace it to choose the field names, and init puts the original
// back.
class TestJavaScriptCommands : public QObject {
    Q_OBJECT
    std::function<QStringList()> realScan; // the frame's own: the form-field scan

private slots:
    void initTestCase() {
        testenv::Init();
        realScan = mainFrame().ScanFormFieldNames;
    }
    // Qt Test runs this before each test function and again before each data row. Without the
    // restored hook, validationWithTheDocumentsOwnFields would get the names left behind by the
    // validation rows, and the lambda of validationRefused would outlive the local variable it
    // refers to.
    void init() {
        testenv::ResetCase();
        mainFrame().ScanFormFieldNames = realScan;
    }
    // Runs after a failed row too, so an editor left open by one row doesn't stay for the next.
    void cleanup() { testenv::CloseAllEditors(); }

    // A row gives the document, the selection, the text expected in place of that selection, and
    // the part of it that ends up selected. Positions count a line break as two characters, since
    // the texts use "\r\n".
    void skeletons_data() {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("placeholder"); // selected afterwards; empty: caret after the text
        QTest::newRow("for") << "miForLoop"
                             << "" << 0 << 0 << "for()\r\n{\r\n\r\n}\r\n"
                             << "";
        QTest::newRow("if") << "miIf"
                            << "x" << 1 << 0 << "if()\r\n{\r\n\r\n}\r\n"
                            << "";
        // The selected word is replaced, not wrapped: "word" at 2 to 6 disappears, and the result
        // is "a ", the snippet and " b".
        QTest::newRow("if-else over a word")
            << "miIfElse"
            << "a word b" << 2 << 4 << "if()\r\n{\r\n\r\n} else {\r\n\r\n}\r\n"
            << "";
        QTest::newRow("while") << "miWhileLoop"
                               << "" << 0 << 0 << "while()\r\n{\r\n\r\n}\r\n"
                               << "";
        QTest::newRow("with") << "miWithObject"
                              << "" << 0 << 0 << "with()\r\n{\r\n\r\n}\r\n"
                              << "";
        QTest::newRow("function, empty document")
            << "miFunction"
            << "" << 0 << 0 << "function FunctionNameGoesHere()\r\n{\r\n\r\n}\r\n"
            << "FunctionNameGoesHere";
        // The document already holds the same placeholder at 9. The caret at 36 stands on the
        // empty line between the braces, so the new placeholder starts at 36 + 9 = 45, and that
        // one has to be selected rather than the first match in the document.
        QTest::newRow("function below another")
            << "miFunction"
            << "function FunctionNameGoesHere()\r\n{\r\n\r\n}\r\n"
            << 36 << 0 << "function FunctionNameGoesHere()\r\n{\r\n\r\n}\r\n"
            << "FunctionNameGoesHere";
        // The caret at 15 stands between the closing quote of href and the ">", so the expected
        // text begins with a blank. In the two rows below the caret already follows a blank, and
        // the text they expect has none in front.
        QTest::newRow("status bar message in an anchor")
            << "miStatusBarMessage"
            << "<a href=\"x.htm\">" << 15 << 0
            << " onMouseOver=\"window.status='StatusBarMessageGoesHere'; return true\" "
               "onMouseOut=\"window.status=''; return true\""
            << "StatusBarMessageGoesHere";
        QTest::newRow("onMouseOver with function")
            << "mionMouseOver"
            << "<a href=\"x.htm\" >" << 16 << 0
            << "onMouseOver=\"FunctionName(); window.status='StatusBarMessageHere'; return true\""
            << "FunctionName";
        QTest::newRow("onMouseOut with function")
            << "mionMouseOut"
            << "<a >" << 3 << 0
            << "onMouseOut=\"FunctionName(); window.status='StatusBarMessageHere'; return true\""
            << "FunctionName";
    }
    void skeletons() {
        QFETCH(QString, tool);
        QFETCH(QString, text);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(QString, written);
        QFETCH(QString, placeholder);
        frmEdit* w = testenv::OpenEditor(text);
        w->txtEdit->Select(selStart, selLength);
        QVERIFY(CommandDispatch::Dispatch(tool));
        // Builds the expected document with the same replacement the command should make, so one
        // column serves for insertion at a caret and for writing over a selection.
        QString after = text;
        after.replace(selStart, selLength, written);
        QCOMPARE(w->txtEdit->Text(), after);
        if (placeholder.isEmpty()) {
            // The caret belongs behind the snippet's last line break. For the "for" row that is 0
            // + 15: five characters for "for()", two braces and four line breaks of two.
            QCOMPARE(w->txtEdit->SelStart(), qsizetype(selStart + written.size()));
            QCOMPARE(w->txtEdit->SelLength(), qsizetype(0));
        } else {
            // The placeholder is searched in the written text and then shifted by selStart, so an
            // equal word elsewhere in the document can't satisfy the check.
            QCOMPARE(w->txtEdit->SelStart(), qsizetype(selStart + written.indexOf(placeholder)));
            QCOMPARE(w->txtEdit->SelText(), placeholder);
        }
        QVERIFY(Dialogs::MessageBoxes().isEmpty());
    }

    void scriptBlock() {
        frmEdit* w = testenv::OpenEditor("<body>\r\n", 8);
        QVERIFY(CommandDispatch::Dispatch("miJavaScript"));
        const QString open = "<SCRIPT LANGUAGE=\"Javascript\">\r\n";
        // The opening comment line has 30 characters and a line break, so the first empty line
        // starts 32 characters into this text. That is the 32 in the caret check below.
        const QString comments = "<!-- Beginning of JavaScript -\r\n\r\n\r\n// - End of JavaScript - -->\r\n";
        QCOMPARE(w->txtEdit->Text(), "<body>\r\n" + open + comments + "</SCRIPT>");
        // On the first of the two empty lines.
        QCOMPARE(w->txtEdit->SelStart(), qsizetype(8 + open.size() + 32));
        QCOMPARE(w->txtEdit->ColorAt(8), kScriptTag);
        // The lines between the tags stay black, and the colour of the opening tag must not run on
        // into them. The check after this one reads the last character of the document, the ">" of
        // the closing tag, which has no line break behind it.
        QCOMPARE(w->txtEdit->ColorAt(8 + open.size()), OleColor(0));
        QCOMPARE(w->txtEdit->ColorAt(w->txtEdit->Text().size() - 1), kScriptTag);
    }

    // The document already contains "functionName" below the caret. The selection has to fall on
    // the one in the new block, at 31: 10 characters for the tag line, 6 for the comment line and
    // 15 for "document.write(".
    void dynamicScript() {
        frmEdit* w = testenv::OpenEditor("\r\nfunctionName();", 0);
        QVERIFY(CommandDispatch::Dispatch("miDynamicJavaScript"));
        const QString written =
            "<SCRIPT>\r\n<!--\r\ndocument.write(functionName())\r\n// -->\r\n</SCRIPT>\r\n";
        QCOMPARE(w->txtEdit->Text(), written + "\r\nfunctionName();");
        QCOMPARE(w->txtEdit->SelStart(), qsizetype(written.indexOf("functionName")));
        QCOMPARE(w->txtEdit->SelLength(), qsizetype(12));
        // Position 20 lies within "document.write", so the statement itself has the tag colour
        // here. The next check takes the ">" of the closing tag, three from the end because a line
        // break follows it.
        QCOMPARE(w->txtEdit->ColorAt(20), kScriptTag);
        QCOMPARE(w->txtEdit->ColorAt(written.size() - 3), kScriptTag);
    }

    // The fields column is what the replaced scan returns, and fieldLines is the script expected
    // for it, one line a field in the same order.
    void validation_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("fieldLines");
        // A name containing "email" gets the address check and another name the check for an empty
        // value. Inside "with (thisform)" the bare name refers to the form's field.
        QTest::newRow("name and Email")
            << kPage << QStringList{"name", "Email"}
            << "if (emptyvalidation(name,\"The name field is empty.\")==false) {name.focus(); return "
               "false;};\r\n"
               "if (emailvalidation(Email,\"The Email field must have a valid email address.\")==false) "
               "{Email.focus(); return false;};\r\n";
        // Without fields the script is still written, with an empty "with" block, and the form
        // still gets its attribute.
        QTest::newRow("lower-case head end, no fields")
            << QString(kPage).replace("</head>", "</HeAd>") << QStringList{} << "";
        // A name that can't stand as a script identifier is reached through thisform.elements: one
        // with a blank, one with a backslash and the reserved word "for". The single backslash of
        // a\b is doubled in the script's strings, for the field name and the message alike.
        // "txtEMAIL2" is a valid identifier and stays bare, and shows that "email" is found in any
        // case and in the middle of a name.
        QTest::newRow("names that are no identifiers")
            << kPage << QStringList{"first name", "a\\b", "txtEMAIL2", "for"}
            << "if (emptyvalidation(thisform.elements[\"first name\"],\"The first name field is "
               "empty.\")==false) "
               "{thisform.elements[\"first name\"].focus(); return false;};\r\n"
               "if (emptyvalidation(thisform.elements[\"a\\\\b\"],\"The a\\\\b field is empty.\")==false) "
               "{thisform.elements[\"a\\\\b\"].focus(); return false;};\r\n"
               "if (emailvalidation(txtEMAIL2,\"The txtEMAIL2 field must have a valid email "
               "address.\")==false) "
               "{txtEMAIL2.focus(); return false;};\r\n"
               "if (emptyvalidation(thisform.elements[\"for\"],\"The for field is empty.\")==false) "
               "{thisform.elements[\"for\"].focus(); return false;};\r\n";
    }
    void validation() {
        QFETCH(QString, page);
        QFETCH(QStringList, fields);
        QFETCH(QString, fieldLines);
        frmEdit* w = testenv::OpenEditor(page);
        // The list is captured by copy, so the hook doesn't depend on the test's local variable.
        mainFrame().ScanFormFieldNames = [fields] { return fields; };
        // Selects the four letters after the "<", which is what a double click on the word
        // selects. With the "<" included the command refuses, as validationRefused shows.
        w->txtEdit->Select(page.indexOf("<form") + 1, 4);
        QVERIFY(CommandDispatch::Dispatch("miValidation"));
        const QString after = validatedPage(page, fieldLines);
        QCOMPARE(w->txtEdit->Text(), after);
        // Right after the start tag of the form.
        QCOMPARE(w->txtEdit->SelStart(), after.indexOf(">", after.indexOf("<form")) + 1);
        QVERIFY(Dialogs::MessageBoxes().isEmpty());
    }

    // Leaves the hook alone, so the names come from the two inputs of kPage. The result has to
    // equal the first row of validation, though the command is reached here by its other tool
    // name.
    void validationWithTheDocumentsOwnFields() {
        frmEdit* w = testenv::OpenEditor(kPage);
        w->txtEdit->Select(kPage.indexOf("<form") + 1, 4);
        mainFrame().DispatchCommandTool("miFormValidation");
        const QString lines =
            "if (emptyvalidation(name,\"The name field is empty.\")==false) {name.focus(); return "
            "false;};\r\n"
            "if (emailvalidation(Email,\"The Email field must have a valid email address.\")==false) "
            "{Email.focus(); return false;};\r\n";
        QCOMPARE(w->txtEdit->Text(), validatedPage(kPage, lines));
    }

    void validationOfAFormInUpperCaseWithABlank() {
        const QString page = "<HEAD></HEAD><FORM method=post><input name=\"x\"></FORM>";
        frmEdit* w = testenv::OpenEditor(page);
        mainFrame().ScanFormFieldNames = [] { return QStringList{"x"}; };
        // The five characters "FORM " are accepted even though the blank belongs to the selection.
        // validationRefused has another selection of five characters, "<form", that is turned
        // down, so the length alone doesn't decide.
        w->txtEdit->Select(page.indexOf("FORM method"), 5); // "FORM " with the blank after it
        mainFrame().DispatchCommandTool("miFormValidation");
        // The new attribute goes to the end of the start tag, behind the existing one, and the tag
        // keeps its upper case.
        QVERIFY(w->txtEdit->Text().contains("<FORM method=post onsubmit=\"return formvalidation(this)\">"));
        QVERIFY(w->txtEdit->Text().contains(
            "\r\nif (emptyvalidation(x,\"The x field is empty.\")==false) {x.focus(); return false;};\r\n"));
        // Checking the end of the text shows that the script stands directly before the upper-case
        // head end and that what follows the form's start tag is unchanged.
        QVERIFY(w->txtEdit->Text().endsWith("</SCRIPT>\r\n</HEAD><FORM method=post onsubmit=\"return "
                                            "formvalidation(this)\"><input name=\"x\"></FORM>"));
    }

    // The caret column says where the caret ends up although nothing is written: behind the start
    // tag of the first form if there is one, otherwise at 0.
    void validationRefused_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("caret");
        QTest::newRow("nothing selected") << kPage << 0 << 0 << "Double Click on 'FORM' inside the form tag"
                                          << kPage.indexOf(">", kPage.indexOf("<form")) + 1;
        QTest::newRow("the < selected with the word")
            << kPage << int(kPage.indexOf("<form")) << 5 << "Double Click on 'FORM' inside the form tag"
            << kPage.indexOf(">", kPage.indexOf("<form")) + 1;
        // Selects "html" in the page's first tag: a tag name without its "<", but the wrong one.
        QTest::newRow("another word") << kPage << 1 << 4 << "Double Click on 'FORM' inside the form tag"
                                      << kPage.indexOf(">", kPage.indexOf("<form")) + 1;
        // The word "form" at 9 passes the selection check, but no ">" follows it. This is the row
        // where the command gets beyond that check and then fails.
        QTest::newRow("no end of the tag") << "<p>x</p><form" << 9 << 4 << "not found" << 0;
        QTest::newRow("empty document") << "" << 0 << 0 << "Double Click on 'FORM' inside the form tag" << 0;
    }
    void validationRefused() {
        QFETCH(QString, page);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(QString, message);
        QFETCH(int, caret);
        frmEdit* w = testenv::OpenEditor(page);
        // Records whether the command came as far as scanning the form. The lambda below refers to
        // this local, which is valid until the test returns; init replaces the hook before the
        // next row.
        bool scanned = false;
        mainFrame().ScanFormFieldNames = [&scanned] {
            scanned = true;
            return QStringList{"name"};
        };
        w->txtEdit->Select(selStart, selLength);
        mainFrame().DispatchCommandTool("miValidation");
        QCOMPARE(w->txtEdit->Text(), page);
        auto boxes = Dialogs::MessageBoxes();
        // QCOMPARE leaves the test when it fails, so boxes[0] below isn't read from an empty list.
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].prompt, message);
        QCOMPARE(boxes[0].title, QString("Webrix"));
        QCOMPARE(boxes[0].buttons, int(vbOKOnly));
        QCOMPARE(w->txtEdit->SelStart(), qsizetype(caret));
        // A wrong selection is refused before the scan runs. When the end of the tag is missing,
        // the scan has already taken place, yet the text must still be unchanged.
        QCOMPARE(scanned, message == "not found");
    }

    void validationWithoutHead() {
        // Only the attribute; the caret goes after the start tag of the next form below.
        const QString page = "<form a=1><input name=\"n\"></form>\r\n<form b=2></form>";
        frmEdit* w = testenv::OpenEditor(page);
        mainFrame().ScanFormFieldNames = [] { return QStringList{"n"}; };
        w->txtEdit->Select(1, 4);
        mainFrame().DispatchCommandTool("miValidation");
        const QString after = "<form a=1" + kOnSubmit + "><input name=\"n\"></form>\r\n<form b=2></form>";
        QCOMPARE(w->txtEdit->Text(), after);
        // "<form b=2>" has 10 characters, so the caret is expected right behind it, although the
        // attribute went into the first form.
        QCOMPARE(w->txtEdit->SelStart(), after.indexOf("<form b=2>") + 10);
        QVERIFY(Dialogs::MessageBoxes().isEmpty());
    }

    // The command doesn't look for a script or attribute from an earlier run, so a second run adds
    // both again.
    void validationTwiceWritesTwice() {
        frmEdit* w = testenv::OpenEditor(kPage);
        mainFrame().ScanFormFieldNames = [] { return QStringList{"name"}; };
        for (int i = 0; i < 2; ++i) {
            const QString& t = w->txtEdit->Text();
            // The position is searched anew in each round because the script added to the head
            // moves the form down. The script contains no "<form" itself, so the search still
            // finds the tag.
            w->txtEdit->Select(t.indexOf("<form") + 1, 4);
            mainFrame().DispatchCommandTool("miValidation");
        }
        QCOMPARE(w->txtEdit->Text().count(kOnSubmit), 2);
        QCOMPARE(w->txtEdit->Text().count("function formvalidation(thisform)"), 2);
    }
};

QTEST_MAIN(TestJavaScriptCommands)
#include "test_javascript_commands.moc"
