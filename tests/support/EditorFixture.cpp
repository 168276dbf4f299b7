/*
 * Puts real editor windows into the one main frame, feeds them keys and takes them down again.
 * OpenEditor is the way in, and ColouredWhole builds on it. CloseAllEditors finds the windows
 * through the frame's own list, so a test need not keep their pointers.
 */
#include "support/EditorFixture.h"

#include "editor/frmEdit.h"
#include "platform/Dialogs.h"
#include "shell/frmMain.h"

#include <QApplication>
#include <QTest>

namespace testenv {

frmEdit* OpenEditor(const QString& text, qsizetype caret) {
    auto* w = new frmEdit();
    frmMain::instance().ShowEditorWindow(w);
    w->txtEdit->SetText(text);
    w->txtEdit->SetSelStart(caret < 0 ? text.size() : caret);
    // Comes after SetText, so that a changed mark left by filling the window does not stay.
    w->objDocument().Changed = false;
    frmMain::instance().SetupCSMenus();
    return w;
}

void TypeKeys(frmEdit* w, const QString& keys) {
    for (QChar c : keys) {
        // Asked anew for each key, since the key before may have moved the focus.
        QWidget* target = QApplication::focusWidget();
        if (!target) target = w->txtEdit->view();
        switch (c.unicode()) {
        case 0x1b:
            QTest::keyClick(target, Qt::Key_Escape);
            break;
        case '\r':
            QTest::keyClick(target, Qt::Key_Return);
            break;
        case '\t':
            QTest::keyClick(target, Qt::Key_Tab);
            break;
        case '\b':
            QTest::keyClick(target, Qt::Key_Backspace);
            break;
        case 0x01:
            QTest::keyClick(target, Qt::Key_Down);
            break;
        default:
            QTest::keyClick(target, c.toLatin1());
        }
        QCoreApplication::processEvents();
    }
}

QList<vb::RichTextBox::FormatRun> ColouredWhole(QString text, qsizetype* boxes) {
    // Taken before the window opens, so the difference leaves out boxes from earlier in the test.
    const qsizetype before = vb::Dialogs::MessageBoxes().size();
    frmEdit* fresh = OpenEditor(text);
    frmMain::instance().RecolorDocument();
    if (boxes) *boxes = vb::Dialogs::MessageBoxes().size() - before;
    return fresh->txtEdit->Runs();
}

void CloseAllEditors() {
    if (!frmMain::existing()) return;
    for (frmEdit* w : frmMain::instance().EditorWindows()) {
        if (w->HasDocument()) w->objDocument().Changed = false;
        vb::Unload(w);
    }
    // Deletions put off with deleteLater happen here, without waiting for the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace testenv
