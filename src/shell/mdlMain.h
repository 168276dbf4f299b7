// The start routine and the single-instance hand-off: one copy of the program works at a time; a second
// copy hands its command line to the running one (or, without one, brings its frame to the front) and
// ends.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QApplication;
class QLockFile;

namespace mdlMain {

// The whole program: the instance test, the hand-off or the splash, then the message loop. arguments are
// the command line's after the program's name, as the system gave them (file names are bytes); the first
// handedEarly of the files they name were handed to the running copy already (HandOffEarly).
int Main(QApplication& app, const QList<QByteArray>& arguments, qsizetype handedEarly = 0);

// Ends the program as the frame's close box does (documents offered for saving first); the program stays
// when the user keeps a document open.
void EndProgram();

// The tag name by which a second copy finds the running frame.
inline const QString kWindowTag = QStringLiteral("WebrixWINDOWTAG") + QStringLiteral("_APPLICATION");

// The channel's name: the tag, the user and the settings store in use (so tests with their own store, and
// other users, never meet).
QString ChannelName();
// The channel's full path, in the user's private runtime folder (vb::RuntimeFolder), beside the lock.
QString ChannelPath();
// True when path is a channel (a local socket) that belongs to this user.
bool ChannelIsOurs(const QString& path);
// Removes this user's channels in folder that no copy answers on any more; returns how many went.
int RemoveStaleChannels(const QString& folder);

// The previous-instance test: true when another copy holds the instance lock. The first call takes the lock
// for this process when it is free.
bool PrevInstance();
void ReleaseInstanceLock();

// The command line this copy was started with (set by Main; empty in tests unless they set it).
extern QString gCommandLine;

// The files it names, in order (CommandLineFile::Names of its arguments; set by Main).
extern QStringList gCommandLineFiles;

// The command line as one text: the arguments after the program's name, joined by blanks.
QString CommandLine(const QStringList& arguments);

// Second copy: sends the text to the running frame and waits until it was handled; shows the open-problem
// message "FindWindow Failed" when no running frame answers. A text longer than the running frame takes
// is not sent: a message names its length and its start. True when the running frame took it.
bool HandOffToRunningInstance(const QString& commandLine);

// Second copy, before it makes its application object: when the running copy answers and the command line
// names files that need no word to the user, hands them over (as HandOffToRunningInstance does) without
// connecting to the display, which is most of a second start's time. True when every file was taken;
// false leaves the rest to Main (handed: how many were taken, which are not sent again).
bool HandOffEarly(const QList<QByteArray>& arguments, qsizetype* handed);

// Sends one request (its 4-byte length, then its bytes) to the running copy's channel and waits until
// the running copy has taken it; false when no copy of this user's answers.
bool SendToRunningInstance(quint32 length, const QByteArray& payload);
// The request for a name: a name relative to this copy's working folder goes as a full path (the running
// copy has a working folder of its own).
QString RequestFor(const QString& commandLine);

// Second copy: whether the running copy's channel answers, waiting up to ms while it may still be starting.
bool RunningInstanceReachable(int ms);
// How long a second copy waits for a running copy that is starting.
inline constexpr int kStartingMs = 10000;
// Second copy whose running copy cannot be reached: says so in one sentence and runs on its own, opening
// files itself (the previous-instance test says no from now on).
void RunOnItsOwn(const QStringList& files);

// Second copy started without a file: asks the running frame to come to the front (restored when
// minimised); says nothing when no copy answers. True when the running frame took it.
bool BringRunningInstanceForward();
// The request that asks for nothing but the frame: its length field, which no payload can have.
inline constexpr quint32 kFrontRequest = 0xFFFFFFFFu;
// Running copy: restores the frame when minimised, raises and activates it.
void RestoreAndActivate();

// The bytes that travel: the text as UTF-16LE code units, without a terminator.
QByteArray EncodeRequest(const QString& text);

// The frame has unloaded: the program ends (when Main's message loop runs).
void FrameEnded();

// Once the frame shows: when the settings store could not be read at this start, says so once, naming
// the file it was kept aside as (every setting has started over); when the settings or the program folder
// work without their files this session (vb::Registry::TakeMemoryOnly, vb::App().TakeSessionCopy), says
// that in the same message; else nothing.
void ReportDamagedSettings();

// The open-problem message box.
void ReportOpenProblem();
extern QString gOpenProblemText;
extern QString gReceivedFileName;

// Running copy: one open request as received (Algorithms of the receiver): empty text gives "Filename is
// empty"; quotes are removed; an existing file opens, directly or in the program folder; else nothing.
void ReceiveOpenRequest(const QByteArray& payload);

} // namespace mdlMain
