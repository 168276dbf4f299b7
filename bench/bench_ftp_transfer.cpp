// Upload and download of a large file to the loopback FTP test server, through the FTP control and
// through the curl program on the same server; prints the best of a few runs of each and the
// control's time as a multiple of curl's (goal: at most 1.2).
//
//   bench_ftp_transfer [megabytes (default 200)] [runs (default 5)]
#include "platform/FtpXCtl.h"
#include "support/FtpServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

bool writeFile(const QString& path, qint64 megabytes) {
    QByteArray block(1024 * 1024, Qt::Uninitialized);
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    for (qint64 i = 0; i < megabytes; ++i) {
        block[0] = static_cast<char>(i); // no two blocks alike
        if (file.write(block) != block.size()) return false;
    }
    return true;
}

// Runs start and waits for the control's Done; the elapsed milliseconds, or -1 on a failure.
double timeOperation(vb::FtpXCtl& ftp, const std::function<void()>& start) {
    QEventLoop loop;
    qint16 error = 0;
    QString text;
    ftp.Done = [&](int, qint16 code, const QString& why) {
        error = code;
        text = why;
        loop.quit();
    };
    QElapsedTimer clock;
    clock.start();
    start();
    loop.exec();
    const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    if (error) {
        std::fprintf(stderr, "control failed: %s\n", qPrintable(text));
        return -1;
    }
    return ms;
}

double timeCurl(const QStringList& args) {
    QElapsedTimer clock;
    clock.start();
    const int rc = QProcess::execute(QStringLiteral("curl"), args);
    const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    if (rc != 0) {
        std::fprintf(stderr, "curl %s failed (%d)\n", qPrintable(args.join(' ')), rc);
        return -1;
    }
    return ms;
}

void report(const char* what, double control, double curl) {
    std::printf("%-9s control %9.1f ms   curl %9.1f ms   ratio %.2f  (goal <= 1.20)\n", what, control, curl,
                curl > 0 ? control / curl : 0.0);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const qint64 megabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 200;
    const int runs = argc > 2 ? QByteArray(argv[2]).toInt() : 5;

    QTemporaryDir work;
    testftp::FtpServer server({}, work.path());
    if (!server.Start()) {
        std::fprintf(stderr, "%s\n", qPrintable(server.Error()));
        return 1;
    }
    const QString local = work.path() + QStringLiteral("/local.bin");
    if (!writeFile(local, megabytes)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(local));
        return 1;
    }
    const QString base =
        QStringLiteral("ftp://%1:%2@127.0.0.1:%3/")
            .arg(QLatin1String(testftp::FtpServer::kUser), QLatin1String(testftp::FtpServer::kPassword))
            .arg(server.Port());

    vb::FtpXCtl ftp;
    ftp.NotifyLevel = 0;
    ftp.Host = QStringLiteral("127.0.0.1");
    ftp.Port = server.Port();
    ftp.User = testftp::FtpServer::kUser;
    ftp.Password = testftp::FtpServer::kPassword;
    if (timeOperation(ftp, [&] { ftp.Connect(); }) < 0) return 1;

    double bestPut = -1, bestGet = -1, bestCurlPut = -1, bestCurlGet = -1;
    auto keepBest = [](double& best, double ms) { best = best < 0 || (ms >= 0 && ms < best) ? ms : best; };
    for (int run = 0; run < runs; ++run) {
        keepBest(bestPut, timeOperation(ftp, [&] {
                     ftp.SourceFile = local;
                     ftp.TargetFile = QStringLiteral("control.bin");
                     ftp.PutFile();
                 }));
        keepBest(bestCurlPut, timeCurl({"-sS", "-T", local, base + "curl.bin"}));
        QFile::remove(server.Path("curl.bin"));
        keepBest(bestGet, timeOperation(ftp, [&] {
                     ftp.SourceFile = QStringLiteral("control.bin");
                     ftp.TargetFile = work.path() + QStringLiteral("/back.bin");
                     ftp.GetFile();
                 }));
        QFile::remove(work.path() + QStringLiteral("/back.bin"));
        keepBest(bestCurlGet, timeCurl({"-sS", "-o", work.path() + "/curl-back.bin", base + "control.bin"}));
        QFile::remove(work.path() + QStringLiteral("/curl-back.bin"));
        QFile::remove(server.Path("control.bin"));
    }
    std::printf("%lld MB over loopback FTP, best of %d runs\n", static_cast<long long>(megabytes), runs);
    report("upload", bestPut, bestCurlPut);
    report("download", bestGet, bestCurlGet);
    return 0;
}
