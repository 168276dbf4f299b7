// The FTP transfer control over libcurl. Every operation returns at once and runs on the control's
// own worker thread; its end, its progress and its state changes come back as events on the thread
// that owns the control, through the event loop, never inside the call that started it.
//
// One libcurl connection per control is kept between operations, so the login of Connect serves
// every later operation (a connection the server dropped is logged in again by the next one).
// Operations started while another runs wait their turn and run in the order they were started;
// each ends with exactly one Done. Disconnect, or destroying the control, aborts a running
// operation at once.
//
// Remote names that do not begin with "/" are taken in the current remote folder (RemoteFolder
// after a folder change, a listing or Connect). A download is written to a temporary file beside
// its target and put in place, as every file the program writes (FileIO::WriteAtomic), only when
// complete, so a failed download leaves an earlier local file of that name whole.
//
// A binary transfer is checked against the length the server tells, since a server may end a data
// connection early and still answer "226": a download is read to the end of its data connection and
// then compared with SIZE, asked just before it, or the "(n bytes)" of the reply that opens it, else
// the file's MLST facts or its line in a LIST of it; an upload against SIZE, MLST or that line once it
// has arrived. A length that differs either way fails the transfer and names the file (a download
// then leaves the earlier local file whole). A transfer whose length the server does not tell (and
// any ASCII transfer, whose line ends may change) ends with ErrorCode 0 and the ErrorString
// "<remote file> fetched; the server could not confirm its size", or "... sent; ..." for an upload.
//
// After a folder listing, the server is asked where each symbolic link in it leads (a folder it can
// change into, a file whose size it tells, or nowhere), so that a link is shown as what it leads to.
//
// A name the server listed in bytes that are not UTF-8 (read as Windows-1252) is sent back to it in
// those same bytes; any other name goes in UTF-8. A listing larger than 32 MB fails with a message.
#pragma once

#include "platform/FtpListing.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace vb {

class FtpXCtl;

// The same seven events as calls of one object, the notifying control first. Once a control has a
// NotifyObject its events go there instead of to its callbacks.
class IFtpXCtlNotify {
public:
    virtual ~IFtpXCtlNotify() = default;
    virtual void Connected(FtpXCtl& FtpXControl) = 0;
    virtual void Debug(FtpXCtl& FtpXControl, const QString& DebugMsg) = 0;
    virtual void DirItem(FtpXCtl& FtpXControl, const QString& Line) = 0;
    virtual void Disconnected(FtpXCtl& FtpXControl) = 0;
    virtual void Done(FtpXCtl& FtpXControl, int LastMethod, qint16 ErrorCode, const QString& ErrorString) = 0;
    virtual void Progress(FtpXCtl& FtpXControl, qint64 BytesTransfered) = 0;
    virtual void StateChanged(FtpXCtl& FtpXControl, int NewState, int OldState) = 0;
};

class FtpXCtl : public QObject {
public:
    // LastMethod codes of Done.
    enum Method : int {
        ftpChangeFolder = 4,
        ftpConnect = 5,
        ftpDeleteFile = 7,
        ftpDisconnect = 9,
        ftpListFolder = 11,
        ftpGetFile = 12,
        ftpGetDirList = 13,
        ftpParentFolder = 14,
        ftpPutFile = 15,
        ftpQuote = 22,
    };
    // State: 0 not connected, 1 connected and idle, any other value busy with one operation.
    enum StateCode : int {
        stUnconnected = 0,
        stIdle = 1,
        stConnecting = 2,
        stDisconnecting = 3,
        stChangingFolder = 11, // ChangeFolder and ParentFolder
        stDeleting = 12,
        stListingNames = 13, // GetDirList
        stListing = 14,      // ListFolder
        stQuoting = 16,
        stReceiving = 18, // GetFile
        stSending = 19,   // PutFile
    };
    // ErrorCode of Done: libcurl's error number for a failure of the connection, the server or a
    // local file; these for the control's own refusals.
    enum ErrorCode : qint16 {
        ftpErrNotConnected = 1001, // an operation other than Connect while not connected
        ftpErrBadName = 1002,      // an empty name, or a name or command holding a line break
        ftpErrCancelled = 1003,    // a waiting operation dropped by Disconnect
    };

    explicit FtpXCtl(QObject* parent = nullptr);
    ~FtpXCtl() override;

    // Connection settings, taken by Connect and kept for the operations of that connection.
    QString Host;
    QString User;
    QString Password;
    quint16 Port = 21;
    bool ActiveMode = false; // false: passive (EPSV, then PASV); true: active (EPRT, then PORT)
    // Seconds allowed for connecting, for each reply and for a stalled transfer; 0: libcurl's own.
    qint32 Timeout = 60;
    bool UseTLS = false;     // explicit FTPS: AUTH TLS, then control and data connections encrypted
    QString CAFile;          // PEM certificates trusted for UseTLS; empty: the system's store
    bool ConnectFlag = true; // kept for callers; no effect
    qint16 NotifyLevel = 1;  // 0: no Debug events; otherwise commands and replies (no password)

    // Operation settings, taken when an operation starts.
    QString RemoteFolder;    // ChangeFolder's target; after a change, listing or Connect the current folder
    QString SourceFile;      // PutFile: local file; GetFile: remote file
    QString TargetFile;      // PutFile and DeleteFile: remote file; GetFile: local file
    QString ListMask;        // GetDirList and ListFolder: "" lists the folder, else that name in it
    qint16 TransferType = 1; // 0 ASCII, 1 binary
    QString QuoteCommand;    // Quote: one raw command (a trailing line break is dropped)
    IFtpXCtlNotify* NotifyObject = nullptr;

    int State() const;
    QString StateText() const;
    QString QuoteReply() const; // the server's reply to the last Quote
    // The lines of the last listing (ListFolder or GetDirList), without line breaks.
    int ListingCount() const;
    QString ListingLine(int index) const; // error 9 outside 0 .. ListingCount - 1
    // The entries of the last listing as records: Name, and Type "-" a file, "d" a folder. A symbolic
    // link is what the server said it leads to (Leads): "d" when a folder, else "-".
    QList<FtpListingRecord> ListingRecordset() const;
    // The entry a line of the last listing names, a symbolic link resolved as in ListingRecordset;
    // nothing for a line that names none.
    std::optional<FtpListingRecord> ListedEntry(const QString& line) const;
    // The full remote path a transfer or delete started now takes a remote name for.
    QString RemotePathOf(const QString& name) const { return resolve(name); }

    void Connect();
    void Disconnect(); // aborts a running operation and drops waiting ones; Done(9) ends it
    void ChangeFolder();
    void ChangeFolder(const QString& folder);
    void ParentFolder();
    void ListFolder();
    void GetDirList(); // as ListFolder, and each line also comes as DirItem
    void GetFile();
    void PutFile();
    void DeleteFile();
    void Quote();
    void FollowUp(); // no effect

    std::function<void(int LastMethod, qint16 ErrorCode, const QString& ErrorString)> Done;
    std::function<void()> Connected;
    std::function<void()> Disconnected;
    std::function<void(const QString& DebugMsg)> Debug;
    std::function<void(const QString& Line)> DirItem;
    std::function<void(qint64 BytesTransfered)> Progress;
    std::function<void(int NewState, int OldState)> StateChanged;

private:
    struct Session;
    struct Job;
    struct Result;
    class Worker;

    void start(int method, const std::function<void(Job&)>& fill);
    void startListing(int method);
    void startTransfer(int method, const QString& local, const QString& remote);
    void runNext();
    void finish(const Result& result);
    void deliverProgress(quint64 serial, qint64 bytes);
    void postDone(int method, qint16 error, const QString& text);
    void postStateChanged(int newState, int oldState);
    QString resolve(const QString& name) const;
    FtpListingRecord resolved(FtpListingRecord record) const;

    void fireDone(int method, qint16 error, const QString& text);
    void fireConnected();
    void fireDisconnected();
    void fireDebug(const QString& text);
    void fireDirItem(const QString& line);
    void fireProgress(qint64 bytes);
    void fireStateChanged(int newState, int oldState);

    std::unique_ptr<Worker> m_worker;
    QList<std::shared_ptr<Job>> m_queue;
    std::shared_ptr<Job> m_running;
    int m_state = stUnconnected;
    bool m_disconnecting = false;
    quint64 m_serial = 0;
    qint64 m_progressShown = -1;
    QString m_folder; // the current remote folder
    std::shared_ptr<const Session> m_session;
    QStringList m_listing;
    QHash<QString, FtpLink> m_links; // the last listing's symbolic links: what each leads to
    QString m_quoteReply;
    QSet<QString> m_singleByteNames; // remote names the server spelled in single-byte bytes
};

} // namespace vb
