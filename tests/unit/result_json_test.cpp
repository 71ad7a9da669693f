// The JSON of a prediction: numbers that read back to the same single, the members a stop or a
// perennial plant leaves null, and strings that stay valid JSON whatever the data files hold.
#include "tav/render/json/result_json.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <set>

#include "tav/render/json/json_writer.h"
#include "tests/support/json_schema_check.h"

namespace tav {
namespace {

// AppendFloat adds to the text it is given, so each number gets a fresh string.
std::string FloatText(float v) {
    std::string s;
    json::AppendFloat(s, v);
    return s;
}

TEST(JsonNumbers, ShortestTextThatReadsBackToTheSameSingle) {
    // The text has only the digits the single needs: 4.3333335 takes eight, 88 has no decimal
    // point, and 1e-7 goes to exponent form.
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {0.1f, "0.1"},
        {1.15f, "1.15"},
        {4.3333335f, "4.3333335"},
        {88.0f, "88"},
        {-3.5f, "-3.5"},
        {0.0f, "0"},
        {1e-7f, "1e-07"},
        {2.0833333f, "2.0833333"},
        {16777216.0f, "16777216"},
        {0.41666666f, "0.41666666"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text = FloatText(c.value);
        EXPECT_EQ(text, c.text);
        // Read back with strtof, not strtod, since the promise is about singles; the comparison is
        // exact.
        EXPECT_EQ(std::strtof(text.c_str(), nullptr), c.value);
    }
    // JSON has no NaN or infinity.
    EXPECT_EQ(FloatText(std::numeric_limits<float>::quiet_NaN()), "null");
    EXPECT_EQ(FloatText(std::numeric_limits<float>::infinity()), "null");
}

TEST(JsonStrings, EscapesQuotesControlsAndBytesBeyondAscii) {
    std::string out;
    json::AppendString(out, std::string("a\"b\\c\td\x01\xe9", 9));
    EXPECT_EQ(out, "\"a\\\"b\\\\c\\td\\u0001\\u00e9\"");
    EXPECT_TRUE(nlohmann::json::accept(out));
}

// A result with every section filled, so that a null in the JSON comes from the member a test
// changes and not from an empty field. Values differ by period or factor where a test must tell
// places apart.
PredictionResult CompleteRun() {
    PredictionResult r;
    r.plantName = "MAIZE.PLT";
    r.soilName = "DEEPLOAM.SOL";
    r.climateName = "OXFORD.CML";
    r.climateKind = 1;
    r.soilSite = "Deep loam, \"level\"";
    r.climateSite = "Oxford";
    for (int p = 0; p < 12; ++p) {
        // Blanks on both sides of the 2 show that labels are trimmed at the front as well as the
        // end.
        r.periodLabels[static_cast<std::size_t>(p)] = p == 0 ? "Sep  " : " 2   ";
        r.lgs[static_cast<std::size_t>(p)] = p == 3 ? 88.0f : p == 4 ? 99.0f : 4.3333335f;
        r.ovlr[static_cast<std::size_t>(p)] = static_cast<int16_t>(p);
        r.glr[static_cast<std::size_t>(p)] = 3;
        r.rain[static_cast<std::size_t>(p)] = static_cast<int16_t>(50 + p);
        r.aetcf[static_cast<std::size_t>(p)] = 0.75f;
        // Each row holds its own number modulo 10, so a misplaced row shows: row 24 gives 4, row
        // 12 gives 2. Row 23 holds 3 even though qualityFactor is 0.
        for (int f : {1, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24})
            r.lr[static_cast<std::size_t>(f)][static_cast<std::size_t>(p)] =
                static_cast<int16_t>(f % 10);
    }
    r.soilGlr = 2;
    // soilLr counts from 0 and the JSON keys from 1, so index 10 is read back as "11".
    r.soilLr[10] = 2;
    r.qualityFactor = 0;
    r.dummyFactors = {7, 9};
    return r;
}

// Every result parsed here is also checked against the schema and for being a single line, as JSON
// lines need. A run number of 0 leaves the "run" member out.
nlohmann::json Parsed(const PredictionResult& r, long long run = 0) {
    std::string out;
    json::AppendResult(out, r, run);
    EXPECT_EQ(out.find('\n'), std::string::npos);
    EXPECT_EQ(testing::SchemaProblems(out, "result"), "");
    return nlohmann::json::parse(out);
}

TEST(JsonResult, CompleteRunHoldsEverySectionWithItsNumbers) {
    const nlohmann::json j = Parsed(CompleteRun());
    EXPECT_EQ(j["schema"], json::kSchemaVersion);
    EXPECT_FALSE(j.contains("run"));
    EXPECT_EQ(j["plant"], "MAIZE.PLT");
    EXPECT_EQ(j["soil_site"], "Deep loam, \"level\"");
    EXPECT_EQ(j["climate_kind"], 1);
    EXPECT_TRUE(j["stop"].is_null());
    EXPECT_EQ(j["periods"][0], "Sep");
    EXPECT_EQ(j["periods"][1], "2");
    EXPECT_EQ(j["lgs"][0].get<float>(), 4.3333335f);
    EXPECT_EQ(j["lgs"][3], 88);
    EXPECT_EQ(j["lgs"][4], 99);
    EXPECT_EQ(j["ovlr"][11], 11);
    EXPECT_EQ(j["soil_glr"], 2);
    EXPECT_EQ(j["soil_lr"]["11"], 2);
    EXPECT_EQ(j["climate_inputs"]["rain"][2], 52);
    EXPECT_EQ(j["water"]["aetcf"][0].get<float>(), 0.75f);
    EXPECT_EQ(j["lr"]["24"][0], 4);
    EXPECT_EQ(j["lr"]["1"][0], 1);
    EXPECT_TRUE(j["lr"]["23"].is_null());  // no quality relationship
    // Rows 1 and 12 to 24 make fourteen; the unused 23 keeps its key with a null.
    EXPECT_EQ(j["lr"].size(), 14u);
    EXPECT_EQ(j["dummy_factors"], nlohmann::json::array({7, 9}));
    EXPECT_EQ(j["perennial"], false);
}

TEST(JsonResult, WhatAStopOrAPerennialPlantLeavesOut) {
    PredictionResult quality = CompleteRun();
    quality.qualityFactor = 5;
    EXPECT_EQ(Parsed(quality)["lr"]["23"][0], 3);

    // A perennial completes its run, so the period ratings in glr stay; only the season members,
    // lgs and ovlr, become null.
    PredictionResult perennial = CompleteRun();
    perennial.perennial = true;
    const nlohmann::json p = Parsed(perennial, 7);
    EXPECT_EQ(p["run"], 7);
    EXPECT_EQ(p["perennial"], true);
    EXPECT_TRUE(p["lgs"].is_null());
    EXPECT_TRUE(p["ovlr"].is_null());
    EXPECT_EQ(p["glr"][0], 3);

    // The soil stop comes first of all, so even soil_glr and soil_lr are null although the fixture
    // filled them.
    PredictionResult soil = CompleteRun();
    soil.end = RunEnd::NoSoilHorizons;
    const nlohmann::json s = Parsed(soil);
    EXPECT_EQ(s["stop"], "no soil horizons");
    EXPECT_EQ(s["stop_stage"], "soil");
    for (const char* member : {"soil_glr", "soil_lr", "climate_inputs", "water", "tu", "lr", "glr",
                               "lgs", "ovlr", "periods"})
        EXPECT_TRUE(s[member].is_null()) << member;

    // The quality stop comes later: the soil ratings and climate inputs are kept, the calendar and
    // what follows from it are null.
    PredictionResult hard = CompleteRun();
    hard.end = RunEnd::QualityTooHard;
    const nlohmann::json h = Parsed(hard);
    EXPECT_EQ(h["stop"], "texture too hard");
    EXPECT_EQ(h["stop_stage"], "quality");
    EXPECT_EQ(h["soil_glr"], 2);
    EXPECT_EQ(h["climate_inputs"]["rain"][0], 50);
    EXPECT_TRUE(h["lr"].is_null());
    EXPECT_TRUE(h["glr"].is_null());
}

// `best` holds every start of the best OVLR (a tie is a window, not its first start) by the period
// of the year and by label; a run without seasons has none.
TEST(JsonResult, BestIsTheWholeSowingWindow) {
    PredictionResult tie = CompleteRun();
    // The file starts in November so that index and period of the year differ: indexes 2, 3 and 11
    // are Jan, Feb and Oct, hence 1, 2 and 10.
    const char* months[] = {"Nov", "Dec", "Jan", "Feb", "Mar", "Apr",
                            "May", "Jun", "Jul", "Aug", "Sep", "Oct"};
    for (std::size_t p = 0; p < 12; ++p) {
        tie.periodLabels[p] = std::string(months[p]) + "  ";
        tie.lgs[p] = 9.0f;
        tie.ovlr[p] = p == 2 || p == 3 || p == 11 ? 4 : 6;
    }
    tie.lgs[4] = 99.0f;  // a death rated 0 is no part of the window
    tie.ovlr[4] = 0;
    const nlohmann::json b = Parsed(tie)["best"];
    EXPECT_EQ(b["ovlr"], 4);
    EXPECT_EQ(b["class"], "moderate");
    EXPECT_EQ(b["window_starts"], nlohmann::json::array({1, 2, 10}));
    EXPECT_EQ(b["window_labels"], nlohmann::json::array({"Jan", "Feb", "Oct"}));
    EXPECT_EQ(b["window_size"], 3);
    // Neighbouring months join into a range, and a month apart follows a comma.
    EXPECT_EQ(b["window_text"], "Jan-Feb, Oct");

    // The comma keeps both assignments inside the loop. Setting lgs again also removes the death
    // at index 4, so all twelve starts tie.
    for (std::size_t p = 0; p < 12; ++p) tie.ovlr[p] = 2, tie.lgs[p] = 7.5f;
    EXPECT_EQ(Parsed(tie)["best"]["window_size"], 12);
    EXPECT_EQ(Parsed(tie)["best"]["window_text"], "any start");
    // The ratings are still 2, but coded seasons do not count. `best` remains an object that says
    // "no season", whereas for a perennial it is null itself.
    for (std::size_t p = 0; p < 12; ++p) tie.lgs[p] = 99.0f;
    const nlohmann::json none = Parsed(tie)["best"];
    EXPECT_TRUE(none["ovlr"].is_null());
    EXPECT_EQ(none["class"], "no season");
    EXPECT_EQ(none["window_size"], 0);

    PredictionResult perennial = CompleteRun();
    perennial.perennial = true;
    EXPECT_TRUE(Parsed(perennial)["best"].is_null());
}

// `factors` names every factor number of `lr` and `soil_lr`, on every object alike.
TEST(JsonResult, FactorsNameEveryRow) {
    const nlohmann::json f = Parsed(CompleteRun())["factors"];
    // An assertion, because indexing a const array past its end is undefined in nlohmann::json.
    // Numbers count from 1, so f[14] is factor 15.
    ASSERT_EQ(f.size(), 24u);
    for (std::size_t i = 0; i < f.size(); ++i) EXPECT_EQ(f[i]["number"], i + 1);
    EXPECT_EQ(f[14]["name"], "Fact15. Brief cold");
    EXPECT_EQ(f[14]["key"], "brief_cold");
    EXPECT_EQ(f[14]["kind"], "climate");
    EXPECT_EQ(f[0]["name"], "Fact 1. Aeration (class)");
    EXPECT_EQ(f[0]["kind"], "soil");
    std::set<std::string> keys;
    for (const auto& e : f) keys.insert(e["key"].get<std::string>());
    // The set drops duplicates, so 24 keys left means that no two factors share one.
    EXPECT_EQ(keys.size(), 24u) << "every key is its factor's own";
    std::string out;
    json::AppendError(out, PredictionFiles{}, "x", 1);
    EXPECT_EQ(nlohmann::json::parse(out)["factors"], f);
}

TEST(JsonResult, ARunThatFailedNamesItsFilesAndTheMessage) {
    PredictionFiles f;
    f.plantName = "BAD.PLT";
    f.soilName = "SAND.SOL";
    f.climateName = "OXFORD.CML";
    f.climateKind = 1;
    std::string out;
    json::AppendError(out, f, "PLANTS/GENERAL/BAD.PLT:3: no \"***\" line", 4);
    EXPECT_EQ(testing::SchemaProblems(out, "result"), "");
    const nlohmann::json j = nlohmann::json::parse(out);
    EXPECT_EQ(j["run"], 4);
    EXPECT_EQ(j["stop"], "error");
    EXPECT_EQ(j["message"], "PLANTS/GENERAL/BAD.PLT:3: no \"***\" line");
    EXPECT_TRUE(j["lgs"].is_null());
    // The same members as a computed run, so a reader of JSON lines finds every key on every line.
    const nlohmann::json full = Parsed(CompleteRun(), 4);
    // Checked one way only, since the error object may hold more, such as its message. The
    // computed run is given a number too; without it "run" would be missing from the keys
    // compared.
    for (const auto& [key, value] : full.items()) EXPECT_TRUE(j.contains(key)) << key;
}

}  // namespace
}  // namespace tav
