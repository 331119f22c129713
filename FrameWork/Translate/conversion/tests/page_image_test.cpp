// page_image: runs on the grid with their overlap and margin messages,
// object placement (cell width, line pitch, double and hidden rules), line
// alignment, page numbers, the summary, and the text and record outputs read
// back.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/test_files.h"
#include "FrameWork/Support/core/tests/test_support.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/output_stream.h"
#include "FrameWork/Translate/conversion/page_image.h"
#include "Platform/module_path.h"

namespace {

// A small page with layer 0 current.
struct pi_page {
  // The grid dimensions must be in place before initialize() runs, and set_buffer_pointers(0) then
  // makes layer 0 current. The checks are EXPECT because an ASSERT returns from the function and
  // does not compile in a constructor, so a failed setup is reported but the test goes on.
  explicit pi_page(int lines = 12, int width = 40) {
    image.page_lines = lines;
    image.page_width = width;
    EXPECT_EQ(image.initialize(), 0);
    EXPECT_EQ(image.set_buffer_pointers(0), 0);
  }
  // Rows lie page_width cells apart and a zero cell ends the text, so a line that fills its whole
  // row is also read correctly. Anything behind the first zero cell is not seen.
  std::u16string line(int l) const {
    std::u16string out;
    const char16_t* row = image.text + size_t(l) * image.page_width;
    for (int c = 0; c < image.page_width && row[c]; ++c) out += row[c];
    return out;
  }
  // The attribute word for the same position that line() reads in text. It is either a plain
  // attribute or, once something has been reported at that cell, a reference into the message
  // list.
  uint32_t& cell(int l, int c) { return image.attributes[size_t(l) * image.page_width + c]; }
  // layer_section() takes writable pointers, so the run is copied first. The words get one entry
  // more than the run has characters, matching its terminator.
  int write(const std::u16string& run, int l, int c, uint32_t word = PI_PLAIN) {
    std::u16string copy = run;
    std::vector<uint32_t> words(run.size() + 1, word);
    return image.layer_section(copy.data(), words.data(), l, c);
  }
  page_image image;
};

// The texts of the messages chained from a word (a cell or a message link).
std::vector<std::string> pi_messages_at(xObject& list, uint32_t word) {
  // The word is passed by value, so following the chain leaves the caller's cell untouched. The
  // walk ends at the first word without the reference bit, which for a cell is the attribute that
  // lies beneath its messages. The guard stops after 100 steps, so a chain that loops back cannot
  // hang the test.
  std::vector<std::string> texts;
  for (int guard = 0; (word & PI_MESSAGE_REFERENCE) && guard < 100; ++guard) {
    pi_message_s head{};
    std::vector<char> body(2048, 0);
    if (list.get_object(word, &head, body.data()) < 0) break;
    texts.emplace_back(body.data());
    if (list.get_object_link(word, &word) < 0) break;
  }
  return texts;
}

// Each UTF-16 unit is cut to one char, so this only suits comparisons where the expected text fits
// in a byte.
std::string pi_narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

TEST(PageImage, RunsOnTheGrid) {
  // The last two columns are never written; the rest is reported once.
  {
    pi_page page(4, 20);
    // Of 20 columns the last that takes text is 17, so only "a" lands. The other six characters
    // are quoted in one message, which hangs on cell 18, the first one refused.
    ASSERT_EQ(page.write(u"abc def", 1, 17), 0);
    EXPECT_EQ(pi_narrow(page.line(1)), std::string(17, ' ') + "a");
    const auto texts = pi_messages_at(page.image.message_list(), page.cell(1, 18));
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], "Write passed page margin \"bc def\"");
    EXPECT_EQ(page.image.errors, 1u);
    EXPECT_EQ(page.image.line_count[0], 1);
  }
  // "ab" over "xy": one message quoting "xy" at the cell that held "x".
  {
    pi_page page;
    page.write(u"xy", 2, 5);
    // The second run carries a different word, 0x20, so that the check below can tell the new
    // attribute from the old one.
    page.write(u"ab", 2, 5, 0x20);
    EXPECT_EQ(pi_narrow(page.line(2)), "     ab");
    const auto texts = pi_messages_at(page.image.message_list(), page.cell(2, 5));
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], "Overwrite text \"xy\"");
    EXPECT_EQ(page.image.errors, 1u);
    // The overwritten cell keeps the new attribute beneath the message.
    uint32_t below = 0;
    // The cell now holds a message reference, so the attribute has to be fetched through the link
    // of that message.
    page.image.message_list().get_object_link(page.cell(2, 5), &below);
    EXPECT_EQ(below, 0x20u);
  }
  // A space over text changes nothing; a space fills an empty cell.
  {
    pi_page page;
    page.write(u"xyz", 0, 0);
    // The space falls on "y" at column 1 and leaves it alone; "q" falls on "z" at column 2 and
    // replaces it.
    page.write(u" q", 0, 1);
    EXPECT_EQ(pi_narrow(page.line(0)), "xyq");
    // Columns 3 and 4 were still empty, so the two spaces are stored and the line grows from three
    // to five characters.
    page.write(u"  ", 0, 3);
    EXPECT_EQ(pi_narrow(page.line(0)), "xyq  ");
    // Only "z" under "q" was overwritten.
    EXPECT_EQ(page.image.errors, 1u);
  }
  // A no-break space over text becomes a space and is reported.
  {
    pi_page page;
    page.write(u"x", 0, 3);
    page.write(u"\u00A0", 0, 3);
    // The "x" survives, as it does under an ordinary space, but here the collision is counted as a
    // warning.
    EXPECT_EQ(pi_narrow(page.line(0)), "   x");
    EXPECT_EQ(page.image.warnings, 1u);
  }
  // Bad lines and columns are internal errors.
  {
    pi_page page(4, 20);
    // The counter has to exist before the bad writes, since it is expected to see one box for each
    // of the three. It is read before set_buffer_pointers(9), so that call has no part in the
    // count.
    box_counter boxes;
    EXPECT_EQ(page.write(u"a", 4, 0), ERROR_CONDITION);
    EXPECT_EQ(page.write(u"a", 0, 20), ERROR_CONDITION);
    EXPECT_EQ(page.write(u"a", 0, -1), ERROR_CONDITION);
    EXPECT_EQ(boxes.count(), 3u);
    EXPECT_EQ(page.image.set_buffer_pointers(9), ERROR_PARAMETER | 1);
  }
}

TEST(PageImage, OverlapQuotesAreCut) {
  // The page is 400 wide so that 300 characters stay clear of the margin and the overlap is the
  // only thing reported. The whole run gives one message, whose quote keeps 25 characters and then
  // adds three dots.
  pi_page page(4, 400);
  const std::u16string old_text(300, u'o');
  const std::u16string new_text(300, u'n');
  page.write(old_text, 0, 0);
  page.write(new_text, 0, 0);
  const auto texts = pi_messages_at(page.image.message_list(), page.cell(0, 0));
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0], "Overwrite text \"" + std::string(25, 'o') + "...\"");
}

// Text and rule objects placed on a page of 80 columns.
struct pi_placement_case {
  const char* label;
  std::vector<pi_object_s> objects;  // text in `reserved` unused: texts below
  std::vector<std::u16string> texts;
  int columns;
  std::vector<std::string> lines;
};

// A null text adds the object as a rule, and its flags are then not passed on.
void pi_add(page_image& image, const pi_object_s& object, const std::u16string* text) {
  if (text) {
    image.add_text_object(object.x, object.y, object.height, object.width, text->c_str(), nullptr,
                          int(object.flags));
  } else {
    image.add_rule_object(object.x, object.y, object.height, object.width, &object.rule);
  }
}

// The object is value-initialized, so each rule field other than the colour is zero.
pi_object_s pi_rule(int32_t x, int32_t y, int32_t length, uint32_t colour = 0) {
  pi_object_s object{};
  object.x = x;
  object.y = y;
  object.height = 10;
  object.width = length;
  object.rule.colour = colour;
  return object;
}

TEST(PageImage, PlacingObjects) {
  struct rule_case {
    const char* label;
    std::vector<pi_object_s> rules;
    int columns;
    std::vector<std::string> lines;
  } cases[] = {
      // No text: the cell width is 10080 / 80 = 126 and the pitch 240.
      {"cell width of a page without text", {pi_rule(0, 0, 1260)}, 80, {std::string(10, '-')}},
      // Fewer than 80 columns count as 132: 10080 / 132 = 76.
      {"narrow page counts 132 columns", {pi_rule(0, 0, 1260)}, 40, {std::string(16, '-')}},
      {"two rules close together", {pi_rule(0, 0, 1260), pi_rule(0, 100, 1260)}, 80, {std::string(10, '=')}},
      {"two rules a line apart", {pi_rule(0, 0, 1260), pi_rule(0, 240, 1260)}, 80,
       {std::string(10, '-'), std::string(10, '-')}},
      {"a grey rule is never drawn", {pi_rule(0, 0, 1260, 0xC0C0C0), pi_rule(0, 480, 630)}, 80,
       {"", std::string(5, '-')}},
  };
  // Lengths are divided by the cell width and rounded down: 1260 / 126 gives 10 dashes, 1260 / 76
  // gives 16 and 630 / 126 gives 5. Rules 100 apart lie within one pitch of 240 and merge into a
  // line of "=", while rules 240 apart get a line each.
  for (const auto& c : cases) {
    // The grid is wider than either column count passed to place_objects(), so the page margin
    // does not interfere with the results.
    pi_page page(20, 200);
    page.image.reset_objects();
    for (const auto& rule : c.rules) pi_add(page.image, rule, nullptr);
    ASSERT_EQ(page.image.place_objects(c.columns, 0), 0) << c.label;
    // This is an ASSERT so that a wrong count stops the test before lines are compared that were
    // not placed.
    ASSERT_EQ(page.image.line_count[0], int(c.lines.size())) << c.label;
    for (size_t l = 0; l < c.lines.size(); ++l) EXPECT_EQ(pi_narrow(page.line(int(l))), c.lines[l]) << c.label;
  }

  // Text sets the margin and the pitch; right-aligned text ends at its edge,
  // flow text starts after what is on the line.
  pi_page page(20, 200);
  page.image.reset_objects();
  const std::u16string left = u"Name", right = u"12.50", flow = u"more", trailing = u"word   ";
  // "Name" and "more" share x = 0 and y = 0. Only the flow flag moves the second one behind the
  // first, which gives "Namemore".
  page.image.add_text_object(0, 0, 240, 480, left.c_str(), nullptr, PI_PLACE_EXACT);
  page.image.add_text_object(2400, 0, 240, 480, right.c_str(), nullptr, PI_PLACE_RIGHT);
  page.image.add_text_object(0, 0, 240, 480, flow.c_str(), nullptr, PI_PLACE_FLOW);
  page.image.add_text_object(0, 480, 240, 480 + 60, trailing.c_str(), nullptr, PI_PLACE_EXACT);
  // Trailing spaces are already gone when add_text_object() returns, before any placing: the flag
  // is set and the width has shrunk from 540 to 480.
  EXPECT_EQ(page.image.object_list().back().flags & PI_TRAILING_TRIMMED, uint32_t(PI_TRAILING_TRIMMED));
  EXPECT_EQ(page.image.object_list().back().width, 480);
  ASSERT_EQ(page.image.place_objects(80, 0), 0);
  // R = 2880, u = 36: "12.50" ends at column 2880 / 36 = 80.
  EXPECT_EQ(pi_narrow(page.line(0)), "Namemore" + std::string(67, ' ') + "12.50");
  EXPECT_EQ(pi_narrow(page.line(2)), "word");

  // The attribute words of an object stored after a text of odd length reach
  // their cells.
  pi_page worded(20, 200);
  worded.image.reset_objects();
  const std::u16string first = u"ab", second = u"cd";
  // Three words serve two characters and the terminator.
  const std::vector<uint32_t> plain(3, PI_PLAIN), bold(3, PI_PLAIN | 0x20);
  // With its terminator "ab" takes 6 bytes, which is not a multiple of 4, so words packed directly
  // behind such a text would be misaligned.
  worded.image.add_text_object(0, 0, 240, 480, first.c_str(), plain.data(), PI_PLACE_EXACT);
  worded.image.add_text_object(720, 0, 240, 480, second.c_str(), bold.data(), PI_PLACE_EXACT);
  // The words are read in place as uint32_t: each object's start on a whole word.
  for (const pi_object_s& object : worded.image.object_list())
    EXPECT_EQ(object.text.attribute_offset % int32_t(alignof(uint32_t)), 0);
  ASSERT_EQ(worded.image.place_objects(80, 0), 0);
  ASSERT_EQ(pi_narrow(worded.line(0)).substr(0, 2), "ab");
  // The column is searched for rather than fixed, so the check concerns the attribute words and
  // not the exact spacing.
  const size_t at = pi_narrow(worded.line(0)).find("cd");
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(worded.cell(0, int(at)), PI_PLAIN | 0x20);
  EXPECT_EQ(worded.cell(0, int(at) + 1), PI_PLAIN | 0x20);

  // A first row lower than the grid is deep starts the grid there instead
  // of being dropped.
  pi_page deep(12, 200);
  deep.image.reset_objects();
  const std::u16string low = u"low";
  deep.image.add_text_object(0, 240 * 50, 240, 480, low.c_str(), nullptr, PI_PLACE_EXACT);
  ASSERT_EQ(deep.image.place_objects(80, 0), 0);
  EXPECT_EQ(pi_narrow(deep.line(0)), "low");
}

TEST(PageImage, AligningText) {
  struct align_case {
    const char* label;
    std::string before;
    // The modes used here are 1 left, 2 right, 3 justify, 4 centre and 5 decimal. The end column
    // is exclusive: "ab" set right against 6 fills columns 4 and 5, and centred in 8 it gets (8 -
    // 2) / 2 = 3 spaces in front.
    int start, end, mode;
    // Zero leaves decimal mode to align on the point. "12.5" with end 10 gets 8 spaces so that the
    // point is on column 10, and "1,234" without a point stops at column 9, just before it. In the
    // financial amount "$" stays at the start and only the bracketed number moves.
    char16_t alignment;
    std::string after;
  } cases[] = {
      {"justify one gap", "a b", 0, 6, 3, 0, "a    b"},
      {"justify: the lightest gap takes a column first", "aaaa b c", 0, 9, 3, 0, "aaaa b  c"},
      {"justify: columns cycle through the gaps", "aaaa b c", 0, 10, 3, 0, "aaaa  b  c"},
      {"justify: a sentence end weighs double", "a. bcd ef", 0, 10, 3, 0, "a. bcd  ef"},
      {"left compacts runs of spaces", "  a   b  ", 0, 20, 1, 0, "a b"},
      {"right ends at the end column less one", "ab", 0, 6, 2, 0, "    ab"},
      {"centre", "ab", 0, 8, 4, 0, "   ab"},
      {"decimal point on the end column", "12.5", 0, 10, 5, 0, "        12.5"},
      {"digits without a point", "1,234", 0, 10, 5, 0, "     1,234"},
      {"financial amount", "$ (1,234.50)", 0, 16, 5, 0, "$         (1,234.50)"},
      {"character tab without the character ends at the edge", "abc", 0, 10, 5, u':', "       abc"},
      {"only spaces after the start: cut", "ab    ", 2, 10, 1, 0, "ab"},
  };
  for (const auto& c : cases) {
    pi_page page(4, 40);
    // The buffer is much longer than the text and filled with zeros, because align_text() works in
    // place and most cases make the line longer.
    std::vector<char16_t> line(40, 0);
    std::vector<uint32_t> words(40, 0);
    for (size_t n = 0; n < c.before.size(); ++n) {
      line[n] = char16_t(c.before[n]);
      words[n] = PI_PLAIN;
    }
    page.image.align_text(line.data(), words.data(), c.start, c.end, c.mode, c.alignment);
    std::string after;
    for (char16_t ch : line) {
      if (!ch) break;
      after += char(ch);
    }
    EXPECT_EQ(after, c.after) << c.label;
  }
  pi_page page(4, 40);
  std::vector<char16_t> line(40, u'x');
  std::vector<uint32_t> words(40, 0);
  // Start and end are the same column, so there is no room to align in, and the call answers with
  // a soft error.
  EXPECT_EQ(page.image.align_text(line.data(), words.data(), 5, 5, 1, 0), ERROR_SOFT);
}

TEST(PageImage, PageNumbers) {
  struct number_case {
    // The placeholder character selects both the counter and the style. 0xF312 shows page 28 in
    // letters, where 26 is Z and 28 is AB; 0xF305 shows section page 14 as xiv; 0xF308 shows the
    // fixed counter.
    char16_t placeholder;
    int page, section, fixed, format;
    std::string after;
  } cases[] = {
      {0xF312, 28, 1, 1, 0, "p AB q"},  {0xF305, 1, 14, 1, 0, "p xiv q"}, {0xF304, 1, 120, 1, 0, "p -- q"},
      {0xF301, 1, 7, 1, 0, "p - 7 - q"}, {0xF308, 1, 1, 3, 0, "p 3 q"},   {0xF310, 9, 1, 1, 0x8003, "p i q"},
  };
  for (const auto& c : cases) {
    pi_page page(4, 40);
    page.image.page_number = c.page;
    page.image.section_page_number = c.section;
    page.image.fixed_counter = c.fixed;
    page.image.number_format = c.format;
    std::u16string text = u"p ? q";
    text[2] = c.placeholder;
    // One placeholder can turn into several characters, as with "- 7 -", so the line needs spare
    // room behind the text. The zeros also end it, since the copy below brings no terminator.
    std::vector<char16_t> line(40, 0);
    std::vector<uint32_t> words(40, PI_PLAIN);
    std::copy(text.begin(), text.end(), line.begin());
    ASSERT_EQ(page.image.insert_page_numbers(line.data(), words.data()), 0);
    std::string after;
    for (char16_t ch : line) {
      if (!ch) break;
      after += char(ch);
    }
    EXPECT_EQ(after, c.after) << std::hex << int(c.placeholder);
  }
}

TEST(PageImage, SummaryAndMessageChain) {
  // The summary writes 0 as "No" and 1 as "One" with a singular noun, and larger counts as digits.
  struct summary_case {
    int warnings, errors;
    std::string text;
  } cases[] = {{0, 0, "No Warnings, No Errors."}, {1, 3, "One Warning, 3 Errors."}, {2, 1, "2 Warnings, One Error."}};
  for (const auto& c : cases) {
    page_image image;
    ASSERT_EQ(image.initialize(), 0);
    image.add_message(PI_LEVEL_TITLE | PI_LEVEL_INFORMATION, "Title");
    for (int n = 0; n < c.warnings; ++n) image.add_message(PI_LEVEL_WARNING, "w%d", n);
    // Levels alternate between PI_LEVEL_ERROR and 5, and both have to count as errors: three
    // messages must give "3 Errors".
    for (int n = 0; n < c.errors; ++n) image.add_message(n % 2 ? 5 : PI_LEVEL_ERROR, "e%d", n);
    ASSERT_EQ(image.get_summary_text(), 0);
    // get_summary_text() appends its text as a record of its own, so it is the last one in the
    // list. It is fetched by plain index here, without the reference bit.
    const int last = image.message_list().record_count() - 1;
    pi_message_s head{};
    char body[64] = {};
    ASSERT_EQ(image.message_list().get_object(uint32_t(last), &head, body), 0);
    EXPECT_EQ(std::string(body), c.text);
    EXPECT_EQ(head.level, PI_LEVEL_SUMMARY | PI_LEVEL_INFORMATION);
    EXPECT_EQ(head.header_size, 812u);
    EXPECT_EQ(head.kind, XOBJECT_LOG_ENTRY);
    // The chain runs from the title through every plain message, not the summary.
    EXPECT_EQ(pi_messages_at(image.message_list(), image.first_message).size(), size_t(1 + c.warnings + c.errors));
  }
  // The indent goes in front of every message.
  page_image image;
  image.initialize();
  image.indent = 5;
  image.add_message(PI_LEVEL_PROGRESS, "Page %d...", 2);
  EXPECT_EQ(pi_messages_at(image.message_list(), image.first_message)[0], "     Page 2...");
}

std::string pi_file_bytes(const std::string& path) { return test_files::read_file(path); }

// Reads four bytes with the lowest first: 01 02 00 00 gives 0x201, or 513. The caller must make
// sure that at + 3 is still inside the string.
uint32_t pi_u32(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (int b = 3; b >= 0; --b) value = value << 8 | uint8_t(bytes[at + b]);
  return value;
}

struct pi_output_file {
  // The random number keeps runs that share the temporary folder from using the same file.
  pi_output_file()
      : path(platform::temp_folder() + "page_image_" + std::to_string(std::random_device{}()) + ".out") {}
  // Each test declares this object outside the block that holds its stream, so the stream is
  // destroyed before the file is removed. A file that was not created is no error here.
  ~pi_output_file() { std::filesystem::remove(path); }
  std::string path;
};

// Two lines (one with an anchored message), a repeated rule line and a
// form feed, through the text forms and the record form.
int pi_write_sample(page_image& image, oStream& stream) {
  // The image keeps only the address, so the caller's stream has to live as long as lines are
  // being written.
  image.output = &stream;
  image.output_flags = PI_DROP_REPEATED_RULE;
  image.add_message(PI_LEVEL_TITLE | PI_LEVEL_INFORMATION, "Sample");
  std::u16string first = u"caf\u00e9 \u2014 x";
  std::vector<uint32_t> words(first.size() + 1, PI_BOLD);
  image.layer_section(first.data(), words.data(), 0, 0);
  std::u16string rule = u"-----";
  std::vector<uint32_t> none(8, 0);
  image.layer_section(rule.data(), none.data(), 1, 0);
  rule = u"-----";
  image.layer_section(rule.data(), none.data(), 2, 0);
  image.line_count[0] = 3;
  if (const int result = image.write_lines(-1); result < 0) return result;
  const char16_t form_feed[2] = {u'\f', 0};
  const uint32_t plain[2] = {PI_PLAIN, 0};
  // The form feed bypasses the grid and goes out as a line of its own, with a line end behind it.
  if (const int result = image.write_line(form_feed, plain); result < 0) return result;
  return image.get_summary_text();
}

TEST(PageImage, TextOutputs) {
  struct text_case {
    const char* label;
    uint32_t flags;
    std::string expected;
  } cases[] = {
      {"ANSI", 0, std::string("caf\xe9 \x97 x\r\n-----\r\n\f\r\n")},
      {"ASCII", OS_ASCII, std::string("cafe -- x\r\n-----\r\n\f\r\n")},
  };
  for (const auto& c : cases) {
    pi_output_file file;
    {
      page_image image;
      image.page_lines = 10;
      image.page_width = 40;
      ASSERT_EQ(image.initialize(), 0);
      image.set_buffer_pointers(0);
      oStream stream;
      ASSERT_EQ(stream.give_file(file.path.c_str(), 1), 0);
      stream.set_flags(int(c.flags));
      ASSERT_EQ(pi_write_sample(image, stream), 0) << c.label;
      // The text, the first rule and the form feed make three; the dropped rule is not counted.
      EXPECT_EQ(image.lines_written, 3) << c.label;
    }
    // The inner block has ended, so the stream is gone before the file is read back.
    EXPECT_EQ(pi_file_bytes(file.path), c.expected) << c.label;
  }
  // UTF-16 holds the characters themselves.
  pi_output_file file;
  {
    page_image image;
    image.page_lines = 10;
    image.page_width = 40;
    image.initialize();
    image.set_buffer_pointers(0);
    oStream stream;
    ASSERT_EQ(stream.give_file(file.path.c_str(), 1), 0);
    stream.set_flags(int(OS_UNICODE));
    ASSERT_EQ(pi_write_sample(image, stream), 0);
  }
  const std::u16string expected = u"caf\u00e9 \u2014 x\r\n-----\r\n\f\r\n";
  const std::string bytes = pi_file_bytes(file.path);
  // Two bytes per character and nothing more: the file has no byte order mark in front.
  ASSERT_EQ(bytes.size(), expected.size() * 2);
  std::u16string read(expected.size(), 0);
  // A plain copy is enough as long as the file and the machine use the same byte order.
  memcpy(read.data(), bytes.data(), bytes.size());
  EXPECT_EQ(read, expected);
}

// A line whose ASCII translation grows past 1999 characters is cut, and the
// cut text is reported.
TEST(PageImage, TranslatedLinesAreCutAtTheGrid) {
  page_image image;
  image.page_lines = 4;
  image.page_width = 2000;
  ASSERT_EQ(image.initialize(), 0);
  image.set_buffer_pointers(0);
  oStream stream;
  // No file is given to this stream; only its flags matter, since they select the ASCII
  // translation.
  stream.set_flags(int(OS_ASCII));
  image.output = &stream;
  std::vector<char16_t> line(2001, u'x');
  std::vector<uint32_t> words(2001, PI_PLAIN);
  for (int n = 1990; n < 1998; ++n) line[size_t(n)] = u'\u2014';  // two characters each in ASCII
  // The line is 1998 characters long. Its last eight are dashes that double to 16, so the
  // translation needs 1990 + 16 = 2006 and has to be cut to 1999.
  line[1998] = 0;
  ASSERT_EQ(image.word_add_character_error(line.data(), words.data()), 0);
  int length = 0;
  while (line[size_t(length)]) ++length;
  EXPECT_EQ(length, 1999);
  EXPECT_EQ(image.errors, 1u);
  // The message hangs on the last cell that is kept, index 1998.
  const auto texts = pi_messages_at(image.message_list(), words[1998]);
  ASSERT_EQ(texts.size(), 1u);
  // Searching backwards from position 0 can only match at the start, so this tests the prefix and
  // leaves the quoted rest open.
  EXPECT_EQ(texts[0].rfind("Write passed page margin", 0), 0u) << texts[0];
}

// A reader of record output: the header, one record per line, then the
// message list at the offset the header gives.
TEST(PageImage, RecordOutputReadBack) {
  pi_output_file file;
  {
    page_image image;
    image.page_lines = 10;
    image.page_width = 40;
    ASSERT_EQ(image.initialize(), 0);
    image.set_buffer_pointers(0);
    oStream stream;
    ASSERT_EQ(stream.give_file(file.path.c_str(), 1), 0);
    ASSERT_EQ(stream.set_flags(int(OS_QVX_HEADER)), 0);
    ASSERT_EQ(pi_write_sample(image, stream), 0);
  }
  const std::string bytes = pi_file_bytes(file.path);
  // The decoder reads a full header from the buffer, so the size must be checked first.
  ASSERT_GE(bytes.size(), size_t(QVX_HEADER_SIZE));
  md_qvx_header_s header{};
  ostream_header::decode(reinterpret_cast<const uint8_t*>(bytes.data()), &header);
  EXPECT_EQ(header.magic, QVX_HEADER_MAGIC);
  EXPECT_EQ(header.wide_text, 0u);
  // This header field holds the offset of the message list, which is also where the records end.
  const size_t list_at = header.reserved_b;
  ASSERT_LT(list_at, bytes.size());

  struct record_s {
    std::string text;
    std::vector<uint32_t> words;
  };
  std::vector<record_s> records;
  for (size_t at = QVX_HEADER_SIZE; at < list_at;) {
    // A record starts with three 4-byte numbers: text length, word count and size of the extra
    // data. Text, words and data follow in that order. The first record has 8 characters and 8
    // words, so it takes 12 + 8 + 32 = 52 bytes plus its data; a wrong step here would throw off
    // each later record.
    const uint32_t length = pi_u32(bytes, at), count = pi_u32(bytes, at + 4), data = pi_u32(bytes, at + 8);
    record_s record;
    record.text = bytes.substr(at + 12, length);
    for (uint32_t n = 0; n < count; ++n) record.words.push_back(pi_u32(bytes, at + 12 + length + 4 * n));
    at += 12 + length + 4 * count + data;
    records.push_back(record);
  }
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].text, "caf\xe9 \x97 x");
  EXPECT_EQ(records[1].text, "-----");
  EXPECT_EQ(records[2].text, "\f");
  EXPECT_TRUE(records[2].words.empty());  // only plain words: none kept
  // One word per character of the text; the terminator's word is not stored.
  ASSERT_EQ(records[0].words.size(), 8u);
  EXPECT_EQ(records[0].words[0], PI_BOLD);
  EXPECT_TRUE(records[1].words.empty());

  // The message list: the title, and the summary.
  int result = 0;
  HANDLE handle = file::open(file.path.c_str(), 16, &result);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  // read_from_file() starts at the current position, so the handle is first moved to the list.
  ASSERT_EQ(file::set_position(handle, int(list_at), 0), 0);
  xObject list;
  ASSERT_EQ(list.read_from_file(handle), 0);
  file::close(handle);
  ASSERT_EQ(list.record_count(), 2);
  // The top bit marks a message reference and the rest is the record index, here 0 for the title
  // and 1 for the summary. Only the first text of each chain is compared.
  EXPECT_EQ(pi_messages_at(list, 0x80000000u)[0], "Sample");
  EXPECT_EQ(pi_messages_at(list, 0x80000001u)[0], "No Warnings, No Errors.");
}

}  // namespace
