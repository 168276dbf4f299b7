// The procedure skeleton dialogs: Add Procedure (VB Sub, Function and Property, C# method) in the code
// language of the tag tree's branch, and Create New SubRoutine around the selection in either language,
// each argument choice; the skeletons composed, and the dialogs opened and driven as the tree opens them.
#include "assistants/aspnet/frmProperty.h"
#include "assistants/aspnet/frmSub.h"
#include "editor/frmEdit.h"
#include "platform/Dialogs.h"
#include "platform/RichTextBox.h"
#include "support/EditorFixture.h"
#include "support/MarkedText.h"
#include "support/ModalAssistant.h"
#include "support/TestEnv.h"
#include "toolbox/mdlTree_AspNet.h"

#include <QtTest>

using namespace vb;

namespace {

// "language,type,scope,name": Add Procedure opened with that language, the options and name set, Apply.
void addProcedure(const QString& command) {
    // The parts are taken by position and empty ones are kept, so ",Sub,Public,A" has an empty
    // language and still four parts. Blanks in the name survive, but a comma would cut it short.
    const QStringList p = command.split(u',');
    // Has to be set before the dialog opens: the caption is built from it, and it decides which
    // skeleton Apply writes.
    gCodeLanguage = p[0];
    QVERIFY(testenv::OpenModal<frmProperty>("frmProperty", [&](frmProperty& d) {
        QCOMPARE(d.Caption(), p[0] + " - Add Procedure");
        (p[1] == "Property" ? d.optProperty : p[1] == "Function" ? d.optFunction : d.optSub)->SetValue(true);
        (p[2] == "Private" ? d.optPrivate : d.optPublic)->SetValue(true);
        // A type other than "Property" or "Function" has picked Sub above, and a scope other than
        // "Private" has picked Public, so a misspelt word in a row would quietly test those
        // defaults.
        d.txtName->SetText(p[3]);
        d.cmdApply->DoClick();
    }));
    gCodeLanguage.clear();
    // Apply closes the dialog even when the language has no skeleton and nothing is written, as
    // the row without a language relies on.
    QVERIFY(!frmProperty::HasInstance());
}

// "language,arguments,name": Create New SubRoutine with the language and arguments typed or picked.
void createSub(const QString& command) {
    // Three parts by position: the arguments may be an entry of the list or free text, but must
    // not contain a comma, or the name would be taken from the wrong part.
    const QStringList p = command.split(u',');
    QVERIFY(testenv::OpenModal<frmSub>("frmSub", [&](frmSub& d) {
        // Checks the starting choices before they are overwritten, so each row also proves that
        // the dialog opened fresh. SetText accepts words outside the list, which lets a row try a
        // language such as "Perl".
        QCOMPARE(d.cboLanguage->Text(), QString("VB"));
        QCOMPARE(d.cboArguments->Text(), QString("None"));
        d.cboLanguage->SetText(p[0]);
        d.cboArguments->SetText(p[1]);
        d.txtSubName->SetText(p[2]);
        d.cmdApply->DoClick();
    }));
    QVERIFY(!frmSub::HasInstance());
}

} // namespace

// Each skeleton is checked twice: first the text and caret that the static Compose returns, then
// the same text written into an editor by the opened dialog. A failure in the second group alone
// points at the insertion, the selection or the colour and not at the skeleton.
class TestProcedureSkeletons : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testenv::Init(); }
    void init() { testenv::ResetCase(); }
    void cleanup() {
        // addProcedure clears the language itself, but a failed check leaves it before that line,
        // and two cases set the variable directly. Cleared here, it cannot reach the next case's
        // caption or skeleton.
        gCodeLanguage.clear();
        frmProperty::UnloadDefault();
        frmSub::UnloadDefault();
        testenv::CloseAllEditors();
    }

    void procedure_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("scope");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("text"); // "|" marks the caret, none: no skeleton
        QTest::newRow("VB Sub") << "VB"
                                << "Public"
                                << "Sub"
                                << "Public Sub Foo()\r\n\r\nEnd Sub\r\n|";
        QTest::newRow("VB Function") << "VB"
                                     << "Private"
                                     << "Function"
                                     << "Private Function Foo()\r\n\r\nEnd Function\r\n|";
        // As String is fixed in the skeleton, and the caret goes behind the final line break as
        // for Sub and Function, not into the Get block.
        QTest::newRow("VB Property") << "VB"
                                     << "Public"
                                     << "Property"
                                     << "Public Property Foo() As String\r\n\tGet\r\n\r\n\tEnd Get\r\n\r\n"
                                        "\tSet\r\n\r\n\tEnd Set\r\nEnd Property\r\n|";
        // The type column says Property, yet a method comes out: only language and scope shape the
        // C# text. It has no line break at its end, so whatever follows the caret in the page
        // continues right after the brace.
        QTest::newRow("C# ignores the type") << "C#"
                                             << "Private"
                                             << "Property"
                                             << "Private static void Foo()\r\n\t{\r\n\t|\r\n\t}";
        // The language is compared exactly, case included, so "vb" gives no skeleton just as an
        // empty language does.
        QTest::newRow("other language") << "vb"
                                        << "Public"
                                        << "Sub"
                                        << "";
        QTest::newRow("no language") << ""
                                     << "Public"
                                     << "Sub"
                                     << "";
    }
    void procedure() {
        QFETCH(QString, language);
        QFETCH(QString, scope);
        QFETCH(QString, type);
        QFETCH(QString, text);
        const auto s = frmProperty::Compose(language, scope, type, "Foo");
        // An empty expected text stands for "no skeleton", so Compose must return no value at all
        // there and not an empty string.
        QCOMPARE(s.has_value(), !text.isEmpty());
        if (!s) return;
        const qsizetype caret = text.indexOf(u'|');
        QCOMPARE(s->text, QString(text).remove(u'|'));
        // caretBack counts from the end of the text. In the C# row, 36 characters with a caretBack
        // of 4 (the line break, the tab and the brace) put the caret at 32; in the VB rows it is
        // 0, at the very end.
        QCOMPARE(s->text.size() - s->caretBack, caret);
    }

    void addProcedureWrites_data() {
        testenv::AddMarkedColumns();
        testenv::MarkedRow("VB Sub at the caret", "<%\r\n|%>", "VB,Sub,Public,Page_Init",
                           "<%\r\nPublic Sub Page_Init()\r\n\r\nEnd Sub\r\n|%>");
        // The selected "old" is replaced and not wrapped: Add Procedure has no use for the
        // selection, whereas Create New SubRoutine makes it the body.
        testenv::MarkedRow("VB Function over the selection", "a[old]b", "VB,Function,Private,Calc",
                           "aPrivate Function Calc()\r\n\r\nEnd Function\r\n|b");
        testenv::MarkedRow("VB Property", "|", "VB,Property,Public,Name",
                           "Public Property Name() As String\r\n\tGet\r\n\r\n\tEnd Get\r\n\r\n\tSet\r\n\r\n"
                           "\tEnd Set\r\nEnd Property\r\n|");
        testenv::MarkedRow("C#: the caret between the braces", "x|y", "C#,Function,Public,Go",
                           "xPublic static void Go()\r\n\t{\r\n\t|\r\n\t}y");
        // Only an empty name and a single blank are refused. Two blanks pass and are written as
        // they are, so three blanks stand between Sub and the parenthesis.
        testenv::MarkedRow("two blanks are a name", "|", "VB,Sub,Public,  ",
                           "Public Sub   ()\r\n\r\nEnd Sub\r\n|");
        // The caret stands at the end of text coloured FF3838, and the expected text never changes
        // colour after that mark, so the skeleton must take over the colour found at the caret.
        testenv::MarkedRow("the colour at the caret", "«FF3838»<%|«0»", "VB,Sub,Public,A",
                           "«FF3838»<%Public Sub A()\r\n\r\nEnd Sub\r\n|");
        testenv::MarkedRow("no language writes nothing", "a|b", ",Sub,Public,A", "a|b");
    }
    void addProcedureWrites() {
        testenv::Commands commands;
        QFETCH(QString, command);
        // The row's command string is its own key, as it holds the dialog's inputs and not the
        // name of a menu command. It has to be in the map before RunMarkedRow is called, and the
        // lambda takes a copy of it.
        commands.insert(command, [command] { addProcedure(command); });
        testenv::RunMarkedRow(commands);
    }

    // An empty name, or one blank, turns the box red; nothing is written and the dialog stays.
    void addProcedureNeedsAName_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << "";
        QTest::newRow("one blank") << " ";
    }
    void addProcedureNeedsAName() {
        QFETCH(QString, name);
        frmEdit* w = testenv::OpenEditor("ab", 1);
        // A language with a skeleton is set on purpose: without one nothing would be written
        // anyway, and the case could not tell that the name was the reason.
        gCodeLanguage = "C#";
        QVERIFY(testenv::OpenModal<frmProperty>("frmProperty", [&](frmProperty& d) {
            d.txtName->SetText(name);
            d.cmdApply->DoClick();
            QVERIFY(d.IsLoaded());
            QCOMPARE(d.txtName->BackColor(), vbRed);
            // The refused Apply leaves the modal dialog running, so Cancel must end it before
            // OpenModal can return and the editor can be checked.
            d.cmdCancel->DoClick();
        }));
        QCOMPARE(w->txtEdit->Text(), QString("ab"));
        QVERIFY(!w->objDocument().Changed);
    }

    void looksAsTheProgramShowsIt() {
        // An empty language still leaves the separator in the caption, which therefore begins with
        // a blank.
        gCodeLanguage = "";
        frmProperty& p = frmProperty::instance();
        QCOMPARE(p.Caption(), QString(" - Add Procedure"));
        QVERIFY(p.optSub->Value());
        QVERIFY(p.optPublic->Value());
        QVERIFY(p.cmdApply->Default());
        QVERIFY(!p.KeyPreview()); // Escape leaves it open
        frmSub& s = frmSub::instance();
        QCOMPARE(s.Caption(), QString("Create New SubRoutine"));
        QCOMPARE(s.cboLanguage->ListCount(), 2);
        QCOMPARE(s.cboArguments->List(2), QString("DataGrid"));
        QVERIFY(s.cmdApply->Default());
    }

    void subRoutine_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("arguments");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("text"); // "|" marks the caret inside; none: after it
        // With no body, empty lines are written between the braces and the caret goes to the first
        // of them, at 12: ten characters for "void Go(){" and two for the line break.
        QTest::newRow("C# None") << "C#"
                                 << "None"
                                 << ""
                                 << "void Go(){\r\n|\r\n\r\n}";
        QTest::newRow("C# General") << "C#"
                                    << "General"
                                    << ""
                                    << "void Go(Object sender, EventArgs e){\r\n|\r\n\r\n}";
        QTest::newRow("C# DataGrid") << "C#"
                                     << "DataGrid"
                                     << ""
                                     << "void Go(Object sender, DataGridCommandEventArgs e){\r\n|\r\n\r\n}";
        // Anything other than None, General and DataGrid goes between the parentheses as typed,
        // with no check of its syntax.
        QTest::newRow("C# typed") << "C#"
                                  << "int a"
                                  << ""
                                  << "void Go(int a){\r\n|\r\n\r\n}";
        // The body replaces the empty lines, and exactly one line break is added between it and
        // the closing brace. No mark in the expected text means that the caret goes behind the
        // whole skeleton.
        QTest::newRow("C# with a body") << "C#"
                                        << "General"
                                        << "x = 1;\r\ny = 2;"
                                        << "void Go(Object sender, EventArgs e){\r\nx = 1;\r\ny = 2;\r\n}";
        QTest::newRow("VB None") << "VB"
                                 << "None"
                                 << ""
                                 << "Sub Go()\r\n|\r\nEnd Sub\r\n";
        // The parameter names and the case of "as" differ from the DataGrid row below; both are
        // fixed texts and are compared letter by letter.
        QTest::newRow("VB General") << "VB"
                                    << "General"
                                    << ""
                                    << "Sub Go(Source as Object, E as EventArgs)\r\n|\r\nEnd Sub\r\n";
        QTest::newRow("VB DataGrid")
            << "VB"
            << "DataGrid"
            << ""
            << "Sub Go(sender As Object, e As DataGridCommandEventArgs)\r\n|\r\nEnd Sub\r\n";
        QTest::newRow("VB typed") << "VB"
                                  << "a As Integer"
                                  << ""
                                  << "Sub Go(a As Integer)\r\n|\r\nEnd Sub\r\n";
        QTest::newRow("VB with a body") << "VB"
                                        << "None"
                                        << "Beep"
                                        << "Sub Go()\r\nBeep\r\nEnd Sub\r\n";
        QTest::newRow("other language") << "vb"
                                        << "None"
                                        << ""
                                        << "";
    }
    void subRoutine() {
        QFETCH(QString, language);
        QFETCH(QString, arguments);
        QFETCH(QString, body);
        QFETCH(QString, text);
        const auto s = frmSub::Compose(language, "Go", arguments, body);
        QCOMPARE(s.has_value(), !text.isEmpty());
        if (!s) return;
        QCOMPARE(s->text, QString(text).remove(u'|'));
        // Counted from the start here, unlike caretBack in the Add Procedure dialog: "Sub Go()"
        // and its line break give 10. For a row without a mark indexOf returns -1, and Compose
        // must return the same -1 to mean "after the text".
        QCOMPARE(s->caret, text.indexOf(u'|'));
    }

    void createSubWrites_data() {
        testenv::AddMarkedColumns();
        testenv::MarkedRow("VB without a body", "a|b", "VB,None,Go", "aSub Go()\r\n|\r\nEnd Sub\r\nb");
        // The selected lines become the body with their own line break kept, and the caret ends up
        // behind the closing brace, not inside the method.
        testenv::MarkedRow("C# around a selection of several lines", "<script>[x = 1;\r\ny = 2;]</script>",
                           "C#,General,Go",
                           "<script>void Go(Object sender, EventArgs e){\r\nx = 1;\r\ny = 2;\r\n}|</script>");
        testenv::MarkedRow("C# DataGrid without a body", "|", "C#,DataGrid,Edit",
                           "void Edit(Object sender, DataGridCommandEventArgs e){\r\n|\r\n\r\n}");
        testenv::MarkedRow("a typed argument list", "|", "VB,ByVal n As Integer,Go",
                           "Sub Go(ByVal n As Integer)\r\n|\r\nEnd Sub\r\n");
        // This dialog has no check for a missing name, unlike Add Procedure: it closes and writes
        // the skeleton with nothing before the parentheses.
        testenv::MarkedRow("an empty name", "|", "C#,None,", "void (){\r\n|\r\n\r\n}");
        // With no skeleton for the language the selection must stay in the page, so the text may
        // be replaced only after Compose has returned a value. The dialog closes all the same.
        testenv::MarkedRow("an unknown language writes nothing", "a[b]c", "Perl,None,Go", "a[b]c");
    }
    void createSubWrites() {
        testenv::Commands commands;
        QFETCH(QString, command);
        commands.insert(command, [command] { createSub(command); });
        testenv::RunMarkedRow(commands);
    }
};

QTEST_MAIN(TestProcedureSkeletons)
#include "test_procedure_skeletons.moc"
