#include "tav/shell/report_file.h"

#include <fstream>

#include "common/errors.h"
#include "common/files.h"

namespace tav {

ReportFile::ReportFile(std::string path)
    : path_(std::move(path)),
      work_(path_ + ".NEW"),
      out_(std::make_unique<FileOut>(work_, FileOut::Mode::Write)) {}

ReportFile::~ReportFile() {
    if (out_) out_.reset();
    if (!settled_) removeFile(work_);
}

void ReportFile::close() {
    if (out_) out_->close();
}

void ReportFile::keep() {
    close();
    renameFile(work_, path_);
    settled_ = true;
}

void ReportFile::discard() {
    close();
    removeFile(work_);
    settled_ = true;
}

void copyFileBytes(const std::string& from, const std::string& to) {
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    if (!out) throw FatalError("cannot open " + to + " for writing");
    if (fileExists(from)) {
        std::ifstream in(from, std::ios::binary);
        if (!in) throw FatalError("cannot open " + from);
        out << in.rdbuf();
    }
    out.flush();
    if (!out) {
        out.close();
        removeFile(to);
        throw FatalError("cannot write " + to);
    }
}

}  // namespace tav
