// A real FTP server on loopback for the tests and benchmarks: tests/support/ftp_server.py run by
// the system's /usr/bin/python3 (Debian's pyftpdlib), serving a fresh temporary folder to one
// user at a free port, and ended by its process id when the object goes.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace testftp {

struct ServerOptions {
    QString mode = "any";        // data connections accepted: "any", "epsv", "pasv" or "active"
    bool dosListing = false;     // list folders in the DOS format
    qint64 cutAfter = 0;         // > 0: end the session abruptly after this many bytes of a file ...
    bool cutUpload = false;      // ... sent to the client (download), or received from it (upload)
    qint64 loseUploadAfter = 0;  // > 0: keep only this many bytes of an upload, yet report it complete
    qint64 truncateAfter = 0;    // > 0: end a file's data connection after this many bytes of a ...
    bool truncateUpload = false; // ... download (or upload), and answer "226" as for a whole file
    bool noSize = false;         // SIZE refused, as a server that does not implement it
    bool noMlst = false;         // MLST and MLSD refused
    bool noFileListing = false;  // LIST of a file refused (folders are listed)
    bool announceSize = false;   // the reply that starts a download ends "(N bytes)."
    qint64 sizeOff = 0;          // SIZE answers this many bytes more than the file holds (< 0: less)
    qint64 throttle = 0;         // > 0: bytes a second on data connections
    bool tls = false;            // explicit FTPS with a self-signed certificate (see CAFile)
    QString commandLog{};        // non-empty: every command received is appended to this file
    QStringList extraLines{};    // lines added to every folder listing (crafted entries)
    QString owner{};             // non-null: every entry listed as owned by this (blanks allowed) ...
    QString group{};             // ... and of this group; empty (not null): no group column
    int generatedEntries = 0;    // made-up file entries added to every folder listing
    int entryNameLength = 0;     // > 0: the made-up entries' names padded to this many characters
    int shortLines = 0;          // lines of one letter ("x" LF) added to every folder listing
    int bannerLines = 0;         // > 0: a greeting of this many lines
};

// A server without SIZE that answers "226" for every upload: with keepsLess it keeps only the first
// 64 KB of each (and tells a file's length by MLST and its listing), else it keeps uploads whole and
// tells no length at all.
ServerOptions UnverifiedUploads(bool keepsLess);

class FtpServer {
public:
    static constexpr const char* kUser = "webmaster";
    static constexpr const char* kPassword = "pa55-w0rd";

    // The served folder is made under parentFolder (the system's temporary folder when empty).
    explicit FtpServer(ServerOptions options = {}, const QString& parentFolder = QString());
    ~FtpServer();

    // Starts the server; false with Error() set when it did not come up.
    bool Start();
    void Stop();
    QString Error() const { return m_error; }

    quint16 Port() const { return m_port; }
    QString Root() const;   // the served folder ("/" on the server)
    QString CAFile() const; // the server's certificate, to be trusted by the client (tls)
    QString Path(const QString& relative) const; // Root() + "/" + relative

private:
    ServerOptions m_options;
    std::unique_ptr<QTemporaryDir> m_dir;
    QProcess m_process;
    quint16 m_port = 0;
    QString m_error;
};

} // namespace testftp
