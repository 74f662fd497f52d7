// Runs the window tests. The window system is set up before the first test, as the first
// driver made sets it up (MakeDriver), so that tests without a driver find it ready too.
#include <gtest/gtest.h>

#include "driver.h"

namespace {

class WindowSystem : public ::testing::Environment {
 public:
  void SetUp() override { uitest::MakeDriver(); }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // A death test's child starts the program afresh rather than forking a process with the
  // window system's threads running.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ::testing::AddGlobalTestEnvironment(new WindowSystem);
  return RUN_ALL_TESTS();
}
