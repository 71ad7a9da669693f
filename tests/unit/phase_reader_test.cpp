#include "formats/phase_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "common/errors.h"
#include "formats/phase_file.h"
#include "tav/engine/engine_state.h"

namespace tav {
namespace {

// PHASE.DAT content in a temporary file for the life of the test.
class PhaseFileFixture : public ::testing::Test {
  protected:
    // One file per test: the tests may run in parallel processes.
    std::string path = ::testing::TempDir() + "phase_reader_" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".dat";
    void Write(const std::vector<std::string>& lines, const char* lineEnd = "\r\n") {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        for (const std::string& l : lines) out << l << lineEnd;
    }
    void TearDown() override { std::remove(path.c_str()); }
};

PeriodInts Ints(std::initializer_list<int> v) {
    PeriodInts a{};
    int p = 1;
    for (int x : v) a[p++] = static_cast<int16_t>(x);
    return a;
}

PeriodFloats Floats(std::initializer_list<float> v) {
    PeriodFloats a{};
    int p = 1;
    for (float x : v) a[p++] = x;
    return a;
}

// One record as TAV writes it.
std::vector<std::string> Record(const PeriodInts& du, const PeriodInts& glr,
                                const PeriodFloats& lgs, float sumdu) {
    return {PhaseLine("DU ", du), PhaseLine("GLR ", glr), PhaseLine("LGS ", lgs),
            PhaseSumLine(sumdu)};
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(PhaseFileFixture, ReadsWhatTavWrites) {
    Write(Record(Ints({0, 5, 95, 120, 300, 999, 1234, 7, 8, 9, 10, 11}),
                 Ints({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 8, 7}),
                 Floats({2.5f, 5.333333f, 10.5f, 88, 99, 0.5f, 1, 2, 3, 4, 5, 12}), 45) +
          Record(Ints({10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10}),
                 Ints({2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}),
                 Floats({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}), 1234));
    PhaseData d = ReadPhaseFile(path, 2);
    const PhaseRecord& r = d.records[1];
    EXPECT_EQ(PhaseProblemOf(r), PhaseProblem::None);
    const float du[13] = {0, 0, 5, 95, 120, 300, 999, 123, 7, 8, 9, 10, 11};  // 1234 is cut to 123
    const float lgs[13] = {0, 2.5f, 5.3f, 10, 88, 99, .5f, 1, 2, 3, 4, 5, 12};
    for (int p = 1; p <= 12; ++p) {
        EXPECT_EQ(r.du[p], du[p]) << p;
        EXPECT_EQ(r.glr[p], p <= 10 ? p - 1 : 19 - p) << p;
        EXPECT_EQ(r.lgs[p], lgs[p]) << p;
    }
    EXPECT_EQ(r.sumdu, 45);
    EXPECT_EQ(d.records[2].sumdu, 1234);  // the SUM line is read to its end
    EXPECT_EQ(d.totalSumdu, 1279);
}

TEST_F(PhaseFileFixture, FieldsAreReadOneColumnIntoTheField) {
    // A negative neighbour does not run into the field before it.
    const std::string glr = "GLR  3  -1   4  ";
    EXPECT_EQ(GlrField(glr, 1), 3);
    EXPECT_EQ(GlrField(glr, 2), 1);  // the minus sign stands in the field's first column
    EXPECT_EQ(GlrField(glr, 3), 4);
    EXPECT_EQ(GlrField(glr, 12), 0);  // beyond the end of a short line
    EXPECT_EQ(DuField("DU  12  8", 1), 12);
    EXPECT_EQ(DuField("DU  12  8", 2), 8);
    EXPECT_EQ(SumField("SUM  45 "), 45);
    EXPECT_EQ(SumField("SUM  1.234568E+07"), 12345680.0f);
}

TEST_F(PhaseFileFixture, RecordsAreFoundByTheirTags) {
    // Phase 2 is perennial (DU and GLR only), phase 3 has SUMDU 0, and LF line ends and a blank
    // line are accepted; phase 4 has no record.
    PeriodInts ten = Ints({10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10});
    PeriodInts two = Ints({2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2});
    PeriodFloats one = Floats({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    Write(Record(ten, two, one, 25) +
              std::vector<std::string>{PhaseLine("DU ", ten), PhaseLine("GLR ", Ints({3}))} +
              Record(ten, Ints({4}), one, 0) + std::vector<std::string>{""},
          "\n");
    PhaseData d = ReadPhaseFile(path, 4);
    EXPECT_EQ(PhaseProblemOf(d.records[1]), PhaseProblem::None);
    EXPECT_EQ(PhaseProblemOf(d.records[2]), PhaseProblem::NoSumdu);
    EXPECT_EQ(d.records[2].glr[1], 3);
    EXPECT_EQ(PhaseProblemOf(d.records[3]), PhaseProblem::ZeroSumdu);
    EXPECT_EQ(d.records[3].glr[1], 4);  // read in step after the short record
    EXPECT_EQ(PhaseProblemOf(d.records[4]), PhaseProblem::NoRecord);
    EXPECT_EQ(d.totalSumdu, 25);
}

TEST_F(PhaseFileFixture, RecordsBeyondThePhaseCountAreLeftUnread) {
    PeriodInts ten = Ints({10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10});
    PeriodFloats one = Floats({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    Write(Record(ten, Ints({1}), one, 25) + Record(ten, Ints({2}), one, 30) +
          std::vector<std::string>{"anything"});
    PhaseData d = ReadPhaseFile(path, 1);
    EXPECT_EQ(d.totalSumdu, 25);
    EXPECT_FALSE(d.records[2].hasDu);
}

TEST_F(PhaseFileFixture, LinesThatBelongToNoRecordAreErrors) {
    const std::string du = "DU  10  10  10  10  10  10  10  10  10  10  10  10 ";
    const std::vector<std::vector<std::string>> bad = {
        {"GLR  1  ", du},              // before any DU line
        {du, "SUM  25 ", "GLR  1  "},  // out of its order
        {du, "GLR  1  ", "GLR  1  "},  // twice
        {du, "TOTAL 25"},              // no such tag
    };
    for (const auto& lines : bad) {
        Write(lines);
        try {
            ReadPhaseFile(path, 2);
            ADD_FAILURE() << "accepted " << lines.back();
        } catch (const FatalError& e) {
            EXPECT_NE(std::string(e.what()).find(path + ", line "), std::string::npos) << e.what();
        }
    }
}

TEST_F(PhaseFileFixture, MissingFileAndImpossiblePhaseCounts) {
    EXPECT_THROW(ReadPhaseFile(path, 1), FatalError);
    Write({});
    EXPECT_THROW(ReadPhaseFile(path, 7), FatalError);
    EXPECT_THROW(ReadPhaseFile(path, -1), FatalError);
    EXPECT_EQ(PhaseProblemOf(ReadPhaseFile(path, 1).records[1]), PhaseProblem::NoRecord);
}

}  // namespace
}  // namespace tav
