// The HTML pages of sample runs in a real browser: headless Chromium parses each page into the
// document it was written as, draws it (the screenshot shows the rating colours, not a blank
// page) and prints it to A4 landscape, and the page itself logs no console message. Skipped when
// Chromium is not installed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/e2e/png_image.h"

namespace tav::e2e {
namespace {

std::string ChromiumPath() {
    const char* env = std::getenv("TAV_CHROMIUM");
    const std::string path = env != nullptr && *env != 0 ? env : "/usr/bin/chromium";
    return ::access(path.c_str(), X_OK) == 0 ? path : std::string();
}

#define SKIP_WITHOUT_CHROMIUM()                                                                \
    if (ChromiumPath().empty())                                                                \
    GTEST_SKIP() << "Chromium not found at /usr/bin/chromium (or $TAV_CHROMIUM): the browser " \
                    "test of the HTML pages is skipped; scripts/setup-deps.sh --test installs it"

struct BrowserRun {
    int status = -1;
    std::string out;  // the browser's standard output (the DOM with --dump-dom)
    std::string log;  // the browser's standard error with its log lines
};

// Runs headless Chromium on a page of the scratch directory with a fresh profile, no network
// services of its own, and its log on standard error; `what` asks for a screenshot or a PDF.
BrowserRun RunBrowser(const Scratch& s, const std::string& page,
                      const std::vector<std::string>& what) {
    static std::atomic<int> counter{0};
    const std::string tag = s.Path(".browser" + std::to_string(counter++));
    std::vector<std::string> args = {"timeout",
                                     "120",
                                     ChromiumPath(),
                                     "--headless",
                                     "--disable-gpu",
                                     "--disable-quic",
                                     "--no-first-run",
                                     "--disable-background-networking",
                                     "--disable-component-update",
                                     "--disable-sync",
                                     "--user-data-dir=" + tag + "-profile",
                                     "--enable-logging=stderr",
                                     "--v=0",
                                     "--hide-scrollbars",
                                     "--window-size=1200,1800"};
    // The sandbox refuses to start for root; everyone else keeps it.
    if (::geteuid() == 0) args.push_back("--no-sandbox");
    args.insert(args.end(), what.begin(), what.end());
    args.push_back("file://" + s.Path(page));
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(s.Dir().c_str()) != 0) ::_exit(126);
        const int out = ::open((tag + ".out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open((tag + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int in = ::open("/dev/null", O_RDONLY);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execvp("timeout", argv.data());
        ::_exit(127);
    }
    int st = 0;
    ::waitpid(pid, &st, 0);
    BrowserRun r;
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    r.out = s.Read(tag.substr(s.Dir().size() + 1) + ".out");
    r.log = s.Read(tag.substr(s.Dir().size() + 1) + ".err");
    return r;
}

// The lines of a browser log that come from the page (its console), not from the browser itself
// (on a headless machine it logs its own dbus, GPU and sandbox lines).
std::vector<std::string> PageMessages(const std::string& log) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < log.size()) {
        std::size_t end = log.find('\n', start);
        if (end == std::string::npos) end = log.size();
        const std::string line = log.substr(start, end - start);
        if (line.find(":CONSOLE") != std::string::npos ||
            line.find("CONSOLE(") != std::string::npos) {
            out.push_back(line);
        }
        start = end + 1;
    }
    return out;
}

std::size_t CountColour(const PngImage& img, uint32_t rgb) {
    std::size_t n = 0;
    for (uint32_t p : img.pixels) n += p == rgb;
    return n;
}

std::size_t Occurrences(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Parses the page as the browser does, draws it and prints it; checks the document the browser
// built, the screenshot and the PDF.
void CheckPageInBrowser(const Scratch& s, const std::string& page, std::size_t svgs,
                        std::size_t minPdfPages) {
    SCOPED_TRACE(page);
    // The browser's HTML parser builds the document as written: the same charts, figures,
    // tables and sections (a misnested tag would make it move or split elements).
    const BrowserRun dom = RunBrowser(s, page, {"--dump-dom"});
    ASSERT_EQ(dom.status, 0) << dom.log;
    EXPECT_EQ(PageMessages(dom.log), std::vector<std::string>{});
    const std::string source = s.Read(page);
    EXPECT_EQ(Occurrences(dom.out, "<svg"), svgs);
    for (const char* element : {"<svg", "<figure", "<table", "<section", "<tr", "<text", "<a "}) {
        EXPECT_EQ(Occurrences(dom.out, element), Occurrences(source, element)) << element;
    }

    const std::string png = page + ".png", pdf = page + ".pdf";
    const BrowserRun shot = RunBrowser(s, page, {"--screenshot=" + s.Path(png)});
    ASSERT_EQ(shot.status, 0) << shot.log;
    EXPECT_EQ(PageMessages(shot.log), std::vector<std::string>{});
    const PngImage img = ReadPng(s.Read(png));
    ASSERT_EQ(img.error, "");
    EXPECT_EQ(img.width, 1200);
    EXPECT_EQ(img.height, 1800);
    std::size_t white = CountColour(img, 0xffffff);
    EXPECT_LT(white, img.pixels.size() * 95 / 100) << "the screenshot is (nearly) blank";
    // The rating scale's ends (no limitation, rapid death) are drawn as solid cells.
    EXPECT_GT(CountColour(img, 0xfde725), 400u) << "no cell of LR 0 drawn";
    EXPECT_GT(CountColour(img, 0x440154), 400u) << "no cell of LR 9 drawn";

    const BrowserRun print =
        RunBrowser(s, page, {"--no-pdf-header-footer", "--print-to-pdf=" + s.Path(pdf)});
    ASSERT_EQ(print.status, 0) << print.log;
    EXPECT_EQ(PageMessages(print.log), std::vector<std::string>{});
    const std::string bytes = s.Read(pdf);
    ASSERT_EQ(bytes.rfind("%PDF-", 0), 0u);
    EXPECT_GT(bytes.size(), 20000u);
    // Every page is A4 landscape (297 x 210 mm, 841.9 x 595.3 points).
    const std::regex box(R"(/MediaBox\s*\[\s*0\s+0\s+([0-9.]+)\s+([0-9.]+)\s*\])");
    std::size_t pages = 0;
    for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), box);
         it != std::sregex_iterator(); ++it, ++pages) {
        EXPECT_NEAR(std::stod((*it)[1]), 841.9, 2.0);
        EXPECT_NEAR(std::stod((*it)[2]), 595.3, 2.0);
    }
    EXPECT_GE(pages, minPdfPages);
}

TEST(HtmlInBrowser, TheConsoleWatchSeesWhatAPageLogs) {
    SKIP_WITHOUT_CHROMIUM();
    // A page that does log: the watch of the test below would see it.
    Scratch s(std::vector<std::string>{});
    s.Write("probe.html",
            "<!DOCTYPE html><html><body><p>probe</p><script>console.log('probe-7')</script>"
            "</body></html>");
    const BrowserRun run = RunBrowser(s, "probe.html", {"--screenshot=" + s.Path("probe.png")});
    ASSERT_EQ(run.status, 0) << run.log;
    const std::vector<std::string> messages = PageMessages(run.log);
    ASSERT_EQ(messages.size(), 1u) << run.log;
    EXPECT_NE(messages[0].find("probe-7"), std::string::npos);
}

TEST(HtmlInBrowser, SamplePagesDrawAndPrintOnA4Landscape) {
    SKIP_WITHOUT_CHROMIUM();
    Scratch s;
    const Result one =
        s.Execute("tav", "",
                  {"predict", "--plant", "PLANTS/GENERAL/MAIZE.PLT", "--soil", "SOILS/DEEPLOAM.SOL",
                   "--climate", "CLIMATES/MONTHS/AVERAGE/DESMOINE.CMV", "--format", "html", "-o",
                   "maize.html"});
    ASSERT_EQ(one.status, 0) << one.err;
    CheckPageInBrowser(s, "maize.html", 5, 3);
    const Result batch =
        s.Execute("tav", "",
                  {"batch", "--plants", "PLANTS/GENERAL/MAIZE.PLT,PLANTS/GENERAL/WHEAT.PLT",
                   "--soils", "SOILS/DEEPLOAM.SOL", "--climates",
                   "CLIMATES/MONTHS/AVERAGE/DESMOINE.CMV,CLIMATES/MONTHS/AVERAGE/OXFORD.CMV",
                   "--format", "html", "-o", "batch.html", "--quiet", "--html-sections", "all"});
    ASSERT_EQ(batch.status, 0) << batch.err;
    // One index grid (one soil) and the five charts of each of the four runs.
    CheckPageInBrowser(s, "batch.html", 1 + 4 * 5, 5);
}

// The overview of 56 runs (every sample plant, two soils, four climates) is a page of well under
// a megabyte that prints on a few pages.
TEST(HtmlInBrowser, ABatchOverviewPrintsOnAFewPages) {
    SKIP_WITHOUT_CHROMIUM();
    Scratch s;
    const Result batch = s.Execute(
        "tav", "",
        {"batch", "--plants", "PLANTS/GENERAL/*.PLT", "--soils",
         "SOILS/DEEPLOAM.SOL,SOILS/SAND.SOL", "--climates", "CLIMATES/MONTHS/AVERAGE/*.CMV",
         "--format", "html", "-o", "overview.html", "--quiet"});
    ASSERT_EQ(batch.status, 0) << batch.err;
    const std::string page = s.Read("overview.html");
    EXPECT_EQ(Occurrences(page, "<tr id=\"row-"), 56u);
    EXPECT_LT(page.size(), 250000u);
    const BrowserRun print = RunBrowser(
        s, "overview.html", {"--no-pdf-header-footer", "--print-to-pdf=" + s.Path("o.pdf")});
    ASSERT_EQ(print.status, 0) << print.log;
    const std::string bytes = s.Read("o.pdf");
    const std::regex box(R"(/MediaBox\s*\[)");
    const auto pages = static_cast<std::size_t>(std::distance(
        std::sregex_iterator(bytes.begin(), bytes.end(), box), std::sregex_iterator()));
    EXPECT_GE(pages, 1u);
    EXPECT_LE(pages, 6u);
}

}  // namespace
}  // namespace tav::e2e
