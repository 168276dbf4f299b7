// What a user waits for when publishing: a 50 MB file sent and fetched, in passive and in active
// mode, and 500 small files sent and fetched on one login, each by a fresh process through the FTP
// control beside the same transfer by a fresh curl process on the same loopback server, run in turn.
// Prints the median of the runs of each with the lowest and the highest, the ratio and its goal, and the
// machine's load.
//
//   bench_ftp_transfer [--runs N (default 5)] [--megabytes M (default 50)] [--files F (default 500)]
//
// The control's side runs this program again with --child; that process logs in, transfers and
// ends. Its figure is the time from Connect to the last transfer's end, the first in a fresh
// process with the control made a moment before (as the window that holds it is), which is what a user
// waits for in the editor; curl's is its own transfer time (the sum of
// its transfers' time_total: from the start of each transfer, the first one's login included, to its
// end), not its process's start. The child's whole process (its start-up included, which is the
// program's and not the transfer's) is the last column.
//
// curl's passive data connections on a reused login wait about a second now and then before they open
// (libcurl's own wait, not the server's), so its small files go in active mode, where it does not wait:
// the peer is curl at its best. How many of curl's passive transfers wait so is printed apart.
#include "BenchStats.h"
#include "platform/FtpXCtl.h"
#include "support/FtpServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

namespace {

bool writeFile(const QString& path, qint64 bytes, quint32 seed) {
    QByteArray block(static_cast<qsizetype>(std::min<qint64>(bytes, 1024 * 1024)), Qt::Uninitialized);
    QRandomGenerator(seed).fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    for (qint64 left = bytes, i = 0; left > 0; left -= block.size(), ++i) {
        block[0] = static_cast<char>(i); // no two blocks alike
        if (file.write(block.constData(), std::min<qint64>(left, block.size())) < 0) return false;
    }
    return true;
}

// ---- the child: one login, then the transfers, then the end of the process

int child(const QStringList& args) {
    // --child put|get PORT ACTIVE LOCAL REMOTE...   (several names: LOCAL is a folder)
    const QString what = args.value(0);
    vb::FtpXCtl ftp;
    ftp.NotifyLevel = 0;
    ftp.Host = QStringLiteral("127.0.0.1");
    ftp.Port = static_cast<quint16>(args.value(1).toUInt());
    ftp.ActiveMode = args.value(2) == QLatin1String("1");
    ftp.User = QString::fromLatin1(testftp::FtpServer::kUser);
    ftp.Password = QString::fromLatin1(testftp::FtpServer::kPassword);
    const QString local = args.value(3);
    const QStringList remote = args.mid(4);
    const bool many = remote.size() > 1;
    int left = static_cast<int>(remote.size()) + 1;
    int failed = 0;
    ftp.Done = [&](int, qint16 error, const QString& text) {
        if (error) {
            std::fprintf(stderr, "control failed: %s\n", qPrintable(text));
            ++failed;
        }
        if (--left == 0 || error) QCoreApplication::exit(failed ? 1 : 0);
    };
    // The program makes its control as the window that holds it opens, well before the user asks for a
    // connection: its worker thread is up by then (on a busy machine a new thread waits milliseconds
    // for its first turn).
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    QElapsedTimer clock;
    clock.start();
    ftp.Connect();
    for (const QString& name : remote) {
        const QString path = many ? local + QLatin1Char('/') + QFileInfo(name).fileName() : local;
        ftp.SourceFile = what == QLatin1String("put") ? path : name;
        ftp.TargetFile = what == QLatin1String("put") ? name : path;
        what == QLatin1String("put") ? ftp.PutFile() : ftp.GetFile();
    }
    const int rc = QCoreApplication::exec();
    std::printf("%.3f\n", static_cast<double>(clock.nsecsElapsed()) / 1e6);
    return rc;
}

// ---- the parent

// How many of curl's transfers took over 0.9 s (its passive wait on a reused login).
int g_curlWaits = 0;

// The whole process's milliseconds, and the figure it printed (if any): the control prints its
// milliseconds, curl each transfer's seconds on a line of its own (summed); -1 on a failure.
std::pair<double, double> timeProcess(const QString& program, const QStringList& args, bool seconds = false) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    p.start(program, args);
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "%s %s failed\n", qPrintable(program), qPrintable(args.join(' ').left(200)));
        return {-1, -1};
    }
    const double whole = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    double told = 0;
    int lines = 0;
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
        bool ok = false;
        const double v = line.trimmed().toDouble(&ok);
        if (!ok) continue;
        told += seconds ? v * 1000 : v;
        ++lines;
        if (seconds && v > 0.9) ++g_curlWaits;
    }
    return {whole, lines ? told : whole};
}

struct Case {
    const char* name;
    double goal;
    std::function<QStringList()> control; // the child's arguments
    std::function<QStringList()> curl;    // curl's arguments
    std::function<void()> reset;          // between runs: the targets removed
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.value(0) == QLatin1String("--child")) return child(args.mid(1));
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // each row as it is measured
    int runs = 5;
    qint64 megabytes = 50;
    int files = 500;
    for (int i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--runs")) runs = args[i + 1].toInt();
        if (args[i] == QLatin1String("--megabytes")) megabytes = args[i + 1].toLongLong();
        if (args[i] == QLatin1String("--files")) files = args[i + 1].toInt();
    }

    QTemporaryDir work;
    testftp::FtpServer server({}, work.path());
    if (!server.Start()) {
        std::fprintf(stderr, "%s\n", qPrintable(server.Error()));
        return 1;
    }
    const QString big = work.path() + QStringLiteral("/big.bin");
    const QString smallOut = work.path() + QStringLiteral("/small-out");
    const QString back = work.path() + QStringLiteral("/back");
    QDir().mkpath(smallOut);
    QDir().mkpath(back);
    QDir().mkpath(server.Path(QStringLiteral("many")));
    if (!writeFile(big, megabytes * 1024 * 1024, 7) ||
        !writeFile(server.Path(QStringLiteral("big.bin")), megabytes * 1024 * 1024, 8)) {
        std::fprintf(stderr, "cannot write the test files\n");
        return 1;
    }
    QStringList names, remoteNames;
    for (int i = 0; i < files; ++i) {
        const QString name = QStringLiteral("page%1.htm").arg(i, 4, 10, QLatin1Char('0'));
        names << name;
        remoteNames << QStringLiteral("many/") + name;
        writeFile(smallOut + QLatin1Char('/') + name, 2048 + i, static_cast<quint32>(i));
        writeFile(server.Path(QStringLiteral("many/") + name), 2048 + i, static_cast<quint32>(i));
    }
    const QString url =
        QStringLiteral("ftp://%1:%2@127.0.0.1:%3/")
            .arg(QLatin1String(testftp::FtpServer::kUser), QLatin1String(testftp::FtpServer::kPassword))
            .arg(server.Port());
    const QString port = QString::number(server.Port());
    const QString self = QCoreApplication::applicationFilePath();
    const QString list = QLatin1Char('{') + names.join(QLatin1Char(',')) + QLatin1Char('}');
    auto removeSent = [&] {
        QFile::remove(server.Path(QStringLiteral("sent.bin")));
        QDir(server.Path(QStringLiteral("in"))).removeRecursively();
        QDir(back).removeRecursively();
        QDir().mkpath(back);
        QDir().mkpath(server.Path(QStringLiteral("in")));
    };
    auto active = [](bool on) {
        return on ? QStringList{QStringLiteral("--ftp-port"), QStringLiteral("-")} : QStringList();
    };
    std::vector<Case> cases;
    for (bool on : {false, true}) {
        const QString mode = on ? QStringLiteral("1") : QStringLiteral("0");
        cases.push_back({on ? "big file up, active" : "big file up, passive", 1.2,
                         [=] { return QStringList{"--child", "put", port, mode, big, "sent.bin"}; },
                         [=] {
                             return active(on) + QStringList{"-sS", "-T", big, url + "sent.bin"};
                         },
                         removeSent});
        cases.push_back(
            {on ? "big file down, active" : "big file down, passive", 1.2,
             [=] { return QStringList{"--child", "get", port, mode, back + "/big.bin", "big.bin"}; },
             [=] {
                 return active(on) + QStringList{"-sS", "-o", back + "/big.bin", url + "big.bin"};
             },
             removeSent});
    }
    // The small files in both modes of the control's, against curl in active mode (see above).
    for (bool on : {false, true}) {
        const QString mode = on ? QStringLiteral("1") : QStringLiteral("0");
        cases.push_back(
            {on ? "small files up, active" : "small files up, passive", 1.5,
             [=] {
                 QStringList a{"--child", "put", port, mode, smallOut};
                 for (const QString& n : names)
                     a << QStringLiteral("in/") + n;
                 return a;
             },
             [=] {
                 return active(true) + QStringList{"-sS", "-T", smallOut + "/" + list, url + "in/"};
             },
             removeSent});
        cases.push_back(
            {on ? "small files down, active" : "small files down, passive", 1.5,
             [=] {
                 QStringList a{"--child", "get", port, mode, back};
                 a += remoteNames;
                 return a;
             },
             [=] {
                 return active(true) + QStringList{"-sS", "-o", back + "/#1", url + "many/" + list};
             },
             removeSent});
    }
    // Each curl prints its transfers' own times.
    for (Case& c : cases)
        c.curl = [inner = c.curl] { return inner() + QStringList{"-w", "%{time_total}\n"}; };

    std::printf(
        "FTP over loopback, fresh processes, median (lowest-highest) of %d runs (big file %lld MB; %d "
        "small files on one login), load %s\n",
        runs, static_cast<long long>(megabytes), files, qPrintable(bench::LoadAverage()));
    std::printf("| %-26s | %-26s | %-26s | %-18s | %-6s | %-26s |\n", "transfer", "control (ms)",
                "curl's own (ms)", "ratio", "goal", "control's process (ms)");
    std::printf("|%s|%s|%s|%s|%s|%s|\n", QByteArray(28, '-').constData(), QByteArray(28, '-').constData(),
                QByteArray(28, '-').constData(), QByteArray(20, '-').constData(),
                QByteArray(8, '-').constData(), QByteArray(28, '-').constData());
    for (const Case& c : cases) {
        std::vector<double> mine, peer, whole, ratios;
        for (int run = 0; run < runs; ++run) {
            c.reset();
            const auto [process, transfer] = timeProcess(self, c.control());
            c.reset();
            const double b = timeProcess(QStringLiteral("curl"), c.curl(), true).second;
            if (process < 0 || b < 0) return 1;
            mine.push_back(transfer);
            whole.push_back(process);
            peer.push_back(b);
            if (b > 0) ratios.push_back(transfer / b);
        }
        const bench::Spread m = bench::SpreadOf(mine), p = bench::SpreadOf(peer), r = bench::SpreadOf(ratios);
        const double ratio = p.median > 0 ? m.median / p.median : 0;
        const QString shown =
            QStringLiteral("%1 (%2-%3)").arg(ratio, 0, 'f', 2).arg(r.low, 0, 'f', 2).arg(r.high, 0, 'f', 2);
        std::printf("| %-26s | %-26s | %-26s | %-18s | <= %-3.1f | %-26s |%s\n", c.name,
                    qPrintable(bench::Show(m, "", 1)), qPrintable(bench::Show(p, "", 1)), qPrintable(shown),
                    c.goal, qPrintable(bench::Show(bench::SpreadOf(whole), "", 0)),
                    ratio > c.goal ? "  MISSED" : "");
    }
    // How often curl's passive small-file transfers wait (not a figure of the table).
    g_curlWaits = 0;
    removeSent();
    timeProcess(QStringLiteral("curl"),
                {"-sS", "-o", back + "/#1", url + "many/" + list, "-w", "%{time_total}\n"}, true);
    std::printf("curl's passive transfers of the %d small files down that waited over 0.9 s: %d\n", files,
                g_curlWaits);
    std::printf("load after: %s\n", qPrintable(bench::LoadAverage()));
    return 0;
}
