// A small writer of JSON text into a string: objects, arrays, escaped strings, integers, and
// single-precision numbers as the shortest decimal that reads back to the same float.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tav::json {

// Appends the shortest decimal text of `v` that reads back to the same float ("null" for NaN
// and infinities, which JSON cannot hold).
void appendFloat(std::string& out, float v);
// The text appendFloat writes for a finite `v`, into [first, first + kFloatText); returns its end.
inline constexpr int kFloatText = 32;
char* writeFloat(char* first, float v);
// Appends the text of a JSON string (quotes and escapes included).
void appendString(std::string& out, std::string_view text);

// Builds one JSON value; commas between members and elements are placed automatically.
class Writer {
  public:
    explicit Writer(std::string& out) : out_(out) {}

    Writer& beginObject();
    Writer& endObject();
    Writer& beginArray();
    Writer& endArray();
    // The key of the next member of the object being written.
    Writer& key(std::string_view name);

    Writer& value(std::string_view text);
    Writer& value(const char* text) { return value(std::string_view(text)); }
    Writer& value(const std::string& text) { return value(std::string_view(text)); }
    Writer& value(long long n);
    Writer& value(int n) { return value(static_cast<long long>(n)); }
    Writer& value(int16_t n) { return value(static_cast<long long>(n)); }
    Writer& value(float v);
    Writer& value(bool b);
    Writer& null();
    // A value given as JSON text already (written by a Writer), as it is.
    Writer& raw(std::string_view json);

    // An array of the values in [first, last).
    template <typename Range>
    Writer& array(const Range& values) {
        beginArray();
        for (const auto& v : values) value(v);
        return endArray();
    }

  private:
    void separate();

    std::string& out_;
    bool needComma_ = false;
};

}  // namespace tav::json
