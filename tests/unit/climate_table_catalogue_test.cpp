/*
 * Tests how new entries are merged into the lines of a climate catalogue. catalogueWithEntries
 * takes the old lines and pairs of file name and site name, and returns lines ordered by file name
 * with the site name from column 17.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "climate/table_import.h"

namespace tav {
namespace {

using Lines = std::vector<std::string>;

TEST(ClimateTableCatalogue, EntriesGoWhereClimatePutsThemAndEachFileIsListedOnce) {
    const Lines sample = {"DESMOINE.CMV    Des Moines", "OXFORD.CMV      Oxford"};
    // The entries come unsorted on purpose in the second case. "OXFORD.CM" must not replace
    // "OXFORD.CMV", so names are compared whole and not by their beginning. Lines of other files
    // keep their own spacing, as "C.CML  odd spacing" does.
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
        // Compares whole lists, so order, padding and dropped duplicates are checked together.
        EXPECT_EQ(catalogueWithEntries(c.lines, c.entries), c.expected);
    }
}

}  // namespace
}  // namespace tav
