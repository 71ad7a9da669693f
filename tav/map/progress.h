// The progress line on standard error: shown only when it is a terminal and not --quiet.
#pragma once

#include <chrono>
#include <string>

namespace tav::map {

class Progress {
  public:
    Progress(std::string what, long long total, bool quiet);
    ~Progress();
    void advance(long long done);  // cells done so far
    void end();

  private:
    std::string what_;
    long long total_;
    bool shown_;
    bool ended_ = false;
    std::chrono::steady_clock::time_point started_, last_;
};

}  // namespace tav::map
