// Checks JSON text against one of the repository's schemas (schemas/NAME.schema.json) with its
// validator, scripts/validate_json.py (python3-jsonschema). Tests that make JSON call it so that
// the schemas and the writers never drift apart.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace tav::testing {

// The validator's report on `json` (one document, or JSON lines with `lines`); "" when it
// matches the schema.
inline std::string SchemaProblems(const std::string& json, const std::string& schema,
                                  bool lines = false) {
    char name[] = "/tmp/tav-json-XXXXXX";
    const int fd = ::mkstemp(name);
    if (fd < 0) return "cannot make a file for the validator";
    ::close(fd);
    std::ofstream(name, std::ios::binary) << json;
    const std::string command = std::string("/usr/bin/python3 ") + TAV_SOURCE_DIR +
                                "/scripts/validate_json.py " + TAV_SOURCE_DIR + "/schemas/" +
                                schema + ".schema.json " + (lines ? "--lines " : "") + name +
                                " 2>&1";
    std::string report;
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) {
        std::remove(name);
        return "cannot run the validator";
    }
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) report.append(buf, n);
    const int status = ::pclose(p);
    std::remove(name);
    if (status == 0) return "";
    return report.empty() ? "the validator failed" : report;
}

}  // namespace tav::testing
