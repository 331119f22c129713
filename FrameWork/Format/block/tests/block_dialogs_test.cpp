// The block property commands over a headless exchange (parameter text, no
// dialog) and offscreen: collecting at the caret and in selections, mixed
// values kept per block, an element type change with its closing tag, cells
// refused or edited, legacy page breaks, and the remembered background.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Format/block/block.h"
#include "FrameWork/Format/block/block_tokens.h"
#include "FrameWork/Format/block/tests/block_test_support.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/css/sgml_dialog.h"
#include "FrameWork/SGML/html/html_element.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/user_interface.h"
#include "Platform/win/input.h"
#include "Platform/win/property_sheet.h"

namespace bt = block_tokens;
using block_testing::lowered;
using page_driver::boxes;

namespace {

// A property word as the dialogs read it ("always" for break-before).
uint32_t word_of(uint32_t token, const char* text) {
  // The text goes through a writable local buffer, which cuts it at 63 characters. The word starts
  // as NOT_SET, so a caller can tell that validation stored nothing.
  sgml_dialog values;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%s", text);
  uint32_t word = bt::NOT_SET;
  values.validate_value(token, buffer, &word, "test", SD_QUIET);
  return word;
}

// The commands read their parameters from one global pointer, and the legacy page break switch is
// global too. The fixture puts both back after a test so that the next one does not inherit them.
class BlockDialogs : public page_driver::pages_test {
 protected:
  void SetUp() override {
    pages_test::SetUp();
    saved_parameters = support::app()->c_function_params;
  }
  void TearDown() override {
    support::app()->c_function_params = saved_parameters;
    sgml_code::set_css_lpb_flag(0);
    pages_test::TearDown();
  }
  // Stores the pointer and not a copy, so the text must live until the command has run; the tests
  // pass literals. Null stands for no parameters, and the tests that pass it drive a dialog.
  void parameters(const char* text) { support::app()->c_function_params = const_cast<char*>(text); }
  block_testing::document_fixture doc;
  char* saved_parameters = nullptr;
};

TEST_F(BlockDialogs, CollectingByCaretAndSelection) {
  doc.load(
      "<body>\n"
      "<p style=\"text-indent: 10pt\">one</p>\n"
      "<h2>two <b>bold</b></h2>\n"
      "<table><tr><td>cell</td></tr></table>\n"
      "<div><p>inner</p></div>\n"
      "</body>");
  // A row with result 0 expects exactly one record with the given token. The others expect
  // ERROR_CANCEL, no record and a single message, and their token is not looked at.
  struct row {
    const char* name;
    int column, line;
    bool cells;
    int result;
    uint32_t token;
  } rows[] = {
      {"in a paragraph's text", 31, 1, false, 0, bt::P},
      {"in its start tag", 2, 1, false, 0, bt::P},
      {"after an inline end tag", 18, 2, false, 0, bt::H2},
      {"after the closing P", 35, 1, false, ERROR_CANCEL, 0},
      {"in a cell, cells refused", 17, 3, false, ERROR_CANCEL, 0},
      {"in a cell, cells allowed", 17, 3, true, 0, bt::TD},
      {"in a P inside a DIV", 10, 4, false, 0, bt::P},
  };
  for (const row& r : rows) {
    block tool;
    ASSERT_EQ(tool.setup_sgml_stuff(&doc.exchange), 0);
    // The caret is placed after setup_sgml_stuff and still counts: create_block_array takes the
    // position from the exchange when it is called.
    doc.caret(r.column, r.line);
    boxes().clear();
    EXPECT_EQ(tool.create_block_array(r.cells), r.result) << r.name;
    if (r.result == 0) {
      // An ASSERT, because the next lines read entry 0 and must not do so when nothing was
      // collected.
      ASSERT_EQ(tool.record_count(), 1) << r.name;
      EXPECT_EQ(tool.block_entry(0)->token, r.token) << r.name;
      EXPECT_EQ(tool.block_entry(0)->kind, 1) << r.name;
    } else {
      EXPECT_EQ(tool.record_count(), 0) << r.name;
      ASSERT_EQ(boxes().size(), 1u) << r.name;
      EXPECT_NE(boxes()[0].find("Unable to locate block to change properties."), std::string::npos) << boxes()[0];
    }
  }
  // A selection from inside the first paragraph's text takes that
  // paragraph and the blocks after it; cells only when allowed.
  struct range_row {
    bool cells;
    int records;
  } ranges[] = {{false, 4}, {true, 5}};
  for (const range_row& r : ranges) {
    block tool;
    ASSERT_EQ(tool.setup_sgml_stuff(&doc.exchange), 0);
    doc.select(31, 1, 10, 4);
    EXPECT_EQ(tool.create_block_array(r.cells), 0);
    EXPECT_EQ(tool.record_count(), r.records) << r.cells;
  }
  // Block selections and unknown modes.
  block tool;
  ASSERT_EQ(tool.setup_sgml_stuff(&doc.exchange), 0);
  // Mode 2 is refused with a message and ERROR_CANCEL, as if the user had backed out. The unknown
  // mode 7 further down gives ERROR_CONDITION instead.
  doc.exchange.select_mode = 2;
  boxes().clear();
  EXPECT_EQ(tool.create_block_array(false), ERROR_CANCEL);
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_NE(boxes()[0].find("Block select not supported for this function."), std::string::npos);
  doc.exchange.select_mode = 7;
  EXPECT_EQ(tool.create_block_array(false), ERROR_CONDITION);
}

// The three stages depend on their order. What the second one confirms in the dialog outlives its
// block object, and the third, with a new object and a new document, is given nothing else to work
// from.
TEST_F(BlockDialogs, PropertiesFromParametersKeepMixedValuesPerBlock) {
  doc.load(
      "<p style=\"text-indent: 10pt\">one</p>\n"
      "<p style=\"text-indent: 20pt\">two</p>\n"
      "<p>three</p>\n");
  // The remembered choice: first indent mixed, space after 6pt, the rest
  // left as the blocks have them.
  {
    block tool;
    parameters("Query: 0");
    doc.select(0, 0, 0, 3);
    // Nothing remembered yet: nothing changes.
    ASSERT_EQ(tool.block_properties(&doc.exchange), 0);
    EXPECT_EQ(doc.text(),
              "<p style=\"text-indent: 10pt\">one</p>\n<p style=\"text-indent: 20pt\">two</p>\n<p>three</p>\n");
  }
  // A dialog confirmed once, with the mixed indent left and 6pt after.
  std::string written;
  // Static, so that the step below can write to it without capturing anything.
  static std::string mixed_shown;
  {
    block tool;
    parameters(nullptr);
    doc.select(0, 0, 0, 3);
    // The steps run in order while the command in the last argument has its sheet open: the first
    // reads and types, ok() confirms. run hands back what the command returned.
    const int result = page_driver::run("Properties for 3 Blocks",
                                        {[] {
                                           HWND sheet = win::FindWindowA(nullptr, "Properties for 3 Blocks");
                                           HWND page = reinterpret_cast<HWND>(
                                               win::SendMessageA(sheet, win::PSM_GETCURRENTPAGEHWND, 0, 0));
                                           char shown[64] = "";
                                           // Control 209 is the first indent. The blocks have
                                           // 10pt, 20pt and none, so no single value can be shown
                                           // and the field reads "(mixed)".
                                           tc::get(page, 209, shown, sizeof shown);
                                           mixed_shown = shown;
                                           // Control 213 is the space after. It is the one field
                                           // changed; 209 keeps its "(mixed)", which on OK has to
                                           // mean that the blocks keep their own indents.
                                           cb::set_edit_text(page, 213, "6pt");
                                         },
                                         page_driver::ok()},
                                        [&] { return tool.block_properties(&doc.exchange); });
    ASSERT_EQ(result, 0);
    EXPECT_EQ(mixed_shown, "(mixed)");
    written = lowered(doc.text());
  }
  // The new margin joins the style that is there and comes before the indent. The third paragraph
  // had no style and gets one with the margin alone, so the mixed indent adds nothing to a block
  // that had none.
  EXPECT_NE(written.find("<p style=\"margin-bottom: 6pt; text-indent: 10pt\">one"), std::string::npos) << written;
  EXPECT_NE(written.find("<p style=\"margin-bottom: 6pt; text-indent: 20pt\">two"), std::string::npos) << written;
  EXPECT_NE(written.find("<p style=\"margin-bottom: 6pt\">three"), std::string::npos) << written;
  // The same again from parameters on another document: remembered values.
  doc.load("<p style=\"text-indent: 5pt\">four</p>\n");
  // The 6pt comes from the choice confirmed above, since the parameters name no value. This
  // paragraph's own 5pt stays because the indent was remembered as left alone.
  block tool;
  parameters("NoQuery: 1");
  doc.caret(30, 0);
  ASSERT_EQ(tool.block_properties(&doc.exchange), 0);
  EXPECT_EQ(lowered(doc.text()), "<p style=\"margin-bottom: 6pt; text-indent: 5pt\">four</p>\n");
}

// Properties and spacing need a paragraph and refuse a bare cell; background and borders take the
// cell itself as their block.
TEST_F(BlockDialogs, CellsWithoutAParagraph) {
  const char* html = "<table><tr><td style=\"color: red\">cell</td></tr></table>\n";
  struct row {
    const char* name;
    // A pointer to member lets one loop run commands that share a signature; it is called as
    // (tool.*r.command)(...).
    int (block::*command)(edit_data_exchange*);
    const char* params;
    int result;
    // Null marks a command that must refuse: the text stays exactly as loaded and one message
    // comes up. Otherwise this is the start tag expected afterwards. For borders it equals the old
    // tag, as nothing was chosen.
    const char* after;
  } rows[] = {
      {"properties", &block::block_properties, "NoQuery: 1", ERROR_CANCEL, nullptr},
      {"spacing", &block::block_spacing, "NoQuery: 1", ERROR_CANCEL, nullptr},
      {"background", &block::block_background, "NoQuery: 1; BackgroundColor: yellow", 0,
       "<td style=\"background-color: yellow; color: red\">"},
      {"borders", &block::block_borders, "NoQuery: 1", 0, "<td style=\"color: red\">"},
  };
  for (const row& r : rows) {
    // Loaded again for each row, because a command that accepts the cell may rewrite its tag and
    // move the caret's column.
    doc.load(html);
    doc.caret(38, 0);
    parameters(r.params);
    boxes().clear();
    block tool;
    EXPECT_EQ((tool.*r.command)(&doc.exchange), r.result) << r.name;
    if (r.after == nullptr) {
      EXPECT_EQ(doc.text(), html) << r.name;
      ASSERT_EQ(boxes().size(), 1u) << r.name;
      EXPECT_NE(boxes()[0].find("Unable to locate block to change properties."), std::string::npos);
    } else {
      EXPECT_NE(lowered(doc.text()).find(r.after), std::string::npos) << r.name << ": " << doc.text();
    }
  }
}

// The first command shows its dialog and remembers the colour when confirmed. The second gets only
// an image in its parameters, so the blue it writes can come from nowhere but the first.
TEST_F(BlockDialogs, TheBackgroundIsReappliedFromParameters) {
  doc.load("<p>one</p>\n<p>two</p>\n");
  block first;
  doc.caret(4, 0);
  parameters("Query: 1; BackgroundColor: blue");
  // The dialog comes up with the parameter's colour; OK keeps it.
  ASSERT_EQ(page_driver::run("Background for One Block <p>", {page_driver::ok()},
                             [&] { return first.block_background(&doc.exchange); }),
            0);
  EXPECT_NE(lowered(doc.text()).find("<p style=\"background-color: blue\">one"), std::string::npos) << doc.text();
  // No Query: no dialog, the remembered values applied to the second.
  block second;
  doc.caret(4, 1);
  parameters("NoQuery: 1; BackgroundImage: a.png");
  // Taken just before the command and compared after it, so that messages from the first half do
  // not count.
  const uint64_t before = page_driver::boxes().size();
  ASSERT_EQ(second.block_background(&doc.exchange), 0);
  EXPECT_EQ(page_driver::boxes().size(), before);
  const std::string written = lowered(doc.text());
  // With both a colour and an image, the style holds one background property and no separate
  // background-color.
  EXPECT_NE(written.find("<p style=\"background: blue url("), std::string::npos) << written;
  EXPECT_NE(written.find("a.png"), std::string::npos) << written;
}

TEST_F(BlockDialogs, LegacyPageBreaksGivePageBreakBeforeOnly) {
  doc.load("<p>one</p>\n");
  // Break Before "Always" confirmed in the dialog, with legacy breaks on.
  sgml_code::set_css_lpb_flag(1);
  block tool;
  doc.caret(4, 0);
  parameters(nullptr);
  const uint32_t always = word_of(bt::P_BREAK_BEFORE, "page");
  // If "page" were not a valid word for this property, the test would stop here rather than fail
  // later on the text the dialog wrote.
  ASSERT_NE(always, bt::NOT_SET);
  ASSERT_EQ(page_driver::run("Properties for One Block <p>",
                             {[] {
                                HWND sheet = win::FindWindowA(nullptr, "Properties for One Block <p>");
                                HWND page = reinterpret_cast<HWND>(
                                    win::SendMessageA(sheet, win::PSM_GETCURRENTPAGEHWND, 0, 0));
                                cb::set_edit_text(page, 214, "page");
                              },
                              page_driver::ok()},
                             [&] { return tool.block_properties(&doc.exchange); }),
            0);
  const std::string written = lowered(doc.text());
  EXPECT_NE(written.find("page-break-before: always"), std::string::npos) << written;
  // A plain search for "break-before" would also hit the end of "page-break-before". A property
  // inside a style follows either a space or the opening quote, so these two searches find
  // break-before standing on its own and nothing else.
  EXPECT_EQ(written.find(" break-before"), std::string::npos) << written;
  EXPECT_EQ(written.find("\"break-before"), std::string::npos) << written;
}

// In the first row the closing tag is found and changes with the start tag, while the class stays.
// In the second the caret is in the DIV's own start tag; the expected text keeps the closing DIV,
// and the command reports that it could not locate the ending.
TEST_F(BlockDialogs, AnElementTypeChangeRewritesTheClosingTag) {
  struct row {
    const char* html;
    int column;
    const char* caption;
    const char* after;
    bool endings_message;
  } rows[] = {
      {"<p class=\"x\">one</p>\n", 15, "Properties for One Block <p>", "<h2 class=\"x\">one</h2>\n", false},
      {"<div><p>one</p></div>\n", 2, "Properties for One Block <div>", "<h2><p>one</p></div>\n", true},
  };
  for (const row& r : rows) {
    doc.load(r.html);
    doc.caret(r.column, 0);
    parameters(nullptr);
    boxes().clear();
    block tool;
    const std::string caption = r.caption;
    const int result = page_driver::run(
        caption,
        {[caption] {
           HWND sheet = win::FindWindowA(nullptr, caption.c_str());
           // Pages count from 0, so this turns to the second one. It is a step of its own because
           // the next step asks for the current page and must get the new one.
           win::SendMessageA(sheet, win::PSM_SETCURSEL, 1, 0);
         },
         [caption] {
           HWND sheet = win::FindWindowA(nullptr, caption.c_str());
           HWND page = reinterpret_cast<HWND>(win::SendMessageA(sheet, win::PSM_GETCURRENTPAGEHWND, 0, 0));
           const int index = static_cast<int>(
               win::SendDlgItemMessageA(page, 201, win::CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                        reinterpret_cast<LPARAM>("H2")));
           win::SendDlgItemMessageA(page, 201, win::CB_SETCURSEL, static_cast<WPARAM>(index), 0);
         },
         page_driver::ok()},
        [&] { return tool.block_properties(&doc.exchange); });
    EXPECT_EQ(result, 0) << r.html;
    EXPECT_EQ(lowered(doc.text()), r.after) << r.html;
    // back() on an empty vector is undefined, hence the check before it. The last message is the
    // one that counts.
    const bool shown = !boxes().empty() && boxes().back().find("Unable to locate all block endings") != std::string::npos;
    EXPECT_EQ(shown, r.endings_message) << r.html;
  }
}

}  // namespace

namespace {

// The focused control of a page (a combo box's edit part counts as the box).
int focused_control() {
  // Gives 0 when nothing has the focus. The second null test is needed because GetParent can also
  // return null.
  HWND focus = win::GetFocus();
  if (focus != nullptr && win::GetDlgCtrlID(focus) == 1001) focus = win::GetParent(focus);
  return focus != nullptr ? win::GetDlgCtrlID(focus) : 0;
}

HWND current_page(const char* caption) {
  HWND sheet = win::FindWindowA(nullptr, caption);
  HWND page = reinterpret_cast<HWND>(win::SendMessageA(sheet, win::PSM_GETCURRENTPAGEHWND, 0, 0));
  // When the window gives no current page, the window itself is used, so callers can reach
  // controls that sit directly on it.
  return page != nullptr ? page : sheet;
}

// OK on a value that does not validate must leave the sheet up, name the field in the first
// message and put the focus on it. The document stays untouched after the cancel.
TEST_F(BlockDialogs, ABadFieldKeepsTheDialogOpenOnIt) {
  struct row {
    const char* name;
    int (block::*command)(edit_data_exchange*);
    const char* caption;
    int control;
    const char* label;
  } rows[] = {
      {"properties: first indent", &block::block_properties, "Properties for One Block <p>", 209, "First Indent"},
      {"properties: space after", &block::block_properties, "Properties for One Block <p>", 213,
       "Space After (bottom margin)"},
      {"spacing: left padding", &block::block_spacing, "Spacing for One Block <p>", 205, "Left Padding"},
      {"spacing: top margin", &block::block_spacing, "Spacing for One Block <p>", 203, "Space Above (top margin)"},
  };
  for (const row& r : rows) {
    doc.load("<p style=\"margin-left: 5pt\">one</p>\n");
    doc.caret(30, 0);
    parameters(nullptr);
    boxes().clear();
    int focus = 0;
    bool still_open = false;
    block tool;
    const int result = page_driver::run(
        r.caption,
        {[&] { cb::set_edit_text(current_page(r.caption), r.control, "12 parsecs"); }, page_driver::ok(),
         [&] {
           focus = focused_control();
           // Looked up after the OK step: had OK closed the sheet, no window with this caption
           // would be found.
           still_open = win::FindWindowA(nullptr, r.caption) != nullptr;
         },
         page_driver::cancel()},
        [&] { return (tool.*r.command)(&doc.exchange); });
    EXPECT_LT(result, 0) << r.name;
    EXPECT_TRUE(still_open) << r.name;
    EXPECT_EQ(focus, r.control) << r.name;
    ASSERT_FALSE(boxes().empty()) << r.name;
    EXPECT_NE(boxes()[0].find(r.label), std::string::npos) << r.name << ": " << boxes()[0];
    EXPECT_EQ(doc.text(), "<p style=\"margin-left: 5pt\">one</p>\n") << r.name;
  }
}

// Each row reads a field, types a new value and looks for it in the style. The third row's
// property is not in the style, so the field shows "(default)" and the typed padding is a new
// property.
TEST_F(BlockDialogs, TheDialogsShowAndWriteBackTheValues) {
  struct row {
    const char* name;
    int (block::*command)(edit_data_exchange*);
    const char* caption;
    int control;
    const char* shown;
    const char* typed;
    const char* written;
  } rows[] = {
      {"properties", &block::block_properties, "Properties for One Block <p>", 210, "5pt", "24pt",
       "margin-left: 24pt"},
      {"spacing", &block::block_spacing, "Spacing for One Block <p>", 201, "5pt", "1em", "margin-left: 1em"},
      {"spacing padding", &block::block_spacing, "Spacing for One Block <p>", 207, "(default)", "3pt",
       "padding-top: 3pt"},
  };
  for (const row& r : rows) {
    doc.load("<p style=\"margin-left: 5pt\">one</p>\n");
    doc.caret(30, 0);
    parameters(nullptr);
    std::string shown;
    block tool;
    const int result = page_driver::run(r.caption,
                                        {[&] {
                                           char text[128] = "";
                                           tc::get(current_page(r.caption), r.control, text, sizeof text);
                                           shown = text;
                                           // As typing does: no list item stays selected.
                                           win::SendDlgItemMessageA(current_page(r.caption), r.control,
                                                                    win::CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
                                           cb::set_edit_text(current_page(r.caption), r.control, r.typed);
                                         },
                                         page_driver::ok()},
                                        [&] { return (tool.*r.command)(&doc.exchange); });
    EXPECT_EQ(result, 0) << r.name << (boxes().empty() ? "" : boxes().back());
    EXPECT_EQ(shown, r.shown) << r.name;
    EXPECT_NE(lowered(doc.text()).find(r.written), std::string::npos) << r.name << ": " << doc.text();
  }
  // Borders: the sheet comes up over the block and OK writes it back.
  doc.load("<p style=\"border-top: 1pt solid red\">one</p>\n");
  doc.caret(38, 0);
  block tool;
  ASSERT_EQ(page_driver::run("Borders for One Block <p>", {page_driver::ok()},
                             [&] { return tool.block_borders(&doc.exchange); }),
            0);
  // Nothing was changed in the sheet, so this asks just that the border style is still there after
  // being read and written back.
  EXPECT_NE(lowered(doc.text()).find("solid"), std::string::npos) << doc.text();
}

// A document with a file name lists the images beside it, and the one picked
// is written relative to its folder.
TEST_F(BlockDialogs, TheBackgroundListsTheImagesBesideTheDocument) {
  page_driver::image_folder folder;
  doc.load("<p>one</p>\n");
  // The name has to be set before the command runs, since the folder to list and the base for the
  // relative address come from it.
  doc.document.current_name = doc.document.caller_local_alloc_data_a(folder.document().c_str(), 0);
  doc.caret(4, 0);
  parameters(nullptr);
  const char* caption = "Background for One Block <p>";
  std::vector<std::string> listed;
  block tool;
  ASSERT_EQ(page_driver::run(caption,
                             {[&] {
                                HWND page = current_page(caption);
                                listed = page_driver::combo_items(page, css_controls::BACK_IMAGE);
                                page_driver::pick_combo_item(page, css_controls::BACK_IMAGE, "a.png");
                                page_driver::pick_combo_item(page, css_controls::BACK_REPEAT, "No-Repeat (single)");
                              },
                              page_driver::ok()},
                             [&] { return tool.block_background(&doc.exchange); }),
            0)
      << (boxes().empty() ? "" : boxes().back());
  // Compared as a whole, so order counts and an extra entry fails: the default first, then the
  // folders in brackets, then the image.
  EXPECT_EQ(listed, (std::vector<std::string>{"(default)", "[..]", "[sub]", "a.png"}));
  // The style attribute stands in double quotes and the quotes around the address are written as
  // entities. The address is the bare file name because the image lies in the document's folder.
  EXPECT_EQ(lowered(doc.text()), "<p style=\"background: url(&apos;a.png&apos;) no-repeat\">one</p>\n");
}

}  // namespace
