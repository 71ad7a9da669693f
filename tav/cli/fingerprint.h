// FNV-1a 64: the hash that fingerprints a batch (its arguments and input files) and checks the
// bytes of a shard's piece.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tav::cli {

inline constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;

inline std::uint64_t fnv1a(std::string_view bytes, std::uint64_t hash = kFnvOffset) {
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

// 16 lower-case hex digits.
std::string hexText(std::uint64_t value);

}  // namespace tav::cli
