// The hand-off to the running copy as a second start makes it: the channel's name and place, and the
// requests sent over it. It needs the core library alone, so that a start that only hands its files over
// loads nothing of the display's (src/main.cpp).
#include "shell/mdlMain.h"

#include "platform/App.h"
#include "platform/ChannelAddress.h"
#include "platform/Registry.h"
#include "shell/CommandLineFile.h"
#include "shell/clsSubClass.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace mdlMain {

QString ChannelName() {
    const QByteArray store = QFileInfo(vb::Registry::StoreFile()).absolutePath().toUtf8();
    const QString hash =
        QString::fromLatin1(QCryptographicHash::hash(store, QCryptographicHash::Sha1).toHex().left(10));
    return kWindowTag + QLatin1Char('-') + QString::number(getuid()) + QLatin1Char('-') + hash;
}

QString ChannelPath() {
    const QString folder = vb::RuntimeFolder();
    return folder.isEmpty() ? QString() : vb::ChannelPathIn(folder, ChannelName());
}

bool ChannelIsOurs(const QString& path) {
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return false;
    return S_ISSOCK(st.st_mode) && st.st_uid == getuid();
}

QByteArray EncodeRequest(const QString& text) {
    QByteArray bytes(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    if constexpr (Q_BYTE_ORDER == Q_BIG_ENDIAN) {
        for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
            std::swap(bytes[i], bytes[i + 1]);
    }
    return bytes;
}

QString RequestFor(const QString& commandLine) {
    const QString name = QString(commandLine).remove(QLatin1Char('"'));
    const QFileInfo relative(name);
    return !name.isEmpty() && relative.isRelative() && relative.exists() ? relative.absoluteFilePath()
                                                                         : commandLine;
}

namespace {

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0) ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// Waits until fd is ready for events, or the deadline passes (false).
bool waitFor(int fd, short events, const QDeadlineTimer& deadline) {
    for (;;) {
        pollfd p{fd, events, 0};
        const int n = ::poll(&p, 1, int(std::max<qint64>(0, deadline.remainingTime())));
        if (n > 0) return true;
        if (n == 0 || errno != EINTR) return false;
    }
}

} // namespace

bool SendToRunningInstance(quint32 length, const QByteArray& payload) {
    const QString channel = ChannelPath();
    // File names go only to a channel of this user's.
    if (!ChannelIsOurs(channel)) return false;
    const QByteArray path = QFile::encodeName(channel);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= qsizetype(sizeof address.sun_path)) return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (socket.get() < 0) return false;
    // A copy whose queue of callers is full is given three seconds to take this one.
    const QDeadlineTimer connecting(3000);
    while (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (errno == EINTR) continue;
        if (errno != EAGAIN || connecting.hasExpired()) return false;
        ::usleep(10000);
    }
    QByteArray frame(4, '\0');
    for (int i = 0; i < 4; ++i)
        frame[i] = static_cast<char>((length >> (8 * i)) & 0xFF);
    frame += payload;
    // The send is synchronous: the running copy answers once it has taken the request.
    const QDeadlineTimer answering(30000);
    for (qsizetype sent = 0; sent < frame.size();) {
        const ssize_t n =
            ::send(socket.get(), frame.constData() + sent, size_t(frame.size() - sent), MSG_NOSIGNAL);
        if (n > 0) {
            sent += n;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN) {
            if (!waitFor(socket.get(), POLLOUT, answering)) return false;
        } else {
            return false;
        }
    }
    for (;;) {
        if (!waitFor(socket.get(), POLLIN, answering)) return false;
        char answer = 0;
        const ssize_t n = ::read(socket.get(), &answer, 1);
        if (n == 1) return true;
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        return false; // closed unanswered
    }
}

bool HandOffEarly(const QList<QByteArray>& arguments, qsizetype* handed) {
    *handed = 0;
    // An option of the toolkit's (-display, -platform) is taken out by the application object: such a
    // command line goes the usual way.
    for (const QByteArray& a : arguments)
        if (a.startsWith('-')) return false;
    QStringList problems;
    const QStringList files = CommandLineFile::Names(CommandLineFile::Decode(arguments, &problems));
    if (files.isEmpty() || !problems.isEmpty() || !ChannelIsOurs(ChannelPath())) return false;
    QList<QByteArray> payloads;
    for (const QString& name : files) {
        payloads << EncodeRequest(RequestFor(name));
        if (payloads.last().size() > clsSubClass::kMaxPayload) return false; // Main says why
    }
    for (const QByteArray& payload : payloads) {
        if (!SendToRunningInstance(static_cast<quint32>(payload.size()), payload)) return false;
        ++*handed;
    }
    return true;
}

} // namespace mdlMain
