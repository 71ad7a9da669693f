/*
 * Supplies the date and time either from the system or from a fixed text, behind one Clock
 * interface. SystemClock makes the choice once, on its first call, and hands out the same object
 * from then on. The free functions work on the values a Clock returns.
 */
#include "common/clock.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace tav {

namespace {

class RealClock : public Clock {
  public:
    std::string Date() override { return Format("%m-%d-%Y"); }
    std::string Time() override { return Format("%H:%M:%S"); }
    double SecondsSinceMidnight() override {
        auto now = std::chrono::system_clock::now();
        std::time_t t = std::chrono::system_clock::to_time_t(now);
        std::tm tm{};
        // The whole seconds come from local time, while the fraction is taken from the same
        // reading of the clock, so the two belong together.
        localtime_r(&t, &tm);
        auto frac = std::chrono::duration<double>(now.time_since_epoch()).count();
        frac -= static_cast<double>(static_cast<long long>(frac));
        return tm.tm_hour * 3600.0 + tm.tm_min * 60.0 + tm.tm_sec + frac;
    }

  private:
    static std::string Format(const char* f) {
        std::time_t t = std::time(nullptr);
        std::tm tm{};
        localtime_r(&t, &tm);
        char buf[32];
        std::strftime(buf, sizeof buf, f, &tm);
        return buf;
    }
};

class FixedClock : public Clock {
  public:
    FixedClock(std::string d, std::string t) : d_(std::move(d)), t_(std::move(t)) {}
    std::string Date() override { return d_; }
    std::string Time() override { return t_; }
    double SecondsSinceMidnight() override {
        int h = 0, m = 0, s = 0;
        // Fields that cannot be read stay 0; 01:02:03 gives 3600 + 120 + 3 = 3723.
        std::sscanf(t_.c_str(), "%d:%d:%d", &h, &m, &s);
        return h * 3600.0 + m * 60.0 + s;
    }
    bool Fixed() const override { return true; }

  private:
    std::string d_, t_;
};

}  // namespace

Clock& SystemClock() {
    // The clock is never deleted, so references to it stay valid until the process ends.
    static Clock* clock = []() -> Clock* {
        const char* env = std::getenv("TAV_CLOCK");
        if (env) {
            std::string s(env);
            // Only the length and the separators of the date are tested; a text that does not fit
            // them leaves the real clock in use.
            if (s.size() == 19 && s[2] == '-' && s[5] == '-' && s[10] == ' ')
                return new FixedClock(s.substr(0, 10), s.substr(11));
        }
        return new RealClock();
    }();
    return *clock;
}

double SecondsElapsed(double start, double now) {
    double d = now - start;
    // One day is added at most: from 86390 to 5 the difference is -86385, which becomes 15
    // seconds.
    if (d < 0) d += 86400.0;
    return d;
}

std::string DayMonthYear(const std::string& mdy) {
    // A shorter text is returned unchanged, which also keeps the substr positions below within
    // range.
    if (mdy.size() < 6) return mdy;
    // characters 4 to 6 (day and hyphen), 1 and 2 (month), 6 to the end (hyphen and year)
    return mdy.substr(3, 3) + mdy.substr(0, 2) + mdy.substr(5);
}

}  // namespace tav
