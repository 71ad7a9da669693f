/*
 * Turns a RunSummary into bytes and back. AppendRecord writes a tag and then the members as
 * length-prefixed fields in a fixed order; ReadRecord walks the same order through a Reader that
 * keeps the position. The fields carry no names, so the two functions must change together.
 * Records can stand end to end, since each field says where it stops.
 */
#include "tav/render/html/batch_record.h"

#include <bit>
#include <charconv>
#include <cstdint>

namespace tav::html {

namespace {

// Each field is its length in decimal, a colon and its bytes; numbers are fields of their text,
// singles their bit pattern (so every value, NaN included, comes back as it was).
void Field(std::string& out, std::string_view text) {
    // "Maize" becomes "5:Maize". The text may itself hold colons or digits, because the reader
    // takes it by length and does not search in it.
    out += std::to_string(text.size());
    out += ':';
    out += text;
}

void Number(std::string& out, long long x) {
    Field(out, std::to_string(x));
}

// 1.0 has the bits 1065353216 and is written as "10:1065353216".
void Single(std::string& out, float x) {
    Number(out, std::bit_cast<std::uint32_t>(x));
}

// Holds a view, so the bytes must outlive it. The position moves past whole fields only.
class Reader {
  public:
    Reader(std::string_view bytes, std::size_t at) : bytes_(bytes), at_(at) {}

    bool ReadField(std::string& out) {
        const std::size_t colon = bytes_.find(':', at_);
        if (colon == std::string_view::npos || colon == at_) return false;
        std::size_t n = 0;
        // The digits must reach exactly to the colon: "5x:" and a length too large for size_t are
        // both refused.
        const auto r = std::from_chars(bytes_.data() + at_, bytes_.data() + colon, n);
        if (r.ec != std::errc() || r.ptr != bytes_.data() + colon) return false;
        // Compared by subtraction, since adding a huge n to the position could wrap round and
        // pass.
        if (n > bytes_.size() - colon - 1) return false;
        out.assign(bytes_.substr(colon + 1, n));
        at_ = colon + 1 + n;
        return true;
    }
    template <typename T>
    bool ReadNumber(T& out) {
        std::string text;
        if (!ReadField(text)) return false;
        long long x = 0;
        const auto r = std::from_chars(text.data(), text.data() + text.size(), x);
        if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return false;
        out = static_cast<T>(x);
        return true;
    }
    bool ReadSingle(float& out) {
        std::uint32_t bits = 0;
        if (!ReadNumber(bits)) return false;
        out = std::bit_cast<float>(bits);
        return true;
    }
    std::size_t At() const { return at_; }

  private:
    std::string_view bytes_;
    std::size_t at_;
};

constexpr std::string_view kTag = "run";

}  // namespace

void AppendRecord(std::string& out, const RunSummary& run) {
    Field(out, kTag);
    Number(out, run.number);
    Field(out, run.plant);
    Field(out, run.soil);
    Field(out, run.climate);
    Field(out, run.error);
    Number(out, static_cast<int>(run.end));
    Number(out, run.perennial ? 1 : 0);
    Number(out, run.climateKind);
    for (float x : run.lgs) Single(out, x);
    for (int16_t x : run.ovlr) Number(out, x);
    for (const std::string& label : run.labels) Field(out, label);
    Number(out, run.best.start);
    Number(out, run.best.ovlr);
    Single(out, run.best.lgs);
    Field(out, run.section);
}

// Fills a local summary and hands it over at the end, so a failed read leaves both run and at as
// they were.
bool ReadRecord(std::string_view bytes, std::size_t& at, RunSummary& run) {
    Reader in(bytes, at);
    RunSummary r;
    std::string tag;
    int end = 0, perennial = 0;
    bool ok = in.ReadField(tag) && tag == kTag && in.ReadNumber(r.number) &&
              in.ReadField(r.plant) && in.ReadField(r.soil) && in.ReadField(r.climate) &&
              in.ReadField(r.error) && in.ReadNumber(end) && in.ReadNumber(perennial) &&
              in.ReadNumber(r.climateKind);
    // Once ok is false the && skips the remaining reads, so nothing is parsed from a wrong
    // position.
    for (float& x : r.lgs) ok = ok && in.ReadSingle(x);
    for (int16_t& x : r.ovlr) ok = ok && in.ReadNumber(x);
    for (std::string& label : r.labels) ok = ok && in.ReadField(label);
    ok = ok && in.ReadNumber(r.best.start) && in.ReadNumber(r.best.ovlr) &&
         in.ReadSingle(r.best.lgs) && in.ReadField(r.section);
    // Checked before the cast to RunEnd. A value above QualityTooHard is refused, so an enumerator
    // placed after it needs a new bound here.
    if (!ok || end < 0 || end > static_cast<int>(RunEnd::QualityTooHard)) return false;
    r.end = static_cast<RunEnd>(end);
    r.perennial = perennial != 0;
    run = std::move(r);
    at = in.At();
    return true;
}

}  // namespace tav::html
