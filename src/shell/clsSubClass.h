// The running frame's receiver of open requests (and requests to come to the front) from later copies: a
// local channel named after the window tag and the user, in the user's private runtime folder, with user-only
// access. It serves a few senders at a time, drops one that sends nothing for a few seconds, and never
// removes a channel that still answers. Requests that arrive while a modal dialog is up wait until it has
// closed, so that an assistant never writes into a document opened behind it.
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <memory>

class QLocalServer;
class QTimer;

class clsSubClass : public QObject {
    Q_OBJECT
public:
    clsSubClass();
    ~clsSubClass() override;
    // Starts receiving for the frame; false when the channel could not be opened.
    bool StartIt();
    bool Listening() const;
    int PendingRequests() const { return static_cast<int>(m_pending.size()); }

    // Payloads beyond this size are ignored.
    static constexpr qsizetype kMaxPayload = 64 * 1024;
    // Senders served at once, and how long one may stay without completing its request.
    static constexpr int kMaxConnections = 16;
    static constexpr int kIdleMs = 3000;
    int OpenConnections() const { return m_open; }

private:
    // An open request, or one that only brings the frame to the front.
    struct Request {
        bool frontOnly = false;
        QByteArray payload;
    };
    class Listener;
    class Sender;
    // A sender's connection, taken as its descriptor.
    void onNewConnection(int fd);
    // What a sender has sent so far: false when it is to be dropped.
    bool onData(Sender& sender);
    // Takes a complete request: tells the sender, then handles it once the sender's handler has ended.
    void answer(Sender& sender);
    void handlePending();
    std::unique_ptr<QLocalServer> m_server;
    QList<Request> m_pending;
    QTimer* m_retry = nullptr;
    // A request is being handled: one that arrives meanwhile (while a file opens) waits its turn.
    bool m_handling = false;
    int m_open = 0;
};
