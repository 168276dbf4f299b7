/*
 * Runs the program as a process of its own on a separate X desktop and works it from outside with
 * xdotool, xwd and direct X requests. Start must come first: it sets the root folder and the
 * desktop from which Environment builds what the launched program sees. LaunchShown then records
 * the process id that still() watches next to the desktop's own processes. Input goes to whichever
 * window is active or under the pointer, so callers activate a window and wait for stillness
 * between steps. The functions at the end compare and decode pictures and need no desktop.
 */
#include "support/DesktopProgram.h"
#include "support/TestEnv.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtEndian>
#include <QtTest>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <xcb/xcb.h>

namespace testenv {

namespace {

// Each colour channel may differ by up to shade, inclusive; alpha is ignored.
bool sameShade(QRgb p, QRgb q, int shade) {
    return qAbs(qRed(p) - qRed(q)) <= shade && qAbs(qGreen(p) - qGreen(q)) <= shade &&
           qAbs(qBlue(p) - qBlue(q)) <= shade;
}

} // namespace

DesktopProgram::~DesktopProgram() {
    Stop();
}

QStringList DesktopProgram::MissingTools() {
    QStringList missing = XDesktop::MissingTools();
    if (QStandardPaths::findExecutable(QStringLiteral("xwd")).isEmpty()) missing << QStringLiteral("xwd");
    return missing;
}

bool DesktopProgram::Start(const QString& root, QString* why) {
    m_root = root;
    for (const char* sub : {"/config", "/data", "/temp", "/runtime"})
        QDir().mkpath(m_root + QLatin1String(sub));
    // The XDG base directory rules ask that the runtime folder be open to its owner alone.
    QFile::setPermissions(m_root + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return m_desktop.Start(why);
}

// The first member is true just for missing tools, so a test can tell that case from a desktop
// that failed to start. The reason is filled in even when Start gives none, since an empty one
// would look like success.
DesktopProgram::Started DesktopProgram::StartForTest(const QString& root) {
    const QStringList missing = MissingTools();
    if (!missing.isEmpty())
        return {true, missing.join(", ") + " not installed (scripts/install-deps installs them)"};
    Started started;
    if (!Start(root, &started.why) && started.why.isEmpty())
        started.why = QStringLiteral("the desktop did not start");
    return started;
}

DesktopProgram::Started DesktopProgram::StartTestProgram() {
    Init();
    return StartForTest(MakeFolder(QStringLiteral("desktop")));
}

void DesktopProgram::Stop() {
    m_desktop.Stop();
}

// Searches the stored registry depth first, a key's own values before its subkeys, and returns the
// first value of that name under any root. The key path plays no part, so a name used in two
// places gives the one met first.
QString DesktopProgram::StoredSetting(const QString& name) const {
    QFile f(m_root + QStringLiteral("/config/webrix/registry.json"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    // A std::function, because the lambda has to call itself for the subkeys.
    std::function<QString(const QJsonObject&)> walk = [&](const QJsonObject& key) -> QString {
        for (const QJsonValue& v : key.value(QStringLiteral("values")).toArray()) {
            const QJsonObject o = v.toObject();
            if (o.value(QStringLiteral("name")).toString().compare(name, Qt::CaseInsensitive) == 0)
                return QString::fromLatin1(
                           QByteArray::fromHex(o.value(QStringLiteral("data")).toString().toLatin1()))
                    .remove(QChar(0));
        }
        for (const QJsonValue& k : key.value(QStringLiteral("keys")).toArray()) {
            const QString found = walk(k.toObject());
            if (!found.isNull()) return found;
        }
        return QString();
    };
    const QJsonObject roots =
        QJsonDocument::fromJson(f.readAll()).object().value(QStringLiteral("roots")).toObject();
    for (const QString& root : roots.keys()) {
        const QString found = walk(roots.value(root).toObject());
        if (!found.isNull()) return found;
    }
    return {};
}

QString DesktopProgram::Binary() {
    // The variable lets the same tests run against a program built elsewhere.
    const QString other = qEnvironmentVariable("WEBRIX_TEST_BINARY");
    return other.isEmpty() ? QStringLiteral(WEBRIX_BINARY_DIR "/webrix") : other;
}

QProcessEnvironment DesktopProgram::Environment() const {
    QProcessEnvironment env = m_desktop.Environment();
    // The Chromium inside Qt WebEngine refuses to start as root with its sandbox on.
    env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    // Settings, data, caches and temporary files go below the test's root, so a run neither reads
    // nor changes those of the person running it.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_root + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_root + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_STATE_HOME"), m_root + QStringLiteral("/state"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), m_root + QStringLiteral("/cache"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_root + QStringLiteral("/runtime"));
    env.insert(QStringLiteral("TEMP"), m_root + QStringLiteral("/temp"));
    env.remove(QStringLiteral("WEBRIX_HOME"));
    env.remove(QStringLiteral("TMPDIR"));
    env.remove(QStringLiteral("SESSION_MANAGER")); // the test's own session, if any, is its own
    // Applied last, so a test's own variables win over the ones set or removed above.
    for (const QString& name : m_extra.keys())
        env.insert(name, m_extra.value(name));
    return env;
}

// Returns the frame's window id, or an empty string when none appears. Each of the two waits may
// take ms, so a call can last about twice that. When the first runs out the second is still tried.
QString DesktopProgram::FrameWindow(int ms) {
    QString id;
    // The frame is up once its hand-off channel listens and its window is mapped (its title is the
    // product's name, with a document's after it).
    (void)QTest::qWaitFor(
        [&] {
            // Sockets are listed under QDir::System. A lock file alone does not show that the
            // channel is listening.
            const QStringList names =
                QDir(Environment().value(QStringLiteral("XDG_RUNTIME_DIR")) + QStringLiteral("/webrix"))
                    .entryList(QDir::System | QDir::Files);
            return std::any_of(names.begin(), names.end(),
                               [](const QString& n) { return !n.endsWith(QLatin1String(".lock")); });
        },
        ms);
    // The program's messages bear its name as their title too, and one may show over the frame as soon as
    // the frame does (an offer at the start): they stand for another window (transient for it), the
    // frame does not.
    (void)QTest::qWaitFor(
        [&] {
            const QStringList ids = Xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                             QStringLiteral("--name"), QStringLiteral("^Webrix")})
                                        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            const XConnection x(m_desktop.Display());
            // Each try starts from nothing, so an id found earlier does not outlive its window.
            // Should several windows qualify, the last one listed is taken.
            id.clear();
            for (const QString& window : ids)
                if (x.values(window.toUInt(), "WM_TRANSIENT_FOR").isEmpty()) id = window;
            return !id.isEmpty();
        },
        ms);
    return id;
}

// Returns once the frame is visible and framed by the window manager, without waiting for start-up
// to finish; Launch adds that.
bool DesktopProgram::LaunchShown(QProcess& program, const QStringList& args) {
    program.setProcessEnvironment(Environment());
    EndsWithTestProgram(program, SIGKILL);
    program.start(Binary(), args);
    if (!program.waitForStarted(kDesktopWaitMs)) return false;
    // Kept for still(), which has to know whether this process is asleep.
    m_program = program.processId();
    const QString id = FrameWindow();
    // The frame takes its place once the window manager has framed it.
    return !id.isEmpty() && QTest::qWaitFor([&] { return m_desktop.Framed(id); }, kDesktopWaitMs);
}

bool DesktopProgram::Launch(QProcess& program, const QStringList& args) {
    // Keys go to the frame once it is active and its start-up (the files it was given opened) is over.
    return LaunchShown(program, args) && ActivateFrame() && WaitForStill();
}

// Runs the program a second time and gives its exit code, or -1 when it cannot start or does not
// finish in time. In the latter case the QProcess destructor kills it. m_program is left alone, so
// stillness is still judged by the first process.
int DesktopProgram::LaunchAgain(const QStringList& args) {
    QProcess more;
    more.setProcessEnvironment(Environment());
    EndsWithTestProgram(more, SIGKILL);
    more.start(Binary(), args);
    if (!more.waitForFinished(kDesktopWaitMs)) return -1;
    return more.exitCode();
}

// qWaitFor keeps the event loop running, which QProcess needs to notice that the process has
// ended.
bool DesktopProgram::Ends(QProcess& program, int ms) {
    return QTest::qWaitFor([&] { return program.state() == QProcess::NotRunning; }, ms);
}

// Looks the frame up anew on each call, so it can block for some seconds when there is none.
// WaitForTitle calls it in a loop, and a single try may therefore outlast its ms.
QString DesktopProgram::FrameTitle() {
    const QString id = FrameWindow(5000);
    return id.isEmpty() ? QString() : Xdotool({QStringLiteral("getwindowname"), id});
}

bool DesktopProgram::WaitForTitle(const QString& text, int ms) {
    return QTest::qWaitFor([&] { return FrameTitle().contains(text); }, ms);
}

QString DesktopProgram::ActiveWindow() const {
    return Xdotool({QStringLiteral("getactivewindow")});
}

bool DesktopProgram::WaitForActiveTitle(const QString& text, int ms) {
    return QTest::qWaitFor(
        [&] {
            // The id is read again at each try, as another window may become active during the
            // wait.
            const QString id = ActiveWindow();
            return !id.isEmpty() && Xdotool({QStringLiteral("getwindowname"), id}).contains(text);
        },
        ms);
}

bool DesktopProgram::ActivateFrame(int ms) {
    const QString id = FrameWindow(ms);
    if (id.isEmpty()) return false;
    // xdotool waits for the activation with --sync; the check after it confirms that the same
    // window is the active one.
    Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), id});
    return WaitForActiveWindow(id, ms);
}

bool DesktopProgram::WaitForActiveWindow(const QString& id, int ms) {
    return QTest::qWaitFor([&] { return ActiveWindow() == id; }, ms);
}

// A window counts as gone when it is not among the visible ones whose title starts with "Webrix".
// The id must therefore belong to a window with such a title, or the wait ends at once.
bool DesktopProgram::WaitUntilGone(const QString& id, int ms) {
    return QTest::qWaitFor(
        [&] {
            return !Xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                             QStringLiteral("--name"), QStringLiteral("^Webrix")})
                        .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                        .contains(id);
        },
        ms);
}

// An empty path accepts the name the dialog already offers; otherwise ctrl+a selects that name so
// that typing replaces it. The dialog must be active at the call, since the keys go to the active
// window.
bool DesktopProgram::AnswerFileDialog(const QString& dialog, const QString& path, int ms) {
    if (!path.isEmpty()) {
        Key(QStringLiteral("ctrl+a"));
        Type(path);
    }
    // One deadline covers all the waits below, so the extra presses do not lengthen the limit.
    const QDeadlineTimer deadline(ms);
    // A slow program has the name's completion list up by the time Return comes, and that Return only
    // closes the list, as it would for a user: the dialog still in front once all is still gets another.
    for (int returns = 0; returns < 3; ++returns) {
        Key(QStringLiteral("Return"));
        if (!WaitForStill(int(deadline.remainingTime()))) return false;
        if (ActiveWindow() != dialog) return true;
    }
    return QTest::qWaitFor([&] { return ActiveWindow() != dialog; }, int(deadline.remainingTime())) &&
           WaitForStill(int(deadline.remainingTime()));
}

// Each press after the first waits until the menu opened by the one before is up. With no menu
// open at the start and three presses, the second waits for one open menu and the third for two.
// The last press is not waited for, as it may run a command that closes them.
bool DesktopProgram::Menu(const QString& keys, int ms) {
    const QStringList presses = keys.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const int before = m_desktop.OpenMenus();
    for (int i = 0; i < presses.size(); ++i) {
        if (i > 0 && !QTest::qWaitFor([&] { return m_desktop.OpenMenus() >= before + i; }, ms)) return false;
        Key(presses[i]);
    }
    return true;
}

// Closes the active window and gives the same answer to each window whose title holds question,
// until the process ends or ms is over. The window to be closed must be active at the call, as its
// id is what tells it from a question.
bool DesktopProgram::CloseAnswering(QProcess& program, const QString& question, const QString& answer,
                                    int ms) {
    // The frame's own title may hold the question's words: only another window asks.
    const QString closed = ActiveWindow();
    const auto asking = [&] {
        const QString id = ActiveWindow();
        return !id.isEmpty() && id != closed &&
               Xdotool({QStringLiteral("getwindowname"), id}).contains(question);
    };
    const auto ended = [&] { return program.state() == QProcess::NotRunning; };
    Key(QStringLiteral("alt+F4"));
    QElapsedTimer waited;
    waited.start();
    while (!ended() && waited.elapsed() < ms) {
        // The end is watched together with the question, because the program may close without
        // asking.
        if (!QTest::qWaitFor([&] { return ended() || asking(); }, int(ms - waited.elapsed()))) break;
        if (ended()) break;
        const QString asked = ActiveWindow();
        // The id is noted before the answer goes out, so the wait below can see that window lose
        // its place. Without that wait the same question could be answered twice.
        Key(answer);
        // The next question, or the end, comes once this one has gone.
        (void)QTest::qWaitFor([&] { return ended() || ActiveWindow() != asked; }, int(ms - waited.elapsed()));
    }
    // The time has been spent in the loop, so this only reads the final state.
    return Ends(program, 1);
}

// Blanks separate the presses, and keys held together are joined by a plus: "ctrl+a Return" is two
// presses.
void DesktopProgram::Key(const QString& keys, int delayMs) {
    QStringList args = {QStringLiteral("key"), QStringLiteral("--delay"), QString::number(delayMs)};
    args << keys.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    Xdotool(args);
}

void DesktopProgram::Type(const QString& text, int delayMs) {
    // When MapCharacters reports true, typing waits for the program to come to rest first.
    if (m_desktop.MapCharacters(text)) WaitForStill();
    // The double hyphen ends xdotool's options, so text that starts with a hyphen is still typed.
    Xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QString::number(delayMs),
             QStringLiteral("--"), text});
}

// Types plain text and presses the keys named in braces. In "ab{Return}c" the token spans
// positions 2 to 9: "ab" is typed, Return pressed, at moves to 10 and "c" is typed at the end.
// "{pause}" waits instead of pressing a key, and braces that do not fit the pattern are typed as
// they stand.
void DesktopProgram::TypeKeys(const QString& keys, int delayMs) {
    static const QRegularExpression token(QStringLiteral("\\{([\\w+]+)\\}"));
    qsizetype at = 0;
    auto typeUpTo = [&](qsizetype end) {
        if (end > at) Type(keys.mid(at, end - at), delayMs);
    };
    for (const QRegularExpressionMatch& m : token.globalMatch(keys)) {
        typeUpTo(m.capturedStart());
        if (m.captured(1) == QLatin1String("pause")) {
            QTest::qWait(800); // the user's pause itself
            WaitForStill();
        } else
            Key(m.captured(1));
        at = m.capturedEnd();
    }
    typeUpTo(keys.size());
}

// The position counts from the window's own top left corner, not the screen's.
void DesktopProgram::Click(const QString& window, int x, int y) {
    Xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(x),
             QString::number(y), QStringLiteral("click"), QStringLiteral("1")});
}

// Moves in small steps with the button held, since programs commonly start a drag only after
// seeing the pointer travel. steps must be at least 1, or the button is released where it was
// pressed.
void DesktopProgram::Drag(const QString& window, const QPoint& from, const QPoint& to, int steps) {
    const auto moveTo = [&](const QPoint& p) {
        Xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(p.x()),
                 QString::number(p.y())});
        QTest::qWait(30);
    };
    moveTo(from);
    Xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    // Multiplying before dividing makes the last step land exactly on the target. From x 0 to 100
    // in 4 steps the pointer stops at 25, 50, 75 and 100.
    for (int step = 1; step <= steps; ++step)
        moveTo(from + (to - from) * step / steps);
    Xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
}

// Gives the X window that holds the primary selection, or 0 when there is no owner or no
// connection.
quint32 DesktopProgram::PrimaryOwner() const {
    XConnection x(m_desktop.Display());
    if (!x.ok()) return 0;
    xcb_get_selection_owner_reply_t* r =
        xcb_get_selection_owner_reply(x.c, xcb_get_selection_owner(x.c, XCB_ATOM_PRIMARY), nullptr);
    const quint32 owner = r ? r->owner : 0;
    // xcb replies are allocated with malloc and belong to the caller, so they are released with
    // free, here and below.
    free(r);
    return owner;
}

QString DesktopProgram::PrimaryText(int ms) const {
    return selectionText("PRIMARY", ms);
}

QString DesktopProgram::ClipboardText(int ms) const {
    return selectionText("CLIPBOARD", ms);
}

// Asks the selection's owner for UTF-8 text as any X client would: the owner writes it to a
// property on our window and sends a notice. The result is empty on refusal, on timeout and when
// the answer has another type, so an empty string does not prove an empty selection.
QString DesktopProgram::selectionText(const char* selection, int ms) const {
    XConnection x(m_desktop.Display());
    if (!x.ok()) return {};
    const xcb_window_t window = xcb_generate_id(x.c);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x.c)).data;
    // The window is never mapped; it exists to receive the answer, as a selection request must
    // name one.
    xcb_create_window(x.c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, screen->root_visual, 0, nullptr);
    const xcb_atom_t utf8 = x.atom("UTF8_STRING"), into = x.atom("WEBRIX_TEST_PRIMARY");
    xcb_convert_selection(x.c, window, x.atom(selection), utf8, into, XCB_CURRENT_TIME);
    // xcb buffers requests, so without the flush the owner might not be asked before polling
    // begins.
    xcb_flush(x.c);
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < ms) {
        xcb_generic_event_t* e = xcb_poll_for_event(x.c);
        if (!e) {
            // Waits through the event loop, so this process goes on handling its own events
            // meanwhile.
            QTest::qWait(10);
            continue;
        }
        // The top bit marks an event sent by another client, as a selection notice is, and has to
        // be masked off before comparing.
        const bool answered = (e->response_type & 0x7f) == XCB_SELECTION_NOTIFY;
        // Read before the event is freed.
        const xcb_atom_t property =
            answered ? reinterpret_cast<xcb_selection_notify_event_t*>(e)->property : 0;
        free(e);
        if (!answered) continue;
        if (property == XCB_NONE) return {};
        // Reads and deletes the property in one request. The length counts 32-bit units, so 1 <<
        // 26 allows 256 MB.
        xcb_get_property_reply_t* r = xcb_get_property_reply(
            x.c, xcb_get_property(x.c, 1, window, into, XCB_GET_PROPERTY_TYPE_ANY, 0, 1u << 26), nullptr);
        QString text;
        if (r && r->type == utf8)
            text = QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(r)),
                                     xcb_get_property_value_length(r));
        free(r);
        return text;
    }
    return {};
}

namespace {

// Where window stands on the screen with the window manager's frame around it, and the height of the
// frame's top (its title bar); a null rectangle when it cannot be read.
QRect framedArea(const QString& display, const QString& window, int* top) {
    XConnection x(display);
    bool isNumber = false;
    // A failed xdotool search gives an empty id, which is not a number and ends here as a null
    // rectangle.
    const xcb_window_t id = window.toUInt(&isNumber);
    if (!x.ok() || !isNumber) return {};
    xcb_get_geometry_reply_t* size = xcb_get_geometry_reply(x.c, xcb_get_geometry(x.c, id), nullptr);
    // A framed window's own position is relative to the frame, so its origin is translated to the
    // root window.
    xcb_translate_coordinates_reply_t* at =
        xcb_translate_coordinates_reply(x.c, xcb_translate_coordinates(x.c, id, x.root(), 0, 0), nullptr);
    xcb_get_property_reply_t* extents = xcb_get_property_reply(
        x.c, xcb_get_property(x.c, 0, id, x.atom("_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 0, 4), nullptr);
    QRect area;
    // Four 32-bit values make 16 bytes; a window without a complete set of extents gives a null
    // rectangle.
    if (size && at && extents && xcb_get_property_value_length(extents) == 16) {
        // left, right, top, bottom
        const auto* e = static_cast<const quint32*>(xcb_get_property_value(extents));
        // A client at 104,130 of 800x600 with extents 4, 4, 26, 4 gives 100,104 and 808x630, with
        // a top of 26.
        area = QRect(at->dst_x - int(e[0]), at->dst_y - int(e[2]), size->width + int(e[0] + e[1]),
                     size->height + int(e[2] + e[3]));
        *top = int(e[2]);
    }
    free(size);
    free(at);
    free(extents);
    return area;
}

} // namespace

// The strip covers the full framed width, side borders included, with the height of the frame's
// top.
QRect DesktopProgram::TitleBar(const QString& window) const {
    int top = 0;
    const QRect area = framedArea(m_desktop.Display(), window, &top);
    return area.isNull() ? QRect() : QRect(area.x(), area.y(), area.width(), top);
}

QRect DesktopProgram::FramedArea(const QString& window) const {
    int top = 0;
    return framedArea(m_desktop.Display(), window, &top);
}

// An empty window id takes the whole screen. The picture is null when xwd fails or takes too long.
QImage DesktopProgram::Grab(const QString& window) const {
    QProcess xwd;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // xwd has to look at the test's desktop, not at the display the tests themselves were started
    // on.
    env.insert(QStringLiteral("DISPLAY"), m_desktop.Display());
    xwd.setProcessEnvironment(env);
    xwd.start(QStringLiteral("xwd"),
              window.isEmpty() ? QStringList{QStringLiteral("-silent"), QStringLiteral("-root")}
                               : QStringList{QStringLiteral("-silent"), QStringLiteral("-id"), window});
    if (!xwd.waitForFinished(kDesktopWaitMs) || xwd.exitCode() != 0) return {};
    return ReadXwd(xwd.readAllStandardOutput());
}

// A picture counts as settled when two grabs ms apart are equal and the processes were asleep
// before each of them. Equal pictures alone could come from a program still working towards its
// next paint. At the timeout the last grab is returned, settled or not, so callers cannot tell the
// two apart by the result.
QImage DesktopProgram::GrabSettled(const QString& window, int ms, int timeoutMs) const {
    QElapsedTimer waited;
    waited.start();
    bool wasStill = still();
    QImage last = Grab(window);
    while (waited.elapsed() < timeoutMs) {
        QTest::qWait(ms);
        const bool isStill = still();
        QImage now = Grab(window);
        if (wasStill && isStill && !now.isNull() && now == last) return now;
        last = std::move(now);
        wasStill = isStill;
    }
    return last;
}

// The desktop's processes count too, since a picture may still change while the window manager is
// at work.
bool DesktopProgram::still() const {
    QList<qint64> processes = m_desktop.Processes();
    processes << m_program;
    return Asleep(processes);
}

bool DesktopProgram::WaitForStill(int ms) const {
    return QTest::qWaitFor(
        [&] {
            if (!still()) return false;
            // A process also sleeps briefly between two pieces of work, so one quiet look is not
            // enough; it has to be quiet again 50 ms later.
            QTest::qWait(50);
            return still();
        },
        ms);
}

// Finds the runs of pure white down column x that are at least minHeight tall, as first and last
// row, both inclusive. With rows 3 to 7 white, the run closes at y 8 with a height of 5 and is
// given as 3 and 7. x must lie within the picture.
QList<QPair<int, int>> WhiteRuns(const QImage& picture, int x, int minHeight) {
    QList<QPair<int, int>> runs;
    int top = -1;
    // Goes one row past the bottom, where white is false without reading a pixel, so a run that
    // touches the edge is closed as well.
    for (int y = 0; y <= picture.height(); ++y) {
        const bool white = y < picture.height() && picture.pixel(x, y) == qRgb(255, 255, 255);
        if (white && top < 0) top = y;
        if (!white && top >= 0) {
            if (y - top >= minHeight) runs.append({top, y - 1});
            top = -1;
        }
    }
    return runs;
}

// Gives the share of differing pixels from 0 to 1: 5 of them in a 10x10 area make 0.05. A null
// area means the whole picture. Pictures of different sizes, or null ones, count as wholly
// different, while an area outside the picture gives 0.
double DifferingShare(const QImage& a, const QImage& b, const QRect& area, int shade) {
    if (a.size() != b.size() || a.isNull()) return 1.0;
    const QRect r = area.isNull() ? a.rect() : area.intersected(a.rect());
    if (r.isEmpty()) return 0.0;
    qint64 differing = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (!sameShade(a.pixel(x, y), b.pixel(x, y), shade)) ++differing;
    return double(differing) / (double(r.width()) * r.height());
}

// Grows one rectangle around each differing pixel, so it may also cover equal pixels in between.
// Equal pictures give a null rectangle; for different sizes it is the union of both.
QRect DifferingArea(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return a.rect().united(b.rect());
    QRect area;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) area |= QRect(x, y, 1, 1);
    return area;
}

// Decodes a dump of 24 or 32 bits a pixel into an RGB image; other depths, formats and versions
// give a null image, as does data that ends too early.
QImage ReadXwd(const QByteArray& data) {
    // The header is 25 big-endian 32-bit fields; the window's name follows up to header_size, then the
    // colour table (12 bytes an entry), then the pixels, rows bytes_per_line apart.
    constexpr int kFields = 25;
    if (data.size() < kFields * 4) return {};
    // Fields are numbered from 0, each 4 bytes, and big-endian whatever order the pixels have.
    auto field = [&](int i) { return qFromBigEndian<quint32>(data.constData() + 4 * i); };
    const quint32 headerSize = field(0), version = field(1), format = field(2), width = field(4),
                  height = field(5), byteOrder = field(7), bitsPerPixel = field(11), bytesPerLine = field(12),
                  redMask = field(14), greenMask = field(15), blueMask = field(16), colours = field(19);
    constexpr quint32 kZPixmap = 2;
    if (version != 7 || format != kZPixmap || (bitsPerPixel != 32 && bitsPerPixel != 24)) return {};
    // Reckoned in 64 bits, so that adding the colour table to the header size does not wrap at 32.
    const qint64 start = qint64(headerSize) + qint64(colours) * 12;
    if (start + qint64(bytesPerLine) * height > data.size() || width == 0 || height == 0) return {};
    // Counts the zero bits below a colour mask: 0xff0000 gives 16. The test for a zero mask keeps
    // the loop from running forever.
    auto shiftOf = [](quint32 mask) {
        int s = 0;
        while (mask && !(mask & 1u)) {
            mask >>= 1;
            ++s;
        }
        return s;
    };
    const int rs = shiftOf(redMask), gs = shiftOf(greenMask), bs = shiftOf(blueMask);
    const int bytes = int(bitsPerPixel / 8);
    QImage image(int(width), int(height), QImage::Format_RGB32);
    const auto* pixels = reinterpret_cast<const uchar*>(data.constData() + start);
    for (quint32 y = 0; y < height; ++y) {
        const uchar* row = pixels + qint64(y) * bytesPerLine;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(int(y)));
        for (quint32 x = 0; x < width; ++x) {
            const uchar* p = row + qint64(x) * bytes;
            quint32 v = 0;
            // Puts the pixel's bytes together in the order the header names. With byte order 0 the
            // bytes 30 20 10 (hex) become 0x102030, and a red mask of 0xff0000 then gives 0x10.
            for (int i = 0; i < bytes; ++i)
                v |= quint32(p[i]) << (byteOrder == 0 ? 8 * i : 8 * (bytes - 1 - i));
            out[x] = qRgb(int((v & redMask) >> rs), int((v & greenMask) >> gs), int((v & blueMask) >> bs));
        }
    }
    return image;
}

} // namespace testenv
