/*
 * Runs the shared member templates with a Writer over the caller's string, so each object is added
 * after what the string already holds.
 */
#include <string>

#include "tav/render/json/json_writer.h"
#include "tav/render/json/result_json.h"
#include "tav/render/json/result_members.h"

namespace tav::json {

// Made once: every object of a batch carries the same text.
template <>
void FactorTable(Writer& w) {
    // Built on the first call, once even with several threads; Raw then counts the whole array as
    // one value for commas.
    static const std::string text = [] {
        std::string out;
        Writer f(out);
        WriteFactorTable(f);
        return out;
    }();
    w.Raw(text);
}

void AppendResult(std::string& out, const PredictionResult& result, long long run) {
    Writer w(out);
    WriteResult(w, result, run);
}

void AppendError(std::string& out, const PredictionFiles& files, std::string_view message,
                 long long run) {
    Writer w(out);
    WriteError(w, files, message, run);
}

}  // namespace tav::json
