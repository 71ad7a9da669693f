// climate import and climate export on real tables in a scratch directory: the files a table makes
// are the files CLIMATE writes for the same typed answers, an export imports back byte for byte,
// and every bad value is reported with its line and column while nothing is written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/e2e/suite_checks.h"

namespace tav::e2e {
namespace {

namespace fs = std::filesystem;
using Answers = std::vector<std::string>;

// Runs the climate program in scratch directories and compares exit status, error text and
// resulting files with exact expectations. Station is the common source: AddRows turns it into
// table rows and StationAnswers into a typed session, both drawing on Value and Texts, so the two
// routes have to end in equal files. Table renders the rows as CSV, ClimateTree takes a snapshot
// of the files for comparison, and Written shows whether a refused import left something behind.
// The order of these names matters, because AddRows finds item i at index 3 + i and the
// identification texts from index 15 on.
const char* const kColumns[29] = {
    "file",      "kind",      "period",     "latitude",  "rain",   "evap",   "irrig",    "flood",
    "daylength", "solar",     "tmax",       "tmin",      "tlow",   "wind",   "wind_max", "station",
    "country",   "longitude", "station_no", "elevation", "years",  "author", "date",     "provider",
    "sources",   "interest",  "remark1",    "remark2",   "remark3"};

// Every file below CLIMATES/ with its bytes.
std::map<std::string, std::string> ClimateTree(const Scratch& s) {
    // Keys are paths relative to the scratch directory, so trees from two different directories
    // compare equal when their files do. Comparing the maps therefore checks names, bytes and the
    // absence of extra files in one step.
    std::map<std::string, std::string> tree;
    // The directory iterator throws on a missing directory, so a run that made no climate files
    // gives an empty map instead. Tests that compare two trees need some other check that they are
    // not both empty.
    if (!s.Exists("CLIMATES")) return tree;
    for (const auto& e : fs::recursive_directory_iterator(s.Path("CLIMATES")))
        if (e.is_regular_file()) {
            const std::string rel = fs::relative(e.path(), s.Dir()).string();
            tree[rel] = s.Read(rel);
        }
    return tree;
}

// Everything in the scratch directory but the tables.
std::vector<std::string> Written(const Scratch& s) {
    // Directories count as well as files here, so an import that only created an empty CLIMATES
    // directory before giving up would still be noticed. The names come without their paths.
    std::vector<std::string> found;
    for (const auto& e : fs::recursive_directory_iterator(s.Dir()))
        if (e.path().extension() != ".csv") found.push_back(e.path().filename().string());
    return found;
}

std::string Quote(const std::string& f) {
    // A field is quoted only when it holds a comma, a quote or a line break, and quotes inside it
    // are doubled: Bureau "B" becomes "Bureau ""B""". Other fields stay bare, so one table mixes
    // both forms.
    if (f.find_first_of(",\"\r\n") == std::string::npos) return f;
    std::string q = "\"";
    for (char c : f) q += c == '"' ? std::string("\"\"") : std::string(1, c);
    return q + "\"";
}

// A table: the header and its rows, each row a map from column name to cell.
struct Table {
    // The header alone decides which columns are written and in what order. Tests can rename,
    // reverse or add columns here without touching the rows, and a cell whose name is not in the
    // header is left out of the text.
    std::vector<std::string> header;
    std::vector<std::map<std::string, std::string>> rows;

    // The table's text; with `quoteAll` every field in quotes.
    std::string Text(const char* end = "\r\n", bool quoteAll = false) const {
        auto field = [quoteAll](const std::string& f) {
            const std::string q = Quote(f);
            return quoteAll && q.front() != '"' ? "\"" + q + "\"" : q;
        };
        std::string t;
        for (std::size_t c = 0; c < header.size(); ++c) t += (c ? "," : "") + field(header[c]);
        t += end;
        for (const auto& row : rows) {
            for (std::size_t c = 0; c < header.size(); ++c) {
                auto it = row.find(header[c]);
                // A column for which the row has no cell becomes an empty field, so a row has as
                // many fields as the header. AddRows relies on this for day lengths that are to
                // stay computed.
                t += (c ? "," : "") + field(it == row.end() ? "" : it->second);
            }
            t += end;
        }
        return t;
    }
};

// One station as typed into CLIMATE and as the rows of a table.
struct Station {
    std::string file;
    // The kinds go in pairs, as PeriodCount shows: 1 and 2 are months, 3 and 4 ten-day periods, 5
    // and 6 weeks. Kind 2, the monthly averages, is special: it has no starting period to type and
    // is the only kind that takes FAO data.
    int kind;
    // The period of the first column, from 1 to PeriodCount(). It has to be 1 for kind 2, because
    // StationAnswers types no start for that kind while AddRows still writes it into the table.
    int start;
    // Whole degrees, negative for south. The import takes 60 to -60, and the stations polar and
    // south further down sit exactly on those two ends.
    int latitude;
    // Meaningful for kind 2 only. It changes the magnitudes Value gives for items 2 and 6 and the
    // answers typed to CLIMATE, and the matching import needs --fao or the two routes would
    // differ.
    bool fao = false;
    // Corrected day lengths by column (1 to 12); the other columns keep the computed ones.
    std::map<int, std::string> dayLengths;
    // Shifts the numbers in Value and appears in some of the texts, so stations differ from one
    // another. Seeds 3 and 4 also switch on the values at the ends of the 16-bit range.
    int seed = 0;

    // A data column is one period, and a station has twelve of them whatever its kind. For ten-day
    // periods and weeks they cover only part of the year, so this count serves to wrap the period
    // numbers and not to count rows.
    int PeriodCount() const { return kind <= 2 ? 12 : kind <= 4 ? 36 : 52; }

    // Item i (1 to 11, not 5) of column j: decimals, halves, negative temperatures, the edges of
    // the 16-bit range.
    std::string Value(int i, int j) const {
        // A fixed formula instead of random numbers keeps failures repeatable. For seed 1, item 1,
        // column 1 it gives 7 + 13 + 5 = 25, so the rain typed and tabled is 75. The factors make
        // neighbouring columns and items differ, so a swapped column shows up in the files.
        const int v = (seed * 7 + j * 13 + i * 5) % 40;
        switch (i) {
            case 1:
                return j == 3 ? "2.5" : std::to_string(v * 3);  // 2.5 is stored as 2
            case 2:
                return fao ? std::to_string(2 + v % 9) : std::to_string(20 + v) + ".5";
            case 3:
                return j % 4 == 0 ? "25" : "0";
            case 4:
                // Flooding takes 0 to 1 only. The 0.5 in column 6 is a half inside that range,
                // which both routes have to round alike.
                return j == 6 ? "0.5" : j == 7 ? "1" : "0";
            case 6:
                return fao ? std::to_string(300 + v * 10) : std::to_string(5 + v % 20);
            case 7:
                return std::to_string(15 + v % 12) + ".4";
            case 8:
                return std::to_string(v % 15 - 5);
            case 9:
                // -32768.5 lies outside the 16-bit range as written, but halves go to the even
                // neighbour, so it is stored as -32768 and has to be accepted. The opposite end,
                // 32767.5, would become 32768 and is refused in the bad-value test.
                return seed == 3 && j == 2 ? "-32768.5" : std::to_string(v % 15 - 12);
            case 10:
                return std::to_string(3 + v % 7);
            default:
                // The largest value that can be stored, typed for item 11 in the first column.
                return seed == 4 && j == 1 ? "32767" : std::to_string(40 + v);
        }
    }

    std::array<std::string, 14> Texts() const {
        // The comma here and the quotes in the provider text force quoted fields in the table,
        // while CLIMATE gets the same texts unquoted. The remarks avoid commas, because those are
        // refused, and the second remark is empty to show that an empty text is accepted.
        return {"Site " + file + ", upper",
                "Country " + std::to_string(seed),
                "147 19 E",
                "9402" + std::to_string(seed),
                std::to_string(10 * seed),
                "30",
                "R. Tester",
                "22 Dec 2026",
                "Bureau \"B\"",
                "Normals 1991-2020",
                "Orchards: frost",
                "Remark one",
                "",
                "Remark three"};
    }

    void AddRows(Table& t) const {
        // The identification texts, the kind and the latitude are repeated on the twelve rows,
        // since the import requires them to match the station's first row.
        const auto tx = Texts();
        for (int j = 1; j <= 12; ++j) {
            std::map<std::string, std::string> row;
            row["file"] = file;
            row["kind"] = std::to_string(kind);
            // Periods wrap at the end of the year. With start 11 and kind 1, columns 1, 2 and 3
            // give 11, 12 and 1; with start 50 and 52 weeks, column 4 gives (50 + 4 - 2) % 52 + 1
            // = 1.
            row["period"] = std::to_string((start + j - 2) % PeriodCount() + 1);
            row["latitude"] = std::to_string(latitude);
            for (int i = 1; i <= 11; ++i) {
                if (i == 5) {
                    // Only corrected day lengths get a cell. The others are left out and so reach
                    // the table as empty fields, which the import fills with the computed length,
                    // just as CLIMATE does when no correction is typed.
                    if (dayLengths.count(j)) row["daylength"] = dayLengths.at(j);
                    continue;
                }
                row[kColumns[3 + i]] = Value(i, j);
            }
            for (int c = 0; c < 14; ++c) row[kColumns[15 + c]] = tx[static_cast<std::size_t>(c)];
            t.rows.push_back(row);
        }
    }

    // CLIMATE's answers from its main menu's "1" to the last identification text.
    Answers StationAnswers() const {
        // The order of these answers follows CLIMATE's prompts exactly. One answer too many or too
        // few shifts the ones after it, and the session then ends in the wrong menu or with wrong
        // files instead of a clear error.
        Answers a = {"1", std::to_string(kind)};
        // Monthly averages have no starting period to give. They are asked instead whether the
        // data are FAO's, answered 1, or not, answered 2.
        if (kind == 2)
            a.push_back(fao ? "1" : "2");
        else
            a.insert(a.end(), {std::to_string(start), "1"});
        const auto tx = Texts();
        a.insert(a.end(), {tx[0], "1", file, "1", std::to_string(latitude), "1"});
        for (int i = 1; i <= 11; ++i) {
            if (i == 5) {
                // A correction takes three answers: 0 to say the lengths shown are not right, the
                // column, and the new value. The 1 after the loop accepts the list, so a station
                // without corrections types just that one answer. The map keeps the columns in
                // rising order.
                for (const auto& [column, v] : dayLengths)
                    a.insert(a.end(), {"0", std::to_string(column), v});
                a.push_back("1");
                continue;
            }
            // The question of how item 6 is entered does not come up for FAO data, so an extra
            // answer there would be taken as the first value of the item.
            if (i == 6 && !fao) a.push_back("1");  // keyboard entry
            for (int j = 1; j <= 12; ++j) a.push_back(Value(i, j));
            a.push_back("1");
        }
        // Longitude first, then country, then the rest in column order.
        a.push_back(tx[2]);
        // CLIMATE asks longitude before country, while Texts and the table's columns have country
        // first. Swapping these two pushes back would put each text on the other's line.
        a.push_back(tx[1]);
        // The site name at index 0 was typed much earlier, before the file name, which is why only
        // indexes 1 to 13 are answered at this end of the session.
        for (int c = 3; c < 14; ++c) a.push_back(tx[static_cast<std::size_t>(c)]);
        return a;
    }
};

Table EmptyTable(bool shuffled = false) {
    Table t;
    t.header.assign(std::begin(kColumns), std::end(kColumns));
    // Columns by name, in any order.
    if (shuffled) std::reverse(t.header.begin(), t.header.end());
    return t;
}

// The stations typed into CLIMATE, one build after another, and the files it writes.
std::map<std::string, std::string> TypedIntoClimate(const std::vector<Station>& stations) {
    // The empty list makes a scratch directory without the sample files, so the tree returned
    // holds only what this session wrote, catalogues included.
    Scratch s(std::vector<std::string>{});
    Answers a;
    for (const Station& st : stations) {
        // Each build starts and ends at the main menu, which is what allows the answers of several
        // stations to be strung together. The single 4 after the last one leaves the program.
        const Answers more = st.StationAnswers();
        a.insert(a.end(), more.begin(), more.end());
    }
    a.push_back("4");
    const Result r = s.Execute("climate", Lines(a));
    EXPECT_EQ(r.status, 0) << r.err;
    return ClimateTree(s);
}

TEST(ClimateTable, ManyStationsOfAllKindsAreTheFilesClimateWritesFromTheSameAnswers) {
    // The fields are file, kind, start, latitude, FAO flag, day lengths and seed. The six kinds
    // all occur, starts such as 11, 30, 36 and 50 make the periods cross the end of the year, and
    // names in mixed case show that file names are put in upper case.
    const std::vector<Station> stations = {
        {"hobart", 1, 11, -43, false, {{3, "11.25"}, {12, "12.345"}}, 1},
        {"eq", 1, 1, 0, false, {}, 2},
        {"oxford", 2, 1, 52, false, {{6, "18"}}, 3},
        {"krc-1", 3, 30, 25, false, {}, 4},
        {"polar", 3, 1, 60, false, {{1, "-3"}}, 5},
        {"south", 4, 36, -60, false, {}, 6},
        {"stanley8", 5, 50, -52, false, {{2, "9.99"}}, 7},
        {"w1", 5, 1, 10, false, {}, 8},
        {"north60", 6, 52, 60, false, {}, 9},
        {"Mixed", 6, 7, -1, false, {}, 10},
        {"hobart", 3, 5, -43, false, {}, 11},  // the same name in another kind's directory
    };
    // The reversed header makes this test cover finding columns by name as well.
    Table t = EmptyTable(true);
    for (const Station& st : stations) st.AddRows(t);
    Scratch s(std::vector<std::string>{});
    s.Write("t.csv", t.Text());
    const Result r = s.Execute("climate", "", {"import", "t.csv"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    // The summary line, and the stations' typed day lengths that no latitude has are warned of, and
    // nothing else.
    for (const std::string& line : suite::TextLines(r.err))
        if (line != "climate: t.csv: 11 climate files made and catalogued") {
            EXPECT_NE(line.find(": warning: "), std::string::npos) << line;
        }
    // One summary line and three warnings. Counting them catches a lost warning, which the loop
    // above cannot, since it checks only the lines that are there.
    EXPECT_EQ(suite::TextLines(r.err).size(), 4u) << r.err;
    EXPECT_NE(r.err.find("climate: t.csv: 11 climate files made and catalogued\n"),
              std::string::npos);
    const auto made = ClimateTree(s);
    EXPECT_EQ(made.size(), 11u + 6u);  // the files and six catalogues
    // The catalogues are part of both trees, so this also requires the import to list the stations
    // as CLIMATE does after adding them one at a time.
    EXPECT_EQ(made, TypedIntoClimate(stations));
    // north60 stands before Mixed in the table, so this order shows that the catalogue is sorted
    // by file name. The site name starts after sixteen characters: MIXED.CWV is nine long and is
    // padded with seven blanks.
    EXPECT_EQ(made.at("CLIMATES/WEEKS/AVERAGE/WVCLIMES.NAM"),
              "MIXED.CWV       Site Mixed, upper\r\nNORTH60.CWV     Site north60, upper\r\n");
}

TEST(ClimateTable, FaoAveragesAreConvertedAsClimateConvertsThem) {
    const std::vector<Station> stations = {{"fao", 2, 1, 10, true, {}, 1},
                                           {"fao2", 2, 1, -35, true, {{4, "11.5"}}, 2}};
    Table t = EmptyTable();
    for (const Station& st : stations) st.AddRows(t);
    Scratch s(std::vector<std::string>{});
    s.Write("t.csv", t.Text());
    // The option stands before the table's name here and after it in a later test; both orders
    // have to work.
    const Result r = s.Execute("climate", "", {"import", "--fao", "t.csv"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ClimateTree(s), TypedIntoClimate(stations));
}

TEST(ClimateTable, TheSampleTableMakesTheSampleClimateFiles) {
    Scratch sample;
    Scratch s(std::vector<std::string>{});
    const Result r = s.Execute("climate", "", {"import", SourceDir() + "/sample/stations.csv"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto made = ClimateTree(s);
    // The count is checked on its own because two empty trees would also compare equal in the next
    // check.
    EXPECT_EQ(made.size(), 30u);
    EXPECT_EQ(made, ClimateTree(sample))
        << "sample/stations.csv no longer makes the sample's climate files; after a change to "
           "them, make it again from the files with climate export";
}

TEST(ClimateTable, ExportThenImportGivesBackEveryFileByteForByte) {
    Scratch sample;
    for (const auto& [path, bytes] : ClimateTree(sample)) {
        // Catalogues are not climate files and cannot be exported. The length check comes first
        // because size() - 4 is unsigned and would wrap round for a shorter path.
        if (path.size() < 4 || path.substr(path.size() - 4) == ".NAM") continue;
        SCOPED_TRACE(path);
        // A fresh directory for each file, so the import meets no name in use and the file read
        // back can only be the one it has just made.
        Scratch s(std::vector<std::string>{});
        const Result toStdout = s.Execute("climate", "", {"export", sample.Path(path)});
        ASSERT_EQ(toStdout.status, 0) << toStdout.err;
        EXPECT_EQ(toStdout.err, "");  // a file as CLIMATE writes it: no warning
        const Result toFile =
            s.Execute("climate", "", {"export", sample.Path(path), "-o", "t.csv"});
        ASSERT_EQ(toFile.status, 0) << toFile.err;
        EXPECT_EQ(toFile.out, "");
        EXPECT_EQ(s.Read("t.csv"), toStdout.out);
        const Result back = s.Execute("climate", "", {"import", "t.csv"});
        ASSERT_EQ(back.status, 0) << back.err;
        // The key is a relative path, so it names the same place below the new directory as below
        // the sample. The export does not say where the file was; its kind and name in the table
        // have to lead back there.
        EXPECT_EQ(s.Read(path), bytes);
        // The header and twelve rows, as the sample table holds them for this station.
        const std::string table = toStdout.out;
        // Counting line feeds also shows that none of the exported texts brings a line break into
        // the table.
        EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 13);
        const std::string all = sample.Read("stations.csv");
        // The text after the header has to occur in one piece in the sample table, so the twelve
        // rows must be consecutive there and written with the same quoting and number forms.
        EXPECT_NE(all.find(table.substr(table.find("\r\n") + 2)), std::string::npos);
    }
}

TEST(ClimateTable, ExportIntoAPipeWritesIntoItAndLeavesItAPipe) {
    Scratch s;
    const std::string pipe = s.Path("table.pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // A reader is there before the export starts, so the export's open does not wait.
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    // The same export to standard output gives the expected bytes, so the test need not spell out
    // the table.
    const Result toStdout =
        s.Execute("climate", "", {"export", "CLIMATES/MONTHS/ACTUAL/OXFORD.CML"});
    // Nothing reads the pipe until the export has ended, so its whole output has to fit into the
    // pipe's buffer. Thirteen lines do; a much larger table would leave the export waiting for
    // ever.
    const Result r =
        s.Execute("climate", "", {"export", "CLIMATES/MONTHS/ACTUAL/OXFORD.CML", "-o", pipe});
    EXPECT_EQ(r.status, 0) << r.err;
    std::string got;
    char buf[4096];
    // With the writer gone, read gives the buffered bytes and then 0 for the end. The reader does
    // not block, so an error result also ends the loop rather than hanging the test.
    for (ssize_t n; (n = ::read(reader, buf, sizeof buf)) > 0;) got.append(buf, n);
    ::close(reader);
    EXPECT_EQ(got, toStdout.out);
    struct stat st {};
    ASSERT_EQ(::stat(pipe.c_str(), &st), 0);
    // An export that wrote a new file and renamed it over the target would leave a regular file
    // here, and the reader would have received nothing.
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST(ClimateTable, ExportOfAFileNotAsClimateWritesItWarnsAndStillWritesTheTable) {
    Scratch s;
    const std::string path = "CLIMATES/MONTHS/AVERAGE/OXFORD.CMV";
    std::string text = s.Read(path);
    // A hand edit: a value moved to the first column of its field, and LF line ends.
    const std::string values = "\r\n 56    42    45";
    // Checked first because replace throws when it is given the position of a text that was not
    // found, which would hide the real reason if the sample's values change.
    ASSERT_NE(text.find(values), std::string::npos);
    // Both strings have the same length: the blank taken from before 56 is put after it. The other
    // values keep their columns, and only the place of the first one is reported.
    text.replace(text.find(values), values.size(), "\r\n56     42    45");
    s.Write("hand/OXFORD.CMV", text);
    Result r = s.Execute("climate", "", {"export", "hand/OXFORD.CMV", "-o", "hand.csv"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(
        r.err,
        "climate: hand/OXFORD.CMV:29: warning: not as CLIMATE writes it: the import of the table "
        "writes this line as \" 56    42    45    48    57    50    50    59    56    70    "
        "67    61\"\n");
    EXPECT_TRUE(s.Exists("hand.csv"));

    // Removing the CRs touches the whole file, yet a single warning without a line number is
    // expected, not one for each line.
    std::string lf;
    for (char c : s.Read(path))
        if (c != '\r') lf += c;
    s.Write("lf/OXFORD.CMV", lf);
    r = s.Execute("climate", "", {"export", "lf/OXFORD.CMV"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(
        r.err,
        "climate: lf/OXFORD.CMV: warning: its line ends are not CR LF: the import writes them as "
        "CR LF\n");

    // An item that CLIMATE does not write, which TAV passes over.
    s.Write("extra/OXFORD.CMV", s.Read(path) + "\r\nCLIM12. Extra\r\n 1     2\r\n");
    // In this test the exit status stays 0: a warning says what a later import would change or
    // refuse, but the export itself has succeeded.
    r = s.Execute("climate", "", {"export", "extra/OXFORD.CMV"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err,
              "climate: extra/OXFORD.CMV:60: warning: not as CLIMATE writes it: the import of "
              "the table ends the file before it\n");

    // A flooding value CLIMATE would never take: the table is written, with the reason.
    std::string flood = s.Read(path);
    const std::string floods = "(1,0)\r\n 0     0";
    flood.replace(flood.find(floods), floods.size(), "(1,0)\r\n 0     2");
    s.Write("flood/OXFORD.CMV", flood);
    r = s.Execute("climate", "", {"export", "flood/OXFORD.CMV"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err,
              "climate: flood/OXFORD.CMV: warning: the table would not import as it stands:\n"
              "  climate: table:3: flood: not 1 or 0: 2\n");
}

TEST(ClimateTable, ExportRefusesWhatIsNoClimateFile) {
    Scratch s;
    const std::string oxford = s.Read("CLIMATES/MONTHS/AVERAGE/OXFORD.CMV");
    auto cut = [&](std::size_t lines) {
        std::size_t at = 0;
        for (std::size_t n = 0; n < lines; ++n) at = oxford.find("\r\n", at) + 2;
        return oxford.substr(0, at);
    };
    std::string noItem = oxford;
    // Only the case of the label changes and the length stays the same, so the lines and columns
    // after it do not move. The label has to be matched in upper case for the item to be found
    // missing.
    noItem.replace(noItem.find("CLIM 8."), 4, "clim");
    std::string south = oxford;
    south.replace(south.find(" 52 N"), 5, " 52 X");
    struct Case {
        std::string name;
        std::string content;  // empty: no such file
        std::string err;
    } cases[] = {
        {"OXFORD.TXT", oxford,
         "climate: OXFORD.TXT: not a climate file name (.CML, .CMV, .CTL, .CTV, .CWL, .CWV)\n"},
        {"NOSUCH.CMV", "", "climate: cannot open NOSUCH.CMV: No such file or directory\n"},
        {"SHORT.CMV", cut(10), "climate: SHORT.CMV:11: not the identification line \"9. Date:\"\n"},
        {"NOLABELS.CMV", cut(24),
         "climate: NOLABELS.CMV:24: the file ends before the period labels, three lines after its "
         "data line "
         "\"***\"\n"},
        {"NOITEM.CMV", noItem, "climate: NOITEM.CMV:59: no values of item 8\n"},
        {"LAT.CMV", south,
         "climate: LAT.CMV:5: the latitude is not whole degrees N or S: \" 52 X\"\n"},
        {"WEEKS.CWV", oxford,
         "climate: WEEKS.CWV:26: the first period label \"Jan\" is not a period of the kind\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.content.empty()) s.Write(c.name, c.content);
        const Result r = s.Execute("climate", "", {"export", c.name, "-o", "out.csv"});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, c.err);
        // The output is named on the command line, so this shows that the file is not created
        // before the input has been read successfully.
        EXPECT_FALSE(s.Exists("out.csv"));
    }
}

// A station of ten-day periods starting at period 35, as a table's rows.
Table GoodTable(bool fao = false) {
    Table t = EmptyTable();
    // The ten-day periods run 35, 36, 1 and on to 10, so tables built from this cross the end of
    // the year. With fao it is a station of monthly averages from month 1, since only those can be
    // converted.
    Station{"tenday", fao ? 2 : 3, fao ? 1 : 35, 43, fao, {}, 1}.AddRows(t);
    return t;
}

struct BadCase {
    const char* what;
    int row;  // 0 to 11; -1 for every row
    std::string column;
    std::string value;
    std::string err;  // the whole report
};

TEST(ClimateTable, EveryBadValueIsReportedWithItsLineAndColumnAndNothingIsWritten) {
    const std::string longName(47, 'x');
    // A first row's latitude beyond 60 is reported beside the rows that differ from it.
    std::string latitudeAndRows = "climate: t.csv:2: latitude: outside 60 to -60 (whole degrees)\n";
    for (int line = 3; line <= 13; ++line)
        latitudeAndRows += "climate: t.csv:" + std::to_string(line) +
                           ": latitude: differs from the station's first row (line 2): \"43\" "
                           "where that row has \"61\"\n";
    // Some strings are split after a hex escape because the escape would otherwise swallow the
    // following 2 or b as further hex digits. In the rounding case, 32767.5 goes to the even
    // neighbour 32768, one beyond the range.
    const BadCase cases[] = {
        {"day length of 1e30 (\" 1E+30\" would fit the field)", 6, "daylength", "1e30",
         "climate: t.csv:8: daylength: does not fit the 6 characters of a day length: 1e30\n"},
        {"first row's latitude beyond 60, the others not", 0, "latitude", "61", latitudeAndRows},
        {"C1 control byte (CSI) in a text", -1, "date",
         "22\x9b"
         "2J",
         "climate: t.csv:2: date: holds a control character or a line break\n"},
        {"C1 control in UTF-8 in a text", -1, "country",
         "a\xc2\x9b"
         "b",
         "climate: t.csv:2: country: holds a control character or a line break\n"},
        {"file name with a blank", -1, "file", "my site",
         "climate: t.csv:2: file: holds a blank, which no catalogue line can list: \"my site\"\n"},
        {"file name with a leading blank", -1, "file", " site",
         "climate: t.csv:2: file: holds a blank, which no catalogue line can list: \" site\"\n"},
        {"not a number", 3, "rain", "12mm", "climate: t.csv:5: rain: not a number: \"12mm\"\n"},
        {"empty value", 0, "evap", "", "climate: t.csv:2: evap: no value\n"},
        {"blank value", 1, "irrig", "  ", "climate: t.csv:3: irrig: no value\n"},
        {"rounds beyond 16 bits (halves to even)", 11, "tmax", "32767.5",
         "climate: t.csv:13: tmax: does not fit a whole number from -32768 to 32767: 32767.5\n"},
        {"far beyond", 2, "wind", "1e9",
         "climate: t.csv:4: wind: does not fit a whole number from -32768 to 32767: 1e9\n"},
        {"flooding 2", 4, "flood", "2", "climate: t.csv:6: flood: not 1 or 0: 2\n"},
        {"flooding below 0", 5, "flood", "-0.5", "climate: t.csv:7: flood: not 1 or 0: -0.5\n"},
        {"day length too long for its field", 6, "daylength", "1.234567e-8",
         "climate: t.csv:8: daylength: does not fit the 6 characters of a day length: "
         "1.234567e-8\n"},
        {"day length not a number", 6, "daylength", "long",
         "climate: t.csv:8: daylength: not a number: \"long\"\n"},
        {"kind out of range", -1, "kind", "7",
         "climate: t.csv:2: kind: not a kind of climate file (1 to 6)\n"},
        {"kind not whole", -1, "kind", "3.5", "climate: t.csv:2: kind: not a whole number: 3.5\n"},
        {"first period out of range", 0, "period", "37",
         "climate: t.csv:2: period: not a period of the year (1 to 36)\n"},
        {"period that does not follow on", 5, "period", "9",
         "climate: t.csv:7: period: 9 where the period after line 6's is 4\n"},
        {"latitude beyond 60", -1, "latitude", "61",
         "climate: t.csv:2: latitude: outside 60 to -60 (whole degrees)\n"},
        {"latitude beyond -60", -1, "latitude", "-61",
         "climate: t.csv:2: latitude: outside 60 to -60 (whole degrees)\n"},
        {"latitude not whole", -1, "latitude", "43.5",
         "climate: t.csv:2: latitude: not a whole number: 43.5\n"},
        {"latitude that differs", 4, "latitude", "44",
         "climate: t.csv:6: latitude: differs from the station's first row (line 2): \"44\" "
         "where that row has \"43\"\n"},
        {"site name too long", -1, "station", longName,
         "climate: t.csv:2: station: longer than 46 characters (47)\n"},
        {"remark with a comma", -1, "remark2", "dry, hot",
         "climate: t.csv:2: remark2: holds a comma\n"},
        {"remark too long", -1, "remark1", std::string(51, 'r'),
         "climate: t.csv:2: remark1: longer than 50 characters (51)\n"},
        {"line break in a text", -1, "country", "two\nlines",
         "climate: t.csv:2: country: holds a control character or a line break\n"},
        {"control character in a text", -1, "date", "22\x1b[2J",
         "climate: t.csv:2: date: holds a control character or a line break\n"},
        {"text that differs", 7, "author", "Someone",
         "climate: t.csv:9: author: differs from the station's first row (line 2): "
         "\"Someone\" where that row has \"R. Tester\"\n"},
        {"file name too long", -1, "file", "toolongnm",
         "climate: t.csv:2: file: longer than 8 characters: \"toolongnm\"\n"},
        {"file name with a path", -1, "file", "a/b",
         "climate: t.csv:2: file: not a plain file name (a path, . or ..): \"a/b\"\n"},
        {"file name ..", -1, "file", "..",
         "climate: t.csv:2: file: not a plain file name (a path, . or ..): \"..\"\n"},
        {"no file name", -1, "file", "", "climate: t.csv:2: file: no file name\n"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.what);
        Table t = GoodTable();
        // The table is good apart from this one column, and the whole error text is compared
        // below, so a case fails if one bad value sets off a second report.
        for (int r = 0; r < 12; ++r)
            if (c.row < 0 || c.row == r) t.rows[static_cast<std::size_t>(r)][c.column] = c.value;
        Scratch s(std::vector<std::string>{});
        s.Write("t.csv", t.Text());
        const Result r = s.Execute("climate", "", {"import", "t.csv"});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, c.err);
        // The table itself is skipped by its extension, so an empty list means no climate file,
        // catalogue, directory or work file was created.
        EXPECT_EQ(Written(s), std::vector<std::string>{});
    }
}

TEST(ClimateTable, FaoChecksAndMonthlyAveragesStartInJanuary) {
    // Here row -1 means that no cell is changed, unlike in BadCase, where it means every row. The
    // first case needs no bad value: its ten-day station is refused because of the option alone.
    struct Case {
        const char* what;
        bool fao;
        int row;
        std::string column, value;
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {"--fao with actual data",
         false,
         -1,
         "",
         "",
         {"--fao"},
         "climate: t.csv:2: kind: --fao takes monthly averages (kind 2) only\n"},
        {"beyond 16 bits after the conversion",
         true,
         3,
         "evap",
         "30000",
         {"--fao"},
         "climate: t.csv:5: evap: does not fit a whole number from -32768 to 32767 after the "
         "FAO conversion: 30000\n"},
        {"monthly averages from March",
         true,
         0,
         "period",
         "3",
         {},
         "climate: t.csv:2: period: a station of monthly averages starts in month 1, not 3\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Table t = GoodTable(c.fao);
        // In the March case only the first row's period becomes 3, and the second row still says
        // 2. Just the wrong start is expected in the report, not the broken sequence after it.
        if (c.row >= 0) t.rows[static_cast<std::size_t>(c.row)][c.column] = c.value;
        Scratch s(std::vector<std::string>{});
        s.Write("t.csv", t.Text());
        std::vector<std::string> args = {"import", "t.csv"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Result r = s.Execute("climate", "", args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(Written(s), std::vector<std::string>{});
    }
    // 27306 x 1.2 and 32767 x 0.0418 are still within the range.
    Table t = GoodTable(true);
    // 27306 x 1.2 = 32767.2, which rounds to 32767 and fits; 27307 would give 32768.4 and be
    // refused. Solar may hold the largest 16-bit number before the conversion, as the factor makes
    // it much smaller.
    t.rows[3]["evap"] = "27306";
    t.rows[3]["solar"] = "32767";
    Scratch s(std::vector<std::string>{});
    s.Write("t.csv", t.Text());
    const Result r = s.Execute("climate", "", {"import", "t.csv", "--fao"});
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST(ClimateTable, TablesThatCannotBeReadAsStations) {
    const std::string good = GoodTable().Text();
    const std::string header = good.substr(0, good.find("\r\n") + 2);
    // Skips a number of lines and returns the following ones with their line ends; the header
    // counts as a line. So (0, 12) is the header with eleven rows, and (1, 12) is the twelve rows
    // without the header.
    auto rowsOf = [](const std::string& text, std::size_t from, std::size_t count) {
        std::size_t at = 0;
        for (std::size_t n = 0; n < from; ++n) at = text.find("\r\n", at) + 2;
        std::size_t end = at;
        for (std::size_t n = 0; n < count; ++n) end = text.find("\r\n", end) + 2;
        return text.substr(at, end - at);
    };
    std::string renamed = good;
    // The first match is in the header, as the names stand before the rows. One renamed column
    // makes two problems, an unknown name and a missing one.
    renamed.replace(renamed.find("tmax"), 4, "tmaxx");
    std::string twice = good;
    // Only the second rain is expected in the report, and nothing about remark3 no longer being
    // there.
    twice.replace(twice.find("remark3"), 7, "rain");
    Table unnamed = GoodTable();
    unnamed.header.push_back(" ");
    unnamed.rows[1][" "] = "stray";
    const std::string twoNames = unnamed.Text();
    std::string ragged = good;
    const std::size_t third = ragged.find("\r\n", ragged.find("\r\n", ragged.find("\r\n") + 2) + 2);
    ragged.erase(ragged.rfind(',', third), 1);
    struct Case {
        const char* what;
        std::string text;
        std::string err;
    } cases[] = {
        {"empty", "", "climate: t.csv:1: the table is empty: no header, no stations\n"},
        {"header only", header, "climate: t.csv:1: the table holds no stations, only its header\n"},
        {"unknown column, and so a missing one", renamed,
         "climate: t.csv:1: tmaxx: not a column of a climate table\n"
         "climate: t.csv:1: tmax: the table has no such column\n"},
        {"a column twice", twice, "climate: t.csv:1: rain: a second column of that name\n"},
        {"eleven rows", rowsOf(good, 0, 12),
         "climate: t.csv:2: file: the station \"tenday\" has 11 rows; a station is 12 "
         "consecutive rows of one file and kind\n"},
        {"eleven rows, one of them a period missing in the middle, and a latitude beyond 60",
         [&] {
             // Row 4 holds period 3, so the periods go from 2 straight to 4. The expected period
             // is counted on from the station's first row and not from the row above, which is why
             // each of the seven rows after the gap is reported and not just the first.
             Table t = GoodTable();
             t.rows.erase(t.rows.begin() + 4);
             // The same wrong latitude in every row agrees with the first row, so it is reported
             // once. It shows that a station with too few rows still has its values checked.
             for (auto& row : t.rows) row["latitude"] = "61";
             return t.Text();
         }(),
         "climate: t.csv:2: file: the station \"tenday\" has 11 rows; a station is 12 "
         "consecutive rows of one file and kind\n"
         "climate: t.csv:2: latitude: outside 60 to -60 (whole degrees)\n"
         "climate: t.csv:6: period: 4 where the period after line 5's is 3\n"
         "climate: t.csv:7: period: 5 where the period after line 6's is 4\n"
         "climate: t.csv:8: period: 6 where the period after line 7's is 5\n"
         "climate: t.csv:9: period: 7 where the period after line 8's is 6\n"
         "climate: t.csv:10: period: 8 where the period after line 9's is 7\n"
         "climate: t.csv:11: period: 9 where the period after line 10's is 8\n"
         "climate: t.csv:12: period: 10 where the period after line 11's is 9\n"},
        {"a station twice", good + rowsOf(good, 1, 12),
         "climate: t.csv:14: file: TENDAY.CTL is made by the station at line 2 already\n"},
        {"a row short of a field", ragged, "climate: t.csv:3: 28 fields where the header has 29\n"},
        {"a quote never closed", good + "tenday,\"3\r\n",
         "climate: t.csv:14: a quoted field is not closed\n"},
        {"only empty rows", header + ",,,\r\n,,,\r\n",
         "climate: t.csv:1: the table holds no stations, only its header\n"},
        {"a value in a column without a name", twoNames,
         "climate: t.csv:3: a value in column 30, which has no name in the header\n"},
        {"text after a closing quote", header + "\"a\"b\r\n",
         "climate: t.csv:2: text after the closing quote of a field\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scratch s(std::vector<std::string>{});
        s.Write("t.csv", c.text);
        const Result r = s.Execute("climate", "", {"import", "t.csv"});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(Written(s), std::vector<std::string>{});
    }
}

TEST(ClimateTable, AllBadValuesOfATableAreReportedAtOnceInTableOrder) {
    Table t = EmptyTable();
    Station{"first", 1, 1, 10, false, {}, 1}.AddRows(t);
    Station{"second", 5, 50, -20, false, {}, 2}.AddRows(t);
    t.rows[13]["tmin"] = "x";
    t.rows[13]["rain"] = "";
    t.rows[2]["flood"] = "3";
    t.rows[20]["period"] = "1";
    Scratch s(std::vector<std::string>{});
    s.Write("t.csv", t.Text());
    const Result r = s.Execute("climate", "", {"import", "t.csv"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "climate: t.csv:4: flood: not 1 or 0: 3\n"
              "climate: t.csv:15: rain: no value\n"
              "climate: t.csv:15: tmin: not a number: \"x\"\n"
              "climate: t.csv:22: period: 1 where the period after line 21's is 6\n");
    EXPECT_EQ(Written(s), std::vector<std::string>{});
}

TEST(ClimateTable, ATableBadEverywhereReportsItsFirstHundredProblemsAndCountsTheRest) {
    // 30 stations of 12 rows, every row with two bad values: 720 problems.
    Table t = EmptyTable();
    // Each station has a name of its own; repeated names would add reports of their own and upset
    // the count.
    for (int k = 0; k < 30; ++k)
        Station{"s" + std::to_string(k), 1, 1, 10, false, {}, k}.AddRows(t);
    for (auto& row : t.rows) {
        row["tmin"] = "x";
        row["rain"] = "";
    }
    Scratch s(std::vector<std::string>{});
    s.Write("t.csv", t.Text());
    const Result r = s.Execute("climate", "", {"import", "t.csv"});
    EXPECT_EQ(r.status, 1);
    const std::vector<std::string> got = suite::TextLines(r.err);
    // A hundred problems and one line that counts the rest.
    ASSERT_EQ(got.size(), 101u) << r.err;
    EXPECT_EQ(got[0], "climate: t.csv:2: rain: no value");
    EXPECT_EQ(got[1], "climate: t.csv:2: tmin: not a number: \"x\"");
    EXPECT_EQ(got[99], "climate: t.csv:51: tmin: not a number: \"x\"");
    EXPECT_EQ(got[100], "climate: t.csv: 620 more problems (only the first 100 are shown)");
    EXPECT_EQ(Written(s), std::vector<std::string>{});
}

TEST(ClimateTable, NamesInUseAreRefusedUnlessReplacedAndTheCatalogueListsEachFileOnce) {
    Scratch s;
    const std::string catalogue = "CLIMATES/MONTHS/AVERAGE/MVCLIMES.NAM";
    const std::string oxford = "CLIMATES/MONTHS/AVERAGE/OXFORD.CMV";
    const std::string before = s.Read(oxford);
    // Oxford again, under its own name, with another site name; and a new station.
    Table t = EmptyTable();
    // The name is in lower case, while the sample's file is OXFORD.CMV. The clash has to be found
    // on the name as it will be written.
    Station{"oxford", 2, 1, 52, false, {}, 5}.AddRows(t);
    Station{"AAA", 2, 1, 1, false, {}, 6}.AddRows(t);
    s.Write("t.csv", t.Text());
    Result r = s.Execute("climate", "", {"import", "t.csv"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "climate: t.csv:2: file: CLIMATES/MONTHS/AVERAGE/OXFORD.CMV is already in use "
              "(--replace replaces it)\n");
    EXPECT_EQ(s.Read(oxford), before);
    // AAA is new and correct, but one refused station stops the whole import, so its file must not
    // appear either.
    EXPECT_FALSE(s.Exists("CLIMATES/MONTHS/AVERAGE/AAA.CMV"));

    // A stale line for a file deleted by hand is dropped, not listed twice.
    s.Write(catalogue, s.Read(catalogue) + "AAA.CMV         Deleted by hand\r\n");
    r = s.Execute("climate", "", {"import", "t.csv", "--replace"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(s.Read(oxford), before);
    // Oxford's line takes the new site name, and the three stations the table does not mention
    // keep their lines unchanged.
    EXPECT_EQ(s.Read(catalogue),
              "AAA.CMV         Site AAA, upper\r\n"
              "DESMOINE.CMV    Des Moines (airport), Iowa\r\n"
              "KUALALUM.CMV    Kuala Lumpur (Subang), Malaysia\r\n"
              "NIAMEY.CMV      Niamey (airport), Niger\r\n"
              "OXFORD.CMV      Site oxford, upper\r\n");

    // A read-only file is not replaced behind the user's back, nor is a read-only catalogue.
    ::chmod(s.Path(oxford).c_str(), 0444);
    // On POSIX systems a rename over a read-only file succeeds when the directory is writable, so
    // the file's mode would not by itself stop a replacement made that way. The refusal has to
    // come from an explicit check.
    r = s.Execute("climate", "", {"import", "t.csv", "--replace"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "climate: t.csv:2: file: CLIMATES/MONTHS/AVERAGE/OXFORD.CMV is already in use: "
              "it is read-only, and is not replaced\n");
    ::chmod(s.Path(oxford).c_str(), 0644);
    ::chmod(s.Path(catalogue).c_str(), 0444);
    // Oxford is writable again and only the catalogue is locked, so this run gets past the climate
    // files' own checks. The report has no table line, because the obstacle belongs to no station.
    const std::string listed = s.Read(catalogue);
    r = s.Execute("climate", "", {"import", "t.csv", "--replace"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "climate: cannot replace " + catalogue + ": it is read-only\n");
    EXPECT_EQ(s.Read(catalogue), listed);

    // A directory in the way of a file.
    fs::create_directories(s.Path("CLIMATES/MONTHS/AVERAGE/AAA.CMV.d"));
    fs::remove(s.Path("CLIMATES/MONTHS/AVERAGE/AAA.CMV"));
    fs::rename(s.Path("CLIMATES/MONTHS/AVERAGE/AAA.CMV.d"),
               s.Path("CLIMATES/MONTHS/AVERAGE/AAA.CMV"));
    ::chmod(s.Path(catalogue).c_str(), 0644);
    r = s.Execute("climate", "", {"import", "t.csv", "--replace"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "climate: t.csv:14: file: CLIMATES/MONTHS/AVERAGE/AAA.CMV is already in use: a "
              "directory of that name is in the way\n");
    // No work file is left by any of these.
    for (const auto& e : fs::recursive_directory_iterator(s.Dir()))
        EXPECT_NE(e.path().extension(), ".NEW") << e.path();
}

// Every catalogue lists each climate file of its directory once, sorted, and nothing else.
void ExpectCataloguesWhole(const Scratch& s) {
    for (const char* dir :
         {"CLIMATES/MONTHS/ACTUAL", "CLIMATES/MONTHS/AVERAGE", "CLIMATES/TENDAYS/ACTUAL",
          "CLIMATES/TENDAYS/AVERAGE", "CLIMATES/WEEKS/ACTUAL", "CLIMATES/WEEKS/AVERAGE"}) {
        // A directory without climate files may not exist, as not every test uses all six kinds.
        if (!s.Exists(dir)) continue;
        SCOPED_TRACE(dir);
        std::vector<std::string> files, listed;
        std::string catalogue;
        for (const auto& e : fs::directory_iterator(s.Path(dir))) {
            const std::string name = e.path().filename().string();
            // Whatever is not the catalogue counts as a climate file, so a leftover work file
            // would have no line in the catalogue and fail the comparison at the end.
            if (e.path().extension() == ".NAM")
                catalogue = name;
            else
                files.push_back(name);
        }
        ASSERT_FALSE(catalogue.empty());
        const std::string text = s.Read(std::string(dir) + "/" + catalogue);
        std::vector<std::string> lines;
        // Only lines closed by CR LF are collected. If a catalogue were cut off in its last line,
        // that line would be missing here and its file would show up as not listed.
        for (std::size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos;
             at = end + 2)
            lines.push_back(text.substr(at, end - at));
        EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end()));
        // The file name ends at the first blank of the line. This works because a name with a
        // blank in it is never let into a catalogue.
        for (const std::string& l : lines) listed.push_back(l.substr(0, l.find(' ')));
        // A directory gives its entries in no set order, so they are sorted here. The listed names
        // are left as they are: a repeated or missing line makes the two lists differ.
        std::sort(files.begin(), files.end());
        EXPECT_EQ(listed, files);
    }
}

TEST(ClimateTable, CataloguesStayWholeAfterEveryImportAlsoWhenSeveralRunAtOnce) {
    Scratch s;
    // One after another: new stations of several kinds, then some of them replaced.
    Table first = EmptyTable();
    // Kind k for station k, so this one import touches the six catalogues.
    for (int k = 1; k <= 6; ++k)
        Station{"new" + std::to_string(k), k, 1, 20, false, {}, k}.AddRows(first);
    s.Write("first.csv", first.Text());
    ASSERT_EQ(s.Execute("climate", "", {"import", "first.csv"}).status, 0);
    ExpectCataloguesWhole(s);
    Table again = EmptyTable();
    Station{"new2", 2, 1, 21, false, {}, 9}.AddRows(again);
    Station{"desmoine", 3, 4, 41, false, {}, 8}.AddRows(again);
    s.Write("again.csv", again.Text());
    ASSERT_EQ(s.Execute("climate", "", {"import", "again.csv", "--replace"}).status, 0);
    ExpectCataloguesWhole(s);

    // Several imports and a CLIMATE session adding to the same catalogue at the same moment.
    for (int round = 0; round < 4; ++round) {
        std::vector<std::thread> runs;
        // Each thread writes only its own element, and the vector is never resized while they run,
        // so no lock is needed. Index 5 is the CLIMATE session, and -1 would remain for a run that
        // set no status.
        std::vector<int> status(6, -1);
        for (int p = 0; p < 5; ++p) {
            Table t = EmptyTable();
            // Names differ by round and by run, so no import is refused for a name in use. All are
            // kind 1 and therefore compete for the same catalogue.
            Station{"r" + std::to_string(round) + "p" + std::to_string(p), 1, 1, 10, false, {}, p}
                .AddRows(t);
            const std::string name = "p" + std::to_string(p) + ".csv";
            s.Write(name, t.Text());
            // The number and the name are captured by value because both change or go out of scope
            // while the thread may still be running.
            runs.emplace_back([&s, &status, p, name] {
                status[static_cast<std::size_t>(p)] =
                    s.Execute("climate", "", {"import", name}).status;
            });
        }
        runs.emplace_back([&s, &status, round] {
            Answers a =
                Station{"typed" + std::to_string(round), 1, 1, 10, false, {}, 1}.StationAnswers();
            a.push_back("4");
            status[5] = s.Execute("climate", Lines(a)).status;
        });
        // The join has to come before the statuses and the catalogue are read; until then both can
        // still change.
        for (std::thread& t : runs) t.join();
        // An import that found the catalogue busy may not give up: all six have to succeed, and
        // the check after this shows that none has overwritten another's line.
        EXPECT_EQ(status, std::vector<int>(6, 0));
        ExpectCataloguesWhole(s);
    }
}

TEST(ClimateTable, UnitOptionsConvertBeforeTheChecks) {
    // The same station in the file's units and in others; converted values that round alike.
    Table plain = EmptyTable();
    Station{"units", 1, 1, 30, false, {}, 1}.AddRows(plain);
    // Copied before the values are set, so kind, periods, texts and flooding are the same in both
    // tables and a difference in the files can only come from the conversion.
    Table other = plain;
    for (auto& row : other.rows) {
        row["rain"] = "2";        // inches: 50.8 mm, stored as 51
        row["evap"] = "1";        // inches: 25.4 mm, stored as 25
        row["irrig"] = "0.1";     // inches: 2.54 mm, stored as 3
        row["tlow"] = "14";       // degrees F: -10
        row["solar"] = "500";     // cal/cm^2/day: 20.92, stored as 21
        row["tmax"] = "212";      // degrees F: 100
        row["tmin"] = "-40";      // degrees F: -40
        row["wind"] = "10";       // m/s: 36 km/hr
        row["wind_max"] = "0.5";  // m/s: 1.8, stored as 2
    }
    for (auto& row : plain.rows) {
        row["rain"] = "51";
        row["evap"] = "25";
        row["irrig"] = "3";
        row["tlow"] = "-10";
        row["solar"] = "21";
        row["tmax"] = "100";
        row["tmin"] = "-40";
        row["wind"] = "36";
        row["wind_max"] = "2";
    }
    Scratch a(std::vector<std::string>{}), b(std::vector<std::string>{});
    a.Write("t.csv", plain.Text());
    b.Write("t.csv", other.Text());
    ASSERT_EQ(a.Execute("climate", "", {"import", "t.csv"}).status, 0);
    // The options here cover water, solar, temperature and wind together. One water unit applies
    // to rain, evap and irrig alike, one temperature unit to the three temperatures and one wind
    // unit to both winds.
    const Result r = b.Execute("climate", "",
                               {"import", "t.csv", "--water-unit", "in", "--solar-unit", "cal",
                                "--temp-unit", "f", "--wind-unit", "ms"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ClimateTree(b), ClimateTree(a));

    // The check applies to the converted value: 10000 m/s is beyond 32767 km/hr.
    other.rows[0]["wind"] = "10000";
    b.Write("u.csv", other.Text());
    // --replace is needed because the import before this has already made the station's file here;
    // without it the name in use would be reported as well.
    const Result big =
        b.Execute("climate", "", {"import", "u.csv", "--wind-unit", "ms", "--replace"});
    EXPECT_EQ(big.status, 1);
    EXPECT_EQ(big.err,
              "climate: u.csv:2: wind: does not fit a whole number from -32768 to 32767: 10000\n");
}

TEST(ClimateTable, CsvFormsAreReadAlike) {
    // LF or CR alone for line ends, a byte-order mark, quoted fields, empty lines and upper-case
    // column names read as the plain table.
    Table t = EmptyTable(true);
    Station{"forms", 4, 20, -5, false, {}, 1}.AddRows(t);
    Scratch a(std::vector<std::string>{});
    a.Write("t.csv", t.Text());
    ASSERT_EQ(a.Execute("climate", "", {"import", "t.csv"}).status, 0);
    const auto expected = ClimateTree(a);
    std::string upper = t.Text("\n");
    // Only the header is changed, up to the first line feed; the texts in the rows have to keep
    // their case, since they go into the file as they are. Subtracting 32 turns an ASCII small
    // letter into its capital.
    for (std::size_t i = 0; i < upper.find('\n'); ++i)
        if (upper[i] >= 'a' && upper[i] <= 'z') upper[i] = static_cast<char>(upper[i] - 32);
    // A spreadsheet's empty trailing column and empty rows.
    Table spread = t;
    spread.header.push_back("");
    std::string spreadText = spread.Text();
    // 29 commas make 30 empty fields, as many as the header has with its extra unnamed column.
    const std::string emptyRow = std::string(29, ',') + "\r\n";
    // One empty row goes right below the header and two at the end, so rows without values have to
    // be passed over both before and after the station.
    spreadText.insert(spreadText.find("\r\n") + 2, emptyRow);
    spreadText += emptyRow + emptyRow;
    const std::string variants[] = {spreadText,
                                    t.Text("\n"),
                                    t.Text("\r"),
                                    "\xEF\xBB\xBF" + t.Text(),
                                    "\r\n\r\n" + t.Text() + "\r\n",
                                    upper,
                                    t.Text("\r\n", true)};
    for (const std::string& v : variants) {
        Scratch s(std::vector<std::string>{});
        s.Write("t.csv", v);
        const Result r = s.Execute("climate", "", {"import", "t.csv"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(ClimateTree(s), expected);
    }
}

TEST(ClimateTable, CommandLineMistakesAreUsageErrors) {
    // No t.csv exists in these directories, yet status 2 is expected and not the 1 of a missing
    // file: the command line has to be judged before the table is opened. --fao is refused beside
    // a unit option.
    const std::vector<std::vector<std::string>> cases = {
        {"import"},
        {"import", "t.csv", "--colour"},
        {"import", "t.csv", "--wind-unit", "furlongs"},
        {"import", "t.csv", "--fao", "--wind-unit", "ms"},
        {"export"},
        {"export", "A.CML", "B.CML"},
    };
    // The table may not take the place of the file it is made from.
    {
        Scratch s;
        const std::string path = "CLIMATES/MONTHS/ACTUAL/OXFORD.CML";
        const std::string before = s.Read(path);
        // The leading ./ makes the two paths differ as text, so comparing the strings would miss
        // that they name the same file.
        const Result r = s.Execute("climate", "", {"export", path, "-o", "./" + path});
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err,
                  "climate: ./" + path + ": the table would replace the climate file itself\n");
        EXPECT_EQ(s.Read(path), before);
    }
    for (const auto& args : cases) {
        SCOPED_TRACE(args.back());
        Scratch s(std::vector<std::string>{});
        const Result r = s.Execute("climate", "", args);
        EXPECT_EQ(r.status, 2);
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // message begins with the program's name.
        EXPECT_EQ(r.err.rfind("climate: ", 0), 0u) << r.err;
        EXPECT_TRUE(fs::is_empty(s.Dir()));
    }
    Scratch s(std::vector<std::string>{});
    for (const char* command : {"import", "export"}) {
        const Result help = s.Execute("climate", "", {command, "--help"});
        EXPECT_EQ(help.status, 0);
        EXPECT_NE(help.out.find(std::string("Usage: climate ") + command), std::string::npos);
    }
    const Result help = s.Execute("climate", "", {"--help"});
    EXPECT_NE(help.out.find("climate import TABLE.csv"), std::string::npos);
    const Result missing = s.Execute("climate", "", {"import", "nosuch.csv"});
    // A table that cannot be opened gives status 1, as a bad table does; 2 is kept for mistakes on
    // the command line.
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "climate: cannot open nosuch.csv: No such file or directory\n");
    EXPECT_TRUE(fs::is_empty(s.Dir()));
}

}  // namespace
}  // namespace tav::e2e
