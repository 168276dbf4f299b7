/*
 * Runs an editor as a separate process in a temporary folder and times how long a page takes to
 * appear in its window. Start, StartWithPage and ShowPage share two steps: launch brings the
 * process and its frame up, and pageShown waits for the page's name in the title. Times start from
 * a clock reading taken before a process is started, so process start-up is part of them. HandOff
 * and ShowPage need a launched program, since the second copy borrows the first one's environment.
 */
#include "RealProgram.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <cstdio>
#include <cstring>

namespace bench {

// The search must land past position 0, which is the benchmark's own name. A trailing --binary
// with nothing after it counts as not given, and the path is then built from the benchmark's
// folder: one in build/bench gives build/bench/../webrix.
QString RealProgram::FromArguments(const QStringList& args) {
    const qsizetype at = args.indexOf(QStringLiteral("--binary"));
    const QString binary = at > 0 && at + 1 < args.size()
                               ? args[at + 1]
                               : QFileInfo(QCoreApplication::applicationFilePath()).absolutePath() +
                                     QStringLiteral("/../webrix");
    if (QFileInfo(binary).isExecutable()) return binary;
    std::fprintf(stderr, "not built: %s\n", qPrintable(binary));
    return {};
}

std::optional<Programs> ProgramsFor(const QStringList& args, const char* benchmark) {
    // Each row shows as it is measured, and stays there when a long run is stopped.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    Programs p;
    const int runsAt = int(args.indexOf(QStringLiteral("--runs")));
    // toInt gives 0 for text that is not a number, and max lifts 0 and negatives to 1: "--runs x"
    // measures once, while leaving the option out keeps 5.
    if (runsAt > 0 && runsAt + 1 < args.size()) p.runs = std::max(1, args[runsAt + 1].toInt());
    p.binary = RealProgram::FromArguments(args);
    if (p.binary.isEmpty()) return std::nullopt;
    p.peer =
        QFileInfo(QCoreApplication::applicationFilePath()).absolutePath() + QStringLiteral("/peer_window");
    if (!QFileInfo(p.peer).isExecutable()) {
        std::fprintf(stderr, "not built: %s\n", qPrintable(p.peer));
        return std::nullopt;
    }
    if (!OnDesktop(benchmark)) return std::nullopt;
    return p;
}

QString GeanyBinary() {
    // A static's initialiser runs once, so the search and its message happen on the first call and
    // later calls return the stored path, also when it is empty.
    static const QString found = [] {
        const QString path = QStandardPaths::findExecutable(QStringLiteral("geany"));
        if (path.isEmpty())
            std::fprintf(stderr,
                         "Geany is not installed (scripts/install-deps --bench): its columns show -\n");
        return path;
    }();
    return found;
}

// For "VmRSS:\t   12345 kB" and the field "VmRSS:", what follows the field is trimmed to "12345
// kB" and cut at the space, giving 12345. Pass the colon with the name: left in the value, it
// would make the conversion give 0.
qint64 StatusKb(qint64 pid, const char* field) {
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ')[0].toLongLong();
    return -1;
}

QString RealProgram::Title() const {
    return m_editor == Editor::Geany ? QStringLiteral("Geany") : QStringLiteral("Webrix");
}

QStringList RealProgram::Arguments(const QStringList& files) const {
    if (m_editor == Editor::Webrix) return files;
    return QStringList{QStringLiteral("-c"), m_root.path() + QStringLiteral("/geany")} + files;
}

bool RealProgram::Start(XWatch& x, const QStringList& args, QString* why, int quietMs) {
    if (!launch(x, args, why)) return false;
    x.UntilQuiet(quietMs, 60000);
    return true;
}

// The clock is read before launch, so the result also covers the waits for the channel and the
// frame.
double RealProgram::StartWithPage(XWatch& x, const QString& file, QString* why) {
    const qint64 started = MonotonicNs();
    if (!launch(x, {file}, why)) return -1;
    return pageShown(x, file, started, why);
}

// The title is searched for the file's name without its folder. A name the title already contains,
// say "a.htm" while "aa.htm" is open, would match before the new page shows, so pages timed one
// after another need distinct names. Both moments are in nanoseconds of the same clock;
// 2,500,000,000 between them gives 2500 ms.
double RealProgram::pageShown(XWatch& x, const QString& file, qint64 from, QString* why) {
    const QString name = QFileInfo(file).fileName();
    const qint64 drawn = x.UntilSettled(
        Pid(), [&] { return x.Title().contains(name); }, 600000);
    if (!drawn) {
        if (why) *why = QStringLiteral("the page was not shown within ten minutes");
        return -1;
    }
    return double(drawn - from) / 1e6;
}

// Besides building the list it creates the folders, and it can be called again without harm.
// Access is cut down to the owner because the desktop's rules require that of a runtime folder.
QProcessEnvironment RealProgram::Environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* sub : {"config", "data", "state", "temp", "runtime", "cache"}) {
        const QString path = m_root.path() + QLatin1Char('/') + QLatin1String(sub);
        QDir().mkpath(path);
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // Keeps the window on the X server, where XWatch looks for it, even when the desktop session
    // runs on Wayland.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_root.path() + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_root.path() + QStringLiteral("/data"));
    // Recovery copies and logs too: a run ended by a kill leaves its unsaved page's copy there, which
    // the user's own next start (or the next run) would otherwise be offered.
    env.insert(QStringLiteral("XDG_STATE_HOME"), m_root.path() + QStringLiteral("/state"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_root.path() + QStringLiteral("/runtime"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), m_root.path() + QStringLiteral("/cache"));
    env.insert(QStringLiteral("TEMP"), m_root.path() + QStringLiteral("/temp"));
    // Values inherited from the user's session would otherwise reach the program beside the
    // folders set above.
    env.remove(QStringLiteral("WEBRIX_HOME"));
    env.remove(QStringLiteral("TMPDIR"));
    return env;
}

// Failures go through fail, which also kills the process, so a false return leaves nothing
// running. The watcher and the temporary folder are checked before anything is started.
bool RealProgram::launch(XWatch& x, const QStringList& args, QString* why) {
    auto fail = [&](const QString& text) {
        if (why) *why = text;
        Kill();
        return false;
    };
    if (!x.Ok()) return fail(x.Error());
    if (!m_root.isValid()) return fail(QStringLiteral("no temporary folder"));
    m_process.setProcessEnvironment(Environment());
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.setStandardErrorFile(QProcess::nullDevice());
    m_process.start(m_binary, Arguments(args));
    if (!m_process.waitForStarted(10000)) return fail(QStringLiteral("%1 did not start").arg(m_binary));
    // The frame is up once its channel listens (the splash is gone by then); Geany listens before its
    // window shows.
    if (m_editor == Editor::Webrix && Channel().isEmpty())
        return fail(QStringLiteral("%1 opened no channel").arg(m_binary));
    const unsigned long frame = x.WindowOf(Pid(), Title(), 60000);
    if (!frame) return fail(QStringLiteral("no frame of %1 showed").arg(m_binary));
    x.Watch(frame);
    x.Activate(frame);
    return true;
}

QString RealProgram::Channel() const {
    // The channel is the socket in the program's runtime folder (a lock file lies beside it).
    const QString folder = m_root.path() + QStringLiteral("/runtime/webrix");
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 60000 && m_process.state() == QProcess::Running) {
        // Sockets are listed under QDir::System; with Files alone the channel would not be found.
        // A folder that does not exist yet gives an empty list, and the search is repeated after a
        // short sleep.
        for (const QString& name : QDir(folder).entryList(QDir::System | QDir::Files))
            if (!name.endsWith(QLatin1String(".lock"))) return folder + QLatin1Char('/') + name;
        QThread::msleep(20);
    }
    return {};
}

// The environment is the first copy's, so both look in the same runtime folder and the second
// finds the channel there. The moment is read before the start, which makes 0 free to mean
// failure.
qint64 RealProgram::HandOff(const QString& file) {
    // A second start of the program with the page, as a file manager starts it: it hands the page to the
    // running copy and ends.
    m_second.setProcessEnvironment(m_process.processEnvironment());
    m_second.setStandardOutputFile(QProcess::nullDevice());
    m_second.setStandardErrorFile(QProcess::nullDevice());
    const qint64 sent = MonotonicNs();
    m_second.start(m_binary, Arguments({file}));
    return m_second.waitForStarted(10000) ? sent : 0;
}

double RealProgram::ShowPage(XWatch& x, const QString& file, QString* why) {
    const qint64 sent = HandOff(file);
    if (!sent) {
        if (why) *why = QStringLiteral("the program's channel did not take the page");
        return -1;
    }
    return pageShown(x, file, sent, why);
}

// Harmless when nothing was started or when called twice. The destructor calls it before the
// members go, so the processes are ended before the temporary folder is removed.
void RealProgram::Kill() {
    if (m_second.state() != QProcess::NotRunning) {
        m_second.kill();
        m_second.waitForFinished(10000);
    }
    if (m_process.state() == QProcess::NotRunning) return;
    m_process.kill();
    m_process.waitForFinished(10000);
}

} // namespace bench
