// FNV-1a 64: the hash that fingerprints a batch or a map (its arguments and input files) and
// checks the bytes of a shard's piece.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tav::batch {

inline constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;

inline std::uint64_t Fnv1a(std::string_view bytes, std::uint64_t hash = kFnvOffset) {
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

// 16 lower-case hex digits.
std::string HexText(std::uint64_t value);

// A hash built up from the parts of what is fingerprinted.
class Fingerprint {
  public:
    void Add(const void* data, std::size_t n) {
        hash_ = Fnv1a(std::string_view(static_cast<const char*>(data), n), hash_);
    }
    // The text's length (as a double), then its bytes: "ab" + "c" differs from "a" + "bc".
    void Add(const std::string& s);
    // The number's eight bytes as they lie in memory.
    void AddNumber(double v) { Add(&v, sizeof v); }
    // The bytes of a file, or the text "(unreadable)" when it cannot be read.
    void AddFile(const std::string& path);
    std::uint64_t Value() const { return hash_; }
    std::string Hex() const { return HexText(hash_); }

  private:
    std::uint64_t hash_ = kFnvOffset;
};

}  // namespace tav::batch
