/*
 * Checks the reader and writer of comma-separated tables. ParseCsv turns a text into records, each
 * with its fields and the line it begins on, or reports an error with a line and a reason;
 * CsvRecordText writes one record that ParseCsv must read back unchanged. Lines count from 1 and
 * include empty lines and line ends inside quotes, so a number matches the place in the text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "climate/table_csv.h"

namespace tav {
namespace {

using Fields = std::vector<std::string>;

TEST(ClimateTableCsv, RecordsFieldsAndTheLinesTheyBeginOn) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<Fields> records;
        std::vector<std::size_t> lines;
    } cases[] = {
        {"plain, CR LF", "a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}, {1, 2}},
        {"LF and no end on the last line", "a,b\nc,d", {{"a", "b"}, {"c", "d"}}, {1, 2}},
        {"CR alone", "a\rb\r", {{"a"}, {"b"}}, {1, 2}},
        {"empty fields", ",x,\r\n", {{"", "x", ""}}, {1}},
        {"blanks kept", " a , b \r\n", {{" a ", " b "}}, {1}},
        {"quoted comma and doubled quote",
         "\"a,b\",\"say \"\"hi\"\"\"\r\n",
         {{"a,b", "say \"hi\""}},
         {1}},
        {"empty quoted field", "\"\",x\r\n", {{"", "x"}}, {1}},
        {"line end inside quotes, next record's line",
         "\"a\r\nb\",c\r\nd\r\n",
         {{"a\r\nb", "c"}, {"d"}},
         {1, 3}},
        {"empty lines are no records", "\r\n\r\na\r\n\r\nb\r\n", {{"a"}, {"b"}}, {3, 5}},
        {"byte-order mark",
         "\xEF\xBB\xBF"
         "file,kind\r\n",
         {{"file", "kind"}},
         {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CsvTable t = ParseCsv(c.text);
        // The reason is read only when the assertion fails, which is when an error exists.
        ASSERT_FALSE(t.error) << t.error->reason;
        // Fatal, because the loop indexes the expected lists by the parsed record's number.
        ASSERT_EQ(t.records.size(), c.records.size());
        for (std::size_t r = 0; r < t.records.size(); ++r) {
            EXPECT_EQ(t.records[r].fields, c.records[r]);
            EXPECT_EQ(t.records[r].line, c.lines[r]);
        }
    }
}

TEST(ClimateTableCsv, FaultsNameTheirLine) {
    struct Case {
        std::string text;
        std::size_t line;
        std::string reason;
    } cases[] = {
        {"a\r\n\"open,b\r\nc\r\n", 2, "a quoted field is not closed"},
        {"a\r\nb\r\n\"x\"y,z\r\n", 3, "text after the closing quote of a field"},
        {"a\r\nb\"c\r\n", 2, "a quote inside a field that does not begin with one"},
        {"\"two\nlines\" x\r\n", 2, "text after the closing quote of a field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const CsvTable t = ParseCsv(c.text);
        ASSERT_TRUE(t.error);
        EXPECT_EQ(t.error->line, c.line);
        EXPECT_EQ(t.error->reason, c.reason);
    }
}

TEST(ClimateTableCsv, WrittenFieldsReadBackAsTheyWere) {
    const Fields fields = {"plain",        "",         "a,b",   "say \"hi\"", " lead", "trail ",
                           "two\r\nlines", "cr\ronly", "1.26 W"};
    const std::string record = CsvRecordText(fields);
    // An empty field is written as nothing between its commas, while a field holding a comma is
    // put in quotes.
    EXPECT_EQ(record.substr(0, 9), "plain,,\"a");
    EXPECT_EQ(record.substr(record.size() - 9), ",1.26 W\r\n");
    const CsvTable t = ParseCsv(record + record);
    ASSERT_FALSE(t.error);
    ASSERT_EQ(t.records.size(), 2u);
    EXPECT_EQ(t.records[0].fields, fields);
    EXPECT_EQ(t.records[1].fields, fields);
    EXPECT_EQ(t.records[1].line, 4u);  // after the two line breaks inside quotes
}

}  // namespace
}  // namespace tav
