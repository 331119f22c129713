// The box stack and block flow, driven element by element as the section
// compose drives them: anonymous blocks beside child blocks, display types,
// the geometry of widths and auto margins, inline end tags out of order,
// the plain-text box, page breaks and the composed thread's consistency.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "FrameWork/PageControl/layout/tests/compose_fixture.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

using compose_test::LayoutFixture;

// The top four bits of an element token tell a start tag from an end tag, and the low sixteen bits
// identify the element. Swapping the top bits therefore turns an end tag's token into the code of
// its start tag.
constexpr uint32_t FLOW_TEST_START = 0x10000000u;
constexpr uint32_t FLOW_TEST_END = 0x20000000u;

// Tests either hand a whole body to compose_body and read the result through thread(), or call
// block_open and block_close themselves when they have to look at the box stack between two tags.
class BoxFlow : public LayoutFixture {
 protected:
  // Opens the document and composes its body as the element dispatch
  // would: blocks, inline boxes and text laid out in lines,
  // each inline end tag's result kept.
  void compose_body(const std::string& html) {
    // The ASSERT macros return from the function they stand in, so this helper has to return void
    // and reports its outcome through the fixture's members.
    ASSERT_EQ(open_head(html), 0);
    ASSERT_EQ(object->start_box_stack(), 0);
    sgml_access* a = object->access.get();
    char* buffer = a->get_item_buffer();
    const int size = a->get_item_buffer_size();
    while (a->parse.next_item(buffer, size) == 0) {
      if (a->parse.item_type == SPI_TYPE_TEXT || a->parse.item_type == SPI_TYPE_SPACE) {
        // White space alone goes to compose_text without asking for an anonymous block, so the
        // gaps between two block tags add no box. For text the result is tested with IsSevere
        // instead of against 0, because 0x80000000 is the ordinary answer when the current block
        // can take the text itself.
        if (a->parse.item_type == SPI_TYPE_TEXT) {
          ASSERT_FALSE(IsSevere(object->ensure_anonymous_block()));
        }
        ASSERT_EQ(object->compose_text(), 0);
        continue;
      }
      if (a->parse.item_type != SPI_TYPE_TAG) continue;
      const uint32_t token = a->element.data.element;
      // Both kinds of tag are brought to the start form: 0x20000012 becomes 0x10000012. The result
      // can be compared with code() and is what the close calls and the default display lookup
      // receive.
      const uint32_t start = FLOW_TEST_START | (token & 0xFFFFu);
      // BODY and HTML open no box here, since start_box_stack has run before the loop and
      // block_close_eof ends the stack after it. BR is passed over as well, so it breaks no line
      // in these tests.
      if (start == code("BODY") || start == code("HTML") || start == code("BR")) continue;
      const bool is_end = (token & 0xF0000000u) == FLOW_TEST_END;
      // Properties are computed for start tags only. At an end tag current_props still describes
      // the last element opened, which is why the display type read from it is discarded below.
      if (!is_end) element_props();
      uint8_t display = object->current_props.display;
      // Values 0 and 4 give way to the element's default, and to 1 when the lookup returns nothing
      // positive. An end tag uses the default too, so a DIV styled as inline is opened by
      // inline_open but closed through block_close. The number only picks the call; it is not
      // passed on.
      if (is_end || display == 0 || display == 4) {
        const int fallback = sgml_code::get_default_display_type(start);
        display = fallback > 0 ? static_cast<uint8_t>(fallback) : 1;
      }
      if (!is_end) {
        const int opened = display == 6 ? object->inline_open(0) : object->block_open();
        ASSERT_FALSE(IsSevere(opened)) << std::hex << opened;
      } else if (display == 6) {
        // The result is stored, not asserted, because a refused end tag is a legitimate outcome
        // that a test may want to see. Block end tags leave no entry here.
        end_results.push_back(object->inline_close(start));
      } else {
        // Stray end tags such as a lone </P> come through here as well, so only a severe result
        // fails the test.
        ASSERT_FALSE(IsSevere(object->block_close(start, 0)));
      }
    }
    // Many of the bodies leave elements open; this call closes whatever is still on the stack, so
    // the boxes can be read as finished.
    ASSERT_EQ(object->block_close_eof(), 0);
  }
  // The composed boxes along the object thread, from the root.
  std::vector<box_state_s> thread() {
    std::vector<box_state_s> boxes;
    // An index below 1 ends the thread. The limit keeps a thread that loops from running for ever,
    // and it cannot be lowered without breaking the nesting test, which expects 10000 boxes from
    // one document.
    for (int32_t ox = object->first_box_ox; ox >= 1 && boxes.size() < 10000;) {
      box_state_s box{};
      box.size = BOX_STATE_SIZE;
      if (object->get_object(ox, &box) < 0) break;
      boxes.push_back(box);
      ox = box.n_ox;
    }
    return boxes;
  }
  // The pointer refers into the caller's vector, so the vector must be a named variable that
  // outlives it; the result of thread() passed directly would be gone after the statement. Of
  // several boxes with the same element, the first in thread order is returned.
  const box_state_s* first_of(const std::vector<box_state_s>& boxes, uint32_t element) {
    for (const box_state_s& box : boxes)
      if (box.element == element) return &box;
    return nullptr;
  }
  std::vector<int> end_results;
};

TEST_F(BoxFlow, TextBesideAChildBlockGoesIntoAnAnonymousBlock) {
  // Only text that arrives after a child block needs an anonymous block. In the fourth case "text"
  // opens one, the second P ends it, and "more" needs another, giving 2. In the last case the DIV
  // has no child block yet when "before" arrives, giving 0.
  struct {
    const char* body;
    int anonymous;
  } cases[] = {
      {"<DIV>text</DIV>", 0},
      {"<DIV></DIV>", 0},
      {"<DIV><P>a</P>text</DIV>", 1},
      {"<DIV><P>a</P>text<P>b</P>more</DIV>", 2},
      {"<DIV>before<P>a</P></DIV>", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    compose_body(std::string("<HTML><BODY>") + c.body + "</BODY></HTML>");
    int anonymous = 0;
    const std::vector<box_state_s> boxes = thread();
    for (const box_state_s& box : boxes) anonymous += box.element == BOX_ANONYMOUS_BLOCK;
    EXPECT_EQ(anonymous, c.anonymous);
    // The anonymous block lies in the DIV, after the paragraph.
    const box_state_s* div = first_of(boxes, code("DIV"));
    ASSERT_NE(div, nullptr);
    for (const box_state_s& box : boxes) {
      if (box.element == BOX_ANONYMOUS_BLOCK) {
        EXPECT_EQ(box.p_ox, div->ox);
      }
    }
    // The check writes its findings to debug_output; collecting them lets a failure print what was
    // wrong with the thread and not just a number.
    std::vector<std::string> report;
    object->debug_output = [&report](const std::string& line) { report.push_back(line); };
    EXPECT_EQ(object->check_object_thread(), 0) << ::testing::PrintToString(report);
  }
}

TEST_F(BoxFlow, TextGoesStraightIntoABlockWithoutChildBlocks) {
  // The DIV is deliberately left open, so that the same block can be asked for an anonymous block
  // before and after it gains a child.
  ASSERT_EQ(open_head("<HTML><BODY><DIV><P>a</P>"), 0);
  ASSERT_EQ(object->start_box_stack(), 0);
  sgml_access* a = object->access.get();
  auto next_tag = [&] {
    ASSERT_EQ(a->parse.next_item(a->get_item_buffer(), a->get_item_buffer_size()), 0);
    element_props();
  };
  next_tag();  // <DIV>
  ASSERT_EQ(object->block_open(), 0);
  // Here 0x80000000 means that no box was opened. The result is a signed int and would be
  // negative, hence the cast before comparing.
  EXPECT_EQ(static_cast<uint32_t>(object->ensure_anonymous_block()), 0x80000000u);
  next_tag();  // <P>
  ASSERT_EQ(object->block_open(), 0);
  ASSERT_EQ(object->block_close(code("P"), 0), 0);
  // Now the DIV holds a block: text goes into an anonymous block in it.
  EXPECT_EQ(object->ensure_anonymous_block(), 0);
  EXPECT_EQ(object->top_box().element, BOX_ANONYMOUS_BLOCK);
  // The entry just below the top of the stack is the parent, so this shows that the anonymous
  // block was opened inside the DIV and not in its place.
  EXPECT_EQ(object->box_stack[static_cast<size_t>(object->box_depth) - 1].element, code("DIV"));
  // The anonymous block takes the text from now on.
  EXPECT_EQ(static_cast<uint32_t>(object->ensure_anonymous_block()), 0x80000000u);
}

TEST_F(BoxFlow, DisplayTypes) {
  // A flex display is replaced by the element's own default, so DIV and P end with 1 while LI
  // keeps 12. Display 6 is the one that yields an inline box, whether it comes from the element or
  // from the style.
  struct {
    const char* body;
    const char* element;
    uint8_t display;
    uint32_t type;
  } cases[] = {
      {"<DIV STYLE=\"display: flex\">x</DIV>", "DIV", 1, BOX_TYPE_BOX},
      {"<P STYLE=\"display: flex\">x</P>", "P", 1, BOX_TYPE_BOX},
      {"<LI STYLE=\"display: flex\">x</LI>", "LI", 12, BOX_TYPE_BOX},
      {"<DIV><SPAN>x</SPAN></DIV>", "SPAN", 6, BOX_TYPE_INLINE},
      {"<DIV STYLE=\"display: inline\">x</DIV>", "DIV", 6, BOX_TYPE_INLINE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    compose_body(std::string("<HTML><BODY>") + c.body);
    const std::vector<box_state_s> composed = thread();
    const box_state_s* box = first_of(composed, code(c.element));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->display, c.display);
    EXPECT_EQ(box->type, c.type);
  }
}

TEST_F(BoxFlow, WidthsAndAutoMargins) {
  // The DIV stands in the root's 9000 twips.
  struct {
    // A pixel is 15 twips and a point 20. At 50% the width is 4500, leaving 4500: two auto margins
    // take 2250 each, a single one takes it all. With 225pt and a right margin of 7.5pt, the left
    // margin gets 9000 - 4500 - 150 = 4350. At 120% nothing is left over, so the auto margins
    // become 0 and do not go negative.
    const char* style;
    // The outer width counts declared margins but not auto ones: 4500 + 150 = 4650 in the third
    // case. The last case adds margin 300, border 30, padding 150 and content 4500 to reach 4980.
    int32_t border_x, content_width, outer_width;
  } cases[] = {
      {"width: 50%; margin-left: auto; margin-right: auto", 2250, 4500, 4500},
      {"width: 50%; margin-left: auto", 4500, 4500, 4500},
      {"width: 225pt; margin-left: auto; margin-right: 7.5pt", 4350, 4500, 4650},
      {"margin-left: auto; margin-right: auto", 0, 9000, 9000},
      {"width: 120%; margin-left: auto; margin-right: auto", 0, 10800, 10800},
      {"margin-left: 20px; margin-right: 40px", 300, 8100, 9000},
      {"width: 50%; margin-left: 20px; padding-left: 10px; border-left: solid 2px", 300, 4500, 4980},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.style);
    compose_body(std::string("<HTML><BODY><DIV STYLE=\"") + c.style + "\">x</DIV>");
    const std::vector<box_state_s> composed = thread();
    const box_state_s* div = first_of(composed, code("DIV"));
    ASSERT_NE(div, nullptr);
    EXPECT_EQ(div->border.x, c.border_x);
    EXPECT_EQ(div->content.width, c.content_width);
    EXPECT_EQ(div->margin.width, c.outer_width);
  }
}

TEST_F(BoxFlow, HeightsAddUpInTheParent) {
  compose_body("<HTML><BODY><DIV STYLE=\"padding: 10px; margin-bottom: 5px\"><P STYLE=\"margin: 0\">a</P>"
               "<P STYLE=\"margin: 0; height: 100px\"></P></DIV>");
  const std::vector<box_state_s> boxes = thread();
  const box_state_s* div = first_of(boxes, code("DIV"));
  ASSERT_NE(div, nullptr);
  std::vector<const box_state_s*> paragraphs;
  for (const box_state_s& box : boxes)
    if (box.element == code("P")) paragraphs.push_back(&box);
  ASSERT_EQ(paragraphs.size(), 2u);
  // The height of a text line depends on the font, so it is measured from the first paragraph and
  // the other figures are built on it.
  const int32_t line = paragraphs[0]->content.height;
  EXPECT_GT(line, 0);
  // The second paragraph has no text; its 1500 comes from the declared 100px alone.
  EXPECT_EQ(paragraphs[1]->margin.height, 1500);
  EXPECT_EQ(paragraphs[1]->border.y, paragraphs[0]->border.y + line);
  EXPECT_EQ(div->content.height, line + 1500);
  // The padding adds 150 above and 150 below. The bottom margin of 75 counts only in the outer
  // height, so the border object further down must match this figure and not the next.
  EXPECT_EQ(div->border.height, line + 1500 + 300);
  EXPECT_EQ(div->margin.height, line + 1500 + 300 + 75);
  EXPECT_EQ(div->child_blocks, 2);
  // A DIV has a border object over its border box.
  ASSERT_GE(div->b_ox, 1);
  ro_border_s border{};
  border.size = RO_BORDER_SIZE;
  ASSERT_EQ(object->get_object(div->b_ox, &border), 0);
  EXPECT_EQ(border.p_ox, div->ox);
  EXPECT_EQ(border.border_flags & 512, 512);
  EXPECT_EQ(border.height, div->border.height);
}

TEST_F(BoxFlow, AnInlineEndTagOutOfOrderIsIgnored) {
  compose_body("<HTML><BODY><P><B>x<I>y</B>z</I>w</P>");
  // Only </B> and </I> are recorded, as </P> goes through block_close.
  ASSERT_EQ(end_results.size(), 2u);
  EXPECT_EQ(static_cast<uint32_t>(end_results[0]), 0x80000002u);  // </B> with I on top
  EXPECT_EQ(end_results[1], 0);                                  // </I> closes I
  // B stayed open after its end tag, until its paragraph closed it.
  const std::vector<box_state_s> composed = thread();
  const box_state_s* b = first_of(composed, code("B"));
  ASSERT_NE(b, nullptr);
  std::vector<std::string> report;
  object->debug_output = [&report](const std::string& line) { report.push_back(line); };
  EXPECT_EQ(object->check_object_thread(), 0) << ::testing::PrintToString(report);
}

TEST_F(BoxFlow, ChildCountStopsAt255) {
  std::string body = "<HTML><BODY><DIV>";
  // The 300 children exceed what a byte can hold. The count has to stay at its ceiling; wrapping
  // round would give 44 and make a full block look nearly empty.
  for (int i = 0; i < 300; ++i) body += "<SPAN>x</SPAN>";
  compose_body(body);
  const std::vector<box_state_s> composed = thread();
  const box_state_s* div = first_of(composed, code("DIV"));
  ASSERT_NE(div, nullptr);
  EXPECT_EQ(div->child_count, 255);
}

TEST_F(BoxFlow, PlainTextModeBox) {
  struct {
    bool plain_text;
    uint32_t element;
  } cases[] = {{true, BOX_PLAIN_TEXT}, {false, BOX_ANONYMOUS_BLOCK}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.plain_text);
    ASSERT_EQ(open("first line\nsecond line\n"), 0);
    // The option is set before the box stack starts. Both rounds then make the same block_open
    // call, and the option alone decides whether the anonymous block becomes the plain-text box.
    object->options = c.plain_text ? COMPOSE_PLAIN_TEXT : 0;
    ASSERT_EQ(object->start_box_stack(), 0);
    ASSERT_EQ(object->block_open(BOX_ANONYMOUS_BLOCK), 0);
    const box_state_s& box = object->top_box();
    EXPECT_EQ(box.element, c.element);
    const style_cache_s& style = object->style_entry(box.style);
    if (c.plain_text) {
      // Both flags are masked and compared together, so the test fails if either is absent.
      EXPECT_EQ(box.flags & (BOX_PREFORMATTED | BOX_PLAIN_TEXT_BOX), BOX_PREFORMATTED | BOX_PLAIN_TEXT_BOX);
      EXPECT_EQ(style.font.size, 90);
      EXPECT_STREQ(object->font_index_entry(style.font.face).o_name, "Lucida Console");
      EXPECT_STREQ(object->font_index_entry(style.font.face).s_name, "Lucida Console");
      EXPECT_EQ(style.fc, 0x00000080u);
      EXPECT_EQ(box.text_align, 1);
    } else {
      EXPECT_EQ(style.font.size, 120);
      EXPECT_EQ(box.flags & BOX_PLAIN_TEXT_BOX, 0u);
    }
    EXPECT_EQ(object->block_close_eof(), 0);
  }
}

TEST_F(BoxFlow, PageBreaksInTheirCss2AndCss3Forms) {
  struct {
    // Left and right add the side flag to the break. When both spellings are declared, the break-
    // form decides even though the page-break- form is written later: "avoid" followed by "always"
    // gives no break.
    const char* style;
    uint8_t flags;
    bool pending;
  } cases[] = {
      {"page-break-before: always", BOXF_BREAK_BEFORE, true},
      {"break-before: page", BOXF_BREAK_BEFORE, true},
      {"page-break-before: right", BOXF_BREAK_BEFORE | BOXF_BREAK_SIDE, true},
      {"break-before: left", BOXF_BREAK_BEFORE | BOXF_BREAK_SIDE, true},
      {"page-break-after: always", BOXF_BREAK_AFTER | BOXF_BREAK_AFTER_REQUESTED, false},
      {"break-after: right", BOXF_BREAK_AFTER | BOXF_BREAK_SIDE | BOXF_BREAK_AFTER_REQUESTED, false},
      {"page-break-before: avoid", 0, false},
      {"break-before: avoid; page-break-before: always", 0, false},
      {"break-after: page; page-break-after: avoid", BOXF_BREAK_AFTER | BOXF_BREAK_AFTER_REQUESTED, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.style);
    ASSERT_EQ(open_head(std::string("<HTML><BODY><DIV STYLE=\"") + c.style + "\">"), 0);
    ASSERT_EQ(object->start_box_stack(), 0);
    ASSERT_EQ(object->access->parse.next_item(object->access->get_item_buffer(),
                                              object->access->get_item_buffer_size()),
              0);
    element_props();
    // The block is opened and never closed, so a break before is already pending while a break
    // after is only noted in the box's flags.
    ASSERT_EQ(object->block_open(), 0);
    EXPECT_EQ(object->top_box().box_flags & (BOXF_BREAK_BEFORE | BOXF_BREAK_AFTER | BOXF_BREAK_SIDE |
                                             BOXF_BREAK_AFTER_REQUESTED),
              c.flags);
    EXPECT_EQ(object->pending_break, c.pending);
  }
}

TEST_F(BoxFlow, BrokenMarkupStillComposesAConsistentThread) {
  const std::string cases[] = {
      "<DIV><P>a</DIV>b</P>c",
      "</DIV></P></SPAN>text</B>",
      "<P><SPAN><DIV>a</SPAN>b</DIV>c</P>",
      "<UL><LI>one<LI>two<P>three</UL></LI>",
      "<B><I><U>x</B></I></U>y",
      "<DIV><TABLE><TR><TD>cell</DIV>after</TD></TR></TABLE>",
      "<TABLE><TR><TD><DIV>a</TABLE>b",
      "<DIV STYLE=\"width: 99999in; margin-left: auto; margin-right: auto\">wide</DIV>",
      "<DIV STYLE=\"width: -50%; height: -3in; padding: -1px; margin-top: -2in\">negative</DIV>",
  };
  // The shape of the resulting tree is not laid down here. What must hold is that no step fails
  // severely, the stack empties, and the thread's links agree with each other.
  for (const std::string& body : cases) {
    SCOPED_TRACE(body);
    compose_body("<HTML><BODY>" + body);
    EXPECT_EQ(object->box_depth, 0);
    std::vector<std::string> report;
    object->debug_output = [&report](const std::string& line) { report.push_back(line); };
    EXPECT_EQ(object->check_object_thread(), 0) << ::testing::PrintToString(report);
  }
}

TEST_F(BoxFlow, DeepNestingClosesEveryBox) {
  struct {
    const char* open;
    int depth;
  } cases[] = {{"<DIV>", 3000}, {"<DIV>x\n", 10000}, {"<SPAN>", 3000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.open);
    std::string body = "<HTML><BODY>";
    for (int i = 0; i < c.depth; ++i) body += c.open;
    compose_body(body);
    EXPECT_EQ(object->box_depth, 0);
    // For the 10000 case thread() stops at its own limit, which is just enough to satisfy this.
    EXPECT_GE(static_cast<int>(thread().size()), c.depth);
    // The check follows a parent chain for 100 steps: only the boxes
    // deeper than that are reported, and nothing else.
    std::vector<std::string> report;
    object->debug_output = [&report](const std::string& line) { report.push_back(line); };
    // The return value is left unused because nesting this deep is bound to produce reports; what
    // they say is checked instead.
    object->check_object_thread();
    // The first and last lines of the report are not compared. Writing the bound as i + 1 < size
    // also keeps an empty report from wrapping the unsigned subtraction.
    for (size_t i = 1; i + 1 < report.size(); ++i)
      EXPECT_EQ(report[i].rfind("\tParent Thread Loop Error", 0), 0u) << report[i];
  }
}

TEST_F(BoxFlow, BlocksInACentredOrRightAlignedParentMove) {
  struct {
    // The inner DIV takes 4500 of 9000 twips. Alignment 3 moves it by half of the remaining 4500,
    // alignment 2 by all of it, and 0 leaves it where it is.
    uint8_t alignment;
    int32_t x;
  } cases[] = {{3, 2250}, {2, 4500}, {0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.alignment));
    ASSERT_EQ(open_head("<HTML><BODY><DIV><DIV STYLE=\"width: 50%; background: yellow\"><P>x</P></DIV></DIV>"), 0);
    ASSERT_EQ(object->start_box_stack(), 0);
    sgml_access* a = object->access.get();
    for (int i = 0; i < 3; ++i) {
      ASSERT_EQ(a->parse.next_item(a->get_item_buffer(), a->get_item_buffer_size()), 0);
      element_props();
      // Only the outer DIV is given the alignment, so any shift of the inner boxes must come from
      // their parent.
      ASSERT_EQ(object->block_open(0, i == 0 ? c.alignment : 0), 0);
    }
    ASSERT_EQ(object->block_close(code("P"), 0), 0);
    ASSERT_EQ(object->block_close(code("DIV"), 0), 0);
    ASSERT_EQ(object->block_close_eof(), 0);
    const std::vector<box_state_s> boxes = thread();
    ASSERT_GE(boxes.size(), 3u);
    // The thread begins with the outer DIV, which makes index 1 the inner DIV and index 2 its
    // paragraph.
    const box_state_s& inner = boxes[1];
    const box_state_s& paragraph = boxes[2];
    EXPECT_EQ(inner.border.x, c.x);
    // Positions are not relative to the parent: when the inner DIV moves, its paragraph has to be
    // moved by the same amount or the text would stay behind.
    EXPECT_EQ(paragraph.content.x, c.x);
    // Its background moves with it.
    ro_border_s border{};
    border.size = RO_BORDER_SIZE;
    ASSERT_EQ(object->get_object(inner.b_ox, &border), 0);
    EXPECT_EQ(border.x, c.x);
  }
}

TEST_F(BoxFlow, BorderAttribute) {
  ASSERT_EQ(open("<HTML><BODY>"), 0);
  css_props_s props{};
  css::css_props_init(&props);
  props.border_left.style = 3;  // given in CSS: kept
  // The attribute's number is in hundredths, so 200 stands for 2. A side that already has a style
  // is skipped entirely, which is why the left width remains unset below.
  ASSERT_EQ(object->border_attribute(200, &props, 0x00123456u), 0);  // BORDER=2
  EXPECT_EQ(props.border_top.style, 5);
  EXPECT_EQ(props.border_top.width, 200);
  EXPECT_EQ(props.border_top.color, 0x00123456u);
  EXPECT_EQ(props.border_left.style, 3);
  EXPECT_EQ(props.border_left.width, CSS_PROPS_NO_MEASURE);
  // A length in another unit changes nothing; 0 clears every side.
  css_props_s before = props;
  ASSERT_EQ(object->border_attribute(0x40000000u | 300u, &props, 0), 0);
  EXPECT_EQ(props.border_top.width, before.border_top.width);
  // Zero differs from other values in that it also overrides the left style given in CSS. It
  // resets the style and leaves the unset left width alone.
  ASSERT_EQ(object->border_attribute(0, &props, 0), 0);
  EXPECT_EQ(props.border_top.style, 0);
  EXPECT_EQ(props.border_left.style, 0);
  EXPECT_EQ(props.border_left.width, CSS_PROPS_NO_MEASURE);
}

}  // namespace
