// The function selection page offscreen, worked by posted steps under a
// watchdog: the list text read into the selected list, the categories of the
// available list, moving functions both ways and the codes written back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/Collaboration/editors/func_page.h"
#include "FrameWork/Collaboration/editors/tests/editor_fixture.h"
#include "FrameWork/Support/core/result_codes.h"

using namespace editor_testing;

namespace {

// Drives the function selection page through window messages and checks what it shows and what it
// writes back. A test calls open() with the list text and a few steps; the steps read lists or
// press buttons while the dialog runs, and keep what they saw in locals of the test. Once open()
// returns, the test compares those locals, the result and page.text. List items read back as
// function ids from the fixture's menu, with "-1" standing for a group separator.
constexpr char CAPTION[] = "Pick Functions";

class FuncPage : public EditorTest {
 protected:
  // Runs the page over the list text; the page's text afterwards.
  int open(const std::string& list, std::vector<std::function<void()>> steps) {
    // The page is a member of the test and its text is read after the dialog has closed, so
    // releasing it must do nothing.
    page.release = [](dialog_page*) {};
    std::strcpy(page.text.text, list.c_str());
    return run(CAPTION, std::move(steps), [&] { return cm_func_page::run(&page, CAPTION); });
  }
  // Looked up again at each call, because the window exists only while open() is running.
  HWND dialog() const { return window(CAPTION); }
  // LB_SETCURSEL sends no notification, so a test that wants the page to react must call notify()
  // itself.
  void select(int list, int index) { SendDlgItemMessageA(dialog(), list, LB_SETCURSEL, static_cast<WPARAM>(index), 0); }
  // Setting the combo item by message is silent too, hence the CBN_SELCHANGE sent by hand. Index 0
  // is the common functions, 1 all functions, 2 File, 3 Edit and 4 Tools.
  void choose_category(int index) {
    SendDlgItemMessageA(dialog(), cm_func_page::CATEGORY, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    notify(dialog(), cm_func_page::CATEGORY, CBN_SELCHANGE);
  }
  // Gives -1 when the item is missing, which LB_SETCURSEL takes as "select nothing", so the test
  // then fails on its expectations.
  int index_of(int list, const char* item) {
    const strings items = list_items(dialog(), list);
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i] == item) return static_cast<int>(i);
    return -1;
  }
  cm_func_page page;
};

TEST_F(FuncPage, KnownCodesAreShownAndWrittenBackWithSingleBlanks) {
  strings selected, categories;
  const int result = open("  EDIT_COPY   NO_SUCH_CODE\tFILE_SAVE ", {
                                [&] {
                                  selected = list_items(dialog(), cm_func_page::SELECTED);
                                  categories = combo_items(dialog(), cm_func_page::CATEGORY);
                                },
                                [&] { press(dialog(), IDOK); }});
  EXPECT_EQ(result, 0);
  // The ids stand in the order of the text, not of the menu: EDIT_COPY is 5101 and FILE_SAVE is
  // 5002.
  EXPECT_EQ(selected, (strings{"5101", "5002"})) << "the unknown code is dropped";
  // The two fixed categories come first, then the groups in the order the menu got them.
  EXPECT_EQ(categories, (strings{"Common Functions", "All Functions", "File", "Edit", "Tools"}));
  EXPECT_STREQ(page.text.text, "EDIT_COPY FILE_SAVE");
}

TEST_F(FuncPage, AGroupWordAddsEveryFunctionOfTheGroup) {
  strings selected;
  const int result = open("{File} {} EDIT_PASTE", {[&] { selected = list_items(dialog(), cm_func_page::SELECTED); },
                                                   [&] { press(dialog(), IDOK); }});
  EXPECT_EQ(result, 0);
  // {File} expands to 5001, 5002 and 5003, the empty braces add nothing, and EDIT_PASTE follows as
  // 5102. On OK the codes are written out, not the group word.
  EXPECT_EQ(selected, (strings{"5001", "5002", "5003", "5102"}));
  EXPECT_STREQ(page.text.text, "FILE_OPEN FILE_SAVE FILE_CLOSE EDIT_PASTE");
}

// The common functions only, then every group behind its separator, then one
// group; functions chosen already and pop-ups are never offered.
TEST_F(FuncPage, TheCategoryChoosesWhatIsOffered) {
  strings common, all, tools;
  const int result = open("FILE_SAVE", {[&] { common = list_items(dialog(), cm_func_page::AVAILABLE); },
                                        [&] { choose_category(1); },
                                        [&] { all = list_items(dialog(), cm_func_page::AVAILABLE); },
                                        [&] { choose_category(4); },
                                        [&] { tools = list_items(dialog(), cm_func_page::AVAILABLE); },
                                        [&] { press(dialog(), IDCANCEL); }});
  EXPECT_EQ(result, ERROR_CANCEL);
  // FILE_SAVE (5002) is chosen already, and Tools has no common function, so that group gets no
  // separator either.
  EXPECT_EQ(common, (strings{"-1", "5001", "-1", "5101"}));
  // 5202 is missing because it is the pop-up.
  EXPECT_EQ(all, (strings{"-1", "5001", "5003", "-1", "5101", "5102", "-1", "5201"}));
  EXPECT_EQ(tools, (strings{"-1", "5201"}));
  EXPECT_STREQ(page.text.text, "FILE_SAVE") << "a cancel leaves the text";
}

TEST_F(FuncPage, ButtonsFollowTheSelections) {
  // Each flag starts as the opposite of what is expected, so a step that never ran fails the test.
  bool add_at_start = true, remove_at_start = true, add_on_separator = true, add_on_function = false,
       remove_on_item = false;
  open("FILE_SAVE", {[&] {
                       add_at_start = enabled(dialog(), cm_func_page::ADD);
                       remove_at_start = enabled(dialog(), cm_func_page::REMOVE);
                       // Item 0 is the separator of File and item 1 is FILE_OPEN, as FILE_SAVE is
                       // chosen already.
                       select(cm_func_page::AVAILABLE, 0);
                       notify(dialog(), cm_func_page::AVAILABLE, LBN_SELCHANGE);
                       add_on_separator = enabled(dialog(), cm_func_page::ADD);
                       select(cm_func_page::AVAILABLE, 1);
                       notify(dialog(), cm_func_page::AVAILABLE, LBN_SELCHANGE);
                       add_on_function = enabled(dialog(), cm_func_page::ADD);
                       select(cm_func_page::SELECTED, 0);
                       notify(dialog(), cm_func_page::SELECTED, LBN_SELCHANGE);
                       remove_on_item = enabled(dialog(), cm_func_page::REMOVE);
                     },
                     [&] { press(dialog(), IDCANCEL); }});
  EXPECT_FALSE(add_at_start);
  EXPECT_FALSE(remove_at_start);
  EXPECT_FALSE(add_on_separator) << "a group separator cannot be chosen";
  EXPECT_TRUE(add_on_function);
  EXPECT_TRUE(remove_on_item);
}

TEST_F(FuncPage, DoubleClickingAnAvailableFunctionChoosesItAndCloses) {
  const int result = open("", {[&] { choose_category(1); },
                               [&] {
                                 select(cm_func_page::AVAILABLE, index_of(cm_func_page::AVAILABLE, "5102"));
                                 // No step presses OK: the double click alone has to end the
                                 // dialog, or the watchdog does and run() reports it.
                                 notify(dialog(), cm_func_page::AVAILABLE, LBN_DBLCLK);
                               }});
  EXPECT_EQ(result, 0);
  EXPECT_STREQ(page.text.text, "EDIT_PASTE");
}

// Removing offers the function again in its group; the available selection
// stays on what it was, and the last item's removal selects the new last.
TEST_F(FuncPage, MovingFunctionsBothWays) {
  strings after_add, available_after_remove, selected_after_remove;
  std::string available_selected;
  // Neither a valid index nor LB_ERR (-1), so an unread value can't pass for an answer.
  int selected_index = -2;
  const int result = open("EDIT_COPY", {
      [&] { choose_category(1); },
      [&] {
        select(cm_func_page::AVAILABLE, index_of(cm_func_page::AVAILABLE, "5003"));
        // press() only posts the command, so the move happens after this step returns and its
        // outcome is read in the next one.
        press(dialog(), cm_func_page::ADD);
      },
      [&] {
        after_add = list_items(dialog(), cm_func_page::SELECTED);
        // 5201 is item 6 here and becomes item 7 once 5003 is back in File above it. The page must
        // therefore follow the item, not its index.
        select(cm_func_page::AVAILABLE, index_of(cm_func_page::AVAILABLE, "5201"));
        select(cm_func_page::SELECTED, 1);
        press(dialog(), cm_func_page::REMOVE);
      },
      [&] {
        available_after_remove = list_items(dialog(), cm_func_page::AVAILABLE);
        selected_after_remove = list_items(dialog(), cm_func_page::SELECTED);
        selected_index = static_cast<int>(SendDlgItemMessageA(dialog(), cm_func_page::SELECTED, LB_GETCURSEL, 0, 0));
        char text[32] = {};
        const auto at = SendDlgItemMessageA(dialog(), cm_func_page::AVAILABLE, LB_GETCURSEL, 0, 0);
        // With nothing selected the index is -1, the call fails and the text stays empty, which
        // the comparison with "5201" catches.
        SendDlgItemMessageA(dialog(), cm_func_page::AVAILABLE, LB_GETTEXT, static_cast<WPARAM>(at),
                            reinterpret_cast<LPARAM>(text));
        available_selected = text;
      },
      [&] { press(dialog(), IDOK); }});
  EXPECT_EQ(result, 0);
  EXPECT_EQ(after_add, (strings{"5101", "5003"}));
  EXPECT_EQ(available_after_remove, (strings{"-1", "5001", "5002", "5003", "-1", "5102", "-1", "5201"}));
  EXPECT_EQ(selected_after_remove, (strings{"5101"}));
  EXPECT_EQ(selected_index, 0) << "the one before the removed last item";
  EXPECT_EQ(available_selected, "5201");
  EXPECT_STREQ(page.text.text, "EDIT_COPY");
}

// Every item is at least 24 pixels high.
TEST_F(FuncPage, ItemsAreAtLeast24PixelsHigh) {
  int height = 0;
  open("FILE_OPEN", {[&] {
                       height = static_cast<int>(
                           SendDlgItemMessageA(dialog(), cm_func_page::SELECTED, LB_GETITEMHEIGHT, 0, 0));
                     },
                     [&] { press(dialog(), IDCANCEL); }});
  EXPECT_GE(height, 24);
}

}  // namespace
