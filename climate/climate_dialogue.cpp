#include "climate/climate_dialogue.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "climate/climate_store.h"
#include "climate/data_entry.h"
#include "climate/site_texts.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/number_format.h"
#include "formats/climate_file.h"
#include "formats/day_length.h"

namespace tav {

namespace {

constexpr double kNoticePause = 2;

// The main menu's answer: 1 create a file, 2 back to the main menu, 3 and 4 end the program.
int mainMenu(Console& screen) {
    for (;;) {
        screen.clear();
        screen.locate(8, 20);
        screen.print("The current options are:");
        screen.locate(10, 24);
        screen.print("1. Create a climate file ");
        screen.locate(12, 24);
        screen.print("2. Exit to Main Menu ");
        screen.locate(14, 24);
        screen.print("3. Exit to the command line ");
        screen.locate(16, 24);
        screen.print("4. Exit to DOS ");
        screen.locate(18, 20);
        const int x = menuNumber(screen.inputNumber("Enter a number:    "));
        if (x >= 1 && x <= 4) return x;
    }
}

void chooseKind(Console& screen, ClimateBuild& b) {
    int kind = 0;
    do {
        screen.clear();
        screen.locate(6, 12);
        screen.print("Type of climate file to make:");
        const struct {
            int row;
            const char* text;
        } lines[] = {{8, "1. Monthly - actual"},  {9, "2.   '     - average"},
                     {11, "3. Tendays - actual"}, {12, "4.   '     - average"},
                     {14, "5. Weekly  - actual"}, {15, "6.   '     - average"}};
        for (const auto& l : lines) {
            screen.locate(l.row, 16);
            screen.print(l.text);
        }
        screen.locate(17, 16);
        kind = menuNumber(screen.inputNumber("Enter no.:  "));
    } while (climateKindInfo(kind) == nullptr);
    b.kind = climateKindInfo(kind);
    b.faoSource = false;
}

void chooseStartingPeriod(Console& screen, ClimateBuild& b) {
    if (b.kind->kind == 2) {
        screen.clear();
        b.startPeriod = 1;
        return;
    }
    const char* question =
        b.kind->periodsPerYear == 12
            ? "  What is the number of the month (1-12) your data-set starts at?"
        : b.kind->periodsPerYear == 36
            ? "  What is the no. of the 10-day period (1-36) your data-set starts at?"
            : "  What is the no. of week of the year (1-52) your data-set starts at?";
    for (;;) {
        screen.clear();
        screen.locateRow(10);
        screen.print(question).endLine();
        screen.endLine();
        const int s = menuNumber(screen.inputNumber("  Enter no.:  "));
        if (s < 1 || s > b.kind->periodsPerYear) {
            screen.beep();
            screen.endLine();
            screen.tab(10).print("Number exceeds limits!").endLine();
            screen.pause(kNoticePause);
            continue;
        }
        screen.locate(15, 3);
        screen.print("You have entered ").integer(s).endLine();
        int answer = -1;
        do {
            screen.endLine();
            answer = menuNumber(screen.inputNumber("  Is that no. correct (1,0) ?   "));
        } while (answer < 0 || answer > 1);
        if (answer == 1) {
            b.startPeriod = s;
            return;
        }
    }
}

void chooseDataSource(Console& screen, ClimateBuild& b) {
    int source = 0;
    do {
        screen.clear();
        screen.locate(10, 12);
        screen.print("Source of average monthly data:");
        screen.locate(12, 16);
        screen.print("1. FAO data-set");
        screen.locate(14, 16);
        screen.print("2. Another source");
        screen.locate(16, 12);
        source = menuNumber(screen.inputNumber("Enter no.:   "));
    } while (source < 1 || source > 2);
    b.faoSource = source == 1;
}

// Reads a text for the field until it is one the field allows; a refused text is told why on the
// next row and asked for again below it.
std::string inputSiteText(Console& screen, SiteText field, const std::string& prompt) {
    for (;;) {
        std::string text = screen.inputText(prompt);
        const std::string problem = siteTextProblem(field, text);
        if (problem.empty()) return text;
        screen.print("      " + problem).endLine();
    }
}

void askSiteName(Console& screen, ClimateBuild& b) {
    for (;;) {
        screen.clear();
        screen.locateRow(10);
        b.siteName =
            inputSiteText(screen, SiteText::SiteName,
                          "      Please enter the climate site-name you want to use:      ");
        screen.endLine();
        screen.endLine();
        screen.endLine();
        screen.print("      You have entered " + b.siteName).endLine();
        screen.endLine();
        if (menuNumber(screen.inputNumber("      Is that correct (1,0)?      ")) == 1) break;
    }
    screen.endLine();
    screen.endLine();
}

// True when anything (a file, a directory) already goes by the name.
bool nameInUse(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

void askFileName(Console& screen, ClimateBuild& b) {
    screen.clear();
    screen.locateRow(10);
    for (;;) {
        screen.endLine();
        const std::string name =
            screen.inputText("      Enter the filename without extension (max. = 8 chars):    ");
        screen.endLine();
        screen.endLine();
        if (name.size() > 8) {
            screen.print("Filename too long").endLine();
            continue;
        }
        // The name becomes part of a path: it must name a file in the kind's directory.
        if (name.empty() || !isPlainFileName(name)) {
            screen.print("Filename not allowed (empty, or with a path)").endLine();
            continue;
        }
        screen.endLine();
        screen.endLine();
        screen.print("      You have entered " + name).endLine();
        screen.endLine();
        if (menuNumber(screen.inputNumber("      Is that correct (1,0)?      ")) != 1) {
            screen.clear();
            screen.locateRow(10);
            continue;
        }
        b.storedName = upperCase(name) + b.kind->extension;
        screen.endLine();
        screen.print("      Now checking that the full filename is not already in use ").endLine();
        screen.endLine();
        if (nameInUse(climateFilePath(b))) {
            screen.print("      Your chosen full filename is already in use").endLine();
            screen.endLine();
            screen.print("      Please RE-ENTER").endLine();
            continue;
        }
        screen.print("      Full filename is OK").endLine();
        screen.pause(kNoticePause);
        return;
    }
}

void askLatitude(Console& screen, ClimateBuild& b) {
    for (;;) {
        screen.clear();
        screen.locate(4, 6);
        screen.print("What is the latitude of the site (to nearest whole degree)?");
        screen.locate(6, 6);
        screen.print("Examples:     43 (equals 43 N)          -43 (equals 43 S)");
        screen.locate(8, 6);
        screen.print("   (  The maximum range permitted here is:  60 to -60  )");
        screen.locate(11, 6);
        const int latitude = menuNumber(screen.inputNumber("Enter latitude now:      "));
        if (latitude < -60 || latitude > 60) continue;
        setLatitude(b, latitude);
        int answer = -1;
        for (;;) {
            screen.locate(14, 6);
            screen.print("You have entered")
                .integer(std::abs(latitude))
                .print("degrees " + b.hemisphere)
                .endLine();
            screen.locate(16, 6);
            answer = menuNumber(screen.inputNumber("Is that correct (1,0) ?   "));
            if (answer == 0 || answer == 1) break;
            const int lastUsed = screen.row() - 1;
            screen.locate(16, 6);
            screen.print(std::string(78, ' ')).endLine();
            for (int r = 17; r <= lastUsed; ++r) screen.blankRow(r);
        }
        if (answer == 0) continue;
        screen.locate(16, 6);
        screen.print("Daylengths are now being worked out and stored");
        screen.pause(kNoticePause);
        b.dayLengths = DayLengths(*b.kind, b.startPeriod, b.latitude);
        return;
    }
}

void askIdentification(Console& screen, ClimateBuild& b) {
    ClimateIdentification& id = b.identification;
    screen.clear();
    screen.locate(4, 1);
    screen.print("     Please enter identifying information:").endLine();
    screen.endLine();
    screen.endLine();
    const struct {
        const char* prompt;
        SiteText field;
        std::string* text;
    } questions[] = {
        {"     Longitude (deg.E/W):  ", SiteText::Longitude, &id.longitude},
        {"     Name of country :  ", SiteText::Country, &id.country},
        {"     Station no.:  ", SiteText::StationNumber, &id.stationNumber},
        {"     Elevation (m):  ", SiteText::Elevation, &id.elevation},
        {"     For averages, no. of years of data:  ", SiteText::YearsOfData, &id.yearsOfData},
        {"     Please enter your name:  ", SiteText::Author, &id.author},
        {"     Date:  ", SiteText::Date, &id.date},
        {"     Provider's name:  ", SiteText::Provider, &id.provider},
        {"     Printed source(s) of data:  ", SiteText::PrintedSources, &id.printedSources},
        {"     Special reasons for interest:  ", SiteText::SpecialReasons, &id.specialReasons},
        {"     Remarks 1 (50 chars, no commas):  ", SiteText::Remarks, &id.remarks[0]},
        {"     Remarks 2 (50 chars, no commas):  ", SiteText::Remarks, &id.remarks[1]},
        {"     Remarks 3 (50 chars, no commas):  ", SiteText::Remarks, &id.remarks[2]},
    };
    bool first = true;
    for (const auto& q : questions) {
        if (!first) screen.endLine();
        first = false;
        *q.text = inputSiteText(screen, q.field, q.prompt);
    }
}

// The file and its catalogue line are stored together before the notice says so; a store that
// fails keeps the answers of this build (from the main menu's choice on) in a recovery file.
void storeFile(Console& screen, ClimateState& state, std::size_t firstAnswer) {
    try {
        StoreClimateFile(state);
    } catch (const FatalError& e) {
        const std::vector<std::string>& all = screen.answers();
        std::vector<std::string> answers(
            all.begin() + static_cast<std::ptrdiff_t>(std::min(firstAnswer, all.size())),
            all.end());
        answers.push_back("4");  // the main menu's exit ends the replay
        std::string saved;
        try {
            saved = SaveRecoveryFile(state.build, answers);
        } catch (const FatalError&) {
        }
        throw FatalError(std::string(e.what()) +
                         (saved.empty() ? "; the typed answers could not be saved"
                                        : "; the typed answers are saved in " + saved +
                                              " (climate < " + saved + " types them in again)"));
    }
    screen.endLine();
    screen.endLine();
    screen.print("     Your climate file has now been stored").endLine();
    screen.endLine();
    screen.pause(kNoticePause);
    screen.clear();
    screen.locateRow(10);
}

}  // namespace

void setLatitude(ClimateBuild& b, int latitude) {
    b.latitude = latitude;
    const bool south = latitude < 0;
    b.hemisphere = south ? "South" : "North";
    b.hemisphereLetter = south ? "S" : "N";
    b.latitudeText = intText(std::abs(latitude)) + " " + b.hemisphereLetter;
}

void BuildClimateFile(Console& screen, ClimateState& state) {
    // The main menu's choice that started this build is the first answer kept for a recovery.
    const std::size_t firstAnswer = screen.answers().empty() ? 0 : screen.answers().size() - 1;
    state.build = ClimateBuild();
    ClimateBuild& b = state.build;
    chooseKind(screen, b);
    chooseStartingPeriod(screen, b);
    if (b.kind->kind == 2) chooseDataSource(screen, b);
    askSiteName(screen, b);
    askFileName(screen, b);
    askLatitude(screen, b);
    b.periodLabels = PeriodLabels(*b.kind, b.startPeriod);
    CheckClimateStoreWritable(*b.kind);  // before the first value is asked
    EnterClimateData(screen, state);
    askIdentification(screen, b);
    storeFile(screen, state, firstAnswer);
}

// A climate file left without its catalogue line by a store that was stopped is named in plain
// words, with the choice to enter it in its catalogue.
void offerUncataloguedFile(Console& screen) {
    // An import stopped among its renames is finished without a word: its files were complete.
    try {
        FinishStoppedImport();
    } catch (const FatalError&) {
        // The note stays; the next climate import reports why it cannot be finished.
    }
    const std::optional<UncataloguedFile> f = FindUncataloguedClimateFile();
    if (!f) return;
    screen.clear();
    screen.locate(8, 1);
    screen.print("      The climate file " + f->path).endLine();
    screen.print("      was stored by a run that stopped before it was entered").endLine();
    screen.print("      in its catalogue " + f->catalogue + ".").endLine();
    screen.endLine();
    for (;;) {
        const int x =
            menuNumber(screen.inputNumber("      Enter it in the catalogue now (1,0)?      "));
        if (x == 0 || x == 1) {
            SettleUncataloguedClimateFile(*f, x == 1);
            return;
        }
    }
}

void RunClimate(Console& screen, ChainContext& context) {
    ClimateState state;
    screen.clear();
    screen.locate(10, 13);
    screen.print("This is CLIMATE for making a climate data-set");
    screen.locate(13, 4);
    screen.print("(WHOLE NUMBERS are preferred. Decimal precision is rarely justified.)");
    screen.pause(kNoticePause);
    LoadItemLabels(state);
    offerUncataloguedFile(screen);
    for (;;) {
        switch (mainMenu(screen)) {
            case 1:
                BuildClimateFile(screen, state);
                break;
            case 2:
                screen.clear();
                context = ChainContext();
                throw ChainTo{"TORVADEX", true};
            case 3:
                // Nothing stays resident after the program: a plain exit.
                screen.clear();
                throw ProgramExit{0};
            default:
                throw ProgramExit{0};
        }
    }
}

}  // namespace tav
