// The built program on a desktop of the test's own (support/XDesktop.h), as a user meets it: started as a
// fresh process with folders of its own, driven by real keys and clicks (xdotool), and read back from what
// the X server shows (screenshots through xwd) and from the files it writes.
#pragma once

#include "support/XDesktop.h"

#include <QImage>
#include <QList>
#include <QPair>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

namespace testenv {

// How long a desktop test waits for what it asked of the program (its frame, a window, a file written)
// before it gives up: far past what the slowest, most loaded machine needs, so that only a fault ends a
// wait there. A wait ends as soon as what it waits for shows: a quick machine spends no more.
inline constexpr int kDesktopWaitMs = 180000;

class DesktopProgram {
public:
    DesktopProgram() = default;
    DesktopProgram(const DesktopProgram&) = delete;
    DesktopProgram& operator=(const DesktopProgram&) = delete;
    ~DesktopProgram();

    // The tools a desktop test needs that are missing (scripts/install-deps installs them).
    static QStringList MissingTools();
    // Starts the desktop and makes the program's private folders under root (config, data, runtime, temp).
    bool Start(const QString& root, QString* why = nullptr);
    // Start for a test program's initTestCase: skip when tools are missing (why says which), else why
    // it failed (empty when it started).
    struct Started {
        bool skip = false;
        QString why;
    };
    Started StartForTest(const QString& root);
    // The start of a desktop test program (its initTestCase, through DESKTOP_TEST_START): the test
    // environment, then StartForTest with the program's folders in a fresh folder "desktop".
    Started StartTestProgram();
    void Stop();

    // A value the program stored under name in its settings store (a text, as the program writes it);
    // null when the store holds none.
    QString StoredSetting(const QString& name) const;

    // The built program, or WEBRIX_TEST_BINARY when set (another build of it, such as a sanitizer build).
    static QString Binary();
    QString Root() const { return m_root; }
    // The desktop's own processes (the X server, the window manager) and the program last started.
    QList<qint64> Processes() const { return m_desktop.Processes() << m_program; }
    // The environment the program runs in: this desktop, the private folders, the web engine's sandbox off,
    // and what SetEnvironment added.
    QProcessEnvironment Environment() const;
    void SetEnvironment(const QString& name, const QString& value) { m_extra.insert(name, value); }

    // Starts the program with args as a fresh process and waits until its frame is mapped, framed by the
    // window manager and active, and the program still; false when it did not come up.
    bool Launch(QProcess& program, const QStringList& args = {});
    // The same start without bringing the frame to the front or waiting for it to be still: for a start
    // that puts a message of its own over the frame.
    bool LaunchShown(QProcess& program, const QStringList& args = {});
    // A second start of the program (which hands its arguments to the running one); its exit code.
    int LaunchAgain(const QStringList& args);
    // Waits for the process to end (true when it did).
    bool Ends(QProcess& program, int ms = kDesktopWaitMs);

    // The frame's window id once it is mapped (empty when none shows within ms).
    QString FrameWindow(int ms = kDesktopWaitMs);
    // The frame's title as the window manager sees it.
    QString FrameTitle();
    // Waits until the frame's title contains text.
    bool WaitForTitle(const QString& text, int ms = kDesktopWaitMs);
    // The window that has the focus, and waiting until a window whose title contains text has it.
    QString ActiveWindow() const;
    bool WaitForActiveTitle(const QString& text, int ms = kDesktopWaitMs);
    // Brings the frame to the front and waits until it has the focus (false when it did not get it).
    bool ActivateFrame(int ms = kDesktopWaitMs);
    // Waits until the window with that id has the focus.
    bool WaitForActiveWindow(const QString& id, int ms = kDesktopWaitMs);
    // Waits until the program's window with that id (a message box, a dialog) is no longer shown.
    bool WaitUntilGone(const QString& id, int ms = kDesktopWaitMs);
    // Answers the file dialog `dialog` (in front) with path typed over its name (none: the name as it
    // stands) and Return; true once the dialog has left the front.
    bool AnswerFileDialog(const QString& dialog, const QString& path, int ms = kDesktopWaitMs);

    // Chooses from the menus by keys ("alt+f x": File, then Exit): each key after the first is pressed
    // once the menus the keys before it open show. False when a menu did not show.
    bool Menu(const QString& keys, int ms = kDesktopWaitMs);
    // Closes the frame (the active window) with Alt+F4 and answers each question it asks (another
    // window whose title contains question) with the key answer, until the process ends; false when it did
    // not end.
    bool CloseAnswering(QProcess& program, const QString& question, const QString& answer,
                        int ms = kDesktopWaitMs);

    QString Xdotool(const QStringList& args) const { return m_desktop.Xdotool(args); }
    // Whether the window manager has framed window.
    bool Framed(const QString& window) const { return m_desktop.Framed(window); }
    // Key presses in xdotool's names ("ctrl+s", "Return", "alt+f x" as two presses).
    void Key(const QString& keys, int delayMs = 60);
    // Types text as a user would, one key at a time with delayMs between keys.
    void Type(const QString& text, int delayMs = 40);
    // Types keys as a user would: text one key at a time with delayMs between keys, and, in braces, a key
    // by its xdotool name ({Return}, {ctrl+Home}) or a pause of the user ({pause}: a moment, and until the
    // desktop is still, so what the keys before it open has shown).
    void TypeKeys(const QString& keys, int delayMs = 40);
    // A left click at (x, y) within the window.
    void Click(const QString& window, int x, int y);
    // A drag with the left button as a user makes it: pressed at from, moved to to in steps (a pause
    // between them), released there; points within the window.
    void Drag(const QString& window, const QPoint& from, const QPoint& to, int steps = 8);

    // The desktop's primary selection (what a middle click pastes): the window that owns it (0: none) and
    // the text its owner hands over when asked as another program would ask (null when nobody owns it or
    // the owner does not answer within ms).
    quint32 PrimaryOwner() const;
    QString PrimaryText(int ms = 5000) const;
    // The same for the clipboard (what Ctrl+C copied).
    QString ClipboardText(int ms = 5000) const;

    // What the X server shows of a window (its whole area, frame decorations excluded), or of the whole
    // screen when window is empty; a null image when it cannot be read.
    QImage Grab(const QString& window) const;
    // Where the window manager draws the title bar of window on the screen (null when it draws none).
    QRect TitleBar(const QString& window) const;
    // Where window stands on the screen with the window manager's frame around it (null when unknown).
    QRect FramedArea(const QString& window) const;
    // Waits until the drawing of window is the same in two grabs ms apart, with the desktop still at
    // both (the program has finished painting), and returns it.
    QImage GrabSettled(const QString& window, int ms = 200, int timeoutMs = kDesktopWaitMs) const;
    // Waits until the desktop is still: the program last started and the desktop's own processes (the X
    // server, the window manager) have nothing left to do, in two looks a moment apart. What the keys
    // before asked for has then been done and drawn.
    bool WaitForStill(int ms = kDesktopWaitMs) const;

private:
    bool still() const;
    QString selectionText(const char* selection, int ms) const;

    XDesktop m_desktop;
    QString m_root;
    QProcessEnvironment m_extra;
    qint64 m_program = 0; // the process Launch started last
};

// In a desktop test program's initTestCase: starts desktop (a DesktopProgram) for the program's tests, or
// skips them all when a tool is missing (a skip has to be called in the test function itself).
#define DESKTOP_TEST_START(desktop)                                                                          \
    do {                                                                                                     \
        const testenv::DesktopProgram::Started started_ = (desktop).StartTestProgram();                      \
        if (started_.skip) QSKIP(qPrintable(started_.why));                                                  \
        QVERIFY2(started_.why.isEmpty(), qPrintable(started_.why));                                          \
    } while (false)

// The share of pixels that differ between two images of the same size (1 when the sizes differ); a pixel
// whose colour channels all differ by at most shade counts as the same (smoothing, blending).
double DifferingShare(const QImage& a, const QImage& b, const QRect& area = QRect(), int shade = 0);
// The white areas a column x of a picture crosses from top to bottom, at least minHeight pixels tall:
// {top, bottom} of each (the lists and trees of a pane, found in its picture).
QList<QPair<int, int>> WhiteRuns(const QImage& picture, int x, int minHeight);
// Where two images of the same size differ (a null rectangle when they are the same).
QRect DifferingArea(const QImage& a, const QImage& b);
// Reads an XWD image (as xwd writes it) into an RGB image; null when the data is not one.
QImage ReadXwd(const QByteArray& data);

} // namespace testenv
