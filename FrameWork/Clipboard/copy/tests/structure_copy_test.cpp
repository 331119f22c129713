// Copies of a block's style, a table's layout and one table cell: what goes
// on the clipboard, the refusals, and the copies pasted back by the
// family's style and layout pastes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FrameWork/Clipboard/copy/html_post.h"
#include "FrameWork/Clipboard/copy/tests/clipboard_reading.h"
#include "FrameWork/Clipboard/paste/html_paste.h"
#include "FrameWork/Clipboard/paste/tests/html_paste_support.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"

namespace {

using paste_test::page;
using paste_test::shown_text;

using copy_test::clipboard_format;
using copy_test::control_read;
using copy_test::put_marker;
using copy_test::read_control;

// Cuts the data at its first zero byte, so a terminator or padding after the code does not upset
// comparisons.
std::string native() {
  std::string bytes = clipboard_format(clipboard::registered_id(CBF_HTML_NATIVE));
  return std::string(bytes.c_str());
}

class StructureCopy : public ::testing::Test {
 protected:
  // Runs once before the tests, which look formats up by their registered ids.
  static void SetUpTestSuite() { clipboard::register_formats(); }
  void SetUp() override { platform::ui_set_quiet(true); }
  void TearDown() override { platform::ui_set_quiet(false); }
};

constexpr char STYLED[] =
    "<html><body>\r<table><tr><td>\r<p class=\"k\" style=\"width: 10px; color: red; float: left; left: 3px\" "
    "id=\"p1\">in cell</p>\r</td></tr></table>\r<div>plain</div>\rloose\r</body></html>";

TEST_F(StructureCopy, StyleOfTheBlockAtTheCaret) {
  struct row {
    const char* name;
    int line;
    int column;
    int select_mode;
    int result;
    const char* box;           // a part of the message, null: none
    const char* class_name;    // string A
    // An empty string is found in any text, so the row for the DIV asks nothing of string B.
    const char* in_style;      // in string B
  } rows[] = {
      {"P inside a cell", 2, 80, 0, 0, nullptr, "k", "color"},
      {"block without a class", 4, 6, 0, 0, nullptr, "", ""},
      {"a selection", 2, 80, 1, ERROR_CANCEL, "Text must not be selected", nullptr, nullptr},
      {"text in bare BODY", 5, 2, 0, ERROR_EOD, "Unable to locate block/paragraph to pick up style.", nullptr,
       nullptr},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    // Put there before each row, so that a refused copy can be seen to have left the clipboard
    // alone.
    put_marker();
    page p(STYLED);
    // The caret takes the column first, then the line, the reverse of the row's fields.
    p.caret(r.column, r.line);
    if (r.select_mode != 0) {
      p.exchange.set_select(1, 2, 3, 2, r.select_mode, 0);
      p.exchange.select_mode = r.select_mode;
    }
    // The count runs on from row to row, so only the difference shows whether this copy raised a
    // message.
    const uint64_t boxes = platform::ui_box_count();
    {
      // The block ends the copy object's life before the clipboard is read.
      html_post copy;
      EXPECT_EQ(copy.copy_style(&p.exchange), r.result);
    }
    EXPECT_EQ(platform::ui_box_count(), boxes + (r.box ? 1 : 0));
    if (r.box) EXPECT_NE(platform::ui_last_box_text().find(r.box), std::string::npos);
    if (r.result != 0) {
      EXPECT_EQ(clipboard_format(1).c_str(), std::string("marker"));  // the clipboard is as it was
      continue;
    }
    control_read control;
    ASSERT_EQ(read_control(&control), 0);
    EXPECT_EQ(control.record.type, CB_OP_HTML_BLOCK_STYLE);
    EXPECT_STREQ(control.strings[0], r.class_name);
    EXPECT_NE(std::string(control.strings[1]).find(r.in_style), std::string::npos) << control.strings[1];
    // Format 1 carries the same text as string B of the control record.
    EXPECT_EQ(clipboard_format(1).c_str(), std::string(control.strings[1]));
    const std::string tag = native();
    // The names are searched in the whole tag, so "left" also catches a surviving "float: left".
    for (const char* gone : {"width", "height", "float", "left", "position"})
      EXPECT_EQ(tag.find(gone), std::string::npos) << gone << " in " << tag;
  }
}

// Both refusals return ERROR_CANCEL, so the message text tells them apart. This differs from
// copy_style, which returns ERROR_EOD when it finds no block.
TEST_F(StructureCopy, LayoutOfTheTableAtTheCaret) {
  const char* doc =
      "<html><body>\r<p>out</p>\r<table border=\"1\" id=\"t\">\r<tr><td width=\"20\">a</td><td>b</td><td>c</td>"
      "<td>d</td></tr>\r<tr><td>e</td><td>f</td><td>g</td><td>h</td></tr>\r<tr><td>i</td><td>j</td><td>k</td>"
      "<td>l</td></tr>\r</table>\r</body></html>";
  {
    SCOPED_TRACE("outside a table");
    page p(doc);
    p.caret(4, 1);
    const uint64_t boxes = platform::ui_box_count();
    html_post copy;
    EXPECT_EQ(copy.copy_layout(&p.exchange), ERROR_CANCEL);
    EXPECT_EQ(platform::ui_box_count(), boxes + 1);
    EXPECT_NE(platform::ui_last_box_text().find("Unable to locate table to pick up layout."), std::string::npos);
  }
  {
    SCOPED_TRACE("a selection");
    page p(doc);
    p.caret(22, 3);
    p.exchange.set_select(20, 3, 22, 3, 1, 0);
    p.exchange.select_mode = 1;
    html_post copy;
    EXPECT_EQ(copy.copy_layout(&p.exchange), ERROR_CANCEL);
    EXPECT_NE(platform::ui_last_box_text().find("Text must not be selected"), std::string::npos);
  }
  page p(doc);
  p.caret(22, 3);
  {
    html_post copy;
    ASSERT_EQ(copy.copy_layout(&p.exchange), 0);
  }
  control_read control;
  ASSERT_EQ(read_control(&control), 0);
  EXPECT_EQ(control.record.type, CB_OP_TABLE_LAYOUT);
  // Rows are in the high half and columns in the low half: 3 rows of 4 cells give 0x00030004.
  EXPECT_EQ(control.record.words[2], 0x00030004u);
  EXPECT_NE(std::string(control.strings[0]).find("<table"), std::string::npos) << control.strings[0];
  EXPECT_NE(std::string(control.strings[1]).find("0x"), std::string::npos) << control.strings[1];
  // A layout leaves the native format empty, unlike a style or a cell, and the table's code goes
  // out as plain text and in the HTML format.
  EXPECT_EQ(native(), "");
  const std::string text = clipboard_format(1);
  EXPECT_NE(text.find("<td"), std::string::npos) << text;
  EXPECT_NE(clipboard_format(clipboard::registered_id(CBF_HTML)).find("StartFragment"), std::string::npos);
}

TEST_F(StructureCopy, TableCellCode) {
  const char* doc = "<html><body>\r<table><tr><td>a</td><td class=\"c\">b <b>c</b></td></tr></table>\r</body></html>";
  {
    SCOPED_TRACE("an area asked for but not given");
    put_marker();
    page p(doc);
    html_post copy;
    // The cast is needed because the code has its top bit set and the method returns a signed int.
    // The marker shows that the refusal comes before anything is put on the clipboard.
    EXPECT_EQ(copy.copy_table_cell(&p.document, 0, -1, nullptr), static_cast<int>(0xC6000003u));
    EXPECT_EQ(clipboard_format(1).c_str(), std::string("marker"));
  }
  page p(doc);
  const std::string line = std::string(doc).substr(13);
  edit_area_s area{};
  {
    html_post copy;
    // The caret is at column 35, the "b" in the second cell. The copy must reach back to that
    // cell's own tag and not take the first cell.
    ASSERT_EQ(copy.copy_table_cell(&p.document, static_cast<int>(line.find("b <b>")), 1, &area), 0);
  }
  const std::string cell = "<td class=\"c\">b <b>c</b></td>";
  EXPECT_EQ(native(), cell);
  EXPECT_EQ(area.start_y, 1);
  EXPECT_EQ(area.start_x, static_cast<int>(line.find(cell)));
  // The end is exclusive: the cell starts at column 21 and has 29 characters, so end_x is 50.
  EXPECT_EQ(area.end_x, static_cast<int>(line.find(cell) + cell.size()));
  control_read control;
  ASSERT_EQ(read_control(&control), 0);
  EXPECT_EQ(control.record.type, CB_OP_TABLE_CELLS);
  // A single cell carries no table tag and no size, where a layout fills in both.
  EXPECT_STREQ(control.strings[0], "");
  EXPECT_EQ(control.record.words[2], 0u);
}

// A style and a layout copied in one document and pasted in another.
TEST_F(StructureCopy, CopiesPasteBack) {
  page source(STYLED);
  // The same spot as in StyleOfTheBlockAtTheCaret, inside the text of the P.
  source.caret(80, 2);
  {
    html_post copy;
    ASSERT_EQ(copy.copy_style(&source.exchange), 0);
  }
  page target("<html><body>\r<h2 id=\"h\">title</h2>\r</body></html>");
  target.caret(12, 1);
  {
    html_paste paste;
    // The same call pastes the style here and the layout below, so the kind of paste is decided by
    // what the last copy left on the clipboard.
    EXPECT_EQ(paste.paste_qvx_dispatch(&target.exchange), 0);
  }
  const std::string styled = target.text();
  EXPECT_NE(styled.find("<h2 "), std::string::npos) << shown_text(styled);
  EXPECT_NE(styled.find("class=\"k\""), std::string::npos) << shown_text(styled);
  EXPECT_NE(styled.find("color"), std::string::npos) << shown_text(styled);
  // Class and style come from the source, while the tag name and the id stay those of the target.
  EXPECT_NE(styled.find("id=\"h\""), std::string::npos) << shown_text(styled);
  EXPECT_EQ(styled.find("float"), std::string::npos) << shown_text(styled);

  const char* laid_out =
      "<html><body>\r<table border=\"3\" cellpadding=\"2\">\r<tr><td style=\"width: 40px\">a</td>"
      "<td style=\"width: 50px\">b</td></tr>\r</table>\r</body></html>";
  page from(laid_out);
  // Just after the "a" of the first cell. The caret in the target is likewise just after "x", and
  // both tables have one row of two cells, so each width has a cell to go to.
  from.caret(29, 2);
  {
    html_post copy;
    ASSERT_EQ(copy.copy_layout(&from.exchange), 0);
  }
  page onto("<html><body>\r<table>\r<tr><td>x</td><td>y</td></tr>\r</table>\r</body></html>");
  onto.caret(9, 2);
  {
    html_paste paste;
    EXPECT_EQ(paste.paste_qvx_dispatch(&onto.exchange), 0);
  }
  const std::string result = onto.text();
  EXPECT_NE(result.find("border=\"3\""), std::string::npos) << shown_text(result);
  EXPECT_NE(result.find("width: 40px"), std::string::npos) << shown_text(result);
  EXPECT_NE(result.find("width: 50px"), std::string::npos) << shown_text(result);
  // Only the layout moves: the target's cell keeps its own text.
  EXPECT_NE(result.find(">x</td>"), std::string::npos) << shown_text(result);
}

}  // namespace
