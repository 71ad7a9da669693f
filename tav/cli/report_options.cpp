/*
 * Binds a command's output options to a ReportChoices, then turns the parsed values into
 * RunOptions. CLI11 writes into the caller's struct during parsing, so the struct must outlive the
 * parse and MakeRunOptions must come after it. Checks on one value sit with its option; the check
 * of --crlf against the format needs two values and waits for MakeRunOptions.
 */
#include "tav/cli/report_options.h"

#include <CLI/CLI.hpp>

#include "tav/cli/subcommand.h"
#include "tav/console/user_name.h"

namespace tav::cli {

void AddReportOptions(CLI::App& app, ReportChoices& choices, const std::string& defaultFormat,
                      const std::vector<std::string>& formats) {
    // ReportChoices starts with an empty format; CLI11 leaves this value in place when --format is
    // not given.
    choices.format = defaultFormat;
    app.add_option("--format", choices.format, "output format (default " + defaultFormat + ")")
        ->check(CLI::IsMember(formats));
    app.add_option("--mode", choices.mode,
                   "report mode of the text format: FULL SOIL CLIMATE PREDICN LASTLINES (default "
                   "FULL)")
        ->check(CLI::IsMember({"FULL", "SOIL", "CLIMATE", "PREDICN", "LASTLINES"}));
    app.add_option("--table", choices.table,
                   "CSV table: seasons (a row per starting period), calendar (a row per factor "
                   "and period) or runs (a row per run: best OVLR and sowing window); default "
                   "seasons")
        ->check(CLI::IsMember({"seasons", "calendar", "runs", "risk"}));
    app.add_flag("--crlf", choices.crlf, "end the lines of CSV and JSON with CR LF (default LF)");
    // The name as TAV takes it when typed: one line of at most kUserNameMax characters.
    app.add_option("--user", choices.user, "the name in the header of a text report")
        ->check(CLI::Validator(
            [](const std::string& name) -> std::string {
                // The size counts bytes, so a character of two bytes in UTF-8 uses two of the
                // limit.
                if (name.size() > kUserNameMax)
                    return "the name is longer than " + std::to_string(kUserNameMax) +
                           " characters";
                // Without the cast, a signed char of 0xE9 would be -23, below 0x20, and be
                // refused; as 233 it passes.
                for (const char c : name)
                    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
                        return "the name holds a control character";
                // An empty string tells CLI11 that the value is accepted.
                return "";
            },
            ""));
}

RunOptions MakeRunOptions(const ReportChoices& choices) {
    RunOptions o;
    if (choices.format == "text")
        o.format = Format::Text;
    else if (choices.format == "json")
        o.format = Format::Json;
    else if (choices.format == "jsonl")
        o.format = Format::Jsonl;
    else if (choices.format == "html")
        o.format = Format::Html;
    else
        o.format = Format::Csv;
    o.mode = choices.mode;
    o.user = choices.user;
    o.table = choices.table == "calendar" ? csv::Table::Calendar
              : choices.table == "runs"   ? csv::Table::Runs
                                          : csv::Table::Seasons;
    o.crlf = choices.crlf;
    // Needs o.format set above; Csv, Json and Jsonl pass.
    if (o.crlf && (o.format == Format::Text || o.format == Format::Html))
        throw UsageError(
            "--crlf goes with --format csv, json or jsonl (text reports keep the "
            "suite's CR LF, pages have their own)");
    return o;
}

}  // namespace tav::cli
