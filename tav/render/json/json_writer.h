// A small writer of JSON text into a string: objects, arrays, escaped strings, integers, and
// single-precision numbers as the shortest decimal that reads back to the same float.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tav::json {

// Appends the shortest decimal text of `v` that reads back to the same float ("null" for NaN
// and infinities, which JSON cannot hold).
void AppendFloat(std::string& out, float v);
// The text AppendFloat writes for a finite `v`, into [first, first + kFloatText); returns its end.
inline constexpr int kFloatText = 32;
char* WriteFloat(char* first, float v);
// Appends the text of a JSON string (quotes and escapes included).
void AppendString(std::string& out, std::string_view text);

// Builds one JSON value; commas between members and elements are placed automatically.
class Writer {
  public:
    explicit Writer(std::string& out) : out_(out) {}

    Writer& BeginObject();
    Writer& EndObject();
    Writer& BeginArray();
    Writer& EndArray();
    // The key of the next member of the object being written.
    Writer& Key(std::string_view name);

    Writer& Value(std::string_view text);
    Writer& Value(const char* text) { return Value(std::string_view(text)); }
    Writer& Value(const std::string& text) { return Value(std::string_view(text)); }
    Writer& Value(long long n);
    Writer& Value(int n) { return Value(static_cast<long long>(n)); }
    Writer& Value(int16_t n) { return Value(static_cast<long long>(n)); }
    Writer& Value(float v);
    Writer& Value(bool b);
    Writer& Null();
    // A value given as JSON text already (written by a Writer), as it is.
    Writer& Raw(std::string_view json);

    // An array of the values in [first, last).
    template <typename Range>
    Writer& Array(const Range& values) {
        BeginArray();
        for (const auto& v : values) Value(v);
        return EndArray();
    }

  private:
    void Separate();

    std::string& out_;
    bool needComma_ = false;
};

}  // namespace tav::json
