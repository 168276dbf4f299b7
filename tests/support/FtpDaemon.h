// The FTP server programs users publish to, started by a test on loopback: vsftpd (Debian's package)
// and pure-ftpd (Debian's package unpacked under /opt/webrix-test-servers by scripts/install-deps, as
// the two packages cannot be installed together). Each runs with a configuration of the test's own, in
// a folder of its own, at a free port, and is ended by its process group when the object goes.
//
// vsftpd serves the site to anonymous logins that may write, running as the user that started it.
// pure-ftpd serves it to one login of its own user database: started by root, the login is the
// unprivileged "nobody" kept inside the site (which "/" then names); started by a normal user, that
// user (support/preload/IdsTakenAsSet.cpp lets the server go on as it).
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace testftp {

class FtpDaemon {
public:
    enum class Kind { Vsftpd, PureFtpd };

    // "vsftpd" or "pure-ftpd".
    static QString Name(Kind kind);
    // Why the server cannot run here (its program is missing: scripts/install-deps installs it);
    // empty when it can.
    static QString Missing(Kind kind);

    // The site's folder is made under parentFolder.
    FtpDaemon(Kind kind, const QString& parentFolder);
    ~FtpDaemon();
    FtpDaemon(const FtpDaemon&) = delete;
    FtpDaemon& operator=(const FtpDaemon&) = delete;

    // Starts the server; false with Error() set when it did not come up.
    bool Start();
    void Stop();
    QString Error() const { return m_error; }

    Kind Type() const { return m_kind; }
    quint16 Port() const { return m_port; }
    QString User() const;
    QString Password() const;
    // The site's folder on disk, and a path in it.
    QString Root() const;
    QString Path(const QString& relative) const;
    // The folder a login lands in, as the server names it.
    QString LoginFolder() const;

    // A file or folder put into the site as the server's own login holds it, so that the server may
    // write over it and delete it; the file's path.
    QString Put(const QString& relative, const QByteArray& bytes);
    QString MakeFolder(const QString& relative);
    // The commands the server received so far, in order (vsftpd only: pure-ftpd keeps no such log).
    QStringList CommandsReceived() const;
    // A symbolic link at relative that leads to target (as the link holds it, relative or not).
    bool Link(const QString& relative, const QString& target);

private:
    bool startOnce();
    bool writeConfiguration();
    void giveToLogin(const QString& path) const;
    bool chrooted() const;
    QString greeting() const; // the server's greeting holds it: no other server's does

    Kind m_kind;
    std::unique_ptr<QTemporaryDir> m_dir;
    QProcess m_process;
    quint16 m_port = 0;
    QString m_error;
};

} // namespace testftp
