// The command-bar control on its own: lookups by name, flags on the Qt widgets, the one click event from
// menus, buttons and keys, the shared-key rule, tabs, docking, window lists and the layout file.
#include "platform/CommandBar.h"
#include "platform/FileIO.h"
#include "platform/Screen.h"
#include "platform/StatusText.h"
#include "platform/VbError.h"
#include "support/EventCount.h"
#include "support/TestEnv.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolBox>
#include <QToolButton>
#include <QtTest>

using namespace vb;

namespace {

// A small bar in the shape of the main frame's: a menu with a popup, two toolbars, a status bar and a
// docking pane with tabs.
struct Bar {
    // Declared before the two lists, so it is destroyed after them; members go in reverse order.
    // Holding a QMainWindow by value also makes Bar uncopyable, which keeps the this pointer
    // captured by the ToolClick handler valid for as long as the bar lives.
    QMainWindow host;
    CommandBar* cb;
    QStringList clicks; // "band/tool" of every ToolClick
    // Filled in step with clicks: entry i of both lists belongs to the same event. The pointers
    // let a test read more of the clicked tool than its name, such as the tag and caption of a
    // window-list entry.
    QList<CommandBarTool*> clicked;

    // updating: the bar is made between BeginUpdate and EndUpdate, as the frame makes its own.
    explicit Bar(bool updating = false) {
        host.resize(1200, 900);
        host.setCentralWidget(new QWidget);
        cb = new CommandBar(&host);
        // Comes before the first AddBand, so every band and tool is made inside the update. The
        // matching EndUpdate stands before RecalcLayout, so the layout pass runs with the update
        // closed.
        if (updating) cb->BeginUpdate();
        cb->ToolClick = [this](CommandBarTool& t) {
            // A tool on no band would be logged with nothing before the slash, "/name". A Save
            // click from the menu gives "miFile/miFSave", one from the toolbar
            // "barStandard/miFSave", so the lists also tell which of two same-named tools fired.
            clicks << (t.Band() ? t.Band()->Name() : QString()) + "/" + t.Name();
            clicked << &t;
        };
        CommandBarBand& menu = cb->AddBand("Main Menu", BandKind::MenuBar, "Menu Bar");
        // The sub-band is given by name and the band of that name is added only on the next line,
        // so an opener may name a popup that does not exist yet. The tool and the band share the
        // name miFile without clashing, since tools are looked up within a band.
        menu.AddTool(ToolKind::Button, "miFile", "&File").SetSubBand("miFile");
        CommandBarBand& file = cb->AddBand("miFile", BandKind::Popup, "File");
        CommandBarTool& newTop = file.AddTool(ToolKind::Button, "miFNewTop", "&New");
        newTop.SetSubBand("miNew");
        // Ctrl+N is bound here and again on miFNew in the popup this tool opens. The double
        // binding is deliberate: the tests of shared keys need an opener that comes before the
        // command.
        newTop.SetShortcuts({QKeyCombination(Qt::CTRL | Qt::Key_N)});
        // The first shortcut is the one the menu text shows; flagsShowOnTheWidgets expects Ctrl+S
        // after the tab. Shift+F12 is bound a second time on barWeb's miHTMLToInt, which is added
        // later, so Save owns that key until it gives it up.
        file.AddTool(ToolKind::Button, "miFSave", "&Save")
            .SetShortcuts({QKeyCombination(Qt::CTRL | Qt::Key_S), QKeyCombination(Qt::SHIFT | Qt::Key_F12)});
        file.AddTool(ToolKind::Separator, "");
        // The keypad modifier is part of the combination. Without it the tool would answer to
        // Ctrl+0 on the main row, which keysTheToolsDoNotOwnDoNothing expects to do nothing.
        file.AddTool(ToolKind::Button, "miCopy", "&Copy")
            .SetShortcuts({QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_0)});
        // Starts checked, so that a click which toggled the mark by itself would be noticed in
        // aClickLeavesTheCheckMarkToTheCode, and so that the layout file test has a mark to take
        // away.
        file.AddTool(ToolKind::Button, "miView", "View Toggle").SetChecked(true);
        // Marks the place where the open windows are listed. It sits between View Toggle and Exit
        // so the window-list test can tell entries put in at this place from entries added at the
        // end of the menu.
        file.AddTool(ToolKind::WindowList, "miWWindowList");
        file.AddTool(ToolKind::Button, "miExit", "E&xit");
        CommandBarBand& nw = cb->AddBand("miNew", BandKind::Popup, "New");
        nw.AddTool(ToolKind::Button, "miFNew", "Generic &File")
            .SetShortcuts({QKeyCombination(Qt::CTRL | Qt::Key_N)});

        CommandBarBand& std = cb->AddBand("barStandard", BandKind::Toolbar, "Standard", DockSide::Top);
        std.AddTool(ToolKind::Button, "miFNew", "&New...");
        std.AddTool(ToolKind::Button, "miFSave", "&Save");
        // A second opener for the miNew popup, next to miFNewTop in the File menu: one popup menu
        // may be carried by openers on different bands.
        std.AddTool(ToolKind::Button, "miLink", "Insert Link").SetSubBand("miNew");
        CommandBarBand& web = cb->AddBand("barWeb", BandKind::Toolbar, "Web", DockSide::Top);
        web.SetDockLine(1);
        web.AddTool(ToolKind::Button, "miHTMLToInt", "HTML Tags > Int'l Chars")
            .SetShortcuts({QKeyCombination(Qt::SHIFT | Qt::Key_F12)});
        web.AddTool(ToolKind::WindowList, "miTaskbarWindowList");

        CommandBarBand& sb = cb->AddBand("sb", BandKind::StatusBar, "Status Bar", DockSide::Bottom);
        sb.AddTool(ToolKind::Label, "tStatus", "Welcome");
        sb.AddTool(ToolKind::Button, "tFont", "Courier, 10 Point");
        sb.AddTool(ToolKind::Label, "tCAPS", "CAPS").SetEnabled(false);

        CommandBarBand& box = cb->AddBand("barToolBox", BandKind::DockingPane, "ToolBox", DockSide::Left);
        box.AddTool(ToolKind::PaneHost, "frmToolBox");
        box.AddChildBand("cbTags", "Tags").AddTool(ToolKind::PaneHost, "frmTags", "Tags");
        box.AddChildBand("cbFiles", "Files").AddTool(ToolKind::PaneHost, "frmFiles", "Files");
        // Left without tools on purpose: a child band with nothing in it gets no tab, so tab
        // indexes run 0 for Tags and 1 for Files.
        box.AddChildBand("cbEmpty", "Empty");
        CommandBarBand& server =
            cb->AddBand("barServer", BandKind::DockingPane, "Data Server", DockSide::Right);
        // Ctrl+F11 goes to this pane host first and to the miDataMgr command just below second.
        // Since the host is added earlier, the key reaching the command shows that being a command
        // counts for more than being first.
        server.AddTool(ToolKind::PaneHost, "frmDataServer")
            .SetShortcuts({QKeyCombination(Qt::CTRL | Qt::Key_F11)});
        // Added to a popup that already holds seven tools, so it lands after Exit as the eighth,
        // which both the tool count and the expected menu texts rely on.
        cb->Band("miFile")
            .AddTool(ToolKind::Button, "miDataMgr", "Data")
            .SetShortcuts({QKeyCombination(Qt::CTRL | Qt::Key_F11)});

        // A button that belongs to no band. It is a command by kind and has a key, yet neither its
        // key nor a click from code may raise ToolClick.
        cb->AddLooseTool(ToolKind::Button, "miLoose", "Loose")
            .SetShortcuts({QKeyCombination(Qt::CTRL | Qt::Key_L)});
        if (updating) cb->EndUpdate();
        cb->RecalcLayout();
    }
    // Finds the button a toolbar made for a tool by going through the tool's action. A wrong band
    // or tool name throws VbError from the lookups; a null result means the toolbar has no
    // QToolButton for that action.
    QToolButton* Button(const QString& band, const QString& tool) {
        return qobject_cast<QToolButton*>(
            cb->Band(band).ToolBar()->widgetForAction(cb->Band(band).Tool(tool).Action()));
    }
    // Needed by tests that send keys or measure places on screen: Qt hands a window shortcut to
    // its action only while that window is active, so the host must be active and not merely
    // shown.
    void Show() {
        host.show();
        host.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&host));
    }
};

// Turns a thrown VbError into its number so a test can compare it in one line. Returns 0 when
// nothing is thrown, which makes a call that should have failed show up as a mismatch. Exceptions
// of other types pass through.
int ErrorOf(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const VbError& e) {
        return e.Number();
    }
    return 0;
}

} // namespace

class TestCommandBar : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testenv::Init(); }
    // QtTest calls this before every test function and again before every data row, so a row
    // starts from a reset environment and not from what the row before it left behind.
    void init() { testenv::ResetCase(); }

    void findsBandsAndToolsByName() {
        Bar bar;
        QCOMPARE(bar.cb->Band("miFile").Kind(), BandKind::Popup);
        // Child bands are found from the bar itself as well as through their parent, and the
        // parent pointer is the same object the bar hands out for barToolBox.
        QCOMPARE(bar.cb->Band("cbTags").Parent(), &bar.cb->Band("barToolBox"));
        QCOMPARE(bar.cb->Band("barToolBox").ChildBand("cbFiles").Caption(), QString("Files"));
        QCOMPARE(bar.cb->Band("miFile").Tool("miFSave").Caption(), QString("&Save"));
        QCOMPARE(ErrorOf([&] { bar.cb->Band("miNone"); }), int(errCommandBarElementNotFound));
        // miFNew exists on miNew and on barStandard but not on miFile. The error shows that Tool
        // looks on its own band and does not fall back to other bands.
        QCOMPARE(ErrorOf([&] { bar.cb->Band("miFile").Tool("miFNew"); }), int(errCommandBarElementNotFound));
        QCOMPARE(ErrorOf([&] { bar.cb->Band("barToolBox").ChildBand("cbNone"); }),
                 int(errCommandBarElementNotFound));
        // Band names are unique across the bar: adding miFile a second time is refused with an
        // error rather than returning or replacing the first band.
        QCOMPARE(ErrorOf([&] { bar.cb->AddBand("miFile", BandKind::Popup); }), int(errInvalidCall));

        // One name on two bands is two tools; setting a flag by name reaches both, and only them.
        QList<CommandBarTool*> saves = bar.cb->ToolsNamed("miFSave");
        QCOMPARE(saves.size(), 2);
        // The list follows the order in which the tools were added: miFile was filled before
        // barStandard.
        QCOMPARE(saves[0]->Band()->Name(), QString("miFile"));
        QCOMPARE(saves[1]->Band()->Name(), QString("barStandard"));
        // The setters by name return how many tools they reached: 2 here, for the menu and the
        // toolbar. A name that no band tool has gives 0 and no error, as the miNothing call below
        // shows, unlike the lookups that throw.
        QCOMPARE(bar.cb->SetToolsEnabled("miFSave", false), 2);
        QVERIFY(!saves[0]->Enabled() && !saves[1]->Enabled());
        QVERIFY(bar.cb->Band("miFile").Tool("miExit").Enabled());
        QCOMPARE(bar.cb->SetToolsChecked("miFNew", true), 2);
        QCOMPARE(bar.cb->SetToolsVisible("miNothing", false), 0);

        // Tools on no band are in the collection of all tools but not among the band tools of a name.
        QVERIFY(bar.cb->FindLooseTool("miLoose"));
        QVERIFY(bar.cb->ToolsNamed("miLoose").isEmpty());
        QVERIFY(bar.cb->Tools().contains(bar.cb->FindLooseTool("miLoose")));
        // Separators and window lists count as tools: New, Save, the separator, Copy, View Toggle,
        // the window list, Exit, and Data, which the fixture adds last, make 8.
        QCOMPARE(bar.cb->Band("miFile").ToolCount(), 8);
        // Four shortcuts on one tool are refused with errInvalidProperty.
        QCOMPARE(ErrorOf([&] {
                     bar.cb->Band("miFile").Tool("miFSave").SetShortcuts(
                         {QKeyCombination(Qt::Key_F1), QKeyCombination(Qt::Key_F2),
                          QKeyCombination(Qt::Key_F3), QKeyCombination(Qt::Key_F4)});
                 }),
                 int(errInvalidProperty));
    }

    void flagsShowOnTheWidgets() {
        Bar bar;
        CommandBarTool& save = bar.cb->Band("miFile").Tool("miFSave");
        QAction* a = save.Action();
        // A menu action's text is the caption, a tab and the first shortcut in the platform's own
        // spelling. Save's second key, Shift+F12, does not appear.
        QCOMPARE(a->text(),
                 "&Save\t" + QKeySequence(Qt::CTRL | Qt::Key_S).toString(QKeySequence::NativeText));
        // A tool that was never checked is not checkable either, so the menu keeps no empty check
        // box for it. SetChecked(true) below turns both on together.
        QVERIFY(!a->isCheckable());
        save.SetCaption("&Store");
        save.SetEnabled(false);
        save.SetChecked(true);
        QVERIFY(a->text().startsWith("&Store\t"));
        QVERIFY(!a->isEnabled());
        QVERIFY(a->isCheckable() && a->isChecked());
        save.SetVisible(false);
        QVERIFY(!a->isVisible());

        // Toolbar buttons show the caption without its access key; the tooltip falls back to it.
        QToolButton* button = bar.Button("barStandard", "miFNew");
        QVERIFY(button);
        QCOMPARE(button->text(), QString("New..."));
        CommandBarTool& tbNew = bar.cb->Band("barStandard").Tool("miFNew");
        tbNew.SetToolTipText("New Document");
        QCOMPARE(button->toolTip(), QString("New Document"));
        tbNew.SetEnabled(false);
        QVERIFY(!button->isEnabled());
        tbNew.SetVisible(false);
        QVERIFY(!tbNew.Action()->isVisible());

        // Status panels: labels carry their text and state; a button panel follows its action.
        auto* status = qobject_cast<StatusText*>(bar.cb->Band("sb").Tool("tStatus").Widget());
        QVERIFY(status);
        QCOMPARE(status->text(), QString("Welcome"));
        bar.cb->Band("sb").Tool("tStatus").SetCaption("Line: 3   Col: 7");
        QCOMPARE(status->text(), QString("Line: 3   Col: 7"));
        QVERIFY(!bar.cb->Band("sb").Tool("tCAPS").Widget()->isEnabled());
        auto* font = qobject_cast<QToolButton*>(bar.cb->Band("sb").Tool("tFont").Widget());
        QVERIFY(font);
        bar.cb->Band("sb").Tool("tFont").SetCaption("Monospace, 12 Point");
        QCOMPARE(font->text(), QString("Monospace, 12 Point"));
        bar.cb->Band("sb").Tool("tFont").SetVisible(false);
        // The host is never shown in this test, so isVisible() would be false for each widget
        // whatever the flag says. isHidden() tells whether the widget itself was hidden, and so
        // the checks on panels, toolbars and docks use it.
        QVERIFY(font->isHidden());

        // Bands: code shows and hides the Qt widgets; popups keep the flag only.
        bar.cb->Band("barWeb").SetVisible(false);
        QVERIFY(bar.cb->Band("barWeb").ToolBar()->isHidden());
        bar.cb->Band("barWeb").SetVisible(true);
        QVERIFY(!bar.cb->Band("barWeb").ToolBar()->isHidden());
        bar.cb->Band("barServer").SetVisible(false);
        QVERIFY(bar.cb->Band("barServer").DockWidget()->isHidden());
        // The popup's flag is false though nothing here set it: a popup has no standing widget on
        // screen that the flag could describe.
        QVERIFY(!bar.cb->Band("miFile").Visible());
        bar.cb->Band("barToolBox").SetCaption("Box");
        QCOMPARE(bar.cb->Band("barToolBox").DockWidget()->windowTitle(), QString("Box"));
    }

    // The line and column change on every key: a status text that needs the room it had does not lay the
    // frame out again (its toolbars and panes), and one that needs more widens its panel.
    void aStatusTextLaysTheFrameOutOnlyWhenItsRoomChanges() {
        Bar bar;
        bar.host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar.host));
        CommandBarTool& tool = bar.cb->Band("sb").Tool("tStatus");
        auto* status = qobject_cast<StatusText*>(tool.Widget());
        QVERIFY(status);
        // Counts the layout requests that reach the frame. It is put on after the frame is
        // exposed, but requests may still be on their way, so the count is set to 0 again once
        // things are quiet.
        testenv::EventCount layouts(bar.host, QEvent::LayoutRequest);
        tool.SetCaption("Line: 3   Col: 7");
        // What the showing and the first text lay out is done once no layout has come for a while (a
        // loaded machine can take well over 50 ms to get to it).
        for (int seen = -1; seen != layouts.count;) {
            seen = layouts.count;
            QTest::qWait(200);
        }
        layouts.count = 0;
        // These texts differ from the one just laid out in their digits alone, so the room they
        // need stays the same. The events are processed after each, so a layout asked for by one
        // of them would be counted before the check below.
        for (const char* text : {"Line: 3   Col: 8", "Line: 4   Col: 8", "Line: 4   Col: 9"}) {
            tool.SetCaption(text);
            QApplication::processEvents();
            QCOMPARE(status->text(), QString(text));
        }
        QCOMPARE(layouts.count, 0);
        // The panel draws its text: dark letters inside its frame.
        const QImage shown = status->grab().toImage();
        const QRect inside = status->contentsRect();
        int inked = 0;
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                inked += qGray(shown.pixel(x, y)) < 128;
        QVERIFY2(inked > 20, qPrintable(QString::number(inked)));
        // A longer text widens its panel to the whole text.
        tool.SetCaption("Line: 4   Col: 9, and a message long enough to need more room");
        QTRY_VERIFY(layouts.count > 0);
        QTRY_VERIFY(status->width() >= status->sizeHint().width());
        // Guards the check above: a size hint that ignored the text could be met by a narrow
        // panel. The hint must be wider than just the last part of the message, measured in the
        // panel's own font.
        QVERIFY(status->sizeHint().width() >
                status->fontMetrics().horizontalAdvance("and a message long enough"));
    }

    // The first change of a document turns Save on (and Undo): a tool turned on or off shows so on its
    // menu entry and its buttons without laying out its toolbar, nor with it the frame around it.
    void aToolTurnedOnOrOffLaysNothingOut() {
        Bar bar;
        bar.host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar.host));
        QToolBar* standard = bar.cb->Band("barStandard").ToolBar();
        testenv::EventCount frameLayouts(bar.host, QEvent::LayoutRequest);
        testenv::EventCount barLayouts(*standard, QEvent::LayoutRequest);
        // The layouts that showing the frame asked for are over first.
        for (int round = 0; round < 100 && (round == 0 || frameLayouts.count + barLayouts.count > 0);
             ++round) {
            frameLayouts.count = barLayouts.count = 0;
            QApplication::processEvents();
        }
        QToolButton* save = bar.Button("barStandard", "miFSave");
        const QString caption = save->text();
        const QSize size = save->size();
        // The tools start enabled, so beginning with false makes each of the three passes a real
        // change and none a repeat of the state already set.
        for (bool on : {false, true, false}) {
            for (const char* band : {"barStandard", "miFile"})
                bar.cb->Band(band).Tool("miFSave").SetEnabled(on);
            bar.cb->Band("sb").Tool("tFont").SetEnabled(on);
            QApplication::processEvents();
            QCOMPARE(save->isEnabled(), on);
            QCOMPARE(bar.cb->Band("barStandard").Tool("miFSave").Action()->isEnabled(), on);
            QCOMPARE(bar.cb->Band("miFile").Tool("miFSave").Action()->isEnabled(), on);
            QCOMPARE(bar.cb->Band("sb").Tool("tFont").Widget()->isEnabled(), on);
        }
        // The counters have run since the drain loop, so these zeros cover all three passes and
        // the status panel too. The caption and size compared below would also show a button that
        // was rebuilt or resized without a request.
        QCOMPARE(barLayouts.count, 0);
        QCOMPARE(frameLayouts.count, 0);
        QCOMPARE(save->text(), caption);
        QCOMPARE(save->size(), size);
        // Other changes still reach the button and lay the bar out.
        bar.cb->Band("barStandard").Tool("miFSave").SetCaption("&Save All");
        // The text is there as soon as SetCaption returns, while Qt delivers the layout request
        // through the event loop. That is why the text is compared at once and the count is waited
        // for.
        QCOMPARE(save->text(), QString("Save All"));
        QTRY_VERIFY(barLayouts.count > 0);
    }

    void clicksArriveAsOneToolClick_data() {
        // path picks the branch in fire that makes the click; expected is the single "band/tool"
        // entry it must log. The status, toolbar and menu rows name different bands, so a click
        // credited to a same-named tool elsewhere fails.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::newRow("menu item") << "menu"
                                   << "miFile/miFSave";
        QTest::newRow("toolbar button") << "toolbar"
                                        << "barStandard/miFSave";
        QTest::newRow("status button") << "status"
                                       << "sb/tFont";
        QTest::newRow("shortcut") << "key"
                                  << "miFile/miFSave";
        QTest::newRow("second shortcut") << "key2"
                                         << "miFile/miFSave";
        QTest::newRow("keypad shortcut") << "keypad"
                                         << "miFile/miCopy";
        QTest::newRow("Click()") << "code"
                                 << "miFile/miExit";
    }
    void clicksArriveAsOneToolClick() {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        Bar bar;
        bar.Show();
        // Kept as a lambda because the same path is taken up to three times: with the tool as it
        // is, disabled, and hidden. A path name without a branch of its own, which is the "code"
        // row, ends in Click().
        auto fire = [&] {
            if (path == "menu")
                bar.cb->Band("miFile").Tool("miFSave").Action()->trigger();
            else if (path == "toolbar")
                QTest::mouseClick(bar.Button("barStandard", "miFSave"), Qt::LeftButton);
            else if (path == "status")
                QTest::mouseClick(qobject_cast<QToolButton*>(bar.cb->Band("sb").Tool("tFont").Widget()),
                                  Qt::LeftButton);
            else if (path == "key")
                QTest::keyClick(&bar.host, Qt::Key_S, Qt::ControlModifier);
            else if (path == "key2")
                QTest::keyClick(&bar.host, Qt::Key_F12, Qt::ShiftModifier);
            else if (path == "keypad")
                QTest::keyClick(&bar.host, Qt::Key_0, Qt::ControlModifier | Qt::KeypadModifier);
            else
                bar.cb->Band("miFile").Tool("miExit").Click();
        };
        fire();
        QCOMPARE(bar.clicks, QStringList{expected});

        // The same path on a disabled or hidden tool does nothing.
        const QString band = expected.section('/', 0, 0), tool = expected.section('/', 1);
        CommandBarTool& t = bar.cb->Band(band).Tool(tool);
        t.SetEnabled(false);
        fire();
        t.SetEnabled(true);
        // The mouse rows are left out because a hidden tool leaves no button on screen to click.
        // Of the three keyboard rows, "key" stands for the others.
        if (path == "code" || path == "key" || path == "menu") {
            t.SetVisible(false);
            fire();
            t.SetVisible(true);
        }
        // The list still holds the one entry from the first call, so neither the disabled nor the
        // hidden attempt added anything.
        QCOMPARE(bar.clicks, QStringList{expected});
    }

    void keysTheToolsDoNotOwnDoNothing() {
        Bar bar;
        bar.Show();
        // Main-row Ctrl+0 is not the keypad's; a loose tool's key is not bound.
        QTest::keyClick(&bar.host, Qt::Key_0, Qt::ControlModifier);
        QTest::keyClick(&bar.host, Qt::Key_L, Qt::ControlModifier);
        QVERIFY(bar.clicks.isEmpty());
        // A key bound by a loose tool alone has no owner: the result is null, not the loose tool.
        QVERIFY(!bar.cb->ShortcutOwner(QKeyCombination(Qt::CTRL | Qt::Key_L)));
    }

    void aKeyBoundTwiceBelongsToTheFirstCommand() {
        Bar bar;
        bar.Show();
        // Ctrl+N: the opener comes first but opens a popup; the command of the popup owns the key.
        QCOMPARE(bar.cb->ShortcutOwner(QKeyCombination(Qt::CTRL | Qt::Key_N)),
                 &bar.cb->Band("miNew").Tool("miFNew"));
        QTest::keyClick(&bar.host, Qt::Key_N, Qt::ControlModifier);
        // Shift+F12: two commands; the first added (Save) owns it.
        QCOMPARE(bar.cb->ShortcutOwner(QKeyCombination(Qt::SHIFT | Qt::Key_F12)),
                 &bar.cb->Band("miFile").Tool("miFSave"));
        QTest::keyClick(&bar.host, Qt::Key_F12, Qt::ShiftModifier);
        // Ctrl+F11: a pane host and a command; the command owns it.
        QTest::keyClick(&bar.host, Qt::Key_F11, Qt::ControlModifier);
        // One entry for each of the three keys, in the order they were pressed. The tools that
        // lost the key logged nothing, so a shared key does not run both of its tools.
        QCOMPARE(bar.clicks, (QStringList{"miNew/miFNew", "miFile/miFSave", "miFile/miDataMgr"}));

        // The owner is fixed: disabled, its key does nothing though the other tool is enabled.
        bar.cb->Band("miFile").Tool("miFSave").SetEnabled(false);
        QTest::keyClick(&bar.host, Qt::Key_F12, Qt::ShiftModifier);
        QCOMPARE(bar.clicks.size(), 3);

        // Taking the key from the owner hands it to the next tool that binds it.
        bar.cb->Band("miFile").Tool("miFSave").SetShortcuts({QKeyCombination(Qt::CTRL | Qt::Key_S)});
        QTest::keyClick(&bar.host, Qt::Key_F12, Qt::ShiftModifier);
        QCOMPARE(bar.clicks.last(), QString("barWeb/miHTMLToInt"));
        bar.cb->Band("barWeb").Tool("miHTMLToInt").SetShortcuts({});
        // With its last binder gone, the key leaves the set of bound keys altogether and does not
        // stay behind without an owner.
        QVERIFY(!bar.cb->BoundShortcuts().contains(QKeyCombination(Qt::SHIFT | Qt::Key_F12)));
    }

    void openersAndNonCommandsRunNothing() {
        Bar bar;
        bar.Show();
        // An opener's action carries its popup; triggering it (or a code click) raises nothing.
        CommandBarTool& opener = bar.cb->Band("barStandard").Tool("miLink");
        QCOMPARE(opener.Action()->menu(), bar.cb->Band("miNew").Menu());
        // InstantPopup opens the menu on a plain press anywhere on the button, which suits an
        // opener that has no command of its own to run.
        QCOMPARE(bar.Button("barStandard", "miLink")->popupMode(), QToolButton::InstantPopup);
        QCOMPARE(bar.cb->Band("miFile").Tool("miFNewTop").Action()->menu(), bar.cb->Band("miNew").Menu());
        QCOMPARE(bar.cb->Band("Main Menu").Tool("miFile").Action()->menu(), bar.cb->Band("miFile").Menu());
        opener.Action()->trigger();
        opener.Click();
        // A label, a pane host and a loose button: Click() from code obeys the same rule as the
        // mouse and keys, so it raises nothing for tools that are not commands on a band.
        bar.cb->Band("sb").Tool("tStatus").Click();
        bar.cb->Band("barServer").Tool("frmDataServer").Click();
        bar.cb->FindLooseTool("miLoose")->Click();
        QVERIFY(bar.clicks.isEmpty());
    }

    void aClickLeavesTheCheckMarkToTheCode() {
        Bar bar;
        CommandBarTool& view = bar.cb->Band("miFile").Tool("miView");
        QVERIFY(view.Action()->isChecked());
        // Qt flips a checkable action by itself when it is triggered. The control has to undo
        // that, so that the mark keeps the value last given to SetChecked; both the record and the
        // action are checked for it below.
        view.Action()->trigger();
        QCOMPARE(bar.clicks, QStringList{"miFile/miView"});
        QVERIFY(view.Checked());
        QVERIFY(view.Action()->isChecked());
    }

    void childBandsShowAsTabs_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("sliding");
        QTest::addColumn<int>("position");
        // The sliding style is shown by a QToolBox, which has no tab position, so -1 is a filler
        // that the test does not read. The other rows give the QTabWidget side that the style must
        // produce.
        QTest::newRow("sliding") << 3 << true << -1;
        QTest::newRow("top") << 4 << false << int(QTabWidget::North);
        QTest::newRow("bottom") << 5 << false << int(QTabWidget::South);
        QTest::newRow("left") << 6 << false << int(QTabWidget::West);
        QTest::newRow("right") << 7 << false << int(QTabWidget::East);
    }
    void childBandsShowAsTabs() {
        QFETCH(int, style);
        QFETCH(bool, sliding);
        QFETCH(int, position);
        Bar bar;
        QList<QString> changes;
        bar.cb->ChildBandChange = [&](CommandBarBand& c) { changes << c.Name(); };
        CommandBarBand& box = bar.cb->Band("barToolBox");
        QCOMPARE(box.ChildBandStyle(), int(cbsRightTabs));
        // Puts the second tab in front before the style changes, so that a rebuild which fell back
        // to the first tab would be noticed. What this call may have logged is cleared, leaving
        // the list for the events that follow.
        box.SetCurrentChildBand(box.ChildBand("cbFiles"));
        changes.clear();
        box.SetChildBandStyle(style);
        QVERIFY(changes.isEmpty()); // a new style is no change of tab
        QCOMPARE(box.CurrentChildBand(), &box.ChildBand("cbFiles"));
        // Looked up after the style is set because the container differs in class between styles,
        // QToolBox or QTabWidget. Both carry the object name "tabs", so the search works for
        // either.
        QWidget* tabs = box.DockWidget()->findChild<QWidget*>("tabs");
        QVERIFY(tabs);
        // The child band without tools shows no tab.
        if (sliding) {
            auto* tb = qobject_cast<QToolBox*>(tabs);
            QVERIFY(tb);
            QCOMPARE(tb->count(), 2);
            QCOMPARE(tb->itemText(0), QString("Tags"));
        } else {
            auto* tw = qobject_cast<QTabWidget*>(tabs);
            QVERIFY(tw);
            QCOMPARE(int(tw->tabPosition()), position);
            QCOMPARE(tw->count(), 2);
            QCOMPARE(tw->tabText(1), QString("Files"));
        }
        // Captions can be emptied for pictures alone and set again.
        box.ChildBand("cbTags").SetCaption("");
        QIcon pic(QPixmap(16, 16));
        box.ChildBand("cbTags").SetImage(pic);
        if (auto* tw = qobject_cast<QTabWidget*>(tabs)) {
            QCOMPARE(tw->tabText(0), QString());
            QVERIFY(!tw->tabIcon(0).isNull());
        } else {
            QCOMPARE(qobject_cast<QToolBox*>(tabs)->itemText(0), QString());
        }
        // The user bringing a tab to the front raises the change with that child band.
        if (auto* tw = qobject_cast<QTabWidget*>(tabs))
            tw->setCurrentIndex(0);
        else
            qobject_cast<QToolBox*>(tabs)->setCurrentIndex(0);
        QCOMPARE(changes, QList<QString>{"cbTags"});
        // 8 and 2 lie just outside the range 3 to 7 that the data rows cover, one on each side.
        // Both are refused with an error and not pulled back into the range.
        QCOMPARE(ErrorOf([&] { box.SetChildBandStyle(8); }), int(errInvalidProperty));
        QCOMPARE(ErrorOf([&] { box.SetChildBandStyle(2); }), int(errInvalidProperty));
    }

    void panesLiveInTheirHostTools() {
        auto* pane = new QLabel("tree");
        // Turns null if the label is deleted, so the test can tell after the inner block whether
        // the bar deleted a pane it was only lent.
        QPointer<QLabel> alive(pane);
        {
            Bar bar;
            CommandBarTool& host = bar.cb->Band("cbTags").Tool("frmTags");
            QVERIFY(host.Widget()->isHidden()); // an empty host takes no room
            host.SetPane(pane);
            QCOMPARE(host.Pane(), pane);
            QVERIFY(bar.cb->Band("barToolBox").DockWidget()->isAncestorOf(pane));
            QVERIFY(!host.Widget()->isHidden());
            CommandBarTool& server = bar.cb->Band("barServer").Tool("frmDataServer");
            auto* tree = new QLabel("server");
            server.SetPane(tree);
            QVERIFY(bar.cb->Band("barServer").DockWidget()->isAncestorOf(tree));
            // Setting null hands the pane back without a parent. From there nobody but the caller
            // owns it, hence the delete.
            server.SetPane(nullptr);
            QVERIFY(!tree->parent());
            delete tree;
        }
        // The pane belongs to its form: the bar going away gives it back.
        QVERIFY(alive);
        // Having no parent is what makes the delete below right: the pane was taken out of the
        // host before the host's widgets were destroyed, and no one else will delete it.
        QVERIFY(!pane->parent());
        delete pane;
    }

    // A pane given as a maker costs nothing until its host shows; then it is made once and docked.
    void aPaneIsMadeWhenItsHostFirstShows() {
        Bar bar;
        int made = 0;
        QPointer<QLabel> pane;
        // Counts its calls, so the test can tell a pane made once from one made again at each
        // showing. The pane is returned as a QWidget pointer, the type that Pane() is later
        // compared with.
        auto maker = [&] {
            ++made;
            pane = new QLabel("server");
            return static_cast<QWidget*>(pane.data());
        };
        CommandBarBand& server = bar.cb->Band("barServer");
        // Hidden before the frame is shown; otherwise showing the frame would show the host and
        // run the maker at once, and the check for 0 calls would fail.
        server.SetVisible(false);
        CommandBarTool& host = server.Tool("frmDataServer");
        host.SetPaneMaker(maker);
        bar.host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar.host));
        QCOMPARE(made, 0);
        server.SetVisible(true);
        QTRY_COMPARE(made, 1);
        QVERIFY(server.DockWidget()->isAncestorOf(pane));
        QVERIFY(pane->isVisible());
        // Hiding and showing again must bring back the same pane: the count stays at 1 and Pane()
        // still gives the first one.
        server.SetVisible(false);
        server.SetVisible(true);
        QCOMPARE(made, 1);
        QCOMPARE(host.Pane(), static_cast<QWidget*>(pane.data()));

        // Asked for before it shows, the pane is made then.
        CommandBarTool& tags = bar.cb->Band("cbTags").Tool("frmTags");
        int tagsMade = 0;
        auto* tree = new QLabel("tree");
        tags.SetPaneMaker([&] {
            ++tagsMade;
            return static_cast<QWidget*>(tree);
        });
        QCOMPARE(tags.Pane(), static_cast<QWidget*>(tree));
        // The repeated line is intended: the first call runs the maker, the second must return the
        // pane already made, and the count of 1 after it proves so.
        QCOMPARE(tags.Pane(), static_cast<QWidget*>(tree));
        QCOMPARE(tagsMade, 1);
        // Each pane is taken out of its host before it is deleted, so the tool is not left holding
        // a pointer to a deleted widget when the bar goes away.
        tags.SetPane(nullptr);
        delete tree;
        host.SetPane(nullptr);
        delete pane.data();
    }

    void dockedWidthAndRows() {
        Bar bar;
        bar.Show();
        CommandBarBand& box = bar.cb->Band("barToolBox");
        box.SetDockedWidth(4300);
        bar.cb->RecalcLayout();
        // Widths are set in twips, 1440 to the inch. At 96 dpi that is 15 to a pixel, so 4300
        // comes to about 287 pixels. The 2 pixels allowed here match the 30 twips allowed for
        // Width() on the next line.
        QTRY_VERIFY(qAbs(box.DockWidget()->width() - TwipsToPixels(4300)) <= 2);
        QVERIFY(qAbs(box.Width() - 4300) <= 30);
        box.SetDockedWidth(2800);
        bar.cb->RecalcLayout();
        QTRY_VERIFY(qAbs(box.DockWidget()->width() - TwipsToPixels(2800)) <= 2);
        // SetWidth changes the present width without a layout pass and leaves the docked width
        // alone, so DockedWidth() still answers 2800 after the pane has become 3000 wide.
        box.SetWidth(3000);
        QTRY_VERIFY(qAbs(box.DockWidget()->width() - TwipsToPixels(3000)) <= 2);
        QCOMPARE(box.DockedWidth(), 2800);

        // Rows: Standard on line 0, Web on line 1 below it; the same line puts them side by side.
        QToolBar* standard = bar.cb->Band("barStandard").ToolBar();
        QToolBar* web = bar.cb->Band("barWeb").ToolBar();
        QTRY_VERIFY(web->y() > standard->y());
        bar.cb->Band("barWeb").SetDockLine(0);
        // Bands on the same line are ordered by offset. 10 places Web after Standard, whose offset
        // is not set here, and -1 further down places it before.
        bar.cb->Band("barWeb").SetDockingOffset(10);
        bar.cb->RecalcLayout();
        QTRY_COMPARE(web->y(), standard->y());
        QVERIFY(web->x() > standard->x());
        // An offset before Standard's puts Web first on the line.
        bar.cb->Band("barWeb").SetDockingOffset(-1);
        bar.cb->RecalcLayout();
        QTRY_VERIFY(web->x() < standard->x());
        // The layout pass reads line and offset but does not replace them by measured positions:
        // the values given are the values returned, even the negative one.
        QCOMPARE(bar.cb->Band("barWeb").DockLine(), 0);
        QCOMPARE(bar.cb->Band("barWeb").DockingOffset(), -1);

        // Panes on the right side: line 0 at the edge, line 1 inside it; one line stacks its panes.
        QDockWidget* toolbox = box.DockWidget();
        QDockWidget* server = bar.cb->Band("barServer").DockWidget();
        box.SetDockingArea(DockSide::Right);
        bar.cb->Band("barServer").SetDockLine(1);
        bar.cb->RecalcLayout();
        QTRY_COMPARE(bar.host.dockWidgetArea(toolbox), Qt::RightDockWidgetArea);
        QTRY_VERIFY(server->x() + server->width() <= toolbox->x());
        bar.cb->Band("barServer").SetDockLine(0);
        bar.cb->Band("barServer").SetDockingOffset(5);
        bar.cb->RecalcLayout();
        QTRY_COMPARE(server->x(), toolbox->x());
        // With equal lines the offset orders the stack from top to bottom: 5 puts the server pane
        // below the toolbox.
        QVERIFY(server->y() > toolbox->y());
    }

    void aLayoutPassPutsBackToolbarsMovedOtherwise() {
        Bar bar;
        bar.Show();
        QToolBar* standard = bar.cb->Band("barStandard").ToolBar();
        QToolBar* web = bar.cb->Band("barWeb").ToolBar();
        QTRY_VERIFY(web->y() > standard->y());
        // Taken after the wait for Web to lie below Standard; places read before the rows have
        // settled would make every later comparison fail.
        const QRect standardAt = standard->geometry();
        const QRect webAt = web->geometry();
        // Checks area, row break and exact places. The break matters on its own: Web can be in the
        // top area and yet share Standard's row. Web's place is waited for, since Qt lays toolbars
        // out through the event loop.
        const auto placedAsBefore = [&] {
            QCOMPARE(bar.host.toolBarArea(web), Qt::TopToolBarArea);
            QVERIFY(bar.host.toolBarBreak(web));
            QTRY_COMPARE(web->geometry(), webAt);
            QCOMPARE(standard->geometry(), standardAt);
        };
        // A pass with nothing changed leaves the rows as they are.
        bar.cb->RecalcLayout();
        placedAsBefore();
        // Moved by the host to another side, or its row joined to the one above, without the layout
        // knowing: the next pass puts it back.
        bar.host.addToolBar(Qt::LeftToolBarArea, web);
        QCOMPARE(bar.host.toolBarArea(web), Qt::LeftToolBarArea);
        bar.cb->RecalcLayout();
        placedAsBefore();
        bar.host.removeToolBarBreak(web);
        QVERIFY(!bar.host.toolBarBreak(web));
        bar.cb->RecalcLayout();
        placedAsBefore();
        // Hidden and shown again between passes: shown as told, in its row.
        bar.cb->Band("barWeb").SetVisible(false);
        bar.cb->RecalcLayout();
        QTRY_VERIFY(web->isHidden());
        bar.cb->Band("barWeb").SetVisible(true);
        bar.cb->RecalcLayout();
        QTRY_VERIFY(web->isVisible());
        placedAsBefore();
        // Floated and docked again by code: back in its row.
        bar.cb->Band("barWeb").SetFloating(true);
        QTRY_VERIFY(web->isFloating());
        bar.cb->Band("barWeb").SetFloating(false);
        // SetFloating(false) alone is not relied on for the place; the pass after it is what
        // returns Web to its row, with the same break and geometry as at the start.
        bar.cb->RecalcLayout();
        QTRY_VERIFY(!web->isFloating());
        placedAsBefore();
    }

    void stackedPanesKeepTheirLengthsThroughALayout() {
        // Two panes stacked on one line of the right side; the user gives the lower one most of the
        // height. A layout pass (as opening a page runs) leaves the heights as they were.
        Bar bar;
        bar.host.resize(900, 700);
        bar.Show();
        CommandBarBand& box = bar.cb->Band("barToolBox");
        box.SetDockingArea(DockSide::Right);
        box.SetVisible(true);
        bar.cb->Band("barServer").SetDockLine(0);
        bar.cb->Band("barServer").SetDockingOffset(5);
        bar.cb->RecalcLayout();
        QDockWidget* upper = box.DockWidget();
        QDockWidget* lower = bar.cb->Band("barServer").DockWidget();
        QTRY_VERIFY(lower->y() > upper->y());
        // 120 and 450 make 570, which leaves room for the menu, toolbars and status bar within the
        // 700 of the host. The real heights are read afterwards, since Qt treats the numbers as
        // wishes and may adjust them.
        bar.host.resizeDocks({upper, lower}, {120, 450}, Qt::Vertical);
        QTRY_VERIFY(qAbs(lower->height() - 450) <= 10);
        const int upperHeight = upper->height(), lowerHeight = lower->height();
        // Three passes against heights read once before the loop, so a small drift in each pass
        // adds up and is caught. The short wait lets Qt carry out a resize before it is measured.
        for (int i = 0; i < 3; ++i) {
            bar.cb->RecalcLayout();
            QTest::qWait(20);
            QVERIFY2(qAbs(upper->height() - upperHeight) <= 2 && qAbs(lower->height() - lowerHeight) <= 2,
                     qPrintable(QString("%1 %2 (were %3 %4)")
                                    .arg(upper->height())
                                    .arg(lower->height())
                                    .arg(upperHeight)
                                    .arg(lowerHeight)));
        }
    }

    // What every tool shows on its action and widget, and every docking pane on its tabs, one line each.
    static QStringList shown(CommandBar& cb) {
        QStringList lines;
        for (CommandBarTool* t : cb.Tools()) {
            QString line = (t->Band() ? t->Band()->Name() : QString("-")) + "/" + t->Name() + ":";
            if (QAction* a = t->Action())
                line +=
                    QString(" text=%1 icon=%2 tip=%3 what=%4 enabled=%5 checkable=%6 checked=%7 visible=%8")
                        .arg(a->text(), a->iconText(), a->toolTip(), a->whatsThis())
                        .arg(a->isEnabled())
                        .arg(a->isCheckable())
                        .arg(a->isChecked())
                        .arg(a->isVisible());
            if (QWidget* w = t->Widget())
                line += QString(" widget enabled=%1 hidden=%2").arg(w->isEnabled()).arg(w->isHidden());
            if (auto* label = qobject_cast<QLabel*>(t->Widget())) line += " label=" + label->text();
            if (auto* status = qobject_cast<StatusText*>(t->Widget())) line += " status=" + status->text();
            lines << line;
        }
        // Looks for a QTabWidget only, so bands without a widget or with sliding tabs add no
        // lines. The fixture's toolbox has plain tabs, so its captions and pictures are part of
        // the comparison.
        for (CommandBarBand* b : cb.Bands())
            if (auto* tabs = b->Widget() ? b->Widget()->findChild<QTabWidget*>("tabs") : nullptr)
                for (int i = 0; i < tabs->count(); ++i)
                    lines << QString("%1 tab %2: %3 tip=%4 picture=%5")
                                 .arg(b->Name())
                                 .arg(i)
                                 .arg(tabs->tabText(i), tabs->tabToolTip(i))
                                 .arg(!tabs->tabIcon(i).isNull());
        return lines;
    }

    void aBarMadeInOneUpdateShowsWhatABarMadeStepByStepShows() {
        Bar stepByStep;
        // Differs from the bar above only in being built between BeginUpdate and EndUpdate. Equal
        // output shows that everything held back during the update reached the widgets when it
        // closed.
        Bar updating(true);
        QCOMPARE(shown(*updating.cb), shown(*stepByStep.cb));
        stepByStep.Show();
        updating.Show();
        QCOMPARE(updating.Button("barStandard", "miFSave")->text(), QString("Save"));
        // Equal size hints show that the toolbar was also measured anew with its final buttons,
        // which comparing the texts alone would not tell.
        QCOMPARE(updating.cb->Band("barStandard").ToolBar()->sizeHint(),
                 stepByStep.cb->Band("barStandard").ToolBar()->sizeHint());

        // While an update is open the records change at once and the widgets once it closes; updates nest.
        CommandBar& cb = *updating.cb;
        CommandBarTool& save = cb.Band("miFile").Tool("miFSave");
        QToolButton* button = updating.Button("barStandard", "miFNew");
        // Qt sends a widget ActionChanged whenever one of its actions changes. A count of 0 while
        // the update is open means that no change has reached the button yet, not even one that
        // would be invisible in its text.
        testenv::EventCount changes(*button, QEvent::ActionChanged);
        cb.BeginUpdate();
        cb.BeginUpdate();
        save.SetCaption("&Store");
        save.SetToolTipText("Store it");
        cb.Band("barStandard").Tool("miFNew").SetCaption("&Fresh");
        cb.Band("barStandard").Tool("miFNew").SetToolTipText("A fresh page");
        cb.Band("barStandard").Tool("miFNew").SetChecked(true);
        cb.Band("barToolBox").ChildBand("cbFiles").SetCaption("Folders");
        QCOMPARE(save.Caption(), QString("&Store"));
        QVERIFY(save.Action()->text().startsWith("&Save\t"));
        // Closes the inner of the two updates. The widgets still show the old caption afterwards;
        // the second EndUpdate brings the depth back to 0 and passes the changes on.
        cb.EndUpdate();
        QVERIFY(save.Action()->text().startsWith("&Save\t"));
        QCOMPARE(changes.count, 0);
        cb.EndUpdate();
        QVERIFY(save.Action()->text().startsWith("&Store\t"));
        QCOMPARE(save.Action()->toolTip(), QString("Store it"));
        QCOMPARE(button->text(), QString("Fresh"));
        QCOMPARE(button->toolTip(), QString("A fresh page"));
        QVERIFY(button->isChecked());
        auto* tabs = cb.Band("barToolBox").DockWidget()->findChild<QTabWidget*>("tabs");
        QVERIFY(tabs);
        QCOMPARE(tabs->tabText(1), QString("Folders"));
        // An end without a beginning changes nothing.
        cb.EndUpdate();
        save.SetCaption("&Keep");
        QVERIFY(save.Action()->text().startsWith("&Keep\t"));
    }

    void closeBoxesRaiseOneNotificationEach() {
        Bar bar;
        bar.Show();
        QStringList closed, hidden;
        // The handler checks the state as well as logging the name, so the order is tested too:
        // the band is hidden first and the event raised second. Code that acts on the event can
        // trust Visible().
        bar.cb->BandClose = [&](CommandBarBand& b) {
            closed << b.Name();
            QVERIFY(!b.Visible()); // hidden already when the notification comes
        };
        bar.cb->BandHide = [&](CommandBarBand& b, QObject* detail) {
            hidden << b.Name();
            QVERIFY(!b.Visible());
            QCOMPARE(detail, static_cast<QObject*>(bar.cb));
        };
        // Code hiding a band raises nothing.
        bar.cb->Band("barServer").SetVisible(false);
        bar.cb->Band("barServer").SetVisible(true);
        QVERIFY(closed.isEmpty() && hidden.isEmpty());
        // The pane's close box hides the pane.
        bar.cb->Band("barServer").DockWidget()->close();
        QCOMPARE(hidden, QStringList{"barServer"});
        QVERIFY(closed.isEmpty());
        QVERIFY(!bar.cb->Band("barServer").Visible());
        QVERIFY(bar.cb->Band("barServer").DockWidget()->isHidden());
        // A toolbar's close box (shown while it floats) closes the toolbar.
        auto* close = bar.cb->Band("barWeb").ToolBar()->findChild<QToolButton*>("closeBox");
        QVERIFY(close);
        QVERIFY(close->isHidden()); // docked: no close box
        bar.cb->Band("barWeb").SetFloating(true);
        QVERIFY(bar.cb->Band("barWeb").Floating());
        QTRY_VERIFY(!close->isHidden());
        // QIcon has no comparison of its own, so both icons are drawn at 16 by 16 and the images
        // compared.
        QCOMPARE(close->icon().pixmap(16, 16).toImage(),
                 close->style()->standardIcon(QStyle::SP_TitleBarCloseButton).pixmap(16, 16).toImage());
        close->click();
        QCOMPARE(closed, QStringList{"barWeb"});
        QCOMPARE(hidden, QStringList{"barServer"});
        QVERIFY(bar.cb->Band("barWeb").ToolBar()->isHidden());
    }

    void floatingToolbarsKeepTheirPlaceInTheLayoutFile() {
        const QString file = testenv::MakeFolder("float") + "/UserChanges.chg";
        QRect where;
        {
            Bar bar;
            bar.Show();
            CommandBarBand& web = bar.cb->Band("barWeb");
            web.SetFloating(true);
            // Moved beyond the right edge of the host, where no docked toolbar could be, so
            // finding the same geometry again later cannot be chance.
            web.ToolBar()->move(bar.host.geometry().right() + 30, bar.host.geometry().top() + 20);
            where = web.ToolBar()->geometry();
            bar.cb->SaveLayoutChanges(file);
        }
        Bar bar;
        bar.Show();
        // Shows that a new bar starts docked, which makes the floating state after loading the
        // work of the file.
        QVERIFY(!bar.cb->Band("barWeb").Floating());
        QVERIFY(bar.cb->LoadLayoutChanges(file));
        CommandBarBand& web = bar.cb->Band("barWeb");
        QVERIFY(web.Floating());
        QCOMPARE(web.ToolBar()->geometry(), where);
        QTRY_VERIFY(!web.ToolBar()->findChild<QToolButton*>("closeBox")->isHidden());
        QVERIFY(!bar.cb->Band("barStandard").Floating());
        // Docked again by code, it takes its row and loses the close box.
        web.SetFloating(false);
        QVERIFY(!web.Floating());
        QCOMPARE(bar.host.toolBarArea(web.ToolBar()), Qt::TopToolBarArea);
        QTRY_VERIFY(web.ToolBar()->findChild<QToolButton*>("closeBox")->isHidden());
    }

    void droppedFilesArrive() {
        Bar bar;
        bar.Show();
        QStringList dropped;
        bar.cb->FileDrop = [&](const QStringList& paths) { dropped = paths; };
        const QString file = testenv::WriteFile(testenv::MakeFolder("drop") + "/page one.asp", "<p>");
        QMimeData data;
        // One local file and one web address: only the local file may arrive in FileDrop. Its name
        // holds a space, so a path left in URL form, with %20, would not match.
        data.setUrls({QUrl::fromLocalFile(file), QUrl("http://example.invalid/x")});
        QToolBar* target = bar.cb->Band("barStandard").ToolBar();
        // Until the host answers the query with true, dragged files are refused.
        QDragEnterEvent refused(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Starts the event out as ignored, so that an acceptance could come only from the toolbar.
        refused.ignore();
        QApplication::sendEvent(target, &refused);
        QVERIFY(!refused.isAccepted());
        int asked = 0;
        bar.cb->QueryFileDrop = [&](bool& accept) {
            // The flag arrives as false and the handler has to set it. A host that leaves it alone
            // therefore refuses, the same as having no handler.
            QVERIFY(!accept);
            ++asked;
            accept = true;
        };
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        QCOMPARE(dropped, QStringList{file});
        QCOMPARE(asked, 2); // on entering and on the drop
        // Text alone is not a file.
        QMimeData text;
        text.setText("hello");
        QDragEnterEvent textEnter(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        textEnter.ignore();
        QApplication::sendEvent(target, &textEnter);
        QVERIFY(!textEnter.isAccepted());
    }

    void windowListsShowTheDocuments() {
        Bar bar;
        QList<int> activated;
        bar.cb->WindowListEntries = [] {
            return QList<WindowListEntry>{{"a.asp", false}, {"R&D.htm", true}};
        };
        bar.cb->WindowListActivate = [&](int i) { activated << i; };
        QMenu* menu = bar.cb->Band("miFile").Menu();
        // Raises the menu's signal directly, which fills the window list without opening a popup
        // that would wait for input.
        QMetaObject::invokeMethod(menu, "aboutToShow");
        QStringList texts;
        QAction* second = nullptr;
        for (QAction* a : menu->actions()) {
            if (!a->isVisible()) continue;
            // Cuts the text at the tab, so the expected list needs no shortcut names, which differ
            // between platforms.
            texts << (a->isSeparator() ? "-" : a->text().section('\t', 0, 0));
            // The number is the entry's access key, and the ampersand within the file name is
            // doubled so that Qt prints it instead of taking the D as a second access key:
            // "R&D.htm" becomes "&2 R&&D.htm".
            if (a->text() == "&2 R&&D.htm") second = a;
        }
        // The entries follow the list's place (after View Toggle, before Exit).
        QCOMPARE(texts, (QStringList{"&New", "&Save", "-", "&Copy", "View Toggle", "-", "&1 a.asp",
                                     "&2 R&&D.htm", "E&xit", "Data"}));
        QVERIFY(second && second->isChecked());
        second->trigger();
        // The index counts from 0 although the menu counts from 1: the entry shown as 2 activates
        // window 1. The click also raises one ToolClick, whose tag is that index as text and whose
        // caption is the plain name without number or doubling.
        QCOMPARE(activated, QList<int>{1});
        QCOMPARE(bar.clicked.size(), 1);
        QCOMPARE(bar.clicked[0]->Name(), QString("miChildWindow"));
        QCOMPARE(bar.clicked[0]->Tag(), QString("1"));
        QCOMPARE(bar.clicked[0]->Caption(), QString("R&D.htm"));
        // A second opening refills rather than adds.
        QMetaObject::invokeMethod(menu, "aboutToShow");
        int entries = 0;
        for (QAction* a : menu->actions())
            if (a->text().contains("a.asp")) ++entries;
        QCOMPARE(entries, 1);

        // On a toolbar: one button per window after RefreshWindowLists.
        bar.cb->RefreshWindowLists();
        QToolBar* web = bar.cb->Band("barWeb").ToolBar();
        QStringList buttons;
        // Being checkable tells the window buttons from miHTMLToInt, which shares the toolbar and
        // was never checked.
        for (QAction* a : web->actions())
            if (a->isVisible() && a->isCheckable()) buttons << a->iconText();
        QCOMPARE(buttons, (QStringList{"a.asp", "R&D.htm"}));
    }

    void layoutChangesRoundTrip() {
        const QString file = testenv::MakeFolder("layout") + "/UserChanges.chg";
        {
            Bar bar;
            // Each value set here differs from the fixture's own, so finding it in the second bar
            // proves that it was saved and loaded and not simply built that way.
            bar.cb->Band("barWeb").SetVisible(false);
            bar.cb->Band("barWeb").SetDockLine(5);
            bar.cb->Band("barServer").SetDockedWidth(3100);
            bar.cb->Band("barServer").SetDockingArea(DockSide::Left);
            bar.cb->Band("barToolBox").SetChildBandStyle(cbsSlidingTabs);
            bar.cb->Band("barToolBox").SetCurrentChildBand(bar.cb->Band("cbFiles"));
            bar.cb->Band("miFile").Tool("miView").SetChecked(false);
            // Checks miFNew on miNew alone. The toolbar's tool of the same name must stay
            // unchecked after loading, which shows that the file keeps tools by band and name
            // together.
            bar.cb->Band("miNew").Tool("miFNew").SetChecked(true);
            bar.cb->Band("miFile").Tool("miFSave").SetCaption("not kept"); // captions belong to the code
            bar.cb->SaveLayoutChanges(file);
        }
        const QJsonObject root = QJsonDocument::fromJson(testenv::ReadFile(file)).object();
        QCOMPARE(root.value("webrixCommandBarLayout").toInt(), 1);

        Bar bar;
        QStringList changes;
        bar.cb->ChildBandChange = [&](CommandBarBand& c) { changes << c.Name(); };
        QVERIFY(bar.cb->LoadLayoutChanges(file));
        QVERIFY(!bar.cb->Band("barWeb").Visible());
        QVERIFY(bar.cb->Band("barWeb").ToolBar()->isHidden());
        QCOMPARE(bar.cb->Band("barWeb").DockLine(), 5);
        QCOMPARE(bar.cb->Band("barServer").DockedWidth(), 3100);
        QCOMPARE(bar.cb->Band("barServer").DockingArea(), DockSide::Left);
        QCOMPARE(bar.host.dockWidgetArea(bar.cb->Band("barServer").DockWidget()), Qt::LeftDockWidgetArea);
        QCOMPARE(bar.cb->Band("barToolBox").ChildBandStyle(), int(cbsSlidingTabs));
        QCOMPARE(bar.cb->Band("barToolBox").CurrentChildBand(), &bar.cb->Band("cbFiles"));
        QVERIFY(changes.isEmpty()); // loading is no user's tab switch
        QVERIFY(!bar.cb->Band("miFile").Tool("miView").Checked());
        QVERIFY(bar.cb->Band("miNew").Tool("miFNew").Checked());
        QVERIFY(!bar.cb->Band("barStandard").Tool("miFNew").Checked());
        QCOMPARE(bar.cb->Band("miFile").Tool("miFSave").Caption(), QString("&Save"));
        QVERIFY(bar.cb->Band("barStandard").Visible());
    }

    void damagedLayoutFilesChangeNothing_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("loads");
        // Holds barWeb, which the bar has, and barGone, which it does not. A file naming an
        // unknown band still loads: that entry is passed over and the others take effect.
        const QByteArray good = R"({"webrixCommandBarLayout":1,"bands":[{"name":"barWeb","visible":false},)"
                                R"({"name":"barGone","visible":false}]})";
        QTest::newRow("sound, with a band the layout lacks") << good << true;
        // Empty bytes stand for no file at all: the test writes nothing in that case, so
        // LoadLayoutChanges gets a path that does not exist and returns false without throwing.
        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("not JSON") << QByteArray("{\"webrixCommandBarLayout\":1,\"bands\":[{\"name\":")
                                  << false;
        // The length is given because the data begins with a zero byte, which would otherwise end
        // the literal and leave an empty array, the same as the "missing" row.
        QTest::newRow("binary") << QByteArray("\x00\x01\x02\xff", 4) << false;
        QTest::newRow("other version") << QByteArray(R"({"webrixCommandBarLayout":2,"bands":[]})") << false;
        QTest::newRow("no version") << QByteArray(R"({"bands":[{"name":"barWeb","visible":false}]})")
                                    << false;
        QTest::newRow("bands not a list")
            << QByteArray(R"({"webrixCommandBarLayout":1,"bands":{}})") << false;
        // The first band is sound and would hide barWeb; the fault comes in the second. barWeb
        // staying visible shows that the whole file is checked before any of it is applied. The
        // rows after this one use the same lure.
        QTest::newRow("wrong type late in the file")
            << QByteArray(R"({"webrixCommandBarLayout":1,"bands":[{"name":"barWeb","visible":false},)"
                          R"({"name":"barStandard","dockLine":"two"}]})")
            << false;
        QTest::newRow("unknown side")
            << QByteArray(
                   R"({"webrixCommandBarLayout":1,"bands":[{"name":"barWeb","visible":false,"side":"up"}]})")
            << false;
        QTest::newRow("bad tab style")
            << QByteArray(R"({"webrixCommandBarLayout":1,"bands":[{"name":"barWeb","visible":false},)"
                          R"({"name":"barToolBox","childBandStyle":9}]})")
            << false;
        QTest::newRow("tool without name")
            << QByteArray(
                   R"({"webrixCommandBarLayout":1,"bands":[{"name":"barWeb","visible":false,"tools":[{"checked":true}]}]})")
            << false;
    }
    void damagedLayoutFilesChangeNothing() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, loads);
        const QString file = testenv::MakeFolder("damaged") + "/UserChanges.chg";
        if (!bytes.isEmpty()) testenv::WriteFile(file, bytes);
        Bar bar;
        QCOMPARE(bar.cb->LoadLayoutChanges(file), loads);
        // barWeb is visible in the fixture and the sound row hides it, so its visibility is the
        // opposite of loads in every row: true means applied and hidden, false means untouched.
        QCOMPARE(bar.cb->Band("barWeb").Visible(), !loads);
        QCOMPARE(bar.cb->Band("barStandard").DockLine(), 0);
    }

    void aFailedSaveKeepsTheOldFile() {
        const QString folder = testenv::MakeFolder("locked");
        const QString file = testenv::WriteFile(folder + "/UserChanges.chg", "old layout");
        Bar bar;
        FileIO::SetFailWritesUnder(folder);
        QCOMPARE(ErrorOf([&] { bar.cb->SaveLayoutChanges(file); }), int(errPathFileAccess));
        FileIO::SetFailWritesUnder(QString());
        // The old text is still there whole, so a save that fails must not have emptied or cut the
        // existing file first.
        QCOMPARE(testenv::ReadFile(file), QByteArray("old layout"));
        // The folder "missing" was never made. Saving does not create it but stops with the
        // path-not-found error, a different number from the refused write above.
        QCOMPARE(ErrorOf([&] { bar.cb->SaveLayoutChanges(folder + "/missing/UserChanges.chg"); }),
                 int(errPathNotFound));
    }

    void userDragsAreKeptInTheLayoutFile() {
        const QString file = testenv::MakeFolder("drag") + "/UserChanges.chg";
        Bar bar;
        bar.Show();
        QToolBar* web = bar.cb->Band("barWeb").ToolBar();
        // The user moves Web to the bottom side (as a drag does) and lets go.
        bar.host.addToolBar(Qt::BottomToolBarArea, web);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        // The button release is what makes the bar take over the new place as the user's.
        // aLayoutPassPutsBackToolbarsMovedOtherwise moves Web in the same way without a release,
        // and there the next layout pass undoes the move.
        QApplication::sendEvent(web, &release);
        QTRY_VERIFY(web->y() > bar.host.height() / 2);
        bar.cb->SaveLayoutChanges(file);
        QCOMPARE(bar.cb->Band("barWeb").DockingArea(), DockSide::Bottom);

        Bar again;
        QVERIFY(again.cb->LoadLayoutChanges(file));
        // Asks the Qt window and not the record, so the loaded side must have been carried out and
        // not just remembered.
        QCOMPARE(again.host.toolBarArea(again.cb->Band("barWeb").ToolBar()), Qt::BottomToolBarArea);
    }
};

// Supplies main() with an application object and runs the slots. The class is declared in this
// .cpp with Q_OBJECT, so its moc output has to be included after it or the program does not link.
QTEST_MAIN(TestCommandBar)
#include "test_command_bar.moc"
