#include "calc/conversions.h"

#include <gtest/gtest.h>

TEST(HexFieldToInt, Smoke) {
  EXPECT_EQ(HexFieldToInt("0032"), 50);
}
