// The date dialog (modal, from Insert > Date/Time (ASP)) and the number dialog (modeless, preset by the
// tag tree's FormatNumber and FormatCurrency nodes): the script line each writes, where and in which
// colours, and the dialogs' own rules (the two exclusive check boxes, the red empty number).
#include "assistants/markup/frmDate.h"
#include "assistants/markup/frmNumber.h"
#include "base/Globals.h"
#include "editor/frmEdit.h"
#include "platform/Dialogs.h"
#include "platform/RichTextBox.h"
#include "shell/frmMain.h"
#include "support/EditorFixture.h"
#include "support/MarkedText.h"
#include "support/TestEnv.h"

#include <QMenu>
#include <QtTest>

using namespace vb;

namespace {

// Insert > Date/Time (ASP), with the dialog's part played by script.
void dateWith(const std::function<void(frmDate&)>& script) {
    // The script is queued before the command is sent because the dialog is modal and control does
    // not come back until it closes. The lambda holds its own copy of the script, and the cast
    // relies on the queue key naming the frmDate form.
    QueueModalScript("frmDate", [script](Form& f) { script(static_cast<frmDate&>(f)); });
    frmMain::instance().DispatchCommandTool("miDate/Time(ASP)");
}

} // namespace

// Two layers of tests: tables feed the static builders Line and Call directly, and the other cases
// drive the dialogs' controls against an editor and read its text back. Each case starts from a
// reset state, so none may rely on an editor or dialog left by another.
class TestDateAndNumber : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testenv::Init(); }
    // QtTest runs this before each test function and again before each data row. Clearing the
    // queue keeps a script that a failed case never played from running in the next one.
    void init() {
        testenv::ResetCase();
        ClearModalScripts();
    }
    // Runs after a failed case too. A failing check returns early and can leave a dialog loaded,
    // and looksAsTheProgramShowsThem never closes the two it loads.
    void cleanup() {
        frmDate::UnloadDefault();
        frmNumber::UnloadDefault();
        testenv::CloseAllEditors();
    }

    void dateLine_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("write");
        QTest::addColumn<bool>("assign");
        QTest::addColumn<bool>("tags");
        QTest::addColumn<QString>("line");
        QTest::newRow("bare expression")
            << "Long Date" << false << false << false << "formatdatetime(now(),vblongdate)\r\n";
        QTest::newRow("Response.write in tags")
            << "General Date" << true << false << true
            << "<% Response.write formatdatetime(now(),vbgeneraldate) %>\r\n";
        QTest::newRow("variable") << "General Date" << false << true << false
                                  << "MyVariableName=formatdatetime(now(),vbgeneraldate)\r\n";
        // The dialog cannot produce this pair, since each check box disables the other, so only a
        // direct call to Line reaches it. The assignment takes precedence and Response.write is
        // dropped.
        QTest::newRow("variable wins over Response.write")
            << "Short Date" << true << true << true
            << "<% MyVariableName=formatdatetime(now(),vbshortdate) %>\r\n";
        QTest::newRow("Long Time") << "Long Time" << false << false << false
                                   << "formatdatetime(now(),vblongtime)\r\n";
        // The comparison is case-sensitive, so the capital S that this branch writes is pinned,
        // while the assignment in the next row has vbshorttime. VBScript ignores case in names, so
        // both mean the same constant.
        QTest::newRow("Short Time") << "Short Time" << true << false << false
                                    << "Response.write formatdatetime(now(),vbShorttime)\r\n";
        QTest::newRow("Short Time to a variable") << "Short Time" << false << true << false
                                                  << "MyVariableName=formatdatetime(now(),vbshorttime)\r\n";
        // Tags and Response.write are both asked for, yet the result is wholly empty: no wrapper
        // and no line break is written around a missing expression.
        QTest::newRow("unknown format") << "Tomorrow" << true << false << true << "";
        QTest::newRow("format in small letters is unknown") << "long date" << false << false << false << "";
    }
    void dateLine() {
        QFETCH(QString, format);
        QFETCH(bool, write);
        QFETCH(bool, assign);
        QFETCH(bool, tags);
        QFETCH(QString, line);
        // The braces fill the fields by position: format, variable name, write, assign, tags. The
        // three flags are all bool, so a swapped pair would still compile.
        QCOMPARE(frmDate::Line({format, "MyVariableName", write, assign, tags}), line);
    }

    // The line is written in blue at the caret the command kept, then the colour is black again.
    void dateWrittenAtTheSavedCaret_data() {
        testenv::AddMarkedColumns();
        // In the marked text the number in « » is the colour of what follows, | is the caret and [
        // ] the selection. Colours are in OLE order, blue in the high byte, so FF0000 is blue. The
        // caret ends after the line break, in front of cd.
        testenv::MarkedRow("caret", "«0»ab|cd", "Long Date",
                           "«0»ab«FF0000»formatdatetime(now(),vblongdate)\r\n|«0»cd");
        // The colour is set before the caret moves, so the selection still standing takes it too.
        testenv::MarkedRow("selection stays after the line", "«0»ab[cd]ef", "Long Date",
                           "«0»ab«FF0000»formatdatetime(now(),vblongdate)\r\n|cd«0»ef");
        testenv::MarkedRow("an unknown format writes nothing", "«0»ab|cd", "Yesterday", "«0»ab|cd");
    }
    void dateWrittenAtTheSavedCaret() {
        testenv::Commands commands;
        QFETCH(QString, command);
        // The row's command column serves twice: as the key under which the action is registered
        // and as the format text typed into the dialog.
        commands.insert(command, [command] {
            dateWith([command](frmDate& d) {
                // Every row puts its caret or selection start after "ab", so one constant fits
                // them all. The position must already be saved when the dialog opens.
                QCOMPARE(gSavedSelStart, 2);
                d.cboDate->SetText(command);
                d.cmdApply->DoClick();
            });
        });
        frmEdit* w = nullptr;
        testenv::RunMarkedRow(commands, &w);
        // This holds for the unknown format as well: Apply closes the dialog without a message
        // even when it has written nothing.
        QVERIFY(!frmDate::HasInstance());
        QCOMPARE(w->txtEdit->SelColor(), OleColor(0));
        QVERIFY(Dialogs::MessageBoxes().isEmpty());
    }

    // Response.Write and Variable= exclude each other; the variable box is enabled only with Variable=.
    void dateCheckBoxes() {
        testenv::OpenEditor("x", 0);
        // A failing check inside the lambda returns from the lambda only, and the comparison after
        // dateWith still runs.
        dateWith([](frmDate& d) {
            QCOMPARE(d.cboDate->Text(), QString("General Date"));
            // The five entries match the five formats that Line knows in the dateLine table.
            QCOMPARE(d.cboDate->ListCount(), 5);
            QVERIFY(!d.txtVar->Enabled());
            QCOMPARE(d.txtVar->Text(), QString("MyVariableName"));
            d.chkVar->SetValue(vbChecked);
            QVERIFY(!d.chkWrite->Enabled());
            QVERIFY(d.txtVar->Enabled());
            // Checking the box also selects the whole preset name, so that typing replaces it.
            QCOMPARE(d.txtVar->SelText(), QString("MyVariableName"));
            // The checked box has to be released first, because the other one stays disabled until
            // then.
            d.chkVar->SetValue(vbUnchecked);
            QVERIFY(d.chkWrite->Enabled());
            QVERIFY(!d.txtVar->Enabled());
            d.chkWrite->SetValue(vbChecked);
            QVERIFY(!d.chkVar->Enabled());
            d.chkWrite->SetValue(vbUnchecked);
            QVERIFY(d.chkVar->Enabled());
            // A variable name of the user's own.
            d.chkVar->SetValue(vbChecked);
            // The second check has selected the name again, so the keys give "when" and not
            // "MyVariableNamewhen".
            QTest::keyClicks(d.txtVar->lineEdit(), "when");
            d.chkTags->SetValue(vbChecked);
            d.cmdApply->DoClick();
        });
        // The format was never changed, so the preset General Date is used. The caret stood at 0,
        // which puts the line and its break in front of the x.
        QCOMPARE(frmMain::instance().ActiveForm().txtEdit->Text(),
                 QString("<% when=formatdatetime(now(),vbgeneraldate) %>\r\nx"));
    }

    // Escape does nothing; Cancel closes without writing.
    void dateEscapeAndCancel() {
        frmEdit* w = testenv::OpenEditor("abc", 1);
        // The state is carried out in a flag because the dialog is already gone when dateWith
        // returns. Capturing by reference works since the script has finished by then.
        bool afterEscape = false;
        dateWith([&](frmDate& d) {
            QTest::keyClick(d.cboDate, Qt::Key_Escape);
            afterEscape = frmDate::HasInstance() && d.Visible();
            // Escape left the modal dialog open, so the script must end it itself.
            d.cmdExit->DoClick();
        });
        QVERIFY(afterEscape);
        QVERIFY(!frmDate::HasInstance());
        QCOMPARE(w->txtEdit->Text(), QString("abc"));
        QVERIFY(!w->objDocument().Changed);
    }

    // The editor's right-click Insert menu has the same command.
    void dateFromTheHiddenInsertMenu() {
        frmEdit* w = testenv::OpenEditor("abc", 3);
        QAction* item = frmMain::instance().mnuInsert->findChild<QAction*>("mnuDateTime");
        QVERIFY(item);
        QCOMPARE(item->text(), QString("&Date/Time (ASP)"));
        // Queued directly and not through dateWith, which would send the toolbar command. Here the
        // menu action itself has to open the dialog.
        QueueModalScript("frmDate", [](Form& f) { static_cast<frmDate&>(f).cmdApply->DoClick(); });
        item->trigger();
        // The line is added at the caret without a break before it, so it joins "abc".
        QCOMPARE(w->txtEdit->Text(), QString("abcformatdatetime(now(),vbgeneraldate)\r\n"));
    }

    void numberCall_data() {
        QTest::addColumn<bool>("currency");
        QTest::addColumn<QString>("digits");
        QTest::addColumn<bool>("lead");
        QTest::addColumn<bool>("parens");
        QTest::addColumn<bool>("group");
        QTest::addColumn<bool>("response");
        QTest::addColumn<bool>("surround");
        QTest::addColumn<QString>("call");
        QTest::newRow("presets, number") << false << "2" << true << true << true << true << true
                                         << "<% = FormatNumber(1234, 2, True, True, True) %> ";
        // With no tags there is no trailing space, and unlike the date line a call never ends in a
        // line break.
        QTest::newRow("currency, all False, no tags")
            << true << "2" << false << false << false << false << false
            << "FormatCurrency(1234, 2, False, False,False)";
        QTest::newRow("empty digits give 0") << false << "" << true << true << true << false << false
                                             << "FormatNumber(1234, 0, True, True, True)";
        // The space before the last argument depends on the parentheses choice: True gives "True,
        // True", False gives "False,True" with no space. The exact text is compared, so this
        // spacing counts.
        QTest::newRow("False, for parentheses") << false << "1" << true << false << true << false << false
                                                << "FormatNumber(1234, 1, True, False,True)";
        QTest::newRow("tags without the output sign")
            << false << "0" << true << true << false << false << true
            << "<% FormatNumber(1234, 0, True, True, False) %> ";
        QTest::newRow("the output sign without tags") << false << "0" << true << true << true << true << false
                                                      << "= FormatNumber(1234, 0, True, True, True)";
    }
    void numberCall() {
        QFETCH(bool, currency);
        QFETCH(QString, digits);
        QFETCH(bool, lead);
        QFETCH(bool, parens);
        QFETCH(bool, group);
        QFETCH(bool, response);
        QFETCH(bool, surround);
        QFETCH(QString, call);
        // Digits come before currency here, the reverse of the table's columns. The six flags that
        // follow are all bool, so their order must be kept with care.
        QCOMPARE(frmNumber::Call({"1234", digits, currency, lead, parens, group, response, surround}), call);
    }

    // The tree's two presets: the selection is the number, the call replaces it in the script colour.
    void numberPresets_data() {
        testenv::AddMarkedColumns();
        // The call brings its own trailing space, which with the one already before y makes two.
        // The caret ends between them, back in black.
        testenv::MarkedRow("FormatNumber", "«0»x [1234] y", "Number",
                           "«0»x «FF3838»<% = FormatNumber(1234, 0, True, True, True) %> «0»| y");
        // The selected text is taken as it is, so a variable name such as amount works although
        // typing into the box accepts only digits.
        testenv::MarkedRow("FormatCurrency", "«0»x [amount] y", "Currency",
                           "«0»x «FF3838»<% = FormatCurrency(amount, 2, True, True, True) %> «0»| y");
    }
    void numberPresets() {
        testenv::Commands commands;
        commands.insert("Number", [] {
            // The dialog is modeless, so the call returns at once and the controls can be used
            // directly, without a queued script.
            frmNumber::OpenPreset(frmNumber::Preset::Number);
            QVERIFY(frmNumber::instance().Visible());
            QVERIFY(frmNumber::instance().optNumber->Value());
            frmNumber::instance().cmdApply->DoClick();
        });
        commands.insert("Currency", [] {
            frmNumber::OpenPreset(frmNumber::Preset::Currency);
            QVERIFY(frmNumber::instance().optCurrency->Value());
            frmNumber::instance().cmdApply->DoClick();
        });
        frmEdit* w = nullptr;
        testenv::RunMarkedRow(commands, &w);
        QVERIFY(!frmNumber::HasInstance());
        QCOMPARE(w->txtEdit->SelColor(), OleColor(0));
        QVERIFY(w->objDocument().Changed);
    }

    // An open dialog keeps its number when the tree presets it again.
    void numberPresetAgainKeepsTheNumber() {
        testenv::OpenEditor("99", 0)->txtEdit->Select(0, 2);
        frmNumber::OpenPreset(frmNumber::Preset::Currency);
        frmNumber& d = frmNumber::instance();
        // The selection shrinks to "9", so a dialog that read it again would show "9" instead of
        // "99".
        frmMain::instance().ActiveForm().txtEdit->Select(0, 1);
        frmNumber::OpenPreset(frmNumber::Preset::Number);
        QCOMPARE(d.txtNumber->Text(), QString("99"));
        // The digits do follow the new preset, from 2 for currency to 0 for number. Only the
        // number is kept.
        QCOMPARE(d.txtDigits->Text(), QString("0"));
        QVERIFY(d.optNumber->Value() && !d.optCurrency->Value());
    }

    // An empty number turns the box red and keeps the dialog; typing makes it white again.
    void numberEmpty() {
        frmEdit* w = testenv::OpenEditor("abc", 1);
        // The caret has no selection, so the preset finds no number to take over.
        frmNumber::OpenPreset(frmNumber::Preset::Number);
        frmNumber& d = frmNumber::instance();
        QCOMPARE(d.txtNumber->Text(), QString());
        d.cmdApply->DoClick();
        QVERIFY(frmNumber::HasInstance());
        QCOMPARE(d.txtNumber->BackColor(), OleColor(vbRed));
        QCOMPARE(w->txtEdit->Text(), QString("abc"));
        QVERIFY(!w->objDocument().Changed);
        // Only digits reach the box.
        QTest::keyClicks(d.txtNumber->lineEdit(), "1a2.3");
        QCOMPARE(d.txtNumber->Text(), QString("123"));
        QCOMPARE(d.txtNumber->BackColor(), OleColor(vbWhite));
        // The minus sign is refused, and the 0 set by the preset stays.
        QTest::keyClicks(d.txtDigits->lineEdit(), "-");
        QCOMPARE(d.txtDigits->Text(), QString("0"));
        d.optGroupFalse->SetValue(true);
        d.chkResponse->SetValue(vbUnchecked);
        d.chkSurround->SetValue(vbUnchecked);
        d.cmdApply->DoClick();
        // The number 123 goes in at caret position 1, between a and bc. With both boxes cleared
        // there are no tags, no output sign and no trailing space.
        QCOMPARE(w->txtEdit->Text(), QString("aFormatNumber(123, 0, True, True, False)bc"));
    }

    // With no editor window the number dialog closes silently, even with its number empty.
    void numberWithoutAnEditor() {
        testenv::CloseAllEditors();
        frmNumber::OpenPreset(frmNumber::Preset::Currency);
        // The missing editor has to be noticed before the empty number. In the other order the box
        // would turn red and the dialog would stay open.
        frmNumber::instance().cmdApply->DoClick();
        QVERIFY(!frmNumber::HasInstance());
        QVERIFY(Dialogs::MessageBoxes().isEmpty());
    }

    // Unlike the date dialog, this one closes on Escape, even with the focus in a text box.
    void numberEscape() {
        testenv::OpenEditor("abc", 1);
        frmNumber::OpenPreset(frmNumber::Preset::Number);
        QTest::keyClick(frmNumber::instance().txtDigits->lineEdit(), Qt::Key_Escape);
        QVERIFY(!frmNumber::HasInstance());
    }

    void looksAsTheProgramShowsThem() {
        frmDate& date = frmDate::instance();
        QCOMPARE(date.Caption(), QString("Insert Date and/or Time"));
        QCOMPARE(date.SSFrame1->Caption(), QString("Date/Time"));
        QCOMPARE(date.chkTags->Caption(), QString("Surround W/Tags?"));
        QCOMPARE(date.cmdExit->Caption(), QString("&Cancel"));
        frmNumber& number = frmNumber::instance();
        QCOMPARE(number.Caption(), QString("Format Number/Currency"));
        QVERIFY(number.KeyPreview());
        QVERIFY(number.cmdApply->Default());
        // Neither kind is chosen on a plain load; OpenPreset makes that choice.
        QVERIFY(!number.optNumber->Value() && !number.optCurrency->Value());
        // These defaults are what give the "True, True, True" and the "<% = ... %>" wrapper in the
        // numberPresets results.
        QVERIFY(number.optDigitTrue->Value() && number.optParensTrue->Value() &&
                number.optGroupTrue->Value());
        QCOMPARE(number.chkResponse->Value(), int(vbChecked));
        QCOMPARE(number.chkSurround->Value(), int(vbChecked));
        QCOMPARE(number.chkSurround->Caption(), QString("Surround Function w/ ASP Tags?"));
    }
};

// Supplies main with the application object that widgets need. The .moc include below it is
// required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestDateAndNumber)
#include "test_date_and_number.moc"
