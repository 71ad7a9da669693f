/*
 * Turns a ChainContext into lines of name=value and back. ParseContext wraps each line in a Slot,
 * which decodes the value, checks it and refuses it with the file, line and slot named; output
 * file names are also held against the files the suite keeps for itself. A last check, across
 * several slots, follows when all lines are read. FormatContext writes the names and quoting that
 * ParseContext expects, so a new slot has to be entered in both.
 */
#include "formats/context_file.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <sstream>
#include <vector>

#include "common/errors.h"
#include "common/file_lock.h"
#include "common/files.h"
#include "common/printer.h"

namespace tav {

namespace {

// A backslash goes before each quote and backslash, so that Unquote can tell them from the closing
// quote: a"b becomes "a\"b".
std::string Quote(const std::string& s) {
    std::string r = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') r += '\\';
        r += c;
    }
    return r + "\"";
}

std::string NumberText(float v) {
    char buf[32];
    // Nine significant digits are enough to read back the very same float; 30 is still written as
    // "30".
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

// Reads one quoted text from s at position i; false when there is none or it is not closed.
bool Unquote(const std::string& s, std::size_t& i, std::string& out) {
    while (i < s.size() && s[i] == ' ') ++i;
    // On success i is left just past the closing quote, so the caller can go on from there; on
    // failure i and out may already have changed.
    if (i >= s.size() || s[i] != '"') return false;
    ++i;
    out.clear();
    while (i < s.size() && s[i] != '"') {
        // The character after a backslash is taken as it stands, so an escaped quote does not end
        // the text.
        if (s[i] == '\\' && i + 1 < s.size()) ++i;
        out += s[i++];
    }
    // The text ran out before its closing quote.
    if (i >= s.size()) return false;
    ++i;
    return true;
}

bool OnlyBlanksFrom(const std::string& s, std::size_t i) {
    // Also true when i is at the end of s, where nothing is left to find.
    return s.find_first_not_of(' ', i) == std::string::npos;
}

// One line's slot, for error reports that name the file, the line and the slot.
struct Slot {
    // The members are references, so a Slot must not outlive the strings it was made from;
    // ParseContext makes a new one for each line.
    const std::string& source;
    int line;
    const std::string& name;
    const std::string& value;

    [[noreturn]] void Refuse(const std::string& why) const {
        throw FatalError(source + ": line " + std::to_string(line) + ", " + name + "=" + value +
                         ": " + why);
    }

    std::string Text() const {
        std::size_t i = 0;
        std::string t;
        // Anything but blanks after the closing quote is refused too, so "a" b is no text.
        if (!Unquote(value, i, t) || !OnlyBlanksFrom(value, i))
            Refuse("not a text in double quotes");
        return t;
    }

    float NumberValue() const {
        const char* begin = value.c_str();
        char* end = nullptr;
        const double v = std::strtod(begin, &end);
        // An unmoved end means that no number was found. strtod also accepts "inf" and "nan",
        // which the finite test refuses, and the limit of 3.4e38 keeps the value within the range
        // of a float.
        if (end == begin || !OnlyBlanksFrom(value, static_cast<std::size_t>(end - begin)) ||
            !std::isfinite(v) || std::fabs(v) > 3.4e38)
            Refuse("not a number");
        return static_cast<float>(v);
    }

    // A number from `low` to `high`, whole when `whole`.
    float NumberIn(double low, double high, bool whole, const std::string& range) const {
        const float v = NumberValue();
        const double d = v;
        // Both ends of the range are allowed. A fraction differs from its floor: 2.5 against 2 is
        // refused when whole is set.
        if (d < low || d > high || (whole && d != std::floor(d))) Refuse(range);
        return v;
    }

    // Exact comparison works here because the listed values are small whole numbers, which a float
    // holds exactly.
    float NumberOf(std::initializer_list<double> allowed, const std::string& range) const {
        const float v = NumberValue();
        for (double a : allowed)
            if (static_cast<double>(v) == a) return v;
        // Refuse never returns, so no value is needed after it.
        Refuse(range);
    }
};

std::string Upper(std::string s) {
    // Changes only a to z; other characters, accented letters among them, stay as they are.
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return s;
}

bool EndsWith(const std::string& s, const std::string& tail) {
    // The length is tested first, because the subtraction would wrap round for a text shorter than
    // the tail.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// A name in a context that a program writes to: a plain name in the working directory that is not
// one of the files the suite keeps there for itself. TAV.OUT is allowed only where `mayBeTavOut`.
void CheckOutputName(const Slot& slot, const std::string& name, bool mayBeTavOut) {
    if (name.empty()) return;  // no output file (a fresh context, MULTITAV's placeholders)
    if (!IsPlainFileName(name)) slot.Refuse("must be a plain file name in the working directory");
    // A typed name never has blanks at its ends: " " or "TAV.OUT " would be a file that looks
    // like no name, or like one of the suite's own.
    if (name.front() == ' ' || name.back() == ' ')
        slot.Refuse("must be a plain file name without blanks at its start or end");
    // Names are compared in upper case, so "tav.out" counts as TAV.OUT. An entry added to the
    // lists below has to be in upper case to match.
    const std::string u = Upper(name);
    std::string printer = Upper(Printer::Destination());
    static const char* const kOwn[] = {"CHAIN.CTX", "MULTFILE.TMP", "REQUEST.TMP", "PHASE.DAT",
                                       "LPT1.PRN",  kLockFileName,  "CLIMATE.JNL"};
    bool own = u == printer || (u == "TAV.OUT" && !mayBeTavOut);
    for (const char* f : kOwn) own = own || u == f;
    // Catalogues and data files, and the work files written beside kept files.
    static const char* const kOwnKinds[] = {".NAM", ".PLT", ".SOL", ".CML", ".CMV", ".CTL",
                                            ".CTV", ".CWL", ".CWV", ".NEW", ".TMP"};
    // The ending alone decides: "mine.tmp" is refused whatever stands before the dot.
    for (const char* ext : kOwnKinds) own = own || EndsWith(u, ext);
    if (own) slot.Refuse("is a file the suite keeps for itself");
}
}  // namespace

std::string FormatContext(const ChainContext& c) {
    std::ostringstream o;
    o << "climateKind=" << NumberText(c.climateKind) << "\n";
    o << "criticalPhase=" << NumberText(c.criticalPhase) << "\n";
    o << "climateDataKind=" << Quote(c.climateDataKind) << "\n";
    o << "outputToFile=" << Quote(c.outputToFile) << "\n";
    o << "phaseReturn=" << NumberText(c.phaseReturn) << "\n";
    o << "permanentOutputFile=" << Quote(c.permanentOutputFile) << "\n";
    o << "batchFlag=" << Quote(c.batchFlag) << "\n";
    o << "periodDirectory=" << Quote(c.periodDirectory) << "\n";
    o << "periodLabel=" << Quote(c.periodLabel) << "\n";
    o << "phaseCount=" << NumberText(c.phaseCount) << "\n";
    o << "reportMode=" << Quote(c.reportMode) << "\n";
    o << "reportFile=" << Quote(c.reportFile) << "\n";
    o << "plantDirectory=" << Quote(c.plantDirectory) << "\n";
    o << "daysPerPeriod=" << NumberText(c.daysPerPeriod) << "\n";
    o << "periodHeadings=";
    // The word none stands without quotes, which sets it apart from a list of twelve quoted texts.
    if (!c.hasPeriodHeadings) {
        o << "none";
    } else {
        for (int p = 0; p < 12; ++p) o << (p ? "," : "") << Quote(c.periodHeadings[p]);
    }
    o << "\n";
    return o.str();
}

// Slots may come in any order. One that is absent keeps what a new ChainContext holds, and one
// given twice takes its later value.
ChainContext ParseContext(const std::string& text, const std::string& source) {
    ChainContext c;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    // Leaves the bare file name: "runs/a.ctx" gives "A.CTX". Without a slash, npos + 1 wraps to 0
    // and the whole source is taken.
    const std::string sourceName = Upper(source.substr(source.find_last_of('/') + 1));
    int outputLine = 0;  // the line of permanentOutputFile, and its value as written
    std::string outputValue;
    while (std::getline(in, line)) {
        ++lineNo;
        // getline leaves the CR of a CR LF line end, which would otherwise count as part of the
        // value.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        // The first "=" divides the line, so a value may itself contain more of them.
        auto eq = line.find('=');
        if (eq == std::string::npos)
            throw FatalError(source + ": line " + std::to_string(lineNo) + " is not name=value");
        const std::string name = line.substr(0, eq);
        const std::string value = line.substr(eq + 1);
        const Slot slot{source, lineNo, name, value};
        const std::string kinds = "must be a climate kind, 1 to 6 (0: none chosen yet)";
        auto output = [&](bool mayBeTavOut) {
            std::string t = slot.Text();
            CheckOutputName(slot, t, mayBeTavOut);
            // Keeps a program from writing over the context it was started from. Only the bare
            // names are compared, whatever directory the source is in.
            if (!t.empty() && Upper(t) == sourceName) slot.Refuse("is the context file itself");
            return t;
        };
        if (name == "climateKind")
            c.climateKind = slot.NumberIn(0, 6, true, kinds);
        else if (name == "criticalPhase")
            c.criticalPhase = slot.NumberIn(0, 6, true, "must be a phase number, 0 to 6");
        else if (name == "climateDataKind")
            c.climateDataKind = slot.Text();
        else if (name == "outputToFile")
            c.outputToFile = slot.Text();
        else if (name == "phaseReturn")
            c.phaseReturn = slot.NumberOf({0, 1, 999}, "must be 0, 1 or 999");
        else if (name == "permanentOutputFile") {
            // TAV.OUT is refused here but allowed for reportFile below.
            c.permanentOutputFile = output(false);
            // Kept for the check after the loop, which can then still name this line.
            outputLine = lineNo;
            outputValue = value;
        } else if (name == "batchFlag")
            c.batchFlag = slot.Text();
        else if (name == "periodDirectory")
            c.periodDirectory = slot.Text();
        else if (name == "periodLabel")
            c.periodLabel = slot.Text();
        else if (name == "phaseCount")
            c.phaseCount =
                slot.NumberIn(0, 6, false, "a phase sequence has 1 to 6 phases (0: none)");
        else if (name == "reportMode")
            c.reportMode = slot.Text();
        else if (name == "reportFile")
            c.reportFile = output(true);
        else if (name == "plantDirectory")
            c.plantDirectory = slot.Text();
        else if (name == "daysPerPeriod")
            c.daysPerPeriod =
                slot.NumberOf({0, 7, 10, 30, 9999}, "must be 30, 10 or 7 (0 or 9999: none yet)");
        else if (name == "periodHeadings") {
            if (value == "none") {
                c.hasPeriodHeadings = false;
            } else {
                c.NewPeriodHeadings();
                std::size_t i = 0;
                std::string t;
                for (int p = 0; p < 12; ++p) {
                    // Blanks before a comma are skipped here, those after it by Unquote, so "Jan"
                    // , "Feb" is read as well.
                    if (p > 0) {
                        while (i < value.size() && value[i] == ' ') ++i;
                        if (i >= value.size() || value[i] != ',')
                            slot.Refuse("must be none or twelve texts in double quotes");
                        ++i;
                    }
                    if (!Unquote(value, i, t))
                        slot.Refuse("must be none or twelve texts in double quotes");
                    c.periodHeadings[static_cast<std::size_t>(p)] = t;
                }
                // A thirteenth text leaves its comma unread and is refused here.
                if (!OnlyBlanksFrom(value, i))
                    slot.Refuse("must be none or twelve texts in double quotes");
            }
        } else {
            // An unknown name is an error, so a misspelt slot is not silently passed over.
            throw FatalError(source + ": line " + std::to_string(lineNo) + " names no slot (" +
                             name + ")");
        }
    }
    // A batch to a file writes the batch output file: an empty name there is no placeholder.
    if (c.batchFlag == "Y" && c.outputToFile == "y" && c.permanentOutputFile.empty()) {
        const std::string why =
            "names no batch output file, but the batch writes to a file (batchFlag=\"Y\", "
            "outputToFile=\"y\")";
        const std::string slotName = "permanentOutputFile";
        // With the slot in the file its line can be named; a file without the slot gets a message
        // that names only the file.
        if (outputLine > 0) Slot{source, outputLine, slotName, outputValue}.Refuse(why);
        throw FatalError(source + ": permanentOutputFile " + why);
    }
    return c;
}

ChainContext LoadContextFile(const std::string& path) {
    std::string text;
    // Each line gets its line end back, so that the numbers ParseContext counts are those of the
    // file.
    for (const std::string& l : ReadAllLines(path)) text += l + "\n";
    return ParseContext(text, path);
}

void SaveContextFile(const std::string& path, const ChainContext& c) {
    // The slots are not checked on saving; a value out of range is refused only when the file is
    // loaded.
    WriteFileAtomically(path, FormatContext(c));
}

}  // namespace tav
