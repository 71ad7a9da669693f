// Output channels that keep their own print column, for TAB and the 14-column print zones.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace tav {

class TextOut {
  public:
    explicit TextOut(int width = 0) : width_(width) {}
    virtual ~TextOut() = default;
    TextOut(const TextOut&) = delete;
    TextOut& operator=(const TextOut&) = delete;

    // Characters as they are; '\n' ends the line, a form feed takes no print column.
    TextOut& Print(std::string_view text);
    // A single in free format, followed by one blank.
    TextOut& Num(float v);
    // A 16-bit integer (or any whole number) in free format, followed by one blank.
    TextOut& Integer(int v);
    // Move to column n by writing blanks; past it, end the line first.
    TextOut& Tab(int n);
    // Move to the start of the next 14-column print zone.
    TextOut& Zone();
    TextOut& EndLine();
    // `count` blanks.
    TextOut& Blanks(int count);
    // A line holding only a form feed.
    TextOut& FormFeedLine() { return Print("\f").EndLine(); }

    int Column() const { return col_; }
    int Width() const { return width_; }
    void SetWidth(int w) { width_ = w; }

  protected:
    // Characters without line ends, already laid out.
    virtual void Emit(std::string_view chars) = 0;
    virtual void EmitLineEnd() = 0;
    void SetColumn(int c) { col_ = c; }

  private:
    void PutChar(char c);
    // Characters without line ends or page breaks, wrapped at the line width.
    void EmitPlain(std::string_view chars);
    int col_ = 1;
    int width_ = 0;  // 0: no line width
};

// Collects the text in memory (tests, and pages assembled before they are written).
class StringOut : public TextOut {
  public:
    explicit StringOut(std::string lineEnd = "\n", int width = 0)
        : TextOut(width), lineEnd_(std::move(lineEnd)) {}
    const std::string& Text() const { return text_; }
    void Clear() {
        text_.clear();
        SetColumn(1);
    }

  protected:
    void Emit(std::string_view chars) override { text_.append(chars); }
    void EmitLineEnd() override { text_ += lineEnd_; }

  private:
    std::string lineEnd_;
    std::string text_;
};

// A text file written with CR LF line ends, through a buffer of its own.
class FileOut : public TextOut {
  public:
    enum class Mode { Write, Append };
    FileOut(const std::string& path, Mode mode);
    // Writes to `fd`, already open for writing (a work file made by CreateWorkFile); the FileOut
    // closes it.
    FileOut(const std::string& path, int fd);
    ~FileOut() override;
    // Writes what is buffered and closes the file; FatalError when that fails.
    void Close();
    const std::string& Path() const { return path_; }

  protected:
    void Emit(std::string_view chars) override;
    void EmitLineEnd() override;

  private:
    void FlushBuffer();
    std::string path_;
    int fd_ = -1;
    std::string buffer_;
};

}  // namespace tav
