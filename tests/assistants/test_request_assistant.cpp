// The Request assistant: the manual, automatic and server-variable lines it writes at the caret, its
// red boxes and messages, the grabbed-field list it keeps for the whole run (Exit, Escape and the close
// box only hide it), and the ASP menu's Request and Get Form Field Names commands.
#include "assistants/server/frmRequest.h"
#include "editor/frmEdit.h"
#include "platform/Dialogs.h"
#include "platform/RichTextBox.h"
#include "shell/frmMain.h"
#include "support/DialogChecks.h"
#include "support/EditorFixture.h"
#include "support/MarkedText.h"
#include "support/TestEnv.h"

#include <QtTest>

using namespace vb;

namespace {

constexpr OleColor kScript = 0xFF3838;

// The dialog as the ASP menu's Request command shows it.
frmRequest& openRequest() {
    // Goes through the main frame's command, so the menu wiring is tested along with the dialog,
    // and the instance fetched next is the one the command has shown.
    frmMain::instance().DispatchCommandTool(QStringLiteral("miRequest"));
    frmRequest& dialog = frmRequest::instance();
    // Called directly so that what activation sets up, such as an enabled Auto button, does not
    // depend on whether the window system really activates a window during the test.
    dialog.Form_Activate();
    return dialog;
}

void setList(const QStringList& names) {
    ComboBox& list = *frmRequest::instance().cboFormField;
    // Replaces the whole list but selects nothing afterwards; a case that needs a current item
    // sets ListIndex itself.
    list.Clear();
    for (const QString& n : names)
        list.AddItem(n);
}

QStringList listItems() {
    QStringList items;
    const ComboBox& list = *frmRequest::instance().cboFormField;
    for (int i = 0; i < list.ListCount(); ++i)
        items << list.List(i);
    return items;
}

} // namespace

// Every case works on the same default frmRequest, which hiding does not unload, so lists and
// boxes carry over between calls of openRequest within a case. Only the unload in cleanup gives
// the next case empty boxes. The main frame, in contrast, is created once and serves the whole
// run.
class TestRequestAssistant : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        testenv::Init();
        // Creating the main frame also loads the Request dialog hidden, which the first case
        // checks, and it supplies the command tools that the cases dispatch.
        frmMain::instance();
    }
    void init() { testenv::ResetCase(); }
    void cleanup() {
        // Code unloads it; the next case starts from a fresh dialog.
        frmRequest::UnloadDefault();
        testenv::CloseAllEditors();
    }

    // Loaded hidden by the main frame at start, with its server variables.
    void loadedHiddenAtStart() {
        // Depends on being the first case: cleanup unloads the dialog after each one, so further
        // down this would no longer see the instance that the main frame loaded at start.
        QVERIFY(frmRequest::HasInstance());
        frmRequest& dialog = frmRequest::instance();
        QCOMPARE(dialog.Caption(), QString("Request"));
        QCOMPARE(dialog.cboServer->ListCount(), 28);
        QCOMPARE(dialog.cboServer->List(0), QString("AUTH_TYPE"));
        QCOMPARE(dialog.cboServer->List(27), QString("URL"));
        QCOMPARE(dialog.cboServer->Text(), QString("AUTH_TYPE"));
        QVERIFY(dialog.optForm->Value());
        QVERIFY(dialog.CmdApply->Default());
        // Lets the form see keys before the focused box does, which is what makes Escape typed in
        // txtVariable hide the dialog.
        QVERIFY(dialog.KeyPreview());
    }

    void manualLine_data() {
        QTest::addColumn<bool>("queryString");
        QTest::addColumn<bool>("escaping");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("written");
        // The written page code doubles single quotes at run time, so a value such as O'Neil
        // becomes O''Neil before it is used in an SQL string.
        const QString esc = "<% strName=Replace(strName, \"'\", \"''\") %>\r\n";
        QTest::newRow("Form") << false << false << "Name"
                              << "<% strName=Request.form(\"Name\") %>\r\n";
        QTest::newRow("Form, escaping") << false << true << "Name"
                                        << "<% strName=Request.form(\"Name\") %>\r\n" + esc;
        // The break comes before "%>" here and not after it, so whatever follows, the escaping
        // line included, starts right behind the closing mark.
        QTest::newRow("QueryString") << true << false << "Name"
                                     << "<% strName=Request.QueryString(\"Name\") \r\n%>";
        QTest::newRow("QueryString, escaping") << true << true << "Name"
                                               << "<% strName=Request.QueryString(\"Name\") \r\n%>" + esc;
        // The field name goes into a VBScript string literal, where a quote is written as two: a"b
        // becomes "a""b".
        QTest::newRow("quote in the field name doubled") << false << false << "a\"b"
                                                         << "<% strName=Request.form(\"a\"\"b\") %>\r\n";
    }
    void manualLine() {
        QFETCH(bool, queryString);
        QFETCH(bool, escaping);
        QFETCH(QString, field);
        QFETCH(QString, written);
        frmEdit* w = testenv::OpenMarked("«0»a\r\n[sel]b");
        frmRequest& dialog = openRequest();
        // Set only when wanted: a fresh dialog already has Form chosen and escaping off, and the
        // other rows test those defaults.
        if (queryString) dialog.optQueryString->SetValue(true);
        if (escaping) dialog.chkReplace->SetValue(vbChecked);
        QTest::keyClicks(dialog.txtVariable->lineEdit(), "strName");
        dialog.cboFormField->SetText(field);
        dialog.CmdApply->DoClick();
        // Over the selection, in the colour at the caret, the caret after it, nothing selected.
        testenv::ExpectMarked(*w, "«0»a\r\n" + written + "|b");
        QVERIFY(dialog.Visible()); // stays open
        // The variable box is emptied after each line, ready for the next name, while the dialog
        // stays open.
        QCOMPARE(dialog.txtVariable->Text(), QString());
        QCOMPARE(dialog.txtVariable->BackColor(), vbWhite);
        QCOMPARE(dialog.cboFormField->BackColor(), vbWhite);
        QVERIFY(listItems().isEmpty()); // a typed field name is not added to the list
        QVERIFY(Dialogs::MessageBoxes().isEmpty());
    }

    // Each manual line moves the list's current item on, except from the last one.
    void manualWalksTheList() {
        frmEdit* w = testenv::OpenEditor("");
        frmRequest& dialog = openRequest();
        setList({"a", "b"});
        // setList leaves no item current, so the walk needs a defined start. The first Apply
        // writes "a" and moves to index 1; the second writes "b" and finds no next item; the third
        // therefore writes "b" again.
        dialog.cboFormField->SetListIndex(0);
        for (const char* v : {"x", "y", "z"}) {
            dialog.txtVariable->SetText(v);
            dialog.CmdApply->DoClick();
        }
        QCOMPARE(w->txtEdit->Text(), QString("<% x=Request.form(\"a\") %>\r\n<% y=Request.form(\"b\") %>\r\n"
                                             "<% z=Request.form(\"b\") %>\r\n"));
        QCOMPARE(dialog.cboFormField->ListIndex(), 1);
        QCOMPARE(listItems(), QStringList({"a", "b"}));
    }

    void redBoxes_data() {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("variableRed");
        QTest::addColumn<bool>("fieldRed");
        // The variable is checked first and a failure stops there, so with both boxes empty only
        // the first turns red.
        QTest::newRow("both empty: the variable box") << ""
                                                      << "" << true << false;
        QTest::newRow("variable empty") << ""
                                        << "Name" << true << false;
        QTest::newRow("field empty") << "strName"
                                     << "" << false << true;
    }
    void redBoxes() {
        QFETCH(QString, variable);
        QFETCH(QString, field);
        QFETCH(bool, variableRed);
        QFETCH(bool, fieldRed);
        frmEdit* w = testenv::OpenEditor("page");
        frmRequest& dialog = openRequest();
        dialog.txtVariable->SetText(variable);
        dialog.cboFormField->SetText(field);
        dialog.CmdApply->DoClick();
        QCOMPARE(w->txtEdit->Text(), QString("page"));
        QVERIFY(!w->objDocument().Changed);
        QCOMPARE(dialog.txtVariable->BackColor() == vbRed, variableRed);
        QCOMPARE(dialog.cboFormField->BackColor() == vbRed, fieldRed);
        QVERIFY(Dialogs::MessageBoxes().isEmpty());
        // Filled in, the line is written and the boxes turn white again.
        dialog.txtVariable->SetText("v");
        dialog.cboFormField->SetText("f");
        dialog.CmdApply->DoClick();
        // The refused Apply must have left the caret where it was, behind "page", as the line is
        // written there.
        QCOMPARE(w->txtEdit->Text(), QString("page<% v=Request.form(\"f\") %>\r\n"));
        QCOMPARE(dialog.txtVariable->BackColor(), vbWhite);
        QCOMPARE(dialog.cboFormField->BackColor(), vbWhite);
    }

    void serverVariable_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("written");
        // An empty variable box selects the printing form "<%="; any name in it turns the same
        // request into an assignment.
        QTest::newRow("printed") << "URL"
                                 << ""
                                 << "<%=Request.ServerVariables(\"URL\")%>\r\n";
        QTest::newRow("into a variable") << "REMOTE_ADDR"
                                         << "strIP"
                                         << "<% strIP=Request.ServerVariables(\"REMOTE_ADDR\")%>\r\n";
        QTest::newRow("typed name, quote doubled") << "HTTP_X\"Y"
                                                   << ""
                                                   << "<%=Request.ServerVariables(\"HTTP_X\"\"Y\")%>\r\n";
        // Only the manual line insists on filled boxes; the server button writes an empty name
        // without a red box.
        QTest::newRow("empty name is not refused") << ""
                                                   << ""
                                                   << "<%=Request.ServerVariables(\"\")%>\r\n";
    }
    void serverVariable() {
        QFETCH(QString, name);
        QFETCH(QString, variable);
        QFETCH(QString, written);
        frmEdit* w = testenv::OpenMarked("«0»x|");
        frmRequest& dialog = openRequest();
        dialog.cboServer->SetText(name);
        // The server part has a variable box of its own; txtVariable belongs to the manual line
        // and is left alone here.
        dialog.txtVariable2->SetText(variable);
        dialog.cmdServer->DoClick();
        testenv::ExpectMarked(*w, "«0»x" + written + "|");
        QVERIFY(dialog.Visible());
    }

    // Get Form Field Names fills the list from the page; Auto writes one blue line per field.
    void automaticRun_data() {
        QTest::addColumn<bool>("queryString");
        QTest::addColumn<bool>("escaping");
        QTest::addColumn<QString>("lines");
        // Each variable is named "str" plus the field name. The spacing is not that of the manual
        // lines: there is no blank before "%>" in the Form line, and the QueryString line keeps
        // its break after the tag. The two must not be merged into one format.
        QTest::newRow("Form") << false << false
                              << "<% stra=Request.form(\"a\")%>\r\n<% strb=Request.form(\"b\")%>\r\n"
                                 "<% strc=Request.form(\"c\")%>\r\n";
        QTest::newRow("QueryString") << true << false
                                     << "<% stra=Request.QueryString(\"a\") %>\r\n"
                                        "<% strb=Request.QueryString(\"b\") %>\r\n"
                                        "<% strc=Request.QueryString(\"c\") %>\r\n";
        // Each Replace line follows its own field directly, so a variable is escaped before the
        // next one is read.
        QTest::newRow("Form, escaping") << false << true
                                        << "<% stra=Request.form(\"a\")%>\r\n"
                                           "<% stra=Replace(stra, \"'\", \"''\") %>\r\n"
                                           "<% strb=Request.form(\"b\")%>\r\n"
                                           "<% strb=Replace(strb, \"'\", \"''\") %>\r\n"
                                           "<% strc=Request.form(\"c\")%>\r\n"
                                           "<% strc=Replace(strc, \"'\", \"''\") %>\r\n";
    }
    void automaticRun() {
        QFETCH(bool, queryString);
        QFETCH(bool, escaping);
        QFETCH(QString, lines);
        // The field named "submit" stands between the others to show that the scan leaves it out
        // without disturbing the order: a, b and c remain.
        const QString page = "<input name=\"a\"><input name=\"b\"><input name=\"submit\"><input name=\"c\">";
        frmEdit* w = testenv::OpenMarked("«0»" + page);
        frmMain::instance().DispatchCommandTool("miGetFormFieldNames");
        QCOMPARE(listItems(), QStringList({"a", "b", "c"}));
        frmRequest& dialog = openRequest();
        if (queryString) dialog.optQueryString->SetValue(true);
        if (escaping) dialog.chkAutoReplace->SetValue(vbChecked);
        dialog.cboFormField->SetListIndex(2); // the run still starts at the first field
        // Moves the caret behind the page, so the lines are appended and do not split the tags
        // they were read from.
        w->txtEdit->SetSelStart(page.size());
        dialog.cmdAuto->DoClick();
        testenv::ExpectMarked(*w, "«0»" + page + "«FF3838»" + lines + "|");
        w->txtEdit->SetSelText("t"); // black again after the run
        // Looks at the last character, the "t" just typed. Were the blue of the run still in force
        // at the caret, the user's next typing would be coloured as well.
        QCOMPARE(w->txtEdit->ColorAt(w->txtEdit->Text().size() - 1), OleColor(0));
        // A finished run disables Auto, so a second click cannot write the same lines again until
        // the dialog is activated anew.
        QVERIFY(!dialog.cmdAuto->Enabled());
        QVERIFY(dialog.txtVariable->Enabled());
        QCOMPARE(dialog.cboFormField->ListIndex(), 0);
        QCOMPARE(listItems(), QStringList({"a", "b", "c"}));
        // Activating the dialog again enables Auto.
        dialog.Form_Activate();
        QVERIFY(dialog.cmdAuto->Enabled());
    }

    void automaticRunWithAnEmptyList() {
        frmEdit* w = testenv::OpenMarked("«0»x|");
        frmRequest& dialog = openRequest();
        dialog.cmdAuto->DoClick();
        QVERIFY(testenv::ShowedOneMessageBox(
            "You must 'grab' (Alt-A-G) the field names from a form for this to work", "Webrix", vbOKOnly));
        QCOMPARE(w->txtEdit->Text(), QString("x"));
        QVERIFY(!w->objDocument().Changed);
        w->txtEdit->SetSelText("y");
        // The refused run must not leave its writing colour behind: the typed "y" is the character
        // at index 1 and has to be black.
        QCOMPARE(w->txtEdit->ColorAt(1), OleColor(0));
        QVERIFY(dialog.cmdAuto->Enabled());
    }

    // Get Form Field Names empties the list, the variable box and the focus list and scans again.
    void getFormFieldNamesRefills() {
        testenv::OpenEditor("<select name=\"s\"></select><textarea name=\"t\"></textarea>");
        // Taken from instance() and not from openRequest, which would show the dialog and spoil
        // the check at the end that the command works while it stays hidden.
        frmRequest& dialog = frmRequest::instance();
        // "s" is also a field of the page, so the expected single "s" shows that the old list was
        // emptied and not merely added to.
        setList({"old", "s"});
        dialog.txtVariable->SetText("strOld");
        frmMain::instance().DispatchCommandTool("miGetFormFieldNames");
        QCOMPARE(listItems(), QStringList({"s", "t"}));
        QCOMPARE(dialog.txtVariable->Text(), QString());
        QVERIFY(!dialog.Visible()); // nothing is shown
    }

    // Exit, Escape and the close box hide the dialog; the list and the boxes keep their contents.
    void closingOnlyHides_data() {
        QTest::addColumn<int>("how");
        QTest::newRow("Exit") << 0;
        QTest::newRow("Escape") << 1;
        QTest::newRow("close box") << 2;
    }
    void closingOnlyHides() {
        QFETCH(int, how);
        testenv::OpenEditor("x");
        frmRequest& dialog = openRequest();
        setList({"a", "b"});
        dialog.txtVariable->SetText("strA");
        QVERIFY(dialog.Visible());
        if (how == 0) dialog.cmdExit->DoClick();
        if (how == 1) QTest::keyClick(dialog.txtVariable->lineEdit(), Qt::Key_Escape);
        // close() returns false when the close event is ignored, so this checks the refusal itself
        // and the lines below check that the dialog was hidden instead.
        if (how == 2) QVERIFY(!dialog.close()); // refused: the dialog hides instead
        QVERIFY(frmRequest::HasInstance());
        // The same address proves that the dialog was neither unloaded nor created again, which is
        // why the list and the boxes can still hold their contents.
        QCOMPARE(&frmRequest::instance(), &dialog);
        QVERIFY(!dialog.Visible());
        QCOMPARE(listItems(), QStringList({"a", "b"}));
        QCOMPARE(dialog.txtVariable->Text(), QString("strA"));
        // The next Request shows the same dialog.
        QCOMPARE(&openRequest(), &dialog);
        QVERIFY(dialog.Visible());
    }

    // With no editor window nothing can be written: Apply and the server button hide the dialog.
    void withoutAnEditorItHides_data() {
        QTest::addColumn<int>("button");
        QTest::newRow("Apply") << 0;
        QTest::newRow("server variable") << 1;
        QTest::newRow("Auto") << 2;
    }
    void withoutAnEditorItHides() {
        QFETCH(int, button);
        testenv::OpenEditor("x");
        frmRequest& dialog = openRequest();
        // With a field in the list, Auto cannot stop at its message about missing field names, so
        // the empty message box list below speaks for the missing editor alone.
        setList({"a"});
        // Closed only after the dialog is open: the case is a user who closes the last page while
        // the Request dialog stays on the screen.
        testenv::CloseAllEditors();
        dialog.txtVariable->SetText("v");
        (button == 0 ? dialog.CmdApply : button == 1 ? dialog.cmdServer : dialog.cmdAuto)->DoClick();
        QVERIFY(frmRequest::HasInstance());
        QVERIFY(!dialog.Visible());
        QCOMPARE(listItems(), QStringList({"a"}));
        QVERIFY(Dialogs::MessageBoxes().isEmpty());
    }

    void focusSelectsTheBoxes() {
        testenv::OpenEditor("x");
        frmRequest& dialog = openRequest();
        dialog.txtVariable->SetText("abc");
        // The focus handlers are called directly, so the case does not depend on real focus
        // changes. Getting the focus selects the whole text, 3 characters, so typing replaces it.
        dialog.txtVariable_GotFocus();
        QCOMPARE(dialog.txtVariable->SelLength(), 3);
        dialog.txtVariable->SetBackColor(vbRed);
        dialog.txtVariable_LostFocus();
        QCOMPARE(dialog.txtVariable->BackColor(), vbWhite);
        dialog.txtVariable->SetText("");
        dialog.txtVariable->SetBackColor(vbRed);
        // The red mark goes away on leaving the box only if something has been entered; an empty
        // box stays red.
        dialog.txtVariable_LostFocus();
        QCOMPARE(dialog.txtVariable->BackColor(), vbRed);
    }
};

QTEST_MAIN(TestRequestAssistant)
#include "test_request_assistant.moc"
