// The Select Case assistant: the preview built case by case (its order with Enter and >>), numeric and
// quoted case values, both frameworks, the red boxes, Start Over; opened modally by the ASP Code
// toolbar's Select button, with or without an editor window.
#include "assistants/server/frmSelectCase.h"
#include "editor/frmEdit.h"
#include "platform/Dialogs.h"
#include "platform/RichTextBox.h"
#include "shell/frmMain.h"
#include "support/EditorFixture.h"
#include "support/MarkedText.h"
#include "support/TestEnv.h"

#include <QtTest>
#include <functional>

using namespace vb;

namespace {

// The marked texts below spell this same value as «FF3838», so the constant and those strings have
// to change together.
constexpr OleColor kScript = 0xFF3838;
constexpr OleColor kGrey = 0x505050;

// The toolbar's Select, then the script acts on the shown dialog; false when the dialog closed.
bool runSelectCase(std::function<void(frmSelectCase&)> script) {
    // Only the queued script sets this, so false is also the result if the script never runs. The
    // tests that expect false therefore compare the editor's text as well.
    bool open = false;
    // Queued before the toolbar command because the dialog is modal: the script has to be waiting
    // when it appears. The captures are by reference, so the script must run before this function
    // returns.
    QueueModalScript("frmSelectCase", [&](Form& f) {
        // The cast is unchecked and relies on the form name given to QueueModalScript belonging to
        // this type.
        script(static_cast<frmSelectCase&>(f));
        // Read inside the callback, so it records what the script's own clicks did and not what
        // happens to the dialog afterwards.
        open = frmSelectCase::HasInstance();
    });
    frmMain::instance().DispatchCommandTool("cbASPSelect");
    return open;
}

// Goes through the >> button, so the case lands at the preview's caret, and both boxes come back
// empty after a successful put.
void addCase(frmSelectCase& d, const QString& value, const QString& code) {
    d.txtChoice->SetText(value);
    d.txtCode->SetText(code);
    d.cmdPut->DoClick();
}

} // namespace

// QtTest runs init() before and cleanup() after every test row, and a slot ending in _data
// supplies the rows of its namesake. A failing QCOMPARE or QVERIFY inside a script lambda leaves
// only that lambda; the test function around it carries on with its own checks.
class TestSelectCase : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        testenv::Init();
        frmMain::instance();
    }
    void init() { testenv::ResetCase(); }
    void cleanup() {
        // Needed for the scripts that end with the dialog still open, such as redBoxes: the next
        // test must start with a fresh dialog.
        frmSelectCase::UnloadDefault();
        testenv::CloseAllEditors();
    }

    void caseLines_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("whole number") << "5"
                                      << "5";
        QTest::newRow("sign and decimal point") << "-1.5"
                                                << "-1.5";
        // The blanks decide nothing and are kept: the value counts as a number and is shown as
        // typed.
        QTest::newRow("surrounding blanks") << " 3 "
                                            << " 3 ";
        QTest::newRow("exponent") << "1e3"
                                  << "1e3";
        QTest::newRow("text") << "abc"
                              << "\"abc\"";
        QTest::newRow("digits then text") << "5a"
                                          << "\"5a\"";
        QTest::newRow("a lone sign") << "-"
                                     << "\"-\"";
        // strtod accepts "nan", so a check that relied on that conversion alone would leave this
        // word unquoted.
        QTest::newRow("a word the C library reads as a number") << "nan"
                                                                << "\"nan\"";
    }
    // CaseLines is static, so no dialog is opened. The code stays "x = 1" in each row and only the
    // label varies: 5a gives a Case line with "5a" in quotes, then the code one tab deeper.
    void caseLines() {
        QFETCH(QString, value);
        QFETCH(QString, shown);
        QCOMPARE(frmSelectCase::CaseLines(value, "x = 1"), "\tCase " + shown + "\r\n\t\tx = 1\r\n");
    }

    // Enter writes the Select line at the top of the preview; >> writes a case at the preview's caret.
    void previewOrder() {
        runSelectCase([](frmSelectCase& d) {
            QCOMPARE(d.Caption(), QString("Select Case Assistant"));
            // Put while the preview is still empty. Enter then adds the x line above it and leaves
            // the caret just below that line, which is why case 5 ends up before "early". The
            // second Enter adds the y line above the x line instead of replacing it.
            addCase(d, "early", "a");
            d.txtCase->SetText("x");
            d.cmdEnter->DoClick();
            addCase(d, "5", "b");
            d.txtCase->SetText("y");
            d.cmdEnter->DoClick();
            QCOMPARE(d.rtbSelectCase->Text(),
                     QString("Select Case y\r\nSelect Case x\r\n\tCase 5\r\n\t\tb\r\n"
                             "\tCase \"early\"\r\n\t\ta\r\n"));
            // Checked character by character because the text arrives in four separate inserts,
            // and each of them has to bring the colour. White space is left out of the check.
            for (qsizetype i = 0; i < d.rtbSelectCase->Text().size(); ++i)
                if (!d.rtbSelectCase->Text()[i].isSpace()) QCOMPARE(d.rtbSelectCase->ColorAt(i), kScript);
            QCOMPARE(d.txtChoice->Text(), QString());
            QCOMPARE(d.txtCode->Text(), QString());
            vb::Unload(&d);
        });
    }

    // Apply writes the preview and End Select in the server-code colour, then black.
    void applyWritesThePreview() {
        // In the marked text «0» sets the colour, the brackets hold the selection and | is the
        // caret. The selected "sel" is missing from the expected text because Apply writes over
        // it.
        frmEdit* w = testenv::OpenMarked("«0»a[sel]b");
        const bool open = runSelectCase([](frmSelectCase& d) {
            d.txtCase->SetText("strKind");
            d.cmdEnter->DoClick();
            addCase(d, "abc", "Response.Write 1");
            d.cmdApply->DoClick();
        });
        QVERIFY(!open);
        testenv::ExpectMarked(
            *w,
            "«0»a«FF3838»Select Case strKind\r\n\tCase \"abc\"\r\n\t\tResponse.Write 1\r\nEnd Select|«0»b");
        // Types one character at the caret and looks at the one just before the new caret, which
        // is that "t". It must be black although the text to its left is in the server-code
        // colour.
        w->txtEdit->SetSelText("t");
        QCOMPARE(w->txtEdit->ColorAt(w->txtEdit->SelStart() - 1), OleColor(0));
    }

    // Without Enter the preview is written as it stands (the user may also have typed into it).
    void applyWithoutEnter() {
        frmEdit* w = testenv::OpenEditor("");
        runSelectCase([](frmSelectCase& d) {
            // Apply refuses an empty test expression, so the box is filled although Enter is not
            // pressed. The expected text has no Select line: Apply adds only End Select to the
            // preview.
            d.txtCase->SetText("x");
            addCase(d, "1", "a");
            d.rtbSelectCase->SetSelStart(0);
            d.rtbSelectCase->SetSelText("' typed\r\n");
            d.cmdApply->DoClick();
        });
        QCOMPARE(w->txtEdit->Text(), QString("' typed\r\n\tCase 1\r\n\t\ta\r\nEnd Select"));
    }

    void caseCount_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("count");
        QTest::newRow("2") << "2" << 2;
        QTest::newRow("10") << "10" << 10;
        QTest::newRow("decimal rounded up") << "3.6" << 4;
        QTest::newRow("half to even") << "2.5" << 2;
        QTest::newRow("exponent") << "1e1" << 10;
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("negative") << "-3" << -3;
        QTest::newRow("text counts as 2") << "many" << 2;
        QTest::newRow("empty counts as 2") << "" << 2;
        QTest::newRow("beyond 16 bits counts as 2") << "40000" << 2;
        // Rounding comes before the range check: 32767.5 goes half to even to 32768, which no
        // longer fits 16 bits, so the result is 2.
        QTest::newRow("rounds beyond 16 bits") << "32767.5" << 2;
        QTest::newRow("largest") << "32767" << 32767;
    }
    void caseCount() {
        QFETCH(QString, box);
        QFETCH(int, count);
        QCOMPARE(frmSelectCase::CaseCount(box), count);
    }

    // Framework mode: the case part switched off and greyed, the number shown; Apply writes unnamed cases.
    void frameworkApply_data() {
        // Each case block brings its own leading line break and ends with an empty line. Two
        // blocks therefore stand three line breaks apart, and with 0 nothing separates the first
        // words from End Select.
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("written");
        QTest::newRow("2") << "2"
                           << "Select Case x\r\n\tCase \r\n\r\n\r\n\tCase \r\n\r\nEnd Select";
        QTest::newRow("1") << "1"
                           << "Select Case x\r\n\tCase \r\n\r\nEnd Select";
        QTest::newRow("0 writes no case") << "0"
                                          << "Select Case xEnd Select";
        QTest::newRow("text counts as 2") << "abc"
                                          << "Select Case x\r\n\tCase \r\n\r\n\r\n\tCase \r\n\r\nEnd Select";
    }
    void frameworkApply() {
        QFETCH(QString, number);
        QFETCH(QString, written);
        frmEdit* w = testenv::OpenMarked("«0»|");
        runSelectCase([&](frmSelectCase& d) {
            QVERIFY(!d.frNum->Visible());
            QCOMPARE(d.txtNumber->Text(), QString("2"));
            addCase(d, "ignored", "z"); // the Apply framework ignores the preview
            d.chkFramework->SetValue(vbChecked);
            // isVisibleTo asks whether the frame would show if the dialog were shown, so the
            // answer does not depend on the dialog being on screen.
            QVERIFY(d.frNum->isVisibleTo(&d));
            QVERIFY(!d.fraCase->Enabled());
            QCOMPARE(d.lblChoice->ForeColor(), kGrey);
            QCOMPARE(d.lblCode->ForeColor(), kGrey);
            d.txtCase->SetText("x");
            d.txtNumber->SetText(number);
            d.cmdApply->DoClick();
        });
        testenv::ExpectMarked(*w, "«FF3838»" + written + "|");
    }

    void frameworkSwitchedOff() {
        runSelectCase([](frmSelectCase& d) {
            // Ticked first, so that the checks below prove the way back and not merely the state
            // the dialog opens in.
            d.chkFramework->SetValue(vbChecked);
            d.chkFramework->SetValue(vbUnchecked);
            QVERIFY(d.fraCase->Enabled());
            QVERIFY(!d.frNum->isVisibleTo(&d));
            QCOMPARE(d.lblChoice->ForeColor(), OleColor(0));
            vb::Unload(&d);
        });
    }

    // Enter in framework mode writes the named framework over the selection and closes.
    void namedFramework() {
        frmEdit* w = testenv::OpenMarked("«0»a[sel]b");
        const bool open = runSelectCase([](frmSelectCase& d) {
            d.chkFramework->SetValue(vbChecked);
            d.txtCase->SetText("strX");
            // Three cases are written whatever this box says: a 5 here must not change the
            // expected text.
            d.txtNumber->SetText("5"); // not used here
            d.cmdEnter->DoClick();
        });
        QVERIFY(!open);
        testenv::ExpectMarked(
            *w, "«0»a«FF3838»SELECT CASE strX\r\n\tCase \"FirstCase\"\r\n\r\n\tCase \"SecondCase\"\r\n\r\n"
                "\tCase \"ThirdCase\"\r\n\r\nEND SELECT\r\n|«0»b");
    }

    // Without an editor window the named framework does nothing and the dialog stays.
    void namedFrameworkWithoutAnEditor() {
        // No editor is opened here, and cleanup() closes those of the test before.
        const bool open = runSelectCase([](frmSelectCase& d) {
            d.chkFramework->SetValue(vbChecked);
            d.txtCase->SetText("x");
            d.cmdEnter->DoClick();
        });
        QVERIFY(open);
        QVERIFY(Dialogs::MessageBoxes().isEmpty());
    }

    void redBoxes() {
        frmEdit* w = testenv::OpenEditor("page");
        const bool open = runSelectCase([](frmSelectCase& d) {
            // Code without a case value: >> marks the value box, empties the code box too and
            // leaves the preview alone.
            d.txtCode->SetText("code");
            d.cmdPut->DoClick();
            QCOMPARE(d.txtChoice->BackColor(), vbRed);
            QCOMPARE(d.txtChoice->Text(), QString("Data Must Be Entered"));
            QCOMPARE(d.txtCode->Text(), QString());
            QCOMPARE(d.rtbSelectCase->Text(), QString());
            d.cmdApply->DoClick(); // no test expression
            QCOMPARE(d.txtCase->BackColor(), vbRed);
        });
        QVERIFY(open);
        QCOMPARE(w->txtEdit->Text(), QString("page"));
        // The refused Apply must stop before it touches the page, so even the Changed flag stays
        // off.
        QVERIFY(!w->objDocument().Changed);
        QVERIFY(Dialogs::MessageBoxes().isEmpty());
    }

    void startOver() {
        runSelectCase([](frmSelectCase& d) {
            d.txtCase->SetText("x");
            d.cmdEnter->DoClick();
            addCase(d, "1", "a");
            // The put has just emptied both boxes, so they are filled again; otherwise the checks
            // for empty boxes would pass without Start Over doing anything.
            d.txtChoice->SetText("2");
            d.txtCode->SetText("b");
            d.chkFramework->SetValue(vbChecked);
            d.cmdStartOver->DoClick();
            QCOMPARE(d.txtCase->Text(), QString());
            QCOMPARE(d.txtChoice->Text(), QString());
            QCOMPARE(d.txtCode->Text(), QString());
            QCOMPARE(d.rtbSelectCase->Text(), QString());
            // Start Over clears the texts but leaves the framework tick as it was.
            QCOMPARE(d.chkFramework->Value(), int(vbChecked));
            vb::Unload(&d);
        });
    }

    // The dialog is sizable, never smaller than its least size; the preview follows.
    void resizing() {
        runSelectCase([](frmSelectCase& d) {
            d.SetWidth(9000);
            d.SetHeight(6000);
            // Called directly, so the layout is checked without waiting for a resize event. At
            // 9000 by 6000 the preview should be about 5145 by 3900. The form's size is read back
            // for the sum, so the margins are tested against the size it really took.
            d.doResize();
            QVERIFY(qAbs(d.rtbSelectCase->Width() - (d.Width() - 3855)) <= 15);
            QVERIFY(qAbs(d.rtbSelectCase->Height() - (d.Height() - 2100)) <= 15);
            // Both values are below the least size, so after doResize the form must have grown
            // back to about 6930 by 4365.
            d.SetWidth(3000);
            d.SetHeight(2000);
            d.doResize();
            QVERIFY(d.Width() >= 6930 - 15);
            QVERIFY(d.Height() >= 4365 - 15);
            vb::Unload(&d);
        });
    }
};

// Supplies main(). The .moc include below is needed because the Q_OBJECT class is defined in a
// .cpp file.
QTEST_MAIN(TestSelectCase)
#include "test_select_case.moc"
