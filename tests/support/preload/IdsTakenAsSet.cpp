// Loaded into a packaged FTP server that a test starts as a normal user (LD_PRELOAD): the server is
// built to start as root and give each login its own user and groups, which a normal user cannot do.
// A change of user or groups the system refuses is taken as made, so the server goes on as the user
// that started it, serving only what that user may touch. Nothing else of the server changes.
#include <cerrno>
#include <dlfcn.h>
#include <grp.h>
#include <unistd.h>

namespace {

template <typename Fn> Fn next(const char* name) {
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

int takenAsSet(int rc) {
    if (rc != 0 && (errno == EPERM || errno == EINVAL)) {
        errno = 0;
        return 0;
    }
    return rc;
}

} // namespace

extern "C" {

int setgroups(size_t size, const gid_t* list) {
    static const auto real = next<int (*)(size_t, const gid_t*)>("setgroups");
    return takenAsSet(real(size, list));
}

int initgroups(const char* user, gid_t group) {
    static const auto real = next<int (*)(const char*, gid_t)>("initgroups");
    return takenAsSet(real(user, group));
}

int setuid(uid_t uid) {
    static const auto real = next<int (*)(uid_t)>("setuid");
    return takenAsSet(real(uid));
}

int setgid(gid_t gid) {
    static const auto real = next<int (*)(gid_t)>("setgid");
    return takenAsSet(real(gid));
}

int seteuid(uid_t uid) {
    static const auto real = next<int (*)(uid_t)>("seteuid");
    return takenAsSet(real(uid));
}

int setegid(gid_t gid) {
    static const auto real = next<int (*)(gid_t)>("setegid");
    return takenAsSet(real(gid));
}

int setreuid(uid_t ruid, uid_t euid) {
    static const auto real = next<int (*)(uid_t, uid_t)>("setreuid");
    return takenAsSet(real(ruid, euid));
}

int setregid(gid_t rgid, gid_t egid) {
    static const auto real = next<int (*)(gid_t, gid_t)>("setregid");
    return takenAsSet(real(rgid, egid));
}

int setresuid(uid_t ruid, uid_t euid, uid_t suid) {
    static const auto real = next<int (*)(uid_t, uid_t, uid_t)>("setresuid");
    return takenAsSet(real(ruid, euid, suid));
}

int setresgid(gid_t rgid, gid_t egid, gid_t sgid) {
    static const auto real = next<int (*)(gid_t, gid_t, gid_t)>("setresgid");
    return takenAsSet(real(rgid, egid, sgid));
}

} // extern "C"
