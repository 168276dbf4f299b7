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

QByteArray contents(const PageRecord& record, const QString& text) {
    QJsonObject head;
    head.insert(QStringLiteral("kind"), QStringLiteral("webrix recovery copy"));
    head.insert(QStringLiteral("version"), 1);
    head.insert(QStringLiteral("file"), record.file);
    head.insert(QStringLiteral("title"), record.title);
    head.insert(QStringLiteral("encoding"), static_cast<int>(record.encoding));
    if (record.remote) head.insert(QStringLiteral("remote"), true);
    QByteArray bytes = QJsonDocument(head).toJson(QJsonDocument::Compact);
    bytes += '\n';
    bytes += text.toUtf8();
    return bytes;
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
    QString text;
    bool running = false;
    bool onDisk = false; // a write was asked since the last removal

    // Runs the steps asked until none is left (on a worker thread).
    void RunSteps() {
        for (;;) {
            Step step;
            PageRecord r;
            QString t;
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
                write(r, t);
            else
                remove();
        }
    }

private:
    void write(const PageRecord& r, const QString& t) {
        const QString folder = QFileInfo(path).path();
        if (!privateFolder(folder)) {
            reportFailure(QStringLiteral("Unsaved changes cannot be kept safe in %1: it is not a folder of "
                                         "yours that only you can open. Save your pages often.")
                              .arg(folder));
            return;
        }
        try {
            FileIO::WriteAtomic(path, contents(r, t), true, true);
        } catch (const VbError& e) {
            reportFailure(QStringLiteral("Unsaved changes cannot be kept safe in %1: %2\r\nSave your pages "
                                         "often.")
                              .arg(path, e.Description()));
        }
    }
    void remove() {
        if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT)
            reportFailure(QStringLiteral("The recovery copy %1 could not be deleted: %2")
                              .arg(path, QString::fromLocal8Bit(strerror(errno))));
    }
};

Copy::Copy() : m_work(std::make_shared<Work>()) {}

Copy::~Copy() {
    Remove();
}

QString Copy::Path() const {
    return m_work->path;
}

void Copy::Write(const PageRecord& record, QString text) {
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
    m_work->text.clear();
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
