// Choosing items of the main frame's hidden menus (the editor's right-click menus) as a user would.
#pragma once

#include <QString>

namespace testenv {

// Triggers the hidden menu item of the main frame with this name; false (and a warning) when there is none.
bool ChooseMenuItem(const QString& name);

} // namespace testenv
