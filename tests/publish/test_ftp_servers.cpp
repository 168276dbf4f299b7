// The FTP control against the server programs users publish to (vsftpd and pure-ftpd, started on
// loopback by the test): a folder's listing with its symbolic links taken as what they lead to, files
// fetched and sent byte for byte (50 MiB each way), folders made, files deleted, and a rename whose two
// commands reach the server back to back.
#include "platform/FtpXCtl.h"
#include "publish/mdlRemoteListing.h"
#include "support/FtpDaemon.h"
#include "support/TestEnv.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QtTest>

#include <memory>

#include <sys/stat.h>
#include <sys/time.h>

using testftp::FtpDaemon;
using vb::FtpXCtl;

namespace {

constexpr int kWait = 60000;

// The control's completions, in order.
struct Completions {
    QList<std::tuple<int, qint16, QString>> done;
    QStringList debug;
    void attach(FtpXCtl& c) {
        c.Done = [this](int method, qint16 error, const QString& text) {
            done.append({method, error, text});
        };
        c.Debug = [this](const QString& text) { debug << text; };
    }
    // Waits for the next completion of method; its error code and text.
    std::pair<qint16, QString> next(int method) {
        const qsizetype before = done.size();
        if (!QTest::qWaitFor(
                [&] {
                    for (qsizetype i = before; i < done.size(); ++i)
                        if (std::get<0>(done[i]) == method) return true;
                    return false;
                },
                kWait))
            return {-1, QStringLiteral("no completion")};
        for (qsizetype i = before; i < done.size(); ++i)
            if (std::get<0>(done[i]) == method) return {std::get<1>(done[i]), std::get<2>(done[i])};
        return {-1, QString()};
    }
};

QByteArray randomBytes(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator random(static_cast<quint32>(size));
    random.fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
    return bytes;
}

// What the pane would show of the control's last listing: "folder <name>", "file <name>", and for a
// link " (link to <target>, <where it leads>)" after it.
QStringList shownEntries(const FtpXCtl& ftp) {
    QStringList shown;
    for (int i = 0; i < ftp.ListingCount(); ++i) {
        const auto entry = mdlRemoteListing::EntryOfLine(ftp.ListingLine(i), &ftp);
        if (!entry) continue;
        QString text = (entry->isFolder ? QStringLiteral("folder ") : QStringLiteral("file ")) + entry->name;
        if (entry->isLink) {
            const char* leads[] = {"unknown", "a folder", "a file", "nowhere"};
            text += QStringLiteral(" (link to %1, %2)").arg(entry->linkTarget, leads[int(entry->leads)]);
        }
        shown << text;
    }
    shown.sort();
    return shown;
}

// The file or folder at path given the time it was last changed.
bool dated(const QString& path, const QDateTime& when) {
    const timeval times[2] = {{static_cast<time_t>(when.toSecsSinceEpoch()), 0},
                              {static_cast<time_t>(when.toSecsSinceEpoch()), 0}};
    return ::utimes(QFile::encodeName(path).constData(), times) == 0;
}

} // namespace

class TestFtpServers : public QObject {
    Q_OBJECT

    std::unique_ptr<FtpDaemon> m_server;
    std::unique_ptr<FtpXCtl> m_ftp;
    Completions m_done;

    // The server of the row, started with a site of its own, and the control logged in to it.
    bool connected() {
        QFETCH(int, kind);
        const auto k = static_cast<FtpDaemon::Kind>(kind);
        const QString missing = FtpDaemon::Missing(k);
        if (!missing.isEmpty()) {
            qWarning().noquote() << missing;
            return false;
        }
        m_server = std::make_unique<FtpDaemon>(k, testenv::MakeFolder(FtpDaemon::Name(k)));
        if (!m_server->Start()) {
            qWarning().noquote() << m_server->Error();
            return false;
        }
        m_ftp = std::make_unique<FtpXCtl>();
        m_done = Completions();
        m_done.attach(*m_ftp);
        m_ftp->Host = QStringLiteral("127.0.0.1");
        m_ftp->Port = m_server->Port();
        m_ftp->User = m_server->User();
        m_ftp->Password = m_server->Password();
        m_ftp->Connect();
        const auto [error, text] = m_done.next(FtpXCtl::ftpConnect);
        if (error != 0) qWarning().noquote() << text;
        return error == 0;
    }

    static void addKinds() {
        QTest::addColumn<int>("kind");
        QTest::newRow("vsftpd") << int(FtpDaemon::Kind::Vsftpd);
        QTest::newRow("pure-ftpd") << int(FtpDaemon::Kind::PureFtpd);
    }

private slots:
    void initTestCase() { testenv::Init(); }
    void init() { testenv::ResetCase(); }
    void cleanup() {
        m_ftp.reset();
        m_server.reset();
    }

    // The login folder's listing: files, folders and links as what they lead to (a dangling link a
    // file that leads nowhere), names with blanks and non-ASCII letters whole.
    void listing_data() { addKinds(); }
    void listing() {
        QFETCH(int, kind);
        const auto k = static_cast<FtpDaemon::Kind>(kind);
        if (!FtpDaemon::Missing(k).isEmpty()) QSKIP(qPrintable(FtpDaemon::Missing(k)));
        QVERIFY(connected());
        m_server->Put("default.asp", "<% Response.Write 1 %>");
        m_server->Put("my page.htm", "m");
        m_server->Put("Grüße.htm", "g");
        m_server->Put("releases/1.0/index.htm", "r");
        m_server->MakeFolder("old site");
        QVERIFY(m_server->Link("current", "releases/1.0"));
        QVERIFY(m_server->Link("link.asp", "default.asp"));
        QVERIFY(m_server->Link("dangling.asp", "gone.asp"));
        // Blanks that trimming or a split on blanks would lose; files of other years, whose lines give
        // the year where this year's give the time; a pipe, which is no file a page could be.
        m_server->Put(" lead.asp", "l");
        m_server->Put("two  blanks.htm", "t");
        QVERIFY(dated(m_server->Put("2019.htm", "o"), QDateTime(QDate(2019, 6, 8), QTime(12, 0))));
        QVERIFY(dated(m_server->MakeFolder("archive"), QDateTime(QDate(2001, 2, 14), QTime(10, 22))));
        QCOMPARE(::mkfifo(QFile::encodeName(m_server->Path("pipe")).constData(), 0644), 0);
        m_ftp->ListFolder();
        QCOMPARE(m_done.next(FtpXCtl::ftpListFolder).first, qint16(0));
        QCOMPARE(m_ftp->RemoteFolder, m_server->LoginFolder());
        QCOMPARE(shownEntries(*m_ftp), QStringList({
                                           "file  lead.asp",
                                           "file 2019.htm",
                                           "file Grüße.htm",
                                           "file dangling.asp (link to gone.asp, nowhere)",
                                           "file default.asp",
                                           "file link.asp (link to default.asp, a file)",
                                           "file my page.htm",
                                           "file two  blanks.htm",
                                           "folder archive",
                                           "folder current (link to releases/1.0, a folder)",
                                           "folder old site",
                                           "folder releases",
                                       }));
        // The lines the server sent for them, to tell a mismatch from a server that formats otherwise.
        for (int i = 0; i < m_ftp->ListingCount(); ++i)
            qInfo().noquote() << FtpDaemon::Name(k) << "|" << m_ftp->ListingLine(i);

        // A link to a folder is changed into and listed as the folder it leads to; a link to a file
        // fetches the file.
        m_ftp->ChangeFolder(QStringLiteral("current"));
        QCOMPARE(m_done.next(FtpXCtl::ftpChangeFolder).first, qint16(0));
        m_ftp->ListFolder();
        QCOMPARE(m_done.next(FtpXCtl::ftpListFolder).first, qint16(0));
        QCOMPARE(shownEntries(*m_ftp), QStringList({"file index.htm"}));
        const QString local = testenv::MakeFolder("fetched") + "/link.asp";
        m_ftp->SourceFile =
            m_server->LoginFolder() + (m_server->LoginFolder().endsWith('/') ? "" : "/") + "link.asp";
        m_ftp->TargetFile = local;
        m_ftp->GetFile();
        const auto [error, text] = m_done.next(FtpXCtl::ftpGetFile);
        QCOMPARE(error, qint16(0));
        QCOMPARE(text, QString());
        QCOMPARE(testenv::ReadFile(local), QByteArray("<% Response.Write 1 %>"));
    }

    // Fetched, changed, sent back and sent new, byte for byte; a folder made; a file deleted; 50 MiB
    // each way.
    void transfers_data() { addKinds(); }
    void transfers() {
        QFETCH(int, kind);
        const auto k = static_cast<FtpDaemon::Kind>(kind);
        if (!FtpDaemon::Missing(k).isEmpty()) QSKIP(qPrintable(FtpDaemon::Missing(k)));
        QVERIFY(connected());
        const QByteArray page = "<html>\r\n<p>caf\xc3\xa9</p>\r\n</html>\r\n";
        m_server->Put("page.htm", page);
        const QString local = testenv::MakeFolder("local");

        m_ftp->SourceFile = QStringLiteral("page.htm");
        m_ftp->TargetFile = local + "/page.htm";
        m_ftp->GetFile();
        auto [error, text] = m_done.next(FtpXCtl::ftpGetFile);
        QVERIFY2(error == 0, qPrintable(text));
        QCOMPARE(text, QString());
        QCOMPARE(testenv::ReadFile(local + "/page.htm"), page);

        testenv::WriteFile(local + "/page.htm", page + "<p>more</p>\r\n");
        m_ftp->SourceFile = local + "/page.htm";
        m_ftp->TargetFile = QStringLiteral("page.htm");
        m_ftp->PutFile();
        std::tie(error, text) = m_done.next(FtpXCtl::ftpPutFile);
        QVERIFY2(error == 0, qPrintable(text));
        QCOMPARE(text, QString());
        QCOMPARE(testenv::ReadFile(m_server->Path("page.htm")), page + "<p>more</p>\r\n");

        const QByteArray big = randomBytes(50 * 1024 * 1024);
        testenv::WriteFile(local + "/big.bin", big);
        m_ftp->SourceFile = local + "/big.bin";
        m_ftp->TargetFile = QStringLiteral("new/big.bin");
        m_ftp->QuoteCommand = QStringLiteral("MKD new");
        m_ftp->Quote();
        std::tie(error, text) = m_done.next(FtpXCtl::ftpQuote);
        QVERIFY2(error == 0, qPrintable(text));
        QVERIFY(QFileInfo(m_server->Path("new")).isDir());
        m_ftp->PutFile();
        std::tie(error, text) = m_done.next(FtpXCtl::ftpPutFile);
        QVERIFY2(error == 0, qPrintable(text));
        QCOMPARE(text, QString());
        QVERIFY(testenv::ReadFile(m_server->Path("new/big.bin")) == big);
        m_ftp->SourceFile = QStringLiteral("new/big.bin");
        m_ftp->TargetFile = local + "/big copy.bin";
        m_ftp->GetFile();
        std::tie(error, text) = m_done.next(FtpXCtl::ftpGetFile);
        QVERIFY2(error == 0, qPrintable(text));
        QCOMPARE(text, QString());
        QVERIFY(testenv::ReadFile(local + "/big copy.bin") == big);

        m_ftp->TargetFile = QStringLiteral("new/big.bin");
        m_ftp->DeleteFile();
        std::tie(error, text) = m_done.next(FtpXCtl::ftpDeleteFile);
        QVERIFY2(error == 0, qPrintable(text));
        QVERIFY(!QFileInfo::exists(m_server->Path("new/big.bin")));
    }

    // A rename through raw commands: RNFR and RNTO reach the server one right after the other, with no
    // change of folder between them, and the file has its new name.
    void renameBackToBack_data() { addKinds(); }
    void renameBackToBack() {
        QFETCH(int, kind);
        const auto k = static_cast<FtpDaemon::Kind>(kind);
        if (!FtpDaemon::Missing(k).isEmpty()) QSKIP(qPrintable(FtpDaemon::Missing(k)));
        QVERIFY(connected());
        m_server->Put("www/old.htm", "o");
        m_ftp->ChangeFolder(QStringLiteral("www"));
        QCOMPARE(m_done.next(FtpXCtl::ftpChangeFolder).first, qint16(0));
        m_done.debug.clear();
        for (const char* command : {"RNFR old.htm", "RNTO new.htm"}) {
            m_ftp->QuoteCommand = QString::fromLatin1(command);
            m_ftp->Quote();
            const auto [error, text] = m_done.next(FtpXCtl::ftpQuote);
            QVERIFY2(error == 0, qPrintable(text));
        }
        QStringList sent;
        for (const QString& line : std::as_const(m_done.debug))
            if (line.startsWith("> ")) sent << line.trimmed().mid(2);
        const qsizetype from = sent.indexOf("RNFR old.htm");
        QVERIFY2(from >= 0 && sent.value(from + 1) == "RNTO new.htm", qPrintable(sent.join(" | ")));
        QVERIFY(QFileInfo::exists(m_server->Path("www/new.htm")));
        QVERIFY(!QFileInfo::exists(m_server->Path("www/old.htm")));
    }
};

QTEST_MAIN(TestFtpServers)
#include "test_ftp_servers.moc"
