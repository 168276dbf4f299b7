#include "shell/clsSubClass.h"

#include "shell/mdlMain.h"

#include <QApplication>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>

clsSubClass::clsSubClass() {
    m_retry = new QTimer(this);
    m_retry->setInterval(200);
    QObject::connect(m_retry, &QTimer::timeout, this, [this] { handlePending(); });
}

clsSubClass::~clsSubClass() {
    // The senders' sockets belong to the server and go with it, while this object is still whole.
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
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(path)) {
        m_server.reset();
        return false;
    }
    QObject::connect(m_server.get(), &QLocalServer::newConnection, this, [this] { onNewConnection(); });
    return true;
}

bool clsSubClass::Listening() const {
    return m_server && m_server->isListening();
}

void clsSubClass::onNewConnection() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        // Beyond a few at a time a sender is turned away at once, so idle connections can never use up
        // what the receiver has.
        if (m_open >= kMaxConnections) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++m_open;
        QPointer<QLocalSocket> guard(socket);
        QObject::connect(socket, &QObject::destroyed, this, [this] { --m_open; });
        QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // A sender that has not sent its request within a few seconds is dropped.
        auto* idle = new QTimer(socket);
        idle->setSingleShot(true);
        QObject::connect(idle, &QTimer::timeout, socket, [guard] {
            if (!guard) return;
            guard->abort();
            guard->deleteLater();
        });
        idle->start(kIdleMs);
        QObject::connect(socket, &QLocalSocket::readyRead, this, [this, guard] {
            if (!guard) return;
            QByteArray data = guard->property("buffer").toByteArray() + guard->readAll();
            // The request ends with an empty frame: 4 bytes of length come first.
            if (data.size() > kMaxPayload + 4) {
                guard->abort();
                return;
            }
            guard->setProperty("buffer", data);
            if (data.size() < 4) return;
            quint32 length = static_cast<quint8>(data[0]) | (static_cast<quint8>(data[1]) << 8) |
                             (static_cast<quint8>(data[2]) << 16) |
                             (static_cast<quint32>(static_cast<quint8>(data[3])) << 24);
            if (length == mdlMain::kFrontRequest) {
                m_pending.append(Request{true, QByteArray()});
                answer(guard);
                return;
            }
            if (length > static_cast<quint32>(kMaxPayload) || (length & 1)) {
                guard->abort(); // an odd or oversized request is ignored
                return;
            }
            if (static_cast<quint32>(data.size() - 4) < length) return;
            m_pending.append(Request{false, data.mid(4, static_cast<qsizetype>(length))});
            answer(guard);
        });
    }
}

void clsSubClass::answer(QLocalSocket* sender) {
    sender->setProperty("buffer", QByteArray());
    sender->write("\x01", 1); // the sender waits for this before it ends
    sender->flush();
    // Opening a file lets events run; the socket may be gone by then, so the socket's handler ends first.
    QTimer::singleShot(0, this, [this] { handlePending(); });
}

void clsSubClass::handlePending() {
    // Behind a modal dialog the request waits: the dialog's work is on the document that was active.
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) {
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
