// The identification texts of a climate file (the site name and the fifteen lines' free texts):
// how long each may be and which characters it may not hold. CLIMATE checks every typed text with
// these rules, and any other way of making a climate file checks its texts the same way.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tav {

// The texts a climate file carries, in the order CLIMATE asks for them.
enum class SiteText {
    SiteName,
    Longitude,
    Country,
    StationNumber,
    Elevation,
    YearsOfData,
    Author,
    Date,
    Provider,
    PrintedSources,
    SpecialReasons,
    Remarks,  // each of remarks 1 to 3
};

// The longest site name that every place showing it shows on one line with a blank after it: the
// file listings of TAV, MULTITAV and PHASETAV print the catalogue description (a blank and the
// site name) from column 12 and the file name at column 60; the report's climate line prints the
// site name from column 25 and "Data-file:" at column 80.
inline constexpr std::size_t kSiteNameMax = 46;
// The remark prompts announce 50 characters.
inline constexpr std::size_t kRemarksMax = 50;

// The most characters the text may hold; 0 when its length is not limited.
std::size_t SiteTextLimit(SiteText text);

// True when the text may not hold the character: control characters (a line break would split the
// file's line, other codes would reach the screens of TAV's listings) in every text, and commas in
// the remarks (their prompts ask for none).
bool SiteTextRefuses(SiteText text, char c);

// Why the text cannot be stored, as CLIMATE tells the user ("Site name too long (46 chars max.)"),
// or empty when it can. An empty text is always allowed.
std::string SiteTextProblem(SiteText text, std::string_view value);

}  // namespace tav
