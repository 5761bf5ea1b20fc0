#include "panel/core_text.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <string_view>

#include "core/common/messages.h"
#include "core/search/advanced_query.h"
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
// The advanced syntax's refusals: whole sentences, and two that follow the
// operator named in 「」.
constexpr const char* kOperatorChain =
    QT_TRANSLATE_NOOP("CoreText", "NEAR と BEFORE は二つのキーワードを結ぶだけです。続けて三つ以上は結べません。");
constexpr const char* kExcludedOperand =
    QT_TRANSLATE_NOOP("CoreText", "除外（-）するキーワードは NEAR や BEFORE で結べません。");
constexpr const char* kStarOperand = QT_TRANSLATE_NOOP("CoreText", "NEAR や BEFORE で結ぶキーワードには「*」を使えません。");
constexpr const char* kEmptyExclusion = QT_TRANSLATE_NOOP("CoreText", "「-」の後に除外するキーワードがありません。");
constexpr const char* kOnlyExclusions = QT_TRANSLATE_NOOP(
    "CoreText", "除外（-）するキーワードだけでは検索できません。探すキーワードを一つ以上入れて下さい。");
constexpr const char* kOperatorWithoutKeyword = QT_TRANSLATE_NOOP("CoreText", "の前と後にはキーワードが要ります。");
constexpr const char* kBadDistance =
    QT_TRANSLATE_NOOP("CoreText", "の後には「/」と0から300までの文字数を書いて下さい（例：NEAR/5）。");
static_assert(std::string_view(kOperatorChain) == kMsgOperatorChain);
static_assert(std::string_view(kExcludedOperand) == kMsgExcludedOperand);
static_assert(std::string_view(kStarOperand) == kMsgStarOperand);
static_assert(std::string_view(kEmptyExclusion) == kMsgEmptyExclusion);
static_assert(std::string_view(kOnlyExclusions) == kMsgOnlyExclusions);
static_assert(std::string_view(kOperatorWithoutKeyword) == kMsgOperatorWithoutKeyword);
static_assert(std::string_view(kBadDistance) == kMsgBadDistance);
static_assert(std::string_view(kOpenFailed) == kMsgOpenFailed);
static_assert(std::string_view(kNoKeyword) == kMsgNoKeyword);
static_assert(std::string_view(kKeywordTooLong) == kMsgKeywordTooLong);
static_assert(std::string_view(kInvalidCharacters) == kMsgInvalidCharacters);

QString Translate(const char* source) { return QCoreApplication::translate("CoreText", source); }

}  // namespace

QString CoreText(const std::string& utf8) {
    const QString text = QString::fromStdString(utf8);
    for (const char* whole : {kOpenFailed, kNoKeyword, kKeywordTooLong, kOperatorChain, kExcludedOperand, kStarOperand,
                              kEmptyExclusion, kOnlyExclusions}) {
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
    // The operator named before the sentence stays as it is.
    for (const char* tail : {kOperatorWithoutKeyword, kBadDistance}) {
        const std::string_view t(tail);
        if (utf8.size() > t.size() && utf8.compare(utf8.size() - t.size(), t.size(), t) == 0)
            return QString::fromStdString(utf8.substr(0, utf8.size() - t.size())) + Translate(tail);
    }
    static const QRegularExpression statistics(QStringLiteral("^全部で (\\d+) 頁で、(\\d+) 箇所でした。$"));
    const QRegularExpressionMatch m = statistics.match(text);
    if (m.hasMatch()) return Translate(kStatistics).arg(m.captured(1), m.captured(2));
    return text;
}

}  // namespace koten
