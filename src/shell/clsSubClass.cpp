#include "shell/clsSubClass.h"

#include "platform/Form.h"
#include "shell/mdlMain.h"

#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

// The channel is made and listened on by Qt's server (where, and with which access); a sender's connection
// is served on its descriptor: reading a few bytes and writing one needs none of the socket machinery of
// the network library, which would otherwise all come into memory with the first file handed over.
class clsSubClass::Listener : public QLocalServer {
public:
    explicit Listener(clsSubClass* receiver) : m_receiver(receiver) {}

protected:
    void incomingConnection(quintptr fd) override { m_receiver->onNewConnection(static_cast<int>(fd)); }

private:
    clsSubClass* m_receiver;
};

// One sender: what it has sent so far; dropped when it has sent nothing whole for a few seconds, when it
// hangs up, or when what it sends is turned away.
class clsSubClass::Sender : public QObject {
public:
    Sender(clsSubClass* receiver, int fd)
        : QObject(receiver), m_fd(fd), m_notifier(fd, QSocketNotifier::Read) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        ++receiver->m_open;
        QObject::connect(&m_notifier, &QSocketNotifier::activated, this, [this, receiver] {
            const bool open = readAvailable();
            if (!receiver->onData(*this) || !open) Drop();
        });
        m_idle.setSingleShot(true);
        QObject::connect(&m_idle, &QTimer::timeout, this, [this] { Drop(); });
        m_idle.start(kIdleMs);
    }
    ~Sender() override {
        close();
        --static_cast<clsSubClass*>(parent())->m_open;
    }
    QByteArray buffer;
    void Write(char byte) { (void)::send(m_fd, &byte, 1, MSG_NOSIGNAL); }
    // Closed at once, gone once its handler has ended.
    void Drop() {
        close();
        deleteLater();
    }

private:
    // Reads what has come; false once the sender has hung up (or the connection failed). Reading stops
    // past the most a request may hold: that is turned away whatever follows.
    bool readAvailable() {
        char chunk[4096];
        while (m_fd >= 0 && buffer.size() <= kMaxPayload + 4) {
            const ssize_t n = ::read(m_fd, chunk, sizeof chunk);
            if (n > 0) {
                buffer.append(chunk, n);
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
        }
        return m_fd >= 0;
    }
    void close() {
        if (m_fd < 0) return;
        m_notifier.setEnabled(false);
        ::close(m_fd);
        m_fd = -1;
    }
    int m_fd;
    QSocketNotifier m_notifier;
    QTimer m_idle;
};

clsSubClass::clsSubClass() {
    m_retry = new QTimer(this);
    m_retry->setInterval(200);
    QObject::connect(m_retry, &QTimer::timeout, this, [this] { handlePending(); });
}

clsSubClass::~clsSubClass() {
    // The senders go while this object is still whole.
    const QObjectList kept = children();
    for (QObject* child : kept)
        delete dynamic_cast<Sender*>(child);
    if (m_server) m_server->close();
    m_server.reset();
}

bool clsSubClass::StartIt() {
    const QString path = mdlMain::ChannelPath();
    if (!path.startsWith(QLatin1Char('/'))) return false; // no private folder to listen in
    // A channel that still answers belongs to a running receiver and stays (listening would put a new one
    // in its place); only one left behind by a copy that ended without closing it is replaced.
    if (QFileInfo::exists(path)) {
        QLocalSocket probe;
        probe.connectToServer(path);
        if (probe.waitForConnected(500)) {
            probe.abort();
            return false;
        }
        if (!mdlMain::ChannelIsOurs(path)) return false;
        QLocalServer::removeServer(path);
    }
    m_server = std::make_unique<Listener>(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(path)) {
        m_server.reset();
        return false;
    }
    return true;
}

bool clsSubClass::Listening() const {
    return m_server && m_server->isListening();
}

void clsSubClass::onNewConnection(int fd) {
    // Beyond a few at a time a sender is turned away at once, so idle connections can never use up what
    // the receiver has.
    if (m_open >= kMaxConnections) {
        ::close(fd);
        return;
    }
    new Sender(this, fd);
}

bool clsSubClass::onData(Sender& sender) {
    const QByteArray& data = sender.buffer;
    // The request ends with an empty frame: 4 bytes of length come first.
    if (data.size() > kMaxPayload + 4) return false;
    if (data.size() < 4) return true;
    quint32 length = static_cast<quint8>(data[0]) | (static_cast<quint8>(data[1]) << 8) |
                     (static_cast<quint8>(data[2]) << 16) |
                     (static_cast<quint32>(static_cast<quint8>(data[3])) << 24);
    if (length == mdlMain::kFrontRequest) {
        m_pending.append(Request{true, QByteArray()});
        answer(sender);
        return true;
    }
    if (length > static_cast<quint32>(kMaxPayload) || (length & 1))
        return false; // an odd or oversized request is ignored
    if (static_cast<quint32>(data.size() - 4) < length) return true;
    m_pending.append(Request{false, data.mid(4, static_cast<qsizetype>(length))});
    answer(sender);
    return true;
}

void clsSubClass::answer(Sender& sender) {
    sender.buffer.clear();
    sender.Write('\x01'); // the sender waits for this before it ends
    // Opening a file lets events run; the sender may be gone by then, so its handler ends first.
    QTimer::singleShot(0, this, [this] { handlePending(); });
}

void clsSubClass::handlePending() {
    // Behind a modal dialog the request waits: the dialog's work is on the document that was active.
    if (vb::WaitsOnUser()) {
        if (!m_retry->isActive()) m_retry->start();
        return;
    }
    m_retry->stop();
    // Opening a file may show a message box, during which the desktop session can end and the frame
    // unload with this receiver: what is left of the requests then goes with it.
    const QPointer<clsSubClass> alive(this);
    if (m_handling || m_pending.isEmpty()) return;
    // One request at a time, in the order they came: the next begins once this one has ended, so the
    // last file named is the one in front.
    m_handling = true;
    const Request request = m_pending.takeFirst();
    if (request.frontOnly)
        mdlMain::RestoreAndActivate();
    else
        mdlMain::ReceiveOpenRequest(request.payload);
    if (!alive) return;
    m_handling = false;
    if (!m_pending.isEmpty()) QTimer::singleShot(0, this, [this] { handlePending(); });
}
