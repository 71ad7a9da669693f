#include "formats/phase_file.h"

#include "common/number_format.h"
#include "common/text_out.h"

namespace tav {

std::string phaseField(float v) {
    return textField4(numberText(v));
}

std::string phaseLine(const std::string& prefix, const std::array<int16_t, 13>& values) {
    std::string s = prefix;
    for (int p = 1; p <= 12; ++p) s += textField4(intText(values[p]));
    return s;
}

std::string phaseLine(const std::string& prefix, const std::array<float, 13>& values) {
    std::string s = prefix;
    for (int p = 1; p <= 12; ++p) s += phaseField(values[p]);
    return s;
}

std::string phaseSumLine(float sumdu) {
    std::string t = numberText(sumdu);
    if (t.size() < 4) t.resize(4, ' ');
    return "SUM " + t;
}

void appendPhaseLine(const std::string& path, const std::string& line) {
    FileOut out(path, FileOut::Mode::Append);
    out.print(line).endLine();
    out.close();
}

}  // namespace tav
