/*
 * Both overloads pass through one helper that fills a new profile object and stores it with
 * ChangeRecord(); they differ in whether the login or the connect type comes from the caller.
 */
#include "support/FtpSites.h"

#include "publish/clsFTP.h"

namespace testftp {

namespace {

void addSite(const QString& desc, quint16 port, const QString& user, qint16 psv, const QString& password,
             const QString& dir) {
    clsFTP ftp;
    ftp.Description = desc;
    ftp.URL = QStringLiteral("127.0.0.1");
    ftp.UserName = user;
    ftp.PassWord = password;
    // Port 50000, for example, is stored as -15536.
    ftp.Port = static_cast<qint16>(port); // the profile's 16 bits hold the port unsigned
    ftp.PSV = psv;
    ftp.DefaultDir = dir;
    ftp.ChangeRecord();
}

} // namespace

void AddSite(const QString& desc, quint16 port, qint16 psv, const QString& password, const QString& dir) {
    addSite(desc, port, QString::fromLatin1(FtpServer::kUser), psv, password, dir);
}

void AddSite(const QString& desc, quint16 port, const QString& user, const QString& password,
             const QString& dir) {
    // Without a psv parameter, these profiles are passive.
    addSite(desc, port, user, 0, password, dir);
}

} // namespace testftp
