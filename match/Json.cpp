/*
 * Reads JSON text into a TJsonValue tree and writes strings and numbers back as JSON text.
 * TJsonParser walks the text once with a single cursor and recurses once per nesting level, up to
 * a depth limit. It keeps the first problem it meets. Whole then turns the cursor position into a
 * line and column for the error. Objects keep their members in text order, duplicates included.
 */
#include "match/Json.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

// A linear search; with duplicate names the first one wins.
const TJsonValue* TJsonValue::Member(const std::string& name) const {
    for (const auto& [key, value] : Fields)
        if (key == name)
            return &value;
    return nullptr;
}

class TJsonParser {
public:
    explicit TJsonParser(const std::string& text) : Text(text) {}

    bool Whole(TJsonValue& value, std::string& error) {
        if (Value(value, 0)) {
            Space();
            if (At == Text.size())
                return true;
            Fail("text after the end of the value");
        }
        std::size_t line = 1, column = 1;
        for (std::size_t index = 0; index < std::min(At, Text.size()); ++index)
            if (Text[index] == '\n') {
                ++line;
                column = 1;
            } else
                ++column;
        error = "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + Problem;
        return false;
    }

private:
    // Deeper than any results file, shallow enough for the stack.
    static constexpr int MaxDepth = 64;

    // Keeps only the first problem, so outer levels that fail after an inner failure do not
    // replace its more precise message.
    bool Fail(const std::string& problem) {
        if (Problem.empty())
            Problem = problem;
        return false;
    }
    void Space() {
        while (At < Text.size() && (Text[At] == ' ' || Text[At] == '\t' || Text[At] == '\n' || Text[At] == '\r'))
            ++At;
    }
    bool Take(char c) {
        Space();
        if (At < Text.size() && Text[At] == c) {
            ++At;
            return true;
        }
        return false;
    }
    // Compares in place; when less text is left than the word needs, the compare fails.
    bool Word(const char* word) {
        const std::string expected(word);
        if (Text.compare(At, expected.size(), expected) != 0)
            return Fail("not a JSON value");
        At += expected.size();
        return true;
    }

    // One code point becomes one to four UTF-8 bytes, e.g. U+00E9 becomes C3 A9.
    static void PutUtf8(std::string& out, unsigned code) {
        if (code < 0x80) {
            out += char(code);
        } else if (code < 0x800) {
            out += char(0xC0 | (code >> 6));
            out += char(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += char(0xE0 | (code >> 12));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        } else {
            out += char(0xF0 | (code >> 18));
            out += char(0x80 | ((code >> 12) & 0x3F));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        }
    }
    bool Hex4(unsigned& code) {
        if (At + 4 > Text.size())
            return Fail("a \\u escape needs four hex digits");
        // from_chars would accept fewer digits; the stop check insists on all four.
        const auto [stop, failed] = std::from_chars(Text.data() + At, Text.data() + At + 4, code, 16);
        if (failed != std::errc() || stop != Text.data() + At + 4)
            return Fail("a \\u escape needs four hex digits");
        At += 4;
        return true;
    }
    bool String(std::string& out) {
        if (!Take('"'))
            return Fail("a string was expected");
        out.clear();
        while (At < Text.size()) {
            const char c = Text[At++];
            if (c == '"')
                return true;
            // Raw characters below 0x20 must be escaped in JSON.
            if (static_cast<unsigned char>(c) < 0x20)
                return Fail("a control character inside a string");
            if (c != '\\') {
                out += c;
                continue;
            }
            // A backslash as the last character falls through to the unclosed-string failure.
            if (At >= Text.size())
                break;
            const char escaped = Text[At++];
            switch (escaped) {
            case '"': case '\\': case '/': out += escaped; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                unsigned code = 0;
                if (!Hex4(code))
                    return false;
                // A pair of surrogates stands for one character past the
                // first 65536.
                if (code >= 0xD800 && code < 0xDC00 && Text.compare(At, 2, "\\u") == 0) {
                    At += 2;
                    unsigned low = 0;
                    if (!Hex4(low))
                        return false;
                    if (low < 0xDC00 || low >= 0xE000)
                        return Fail("a lone surrogate in a \\u escape");
                    // E.g. D83D then DE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                } else if (code >= 0xD800 && code < 0xE000) {
                    return Fail("a lone surrogate in a \\u escape");
                }
                PutUtf8(out, code);
                break;
            }
            default: return Fail(std::string("an unknown escape \\") + escaped);
            }
        }
        return Fail("a string without its closing quote");
    }
    bool Number(double& value) {
        // The JSON grammar: -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
        const std::size_t start = At;
        auto digits = [&] {
            const std::size_t from = At;
            while (At < Text.size() && std::isdigit(static_cast<unsigned char>(Text[At])))
                ++At;
            return At > from;
        };
        if (At < Text.size() && Text[At] == '-')
            ++At;
        const std::size_t integer = At;
        // A leading zero must stand alone: 0 and 0.5 pass, and 01 fails.
        if (!digits() || (Text[integer] == '0' && At - integer > 1))
            return Fail("not a JSON value");
        // The comma expression steps over the point before requiring digits, so "1." fails.
        if (At < Text.size() && Text[At] == '.' && (++At, !digits()))
            return Fail("a number without digits after its point");
        if (At < Text.size() && (Text[At] == 'e' || Text[At] == 'E')) {
            ++At;
            if (At < Text.size() && (Text[At] == '+' || Text[At] == '-'))
                ++At;
            if (!digits())
                return Fail("a number without digits in its exponent");
        }
        // The grammar is checked by hand above, and from_chars converts the same span. A value out
        // of range, such as 1e999, is refused.
        const auto [stop, failed] = std::from_chars(Text.data() + start, Text.data() + At, value);
        if (failed != std::errc() || stop != Text.data() + At || !std::isfinite(value))
            return Fail("a number out of range");
        return true;
    }
    bool Value(TJsonValue& value, int depth) {
        // The top value has depth 0, so a value at depth 64 is still read and one at depth 65
        // fails.
        if (depth > MaxDepth)
            return Fail("nested too deeply");
        Space();
        if (At >= Text.size())
            return Fail("the text ends where a value was expected");
        switch (Text[At]) {
        case '{': {
            ++At;
            value.Type = TJsonValue::TKind::Object;
            // Take skips white space first, so "{ }" is an empty object.
            if (Take('}'))
                return true;
            do {
                std::pair<std::string, TJsonValue> field;
                Space();
                if (!String(field.first))
                    return false;
                if (!Take(':'))
                    return Fail("':' was expected after a member's name");
                if (!Value(field.second, depth + 1))
                    return false;
                value.Fields.push_back(std::move(field));
            } while (Take(','));
            // Fail returns false, so the expression is false with its message recorded.
            return Take('}') || Fail("',' or '}' was expected");
        }
        case '[': {
            ++At;
            value.Type = TJsonValue::TKind::Array;
            if (Take(']'))
                return true;
            do {
                // Each element is added first and then parsed in place; any failure abandons the
                // whole parse.
                value.List.emplace_back();
                if (!Value(value.List.back(), depth + 1))
                    return false;
            } while (Take(','));
            return Take(']') || Fail("',' or ']' was expected");
        }
        case '"':
            value.Type = TJsonValue::TKind::String;
            return String(value.Text);
        case 't':
            value.Type = TJsonValue::TKind::Bool;
            value.Flag = true;
            // The first letter only chose the branch; Word checks the full spelling.
            return Word("true");
        case 'f':
            value.Type = TJsonValue::TKind::Bool;
            return Word("false");
        case 'n':
            // A null keeps the value's default type.
            return Word("null");
        default:
            // Anything else is tried as a number, so a stray character fails there with "not a
            // JSON value".
            value.Type = TJsonValue::TKind::Number;
            return Number(value.Value);
        }
    }

    const std::string& Text;
    std::size_t At = 0;
    std::string Problem;
};

bool ParseJson(const std::string& text, TJsonValue& value, std::string& error) {
    // The value is reset first, so a failed parse leaves only what was read before the failure.
    value = TJsonValue();
    return TJsonParser(text).Whole(value, error);
}

std::string JsonString(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(c));
            quoted += escaped;
        } else
            quoted += c;
    }
    return quoted + "\"";
}

std::string JsonExactNumber(double value) {
    char text[64];
    // Without a format, to_chars writes the shortest text that reads back as the same double, e.g.
    // 0.1 as "0.1".
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}
