// The code library's contents read ahead, on a thread of their own, while the program starts (the splash
// shows), so that the Code Library pane shows them as soon as the frame is drawn, without a read of its
// own. Only a library that is there is read ahead: one that must be made, one that cannot be read, or one
// that changed since is read by the pane itself, which says what went wrong as it always has.
#pragma once

#include "toolbox/CodeLibrary.h"

#include <optional>

namespace CodeLibrary {

// What the pane shows: the items with a category (by category), then those without one.
struct Contents {
    QList<CategorisedItem> categorised;
    QList<Item> uncategorised;
};

// Starts reading the library at path; again while a reading waits to be taken, does nothing.
void ReadAhead(const QString& path);
// Whether a reading was started and has ended (its contents are there to be taken without a wait).
bool ReadAheadDone();
// The contents read ahead from the library at path, waited for; taken once. None when no reading of that
// file was started, the reading failed, or the file changed since it was read.
std::optional<Contents> TakeReadAhead(const QString& path);

} // namespace CodeLibrary
