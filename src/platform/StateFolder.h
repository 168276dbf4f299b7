// The user's private folder for what the program keeps after it ends.
#pragma once

#include <QString>

namespace vb {

// $XDG_STATE_HOME/webrix/<name> (~/.local/state/webrix/<name>), made with mode 0700 when missing and never
// removed by the program. A name held by a symlink, a file or another user's folder is not made private;
// files created in it then fail and say so. No "/" at the end.
QString ProductStateFolder(const QString& name);

} // namespace vb
