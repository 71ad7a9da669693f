/*
 * Leads the user through building one climate file on a text screen. Each step writes its answer
 * into state.build and later steps read it: the kind sets the range of starting periods and the
 * file's extension, and kind, period and latitude together give the day lengths. The calls in
 * BuildClimateFile therefore depend on their order. StoreFile comes last and, when storing fails,
 * saves the typed answers so that they can be replayed. RunClimate loops over the main menu and is
 * left by an exception.
 */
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

// Shared by the notices that need time to be read before the dialogue moves on.
constexpr double kNoticePause = 2;

// The main menu's answer: 1 create a file, 2 back to the main menu, 3 and 4 end the program.
int MainMenu(Console& screen) {
    for (;;) {
        screen.Clear();
        screen.Locate(8, 20);
        screen.Print("The current options are:");
        screen.Locate(10, 24);
        screen.Print("1. Create a climate file ");
        screen.Locate(12, 24);
        screen.Print("2. Exit to Main Menu ");
        screen.Locate(14, 24);
        screen.Print("3. Exit to the command line ");
        screen.Locate(16, 24);
        screen.Print("4. Exit to DOS ");
        screen.Locate(18, 20);
        const int x = MenuNumber(screen.InputNumber("Enter a number:    "));
        // Any other number falls through to the loop and redraws the menu without a message, so
        // RunClimate's switch sees only 1 to 4.
        if (x >= 1 && x <= 4) return x;
    }
}

// Has to run before the other steps, because they read b.kind without testing it for null.
void ChooseKind(Console& screen, ClimateBuild& b) {
    int kind = 0;
    do {
        screen.Clear();
        screen.Locate(6, 12);
        screen.Print("Type of climate file to make:");
        const struct {
            int row;
            const char* text;
        } lines[] = {{8, "1. Monthly - actual"},  {9, "2.   '     - average"},
                     {11, "3. Tendays - actual"}, {12, "4.   '     - average"},
                     {14, "5. Weekly  - actual"}, {15, "6.   '     - average"}};
        for (const auto& l : lines) {
            screen.Locate(l.row, 16);
            screen.Print(l.text);
        }
        screen.Locate(17, 16);
        // The lookup itself decides which numbers are valid; a number it does not know brings the
        // whole list back.
        kind = MenuNumber(screen.InputNumber("Enter no.:  "));
    } while (ClimateKindInfoOf(kind) == nullptr);
    b.kind = ClimateKindInfoOf(kind);
    // Only kind 2 goes on to ChooseDataSource, so for the other kinds this value stands.
    b.faoSource = false;
}

void ChooseStartingPeriod(Console& screen, ClimateBuild& b) {
    // Kind 2, the monthly averages of the menu, starts at period 1 without a question.
    if (b.kind->kind == 2) {
        screen.Clear();
        b.startPeriod = 1;
        return;
    }
    // The wording follows the periods per year: 12 asks for a month, 36 for a 10-day period, and
    // whatever is left is worded as weeks with the range 1-52. The test below uses periodsPerYear
    // itself, so a kind with another time step needs its own wording here.
    const char* question =
        b.kind->periodsPerYear == 12
            ? "  What is the number of the month (1-12) your data-set starts at?"
        : b.kind->periodsPerYear == 36
            ? "  What is the no. of the 10-day period (1-36) your data-set starts at?"
            : "  What is the no. of week of the year (1-52) your data-set starts at?";
    for (;;) {
        screen.Clear();
        screen.LocateRow(10);
        screen.Print(question).EndLine();
        screen.EndLine();
        const int s = MenuNumber(screen.InputNumber("  Enter no.:  "));
        // Both ends are allowed: with 36 periods, 1 and 36 pass while 0 and 37 are refused with a
        // beep and asked again.
        if (s < 1 || s > b.kind->periodsPerYear) {
            screen.Beep();
            screen.EndLine();
            screen.Tab(10).Print("Number exceeds limits!").EndLine();
            screen.Pause(kNoticePause);
            continue;
        }
        screen.Locate(15, 3);
        screen.Print("You have entered ").Integer(s).EndLine();
        int answer = -1;
        // Only 0 or 1 leaves this inner loop. A 0 goes back to the first question, and startPeriod
        // is set only after a 1.
        do {
            screen.EndLine();
            answer = MenuNumber(screen.InputNumber("  Is that no. correct (1,0) ?   "));
        } while (answer < 0 || answer > 1);
        if (answer == 1) {
            b.startPeriod = s;
            return;
        }
    }
}

void ChooseDataSource(Console& screen, ClimateBuild& b) {
    int source = 0;
    do {
        screen.Clear();
        screen.Locate(10, 12);
        screen.Print("Source of average monthly data:");
        screen.Locate(12, 16);
        screen.Print("1. FAO data-set");
        screen.Locate(14, 16);
        screen.Print("2. Another source");
        screen.Locate(16, 12);
        source = MenuNumber(screen.InputNumber("Enter no.:   "));
    } while (source < 1 || source > 2);
    // The loop ends with 1 or 2, so a source of 2 gives false here.
    b.faoSource = source == 1;
}

// Reads a text for the field until it is one the field allows; a refused text is told why on the
// next row and asked for again below it.
std::string InputSiteText(Console& screen, SiteText field, const std::string& prompt) {
    for (;;) {
        std::string text = screen.InputText(prompt);
        const std::string problem = SiteTextProblem(field, text);
        // An empty problem text means that the field accepts the answer; the caller gets it just
        // as InputText returned it.
        if (problem.empty()) return text;
        screen.Print("      " + problem).EndLine();
    }
}

void AskSiteName(Console& screen, ClimateBuild& b) {
    for (;;) {
        screen.Clear();
        screen.LocateRow(10);
        // The name is stored before it is confirmed; a refusal simply has the next round overwrite
        // it.
        b.siteName =
            InputSiteText(screen, SiteText::SiteName,
                          "      Please enter the climate site-name you want to use:      ");
        screen.EndLine();
        screen.EndLine();
        screen.EndLine();
        screen.Print("      You have entered " + b.siteName).EndLine();
        screen.EndLine();
        // Everything other than 1 counts as a no here and asks for the name again, unlike the
        // starting period's question, which insists on 0 or 1.
        if (MenuNumber(screen.InputNumber("      Is that correct (1,0)?      ")) == 1) break;
    }
    screen.EndLine();
    screen.EndLine();
}

// True when anything (a file, a directory) already goes by the name.
bool NameInUse(const std::string& path) {
    // The status is that of a link itself, not of its target, so a link pointing nowhere still
    // counts as a name in use. With the error code, a failed look does not throw.
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

// Loops until a name is short enough, plain, confirmed and free. A refused name leaves its message
// on the screen and the question comes again below it; only a name the user does not confirm
// clears the screen.
void AskFileName(Console& screen, ClimateBuild& b) {
    screen.Clear();
    screen.LocateRow(10);
    for (;;) {
        screen.EndLine();
        const std::string name =
            screen.InputText("      Enter the filename without extension (max. = 8 chars):    ");
        screen.EndLine();
        screen.EndLine();
        // The limit is for the typed part alone, before the extension is added: eight characters
        // pass, nine do not.
        if (name.size() > 8) {
            screen.Print("Filename too long").EndLine();
            continue;
        }
        // The name becomes part of a path: it must name a file in the kind's directory.
        if (name.empty() || !IsPlainFileName(name)) {
            screen.Print("Filename not allowed (empty, or with a path)").EndLine();
            continue;
        }
        screen.EndLine();
        screen.EndLine();
        screen.Print("      You have entered " + name).EndLine();
        screen.EndLine();
        if (MenuNumber(screen.InputNumber("      Is that correct (1,0)?      ")) != 1) {
            screen.Clear();
            screen.LocateRow(10);
            continue;
        }
        // The name is set in the build before the check below, because ClimateFilePath works from
        // the build. With the extension ".CML", a typed "site1" becomes "SITE1.CML". A name found
        // in use stays here only until the next confirmed one replaces it.
        b.storedName = UpperCase(name) + b.kind->extension;
        screen.EndLine();
        screen.Print("      Now checking that the full filename is not already in use ").EndLine();
        screen.EndLine();
        // This look spares the user from typing a whole data set for a taken name. It reserves
        // nothing, so StoreClimateFile looks again under its lock.
        if (NameInUse(ClimateFilePath(b))) {
            screen.Print("      Your chosen full filename is already in use").EndLine();
            screen.EndLine();
            screen.Print("      Please RE-ENTER").EndLine();
            continue;
        }
        screen.Print("      Full filename is OK").EndLine();
        screen.Pause(kNoticePause);
        return;
    }
}

void AskLatitude(Console& screen, ClimateBuild& b) {
    for (;;) {
        screen.Clear();
        screen.Locate(4, 6);
        screen.Print("What is the latitude of the site (to nearest whole degree)?");
        screen.Locate(6, 6);
        screen.Print("Examples:     43 (equals 43 N)          -43 (equals 43 S)");
        screen.Locate(8, 6);
        screen.Print("   (  The maximum range permitted here is:  60 to -60  )");
        screen.Locate(11, 6);
        const int latitude = MenuNumber(screen.InputNumber("Enter latitude now:      "));
        // Both limits are allowed, so 60 and -60 pass; 61 redraws the question without a message.
        if (latitude < -60 || latitude > 60) continue;
        // Set before the confirmation because the next screen line shows the hemisphere. After a 0
        // the next entry overwrites all of it.
        SetLatitude(b, latitude);
        int answer = -1;
        for (;;) {
            screen.Locate(14, 6);
            screen.Print("You have entered")
                .Integer(std::abs(latitude))
                .Print("degrees " + b.hemisphere)
                .EndLine();
            screen.Locate(16, 6);
            answer = MenuNumber(screen.InputNumber("Is that correct (1,0) ?   "));
            if (answer == 0 || answer == 1) break;
            // A wrong answer may have moved the cursor several rows down. Row 16 is overwritten
            // with blanks and the rows from 17 to the one above the cursor are cleared: with the
            // cursor on row 19, lastUsed is 18 and rows 17 and 18 go. The latitude shown on row 14
            // stays.
            const int lastUsed = screen.Row() - 1;
            screen.Locate(16, 6);
            screen.Print(std::string(78, ' ')).EndLine();
            for (int r = 17; r <= lastUsed; ++r) screen.BlankRow(r);
        }
        if (answer == 0) continue;
        screen.Locate(16, 6);
        screen.Print("Daylengths are now being worked out and stored");
        screen.Pause(kNoticePause);
        // Needs the kind, the starting period and the confirmed latitude, so it cannot move ahead
        // of those questions. A later change to one of the three would leave these values out of
        // date.
        b.dayLengths = DayLengths(*b.kind, b.startPeriod, b.latitude);
        return;
    }
}

void AskIdentification(Console& screen, ClimateBuild& b) {
    ClimateIdentification& id = b.identification;
    screen.Clear();
    screen.Locate(4, 1);
    screen.Print("     Please enter identifying information:").EndLine();
    screen.EndLine();
    screen.EndLine();
    // The order of this table is the order in which the answers are typed, and so their order in a
    // recovery file. Moving a row would make a recovery file saved earlier put its texts into the
    // wrong fields. Each pointer leads into the build's own identification, which outlives the
    // loop.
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
        // A blank line goes between two questions, not before the first.
        if (!first) screen.EndLine();
        first = false;
        *q.text = InputSiteText(screen, q.field, q.prompt);
    }
}

// The file and its catalogue line are stored together before the notice says so; a store that
// fails keeps the answers of this build (from the main menu's choice on) in a recovery file.
void StoreFile(Console& screen, ClimateState& state, std::size_t firstAnswer) {
    try {
        StoreClimateFile(state);
    } catch (const FatalError& e) {
        const std::vector<std::string>& all = screen.TypedAnswers();
        // std::min keeps the start inside the list: an index past its end gives an empty copy
        // instead of an invalid iterator.
        std::vector<std::string> answers(
            all.begin() + static_cast<std::ptrdiff_t>(std::min(firstAnswer, all.size())),
            all.end());
        answers.push_back("4");  // the main menu's exit ends the replay
        std::string saved;
        // A recovery file that cannot be written must not hide why the store failed. The second
        // error is dropped, saved stays empty, and the message below then says that the answers
        // were not saved.
        try {
            saved = SaveRecoveryFile(state.build, answers);
        } catch (const FatalError&) {
        }
        // The reason for the failed store comes first, followed by what became of the answers. The
        // throw also skips the notice below, which is true only after a completed store.
        throw FatalError(std::string(e.what()) +
                         (saved.empty() ? "; the typed answers could not be saved"
                                        : "; the typed answers are saved in " + saved +
                                              " (climate < " + saved + " types them in again)"));
    }
    screen.EndLine();
    screen.EndLine();
    screen.Print("     Your climate file has now been stored").EndLine();
    screen.EndLine();
    screen.Pause(kNoticePause);
    screen.Clear();
    screen.LocateRow(10);
}

}  // namespace

void SetLatitude(ClimateBuild& b, int latitude) {
    b.latitude = latitude;
    // Zero counts as north. For -43 the word is "South", the letter "S" and the text ends in "43
    // S": the text carries no minus sign, only the letter tells the side.
    const bool south = latitude < 0;
    b.hemisphere = south ? "South" : "North";
    b.hemisphereLetter = south ? "S" : "N";
    b.latitudeText = IntText(std::abs(latitude)) + " " + b.hemisphereLetter;
}

// Runs after the menu's 1 has been typed, so that answer is the last in the list: with 41 answers
// typed so far, this build starts at index 40, and a recovery file leaves out the answers of
// earlier builds.
void BuildClimateFile(Console& screen, ClimateState& state) {
    // The main menu's choice that started this build is the first answer kept for a recovery.
    const std::size_t firstAnswer =
        screen.TypedAnswers().empty() ? 0 : screen.TypedAnswers().size() - 1;
    // Replaces the whole build, so nothing of the previous data set carries over. The item labels
    // lie outside it in the state and are kept.
    state.build = ClimateBuild();
    ClimateBuild& b = state.build;
    ChooseKind(screen, b);
    ChooseStartingPeriod(screen, b);
    if (b.kind->kind == 2) ChooseDataSource(screen, b);
    AskSiteName(screen, b);
    AskFileName(screen, b);
    AskLatitude(screen, b);
    // The labels follow from the kind and the starting period, both settled by now; the file
    // prints them above its columns.
    b.periodLabels = PeriodLabels(*b.kind, b.startPeriod);
    // An unwritable directory or catalogue throws here and ends the build while little has been
    // typed.
    CheckClimateStoreWritable(*b.kind);  // before the first value is asked
    EnterClimateData(screen, state);
    AskIdentification(screen, b);
    StoreFile(screen, state, firstAnswer);
}

// A climate file left without its catalogue line by a store that was stopped is named in plain
// words, with the choice to enter it in its catalogue.
void OfferUncataloguedFile(Console& screen) {
    // An import stopped among its renames is finished without a word: its files were complete.
    try {
        FinishStoppedImport();
    } catch (const FatalError&) {
        // The note stays; the next climate import reports why it cannot be finished.
    }
    // The search and the settling each take the file lock for themselves, so it is not held while
    // the question waits for an answer.
    const std::optional<UncataloguedFile> f = FindUncataloguedClimateFile();
    if (!f) return;
    screen.Clear();
    screen.Locate(8, 1);
    screen.Print("      The climate file " + f->path).EndLine();
    screen.Print("      was stored by a run that stopped before it was entered").EndLine();
    screen.Print("      in its catalogue " + f->catalogue + ".").EndLine();
    screen.EndLine();
    for (;;) {
        const int x =
            MenuNumber(screen.InputNumber("      Enter it in the catalogue now (1,0)?      "));
        // Both answers settle the matter: 1 adds the catalogue line, 0 only drops the note, and in
        // either case the question does not return at the next start.
        if (x == 0 || x == 1) {
            SettleUncataloguedClimateFile(*f, x == 1);
            return;
        }
    }
}

void RunClimate(Console& screen, ChainContext& context) {
    ClimateState state;
    screen.Clear();
    screen.Locate(10, 13);
    screen.Print("This is CLIMATE for making a climate data-set");
    screen.Locate(13, 4);
    screen.Print("(WHOLE NUMBERS are preferred. Decimal precision is rarely justified.)");
    screen.Pause(kNoticePause);
    // Once is enough, since a new build leaves the labels alone.
    LoadItemLabels(state);
    OfferUncataloguedFile(screen);
    for (;;) {
        // Only choice 1 comes back to this loop; its break leaves the switch, and the other
        // choices leave by throwing.
        switch (MainMenu(screen)) {
            case 1:
                BuildClimateFile(screen, state);
                break;
            case 2:
                screen.Clear();
                // Emptied before the chain, so nothing left in the context reaches the next
                // program.
                context = ChainContext();
                throw ChainTo{"TORVADEX", true};
            case 3:
                // Nothing stays resident after the program: a plain exit.
                screen.Clear();
                throw ProgramExit{0};
            // MainMenu lets only 4 arrive here. Unlike 3, it leaves the screen as it is.
            default:
                throw ProgramExit{0};
        }
    }
}

}  // namespace tav
