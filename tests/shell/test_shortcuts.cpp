// Every key combination a menu shows beside a command does what clicking that command does: the walk
// presses each tool's keys in the editor, as a user would, and sees the command arrive. The text box's own
// editing keys (copy, cut, paste, undo, select all) do their work in the text box itself.
#include "editor/frmEdit.h"
#include "platform/CommandBar.h"
#include "shell/frmMain.h"
#include "support/EditorFixture.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QtTest>

using namespace vb;

namespace {

bool editingKey(QKeyCombination key) {
    QKeyEvent e(QEvent::KeyPress, key.key(), key.keyboardModifiers());
    for (auto k : {QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Paste, QKeySequence::Undo,
                   QKeySequence::Redo, QKeySequence::SelectAll})
        if (e.matches(k)) return true;
    return false;
}

} // namespace

class TestShortcuts : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testenv::Init(); }
    void init() { testenv::ResetCase(); }
    void cleanup() { testenv::CloseAllEditors(); }

    void everyShortcutReachesItsCommand() {
        frmMain& f = frmMain::instance();
        f.show();
        frmEdit* w = testenv::OpenEditor("<p>text</p>", 3);
        CommandBar& bar = *f.abDDWordPad;
        QList<QKeyCombination> keys;
        for (QKeyCombination key : bar.BoundShortcuts()) {
            CommandBarTool* owner = bar.ShortcutOwner(key);
            if (owner && owner->IsCommand()) keys << key;
        }
        QVERIFY(keys.size() > 40);
        QStringList arrived;
        auto keep = bar.ToolClick;
        bar.ToolClick = [&](CommandBarTool& tool) { arrived << tool.Name(); };
        QStringList failed;
        int editing = 0;
        for (QKeyCombination key : keys) {
            CommandBarTool* owner = bar.ShortcutOwner(key);
            arrived.clear();
            QApplication::setActiveWindow(&f);
            w->txtEdit->SetFocus();
            // The command is usable now (the states follow the document; here every command is tried).
            owner->SetEnabled(true);
            owner->SetVisible(true);
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &f;
            QTest::keyClick(target, key.key(), key.keyboardModifiers());
            if (arrived.isEmpty() && editingKey(key)) {
                ++editing;
                continue;
            }
            if (arrived != QStringList{owner->Name()})
                failed << QKeySequence(key).toString() + " -> " + owner->Name() + " got [" +
                              arrived.join(",") + "]";
        }
        bar.ToolClick = keep;
        QVERIFY2(failed.isEmpty(), qPrintable(failed.join("\n")));
        QVERIFY(editing <= 10);
    }

    // Undo and Redo by their keys reach the active editor wherever the focus is in the frame, as in the
    // editor itself.
    void undoAndRedoKeysWorkAnywhereInTheFrame_data() {
        QTest::addColumn<bool>("inTheEditor");
        QTest::newRow("focus in the editor") << true;
        QTest::newRow("focus elsewhere in the frame") << false;
    }
    void undoAndRedoKeysWorkAnywhereInTheFrame() {
        QFETCH(bool, inTheEditor);
        frmMain& f = frmMain::instance();
        f.show();
        frmEdit* w = testenv::OpenEditor("abc", 3);
        QApplication::setActiveWindow(&f);
        w->txtEdit->SetFocus();
        QTest::keyClicks(QApplication::focusWidget(), "d");
        QCOMPARE(w->txtEdit->Text(), QString("abcd"));
        if (!inTheEditor) f.setFocus();
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &f;
        QCOMPARE(target == w->txtEdit->view(), inTheEditor);
        const struct {
            QKeyCombination key;
            const char* text;
        } steps[] = {{Qt::ControlModifier | Qt::Key_Z, "abc"},
                     {Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_Z, "abcd"},
                     {Qt::ControlModifier | Qt::Key_Z, "abc"}};
        for (const auto& step : steps) {
            QTest::keyClick(target, step.key.key(), step.key.keyboardModifiers());
            QCOMPARE(w->txtEdit->Text(), QString(step.text));
        }
    }

    void fileCloseByItsKeyClosesTheWindow() {
        frmMain& f = frmMain::instance();
        f.show();
        testenv::OpenEditor("one");
        frmEdit* second = testenv::OpenEditor("two");
        QApplication::setActiveWindow(&f);
        second->txtEdit->SetFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::ControlModifier);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(f.EditorWindows().size(), 1);
        QCOMPARE(f.ActiveForm().txtEdit->Text(), QString("one"));
    }
};

QTEST_MAIN(TestShortcuts)
#include "test_shortcuts.moc"
