// `--format html` of tav predict and tav batch on the sample: the pages read back, hold one SVG per
// chart, and their numbers are those of the JSON of the same runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/support/html_page_parse.h"

namespace tav::e2e {
namespace {

using nlohmann::json;
using tav::testing::ParsedPage;

// The numbers of a JSON array, and of the cells of a table row, as doubles.
std::vector<double> Numbers(const json& array) {
    // An element that is not a number, null included, makes get<double> throw, so callers pass
    // only lists that hold numbers throughout.
    std::vector<double> out;
    for (const json& x : array) out.push_back(x.get<double>());
    return out;
}
// Turns cell text into doubles, so that "3" in a cell and 3 in the JSON compare equal. The callers
// compare with EXPECT_EQ and no tolerance, so a page that prints a value with fewer digits than
// the JSON fails.
std::vector<double> Numbers(const std::vector<std::string>& cells) {
    std::vector<double> out;
    // std::stod throws on text that does not start with a number, such as "." or an empty cell,
    // and ignores whatever follows the number.
    for (const std::string& c : cells) out.push_back(std::stod(c));
    return out;
}

// Both formats of a case go through here, so the two runs differ in nothing but the word after
// --format. The plant and soil are bare file names that get their folder here; the climate is a
// whole path, because the cases take theirs from different folders.
std::vector<std::string> PredictArgs(const std::string& plant, const std::string& soil,
                                     const std::string& climate, const std::string& format) {
    return {"predict", "--plant",       "PLANTS/GENERAL/" + plant,
            "--soil",  "SOILS/" + soil, "--climate",
            climate,   "--format",      format};
}

TEST(HtmlResults, PagesOfSampleRunsCarryTheNumbersOfTheirJson) {
    Scratch s;
    struct Case {
        std::string plant, soil, climate;
    };
    // The cases mix average and actual climates from the MONTHS, TENDAYS and WEEKS folders. Each
    // one must run without a stop and give twelve periods, or the checks in the loop do not hold
    // for it.
    const std::vector<Case> cases = {
        {"MAIZE.PLT", "DEEPLOAM.SOL", "CLIMATES/MONTHS/AVERAGE/DESMOINE.CMV"},
        {"SORGHUM.PLT", "SAND.SOL", "CLIMATES/TENDAYS/AVERAGE/NIAMEY.CTV"},
        {"WHEAT.PLT", "HEAVYCLY.SOL", "CLIMATES/WEEKS/ACTUAL/OXFORD.CWL"},
        {"SOYBEAN.PLT", "FERRAL.SOL", "CLIMATES/MONTHS/ACTUAL/KUALALUM.CML"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plant + " " + c.soil + " " + c.climate);
        // The JSON output is the reference: every expected number further down is read from it,
        // not written into the test.
        const Result j = s.Execute("tav", "", PredictArgs(c.plant, c.soil, c.climate, "json"));
        ASSERT_EQ(j.status, 0) << j.err;
        const Result h = s.Execute("tav", "", PredictArgs(c.plant, c.soil, c.climate, "html"));
        ASSERT_EQ(h.status, 0) << h.err;
        EXPECT_EQ(h.err, "");
        const json r = json::parse(j.out);
        // The comparisons below need the rating lists of a run that went through. A failed ASSERT
        // leaves the whole test, so the cases after it are not run either.
        ASSERT_TRUE(r["stop"].is_null());
        const ParsedPage page(h.out);
        ASSERT_TRUE(page.Ok()) << page.Error();
        // Taken with the next count, this puts one chart in each figure: five figures have an svg
        // child and the page has five svg elements, so no figure holds two and none stands outside
        // a figure.
        EXPECT_EQ(page.Count("//figure[svg]"), 5u);
        EXPECT_EQ(page.Count("//svg"), 5u);
        // Returns the td cells of the matching rows, leaving out th labels. For example row("lr",
        // "@data-row='glr'") asks for //figure[@id='run-lr']//tr[@data-row='glr']/td. A row that
        // is missing shows up as an empty list, which fails the comparison or makes at() throw.
        const auto row = [&](const std::string& fig, const std::string& sel) {
            return page.Texts("//figure[@id='run-" + fig + "']//tr[" + sel + "]/td");
        };
        for (const auto& [factor, lrs] : r["lr"].items()) {
            // A factor with null in place of its list still has its table row, with a dot in each
            // of the twelve cells. It is compared as text, since Numbers would throw on the dots.
            if (lrs.is_null()) {
                EXPECT_EQ(row("lr", "@data-factor='" + factor + "'"),
                          std::vector<std::string>(12, "."));
            } else {
                EXPECT_EQ(Numbers(row("lr", "@data-factor='" + factor + "'")), Numbers(lrs))
                    << factor;
            }
        }
        EXPECT_EQ(Numbers(row("lr", "@data-row='glr'")), Numbers(r["glr"]));
        // The lgs cells are compared through their data-value attribute, not through the text they
        // show.
        EXPECT_EQ(
            Numbers(page.Texts("//figure[@id='run-seasons']//tr[@data-row='lgs']/td/@data-value")),
            Numbers(r["lgs"]));
        EXPECT_EQ(Numbers(row("seasons", "@data-row='ovlr'")), Numbers(r["ovlr"]));
        // Each name serves both as the data-row of the table row and as the key under "water" in
        // the JSON, so the two must stay spelled alike.
        for (const char* item :
             {"store", "deficit", "available", "surplus", "drainage", "runoff", "aetcf"}) {
            EXPECT_EQ(Numbers(row("water", std::string("@data-row='") + item + "'")),
                      Numbers(r["water"][item]))
                << item;
        }
        EXPECT_EQ(Numbers(row("units", "@data-row='du'")), Numbers(r["du"]));
        EXPECT_EQ(Numbers(row("units", "@data-row='tu'")), Numbers(r["tu"]));
        // In a soil row the first cell is the value and the second its rating. Factors 1 to 10
        // have both compared, factor 11 only the rating. at() turns a missing row or cell into an
        // exception instead of a read past the end.
        for (int f = 1; f <= 11; ++f) {
            if (f <= 10) {
                EXPECT_EQ(std::stod(row("soil", "@data-factor='" + std::to_string(f) + "'").at(0)),
                          r["soil_values"][std::to_string(f)].get<double>())
                    << f;
            }
            EXPECT_EQ(std::stod(row("soil", "@data-factor='" + std::to_string(f) + "'").at(1)),
                      r["soil_lr"][std::to_string(f)].get<double>())
                << f;
        }
        for (const auto& [term, member] :
             {std::pair<std::string, std::string>{"Climate site", "climate_site"},
              {"Soil site", "soil_site"},
              {"Plant file", "plant"},
              {"Climate file", "climate"}}) {
            // following-sibling::dd also matches the dd elements of later terms, so only the first
            // match, the one next to this term, is taken.
            EXPECT_EQ(page.Texts("//dt[.='" + term + "']/following-sibling::dd").at(0),
                      r[member].get<std::string>())
                << term;
        }
        // The period labels of the climate file, as the tables' heads and as text in the charts.
        const std::vector<std::string> heads =
            page.Texts("//figure[@id='run-lr']//table/thead/tr/th[position() > 1]");
        // The heads were read from the second column on, leaving one per period. The loop below
        // indexes heads up to 11, so a wrong count has to end the test here.
        ASSERT_EQ(heads.size(), 12u);
        for (std::size_t p = 0; p < 12; ++p) {
            // The JSON label may carry blanks around it that the page leaves out. For " JAN " the
            // first erase leaves "JAN " and the second cuts from position 3, giving "JAN". A label
            // of blanks alone becomes empty, because npos + 1 wraps to 0.
            std::string label = r["periods"][p].get<std::string>();
            label.erase(0, label.find_first_not_of(' '));
            label.erase(label.find_last_not_of(' ') + 1);
            EXPECT_EQ(heads[p], label);
            EXPECT_EQ(page.Count("//svg//text[@class='period'][.='" + label + "']"), 4u) << label;
        }
    }
}

TEST(HtmlResults, ABatchPageHasEveryRunOfItsJsonSortedByBestOvlr) {
    Scratch s;
    // Three plants, two soils and two climates make twelve runs, four of them with the missing
    // plant. Both commands get the same lists, so their run numbers match.
    const std::vector<std::string> lists = {
        "--plants",
        "PLANTS/GENERAL/MAIZE.PLT,PLANTS/GENERAL/WHEAT.PLT,PLANTS/GENERAL/MISSING.PLT",
        "--soils",
        "SOILS/DEEPLOAM.SOL,SOILS/NOHORIZ.SOL",
        "--climates",
        "CLIMATES/MONTHS/AVERAGE/DESMOINE.CMV,CLIMATES/MONTHS/AVERAGE/OXFORD.CMV"};
    std::vector<std::string> jsonl = {"batch", "--format", "jsonl", "--quiet"};
    jsonl.insert(jsonl.end(), lists.begin(), lists.end());
    // The value of --jobs sits at index 5, ahead of the appended lists; the end of the test
    // overwrites it by that index, so new options must not be put in front of it.
    std::vector<std::string> html = {"batch", "--format", "html", "--quiet", "--jobs", "3"};
    html.insert(html.end(), lists.begin(), lists.end());
    const Result j = s.Execute("tav", "", jsonl);
    const Result h = s.Execute("tav", "", html);
    // The missing plant file fails its runs: exit 1, the runs keep their place in the page.
    EXPECT_EQ(j.status, 1);
    EXPECT_EQ(h.status, 1);
    // The messages on standard error must not depend on the format or on the number of jobs.
    EXPECT_EQ(h.err, j.err);
    const ParsedPage page(h.out);
    ASSERT_TRUE(page.Ok()) << page.Error();

    // The sowing window of each run from its JSON: rated runs by best OVLR (9 with no window),
    // then perennial plants, then the runs stopped by their soil or failed, each in run order.
    struct Best {
        int run, rank;
        std::string ovlr, window;
    };
    // The expected table is rebuilt from the JSON lines, one object per run. The rank is only a
    // sort key: 0 to 9 for rated runs, 2000 for perennials and 3000 for the rest, far enough apart
    // that the groups cannot mix.
    std::vector<Best> best;
    std::istringstream lines(j.out);
    std::string line;
    const std::string dash = "\xE2\x80\x93";
    while (std::getline(lines, line)) {
        const json r = json::parse(line);
        Best b{r["run"].get<int>(), 3000, dash, dash};
        if (r["best"].is_object()) {
            const json& w = r["best"];
            // A best entry without an OVLR counts as 9 and shows "9" in the table. Runs rated 4,
            // null and 2 get ranks 4, 9 and 2 and are listed third, first, second.
            b.rank = w["ovlr"].is_null() ? 9 : w["ovlr"].get<int>();
            b.ovlr = std::to_string(b.rank);
            b.window = w["window_text"].get<std::string>();
        } else if (r["perennial"] == true && r["stop"].is_null()) {
            b.rank = 2000;
            b.window = "perennial: no seasons to rate";
        }
        best.push_back(b);
    }
    ASSERT_EQ(best.size(), 12u);
    // The sort has to be stable: runs of equal rank keep the order of their JSON lines, which a
    // plain std::sort could change.
    std::stable_sort(best.begin(), best.end(),
                     [](const Best& a, const Best& b) { return a.rank < b.rank; });
    std::vector<std::string> order, ovlrs, labels;
    for (const Best& b : best) {
        order.push_back(std::to_string(b.run));
        ovlrs.push_back(b.ovlr);
        labels.push_back(b.window);
    }
    // Whole columns are compared as lists, so a missing, extra or misplaced row fails. XPath
    // counts from 1: td[6] is the OVLR and td[5] the window text.
    EXPECT_EQ(page.Texts("//table[@id='runs-table']/tbody/tr/@data-run"), order);
    EXPECT_EQ(page.Texts("//table[@id='runs-table']/tbody/tr/td[6]"), ovlrs);
    EXPECT_EQ(page.Texts("//table[@id='runs-table']/tbody/tr/td[5]"), labels);
    // One index grid per soil, a linked cell and a section for every run.
    EXPECT_EQ(page.Count("//section[@id='index']//svg"), 2u);
    EXPECT_EQ(page.Count("//section[@id='index']//a[@class='cell']"), 12u);
    EXPECT_EQ(page.Count("//section[@class='run']"), 0u);  // the overview alone by default

    // The same page whatever the number of jobs.
    html[5] = "1";
    EXPECT_EQ(s.Execute("tav", "", html).out, h.out);
}

TEST(HtmlResults, UsageOfTheHtmlFormat) {
    Scratch s;
    const std::vector<std::string> batch = {"batch",      "--format",
                                            "html",       "--quiet",
                                            "--plants",   "PLANTS/GENERAL/MAIZE.PLT",
                                            "--soils",    "SOILS/DEEPLOAM.SOL",
                                            "--climates", "CLIMATES/MONTHS/AVERAGE/DESMOINE.CMV"};
    // extra is appended to the common batch arguments. sections is the expected number of run
    // sections and is looked at only when status is 0; the batch has a single run, so "all" gives
    // 1.
    struct Case {
        const char* name;
        std::vector<std::string> extra;
        int status;
        std::size_t sections;
    };
    const std::vector<Case> cases = {
        {"the overview alone by default", {}, 0, 0},
        {"sections asked for", {"--html-sections", "all"}, 0, 1},
        {"sections left out", {"--html-sections", "none"}, 0, 0},
        {"an unknown choice", {"--html-sections", "some"}, 2, 0},
        {"a shard of a page", {"--shard", "1/2", "-o", "piece.html"}, 2, 0},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = batch;
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const Result r = s.Execute("tav", "", args);
        EXPECT_EQ(r.status, c.status) << c.name << r.err;
        // A refused command must leave standard output empty and explain itself on standard error.
        // There is then no page to parse, hence the continue.
        if (c.status != 0) {
            EXPECT_EQ(r.out, "") << c.name;
            EXPECT_NE(r.err, "") << c.name;
            continue;
        }
        const ParsedPage page(r.out);
        ASSERT_TRUE(page.Ok()) << c.name << page.Error();
        EXPECT_EQ(page.Count("//section[@class='run']"), c.sections) << c.name;
        EXPECT_EQ(page.Count("//table[@id='runs-table']/tbody/tr"), 1u) << c.name;
    }
    // -o writes the page to a file.
    const Result o =
        s.Execute("tav", "",
                  {"predict", "--plant", "PLANTS/GENERAL/MAIZE.PLT", "--soil", "SOILS/DEEPLOAM.SOL",
                   "--climate", "CLIMATES/MONTHS/AVERAGE/DESMOINE.CMV", "--format", "html", "-o",
                   "maize.html"});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, "");
    EXPECT_TRUE(ParsedPage(s.Read("maize.html")).Ok());
}

}  // namespace
}  // namespace tav::e2e

namespace tav::e2e {
namespace {

// With every section asked for, the sections follow the overview in run order, the same bytes for
// every number of jobs (the page writes them as they come, through a temporary file).
TEST(HtmlResults, SectionsFollowInRunOrderForEveryJobCount) {
    Scratch s;
    // The job count must stay the last argument, since args.back() replaces it for the second run.
    std::vector<std::string> args = {
        "batch",
        "--format",
        "html",
        "--quiet",
        "--html-sections",
        "all",
        "--plants",
        "PLANTS/GENERAL/MAIZE.PLT,PLANTS/GENERAL/OILPALM.PLT,PLANTS/GENERAL/WHEAT.PLT",
        "--soils",
        "SOILS/DEEPLOAM.SOL,SOILS/NOHORIZ.SOL",
        "--climates",
        "CLIMATES/MONTHS/AVERAGE/DESMOINE.CMV,CLIMATES/MONTHS/AVERAGE/OXFORD.CMV",
        "--jobs",
        "1"};
    const Result one = s.Execute("tav", "", args);
    ASSERT_EQ(one.status, 0) << one.err;
    const ParsedPage page(one.out);
    ASSERT_TRUE(page.Ok()) << page.Error();
    std::vector<std::string> ids;
    // Three plants, two soils and two climates give run-1 to run-12. The list is compared in
    // document order, so a section that is swapped, missing or doubled fails.
    for (int i = 1; i <= 12; ++i) ids.push_back("run-" + std::to_string(i));
    EXPECT_EQ(page.Texts("//section[@class='run']/@id"), ids);
    // The overview comes first: the index and the table, then the sections.
    EXPECT_LT(one.out.find("id=\"runs-table\""), one.out.find("<section class=\"run\""));
    args.back() = "4";
    EXPECT_EQ(s.Execute("tav", "", args).out, one.out);
}

}  // namespace
}  // namespace tav::e2e

namespace tav::e2e {
namespace {

// --html-sections pages: the overview links every run to a page of its own in the folder beside
// it; each page is whole and holds its run's charts; a failed run has its page too.
TEST(HtmlResults, RunPagesOfTheirOwnBesideTheOverview) {
    Scratch s;
    const std::vector<std::string> args = {
        "batch",
        "--format",
        "html",
        "--quiet",
        "--html-sections",
        "pages",
        "--plants",
        "PLANTS/GENERAL/MAIZE.PLT,PLANTS/GENERAL/MISSING.PLT",
        "--soils",
        "SOILS/DEEPLOAM.SOL",
        "--climates",
        "CLIMATES/MONTHS/AVERAGE/DESMOINE.CMV,CLIMATES/MONTHS/AVERAGE/OXFORD.CMV",
        "-o",
        "out/batch.html"};
    // The same choice without -o is refused with exit status 2, as there is no file name to place
    // the run pages beside.
    ASSERT_EQ(s.Execute("tav", "",
                        {"batch", "--format", "html", "--html-sections", "pages", "--plants",
                         "PLANTS/GENERAL/MAIZE.PLT", "--soils", "SOILS/DEEPLOAM.SOL", "--climates",
                         "CLIMATES/MONTHS/AVERAGE/DESMOINE.CMV"})
                  .status,
              2)
        << "pages need -o FILE";
    std::filesystem::create_directories(s.Path("out"));
    const Result r = s.Execute("tav", "", args);
    EXPECT_EQ(r.status, 1) << r.err;  // the missing plant fails its two runs
    const ParsedPage page(s.Read("out/batch.html"));
    ASSERT_TRUE(page.Ok()) << page.Error();
    EXPECT_EQ(page.Count("//section[@class='run']"), 0u);
    // The links are relative to the overview, so the files are looked up under out/. The folder
    // takes its name from the output file: batch.html gives batch_runs.
    const std::vector<std::string> links = page.Texts("//a[@class='cell']/@href");
    ASSERT_EQ(links.size(), 4u);
    for (int i = 1; i <= 4; ++i) {
        const std::string link = "batch_runs/run-" + std::to_string(i) + ".html";
        // Only the presence of each link is checked, not its place among the cells; with exactly
        // four links, each run has one.
        EXPECT_NE(std::find(links.begin(), links.end(), link), links.end()) << link;
        ASSERT_TRUE(s.Exists("out/" + link)) << link;
        const ParsedPage run(s.Read("out/" + link));
        ASSERT_TRUE(run.Ok()) << link << run.Error();
        EXPECT_EQ(run.Count("//section[@class='run']"), 1u) << link;
        // The plant changes slowest in the run numbers: runs 1 and 2 are MAIZE.PLT with the two
        // climates and have five charts each, while 3 and 4 are the missing plant and have none.
        EXPECT_EQ(run.Count("//svg"), i <= 2 ? 5u : 0u) << link;
    }
    // Two plants, one soil and two climates make four runs, so a fifth page would belong to no
    // run.
    EXPECT_FALSE(s.Exists("out/batch_runs/run-5.html"));
}

}  // namespace
}  // namespace tav::e2e
