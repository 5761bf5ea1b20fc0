// CBuildStop: a build asked to stop (SIGTERM, as the window's Cancel sends;
// SIGINT from Ctrl+C; SIGHUP) removes its staging folder before the tool
// ends by that signal, so that a stopped build leaves nothing beside its
// destination, not even the hidden half-made copy the next build would
// otherwise remove. Only SIGKILL still leaves one.
//
// The constructor blocks the signals in the calling thread, and so in
// every thread started after it (create it before any); one thread of its
// own waits for them. Commit and removal exclude each other: a stop that
// comes during the swap waits for it and then lets the build finish (the
// book is whole and in place). While stopping, Stopping() is true: the
// build's own errors (its files vanish under it) are the stop's doing.
#pragma once

#include <signal.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace koten::tool {

class CBuildStop {
public:
    CBuildStop();
    ~CBuildStop();
    CBuildStop(const CBuildStop&) = delete;
    CBuildStop& operator=(const CBuildStop&) = delete;

    // The folder to remove on a stop.
    void Watch(const std::string& stagingPath);
    // Held while the staging folder is moved into place.
    std::mutex& CommitLock() { return m_Mutex; }
    // Call with CommitLock held, once the folder is in place.
    void Committed() { m_bCommitted = true; }
    static bool Stopping() { return s_bStopping.load(); }

private:
    void Wait();

    sigset_t m_Signals{};
    sigset_t m_Previous{};
    std::mutex m_Mutex;
    std::string m_strPath;
    bool m_bCommitted = false;
    bool m_bDone = false;
    std::thread m_Thread;
    static std::atomic<bool> s_bStopping;
};

}  // namespace koten::tool
