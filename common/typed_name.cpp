/*
 * Trims what the user typed, then tests the result; TypedNameProblem returns the message of the
 * first test that fails.
 */
#include "common/typed_name.h"

#include "common/files.h"

namespace tav {

std::string WithoutBlanksAround(std::string_view typed) {
    const std::size_t first = typed.find_first_not_of(' ');
    // Blanks alone give an empty string, which TypedNameProblem answers with "Please type a name."
    if (first == std::string_view::npos) return {};
    const std::size_t last = typed.find_last_not_of(' ');
    return std::string(typed.substr(first, last - first + 1));
}

std::string TypedNameProblem(std::string_view name, std::size_t maxLength) {
    if (name.empty()) return "Please type a name.";
    if (name.size() > maxLength)
        return "That name is longer than " + std::to_string(maxLength) + " characters.";
    if (!IsPlainFileName(std::string(name)))
        return "A plain name please: no path, no \".\" or \"..\", no control characters.";
    return {};
}

}  // namespace tav
