// The names the batch parts read: the climate kind of a file's name, base names, plain names.
#include <gtest/gtest.h>

#include <string>

#include "batch/names.h"
#include "common/climate_kind.h"

namespace tav {
namespace {

TEST(ClimateKindOfPath, TheLastExtensionInAnyCaseNamesTheKind) {
    const struct {
        const char* path;
        int kind;
    } cases[] = {
        {"DESMOINE.CML", 1},
        {"CLIMATES/MONTHS/AVERAGE/desmoine.cmv", 2},
        {"a.b/X.Ctl", 3},
        {"X.CTV", 4},
        {"X.CWL", 5},
        {"dir.CML/X.CWV", 6},
        {"X.CML.BAK", 0},
        {"CML", 0},
        {"X.", 0},
        {"", 0},
        {"dir.CML/", 0},
        // A name that is only an extension is a hidden file without one, wherever it lies.
        {".CML", 0},
        {"CLIMATES/.cwv", 0},
        {"..CML", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(ClimateKindOfPath(c.path), c.kind) << c.path;
}

TEST(BatchNames, BaseNamesStemsAndPlainNames) {
    const struct {
        const char* path;
        const char* base;
        const char* stem;  // of the base name
    } names[] = {
        {"PLANTS/MAIZE.PLT", "MAIZE.PLT", "MAIZE"},
        {"MAIZE", "MAIZE", "MAIZE"},
        {"a/b.c.d", "b.c.d", "b.c"},
        {"x/.hidden", ".hidden", ".hidden"},
        {"x/..", "..", ".."},
        {"dir/", "", ""},
        {"end.", "end.", "end"},
    };
    for (const auto& n : names) {
        EXPECT_EQ(batch::BaseName(n.path), n.base) << n.path;
        EXPECT_EQ(batch::WithoutExtension(batch::BaseName(n.path)), n.stem) << n.path;
    }
    for (const char* plain : {"MAIZE", "MAIZE.tif", ".x", "a b", "..."})
        EXPECT_TRUE(batch::IsPlainName(plain)) << plain;
    for (const std::string& notPlain :
         {std::string(), std::string("."), std::string(".."), std::string("a/b"),
          std::string("/abs"), std::string("a\0b", 3)})
        EXPECT_FALSE(batch::IsPlainName(notPlain)) << notPlain;
}

}  // namespace
}  // namespace tav
