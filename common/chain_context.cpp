/*
 * Turns the hand-over record into name=value text and back. Texts are quoted with backslash
 * escapes and numbers are written so that they read back exactly, so what formatContext writes
 * parseContext accepts. The two list the same slot names, and a slot added to one must be added to
 * the other, since an unknown name stops the reading. The load and save functions only join this
 * text to a file.
 */
#include "common/chain_context.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "common/errors.h"
#include "common/files.h"

namespace tav {

namespace {

// Escapes the quote and the backslash, the two characters that unquote treats specially: a"b
// becomes "a\"b".
std::string quote(const std::string& s) {
    std::string r = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') r += '\\';
        r += c;
    }
    return r + "\"";
}

// Nine significant digits are enough for any finite float to come back as the same float.
std::string number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

// Reads one quoted text from s at position i; false when there is none.
bool unquote(const std::string& s, std::size_t& i, std::string& out) {
    while (i < s.size() && s[i] == ' ') ++i;
    if (i >= s.size() || s[i] != '"') return false;
    ++i;
    out.clear();
    while (i < s.size() && s[i] != '"') {
        // A backslash is skipped and the character after it taken literally, so an escaped quote
        // does not end the text.
        if (s[i] == '\\' && i + 1 < s.size()) ++i;
        out += s[i++];
    }
    // The text ran out before its closing quote. The result is false although out already holds
    // the part read, so callers use out only after true.
    if (i >= s.size()) return false;
    ++i;
    return true;
}

// Reads the number at the start of the text and ignores what follows it. Text without a number and
// NaN both give 0.
float parseNumber(const std::string& s) {
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (end == s.c_str() || v != v) return 0;
    // The limits lie just inside the float range, so a huge or infinite value becomes a large
    // finite float instead of an infinity.
    if (v > 3.4e38) v = 3.4e38;
    if (v < -3.4e38) v = -3.4e38;
    return static_cast<float>(v);
}

}  // namespace

std::string formatContext(const ChainContext& c) {
    std::ostringstream o;
    o << "climateKind=" << number(c.climateKind) << "\n";
    o << "criticalPhase=" << number(c.criticalPhase) << "\n";
    o << "climateDataKind=" << quote(c.climateDataKind) << "\n";
    o << "outputToFile=" << quote(c.outputToFile) << "\n";
    o << "phaseReturn=" << number(c.phaseReturn) << "\n";
    o << "permanentOutputFile=" << quote(c.permanentOutputFile) << "\n";
    o << "batchFlag=" << quote(c.batchFlag) << "\n";
    o << "periodDirectory=" << quote(c.periodDirectory) << "\n";
    o << "periodLabel=" << quote(c.periodLabel) << "\n";
    o << "phaseCount=" << number(c.phaseCount) << "\n";
    o << "reportMode=" << quote(c.reportMode) << "\n";
    o << "reportFile=" << quote(c.reportFile) << "\n";
    o << "plantDirectory=" << quote(c.plantDirectory) << "\n";
    o << "daysPerPeriod=" << number(c.daysPerPeriod) << "\n";
    o << "periodHeadings=";
    if (!c.hasPeriodHeadings) {
        o << "none";
    } else {
        for (int p = 0; p < 12; ++p) o << (p ? "," : "") << quote(c.periodHeadings[p]);
    }
    o << "\n";
    return o.str();
}

// Slots may come in any order. One that is absent keeps the default of a fresh ChainContext, and
// of a numeric or text slot given twice the later line counts.
ChainContext parseContext(const std::string& text, const std::string& source) {
    ChainContext c;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        // Lets a file with CR LF line ends read like one with plain LF.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        // Only the first equals sign separates, so a value may contain others.
        auto eq = line.find('=');
        if (eq == std::string::npos)
            throw FatalError(source + ": line " + std::to_string(lineNo) + " is not name=value");
        std::string name = line.substr(0, eq);
        std::string value = line.substr(eq + 1);
        std::size_t i = 0;
        std::string t;
        // Assigns only when a complete quoted text was read; otherwise the slot keeps what it had.
        auto text = [&](std::string& slot) {
            i = 0;
            if (unquote(value, i, t)) slot = t;
        };
        if (name == "climateKind")
            c.climateKind = parseNumber(value);
        else if (name == "criticalPhase")
            c.criticalPhase = parseNumber(value);
        else if (name == "climateDataKind")
            text(c.climateDataKind);
        else if (name == "outputToFile")
            text(c.outputToFile);
        else if (name == "phaseReturn")
            c.phaseReturn = parseNumber(value);
        else if (name == "permanentOutputFile")
            text(c.permanentOutputFile);
        else if (name == "batchFlag")
            text(c.batchFlag);
        else if (name == "periodDirectory")
            text(c.periodDirectory);
        else if (name == "periodLabel")
            text(c.periodLabel);
        else if (name == "phaseCount")
            c.phaseCount = parseNumber(value);
        else if (name == "reportMode")
            text(c.reportMode);
        else if (name == "reportFile")
            text(c.reportFile);
        else if (name == "plantDirectory")
            text(c.plantDirectory);
        else if (name == "daysPerPeriod")
            c.daysPerPeriod = parseNumber(value);
        else if (name == "periodHeadings") {
            // The word none, or any value without a quote, means that there is no table, which
            // differs from a table of twelve empty headings.
            if (value.find('"') == std::string::npos) {
                c.hasPeriodHeadings = false;
            } else {
                c.newPeriodHeadings();
                i = 0;
                for (int p = 0; p < 12; ++p) {
                    // A short list is accepted: the headings after the last one read stay empty.
                    if (!unquote(value, i, t)) break;
                    c.periodHeadings[p] = t;
                    while (i < value.size() && (value[i] == ',' || value[i] == ' ')) ++i;
                }
            }
        } else {
            // An unknown name is an error rather than skipped, so a misspelt slot cannot silently
            // leave its default in force.
            throw FatalError(source + ": line " + std::to_string(lineNo) + " names no slot (" +
                             name + ")");
        }
    }
    return c;
}

ChainContext loadContextFile(const std::string& path) {
    std::string text;
    for (const std::string& l : readAllLines(path)) text += l + "\n";
    return parseContext(text, path);
}

void saveContextFile(const std::string& path, const ChainContext& c) {
    writeFileAtomically(path, formatContext(c));
}

}  // namespace tav
