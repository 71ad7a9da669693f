// `tav predict --record` and `tav batch --record`: every year of a climate record is the
// prediction of that year's climate file as `climate import` makes it, and the risk table counts
// the outcomes of those years by start. The record is written here from the sample's Des Moines
// year, with years changed to give known outcomes: a July frost that kills every season, a warm
// year whose late starts run out of periods, a cool year that turns May moderate.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/e2e/harness.h"
#include "tests/e2e/suite_checks.h"

namespace tav::e2e {
namespace {

using suite::TextLines;

constexpr int kTmax = 10, kTmin = 11, kTlow = 12;  // the columns of the sample table

// The twelve rows of Des Moines, monthly actual, from the sample table (header first).
std::vector<std::string> SampleRows() {
    std::ifstream in(SourceDir() + "/sample/stations.csv", std::ios::binary);
    std::string line;
    std::vector<std::string> rows;
    std::getline(in, line);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    rows.push_back(line);
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("DESMOINE,1,", 0) == 0) rows.push_back(line);
    }
    return rows;
}

// The fields of a row before its texts (which alone may hold quoted commas), and the rest.
std::pair<std::vector<std::string>, std::string> SplitRow(const std::string& row) {
    std::vector<std::string> fields;
    std::size_t at = 0;
    for (int i = 0; i < 15; ++i) {
        const std::size_t comma = row.find(',', at);
        fields.push_back(row.substr(at, comma - at));
        at = comma + 1;
    }
    return {fields, row.substr(at)};
}

enum class Year { Base, Frost, Warm, Cool };

// The year's row for the month `month`, changed as the year's kind wants it.
std::string YearRow(const std::string& row, Year kind) {
    auto [f, texts] = SplitRow(row);
    const int month = std::stoi(f[2]);
    const auto atLeast = [&f](int column, int v) {
        f[column] = std::to_string(std::max(std::stoi(f[column]), v));
    };
    if (kind == Year::Frost && month == 7) f[kTlow] = "-8";
    if (kind == Year::Warm) {
        atLeast(kTmax, 24);
        atLeast(kTmin, 12);
        atLeast(kTlow, 6);
    }
    if (kind == Year::Cool) f[kTmax] = std::to_string(std::stoi(f[kTmax]) - 8);
    std::string out;
    for (const std::string& field : f) out += field + ",";
    return out + texts;
}

// 2001 to 2010: six ordinary years, a frost, a warm year, a cool year, an ordinary year.
const std::vector<Year> kYears = {Year::Base, Year::Base,  Year::Base, Year::Base, Year::Base,
                                  Year::Base, Year::Frost, Year::Warm, Year::Cool, Year::Base};

// The record's lines: the header with `year` first, then each year's twelve rows.
std::vector<std::string> RecordLines() {
    const std::vector<std::string> rows = SampleRows();
    std::vector<std::string> lines = {"year," + rows[0]};
    for (std::size_t y = 0; y < kYears.size(); ++y)
        for (std::size_t r = 1; r < rows.size(); ++r)
            lines.push_back(std::to_string(2001 + y) + "," + YearRow(rows[r], kYears[y]));
    return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    return text;
}

std::vector<std::string> CsvFields(const std::string& line) {
    std::vector<std::string> out;
    std::stringstream in(line);
    std::string f;
    while (std::getline(in, f, ',')) out.push_back(f);
    if (!line.empty() && line.back() == ',') out.push_back("");
    return out;
}

const std::vector<std::string> kMaize = {"--plant", "PLANTS/GENERAL/MAIZE.PLT", "--soil",
                                         "SOILS/DEEPLOAM.SOL"};

Result PredictRecord(const Scratch& s, const std::vector<std::string>& more) {
    std::vector<std::string> args = {"predict"};
    args.insert(args.end(), kMaize.begin(), kMaize.end());
    args.insert(args.end(), {"--record", "record.csv"});
    if (std::find(more.begin(), more.end(), "--format") == more.end())
        args.insert(args.end(), {"--format", "csv"});
    args.insert(args.end(), more.begin(), more.end());
    return s.Execute("tav", "", args);
}

TEST(TavRecord, EveryYearIsThePredictionOfThatYearsImportedClimateFile) {
    Scratch s;
    const std::vector<std::string> lines = RecordLines();
    s.Write("record.csv", Joined(lines));
    const Result record = PredictRecord(s, {});
    ASSERT_EQ(record.status, 0) << record.err;
    const std::vector<std::string> rows = TextLines(record.out);
    ASSERT_EQ(rows.size(), 1 + 12 * kYears.size());
    EXPECT_EQ(rows[0],
              "run,year,plant,soil,climate,climate_kind,start,period_of_year,start_label,lgs,"
              "lgs_code,ovlr,soil_glr,stop");

    for (std::size_t y = 0; y < kYears.size(); ++y) {
        const int year = 2001 + static_cast<int>(y);
        // The year alone, without its year column, made into a climate file by the import.
        Scratch one;
        std::vector<std::string> table = {lines[0].substr(5)};
        for (std::size_t r = 0; r < 12; ++r) table.push_back(lines[1 + 12 * y + r].substr(5));
        one.Write("year.csv", Joined(table));
        const Result import = one.Execute("climate", "", {"import", "--replace", "year.csv"});
        ASSERT_EQ(import.status, 0) << import.err;
        std::vector<std::string> args = {"predict"};
        args.insert(args.end(), kMaize.begin(), kMaize.end());
        args.insert(args.end(),
                    {"--climate", "CLIMATES/MONTHS/ACTUAL/DESMOINE.CML", "--format", "csv"});
        const Result alone = one.Execute("tav", "", args);
        ASSERT_EQ(alone.status, 0) << alone.err;
        const std::vector<std::string> expected = TextLines(alone.out);
        ASSERT_EQ(expected.size(), 13u);
        for (std::size_t r = 0; r < 12; ++r) {
            // "1,MAIZE.PLT,..." of the single run is "RUN,YEAR,MAIZE.PLT,..." in the record.
            const std::string prefix = std::to_string(y + 1) + "," + std::to_string(year) + ",";
            EXPECT_EQ(rows[1 + 12 * y + r], prefix + expected[1 + r].substr(2))
                << "year " << year << ", start " << r + 1;
        }
    }
}

TEST(TavRecord, TheRiskTableCountsTheYearsOfEachStart) {
    Scratch s;
    s.Write("record.csv", Joined(RecordLines()));
    const Result r = PredictRecord(s, {"--table", "risk"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> rows = TextLines(r.out);
    ASSERT_EQ(rows.size(), 13u);
    EXPECT_EQ(rows[0].rfind("plant,soil,station,start,start_label,years,high,moderate,low,nil,"
                            "death,ran_out,",
                            0),
              0u);
    EXPECT_EQ(rows[0],
              "plant,soil,station,start,start_label,years,high,moderate,low,nil,death,ran_out,"
              "stop,perennial,error,lgs_q1,lgs_median,lgs_q3,high_share,rank,best");
    // start, label, high, moderate, death, ran_out, rank, best.
    const struct {
        const char* label;
        int high, moderate, death, ranOut, rank;
        const char* best;
    } expected[12] = {
        {"Mar", 1, 0, 9, 0, 3, "0"},
        {"Apr", 1, 0, 9, 0, 3, "0"},
        // The ordinary years and the warm one are high; the frost kills both, the cool year
        // makes May moderate and kills June: a tie for the most high years.
        {"May", 8, 1, 1, 0, 1, "1"},
        {"Jun", 8, 0, 2, 0, 1, "1"},
        {"Jul", 1, 0, 9, 0, 3, "0"},
        {"Aug", 0, 1, 9, 0, 6, "0"},
        {"Sep", 0, 1, 9, 0, 6, "0"},
        {"Oct", 0, 1, 9, 0, 6, "0"},
        // Only the warm year has seasons this late, and they run out of periods.
        {"Nov", 0, 0, 9, 1, 6, "0"},
        {"Dec", 0, 0, 9, 1, 6, "0"},
        {"Jan", 0, 0, 9, 1, 6, "0"},
        {"Feb", 0, 0, 9, 1, 6, "0"},
    };
    for (int st = 0; st < 12; ++st) {
        const std::vector<std::string> f = CsvFields(rows[1 + st]);
        ASSERT_EQ(f.size(), 21u) << rows[1 + st];
        const auto& e = expected[st];
        SCOPED_TRACE(rows[1 + st]);
        EXPECT_EQ(f[0], "MAIZE.PLT");
        EXPECT_EQ(f[1], "DEEPLOAM.SOL");
        EXPECT_EQ(f[2], "DESMOINE");
        EXPECT_EQ(f[3], std::to_string(st + 1));
        EXPECT_EQ(f[4], e.label);
        EXPECT_EQ(f[5], "10");
        EXPECT_EQ(f[6], std::to_string(e.high));
        EXPECT_EQ(f[7], std::to_string(e.moderate));
        EXPECT_EQ(f[8], "0");  // low
        EXPECT_EQ(f[9], "0");  // nil
        EXPECT_EQ(f[10], std::to_string(e.death));
        EXPECT_EQ(f[11], std::to_string(e.ranOut));
        EXPECT_EQ(f[12] + f[13] + f[14], "000");
        EXPECT_EQ(f[18], (e.high == 8 ? "0.8000" : e.high == 1 ? "0.1000" : "0.0000"));
        EXPECT_EQ(f[19], std::to_string(e.rank));
        EXPECT_EQ(f[20], e.best);
        // The LGS quartiles are those of the years with a season (empty without one).
        EXPECT_EQ(f[15].empty(), e.high + e.moderate == 0);
    }
    // May: the seven ordinary years share one LGS, the warm and cool years have their own; the
    // median of the nine seasons is the ordinary one.
    const std::vector<std::string> may = CsvFields(rows[3]);
    EXPECT_EQ(may[16], "3.9322033");
}

TEST(TavRecord, TheJsonSummaryAndThePageGiveTheSameCountsAndTheBestStartAsAWindow) {
    Scratch s;
    s.Write("record.csv", Joined(RecordLines()));
    const Result table = PredictRecord(s, {"--table", "risk"});
    ASSERT_EQ(table.status, 0) << table.err;
    const std::vector<std::string> rows = TextLines(table.out);
    const Result r = PredictRecord(s, {"--format", "json"});
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json doc = nlohmann::json::parse(r.out);
    ASSERT_EQ(doc["summaries"].size(), 1u);
    const nlohmann::json& sum = doc["summaries"][0];
    EXPECT_EQ(sum["station"], "DESMOINE");
    EXPECT_EQ(sum["first_year"], 2001);
    EXPECT_EQ(sum["last_year"], 2010);
    EXPECT_EQ(sum["best_start"]["starts"], nlohmann::json::parse("[3,4]"));
    EXPECT_EQ(sum["best_start"]["labels"], nlohmann::json::parse(R"(["May","Jun"])"));
    EXPECT_EQ(sum["best_start"]["high"], 8);
    // Every start's counts are the risk table's.
    const char* columns[] = {"high", "moderate", "low", "nil", "death", "ran_out", "stop"};
    ASSERT_EQ(sum["starts"].size(), 12u);
    for (std::size_t st = 0; st < 12; ++st) {
        const std::vector<std::string> f = CsvFields(rows[1 + st]);
        for (std::size_t c = 0; c < 7; ++c)
            EXPECT_EQ(sum["starts"][st][columns[c]].get<int>(), std::stoi(f[6 + c]))
                << "start " << st + 1 << " " << columns[c];
        EXPECT_EQ(sum["starts"][st]["rank"].get<int>(), std::stoi(f[19]));
    }
    // The best OVLR of each year: the ordinary years' May, none in the frost year, the warm
    // year's March, the cool year's moderate May.
    const nlohmann::json& years = sum["years_best"];
    ASSERT_EQ(years.size(), 10u);
    for (std::size_t y = 0; y < 10; ++y) {
        SCOPED_TRACE(y);
        EXPECT_EQ(years[y]["year"], 2001 + static_cast<int>(y));
        if (kYears[y] == Year::Frost) {
            EXPECT_TRUE(years[y]["best_ovlr"].is_null());
            EXPECT_TRUE(years[y]["best_start"].is_null());
            continue;
        }
        EXPECT_EQ(years[y]["best_ovlr"], kYears[y] == Year::Cool ? 3 : 2);
        EXPECT_EQ(years[y]["best_start"], kYears[y] == Year::Warm ? 1 : 3);
    }

    // The page: a bar of each start, its segments the years of each class; the strip; the
    // table with both best starts marked.
    const Result page = PredictRecord(s, {"--format", "html", "-o", "record.html"});
    ASSERT_EQ(page.status, 0) << page.err;
    const std::string html = s.Read("record.html");
    EXPECT_NE(html.find("<title>May: 8 years high (OVLR 0-2)</title>"), std::string::npos);
    EXPECT_NE(html.find("<title>May: 1 years death (LGS 99)</title>"), std::string::npos);
    EXPECT_NE(html.find("<title>Nov: 1 years ran out (LGS 88)</title>"), std::string::npos);
    EXPECT_NE(html.find("<title>2007: no season that ended</title>"), std::string::npos);
    EXPECT_NE(html.find("<title>2009: best OVLR 3 from May</title>"), std::string::npos);
    EXPECT_NE(html.find("May (best)</th>"), std::string::npos);
    EXPECT_NE(html.find("Jun (best)</th>"), std::string::npos);
    EXPECT_EQ(html.find("Jul (best)"), std::string::npos);
}

TEST(TavRecord, YearsWithoutSeasonsAreCountedApart) {
    Scratch s;
    s.Write("record.csv", Joined(RecordLines()));
    const struct {
        const char* plant;
        const char* soil;
        int status;
        const char* counts;  // years, the six classes, stop, perennial, error, quartiles, ...
    } cases[] = {
        // The soil stops every run before its climate.
        {"MAIZE.PLT", "NOHORIZ.SOL", 0, ",10,0,0,0,0,0,0,10,0,0,,,,0.0000,1,0"},
        // A perennial has no seasons to rate.
        {"OILPALM.PLT", "DEEPLOAM.SOL", 0, ",10,0,0,0,0,0,0,0,10,0,,,,0.0000,1,0"},
        // Every year's run fails (its line on standard error), and the record's status is 1.
        {"MISSING.PLT", "DEEPLOAM.SOL", 1, ",10,0,0,0,0,0,0,0,0,10,,,,0.0000,1,0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plant);
        const Result r = s.Execute("tav", "",
                                   {"predict", "--plant", std::string("PLANTS/GENERAL/") + c.plant,
                                    "--soil", std::string("SOILS/") + c.soil, "--record",
                                    "record.csv", "--format", "csv", "--table", "risk"});
        EXPECT_EQ(r.status, c.status) << r.err;
        const std::vector<std::string> rows = TextLines(r.out);
        ASSERT_EQ(rows.size(), 13u);
        for (std::size_t i = 1; i < rows.size(); ++i)
            EXPECT_NE(rows[i].find(c.counts), std::string::npos) << rows[i];
    }
}

TEST(TavRecord, BatchGivesEveryRunWithItsYearTheSameForAnyNumberOfJobs) {
    Scratch s;
    s.Write("record.csv", Joined(RecordLines()));
    std::map<std::string, std::string> first;
    for (const char* jobs : {"1", "3"}) {
        for (const char* format : {"csv", "jsonl"}) {
            const Result r = s.Execute(
                "tav", "",
                {"batch", "--plants", "PLANTS/GENERAL/MAIZE.PLT,PLANTS/GENERAL/SORGHUM.PLT",
                 "--soils", "SOILS/DEEPLOAM.SOL", "--record", "record.csv", "--format", format,
                 "--jobs", jobs, "--quiet"});
            ASSERT_EQ(r.status, 0) << r.err;
            if (first.count(format))
                EXPECT_EQ(r.out, first[format]) << format << " with " << jobs << " jobs";
            else
                first[format] = r.out;
        }
    }
    const std::vector<std::string> csv = TextLines(first["csv"]);
    ASSERT_EQ(csv.size(), 1 + 2 * 10 * 12u);
    // Runs are numbered through the batch: the second plant's first year is run 11.
    EXPECT_EQ(csv[1].rfind("1,2001,MAIZE.PLT,", 0), 0u);
    EXPECT_EQ(csv[12 * 10 + 1].rfind("11,2001,SORGHUM.PLT,", 0), 0u);
    const std::vector<std::string> json = TextLines(first["jsonl"]);
    ASSERT_EQ(json.size(), 20u);
    EXPECT_NE(json[9].find("\"run\":10,\"year\":2010,\"plant\":\"MAIZE.PLT\""), std::string::npos);
}

TEST(TavRecord, ShardsMergeIntoTheWholeRecordsBytes) {
    Scratch s;
    s.Write("record.csv", Joined(RecordLines()));
    const std::vector<std::string> lists = {"batch",
                                            "--plants",
                                            "PLANTS/GENERAL/MAIZE.PLT,PLANTS/GENERAL/SORGHUM.PLT",
                                            "--soils",
                                            "SOILS/DEEPLOAM.SOL,SOILS/SAND.SOL",
                                            "--record",
                                            "record.csv",
                                            "--quiet"};
    const struct {
        const char* format;
        const char* table;
    } outputs[] = {{"csv", "seasons"},
                   {"csv", "calendar"},
                   {"csv", "risk"},
                   {"csv", "runs"},
                   {"jsonl", "seasons"}};
    for (const auto& o : outputs) {
        SCOPED_TRACE(std::string(o.format) + " " + o.table);
        std::vector<std::string> args = lists;
        args.insert(args.end(), {"--format", o.format, "--table", o.table});
        std::vector<std::string> whole = args;
        whole.insert(whole.end(), {"-o", "whole.out"});
        ASSERT_EQ(s.Execute("tav", "", whole).status, 0);
        const std::string folder = std::string("pieces-") + o.format + "-" + o.table;
        std::filesystem::create_directory(s.Path(folder));
        // Three shards of the four plant, soil and station summaries, made out of order.
        for (const char* shard : {"3/3", "1/3", "2/3"}) {
            std::vector<std::string> piece = args;
            piece.insert(piece.end(), {"--shard", shard, "-o", folder + "/" + shard[0] + ".out"});
            const Result r = s.Execute("tav", "", piece);
            ASSERT_EQ(r.status, 0) << r.err;
        }
        const Result merged = s.Execute("tav", "", {"merge", folder, "-o", "merged.out"});
        ASSERT_EQ(merged.status, 0) << merged.err;
        EXPECT_EQ(s.Read("merged.out"), s.Read("whole.out"));
    }
    // A piece of another record is refused.
    std::vector<std::string> other = lists;
    other[6] = "other.csv";
    std::vector<std::string> lines = RecordLines();
    lines.resize(1 + 12 * 9);  // nine years
    s.Write("other.csv", Joined(lines));
    other.insert(other.end(),
                 {"--format", "jsonl", "--shard", "1/3", "-o", "pieces-jsonl-seasons/1.out"});
    ASSERT_EQ(s.Execute("tav", "", other).status, 0);
    const Result mixed = s.Execute("tav", "", {"merge", "pieces-jsonl-seasons", "-o", "mixed.out"});
    EXPECT_EQ(mixed.status, 1);
    EXPECT_FALSE(s.Exists("mixed.out"));
}

TEST(TavRecord, AFaultyRecordIsAnErrorNamingTheYearAndTheLine) {
    const std::vector<std::string> good = RecordLines();
    // Line n of the file is good[n - 1]; 2001 starts on line 2, year y on line 2 + 12 (y - 2001).
    const auto without = [&](std::size_t from, std::size_t count) {
        std::vector<std::string> l = good;
        l.erase(l.begin() + static_cast<long>(from), l.begin() + static_cast<long>(from + count));
        return l;
    };
    const auto changed = [&](std::size_t line, const std::string& from, const std::string& to) {
        std::vector<std::string> l = good;
        l[line - 1].replace(l[line - 1].find(from), from.size(), to);
        return l;
    };
    const struct {
        const char* what;
        std::vector<std::string> lines;
        const char* message;
    } cases[] = {
        {"a missing year", without(1 + 12 * 4, 12),
         "record.csv:50: year: year 2005 of station DESMOINE missing (the record has 2004, then "
         "2006)"},
        {"a period missing in one year", without(1 + 12 * 2 + 5, 1),
         "record.csv:26: period: year 2003 of station DESMOINE has 11 rows, not one for each of "
         "its twelve periods"},
        {"an average kind",
         [&] {
             std::vector<std::string> l = good;
             // Ten-day periods 3 to 14, so that only the kind is wrong.
             for (std::size_t r = 1; r < l.size(); ++r) {
                 const std::size_t at = l[r].find("DESMOINE,1,");
                 const std::string period = l[r].substr(at + 11, l[r].find(',', at + 11) - at - 11);
                 const std::string tenday = period == "1" ? "13" : period == "2" ? "14" : period;
                 l[r].replace(at, 12 + period.size(), "DESMOINE,4," + tenday + ",");
             }
             return l;
         }(),
         "record.csv:2: kind: a climate record holds actual years (kind 1, 3 or 5), not kind 4"},
        {"another latitude in one year",
         [&] {
             std::vector<std::string> l = good;
             for (std::size_t r = 0; r < 12; ++r) {
                 std::string& line = l[1 + 12 * 3 + r];
                 line.replace(line.find(",42,"), 4, ",43,");
             }
             return l;
         }(),
         "record.csv:38: year 2004 of station DESMOINE: the latitude, starting period and texts "
         "must be those of year 2001 (line 2)"},
        {"a bad value", changed(40, ",0,0,", ",x,0,"),
         "record.csv:40: irrig: not a number: \"x\" (year 2004)"},
        {"a year that is not one", changed(14, "2002,", "20x2,"),
         "record.csv:14: year: not a year (a whole number from 1 to 9999): \"20x2\""},
        {"no year column",
         [&] {
             std::vector<std::string> l;
             for (const std::string& line : good) l.push_back(line.substr(line.find(',') + 1));
             return l;
         }(),
         "record.csv:1: year: a climate record needs a year column"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Scratch s;
        s.Write("record.csv", Joined(c.lines));
        const Result r = PredictRecord(s, {"-o", "out.csv"});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_FALSE(s.Exists("out.csv"));
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

TEST(TavRecord, UsageErrors) {
    Scratch s;
    s.Write("record.csv", Joined(RecordLines()));
    const std::vector<std::vector<std::string>> cases = {
        {"predict", "--plant", "PLANTS/GENERAL/MAIZE.PLT", "--soil", "SOILS/DEEPLOAM.SOL"},
        {"predict", "--plant", "PLANTS/GENERAL/MAIZE.PLT", "--soil", "SOILS/DEEPLOAM.SOL",
         "--record", "record.csv"},  // text
        {"predict", "--plant", "PLANTS/GENERAL/MAIZE.PLT", "--soil", "SOILS/DEEPLOAM.SOL",
         "--climate", "CLIMATES/MONTHS/ACTUAL/DESMOINE.CML", "--format", "csv", "--table", "risk"},
        {"batch", "--plants", "PLANTS/GENERAL/MAIZE.PLT", "--soils", "SOILS/DEEPLOAM.SOL",
         "--record", "record.csv", "--climates", "CLIMATES/MONTHS/ACTUAL/DESMOINE.CML"},
        {"batch", "--plants", "PLANTS/GENERAL/MAIZE.PLT", "--soils", "SOILS/DEEPLOAM.SOL",
         "--record", "record.csv", "--shard", "1/2"},  // no -o
        {"batch", "--plants", "PLANTS/GENERAL/MAIZE.PLT", "--soils", "SOILS/DEEPLOAM.SOL",
         "--record", "record.csv", "--shard", "1/2", "--format", "json", "-o", "x.json"},
        {"batch", "--plants", "PLANTS/GENERAL/MAIZE.PLT", "--soils", "SOILS/DEEPLOAM.SOL",
         "--record", "record.csv", "--format", "jsonl", "--table", "risk"},
    };
    for (const auto& args : cases) {
        const Result r = s.Execute("tav", "", args);
        EXPECT_EQ(r.status, 2) << args.back() << ": " << r.err;
        EXPECT_EQ(r.out, "");
    }
}

}  // namespace
}  // namespace tav::e2e
