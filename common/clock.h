// The clock: today's date, the time, and seconds since midnight for timed pauses.
#pragma once

#include <string>

namespace tav {

class Clock {
  public:
    virtual ~Clock() = default;
    // "MM-DD-YYYY"
    virtual std::string Date() = 0;
    // "HH:MM:SS", 24-hour clock
    virtual std::string Time() = 0;
    // Seconds since midnight, with fractions.
    virtual double SecondsSinceMidnight() = 0;
    // True when the clock stands still (a fixed clock for reproducible reports).
    virtual bool Fixed() const { return false; }
};

// The system clock, or a fixed one when the environment variable TAV_CLOCK holds
// "MM-DD-YYYY HH:MM:SS" (used by the tests so that report headers are reproducible).
Clock& SystemClock();

// Seconds that have passed from `start` to `now`, both seconds since midnight; a reading below the
// start means that midnight has passed in between.
double SecondsElapsed(double start, double now);

// "MM-DD-YYYY" rearranged to "DD-MM-YYYY", as the report headers show it.
std::string DayMonthYear(const std::string& monthDayYear);

}  // namespace tav
