// Opening a file or an address with the desktop's handler (the default browser, the mail program,
// the text editor). Tests record the requests instead of starting programs.
#pragma once

#include <QString>
#include <QStringList>

namespace vb::Desktop {

// Opens target (a path or a URL); returns false when nothing could open it.
bool Open(const QString& target);

// Test seam: while recording, Open only appends target to Recorded() and returns true.
void SetRecording(bool on);
QStringList& Recorded();

} // namespace vb::Desktop
