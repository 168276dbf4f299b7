/*
 * Finds the action by object name among the frame's descendants and triggers it without showing a
 * menu.
 */
#include "support/MainMenus.h"

#include "shell/frmMain.h"

#include <QAction>
#include <QtTest>

namespace testenv {

bool ChooseMenuItem(const QString& name) {
    auto* item = frmMain::instance().findChild<QAction*>(name);
    if (!item) {
        qWarning("no hidden menu item named %s", qPrintable(name));
        return false;
    }
    item->trigger();
    return true;
}

} // namespace testenv
