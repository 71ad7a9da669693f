// HTML pages of sample runs made by the engine: for every climate kind the page reads back, holds
// one SVG per chart, writes the climate file's period labels as text and carries the run's numbers.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tav/engine/factors.h"
#include "tav/engine/prediction.h"
#include "tav/render/html/html_report.h"
#include "tav/render/html/html_text.h"
#include "tests/support/html_page_parse.h"
#include "tests/unit/engine_run_fixture.h"

namespace tav::html {
namespace {

namespace fs = std::filesystem;

// Runs the engine on the sample data, renders the results as HTML and compares the parsed page
// with the very result it was made from, so the expected ratings come from the run and are not
// typed in. SampleCopy fills the current directory with the sample files, after its ScratchDir
// member has been built. Predict opens those files by relative path, so a SampleCopy must exist
// before the first call. One test renders a page for each climate kind; the other gathers four
// runs, one of them stopped by its soil, into a batch page.
struct SampleCopy {
    testing::ScratchDir dir;
    SampleCopy() {
        fs::copy(fs::path(TAV_SOURCE_DIR) / "sample", fs::current_path(),
                 fs::copy_options::recursive);
    }
};

// Plant and soil get their folder added here, while climate must bring its own. The climate kind
// is the extension's place in kinds, counted from 1: DESMOINE.CMV matches at k = 1 and gives kind
// 2. The match is case-sensitive, and an extension outside the list leaves climateKind as it was.
PredictionResult Predict(const std::string& plant, const std::string& soil,
                         const std::string& climate) {
    EngineState e;
    LoadFactorNames(e);
    PredictionFiles f;
    f.plantPath = "PLANTS/GENERAL/" + plant;
    f.soilPath = "SOILS/" + soil;
    f.climatePath = climate;
    f.plantName = plant;
    f.soilName = soil;
    f.climateName = fs::path(climate).filename().string();
    const std::string ext = fs::path(climate).extension().string();
    const std::vector<std::string> kinds = {".CML", ".CMV", ".CTL", ".CTV", ".CWL", ".CWV"};
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        if (kinds[k] == ext) f.climateKind = static_cast<int>(k) + 1;
    }
    return PredictFromFiles(e, f);
}

std::vector<std::string> Texts(const Periods<int16_t>& values) {
    std::vector<std::string> out;
    for (int16_t v : values) out.push_back(std::to_string(v));
    return out;
}

TEST(HtmlSampleRuns, EveryClimateKindGivesAPageWithItsLabelsAndNumbers) {
    SampleCopy sample;
    const std::vector<std::string> climates = {
        "CLIMATES/MONTHS/ACTUAL/DESMOINE.CML", "CLIMATES/MONTHS/AVERAGE/DESMOINE.CMV",
        "CLIMATES/TENDAYS/ACTUAL/NIAMEY.CTL",  "CLIMATES/TENDAYS/AVERAGE/OXFORD.CTV",
        "CLIMATES/WEEKS/ACTUAL/KUALALUM.CWL",  "CLIMATES/WEEKS/AVERAGE/DESMOINE.CWV"};
    for (const std::string& climate : climates) {
        SCOPED_TRACE(climate);
        const PredictionResult r = Predict("MAIZE.PLT", "DEEPLOAM.SOL", climate);
        ASSERT_EQ(r.end, RunEnd::Complete);
        const testing::ParsedPage page(RenderPredictionPage(r, {"22-12-2026"}));
        ASSERT_TRUE(page.Ok()) << page.Error();
        EXPECT_EQ(page.Count("//figure[svg]"), 5u);
        EXPECT_EQ(page.Count("//svg"), 5u);
        for (const std::string& label : r.periodLabels) {
            // The XPath test compares the whole text of the element, so blanks around a label have
            // to go first.
            const std::string t(Trim(label));
            ASSERT_FALSE(t.empty());
            EXPECT_EQ(page.Count("//svg//text[@class='period'][.='" + t + "']"), 4u) << t;
        }
        // The factor number is both the row's data-factor and the index into r.lr. Factors 2 to 11
        // and 23 are not compared.
        for (int f : {1, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 24}) {
            EXPECT_EQ(page.Texts("//figure[@id='run-lr']//tr[@data-factor='" + std::to_string(f) +
                                 "']/td"),
                      Texts(r.lr[static_cast<std::size_t>(f)]))
                << f;
        }
        EXPECT_EQ(page.Texts("//tr[@data-row='glr']/td"), Texts(r.glr));
        EXPECT_EQ(page.Texts("//tr[@data-row='ovlr']/td"), Texts(r.ovlr));
        // The lengths are compared through the data-value attribute, not through the text shown in
        // the cell.
        std::vector<std::string> lgs;
        for (float x : r.lgs) lgs.push_back(FloatText(x));
        EXPECT_EQ(page.Texts("//tr[@data-row='lgs']/td/@data-value"), lgs);
        EXPECT_EQ(page.Texts("//tr[@data-row='store']/td"), Texts(r.store));
        EXPECT_EQ(page.Texts("//tr[@data-row='du']/td"), Texts(r.du));
        // If the term is missing, at(0) throws and the test fails instead of reading past an empty
        // vector.
        EXPECT_EQ(page.Texts("//dt[.='Climate site']/following-sibling::dd").at(0),
                  FileText(Trim(r.climateSite)));
    }
}

TEST(HtmlSampleRuns, ABatchOfSampleRunsHasItsIndexAndSections) {
    SampleCopy sample;
    const std::vector<PredictionResult> runs = {
        Predict("MAIZE.PLT", "DEEPLOAM.SOL", "CLIMATES/MONTHS/AVERAGE/DESMOINE.CMV"),
        Predict("MAIZE.PLT", "DEEPLOAM.SOL", "CLIMATES/MONTHS/AVERAGE/OXFORD.CMV"),
        Predict("WHEAT.PLT", "DEEPLOAM.SOL", "CLIMATES/MONTHS/AVERAGE/DESMOINE.CMV"),
        Predict("WHEAT.PLT", "NOHORIZ.SOL", "CLIMATES/MONTHS/AVERAGE/OXFORD.CMV")};
    // The page is told the number of runs before they are added. The order of Add matters: the
    // checks below find runs[i] as run i + 1.
    BatchPage batch({"22-12-2026", SectionPolicy::All}, runs.size());
    for (const PredictionResult& r : runs) batch.Add(r);
    const testing::ParsedPage page(batch.Render());
    ASSERT_TRUE(page.Ok()) << page.Error();
    EXPECT_EQ(page.Count("//section[@id='index']//svg"), 2u);  // two soils
    EXPECT_EQ(page.Count("//section[@class='run']"), 4u);
    EXPECT_EQ(page.Count("//section[@id='run-4']//svg"), 1u);  // the stop: soil ratings only
    EXPECT_EQ(page.Texts("//tr[@data-run='4']/td").back(), "No soil horizons. Ceasing here.");
    for (std::size_t i = 0; i < runs.size(); ++i) {
        // best.ovlr is compared only when the run has seasons; otherwise the cell must hold an en
        // dash, written as its UTF-8 bytes.
        const BestStart best = BestStartOf(runs[i]);
        const std::vector<std::string> row =
            page.Texts("//tr[@data-run='" + std::to_string(i + 1) + "']/td");
        ASSERT_GE(row.size(), 7u);
        // A run stopped by its soil has no rating.
        EXPECT_EQ(row.at(5), HasSeasons(runs[i]) ? std::to_string(best.ovlr) : "\xE2\x80\x93") << i;
    }
}

}  // namespace
}  // namespace tav::html
