// What the reader is told when a data-set file cannot be opened: the
// message is kMsgOpenFailed followed by one sentence that names the file
// and what is wrong with it. The readers (CIndexFiles, CFileList) keep that
// sentence (OpenProblem) and CIndex hands the whole message to the sink.
#pragma once

#include <cstdint>
#include <string>

namespace koten {

// The file is absent ("ファイル … がありません。") or there but not
// readable as a file ("ファイル … を読めません。"), whichever holds now.
std::string FileProblem(const std::string& path);

// The file is shorter than its fixed part.
std::string TooShortProblem(const std::string& path, std::uint64_t size, std::uint64_t needed);

// kMsgOpenFailed, then the sentence naming the file and the problem.
std::string OpenFailedMessage(const std::string& problem);

}  // namespace koten
