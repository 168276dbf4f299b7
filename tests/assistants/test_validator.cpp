// The Validator Assistant: the scan of the document for asp: input controls, the validator text for each
// type, layout and expression, and the dialog opened as the tag tree opens it (the caret saved first),
// driven through its lists and writing where the caret was.
#include "assistants/aspnet/frmValidator.h"
#include "base/Globals.h"
#include "editor/frmEdit.h"
#include "platform/Dialogs.h"
#include "platform/RichTextBox.h"
#include "support/EditorFixture.h"
#include "support/ModalAssistant.h"
#include "support/TestEnv.h"

#include <QtTest>

using namespace vb;

namespace {

// Two input controls and a button, so a scan gives txtName and ddlCity in that order and leaves
// btnGo out. One id attribute is in small letters and the other in capitals. The text ends with
// the closing form tag, which the Apply test looks up to place the caret.
const QString kPage = "<form runat=\"server\">\r\n<asp:TextBox id=\"txtName\" runat=\"server\"/>\r\n"
                      "<asp:DropDownList ID=\"ddlCity\" runat=\"server\"></asp:DropDownList>\r\n"
                      "<asp:Button id=\"btnGo\" runat=\"server\"/>\r\n</form>";

// The dialog opened over the page with the caret saved at saved, the steps run, the dialog closed.
frmEdit* openOverPage(qsizetype saved, const std::function<void(frmValidator&)>& steps) {
    frmEdit* w = testenv::OpenEditor(kPage, saved);
    // The dialog writes at this saved position, not at the editor's live caret. Moving the live
    // caret to 0 on the next line makes a mix-up of the two visible whenever saved is not 0.
    gSavedSelStart = static_cast<qint32>(saved);
    w->txtEdit->SetSelStart(0); // where the caret is later does not matter
    // QVERIFY leaves its function with a bare return, which a function returning a pointer cannot
    // contain, so a void lambda takes it. A failure is recorded in the test result, but
    // openOverPage still goes on and returns the editor.
    [&] { QVERIFY(testenv::OpenModal<frmValidator>("frmValidator", steps)); }();
    return w;
}

// Copies the entries in list order, so that one comparison checks their number, order and repeats
// together.
QStringList items(const ComboBox& box) {
    QStringList out;
    for (int i = 0; i < box.ListCount(); ++i)
        out << box.List(i);
    return out;
}

} // namespace

// The tests work at three levels: ScanInputIds and Markup are called as plain functions with no
// dialog, the layout and appearance tests use the default instance directly, and the Apply and
// Cancel tests go through openOverPage, with their checks inside the steps.
class TestValidator : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testenv::Init(); }
    void init() { testenv::ResetCase(); }
    // Qt Test runs this after every test function and every data row, also when a check has failed
    // and returned early. A dialog or an editor left over from one case therefore does not reach
    // the next.
    void cleanup() {
        frmValidator::UnloadDefault();
        testenv::CloseAllEditors();
    }

    void scan_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("input controls only, not a button")
            << "<asp:TextBox id=\"txtName\" /><asp:Button id=\"btnGo\" />" << QStringList{"txtName"};
        // The letter case varies in the asp: prefix, in the control name and in the id attribute,
        // while the ids come back as written and in document order.
        QTest::newRow("the four kinds, any letter case")
            << "<asp:textbox ID=\"a\"/><ASP:LISTBOX Id=\"b\"/><asp:RadioButtonList id=\"c\"/>"
               "<asp:DropDownList iD=\"d\"></asp:DropDownList>"
            << QStringList{"a", "b", "c", "d"};
        // The names are matched whatever their letter case: "reset" in small letters is skipped as
        // "Submit" is.
        QTest::newRow("Submit and Reset skipped")
            << "<asp:TextBox id=\"Submit\"/><asp:TextBox id=\"reset\"/><asp:TextBox id=\"x\"/>"
            << QStringList{"x"};
        QTest::newRow("a one-character id") << "<asp:DropDownList id=\"z\">" << QStringList{"z"};
        // The search is for the characters id= and not for a whole attribute name, so the end of
        // cssid= matches too and b is listed after a.
        QTest::newRow("every id= in the tag")
            << "<asp:TextBox id=\"a\" cssid=\"b\" />" << QStringList{"a", "b"};
        // The next quote after a belongs to the second tag. If the search for the closing quote
        // ran past the end of the first tag, the id would come out as a><asp:TextBox id= and b
        // would be lost.
        QTest::newRow("no closing quote ends the tag")
            << "<asp:TextBox id=\"a><asp:TextBox id=\"b\">" << QStringList{"b"};
        QTest::newRow("repeats kept")
            << "<asp:TextBox id=\"a\"/><asp:ListBox id=\"a\"/>" << QStringList{"a", "a"};
        QTest::newRow("HTML inputs are not listed") << "<input id=\"q\" type=\"text\">" << QStringList{};
        // No > follows the lone <, so the scan stops there, and b is not listed although its own
        // quotes are complete.
        QTest::newRow("a < without > ends the scan")
            << "<asp:TextBox id=\"a\"/> < <asp:TextBox id=\"b\"" << QStringList{"a"};
        QTest::newRow("none") << "" << QStringList{};
    }
    void scan() {
        QFETCH(QString, text);
        QFETCH(QStringList, ids);
        QCOMPARE(frmValidator::ScanInputIds(text), ids);
    }

    // Each row varies only what is given here; the id, message, display, control to validate and
    // custom expression are the same for all rows and are set in markup().
    void markup_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("toCompare");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("requiredAlso");
        QTest::addColumn<QString>("text");
        // Starts with a space because it directly follows the closing quote of the ID attribute.
        const QString tail = " ControlToValidate=\"txtName\" Display=\"Dynamic\"";
        // With an empty value no InitialValue attribute is written at all; the next row has the
        // same choices with "0" and gets one.
        QTest::newRow("Required Field")
            << "Required Field"
            << ""
            << ""
            << "" << false
            << "\r\n<asp:RequiredFieldValidator ID=\"vldName\"" + tail +
                   " ErrorMessage=\"Name?\" Runat=\"server\">\r\n\t</asp:RequiredFieldValidator>";
        QTest::newRow("Required Field with an initial value")
            << "Required Field"
            << ""
            << ""
            << "0" << false
            << "\r\n<asp:RequiredFieldValidator ID=\"vldName\"" + tail +
                   " InitialValue=\"0\" ErrorMessage=\"Name?\" "
                   "Runat=\"server\">\r\n\t</asp:RequiredFieldValidator>";
        QTest::newRow("Regular Expression, e-mail, the value not written")
            << "Regular Expression"
            << "Email"
            << ""
            << "0" << false
            << "\r\n<asp:RegularExpressionValidator ID=\"vldName\"" + tail +
                   " ErrorMessage=\"Name?\" "
                   "ValidationExpression=\"^[\\w-]+@[\\w-]+\\.(com|net|org|edu|mil|gov)$\" "
                   "Runat=\"server\">\r\n\t</asp:RegularExpressionValidator>";
        // The custom text a|b is set for every row but is written only when the expression is
        // Custom, and then in brackets, as (a|b).
        QTest::newRow("Regular Expression, custom")
            << "Regular Expression"
            << "Custom"
            << ""
            << "" << false
            << "\r\n<asp:RegularExpressionValidator ID=\"vldName\"" + tail +
                   " ErrorMessage=\"Name?\" ValidationExpression=\"(a|b)\" Runat=\"server\">\r\n\t"
                   "</asp:RegularExpressionValidator>";
        // An unknown name drops the whole ValidationExpression attribute; the rest of the tag is
        // unchanged.
        QTest::newRow("Regular Expression, an entry not in the list")
            << "Regular Expression"
            << "Postcode"
            << ""
            << "" << false
            << "\r\n<asp:RegularExpressionValidator ID=\"vldName\"" + tail +
                   " ErrorMessage=\"Name?\" Runat=\"server\">\r\n\t</asp:RegularExpressionValidator>";
        // The extra validator comes first and takes the same ID with 2 added, so vldName gives
        // vldName2. It is spelled out instead of using tail because it has two spaces after the
        // ID, and it carries InitialValue even though the value is empty.
        QTest::newRow("Required Field Also?")
            << "Regular Expression"
            << "US Zip Code"
            << ""
            << "" << true
            << "\r\n<asp:RequiredFieldValidator ID=\"vldName2\"  ControlToValidate=\"txtName\" "
               "Display=\"Dynamic\""
               " InitialValue=\"\" ErrorMessage=\"Name?\" "
               "Runat=\"server\">\r\n\t</asp:RequiredFieldValidator>"
               "\r\n<asp:RegularExpressionValidator ID=\"vldName\"" +
                   tail +
                   " ErrorMessage=\"Name?\" ValidationExpression=\"^\\d{5}$\" Runat=\"server\">\r\n\t"
                   "</asp:RegularExpressionValidator>";
        QTest::newRow("Compare Expression")
            << "Compare Expression"
            << ""
            << "txtOther"
            << "5" << false
            << "\r\n<asp:CompareValidator ID=\"vldName\"" + tail +
                   " ErrorMessage=\"Name?\" ControlToCompare = \"txtOther\" ValueToCompare = \"5\" "
                   "Runat=\"server\">\r\n\t</asp:CompareValidator>";
        // Both compare attributes are left out, and two spaces remain before Runat. The comparison
        // is exact, so a change in spacing fails here.
        QTest::newRow("Compare Expression with neither")
            << "Compare Expression"
            << ""
            << ""
            << "" << false
            << "\r\n<asp:CompareValidator ID=\"vldName\"" + tail +
                   " ErrorMessage=\"Name?\"  Runat=\"server\">\r\n\t</asp:CompareValidator>";
        QTest::newRow("a type typed in")
            << "Range"
            << ""
            << ""
            << "" << false
            << "\r\n<asp: ID=\"vldName\"" + tail + " ErrorMessage=\"Name?\" Runat=\"server\">\r\n\t</asp:>";
    }
    void markup() {
        QFETCH(QString, type);
        QFETCH(QString, expression);
        QFETCH(QString, toCompare);
        QFETCH(QString, value);
        QFETCH(bool, requiredAlso);
        QFETCH(QString, text);
        frmValidator::Choices c;
        c.type = type;
        c.display = "Dynamic";
        c.expression = expression;
        c.toValidate = "txtName";
        c.toCompare = toCompare;
        c.value = value;
        c.id = "vldName";
        c.error = "Name?";
        c.customExpression = "a|b";
        c.requiredAlso = requiredAlso;
        QCOMPARE(frmValidator::Markup(c), text);
    }

    // The lists hold the page's input ids; choosing one names the validator after it; Apply writes at
    // the caret saved before the dialog opened, in the colour there, and the caret follows the text.
    void appliedWhereTheCaretWas() {
        // The position is in the middle of the page, so the text before and after it shows that
        // nothing else moved.
        const qsizetype saved = kPage.indexOf("</form>");
        frmEdit* w = openOverPage(saved, [](frmValidator& d) {
            QCOMPARE(items(*d.cboToValidate), (QStringList{"txtName", "ddlCity"}));
            QCOMPARE(items(*d.cboCompare), (QStringList{"txtName", "ddlCity"}));
            QCOMPARE(d.cboType->Text(), QString("Required Field"));
            QCOMPARE(d.cboDisplay->Text(), QString("Dynamic"));
            // Entry 1 is ddlCity, and the suggested ID puts vld in place of its first three
            // letters, giving vldCity.
            d.cboToValidate->SetListIndex(1);
            QCOMPARE(d.txtID->Text(), QString("vldCity"));
            d.txtError->SetText("Choose a city");
            d.cmdApply->DoClick();
        });
        QVERIFY(!frmValidator::HasInstance());
        const QString written =
            "\r\n<asp:RequiredFieldValidator ID=\"vldCity\" ControlToValidate=\"ddlCity\" "
            "Display=\"Dynamic\" ErrorMessage=\"Choose a city\" Runat=\"server\">\r\n\t"
            "</asp:RequiredFieldValidator>";
        // insert changes the string it is called on, so it works on a copy of the constant page.
        QCOMPARE(w->txtEdit->Text(), QString(kPage).insert(saved, written));
        QCOMPARE(w->txtEdit->SelStart(), saved + written.size());
        QVERIFY(w->objDocument().Changed);
    }

    // Each type shows its own controls; hidden ones keep what they hold.
    void typeLayouts_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("expression");
        QTest::addColumn<bool>("compare");
        QTest::addColumn<bool>("value");
        QTest::addColumn<QString>("valueLabel");
        QTest::newRow("Required Field") << 0 << false << false << true << "Initial Value";
        // The value label is hidden for this type; its expected caption is the one Compare
        // Expression shows, which the test chooses first.
        QTest::newRow("Regular Expression") << 1 << true << false << false << "Value to Compare";
        QTest::newRow("Compare Expression") << 2 << false << true << true << "Value to Compare";
    }
    void typeLayouts() {
        QFETCH(int, type);
        QFETCH(bool, expression);
        QFETCH(bool, compare);
        QFETCH(bool, value);
        QFETCH(QString, valueLabel);
        frmValidator& d = frmValidator::instance();
        // Starting from Compare Expression puts its compare and value controls on show, so the
        // next choice has to hide what does not belong to it. In the third row the same index is
        // simply set twice.
        d.cboType->SetListIndex(2);
        d.cboType->SetListIndex(type);
        QCOMPARE(d.Label3->Visible(), expression);
        QCOMPARE(d.cboExpression->Visible(), expression);
        QCOMPARE(d.chkRequired->Visible(), expression);
        QCOMPARE(d.lblCompare->Visible(), compare);
        QCOMPARE(d.cboCompare->Visible(), compare);
        QCOMPARE(d.txtValue->Visible(), value);
        QCOMPARE(d.lblValue->Visible(), value);
        QCOMPARE(d.lblValue->Caption(), valueLabel);
        if (expression) QCOMPARE(d.cboExpression->Text(), QString("US Zip Code"));
        QVERIFY(!d.TxtCustomExp->Visible());
    }

    // "Custom" shows the custom expression box; the written expression wraps it in brackets.
    void customExpression() {
        frmEdit* w = openOverPage(0, [](frmValidator& d) {
            d.cboToValidate->SetListIndex(0);
            d.cboType->SetListIndex(1);
            // Entry 4 is Custom and entry 1, used below, is Email.
            d.cboExpression->SetListIndex(4);
            QVERIFY(d.TxtCustomExp->Visible());
            QVERIFY(d.lblCustomExp->Visible());
            QCOMPARE(d.lblCustomExp->Caption(), QString("Custom Expression:"));
            d.TxtCustomExp->SetText("\\d+");
            // Going to another expression and back hides the box but must not empty it: \d+ is
            // typed once, before the switch, and still appears in the written tag.
            d.cboExpression->SetListIndex(1);
            QVERIFY(!d.TxtCustomExp->Visible());
            d.cboExpression->SetListIndex(4);
            // Replaces the ID suggested when txtName was chosen, so the written tags show that a
            // typed ID is used.
            d.txtID->SetText("vldAge");
            d.chkRequired->SetValue(vbChecked);
            d.cmdApply->DoClick();
        });
        const QString text = w->txtEdit->Text();
        QVERIFY(
            text.startsWith("\r\n<asp:RequiredFieldValidator ID=\"vldAge2\"  ControlToValidate=\"txtName\""));
        // The closing <form shows that both validators stand directly before the page, at saved
        // position 0. An empty message is still written, as ErrorMessage="".
        QVERIFY(
            text.contains("\r\n<asp:RegularExpressionValidator ID=\"vldAge\" ControlToValidate=\"txtName\" "
                          "Display=\"Dynamic\" ErrorMessage=\"\" ValidationExpression=\"(\\d+)\" "
                          "Runat=\"server\">\r\n\t</asp:RegularExpressionValidator><form"));
    }

    // Apply with an empty ID turns the box red and writes nothing; typing into it turns it white again.
    void idIsRequired() {
        // No control is chosen in the steps, so no ID is suggested and the box is still empty at
        // Apply.
        frmEdit* w = openOverPage(0, [](frmValidator& d) {
            d.cmdApply->DoClick();
            QVERIFY(d.IsLoaded());
            QCOMPARE(d.txtID->BackColor(), vbRed);
            d.txtID->SetText("v");
            QCOMPARE(d.txtID->BackColor(), vbWhite);
            // The refused Apply left the dialog open, so Cancel closes it, also without writing.
            d.cmdCancel->DoClick();
        });
        QCOMPARE(w->txtEdit->Text(), kPage);
        QVERIFY(!w->objDocument().Changed);
    }

    void looksAsTheProgramShowsIt() {
        frmValidator& d = frmValidator::instance();
        QCOMPARE(d.Caption(), QString("Validator Assistant"));
        // The order matters as well as the names, since the other tests choose types and
        // expressions by index.
        QCOMPARE(items(*d.cboType),
                 (QStringList{"Required Field", "Regular Expression", "Compare Expression"}));
        QCOMPARE(items(*d.cboDisplay), (QStringList{"Dynamic", "Static", "None"}));
        QCOMPARE(items(*d.cboExpression),
                 (QStringList{"US Zip Code", "Email", "US Phone", "Internet URL", "Custom"}));
        QCOMPARE(d.chkRequired->Caption(), QString("Required Field Also?"));
        QCOMPARE(d.Height(), 3300);
        QVERIFY(d.cmdApply->Default());
        QVERIFY(d.KeyPreview());
    }
};

// Supplies main() for this test program. The moc file is included after it because the Q_OBJECT
// class is declared in a source file and not in a header.
QTEST_MAIN(TestValidator)
#include "test_validator.moc"
