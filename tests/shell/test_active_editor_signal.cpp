// The frame's "active editor changed" signal that the panes follow, and the editor window's signals
// that tell the frame what to show, each naming its window.
#include "editor/frmEdit.h"
#include "platform/Form.h"
#include "platform/Menus.h"
#include "platform/RichTextBox.h"
#include "shell/frmMain.h"
#include "support/EditorFixture.h"
#include "support/MainFrame.h"
#include "support/TestEnv.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Opens and switches editor windows in the main frame and uses signal spies to check which window
// each signal names. The frame is first asked for before the tests run and is then shared by them;
// each test starts from reset state and ends with its editors closed. The helper reads the window
// from the newest recorded signal, so its null means either that nothing was recorded or that the
// signal carried null.
frmEdit* lastTold(const QSignalSpy& spy) {
    return spy.isEmpty() ? nullptr : spy.last().at(0).value<frmEdit*>();
}

} // namespace

class TestActiveEditorSignal : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        testenv::Init();
        mainFrame();
    }
    void init() {
        testenv::ResetCase();
        vb::PopupScript::Clear();
    }
    void cleanup() { testenv::CloseAllEditors(); }

    void followsOpeningSwitchingAndClosing() {
        QSignalSpy spy(&mainFrame(), &frmMain::ActiveEditorChanged);
        frmEdit* a = testenv::OpenEditor("first");
        QCOMPARE(lastTold(spy), a);
        frmEdit* b = testenv::OpenEditor("second");
        QCOMPARE(lastTold(spy), b);
        // The count is compared because the last window told would be b with or without a needless
        // signal.
        const qsizetype told = spy.size();
        mainFrame().ActivateEditorWindow(b); // already active: nothing to tell
        QCOMPARE(spy.size(), told);
        mainFrame().ActivateEditorWindow(a);
        QCOMPARE(lastTold(spy), a);
        QCOMPARE(mainFrame().ActiveFormOrNull(), a);
        vb::Unload(a);
        QCOMPARE(lastTold(spy), b);
        vb::Unload(b);
        // An empty spy would also give null, so this makes the null below one that a signal
        // carried.
        QVERIFY(!spy.isEmpty());
        QCOMPARE(lastTold(spy), static_cast<frmEdit*>(nullptr));
        QVERIFY(!mainFrame().ActiveFormOrNull());
    }

    void windowSignalsNameTheirWindow() {
        frmEdit* w = testenv::OpenEditor("one\r\ntwo\r\nthree", 0);
        QSignalSpy caret(w, &frmEdit::CaretLineChanged);
        QSignalSpy states(w, &frmEdit::CommandStatesChanged);
        QSignalSpy menus(w, &frmEdit::MenuRequested);
        w->txtEdit->SetSelStart(6);
        QVERIFY(!caret.isEmpty());
        QCOMPARE(caret.last().at(0).value<frmEdit*>(), w);
        QCOMPARE(mainFrame().ToolCaption("sb", "tStatus"), QString("Line: 2   Col: 2"));
        int key = Qt::Key_Right;
        w->txtEdit_KeyUp(key, 0);
        // The spy has listened since before the caret move, so the move and the key release
        // together send just one signal.
        QCOMPARE(states.size(), 1);
        QCOMPARE(states.last().at(0).value<frmEdit*>(), w);
        vb::PopupScript::Queue(QString()); // dismissed
        w->DoSVPopup();
        QCOMPARE(menus.size(), 1);
        QCOMPARE(menus.last().at(0).value<frmEdit*>(), w);
        QCOMPARE(menus.last().at(1).value<EditorMenu>(), EditorMenu::Variables);
        QCOMPARE(vb::PopupScript::Log().last().menu, QString("mnuVar"));
    }
};

QTEST_MAIN(TestActiveEditorSignal)
#include "test_active_editor_signal.moc"
