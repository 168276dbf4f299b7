#include "support/EditorFixture.h"

#include "editor/frmEdit.h"
#include "shell/frmMain.h"

#include <QCoreApplication>

namespace testenv {

frmEdit* OpenEditor(const QString& text, qsizetype caret) {
    auto* w = new frmEdit();
    frmMain::instance().ShowEditorWindow(w);
    w->txtEdit->SetText(text);
    w->txtEdit->SetSelStart(caret < 0 ? text.size() : caret);
    w->objDocument().Changed = false;
    frmMain::instance().SetupCSMenus();
    return w;
}

void CloseAllEditors() {
    if (!frmMain::existing()) return;
    for (frmEdit* w : frmMain::instance().EditorWindows()) {
        if (w->HasDocument()) w->objDocument().Changed = false;
        vb::Unload(w);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace testenv
