// The page library's start-up: the record check, the two classes registered
// once, the class name handed out and the cursor table's slots.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/PageControl/view/pc_control.h"
#include "FrameWork/Support/core/app_control.h"
#include "FrameWork/Support/core/dll_control.h"
#include "Platform/user_interface.h"
#include "Platform/win/cursor_shapes.h"
#include "Platform/win/input.h"
#include "Platform/win/window.h"

namespace {

// The page library is set up by handing it an application record, and these tests follow what that
// call changes: the record in use, the two window classes, the module table and the cursors. The
// state belongs to the process and is never undone here, so order matters: the first test has to
// see the library before any set-up and skips itself if it comes too late. The other tests call
// ensure_page_set_up and can run alone or in any order. The helpers build records and read back
// the class name and the number of registered modules.
std::unique_ptr<dll_control_s> page_test_record(uint32_t size) {
  auto record = std::make_unique<dll_control_s>();
  std::memset(record.get(), 0, sizeof *record);
  record->cs_size = size;
  return record;
}

// Records live for the whole program: the library keeps the last one.
dll_control_s* kept_page_record() {
  // Built on the first call and then reused, so repeated calls return the same address. The
  // library holds that pointer, so the record must outlive the tests.
  static std::unique_ptr<dll_control_s> record = page_test_record(APP_RECORD_SIZE);
  return record.get();
}

// An atom of 0 means that no set-up has succeeded yet. A failing ASSERT here leaves this helper
// but not the calling test, which would go on with an unprepared library.
void ensure_page_set_up() {
  if (pc_control::page_control_atom() == 0) {
    ASSERT_EQ(pc_control::set_app_data(kept_page_record()), 0);
  }
}

// Slots of the table may be empty, hence the null check before the name is compared. A second
// registration would show as a count of 2.
int page_modules_registered() {
  int count = 0;
  for (int slot = 0; slot < app_control::MODULE_TABLE_SIZE; slot++) {
    dll_control* module = app_control::get_dll_control_class(slot);
    if (module != nullptr && std::strcmp(module->name, "Page Control") == 0) ++count;
  }
  return count;
}

std::string page_class_now() {
  char buffer[PC_CLASS_NAME_SIZE];
  // Filling with 'x' makes a missing write visible: an untouched buffer comes back as a full run
  // of x's, not as an empty name. For the same reason strnlen stops at the buffer's end, should no
  // terminator have been written.
  std::memset(buffer, 'x', sizeof buffer);
  EXPECT_EQ(pc_control::get_page_control_class(buffer), 0);
  return std::string(buffer, strnlen(buffer, sizeof buffer));
}

// Runs first in the program: the set-up is process-wide and happens once.
TEST(PageControlStartUp, RefusesAWrongRecordThenSetsUpOnce) {
  if (pc_control::page_control_atom() != 0) GTEST_SKIP() << "the library was set up by an earlier test";
  EXPECT_EQ(page_class_now(), "");
  EXPECT_STREQ(pc_control::app()->app_name, "Quorvane Default DLL");
  EXPECT_EQ(pc_control::app()->hResult, INVALID_HANDLE_VALUE);

  // The error report goes to stderr only while quiet mode is off, so this must come before the
  // capture.
  platform::ui_set_quiet(false);
  // One byte short is enough to be refused, so the size field must match exactly and a record that
  // is nearly right does not get through.
  auto wrong = page_test_record(APP_RECORD_SIZE - 1);
  testing::internal::CaptureStderr();
  EXPECT_EQ(static_cast<uint32_t>(pc_control::set_app_data(wrong.get())), 0xC6000000u);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("qvxpage.dll"), std::string::npos) << said;
  EXPECT_NE(said.find("Internal Error #1 \"set_app_data()\""), std::string::npos) << said;
  EXPECT_STREQ(pc_control::app()->app_name, "Quorvane Default DLL") << "a refused record is not kept";
  EXPECT_EQ(page_class_now(), "");
  EXPECT_EQ(pc_control::page_control_atom(), 0);
  // Cursors are made on first use, but only once the library is set up: a
  // view that asks too early finds none, and does not keep the set-up from
  // making them.
  EXPECT_EQ(pc_control::cursor(2), nullptr);
  EXPECT_EQ(pc_control::cursor(0), nullptr);

  // This record dies with the test. It is replaced by the long-lived one further down, and that
  // has to happen before the end, or the library would be left pointing at freed memory.
  auto first = page_test_record(APP_RECORD_SIZE);
  ASSERT_EQ(pc_control::set_app_data(first.get()), 0);
  EXPECT_NE(pc_control::cursor(2), nullptr);
  // Loading the same name again gives the same handle, so slot 2 can be compared directly with
  // what its resource name yields.
  EXPECT_EQ(pc_control::cursor(2), win::LoadCursorA(pc_control::instance(), "LINK_CUR"));
  EXPECT_EQ(win::cursor_shape(pc_control::cursor(0)), win::IDC_ARROW);
  // Kept from the first set-up to compare after the second, which must swap the record but leave
  // both classes as they are.
  const win::ATOM page_atom = pc_control::page_control_atom(), ruler_atom = pc_control::ruler_atom();
  EXPECT_NE(page_atom, 0);
  EXPECT_NE(ruler_atom, 0);
  EXPECT_EQ(pc_control::app(), first.get());
  ASSERT_EQ(pc_control::set_app_data(kept_page_record()), 0);
  EXPECT_EQ(pc_control::app(), kept_page_record()) << "the second record replaces the first";
  EXPECT_EQ(pc_control::page_control_atom(), page_atom) << "registered once";
  EXPECT_EQ(pc_control::ruler_atom(), ruler_atom);
  EXPECT_EQ(page_modules_registered(), 1);
  EXPECT_EQ(page_class_now(), "page_control");

  for (const char* name : {"page_control", "pc_horizontal_ruler"}) {
    win::WNDCLASSEXA found{};
    // The structure's size has to be filled in before the query, as the Windows call expects.
    found.cbSize = sizeof found;
    ASSERT_TRUE(win::GetClassInfoExA(pc_control::instance(), name, &found)) << name;
    EXPECT_EQ(found.style, static_cast<UINT>(win::CS_GLOBALCLASS)) << name;
    // The classes carry no cursor of their own; a class cursor would be put back by the system
    // whenever the pointer moves over the window.
    EXPECT_EQ(found.hCursor, nullptr) << name;
    EXPECT_EQ(found.cbWndExtra, 0) << name;
  }
}

// The slot is the CSS number plus 30 over text and plus 50 elsewhere: 9 gives 39 or 59, 16 gives
// 46 or 66. Numbers from 1 to 16 count; 0 and 17 lie just outside and give -1, for which the name
// is an empty string and no cursor is asked for.
TEST(PageControlStartUp, CssCursorsPickTheirSlots) {
  ensure_page_set_up();
  struct css_case {
    int css;
    bool over_text;
    int slot;
    const char* name;
  };
  const css_case cases[] = {
      {9, true, 39, "I_SE_RESIZE"},   {9, false, 59, "A_SE_RESIZE"},  {11, false, 61, "A_S_RESIZE"},
      {1, true, 31, "I_CROSSHAIR"},   {16, true, 46, "I_AUTO"},       {1, false, 51, "A_CROSSHAIR"},
      {16, false, 66, "A_AUTO"},      {0, true, -1, ""},              {17, false, -1, ""},
  };
  for (const css_case& c : cases) {
    const int slot = pc_control::css_cursor_slot(c.css, c.over_text);
    EXPECT_EQ(slot, c.slot) << c.css << (c.over_text ? " over text" : " elsewhere");
    EXPECT_STREQ(pc_control::cursor_name(slot), c.name) << c.css;
    if (slot >= 0) {
      EXPECT_NE(pc_control::cursor(slot), nullptr) << c.name;
    }
  }
}

TEST(PageControlStartUp, CursorTableHoldsSystemAndNamedCursors) {
  ensure_page_set_up();
  // These slots take shapes from the system, so they have no resource name, and an empty name is
  // what marks them in the picture check below.
  const std::pair<int, uintptr_t> system_slots[] = {
      {0, win::IDC_ARROW},    {1, win::IDC_IBEAM},    {3, win::IDC_SIZEWE}, {4, win::IDC_SIZENS},
      {5, win::IDC_SIZENESW}, {6, win::IDC_SIZENESW}, {7, win::IDC_SIZENWSE}, {18, win::IDC_HAND}};
  for (auto [slot, shape] : system_slots) {
    EXPECT_EQ(win::cursor_shape(pc_control::cursor(slot)), shape) << slot;
    EXPECT_STREQ(pc_control::cursor_name(slot), "") << slot;
  }
  const std::pair<int, const char*> named_slots[] = {
      {2, "LINK_CUR"},   {8, "COL_DRAG_CUR"}, {11, "CELL_POINTER_CUR"}, {17, "GUIDE_CUR"},
      {19, "PARTITION_CUR"}, {21, "POSITION"}, {32, "I_DEFAULT"},     {63, "A_TEXT"}};
  for (auto [slot, name] : named_slots) {
    EXPECT_STREQ(pc_control::cursor_name(slot), name) << slot;
    EXPECT_EQ(pc_control::cursor(slot), win::LoadCursorA(pc_control::instance(), name)) << name;
    // Needed beside the comparison above, because two failed loads would both be null and so
    // compare equal.
    EXPECT_NE(pc_control::cursor(slot), nullptr) << name;
  }
  // The CSS shapes are the toolkit's pointers: the same shape over text and
  // elsewhere, but for "auto".
  const std::pair<int, uintptr_t> css_slots[] = {
      {31, win::IDC_CROSS}, {39, win::IDC_SIZENWSE}, {59, win::IDC_SIZENWSE}, {61, win::IDC_SIZENS},
      {35, win::IDC_SIZEWE}, {43, win::IDC_IBEAM},   {45, win::IDC_HELP},     {33, win::IDC_HAND},
      {46, win::IDC_IBEAM}, {66, win::IDC_ARROW}};
  for (auto [slot, shape] : css_slots) EXPECT_EQ(win::cursor_shape(pc_control::cursor(slot)), shape) << slot;
  // The library's own cursors are pictures, each of its own.
  std::vector<std::vector<uint32_t>> pictures;
  // Of the slots 0 to 21, eight hold system shapes (0, 1, 3 to 7 and 18) and are passed over. That
  // leaves the 14 pictures counted at the end.
  for (int slot = 0; slot < 22; slot++) {
    if (pc_control::cursor_name(slot)[0] == 0) continue;
    const uint32_t* argb = nullptr;
    int width = 0, height = 0;
    win::POINT hot{};
    ASSERT_TRUE(win::cursor_pixels(win::cursor_shape(pc_control::cursor(slot)), &argb, &width, &height, &hot))
        << pc_control::cursor_name(slot);
    // The pixels are copied, width times height of them, so that this picture can be compared with
    // all the later ones. Two slots showing the same image would fail here.
    std::vector<uint32_t> picture(argb, argb + width * height);
    for (const auto& earlier : pictures) EXPECT_NE(picture, earlier) << pc_control::cursor_name(slot);
    pictures.push_back(picture);
  }
  EXPECT_EQ(pictures.size(), 14u);
  // The edges of the unused ranges: 22 to 30 lies before the CSS shapes for text, 47 to 50 between
  // the two CSS groups, and -1 and 67 are outside the table. They must give null and an empty
  // name, not a neighbouring cursor.
  for (int slot : {22, 30, 47, 50, -1, 67}) {
    EXPECT_EQ(pc_control::cursor(slot), nullptr) << slot;
    EXPECT_STREQ(pc_control::cursor_name(slot), "") << slot;
  }
}

}  // namespace
