/*
 * Prepares the names and period labels of a result once, so that all parts of a section show the
 * same text. The strings stay unescaped and have to be escaped when written. The result itself is
 * held by reference and must outlive the view.
 */
#include "tav/render/html/run_view.h"

#include "tav/render/html/html_text.h"

namespace tav::html {

RunView::RunView(const PredictionResult& r, std::string idPrefix)
    : result(r), id(std::move(idPrefix)) {
    for (std::size_t i = 0; i < 12; ++i) {
        const std::string_view text = Trim(r.periodLabels[i]);
        // A label the climate file leaves blank is shown as the period's number.
        labels[i] = text.empty() ? std::to_string(i + 1) : FileText(text);
    }
    // A blank heading falls back to "Month", whatever the climate kind is.
    const std::string_view heading = Trim(r.periodHeading);
    periodName = heading.empty() ? "Month" : FileText(heading);
    plant = FileText(Trim(r.plantName));
    soil = FileText(Trim(r.soilName));
    climate = FileText(Trim(r.climateName));
    soilSite = FileText(Trim(r.soilSite));
    climateSite = FileText(Trim(r.climateSite));
}

std::string ClimateKindText(int kind) {
    switch (kind) {
        case 1:
            return "monthly actual";
        case 2:
            return "monthly average";
        case 3:
            return "ten-day actual";
        case 4:
            return "ten-day average";
        case 5:
            return "weekly actual";
        case 6:
            return "weekly average";
        // Callers can test for the empty text, as the run header does to leave out its brackets.
        default:
            return "";
    }
}

}  // namespace tav::html
