// What a file carries beside its bytes, as a test sets it and reads it back: its access list in the
// system's short text and its extended attributes.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

#include <sys/acl.h>

namespace testenv {

// A list in the system's short text, numeric: "user::rw-,user:4444:rw-,group::r--,mask::rw-,other::---";
// "(none)" when it cannot be read.
QByteArray AccessList(const QString& path, acl_type_t type = ACL_TYPE_ACCESS);
// Sets a list given in the system's text ("u::rw-,u:4444:rw-,g::r--,m::rw-,o::---"); false when it cannot.
bool SetAccessList(const QString& path, const char* text, acl_type_t type = ACL_TYPE_ACCESS);
// Every extended attribute of the file (its access list among them, as the system keeps it).
QMap<QByteArray, QByteArray> AttributesOf(const QString& path);

} // namespace testenv
