// `tav merge` reading sidecars it did not write: numbers that are not whole numbers in range, and a
// data name that is a path, are refused with a line naming the piece, and nothing is merged.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/e2e/harness.h"

namespace tav::e2e {
namespace {

// Builds piece sidecars by hand, changes one member at a time and checks how `tav merge` answers.
// A sidecar carries the size and FNV-1a checksum of its piece, so both are computed here from the
// same bytes the test writes; a refusal then comes from the changed member and not from a
// mismatch. Each test writes the piece and its sidecar before it runs the merge, and rewrites the
// sidecar for the next case in the same scratch directory. Refusals are expected with status 1,
// nothing on standard output and a message on standard error.
std::string FnvHex(const std::string& bytes) {
    std::uint64_t h = 14695981039346656037ull;
    // Read as unsigned: a plain char of 0x80 or more could be negative, and its sign extension
    // would change the upper bits of the hash. The multiplication wraps modulo 2^64, as the hash
    // requires.
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    static const char* digits = "0123456789abcdef";
    std::string s(16, '0');
    // Filled from the right, four bits at a time, so leading zeros stay and the text is 16 digits
    // long: 0xabc gives 0000000000000abc.
    for (int i = 15; i >= 0; --i, h >>= 4) s[static_cast<std::size_t>(i)] = digits[h & 15];
    return s;
}

// A one-shard sidecar of a text batch for `data` (size and checksum of `bytes`), with `member`
// replaced by `value` when given.
std::string Sidecar(const std::string& data, const std::string& bytes, const std::string& member,
                    const std::string& value) {
    // `value` goes in as raw JSON, so the caller supplies any quotes: 1e300 is a number, "\"8\"" a
    // string. An empty `member` matches no name and leaves every member normal.
    const auto field = [&](const std::string& name, const std::string& normal) {
        return "\"" + name + "\":" + (name == member ? value : normal);
    };
    return "{" + field("schema", "2") + "," + field("kind", "\"batch\"") + "," +
           field("format", "\"text\"") + "," + field("table", "\"\"") + "," + field("shard", "1") +
           "," + field("shards", "1") + "," + field("runs", "1") + "," + field("first_run", "1") +
           "," + field("last_run", "1") + "," + field("fingerprint", "\"0123456789abcdef\"") + "," +
           field("bytes", std::to_string(bytes.size())) + "," +
           field("checksum", "\"" + FnvHex(bytes) + "\"") + "," +
           field("data", "\"" + data + "\"") + "}\n";
}

TEST(TavMergeSidecar, ForeignNumbersAndDataPathsAreRefusedNamingTheSidecar) {
    Scratch s;
    // Both files hold the same bytes, so size and checksum are right even when `data` points
    // outside the folder. Only the rule on the name can refuse it, and a merge that followed the
    // path would show these bytes on standard output.
    const std::string secret = "bytes from outside the pieces' folder\n";
    s.Write("outside.txt", secret);
    s.Write("out/piece.txt", secret);
    struct Case {
        const char* what;
        std::string member, value, data;
    };
    // An empty member and value leave the numbers normal, so in the last two cases the data path
    // alone is at fault.
    const Case cases[] = {
        {"a shard beyond any integer", "shard", "1e300", "piece.txt"},
        {"a shard that is not whole", "shard", "1.5", "piece.txt"},
        {"a run count beyond any integer", "runs", "1e300", "piece.txt"},
        {"a negative size", "bytes", "-1", "piece.txt"},
        {"a last run beyond any integer", "last_run", "-1e300", "piece.txt"},
        {"data as a path upwards", "", "", "../outside.txt"},
        {"data as an absolute path", "", "", s.Path("outside.txt")},
    };
    for (const Case& c : cases) {
        s.Write("out/piece.txt.piece.json", Sidecar(c.data, secret, c.member, c.value));
        const Result r = s.Execute("tav", "", {"merge", "out/piece.txt.piece.json"});
        EXPECT_EQ(r.status, 1) << c.what;
        EXPECT_EQ(r.out, "") << c.what;
        // The prefix fits both the piece and its sidecar, so either name is accepted here.
        EXPECT_EQ(r.err.rfind("tav: out/piece.txt", 0), 0u) << c.what << ": " << r.err;
    }
    // The same sidecar with plain values merges: the cases above fail for their one member.
    s.Write("out/piece.txt.piece.json", Sidecar("piece.txt", secret, "", ""));
    const Result r = s.Execute("tav", "", {"merge", "out/piece.txt.piece.json"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, secret);
}

// Each refusal says what is wrong with the sidecar; a later schema is named as such before any
// member it may lack.
TEST(TavMergeSidecar, EachRefusalNamesItsReason) {
    Scratch s;
    const std::string bytes = "a piece\n";
    s.Write("out/piece.txt", bytes);
    // The normal sidecar has one shard and one run, which gives the bounds in the messages:
    // first_run may be 1 or 2, and last_run 0 or 1. Form counts as well as value: 1.0 is refused
    // although it equals 1, and "8" in quotes is refused although the piece is 8 bytes long.
    const struct {
        const char* what;
        std::string sidecar, words;
    } cases[] = {
        {"a later schema without the members of schema 2", "{\"schema\":3,\"kind\":\"batch\"}\n",
         "piece schema 3 is not the schema 2"},
        {"an earlier schema", Sidecar("piece.txt", bytes, "schema", "1"),
         "piece schema 1 is not the schema 2 this tav reads: the piece was made by another "
         "version of tav"},
        {"a schema that is not whole", Sidecar("piece.txt", bytes, "schema", "1.0"),
         "schema is not a whole number"},
        {"shard 0", Sidecar("piece.txt", bytes, "shard", "0"), "shard is not from 1 to 1"},
        {"no shards", Sidecar("piece.txt", bytes, "shards", "0"), "shards is not from 1"},
        {"more shards than a batch makes", Sidecar("piece.txt", bytes, "shards", "1000001"),
         "shards is not from 1 to 1000000"},
        {"a shard beyond an unsigned long long",
         Sidecar("piece.txt", bytes, "shard", "18446744073709551615"), "shard is not from 1"},
        {"a first run beyond the runs", Sidecar("piece.txt", bytes, "first_run", "3"),
         "first_run is not from 1 to 2"},
        {"a last run before the first", Sidecar("piece.txt", bytes, "last_run", "-1"),
         "last_run is not from 0 to 1"},
        {"a size given as a string", Sidecar("piece.txt", bytes, "bytes", "\"8\""),
         "bytes is not a whole number"},
        {"a member missing", "{\"schema\":2,\"kind\":\"batch\",\"format\":\"text\"}\n",
         "no member table"},
        {"data as the folder above", Sidecar("..", bytes, "", ""), "data is not a file name"},
        {"data cut short by a NUL", Sidecar("piece.txt\\u0000/x", bytes, "", ""),
         "data is not a file name"},
        {"not a JSON object", "[1]\n", "not a JSON object"},
        {"a number beyond the range of a double", Sidecar("piece.txt", bytes, "bytes", "1e400"),
         "a number beyond the range of a double"},
        {"no JSON at all", "{\"schema\":1,\n", "(not JSON)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        s.Write("out/piece.txt.piece.json", c.sidecar);
        // The folder is given instead of the sidecar, so the program has to find the sidecar
        // itself and still name it in full.
        const Result r = s.Execute("tav", "", {"merge", "out", "-o", "MERGED"});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.rfind("tav: out/piece.txt.piece.json: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.words), std::string::npos) << r.err;
        // A refusal must not leave an output file behind, not even an empty one.
        EXPECT_FALSE(s.Exists("MERGED"));
    }
}

// A folder with pieces of a map and of a batch is refused naming both, whichever is found first;
// neither is passed over.
TEST(TavMergeSidecar, MapAndBatchPiecesTogetherAreAnError) {
    Scratch s;
    const std::string bytes = "a piece\n";
    const std::string mapSidecar = "{\"schema\":1,\"kind\":\"map\",\"shard\":1,\"shards\":1}\n";
    // One name sorts before piece.txt.piece.json and the other after it, so the message must be
    // the same in either order.
    for (const char* mapName : {"A.tif.piece.json", "Z.tif.piece.json"}) {
        SCOPED_TRACE(mapName);
        s.Write("mix/piece.txt", bytes);
        s.Write("mix/piece.txt.piece.json", Sidecar("piece.txt", bytes, "", ""));
        s.Write(std::string("mix/") + mapName, mapSidecar);
        const Result r = s.Execute("tav", "", {"merge", "mix", "-o", "MERGED"});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("mix/piece.txt.piece.json: a piece of tav batch among pieces of tav "
                             "map (mix/" +
                             std::string(mapName) + ")"),
                  std::string::npos)
            << r.err;
        EXPECT_FALSE(s.Exists("MERGED"));
        // Without this the first map sidecar would still be there in the second round, and the
        // message could name it instead.
        s.Remove(std::string("mix/") + mapName);
    }
}

// -o onto one of the pieces or sidecars being merged is refused; both stay as they were.
TEST(TavMergeSidecar, AnOutputOverAPieceIsRefused) {
    Scratch s;
    const std::string bytes = "a piece\n";
    // Kept so that the sidecar can be compared byte for byte after each refused merge.
    const std::string side = Sidecar("piece.txt", bytes, "", "");
    s.Write("out/piece.txt", bytes);
    s.Write("out/piece.txt.piece.json", side);
    // The last target is another spelling of the first, so comparing the names as text would not
    // be enough to refuse it.
    for (const char* target : {"out/piece.txt", "out/piece.txt.piece.json", "out/./piece.txt"}) {
        SCOPED_TRACE(target);
        const Result r = s.Execute("tav", "", {"merge", "out", "-o", target});
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("one of the run's input files"), std::string::npos) << r.err;
        // Both files are checked for each target, since a merge that wrote to either one would
        // spoil the piece for the next round.
        EXPECT_EQ(s.Read("out/piece.txt"), bytes);
        EXPECT_EQ(s.Read("out/piece.txt.piece.json"), side);
    }
}

}  // namespace
}  // namespace tav::e2e
