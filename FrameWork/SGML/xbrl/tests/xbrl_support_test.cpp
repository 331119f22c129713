// File groups and the precision and scale choices, the combo boxes on the
// window layer's real controls (offscreen).
#include "FrameWork/SGML/xbrl/xbrl_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/ui/control_wrappers.h"
#include "Platform/win/controls.h"
#include "Platform/win/window.h"

using namespace win;

// Checks the conversions between scale numbers and their display texts, the starting state and
// closing of a file group, and the filling of the precision and scale combo boxes. The text
// conversions write their answer over the caller's buffer, so the table loop hands them a copy.
// The combo box tests share a fixture that makes a new page window with one child combo for every
// test, lets the support code fill it, and reads the items back as plain strings.
TEST(XbrlScale, TextsAndNumbers) {
  // Both directions share one signature, so a function pointer lets one loop run them. In the
  // failing rows "after" equals "text": a refused value must stay in the buffer as it was.
  struct Case {
    int (*convert)(char*);
    const char* text;
    int result;
    const char* after;
  } cases[] = {
      {xbrl_support::text_to_scale, "-3 (Thousands)", 0, "-3"},
      {xbrl_support::text_to_scale, "Thousands", 0, "-3"},
      {xbrl_support::text_to_scale, "tenths", 0, "1"},
      {xbrl_support::text_to_scale, "Infinite", 0, ""},
      {xbrl_support::text_to_scale, "Lots", ERROR_EOD, "Lots"},
      {xbrl_support::text_to_scale, "12 (anything at all)", 0, "12"},
      {xbrl_support::text_to_scale, "129", ERROR_SYNTAX, "129"},
      {xbrl_support::text_to_scale, "1.5", ERROR_SYNTAX, "1.5"},
      {xbrl_support::scale_to_text, "", 0, "Infinite"},
      {xbrl_support::scale_to_text, "-3", 0, "-3 (Thousands)"},
      {xbrl_support::scale_to_text, "9", 0, "9 (Billionths)"},
      {xbrl_support::scale_to_text, "12", 0, "12"},
      {xbrl_support::scale_to_text, "-129", ERROR_EOD, "-129"},
      {xbrl_support::scale_to_text, "x", ERROR_EOD, "x"},
  };
  for (const Case& c : cases) {
    // The buffer needs more room than the input, since the text can grow in place: "-3" becomes
    // "-3 (Thousands)".
    char text[128];
    std::strcpy(text, c.text);
    EXPECT_EQ(c.convert(text), c.result) << c.text;
    EXPECT_STREQ(text, c.after) << c.text;
  }
  char value[64];
  // The value is ten to the power of minus the scale: -16 gives a 1 with sixteen zeros, 3 gives
  // 0.001. 16 still converts and 17 is refused.
  EXPECT_EQ(xbrl_support::scale_to_value("-16", value), 0);
  EXPECT_STREQ(value, "10000000000000000");
  EXPECT_EQ(xbrl_support::scale_to_value("0", value), 0);
  EXPECT_STREQ(value, "1");
  EXPECT_EQ(xbrl_support::scale_to_value("3", value), 0);
  EXPECT_STREQ(value, "0.001");
  EXPECT_EQ(xbrl_support::scale_to_value("16", value), 0);
  EXPECT_STREQ(value, "0.0000000000000001");
  EXPECT_EQ(xbrl_support::scale_to_value("17", value), ERROR_SYNTAX);
}

TEST(XbrlFileGroup, ClosesOnlySlotsWithAPath) {
  xbrl_file_group group;
  for (const xbrl_group_slot_s& slot : group.files.slots) {
    EXPECT_EQ(slot.handle, INVALID_HANDLE_VALUE);
    EXPECT_EQ(slot.number, -1);
  }
  char folder[4096];
  ASSERT_GE(file::get_temp_path(folder), 0);
  const std::string path = std::string(folder) + "xbrl_file_group_test.txt";
  std::FILE* made = std::fopen(path.c_str(), "w");
  ASSERT_NE(made, nullptr);
  std::fclose(made);
  HANDLE handle = file::open(path.c_str(), file::FO_READ);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  // Slot 0 gets a path and a real handle, slot 1 a handle without a path, so the two differ in
  // just what close_file_set goes by.
  std::strcpy(group.files.slots[0].path, path.c_str());
  group.files.slots[0].handle = handle;
  group.files.slots[1].handle = reinterpret_cast<HANDLE>(static_cast<intptr_t>(12345));  // no path: skipped
  EXPECT_EQ(group.close_file_set(nullptr), 0);
  EXPECT_EQ(group.files.slots[0].handle, INVALID_HANDLE_VALUE);  // never closed twice
  EXPECT_EQ(group.files.slots[1].handle, reinterpret_cast<HANDLE>(static_cast<intptr_t>(12345)));
  // The made-up handle is taken out again so that no later use of the group can treat it as an
  // open file.
  group.files.slots[1].handle = INVALID_HANDLE_VALUE;
  EXPECT_EQ(group.find_file_set("/a/b/c.xbrl", nullptr), 0);
  xbrl_group_s other;
  // The fill pattern makes sure that the -1 and the empty path found below were written by
  // initialize_group and were not there by chance.
  std::memset(&other, 0x5A, sizeof other);
  EXPECT_EQ(group.initialize_group(&other), 0);
  EXPECT_EQ(other.slots[7].number, -1);
  EXPECT_EQ(other.slots[7].path[0], 0);
  std::remove(path.c_str());
}

namespace {

LRESULT page_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

// For a child window the menu argument of CreateWindowExA carries the control id, and the load
// calls find the combo by this number.
constexpr int COMBO = 101;

class XbrlChoices : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The last argument 0 keeps a platform already set in the environment. Qt reads the variable
    // when its application starts, so it is set before any window is made.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = page_proc;
    wc.lpszClassName = "xbrl_choices_page";
    RegisterClassExA(&wc);
  }
  void SetUp() override {
    page = CreateWindowExA(0, "xbrl_choices_page", "", 0, 0, 0, 400, 300, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(CreateWindowExA(0, WC_COMBOBOX, "", WS_CHILD | DWORD(CBS_DROPDOWNLIST), 0, 0, 120, 24, page,
                              reinterpret_cast<HMENU>(static_cast<intptr_t>(COMBO)), nullptr, nullptr),
              nullptr);
  }
  // Destroying the page also destroys its child combo, so the next test starts with an empty list.
  void TearDown() override { DestroyWindow(page); }
  std::vector<std::string> items() {
    std::vector<std::string> out;
    const int n = cb::get_lb_item_count(page, COMBO);
    for (int i = 0; i < n; ++i) {
      char text[1024];
      cb::get_lb_item(page, COMBO, i, text);
      out.push_back(text);
    }
    return out;
  }
  HWND page = nullptr;
};

TEST_F(XbrlChoices, PrecisionWithDefaultAndInfinite) {
  ASSERT_EQ(xbrl_support::cb_load_precision(page, COMBO, 1, 1), 0);
  const std::vector<std::string> list = items();
  // 21 numbered rows follow the two special ones, from index 2 to index 22.
  ASSERT_EQ(list.size(), 23u);
  EXPECT_EQ(list[0], "(default)");
  EXPECT_EQ(list[1], "Infinite");
  EXPECT_EQ(list[2], "0 (Ones)");
  EXPECT_EQ(list[22], "9 (Billionths)");
}

TEST_F(XbrlChoices, ScaleWithoutDefault) {
  ASSERT_EQ(xbrl_support::cb_load_scale(page, COMBO, 0), 0);
  const std::vector<std::string> list = items();
  ASSERT_EQ(list.size(), 21u);
  EXPECT_EQ(list[0], "0 (As Entered)");
  // The separator line is an item like the others and counts towards the 21, so a list index is
  // not the scale itself.
  EXPECT_EQ(list[4], "-----------------------");
  char text[128];
  std::strcpy(text, list[1].c_str());
  // An item's text goes straight into text_to_scale, so the wording in the list and the wording
  // the converter knows must stay in step.
  EXPECT_EQ(xbrl_support::text_to_scale(text), 0);
  EXPECT_STREQ(text, "3");
}

}  // namespace
