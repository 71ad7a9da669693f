// Ties are a sowing window, not a first start: the sample's winter wheat at Oxford rates OVLR 2
// from every start, and JSON, the runs table and the pages say "any start". A perennial plant in
// a batch is shown apart, after the rated runs, never as the worst of them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/e2e/harness.h"
#include "tests/e2e/suite_checks.h"
#include "tests/support/html_page_parse.h"

namespace tav::e2e {
namespace {

using nlohmann::json;
using suite::TextLines;
using tav::testing::ParsedPage;

const std::vector<std::string> kWheatAtOxford = {"--plant",   "PLANTS/GENERAL/WHEAT.PLT",
                                                 "--soil",    "SOILS/DEEPLOAM.SOL",
                                                 "--climate", "CLIMATES/MONTHS/AVERAGE/OXFORD.CMV"};

std::vector<std::string> Args(std::vector<std::string> head, const std::vector<std::string>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

TEST(SowingWindow, WheatAtOxfordTiesInEveryMonth) {
    Scratch s;
    const Result j = s.Execute("tav", "", Args({"predict", "--format", "json"}, kWheatAtOxford));
    ASSERT_EQ(j.status, 0) << j.err;
    const json best = json::parse(j.out)["best"];
    EXPECT_EQ(best["ovlr"], 2);
    EXPECT_EQ(best["class"], "high");
    EXPECT_EQ(best["window_size"], 12);
    EXPECT_EQ(best["window_starts"], json({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(best["window_labels"][0], "Jan");
    EXPECT_EQ(best["window_text"], "any start");

    const Result c = s.Execute(
        "tav", "", Args({"predict", "--format", "csv", "--table", "runs"}, kWheatAtOxford));
    ASSERT_EQ(c.status, 0) << c.err;
    EXPECT_EQ(c.out,
              "run,plant,soil,climate,climate_kind,best_ovlr,best_class,window_starts,"
              "window_labels,window_size,stop\n"
              "1,WHEAT.PLT,DEEPLOAM.SOL,OXFORD.CMV,2,2,high,1 2 3 4 5 6 7 8 9 10 11 12,Jan Feb "
              "Mar Apr May Jun Jul Aug Sep Oct Nov Dec,12,\n");
    const Result crlf = s.Execute(
        "tav", "",
        Args({"predict", "--format", "csv", "--table", "runs", "--crlf"}, kWheatAtOxford));
    EXPECT_EQ(TextLines(crlf.out), TextLines(c.out));
    EXPECT_EQ(crlf.out.size(), c.out.size() + 2) << "CR LF on both lines";

    const Result h = s.Execute("tav", "", Args({"predict", "--format", "html"}, kWheatAtOxford));
    ASSERT_EQ(h.status, 0) << h.err;
    const ParsedPage page(h.out);
    ASSERT_TRUE(page.Ok()) << page.Error();
    EXPECT_EQ(page.Texts("//dt[.='Sowing window']/following-sibling::dd")
                  .at(0)
                  .rfind("any start (OVLR 2, high; 12 starts tie; the first, Jan,", 0),
              0u);
    EXPECT_EQ(page.Count("//figure[@id='run-seasons']//text[@class='window']"), 12u);
}

TEST(SowingWindow, APerennialInABatchComesAfterTheRatedRuns) {
    Scratch s;
    const std::vector<std::string> lists = {
        "--plants",
        "PLANTS/GENERAL/OILPALM.PLT,PLANTS/GENERAL/WHEAT.PLT,PLANTS/GENERAL/MAIZE.PLT",
        "--soils",
        "SOILS/DEEPLOAM.SOL",
        "--climates",
        "CLIMATES/MONTHS/ACTUAL/KUALALUM.CML,CLIMATES/MONTHS/AVERAGE/OXFORD.CMV",
        "--quiet"};
    const Result h = s.Execute("tav", "", Args({"batch", "--format", "html"}, lists));
    ASSERT_EQ(h.status, 0) << h.err;
    const ParsedPage page(h.out);
    ASSERT_TRUE(page.Ok()) << page.Error();
    // Runs 1 and 2 are the oil palm's: after every rated run, in their own part of the table.
    const std::vector<std::string> order =
        page.Texts("//table[@id='runs-table']/tbody/tr/@data-run");
    ASSERT_EQ(order.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(order.end() - 2, order.end()),
              (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(page.Texts("//tbody[@class='unrated']/tr/@data-run"),
              (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(page.Texts("//tr[@data-run='1']/td[5]").at(0), "perennial: no seasons to rate");
    EXPECT_EQ(page.Texts("//tr[@data-run='1']/td[6]").at(0), "\xE2\x80\x93");
    // Wheat at Oxford: every start.
    EXPECT_EQ(page.Texts("//tr[@data-run='4']/td[5]").at(0), "any start");
    // The index names the periods over every climate's column.
    EXPECT_GE(page.Count("//section[@id='index']//g[@class='period-axis']"), 2u);

    const Result c =
        s.Execute("tav", "", Args({"batch", "--format", "csv", "--table", "runs"}, lists));
    ASSERT_EQ(c.status, 0) << c.err;
    const std::vector<std::string> rows = TextLines(c.out);
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(
        rows[1],
        "1,OILPALM.PLT,DEEPLOAM.SOL,KUALALUM.CML,1,,perennial: no seasons to rate,,,,perennial");
}

}  // namespace
}  // namespace tav::e2e
