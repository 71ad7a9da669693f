// The programs in a real terminal: tmux runs them on an 80 x 25 screen, keys are typed with
// send-keys and the screen is read with capture-pane.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/harness.h"

namespace tav::e2e {
namespace {

std::string shell(const std::string& cmd) {
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> p(::popen(cmd.c_str(), "r"), ::pclose);
    if (!p) return out;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p.get())) > 0) out.append(buf, n);
    return out;
}

class Terminal {
  public:
    Terminal(const Scratch& s, const std::string& program)
        : name_("tavtest" + std::to_string(::getpid()) + "_" + std::to_string(counter_++)) {
        std::string cmd = "tmux -f /dev/null new-session -d -x 80 -y 25 -s " + name_ + " -c '" +
                          s.dir() + "' 'TAV_CLOCK=\"12-22-2026 10:30:00\" " + TAV_BIN_DIR + "/" +
                          program + "; sleep 30'";
        std::system(cmd.c_str());
    }
    ~Terminal() { std::system(("tmux kill-session -t " + name_ + " 2>/dev/null").c_str()); }
    void type(const std::string& keys) {
        std::system(("tmux send-keys -t " + name_ + " -l '" + keys + "'").c_str());
        std::system(("tmux send-keys -t " + name_ + " Enter").c_str());
    }
    std::vector<std::string> rows() {
        std::string text = shell("tmux capture-pane -p -t " + name_);
        std::vector<std::string> r;
        std::size_t start = 0;
        while (start <= text.size()) {
            std::size_t nl = text.find('\n', start);
            if (nl == std::string::npos) break;
            r.push_back(text.substr(start, nl - start));
            start = nl + 1;
        }
        return r;
    }
    // Waits until some row holds `text` (at most about ten seconds).
    bool waitFor(const std::string& text) {
        for (int i = 0; i < 200; ++i) {
            for (const std::string& row : rows())
                if (row.find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    // Waits until no row holds `text`.
    bool waitForNo(const std::string& text) {
        for (int i = 0; i < 200; ++i) {
            bool seen = false;
            for (const std::string& row : rows())
                if (row.find(text) != std::string::npos) seen = true;
            if (!seen) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

  private:
    static inline int counter_ = 0;
    std::string name_;
};

bool haveTmux() {
    return std::system("command -v tmux >/dev/null 2>&1") == 0;
}

TEST(Terminal, MainMenuLinesUpAndStartsAProgram) {
    if (!haveTmux()) GTEST_SKIP() << "tmux is not installed";
    Scratch s;
    Terminal t(s, "torvadex");
    ASSERT_TRUE(t.waitFor("Enter no.:"));
    auto rows = t.rows();
    ASSERT_GE(rows.size(), 18u);
    EXPECT_EQ(rows[5].substr(19), "The programs are:");  // row 6, column 20
    EXPECT_EQ(rows[15].substr(23), "(5) Exit");          // row 16, column 24
    EXPECT_EQ(rows[17].substr(19, 10), "Enter no.:");    // row 18, column 20
    t.type("5");
    EXPECT_TRUE(t.waitForNo("The programs are:"));  // exit clears the screen
}

}  // namespace
}  // namespace tav::e2e
