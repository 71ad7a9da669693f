#include "tav/render/html/factor_labels.h"

#include <string_view>

#include "tav/render/html/html_text.h"

namespace tav::html {

std::string FactorName(int f) {
    const std::string_view text = FactorCatalogueText(f);
    // "FactNN." is the first seven characters of every catalogue text.
    return text.size() > 7 ? std::string(Trim(text.substr(7))) : std::string(text);
}

}  // namespace tav::html
