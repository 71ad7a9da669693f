/*
 * Ties each column of a climate table to its name and, for the text columns, to the string of the
 * build that holds it. One switch serves both the const and the mutable accessor. The switch, the
 * SiteText array and the names in kTableColumns are linked by position alone, so a change of order
 * in one must be made in all three.
 */
#include "climate/table_columns.h"

#include <stdexcept>

namespace tav {

int TableColumnIndex(const std::string& name) {
    for (int c = 0; c < kTableColumnCount; ++c)
        if (name == kTableColumns[c]) return c;
    return -1;
}

bool RequiredColumn(int column) {
    return column < kFirstTextColumn && column != ItemColumn(kDayLengthItem);
}

namespace {

// Build is deduced as const or not, so auto& gives a reference of the same constness into the
// build itself, and no copy is made.
template <typename Build>
auto& TextOf(Build& b, int column) {
    auto& id = b.identification;
    switch (column - kFirstTextColumn) {
        case 0:
            return b.siteName;
        case 1:
            return id.country;
        case 2:
            return id.longitude;
        case 3:
            return id.stationNumber;
        case 4:
            return id.elevation;
        case 5:
            return id.yearsOfData;
        case 6:
            return id.author;
        case 7:
            return id.date;
        case 8:
            return id.provider;
        case 9:
            return id.printedSources;
        case 10:
            return id.specialReasons;
        case 11:
        case 12:
        case 13:
            // The three remarks share one array: column 27 gives 27 - 15 - 11 = 1, the second
            // remark.
            return id.remarks[static_cast<std::size_t>(column - kFirstTextColumn - 11)];
        default:
            throw std::out_of_range("not a text column of a climate table");
    }
}

}  // namespace

SiteText SiteTextOfColumn(int column) {
    static constexpr std::array<SiteText, kTextColumns> kTexts = {
        SiteText::SiteName,       SiteText::Country,        SiteText::Longitude,
        SiteText::StationNumber,  SiteText::Elevation,      SiteText::YearsOfData,
        SiteText::Author,         SiteText::Date,           SiteText::Provider,
        SiteText::PrintedSources, SiteText::SpecialReasons, SiteText::Remarks,
        SiteText::Remarks,        SiteText::Remarks};
    // A column before the texts wraps to a huge index, so at() throws for it as for one past the
    // end.
    return kTexts.at(static_cast<std::size_t>(column - kFirstTextColumn));
}

std::string& TextOfColumn(ClimateBuild& build, int column) {
    return TextOf(build, column);
}

const std::string& TextOfColumn(const ClimateBuild& build, int column) {
    return TextOf(build, column);
}

}  // namespace tav
