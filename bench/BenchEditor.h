// What the benchmarks that time an editor window share: a run's own program folder, settings and
// temporary files; an editor window in the main frame; loading a page file and colouring it.
#pragma once

#include "assistants/server/frmRequest.h"
#include "editor/frmEdit.h"
#include "platform/Dialogs.h"
#include "platform/RichTextBox.h"
#include "shell/frmMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

namespace bench {

// The program folder, settings and temporary files of this run only; message boxes answer themselves.
inline void PrepareEnvironment(QTemporaryDir& dir) {
    for (const char* var : {"WEBRIX_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "TEMP"}) {
        const QString path = dir.path() + QLatin1Char('/') + QLatin1String(var);
        QDir().mkpath(path);
        qputenv(var, path.toLocal8Bit());
    }
    vb::Dialogs::SetScripted(true);
}

// Lets the view lay out and paint what shows.
inline void Settle() {
    QCoreApplication::processEvents();
}

// A new editor window in the main frame, with the field lists there from the start, as after the
// frame's load.
inline frmEdit* OpenEditor() {
    auto* editor = new frmEdit();
    frmMain::instance().resize(1100, 800);
    frmMain::instance().ShowEditorWindow(editor);
    frmRequest::instance();
    Settle();
    return editor;
}

// Opening a page file as the program opens one, without and with colouring it.
inline void OpenPage(frmEdit& editor, const QString& path) {
    editor.txtEdit->LoadFile(path);
    editor.objDocument().Changed = false;
    Settle();
}
inline void LoadAndColour(frmEdit& editor, const QString& path) {
    OpenPage(editor, path);
    frmMain::instance().RecolorDocument();
    Settle();
}

} // namespace bench
