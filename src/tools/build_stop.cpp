#include "tools/build_stop.h"

#include <pthread.h>

#include <filesystem>

namespace koten::tool {

std::atomic<bool> CBuildStop::s_bStopping{false};

CBuildStop::CBuildStop() {
    sigemptyset(&m_Signals);
    for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&m_Signals, s);
    pthread_sigmask(SIG_BLOCK, &m_Signals, &m_Previous);
    m_Thread = std::thread([this] { Wait(); });
}

CBuildStop::~CBuildStop() {
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_bDone = true;
    }
    // Wakes the waiting thread (a stop under way finishes first: it ends
    // the process).
    pthread_kill(m_Thread.native_handle(), SIGTERM);
    m_Thread.join();
    pthread_sigmask(SIG_SETMASK, &m_Previous, nullptr);
}

void CBuildStop::Watch(const std::string& stagingPath) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_strPath = stagingPath;
}

void CBuildStop::Wait() {
    int signal = 0;
    while (sigwait(&m_Signals, &signal) != 0) {
    }
    std::unique_lock<std::mutex> lock(m_Mutex);
    if (m_bDone || m_bCommitted) return;
    s_bStopping = true;
    if (!m_strPath.empty()) {
        // The build goes on writing meanwhile: files made after a pass
        // stop the folder's removal, so it takes a few.
        for (int pass = 0; pass < 20; ++pass) {
            std::error_code ec;
            std::filesystem::remove_all(m_strPath, ec);
            if (!std::filesystem::exists(m_strPath, ec)) break;
        }
    }
    // Ends by the signal, as without this thread.
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(signal, &dfl, nullptr);
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, signal);
    pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
    raise(signal);
}

}  // namespace koten::tool
