/*
 * Writes prediction results as rows of one of three CSV tables, appending to a string the caller
 * owns. A caller takes Header once, then calls AppendRows for each run that gave a result or
 * AppendErrorRows for one that failed. Both start a row with AppendRunFields and then fill the
 * table's own columns, leaving commas for empty ones so that rows match the header. Free text goes
 * through AppendField for quoting, while numbers and fixed words are appended directly. No state
 * is kept between calls.
 */
#include "tav/render/csv/result_csv.h"

#include <charconv>

#include "tav/engine/factors.h"
#include "tav/render/class_palette.h"
#include "tav/render/factor_keys.h"
#include "tav/render/json/json_writer.h"
#include "tav/render/result_fields.h"

namespace tav::csv {

namespace {

// The rows below write their commas by hand, so a column added, moved or dropped here must change
// in AppendRows and AppendErrorRows as well. This table has 13 columns, the calendar 10 and the
// runs 11.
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

void AppendInt(std::string& out, long long n) {
    // The longest long long takes 20 characters with its sign, so to_chars can't run out of room.
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, n);
    out.append(buf, r.ptr);
}

// run,plant,soil,climate (and climate_kind when `kind` is given) with the comma after them.
void AppendRunFields(std::string& out, long long run, std::string_view plant, std::string_view soil,
                     std::string_view climate, const int* kind) {
    AppendInt(out, run);
    out += ',';
    AppendField(out, plant);
    out += ',';
    AppendField(out, soil);
    out += ',';
    AppendField(out, climate);
    out += ',';
    if (kind) {
        AppendInt(out, *kind);
        out += ',';
    }
}

// 88 and 99 are codes held in the same field as ordinary values. A float holds both exactly, so ==
// is reliable here.
const char* LgsCode(float lgs) {
    if (lgs == 88) return "ran_out";
    if (lgs == 99) return "death";
    return "";
}

}  // namespace

std::string Header(Table table, LineEnd eol) {
    std::string h(table == Table::Seasons    ? kSeasonsHeader
                  : table == Table::Calendar ? kCalendarHeader
                                             : kRunsHeader);
    h += eol.Text();
    return h;
}

void AppendField(std::string& out, std::string_view text) {
    // Looked for byte by byte: find_first_of would search its set for every byte.
    bool plain = true;
    for (const char c : text)
        if (c == ',' || c == '"' || c == '\r' || c == '\n') {
            plain = false;
            break;
        }
    // Empty text counts as plain and gives an empty field without quotes.
    if (plain) {
        out += text;
        return;
    }
    out += '"';
    for (const char c : text) {
        // A quote inside the field is doubled: a"b is written as "a""b".
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

void AppendRows(std::string& out, Table table, long long run, const PredictionResult& r,
                LineEnd eol) {
    if (table == Table::Runs) {
        AppendRunFields(out, run, r.plantName, r.soilName, r.climateName, &r.climateKind);
        if (render::HasSeasons(r)) {
            const render::SowingWindow w = render::ResultWindow(r);
            // An empty window leaves best_ovlr blank and names the class "no season"; the row
            // still has all its columns.
            if (!w.Empty()) AppendInt(out, w.ovlr);
            out += ',';
            AppendField(out,
                        w.Empty() ? palette::kNoSeasonName : palette::RatingClassOf(w.ovlr).name);
            out += ',';
            bool first = true;
            // Blanks separate the starts so that the list stays one field. Each start counts from
            // 1 within the run, and PeriodOfYear gives its number in the year.
            for (const int s : w.Starts()) {
                if (!first) out += ' ';
                AppendInt(out, render::PeriodOfYear(r, s));
                first = false;
            }
            out += ',';
            std::string labels;
            for (const int s : w.Starts()) {
                if (!labels.empty()) labels += ' ';
                // Starts count from 1, the labels from 0.
                labels += render::Trimmed(r.periodLabels[static_cast<std::size_t>(s - 1)]);
            }
            AppendField(out, labels);
            out += ',';
            AppendInt(out, w.size);
            // The comma after the size ends the row with an empty stop.
            out += ',';
        } else if (r.perennial && r.end == RunEnd::Complete) {
            // best_ovlr stays empty, the class says why, and the four commas after it pass the
            // empty window columns to reach the stop.
            out += ',';
            AppendField(out, palette::kPerennialName);
            out += ",,,,perennial";
        } else {
            // Five commas for best_ovlr, best_class and the three window columns, then the stop.
            out += ",,,,,";
            out += StopText(r.end);
        }
        out += eol.Text();
        return;
    }
    if (table == Table::Calendar) {
        // A run that stopped before its seasons adds nothing to the calendar.
        if (!render::SeasonsComputed(r)) return;
        for (const int f : kCalendarFactors) {
            // Without a quality factor its row is left out, so the run has 13 * 12 = 156 rows
            // instead of 168.
            if (f == 23 && r.qualityFactor == 0) continue;
            for (int p = 0; p < 12; ++p) {
                AppendRunFields(out, run, r.plantName, r.soilName, r.climateName, nullptr);
                AppendInt(out, f);
                out += ',';
                // Number 1 here is the soil rating's row, while FactorKeyOf(1) is "aeration", so
                // its key and name are set apart from the catalogue's.
                out += f == 1 ? render::kSoilGlrKey : render::FactorKeyOf(f);
                out += ',';
                AppendField(out, f == 1 ? "SOILGLR" : FactorCatalogueText(f));
                out += ',';
                AppendInt(out, p + 1);
                out += ',';
                AppendField(out, render::Trimmed(r.periodLabels[static_cast<std::size_t>(p)]));
                out += ',';
                AppendInt(out, r.lr[static_cast<std::size_t>(f)][static_cast<std::size_t>(p)]);
                out += eol.Text();
            }
        }
        return;
    }

    // The soil rating can be known although the seasons are not; if it isn't, the column stays
    // empty so that no number passes for a rating.
    const bool soilRated = render::ClimateComputed(r);
    if (!render::SeasonsComputed(r) || r.perennial) {
        // One row: the season fields empty, the stop (or "perennial") last.
        AppendRunFields(out, run, r.plantName, r.soilName, r.climateName, &r.climateKind);
        // Six commas for the columns from start to ovlr.
        out += ",,,,,,";
        if (soilRated) AppendInt(out, r.soilGlr);
        out += ',';
        // A perennial run that did not complete shows its stop text, not "perennial".
        out += r.perennial && r.end == RunEnd::Complete ? "perennial" : StopText(r.end);
        out += eol.Text();
        return;
    }
    for (int s = 0; s < 12; ++s) {
        const auto i = static_cast<std::size_t>(s);
        AppendRunFields(out, run, r.plantName, r.soilName, r.climateName, &r.climateKind);
        // Columns count starts from 1, the arrays from 0.
        AppendInt(out, s + 1);
        out += ',';
        AppendInt(out, render::PeriodOfYear(r, s + 1));
        out += ',';
        AppendField(out, render::Trimmed(r.periodLabels[i]));
        out += ',';
        json::AppendFloat(out, r.lgs[i]);
        out += ',';
        // The lgs column keeps the number even when this one explains it as a code.
        out += LgsCode(r.lgs[i]);
        out += ',';
        AppendInt(out, r.ovlr[i]);
        out += ',';
        // The same value in all twelve rows, as it belongs to the run and not to a start.
        AppendInt(out, r.soilGlr);
        out += ',';
        out += eol.Text();
    }
}

void AppendErrorRows(std::string& out, Table table, long long run, const PredictionFiles& files,
                     LineEnd eol) {
    if (table == Table::Calendar) return;
    AppendRunFields(out, run, files.plantName, files.soilName, files.climateName,
                    &files.climateKind);
    // The runs table has five columns between climate_kind and stop, the seasons table seven.
    out += table == Table::Runs ? ",,,,,error" : ",,,,,,,error";
    out += eol.Text();
}

}  // namespace tav::csv
