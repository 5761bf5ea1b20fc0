// Finds the user-interface texts a C++ source leaves unmarked for
// translation: string literals holding CJK characters (the interface's own
// language is Japanese, so every text a reader sees has some) that are not
// the text argument of tr(), QT_TR_NOOP(), QT_TRANSLATE_NOOP() or
// QCoreApplication::translate(). Comments are skipped; adjacent literals
// count as one text. An allow-list names the few literals that must stay as
// they are in every language, each with its reason.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>


#include <vector>

namespace koten::test {

struct SourceText {
    int line = 0;
    QString text;  // as written between the quotes, adjacent literals joined
};

// A literal that may hold CJK text outside a translation call.
struct AllowedText {
    const char* file;    // path under src/
    const char* text;    // UTF-8, as written between the quotes
    const char* reason;  // why it is the same in every language
};

inline const std::vector<AllowedText>& AllowedUnmarkedTexts() {
    static const std::vector<AllowedText> allowed = {
        {"app/page_location.cpp", "《%1》%2 第%3頁",
         "the citation line: copied with the page and read back by go-to, so the same in every language"},
        {"app/page_location.cpp", "《%1》", "the book-title marks of the citation around the book's own name"},
        {"app/page_location.cpp", "^(?:第\\\\s*)?([0-9]{1,9})(?:\\\\s*頁)?$",
         "the pattern of a typed page number (第3頁), read in every language"},
        {"app/page_location.cpp", "《『「〈", "the opening brackets a typed name may stand in: symbols, not words"},
        {"app/page_location.cpp", "》』」〉", "the closing brackets a typed name may stand in: symbols, not words"},
        {"panel/core_text.cpp", "^全部で (\\\\d+) 頁で、(\\\\d+) 箇所でした。$",
         "the pattern that recognises core's Japanese statistics line in order to translate it"},
        {"panel/leftform_search.cpp", "…%1【%2】%3…",
         "the context column: the book's text with the hit marked as koten-tool kwic marks it"},
    };
    return allowed;
}

namespace unmarked_detail {

inline bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x2FDF) ||   // radicals
           (c >= 0x3000 && c <= 0x31FF) ||   // punctuation, kana, bopomofo
           (c >= 0x3400 && c <= 0x4DBF) ||   // extension A
           (c >= 0x4E00 && c <= 0x9FFF) ||   // unified ideographs
           (c >= 0xF900 && c <= 0xFAFF) ||   // compatibility ideographs
           (c >= 0xFF00 && c <= 0xFFEF) ||   // full-width forms
           (c >= 0x20000 && c <= 0x3FFFF);  // extensions B and later
}

struct Token {
    enum Kind { kIdent, kLiteral, kPunct } kind;
    QString text;  // identifier, punctuation, or a literal's contents
    int line;
};

inline bool IsIdentChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// The contents of a quoted literal starting at s[i] == quote; i ends after
// the closing quote.
inline QString Quoted(const QString& s, qsizetype& i, QChar quote, int& line) {
    QString out;
    for (++i; i < s.size() && s[i] != quote; ++i) {
        if (s[i] == QLatin1Char('\\') && i + 1 < s.size()) out += s[i++];
        if (s[i] == QLatin1Char('\n')) ++line;
        out += s[i];
    }
    ++i;
    return out;
}

// R"delim(...)delim" starting at s[i] == '"'.
inline QString Raw(const QString& s, qsizetype& i, int& line) {
    const qsizetype open = s.indexOf(QLatin1Char('('), i);
    if (open < 0) return QString();
    const QString close = QLatin1Char(')') + s.mid(i + 1, open - i - 1) + QLatin1Char('"');
    const qsizetype end = s.indexOf(close, open);
    const QString body = s.mid(open + 1, (end < 0 ? s.size() : end) - open - 1);
    line += static_cast<int>(body.count(QLatin1Char('\n')));
    i = end < 0 ? s.size() : end + close.size();
    return body;
}

inline std::vector<Token> Tokenize(const QString& s) {
    std::vector<Token> tokens;
    int line = 1;
    qsizetype i = 0;
    while (i < s.size()) {
        const QChar c = s[i];
        const QChar next = i + 1 < s.size() ? s[i + 1] : QChar();
        if (c == QLatin1Char('\n')) {
            ++line;
            ++i;
        } else if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('/')) {
            while (i < s.size() && s[i] != QLatin1Char('\n')) ++i;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            const qsizetype end = s.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype stop = end < 0 ? s.size() : end + 2;
            line += static_cast<int>(s.mid(i, stop - i).count(QLatin1Char('\n')));
            i = stop;
        } else if (c.isDigit()) {  // numbers, with ' as digit separator
            while (i < s.size() && (IsIdentChar(s[i]) || s[i] == QLatin1Char('.') || s[i] == QLatin1Char('\'')))
                ++i;
        } else if (IsIdentChar(c)) {
            const qsizetype start = i;
            while (i < s.size() && IsIdentChar(s[i])) ++i;
            const QString word = s.mid(start, i - start);
            static const QStringList prefixes = QStringLiteral("u8 u U L R u8R uR UR LR").split(QLatin1Char(' '));
            if (i < s.size() && prefixes.contains(word) && (s[i] == QLatin1Char('"') || s[i] == QLatin1Char('\''))) {
                const int at = line;
                if (word.endsWith(QLatin1Char('R')))
                    tokens.push_back({Token::kLiteral, Raw(s, i, line), at});
                else if (s[i] == QLatin1Char('"'))
                    tokens.push_back({Token::kLiteral, Quoted(s, i, s[i], line), at});
                else
                    Quoted(s, i, s[i], line);  // a character literal
            } else {
                tokens.push_back({Token::kIdent, word, line});
            }
        } else if (c == QLatin1Char('"')) {
            const int at = line;
            tokens.push_back({Token::kLiteral, Quoted(s, i, c, line), at});
        } else if (c == QLatin1Char('\'')) {
            Quoted(s, i, c, line);
        } else {
            tokens.push_back({Token::kPunct, QString(c), line});
            ++i;
        }
    }
    // Adjacent literals are one text.
    std::vector<Token> joined;
    for (Token& t : tokens) {
        if (t.kind == Token::kLiteral && !joined.empty() && joined.back().kind == Token::kLiteral)
            joined.back().text += t.text;
        else
            joined.push_back(std::move(t));
    }
    return joined;
}

// Whether a literal's contents hold a CJK character, written or escaped
// (backslash u with 4 hex digits, backslash U with 8).
inline bool HoldsCjk(const QString& literal) {
    const QList<uint> chars = literal.toUcs4();
    for (qsizetype i = 0; i < chars.size(); ++i) {
        char32_t c = chars[i];
        if (c == u'\\' && i + 1 < chars.size()) {
            c = chars[++i];
            const int digits = c == u'u' ? 4 : c == u'U' ? 8 : 0;
            if (digits > 0 && i + digits < chars.size()) {
                QString hex;
                for (int k = 1; k <= digits; ++k) hex += QChar(static_cast<char16_t>(chars[i + k] & 0xFFFF));
                bool ok = false;
                const uint value = hex.toUInt(&ok, 16);
                if (ok) {
                    c = value;
                    i += digits;
                }
            }
        }
        if (IsCjk(c)) return true;
    }
    return false;
}

inline bool IsIdent(const std::vector<Token>& t, qsizetype i, std::initializer_list<const char*> names) {
    if (i < 0 || t[i].kind != Token::kIdent) return false;
    for (const char* n : names)
        if (t[i].text == QLatin1String(n)) return true;
    return false;
}

inline bool IsPunct(const std::vector<Token>& t, qsizetype i, char p) {
    return i >= 0 && t[i].kind == Token::kPunct && t[i].text == QLatin1Char(p);
}

// The literal at i is the text (or the disambiguation) of a translation call.
inline bool IsMarked(const std::vector<Token>& t, qsizetype i) {
    static const auto kWithoutContext = {"tr", "QT_TR_NOOP", "QT_TR_N_NOOP"};
    static const auto kWithContext = {"translate", "QT_TRANSLATE_NOOP", "QT_TRANSLATE_NOOP3", "QT_TRANSLATE_N_NOOP"};
    if (IsPunct(t, i - 1, '(') && IsIdent(t, i - 2, kWithoutContext)) return true;
    // translate("context", TEXT) or tr("text", DISAMBIGUATION)
    return IsPunct(t, i - 1, ',') && i >= 2 && t[i - 2].kind == Token::kLiteral && IsPunct(t, i - 3, '(') &&
           (IsIdent(t, i - 4, kWithContext) || IsIdent(t, i - 4, kWithoutContext));
}

}  // namespace unmarked_detail

// The unmarked CJK texts of one source file, in order; file is its path
// under src/ for the allow-list.
inline std::vector<SourceText> FindUnmarkedTexts(const QString& source, const QString& file) {
    using namespace unmarked_detail;
    const std::vector<Token> tokens = Tokenize(source);
    std::vector<SourceText> found;
    for (qsizetype i = 0; i < static_cast<qsizetype>(tokens.size()); ++i) {
        const Token& t = tokens[i];
        if (t.kind != Token::kLiteral || !HoldsCjk(t.text) || IsMarked(tokens, i)) continue;
        bool allowed = false;
        for (const AllowedText& a : AllowedUnmarkedTexts())
            allowed = allowed || (file == QLatin1String(a.file) && t.text == QString::fromUtf8(a.text));
        if (!allowed) found.push_back({t.line, t.text});
    }
    return found;
}

}  // namespace koten::test
