#include "common/number_format.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

TEST(FreeFormat, Basics) {
    EXPECT_EQ(numberItem(0), " 0 ");
    EXPECT_EQ(numberItem(-2.5f), "-2.5 ");
    EXPECT_EQ(numberItem(1234567), " 1234567 ");
    EXPECT_EQ(numberItem(0.25f), " .25 ");
}

}  // namespace
}  // namespace tav
