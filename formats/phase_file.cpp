/*
 * Formats a phase's values as tagged, fixed-width lines and appends them one call at a time, so
 * the order of the calls becomes the order in the file.
 */
#include "formats/phase_file.h"

#include "common/number_format.h"
#include "common/text_out.h"

namespace tav {

std::string PhaseField(float v) {
    return TextField4(NumberText(v));
}

std::string PhaseLine(const std::string& prefix, const std::array<int16_t, 13>& values) {
    std::string s = prefix;
    for (int p = 1; p <= 12; ++p) s += TextField4(IntText(values[p]));
    return s;
}

std::string PhaseLine(const std::string& prefix, const std::array<float, 13>& values) {
    std::string s = prefix;
    for (int p = 1; p <= 12; ++p) s += PhaseField(values[p]);
    return s;
}

std::string PhaseSumLine(float sumdu) {
    std::string t = NumberText(sumdu);
    // Only short texts are padded; cutting a longer one would change the total read back.
    if (t.size() < 4) t.resize(4, ' ');
    return "SUM " + t;
}

void AppendPhaseLine(const std::string& path, const std::string& line) {
    FileOut out(path, FileOut::Mode::Append);
    out.Print(line).EndLine();
    out.Close();
}

}  // namespace tav
