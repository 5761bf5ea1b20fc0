// Texts that core reports (core has no Qt, so they come in Japanese, UTF-8)
// in the language of the user interface: the index's and the query
// check's messages and the statistics line. Without a translation the text
// comes back byte for byte; a text this does not know comes back as it is.
#pragma once

#include <QString>

#include <string>

namespace koten {

QString CoreText(const std::string& utf8);

}  // namespace koten
