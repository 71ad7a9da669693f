// The HTML pages: well-formed and self-contained, outside text escaped, every chart with its title,
// text alternative and numbers, the numbers those of the result.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tav/render/html/batch_record.h"
#include "tav/render/html/best_start.h"
#include "tav/render/html/html_report.h"
#include "tav/render/html/html_text.h"
#include "tav/render/html/lr_calendar_chart.h"
#include "tests/support/html_page_parse.h"
#include "tests/unit/html_fixture.h"

namespace tav::html {
namespace {

using tav::testing::MaizeResult;
using tav::testing::ParsedPage;

const PageOptions kOptions{"22-12-2026", SectionPolicy::Auto};

std::string Page(const PredictionResult& r) {
    return RenderPredictionPage(r, kOptions);
}

std::vector<std::string> Numbers(const Periods<int16_t>& values) {
    std::vector<std::string> out;
    for (int16_t v : values) out.push_back(std::to_string(v));
    return out;
}

// What a page must never hold: anything that is fetched or run. Attribute values and the style
// sheet are checked (outside text may mention anything, escaped, in the page's text).
void ExpectSelfContained(const ParsedPage& page) {
    for (const char* element : {"script", "link", "iframe", "object", "embed", "img", "base"}) {
        EXPECT_EQ(page.Count(std::string("//") + element), 0u) << element;
    }
    EXPECT_EQ(page.Count("//@src"), 0u);
    std::vector<std::string> code = page.Texts("//@*");
    for (const std::string& s : page.Texts("//style")) code.push_back(s);
    for (const std::string& s : code) {
        for (const char* bad : {"http:", "https:", "file:", "javascript:", "@import"}) {
            EXPECT_EQ(s.find(bad), std::string::npos) << s;
        }
        for (auto at = s.find("url("); at != std::string::npos; at = s.find("url(", at + 1)) {
            EXPECT_EQ(s.substr(at, 5), "url(#") << s;
        }
    }
    for (const std::string& href : page.Texts("//@href")) EXPECT_EQ(href.substr(0, 1), "#") << href;
}

TEST(HtmlText, EscapesOutsideText) {
    struct Case {
        std::string in, out;
    };
    const std::vector<Case> cases = {
        {"Des Moines", "Des Moines"},
        {"<b>A&B</b>", "&lt;b&gt;A&amp;B&lt;/b&gt;"},
        {"\"quoted\" 'single'", "&quot;quoted&quot; &#39;single&#39;"},
        {"a\x01"
         "b\x0c"
         "c\x7f",
         "a b c "},  // control characters
        {"tab\tkept", "tab\tkept"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},                            // UTF-8 kept
        {"caf\xE9", "caf\xEF\xBF\xBD"},                            // a Latin-1 byte
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // overlong form
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // surrogate
        {"end\xE2\x82", "end\xEF\xBF\xBD\xEF\xBF\xBD"},            // cut short
        {"\xC2\x85x", " x"},                                       // C1 control
        {"\xF0\x9F\x8C\xBD", "\xF0\x9F\x8C\xBD"},                  // four bytes
    };
    for (const Case& c : cases) EXPECT_EQ(Escape(c.in), c.out) << c.in;
}

TEST(HtmlText, FileTextReadsBytesAsLatin1) {
    EXPECT_EQ(FileText("Oxford"), "Oxford");
    EXPECT_EQ(FileText("Bogot\xE1"), "Bogot\xC3\xA1");
    EXPECT_EQ(FileText("\xFF\x80"), "\xC3\xBF\xC2\x80");
    // Escaped afterwards, the C1 control character becomes a blank like any other.
    EXPECT_EQ(Escape(FileText("a\x85"
                              "b")),
              "a b");
}

TEST(HtmlText, FloatsAreTheShortestThatReadBack) {
    EXPECT_EQ(FloatText(3.9f), "3.9");
    EXPECT_EQ(FloatText(88.0f), "88");
    EXPECT_EQ(FloatText(0.1f), "0.1");
    EXPECT_EQ(FloatText(1.0f / 3.0f), "0.33333334");
    EXPECT_EQ(Coord(1.005), "1");
    EXPECT_EQ(Coord(-0.001), "0");
    EXPECT_EQ(Coord(12.5), "12.5");
}

TEST(HtmlBestStart, LowestOvlrAmongCompletedSeasonsEarliestOnATie) {
    struct Case {
        const char* name;
        Periods<float> lgs;
        Periods<int16_t> ovlr;
        int start, ovlrBest;
        float lgsBest;
    };
    const std::vector<Case> cases = {
        {"all die",
         {99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99},
         {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9},
         0,
         9,
         0},
        {"ran out and death do not count",
         {88, 99, 4.5f, 99, 99, 99, 99, 99, 99, 99, 99, 88},
         {88, 9, 3, 9, 9, 9, 9, 9, 9, 9, 9, 88},
         3,
         3,
         4.5f},
        {"earliest on a tie",
         {99, 3, 4, 2.5f, 99, 99, 99, 99, 99, 99, 99, 99},
         {9, 2, 1, 1, 9, 9, 9, 9, 9, 9, 9, 9},
         3,
         1,
         4},
        {"a long months-average season counts",
         {30, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99},
         {7, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9},
         1,
         7,
         30},
    };
    for (const Case& c : cases) {
        PredictionResult r = MaizeResult();
        r.lgs = c.lgs;
        r.ovlr = c.ovlr;
        const BestStart b = BestStartOf(r);
        EXPECT_EQ(b.start, c.start) << c.name;
        EXPECT_EQ(b.ovlr, c.ovlrBest) << c.name;
        EXPECT_EQ(b.lgs, c.lgsBest) << c.name;
    }
    PredictionResult perennial = MaizeResult();
    perennial.perennial = true;
    EXPECT_EQ(BestStartOf(perennial).start, 0);
    EXPECT_EQ(BestStartOf(perennial).ovlr, 9);
    PredictionResult stopped = MaizeResult();
    stopped.end = RunEnd::NoSoilHorizons;
    EXPECT_EQ(BestStartOf(stopped).start, 0);
}

TEST(HtmlLrCalendar, TheFactorThatSetsTheGlrIsTheFirstToReachIt) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int16_t>> cells;  // factor row, LR of period 1
        int16_t glr;
        int setter;
    };
    const std::vector<Case> cases = {
        {"SOILGLR wins a tie with a climate factor", {{1, 3}, {14, 3}}, 3, 1},
        {"the greatest climate factor", {{1, 1}, {16, 5}, {15, 4}}, 5, 16},
        {"the earlier of two equal factors", {{17, 6}, {22, 6}}, 6, 17},
        {"development units enter", {{24, 9}, {18, 9}}, 9, 24},
        {"rows outside the GLR never set it", {{18, 7}, {12, 7}, {23, 7}, {19, 2}}, 2, 19},
        {"no limitation", {}, 0, 0},
    };
    for (const Case& c : cases) {
        PredictionResult r;
        for (const auto& [f, lr] : c.cells) r.lr[static_cast<std::size_t>(f)][0] = lr;
        r.glr[0] = c.glr;
        EXPECT_EQ(GlrSetter(r, 1), c.setter) << c.name;
    }
}

TEST(HtmlPredictionPage, IsWellFormedSelfContainedAndHoldsOneSvgPerChart) {
    const std::string html = Page(MaizeResult());
    const ParsedPage page(html);
    ASSERT_TRUE(page.Ok()) << page.Error();
    ExpectSelfContained(page);
    // Nothing in this page's data mentions an address, so none may appear anywhere in it.
    for (const char* bad : {"http:", "https:", "src=", "<script"}) {
        EXPECT_EQ(html.find(bad), std::string::npos) << bad;
    }
    EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(html.find("size: A4 landscape"), std::string::npos);

    // Heat map, seasons, water balance, development units, soil ratings.
    const std::vector<std::string> charts = {"run-lr", "run-seasons", "run-water", "run-units",
                                             "run-soil"};
    EXPECT_EQ(page.Count("//svg"), charts.size());
    for (const std::string& id : charts) {
        const std::string fig = "//figure[@id='" + id + "']";
        EXPECT_EQ(page.Count(fig + "/svg"), 1u) << id;
        EXPECT_EQ(page.Count(fig + "/h3"), 1u) << id;
        EXPECT_FALSE(page.Texts(fig + "/svg/title").at(0).empty()) << id;
        const std::string desc = page.Texts(fig + "/svg/desc").at(0);
        EXPECT_GT(desc.size(), 40u) << id;
        EXPECT_EQ(page.Texts(fig + "/p[@class='alt']").at(0), desc) << id;
        EXPECT_EQ(page.Count(fig + "/table[@class='numbers']"), 1u) << id;
        EXPECT_EQ(page.Count(fig + "/svg[@aria-describedby='" + id + "-desc']"), 1u) << id;
    }
    // Values on hover: every cell of the heat map carries its title.
    EXPECT_EQ(page.Count("//figure[@id='run-lr']//g[@class='rows']/rect[title]"), 14u * 12u);
    EXPECT_EQ(page.Count("//figure[@id='run-lr']//g[@class='glr']/rect[title]"), 12u);
}

TEST(HtmlPredictionPage, WritesEveryPeriodLabelAsText) {
    struct Case {
        int kind;
        const char* heading;
        Periods<std::string> labels;
    };
    const std::vector<Case> cases = {
        {2,
         "",
         {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"}},
        {4,
         "Tenday period",
         {"  13 ", "  14 ", "  15 ", "  16 ", "  17 ", "  18 ", "  19 ", "  20 ", "  21 ", "  22 ",
          "  23 ", "  24 "}},
        {6,
         "Week no.",
         {"W40", "W41", "W42", "W43", "W44", "W45", "W46", "W47", "W48", "W49", "W50", "W51"}},
    };
    for (const Case& c : cases) {
        PredictionResult r = MaizeResult();
        r.climateKind = c.kind;
        r.periodHeading = c.heading;
        r.periodLabels = c.labels;
        const ParsedPage page(Page(r));
        ASSERT_TRUE(page.Ok()) << page.Error();
        for (const std::string& label : c.labels) {
            const std::string t(Trim(label));
            // As text in the charts (heat map, seasons, water, units) and in the tables' heads.
            EXPECT_EQ(page.Count("//svg//text[@class='period'][.='" + t + "']"), 4u)
                << c.kind << " " << t;
            EXPECT_EQ(page.Count("//table[@class='numbers']/thead//th[.='" + t + "']"), 4u)
                << c.kind << " " << t;
        }
        if (*c.heading != 0) {
            EXPECT_GE(page.Count("//svg//text[.='" + std::string(c.heading) + "']"), 1u);
        }
    }
    // A label the file leaves blank is shown as the period's number.
    PredictionResult blank = MaizeResult();
    blank.periodLabels[6] = "     ";
    const ParsedPage page(Page(blank));
    EXPECT_EQ(page.Count("//figure[@id='run-lr']//g[@class='heads']/text[.='7']"), 1u);
}

TEST(HtmlPredictionPage, EscapesNamesAndLabelsFromTheFiles) {
    PredictionResult r = MaizeResult();
    r.climateSite = "<script>alert('x')</script> & \"Q\"";
    r.soilSite = "Loam </dd></dl><img src=x onerror=y>";
    r.plantName = "A&B.PLT";
    r.periodLabels[0] = "<i>J";
    r.periodLabels[1] = "F\xE9v";   // a Latin-1 byte, as the data files hold them
    r.soilName = "S\xD6L\x85.SOL";  // and a control character of Latin-1
    const std::string html = Page(r);
    const ParsedPage page(html);
    ASSERT_TRUE(page.Ok()) << page.Error();
    ExpectSelfContained(page);
    EXPECT_EQ(page.Count("//i"), 0u);
    EXPECT_EQ(page.Texts("//dt[.='Climate site']/following-sibling::dd").at(0), r.climateSite);
    EXPECT_EQ(page.Texts("//dt[.='Soil site']/following-sibling::dd").at(0), r.soilSite);
    EXPECT_EQ(page.Texts("//dt[.='Plant file']/following-sibling::dd").at(0), "A&B.PLT");
    EXPECT_EQ(page.Count("//figure[@id='run-lr']//svg//text[.='<i>J']"), 1u);
    EXPECT_EQ(page.Count("//figure[@id='run-lr']//svg//text[.='F\xC3\xA9v']"), 1u);
    EXPECT_EQ(page.Texts("//dt[.='Soil file']/following-sibling::dd").at(0), "S\xC3\x96L .SOL");
    EXPECT_NE(page.Texts("//title").at(0).find("A&B.PLT"), std::string::npos);
}

TEST(HtmlPredictionPage, TablesHoldTheNumbersOfTheResult) {
    const PredictionResult r = MaizeResult();
    const ParsedPage page(Page(r));
    ASSERT_TRUE(page.Ok()) << page.Error();
    const auto row = [&](const std::string& fig, const std::string& sel) {
        return page.Texts("//figure[@id='" + fig + "']//tr[" + sel + "]/td");
    };
    for (int f : {1, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 24}) {
        EXPECT_EQ(row("run-lr", "@data-factor='" + std::to_string(f) + "'"),
                  Numbers(r.lr[static_cast<std::size_t>(f)]))
            << f;
    }
    EXPECT_EQ(row("run-lr", "@data-factor='23'"), std::vector<std::string>(12, "."));
    EXPECT_EQ(row("run-lr", "@data-row='glr'"), Numbers(r.glr));
    const std::vector<std::string> setBy = {"Brief cold", "Brief cold", "Brief cold", "Brief cold",
                                            "Brief cold", "SOILGLR",    "SOILGLR",    "SOILGLR",
                                            "SOILGLR",    "Brief cold", "Brief cold", "Brief cold"};
    EXPECT_EQ(row("run-lr", "@data-row='glr-set-by'"), setBy);
    std::vector<std::string> lgs;
    for (float x : r.lgs) lgs.push_back(FloatText(x));
    EXPECT_EQ(row("run-seasons", "@data-row='lgs'"), lgs);
    EXPECT_EQ(row("run-seasons", "@data-row='ovlr'"), Numbers(r.ovlr));
    EXPECT_EQ(row("run-water", "@data-row='store'"), Numbers(r.store));
    EXPECT_EQ(row("run-water", "@data-row='deficit'"), Numbers(r.deficit));
    EXPECT_EQ(row("run-water", "@data-row='surplus'"), Numbers(r.surplus));
    EXPECT_EQ(row("run-water", "@data-row='available'"), Numbers(r.available));
    EXPECT_EQ(row("run-water", "@data-row='drainage'"), Numbers(r.drainage));
    EXPECT_EQ(row("run-water", "@data-row='runoff'"), Numbers(r.runoff));
    EXPECT_EQ(row("run-units", "@data-row='du'"), Numbers(r.du));
    EXPECT_EQ(row("run-units", "@data-row='tu'"), Numbers(r.tu));
    EXPECT_EQ(row("run-units", "@data-row='du-total'").back(), "2130");
    for (int f = 1; f <= 11; ++f) {
        EXPECT_EQ(row("run-soil", "@data-factor='" + std::to_string(f) + "'").at(1),
                  std::to_string(r.soilLr[static_cast<std::size_t>(f - 1)]));
    }
    // The limiting factor is framed once in each period whose GLR is above 0.
    EXPECT_EQ(page.Count("//figure[@id='run-lr']//rect[@class='sets-glr']"), 12u);
    // The sowing window: May and June tie at OVLR 1; both are marked on their bars and the
    // window is named in the header, May as its first start.
    EXPECT_EQ(page.Count("//figure[@id='run-seasons']//text[@class='window']"), 2u);
    EXPECT_EQ(page.Count("//figure[@id='run-seasons']//rect[@class='window-band']"), 2u);
    EXPECT_EQ(page.Texts("//dt[.='Sowing window']/following-sibling::dd").at(0),
              "May-Jun (OVLR 1, high; 2 starts tie; the first, May, has LGS 3.9 periods)");
    // Both season codes are drawn with their own patterns and explained.
    EXPECT_EQ(page.Count("//figure[@id='run-seasons']//g[@class='bars']/rect[@class='death']"),
              10u);
    EXPECT_GE(page.Count("//figure[@id='run-seasons']//text[.='99 = death before reaching SUMDU']"),
              1u);
    EXPECT_GE(page.Count("//figure[@id='run-seasons']//text[.='88+ = ran out of time-periods']"),
              1u);
}

TEST(HtmlPredictionPage, ShowsWhatARunWithoutSeasonsHas) {
    struct Case {
        const char* name;
        RunEnd end;
        bool perennial;
        std::vector<std::string> charts;
        const char* warning;
    };
    const std::vector<Case> cases = {
        {"perennial",
         RunEnd::Complete,
         true,
         {"run-lr", "run-water", "run-units", "run-soil"},
         "perennial"},
        {"no horizons",
         RunEnd::NoSoilHorizons,
         false,
         {"run-soil"},
         "No soil horizons. Ceasing here."},
        {"too hard",
         RunEnd::SoilTooHard,
         false,
         {"run-soil"},
         "Texture too hard for root entry.  Ceasing here."},
        {"too hard in the quality pass",
         RunEnd::QualityTooHard,
         false,
         {"run-water", "run-units", "run-soil"},
         "Texture too hard for root entry.  Ceasing here."},
    };
    for (const Case& c : cases) {
        PredictionResult r = MaizeResult();
        r.end = c.end;
        r.perennial = c.perennial;
        const ParsedPage page(Page(r));
        ASSERT_TRUE(page.Ok()) << c.name << page.Error();
        EXPECT_EQ(page.Texts("//figure[svg]/@id"), c.charts) << c.name;
        EXPECT_EQ(page.Count("//svg"), c.charts.size()) << c.name;
        EXPECT_EQ(page.Count("//dt[.='Sowing window']"), c.perennial ? 1u : 0u) << c.name;
        const std::vector<std::string> warnings = page.Texts("//section[@class='warnings']//li");
        EXPECT_TRUE(std::any_of(warnings.begin(), warnings.end(), [&](const std::string& w) {
            return w.find(c.warning) != std::string::npos;
        })) << c.name;
    }
}

TEST(HtmlPredictionPage, ValuesOutsideTheirRangesStillGiveAWholePage) {
    // Data the engine passes on as it computes it: ratings beyond 0 to 9, seasons of any length,
    // sums of any size, singles that are not numbers.
    PredictionResult r = MaizeResult();
    r.lr[15] = {-3, 12, 32767, -32768, 9, 0, 0, 0, 0, 0, 0, 0};
    r.glr = {-3, 12, 32767, 9, 2, 1, 1, 1, 1, 9, 9, 9};
    r.lgs = {1e30f, std::numeric_limits<float>::quiet_NaN(), -4, 0,  88, 99,
             3.5f,  std::numeric_limits<float>::infinity(),  99, 99, 99, 99};
    r.ovlr = {-5, 300, 4, 0, 88, 12, 3, 2, 9, 9, 9, 9};
    r.sumdu = 3e38f;
    r.du = {32767, 32767, 32767, 32767, 32767, 32767, 32767, 32767, 32767, 32767, 32767, 32767};
    r.store = {-32768, 32767, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    r.available = {-20, 250, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    r.maxStore = std::numeric_limits<float>::quiet_NaN();
    r.soilLr = {-1, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    r.qualityFactor = 99;
    const ParsedPage page(Page(r));
    ASSERT_TRUE(page.Ok()) << page.Error();
    EXPECT_EQ(page.Count("//svg"), 5u);
    EXPECT_EQ(page.Texts("//tr[@data-row='lgs']/td").at(1), "NaN");
    EXPECT_EQ(page.Texts("//tr[@data-row='du-total']/td").back(), "393204");
    // No coordinate is anything but a number.
    for (const std::string& attr : page.Texts("//svg//@x | //svg//@y | //svg//@width | "
                                              "//svg//@height | //svg//@points")) {
        EXPECT_EQ(attr.find_first_not_of("0123456789.-, "), std::string::npos) << attr;
    }
}

TEST(HtmlPredictionPage, ListsTheDummyRelationships) {
    PredictionResult r = MaizeResult();
    ParsedPage page(Page(r));
    EXPECT_EQ(page.Texts("//section[@class='warnings']/ul/li/ul/li"),
              (std::vector<std::string>{"Fact 3. CEC (meq/100g)", "Fact20. Seas. w'logging"}));
    r.dummyFactors.clear();
    const ParsedPage none(Page(r));
    EXPECT_EQ(none.Texts("//section[@class='warnings']/ul/li"),
              std::vector<std::string>{"No dummy relationships used."});
}

TEST(HtmlPredictionPage, NamesTheQualityRowByItsRelationship) {
    PredictionResult r = MaizeResult();
    r.qualityFactor = 19;
    r.lr[23] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 9};
    const ParsedPage page(Page(r));
    EXPECT_EQ(page.Texts("//tr[@data-factor='23']/th").at(0), "Quality (Reln 19)");
    EXPECT_EQ(page.Texts("//tr[@data-factor='23']/td"), Numbers(r.lr[23]));
    // Quality does not enter the GLR: its 9s are not framed.
    EXPECT_EQ(page.Count("//figure[@id='run-lr']//rect[@class='sets-glr']"), 12u);
}

// A batch of plants by climates on two soils, with a failed run, a stopped run and a perennial.
BatchPage SampleBatch(SectionPolicy policy, std::size_t extraRuns = 0) {
    std::vector<PredictionResult> runs;
    PredictionResult maize = MaizeResult();
    runs.push_back(maize);  // 1: best OVLR 1
    PredictionResult oxford = maize;
    oxford.climateName = "OXFORD.CMV";
    oxford.lgs = {99, 99, 5.5f, 4.25f, 4, 3.5f, 88, 88, 88, 99, 99, 99};
    oxford.ovlr = {9, 9, 3, 2, 2, 0, 88, 88, 88, 9, 9, 9};
    runs.push_back(oxford);  // 2: best OVLR 0
    PredictionResult wheat = maize;
    wheat.plantName = "WHEAT.PLT";
    wheat.lgs.fill(99);
    wheat.ovlr.fill(9);
    runs.push_back(wheat);  // 3: no start, 9
    PredictionResult perennial = maize;
    perennial.plantName = "GRASS.PLT";
    perennial.perennial = true;
    runs.push_back(perennial);  // 4
    PredictionResult sand = maize;
    sand.soilName = "SAND.SOL";
    sand.end = RunEnd::SoilTooHard;
    runs.push_back(sand);  // 5
    const std::size_t total = runs.size() + 1 + extraRuns;
    BatchPage page({"22-12-2026", policy}, total);
    for (const PredictionResult& r : runs) page.Add(r);
    page.AddError("BAD<1>.PLT", "DEEPLOAM.SOL", "OXFORD.CMV", "PLANTS/GENERAL/BAD.PLT:3: <bad>");
    // The runs that make a batch large stop at the soil: their sections are short, so the test
    // stays quick.
    for (std::size_t i = 0; i < extraRuns; ++i) {
        PredictionResult r = maize;
        r.climateName = "C" + std::to_string(i) + ".CMV";
        r.end = RunEnd::NoSoilHorizons;
        page.Add(r);
    }
    return page;
}

TEST(HtmlBatchPage, IndexLinksEveryRunAndTheTableIsSortedByBestOvlr) {
    const BatchPage batch = SampleBatch(SectionPolicy::Auto);
    const std::string html = batch.Render();
    std::ostringstream written;
    batch.Write(written);
    EXPECT_EQ(written.str(), html);
    const ParsedPage page(html);
    ASSERT_TRUE(page.Ok()) << page.Error();
    ExpectSelfContained(page);
    EXPECT_TRUE(batch.WritesSections());

    // One index grid per soil.
    EXPECT_EQ(page.Count("//section[@id='index']//svg"), 2u);
    EXPECT_EQ(page.Texts("//section[@id='index']//figure/h3"),
              (std::vector<std::string>{"Soil DEEPLOAM.SOL: plants by climates",
                                        "Soil SAND.SOL: plants by climates"}));
    // Every run has a cell linking to its section, and the section is there.
    for (int n = 1; n <= 6; ++n) {
        const std::string s = std::to_string(n);
        EXPECT_EQ(page.Count("//section[@id='index']//a[@href='#run-" + s + "']"), 1u) << n;
        EXPECT_EQ(page.Count("//section[@id='run-" + s + "']"), 1u) << n;
    }
    // Sorted by best OVLR, ties in run order.
    EXPECT_EQ(page.Texts("//table[@id='runs-table']/tbody/tr/@data-run"),
              (std::vector<std::string>{"2", "1", "3", "4", "5", "6"}));
    EXPECT_EQ(page.Texts("//tr[@data-run='2']/td").at(4), "Jun");
    EXPECT_EQ(page.Texts("//tr[@data-run='2']/td").at(5), "0");
    EXPECT_EQ(page.Texts("//tr[@data-run='2']/td").at(6), "3.5");
    EXPECT_EQ(page.Texts("//tr[@data-run='3']/td").at(5), "9");
    // The failed run keeps its place, its names and message escaped.
    EXPECT_EQ(page.Texts("//tr[@data-run='6']/td").at(1), "BAD<1>.PLT");
    EXPECT_EQ(page.Texts("//tr[@data-run='6']/td").back(),
              "error: PLANTS/GENERAL/BAD.PLT:3: <bad>");
    // Runs with seasons have their full sections with all five charts, and the period labels of
    // the table's start columns are the runs' own.
    EXPECT_EQ(page.Count("//section[@id='run-1']//svg"), 5u);
    EXPECT_EQ(page.Count("//section[@id='run-5']//svg"), 1u);
    EXPECT_EQ(page.Texts("//table[@id='runs-table']/thead/tr/th[8]").at(0), "Jan");
    // Element ids are unique in the page.
    std::vector<std::string> ids = page.Texts("//@id");
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
}

TEST(HtmlBatchPage, LargeBatchesKeepIndexAndTableAndWriteSectionsOnRequest) {
    struct Case {
        SectionPolicy policy;
        std::size_t extra;
        bool sections;
    };
    const std::size_t justLarge = kLargeBatchRuns - 6 + 1;  // one run over the limit
    const std::vector<Case> cases = {
        {SectionPolicy::Auto, kLargeBatchRuns - 6, true},  // at the limit
        {SectionPolicy::Auto, justLarge, false},
        {SectionPolicy::All, justLarge, true},
        {SectionPolicy::None, 0, false},
    };
    for (const Case& c : cases) {
        const BatchPage batch = SampleBatch(c.policy, c.extra);
        const std::size_t runs = 6 + c.extra;
        EXPECT_EQ(batch.WritesSections(), c.sections) << runs;
        const ParsedPage page(batch.Render());
        ASSERT_TRUE(page.Ok()) << page.Error();
        EXPECT_EQ(page.Count("//table[@id='runs-table']/tbody/tr"), runs);
        EXPECT_EQ(page.Count("//section[@id='index']//a[@class='cell']"), runs);
        EXPECT_EQ(page.Count("//section[@class='run']"), c.sections ? runs : 0u);
        const std::string prefix = c.sections ? "#run-" : "#row-";
        const std::vector<std::string> ids = page.Texts("//@id");
        const std::set<std::string> idSet(ids.begin(), ids.end());
        for (const std::string& link : page.Texts("//section[@id='index']//a/@href")) {
            EXPECT_EQ(link.rfind(prefix, 0), 0u) << link;
            EXPECT_EQ(idSet.count(link.substr(1)), 1u) << link;
        }
        if (!c.sections) {
            EXPECT_GE(page.Count("//header//p[contains(., '--html-sections all')]"), 1u);
        }
    }
    EXPECT_EQ(ParseSectionPolicy("auto"), SectionPolicy::Auto);
    EXPECT_EQ(ParseSectionPolicy("all"), SectionPolicy::All);
    EXPECT_EQ(ParseSectionPolicy("none"), SectionPolicy::None);
    EXPECT_EQ(ParseSectionPolicy("ALL"), std::nullopt);
}

}  // namespace
}  // namespace tav::html

namespace tav::html {
namespace {

TEST(HtmlBatchPage, RecordsMadeElsewhereGiveTheSamePage) {
    // As a batch on several threads makes it: each run's record made on its own, the records of
    // consecutive runs handed over in chunks.
    const BatchPage direct = SampleBatch(SectionPolicy::Auto);
    BatchPage chunked({"22-12-2026", SectionPolicy::Auto}, 6);
    PredictionResult maize = tav::testing::MaizeResult();
    PredictionResult oxford = maize;
    oxford.climateName = "OXFORD.CMV";
    oxford.lgs = {99, 99, 5.5f, 4.25f, 4, 3.5f, 88, 88, 88, 99, 99, 99};
    oxford.ovlr = {9, 9, 3, 2, 2, 0, 88, 88, 88, 9, 9, 9};
    PredictionResult wheat = maize;
    wheat.plantName = "WHEAT.PLT";
    wheat.lgs.fill(99);
    wheat.ovlr.fill(9);
    PredictionResult perennial = maize;
    perennial.plantName = "GRASS.PLT";
    perennial.perennial = true;
    PredictionResult sand = maize;
    sand.soilName = "SAND.SOL";
    sand.end = RunEnd::SoilTooHard;
    const bool s = chunked.WritesSections();
    const std::string& d = chunked.Date();
    chunked.AddRecords(RunRecord(maize, 1, s, d) + RunRecord(oxford, 2, s, d));
    chunked.AddRecords(RunRecord(wheat, 3, s, d));
    chunked.AddRecords(RunRecord(perennial, 4, s, d) + RunRecord(sand, 5, s, d) +
                       ErrorRecord("BAD<1>.PLT", "DEEPLOAM.SOL", "OXFORD.CMV",
                                   "PLANTS/GENERAL/BAD.PLT:3: <bad>", 6, s));
    EXPECT_EQ(chunked.Render(), direct.Render());

    // Names and labels of any bytes, values of any bits, come back as they were.
    PredictionResult odd = maize;
    odd.plantName = "12:34:";
    odd.climateName = std::string("A\0B", 3);
    odd.periodLabels[0] = "3:x";
    odd.lgs[0] = std::numeric_limits<float>::quiet_NaN();
    odd.lgs[1] = -0.0f;
    RunSummary back;
    std::size_t at = 0;
    const std::string record = RunRecord(odd, 7, false, d);
    ASSERT_TRUE(ReadRecord(record, at, back));
    EXPECT_EQ(at, record.size());
    EXPECT_EQ(back.number, 7);
    EXPECT_EQ(back.plant, "12:34:");
    EXPECT_EQ(back.climate, std::string("A\0B", 3));
    EXPECT_EQ(back.labels[0], "3:x");
    EXPECT_TRUE(std::isnan(back.lgs[0]));
    EXPECT_TRUE(std::signbit(back.lgs[1]));
    EXPECT_EQ(back.section, "");

    // Each way a run ends comes back as it was; a number that names none is refused.
    for (const RunEnd end :
         {RunEnd::Complete, RunEnd::NoSoilHorizons, RunEnd::SoilTooHard, RunEnd::QualityTooHard}) {
        RunSummary run;
        run.number = 1;
        run.plant = "P";
        run.soil = "S";
        run.climate = "C";
        run.end = end;
        std::string bytes;
        AppendRecord(bytes, run);
        std::size_t from = 0;
        ASSERT_TRUE(ReadRecord(bytes, from, back));
        EXPECT_EQ(back.end, end);
        const std::string head = "3:run1:11:P1:S1:C0:";  // the fields before the end's
        ASSERT_EQ(bytes.substr(0, head.size() + 3),
                  head + "1:" + std::to_string(static_cast<int>(end)));
        from = 0;
        EXPECT_FALSE(ReadRecord(head + "1:4" + bytes.substr(head.size() + 3), from, back));
    }

    // Bytes that are not whole records are refused.
    for (const std::string& bad : {record.substr(0, record.size() - 1), std::string("3:run"),
                                   std::string("x"), "3:ran" + record.substr(5)}) {
        BatchPage page({"22-12-2026"}, 1);
        EXPECT_THROW(page.AddRecords(bad), std::invalid_argument) << bad.substr(0, 20);
    }
}

}  // namespace
}  // namespace tav::html
