// The keys of the Data Server tree's nodes: parts joined with "." and no escaping ("svr", server,
// database, user, password for a server database; "Ole", full path, file title for an Access-role
// file; "tbl", "fld", "spList" and "sp" below them), how a connection key is read back, and the
// connection each connection node keeps as its data (the key cannot carry a dotted name, a folder with
// a dot or a password with one; the node's data can).
#pragma once

#include <QMetaType>
#include <QString>
#include <QStringList>

namespace vb {
class Node;
class TreeView;
} // namespace vb

namespace DataServerKeys {

// The login words of a trusted login, carried as user and password.
inline const QString kTrustedUser = QStringLiteral("Trusted");
inline const QString kTrustedPassword = QStringLiteral("Connection");

struct Connection {
    bool access = false;
    // A server database.
    QString server;
    QString database;
    QString user;
    QString password;
    // An Access-role file.
    QString path;
    QString title;

    bool Trusted() const { return user == kTrustedUser && password == kTrustedPassword; }
};

// Parts joined with ".".
QString Join(const QStringList& parts);

// A server key read back: "svr" or "spList" first; when part 1 reads as a number the server is a
// dotted IPv4 address over parts 1 to 4 and the database, user and password follow it. An Access key
// ("Ole" first): full path = parts 1 and 2, file title = parts 3 and 4, each joined with ".". A key
// with fewer parts than its reading needs raises error 9 naming the key.
Connection Read(const QString& key);

// The connection a connection node (or a stored-procedure list node) stands for: the data the node
// keeps, or its key read back when it keeps none.
Connection Of(const vb::Node& node);

// key when no node of the tree has it, else key + "~2", "~3", ... (the first free one).
QString Unique(const vb::TreeView& tree, const QString& key);

} // namespace DataServerKeys

Q_DECLARE_METATYPE(DataServerKeys::Connection)
