// The line printer. Lines go to the file LPT1.PRN in the working directory, appended, so that
// printouts pile up like paper. The environment variable TAV_PRINTER names another file, or,
// written as "|command", a command that receives the lines on its standard input. A command is
// given TAV_PRINTER_TIMEOUT seconds (kDefaultPrinterTimeout when not set) for each wait: to take
// more lines, and to end once it has them all; a command that overstays is stopped and the
// program ends with an error report, so a print command that never ends cannot hang the suite.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <optional>
#include <string>

#include "common/file_lock.h"
#include "common/text_out.h"

namespace tav {

inline constexpr double kDefaultPrinterTimeout = 60;

class Printer : public TextOut {
  public:
    // `width` 150 for TAV and CLIMATE (a longer line goes on on the next printer line), 0 for none.
    explicit Printer(int width = 0);
    ~Printer() override;
    // Closes the destination (it is opened again by the next line); a print command has then to
    // end within the time limit.
    void Close();
    // Where the lines go: the file name, or "|command".
    static std::string Destination();
    // The time limit of a print command in seconds, from TAV_PRINTER_TIMEOUT; FatalError when it
    // is not a number of seconds above 0.
    static double TimeoutSeconds();

  protected:
    void Emit(std::string_view chars) override;
    void EmitLineEnd() override;

  private:
    void OpenPrinter();
    void StartCommand();
    void WriteToCommand(std::string_view s);
    void FlushToCommand();
    void AbandonCommand();
    void StopCommand();
    std::string TimeoutText() const;
    void Write(std::string_view s);
    // Held from the first line of a printout to its close, so printouts of two programs never
    // interleave.
    std::optional<FileLock> lock_;
    std::FILE* file_ = nullptr;
    pid_t pid_ = -1;  // the print command
    int pipe_ = -1;   // its standard input
    std::string pending_;
    double timeout_ = kDefaultPrinterTimeout;
    std::string dest_;
};

}  // namespace tav
