#include <string>

#include "tav/render/json/json_writer.h"
#include "tav/render/json/result_json.h"
#include "tav/render/json/result_members.h"

namespace tav::json {

// Made once: every object of a batch carries the same text.
template <>
void factorTable(Writer& w) {
    static const std::string text = [] {
        std::string out;
        Writer f(out);
        writeFactorTable(f);
        return out;
    }();
    w.raw(text);
}

void appendResult(std::string& out, const PredictionResult& result, long long run) {
    Writer w(out);
    writeResult(w, result, run);
}

void appendError(std::string& out, const PredictionFiles& files, std::string_view message,
                 long long run) {
    Writer w(out);
    writeError(w, files, message, run);
}

}  // namespace tav::json
