// The built program as a user starts it: a fresh process of build/webrix on the X display, with folders
// of its own (settings, data, runtime, temporary files), its frame found and watched through the X
// server (XWatch) until its start-up drawing is over; pages handed to it by a second start; its memory
// read from /proc. Geany, the lightest of the editors a web developer would pick instead, runs the same
// way beside it: its configuration folder (-c) and the desktop folders it writes to (recent files,
// caches) are the run's own, so the user's settings are neither read nor changed.
#pragma once

#include "XWatch.h"

#include <QProcess>
#include <QTemporaryDir>

#include <optional>

namespace bench {

// What a benchmark of the real program works with: its runs (--runs N, 5 when not given), the built
// program and its peer (bench/peer_window) beside the benchmark; none (with why on the standard error)
// when one is not built or there is no desktop to run them on.
struct Programs {
    int runs = 5;
    QString binary, peer;
};
std::optional<Programs> ProgramsFor(const QStringList& args, const char* benchmark);

// Geany as installed (Debian's package, which `scripts/install-deps --bench` installs); empty, after saying
// so on the standard error once, when it is not there: its columns then show "-".
QString GeanyBinary();

// A field of /proc/PID/status in kB (VmRSS:, VmHWM:), -1 when it cannot be read.
qint64 StatusKb(qint64 pid, const char* field);

class RealProgram {
public:
    enum class Editor { Webrix, Geany };
    explicit RealProgram(QString binary, Editor editor = Editor::Webrix)
        : m_binary(std::move(binary)), m_editor(editor) {}
    // The program a benchmark times: the one its arguments name after --binary, else the build's, beside
    // the benchmarks' folder; empty, after saying so, when it is not there.
    static QString FromArguments(const QStringList& args);
    ~RealProgram() { Kill(); }
    RealProgram(const RealProgram&) = delete;
    RealProgram& operator=(const RealProgram&) = delete;

    // What the window's title starts or ends with ("Webrix", "Geany").
    QString Title() const;
    // The arguments the program is started with for files (Geany's own configuration folder first).
    QStringList Arguments(const QStringList& files) const;
    // Starts the program with args, waits for its frame, makes it the active window, watches it and waits
    // until nothing has been drawn for quietMs; false (with why) when it did not come up.
    bool Start(XWatch& x, const QStringList& args, QString* why, int quietMs = 700);
    // Starts the program with file (as a file manager starts it) and waits until the window has settled
    // with the page named in its title; the ms from the start to the drawing that showed the page, -1
    // (with why) when it did not show.
    double StartWithPage(XWatch& x, const QString& file, QString* why);
    qint64 Pid() const { return m_process.processId(); }
    // The environment the program starts with: the display's, with its folders (made here) its own.
    QProcessEnvironment Environment() const;
    // Starts the program a second time with file, which hands it to the running program; the moment of
    // that start (monotonic ns), 0 when it did not start.
    qint64 HandOff(const QString& file);
    // Hands file to the program (HandOff) and waits until the window has settled with the page named in
    // its title (XWatch::UntilSettled); the ms from the hand-off to the drawing that showed the page, -1
    // (with why) when it did not show within ten minutes.
    double ShowPage(XWatch& x, const QString& file, QString* why);
    // A field of the program's /proc/PID/status in kB (VmRSS:, VmHWM:), -1 when it cannot be read.
    qint64 StatusKb(const char* field) const { return bench::StatusKb(Pid(), field); }
    // Ends the process at once (what it would ask on closing is not what is measured).
    void Kill();

private:
    // Starts the program with args, waits for its frame, makes it the active window and watches it.
    bool launch(XWatch& x, const QStringList& args, QString* why);
    // Waits until the window has settled with file named in its title: the ms from `from` (monotonic ns)
    // to the drawing that showed it, -1 (with why) when it did not show within ten minutes.
    double pageShown(XWatch& x, const QString& file, qint64 from, QString* why);
    // The path of the program's channel once it listens (empty when it does not within a minute).
    QString Channel() const;

    QString m_binary;
    Editor m_editor;
    QProcess m_process;
    QTemporaryDir m_root;
    QProcess m_second;
};

} // namespace bench
