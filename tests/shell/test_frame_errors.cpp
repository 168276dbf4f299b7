// Failures never end the program: the frame's start-up passes over a step that fails and goes on with the
// next, Preferences take a typed tab style that is none of the five without a word, and an error that no
// handler traps is reported, naming the control and its event, and the program goes on (an error of
// work that no control runs reaches the application's last trap). An error of an event that code sets
// off still reaches that code. This program runs under the program's own application object, as the
// program does.
#include "platform/CommandBar.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/EventGuard.h"
#include "platform/Form.h"
#include "platform/Registry.h"
#include "platform/VbError.h"
#include "settings/Options.h"
#include "settings/frmOptions.h"
#include "shell/WebrixApplication.h"
#include "shell/frmMain.h"
#include "support/EditorFixture.h"
#include "support/FrameFixture.h"
#include "support/TestEnv.h"

#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QtTest>

using namespace vb;

namespace {

QString stored(const QString& key) {
    return GetSetting("Webrix", "Settings", key, "<none>");
}

QStringList tabCaptions(frmMain& f) {
    QStringList captions;
    for (const char* tab : {"cbTags", "cbLocalFiles", "cbDirLinks", "cbRemoteFiles"})
        captions << f.abDDWordPad->Band(tab).Caption();
    return captions;
}

const QStringList kBoth{"Tags", "Local", "Links", "Remote"};
const QStringList kImages{"", "", "", ""};

// A form of the program's kind whose controls fail, with no trap of their own, in their events.
struct frmProbe : Form {
    CommandButton* cmdProbe;
    TextBox* txtProbe;
    Timer* tmrProbe;
    TabControl* tabProbe;
    QMenu* mnuProbe;
    QAction* mnuProbeGo;
    int runs = 0;

    frmProbe() : Form("frmProbe") {
        cmdProbe = MakeControl<CommandButton>(Client(), "cmdProbe", 120, 120, 1200, 375);
        cmdProbe->Click = [this] { fail(); };
        txtProbe = MakeControl<TextBox>(Client(), "txtProbe", 120, 600, 2400, 300);
        txtProbe->KeyPress = [this](int&) { fail(); };
        tabProbe = MakeControl<TabControl>(Client(), "tabProbe", 120, 1000, 2400, 1200);
        tabProbe->AddTab("One");
        tabProbe->AddTab("Two");
        tabProbe->TabClick = [](int) { Raise(errInvalidCall, "The probe's tab failed"); };
        tmrProbe = new Timer(this);
        tmrProbe->setObjectName("tmrProbe");
        tmrProbe->SetInterval(1);
        tmrProbe->TimerEvent = [this] {
            tmrProbe->SetEnabled(false);
            fail();
        };
        mnuProbe = new QMenu(this);
        mnuProbeGo = mnuProbe->addAction("Go");
        mnuProbeGo->setObjectName("mnuProbeGo");
        OnClick(mnuProbeGo, this, [this] { fail(); });
        show();
    }
    void fail() {
        ++runs;
        Raise(errInvalidCall, "The probe failed");
    }
    // Sets off the event named in a row as the user (or, for the timer, time) would.
    void fire(const QString& event) {
        const int before = runs;
        if (event == "cmdProbe_Click")
            QTest::mouseClick(cmdProbe, Qt::LeftButton);
        else if (event == "mnuProbeGo_Click")
            mnuProbeGo->trigger();
        else if (event == "txtProbe_KeyPress")
            QTest::keyClick(txtProbe->lineEdit(), Qt::Key_A);
        else if (event == "tmrProbe_Timer")
            tmrProbe->SetEnabled(true);
        QTRY_COMPARE(runs, before + 1);
    }
};

} // namespace

class TestFrameErrors : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testenv::Init(); }
    void init() { testenv::ResetCase(); }
    void cleanup() { testenv::CloseAllEditors(); }
    void cleanupTestCase() {
        if (frmMain::HasInstance()) Unload(&frmMain::instance());
    }

    void aRefusedTabStyleStillGivesCaptionsAndWidth_data() {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("captions");
        QTest::addColumn<QStringList>("tabs");
        QTest::newRow("9, both") << "9"
                                 << "Both" << kBoth;
        QTest::newRow("9, images") << "9"
                                   << "Image" << kImages;
        QTest::newRow("0, both") << "0"
                                 << "Both" << kBoth;
        QTest::newRow("-4, images") << "-4"
                                    << "Image" << kImages;
    }
    void aRefusedTabStyleStillGivesCaptionsAndWidth() {
        QFETCH(QString, style);
        QFETCH(QString, captions);
        QFETCH(QStringList, tabs);
        SaveSetting("Webrix", "Settings", "OptionsTabSettings", style);
        SaveSetting("Webrix", "Settings", "OptionsChildTabSettings", captions);
        frmMain& f = testenv::RestartFrame();
        CommandBarBand& box = f.abDDWordPad->Band("barToolBox");
        QCOMPARE(box.ChildBandStyle(), 7); // the band keeps the style it had
        QCOMPARE(tabCaptions(f), tabs);
        QCOMPARE(box.DockedWidth(), 2800);
        // The steps after it ran too: the field lists' forms are loaded, the commands are set.
        QVERIFY(FindForm("frmRequest"));
        QVERIFY(FindForm("frmFocus"));
        QVERIFY(!f.ToolEnabled("miFile", "miClose"));
        QVERIFY(Dialogs::MessageBoxes().isEmpty()); // passed over without a word
    }

    void preferencesTakeATypedTabStyleThatIsNoneOfTheFive_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("bandStyle");
        QTest::newRow("stored right tabs") << "7" << 7;
        QTest::newRow("stored style no band takes") << "9" << 7;
        QTest::newRow("stored left tabs") << "6" << 6;
    }
    void preferencesTakeATypedTabStyleThatIsNoneOfTheFive() {
        QFETCH(QString, stored);
        QFETCH(int, bandStyle);
        SaveSetting("Webrix", "Settings", "OptionsTabSettings", stored);
        SaveSetting("Webrix", "Settings", "OptionsChildTabSettings", "Image");
        frmMain& f = testenv::RestartFrame();
        f.show();
        bool ran = false;
        QueueModalScript("frmOptions", [&](Form& form) {
            auto& o = static_cast<frmOptions&>(form);
            o.tabOptions->SetTab(6); // ToolBoxes
            QLineEdit* edit = o.cboETools->lineEdit();
            QVERIFY(edit);
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, "Diagonal Tabs");
            QCOMPARE(o.cboETools->Text(), QString("Diagonal Tabs"));
            QTest::mouseClick(o.optBoth, Qt::LeftButton);
            QVERIFY(o.optBoth->Value());
            QTest::mouseClick(o.cmdToolboxApply, Qt::LeftButton);
            QTest::mouseClick(o.cmdCancel, Qt::LeftButton);
            ran = true;
        });
        f.DispatchCommandTool("miPreferences");
        QVERIFY(ran);
        QCOMPARE(::stored("OptionsTabSettings"), stored); // unchanged, and written so
        QCOMPARE(::stored("OptionsChildTabSettings"), QString("Both"));
        QCOMPARE(gToolboxTabStyle, stored.toInt());
        CommandBarBand& box = f.abDDWordPad->Band("barToolBox");
        QCOMPARE(box.ChildBandStyle(), bandStyle);
        QCOMPARE(tabCaptions(f), kBoth);
        QCOMPARE(box.DockedWidth(), 2800);
        QVERIFY(Dialogs::MessageBoxes().isEmpty());
        QVERIFY(!frmOptions::HasInstance());
    }

    void anUntrappedErrorIsReportedAndTheProgramGoesOn_data() {
        QTest::addColumn<QString>("event");
        QTest::newRow("button") << "cmdProbe_Click";
        QTest::newRow("menu item") << "mnuProbeGo_Click";
        QTest::newRow("key") << "txtProbe_KeyPress";
        QTest::newRow("timer") << "tmrProbe_Timer";
    }
    void anUntrappedErrorIsReportedAndTheProgramGoesOn() {
        QFETCH(QString, event);
        frmProbe probe;
        probe.fire(event);
        auto boxes = Dialogs::MessageBoxes();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].title, QString("Application Error"));
        QVERIFY2(boxes[0].prompt.contains("Form Name: frmProbe\r\nProc Name: " + event + "\r\n"),
                 qPrintable(boxes[0].prompt));
        QVERIFY(boxes[0].prompt.contains("Error Number: 5\r\n"));
        QVERIFY(boxes[0].prompt.contains("Error Message: The probe failed\r\n"));
        QCOMPARE(Err().Number, 0); // cleared once reported
        // The program goes on: the same control works, and fails, again.
        probe.fire(event);
        QCOMPARE(probe.runs, 2);
        QCOMPARE(Dialogs::MessageBoxes().size(), 2);
        // A key typed in another window is still handled.
        QLineEdit edit;
        edit.show();
        QTest::keyClicks(&edit, "ok");
        QCOMPARE(edit.text(), QString("ok"));
    }

    // Code that sets a property whose change fires an event meets the handler's error itself, as it
    // would had it called the handler: it may trap it, and nothing is reported on its behalf.
    void anErrorOfAnEventThatCodeSetsOffReachesTheCode_data() {
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("message");
        QTest::newRow("text") << "Text"
                              << "The probe's text failed";
        QTest::newRow("tab") << "Tab"
                             << "The probe's tab failed";
    }
    void anErrorOfAnEventThatCodeSetsOffReachesTheCode() {
        QFETCH(QString, property);
        QFETCH(QString, message);
        frmProbe probe;
        probe.txtProbe->Change = [] { Raise(errInvalidCall, "The probe's text failed"); };
        auto set = [&] {
            if (property == "Text")
                probe.txtProbe->SetText(probe.txtProbe->Text() + "x");
            else
                probe.tabProbe->SetTab(1 - probe.tabProbe->Tab());
        };
        QVERIFY(!CatchToErr(set));
        QCOMPARE(Err().Number, 5);
        QCOMPARE(Err().Description, message);
        Err().Clear();
        // So too when the code is itself a handler that Qt runs: its own trap takes the error.
        probe.cmdProbe->Click = [&] {
            if (!CatchToErr(set)) probe.txtProbe->lineEdit()->setPlaceholderText(Err().Description);
            Err().Clear();
        };
        QTest::mouseClick(probe.cmdProbe, Qt::LeftButton);
        QCOMPARE(probe.txtProbe->lineEdit()->placeholderText(), message);
        QVERIFY(Dialogs::MessageBoxes().isEmpty());
    }

    void anErrorInWorkRunLaterIsReportedToo() {
        QObject worker;
        worker.setObjectName("tmrWork");
        bool after = false;
        QTimer::singleShot(0, &worker, [] { Raise(91, "Object variable or With block variable not set"); });
        QTimer::singleShot(0, &worker, [&] { after = true; });
        QTRY_VERIFY(after);
        auto boxes = Dialogs::MessageBoxes();
        QCOMPARE(boxes.size(), 1);
        QVERIFY(boxes[0].prompt.contains("Error Number: 91\r\n"));
        QVERIFY(boxes[0].prompt.contains("Form Name: tmrWork"));
    }
};

int main(int argc, char** argv) {
    WebrixApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestFrameErrors test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_frame_errors.moc"
