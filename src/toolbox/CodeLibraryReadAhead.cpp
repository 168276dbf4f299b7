#include "toolbox/CodeLibraryReadAhead.h"

#include "platform/BackgroundStep.h"
#include "platform/FileIO.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <exception>
#include <memory>
#include <mutex>

namespace CodeLibrary {

namespace {

// What tells one state of the library file from another: its stamp and the start of the file, where the
// database counts its changes (a change within the stamp's tick, of the same size, is seen there).
struct State {
    vb::FileIO::DiskStamp stamp;
    QByteArray header;
    bool operator==(const State&) const = default;
};

State stateOf(const QString& path) {
    State s{vb::FileIO::StampOf(path), {}};
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) s.header = file.read(100);
    return s;
}

struct Reading {
    QString path;
    State before; // the file's before it was read
    std::optional<Contents> contents;
    std::atomic<bool> done{false};
    vb::BackgroundStep step; // waited for when the reading goes
};

std::mutex g_lock;
// The reading not taken yet; a reading still going on at the exit is waited for, so that no thread is left
// inside the database driver.
std::unique_ptr<Reading> g_reading;

void endReading() {
    const std::lock_guard<std::mutex> hold(g_lock);
    g_reading.reset();
}

} // namespace

void ReadAhead(const QString& path) {
    const std::lock_guard<std::mutex> hold(g_lock);
    if (g_reading) return;
    const QFileInfo file(path);
    if (!file.isFile() || file.size() == 0) return;
    auto reading = std::make_unique<Reading>();
    reading->path = path;
    reading->before = stateOf(path);
    Reading* r = reading.get();
    const bool started = r->step.Start([r] {
        try {
            vb::ado::Connection conn = Open(r->path, false);
            Contents read{CategorisedItems(conn), UncategorisedItems(conn)};
            conn.Close();
            r->contents = std::move(read);
        } catch (...) {
            // The pane reads it again and says what went wrong.
        }
        r->done = true;
    });
    if (!started) return; // no thread to be had: the pane reads it
    g_reading = std::move(reading);
    static const bool once = [] {
        qAddPostRoutine(endReading);
        return true;
    }();
    Q_UNUSED(once)
}

bool ReadAheadDone() {
    const std::lock_guard<std::mutex> hold(g_lock);
    return g_reading && g_reading->done;
}

std::optional<Contents> TakeReadAhead(const QString& path) {
    std::unique_ptr<Reading> reading;
    {
        const std::lock_guard<std::mutex> hold(g_lock);
        reading = std::move(g_reading);
    }
    if (!reading) return std::nullopt;
    reading->step.Wait();
    if (reading->path != path || !reading->contents) return std::nullopt;
    const State now = stateOf(path);
    if (!now.stamp.exists || now != reading->before) return std::nullopt;
    return std::move(reading->contents);
}

} // namespace CodeLibrary
