// The position information on a composed page for what the element walk
// meets besides tags: an inline comment-coded field (its path entry and its
// parameters in slots 229 to 250), replaced elements that join the chain
// only while the caret stands inside their tag, and the caret cell's column
// widths read from the table's column records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/PageControl/paint/tests/offscreen_view.h"
#include "FrameWork/PageControl/view/pc_drag_measures.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_field_tokens.h"

namespace {

const std::vector<std::string> LINES = {
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"><HTML><BODY>",
    "<P>Date <!-- Field: Date-Time; Format: %Y; Name: year; Context: here -->2024<!-- Field: /Date-Time --> "
    "after</P>",
    "<P>Pic <IMG SRC=\"none.bmp\" WIDTH=\"20\" HEIGHT=\"20\"> and <INPUT TYPE=\"text\" NAME=\"q\"> end</P>",
    "<TABLE WIDTH=\"400\"><TR><TD WIDTH=\"25%\">a</TD><TD WIDTH=\"75%\">b</TD></TR></TABLE>",
    "</BODY></HTML>",
};

constexpr int SLOT_FIELD_CONTEXT = 229, SLOT_FIELD_FORMAT = 234, SLOT_FIELD_NAME = 239;

class PositionFields : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(page.view, nullptr);
    std::string text;
    for (const std::string& l : LINES) text += l + "\r\n";
    ASSERT_EQ(page.attach(text), 0);
    view = page.view;
    page.paint(0);
  }
  int column_of(int line, const char* text, int offset = 0) {
    const size_t at = LINES[static_cast<size_t>(line)].find(text);
    EXPECT_NE(at, std::string::npos) << text;
    return static_cast<int>(at) + offset;
  }
  // The caret at (x, y) and the information rebuilt.
  void caret(int x, int y) {
    view->select_reset(0);
    view->status.caret_x = x, view->status.caret_y = y;
    ASSERT_EQ(view->set_caret_position(x, y, 0), 0) << x << ":" << y;
    ASSERT_EQ(view->update_position_info(0), 0);
  }
  std::vector<uint32_t> chain() const {
    std::vector<uint32_t> out;
    for (int i = 0; i < view->status.pi_count; ++i) out.push_back(view->status.pi_entries[i].element);
    return out;
  }
  uint32_t element(const char* name) {
    sgml_access names;
    names.setup(page.document.get(), -1, -1, -1, -1);
    uint32_t code = 0;
    names.get_dtd()->element_to_token(name, &code);
    return code;
  }

  paint_offscreen::view_window page{600, 300};
  page_control* view = nullptr;
};

TEST_F(PositionFields, AnInlineFieldJoinsThePathWithItsParametersInTheFieldSlots) {
  caret(column_of(1, "2024", 2), 1);
  ASSERT_GE(view->status.pi_count, 1);
  const pc_pi_entry_s& innermost = view->status.pi_entries[0];
  EXPECT_EQ(innermost.element, SGML_FIELD_NAME_DATE_TIME);
  EXPECT_EQ(innermost.kind, 1);
  EXPECT_EQ(innermost.x, column_of(1, "<!-- Field: Date"));
  EXPECT_STREQ(view->pi_text(innermost.style.slots[SLOT_FIELD_FORMAT]), "%Y");
  EXPECT_STREQ(view->pi_text(innermost.style.slots[SLOT_FIELD_NAME]), "year");
  EXPECT_STREQ(view->pi_text(innermost.style.slots[SLOT_FIELD_CONTEXT]), "here");
  // Slots of parameters not given stay empty, the element slots too.
  EXPECT_EQ(innermost.style.slots[SLOT_FIELD_CONTEXT + 1], 0xFFFFFFFFu);
  EXPECT_EQ(innermost.style.slots[0], 0xFFFFFFFFu);
  EXPECT_NE(view->position_text.find("<B>P</B> <B>(Field:Date-Time</B> "), std::string::npos) << view->position_text;
  // After the field's closing comment it is gone again.
  caret(column_of(1, "after", 2), 1);
  ASSERT_GE(view->status.pi_count, 1);
  EXPECT_EQ(view->status.pi_entries[0].element, element("P"));
  EXPECT_EQ(view->position_text.find("Field:"), std::string::npos) << view->position_text;
}

TEST_F(PositionFields, ReplacedElementsJoinOnlyWhileTheCaretIsInsideTheirTag) {
  const uint32_t p = element("P"), img = element("IMG"), input = element("INPUT");
  struct {
    const char* what;
    int x;
    uint32_t innermost;
  } cases[] = {
      {"before the image", column_of(2, "Pic", 1), p},
      {"on the image (its tag's start)", column_of(2, "<IMG"), img},
      {"inside the IMG tag", column_of(2, "<IMG", 4), img},
      {"between the two", column_of(2, " and", 2), p},
      {"inside the INPUT tag", column_of(2, "<INPUT", 3), input},
      {"after both", column_of(2, " end", 2), p},
  };
  // A click on the image puts the caret at its tag's start.
  caret(column_of(2, "<IMG", 1), 2);
  EXPECT_EQ(view->status.caret_x, column_of(2, "<IMG"));
  ASSERT_GE(view->status.pi_count, 1);
  EXPECT_EQ(view->status.pi_entries[0].element, img);
  // The caret's place as the editing operations leave it, in the same block.
  for (const auto& c : cases) {
    caret(column_of(2, "Pic", 1), 2);
    view->status.caret_x = c.x;
    ASSERT_EQ(view->update_position_info(0), 0) << c.what;
    ASSERT_GE(view->status.pi_count, 1) << c.what;
    EXPECT_EQ(view->status.pi_entries[0].element, c.innermost) << c.what;
    if (c.innermost != p) {
      EXPECT_EQ(view->status.pi_entries[1].element, p) << c.what;
      // The tag's attributes fill its style record.
      EXPECT_NE(view->status.pi_entries[0].style.slots[c.innermost == img ? 196 : 174], 0xFFFFFFFFu) << c.what;
    }
  }
}

TEST_F(PositionFields, TheCaretCellKeepsItsColumnsWidths) {
  struct {
    const char* text;
    uint32_t request;
  } cases[] = {{">a<", MEASURE_PERCENT | 2500}, {">b<", MEASURE_PERCENT | 7500}};
  int32_t previous_width = -1;
  for (const auto& c : cases) {
    caret(column_of(3, c.text, 1), 3);
    EXPECT_EQ(static_cast<uint32_t>(view->pi_column_width[1]), c.request) << c.text;
    EXPECT_GT(view->pi_column_width[0], 0) << c.text;
    EXPECT_GT(view->pi_column_width[0], previous_width) << "the 75% column is the wider";
    previous_width = view->pi_column_width[0];
  }
  // Outside a table there is none.
  caret(column_of(2, "Pic", 1), 2);
  EXPECT_EQ(view->pi_column_width[0], -1);
  EXPECT_EQ(view->pi_column_width[1], -1);
}

TEST_F(PositionFields, AnAttributeNameLongerThanAnyBufferIsCutNotOverrun) {
  // Names the document spells itself reach the style record as further
  // parameters, cut at the DTD's name size.
  const std::string long_name(600, 'q');
  sgml_access parser;
  ASSERT_GE(parser.set_string(("<P " + long_name + "=\"1\" ALIGN=left>").c_str()), 0);
  parser.parse.set_sgml_element_class(&parser.element);
  ASSERT_GE(parser.parse.next_item(), 0);
  view->pi_pool.assign(1, "--");
  pc_pi_style_s style;
  ASSERT_EQ(view->load_position_info_array_style(&parser.element, &style), 0);
  const std::string shown = view->pi_text(style.slots[PC_PI_FURTHER_FIRST + 1]);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.front(), '[');
  EXPECT_LE(shown.size(), static_cast<size_t>(DTD_NAME_BUFFER) + 2);
  EXPECT_NE(style.slots[20], 0xFFFFFFFFu) << "the known attribute after it still has its slot";
}

}  // namespace
