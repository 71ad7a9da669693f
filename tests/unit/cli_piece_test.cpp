// Shard slices and piece sidecars: the slices of any batch cover every run once, in order, and a
// sidecar reads back as it was written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/errors.h"
#include "tav/cli/piece.h"
#include "tav/cli/subcommand.h"
#include "tests/support/json_schema_check.h"

namespace tav::cli {
namespace {

// The counts near 9000000000000000000 are close to the top of long long: multiplying such a run
// count by a shard index would overflow from index 2 on, so the slices have to be worked out
// without that product.
TEST(ShardSlices, CoverEveryRunOnceInOrder) {
    const struct {
        long long runs, shards;
    } cases[] = {{0, 1},
                 {0, 3},
                 {1, 1},
                 {1, 5},
                 {7, 3},
                 {27000, 8},
                 {27000, 27000},
                 {10, 1000000},
                 {9000000000000000000LL, 7},
                 {9000000000000000000LL, 1000000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.runs) + " runs in " + std::to_string(c.shards));
        // The run the next shard has to start with; runs are numbered from 1.
        long long next = 1;
        // No slice can be longer than the whole batch, so the run count is a fit starting value
        // for the minimum.
        long long biggest = 0, smallest = c.runs;
        // The first 100 shards are taken one by one, later ones in strides of a hundredth of the
        // count, to keep a million shards quick. With 27000 shards the stride is 270: 100, 370,
        // 640 and so on.
        for (long long i = 1; i <= c.shards; i = i < 100 ? i + 1 : i + c.shards / 100) {
            const RunRange r = SliceOf({i, c.shards}, c.runs);
            // Only neighbouring shards can be checked for gaps and overlaps, and past 100 the loop
            // skips some.
            if (i <= 100) {
                EXPECT_EQ(r.first, next) << "shard " << i;
                next = r.last + 1;
            }
            // An empty slice has its last run just before its first, which gives length 0; with
            // more shards than runs some slices must be like that.
            EXPECT_GE(r.last, r.first - 1);
            biggest = std::max(biggest, r.last - r.first + 1);
            smallest = std::min(smallest, r.last - r.first + 1);
            if (i == c.shards) {
                EXPECT_EQ(r.last, c.runs);
            }
        }
        // For example, 7 runs in 3 shards make one slice of 3 and two of 2.
        EXPECT_LE(biggest - smallest, 1);  // as even as the count allows
        // The strides can step over the last shard (from 100 by 270 they never meet 27000), so it
        // is asked for directly.
        EXPECT_EQ(SliceOf({c.shards, c.shards}, c.runs).last, c.runs);
    }
}

// Both numbers must be plain digits with nothing before, between or after but the slash. The index
// runs from 1 to the count, and the count may reach 1000000 but not 1000001.
TEST(ShardSlices, OnlyIOfNWithIFrom1ToN) {
    for (const char* good : {"1/1", "3/8", "8/8", "1000000/1000000"})
        EXPECT_NO_THROW(ParseShard(good)) << good;
    for (const char* bad :
         {"", "0/3", "4/3", "3", "/3", "1/", "a/b", "1/3x", "-1/3", "1/-3", "2/1000001", " 1/3"})
        EXPECT_THROW(ParseShard(bad), UsageError) << bad;
    const Shard s = ParseShard("3/8");
    EXPECT_EQ(s.index, 3);
    EXPECT_EQ(s.count, 8);
}

TEST(PieceSidecar, ReadsBackWhatWasWrittenAndRefusesOtherFiles) {
    const std::string dir = ::testing::TempDir() + "/piece_sidecar";
    std::filesystem::create_directories(dir);
    PieceInfo p;
    p.format = "csv";
    p.table = "seasons";
    p.shard = {2, 3};
    p.runs = 30;
    // Runs 11 to 20 are the second of three equal slices of 30, so the shard, run count and range
    // agree with each other.
    p.range = {11, 20};
    p.fingerprint = "0123456789abcdef";
    p.bytes = 1234;
    p.checksum = "fedcba9876543210";
    // The quotation marks in the name make the writer escape them and the reader undo it.
    p.data = "part \"2\".csv";
    const std::string text = PieceText(p);
    EXPECT_EQ(testing::SchemaProblems(text, "piece"), "");
    EXPECT_EQ(text.back(), '\n');
    // The first line feed is also the last character, so the sidecar is a single line.
    EXPECT_EQ(text.find('\n'), text.size() - 1);
    std::ofstream(dir + "/p.piece.json") << text;
    const PieceInfo q = ReadPiece(dir + "/p.piece.json");
    EXPECT_EQ(q.kind, "batch");
    EXPECT_EQ(q.format, "csv");
    EXPECT_EQ(q.table, "seasons");
    EXPECT_EQ(q.shard.index, 2);
    EXPECT_EQ(q.shard.count, 3);
    EXPECT_EQ(q.runs, 30);
    EXPECT_EQ(q.range.first, 11);
    EXPECT_EQ(q.range.last, 20);
    EXPECT_EQ(q.fingerprint, p.fingerprint);
    EXPECT_EQ(q.bytes, 1234u);
    EXPECT_EQ(q.checksum, p.checksum);
    EXPECT_EQ(q.data, p.data);

    // In turn: text that is not JSON, an object lacking most fields, one with schema number 3, and
    // one claiming to be shard 4 of 3.
    for (const char* bad : {"not json", "{\"schema\":1,\"kind\":\"batch\"}",
                            "{\"schema\":3,\"kind\":\"batch\",\"format\":\"csv\",\"table\":\"\","
                            "\"shard\":1,\"shards\":1,\"runs\":1,\"first_run\":1,\"last_run\":1,"
                            "\"fingerprint\":\"\",\"bytes\":0,\"checksum\":\"\",\"data\":\"x\"}",
                            "{\"schema\":2,\"kind\":\"batch\",\"format\":\"csv\",\"table\":\"\","
                            "\"shard\":4,\"shards\":3,\"runs\":1,\"first_run\":1,\"last_run\":1,"
                            "\"fingerprint\":\"\",\"bytes\":0,\"checksum\":\"\",\"data\":\"x\"}"}) {
        std::ofstream(dir + "/bad.piece.json") << bad;
        EXPECT_THROW(ReadPiece(dir + "/bad.piece.json"), FatalError) << bad;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tav::cli
