/*
 * Decides whether an identification text can be stored and words the reason when it cannot,
 * testing the length first and then each character.
 */
#include "climate/site_texts.h"

namespace tav {

namespace {

const char* FieldName(SiteText text) {
    switch (text) {
        case SiteText::SiteName:
            return "Site name";
        case SiteText::Remarks:
            return "Remarks";
        default:
            return "Text";
    }
}

}  // namespace

std::size_t SiteTextLimit(SiteText text) {
    switch (text) {
        case SiteText::SiteName:
            return kSiteNameMax;
        case SiteText::Remarks:
            return kRemarksMax;
        default:
            return 0;
    }
}

bool SiteTextRefuses(SiteText text, char c) {
    const auto code = static_cast<unsigned char>(c);
    // Compared as unsigned, bytes from 0x80 up pass; as negative chars they would fall below 0x20
    // and be refused.
    if (code < 0x20 || code == 0x7f) return true;
    return text == SiteText::Remarks && c == ',';
}

std::string SiteTextProblem(SiteText text, std::string_view value) {
    const std::string name = FieldName(text);
    const std::size_t limit = SiteTextLimit(text);
    if (limit > 0 && value.size() > limit)
        return name + " too long (" + std::to_string(limit) + " chars max.)";
    // A comma is only noted, so that a control character later in the text is the one reported, as
    // in "a,b" followed by a tab.
    bool comma = false;
    for (const char c : value) {
        if (!SiteTextRefuses(text, c)) continue;
        if (c != ',') return name + " may not hold control characters";
        comma = true;
    }
    if (comma) return name + " may not hold commas";
    return {};
}

}  // namespace tav
