/*
 * Checks the rules for the texts that describe a climate site: how long each may be and which
 * characters it may not hold. SiteTextProblem gives the message to show, or an empty string when
 * the text may be stored, while SiteTextLimit and SiteTextRefuses answer for the single rules. The
 * first test runs a table of texts through the message; the second asks for the limits and refused
 * characters directly.
 */
#include <gtest/gtest.h>

#include <string>

#include "climate/site_texts.h"

namespace tav {
namespace {

TEST(ClimateSiteTexts, LimitsAndRefusedCharactersByField) {
    // Each limit is tried on both sides, so 46 characters pass and 47 fail. A text that breaks two
    // rules fixes which message wins: "a,b" with a line feed reports the control character, not
    // the comma. DEL (0x7f) counts as a control character.
    const struct {
        SiteText field;
        std::string text;
        std::string problem;  // empty: the text may be stored
    } cases[] = {
        {SiteText::SiteName, "", ""},
        {SiteText::SiteName, std::string(46, 'x'), ""},
        {SiteText::SiteName, std::string(47, 'x'), "Site name too long (46 chars max.)"},
        {SiteText::SiteName, "Niamey (airport), Niger", ""},  // commas are fine in a site name
        {SiteText::SiteName, "Oxford\tUK", "Site name may not hold control characters"},
        {SiteText::SiteName, "North\x1b[2J", "Site name may not hold control characters"},
        {SiteText::Remarks, std::string(50, 'r'), ""},
        {SiteText::Remarks, std::string(51, 'r'), "Remarks too long (50 chars max.)"},
        {SiteText::Remarks, "wet, cold", "Remarks may not hold commas"},
        {SiteText::Remarks, "cr\r", "Remarks may not hold control characters"},
        {SiteText::Remarks, "a,b\n", "Remarks may not hold control characters"},
        {SiteText::Remarks,
         "Dry; hot: 40 \xc2\xb0"
         "C",
         ""},  // other punctuation and UTF-8 stay
        {SiteText::SpecialReasons, std::string(200, 's') + ", long", ""},
        {SiteText::Country, "Line\nbreak", "Text may not hold control characters"},
        {SiteText::Longitude, "147\x7f", "Text may not hold control characters"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SiteTextProblem(c.field, c.text), c.problem);
    }
}

TEST(ClimateSiteTexts, OnlySiteNameAndRemarksHaveLimitsAndOnlyRemarksRefuseCommas) {
    for (SiteText f : {SiteText::Longitude, SiteText::Country, SiteText::StationNumber,
                       SiteText::Elevation, SiteText::YearsOfData, SiteText::Author, SiteText::Date,
                       SiteText::Provider, SiteText::PrintedSources, SiteText::SpecialReasons}) {
        // A limit of 0 means no limit: the 206 characters of SpecialReasons above pass.
        EXPECT_EQ(SiteTextLimit(f), 0u);
        EXPECT_FALSE(SiteTextRefuses(f, ','));
        EXPECT_TRUE(SiteTextRefuses(f, '\r'));
    }
    EXPECT_EQ(SiteTextLimit(SiteText::SiteName), kSiteNameMax);
    EXPECT_EQ(SiteTextLimit(SiteText::Remarks), kRemarksMax);
    EXPECT_TRUE(SiteTextRefuses(SiteText::Remarks, ','));
    EXPECT_FALSE(SiteTextRefuses(SiteText::SiteName, ','));
}

}  // namespace
}  // namespace tav
