// Where CadrelIDE's frame opens: the default place of a first start, a
// kept position, and second instances cascaded 25 right and down, each from
// the cascade position the one before left in the settings.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "Applications/IDE/app_root.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/support_module.h"
#include "tests/support/scratch_folder.h"

namespace {

class IdeFramePlacement : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = *support::app();
    folder = test_support::scratch_folder("ide_place_");
    settings = (folder / "Cadrel IDE.ini").string();
    std::snprintf(support::app()->ini_name, sizeof support::app()->ini_name, "%s", settings.c_str());
  }
  void TearDown() override {
    *support::app() = saved;
    std::filesystem::remove_all(folder);
  }

  // A start's frame, placed: x, y, width, height.
  struct place {
    int x, y, width, height;
    bool operator==(const place&) const = default;
  };
  place start(bool second_instance) {
    auto record = std::make_unique<dll_control_s>();
    auto root = std::make_unique<root_functions>(*record);
    root->second_instance = second_instance ? 1 : 0;
    root->place_frame();
    return {root->frame.x, root->frame.y, root->frame.width, root->frame.height};
  }
  std::string cascade_position() {
    char value[256] = "";
    ini::get_single_entry(settings.c_str(), "Persistent Data", "Cascade Position", value, sizeof value - 1);
    return value;
  }

  dll_control_s saved;
  std::filesystem::path folder;
  std::string settings;
};

TEST_F(IdeFramePlacement, FirstStartsAtTheDefaultPlaceAndSecondInstancesCascade) {
  EXPECT_EQ(start(false), (place{10, 10, 1010, 750}));
  EXPECT_EQ(cascade_position(), "10, 10, 1010, 750");
  EXPECT_EQ(start(true), (place{35, 35, 1010, 750}));
  EXPECT_EQ(cascade_position(), "35, 35, 1010, 750");
  EXPECT_EQ(start(true), (place{60, 60, 1010, 750}));
  // A first instance starts the cascade again from its own place.
  EXPECT_EQ(start(false), (place{10, 10, 1010, 750}));
  EXPECT_EQ(start(true), (place{35, 35, 1010, 750}));
}

TEST_F(IdeFramePlacement, KeptPositionIsUsedAndABrokenOneGivesTheDefault) {
  struct kept_case {
    const char* value;
    place expected;
  };
  const kept_case cases[] = {
      {"1, 0, 100, 50, 900, 650", {100, 50, 800, 600}},
      {"1, 0, 100, 50", {10, 10, 1010, 750}},         // too few numbers
      {"1, 0, 300, 300, 300, 300", {10, 10, 1010, 750}},  // no size
      {"garbage", {10, 10, 1010, 750}},
  };
  for (const kept_case& c : cases) {
    ini::put_single_entry(settings.c_str(), "Persistent Data", "Frame Position", c.value);
    EXPECT_EQ(start(false), c.expected) << c.value;
  }
}

TEST_F(IdeFramePlacement, SecondInstanceWithoutACascadePositionKeepsItsPlace) {
  EXPECT_EQ(start(true), (place{10, 10, 1010, 750}));
  EXPECT_EQ(cascade_position(), "");
}

}  // namespace
