// The members of one prediction's JSON object, in order, written through any builder with the
// calls of json::Writer: the JSON text (result_json.h) and the Python module's dicts are made by
// the same code, so they name and order the members alike.
//
// A builder `Out` has beginObject, endObject, beginArray, endArray, key(const char*) (names of
// static storage, the same pointers on every call), value(...) of texts, integers, floats and
// bools, null() and array(range); factorTable(Out&) writes the `factors` member's value (the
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
void factorObject(Out& w, std::initializer_list<int> factors, const Value& valueOf) {
    w.beginObject();
    for (const int f : factors) {
        w.key(kFactorNumbers[f]);
        valueOf(f);
    }
    w.endObject();
}

template <typename Out>
void identity(Out& w, long long run, std::string_view plant, std::string_view soil,
              std::string_view climate, int kind) {
    w.key("schema").value(kSchemaVersion);
    if (run > 0) w.key("run").value(run);
    w.key("plant").value(plant);
    w.key("soil").value(soil);
    w.key("climate").value(climate);
    w.key("climate_kind").value(kind);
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
void writeFactorTable(Out& f) {
    f.beginArray();
    for (const render::FactorKey& k : render::kFactorKeys) {
        f.beginObject();
        f.key("number").value(k.number);
        f.key("name").value(render::trimmed(FactorCatalogueText(k.number)));
        f.key("key").value(k.key);
        f.key("kind").value(k.kind);
        f.endObject();
    }
    f.endArray();
}

// The value of `factors` for a builder without a table of its own.
template <typename Out>
void factorTable(Out& w) {
    writeFactorTable(w);
}

// The JSON text's: the text made once (result_text.cpp).
class Writer;
template <>
void factorTable(Writer& w);

namespace members {

template <typename Out>
void factors(Out& w) {
    w.key("factors");
    factorTable(w);
}

// The sowing window: every start whose season reaches the best OVLR.
template <typename Out>
void best(Out& w, const PredictionResult& r) {
    w.key("best");
    if (!render::hasSeasons(r)) {
        w.null();
        return;
    }
    const render::SowingWindow win = render::windowOf(r);
    w.beginObject();
    w.key("ovlr");
    win.empty() ? w.null() : w.value(win.ovlr);
    w.key("class").value(win.empty() ? palette::kNoSeasonName
                                     : palette::RatingClassOf(win.ovlr).name);
    w.key("window_starts").beginArray();
    for (int s = 1; s <= 12; ++s)
        if (win.contains(s)) w.value(render::periodOfYear(r, s));
    w.endArray();
    w.key("window_labels").beginArray();
    for (int s = 1; s <= 12; ++s)
        if (win.contains(s))
            w.value(render::trimmed(r.periodLabels[static_cast<std::size_t>(s - 1)]));
    w.endArray();
    w.key("window_size").value(win.size);
    w.key("window_text").value(render::windowText(r, win));
    w.endObject();
}

}  // namespace members

// The object of one prediction. `run` is the run's number in a batch (written as "run"), or 0 for
// a single prediction (no "run" member).
template <typename Out>
void writeResult(Out& w, const PredictionResult& r, long long run = 0) {
    using namespace members;
    const bool climate = render::climateComputed(r);
    const bool seasons = render::seasonsComputed(r);
    w.beginObject();
    identity(w, run, r.plantName, r.soilName, r.climateName, r.climateKind);
    w.key("stop");
    r.end != RunEnd::Complete ? w.value(stopText(r.end)) : w.null();
    w.key("stop_stage");
    r.end != RunEnd::Complete ? w.value(StopStageText(r.end)) : w.null();
    w.key("soil_site").value(render::trimmed(r.soilSite));
    w.key("climate_site");
    climate ? w.value(render::trimmed(r.climateSite)) : w.null();
    w.key("period_heading");
    climate ? w.value(r.periodHeading) : w.null();
    w.key("periods");
    if (climate) {
        w.beginArray();
        for (const std::string& label : r.periodLabels) w.value(render::trimmed(label));
        w.endArray();
    } else {
        w.null();
    }
    w.key("perennial").value(r.perennial);

    w.key("plant_data").beginObject();
    w.key("nominated_height").value(r.nominatedHeight);
    w.key("potential_rooting_depth").value(r.potentialRootingDepth);
    w.key("nld").value(r.nld);
    w.key("crdrdep").value(r.crdrdep);
    w.key("optdu").value(r.optdu);
    w.key("sumdu").value(r.sumdu);
    w.key("petcf").value(r.petcf);
    w.key("quality_factor").value(r.qualityFactor);
    w.endObject();

    w.key("soil_values");
    factorObject(w, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
                 [&](int f) { w.value(r.soilValue[static_cast<std::size_t>(f - 1)]); });
    w.key("texture").beginArray().value(r.textureA).value(r.textureB).endArray();
    w.key("depths").beginObject();
    w.key("da").value(r.depthA).key("db").value(r.depthB).key("di").value(r.depthI);
    w.endObject();
    const bool soilRated = climate;
    w.key("soil_lr");
    if (soilRated)
        factorObject(w, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
                     [&](int f) { w.value(r.soilLr[static_cast<std::size_t>(f - 1)]); });
    else
        w.null();
    w.key("soil_glr");
    soilRated ? w.value(r.soilGlr) : w.null();

    w.key("climate_inputs");
    if (climate) {
        const std::pair<const char*, const Periods<int16_t>*> ints[] = {
            {"rain", &r.rain}, {"evap", &r.evap}, {"irrig", &r.irrig}, {"flood", &r.flood}};
        w.beginObject();
        for (const auto& [name, values] : ints) w.key(name).array(*values);
        w.key(kItemNames[4]).array(r.daylength);
        w.key(kItemNames[5]).array(r.solar);
        w.key("tmax").array(r.tmax);
        w.key("tmin").array(r.tmin);
        w.key("tlow").array(r.tlow);
        w.key("wind").array(r.wind);
        w.key("wind_max").array(r.windMax);
        w.endObject();
        w.key("dlfactor_pc").array(r.dlfactorPc);
        w.key("dlfactor_man").array(r.dlfactorMan);
        w.key("tu").array(r.tu);
        w.key("du").array(r.du);
        w.key("optimum_per_period").value(r.optimumPerPeriod);
        w.key("water").beginObject();
        w.key("store").array(r.store);
        w.key("deficit").array(r.deficit);
        w.key("available").array(r.available);
        w.key("surplus").array(r.surplus);
        w.key("drainage").array(r.drainage);
        w.key("runoff").array(r.runoff);
        w.key("aetcf").array(r.aetcf);
        w.key("max_store").value(r.maxStore);
        w.endObject();
    } else {
        for (const char* name : {"climate_inputs", "dlfactor_pc", "dlfactor_man", "tu", "du",
                                 "optimum_per_period", "water"}) {
            if (name != std::string_view("climate_inputs")) w.key(name);
            w.null();
        }
    }

    w.key("lr");
    if (seasons)
        factorObject(w, {1, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}, [&](int f) {
            if (f == 23 && r.qualityFactor == 0)
                w.null();
            else
                w.array(r.lr[static_cast<std::size_t>(f)]);
        });
    else
        w.null();
    w.key("glr");
    seasons ? w.array(r.glr) : w.null();
    const bool coded = seasons && !r.perennial;
    w.key("lgs");
    coded ? w.array(r.lgs) : w.null();
    w.key("ovlr");
    coded ? w.array(r.ovlr) : w.null();
    best(w, r);
    w.key("dummy_factors").array(r.dummyFactors);
    w.key("warnings").array(r.warnings);
    factors(w);
    w.endObject();
}

// The object of a run that could not be made: its files, stop "error" and the message, every
// result member null.
template <typename Out>
void writeError(Out& w, const PredictionFiles& files, std::string_view message, long long run = 0) {
    using namespace members;
    w.beginObject();
    identity(w, run, files.plantName, files.soilName, files.climateName, files.climateKind);
    w.key("stop").value("error");
    w.key("message").value(message);
    for (const char* name : kResultMembers) w.key(name).null();
    factors(w);
    w.endObject();
}

}  // namespace tav::json
