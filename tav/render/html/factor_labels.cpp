#include "tav/render/html/factor_labels.h"

#include <array>
#include <string_view>

#include "tav/render/html/html_text.h"

namespace tav::html {

namespace {

constexpr std::array<const char*, 24> kTexts = {"Fact 1. Aeration (class)",
                                                "Fact 2. Base sat'n (% CEC)",
                                                "Fact 3. CEC (meq/100g)",
                                                "Fact 4. Depth (% NLD)",
                                                "Fact 5. Nitrogen (%)",
                                                "Fact 6. pH",
                                                "Fact 7. Phosphorus (avail. P)",
                                                "Fact 8. Potassium (meq/100g)",
                                                "Fact 9. Salinity (mS/cm)",
                                                "Fact10. Slope (deg.)",
                                                "Fact11. Texture (class)",
                                                "Fact12. Dayl.plnt clock",
                                                "Fact13. Dayl.mngmt.view",
                                                "Fact14. Solar radiation",
                                                "Fact15. Brief cold",
                                                "Fact16. Extended cold",
                                                "Fact17. Heat damage",
                                                "Fact18. Thermal units",
                                                "Fact19. Water avail.",
                                                "Fact20. Seas. w'logging",
                                                "Fact21. Flooding",
                                                "Fact22. Wind damage",
                                                "Fact23. Quality",
                                                "Fact24. Devel. units"};

}  // namespace

const char* FactorCatalogueText(int f) {
    if (f < 1 || f > 24) return "";
    return kTexts[static_cast<std::size_t>(f - 1)];
}

std::string FactorName(int f) {
    const std::string_view text = FactorCatalogueText(f);
    // "FactNN." is the first seven characters of every catalogue text.
    return text.size() > 7 ? std::string(Trim(text.substr(7))) : std::string(text);
}

}  // namespace tav::html
