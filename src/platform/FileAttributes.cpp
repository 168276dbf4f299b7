#include "platform/FileAttributes.h"

#include "platform/FileIO.h"

#include <QList>

#include <cerrno>
#include <cstring>

#include <acl/libacl.h>
#include <sys/acl.h>
#include <sys/xattr.h>

namespace vb::FileIO {

static bool g_attributesRefused = false;

void SetAttributesRefused(bool refused) {
    g_attributesRefused = refused;
}

static bool unsupported(int error) {
    return error == ENOTSUP || error == EOPNOTSUPP;
}

// The access list is carried through the library, which reads and writes it in the form the system keeps.
static bool isAccessList(const QByteArray& name) {
    return name == "system.posix_acl_access" || name == "system.posix_acl_default";
}

static bool carryAccessList(const QByteArray& from, int to) {
    acl_t acl = ::acl_get_file(from.constData(), ACL_TYPE_ACCESS);
    if (!acl) return unsupported(errno); // a filesystem without lists: the mode says it all
    bool done = ::acl_set_fd(to, acl) == 0;
    // A list of the owner, group and others alone is the mode, which the new file has already.
    if (!done && unsupported(errno) && ::acl_equiv_mode(acl, nullptr) == 0) done = true;
    const int error = errno;
    ::acl_free(acl);
    errno = error;
    return done;
}

// The names of a file's extended attributes (from a path, or an open file when path is null); false
// (errno set) when they cannot be read. A filesystem without them has none.
static bool attributeNames(const char* path, int fd, QList<QByteArray>& names) {
    names.clear();
    QByteArray list;
    for (;;) {
        const ssize_t size = path ? ::listxattr(path, nullptr, 0) : ::flistxattr(fd, nullptr, 0);
        if (size < 0) return unsupported(errno);
        list.resize(size);
        const ssize_t got =
            path ? ::listxattr(path, list.data(), list.size()) : ::flistxattr(fd, list.data(), list.size());
        if (got >= 0) {
            list.resize(got);
            break;
        }
        if (errno != ERANGE) return false; // ERANGE: one was added meanwhile
    }
    for (const QByteArray& name : list.split('\0'))
        if (!name.isEmpty() && !isAccessList(name)) names.append(name);
    return true;
}

// One attribute's value; false (errno set) when it cannot be read.
static bool attributeValue(const char* path, int fd, const QByteArray& name, QByteArray& value) {
    for (;;) {
        const ssize_t size = path ? ::getxattr(path, name.constData(), nullptr, 0)
                                  : ::fgetxattr(fd, name.constData(), nullptr, 0);
        if (size < 0) return false;
        value.resize(size);
        const ssize_t got = path ? ::getxattr(path, name.constData(), value.data(), value.size())
                                 : ::fgetxattr(fd, name.constData(), value.data(), value.size());
        if (got >= 0) {
            value.resize(got);
            return true;
        }
        if (errno != ERANGE) return false;
    }
}

static bool carryExtendedAttributes(const QByteArray& from, int to) {
    QList<QByteArray> theirs, ours;
    if (!attributeNames(from.constData(), -1, theirs) || !attributeNames(nullptr, to, ours)) return false;
    QByteArray value, already;
    for (const QByteArray& name : theirs) {
        if (!attributeValue(from.constData(), -1, name, value)) return false;
        // One the new file was given as made (a security label) is set again only when it differs.
        if (ours.contains(name) && attributeValue(nullptr, to, name, already) && already == value) continue;
        if (::fsetxattr(to, name.constData(), value.constData(), value.size(), 0) != 0) return false;
    }
    for (const QByteArray& name : ours)
        if (!theirs.contains(name) && ::fremovexattr(to, name.constData()) != 0) return false;
    return true;
}

bool CarryAttributes(const QByteArray& from, int to) {
    if (g_attributesRefused) {
        errno = EOPNOTSUPP;
        return false;
    }
    return carryAccessList(from, to) && carryExtendedAttributes(from, to);
}

} // namespace vb::FileIO
