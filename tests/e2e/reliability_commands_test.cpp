// The command line with input it cannot use: files cut short, names and bytes it must not pass on
// raw, and what `tav check` and `climate import` cannot check or finish.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/e2e/suite_checks.h"

namespace tav::e2e {
namespace {

namespace fs = std::filesystem;
using suite::CountOf;

// Runs a shell script in the scratch directory; $BIN names the folder of the programs.
Result RunScript(const Scratch& s, const std::string& body, const std::string& input = "") {
    s.Write("script.sh", "#!/bin/sh\nBIN=" + std::string(TAV_BIN_DIR) + "\n" + body + "\n");
    fs::permissions(s.Path("script.sh"), fs::perms::owner_exec, fs::perm_options::add);
    return s.Execute(fs::relative(s.Path("script.sh"), TAV_BIN_DIR).string(), input);
}

// The files below `dir` of the scratch directory whose names end in `suffix`.
std::vector<std::string> FilesEndingIn(const Scratch& s, const std::string& dir,
                                       const std::string& suffix) {
    std::vector<std::string> found;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(s.Path(dir), ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() >= suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            found.push_back(fs::relative(it->path(), s.Dir()).string());
    }
    return found;
}

const std::string kPlant = "PLANTS/GENERAL/MAIZE.PLT";
const std::string kSoil = "SOILS/DEEPLOAM.SOL";
const std::string kClimate = "CLIMATES/MONTHS/ACTUAL/OXFORD.CML";

// The text up to (not including) the first `marker`, moved on by `extra` bytes.
std::string CutAt(const std::string& text, const std::string& marker, long extra = 0) {
    const auto at = text.find(marker);
    EXPECT_NE(at, std::string::npos) << marker;
    return text.substr(0, at + static_cast<std::size_t>(extra));
}

// The number (from 1) of the line that holds `marker`.
long LineOf(const std::string& text, const std::string& marker) {
    const auto at = text.find(marker);
    EXPECT_NE(at, std::string::npos) << marker;
    return 1 + static_cast<long>(CountOf(text.substr(0, at), "\n"));
}

struct CutFile {
    const char* what;
    std::string plant, soil, climate;  // the run's files (a cut one among them)
    bool fails;                        // an error (status 1), else a warning (status 0)
    std::string message;               // on stderr after "tav: ", also in the JSON's warnings
};

TEST(ReliabilityCommands, FilesCutShortAreNeverASilentSuccess) {
    Scratch s;
    const std::string climate = s.Read(kClimate);
    const std::string soil = s.Read(kSoil);
    const std::string plant = s.Read(kPlant);
    // Cut inside the values line of item 7 (after its fifth value), after the values of item 9,
    // and in the last line of the file.
    s.Write("CUT7.CML", CutAt(climate, "CLIM 7.") +
                            CutAt(climate.substr(climate.find("CLIM 7.")), " 6     8", 6));
    s.Write("CUT9.CML", CutAt(climate, "CLIM10."));
    s.Write("CUTEND.CML", climate.substr(0, climate.size() - 3));
    // A soil file cut inside the line of item 39, one whose last value is cut off, a plant file
    // cut in its last line and one whose last data line is empty.
    s.Write("CUT.SOL", CutAt(soil, "    39. DRWC A", 20));
    s.Write("NOVALUE.SOL", CutAt(soil, "    41. DRWC I", 58) + "\r\n");
    s.Write("CUT.PLT", plant.substr(0, plant.size() - 8));
    s.Write("EMPTY.PLT", plant.substr(0, plant.rfind("\r\n", plant.size() - 3) + 2) + "\r\n");
    const long soilLines = 1 + static_cast<long>(CountOf(s.Read("CUT.SOL"), "\n"));
    const long plantLines = 1 + static_cast<long>(CountOf(plant, "\n")) - 1;
    const std::string midLine =
        "warning: the file ends in mid-line (its last line has no line end): it may be cut short";

    const std::vector<CutFile> cases = {
        {"item 7 cut after its fifth value", kPlant, kSoil, "CUT7.CML", true,
         "CUT7.CML:" + std::to_string(LineOf(climate, "CLIM 7.") + 1) +
             ": item 7 has 5 of its twelve values (no value for periods 6 to 12); items 8 to 11 "
             "are missing (the file ends at line " +
             std::to_string(LineOf(climate, "CLIM 7.") + 1) +
             "; items 1 to 11 each need a \"CLIM\" line and a line of twelve values): the file "
             "may be cut short"},
        {"no items 10 and 11", kPlant, kSoil, "CUT9.CML", true,
         "CUT9.CML:" + std::to_string(LineOf(climate, "CLIM10.") - 1) +
             ": items 10 and 11 are missing (the file ends at line " +
             std::to_string(LineOf(climate, "CLIM10.") - 1) +
             "; items 1 to 11 each need a \"CLIM\" line and a line of twelve values): the file "
             "may be cut short"},
        {"a climate file cut in its last value", kPlant, kSoil, "CUTEND.CML", false,
         "CUTEND.CML:" + std::to_string(CountOf(climate, "\n")) + ": " + midLine},
        {"a soil file cut in mid-line", kPlant, "CUT.SOL", kClimate, false,
         "CUT.SOL:" + std::to_string(soilLines) + ": " + midLine},
        {"a soil file whose last value is cut off", kPlant, "NOVALUE.SOL", kClimate, false,
         "NOVALUE.SOL:" + std::to_string(LineOf(soil, "    41. DRWC I")) +
             ": warning: the last data line (item 41) holds no value in columns 60 to 64: the "
             "file may be cut short"},
        {"a plant file cut in mid-line", "CUT.PLT", kSoil, kClimate, false,
         "CUT.PLT:" + std::to_string(plantLines) + ": " + midLine},
        {"a plant file whose last data line is empty", "EMPTY.PLT", kSoil, kClimate, false,
         "EMPTY.PLT:" + std::to_string(plantLines) +
             ": warning: the last data line of the last relationship block holds no value: the "
             "file may be cut short"},
    };
    for (const CutFile& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> files = {"--plant", c.plant,     "--soil",
                                                c.soil,    "--climate", c.climate};
        std::vector<std::string> args = {"predict", "--format", "json"};
        args.insert(args.end(), files.begin(), files.end());
        const Result predict = s.Execute("tav", "", args);
        EXPECT_EQ(predict.status, c.fails ? 1 : 0) << predict.err;
        EXPECT_EQ(predict.err, "tav: " + c.message + "\n");
        std::string warning = c.message;
        const auto tag = warning.find("warning: ");
        if (tag != std::string::npos) warning.erase(tag, 9);
        if (!c.fails) {
            EXPECT_NE(predict.out.find("\"" + warning + "\""), std::string::npos);
        }

        // A batch: the run is an error row, or its warnings carry the note; the line on stderr
        // comes once however many runs read the file.
        const Result batch =
            s.Execute("tav", "",
                      {"batch", "--format", "csv", "--quiet", "--plants", c.plant + "," + c.plant,
                       "--soils", c.soil, "--climates", c.climate});
        EXPECT_EQ(batch.status, c.fails ? 1 : 0) << batch.err;
        EXPECT_EQ(CountOf(batch.err, "tav: " + c.message + "\n"), c.fails ? 2u : 1u) << batch.err;
        if (c.fails) {
            EXPECT_EQ(CountOf(batch.out, ",error"), 2u) << batch.out;
        }
    }

    // `tav check` finds every one of them (the files moved into the folders it looks in).
    Scratch t;
    t.Write("CLIMATES/MONTHS/ACTUAL/CUT7.CML", s.Read("CUT7.CML"));
    t.Write("SOILS/CUT.SOL", s.Read("CUT.SOL"));
    t.Write("PLANTS/GENERAL/EMPTY.PLT", s.Read("EMPTY.PLT"));
    const Result check = t.Execute("tav", "", {"check"});
    EXPECT_EQ(check.status, 1);
    for (const std::string& expected :
         {"CLIMATES/MONTHS/ACTUAL/CUT7.CML:" + std::to_string(LineOf(climate, "CLIM 7.") + 1) +
              ": item 7 has no value for period 6",
          "SOILS/CUT.SOL:" + std::to_string(soilLines) + ": " + midLine.substr(9),
          "PLANTS/GENERAL/EMPTY.PLT:" + std::to_string(plantLines) +
              ": the last data line of the last relationship block holds no value"})
        EXPECT_NE(check.out.find(expected), std::string::npos) << expected << "\n" << check.out;
}

// An import stopped among its renames (traced, the third rename made to fail or to kill it: the
// note is the first, then the climate files, then the catalogues).
TEST(ReliabilityCommands, AnImportStoppedAmongItsRenamesIsUndoneOrFinished) {
    if (std::system("strace -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "no strace";
    const std::string table = SourceDir() + "/sample/stations.csv";
    const std::string traced =
        "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" exec strace -f -qq -o "
        "/dev/null -e trace=rename -e inject=rename:";
    const std::string actual = "CLIMATES/MONTHS/ACTUAL/";
    struct Case {
        const char* what;
        const char* inject;
    };
    for (const Case& c :
         {Case{"a failed rename", "error=EIO:when=3"}, Case{"a kill", "signal=SIGKILL:when=3"},
          Case{"SIGTERM", "signal=SIGTERM:when=3"}, Case{"a hang-up", "signal=SIGHUP:when=3"}}) {
        SCOPED_TRACE(c.what);
        Scratch s;
        fs::remove_all(s.Path("CLIMATES"));
        const Result r = RunScript(s, traced + c.inject + " $BIN/climate import " + table);
        if (c.inject[0] == 's' && std::string(c.what) != "a kill") {
            // The signal waits for the last rename: every file is in place and catalogued.
            EXPECT_GT(r.status, 128) << r.err;
            EXPECT_FALSE(s.Exists("IMPORT.JNL"));
            EXPECT_EQ(FilesEndingIn(s, "CLIMATES", ".NEW"), std::vector<std::string>{});
            EXPECT_EQ(FilesEndingIn(s, "CLIMATES", ".CML").size(), 4u);
            EXPECT_EQ(CountOf(s.Read(actual + "MLCLIMES.NAM"), "\r\n"), 4u);
            continue;
        }
        if (std::string(c.what) == "a failed rename") {
            // Undone at once: the one climate file renamed goes again, so do the work files.
            EXPECT_EQ(r.status, 1);
            EXPECT_NE(r.err.find("; the import is undone (removed 1 new climate files that no "
                                 "catalogue listed)"),
                      std::string::npos)
                << r.err;
            EXPECT_FALSE(s.Exists(actual + "DESMOINE.CML"));
            EXPECT_FALSE(s.Exists("IMPORT.JNL"));
            EXPECT_EQ(FilesEndingIn(s, "CLIMATES", ".NEW"), std::vector<std::string>{});
            EXPECT_EQ(FilesEndingIn(s, "CLIMATES", ".TMP"), std::vector<std::string>{});
            continue;
        }
        // Killed: one climate file is in place, no catalogue lists it; the note says how to go
        // on, and CLIMATE's start (or the next import) finishes the renames.
        EXPECT_EQ(r.status, 128 + 9) << r.err;
        ASSERT_TRUE(s.Exists("IMPORT.JNL"));
        EXPECT_TRUE(s.Exists(actual + "DESMOINE.CML"));
        EXPECT_FALSE(s.Exists(actual + "MLCLIMES.NAM"));
        const Result climate = s.Execute("climate", "");  // stops at its first question
        EXPECT_EQ(climate.status, 3) << climate.err;
        EXPECT_FALSE(s.Exists("IMPORT.JNL"));
        EXPECT_EQ(FilesEndingIn(s, "CLIMATES", ".NEW"), std::vector<std::string>{});
        for (const char* name : {"DESMOINE.CML", "NIAMEY.CML", "OXFORD.CML"})
            EXPECT_NE(s.Read(actual + "MLCLIMES.NAM").find(name), std::string::npos) << name;
        const Result again = s.Execute("climate", "", {"import", table, "--replace"});
        EXPECT_EQ(again.status, 0) << again.err;
        for (const std::string& f : FilesEndingIn(s, "CLIMATES", ".NAM"))
            EXPECT_EQ(CountOf(s.Read(f), "\r\n"), 4u) << f;  // each station once
    }

    // The next import finishes it too, and says so.
    Scratch s;
    fs::remove_all(s.Path("CLIMATES"));
    RunScript(s, traced + "signal=SIGKILL:when=10 $BIN/climate import " + table);
    ASSERT_TRUE(s.Exists("IMPORT.JNL"));
    s.Write("bad.csv", "file\n");
    const Result next = s.Execute("climate", "", {"import", "bad.csv"});
    EXPECT_EQ(next.status, 1);
    EXPECT_EQ(next.err.substr(0, next.err.find('\n')),
              "climate: IMPORT.JNL: finished an earlier import that had stopped while it put its "
              "files in place (22 files renamed into place)");
    EXPECT_FALSE(s.Exists("IMPORT.JNL"));
    EXPECT_EQ(CountOf(s.Read("CLIMATES/WEEKS/AVERAGE/WVCLIMES.NAM"), "\r\n"), 4u);
}

TEST(ReliabilityCommands, ClimateImportAndExportSmallPoints) {
    Scratch s;
    fs::remove_all(s.Path("CLIMATES"));
    // A UTF-8 letter whose second byte is 0x9B is no control character.
    std::string table = s.Read("stations.csv");
    const std::string site = "Des Moines (airport)";
    for (auto at = table.find(site); at != std::string::npos; at = table.find(site))
        table.replace(at, site.size(), "Des Moine\xc5\x9b");
    s.Write("t.csv", table);
    const Result imported = s.Execute("climate", "", {"import", "t.csv"});
    EXPECT_EQ(imported.status, 0) << imported.err;
    EXPECT_NE(s.Read("CLIMATES/MONTHS/ACTUAL/DESMOINE.CML").find("Des Moine\xc5\x9b"),
              std::string::npos);

    // A table that cannot be written says why.
    const std::string file = "CLIMATES/MONTHS/ACTUAL/DESMOINE.CML";
    for (const char* how : {"-o /dev/full", "> /dev/full"}) {
        SCOPED_TRACE(how);
        const Result r = RunScript(s, "exec $BIN/climate export " + file + " " + how);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, std::string("climate: cannot write the table to ") +
                             (how[0] == '-' ? "/dev/full" : "standard output") +
                             ": No space left on device\n");
    }
}

// Whether the text holds a byte that drives a terminal: C0 (but the line end), DEL, or a C1 byte
// (0x80 to 0x9F) that no UTF-8 lead byte opens.
bool DrivesTheTerminal(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if ((b < 0x20 && b != '\n') || b == 0x7F) return true;
        if (b >= 0x80 && b <= 0x9F && (i == 0 || static_cast<unsigned char>(text[i - 1]) < 0xC0))
            return true;
    }
    return false;
}

TEST(ReliabilityCommands, NamesFromFilesAndRunListsReachTheTerminalWithPlaceholders) {
    Scratch s;
    const std::string esc = "G\x1b[2J\x9bT";
    s.Write("PLANTS/GENERAL/PGENERAL.NAM",
            s.Read("PLANTS/GENERAL/PGENERAL.NAM") + esc + ".PLT  A line with escapes\r\n");
    s.Write(
        "SOILS/X\x9b"
        "2J.SOL",
        s.Read(kSoil));
    s.Write("MULTFILE.TMP", suite::RunLine(esc + ".PLT", "DEEPLOAM.SOL", "OXFORD.CML") + "\r\n");
    struct Case {
        const char* what;
        std::string program;
        std::vector<std::string> args;
        std::string expected;  // on stdout or stderr
    };
    const std::vector<Case> cases = {
        {"tav check", "tav", {"check"}, "lists G?[2J?T.PLT, which is not in PLANTS/GENERAL/"},
        {"tav check, a file name", "tav", {"check"}, "SOILS/X?2J.SOL: no catalogue lists it"},
        {"tav predict",
         "tav",
         {"predict", "--plant", esc + ".PLT", "--soil", kSoil, "--climate", kClimate},
         "tav: G?[2J?T.PLT: cannot open the plant file"},
        {"tav batch, a run list",
         "tav",
         {"batch", "--run-list", "MULTFILE.TMP", "--kind", "1", "--quiet"},
         "G?[2J?T.PLT"},
        {"a usage error",
         "tav",
         {"predict", "--plant", "p", "--soil", "s", "--climate", "c", "--kind", "\x1b[31m"},
         "--kind ?[31m: not a climate kind"},
        {"climate import", "climate", {"import", esc + ".csv"}, "climate: cannot open G?[2J?T.csv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Result r = s.Execute(c.program, "", c.args);
        EXPECT_EQ(r.status == 0, false);
        EXPECT_NE((r.out + r.err).find(c.expected), std::string::npos) << r.out << r.err;
        EXPECT_FALSE(DrivesTheTerminal(r.err)) << r.err;
        if (c.args[0] == "check") {
            EXPECT_FALSE(DrivesTheTerminal(r.out)) << r.out;
        }
    }
}

TEST(ReliabilityCommands, TavCheckReportsWhatItCannotCheckAndSumsUp) {
    Scratch s;
    const Result clean = s.Execute("tav", "", {"check"});
    EXPECT_EQ(clean.status, 0);
    EXPECT_EQ(clean.err,
              "tav check: the working directory: 9 catalogues and 41 files checked, nothing "
              "found\n");

    // A FIFO and a device among the data files, a catalogue that is a folder, and a folder so
    // deep that its path is too long to open (made one level at a time, as no path reaches it).
    ASSERT_EQ(::mkfifo(s.Path("SOILS/PIPE.SOL").c_str(), 0644), 0);
    fs::create_symlink("/dev/null", s.Path("PLANTS/GENERAL/NULL.PLT"));
    fs::remove(s.Path("SOILS/SOILS.NAM"));
    fs::create_directory(s.Path("SOILS/SOILS.NAM"));
    ASSERT_EQ(std::system(("cd " + s.Path("CLIMATES") +
                           " && /usr/bin/python3 -c \"import os\nfd=os.open('.',os.O_RDONLY)\n"
                           "for i in range(2500):\n os.mkdir('d',dir_fd=fd)\n"
                           " fd=os.open('d',os.O_RDONLY,dir_fd=fd)\n"
                           "open('/dev/null')\"")
                              .c_str()),
              0);
    const Result r = s.Execute("tav", "", {"check"});
    // The deep tree goes before the scratch directory does: no path reaches its bottom.
    std::system(("rm -rf " + s.Path("CLIMATES/d")).c_str());
    EXPECT_EQ(r.status, 1);
    for (const std::string& expected : {
             std::string("PLANTS/GENERAL/NULL.PLT: it is a device, not a regular file: not "
                         "checked\n"),
             std::string("SOILS/PIPE.SOL: it is a FIFO, not a regular file: not checked\n"),
             std::string("SOILS/SOILS.NAM: cannot open: it is a directory, not a file\n"),
             std::string("/d/d: cannot be read (File name too long)"),
         })
        EXPECT_NE(r.out.find(expected), std::string::npos) << expected << "in:\n" << r.out;
    EXPECT_NE(r.err.find("problems\n"), std::string::npos) << r.err;
}

TEST(ReliabilityCommands, HelpIntoAFullDeviceEmptyOutputNamesAndNulBytesInARunList) {
    Scratch s;
    // --help that cannot be written is a failure, not a success.
    for (const char* call : {"tav --help", "tav predict --help", "tav batch --help",
                             "tav merge --help", "tav check --help", "climate import --help"}) {
        SCOPED_TRACE(call);
        const Result r = RunScript(s, "exec $BIN/" + std::string(call) + " >/dev/full");
        EXPECT_EQ(r.status, 1);
        const std::string program = std::string(call).substr(0, std::string(call).find(' '));
        EXPECT_EQ(r.err, program + ": cannot write to standard output: No space left on device\n");
    }

    // -o '' names no file: a usage error, nothing is run.
    const std::vector<std::string> files = {"--plant", kPlant,      "--soil",
                                            kSoil,     "--climate", kClimate};
    struct Call {
        std::string program;
        std::vector<std::string> args;
    };
    std::vector<std::string> predict = {"predict", "-o", ""};
    predict.insert(predict.end(), files.begin(), files.end());
    for (const Call& c :
         {Call{"tav", predict},
          Call{"tav",
               {"batch", "--plants", kPlant, "--soils", kSoil, "--climates", kClimate, "-o", ""}},
          Call{"tav", {"merge", "pieces", "-o", ""}},
          Call{"climate", {"export", kClimate, "-o", ""}}}) {
        SCOPED_TRACE(c.args[0]);
        const Result r = s.Execute(c.program, "", c.args);
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("--output: an empty text names no file"), std::string::npos) << r.err;
    }

    // A NUL byte in a run-list name: the run list is refused, nothing reaches an output.
    s.Write("RUNS.TMP",
            suite::RunLine("MAIZE.PLT", "DEEPLOAM.SOL", "OXFORD.CML") + "\r\n" +
                suite::RunLine(std::string("MAI\0ZE.PLT", 10), "DEEPLOAM.SOL", "OXFORD.CML") +
                "\r\n");
    const Result r = s.Execute(
        "tav", "", {"batch", "--run-list", "RUNS.TMP", "--kind", "1", "--quiet", "-o", "OUT.CSV"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "tav: RUNS.TMP: a plant name holds a NUL byte (\"MAI?ZE.PLT\"); the run list is "
              "damaged\n");
    EXPECT_FALSE(s.Exists("OUT.CSV"));
}

}  // namespace
}  // namespace tav::e2e
