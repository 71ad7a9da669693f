/*
 * Appends values as JSON text to a string the caller owns. The calls that start a key or a value
 * first pass through Separate, and one flag, needComma_, carries the state between calls: opening
 * a container or writing a key clears it, and a finished value or container leaves it set. Nesting
 * is not tracked, so callers must pair each Begin with its End and write a Key before each
 * member's value.
 */
#include "tav/render/json/json_writer.h"

#include <charconv>
#include <cmath>

namespace tav::json {

void AppendFloat(std::string& out, float v) {
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    char buf[kFloatText];
    // The buffer has no terminating zero; the end pointer WriteFloat returns bounds the append.
    out.append(buf, WriteFloat(buf, v));
}

char* WriteFloat(char* first, float v) {
    // With no format or precision given, to_chars picks the shortest text that round-trips, so
    // 0.1f gives 0.1 and not 0.100000001.
    return std::to_chars(first, first + kFloatText, v).ptr;
}

void AppendString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\b':
                out += "\\b";
                break;
            default:
                if (c < 0x20 || c >= 0x7f) {
                    // Control characters, and bytes beyond ASCII (the data files are not UTF-8):
                    // each byte is written as the code point of the same number, so the text stays
                    // valid JSON and reads back byte for byte as Latin-1.
                    out += "\\u00";
                    out += kHex[c >> 4];
                    out += kHex[c & 15];
                } else {
                    out += ch;
                }
        }
    }
    out += '"';
}

void Writer::Separate() {
    if (needComma_) out_ += ',';
    needComma_ = true;
}

Writer& Writer::BeginObject() {
    Separate();
    out_ += '{';
    needComma_ = false;
    return *this;
}

Writer& Writer::EndObject() {
    out_ += '}';
    // Even an empty container is an element of its parent, so the next sibling needs a comma.
    needComma_ = true;
    return *this;
}

Writer& Writer::BeginArray() {
    Separate();
    out_ += '[';
    needComma_ = false;
    return *this;
}

Writer& Writer::EndArray() {
    out_ += ']';
    needComma_ = true;
    return *this;
}

Writer& Writer::Key(std::string_view name) {
    Separate();
    AppendString(out_, name);
    out_ += ':';
    // Keeps a comma from landing between the colon and the value; that value's own Separate sets
    // the flag again.
    needComma_ = false;
    return *this;
}

Writer& Writer::Value(std::string_view text) {
    Separate();
    AppendString(out_, text);
    return *this;
}

Writer& Writer::Value(long long n) {
    Separate();
    // The longest long long takes 20 characters with its sign, so the conversion cannot run out of
    // room.
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, n);
    out_.append(buf, r.ptr);
    return *this;
}

Writer& Writer::Value(float v) {
    Separate();
    AppendFloat(out_, v);
    return *this;
}

Writer& Writer::Value(bool b) {
    Separate();
    out_ += b ? "true" : "false";
    return *this;
}

Writer& Writer::Raw(std::string_view json) {
    Separate();
    out_ += json;
    return *this;
}

Writer& Writer::Null() {
    Separate();
    out_ += "null";
    return *this;
}

}  // namespace tav::json
