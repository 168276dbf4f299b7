/*
 * Reads and sets a file's POSIX access list and extended attributes through the system's own
 * calls. Failures come back as plain values: "(none)", false or an empty map.
 */
#include "support/FileAttributeChecks.h"

#include <QFile>

#include <algorithm>

#include <acl/libacl.h>
#include <sys/xattr.h>

namespace testenv {

QByteArray AccessList(const QString& path, acl_type_t type) {
    acl_t acl = ::acl_get_file(QFile::encodeName(path).constData(), type);
    if (!acl) return "(none)";
    // Numeric ids keep the text independent of the machine's user names.
    char* text = ::acl_to_any_text(acl, nullptr, ',', TEXT_NUMERIC_IDS);
    QByteArray out(text);
    ::acl_free(text);
    ::acl_free(acl);
    return out;
}

bool SetAccessList(const QString& path, const char* text, acl_type_t type) {
    acl_t acl = ::acl_from_text(text);
    const bool done = acl && ::acl_set_file(QFile::encodeName(path).constData(), type, acl) == 0;
    if (acl) ::acl_free(acl);
    return done;
}

QMap<QByteArray, QByteArray> AttributesOf(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    QMap<QByteArray, QByteArray> out;
    QByteArray names(4096, '\0');
    const ssize_t n = ::listxattr(native.constData(), names.data(), names.size());
    // The names come as one block, each ended by a zero byte, so the split leaves an empty piece
    // last. A failed call gives -1, taken as length 0.
    for (const QByteArray& name : names.left(std::max<ssize_t>(n, 0)).split('\0')) {
        if (name.isEmpty()) continue;
        QByteArray value(4096, '\0');
        const ssize_t got = ::getxattr(native.constData(), name.constData(), value.data(), value.size());
        out.insert(name, value.left(std::max<ssize_t>(got, 0)));
    }
    return out;
}

} // namespace testenv
