// The library tests' fixture: a fresh library folder in the settings, the
// boxes shown (their string ids) with queued answers, and the remembered
// password forgotten.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "FrameWork/Support/core/mb.h"
#include "Modules/EDGAR/access/edgar_preferences.h"
#include "Modules/EDGAR/shell/libraries/library.h"

namespace library_testing {

struct boxes_s {
  std::vector<int> ids;
  std::vector<std::string> texts;
  std::deque<int> answers;  // taken in turn; empty: OK or Yes
};

// The box runner is a plain function without a context argument, so it finds the boxes of the
// running test through this pointer. The function is inline, so all test sources share one
// pointer.
inline boxes_s*& current_boxes() {
  static boxes_s* boxes = nullptr;
  return boxes;
}

// Must run only between SetUp and TearDown, since the pointer is null outside them.
inline int library_test_box(mb::mb_control_s* box) {
  boxes_s* boxes = current_boxes();
  boxes->ids.push_back(box->string_id);
  boxes->texts.push_back(box->text);
  if (!boxes->answers.empty()) {
    const int answer = boxes->answers.front();
    boxes->answers.pop_front();
    return answer;
  }
  return box->button_kind >= 2 ? mb::IDYES : mb::IDOK;
}

class LibraryFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Named after suite and test, so tests do not meet in one folder; leftovers of an earlier run
    // are removed first.
    folder = std::filesystem::path(::testing::TempDir()) / "cik_libraries" /
             (std::string(info->test_suite_name()) + "." + info->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    set_folder(folder.string());
    current_boxes() = &boxes;
    mb::set_dialog_runner(library_test_box);
    library::forget_remembered_password();
  }
  void TearDown() override {
    // The runner goes first, because it would follow the pointer that is cleared next.
    mb::set_dialog_runner(nullptr);
    current_boxes() = nullptr;
    library::forget_remembered_password();
  }
  static void set_folder(const std::string& path) {
    qvxedgar_pref_s& prefs = edgar_prefs::preferences();
    // Clearing first and copying one byte less than the field holds keeps the path terminated; a
    // longer one is cut.
    std::memset(prefs.library_path, 0, sizeof prefs.library_path);
    std::strncpy(prefs.library_path, path.c_str(), sizeof prefs.library_path - 1);
  }
  std::string file(const char* name) const { return (folder / name).string(); }

  std::filesystem::path folder;
  boxes_s boxes;
};

}  // namespace library_testing
