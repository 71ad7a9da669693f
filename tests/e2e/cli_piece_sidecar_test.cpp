// `tav merge` reading sidecars it did not write: numbers that are not whole numbers in range, and a
// data name that is a path, are refused with a line naming the piece, and nothing is merged.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/e2e/harness.h"

namespace tav::e2e {
namespace {

std::string fnvHex(const std::string& bytes) {
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    static const char* digits = "0123456789abcdef";
    std::string s(16, '0');
    for (int i = 15; i >= 0; --i, h >>= 4) s[static_cast<std::size_t>(i)] = digits[h & 15];
    return s;
}

// A one-shard sidecar of a text batch for `data` (size and checksum of `bytes`), with `member`
// replaced by `value` when given.
std::string sidecar(const std::string& data, const std::string& bytes, const std::string& member,
                    const std::string& value) {
    const auto field = [&](const std::string& name, const std::string& normal) {
        return "\"" + name + "\":" + (name == member ? value : normal);
    };
    return "{" + field("schema", "1") + "," + field("kind", "\"batch\"") + "," +
           field("format", "\"text\"") + "," + field("table", "\"\"") + "," + field("shard", "1") +
           "," + field("shards", "1") + "," + field("runs", "1") + "," + field("first_run", "1") +
           "," + field("last_run", "1") + "," + field("fingerprint", "\"0123456789abcdef\"") + "," +
           field("bytes", std::to_string(bytes.size())) + "," +
           field("checksum", "\"" + fnvHex(bytes) + "\"") + "," +
           field("data", "\"" + data + "\"") + "}\n";
}

TEST(TavMergeSidecar, ForeignNumbersAndDataPathsAreRefusedNamingTheSidecar) {
    Scratch s;
    const std::string secret = "bytes from outside the pieces' folder\n";
    s.write("outside.txt", secret);
    s.write("out/piece.txt", secret);
    struct Case {
        const char* what;
        std::string member, value, data;
    };
    const Case cases[] = {
        {"a shard beyond any integer", "shard", "1e300", "piece.txt"},
        {"a shard that is not whole", "shard", "1.5", "piece.txt"},
        {"a run count beyond any integer", "runs", "1e300", "piece.txt"},
        {"a negative size", "bytes", "-1", "piece.txt"},
        {"a last run beyond any integer", "last_run", "-1e300", "piece.txt"},
        {"data as a path upwards", "", "", "../outside.txt"},
        {"data as an absolute path", "", "", s.path("outside.txt")},
    };
    for (const Case& c : cases) {
        s.write("out/piece.txt.piece.json", sidecar(c.data, secret, c.member, c.value));
        const Result r = s.run("tav", "", {"merge", "out/piece.txt.piece.json"});
        EXPECT_EQ(r.status, 1) << c.what;
        EXPECT_EQ(r.out, "") << c.what;
        EXPECT_EQ(r.err.rfind("tav: out/piece.txt", 0), 0u) << c.what << ": " << r.err;
    }
    // The same sidecar with plain values merges: the cases above fail for their one member.
    s.write("out/piece.txt.piece.json", sidecar("piece.txt", secret, "", ""));
    const Result r = s.run("tav", "", {"merge", "out/piece.txt.piece.json"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, secret);
}

}  // namespace
}  // namespace tav::e2e
