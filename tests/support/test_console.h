// A plain-mode console for unit tests: answers from a list, output kept in a temporary file that
// is closed only after the console is gone.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "common/clock.h"
#include "common/console.h"

namespace tav::testing {

class TestConsole {
  public:
    explicit TestConsole(std::vector<std::string> answers = {}, bool ansi = false)
        : holder_{std::tmpfile()},
          in_(std::move(answers)),
          screen(in_, holder_.f, ansi, SystemClock()) {}
    // Everything written so far: the snapshots in plain mode.
    std::string Output() {
        screen.Flush();
        std::string s;
        std::rewind(holder_.f);
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, holder_.f)) > 0) s.append(buf, n);
        std::fseek(holder_.f, 0, SEEK_END);
        return s;
    }

  private:
    struct Holder {
        std::FILE* f;
        ~Holder() { std::fclose(f); }
    } holder_;
    ScriptInput in_;

  public:
    Console screen;
};

}  // namespace tav::testing
