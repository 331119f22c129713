// The installed-face list of `font` and the pickers it fills: faces listed
// once with their kind, sorted pickers, raster faces skipped, size lists.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/font.h"
#include "FrameWork/Support/strings/xstring_ascii.h"
#include "Platform/win/controls.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

enum : int { FONT_COMBO = 10, FONT_LIST = 11 };

// Gives each test a hidden parent page with an empty combo box and list box for the font class to
// fill by control number.
class FontListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "font_list_page";
    RegisterClassExA(&wc);
    // A message-only window is never shown, yet it can own child controls and pass on dialog item
    // messages.
    page = CreateWindowExA(0, "font_list_page", "", 0, 0, 0, 300, 200, HWND_MESSAGE, nullptr, nullptr, nullptr);
    // A fatal failure in SetUp keeps the test body from running without a page.
    ASSERT_NE(page, nullptr);
    // Neither picker has a sort style, so the order read back is the order in which the entries
    // were added. The control number travels in the menu argument, as usual for child windows.
    CreateWindowExA(0, WC_COMBOBOX, "", WS_CHILD | DWORD{CBS_DROPDOWNLIST}, 0, 0, 100, 20, page,
                    reinterpret_cast<HMENU>(static_cast<intptr_t>(FONT_COMBO)), nullptr, nullptr);
    CreateWindowExA(0, WC_LISTBOX, "", WS_CHILD, 0, 0, 100, 100, page,
                    reinterpret_cast<HMENU>(static_cast<intptr_t>(FONT_LIST)), nullptr, nullptr);
  }
  // Destroying the page destroys its two child controls as well.
  void TearDown() override { DestroyWindow(page); }

  // Reads a picker back in index order. The combo flag must match the kind of control behind id,
  // because the two kinds answer different messages.
  std::vector<std::string> items(int id, bool combo) {
    UINT count_message = combo ? UINT{CB_GETCOUNT} : UINT{LB_GETCOUNT};
    UINT text_message = combo ? UINT{CB_GETLBTEXT} : UINT{LB_GETTEXT};
    std::vector<std::string> out;
    int count = static_cast<int>(SendDlgItemMessageA(page, id, count_message, 0, 0));
    for (int i = 0; i < count; ++i) {
      // The text messages carry no buffer size, so this buffer must be longer than the longest
      // entry.
      char text[256] = "";
      SendDlgItemMessageA(page, id, text_message, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      out.push_back(text);
    }
    return out;
  }
  HWND page = nullptr;
};

TEST_F(FontListTest, InstalledFacesAreListedOnceWithTheirKind) {
  font fonts;
  ASSERT_EQ(fonts.get_system_font_list(), 0);
  size_t count = fonts.faces().size();
  ASSERT_GT(count, 0u);
  std::set<std::string> seen;
  for (const font_face_entry& entry : fonts.faces()) {
    // Faces starting with @ are the variants for vertical writing, which the list must leave out.
    EXPECT_NE(entry.face[0], '@');
    EXPECT_LE(entry.charset, 2);
    // The second part of insert's result is false when the name is already in the set, which
    // reveals a duplicate.
    EXPECT_TRUE(seen.insert(entry.face).second) << entry.face << " listed twice";
  }
  // The installed DejaVu faces: one fixed-pitch, one proportional, both outline faces.
  int mono = fonts.find_item("dejavu sans MONO"), sans = fonts.find_item("DejaVu Sans");
  // Both indexes are asserted before use, since find_item answers a miss with an error code that
  // must not reach faces() as an index.
  ASSERT_GE(mono, 0);
  ASSERT_GE(sans, 0);
  EXPECT_EQ(fonts.faces()[mono].fixed_pitch, 1);
  EXPECT_EQ(fonts.faces()[sans].fixed_pitch, 0);
  EXPECT_EQ(fonts.faces()[sans].type, 0);
  EXPECT_EQ(fonts.find_item("No Such Face"), ERROR_EOD);
  EXPECT_EQ(fonts.find_item(nullptr), ERROR_EOD);
  // A second listing starts over instead of adding to the first.
  ASSERT_EQ(fonts.get_system_font_list(), 0);
  // An appending second listing would give twice the count.
  EXPECT_EQ(fonts.faces().size(), count);
  EXPECT_EQ(fonts.dump_font_list(), 0);
}

TEST_F(FontListTest, PickersGetTheFacesSortedWithoutCase) {
  font fonts;  // not listed yet: the first load lists the faces itself
  ASSERT_EQ(fonts.cb_load_font_list(page, FONT_COMBO, 0), 0);
  std::vector<std::string> names = items(FONT_COMBO, true);
  // The load filled faces() as well as the combo box, one entry for one face.
  ASSERT_EQ(names.size(), fonts.faces().size());
  for (size_t i = 1; i < names.size(); ++i)
    EXPECT_LE(xString::detail::compare_no_case(names[i - 1].c_str(), names[i].c_str()), 0) << names[i];
  // The list stays sorted, so indexes found later match the picker's.
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(names[i], fonts.faces()[i].face);
  // Skipping raster faces leaves out exactly the type-2 entries.
  ASSERT_EQ(fonts.lb_load_font_list(page, FONT_LIST, 1), 0);
  size_t outline = 0;
  // The comparison adds 1 for each face whose type is not 2, giving the number of entries the list
  // box should hold.
  for (const font_face_entry& entry : fonts.faces()) outline += entry.type != 2;
  EXPECT_EQ(items(FONT_LIST, false).size(), outline);
}

TEST_F(FontListTest, SizePickersStartWhereTheTypeSays) {
  // The 13 plain sizes run from 7pt to 48pt. Type 2 puts one entry before them, making 14, and
  // type 1 puts two, making 15. Type 7 behaves like type 0.
  struct { int type; size_t count; const char* first; } cases[] = {
      {1, 15, "(mixed)"}, {2, 14, "(default)"}, {0, 13, "7pt"}, {7, 13, "7pt"}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.type);
    // The pickers live through the whole loop, so entries of the previous case are removed before
    // the next count.
    SendDlgItemMessageA(page, FONT_COMBO, CB_RESETCONTENT, 0, 0);
    SendDlgItemMessageA(page, FONT_LIST, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(font::cb_load_size_list(page, FONT_COMBO, c.type), 0);
    EXPECT_EQ(font::lb_load_size_list(page, FONT_LIST, c.type), 0);
    for (bool combo : {true, false}) {
      std::vector<std::string> sizes = items(combo ? FONT_COMBO : FONT_LIST, combo);
      ASSERT_EQ(sizes.size(), c.count);
      EXPECT_EQ(sizes.front(), c.first);
      EXPECT_EQ(sizes.back(), "48pt");
    }
  }
}

}  // namespace
