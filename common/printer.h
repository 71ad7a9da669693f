// The line printer. Lines go to the file LPT1.PRN in the working directory, appended, so that
// printouts pile up like paper. The environment variable TAV_PRINTER names another file, or,
// written as "|command", a command that receives the lines on its standard input.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "common/file_lock.h"
#include "common/text_out.h"

namespace tav {

class Printer : public TextOut {
  public:
    // `width` 150 for TAV and CLIMATE (a longer line goes on on the next printer line), 0 for none.
    explicit Printer(int width = 0);
    ~Printer() override;
    // Closes the destination (it is opened again by the next line).
    void close();
    // Where the lines go: the file name, or "|command".
    static std::string destination();

  protected:
    void emit(std::string_view chars) override;
    void emitLineEnd() override;

  private:
    void open();
    void write(std::string_view s);
    // Held from the first line of a printout to its close, so printouts of two programs never
    // interleave.
    std::optional<FileLock> lock_;
    std::FILE* f_ = nullptr;
    bool pipe_ = false;
    std::string dest_;
};

}  // namespace tav
