#include "support/FtpSites.h"

#include "publish/clsFTP.h"

namespace testftp {

void AddSite(const QString& desc, quint16 port, qint16 psv, const QString& password, const QString& dir) {
    clsFTP ftp;
    ftp.Description = desc;
    ftp.URL = QStringLiteral("127.0.0.1");
    ftp.UserName = QString::fromLatin1(FtpServer::kUser);
    ftp.PassWord = password;
    ftp.Port = static_cast<qint16>(port); // the profile's 16 bits hold the port unsigned
    ftp.PSV = psv;
    ftp.DefaultDir = dir;
    ftp.ChangeRecord();
}

} // namespace testftp
