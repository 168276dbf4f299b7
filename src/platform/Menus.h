// Pop-up menus at a position, modal: the chosen item's action runs before the call returns.
// Tests script the choice: queue the object name of the action to trigger (or "" to dismiss); every
// pop-up shown is recorded with the names of its visible items and which of them are enabled.
#pragma once

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

class QMenu;
class QAction;

namespace vb {

// Shows menu at a global position and runs the chosen item before it returns; returns that action or null.
QAction* PopupMenu(QMenu& menu, const QPoint& globalPos);

namespace PopupScript {

struct Shown {
    QString menu;             // the menu's object name
    QStringList visibleItems; // object names of the visible actions, in order (separators included)
    QStringList enabledItems; // of those, the enabled ones
};

void Queue(const QString& actionName); // "" dismisses the menu
QList<Shown>& Log();
void Clear();

} // namespace PopupScript

} // namespace vb
