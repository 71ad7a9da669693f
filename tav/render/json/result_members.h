// The members of one prediction's JSON object, in order, written through any builder with the
// calls of json::Writer: the JSON text (result_json.h) and the Python module's dicts are made by
// the same code, so they name and order the members alike.
//
// A builder `Out` has BeginObject, EndObject, BeginArray, EndArray, Key(const char*) (names of
// static storage, the same pointers on every call), Value(...) of texts, integers, floats and
// bools, Null() and Array(range); FactorTable(Out&) writes the `factors` member's value (the
// generic one below, or a builder's own that keeps what it made once).
#pragma once

#include <initializer_list>
#include <string_view>
#include <utility>

#include "tav/engine/factors.h"
#include "tav/engine/prediction.h"
#include "tav/render/class_palette.h"
#include "tav/render/factor_keys.h"
#include "tav/render/json/result_json.h"
#include "tav/render/result_fields.h"

namespace tav::json {

namespace members {

// Keys of the climate inputs, items 1 to 11 of the climate file.
inline constexpr const char* kItemNames[] = {"rain", "evap", "irrig", "flood", "daylength", "solar",
                                             "tmax", "tmin", "tlow",  "wind",  "wind_max"};

// The factor numbers as member names.
inline constexpr const char* kFactorNumbers[] = {
    "0",  "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10", "11", "12",
    "13", "14", "15", "16", "17", "18", "19", "20", "21", "22", "23", "24"};

// An object from factor numbers (as strings) to values, for `factors` in order.
template <typename Out, typename Value>
void FactorObject(Out& w, std::initializer_list<int> factors, const Value& valueOf) {
    w.BeginObject();
    for (const int f : factors) {
        w.Key(kFactorNumbers[f]);
        valueOf(f);
    }
    w.EndObject();
}

template <typename Out>
void Identity(Out& w, long long run, std::string_view plant, std::string_view soil,
              std::string_view climate, int kind) {
    w.Key("schema").Value(kSchemaVersion);
    if (run > 0) w.Key("run").Value(run);
    w.Key("plant").Value(plant);
    w.Key("soil").Value(soil);
    w.Key("climate").Value(climate);
    w.Key("climate_kind").Value(kind);
}

// The members that only a computed prediction has, all null.
inline constexpr const char* kResultMembers[] = {"stop_stage",
                                                 "soil_site",
                                                 "climate_site",
                                                 "period_heading",
                                                 "periods",
                                                 "perennial",
                                                 "plant_data",
                                                 "soil_values",
                                                 "texture",
                                                 "depths",
                                                 "soil_lr",
                                                 "soil_glr",
                                                 "climate_inputs",
                                                 "dlfactor_pc",
                                                 "dlfactor_man",
                                                 "tu",
                                                 "du",
                                                 "optimum_per_period",
                                                 "water",
                                                 "lr",
                                                 "glr",
                                                 "lgs",
                                                 "ovlr",
                                                 "best",
                                                 "dummy_factors",
                                                 "warnings"};

}  // namespace members

// The factors by number, name, key and kind: the same on every object, so that a reader of one
// line can name the rows of `lr` and `soil_lr`.
template <typename Out>
void WriteFactorTable(Out& f) {
    f.BeginArray();
    for (const render::FactorKey& k : render::kFactorKeys) {
        f.BeginObject();
        f.Key("number").Value(k.number);
        f.Key("name").Value(render::Trimmed(FactorCatalogueText(k.number)));
        f.Key("key").Value(k.key);
        f.Key("kind").Value(k.kind);
        f.EndObject();
    }
    f.EndArray();
}

// The value of `factors` for a builder without a table of its own.
template <typename Out>
void FactorTable(Out& w) {
    WriteFactorTable(w);
}

// The JSON text's: the text made once (result_text.cpp).
class Writer;
template <>
void FactorTable(Writer& w);

namespace members {

template <typename Out>
void Factors(Out& w) {
    w.Key("factors");
    FactorTable(w);
}

// The sowing window: every start whose season reaches the best OVLR.
template <typename Out>
void Best(Out& w, const PredictionResult& r) {
    w.Key("best");
    if (!render::HasSeasons(r)) {
        w.Null();
        return;
    }
    const render::SowingWindow win = render::ResultWindow(r);
    w.BeginObject();
    w.Key("ovlr");
    win.Empty() ? w.Null() : w.Value(win.ovlr);
    w.Key("class").Value(win.Empty() ? palette::kNoSeasonName
                                     : palette::RatingClassOf(win.ovlr).name);
    w.Key("window_starts").BeginArray();
    for (int s = 1; s <= 12; ++s)
        if (win.Contains(s)) w.Value(render::PeriodOfYear(r, s));
    w.EndArray();
    w.Key("window_labels").BeginArray();
    for (int s = 1; s <= 12; ++s)
        if (win.Contains(s))
            w.Value(render::Trimmed(r.periodLabels[static_cast<std::size_t>(s - 1)]));
    w.EndArray();
    w.Key("window_size").Value(win.size);
    w.Key("window_text").Value(render::ResultWindowText(r, win));
    w.EndObject();
}

}  // namespace members

// The object of one prediction. `run` is the run's number in a batch (written as "run"), or 0 for
// a single prediction (no "run" member).
template <typename Out>
void WriteResult(Out& w, const PredictionResult& r, long long run = 0) {
    using namespace members;
    const bool climate = render::ClimateComputed(r);
    const bool seasons = render::SeasonsComputed(r);
    w.BeginObject();
    Identity(w, run, r.plantName, r.soilName, r.climateName, r.climateKind);
    w.Key("stop");
    r.end != RunEnd::Complete ? w.Value(StopText(r.end)) : w.Null();
    w.Key("stop_stage");
    r.end != RunEnd::Complete ? w.Value(StopStageText(r.end)) : w.Null();
    w.Key("soil_site").Value(render::Trimmed(r.soilSite));
    w.Key("climate_site");
    climate ? w.Value(render::Trimmed(r.climateSite)) : w.Null();
    w.Key("period_heading");
    climate ? w.Value(r.periodHeading) : w.Null();
    w.Key("periods");
    if (climate) {
        w.BeginArray();
        for (const std::string& label : r.periodLabels) w.Value(render::Trimmed(label));
        w.EndArray();
    } else {
        w.Null();
    }
    w.Key("perennial").Value(r.perennial);

    w.Key("plant_data").BeginObject();
    w.Key("nominated_height").Value(r.nominatedHeight);
    w.Key("potential_rooting_depth").Value(r.potentialRootingDepth);
    w.Key("nld").Value(r.nld);
    w.Key("crdrdep").Value(r.crdrdep);
    w.Key("optdu").Value(r.optdu);
    w.Key("sumdu").Value(r.sumdu);
    w.Key("petcf").Value(r.petcf);
    w.Key("quality_factor").Value(r.qualityFactor);
    w.EndObject();

    w.Key("soil_values");
    FactorObject(w, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
                 [&](int f) { w.Value(r.soilValue[static_cast<std::size_t>(f - 1)]); });
    w.Key("texture").BeginArray().Value(r.textureA).Value(r.textureB).EndArray();
    w.Key("depths").BeginObject();
    w.Key("da").Value(r.depthA).Key("db").Value(r.depthB).Key("di").Value(r.depthI);
    w.EndObject();
    const bool soilRated = climate;
    w.Key("soil_lr");
    if (soilRated)
        FactorObject(w, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
                     [&](int f) { w.Value(r.soilLr[static_cast<std::size_t>(f - 1)]); });
    else
        w.Null();
    w.Key("soil_glr");
    soilRated ? w.Value(r.soilGlr) : w.Null();

    w.Key("climate_inputs");
    if (climate) {
        const std::pair<const char*, const Periods<int16_t>*> ints[] = {
            {"rain", &r.rain}, {"evap", &r.evap}, {"irrig", &r.irrig}, {"flood", &r.flood}};
        w.BeginObject();
        for (const auto& [name, values] : ints) w.Key(name).Array(*values);
        w.Key(kItemNames[4]).Array(r.daylength);
        w.Key(kItemNames[5]).Array(r.solar);
        w.Key("tmax").Array(r.tmax);
        w.Key("tmin").Array(r.tmin);
        w.Key("tlow").Array(r.tlow);
        w.Key("wind").Array(r.wind);
        w.Key("wind_max").Array(r.windMax);
        w.EndObject();
        w.Key("dlfactor_pc").Array(r.dlfactorPc);
        w.Key("dlfactor_man").Array(r.dlfactorMan);
        w.Key("tu").Array(r.tu);
        w.Key("du").Array(r.du);
        w.Key("optimum_per_period").Value(r.optimumPerPeriod);
        w.Key("water").BeginObject();
        w.Key("store").Array(r.store);
        w.Key("deficit").Array(r.deficit);
        w.Key("available").Array(r.available);
        w.Key("surplus").Array(r.surplus);
        w.Key("drainage").Array(r.drainage);
        w.Key("runoff").Array(r.runoff);
        w.Key("aetcf").Array(r.aetcf);
        w.Key("max_store").Value(r.maxStore);
        w.EndObject();
    } else {
        for (const char* name : {"climate_inputs", "dlfactor_pc", "dlfactor_man", "tu", "du",
                                 "optimum_per_period", "water"}) {
            if (name != std::string_view("climate_inputs")) w.Key(name);
            w.Null();
        }
    }

    w.Key("lr");
    if (seasons)
        FactorObject(w, {1, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}, [&](int f) {
            if (f == 23 && r.qualityFactor == 0)
                w.Null();
            else
                w.Array(r.lr[static_cast<std::size_t>(f)]);
        });
    else
        w.Null();
    w.Key("glr");
    seasons ? w.Array(r.glr) : w.Null();
    const bool coded = seasons && !r.perennial;
    w.Key("lgs");
    coded ? w.Array(r.lgs) : w.Null();
    w.Key("ovlr");
    coded ? w.Array(r.ovlr) : w.Null();
    Best(w, r);
    w.Key("dummy_factors").Array(r.dummyFactors);
    w.Key("warnings").Array(r.warnings);
    Factors(w);
    w.EndObject();
}

// The object of a run that could not be made: its files, stop "error" and the message, every
// result member null.
template <typename Out>
void WriteError(Out& w, const PredictionFiles& files, std::string_view message, long long run = 0) {
    using namespace members;
    w.BeginObject();
    Identity(w, run, files.plantName, files.soilName, files.climateName, files.climateKind);
    w.Key("stop").Value("error");
    w.Key("message").Value(message);
    for (const char* name : kResultMembers) w.Key(name).Null();
    Factors(w);
    w.EndObject();
}

}  // namespace tav::json
