// Words, lines and floats: bodies composed as the element dispatch drives
// the layout (blocks, inline boxes, text, images and scripts), and the
// stored runs of each line read back along their boxes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "FrameWork/PageControl/layout/tests/compose_fixture.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"

namespace {

using compose_test::LayoutFixture;

// Composes short bodies and checks the runs stored for their words and images. The fixture repeats
// the element dispatch by hand: it opens and closes boxes from the parser's items and passes text
// and pictures to the layout object. Afterwards it walks the box thread and each box's runs, and
// cuts their text out of the source again. Expected widths come from the fonts in use, measured by
// composing a sample first, so the tests do not depend on fixed font metrics. Two derived fixtures
// add a fake image lookup and the reading of script text.
constexpr uint32_t TEXT_RUNS_TEST_START = 0x10000000u;
constexpr uint32_t TEXT_RUNS_TEST_END = 0x20000000u;

// One stored run with its text.
struct text_runs_test_run {
  ro_box_s record;
  std::string text;
};

// Each compose opens its HTML anew, and runs(), lines() and thread() describe the latest one.
// Anything needed from an earlier compose has to be copied out first.
class TextRuns : public LayoutFixture {
 protected:
  // Composes the body of `html` (its head read first) in a root of
  // `width` twips.
  void compose_body(const std::string& html, int32_t width = 9000) {
    ASSERT_EQ(open(html), 0);
    // The width and the before_compose hook are set between opening and reading the head, so a
    // setting made by a test is in force from the head onwards.
    object->compose_width = width;
    if (before_compose) before_compose();
    ASSERT_EQ(object->read_document_head(), 0);
    object->root_box.content.width = width;
    ASSERT_EQ(object->start_box_stack(), 0);
    // The width is set on the root box before the stack starts and on the stack's bottom entry
    // afterwards. line_start comes last because the first line must be laid out against that
    // width.
    object->box_stack[0].content.width = width;
    ASSERT_EQ(object->line_start(false, &object->box_stack[0]), 0);
    sgml_access* a = object->access.get();
    while (a->parse.next_item(a->get_item_buffer(), a->get_item_buffer_size()) == 0) {
      if (a->parse.item_type == SPI_TYPE_TEXT || a->parse.item_type == SPI_TYPE_SPACE) {
        // Text needs a box to go into and may open an anonymous one. Space between elements is
        // passed on too but opens none, so blanks between blocks add no box to the thread.
        if (a->parse.item_type == SPI_TYPE_TEXT) {
          ASSERT_FALSE(IsSevere(object->ensure_anonymous_block()));
        }
        ASSERT_EQ(object->compose_text(), 0);
        continue;
      }
      if (a->parse.item_type != SPI_TYPE_TAG) continue;
      const uint32_t token = a->element.data.element;
      // Start and end tokens differ in their top four bits, so both are reduced to the start form
      // before they are compared with code().
      const uint32_t start = TEXT_RUNS_TEST_START | (token & 0xFFFFu);
      if (start == code("BODY") || start == code("HTML")) continue;
      const bool is_end = (token & 0xF0000000u) == TEXT_RUNS_TEST_END;
      if (start == code("SCRIPT")) {
        // read_script_element takes the script's text itself, so it never reaches compose_text as
        // words. The end tag, if the loop meets it, needs no action.
        if (!is_end) script_result = object->read_script_element(&scripts);
        continue;
      }
      if (!is_end) element_props();
      if (start == code("IMG")) {
        // A picture is placed in a line just as a word is, so it needs a receiving box first.
        ASSERT_FALSE(IsSevere(object->ensure_anonymous_block()));
        ASSERT_EQ(object->compose_image(), 0);
        continue;
      }
      if (start == code("BR")) {
        // The current line must be finished before the next one starts, and the new line belongs
        // to the box that receives content at this point, not necessarily to the top one.
        object->line_finish(LINE_END_OTHER);
        ASSERT_EQ(object->line_start(true, &object->box_stack[static_cast<size_t>(object->compose_find_parent_box())]), 0);
        continue;
      }
      uint8_t display = object->current_props.display;
      // On an end tag current_props still describes an earlier start tag, so the element's default
      // display type decides. It also stands in for display 0 and 4, and 1 is used when there is
      // no default.
      if (is_end || display == 0 || display == 4) {
        const int fallback = sgml_code::get_default_display_type(start);
        display = fallback > 0 ? static_cast<uint8_t>(fallback) : 1;
      }
      if (!is_end) {
        // Display 6 is an inline box; every other type is opened as a block here, which is enough
        // for these bodies.
        const int opened = display == 6 ? object->inline_open(0) : object->block_open();
        ASSERT_FALSE(IsSevere(opened)) << std::hex << opened;
      } else if (display == 6) {
        object->inline_close(start);
      } else {
        ASSERT_FALSE(IsSevere(object->block_close(start, 0)));
      }
    }
    // Closes whatever the body left open. Many of the bodies below omit their end tags and rely on
    // it.
    ASSERT_EQ(object->block_close_eof(), 0);
  }
  std::vector<box_state_s> thread() {
    std::vector<box_state_s> boxes;
    for (int32_t ox = object->first_box_ox; ox >= 1 && boxes.size() < 10000;) {
      box_state_s box{};
      box.size = BOX_STATE_SIZE;
      if (object->get_object(ox, &box) < 0) break;
      boxes.push_back(box);
      ox = box.n_ox;
    }
    return boxes;
  }
  // The runs of every box along the thread, with their source text.
  std::vector<text_runs_test_run> runs() {
    std::vector<text_runs_test_run> out;
    for (const box_state_s& box : thread()) {
      // Follows each box's own run list from r_ox through n_ox. The result is ordered by box and
      // then by run, and the limit ends the walk if the links form a circle.
      for (int32_t ox = box.r_ox; ox >= 1 && out.size() < 10000;) {
        text_runs_test_run run{};
        run.record.size = RO_BOX_SIZE;
        if (object->get_object(ox, &run.record) < 0) break;
        run.text = source(run.record);
        out.push_back(run);
        ox = run.record.n_ox;
      }
    }
    return out;
  }
  std::string source(const ro_box_s& run) {
    // A run that starts and ends on different source lines, or has no source line, yields an empty
    // text.
    if (run.s_line < 0 || run.s_line != run.e_line) return {};
    int size = 0, attribute_count = 0;
    if (document.get_native_data_size(run.s_line, &size, &attribute_count) < 0) return {};
    std::vector<char> text(static_cast<size_t>(size) + 16);
    if (document.read_line(run.s_line, text.data(), &size) < 0) return {};
    // Both ends are held within the line, and the end is held at or after the start, so the length
    // below cannot be negative.
    const int from = std::clamp(run.s_pos, 0, size), to = std::clamp(run.e_pos, from, size);
    return std::string(text.data() + from, static_cast<size_t>(to - from));
  }
  // The words of each line (the text of its runs, trimmed), by line top.
  std::vector<std::string> lines() {
    // Keys are line tops, so the map orders lines from top to bottom and joins the runs that share
    // a top. Runs shifted by vertical alignment would count as lines of their own, so the tests
    // that use this keep to the baseline.
    std::map<int32_t, std::string> by_y;
    for (const text_runs_test_run& run : runs()) {
      if ((run.record.type & RO_KIND_MASK) != RO_TEXT_RUN || run.text.empty()) continue;
      std::string& line = by_y[run.record.a_y];
      line += run.text;
      // A space settled at the end of a run lies outside its source range.
      if ((run.record.flags & RUN_SPACE_AFTER) && run.text.back() != ' ') line += ' ';
    }
    std::vector<std::string> out;
    for (auto& [y, text] : by_y) {
      while (!text.empty() && text.back() == ' ') text.pop_back();
      out.push_back(text);
    }
    return out;
  }
  void expect_consistent() {
    std::vector<std::string> report;
    object->debug_output = [&report](const std::string& line) { report.push_back(line); };
    EXPECT_EQ(object->check_object_thread(), 0) << ::testing::PrintToString(report);
  }
  // The width of a text in the font of the element `sample` (text in a
  // body of its own, composed for the measure).
  int32_t width_of(const char* text, const char* sample = "<DIV>x</DIV>") {
    // Composes a document of its own, which replaces the one under test. Call it before composing
    // the body whose runs are to be checked.
    compose_body(std::string("<HTML><BODY>") + sample);
    const std::vector<text_runs_test_run> all = runs();
    if (all.empty()) return -1;
    const int32_t table = object->style_entry(all[0].record.style).fw_x;
    int32_t width = 0;
    // The cast keeps bytes of 0x80 and above from becoming negative indexes into the table.
    for (const char* c = text; *c; ++c) width += object->font_width_entry(table).widths[static_cast<unsigned char>(*c)];
    return width;
  }
  xStringPool scripts;
  // Stays -1 until a SCRIPT element has been read.
  int script_result = -1;
  // Runs on each new compose object before its body is composed.
  std::function<void()> before_compose;
};

// The text runs of the first box of an element, in order.
std::vector<ro_box_s> text_runs_of(const std::vector<text_runs_test_run>& all, int32_t parent) {
  // Selects by the parent's ox, whatever element that box belongs to, and leaves out runs whose
  // link is 1 or more.
  std::vector<ro_box_s> out;
  for (const text_runs_test_run& run : all)
    if (run.record.p_ox == parent && (run.record.type & RO_KIND_MASK) == RO_TEXT_RUN && run.record.link < 1)
      out.push_back(run.record);
  return out;
}

TEST_F(TextRuns, WordsWrapAtTheLastSpace) {
  // Widths are given by the words themselves, measured in the document's font.
  struct {
    // The widths are derived from the text that should fit. "aaa bbb" plus 10 twips has no room
    // for "ccc"; at exactly the width of "aaa" each word gets its own line, so the space after a
    // word does not push it out. In "aaa bb<B>cc</B>" the bb would fit by itself, but the break
    // goes back to the last space because no space separates it from cc.
    const char* body;
    const char* fits;  // the text that just fits the width
    int32_t extra;     // twips beyond it
    std::vector<std::string> lines;
  } cases[] = {
      {"<DIV>aaa bbb ccc</DIV>", "aaa bbb", 10, {"aaa bbb", "ccc"}},
      {"<DIV>aaa bbb ccc</DIV>", "aaa bbb ccc", 0, {"aaa bbb ccc"}},
      {"<DIV>aaa bbb ccc</DIV>", "aaa", 0, {"aaa", "bbb", "ccc"}},
      // A word glued to the next element's text moves with it.
      {"<DIV>aaa bb<B>cc</B></DIV>", "aaa bb", 10, {"aaa", "bbcc"}},
      // A word wider than the line overflows it; the next word wraps.
      {"<DIV>wwwwwwwwwwww yy zz</DIV>", "wwww", 0, {"wwwwwwwwwwww", "yy zz"}},
      {"<DIV>yy wwwwwwwwwwww zz</DIV>", "wwww", 0, {"yy", "wwwwwwwwwwww", "zz"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.body) + " at the width of \"" + c.fits + "\"");
    const int32_t width = width_of(c.fits) + c.extra;
    compose_body(std::string("<HTML><BODY>") + c.body, width);
    EXPECT_EQ(lines(), c.lines);
    expect_consistent();
  }
}

TEST_F(TextRuns, AnOverlongWordOverflowsTheLine) {
  const int32_t width = width_of("www");
  const int32_t long_word = width_of("wwwwwwwwwwww");
  // The line holds three letters and the word has twelve. It is kept whole as one run, wider than
  // the box, and the next word starts below it at the same left edge.
  compose_body("<HTML><BODY><DIV>wwwwwwwwwwww yy</DIV>", width);
  const std::vector<text_runs_test_run> all = runs();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_GT(all[0].record.width, width);
  EXPECT_EQ(all[1].record.a_x, all[0].record.a_x);
  EXPECT_GT(all[1].record.a_y, all[0].record.a_y);
  // The box's widest word is the long one.
  for (const box_state_s& box : thread()) {
    if (box.element == code("DIV")) {
      // The overflowing word must still be reported as the box's widest, because it is what the
      // box would need to hold its content.
      EXPECT_EQ(box.widest, long_word);
    }
  }
}

TEST_F(TextRuns, LinesAlignInTheirBox) {
  // The free space is 3000 less the word. A word of 400 twips would start at 2600 when aligned
  // right and at 1300 when centred. For the long words the free space is negative, and they start
  // at 0 instead of left of the box.
  const int32_t word = width_of("word"), width = 3000;
  struct {
    const char* align;
    const char* text;
    int32_t x;  // of the first run
  } cases[] = {
      {"left", "word", 0},
      {"right", "word", width - word},
      {"center", "word", (width - word) / 2},
      // Lines wider than the box are not moved.
      {"right", "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww", 0},
      {"center", "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.align) + " " + c.text);
    compose_body(std::string("<HTML><BODY><DIV STYLE=\"text-align: ") + c.align + "\">" + c.text + "</DIV>", width);
    const std::vector<text_runs_test_run> all = runs();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].record.a_x, c.x);
  }
}

TEST_F(TextRuns, JustifiedLinesEndAtTheRightEdge) {
  // The extra 200 twips leave a gap that spreading the words has to close; without any gap the
  // test could pass by chance.
  const int32_t width = width_of("one two three four") + 200;
  compose_body("<HTML><BODY><DIV STYLE=\"text-align: justify\">one two three four five six seven eight nine ten "
               "eleven twelve</DIV>",
               width);
  int32_t right_edge = -1;
  for (const box_state_s& box : thread())
    if (box.element == code("DIV")) right_edge = box.content.x + box.content.width;
  // The box starts at 0 and fills the root, so the ends of the lines can be compared with the
  // width directly.
  EXPECT_EQ(right_edge, width);
  const std::vector<text_runs_test_run> all = runs();
  std::map<int32_t, int32_t> right_of_line;
  for (const text_runs_test_run& run : all)
    right_of_line[run.record.a_y] = std::max(right_of_line[run.record.a_y], run.record.a_x + run.record.width);
  // Three lines at least, so that two or more justified ones stand before the last.
  ASSERT_GE(right_of_line.size(), 3u);
  int32_t last_y = right_of_line.rbegin()->first;
  for (const auto& [y, right] : right_of_line) {
    SCOPED_TRACE(y);
    if (y == last_y) {
      EXPECT_LT(right, width);  // the last line is not justified
    } else {
      EXPECT_EQ(right, width);
    }
  }
  expect_consistent();
}

TEST_F(TextRuns, TextTransformMeasuresTheTransformedText) {
  struct {
    const char* transform;
    const char* shown;
  } cases[] = {
      {"capitalize", "Hello World"},
      {"uppercase", "HELLO WORLD"},
      {"lowercase", "hello world"},
      {"none", "hELLO wORLD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.transform);
    // The expected width is that of the text as shown, measured in the same font without a
    // transform. capitalize also has to lower the other letters: hELLO is measured as Hello.
    const int32_t expected = width_of(c.shown);
    compose_body(std::string("<HTML><BODY><DIV STYLE=\"text-transform: ") + c.transform + "\">hELLO wORLD</DIV>");
    const std::vector<text_runs_test_run> all = runs();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].record.width, expected);
  }
}

TEST_F(TextRuns, PreformattedTabsAndLineEnds) {
  // The widths are measured inside a PRE, since its font differs from that of an ordinary block.
  const int32_t space = width_of(" ", "<PRE>x</PRE>"), b = width_of("b", "<PRE>x</PRE>");
  const int32_t four = width_of("aaaa", "<PRE>x</PRE>");
  // A TAB stops at eight spaces from the run's start; b follows it.
  compose_body("<HTML><BODY><PRE>a\tb</PRE>");
  std::vector<text_runs_test_run> all = runs();
  ASSERT_EQ(all.size(), 1u);
  // The letter a takes the first of eight places and the tab fills the rest, so b starts at 8
  // spaces. After ten letters the next stop is at 16.
  EXPECT_EQ(all[0].record.width, 8 * space + b);
  // Past the first stop, the next.
  compose_body("<HTML><BODY><PRE>abcdefghij\tb</PRE>");
  all = runs();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].record.width, 16 * space + b) << "ten letters of a monospace face pass the first stop";
  // A line end gives two lines; preformatted lines never wrap.
  compose_body("<HTML><BODY><PRE>a\nb</PRE>");
  EXPECT_EQ(lines(), (std::vector<std::string>{"a", "b"}));
  // The root is only as wide as four letters, yet the nineteen characters must stay on one line.
  compose_body("<HTML><BODY><PRE>aaaa bbbb cccc dddd</PRE>", four);
  EXPECT_EQ(lines(), (std::vector<std::string>{"aaaa bbbb cccc dddd"}));
  expect_consistent();
}

TEST_F(TextRuns, AWideBoxKeepsItsLineWidth) {
  // 5000 pixels are 75,000 twips, beyond 16 bits.
  std::string words;
  for (int i = 0; i < 300; ++i) words += "word ";
  compose_body("<HTML><BODY><DIV>" + words + "</DIV>", 75000);
  for (const box_state_s& box : thread()) {
    if (box.element == code("DIV")) {
      // A width cut to 16 bits would be 75,000 - 65,536 = 9,464 twips.
      EXPECT_EQ(box.line_available, 75000);
    }
  }
  const std::vector<std::string> composed = lines();
  ASSERT_FALSE(composed.empty());
  // The body holds 300 words of five characters with their space, so 500 characters are a hundred
  // words on the first line.
  EXPECT_GE(composed[0].size(), 5u * 100u) << "the first line holds far more than 65,536 - 75,000 twips of words";
  expect_consistent();
}

TEST_F(TextRuns, LinesStackInTheBox) {
  const int32_t width = width_of("aaa");
  compose_body("<HTML><BODY><DIV>aaa bbb ccc</DIV><DIV>after</DIV>", width);
  const std::vector<box_state_s> boxes = thread();
  std::vector<const box_state_s*> divs;
  // The pointers refer to elements of boxes, which stays unchanged until the end of the test.
  for (const box_state_s& box : boxes)
    if (box.element == code("DIV")) divs.push_back(&box);
  ASSERT_EQ(divs.size(), 2u);
  const std::vector<ro_box_s> first = text_runs_of(runs(), divs[0]->ox);
  ASSERT_EQ(first.size(), 3u);
  int32_t height = 0;
  for (const ro_box_s& run : first) {
    // Each run starts where the heights of those before it add up to, so the lines leave neither
    // gaps nor overlaps. The box is then exactly as high as their sum, and the second block
    // follows at once.
    EXPECT_EQ(run.a_y, divs[0]->content.y + height);
    height += run.height;
  }
  EXPECT_EQ(divs[0]->content.height, height);
  EXPECT_EQ(divs[1]->border.y, divs[0]->border.y + height);
}

TEST_F(TextRuns, Utf8SequencesAreSpecialCharactersOfTheirOwn) {
  // The bytes C3 A9 are U+00E9 and E2 82 AC are U+20AC. The last C3 is followed by "(", which
  // cannot continue a sequence, so that byte stands alone as 0xC3 and the bracket remains ordinary
  // text. Ordinary runs have character code 0.
  compose_body("<HTML><HEAD><META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=utf-8\"></HEAD><BODY>"
               "<DIV>caf\xC3\xA9 \xE2\x82\xAC\xC3(</DIV>");
  ASSERT_EQ(object->doc.charset, DOC_CHARSET_UTF8);
  const std::vector<text_runs_test_run> all = runs();
  std::vector<int32_t> codes;
  for (const text_runs_test_run& run : all) codes.push_back(run.record.char_code);
  // "caf", é, €, the broken sequence's first byte, "(".
  EXPECT_EQ(codes, (std::vector<int32_t>{0, 0xE9, 0x20AC, 0xC3, 0}));
  ASSERT_EQ(all.size(), 5u);
  EXPECT_EQ(all[1].text, "\xC3\xA9");
  EXPECT_EQ(all[2].text, "\xE2\x82\xAC");
  EXPECT_TRUE(all[2].record.flags & RUN_SPECIAL);
  // The euro sign is measured in the font's page of U+2000 to U+20FF.
  int32_t page = -1;
  ASSERT_EQ(object->font_load_widths(object->style_entry(all[2].record.style).font, 0x2000, &page), 0);
  // 0x20AC lies in the page starting at 0x2000, and its low byte 0xAC is the index there.
  EXPECT_EQ(all[2].record.width, object->font_width_entry(page).widths[0xAC]);
  EXPECT_GT(all[2].record.width, 0);
  expect_consistent();
}

TEST_F(TextRuns, LongLinesStayBoundedAndConsistent) {
  // A line of 200,000 bytes of words, and the same as preformatted text.
  std::string words;
  while (words.size() < 200000) words += "abcdefg ";
  // Eight bytes a word make 25,000 words on one source line, which the narrow box has to break
  // into a great many runs.
  compose_body("<HTML><BODY><DIV>" + words + "</DIV>", 3000);
  const std::vector<text_runs_test_run> wrapped = runs();
  EXPECT_GT(wrapped.size(), 1000u);
  // A fatal check stops at the first run that is too wide, instead of reporting thousands of them.
  for (const text_runs_test_run& run : wrapped) ASSERT_LE(run.record.a_x + run.record.width, 3000);
  expect_consistent();
  compose_body("<HTML><BODY><PRE>" + words + "</PRE>", 3000);
  const std::vector<text_runs_test_run> one = runs();
  // Preformatted text has no place to break, so the same words must come out as one run wider than
  // the box.
  ASSERT_EQ(one.size(), 1u);
  EXPECT_GT(one[0].record.width, 3000);
  expect_consistent();
}

TEST_F(TextRuns, VerticalAlignMovesARunAgainstTheBaseline) {
  struct {
    const char* align;
    int sign;  // of the run's y against the text beside it
  } cases[] = {{"baseline", 0}, {"sub", 1}, {"super", -1}, {"middle", -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.align);
    compose_body(std::string("<HTML><BODY><DIV>x<SPAN STYLE=\"vertical-align: ") + c.align + "\">2</SPAN></DIV>");
    const std::vector<text_runs_test_run> all = runs();
    ASSERT_EQ(all.size(), 2u);
    const int32_t difference = all[1].record.a_y - all[0].record.a_y;
    // Turns the difference into -1, 0 or 1. Positions grow downwards, so sub is positive and super
    // negative, and the exact distance is left to the font.
    EXPECT_EQ((difference > 0) - (difference < 0), c.sign) << difference;
    // The line is as high as the runs reach.
    for (const box_state_s& box : thread()) {
      if (box.element != code("DIV")) continue;
      // The box must start at the higher of the two runs and end at the lower bottom, so a raised
      // or lowered run makes the line higher and does not stick out of it.
      const int32_t top = std::min(all[0].record.a_y, all[1].record.a_y);
      const int32_t bottom = std::max(all[0].record.a_y + all[0].record.height, all[1].record.a_y + all[1].record.height);
      EXPECT_EQ(top, box.content.y);
      EXPECT_EQ(box.content.height, bottom - top);
    }
  }
}

TEST_F(TextRuns, SmallCapsMeasureLowerCaseInTheSmallCapsFont) {
  compose_body("<HTML><BODY><DIV STYLE=\"font-variant: small-caps\">abC</DIV>");
  const std::vector<text_runs_test_run> all = runs();
  ASSERT_EQ(all.size(), 1u);
  font_spec_s spec = object->style_entry(all[0].record.style).font;
  EXPECT_TRUE(spec.style & FONT_STYLE_SMALL_CAPS);
  int32_t small = -1, normal = -1;
  ASSERT_EQ(object->font_load_widths(spec, 0, &small), 0);
  // Clearing the style bit gives the plain font of the same description, in which the capital C is
  // measured. The lower-case a and b are measured as A and B in the small-caps font.
  spec.style = static_cast<int16_t>(spec.style & ~FONT_STYLE_SMALL_CAPS);
  ASSERT_EQ(object->font_load_widths(spec, 0, &normal), 0);
  // Both references are taken after both loads, so that loading one table cannot disturb a
  // reference to the other.
  const font_width_s& caps = object->font_width_entry(small);
  const font_width_s& plain = object->font_width_entry(normal);
  EXPECT_EQ(all[0].record.width, caps.widths['A'] + caps.widths['B'] + plain.widths['C']);
  EXPECT_LT(caps.widths['A'], plain.widths['A']);
}

TEST_F(TextRuns, BallotBoxesBecomeLettersBelowGlyphSetting10) {
  const std::string html = "<HTML><HEAD><META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=utf-8\"></HEAD>"
                           "<BODY><DIV>\xE2\x98\x92\xE2\x98\x90</DIV>";
  struct {
    int32_t setting;
    bool letters;
  } cases[] = {{9, true}, {10, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    // The setting has to be made through the hook, because compose_body opens the document first
    // and a value set before that would be on the previous object.
    before_compose = [&] { object->glyph_setting = c.setting; };
    compose_body(html);
    const std::vector<text_runs_test_run> all = runs();
    ASSERT_EQ(all.size(), 2u);
    const int32_t table = object->style_entry(all[0].record.style).fw_x;
    const font_width_s& widths = object->font_width_entry(table);
    EXPECT_EQ((all[0].record.flags & RUN_BALLOT_LETTER) != 0, c.letters);
    if (c.letters) {
      // Below setting 10 the crossed box U+2612 is measured as an x plus 20 twips and the empty
      // box U+2610 as an o plus 10. The stored character code stays that of the box either way.
      EXPECT_EQ(all[0].record.width, widths.widths['x'] + 20);
      EXPECT_EQ(all[1].record.width, widths.widths['o'] + 10);
    }
    EXPECT_EQ(all[0].record.char_code, 0x2612);
  }
  // The hook refers to the loop's variables, which are gone by now, so it must not run again.
  before_compose = nullptr;
}

TEST_F(TextRuns, ABoxKeepsItsWidestWordAndLine) {
  // widest is the longest unbroken word and max_width the widest line. With room for two words the
  // line "aaa bbbbb" sets max_width; at the width of "aaa" every word has its own line and bbbbb,
  // though too wide, sets both. The empty B element does not split a word.
  const int32_t aaa = width_of("aaa"), bbbbb = width_of("bbbbb"), two = width_of("aaa bbbbb");
  struct {
    const char* text;
    int32_t width;
    int32_t widest, max_width;
  } cases[] = {
      {"aaa bbbbb", 9000, bbbbb, two},
      {"aaa bbbbb aaa", two + 10, bbbbb, two},
      {"aaa bbbbb aaa", aaa, bbbbb, bbbbb},
      // Text glued across elements is one word.
      {"aaa<B></B>bbbbb", 9000, width_of("aaabbbbb"), width_of("aaabbbbb")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    compose_body(std::string("<HTML><BODY><DIV>") + c.text + "</DIV>", c.width);
    for (const box_state_s& box : thread()) {
      if (box.element != code("DIV")) continue;
      EXPECT_EQ(box.widest, c.widest);
      EXPECT_EQ(box.max_width, c.max_width);
    }
  }
}

// Replaces the image cache with a lookup that gives every name index 7 and the same size, and
// records the names asked for. No picture file is needed.
class TextRunsImages : public TextRuns {
 protected:
  void SetUp() override {
    TextRuns::SetUp();
  }
  // Images are 200 by 100 pixels.
  void compose_images(const std::string& body, int32_t width = 9000) {
    // The lookup is kept in a member and given to the layout object once the document is open,
    // since opening comes later, in compose_body_keeping_lookup. looked_up goes on growing through
    // all composes of a test.
    pending_lookup = [this](const char* url, image_lookup_s* out) {
      looked_up.push_back(url);
      *out = image_lookup_s{7, 200, 100};
      return 0;
    };
    compose_body_keeping_lookup("<HTML><BODY>" + body, width);
  }
  void compose_body_keeping_lookup(const std::string& html, int32_t width) {
    ASSERT_EQ(open(html), 0);
    object->image_lookup = pending_lookup;
    object->compose_width = width;
    ASSERT_EQ(object->read_document_head(), 0);
    compose_rest(width);
  }
  // A shorter form of the loop in TextRuns, without scripts, line breaks or inline boxes.
  void compose_rest(int32_t width) {
    object->root_box.content.width = width;
    ASSERT_EQ(object->start_box_stack(), 0);
    object->box_stack[0].content.width = width;
    ASSERT_EQ(object->line_start(false, &object->box_stack[0]), 0);
    sgml_access* a = object->access.get();
    while (a->parse.next_item(a->get_item_buffer(), a->get_item_buffer_size()) == 0) {
      if (a->parse.item_type == SPI_TYPE_TEXT || a->parse.item_type == SPI_TYPE_SPACE) {
        if (a->parse.item_type == SPI_TYPE_TEXT) {
          ASSERT_FALSE(IsSevere(object->ensure_anonymous_block()));
        }
        ASSERT_EQ(object->compose_text(), 0);
        continue;
      }
      if (a->parse.item_type != SPI_TYPE_TAG) continue;
      const uint32_t token = a->element.data.element;
      const uint32_t start = TEXT_RUNS_TEST_START | (token & 0xFFFFu);
      const bool is_end = (token & 0xF0000000u) == TEXT_RUNS_TEST_END;
      if (start == code("BODY") || start == code("HTML")) continue;
      if (!is_end) element_props();
      if (start == code("IMG")) {
        ASSERT_FALSE(IsSevere(object->ensure_anonymous_block()));
        ASSERT_EQ(object->compose_image(), 0);
      } else if (!is_end) {
        // Every element other than IMG is opened as a block here, SPAN included, whatever its
        // display type.
        ASSERT_FALSE(IsSevere(object->block_open()));
      } else {
        ASSERT_FALSE(IsSevere(object->block_close(start, 0)));
      }
    }
    ASSERT_EQ(object->block_close_eof(), 0);
  }
  std::vector<ro_display_s> images() {
    std::vector<ro_display_s> out;
    // Goes through all stored objects by number and not along the boxes' run lists, so a floated
    // picture is found wherever it is attached.
    for (int32_t ox = 1; ox <= object->object_count(); ++ox) {
      ro_header_s header{};
      // The header is read first because the full record may be taken as a picture only once its
      // kind is known.
      if (object->get_object_header(ox, &header) < 0 || (header.type & RO_KIND_MASK) != RO_IMAGE) continue;
      ro_display_s record{};
      record.size = RO_BOX_SIZE;
      if (object->get_object(ox, &record) == 0) out.push_back(record);
    }
    return out;
  }
  std::function<int(const char*, image_lookup_s*)> pending_lookup;
  std::vector<std::string> looked_up;
};

TEST_F(TextRunsImages, ImageSizes) {
  struct {
    const char* attributes;
    int32_t width, height;  // twips
    uint32_t flags;
  } cases[] = {
      {"", 3000, 1500, 0},
      // Only a width: the height follows at 14.814 twips a pixel, in whole pixels.
      {" WIDTH=300", 4500, 151 * 15, 0x20},
      {" WIDTH=\"150px\"", 2250, 75 * 15, 0x20},
      // Only a height: the image's own pixel width stays.
      {" HEIGHT=50", 3000, 750, 0x80},
      {" WIDTH=40 HEIGHT=30", 600, 450, 0xA0},
      {" STYLE=\"width: auto\" HEIGHT=50", 3000, 750, 0x80},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.attributes);
    compose_images(std::string("<DIV><IMG SRC=\"pic.png\"") + c.attributes + "></DIV>");
    const std::vector<ro_display_s> found = images();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].width, c.width);
    // Without attributes, 200 by 100 pixels at 15 twips give 3000 by 1500. With WIDTH=300 the
    // width is 4500 and half of it 2250; divided by 14.814 that is 151.9, cut to 151 pixels or
    // 2265 twips.
    EXPECT_EQ(found[0].height, c.height);
    // Bit 0x20 stands for a given width and 0x80 for a given height, so 0xA0 means both. A width
    // of auto in the style counts as none given.
    EXPECT_EQ(found[0].flags & 0xA0u, c.flags);
    int32_t index = -1;
    // The index is copied out of the record's raw bytes, which need not be aligned for an int32_t.
    std::memcpy(&index, found[0].object_data, sizeof index);
    EXPECT_EQ(index, 7);
    expect_consistent();
  }
  ASSERT_FALSE(looked_up.empty());
  EXPECT_NE(looked_up.back().find("pic.png"), std::string::npos);
}

TEST_F(TextRunsImages, AnImageWithoutSourceShowsItsError) {
  compose_images("<DIV><IMG ALT=\"a cat\"></DIV>");
  const std::vector<ro_display_s> found = images();
  ASSERT_EQ(found.size(), 1u);
  int32_t index = 0, text = -1;
  std::memcpy(&index, found[0].object_data, sizeof index);
  // The second four bytes index image_texts, where the error to show and the ALT text are kept
  // apart. With no source the image index is -1 and the lookup is not called at all.
  std::memcpy(&text, found[0].object_data + 4, sizeof text);
  EXPECT_EQ(index, -1);
  ASSERT_GE(text, 0);
  ASSERT_LT(text, static_cast<int32_t>(object->image_texts.size()));
  EXPECT_EQ(object->image_texts[static_cast<size_t>(text)].display, "[ERROR - No SRC Given]");
  EXPECT_EQ(object->image_texts[static_cast<size_t>(text)].alt, "a cat");
  EXPECT_EQ(found[0].display_flags & 0x700, 0x100);
  EXPECT_TRUE(looked_up.empty());
}

TEST_F(TextRunsImages, AlignAttribute) {
  struct {
    const char* align;
    uint32_t placement;
    bool message;
  } cases[] = {
      {"top", 0x40000000u, false},
      {"middle", 0x80000000u, false},
      {"BOTTOM", 0xC0000000u, false},
      {"sideways", 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.align);
    compose_images(std::string("<DIV>x<IMG SRC=a.png ALIGN=") + c.align + ">y</DIV>");
    const std::vector<ro_display_s> found = images();
    ASSERT_EQ(found.size(), 1u);
    // The placement is held in the top two bits as 1, 2 or 3, and 0 means none. The case of the
    // value does not matter.
    EXPECT_EQ(found[0].flags & 0xC0000000u, c.placement);
    bool reported = false;
    // The invalid value is the last case, so its message cannot be counted against one of the
    // others.
    for (const std::string& m : messages) reported = reported || m.find("Invalid ALIGN value") != std::string::npos;
    EXPECT_EQ(reported, c.message);
  }
}

TEST_F(TextRunsImages, AnImageInTheLineSitsOnTheBaseline) {
  compose_images("<DIV>x<IMG SRC=a.png>y</DIV>");
  const std::vector<text_runs_test_run> all = runs();
  ASSERT_EQ(all.size(), 3u);
  const ro_box_s& x = all[0].record;
  const ro_box_s& image = all[1].record;
  const ro_box_s& y = all[2].record;
  EXPECT_EQ(image.type & RO_KIND_MASK, RO_IMAGE);
  EXPECT_EQ(image.a_x, x.a_x + x.width);
  EXPECT_EQ(y.a_x, image.a_x + image.width);
  // The image's bottom meets the text's baseline.
  const int32_t ascent = object->font_width_entry(object->style_entry(x.style).fw_x).ascent;
  // The picture stands on the baseline and so rises above the text. If the ascent were 200 twips,
  // one 1500 high would start 1300 above the top of the letters.
  EXPECT_EQ(image.a_y + image.height, x.a_y + ascent);
  EXPECT_EQ(image.a_y, all[0].record.a_y - (image.height - ascent));
}

TEST_F(TextRunsImages, FloatsNarrowTheLinesBesideThem) {
  std::string words;
  for (int i = 0; i < 60; ++i) words += "word ";
  struct {
    const char* align;
  } cases[] = {{"left"}, {"right"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.align);
    compose_images(std::string("<DIV><IMG SRC=a.png WIDTH=100 HEIGHT=50 ALIGN=") + c.align + ">" + words + "</DIV>", 6000);
    const std::vector<ro_display_s> found = images();
    ASSERT_EQ(found.size(), 1u);
    const ro_display_s& image = found[0];
    // The 100 pixels are 1500 twips, and the default margins make the float 1590 wide. Aligned
    // right in 6000 it starts at 4410.
    EXPECT_EQ(image.width, 1500 + 2 * 45);  // 3 pixels on each side
    const bool left = std::string(c.align) == "left";
    EXPECT_EQ(image.a_x, left ? 0 : 6000 - image.width);
    int beside = 0, below = 0;
    for (const text_runs_test_run& run : runs()) {
      if ((run.record.type & RO_KIND_MASK) != RO_TEXT_RUN || run.text.empty()) continue;
      const int32_t right = run.record.a_x + run.record.width;
      // A line counts as beside the float when its top lies above the float's bottom, even if it
      // reaches further down.
      const bool overlaps = run.record.a_y < image.a_y + image.height;
      if (overlaps) {
        ++beside;
        if (left) {
          EXPECT_GE(run.record.a_x, image.a_x + image.width);
        } else {
          EXPECT_LE(right, image.a_x);
        }
      } else {
        ++below;
        EXPECT_LE(right, 6000);
      }
    }
    // Both counts must be above zero, otherwise the checks in the loop could have passed without
    // being applied.
    EXPECT_GT(beside, 0);
    EXPECT_GT(below, 0);
    // Lines below the float use the whole width again.
    int32_t widest_below = 0;
    // Lines starting at least 300 twips below the float are taken, which stays clear of the one at
    // its edge. At least one of them must reach past 4410, the width that was left beside the
    // float.
    for (const text_runs_test_run& run : runs())
      if (run.record.a_y >= image.a_y + image.height + 300) widest_below = std::max(widest_below, run.record.a_x + run.record.width);
    EXPECT_GT(widest_below, 6000 - image.width);
    expect_consistent();
  }
}

TEST_F(TextRunsImages, AwkwardPlacesStillComposeAConsistentThread) {
  // Pictures in the root, without source, far too wide, on both sides at once, in too narrow a
  // box, after tabs, and with negative, huge or non-numeric attributes. No sizes are expected of
  // them, only that every box is closed and the thread is consistent.
  const std::string cases[] = {
      "<IMG SRC=a.png ALIGN=left>text in the root",
      "<IMG ALIGN=right>",
      "<DIV><SPAN><IMG SRC=a.png ALIGN=left WIDTH=9999999>x</SPAN></DIV>",
      "<DIV>one<IMG SRC=a.png ALIGN=left>two<IMG SRC=a.png ALIGN=right>three four five six</DIV>",
      "<DIV STYLE=\"width: 10px\"><IMG SRC=a.png ALIGN=left WIDTH=50><IMG SRC=a.png ALIGN=left WIDTH=50>words</DIV>",
      "<PRE>\t\t<IMG SRC=a.png>\n\n</PRE>",
      "<DIV><IMG SRC=a.png WIDTH=\"-5\" HEIGHT=\"abc\" HSPACE=-3 VSPACE=99999999 BORDER=border></DIV>",
  };
  for (const std::string& body : cases) {
    SCOPED_TRACE(body);
    compose_images(body, 3000);
    EXPECT_EQ(object->box_depth, 0);
    expect_consistent();
  }
}

// Tests the reading of script text by itself, without starting a box stack or composing anything.
class TextRunsScript : public TextRuns {
 protected:
  // The text collected from the SCRIPT starting the body.
  int collect(const std::string& script, std::string* text) {
    EXPECT_EQ(open("<HTML><BODY>" + script), 0);
    sgml_access* a = object->access.get();
    // Stops right after the SCRIPT start tag, because read_script_element goes on from the
    // parser's position.
    while (a->parse.next_item(a->get_item_buffer(), a->get_item_buffer_size()) == 0)
      if (a->parse.item_type == SPI_TYPE_TAG && (a->element.data.element & 0xF0000000u) == TEXT_RUNS_TEST_START &&
          (TEXT_RUNS_TEST_START | (a->element.data.element & 0xFFFFu)) == code("SCRIPT"))
        break;
    xStringPool pool;
    const int result = object->read_script_element(&pool);
    *text = pool.is_data_available() ? pool.get_string_pointer(0) : "";
    return result;
  }
};

TEST_F(TextRunsScript, TheCommentWrapperIsLeftOut) {
  // Line ends in the source come back as carriage returns. Blanks outside the comment wrapper are
  // dropped, as are extra dashes in its marks, while the text between the marks keeps its own
  // blanks. A "<!--" that does not open the script is part of the code and stays.
  struct {
    const char* script;
    const char* text;
    int result;
  } cases[] = {
      {"<SCRIPT><!--\nvar a = 1;\n--></SCRIPT>", "\rvar a = 1;\r", 0},
      {"<SCRIPT>  <!---- var a = 1; ---->  </SCRIPT>", " var a = 1; ", 0},
      {"<SCRIPT>if (a < b) c();</SCRIPT>", "if (a < b) c();", 0},
      {"<SCRIPT>var a = '<!--';</SCRIPT>", "var a = '<!--';", 0},
      {"<SCRIPT>var a = 1;", "var a = 1;", static_cast<int>(0x81000000u)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    std::string text;
    // A script without an end tag returns 0x81000000, but the text collected up to there is still
    // handed over, so both are checked.
    EXPECT_EQ(collect(c.script, &text), c.result);
    EXPECT_EQ(text, c.text);
  }
}

}  // namespace
