// Site profiles for the loopback FTP server, stored as the profile dialog would store them.
#pragma once

#include "support/FtpServer.h"

#include <QString>

namespace testftp {

// Appends a profile named desc for 127.0.0.1 at port with the server's login (or another password),
// the connect type psv (0 passive, 1 active) and a start folder.
void AddSite(const QString& desc, quint16 port, qint16 psv = 0,
             const QString& password = QString::fromLatin1(FtpServer::kPassword),
             const QString& dir = QString());
// The same for another login (a server of support/FtpDaemon.h).
void AddSite(const QString& desc, quint16 port, const QString& user, const QString& password,
             const QString& dir = QString());

} // namespace testftp
