// The user's private folders for what the program keeps after it ends.
#pragma once

#include <QString>

namespace vb {

// $XDG_STATE_HOME/webrix/<name> (~/.local/state/webrix/<name>), made with mode 0700 when missing and never
// removed by the program. A name held by a symlink, a file or another user's folder is not made private;
// files created in it then fail and say so. No "/" at the end.
QString ProductStateFolder(const QString& name);

// $XDG_CACHE_HOME/webrix/<name> (~/.cache/webrix/<name>), for what the program can make again whenever it
// is missing; made as ProductStateFolder makes its folders.
QString ProductCacheFolder(const QString& name);

} // namespace vb
