// The tests' display: the toolkit's offscreen one, named before the first
// test as a program's display is named before the program starts. The
// window layer reads it once, when it loads its back end, so a first test
// that draws text before any window test named the display left every
// later window without its toolkit window.
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class offscreen_display : public ::testing::Environment {
 public:
  // A display the run names already (the clipboard's virtual one) stays.
  void SetUp() override { setenv("QT_QPA_PLATFORM", "offscreen", 0); }
};

[[maybe_unused]] ::testing::Environment* const named = ::testing::AddGlobalTestEnvironment(new offscreen_display);

}  // namespace
