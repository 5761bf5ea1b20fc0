/*
 * Builds the Japanese sentences that say why a file could not be opened.
 */
#include "core/common/open_problem.h"

#include <sys/stat.h>

#include <cerrno>

#include "core/common/messages.h"

namespace koten {

std::string FileProblem(const std::string& path) {
    struct stat st {};
    // Checks the path afresh, after the failed open. Only ENOENT counts as absent; a folder or a
    // refused path is reported as unreadable.
    if (::stat(path.c_str(), &st) != 0 && errno == ENOENT) return "ファイル " + path + " がありません。";
    return "ファイル " + path + " を読めません。";
}

std::string TooShortProblem(const std::string& path, std::uint64_t size, std::uint64_t needed) {
    return "ファイル " + path + " が短すぎます（" + std::to_string(size) + " バイト、少なくとも " +
           std::to_string(needed) + " バイト必要です）。";
}

std::string OpenFailedMessage(const std::string& problem) { return std::string(kMsgOpenFailed) + problem; }

}  // namespace koten
