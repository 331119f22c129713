// The "Table Background Striping" dialog with its naming dialog, and the
// "Rule Style Setup" dialog, offscreen with posted input: what they show,
// the style list's commands and their refusals, and what OK and Cancel keep.
#include <cstring>

#include "FrameWork/Dialog/controls/color_combo.h"
#include "FrameWork/Format/tables/table_rules.h"
#include "FrameWork/Format/tables/table_striping.h"
#include "FrameWork/Format/tables/tests/table_page_driver.h"

using namespace table_driver;

namespace {

// Drives the striping, naming and rule dialogs with lists of steps, each a callable that reads or
// changes the controls of the dialog found by its caption. A fixture method hands the steps to
// page_driver::run together with a call of the table tool, and the test then compares what the
// steps captured with the module's state and the document. Striping state and rule options are
// shared by the module, so SetUp resets them before each test. Item numbers in the steps are
// positions in the list as it stands at that moment, so adding or deleting a style shifts the
// commands below it.
constexpr const char* STRIPING_CAPTION = "Table Background Striping";
constexpr const char* NAMING_CAPTION = "Name Striping Style";
constexpr const char* RULES_CAPTION = "Rule Style Setup";

bool striping_enabled(HWND page, int control) { return win::IsWindowEnabled(win::GetDlgItem(page, control)) != 0; }
// Returns 0, which is also black, if the call stores no colour.
unsigned long striping_colour_of(HWND page, int control) {
  unsigned long colour = 0;
  cc_ctrl::get_select_color(page, control, &colour);
  return colour;
}
// The result is the zero-based item, or CB_ERR (-1) when the list has no selection.
int striping_selection_of(HWND page, int control) {
  return static_cast<int>(win::SendDlgItemMessageA(page, control, win::CB_GETCURSEL, 0, 0));
}
// A list item chosen as a click does, told to the page after the step (the
// naming dialog it may open runs its own loop).
step striping_choose(const char* caption, int control, int item) {
  return [caption, control, item] {
    HWND page = current_page(caption);
    win::SendDlgItemMessageA(page, control, win::CB_SETCURSEL, static_cast<WPARAM>(item), 0);
    // CB_SETCURSEL sends no CBN_SELCHANGE, so the page would not notice the new item without this
    // message. The notification code goes in the high word of WPARAM and the control number in the
    // low word.
    win::PostMessageA(page, win::WM_COMMAND, (static_cast<WPARAM>(win::CBN_SELCHANGE) << 16) | static_cast<WPARAM>(control),
                      reinterpret_cast<LPARAM>(win::GetDlgItem(page, control)));
  };
}
step striping_name(const char* name) {
  // Control 201 here is the naming dialog's text field; on the striping page the same number is
  // the odd colour.
  return [name] { win::SetDlgItemTextA(current_page(NAMING_CAPTION), 201, name); };
}
// A step that does nothing but take a turn, used after a choice or a confirmed name and before the
// page is read or used again.
step striping_wait() {
  return [] {};
}

class TableStripingDialogs : public TableDialogs {
 public:
  void SetUp() override {
    TableDialogs::SetUp();
    // Clearing comes first and the defaults second, so that each test starts with the four
    // built-in styles whatever an earlier one added, deleted or saved.
    striping_state() = striping_state_s{};
    table::set_striping_defaults();
  }
  void load_table() {
    load("<table>\n<tr><td>1</td></tr>\n<tr><td>2</td></tr>\n<tr><td>3</td></tr>\n</table>");
    // The end tag is part of the searched text, so it matches the first row's cell and nothing
    // else.
    caret("1</td>");
  }
  // Gives 0 when the dialog ends with OK and a negative value when it ends with Cancel. The tool
  // is built here, but its styles live in striping_state(), so they can still be checked after the
  // return.
  int stripe(std::vector<step> steps) {
    table tool;
    return page_driver::run(STRIPING_CAPTION, std::move(steps), [&] { return tool.table_row_striping(&exchange); });
  }
  std::vector<std::string> names() {
    std::vector<std::string> out;
    // An empty name marks an unused slot, and such slots are left out.
    for (const striping_style_s& s : striping_state().list)
      if (s.name[0]) out.emplace_back(s.name);
    return out;
  }
};

TEST_F(TableStripingDialogs, TheDialogShowsTheStyleAndStripesWithWhatWasConfirmed) {
  load_table();
  std::vector<std::string> list;
  int shown_item = -1;
  unsigned long odd = 0, even = 0, swapped_odd = 0, chosen_odd = 0;
  bool caret_box_armed = false, caret_box_with_header = true;
  const int result = stripe({[&] {
                               HWND page = current_page(STRIPING_CAPTION);
                               list = page_driver::combo_items(page, 203);
                               shown_item = striping_selection_of(page, 203);
                               odd = striping_colour_of(page, 201);
                               even = striping_colour_of(page, 202);
                               caret_box_armed = striping_enabled(page, 205);
                               // BM_SETCHECK sets the mark without a BN_CLICKED notice, so the
                               // press follows before the dependent caret box is read.
                               win::SendDlgItemMessageA(page, 204, win::BM_SETCHECK, 1, 0);
                               press(page, 204);
                               caret_box_with_header = striping_enabled(page, 205);
                               // Button 208 exchanges the two colours: odd was 0x00FFEECC and even
                               // 0x00FFFFFF, so the odd control should now show 0x00FFFFFF.
                               press(page, 208);
                               swapped_odd = striping_colour_of(page, 201);
                             },
                             striping_choose(STRIPING_CAPTION, 203, 3),
                             [&] { chosen_odd = striping_colour_of(current_page(STRIPING_CAPTION), 201); },
                             ok_of(STRIPING_CAPTION)});
  EXPECT_EQ(result, 0);
  EXPECT_EQ(list, (std::vector<std::string>{"(select style)", "Light Blue", "Light Green", "Light Gray", "Gray",
                                            ".............................", "(add style)", "(delete style)",
                                            "(save styles)"}));
  EXPECT_EQ(shown_item, 0) << "no style chosen yet";
  // A COLORREF keeps red in its lowest byte, so 0x00FFEECC is rgb(204,238,255).
  EXPECT_EQ(odd, 0x00FFEECCu);
  EXPECT_EQ(even, 0x00FFFFFFu);
  EXPECT_TRUE(caret_box_armed);
  EXPECT_FALSE(caret_box_with_header) << "Start at Caret is off while Skip Tagged Header is on";
  EXPECT_EQ(swapped_odd, 0x00FFFFFFu);
  EXPECT_EQ(chosen_odd, 0x00C0C0C0u) << "Light Gray's colours are loaded";
  // The page's style and list position are the module's now, and stripe.
  EXPECT_EQ(striping_state().current.odd_color, 0x00C0C0C0u);
  // The position counts the "(select style)" item, so 3 means list[2], Light Gray.
  EXPECT_EQ(striping_state().last_entry, 3);
  // Light Gray's odd colour 0x00C0C0C0 is written under its CSS name, silver.
  EXPECT_NE(lower(text()).find("<tr style=\"background-color: silver\">"), std::string::npos) << text();

  // Cancel keeps the module's style and the table.
  load_table();
  const std::string before = text();
  // Pure red differs from the odd colour of Light Blue, which the next steps choose, so a page
  // that stored its choice despite Cancel would be noticed.
  striping_state().current.odd_color = 0x000000FFu;
  EXPECT_LT(stripe({striping_choose(STRIPING_CAPTION, 203, 1), cancel_of(STRIPING_CAPTION)}), 0);
  EXPECT_EQ(striping_state().current.odd_color, 0x000000FFu);
  EXPECT_EQ(text(), before);
}

TEST_F(TableStripingDialogs, AddingAStyleChecksItsName) {
  load_table();
  // One character more than the 63 a name may have; the first message is expected to mention that
  // limit.
  const std::string too_long(64, 'n');
  std::vector<std::string> list;
  int selected = -1;
  // A refused name leaves the naming dialog open, which is why the next name is typed without
  // choosing "(add style)" again. Only the third name is accepted, hence two messages in all.
  const int result = stripe({striping_choose(STRIPING_CAPTION, 203, 6),                   // (add style)
                             striping_name(too_long.c_str()), ok_of(NAMING_CAPTION),  // refused: too long
                             striping_name("Gray"), ok_of(NAMING_CAPTION),            // refused: taken
                             striping_name("Pale"), ok_of(NAMING_CAPTION), striping_wait(),
                             [&] {
                               HWND page = current_page(STRIPING_CAPTION);
                               list = page_driver::combo_items(page, 203);
                               selected = striping_selection_of(page, 203);
                             },
                             ok_of(STRIPING_CAPTION)});
  EXPECT_EQ(result, 0);
  ASSERT_EQ(shown().size(), 2u);
  EXPECT_NE(shown()[0].find("63"), std::string::npos) << shown()[0];
  EXPECT_NE(shown()[1].find("Name already exists."), std::string::npos) << shown()[1];
  ASSERT_GE(list.size(), 6u);
  EXPECT_EQ(list[5], "Pale");
  EXPECT_EQ(selected, 5) << "the new style is selected";
  EXPECT_EQ(names(), (std::vector<std::string>{"Light Blue", "Light Green", "Light Gray", "Gray", "Pale"}));
  // No style was chosen before adding, so the controls still held the default light blue, and the
  // fifth slot, list[4], receives it.
  EXPECT_EQ(striping_state().list[4].odd_color, 0x00FFEECCu) << "the style takes the controls' colours";
  EXPECT_EQ(striping_state().last_entry, 5);
}

TEST_F(TableStripingDialogs, AFullListRefusesAnotherStyleAndCancelSelectsNothing) {
  // Filling each slot's name is enough to make the list full, since a slot with a name counts as
  // used.
  for (int i = 0; i < STRIPE_SLOTS; ++i) std::snprintf(striping_state().list[i].name, STRIPE_NAME_LENGTH, "S%d", i);
  load_table();
  int selected = -1;
  // With 32 styles, item 0 is "(select style)", 1 to 32 are the styles, 33 is the dotted line and
  // 34 is "(add style)". The refusal leaves the naming dialog open, so it needs a Cancel of its
  // own before the page can be read and cancelled.
  EXPECT_LT(stripe({striping_choose(STRIPING_CAPTION, 203, 34),  // (add style)
                    striping_name("New"), ok_of(NAMING_CAPTION), cancel_of(NAMING_CAPTION), striping_wait(),
                    [&] { selected = striping_selection_of(current_page(STRIPING_CAPTION), 203); }, cancel_of(STRIPING_CAPTION)}),
            0);
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_NE(shown()[0].find("No striping style slots available."), std::string::npos) << shown()[0];
  EXPECT_EQ(selected, 0);
}

TEST_F(TableStripingDialogs, DeletingAndSavingStyles) {
  load_table();
  std::vector<std::string> after_delete;
  int after_save = -1;
  // The command positions move as the list shrinks. With four styles "(delete style)" is item 7;
  // once Light Green is gone it is item 6. After Light Blue goes too, two styles remain, so Gray
  // is item 2 and item 6 is now "(save styles)".
  const int result = stripe({striping_choose(STRIPING_CAPTION, 203, 7),  // (delete style) with none chosen
                             striping_wait(), striping_choose(STRIPING_CAPTION, 203, 2), striping_choose(STRIPING_CAPTION, 203, 7),  // Light Green goes
                             striping_wait(), [&] { after_delete = page_driver::combo_items(current_page(STRIPING_CAPTION), 203); },
                             striping_choose(STRIPING_CAPTION, 203, 1), striping_choose(STRIPING_CAPTION, 203, 6), striping_wait(),   // Light Blue goes
                             striping_choose(STRIPING_CAPTION, 203, 2), striping_choose(STRIPING_CAPTION, 203, 6), striping_wait(),   // Gray, then save
                             [&] { after_save = striping_selection_of(current_page(STRIPING_CAPTION), 203); }, cancel_of(STRIPING_CAPTION)});
  EXPECT_LT(result, 0);
  ASSERT_EQ(shown().size(), 2u);
  EXPECT_NE(shown()[0].find("Nothing selected to delete."), std::string::npos) << shown()[0];
  EXPECT_NE(shown()[1].find("Styles saved in Applications Preferences."), std::string::npos) << shown()[1];
  ASSERT_GE(after_delete.size(), 4u);
  EXPECT_EQ(after_delete[1], "Light Blue");
  EXPECT_EQ(after_delete[2], "Light Gray") << "the styles after the deleted one move up";
  // Saving copies the page's list into the module's, even though the
  // dialog was cancelled afterwards.
  EXPECT_EQ(names(), (std::vector<std::string>{"Light Gray", "Gray"}));
  // Saving stores the position as well: Gray is the second of the two styles left.
  EXPECT_EQ(striping_state().last_entry, 2);
  EXPECT_EQ(after_save, 2) << "the selection stays on the saved style";
}

class TableRuleDialogs : public TableDialogs {
 public:
  void SetUp() override {
    TableDialogs::SetUp();
    table_rule_options() = table_rule_options_s{};
  }
  // The document holds no table, since the setup only edits options and needs none.
  int setup(std::vector<step> steps) {
    load("<p>x</p>");
    table tool;
    return page_driver::run(RULES_CAPTION, std::move(steps), [&] { return tool.table_rule_setup(&exchange); });
  }
};

TEST_F(TableRuleDialogs, TheSetupShowsTheOptionsAndStoresTheConfirmedOnes) {
  std::vector<std::string> scopes, styles;
  std::string padding, total, heading;
  int scope = -1, total_style = -1;
  char colour[64] = "";
  const int result = setup({[&] {
                              HWND page = current_page(RULES_CAPTION);
                              scopes = page_driver::combo_items(page, 201);
                              styles = page_driver::combo_items(page, 206);
                              scope = striping_selection_of(page, 201);
                              padding = text_of(page, 203);
                              total = text_of(page, 207);
                              heading = text_of(page, 209);
                              total_style = striping_selection_of(page, 208);
                              // This overload fills in the colour's name instead of its number, so
                              // the check below compares text.
                              cc_ctrl::get_select_color(page, 204, colour);
                              // These controls are changed without notices to the page, so the
                              // test relies on OK reading their current contents.
                              win::SendDlgItemMessageA(page, 201, win::CB_SETCURSEL, 1, 0);
                              win::SetDlgItemTextA(page, 203, "0.5pt");
                              win::SetDlgItemTextA(page, 207, "3.0pt");
                              win::SendDlgItemMessageA(page, 208, win::CB_SETCURSEL, 2, 0);
                            },
                            ok_of(RULES_CAPTION)});
  EXPECT_EQ(result, 0);
  EXPECT_EQ(scopes, (std::vector<std::string>{"Rules for Entire Table", "Rules on Body", "Rules on Columns"}));
  EXPECT_EQ(styles, (std::vector<std::string>{"Single", "Double", "Dotted", "Dashed"}));
  EXPECT_EQ(scope, 2);
  EXPECT_EQ(padding, "(default, none)") << "no padding shows the list's first item";
  EXPECT_NE(total.find("2.5"), std::string::npos) << total;
  EXPECT_NE(heading.find("1"), std::string::npos) << heading;
  EXPECT_EQ(total_style, 1) << "Double";
  EXPECT_STREQ(colour, "Black");
  const table_rule_options_s& o = table_rule_options();
  EXPECT_EQ(o.scope, 1);
  // The low part counts hundredths of a point: 0.5pt gives 50, or 0x32, and 3.0pt gives 300, or
  // 0x12C.
  EXPECT_EQ(o.text_padding, 0x80000032u) << std::hex << o.text_padding;
  EXPECT_EQ(o.total_thickness, 0x8000012Cu) << std::hex << o.total_thickness;
  EXPECT_EQ(o.total_style, 2);
  // This field was shown as text and read back on OK, so 1pt must survive the trip as 100, or
  // 0x64.
  EXPECT_EQ(o.subtotal_thickness, 0x80000064u) << "untouched fields read back as they were";
  EXPECT_STREQ(o.color, "Black");
}

TEST_F(TableRuleDialogs, ABadThicknessKeepsTheDialogOpenAndCancelKeepsTheOptions) {
  bool still_open = false;
  // The window is looked up after OK and before Cancel; that is the only moment at which a refused
  // OK differs from an accepted one.
  const int result = setup({[&] { win::SetDlgItemTextA(current_page(RULES_CAPTION), 205, "wide"); }, ok_of(RULES_CAPTION),
                            [&] { still_open = win::FindWindowA(nullptr, RULES_CAPTION) != nullptr; }, cancel_of(RULES_CAPTION)});
  EXPECT_LT(result, 0);
  EXPECT_TRUE(still_open);
  ASSERT_FALSE(shown().empty());
  // The message must name the field that could not be read, here the one behind control 205.
  EXPECT_NE(shown()[0].find("Subtotal Thickness"), std::string::npos) << shown()[0];
  EXPECT_EQ(table_rule_options().subtotal_thickness, 0x80000064u);
}

}  // namespace
