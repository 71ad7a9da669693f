// The R and Python lines that README.md and docs/results-formats.md give for reading the seasons
// CSV work on a batch where no run stopped (its `stop` column all empty) and on one where some
// did: every block runs, finds seasons, and reads `ovlr` as numbers. Skipped where Rscript or
// python3 with pandas is not installed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"

namespace tav::e2e {
namespace {

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The code blocks of a Markdown file fenced as ````language`.
std::vector<std::string> CodeBlocks(const std::string& markdown, const std::string& language) {
    std::vector<std::string> blocks;
    const std::string open = "```" + language + "\n";
    for (std::size_t at = markdown.find(open); at != std::string::npos;
         at = markdown.find(open, at)) {
        at += open.size();
        const std::size_t end = markdown.find("```", at);
        blocks.push_back(markdown.substr(at, end - at));
        at = end;
    }
    return blocks;
}

bool Installed(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

TEST(CsvReaders, TheDocumentedLinesReadBatchesWithAndWithoutStoppedRuns) {
    struct Reader {
        std::string language, probe, run, check;
    };
    const Reader readers[] = {
        {"r", "Rscript -e 'invisible(0)'", "Rscript reader.r",
         "stopifnot(nrow(ok) > 0, is.numeric(ok$ovlr))\n"},
        {"python", "python3 -c 'import pandas'", "python3 reader.python",
         "assert len(ok) > 0 and ok.ovlr.dtype.kind in 'fi'\n"},
    };
    Scratch s;
    const struct {
        const char* what;
        std::vector<std::string> args;
    } batches[] = {
        {"no run stopped",
         {"--plants", "PLANTS/GENERAL/MAIZE.PLT", "--soils", "SOILS/DEEPLOAM.SOL,SOILS/SAND.SOL",
          "--climates", "CLIMATES/MONTHS/ACTUAL/DESMOINE.CML,CLIMATES/MONTHS/ACTUAL/OXFORD.CML"}},
        {"some runs stopped",
         {"--plants", "PLANTS/GENERAL/*.PLT", "--soils", "SOILS/*.SOL", "--climates",
          "CLIMATES/MONTHS/ACTUAL/OXFORD.CML"}},
    };
    bool ranOne = false;
    for (const auto& batch : batches) {
        std::vector<std::string> args = {"batch"};
        args.insert(args.end(), batch.args.begin(), batch.args.end());
        args.insert(args.end(), {"-o", "seasons.csv"});
        const Result made = s.Execute("tav", "", args);
        ASSERT_NE(made.status, 2) << made.err;
        for (const Reader& reader : readers) {
            if (!Installed(reader.probe)) continue;
            for (const char* doc : {"README.md", "docs/results-formats.md"}) {
                const std::vector<std::string> blocks =
                    CodeBlocks(FileText(SourceDir() + "/" + doc), reader.language);
                EXPECT_FALSE(blocks.empty()) << doc << " " << reader.language;
                for (const std::string& block : blocks) {
                    SCOPED_TRACE(std::string(batch.what) + ", " + doc + ":\n" + block);
                    s.Write("reader." + reader.language, block + reader.check);
                    const int status = std::system(
                        ("cd '" + s.Dir() + "' && " + reader.run + " >reader.out 2>&1").c_str());
                    EXPECT_EQ(status, 0) << s.Read("reader.out");
                    ranOne = true;
                }
            }
        }
    }
    if (!ranOne) GTEST_SKIP() << "neither Rscript nor python3 with pandas is installed";
}

}  // namespace
}  // namespace tav::e2e
