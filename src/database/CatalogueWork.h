// Catalogue reads off the user-interface thread. A job (listing servers, logging in, reading tables
// and fields) runs on the catalogue's one worker thread, so jobs follow each other and a server or
// database object is never used by two threads at once. Meanwhile the window keeps painting under the
// hourglass; the user's clicks and keys wait for the first moments, then a small window says what is
// being waited for and offers Stop, and blocks the other windows while it shows. A stopped job
// finishes on its own (a login gives up after its time-out) and its result is dropped.
//
// A job touches no widget and no variable of the caller's stack: it captures what it reads by value
// (the data-access objects are handles) and returns what it found.
#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace CatalogueWork {

// How long a job runs before the waiting window shows (milliseconds).
inline constexpr int kQuietMilliseconds = 300;

// Runs job on the worker thread and waits for it; the hourglass shows over hourglassOn (null: the
// screen). what names what is being waited for ("Connecting to the server \"x\"..."). False when the
// user stopped waiting; an error the job raised is raised again here.
bool Run(const QString& what, std::function<void()> job, QWidget* hourglassOn = nullptr);

// A job that hands its result over in parts: post(part) runs part on the user-interface thread while the
// job goes on (a long listing fills its tree while the next tables are read). Parts run in the order
// posted and all before Run returns; none runs once the wait has ended (stopped, or a part failed). An
// error a part raises ends the wait and is raised again here.
using Post = std::function<void(std::function<void()> part)>;
bool RunInParts(const QString& what, std::function<void(const Post& post)> job,
                QWidget* hourglassOn = nullptr);

// The same for a job with a result: none when the user stopped waiting.
template <class T>
std::optional<T> Fetch(const QString& what, std::function<T()> job, QWidget* hourglassOn = nullptr) {
    auto result = std::make_shared<std::optional<T>>();
    if (!Run(
            what, [job = std::move(job), result] { *result = job(); }, hourglassOn))
        return std::nullopt;
    return std::move(*result);
}

// The waiting window's Stop (also its Escape key): the wait ends now.
void StopWaiting();
// Whether the waiting window is showing (tests).
bool Waiting();
// Whether a job is queued or still running (one the user stopped waiting for included).
bool Busy();

} // namespace CatalogueWork
