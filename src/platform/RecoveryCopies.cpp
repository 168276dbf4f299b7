#include "platform/RecoveryCopies.h"

#include "platform/FileLocks.h"
#include "platform/FolderAccess.h"
#include "platform/StateFolder.h"
#include "platform/VbError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QRandomGenerator>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace vb::Recovery {

namespace {

const QString kPage = QStringLiteral(".page");
const QString kLock = QStringLiteral(".lock");

// The writes of every copy; a copy's own writes run one after the other. This module's state outlives
// the statics' destruction: an end inside exit() still writes the copies.
QThreadPool& writers() {
    static auto* pool = new QThreadPool;
    return *pool;
}

// Opens (making it when missing) a lock file and takes it without waiting; -1 when another program holds it.
int takeLock(const QString& path) {
    return FileLocks::OpenLocked(QFile::encodeName(path), O_RDWR | O_CREAT, 0600, FileLocks::Kind::Exclusive,
                                 FileLocks::Wait::No);
}

// This program's lock: "<pid>-<six letters>.lock", taken on the first write of a copy and held until the
// program ends (a fork of it keeps no share of it: it closes on exec).
struct Run {
    QString folder;
    QString id;
    int fd = -1;
};

Run& run() {
    static auto* r = new Run;
    return *r;
}

// Guards the run's lock: taken on the window thread, taken again by a copy's worker (remakeFolder).
std::mutex& runLock() {
    static auto* m = new std::mutex;
    return *m;
}

// This program's lock, taken now when it is not yet; no id when it cannot be (errno set), and the next
// write tries again.
const Run& startedRun() {
    std::lock_guard<std::mutex> hold(runLock());
    Run& r = run();
    if (r.fd >= 0) return r;
    r.folder = Folder();
    for (int attempt = 0; attempt < 5 && r.fd < 0; ++attempt) {
        QString letters;
        for (int i = 0; i < 6; ++i)
            letters += QChar(u'a' + QRandomGenerator::global()->bounded(26));
        r.id = QString::number(::getpid()) + QLatin1Char('-') + letters;
        r.fd = takeLock(r.folder + QLatin1Char('/') + r.id + kLock);
    }
    if (r.fd < 0) r.id.clear();
    return r;
}

// The copies' folder removed while the program runs (the user's state folder cleared): made again, closed
// to others, with this run's lock taken again in it, so that the copies written there stay this run's and
// no other start takes them for left behind. False (errno set) when it cannot be.
bool remakeFolder(const QString& folder) {
    std::lock_guard<std::mutex> hold(runLock());
    Run& r = run();
    if (r.fd < 0 || folder != r.folder) {
        errno = ENOENT;
        return false;
    }
    if (QFileInfo(folder).isDir()) return true; // made by another page's copy meanwhile
    if (Folder() != folder || !IsPrivateFolder(folder)) {
        errno = ENOENT;
        return false;
    }
    const int fd = takeLock(folder + QLatin1Char('/') + r.id + kLock);
    if (fd < 0) return false;
    ::close(r.fd);
    r.fd = fd;
    return true;
}

std::atomic<int> g_number{0};
std::atomic<bool> g_reported{false};
std::function<void(const QString&)>& failureReport() {
    static auto* report = new std::function<void(const QString&)>;
    return *report;
}

// The first failure of this run reaches the user, on the thread the program runs its windows on.
void reportFailure(const QString& sentence) {
    if (g_reported.exchange(true)) return;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    QMetaObject::invokeMethod(
        app,
        [sentence] {
            if (failureReport()) failureReport()(sentence);
        },
        Qt::QueuedConnection);
}

QString notKeptSafe(const QString& where) {
    return QStringLiteral("Unsaved changes cannot be kept safe in %1\r\nSave your pages often.").arg(where);
}

// Numbers that JSON's doubles would round go as text.
QString numberText(qint64 n) {
    return QString::number(n);
}
qint64 numberOf(const QJsonValue& v) {
    return v.toString().toLongLong();
}

// The copy's first line: what it says of its page.
QByteArray headOf(const PageRecord& record) {
    QJsonObject head;
    head.insert(QStringLiteral("kind"), QStringLiteral("webrix recovery copy"));
    head.insert(QStringLiteral("version"), 1);
    head.insert(QStringLiteral("file"), record.file);
    head.insert(QStringLiteral("title"), record.title);
    head.insert(QStringLiteral("encoding"), static_cast<int>(record.encoding));
    if (record.remote) head.insert(QStringLiteral("remote"), true);
    if (record.stamp.exists) {
        const FileIO::DiskStamp& st = record.stamp;
        head.insert(QStringLiteral("stamp"),
                    QJsonObject{{QStringLiteral("device"), numberText(st.device)},
                                {QStringLiteral("inode"), numberText(st.inode)},
                                {QStringLiteral("size"), numberText(st.size)},
                                {QStringLiteral("modified"), numberText(st.modifiedNs)}});
        head.insert(QStringLiteral("leadsTo"), record.diskFile);
    }
    return QJsonDocument(head).toJson(QJsonDocument::Compact) + '\n';
}

PageRecord recordOf(const QByteArray& headLine) {
    PageRecord record;
    const QJsonObject head = QJsonDocument::fromJson(headLine).object();
    record.file = head.value(QStringLiteral("file")).toString();
    record.title = head.value(QStringLiteral("title")).toString();
    record.remote = head.value(QStringLiteral("remote")).toBool();
    const int encoding = head.value(QStringLiteral("encoding")).toInt();
    if (encoding >= 0 && encoding <= static_cast<int>(FileIO::Encoding::Utf16Be))
        record.encoding = static_cast<FileIO::Encoding>(encoding);
    const QJsonObject stamp = head.value(QStringLiteral("stamp")).toObject();
    if (!stamp.isEmpty() && !record.file.isEmpty()) {
        record.stamp.exists = true;
        record.stamp.device = numberOf(stamp.value(QStringLiteral("device")));
        record.stamp.inode = numberOf(stamp.value(QStringLiteral("inode")));
        record.stamp.size = numberOf(stamp.value(QStringLiteral("size")));
        record.stamp.modifiedNs = numberOf(stamp.value(QStringLiteral("modified")));
        record.diskFile = head.value(QStringLiteral("leadsTo")).toString();
    }
    return record;
}

// Whether the folder's entries (a file renamed into it) are on the disk.
bool syncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    const int error = errno;
    ::close(fd);
    errno = error;
    return synced;
}

} // namespace

QString Folder() {
    return ProductStateFolder(QStringLiteral("recovery"));
}

struct Copy::Work {
    enum class Step { None, Write, Remove };
    QString path;
    std::mutex lock;
    std::condition_variable done;
    Step next = Step::None;
    PageRecord record;
    // The text to write: a whole one handed over (if any), then the changes handed over since, in order.
    std::optional<ViewUtf8::Text> text;
    std::vector<ViewUtf8::Change> changes;
    qsizetype changedBytes = 0; // of those changes
    bool changeable = false;    // a change handed over now fits the text the worker will hold
    bool running = false;
    bool onDisk = false; // a write was asked since the last removal
    // The worker's own: the text last handed over, with the changes since made in it.
    ViewUtf8::Text kept;

    // Runs the steps asked until none is left (on a worker thread).
    void RunSteps() {
        for (;;) {
            Step step;
            PageRecord r;
            std::optional<ViewUtf8::Text> whole;
            std::vector<ViewUtf8::Change> changed;
            {
                std::lock_guard<std::mutex> hold(lock);
                if (next == Step::None) {
                    running = false;
                    done.notify_all();
                    return;
                }
                step = next;
                next = Step::None;
                r = std::move(record);
                whole = std::exchange(text, std::nullopt);
                changed = std::exchange(changes, {});
                changedBytes = 0;
            }
            if (step == Step::Remove) {
                kept = {};
                remove();
                continue;
            }
            if (whole) kept = std::move(*whole);
            if (!std::all_of(changed.begin(), changed.end(),
                             [this](ViewUtf8::Change& c) { return ViewUtf8::Apply(kept, std::move(c)); })) {
                // Not the text they change: the copy stays as it is until the whole text comes again.
                std::lock_guard<std::mutex> hold(lock);
                changeable = false;
                changes.clear();
                changedBytes = 0;
                if (!text && next == Step::Write) next = Step::None;
                continue;
            }
            write(r, kept);
        }
    }

private:
    // The copy replaced whole, on the disk before the copy before goes (a failure leaves that one).
    void write(const PageRecord& r, const ViewUtf8::Text& t) {
        const QString folder = QFileInfo(path).path();
        if (!QFileInfo::exists(folder) && !remakeFolder(folder)) {
            reportFailure(
                notKeptSafe(folder + QStringLiteral(": ") + QString::fromLocal8Bit(strerror(errno))));
            return;
        }
        if (!IsPrivateFolder(folder)) {
            reportFailure(
                notKeptSafe(folder + QStringLiteral(": it is not a folder of yours that only you can "
                                                    "open.")));
            return;
        }
        try {
            FileIO::WriteAtomic(path, headOf(r) + ViewUtf8::Utf8Of(t), true);
            if (syncFolder(folder))
                g_reported = false; // kept again: a later failure is told again
            else
                reportFailure(
                    notKeptSafe(folder + QStringLiteral(": ") + QString::fromLocal8Bit(strerror(errno))));
        } catch (const VbError& e) {
            reportFailure(notKeptSafe(e.Description()));
        }
    }
    void remove() {
        if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT)
            reportFailure(QStringLiteral("The recovery copy %1 could not be deleted: %2")
                              .arg(path, QString::fromLocal8Bit(strerror(errno))));
    }
};

namespace {
// The step asked of the copy's worker, which starts when it is not running (the copy's lock held).
void ask(const std::shared_ptr<Copy::Work>& work, Copy::Work::Step step, const PageRecord& record) {
    work->next = step;
    work->record = record;
    work->onDisk = step == Copy::Work::Step::Write;
    if (work->running) return;
    work->running = true;
    writers().start([work] { work->RunSteps(); });
}
} // namespace

Copy::Copy() : m_work(std::make_shared<Work>()) {}

Copy::~Copy() {
    Remove();
}

QString Copy::Path() const {
    return m_work->path;
}

bool Copy::named() {
    if (!m_work->path.isEmpty()) return true;
    const Run& r = startedRun();
    if (r.fd < 0) {
        reportFailure(notKeptSafe(r.folder + QStringLiteral(": ") + QString::fromLocal8Bit(strerror(errno))));
        return false;
    }
    m_work->path =
        r.folder + QLatin1Char('/') + r.id + QLatin1Char('-') + QString::number(++g_number) + kPage;
    return true;
}

void Copy::Write(const PageRecord& record, const QString& text) {
    Write(record, ViewUtf8::Text{ViewUtf8::Encode(text), ViewUtf8::StandInsOf(text)});
}

void Copy::Write(const PageRecord& record, ViewUtf8::Text text) {
    if (!named()) return;
    std::lock_guard<std::mutex> hold(m_work->lock);
    m_work->text = std::move(text);
    m_work->changes.clear();
    m_work->changedBytes = 0;
    m_work->changeable = true;
    ask(m_work, Work::Step::Write, record);
}

bool Copy::Write(const PageRecord& record, ViewUtf8::Change change) {
    std::lock_guard<std::mutex> hold(m_work->lock);
    const qsizetype bytes = change.text.bytes.size();
    // A worker that lags far behind (a disk that hangs) holds no more than a whole text of changes.
    if (!m_work->changeable || m_work->changedBytes + bytes > change.from + bytes + change.keptAfter)
        return false;
    m_work->changedBytes += bytes;
    m_work->changes.push_back(std::move(change));
    ask(m_work, Work::Step::Write, record);
    return true;
}

void Copy::Remove() {
    std::lock_guard<std::mutex> hold(m_work->lock);
    if (!m_work->onDisk) return;
    m_work->text.reset();
    m_work->changes.clear();
    m_work->changedBytes = 0;
    m_work->changeable = false;
    ask(m_work, Work::Step::Remove, {});
}

void Copy::Finish() {
    std::unique_lock<std::mutex> hold(m_work->lock);
    m_work->done.wait(hold, [this] { return !m_work->running; });
}

void SetFailureReport(std::function<void(const QString&)> report) {
    failureReport() = std::move(report);
}

bool FinishAll(int ms) {
    return writers().waitForDone(ms);
}

// ---------------------------------------------------------------- copies left behind

namespace {

// The locks this program took over from programs that ended, by their ids.
std::map<QString, int>& takenOver() {
    static auto* locks = new std::map<QString, int>;
    return *locks;
}

// "<pid>-<letters>" of "<pid>-<letters>-<n>.page".
QString runOf(const QString& pageName) {
    return pageName.left(pageName.lastIndexOf(QLatin1Char('-')));
}

QStringList pagesOf(const QString& folder, const QString& id) {
    return QDir(folder).entryList({id + QStringLiteral("-*") + kPage}, QDir::Files);
}

// A program that ended with none of its copies left: its lock and what a write cut short left go.
void closeRun(const QString& folder, const QString& id, int fd) {
    QDir dir(folder);
    for (const QString& leftover :
         dir.entryList({QLatin1Char('.') + id + QStringLiteral("-*")}, QDir::Files | QDir::Hidden))
        dir.remove(leftover);
    dir.remove(id + kLock);
    ::close(fd);
}

// The lock of a copy's program that ended goes with its last copy.
void releaseIfDone(const LeftCopy& copy) {
    const QFileInfo info(copy.path);
    const QString id = runOf(info.fileName());
    auto taken = takenOver().find(id);
    if (taken == takenOver().end() || !pagesOf(info.path(), id).isEmpty()) return;
    closeRun(info.path(), id, taken->second);
    takenOver().erase(taken);
}

} // namespace

std::vector<LeftCopy> TakeLeftCopies() {
    std::vector<LeftCopy> left;
    const QString folder = Folder();
    if (!IsPrivateFolder(folder)) return left;
    const QString own = run().id;
    QDir dir(folder);
    QStringList live;
    for (const QString& name : dir.entryList({QLatin1Char('*') + kPage}, QDir::Files, QDir::Name)) {
        const QString id = runOf(name);
        if (id.isEmpty() || id == own || live.contains(id)) continue;
        if (!takenOver().count(id)) {
            const int fd = takeLock(folder + QLatin1Char('/') + id + kLock);
            if (fd < 0) {
                live << id; // its program still runs
                continue;
            }
            takenOver()[id] = fd;
        }
        LeftCopy copy;
        copy.path = folder + QLatin1Char('/') + name;
        QFile file(copy.path);
        if (file.open(QIODevice::ReadOnly)) copy.record = recordOf(file.readLine());
        copy.written = QFileInfo(copy.path).lastModified();
        left.push_back(copy);
    }
    // Locks of programs that ended with nothing left to offer.
    for (const QString& name : dir.entryList({QLatin1Char('*') + kLock}, QDir::Files)) {
        const QString id = name.chopped(kLock.size());
        if (id == own || takenOver().count(id) || !pagesOf(folder, id).isEmpty()) continue;
        const int fd = takeLock(folder + QLatin1Char('/') + name);
        if (fd >= 0) closeRun(folder, id, fd);
    }
    std::stable_sort(left.begin(), left.end(),
                     [](const LeftCopy& a, const LeftCopy& b) { return a.written < b.written; });
    return left;
}

QString TextOf(const LeftCopy& copy) {
    const QByteArray bytes = FileIO::ReadAll(copy.path);
    const qsizetype end = bytes.indexOf('\n');
    return QString::fromUtf8(end < 0 ? QByteArray() : bytes.mid(end + 1));
}

void Discard(const LeftCopy& copy) {
    FileIO::Remove(copy.path);
    releaseIfDone(copy);
}

bool Copy::TakeOver(const LeftCopy& left) {
    if (!named()) return false;
    Finish();
    std::lock_guard<std::mutex> hold(m_work->lock);
    // A rename needs no room: it holds even where the folder's file system is full.
    if (::rename(QFile::encodeName(left.path).constData(), QFile::encodeName(m_work->path).constData()) !=
        0) {
        reportFailure(
            notKeptSafe(m_work->path + QStringLiteral(": ") + QString::fromLocal8Bit(strerror(errno))));
        return false;
    }
    m_work->onDisk = true;
    if (!syncFolder(QFileInfo(m_work->path).path()))
        reportFailure(
            notKeptSafe(m_work->path + QStringLiteral(": ") + QString::fromLocal8Bit(strerror(errno))));
    releaseIfDone(left);
    return true;
}

bool EndRun(int ms) {
    if (!FinishAll(ms)) return false;
    std::lock_guard<std::mutex> hold(runLock());
    Run& r = run();
    if (r.fd < 0 || !pagesOf(r.folder, r.id).isEmpty()) return true;
    closeRun(r.folder, r.id, r.fd);
    r = Run();
    return true;
}

void KeepLeftCopies() {
    for (auto& [id, fd] : takenOver())
        ::close(fd);
    takenOver().clear();
}

} // namespace vb::Recovery
