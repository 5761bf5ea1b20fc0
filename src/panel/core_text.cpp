#include "panel/core_text.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <string_view>

#include "core/common/messages.h"
#include "core/search/query_check.h"

namespace koten {

namespace {

// The same texts as core's constants, spelt out so that the translation
// tools find them; the compiler keeps the two in step.
constexpr const char* kOpenFailed = QT_TRANSLATE_NOOP("CoreText", "データを開けませんでした。");
constexpr const char* kNoKeyword = QT_TRANSLATE_NOOP("CoreText", "何かキーワードを入力して検索をして下さい。");
constexpr const char* kKeywordTooLong =
    QT_TRANSLATE_NOOP("CoreText", "キーワードが長すぎます。一つのキーワードは298文字以内にして下さい。");
constexpr const char* kInvalidCharacters = QT_TRANSLATE_NOOP("CoreText", "検索できない文字が含まれています：");
// The statistics line of result_rows.cpp, its numbers as %1 and %2.
constexpr const char* kStatistics = QT_TRANSLATE_NOOP("CoreText", "全部で %1 頁で、%2 箇所でした。");
static_assert(std::string_view(kOpenFailed) == kMsgOpenFailed);
static_assert(std::string_view(kNoKeyword) == kMsgNoKeyword);
static_assert(std::string_view(kKeywordTooLong) == kMsgKeywordTooLong);
static_assert(std::string_view(kInvalidCharacters) == kMsgInvalidCharacters);

QString Translate(const char* source) { return QCoreApplication::translate("CoreText", source); }

}  // namespace

QString CoreText(const std::string& utf8) {
    const QString text = QString::fromStdString(utf8);
    for (const char* whole : {kOpenFailed, kNoKeyword, kKeywordTooLong}) {
        if (utf8 == whole) return Translate(whole);
    }
    // The file and the problem named after the first sentence stay as core
    // wrote them.
    const std::string_view openFailed(kOpenFailed);
    if (utf8.compare(0, openFailed.size(), openFailed) == 0)
        return Translate(kOpenFailed) + QString::fromStdString(utf8.substr(openFailed.size()));
    // The characters named after the message stay as they are.
    const std::string_view invalid(kInvalidCharacters);
    if (utf8.compare(0, invalid.size(), invalid) == 0)
        return Translate(kInvalidCharacters) + QString::fromStdString(utf8.substr(invalid.size()));
    static const QRegularExpression statistics(QStringLiteral("^全部で (\\d+) 頁で、(\\d+) 箇所でした。$"));
    const QRegularExpressionMatch m = statistics.match(text);
    if (m.hasMatch()) return Translate(kStatistics).arg(m.captured(1), m.captured(2));
    return text;
}

}  // namespace koten
