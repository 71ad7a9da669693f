/*
 * Turns "I/N" into a slice of numbered items. The N slices together cover each item once, and
 * their lengths differ by at most one.
 */
#include "batch/shard.h"

#include <charconv>
#include <string_view>

#include "batch/usage_error.h"

namespace tav::batch {

namespace {

bool ParseCount(std::string_view text, long long& value) {
    if (text.empty()) return false;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so "3x" parses as 3 but is refused
    // for not reaching the end.
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

}  // namespace

Shard ParseShard(const std::string& text) {
    const auto slash = text.find('/');
    Shard s;
    if (slash == std::string::npos ||
        !ParseCount(std::string_view(text).substr(0, slash), s.index) ||
        !ParseCount(std::string_view(text).substr(slash + 1), s.count) || s.count < 1 ||
        s.count > kMaxShards || s.index < 1 || s.index > s.count)
        throw UsageError("--shard " + text +
                         ": expected I/N with 1 <= I <= N <= " + std::to_string(kMaxShards));
    return s;
}

Range SliceOf(const Shard& shard, long long items) {
    // i q + floor(i r / N) with R = q N + r, so no product overflows (N is at most kMaxShards).
    const long long q = items / shard.count, r = items % shard.count;
    // The last item of slice i. For 10 items in 3 slices q is 3 and r is 1, so the edges 0, 3, 6,
    // 10 give 1..3, 4..6 and 7..10.
    const auto edge = [&](long long i) { return i * q + i * r / shard.count; };
    return {edge(shard.index - 1) + 1, edge(shard.index)};
}

}  // namespace tav::batch
