// The error reporter's exact message and the shared helpers beside it.
#include "base/HTMLModule.h"
#include "editor/Extract.h"
#include "editor/Module_Print.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"
#include "platform/VbError.h"
#include "support/TestEnv.h"

#include <QRegularExpression>
#include <QtTest>

using namespace vb;

// A form named as the find dialog (the program's own frmFind class is a different one).
class FindDialogStandIn : public Form {
public:
    // The name passed on is the one FindForm and IsFormVisible look for, which lets this empty
    // form take the dialog's place.
    FindDialogStandIn() : Form("frmFind") {}
};

// Checks the wrappers that turn a raised error into a message box, and small helpers for keys,
// colours, text positions and forms. The wrappers get the code to run as a lambda, so a test makes
// any error it wants by calling Raise inside.
class TestErrorReporter : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testenv::Init(); }
    void init() { testenv::ResetCase(); }

    void reportErrorText_data() {
        QTest::addColumn<QString>("caller");
        QTest::newRow("form and proc") << HTMLModule::Caller("Main", "SetTab");
        QTest::newRow("empty caller") << QString();
    }
    void reportErrorText() {
        QFETCH(QString, caller);
        // Trap returns false when the code raised an error, so a caller can tell that the work was
        // not finished.
        bool done = HTMLModule::Trap(caller, [] { Raise(380); });
        QVERIFY(!done);
        auto boxes = Dialogs::MessageBoxes();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].title, QString("Application Error"));
        QCOMPARE(boxes[0].buttons, int(vbExclamation | vbOKOnly));
        // Time and date differ in each run, so only their shape is matched. The rest of the
        // message is compared character by character.
        static const QRegularExpression head(
            "^Time: \\d{1,2}:\\d\\d:\\d\\d (AM|PM) Date: \\d{1,2}/\\d{1,2}/\\d{4}\r\n\r\n");
        QVERIFY2(head.match(boxes[0].prompt).hasMatch(), qPrintable(boxes[0].prompt));
        // The first blank line ends the time and date, and adding 4 skips its four characters.
        // With an empty caller the remainder begins with the next line break.
        QString rest = boxes[0].prompt.mid(boxes[0].prompt.indexOf("\r\n\r\n") + 4);
        QCOMPARE(rest, caller + "\r\n\r\nThe following error has occurred: \r\n\r\nError Number: "
                                "380\r\nVersion Number 1.00\r\n"
                                "Error Message: Invalid property value\r\n\r\n"
                                "Please record this info or Screen-Capture to report it to Tamberlin");
        // Once reported, the error is cleared, so later code that looks at Err does not meet the
        // old number.
        QCOMPARE(Err().Number, 0);
        QCOMPARE(Err().Description, QString());
    }

    void callerForm() {
        QCOMPARE(HTMLModule::Caller("frmMain", "Save"), QString("Form Name: frmMain\r\nProc Name: Save"));
    }

    // TrapAssistant treats error 91 as a reason to unload the form without a word. Any other
    // error, such as 13 here, is reported and the form stays loaded.
    void assistantsCloseSilentlyOnError91() {
        auto* f = new FindDialogStandIn();
        f->LoadForm();
        QPointer<Form> alive(f);
        HTMLModule::TrapAssistant(f, "Form Name: Find\r\nProc Name: cmdApply_Click",
                                  [] { Raise(errObjectNotSet); });
        QVERIFY(Dialogs::MessageBoxes().isEmpty());
        QVERIFY(!FindForm("frmFind"));
        auto* g = new FindDialogStandIn();
        g->LoadForm();
        HTMLModule::TrapAssistant(g, "Form Name: Find\r\nProc Name: cmdApply_Click", [] { Raise(13); });
        QCOMPARE(Dialogs::MessageBoxes().size(), 1);
        QCOMPARE(FindForm("frmFind"), g); // stays open
        // The class has no cleanup function, so the form that stayed open is unloaded here.
        Unload(g);
    }

    // Digits and backspace pass, and any other key becomes 0, which drops it. Ctrl+V arrives as
    // character 22 and is dropped too, so the keyboard shortcut cannot paste letters into a number
    // box.
    void numericKeyFilter_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("result");
        QTest::newRow("7") << int('7') << int('7');
        QTest::newRow("0") << int('0') << int('0');
        QTest::newRow("backspace") << 8 << 8;
        QTest::newRow("a") << int('a') << 0;
        QTest::newRow("minus") << int('-') << 0;
        QTest::newRow("point") << int('.') << 0;
        QTest::newRow("enter") << 13 << 0;
        QTest::newRow("escape") << 27 << 0;
        QTest::newRow("ctrl+v") << 22 << 0;
    }
    void numericKeyFilter() {
        QFETCH(int, key);
        QFETCH(int, result);
        // The filter changes its argument in place, so key holds the result afterwards.
        HTMLModule::NumericKeyFilter(key);
        QCOMPARE(key, result);
    }

    // The colour has red in its low byte, while HTML wants red first, so the bytes are swapped:
    // 0xFF3838 has red 38, green 38 and blue FF and gives "3838FF".
    void colorToHtmlHex_data() {
        QTest::addColumn<qint32>("color");
        QTest::addColumn<QString>("hex");
        QTest::newRow("black") << 0 << "000000";
        QTest::newRow("white") << 0xFFFFFF << "FFFFFF";
        QTest::newRow("blue") << 0xFF0000 << "0000FF";
        QTest::newRow("mixed") << 0xFF3838 << "3838FF";
        // The high byte is ignored and the system colour is not looked up: the low byte 18 is
        // simply taken as red.
        QTest::newRow("system") << qint32(0x80000018u) << "180000";
    }
    void colorToHtmlHex() {
        QFETCH(qint32, color);
        QFETCH(QString, hex);
        QCOMPARE(HTMLModule::ColorToHtmlHex(color), hex);
    }

    // The result counts from 1 and is one more than the position where the last match begins,
    // whatever the length of the search text. In "x</b>y</b>" the last match begins at 7, so the
    // result is 8 and not 11. Without a match it is 1, the start of the text.
    void positionAfterLast_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("find");
        QTest::addColumn<qsizetype>("pos");
        QTest::newRow("two") << "a}b}"
                             << "}" << qsizetype(5);
        QTest::newRow("alone") << "}"
                               << "}" << qsizetype(2);
        QTest::newRow("none") << "abc"
                              << "}" << qsizetype(1);
        QTest::newRow("longer find") << "x</b>y</b>"
                                     << "</b>" << qsizetype(8);
        QTest::newRow("case sensitive") << "aXbx"
                                        << "X" << qsizetype(3);
    }
    void positionAfterLast() {
        QFETCH(QString, text);
        QFETCH(QString, find);
        QFETCH(qsizetype, pos);
        QCOMPARE(HTMLModule::PositionAfterLast(text, find), pos);
    }

    void selectAllText() {
        TextBox empty;
        // An empty box must be accepted and keep an empty selection.
        Module_Print::SelectAllText(empty);
        QCOMPARE(empty.SelStart(), 0);
        QCOMPARE(empty.SelLength(), 0);
        TextBox box;
        box.SetText("type over me");
        // The caret starts inside the text, so the selection must really be moved back to 0 to
        // cover all 12 characters.
        box.SetSelStart(3);
        Module_Print::SelectAllText(box);
        QCOMPARE(box.SelStart(), 0);
        QCOMPARE(box.SelLength(), 12);
        QCOMPARE(box.SelText(), QString("type over me"));
    }

    void isFormVisible() {
        QVERIFY(!Extract::IsFormVisible("frmFind"));
        QVERIFY(!FindForm("frmFind")); // the test does not load it
        auto* f = new FindDialogStandIn();
        f->LoadForm();
        // A form that is loaded but not shown does not count as visible. The name is found in any
        // letter case.
        QVERIFY(!Extract::IsFormVisible("frmfind"));
        f->Show();
        QVERIFY(Extract::IsFormVisible("frmfind"));
        QVERIFY(Extract::IsFormVisible("FRMFIND"));
        Unload(f);
        QVERIFY(!Extract::IsFormVisible("frmFind"));
    }
};

QTEST_MAIN(TestErrorReporter)
#include "test_error_reporter.moc"
