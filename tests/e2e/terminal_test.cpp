// The programs in a real terminal: tmux runs them on an 80 x 25 screen, keys are typed with
// send-keys and the screen is read with capture-pane. These tests walk the roads a new user takes
// from the main menu and check where the screens put their texts and prompts, that notices stay
// up for their pauses, and what reaches the printer file.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/e2e/harness.h"

namespace tav::e2e {
namespace {

std::string Shell(const std::string& cmd) {
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> p(::popen(cmd.c_str(), "r"), ::pclose);
    if (!p) return out;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p.get())) > 0) out.append(buf, n);
    return out;
}

// Polls `done` every 20 ms for at most about 20 seconds.
bool WaitUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 1000; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return done();
}

// One program (and whatever it chains to) in a tmux pane of 80 x 25, on a tmux server of its
// own. When the program ends the pane shows "[ended N]" with its exit status.
class Terminal {
  public:
    // With `fixedClock` the programs print a fixed date and time and skip their timed pauses;
    // without it the pauses really wait, so that the notices they hold up can be seen.
    // `args` follow the program's name on its command line.
    Terminal(const Scratch& s, const std::string& program, bool fixedClock = true,
             const std::string& args = "")
        : socket_("tavterm" + std::to_string(::getpid()) + "_" + std::to_string(counter_++)) {
        std::string script = "unset TAV_PRINTER\n";
        if (fixedClock)
            script += "export TAV_CLOCK='12-22-2026 10:30:00'\n";
        else
            script += "unset TAV_CLOCK\n";
        script += std::string("'") + TAV_BIN_DIR + "/" + program + "' " + args + "\n";
        script += "echo \"[ended $?]\"\nsleep 600\n";
        s.Write(".terminal.sh", script);
        Tmux("new-session -d -x 80 -y 25 -s main -c '" + s.Dir() + "' 'sh .terminal.sh'");
    }
    ~Terminal() { Tmux("kill-server"); }
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    // Types a line and ENTER.
    void Type(const std::string& keys) {
        if (!keys.empty()) Tmux("send-keys -t main -l -- '" + keys + "'");
        Tmux("send-keys -t main Enter");
    }

    // The 25 rows of the screen, trailing blanks trimmed.
    std::vector<std::string> Rows() {
        std::istringstream text(Shell(Command("capture-pane -p -t main")));
        std::vector<std::string> r;
        std::string line;
        while (std::getline(text, line) && r.size() < 25) {
            line.erase(line.find_last_not_of(' ') + 1);
            r.push_back(line);
        }
        r.resize(25);
        return r;
    }
    // Row r, counted from 1.
    std::string Row(int r) { return Rows()[r - 1]; }
    // The whole screen, one row a line.
    std::string Screen() {
        std::string s;
        for (const std::string& r : Rows()) s += r + "\n";
        return s;
    }
    // The cursor as row and column, counted from 1.
    std::pair<int, int> Cursor() {
        std::istringstream in(Shell(Command("display -p -t main '#{cursor_y} #{cursor_x}'")));
        int y = -1, x = -1;
        in >> y >> x;
        return {y + 1, x + 1};
    }

    bool Shows(const std::string& text) {
        for (const std::string& r : Rows())
            if (r.find(text) != std::string::npos) return true;
        return false;
    }
    // Waits until some row holds `text`.
    bool WaitFor(const std::string& text) {
        return WaitUntil([&] { return Shows(text); });
    }
    // Waits for the prompt, then types the reply and ENTER.
    bool Answer(const std::string& prompt, const std::string& reply) {
        if (!WaitFor(prompt)) return false;
        Type(reply);
        return true;
    }
    // Waits until no row holds `text`.
    bool WaitForNo(const std::string& text) {
        return WaitUntil([&] { return !Shows(text); });
    }
    // Waits until the program has ended and gives its exit status (-1 when it does not end).
    int ExitStatus() {
        std::smatch m;
        const std::regex ended(R"(\[ended (\d+)\])");
        int status = -1;
        WaitUntil([&] {
            std::string s = Screen();
            if (!std::regex_search(s, m, ended)) return false;
            status = std::stoi(m[1]);
            return true;
        });
        return status;
    }

  private:
    std::string Command(const std::string& args) const {
        return "env -u TMUX tmux -L " + socket_ + " -f /dev/null " + args + " 2>/dev/null";
    }
    void Tmux(const std::string& args) const { std::system(Command(args).c_str()); }

    static inline int counter_ = 0;
    std::string socket_;
};

bool HaveTmux() {
    return std::system("command -v tmux >/dev/null 2>&1") == 0;
}

// `text` stands at row r, column c of the screen. The screen is read again until it does (within
// the bounded wait), so a check of a screen that stands only for a timed pause holds as soon as
// any reading shows it, however the test's own steps are timed.
testing::AssertionResult At(Terminal& t, int r, int c, const std::string& text) {
    std::string line;
    const bool seen = WaitUntil([&] {
        line = t.Row(r);
        return line.size() >= static_cast<std::size_t>(c - 1) + text.size() &&
               line.compare(c - 1, text.size(), text) == 0;
    });
    if (seen) return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "row " << r << " is [" << line << "], wanted [" << text << "] at column " << c;
}

// The screen agrees with the golden file tests/golden/terminal/<name> (read again as `at` does).
testing::AssertionResult ScreenIs(Terminal& t, const std::string& name) {
    std::string diff;
    if (WaitUntil([&] { return (diff = CompareGolden(t.Screen(), "terminal/" + name)).empty(); }))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << diff;
}

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
}

// Every line of printer or report output ends with CR LF and no escape code reached it.
testing::AssertionResult CleanLines(const std::string& text) {
    if (text.find('\x1b') != std::string::npos)
        return testing::AssertionFailure() << "an escape code reached the file";
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            return testing::AssertionFailure() << "a line without CR at byte " << i;
    if (text.empty() || text.back() != '\n') return testing::AssertionFailure() << "no line end";
    return testing::AssertionSuccess();
}

std::size_t ReadAllLinesOf(const Scratch& s, const std::string& file) {
    return Count(s.Read(file), "\r\n");
}

#define NEED_TMUX() \
    if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed"

TEST(Terminal, MainMenuLinesUpAndStartsAProgram) {
    NEED_TMUX();
    Scratch s;
    Terminal t(s, "torvadex");
    ASSERT_TRUE(t.WaitFor("Enter no.:"));
    EXPECT_TRUE(At(t, 6, 20, "The programs are:"));
    EXPECT_TRUE(At(t, 16, 24, "(5) Exit"));
    EXPECT_TRUE(At(t, 18, 20, "Enter no.:"));
    t.Type("5");
    EXPECT_EQ(t.ExitStatus(), 0);
    EXPECT_FALSE(t.Shows("The programs are:"));  // exit clears the screen
}

// The standalone road with the real clock, so that the title and "Same as last time!" stay up
// for their pauses: main menu, TAV to the printer, a first run, a rerun refused, a new climate
// file run in mode CLIMATE, back to the main menu.
TEST(Terminal, StandalonePredictionToThePrinterAndBackToTheMainMenu) {
    NEED_TMUX();
    Scratch s;
    Terminal t(s, "torvadex", /*fixedClock=*/false);
    ASSERT_TRUE(t.Answer("Enter no.:", "1"));

    ASSERT_TRUE(t.WaitFor("This is TAV for predicting plant performance"));
    EXPECT_TRUE(ScreenIs(t, "tav_title.txt"));

    ASSERT_TRUE(t.WaitFor("Enter a number:"));
    EXPECT_TRUE(ScreenIs(t, "tav_output_destination.txt"));
    EXPECT_EQ(t.Cursor(), std::make_pair(13, 42));  // after "Enter a number:   " at column 24
    t.Type("3");                                    // not 1 or 2: the same screen again
    t.Type("1");

    ASSERT_TRUE(t.WaitFor("Press ENTER when ready"));
    EXPECT_TRUE(At(t, 10, 1, "     Please set printer at TOP of page with CONDENSED print."));
    EXPECT_TRUE(At(t, 12, 15, "Press ENTER when ready"));
    EXPECT_EQ(t.Cursor(), std::make_pair(12, 41));
    t.Type("");

    ASSERT_TRUE(t.WaitFor("Type of plant file wanted:"));
    ASSERT_TRUE(t.WaitFor("Enter no.:"));
    EXPECT_TRUE(At(t, 6, 24, "Type of plant file wanted:"));
    EXPECT_TRUE(At(t, 8, 28, "(1) General"));
    EXPECT_TRUE(At(t, 10, 28, "(2) Phasic"));
    EXPECT_TRUE(At(t, 12, 24, "Enter no.:"));
    t.Type("1");

    ASSERT_TRUE(t.WaitFor("Enter no. (no more files ..., 999 = quit):"));
    EXPECT_EQ(t.Row(1), " Now listing the PLANT files accessible:");
    EXPECT_TRUE(At(t, 4, 1, "       2    Maize, grain"));  // number after six blanks, text at 12
    EXPECT_TRUE(At(t, 4, 60, "MAIZE.PLT"));
    t.Type("2");

    ASSERT_TRUE(t.WaitFor(" Now listing the SOIL files accessible:"));
    ASSERT_TRUE(t.WaitFor("Enter no. (no more files ..., 999 = quit):"));
    EXPECT_TRUE(At(t, 3, 60, "DEEPLOAM.SOL"));
    t.Type("1");

    ASSERT_TRUE(t.WaitFor("Type of climate file wanted:"));
    ASSERT_TRUE(t.WaitFor("Enter no.:"));
    EXPECT_TRUE(At(t, 6, 15, "Type of climate file wanted:"));
    EXPECT_TRUE(At(t, 10, 20, "2.     ,    - average"));
    EXPECT_TRUE(At(t, 18, 20, "6.     '    - average"));
    EXPECT_TRUE(At(t, 20, 15, "Enter no.:"));
    t.Type("2");

    ASSERT_TRUE(t.WaitFor(" Now listing the CLIMATE files accessible:"));
    ASSERT_TRUE(t.WaitFor("Enter no. (no more files ..., 999 = quit):"));
    EXPECT_TRUE(At(t, 3, 60, "DESMOINE.CMV"));
    t.Type("1");

    ASSERT_TRUE(t.WaitFor("Enter your name or just ENTER:"));
    EXPECT_TRUE(At(t, 11, 1, "      Your name will appear on the print-out if you like."));
    EXPECT_TRUE(At(t, 14, 1, "      Enter your name or just ENTER:"));
    EXPECT_EQ(t.Cursor(), std::make_pair(14, 40));
    t.Type("Newcomer");

    ASSERT_TRUE(t.WaitFor("Enter option number (Option 5 may act slowly):"));
    EXPECT_TRUE(ScreenIs(t, "tav_options.txt"));
    EXPECT_EQ(t.Cursor(), std::make_pair(18, 70));

    // The first report went to the printer file: the header with today's date and the name, the
    // plant, soil, climate and prediction pages, the warning block, a form feed line.
    const std::string first = s.Read("LPT1.PRN");
    EXPECT_TRUE(CleanLines(first));
    EXPECT_TRUE(std::regex_search(
        first, std::regex("\r\n\r\nPROGRAM: TAV {57}This was run on \\d\\d-\\d\\d-\\d{4} at "
                          "\\d\\d:\\d\\d:\\d\\d\r\n-{13} {69}by Newcomer\r\n")));
    EXPECT_NE(first.find("THE PLANT (identification)                                 Data-file:"
                         "    MAIZE.PLT\r\n"),
              std::string::npos);
    EXPECT_NE(first.find("\fTHE SOIL (time-constant factors)"), std::string::npos);
    EXPECT_NE(first.find("THE CLIMATE (time-varying factors)"), std::string::npos);
    EXPECT_NE(first.find("THE PREDICTION \r\n"), std::string::npos);
    EXPECT_NE(first.find("                       No dummy relationships used\r\n\f\r\n"),
              std::string::npos);
    EXPECT_FALSE(s.Exists("TAV.OUT"));  // it only fed the printer

    // Nothing changed: the notice stays for its pause, then its row is cleared and the menu
    // written again.
    t.Type("4");
    ASSERT_TRUE(t.WaitFor("Same as last time!"));
    EXPECT_TRUE(At(t, 10, 6, "Same as last time!"));
    ASSERT_TRUE(t.WaitFor("The options now are :"));
    ASSERT_TRUE(t.WaitFor("Enter option number (Option 5 may act slowly):"));
    EXPECT_TRUE(ScreenIs(t, "tav_same_as_last_time.txt"));
    EXPECT_EQ(s.Read("LPT1.PRN"), first);

    // A new climate file: the next run passes on only its climate and prediction pages.
    t.Type("3");
    ASSERT_TRUE(t.WaitFor("Type of climate file wanted:"));
    ASSERT_TRUE(t.Answer("Enter no.:", "2"));
    ASSERT_TRUE(t.WaitFor(" Now listing the CLIMATE files accessible:"));
    ASSERT_TRUE(t.Answer("999 = quit):", "4"));
    ASSERT_TRUE(t.WaitFor("Current CLIMATE file is: OXFORD.CMV"));
    ASSERT_TRUE(t.WaitFor("Enter option number (Option 5 may act slowly):"));
    EXPECT_TRUE(At(t, 2, 22, "Current PLANT file is:   MAIZE.PLT"));
    t.Type("4");
    ASSERT_TRUE(WaitUntil([&] { return s.Read("LPT1.PRN").size() > first.size(); }));
    ASSERT_TRUE(t.WaitFor("Enter option number (Option 5 may act slowly):"));
    ASSERT_TRUE(WaitUntil([&] { return s.Read("LPT1.PRN").ends_with("\f\r\n"); }));
    const std::string second = s.Read("LPT1.PRN").substr(first.size());
    EXPECT_TRUE(second.starts_with("THE CLIMATE (time-varying factors)\r\n"))
        << second.substr(0, 200);
    EXPECT_NE(second.find("Data-file:    OXFORD.CMV"), std::string::npos);
    EXPECT_EQ(Count(second, "THE PREDICTION "), 1u);
    EXPECT_EQ(second.find("THE SOIL"), std::string::npos);

    t.Type("5");
    ASSERT_TRUE(t.WaitFor("The programs are:"));
    ASSERT_TRUE(t.Answer("Enter no.:", "5"));
    EXPECT_EQ(t.ExitStatus(), 0);
}

// File output: the report stays as the user's file, named in capitals, and nothing is printed.
TEST(Terminal, StandalonePredictionToAFile) {
    NEED_TMUX();
    Scratch s;
    Terminal t(s, "torvadex");
    ASSERT_TRUE(t.Answer("Enter no.:", "1"));
    ASSERT_TRUE(t.WaitFor("Do you want the output to go to:"));
    ASSERT_TRUE(t.Answer("Enter a number:", "2"));

    ASSERT_TRUE(t.WaitFor("Do you want to:"));
    ASSERT_TRUE(t.WaitFor("Enter a number:"));
    EXPECT_TRUE(At(t, 6, 24, "Do you want to:"));
    EXPECT_TRUE(At(t, 8, 28, "(1) Make a permanent file ?"));
    EXPECT_TRUE(At(t, 10, 28, "(2) Accept the temporary file ?"));
    EXPECT_TRUE(At(t, 13, 24, "Enter a number:"));
    EXPECT_EQ(t.Cursor(), std::make_pair(13, 43));
    t.Type("1");

    ASSERT_TRUE(t.WaitFor("Enter filename wanted (no extension, 8 chars max.):"));
    EXPECT_TRUE(At(t, 10, 4, "Enter filename wanted (no extension, 8 chars max.):"));
    EXPECT_EQ(t.Cursor(), std::make_pair(10, 59));
    t.Type("toolongname");  // nine characters or more: asked again on a cleared screen
    ASSERT_TRUE(t.WaitForNo("toolongname"));
    ASSERT_TRUE(t.Answer("Enter filename wanted (no extension, 8 chars max.):", "myrun"));

    ASSERT_TRUE(t.Answer("Type of plant file wanted:", "1"));
    ASSERT_TRUE(t.WaitFor(" Now listing the PLANT files accessible:"));
    ASSERT_TRUE(t.Answer("999 = quit):", "7"));
    ASSERT_TRUE(t.WaitFor(" Now listing the SOIL files accessible:"));
    ASSERT_TRUE(t.Answer("999 = quit):", "6"));
    ASSERT_TRUE(t.WaitFor("Type of climate file wanted:"));
    ASSERT_TRUE(t.Answer("Enter no.:", "2"));
    ASSERT_TRUE(t.WaitFor(" Now listing the CLIMATE files accessible:"));
    ASSERT_TRUE(t.Answer("999 = quit):", "4"));
    ASSERT_TRUE(t.Answer("Enter your name or just ENTER:", ""));

    ASSERT_TRUE(t.WaitFor("Enter option number (Option 5 may act slowly):"));
    EXPECT_TRUE(At(t, 1, 22, "Last report went to MYRUN.OUT"));
    EXPECT_TRUE(At(t, 2, 22, "Current PLANT file is:   WHEAT.PLT"));
    EXPECT_TRUE(At(t, 3, 22, "Current SOIL file is:    SAND.SOL"));
    EXPECT_TRUE(At(t, 4, 22, "Current CLIMATE file is: OXFORD.CMV"));
    ASSERT_TRUE(s.Exists("MYRUN.OUT"));
    const std::string report = s.Read("MYRUN.OUT");
    EXPECT_TRUE(CleanLines(report));
    EXPECT_TRUE(report.starts_with("\r\n\r\nPROGRAM: TAV"));
    EXPECT_NE(report.find("This was run on 22-12-2026 at 10:30:00\r\n"), std::string::npos);
    EXPECT_NE(report.find("THE PREDICTION "), std::string::npos);
    EXPECT_FALSE(s.Exists("LPT1.PRN"));

    // Every run asks for its file again; the temporary choice writes TAV.OUT.
    t.Type("3");
    ASSERT_TRUE(t.WaitFor("Type of climate file wanted:"));
    ASSERT_TRUE(t.Answer("Enter no.:", "2"));
    ASSERT_TRUE(t.WaitFor(" Now listing the CLIMATE files accessible:"));
    ASSERT_TRUE(t.Answer("999 = quit):", "1"));
    ASSERT_TRUE(t.Answer("Current CLIMATE file is: DESMOINE.CMV", "4"));
    ASSERT_TRUE(t.WaitFor("(2) Accept the temporary file ?"));
    ASSERT_TRUE(t.Answer("Enter a number:", "2"));
    ASSERT_TRUE(t.WaitFor("Current CLIMATE file is: DESMOINE.CMV"));
    ASSERT_TRUE(t.WaitFor("Enter option number (Option 5 may act slowly):"));
    EXPECT_TRUE(At(t, 1, 22, "Last report went to TAV.OUT"));
    ASSERT_TRUE(s.Exists("TAV.OUT"));
    const std::string temporary = s.Read("TAV.OUT");
    EXPECT_EQ(temporary.find("PROGRAM: TAV"), std::string::npos);  // the header came once
    EXPECT_NE(temporary.find("\r\nTHE CLIMATE (time-varying factors)\r\n"), std::string::npos);
    EXPECT_NE(temporary.find("Data-file:    DESMOINE.CMV"), std::string::npos);
    EXPECT_EQ(s.Read("MYRUN.OUT"), report);
    EXPECT_FALSE(s.Exists("LPT1.PRN"));

    t.Type("5");
    ASSERT_TRUE(t.Answer("The programs are:", "5"));
    EXPECT_EQ(t.ExitStatus(), 0);
}

// A batch to a file from the main menu: the combinations, the hand-over to TAV, and back to
// the main menu with the batch output file holding the summary page and every report.
TEST(Terminal, BatchToAFileAndBackToTheMainMenu) {
    NEED_TMUX();
    Scratch s;
    Terminal t(s, "torvadex");
    ASSERT_TRUE(t.Answer("Enter no.:", "2"));
    ASSERT_TRUE(t.WaitFor("This is MULTITAV for combinations of plant, soil,and climate files"));
    ASSERT_TRUE(t.WaitFor("Enter no.:"));
    EXPECT_TRUE(At(t, 2, 4, "This is MULTITAV"));
    EXPECT_TRUE(At(t, 6, 20, "The options are:"));
    EXPECT_TRUE(At(t, 18, 20, "Enter no.:"));
    t.Type("1");
    ASSERT_TRUE(
        t.WaitFor("(2) File (enough disk space ??"
                  "?)"));
    ASSERT_TRUE(t.Answer("Enter no.:", "2"));
    ASSERT_TRUE(t.WaitFor("Enter filename wanted (no extension, 8 chars max.):"));
    EXPECT_TRUE(At(t, 10, 8, "Enter filename wanted"));
    t.Type("batch1");
    ASSERT_TRUE(t.WaitFor("Which type of plant file wanted?"));
    ASSERT_TRUE(t.Answer("Enter no.(one only):", "1"));
    ASSERT_TRUE(t.WaitFor(" Now listing the plant files available:"));
    ASSERT_TRUE(t.WaitFor("999 = quit):"));
    EXPECT_TRUE(At(t, 6, 60, "MAIZE.PLT"));  // an empty line, the heading, an empty line first
    t.Type("2");
    ASSERT_TRUE(t.Answer("Any more plant files wanted (1,0)?", "1"));
    ASSERT_TRUE(t.WaitForNo("Any more plant files wanted (1,0)?"));
    ASSERT_TRUE(t.Answer("999 = quit):", "7"));
    ASSERT_TRUE(t.Answer("Any more plant files wanted (1,0)?", "0"));
    ASSERT_TRUE(t.WaitFor(" Now listing the soil files available:"));
    ASSERT_TRUE(t.Answer("999 = quit):", "1"));
    ASSERT_TRUE(t.Answer("Any more soil files wanted (1,0)?", "0"));
    ASSERT_TRUE(t.WaitFor("Which type of climate file wanted?"));
    ASSERT_TRUE(t.Answer("Enter no.(one only):", "2"));
    ASSERT_TRUE(t.WaitFor(" Now listing the climate files available:"));
    ASSERT_TRUE(t.Answer("999 = quit):", "1"));
    ASSERT_TRUE(t.Answer("Any more climate files wanted (1,0)?", "1"));
    ASSERT_TRUE(t.WaitForNo("Any more climate files wanted (1,0)?"));
    ASSERT_TRUE(t.Answer("999 = quit):", "4"));
    ASSERT_TRUE(t.Answer("Any more climate files wanted (1,0)?", "0"));

    ASSERT_TRUE(t.WaitFor("Is this correct (1,0)?"));
    EXPECT_EQ(t.Row(3),
              "Plant files =  2            Soil files =  1             Climate files =  2");
    EXPECT_EQ(t.Row(5), "MAIZE.PLT                   DEEPLOAM.SOL                DESMOINE.CMV");
    EXPECT_EQ(t.Row(8), "WHEAT.PLT                   DEEPLOAM.SOL                OXFORD.CMV");
    t.Type("1");

    // File output: no printer reminder, straight to the name for the summary page.
    ASSERT_TRUE(t.WaitFor("Enter your name or just ENTER:"));
    EXPECT_TRUE(At(t, 11, 1, "      Your name will appear on the output if you like."));
    EXPECT_TRUE(At(t, 14, 1, "      Enter your name or just ENTER:"));
    t.Type("Batch tester");

    ASSERT_TRUE(t.WaitFor("The programs are:"));
    ASSERT_TRUE(t.WaitFor("Enter no.:"));
    const std::string out = s.Read("BATCH1.OUT");
    EXPECT_TRUE(CleanLines(out));
    EXPECT_TRUE(std::regex_search(
        out, std::regex("^PROGRAM:  MULTITAV {51}This was run on 22-\\d\\d-2026 at 10:30:00\r\n"
                        "-{13} {69}by Batch tester\r\n")));
    EXPECT_NE(out.find("\r\n                     MAIZE.PLT                DEEPLOAM.SOL"
                       "             OXFORD.CMV"),
              std::string::npos);
    EXPECT_EQ(Count(out, "\r\nTHE PREDICTION \r\n"), 4u);
    EXPECT_EQ(Count(out, "CLIMATE file: OXFORD.CMV"), 2u);
    EXPECT_FALSE(s.Exists("LPT1.PRN"));
    EXPECT_FALSE(s.Exists("TAV.OUT"));
    t.Type("5");
    EXPECT_EQ(t.ExitStatus(), 0);
}

// A phase sequence of the three wheat phases: PHASETAV hands the phases to TAV, which runs them
// to the printer and hands back; PHASETAV prints the sequence report and shows its closing menu.
TEST(Terminal, PhaseSequenceThroughTavBackToItsClosingMenu) {
    NEED_TMUX();
    Scratch s;
    Terminal t(s, "torvadex");
    ASSERT_TRUE(t.Answer("Enter no.:", "3"));
    ASSERT_TRUE(t.WaitFor("This is PHASETAV for using sequences of phasic files"));
    ASSERT_TRUE(t.WaitFor("Enter no.:"));
    EXPECT_EQ(t.Row(1), std::string(67, '='));
    EXPECT_TRUE(At(t, 8, 24, "(1) Full TAV-style reporting"));
    EXPECT_TRUE(At(t, 18, 20, "Enter no.:"));
    t.Type("2");

    for (int phase = 1; phase <= 3; ++phase) {
        ASSERT_TRUE(t.WaitFor(" Now listing the plant files available:"));
        ASSERT_TRUE(t.WaitFor("Enter no. (0 = next screen, 999 = quit):"));
        EXPECT_TRUE(At(t, 4 + phase, 60, "WHEAT" + std::to_string(phase) + ".PLT"));
        t.Type(std::to_string(phase));
        if (phase == 1) {
            ASSERT_TRUE(t.WaitFor(" Now listing the soil files available:"));
            ASSERT_TRUE(t.Answer("999 = quit):", "1"));
            ASSERT_TRUE(t.WaitFor("Same soil for all remaining phases (1,0)?"));
            EXPECT_TRUE(At(t, 10, 1, "      Same soil for all remaining phases (1,0)?"));
            t.Type("1");
            ASSERT_TRUE(t.WaitFor("Which type of climate file wanted?"));
            ASSERT_TRUE(t.WaitFor("Enter no. (one only):"));
            EXPECT_TRUE(At(t, 4, 12, "Which type of climate file wanted?"));
            EXPECT_TRUE(At(t, 18, 12, "Enter no. (one only):"));
            t.Type("2");
            ASSERT_TRUE(t.WaitFor(" Now listing the climate files available:"));
            ASSERT_TRUE(t.Answer("999 = quit):", "4"));
            ASSERT_TRUE(t.Answer("Same climate for all remaining phases (1,0)?", "1"));
        }
        ASSERT_TRUE(t.WaitFor("Any more plant files wanted (1,0)?"));
        t.Type(phase < 3 ? "1" : "0");
        if (phase < 3) {
            ASSERT_TRUE(t.WaitForNo("Any more plant files wanted (1,0)?"));
        }
    }

    ASSERT_TRUE(t.WaitFor("Is this correct (1,0)?"));
    EXPECT_EQ(t.Row(5), "WHEAT1.PLT                  DEEPLOAM.SOL                OXFORD.CMV");
    EXPECT_EQ(t.Row(7), "WHEAT3.PLT                  DEEPLOAM.SOL                OXFORD.CMV");
    t.Type("1");
    ASSERT_TRUE(t.WaitFor("Will you nominate a critical phase (1,0) ?"));
    EXPECT_TRUE(At(t, 10, 6, "Will you nominate a critical phase (1,0) ?"));
    t.Type("1");
    ASSERT_TRUE(t.WaitFor("Please enter file no. of the critical phase:"));
    EXPECT_TRUE(At(t, 13, 1, "     File  1   WHEAT1.PLT"));
    EXPECT_TRUE(At(t, 20, 6, "Please enter file no. of the critical phase:"));
    t.Type("2");

    // TAV's batch summary page: the printer reminder, then the name.
    ASSERT_TRUE(t.WaitFor("Press ENTER when ready   -"));
    EXPECT_TRUE(At(t, 10, 6, "     Please set printer at TOP of page with CONDENSED print."));
    EXPECT_TRUE(At(t, 12, 1, "             Press ENTER when ready   -"));
    t.Type("");
    ASSERT_TRUE(t.Answer("Enter your name or just ENTER:", "Phase tester"));

    ASSERT_TRUE(t.WaitFor("Current options are:"));
    ASSERT_TRUE(t.WaitFor("Enter no.:"));
    EXPECT_TRUE(ScreenIs(t, "phasetav_closing_menu.txt"));
    const std::string printed = s.Read("LPT1.PRN");
    EXPECT_TRUE(CleanLines(printed));
    EXPECT_NE(printed.find("PROGRAM:  PHASETAV"), std::string::npos);
    EXPECT_NE(printed.find("by Phase tester"), std::string::npos);
    EXPECT_EQ(Count(printed, "\r\nTHE PREDICTION \r\n"), 3u);
    EXPECT_NE(printed.find("OVERALL PREDICTION FOR A SEQUENCE OF  3  PHASES USING THE FILES BELOW"),
              std::string::npos);
    EXPECT_NE(printed.find("\r\n      WHEAT1.PLT      WHEAT2.PLT      WHEAT3.PLT      \r\n"),
              std::string::npos);
    EXPECT_NE(printed.find("Limitation rating sequences 0-9 (Critical phase = 2 )"),
              std::string::npos);
    EXPECT_EQ(Count(s.Read("PHASE.DAT"), "SUM "), 3u);

    t.Type("2");
    ASSERT_TRUE(t.WaitFor("The programs are:"));
    ASSERT_TRUE(t.Answer("Enter no.:", "5"));
    EXPECT_EQ(t.ExitStatus(), 0);
}

// A new climate file made with CLIMATE is listed by TAV and used for a prediction.
TEST(Terminal, NewClimateFileUsedByTav) {
    NEED_TMUX();
    Scratch s;
    Terminal t(s, "torvadex");
    ASSERT_TRUE(t.Answer("Enter no.:", "4"));
    ASSERT_TRUE(t.WaitFor("The current options are:"));
    ASSERT_TRUE(t.WaitFor("Enter a number:"));
    EXPECT_TRUE(At(t, 8, 20, "The current options are:"));
    EXPECT_TRUE(At(t, 10, 24, "1. Create a climate file"));
    EXPECT_TRUE(At(t, 18, 20, "Enter a number:"));
    t.Type("1");
    ASSERT_TRUE(t.WaitFor("Type of climate file to make:"));
    ASSERT_TRUE(t.Answer("Enter no.:", "2"));  // monthly averages: the data start in January
    ASSERT_TRUE(t.WaitFor("Source of average monthly data:"));
    ASSERT_TRUE(t.Answer("Enter no.:", "2"));
    ASSERT_TRUE(t.Answer("Please enter the climate site-name you want to use:", "Test Valley"));
    ASSERT_TRUE(t.Answer("Is that correct (1,0)?", "1"));
    ASSERT_TRUE(t.Answer("Enter the filename without extension (max. = 8 chars):", "testval"));
    ASSERT_TRUE(t.Answer("Is that correct (1,0)?", "1"));
    ASSERT_TRUE(t.WaitFor("Enter latitude now:"));
    EXPECT_TRUE(At(t, 4, 6, "What is the latitude of the site (to nearest whole degree)?"));
    EXPECT_TRUE(At(t, 11, 6, "Enter latitude now:"));
    t.Type("52");
    ASSERT_TRUE(t.WaitFor("You have entered 52 degrees North"));
    EXPECT_TRUE(At(t, 14, 6, "You have entered 52 degrees North"));
    t.Type("1");

    const std::vector<std::vector<std::string>> items = {
        {"56", "42", "45", "48", "57", "50", "50", "59", "56", "70", "67", "61"},
        {"12", "20", "38", "58", "82", "95", "98", "82", "55", "32", "15", "9"},
        std::vector<std::string>(12, "0"),
        std::vector<std::string>(12, "0"),
        {},  // day length: worked out, not typed
        {"2", "5", "8", "13", "16", "18", "17", "15", "10", "6", "3", "2"},
        {"8", "9", "11", "14", "18", "21", "23", "23", "19", "15", "11", "8"},
        {"2", "2", "3", "5", "8", "11", "13", "13", "10", "8", "5", "2"},
        {"-5", "-5", "-3", "0", "3", "6", "9", "8", "5", "2", "-1", "-4"},
        std::vector<std::string>(12, "15"),
        std::vector<std::string>(12, "80"),
    };
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        const std::string label = "CLIM" + std::string(n.size() == 1 ? " " : "") + n + ".";
        if (i == 5) {  // solar radiation: typed, not taken from the help
            ASSERT_TRUE(t.WaitFor("Choose mode of data-entry:"));
            ASSERT_TRUE(t.Answer("Enter no.:", "1"));
        }
        ASSERT_TRUE(t.WaitFor(label)) << label;
        EXPECT_TRUE(At(t, 4, 6, label));
        EXPECT_TRUE(At(t, 9, 17, "Jan  Feb  Mar"));
        for (std::size_t j = 0; j < items[i].size(); ++j) {
            ASSERT_TRUE(t.WaitFor("Enter value:"));
            t.Type(items[i][j]);
            // The value appears in its column, right after its sign place.
            const int col = 5 * static_cast<int>(j + 1) + 12;
            ASSERT_TRUE(WaitUntil([&] {
                std::string r = t.Row(17);
                return r.size() > static_cast<std::size_t>(col) &&
                       r.substr(col - 1).starts_with(items[i][j][0] == '-' ? items[i][j]
                                                                           : " " + items[i][j]);
            })) << label
                << " column " << j + 1 << ": " << t.Row(17);
        }
        ASSERT_TRUE(t.WaitFor("All OK (1,0)?"));
        EXPECT_TRUE(At(t, 19, 1, "Please check your entries"));
        t.Type("1");
        ASSERT_TRUE(t.WaitForNo(label));
    }

    ASSERT_TRUE(t.WaitFor("Please enter identifying information:"));
    const std::vector<std::pair<std::string, std::string>> identification = {
        {"Longitude (deg.E/W):", "1 W"},
        {"Name of country :", "Nowhere"},
        {"Station no.:", "0001"},
        {"Elevation (m):", "100"},
        {"For averages, no. of years of data:", "30"},
        {"Please enter your name:", "Newcomer"},
        {"Date:", "22-12-2026"},
        {"Provider's name:", "Nobody"},
        {"Printed source(s) of data:", "none"},
        {"Special reasons for interest:", "a test"},
        {"Remarks 1 (50 chars, no commas):", "r1"},
        {"Remarks 2 (50 chars, no commas):", "r2"},
        {"Remarks 3 (50 chars, no commas):", "r3"},
    };
    for (const auto& [prompt, text] : identification) {
        ASSERT_TRUE(t.WaitFor(prompt)) << prompt;
        t.Type(text);
    }
    ASSERT_TRUE(t.WaitFor("The current options are:"));
    ASSERT_TRUE(t.WaitFor("Enter a number:"));
    EXPECT_NE(
        s.Read("CLIMATES/MONTHS/AVERAGE/MVCLIMES.NAM").find("TESTVAL.CMV     Test Valley\r\n"),
        std::string::npos);
    t.Type("2");

    ASSERT_TRUE(t.WaitFor("The programs are:"));
    ASSERT_TRUE(t.Answer("Enter no.:", "1"));
    ASSERT_TRUE(t.WaitFor("Do you want the output to go to:"));
    ASSERT_TRUE(t.Answer("Enter a number:", "1"));
    ASSERT_TRUE(t.Answer("Press ENTER when ready", ""));
    ASSERT_TRUE(t.Answer("Type of plant file wanted:", "1"));
    ASSERT_TRUE(t.WaitFor(" Now listing the PLANT files accessible:"));
    ASSERT_TRUE(t.Answer("999 = quit):", "2"));
    ASSERT_TRUE(t.WaitFor(" Now listing the SOIL files accessible:"));
    ASSERT_TRUE(t.Answer("999 = quit):", "1"));
    ASSERT_TRUE(t.WaitFor("Type of climate file wanted:"));
    ASSERT_TRUE(t.Answer("Enter no.:", "2"));
    ASSERT_TRUE(t.WaitFor(" Now listing the CLIMATE files accessible:"));
    ASSERT_TRUE(t.WaitFor("999 = quit):"));
    EXPECT_TRUE(At(t, 7, 1, "       5    Test Valley"));
    EXPECT_TRUE(At(t, 7, 60, "TESTVAL.CMV"));
    t.Type("5");
    ASSERT_TRUE(t.Answer("Enter your name or just ENTER:", ""));
    ASSERT_TRUE(t.WaitFor("Current CLIMATE file is: TESTVAL.CMV"));
    ASSERT_TRUE(t.WaitFor("Enter option number (Option 5 may act slowly):"));
    const std::string printed = s.Read("LPT1.PRN");
    EXPECT_NE(printed.find("CLIMATE site:      Test Valley"), std::string::npos);
    EXPECT_NE(printed.find("CLIMATE file: TESTVAL.CMV"), std::string::npos);
    EXPECT_NE(printed.find("   RAIN (mm)                56      42      45"), std::string::npos);
    t.Type("5");
    ASSERT_TRUE(t.Answer("The programs are:", "5"));
    EXPECT_EQ(t.ExitStatus(), 0);
}

// A notice shown over the options menu goes with its pause: the menu comes back whole.
TEST(Terminal, TavNoticeOverTheOptionsMenuLeavesNothingBehind) {
    NEED_TMUX();
    Scratch s;
    Terminal t(s, "tav", /*fixedClock=*/false);
    ASSERT_TRUE(t.Answer("Enter a number:", "1"));
    ASSERT_TRUE(t.Answer("Press ENTER when ready", ""));
    ASSERT_TRUE(t.Answer("Enter no.:", "1"));
    ASSERT_TRUE(t.Answer("999 = quit):", "999"));
    ASSERT_TRUE(t.Answer("Enter option number (Option 5 may act slowly):", "4"));
    EXPECT_TRUE(At(t, 10, 6, "Choose a PLANT, a SOIL and a CLIMATE file first!"));
    ASSERT_TRUE(t.WaitFor("The options now are :"));
    ASSERT_TRUE(t.WaitFor("Enter option number (Option 5 may act slowly):"));
    EXPECT_EQ(t.Row(10), "                     3. Choose another CLIMATE file");
    EXPECT_EQ(t.Row(1), "");  // no run yet: nothing to tell
    t.Type("6");
    EXPECT_EQ(t.ExitStatus(), 0);
}

// After a batch, TAV says where the output went and how many runs were made, for a moment,
// before the main menu takes over.
TEST(Terminal, BatchEndTellsWhereTheOutputWent) {
    NEED_TMUX();
    Scratch s;
    s.Write(
        "MULTFILE.TMP",
        "MAIZE.PLT     DEEPLOAM.SOL  DESMOINE.CML\r\nWHEAT.PLT     SAND.SOL      OXFORD.CML\r\n");
    s.Write("START.CTX",
            "climateKind=1\nclimateDataKind=\"ACTUAL\"\noutputToFile=\"y\"\n"
            "permanentOutputFile=\"NIGHTLY.OUT\"\nbatchFlag=\"Y\"\nperiodDirectory=\"MONTHS\"\n"
            "periodLabel=\" \"\nreportMode=\"LASTLINES\"\nplantDirectory=\"PLANTS/GENERAL/\"\n"
            "daysPerPeriod=30\n");
    Terminal t(s, "tav", /*fixedClock=*/false, "--chain START.CTX");
    ASSERT_TRUE(t.Answer("Enter your name or just ENTER:", "Kim"));
    EXPECT_TRUE(At(t, 10, 6, "Batch finished: 2 runs; the output went to NIGHTLY.OUT"));
    ASSERT_TRUE(t.WaitFor("The programs are:"));
    ASSERT_TRUE(t.Answer("Enter no.:", "5"));
    EXPECT_EQ(t.ExitStatus(), 0);
}

// MULTITAV's run list at a terminal: a list longer than the screen stops at each full screen;
// ENTER shows the next one, S goes straight to the question. The run list file holds every line.
TEST(Terminal, LongRunListPausesEachScreenful) {
    NEED_TMUX();
    Scratch s;
    Terminal t(s, "multitav");
    ASSERT_TRUE(t.Answer("Enter no.:", "2"));  // prediction page only
    ASSERT_TRUE(t.WaitFor("Output to:"));
    ASSERT_TRUE(t.Answer("Enter no.:", "1"));
    ASSERT_TRUE(t.Answer("Enter no.(one only):", "1"));
    const char* more[] = {"Any more plant files wanted (1,0)?",
                          "Any more soil files wanted (1,0)?"};
    for (int kind = 0; kind < 2; ++kind) {
        for (int n = 1; n <= 7; ++n) {
            ASSERT_TRUE(t.Answer("999 = quit):", std::to_string(n)));
            ASSERT_TRUE(t.Answer(more[kind], n < 7 ? "1" : "0"));
            ASSERT_TRUE(t.WaitForNo(more[kind]));
        }
    }
    ASSERT_TRUE(t.Answer("Enter no.(one only):", "1"));
    for (int n = 1; n <= 4; ++n) {
        ASSERT_TRUE(t.Answer("999 = quit):", std::to_string(n)));
        ASSERT_TRUE(t.Answer("Any more climate files wanted (1,0)?", n < 4 ? "1" : "0"));
        ASSERT_TRUE(t.WaitForNo("Any more climate files wanted (1,0)?"));
    }

    const std::string pause =
        "-- ENTER: next screen of the list.   S and ENTER: to the question --";
    auto line = [](const std::string& plant, const std::string& soil, const std::string& climate) {
        return plant + std::string(28 - plant.size(), ' ') + soil +
               std::string(28 - soil.size(), ' ') + climate;
    };
    ASSERT_TRUE(t.WaitFor(pause));
    EXPECT_EQ(t.Row(3),
              "Plant files =  7            Soil files =  7             Climate files =  4");
    EXPECT_EQ(t.Row(5), line("LETTUCE.PLT", "DEEPLOAM.SOL", "DESMOINE.CML"));
    EXPECT_EQ(t.Row(24), line("LETTUCE.PLT", "NOHORIZ.SOL", "OXFORD.CML"));  // line 20
    EXPECT_EQ(t.Row(25), pause);
    t.Type("");
    ASSERT_TRUE(t.WaitForNo("Plant files ="));
    ASSERT_TRUE(t.WaitFor(pause));
    EXPECT_EQ(t.Row(1), line("LETTUCE.PLT", "SAND.SOL", "DESMOINE.CML"));   // line 21
    EXPECT_EQ(t.Row(24), line("MAIZE.PLT", "HEAVYCLY.SOL", "OXFORD.CML"));  // line 44
    EXPECT_EQ(t.Row(25), pause);
    t.Type("s");
    ASSERT_TRUE(t.WaitFor("Is this correct (1,0)?"));
    EXPECT_EQ(t.Row(1), "Runs in this batch: 196 (one for each line of the list)");
    EXPECT_EQ(t.Row(3), "  Is this correct (1,0)?");
    EXPECT_EQ(ReadAllLinesOf(s, "MULTFILE.TMP"), 196u);
}

// CLIMATE's entry screens keep the values row true to what is stored: a corrected value leaves the
// next column's minus sign, refused entries never scroll the screen, and the solar help's station
// prompt stays on its row.
TEST(Terminal, ClimateValuesRowStaysTrue) {
    NEED_TMUX();
    Scratch s;
    Terminal t(s, "climate");
    ASSERT_TRUE(t.Answer("Enter a number:", "1"));
    ASSERT_TRUE(t.WaitFor("Type of climate file to make:"));
    ASSERT_TRUE(t.Answer("Enter no.:", "1"));
    ASSERT_TRUE(t.Answer("Enter no.:", "1"));
    ASSERT_TRUE(t.Answer("Is that no. correct (1,0) ?", "1"));
    ASSERT_TRUE(t.Answer("Please enter the climate site-name you want to use:", "Row test"));
    ASSERT_TRUE(t.Answer("Is that correct (1,0)?", "1"));
    ASSERT_TRUE(t.Answer("Enter the filename without extension (max. = 8 chars):", "rowtest"));
    ASSERT_TRUE(t.Answer("Is that correct (1,0)?", "1"));
    ASSERT_TRUE(t.Answer("Enter latitude now:", "10"));
    ASSERT_TRUE(t.Answer("Is that correct (1,0) ?", "1"));

    ASSERT_TRUE(t.WaitFor("CLIM 1."));
    for (const char* v : {"-3", "-3", "12", "-3", "5", "5", "5", "5", "5", "5", "5", "5"})
        ASSERT_TRUE(t.Answer("Enter value:", v));
    ASSERT_TRUE(t.Answer("All OK (1,0)?", "0"));
    ASSERT_TRUE(t.Answer("Column no. in error =", "3"));
    ASSERT_TRUE(t.Answer("Enter correct value:", "12.5"));
    ASSERT_TRUE(t.WaitFor("All OK (1,0)?"));
    std::string fives;
    for (int j = 0; j < 7; ++j) fives += "    5";
    EXPECT_EQ(t.Row(17), std::string(16, ' ') + "-3   -3    12.5-3    5" + fives);
    t.Type("1");

    // Item 2: three entries that are not numbers, then a number.
    ASSERT_TRUE(t.WaitFor("CLIM 2."));
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(t.Answer("Enter value:", "x"));
        ASSERT_TRUE(t.WaitFor("Please type a number."));
        EXPECT_TRUE(At(t, 19, 1, "Enter value:"));
        EXPECT_TRUE(At(t, 20, 1, "Please type a number."));
        EXPECT_TRUE(At(t, 4, 6, "CLIM 2."));  // nothing scrolled
    }
    t.Type("40");
    ASSERT_TRUE(t.WaitForNo("Please type a number."));
    EXPECT_TRUE(At(t, 17, 17, " 40"));
    EXPECT_TRUE(At(t, 15, 1, "Column nos."));
    EXPECT_EQ(t.Row(20), "");
    for (int j = 2; j <= 12; ++j) ASSERT_TRUE(t.Answer("Enter value:", "40"));
    ASSERT_TRUE(t.Answer("All OK (1,0)?", "1"));
    for (int item = 3; item <= 4; ++item) {
        ASSERT_TRUE(t.WaitFor("CLIM " + std::to_string(item) + "."));
        for (int j = 1; j <= 12; ++j) ASSERT_TRUE(t.Answer("Enter value:", "0"));
        ASSERT_TRUE(t.Answer("All OK (1,0)?", "1"));
        ASSERT_TRUE(t.WaitForNo("CLIM " + std::to_string(item) + "."));
    }
    ASSERT_TRUE(t.WaitFor("CLIM 5."));
    ASSERT_TRUE(t.Answer("All OK (1,0)?", "1"));

    // The solar help: refused station numbers keep the prompt on row 23 under the table.
    ASSERT_TRUE(t.WaitFor("Choose mode of data-entry:"));
    ASSERT_TRUE(t.Answer("Enter no.:", "2"));
    ASSERT_TRUE(t.WaitFor("Examples available:"));
    ASSERT_TRUE(t.Answer("Enter no.:", "1"));
    ASSERT_TRUE(t.WaitFor("Choose most similar line"));
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(t.Answer("Enter no.:", "x"));
        ASSERT_TRUE(t.WaitFor("Please type a number."));
        EXPECT_TRUE(At(t, 23, 4, "Enter no.:"));
        EXPECT_TRUE(At(t, 24, 1, "Please type a number."));
        EXPECT_TRUE(At(t, 6, 1, "( 1)  41 N  Istanbul/Turkey"));
        EXPECT_TRUE(At(t, 2, 3, "Choose most similar line"));
    }
    t.Type("1");
    ASSERT_TRUE(t.WaitFor("CLIM 6."));
    ASSERT_TRUE(t.WaitFor("All OK (1,0)?"));
    EXPECT_TRUE(At(t, 17, 17, " 5    8    12   15"));  // Istanbul's values from January
}

// tav batch at a terminal: the progress line on standard error ends with every run done; --quiet
// and a batch whose standard error is not a terminal show none.
TEST(Terminal, TavBatchShowsItsProgressOnATerminalUnlessQuiet) {
    Scratch s;
    const std::string lists =
        "batch --plants 'PLANTS/GENERAL/*.PLT' --soils 'SOILS/*.SOL' --climates "
        "'CLIMATES/MONTHS/ACTUAL/*.CML' --jobs 2 -o OUT.CSV";
    {
        Terminal t(s, "tav", true, lists);
        EXPECT_EQ(t.ExitStatus(), 0);
        EXPECT_TRUE(t.Shows("196 of 196 runs")) << t.Screen();
        EXPECT_TRUE(t.Shows("runs/s")) << t.Screen();
    }
    {
        Terminal t(s, "tav", true, lists + " --quiet");
        EXPECT_EQ(t.ExitStatus(), 0);
        EXPECT_FALSE(t.Shows("runs/s")) << t.Screen();
    }
    {
        Terminal t(s, "tav", true, lists + " 2>ERR.TXT");
        EXPECT_EQ(t.ExitStatus(), 0);
        EXPECT_FALSE(t.Shows("runs/s")) << t.Screen();
    }
    EXPECT_EQ(s.Read("ERR.TXT"), "");
    EXPECT_TRUE(s.Exists("OUT.CSV"));
}

}  // namespace
}  // namespace tav::e2e
