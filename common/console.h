// The 25 x 80 text console in its three modes.
//
// - Interactive input (standard input is a terminal): answers are read a line at a time and timed
//   pauses really wait.
// - Scripted input (standard input is not a terminal): answers are read line by line, timed pauses
//   are skipped, and the end of the input ends the program (InputEnded).
// - ANSI output (standard output is a terminal): escape sequences clear the screen and place the
//   cursor. Plain output (anything else): no escape codes; the console keeps a virtual screen and
//   writes it out as a snapshot whenever the program waits for input or pauses, before the screen
//   is cleared, and when the program ends: a marker line "--- screen ---", then the rows from row
//   1 to the last row that holds text, trailing blanks trimmed.
#pragma once

#include <array>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/clock.h"
#include "common/text_out.h"

namespace tav {

// Where typed answers come from.
class LineInput {
  public:
    virtual ~LineInput() = default;
    // The next typed line without its line end, or nullopt at the end of the input.
    virtual std::optional<std::string> ReadLine() = 0;
    // True when a person types the answers at a terminal (which echoes them).
    virtual bool Interactive() const = 0;
};

// The longest answer taken from standard input; a longer one ends the program (FatalError).
inline constexpr std::size_t kMaxAnswerLength = 65536;

// Standard input. A regular file is read in blocks, and the read position is set back to the
// first byte not yet taken when the object goes (before a chain starts the next program, and at
// the end), so that the next program reads the rest. Anything else (a pipe, a terminal) is read
// one byte at a time so that nothing beyond the current line is taken from it.
class StdinInput : public LineInput {
  public:
    StdinInput();
    ~StdinInput() override;
    StdinInput(const StdinInput&) = delete;
    StdinInput& operator=(const StdinInput&) = delete;
    std::optional<std::string> ReadLine() override;
    bool Interactive() const override;
    // Sets the read position of a regular file back to the first byte not yet taken.
    void GiveBackReadAhead();

  private:
    bool Refill();
    bool blocks_ = false;
    std::string buffer_;
    std::size_t next_ = 0;
};

// Answers from a list (tests).
class ScriptInput : public LineInput {
  public:
    explicit ScriptInput(std::vector<std::string> lines) : lines_(std::move(lines)) {}
    std::optional<std::string> ReadLine() override;
    bool Interactive() const override { return false; }

  private:
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
};

inline constexpr const char* kScreenMarker = "--- screen ---";
inline constexpr int kScreenRows = 25;
inline constexpr int kScreenColumns = 80;

// The value that `MenuNumber` gives for an answer that is not a whole number: below every menu's
// range, so the menu asks again.
inline constexpr int kNotWhole = -32768;
// A menu answer as a whole number, or kNotWhole.
int MenuNumber(double answer);

class Console : public TextOut {
  public:
    // `ansi` selects escape sequences on `out`; otherwise snapshots of the virtual screen go there.
    // With `out` null the console shows nothing (a run made for its results alone).
    Console(LineInput& input, std::FILE* out, bool ansi, Clock& clock);
    // The console of a program: standard input and output, modes chosen by what they are.
    static std::unique_ptr<Console> Standard(Clock& clock);
    ~Console() override;

    void Clear();
    void Locate(int row, int col);
    // Cursor to the row; the column stays.
    void LocateRow(int row);
    // Position at the row, column 1, and print 78 blanks with a line end.
    void BlankRow(int row);

    // Prints the prompt and reads a number; an entry that is not a number is refused with a short
    // message and the prompt is shown again on the next row. ENTER alone is 0.
    double InputNumber(const std::string& prompt);
    // Prints the prompt and reads one line of text.
    std::string InputText(const std::string& prompt);
    // Prompt for a text and ignore what is typed.
    void EnterPause(const std::string& prompt) { InputText(prompt); }
    // Waits s seconds by the clock (skipped with scripted input or a fixed clock).
    void Pause(double seconds);
    void Beep();

    // Writes a snapshot of the virtual screen if it changed since the last one (plain output),
    // and flushes the output. A write error on the output (a full disk, a closed standard output)
    // is a FatalError, once; after it nothing more is written.
    void Flush();
    int Row() const { return row_; }
    // Row r (1 to 25) of the virtual screen, trailing blanks trimmed.
    std::string RowText(int r) const;
    bool Scripted() const { return !input_.Interactive(); }
    // Every answer read so far, in order (for a record of what was typed).
    const std::vector<std::string>& TypedAnswers() const { return answers_; }

  protected:
    void Emit(std::string_view chars) override;
    void EmitLineEnd() override;

  private:
    void Scroll();
    void Snapshot();
    void WriteOut(std::string_view s);
    void FlushOut();

    LineInput& input_;
    std::FILE* out_;
    bool ansi_;
    Clock& clock_;
    std::array<std::string, kScreenRows> screen_;
    int row_ = 1;
    bool dirty_ = false;
    bool outputFailed_ = false;
    std::vector<std::string> answers_;
    std::unique_ptr<LineInput> ownedInput_;
};

}  // namespace tav
