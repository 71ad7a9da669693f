// `--shard I/N`: the I-th of N contiguous slices of a batch's runs or of a map's rows, for
// cluster jobs whose pieces are merged afterwards.
#pragma once

#include <string>

namespace tav::batch {

struct Shard {
    long long index = 1;  // I, from 1
    long long count = 1;  // N
};

inline constexpr long long kMaxShards = 1000000;

// "I/N" (whole numbers, nothing around them) with 1 <= I <= N <= kMaxShards; UsageError
// otherwise.
Shard ParseShard(const std::string& text);

// Items first..last (numbered from 1; last = first - 1 for an empty slice) of `items` split in
// the shard's share: floor((I - 1) R / N) + 1 to floor(I R / N).
struct Range {
    long long first = 1, last = 0;
};
Range SliceOf(const Shard& shard, long long items);

}  // namespace tav::batch
