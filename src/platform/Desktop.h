// Opening a file or an address with the desktop's handler (the default browser, the mail program,
// the text editor). Tests record the requests instead of starting programs.
#pragma once

#include <QString>
#include <QStringList>

namespace vb::Desktop {

// Opens target (a path or a URL); returns false when nothing could open it.
bool Open(const QString& target);

// Opens the file at path in the desktop's text editor (the program it opens plain text with), whatever
// the file's name says it is. False when the desktop names none that could be started: the file's own
// handler may be no text editor, or none at all (the desktop's opener says nothing then).
bool OpenInTextEditor(const QString& path);

// Test seam: while recording, Open only appends target to Recorded(), and OpenInTextEditor appends
// "text editor: " and the path; both return true.
void SetRecording(bool on);
QStringList& Recorded();

} // namespace vb::Desktop
