#include "tav/render/csv/result_csv.h"

#include <charconv>

#include "tav/engine/factors.h"
#include "tav/render/class_palette.h"
#include "tav/render/factor_keys.h"
#include "tav/render/json/json_writer.h"
#include "tav/render/result_fields.h"

namespace tav::csv {

namespace {

constexpr std::string_view kSeasonsHeader =
    "run,plant,soil,climate,climate_kind,start,period_of_year,start_label,lgs,lgs_code,ovlr,"
    "soil_glr,stop";
constexpr std::string_view kCalendarHeader =
    "run,plant,soil,climate,factor,factor_key,factor_name,period,period_label,lr";
constexpr std::string_view kRunsHeader =
    "run,plant,soil,climate,climate_kind,best_ovlr,best_class,window_starts,window_labels,"
    "window_size,stop";

// The factor rows of the prediction page, in the order the calendar table lists them.
constexpr int kCalendarFactors[] = {12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 1};

void appendInt(std::string& out, long long n) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, n);
    out.append(buf, r.ptr);
}

// run,plant,soil,climate (and climate_kind when `kind` is given) with the comma after them.
void appendRunFields(std::string& out, long long run, std::string_view plant, std::string_view soil,
                     std::string_view climate, const int* kind) {
    appendInt(out, run);
    out += ',';
    appendField(out, plant);
    out += ',';
    appendField(out, soil);
    out += ',';
    appendField(out, climate);
    out += ',';
    if (kind) {
        appendInt(out, *kind);
        out += ',';
    }
}

const char* lgsCode(float lgs) {
    if (lgs == 88) return "ran_out";
    if (lgs == 99) return "death";
    return "";
}

}  // namespace

std::string header(Table table, LineEnd eol) {
    std::string h(table == Table::Seasons    ? kSeasonsHeader
                  : table == Table::Calendar ? kCalendarHeader
                                             : kRunsHeader);
    h += eol.text();
    return h;
}

void appendField(std::string& out, std::string_view text) {
    // Looked for byte by byte: find_first_of would search its set for every byte.
    bool plain = true;
    for (const char c : text)
        if (c == ',' || c == '"' || c == '\r' || c == '\n') {
            plain = false;
            break;
        }
    if (plain) {
        out += text;
        return;
    }
    out += '"';
    for (const char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

void appendRows(std::string& out, Table table, long long run, const PredictionResult& r,
                LineEnd eol) {
    if (table == Table::Runs) {
        appendRunFields(out, run, r.plantName, r.soilName, r.climateName, &r.climateKind);
        if (render::hasSeasons(r)) {
            const render::SowingWindow w = render::windowOf(r);
            if (!w.empty()) appendInt(out, w.ovlr);
            out += ',';
            appendField(out,
                        w.empty() ? palette::kNoSeasonName : palette::RatingClassOf(w.ovlr).name);
            out += ',';
            bool first = true;
            for (const int s : w.starts()) {
                if (!first) out += ' ';
                appendInt(out, render::periodOfYear(r, s));
                first = false;
            }
            out += ',';
            std::string labels;
            for (const int s : w.starts()) {
                if (!labels.empty()) labels += ' ';
                labels += render::trimmed(r.periodLabels[static_cast<std::size_t>(s - 1)]);
            }
            appendField(out, labels);
            out += ',';
            appendInt(out, w.size);
            out += ',';
        } else if (r.perennial && r.end == RunEnd::Complete) {
            out += ',';
            appendField(out, palette::kPerennialName);
            out += ",,,,perennial";
        } else {
            out += ",,,,,";
            out += stopText(r.end);
        }
        out += eol.text();
        return;
    }
    if (table == Table::Calendar) {
        if (!render::seasonsComputed(r)) return;
        for (const int f : kCalendarFactors) {
            if (f == 23 && r.qualityFactor == 0) continue;
            for (int p = 0; p < 12; ++p) {
                appendRunFields(out, run, r.plantName, r.soilName, r.climateName, nullptr);
                appendInt(out, f);
                out += ',';
                out += f == 1 ? render::kSoilGlrKey : render::FactorKeyOf(f);
                out += ',';
                appendField(out, f == 1 ? "SOILGLR" : FactorCatalogueText(f));
                out += ',';
                appendInt(out, p + 1);
                out += ',';
                appendField(out, render::trimmed(r.periodLabels[static_cast<std::size_t>(p)]));
                out += ',';
                appendInt(out, r.lr[static_cast<std::size_t>(f)][static_cast<std::size_t>(p)]);
                out += eol.text();
            }
        }
        return;
    }

    const bool soilRated = render::climateComputed(r);
    if (!render::seasonsComputed(r) || r.perennial) {
        // One row: the season fields empty, the stop (or "perennial") last.
        appendRunFields(out, run, r.plantName, r.soilName, r.climateName, &r.climateKind);
        out += ",,,,,,";
        if (soilRated) appendInt(out, r.soilGlr);
        out += ',';
        out += r.perennial && r.end == RunEnd::Complete ? "perennial" : stopText(r.end);
        out += eol.text();
        return;
    }
    for (int s = 0; s < 12; ++s) {
        const auto i = static_cast<std::size_t>(s);
        appendRunFields(out, run, r.plantName, r.soilName, r.climateName, &r.climateKind);
        appendInt(out, s + 1);
        out += ',';
        appendInt(out, render::periodOfYear(r, s + 1));
        out += ',';
        appendField(out, render::trimmed(r.periodLabels[i]));
        out += ',';
        json::appendFloat(out, r.lgs[i]);
        out += ',';
        out += lgsCode(r.lgs[i]);
        out += ',';
        appendInt(out, r.ovlr[i]);
        out += ',';
        appendInt(out, r.soilGlr);
        out += ',';
        out += eol.text();
    }
}

void appendErrorRows(std::string& out, Table table, long long run, const PredictionFiles& files,
                     LineEnd eol) {
    if (table == Table::Calendar) return;
    appendRunFields(out, run, files.plantName, files.soilName, files.climateName,
                    &files.climateKind);
    out += table == Table::Runs ? ",,,,,error" : ",,,,,,,error";
    out += eol.text();
}

}  // namespace tav::csv
