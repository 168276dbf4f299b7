// The names the remote-files pane takes from a server's listing and turns into remote paths and local
// copies. A listed name comes from the server, so it is checked before anything is fetched with it.
#pragma once

#include <QString>

namespace RemoteNames {

// The file types the editor does not open: the last three characters of the name (the whole name when
// it is shorter) occur anywhere in "mdbgifjpgexezip", letter case ignored.
bool IsRefusedType(const QString& name);
// A name that stands for one entry of the listed folder: not empty, not "." or "..", and holding no
// "/", "\" or NUL.
bool IsPlainName(const QString& name);
// folder, "/" and name, with no "//" where the folder already ends in "/".
QString Join(const QString& folder, const QString& name);
// Where the local copy of a listed file goes: the product's temporary folder and the name; empty when
// the name is not plain or the path would lie outside that folder.
QString LocalCopyPath(const QString& name);

} // namespace RemoteNames
