// Each test program gets its own program folder, settings store and temporary folder, and scripted
// dialogs: tests never touch the user's files, never block on a window and run in any order.
#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace testenv {

// Call from initTestCase: sets $WEBRIX_HOME, $XDG_CONFIG_HOME, $XDG_DATA_HOME, $XDG_RUNTIME_DIR, $TEMP and
// $TMPDIR to folders of this run (so no lock, channel or temporary folder lands in the shared temp folder),
// copies the program's data into the program folder and scripts the dialogs. $XDG_DATA_DIRS and
// $XDG_CONFIG_DIRS show the machine's folders without its desktop entries and default-program lists, so
// a test sees only the programs it registers itself (icons, themes and the rest stay). The run's folder is
// removed when the program ends.
void Init();
// Puts the machine's own $XDG_DATA_DIRS and $XDG_CONFIG_DIRS back into env, for the desktop's own
// processes (its window manager), which are not under test.
void WithMachineFolders(QProcessEnvironment& env);
// Call from init/cleanup between cases: empties the settings store and the dialog log and queues.
void ResetCase();

QString Root();          // this run's folder
QString ProgramFolder(); // $WEBRIX_HOME
QString TempFolder();    // $TEMP and $TMPDIR
// A fresh empty folder under Root() for a case's own files.
QString MakeFolder(const QString& name);
// Writes bytes to path (creating folders) and returns path.
QString WriteFile(const QString& path, const QByteArray& bytes);
QByteArray ReadFile(const QString& path);
// What the system says for the error number errnum in the running locale ("Permission denied" in English,
// "Keine Berechtigung" in German), as the program shows it.
QString SystemMessage(int errnum);
// text as UTF-16 bytes in the byte order asked for, with its byte-order mark first when bom.
QByteArray Utf16Bytes(const QString& text, bool bigEndian, bool bom = true);
// While one lives, no file this program writes may grow past bytes (as a full quota would stop it): a
// write past it fails with "File too large". Only the soft limit is lowered, so the old one comes back.
class FileSizeLimit {
public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    quint64 m_before = 0;
};

} // namespace testenv
