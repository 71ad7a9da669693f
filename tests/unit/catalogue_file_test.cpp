/*
 * Checks two ways of putting a site line into a catalogue: AddCatalogueEntry, which rewrites a
 * file on disk, and CatalogueWithEntries, which works on lines in memory. The disk tests run in a
 * scratch folder that the fixture makes the current directory, and they compare the whole file
 * byte for byte, so line ends count as much as order. The two differ on a name already listed: the
 * first adds another line before the old one, the second leaves a single line with the new text.
 */
#include "formats/catalogue_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/errors.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

// A relative path, so it leads into the scratch folder only while SetUp's change of directory is
// in force.
const char* const kCatalogue = "CLIMATES/MONTHS/ACTUAL/MLCLIMES.NAM";

class CatalogueAdd : public ::testing::Test {
  protected:
    void SetUp() override {
        old_ = fs::current_path();
        // The process number and the test's name keep tests run side by side in separate folders;
        // whatever an earlier process of the same number left is cleared before use.
        dir_ = fs::temp_directory_path() /
               ("catalogue_add_test_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "CLIMATES/MONTHS/ACTUAL");
        fs::current_path(dir_);
    }
    void TearDown() override {
        // The current directory belongs to the whole process, so it is put back for later tests,
        // and before the folder under it is removed.
        fs::current_path(old_);
        fs::remove_all(dir_);
    }
    static void Write(const std::string& content) {
        // The stream is a temporary that closes at the end of the statement, so the bytes are in
        // the file before the next call reads it. Opening it also empties the file, which lets one
        // test write case after case.
        std::ofstream(kCatalogue, std::ios::binary) << content;
    }
    static std::string Read() {
        std::ifstream in(kCatalogue, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    fs::path old_, dir_;
};

TEST_F(CatalogueAdd, KeepsTheLinesInAscendingOrder) {
    const std::string a = "ALPHA.CML       Alpha site\r\n";
    const std::string c = "CHARLIE.CML     Charlie site\r\n";
    struct Case {
        std::string before;
        std::string name;
        std::string after;
    } cases[] = {
        {a + c, "BRAVO.CML", a + "BRAVO.CML       Bravo\r\n" + c},
        {a + c, "AARDVARK.CML", "AARDVARK.CML    Bravo\r\n" + a + c},
        {a + c, "DELTA.CML", a + c + "DELTA.CML       Bravo\r\n"},
        {"", "BRAVO.CML", "BRAVO.CML       Bravo\r\n"},
        // The whole old line sorts after the bare name, so a line for the same name follows it.
        {a + c, "ALPHA.CML", "ALPHA.CML       Bravo\r\n" + a + c},
        // Character codes: digits before capitals, "_" after them.
        {a + c, "1.CML", "1.CML           Bravo\r\n" + a + c},
        {a + c, "_.CML", a + c + "_.CML           Bravo\r\n"},
        // Lines ended by LF alone are read alike and written back with CR LF.
        {"ALPHA.CML       Alpha site\nCHARLIE.CML     Charlie site\n", "BRAVO.CML",
         a + "BRAVO.CML       Bravo\r\n" + c},
    };
    for (const Case& k : cases) {
        Write(k.before);
        AddCatalogueEntry(kCatalogue, k.name, "Bravo");
        EXPECT_EQ(Read(), k.after) << k.name << " into [" << k.before << "]";
        // The work file stands beside the catalogue with the ending TMP, and none may be left
        // after a successful addition.
        EXPECT_FALSE(fs::exists("CLIMATES/MONTHS/ACTUAL/MLCLIMES.TMP"));
    }
}

TEST_F(CatalogueAdd, CreatesAMissingCatalogue) {
    ASSERT_FALSE(fs::exists(kCatalogue));
    AddCatalogueEntry(kCatalogue, ".CML", "No name");
    // The name field is 16 characters wide, so these four are followed by twelve blanks.
    EXPECT_EQ(Read(), ".CML            No name\r\n");
}

TEST_F(CatalogueAdd, AFailedWorkFileLeavesTheCatalogueAsItWas) {
    const std::string before = "ALPHA.CML       Alpha site\r\n";
    Write(before);
    // A directory where the work file should go: it cannot be written.
    fs::create_directories("CLIMATES/MONTHS/ACTUAL/MLCLIMES.TMP");
    EXPECT_THROW(AddCatalogueEntry(kCatalogue, "BRAVO.CML", "Bravo"), FatalError);
    // The old bytes must survive the failure, so the catalogue may not be opened for writing
    // before the work file is complete.
    EXPECT_EQ(Read(), before);
}

using Lines = std::vector<std::string>;

// Lines here carry no line ends. Entries may come in any order, as ZZ, AA, KUALA do, and each
// still lands in its sorted place. For the prefix case the tenth character decides: the blank
// after OXFORD.CM sorts before the V of OXFORD.CMV, and the longer name's line must not be taken
// for the shorter one's.
TEST(ClimateTableCatalogue, EntriesGoWhereClimatePutsThemAndEachFileIsListedOnce) {
    const Lines sample = {"DESMOINE.CMV    Des Moines", "OXFORD.CMV      Oxford"};
    struct Case {
        const char* what;
        Lines lines;
        std::vector<std::pair<std::string, std::string>> entries;
        Lines expected;
    } cases[] = {
        {"into nothing", {}, {{"A.CML", "Site a"}}, {"A.CML           Site a"}},
        {"before, between and after",
         sample,
         {{"ZZ.CMV", "Last"}, {"AA.CMV", "First"}, {"KUALA.CMV", "Middle"}},
         {"AA.CMV          First", "DESMOINE.CMV    Des Moines", "KUALA.CMV       Middle",
          "OXFORD.CMV      Oxford", "ZZ.CMV          Last"}},
        {"a replaced file keeps one line, with its new site name",
         sample,
         {{"OXFORD.CMV", "Oxford again"}},
         {"DESMOINE.CMV    Des Moines", "OXFORD.CMV      Oxford again"}},
        {"stale lines of the name are dropped, others kept as they stand",
         {"B.CML           Stale", "C.CML  odd spacing", "B.CML           Stale again"},
         {{"B.CML", "New"}},
         {"B.CML           New", "C.CML  odd spacing"}},
        {"a name that prefixes another",
         sample,
         {{"OXFORD.CM", "Short"}},
         {"DESMOINE.CMV    Des Moines", "OXFORD.CM       Short", "OXFORD.CMV      Oxford"}},
        {"a twelve-character name", {}, {{"ABCDEFGH.CWV", "Long"}}, {"ABCDEFGH.CWV    Long"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CatalogueWithEntries(c.lines, c.entries), c.expected);
    }
}

}  // namespace
}  // namespace tav
