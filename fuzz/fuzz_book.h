// A small, valid data set for the fuzz targets that need one: eight pages
// of 天地玄黃宇宙洪荒 text (with 黃/黄 as one variant group, a character
// above U+FFFF and kana), three contents records, written once per process
// into the scratch folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace koten::fuzz {

// Folder of the data set (written on first call).
const std::string& SmallBookDir();
// Number of documents in it.
std::uint32_t SmallBookDocuments();
// The characters its pages are made of, as code points.
const std::vector<std::uint32_t>& SmallBookAlphabet();

}  // namespace koten::fuzz
