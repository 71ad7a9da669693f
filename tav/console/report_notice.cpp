/*
 * Builds the notice of where output went, shortening the destination first so that the lead text
 * stays whole while it fits.
 */
#include "tav/console/report_notice.h"

#include "common/printer.h"

namespace tav {

std::string ReportDestination(const TavState& st) {
    if (st.ToFile()) return st.Batch() ? st.context.permanentOutputFile : st.context.reportFile;
    return "the printer, " + Printer::Destination();
}

std::string FitFromEnd(const std::string& text, std::size_t width) {
    if (text.size() <= width) return text;
    // Dots would leave no room for text here, and for widths under 3 the unsigned width - 3 below
    // would wrap.
    if (width <= 3) return text.substr(text.size() - width);
    return "..." + text.substr(text.size() - (width - 3));
}

std::string RunNotice(const std::string& destination, std::size_t width) {
    const std::string lead = "Last report went to ";
    if (width <= lead.size()) return FitFromEnd(lead + destination, width);
    // The lead takes 20 characters, so a width of 30 leaves 10: the dots and the destination's
    // last 7.
    return lead + FitFromEnd(destination, width - lead.size());
}

std::string BatchNotice(int runs, const std::string& destination, std::size_t width) {
    const std::string lead = "Batch finished: " + std::to_string(runs) +
                             (runs == 1 ? " run" : " runs") + "; the output went to ";
    if (width <= lead.size()) return FitFromEnd(lead + destination, width);
    return lead + FitFromEnd(destination, width - lead.size());
}

}  // namespace tav
