// The main frame's toolbars as the user meets them: document buttons disabled while no editor window is
// open, like their menu entries; a toolbar left floating comes back floating where it was; closing a pane
// or a floating toolbar turns its View entry's check mark once; files dragged over the bars are taken.
#include "editor/frmEdit.h"
#include "platform/Clipboard.h"
#include "platform/CommandBar.h"
#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "settings/Options.h"
#include "shell/FrameUpdates.h"
#include "shell/frmMain.h"
#include "support/EditorFixture.h"
#include "support/EventCount.h"
#include "support/FrameFixture.h"
#include "support/TestEnv.h"

#include <QClipboard>
#include <QDockWidget>
#include <QGuiApplication>
#include <QMimeData>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QtTest>

using namespace vb;

namespace {

frmMain& restartFrame() {
    frmMain& f = testenv::RestartFrame();
    f.show();
    return f;
}

// The menu bands whose tools the command states set by document, selection and clipboard.
const char* const kDocumentMenus[] = {"miFile", "miEdit",       "miFormat",  "miInsert", "miView",
                                      "miASP",  "miJavaScript", "miWebPage", "miWindow"};

// Each toolbar button that is also a tool of one of those menus, with the menu entry's state.
QList<QPair<CommandBarTool*, bool>> buttonsWithTheirMenuEntries(CommandBar& cb) {
    QList<QPair<CommandBarTool*, bool>> pairs;
    for (CommandBarBand* band : cb.Bands()) {
        if (band->Kind() != BandKind::Toolbar) continue;
        for (CommandBarTool* button : band->Tools()) {
            if (button->Name().isEmpty() || button->Kind() == ToolKind::Separator) continue;
            for (const char* menu : kDocumentMenus)
                if (CommandBarTool* entry = cb.Band(menu).FindTool(button->Name()))
                    pairs.append({button, entry->Enabled()});
        }
    }
    return pairs;
}

QWidget* buttonWidget(CommandBarTool& t) {
    return t.Band()->ToolBar()->widgetForAction(t.Action());
}

} // namespace

class TestToolbarStates : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testenv::Init(); }
    void init() { testenv::ResetCase(); }
    void cleanup() { testenv::CloseAllEditors(); }
    void cleanupTestCase() {
        if (frmMain::HasInstance()) Unload(&frmMain::instance());
    }

    void documentButtonsFollowTheirMenuEntries() {
        frmMain& f = restartFrame();
        CommandBarBand& standard = f.abDDWordPad->Band("barStandard");
        // No editor window: only New and Open are offered.
        QStringList enabled;
        for (CommandBarTool* t : standard.Tools())
            if (t->Kind() != ToolKind::Separator && t->Enabled()) enabled << t->Name();
        QCOMPARE(enabled, (QStringList{"miFNew", "miFOpen"}));
        for (const auto& [button, menuState] : buttonsWithTheirMenuEntries(*f.abDDWordPad))
            QVERIFY2(button->Enabled() == menuState,
                     qPrintable(button->Band()->Name() + "/" + button->Name()));
        // A click on a disabled button does nothing at all: no error 91, no window.
        for (const char* name : {"miFSave", "miEUndo", "miECut", "miEPaste", "miEFind", "miEReplace",
                                 "miAnchor", "miColorTags", "miTableAssistant"}) {
            QWidget* w = buttonWidget(standard.Tool(name));
            QVERIFY(w);
            QVERIFY(!w->isEnabled());
            QTest::mouseClick(w, Qt::LeftButton);
        }
        QTest::keyClick(&f, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(Dialogs::MessageBoxes().isEmpty());
        QVERIFY(!FindForm("frmFind") || !FindForm("frmFind")->isVisible());
        QCOMPARE(f.EditorWindows().size(), 0);

        // An editor window with a selection and text on the clipboard.
        Clipboard::SetText("x");
        frmEdit* w = testenv::OpenEditor("<p>some text</p>");
        w->txtEdit->Select(3, 4);
        f.SetupCSMenus();
        for (const char* name :
             {"miFPrint", "miEUndo", "miECut", "miECopy", "miEPaste", "miEFind", "miEReplace", "miAnchor",
              "miLink", "miImage", "miColorTags", "miTableAssistant"})
            QVERIFY2(standard.Tool(name).Enabled(), name);
        QVERIFY(!standard.Tool("miFSave").Enabled()); // unchanged document
        for (const auto& [button, menuState] : buttonsWithTheirMenuEntries(*f.abDDWordPad))
            QVERIFY2(button->Enabled() == menuState,
                     qPrintable(button->Band()->Name() + "/" + button->Name()));
        // Typing changes the document: Save follows; the selection went, and Cut and Copy with it.
        w->txtEdit->SetFocus();
        QTest::keyClicks(w->txtEdit->view(), "more");
        FrameUpdates::Flush(); // the frame shows a key's command states once the key's turn is over
        QVERIFY(standard.Tool("miFSave").Enabled());
        QVERIFY(!standard.Tool("miECut").Enabled());
        QVERIFY(!standard.Tool("miECopy").Enabled());
        // Another program copies a picture, then text: Paste follows at the next key.
        for (const bool copied : {false, true}) {
            if (copied) {
                QGuiApplication::clipboard()->setText("from elsewhere");
            } else {
                auto* picture = new QMimeData;
                picture->setData("image/png", QByteArray("\x89PNG"));
                QGuiApplication::clipboard()->setMimeData(picture);
            }
            QTest::keyClicks(w->txtEdit->view(), "s");
            FrameUpdates::Flush();
            QCOMPARE(standard.Tool("miEPaste").Enabled(), copied);
        }
        // A key that changes no command state lays nothing of the frame out again: not the toolbars
        // (no button is switched on and off again), not the status bar (the line and column need the
        // room they had).
        // The frame's own timers (its clock) may lay it out at any time: three keys are tried up to three
        // times, and one try must go without.
        QList<int> layoutsPerTry;
        for (int attempt = 0; attempt < 3 && !layoutsPerTry.contains(0); ++attempt) {
            QTest::qWait(50);
            testenv::EventCount layouts(f, QEvent::LayoutRequest);
            for (const char* key : {"a", "b", "c"}) {
                QTest::keyClicks(w->txtEdit->view(), key);
                FrameUpdates::Flush();
                QApplication::processEvents();
            }
            layoutsPerTry << layouts.count;
        }
        QStringList tries;
        for (const int n : layoutsPerTry)
            tries << QString::number(n);
        QVERIFY2(layoutsPerTry.contains(0), qPrintable("layouts in each try: " + tries.join(", ")));
        QCOMPARE(f.ToolCaption("sb", "tStatus"), w->lblPos->Caption());
        // The toolbar's Find opens the find dialog now.
        QTest::mouseClick(buttonWidget(standard.Tool("miEFind")), Qt::LeftButton);
        QVERIFY(FindForm("frmFind") && FindForm("frmFind")->isVisible());
        Unload(FindForm("frmFind"));
        // The last window closes: the buttons go back with their menu entries.
        testenv::CloseAllEditors();
        f.SetupCSMenus();
        for (const auto& [button, menuState] : buttonsWithTheirMenuEntries(*f.abDDWordPad))
            QVERIFY2(button->Enabled() == menuState,
                     qPrintable(button->Band()->Name() + "/" + button->Name()));
        QVERIFY(!standard.Tool("miECopy").Enabled());
        QVERIFY(Dialogs::MessageBoxes().isEmpty());
    }

    void commandStatesFollowEveryChangeThatBearsOnThem() {
        // After each event that bears on them (a key, a selection made and dropped, another program's
        // copy, a switch to another window, a state set by other code), the commands the frame enables
        // are the ones that event calls for.
        frmMain& f = restartFrame();
        CommandBarBand& edit = f.abDDWordPad->Band("miEdit");
        CommandBarBand& file = f.abDDWordPad->Band("miFile");
        Clipboard::SetText("x");
        frmEdit* a = testenv::OpenEditor("<p>some text</p>", 3);
        frmEdit* b = testenv::OpenEditor("<p>other</p>", 3);
        f.ActivateEditorWindow(a);
        a->txtEdit->SetFocus();
        auto key = [&](QWidget* view, Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
            QTest::keyClick(view, k, mods);
            FrameUpdates::Flush();
        };
        struct Expected {
            bool save, cut, paste;
        };
        auto check = [&](const char* after, Expected e) {
            const QString where = QString::fromLatin1(after);
            QVERIFY2(file.Tool("miFSave").Enabled() == e.save, qPrintable(where + ": Save"));
            for (const char* tool : {"miECut", "miECopy", "miEClear"})
                QVERIFY2(edit.Tool(tool).Enabled() == e.cut, qPrintable(where + ": " + tool));
            QVERIFY2(edit.Tool("miEPaste").Enabled() == e.paste, qPrintable(where + ": Paste"));
            QVERIFY2(edit.Tool("miEFind").Enabled(), qPrintable(where + ": Find"));
            for (const auto& [button, menuState] : buttonsWithTheirMenuEntries(*f.abDDWordPad))
                QVERIFY2(button->Enabled() == menuState,
                         qPrintable(where + ": " + button->Band()->Name() + "/" + button->Name()));
        };
        f.SetupCSMenus();
        check("opened", {false, false, true});
        key(a->txtEdit->view(), Qt::Key_Z);
        check("a letter typed", {true, false, true});
        key(a->txtEdit->view(), Qt::Key_Y);
        check("a second letter", {true, false, true});
        // Other code turns commands off: the next key, which changes nothing else, turns them on again.
        edit.Tool("miEFind").SetEnabled(false);
        edit.Tool("miEPaste").SetEnabled(false);
        key(a->txtEdit->view(), Qt::Key_X);
        check("commands turned off elsewhere, then a key", {true, false, true});
        key(a->txtEdit->view(), Qt::Key_Left, Qt::ShiftModifier);
        check("a letter selected", {true, true, true});
        key(a->txtEdit->view(), Qt::Key_Right);
        check("the selection dropped", {true, false, true});
        auto* picture = new QMimeData;
        picture->setData("image/png", QByteArray("\x89PNG"));
        QGuiApplication::clipboard()->setMimeData(picture);
        key(a->txtEdit->view(), Qt::Key_Right);
        check("a picture copied elsewhere", {true, false, false});
        QGuiApplication::clipboard()->setText("from elsewhere");
        key(a->txtEdit->view(), Qt::Key_Left);
        check("text copied elsewhere", {true, false, true});
        f.ActivateEditorWindow(b);
        check("the unchanged window", {false, false, true});
        b->txtEdit->Select(0, 3);
        f.SetupCSMenus();
        check("a selection in it", {false, true, true});
        f.ActivateEditorWindow(a);
        check("back to the changed window", {true, false, true});
    }

    void aToolbarLeftFloatingComesBackFloatingWhereItWas() {
        frmMain& f = restartFrame();
        CommandBarBand& html = f.abDDWordPad->Band("barHTML");
        QToolBar* bar = html.ToolBar();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QVERIFY(!bar->isFloating());
        // The user leaves the toolbar floating beside the window. (Offscreen, Qt moves no toolbar under a
        // drag, so the toolbar is put into the state such a drag leaves.)
        html.SetFloating(true);
        QTRY_VERIFY(bar->isFloating());
        bar->move(f.geometry().right() + 40, f.geometry().top() + 30);
        const QRect where = bar->geometry();
        QTRY_VERIFY(!bar->findChild<QToolButton*>("closeBox")->isHidden());
        const bool mark = f.ToolChecked("miView", "miHTMLToolbar");
        // The program ends and starts again.
        frmMain& g = restartFrame();
        CommandBarBand& again = g.abDDWordPad->Band("barHTML");
        QVERIFY(again.Floating());
        QTRY_COMPARE(again.ToolBar()->geometry(), where);
        QVERIFY(again.Visible());
        QTRY_VERIFY(!again.ToolBar()->findChild<QToolButton*>("closeBox")->isHidden());
        QCOMPARE(g.ToolChecked("miView", "miHTMLToolbar"), mark);
        // The toolbars the user left docked stay docked in their rows.
        QVERIFY(!g.abDDWordPad->Band("barASP").Floating());
        QVERIFY(!g.abDDWordPad->Band("barStandard").Floating());
        // Docked again, it starts docked the next time.
        again.SetFloating(false);
        QVERIFY(!again.Floating());
        QTRY_VERIFY(again.ToolBar()->findChild<QToolButton*>("closeBox")->isHidden());
        frmMain& h = restartFrame();
        QVERIFY(!h.abDDWordPad->Band("barHTML").Floating());
    }

    void closingABandTurnsItsViewMarkOnce() {
        frmMain& f = restartFrame();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // A pane's close box: the band is hidden and comes back docked at the start of its side.
        CommandBarBand& server = f.abDDWordPad->Band("barServer");
        server.SetVisible(true);
        f.abDDWordPad->RecalcLayout();
        server.SetDockLine(2);
        const bool dataMark = f.ToolChecked("miView", "miDataMgr");
        server.DockWidget()->close();
        QVERIFY(!server.Visible());
        QCOMPARE(f.ToolChecked("miView", "miDataMgr"), !dataMark);
        QCOMPARE(server.DockLine(), 0);
        QCOMPARE(server.DockingOffset(), 0);
        QVERIFY(server.DockWhenShown());
        // A floating pane closed the same way docks again when it is next shown.
        CommandBarBand& code = f.abDDWordPad->Band("barCode");
        code.SetVisible(true);
        code.SetFloating(true);
        const bool codeMark = f.ToolChecked("miView", "miCodeLib");
        code.DockWidget()->close();
        QCOMPARE(f.ToolChecked("miView", "miCodeLib"), !codeMark);
        f.DispatchCommandTool("miCodeLib");
        QVERIFY(code.Visible());
        QVERIFY(!code.Floating());
        // A floating toolbar's close box: its View mark turns once, for the toolbars the View menu shows.
        for (const auto& [band, tool] : {std::pair{"barCodeBlocks", "miCodeBlocks"},
                                         std::pair{"barDotNetAssistants", "miBarDotNetAssistants"},
                                         std::pair{"barASP", "miASPStructuresToolbar"}}) {
            CommandBarBand& b = f.abDDWordPad->Band(band);
            b.SetVisible(true);
            b.SetFloating(true);
            const bool mark = f.ToolChecked("miView", tool);
            auto* close = b.ToolBar()->findChild<QToolButton*>("closeBox");
            QTRY_VERIFY(!close->isHidden());
            QTest::mouseClick(close, Qt::LeftButton);
            QVERIFY(!b.Visible());
            QCOMPARE(f.ToolChecked("miView", tool), !mark);
        }
        QVERIFY(Dialogs::MessageBoxes().isEmpty());
    }

    void filesDraggedOverTheBarsAreTaken() {
        frmMain& f = restartFrame();
        const QString file =
            testenv::WriteFile(testenv::MakeFolder("drag") + "/dropped.htm", "<p>dropped</p>");
        QWidget* bar = f.abDDWordPad->Band("barStandard").ToolBar();
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(file)});
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(bar, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(bar, &drop);
        QVERIFY(drop.isAccepted());
        QCOMPARE(f.EditorWindows().size(), 1);
        QCOMPARE(f.ActiveForm().txtEdit->Text(), QString("<p>dropped</p>"));
    }
};

QTEST_MAIN(TestToolbarStates)
#include "test_toolbar_states.moc"
