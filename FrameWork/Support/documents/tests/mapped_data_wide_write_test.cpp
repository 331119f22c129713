// Writing 8-bit text into a line that holds characters above 255: the wide
// characters stay as they were, the new text goes in place, and undo and
// redo give back both states.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/Support/documents/mapped_data.h"

namespace {

// A document of two lines: "a中b文c" (wide) and "next" (8-bit).
void load_wide_document(mapped_data* md) {
  // The undo flag must be given when the document is made, because the cases call undo and redo on
  // it. The helper returns void since gtest's ASSERT macros cannot be used in a function that
  // returns a value.
  ASSERT_EQ(md->map_new(MD_MAP_UNDO, 0, 0), 0);
  ASSERT_GE(md->insert_line(0, u"a\u4E2Db\u6587c"), 0);
  // Both lines go in at the front, so whatever lines the new document already had end up behind
  // them and are deleted from the end until two remain.
  ASSERT_GE(md->insert_line(1, "next"), 0);
  while (md->get_total_lines() > 2) md->delete_line(md->get_total_lines() - 1);
}

// Cuts the text by the length read_line reports and not at a terminator, so stray characters
// behind the text cannot hide in a comparison. A failed read is an EXPECT because the function
// must still return a string.
std::u16string wide_line(mapped_data* md, int line) {
  std::vector<char16_t> text(MD_MAX_LINE_LENGTH + 8);
  int length = 0;
  EXPECT_EQ(md->read_line(line, text.data(), &length), 0);
  return std::u16string(text.data(), static_cast<size_t>(length));
}

// Reads the 8-bit line through the wide overload too, so that one comparison covers both kinds of
// line.
std::vector<std::u16string> wide_lines(mapped_data* md) {
  std::vector<std::u16string> out;
  for (int y = 0; y < md->get_total_lines(); ++y) out.push_back(wide_line(md, y));
  return out;
}

TEST(WideLineWrite, EightBitTextKeepsTheWideCharactersAndUndoesBothWays) {
  // The end column is exclusive and equal ends mean a plain insertion. In "a中b文c" the columns are
  // 0 to 4, so 2 to 3 replaces just the "b" and 5 is the line's end.
  struct write_case {
    const char* name;
    int start_column, start_line, end_column, end_line;
    const char* text;
    std::vector<std::u16string> after;
  };
  const std::vector<write_case> cases = {
      {"at the start", 0, 0, 0, 0, "xy", {u"xya\u4E2Db\u6587c", u"next"}},
      {"before a wide character", 1, 0, 1, 0, "xy", {u"axy\u4E2Db\u6587c", u"next"}},
      {"between wide characters", 3, 0, 3, 0, "xy", {u"a\u4E2Dbxy\u6587c", u"next"}},
      {"after a wide character", 2, 0, 2, 0, "xy", {u"a\u4E2Dxyb\u6587c", u"next"}},
      {"at the end", 5, 0, 5, 0, "xy", {u"a\u4E2Db\u6587cxy", u"next"}},
      {"over a plain character", 2, 0, 3, 0, "Q", {u"a\u4E2DQ\u6587c", u"next"}},
      {"over a span holding a wide character", 0, 0, 2, 0, "Q", {u"Qb\u6587c", u"next"}},
      {"over both wide characters", 1, 0, 4, 0, "", {u"ac", u"next"}},
      {"with a break", 2, 0, 2, 0, "x\ry", {u"a\u4E2Dx", u"yb\u6587c", u"next"}},
      {"joining the next line", 5, 0, 0, 1, "-", {u"a\u4E2Db\u6587c-next"}},
      {"Windows-1252 bytes", 0, 0, 0, 0, "\x80\xE9", {u"\u20AC\u00E9a\u4E2Db\u6587c", u"next"}},
      {"from the 8-bit line into the wide one", 0, 1, 0, 1, "z", {u"a\u4E2Db\u6587c", u"znext"}},
  };
  for (const write_case& c : cases) {
    SCOPED_TRACE(c.name);
    mapped_data md;
    load_wide_document(&md);
    const std::vector<std::u16string> before = wide_lines(&md);
    // Zeroed first, so the fields not set here, such as attributes, are null.
    md_segment_s segment{};
    segment.region = {c.start_column, c.start_line, c.end_column, c.end_line};
    segment.text = const_cast<char*>(c.text);
    ASSERT_EQ(md.write_segment(&segment), 0);
    EXPECT_EQ(wide_lines(&md), c.after);
    ASSERT_EQ(md.undo(1, nullptr), 0);
    EXPECT_EQ(wide_lines(&md), before);
    int column = 0, line = 0;
    ASSERT_EQ(md.redo(1, &column, &line), 0);
    EXPECT_EQ(wide_lines(&md), c.after);
  }
}

// Attributes of the kept characters stay with them; the new text takes its
// own.
TEST(WideLineWrite, AttributesStayWithTheirCharacters) {
  mapped_data md;
  ASSERT_EQ(md.map_new(MD_MAP_UNDO, 0, 0), 0);
  // The first three values belong to the three characters; the write at column 1 then has to put
  // its 9 between the 5 and the 6.
  const uint32_t given[] = {5, 6, 7, 0};
  ASSERT_GE(md.insert_line(0, u"a\u4E2Db", given), 0);
  while (md.get_total_lines() > 1) md.delete_line(md.get_total_lines() - 1);
  md_segment_s segment{};
  segment.region = {1, 0, 1, 0};
  segment.text = const_cast<char*>("x");
  uint32_t new_attributes[] = {9};
  segment.attributes = new_attributes;
  ASSERT_EQ(md.write_segment(&segment), 0);
  char16_t text[16] = {};
  uint32_t attributes[16] = {};
  int length = 0;
  ASSERT_EQ(md.read_line(0, text, attributes, &length), 0);
  EXPECT_EQ(std::u16string(text, static_cast<size_t>(length)), u"ax\u4E2Db");
  EXPECT_EQ(std::vector<uint32_t>(attributes, attributes + length), (std::vector<uint32_t>{5, 9, 6, 7}));
}

// The text view writes in realized columns, with tabs expanded: the column
// after the write comes back realized too.
TEST(WideLineWrite, RealizedColumnsWriteKeepsTheWideCharacters) {
  mapped_data md;
  ASSERT_EQ(md.map_new(MD_MAP_UNDO | MD_MAP_KEEP_TABS, 0, 0), 0);
  // With tabs of 4 the tab fills realized columns 0 to 3, the wide character is at 4 and "b" at 5.
  // Writing at 5 therefore means stored column 2.
  md.tab_size = 4;
  ASSERT_GE(md.insert_line(0, u"\t\u4E2Db"), 0);
  while (md.get_total_lines() > 1) md.delete_line(md.get_total_lines() - 1);
  md_segment_s segment{};
  segment.region = {5, 0, 5, 0};
  segment.text = const_cast<char*>("xy");
  ASSERT_EQ(md.write_segment_realized_position(&segment), 0);
  EXPECT_EQ(wide_line(&md, 0), u"\t\u4E2Dxyb");
  // Two characters written at realized column 5 end at 7; the stored column would be 4.
  EXPECT_EQ(segment.end_column_after, 7);
  EXPECT_EQ(segment.end_line_after, 0);
}

}  // namespace
