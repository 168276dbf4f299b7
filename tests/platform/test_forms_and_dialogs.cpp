// Forms, default instances, modal scripts, message boxes and the controls' event habits.
#include "Helpers.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"
#include "platform/Screen.h"
#include "platform/VbError.h"
#include "platform/VbStrings.h"
#include "support/TestEnv.h"

#include <QtTest>

using namespace vb;

// A small dialog in the program's shape: controls as members, handlers named after them.
class frmAsk : public Form, public DefaultInstance<frmAsk> {
public:
    TextBox* txtName;
    CommandButton* cmdApply;
    CommandButton* cmdCancel;
    QString applied;
    // Shared by all instances, so a form that is unloaded and made again keeps counting up. A test
    // that checks it sets it to 0 first.
    static int loads;
    // Handed back through Cancel in Form_QueryUnload: nonzero makes Unload refuse and return
    // false, 0 lets the form go.
    int unloadCancel = 0;

    frmAsk() : Form("frmAsk") {
        txtName = MakeControl<TextBox>(Client(), "txtName", 120, 120, 3000, 300);
        cmdApply = MakeControl<CommandButton>(Client(), "cmdApply", 120, 600, 1200, 375);
        cmdCancel = MakeControl<CommandButton>(Client(), "cmdCancel", 1500, 600, 1200, 375);
        // These two flags route Return and Escape to the buttons while the focus is in the text
        // box; no key handler exists in the form itself.
        cmdApply->SetDefault(true);
        cmdCancel->SetCancel(true);
        cmdApply->Click = [this] { cmdApply_Click(); };
        cmdCancel->Click = [this] { Unload(this); };
    }
    void Form_Load() override { ++loads; }
    void Form_QueryUnload(int& Cancel, int) override { Cancel = unloadCancel; }
    // Hides instead of unloading, so the instance and its applied text can still be read by the
    // caller once a modal Show has returned.
    void cmdApply_Click() {
        applied = txtName->Text();
        Hide();
    }
};
int frmAsk::loads = 0;

// QtTest runs each private slot as a test, except initTestCase, which runs once at the start, and
// init, which runs before each test. The tests that use frmAsk share its one default instance, so
// each ends with it unloaded.
class TestFormsAndDialogs : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testenv::Init(); }
    void init() { testenv::ResetCase(); }

    void scriptedMessageBoxes() {
        // With no answer queued a box takes its default button: OK here, and No for the third box,
        // where vbDefaultButton2 picks the second of Yes and No.
        QCOMPARE(MsgBox("Plain"), int(vbOK));
        // A queued answer serves one box only; the third box is back to its default.
        Dialogs::QueueMsgBoxAnswer(vbNo);
        QCOMPARE(MsgBox("Save?", vbYesNoCancel | vbQuestion, "Webrix"), int(vbNo));
        QCOMPARE(MsgBox("Default", vbYesNo | vbDefaultButton2), int(vbNo));
        auto boxes = Dialogs::MessageBoxes();
        QCOMPARE(boxes.size(), 3);
        QCOMPARE(boxes[0].prompt, QString("Plain"));
        // The first call passed no title, so the recorded one is the program's default.
        QCOMPARE(boxes[0].title, QString("Webrix"));
        QCOMPARE(boxes[1].buttons, int(vbYesNoCancel | vbQuestion));
        QCOMPARE(boxes[1].answer.toInt(), int(vbNo));
    }

    void scriptedInputAndFileDialogs() {
        Dialogs::QueueAnswer(Dialogs::Answer::Text("42"));
        QCOMPARE(InputBox("Line?"), QString("42"));
        QCOMPARE(InputBox("Line?"), QString()); // nothing queued: cancelled
        CommonDialog cdl;
        // Turns a cancelled dialog into a VbError with errCancel, which the ShowSave below relies
        // on.
        cdl.CancelError = true;
        Dialogs::QueueAnswer(Dialogs::Answer::Files({"/web/a.asp", "/web/b.asp"}));
        cdl.Flags = cdlOFNAllowMultiselect | cdlOFNExplorer;
        cdl.ShowOpen();
        // Several picks come back as the folder, then the bare names, separated by null
        // characters: /web/a.asp and /web/b.asp give "/web", "a.asp", "b.asp".
        QCOMPARE(cdl.FileName, QString("/web") + QChar(0) + "a.asp" + QChar(0) + "b.asp");
        bool cancelled = false;
        try {
            // The queued files were used up by ShowOpen, so this dialog finds no answer and counts
            // as cancelled.
            cdl.ShowSave();
        } catch (const VbError& e) {
            cancelled = e.Number() == errCancel;
        }
        QVERIFY(cancelled);
        Dialogs::QueueAnswer(Dialogs::Answer::Colour(RGB(1, 2, 3)));
        cdl.ShowColor();
        QCOMPARE(cdl.Color, RGB(1, 2, 3));
    }

    void defaultInstanceLifecycle() {
        frmAsk::loads = 0;
        QVERIFY(!frmAsk::HasInstance());
        // The first access both creates the form and runs Form_Load, without a Show. The second
        // access below returns the same object and loads nothing.
        frmAsk& a = frmAsk::instance();
        QCOMPARE(frmAsk::loads, 1);
        QCOMPARE(&frmAsk::instance(), &a); // one instance while loaded
        // Forms are found by name regardless of case.
        QCOMPARE(FindForm("FRMASK"), &a);
        QVERIFY(Forms().contains(&a));
        a.unloadCancel = 1;
        QVERIFY(!Unload(&a)); // QueryUnload cancels
        QVERIFY(frmAsk::HasInstance());
        a.unloadCancel = 0;
        // The reference a is not used past this point, since the instance it names is gone.
        QVERIFY(Unload(&a));
        QVERIFY(!frmAsk::HasInstance());
        QVERIFY(!FindForm("frmAsk"));
        frmAsk::instance(); // a fresh instance, loaded again
        QCOMPARE(frmAsk::loads, 2);
        frmAsk::UnloadDefault();
    }

    void modalShowRunsItsScript() {
        // Must be queued before Show, which runs it while the form is up. The cast holds because
        // the script is tied to the name frmAsk. A failing QVERIFY inside leaves only the lambda,
        // not the test.
        QueueModalScript("frmAsk", [](Form& f) {
            auto& ask = static_cast<frmAsk&>(f);
            QVERIFY(ask.Visible());
            ask.txtName->SetText("Page1");
            // Runs cmdApply_Click, which stores "Page1" and hides the form, and so ends the modal
            // show.
            ask.cmdApply->DoClick();
        });
        frmAsk& a = frmAsk::instance();
        a.Show(vbModal);
        QCOMPARE(a.applied, QString("Page1"));
        QVERIFY(!a.Visible());
        // With no script the modal show returns at once and is recorded.
        a.Show(vbModal);
        QCOMPARE(ModalShowsWithoutScript(), QStringList{"frmAsk"});
        frmAsk::UnloadDefault();
    }

    void enterAndEscapeClickTheDefaultAndCancelButtons() {
        frmAsk& a = frmAsk::instance();
        a.Show();
        a.txtName->SetFocus();
        a.txtName->SetText("typed");
        // Return clicks cmdApply, which also hides the form; that is why it is shown again before
        // the Escape.
        QTest::keyClick(a.txtName->lineEdit(), Qt::Key_Return);
        QCOMPARE(a.applied, QString("typed"));
        a.Show();
        // Escape clicks cmdCancel, whose handler unloads the form, so a must not be used
        // afterwards.
        QTest::keyClick(a.txtName->lineEdit(), Qt::Key_Escape);
        QVERIFY(!frmAsk::HasInstance());
    }

    void controlsFireTheirEventsAsTheRuntimeDoes() {
        QWidget host;
        // Both counters run on through the whole test: the check box brings clicks to 1, the combo
        // box to 2, the list box to 3 and the option button to 4.
        int clicks = 0, changes = 0;
        CheckBox chk(&host);
        chk.Click = [&] { ++clicks; };
        chk.SetValue(vbChecked);
        QCOMPARE(clicks, 1);
        chk.SetValue(vbChecked); // unchanged: no click
        QCOMPARE(clicks, 1);

        ComboBox cbo(&host);
        cbo.Click = [&] { ++clicks; };
        cbo.Change = [&] { ++changes; };
        cbo.AddItem("one");
        cbo.AddItem("two");
        // Adding entries selects none of them.
        QCOMPARE(cbo.ListIndex(), -1);
        cbo.SetListIndex(1);
        QCOMPARE(clicks, 2);
        QCOMPARE(changes, 0); // a pick is no Change
        QCOMPARE(cbo.Text(), QString("two"));
        host.show();
        cbo.setFocus();
        QTest::keyClicks(cbo.lineEdit(), "x");
        QVERIFY(changes >= 1);

        ListBox lst(&host);
        lst.Click = [&] { ++clicks; };
        lst.SetSorted(true);
        lst.AddItem("b");
        lst.AddItem("a");
        QCOMPARE(lst.List(0), QString("a"));
        lst.SetListIndex(1);
        QCOMPARE(clicks, 3);
        QCOMPARE(lst.Text(), QString("b"));

        OptionButton opt(&host);
        opt.Click = [&] { ++clicks; };
        opt.SetValue(true);
        QCOMPARE(clicks, 4);

        TextBox txt(&host);
        txt.Change = [&] { ++changes; };
        // Typing in the combo box left changes at a count that is only known to be at least 1, so
        // the text box is measured from here.
        int before = changes;
        txt.SetText("abc");
        QCOMPARE(changes, before + 1);
        // The key arrives by reference, so the handler can alter it before it is typed: "zab"
        // loses its z, a becomes A, b passes untouched, giving "Ab".
        txt.KeyPress = [](int& k) {
            if (k == 'z')
                k = 0; // swallowed
            else if (k == 'a')
                k = 'A'; // typed as another character
        };
        txt.SetText("");
        txt.SetFocus();
        QTest::keyClicks(txt.lineEdit(), "zab");
        QCOMPARE(txt.Text(), QString("Ab"));
    }

    // Many entries in one step, as one by one: no Click, the edit text and the choice kept, sorted lists
    // sorting each in.
    void addingManyItems() {
        QWidget host;
        int clicks = 0;
        ComboBox cbo(&host);
        cbo.Click = [&] { ++clicks; };
        cbo.AddItem("first");
        cbo.SetText("typed");
        cbo.AddItems({"b", "a"});
        QCOMPARE(cbo.ListCount(), 3);
        QCOMPARE(cbo.List(2), QString("a"));
        QCOMPARE(cbo.Text(), QString("typed"));
        QCOMPARE(cbo.ListIndex(), -1);
        cbo.SetListIndex(0);
        cbo.AddItems({"c"});
        QCOMPARE(cbo.ListIndex(), 0);
        QCOMPARE(clicks, 1);
        ComboBox sorted(&host, vbComboDropdownList);
        sorted.SetSorted(true);
        sorted.AddItems({"b", "C", "a"});
        // Sorting ignores case; by character code the capital C would come first.
        QCOMPARE(sorted.List(0) + sorted.List(1) + sorted.List(2), QString("abC"));
        ListBox lst(&host);
        lst.Click = [&] { ++clicks; };
        lst.AddItems({"y", "x"});
        QCOMPARE(lst.List(1), QString("x"));
        lst.SetSorted(true);
        lst.AddItems({"a"});
        QCOMPARE(lst.List(0), QString("a"));
        // The counter is shared with the combo box, whose SetListIndex made the one click; the
        // list box added none.
        QCOMPARE(clicks, 1);
    }

    // Moving the current entry: its tick and item data go with it, it stays current (one Click), and
    // nothing moves past either end or without a current entry.
    void movingTheCurrentEntry() {
        ListBox lst;
        int clicks = 0;
        lst.Click = [&] { ++clicks; };
        lst.SetStyle(1);
        lst.AddItems({"a", "b", "c"});
        // Ticking an entry does not make it current, so the first MoveCurrent below still has
        // nothing to move.
        lst.SetSelected(1, true);
        lst.SetItemData(1, 7);
        QVERIFY(!lst.MoveCurrent(1)); // none current
        lst.SetListIndex(1);
        // Drops any click from SetListIndex, so that only the move is counted.
        clicks = 0;
        QVERIFY(lst.MoveCurrent(1));
        QCOMPARE(lst.List(0) + lst.List(1) + lst.List(2), QString("acb"));
        QCOMPARE(lst.ListIndex(), 2);
        QVERIFY(lst.Selected(2) && !lst.Selected(1));
        QCOMPARE(lst.ItemData(2).toInt(), 7);
        QCOMPARE(clicks, 1);
        QVERIFY(!lst.MoveCurrent(1));
        // The argument is an offset, not a target: from index 2, -2 leads to 0 and "acb" becomes
        // "bac".
        QVERIFY(lst.MoveCurrent(-2));
        QCOMPARE(lst.List(0), QString("b"));
        QVERIFY(!lst.MoveCurrent(-1));
        QCOMPARE(lst.List(0) + lst.List(1) + lst.List(2), QString("bac"));
    }

    // The hourglass over the screen, or over one window (a dialog's pointer), back as it was on leaving.
    void hourglassOverTheScreenOrAWindow() {
        QWidget plain, pointing;
        pointing.setCursor(Qt::PointingHandCursor);
        {
            // Without a widget the hourglass is the application's override cursor; with one it is
            // set on that widget. All three end with the enclosing block.
            ScopedHourglass screen;
            QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
            ScopedHourglass onPlain(&plain);
            ScopedHourglass onPointing(&pointing);
            QCOMPARE(plain.cursor().shape(), Qt::WaitCursor);
            QCOMPARE(pointing.cursor().shape(), Qt::WaitCursor);
            QCOMPARE(ActiveHourglassCount(), 3);
        }
        QCOMPARE(ActiveHourglassCount(), 0);
        QVERIFY(!QGuiApplication::overrideCursor());
        // This widget had no cursor of its own and falls back to the arrow, while the other must
        // get its pointing hand back.
        QCOMPARE(plain.cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(pointing.cursor().shape(), Qt::PointingHandCursor);
    }

    void listBoxDoubleClickReachesItsHandler() {
        ListBox lst;
        lst.AddItem("first");
        lst.AddItem("second");
        lst.resize(200, 100);
        lst.show();
        // The click position comes from the item's laid-out rectangle, so the list has to be on
        // screen first.
        QVERIFY(QTest::qWaitForWindowExposed(&lst));
        QStringList events;
        lst.Click = [&] { events << "click " + lst.Text(); };
        lst.DblClick = [&] { events << "dbl " + lst.Text(); };
        lst.MouseDown = [&](int button, int, float, float) { events << QString("down %1").arg(button); };
        DoubleClick(lst.viewport(), lst.visualItemRect(lst.item(1)).center());
        // The first press selects the entry before Click runs, so Click already sees "second". The
        // second press raises DblClick in place of another Click.
        QCOMPARE(events, QStringList({"down 1", "click second", "down 1", "dbl second"}));
    }

    void aTopMostToolWindowStaysShown() {
        frmAsk& f = frmAsk::instance();
        f.Move(0, 0, 4335, 2550);
        f.Show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        f.SetBorderStyle(vbFixedToolWindow);
        f.SetTopMost(true);
        // Qt hides a window when its flags change, so the form has to be shown again after each
        // such change.
        QVERIFY(f.isVisible());
        QVERIFY(f.TopMost());
        QCOMPARE(f.windowFlags() & Qt::WindowType_Mask, Qt::Tool);
        QVERIFY(f.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        const QSize fixed = f.size();
        f.resize(fixed + QSize(50, 50)); // as a drag on the border would
        QCOMPARE(f.size(), fixed);
        f.SetWidth(f.Width() + 300); // code still sizes it
        // Form sizes count 15 units to the pixel here: 300 units make 20 pixels.
        QCOMPARE(f.width(), fixed.width() + 20);

        f.SetBorderStyle(vbSizable); // the border changes, the form stays on top
        QVERIFY(f.TopMost());
        f.SetTopMost(false);
        QVERIFY(!f.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(f.isVisible());
        f.resize(fixed + QSize(50, 50));
        QCOMPARE(f.size(), fixed + QSize(50, 50)); // sizable again
        Unload(&f);
    }

    void multiLineTextBoxUsesCrLf() {
        TextBox box(nullptr, true);
        box.SetText("a\r\nbc");
        QCOMPARE(box.Text(), QString("a\r\nbc"));
        // A line break counts as two positions: a is 0, CR 1, LF 2, so b is at 3.
        box.SetSelStart(3);
        box.SetSelLength(2);
        QCOMPARE(box.SelText(), QString("bc"));
        QCOMPARE(box.SelStart(), 3);
    }

    void stringFunctions() {
        QCOMPARE(InStr(1, "abcabc", "c"), qsizetype(3));
        QCOMPARE(InStr(4, "abcabc", "C", vbTextCompare), qsizetype(6));
        // Positions start at 1; a start beyond the six characters finds nothing and gives 0, while
        // an empty search text is found at the start itself.
        QCOMPARE(InStr(7, "abcabc", "c"), qsizetype(0));
        QCOMPARE(InStr(2, "abc", ""), qsizetype(2));
        QCOMPARE(InStrRev("abcabc", "b"), qsizetype(5));
        QCOMPARE(Mid("abcdef", 2, 3), QString("bcd"));
        QCOMPARE(Mid("abc", 5), QString());
        // Only spaces are trimmed. The tab at the end stays and shields the space before it.
        QCOMPARE(Trim("  a b \t"), QString("a b \t"));
        QCOMPARE(Replace("aXbxc", "x", "-", 1, -1, vbTextCompare), QString("a-b-c"));
        QCOMPARE(Val("  12abc"), 12.0);
        QCOMPARE(Val("&H1F"), 31.0);
        // Eight hex digits fill all 32 bits, so the value wraps to -2147483624 instead of
        // overflowing.
        QCOMPARE(CLng("&H80000018"), qint32(0x80000018u));
        // Halves round to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
        QCOMPARE(CLng(2.5), 2);
        QCOMPARE(CLng(3.5), 4);
        QVERIFY(CBool("true"));
        QVERIFY(!CBool("0"));
        for (const char* number : {"5", " -1.5 ", "+2", "1e3", ".5", "&H1F"})
            QVERIFY2(IsNumeric(number), number);
        // The whole text must be a number, unlike Val, which reads as far as it can; the words nan
        // and inf, which C's own parsers accept, are refused too.
        for (const char* text : {"", "abc", "5a", "-", "nan", "inf", "-inf", "1,5"})
            QVERIFY2(!IsNumeric(text), text);
    }
};

QTEST_MAIN(TestFormsAndDialogs)
#include "test_forms_and_dialogs.moc"
