#include "platform/RecoveryCopies.h"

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

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/file.h>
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

bool privateFolder(const QString& path) {
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

// Opens (making it when missing) a lock file and takes it without waiting; -1 when another program holds it.
int takeLock(const QString& path) {
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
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

const Run& startedRun() {
    Run& r = run();
    if (!r.id.isEmpty()) return r;
    r.folder = Folder();
    for (int attempt = 0; attempt < 5 && r.fd < 0; ++attempt) {
        QString letters;
        for (int i = 0; i < 6; ++i)
            letters += QChar(u'a' + QRandomGenerator::global()->bounded(26));
        r.id = QString::number(::getpid()) + QLatin1Char('-') + letters;
        r.fd = takeLock(r.folder + QLatin1Char('/') + r.id + kLock);
    }
    return r;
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

// The copy's first line: what it says of its page.
QByteArray headOf(const PageRecord& record) {
    QJsonObject head;
    head.insert(QStringLiteral("kind"), QStringLiteral("webrix recovery copy"));
    head.insert(QStringLiteral("version"), 1);
    head.insert(QStringLiteral("file"), record.file);
    head.insert(QStringLiteral("title"), record.title);
    head.insert(QStringLiteral("encoding"), static_cast<int>(record.encoding));
    if (record.remote) head.insert(QStringLiteral("remote"), true);
    return QJsonDocument(head).toJson(QJsonDocument::Compact) + '\n';
}

// Writes all of bytes at offset at of fd; false (errno set) on a failure.
bool writeAll(int fd, QByteArrayView bytes, qsizetype at) {
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::pwrite(fd, bytes.data() + done, size_t(bytes.size() - done), off_t(at + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

// A large page's text goes to the disk straight from memory, in whole blocks: copied into the page cache
// instead, its pages cost more than the rest of the copy, every few seconds while typing goes on, and a
// copy is read only after a crash.
constexpr qsizetype kDirectBlock = 4096;
constexpr qsizetype kDirectFrom = 256 * 1024;

// Writes the copy's head and body as the whole of fd; false (errno set) on a failure. For a large body, the
// head is padded (spaces before its line's end, which its reader skips) so that each byte of the body lies
// at the same place within a block in the file as in memory, and the body's whole blocks are written
// straight from memory where the file system takes that (the rest, and every byte on one that does not, go
// through the page cache).
bool writeCopy(int fd, QByteArray head, QByteArrayView body) {
    const auto endAt = [&] { return ::ftruncate(fd, off_t(head.size() + body.size())) == 0; };
    if (body.size() < kDirectFrom) return writeAll(fd, head, 0) && writeAll(fd, body, head.size()) && endAt();
    const auto address = reinterpret_cast<quintptr>(body.data());
    head.insert(head.size() - 1, qsizetype((address - quintptr(head.size())) % kDirectBlock), ' ');
    const qsizetype lead = qsizetype((kDirectBlock - address % kDirectBlock) % kDirectBlock);
    const qsizetype blocks = (body.size() - lead) / kDirectBlock * kDirectBlock;
    if (!writeAll(fd, head, 0) || !writeAll(fd, body.first(lead), head.size())) return false;
    qsizetype from = lead;
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_DIRECT) == 0) {
        const bool direct = writeAll(fd, body.sliced(lead, blocks), head.size() + lead);
        const int error = errno;
        ::fcntl(fd, F_SETFL, flags);
        if (direct)
            from += blocks;
        else if (error != EINVAL) { // EINVAL: the blocks are not the file system's; written the usual way
            errno = error;
            return false;
        }
    }
    return writeAll(fd, body.sliced(from), head.size() + from) && endAt();
}

// A spare file of name, to be written over: a file of the user's own that only the user can open and that
// has no other name; anything else there is removed and a new one made. -1 (errno set) on a failure.
int openSpare(const QByteArray& name) {
    int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    struct stat st;
    if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid() &&
        st.st_nlink == 1 && (st.st_mode & 077) == 0)
        return fd;
    if (fd >= 0) ::close(fd);
    ::unlink(name.constData());
    return ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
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
    return record;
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
    ViewUtf8::Text text;
    bool running = false;
    bool onDisk = false; // a write was asked since the last removal
    // The names beside the copy that hold, in turn, the copy before the last (written over by the next
    // write); the one that holds it now, -1 for none. Only the worker touches them.
    QByteArray spares[2];
    int spare = -1;

    // Runs the steps asked until none is left (on a worker thread).
    void RunSteps() {
        for (;;) {
            Step step;
            PageRecord r;
            ViewUtf8::Text t;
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
                t = std::move(text);
            }
            if (step == Step::Write)
                write(r, std::move(t));
            else
                remove();
        }
    }

private:
    void write(const PageRecord& r, ViewUtf8::Text t) {
        const QString folder = QFileInfo(path).path();
        if (!privateFolder(folder)) {
            reportFailure(QStringLiteral("Unsaved changes cannot be kept safe in %1: it is not a folder of "
                                         "yours that only you can open. Save your pages often.")
                              .arg(folder));
            return;
        }
        if (!replace(headOf(r), ViewUtf8::Utf8Of(std::move(t))))
            reportFailure(QStringLiteral("Unsaved changes cannot be kept safe in %1: %2\r\nSave your pages "
                                         "often.")
                              .arg(path, QString::fromLocal8Bit(strerror(errno))));
    }
    // The copy replaced whole by a file written beside it and renamed over it (a failure leaves the copy
    // before): the spare, written over, when there is one. False (errno set) on a failure.
    bool replace(const QByteArray& head, const QByteArray& body) {
        static std::once_flag once; // a file-size limit fails the write instead of ending the program
        std::call_once(once, [] { std::signal(SIGXFSZ, SIG_IGN); });
        const QByteArray target = QFile::encodeName(path);
        if (spares[0].isEmpty()) {
            const qsizetype slash = target.lastIndexOf('/');
            const QByteArray stem = target.left(slash + 1) + '.' + target.mid(slash + 1) + ".spare-";
            spares[0] = stem + 'a';
            spares[1] = stem + 'b';
        }
        if (FileIO::WriteFailsFor(path)) {
            errno = EACCES;
            return false;
        }
        const int into = spare < 0 ? 0 : spare, other = 1 - into;
        spare = -1;
        const int fd = openSpare(spares[into]);
        if (fd < 0) return false;
        bool written = writeCopy(fd, head, body) && ::fsync(fd) == 0;
        int error = errno;
        if (::close(fd) != 0 && written) {
            written = false;
            error = errno;
        }
        if (written) {
            // The copy replaced stays under the other name, for the next write.
            ::unlink(spares[other].constData());
            const bool kept = ::link(target.constData(), spares[other].constData()) == 0;
            if (::rename(spares[into].constData(), target.constData()) == 0) {
                if (kept) spare = other;
                return true;
            }
            error = errno;
            if (kept) ::unlink(spares[other].constData());
        }
        ::unlink(spares[into].constData());
        errno = error;
        return false;
    }
    void remove() {
        if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT)
            reportFailure(QStringLiteral("The recovery copy %1 could not be deleted: %2")
                              .arg(path, QString::fromLocal8Bit(strerror(errno))));
        for (const QByteArray& name : spares)
            if (!name.isEmpty()) ::unlink(name.constData());
        spare = -1;
    }
};

Copy::Copy() : m_work(std::make_shared<Work>()) {}

Copy::~Copy() {
    Remove();
}

QString Copy::Path() const {
    return m_work->path;
}

void Copy::Write(const PageRecord& record, const QString& text) {
    Write(record, ViewUtf8::Text{ViewUtf8::Encode(text), ViewUtf8::StandInsOf(text)});
}

void Copy::Write(const PageRecord& record, ViewUtf8::Text text) {
    if (m_work->path.isEmpty()) {
        const Run& r = startedRun();
        if (r.fd < 0) {
            reportFailure(QStringLiteral("Unsaved changes cannot be kept safe in %1: %2\r\nSave your pages "
                                         "often.")
                              .arg(r.folder, QString::fromLocal8Bit(strerror(errno))));
            return;
        }
        m_work->path =
            r.folder + QLatin1Char('/') + r.id + QLatin1Char('-') + QString::number(++g_number) + kPage;
    }
    std::lock_guard<std::mutex> hold(m_work->lock);
    m_work->next = Work::Step::Write;
    m_work->record = record;
    m_work->text = std::move(text);
    m_work->onDisk = true;
    if (m_work->running) return;
    m_work->running = true;
    writers().start([work = m_work] { work->RunSteps(); });
}

void Copy::Remove() {
    std::lock_guard<std::mutex> hold(m_work->lock);
    if (!m_work->onDisk) return;
    m_work->onDisk = false;
    m_work->next = Work::Step::Remove;
    m_work->text = {};
    if (m_work->running) return;
    m_work->running = true;
    writers().start([work = m_work] { work->RunSteps(); });
}

void Copy::Finish() {
    std::unique_lock<std::mutex> hold(m_work->lock);
    m_work->done.wait(hold, [this] { return !m_work->running; });
}

void SetFailureReport(std::function<void(const QString&)> report) {
    failureReport() = std::move(report);
}

void FinishAll() {
    writers().waitForDone();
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

} // namespace

std::vector<LeftCopy> TakeLeftCopies() {
    std::vector<LeftCopy> left;
    const QString folder = Folder();
    if (!privateFolder(folder)) return left;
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
    const QFileInfo info(copy.path);
    const QString id = runOf(info.fileName());
    auto taken = takenOver().find(id);
    if (taken == takenOver().end() || !pagesOf(info.path(), id).isEmpty()) return;
    closeRun(info.path(), id, taken->second);
    takenOver().erase(taken);
}

void EndRun() {
    FinishAll();
    Run& r = run();
    if (r.fd < 0 || !pagesOf(r.folder, r.id).isEmpty()) return;
    closeRun(r.folder, r.id, r.fd);
    r = Run();
}

void KeepLeftCopies() {
    for (auto& [id, fd] : takenOver())
        ::close(fd);
    takenOver().clear();
}

} // namespace vb::Recovery
