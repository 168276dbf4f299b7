// The server-script blocks of a page ("<%" to the next "%>"), walked once from the start: each block is
// visited in order and every search stays inside it, so a walk over any page is linear and always ends.
// A "<%" that no "%>" follows ends the walk. Used by the SQL builders' scans of Request variables.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace ScriptBlocks {

// Calls visit with the 0-based positions of each block's "<%" and of its "%>".
void ForEach(const QString& text, const std::function<void(qsizetype open, qsizetype close)>& visit);

// The variables the page assigns from Request: for each block in which "=Request" (any case) comes
// before its "%>", the identifier after "<%" and any blanks. Document order, repeats kept.
QStringList RequestVariables(const QString& text);

} // namespace ScriptBlocks
