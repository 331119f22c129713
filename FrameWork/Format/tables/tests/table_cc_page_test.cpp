// The "Clean Cells/Column" dialog offscreen with posted input: the options
// shown, values typed and read back, the range and syntax refusals that
// keep the dialog open, and Cancel leaving options and document alone.
#include <string>

#include "FrameWork/Format/tables/table_cleanup.h"
#include "FrameWork/Format/tables/tests/table_page_driver.h"

using namespace table_driver;

namespace {

// Each test loads a small column, puts the caret in it and passes run() a list of steps to play
// against the open dialog. The steps only gather values into the test's locals or type into
// controls, and the expectations follow once run() has returned. The options are one object shared
// by every caller of cleanup_column_options(), so this copy is taken before the tests run and put
// back around each of them.
const table_cc_options_s cc_page_initial_options = cleanup_column_options();
const char* const cc_page_caption = "Clean Cells/Column";
const char* const cc_page_column = "<table>\n<tr><td>$1,234</td></tr>\n<tr><td>$12</td></tr>\n</table>\n";

class CleanupPage : public TableDialogs {
 public:
  void SetUp() override {
    TableDialogs::SetUp();
    cleanup_column_options() = cc_page_initial_options;
  }
  void TearDown() override {
    cleanup_column_options() = cc_page_initial_options;
    TableDialogs::TearDown();
  }
  int run(std::vector<page_driver::step> steps) {
    table tool;
    return page_driver::run(cc_page_caption, std::move(steps), [&] { return tool.cleanup_column(&exchange); });
  }
};

// The index counts from zero, and CB_GETCURSEL gives -1 when nothing is selected.
int cc_page_selected(HWND page, int control) {
  return static_cast<int>(win::SendDlgItemMessageA(page, control, win::CB_GETCURSEL, 0, 0));
}

}  // namespace

TEST_F(CleanupPage, ShowsTheInitialOptionsAndTakesTypedValues) {
  load(cc_page_column);
  caret("$12");
  std::vector<std::string> shown;
  int financial = -1, text_mode = -1, items = 0;
  ASSERT_EQ(run({[&] {
                   HWND page = current_page(cc_page_caption);
                   financial = cc_page_selected(page, 201);
                   text_mode = cc_page_selected(page, 208);
                   items = static_cast<int>(win::SendDlgItemMessageA(page, 201, win::CB_GETCOUNT, 0, 0));
                   // 202 to 205 are the paddings, 206 the gutter spacing and 207 the currency
                   // spacing.
                   for (int id = 202; id <= 207; ++id) shown.push_back(text_of(page, id));
                   type(page, 202, "4pt");
                   type(page, 207, "2");
                 },
                 ok_of(cc_page_caption)}),
            0);
  EXPECT_EQ(financial, 2) << "Remove All Spaces";
  EXPECT_EQ(text_mode, 0);
  EXPECT_EQ(items, 3);
  EXPECT_EQ(shown, std::vector<std::string>(6, "(keep as is)"));
  EXPECT_EQ(cleanup_column_options().padding[0], 0x80000190u);
  EXPECT_EQ(cleanup_column_options().currency_spacing, 2);
  EXPECT_EQ(cleanup_column_options().gutter_spacing, CC_KEEP);
  const std::string out = lower(text());
  EXPECT_NE(out.find("padding-left: 4pt"), std::string::npos) << out;
  // 1,234 is 9 wide, the widest in the column, so spacing 2 makes the target 11 and leaves two
  // spaces to add after the sign.
  EXPECT_NE(out.find(">$&#160;&#160;1,234</td>"), std::string::npos) << out;
}

TEST_F(CleanupPage, BadValuesKeepTheDialogOpen) {
  struct case_s {
    int control;
    const char* typed;
    const char* box;
  };
  // Spacings take whole numbers from 0 to 20, so 21 is just out of range and 4pt is no number.
  // "(none)" is a word for spacings only; paddings use "(default)".
  const case_s cases[] = {
      {207, "-1", "Range error for Left Spacing must be 0 to 20."},
      {206, "21", "Range error for Right Spacing must be 0 to 20."},
      {206, "4pt", "Invalid value for Right Spacing."},
      {204, "(none)", "Invalid value for Top Padding."},
      {205, "wide", "Invalid value for Bottom Padding."},
  };
  for (const case_s& c : cases) {
    SCOPED_TRACE(c.typed);
    load(cc_page_column);
    caret("$12");
    // Emptied for each case so that the count of one below covers this case's message alone.
    shown().clear();
    bool open_after_ok = false;
    // The window is looked up between OK and Cancel, since it is gone once run() returns.
    const int result = run({[&] { type(current_page(cc_page_caption), c.control, c.typed); }, ok_of(cc_page_caption),
                            [&] { open_after_ok = win::FindWindowA(nullptr, cc_page_caption) != nullptr; },
                            cancel_of(cc_page_caption)});
    EXPECT_LT(result, 0);
    EXPECT_TRUE(open_after_ok);
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_NE(shown()[0].find(c.box), std::string::npos) << shown()[0];
    EXPECT_EQ(text(), cc_page_column);
    EXPECT_EQ(cleanup_column_options().currency_spacing, CC_KEEP);
  }
}

TEST_F(CleanupPage, CancelLeavesTheOptionsAndTheColumn) {
  load(cc_page_column);
  caret("$12");
  EXPECT_LT(run({[&] { type(current_page(cc_page_caption), 206, "8"); }, cancel_of(cc_page_caption)}), 0);
  EXPECT_EQ(text(), cc_page_column);
  EXPECT_EQ(cleanup_column_options().gutter_spacing, CC_KEEP);
  // The options confirmed once are shown the next time.
  cleanup_column_options().gutter_spacing = 8;
  // The same constant reads "(default)" in a padding field but "(none)" in a spacing field.
  cleanup_column_options().padding[3] = static_cast<uint32_t>(CC_DEFAULT);
  std::string gutter, bottom;
  run({[&] {
         gutter = text_of(current_page(cc_page_caption), 206);
         bottom = text_of(current_page(cc_page_caption), 205);
       },
       cancel_of(cc_page_caption)});
  // This 8 comes from the assignment above, as the cancelled one was just seen not to be stored.
  EXPECT_EQ(gutter, "8");
  EXPECT_EQ(bottom, "(default)");
}
