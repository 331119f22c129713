// The tokenizer reading a document's lines in place a run at a time: the
// items are those a copying parser reads, across the seams of the runs, over
// lines of every kind (written, wide, empty, form feeds, a stored line split
// from a long one), and a write between two reads is seen at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/test_files.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/documents/mapped_data_detail.h"

namespace {

struct held_item_s {
  int type;
  std::string text;
  uint32_t result;
  int sx, sy, ex, ey;
  bool operator==(const held_item_s&) const = default;
};

std::vector<held_item_s> held_items(mapped_data* doc, bool in_place, int from_y = 0) {
  sgml_element e;
  sgml_parse parse;
  parse.set_sgml_element_class(&e);
  EXPECT_EQ(parse.set_mapped_data(doc), 0);
  EXPECT_EQ(parse.set_read_in_place(in_place ? 1 : 0), 0);
  EXPECT_EQ(parse.set_data_range(0, from_y, -1, -1), 0);
  std::vector<held_item_s> out;
  std::vector<char> buffer(1 << 21);
  for (int guard = 0; guard < 100000; ++guard) {
    const int rc = parse.next_item(buffer.data(), static_cast<int>(buffer.size()));
    if (rc != 0) {
      EXPECT_EQ(rc, ERROR_EOD);
      break;
    }
    out.push_back({parse.item_type, std::string(buffer.data(), static_cast<size_t>(parse.item_length)),
                   parse.item_result, parse.item_start_x, parse.item_start_y, parse.item_end_x, parse.item_end_y});
  }
  return out;
}

// A page of about 1,300 lines: tags and text, CRLF and LF ends, empty
// lines, form feeds and a tag and a comment that go over line ends, placed
// about the seams of runs of 16 to 256 lines.
std::string held_page() {
  std::string text = "<html><body>\n";
  for (int i = 1; i < 1300; ++i) {
    const char* end = i % 3 == 0 ? "\r\n" : "\n";
    if (i % 97 == 0 || i == 255 || i == 256) {
      text += "\f";
    } else if (i % 61 == 0 || i == 511) {
      // an empty line
    } else if (i % 16 == 15 || i == 127) {
      text += "<a href=\"x" + std::to_string(i) + "\"";  // the tag ends on the next line
    } else if (i % 16 == 0) {
      text += " title=t>link &amp; text</a><!-- a comment";
    } else if (i % 16 == 1) {
      text += "still the comment --> after";
    } else {
      text += "<p class=c" + std::to_string(i % 7) + ">line " + std::to_string(i) + " &lt;text&gt;</p>";
    }
    text += end;
  }
  text += "</body></html>";
  return text;
}

// Lines rewritten (kept apart from the loaded text), one made wide and one
// inserted, so that runs meet every place a line can lie.
void edit_held_page(mapped_data* doc) {
  for (int y : {3, 15, 16, 17, 200, 255, 257, 700, 1023}) {
    const std::string line = "<b id=w" + std::to_string(y) + ">written " + std::to_string(y) + "</b>";
    ASSERT_EQ(doc->write_line(y, line.c_str(), nullptr), 0);
  }
  ASSERT_EQ(doc->write_line(300, u"<i>wide \u00e9t\u00e9</i>", nullptr), 0);
  ASSERT_EQ(doc->insert_line(600, "<em>inserted</em>"), 0);
}

class HeldLines : public ::testing::TestWithParam<int> {};

// The text given as a string (0), a file read into memory (1), a file read
// through its file image (2) or through windows of it (3); from 4 on each
// of them with edits.
TEST_P(HeldLines, ReadInPlaceGivesTheCopiedItems) {
  const int kind = GetParam();
  const int source = kind % 4;
  mapped_data doc;
  const std::filesystem::path file = std::filesystem::temp_directory_path() / ("held_lines_" + std::to_string(kind) + ".html");
  if (source == 0) {
    uint64_t flags = MD_MAP_KEEP_TABS;
    ASSERT_EQ(doc.map_string(held_page().c_str(), &flags, nullptr), 0);
  } else {
    test_files::write_file(file, held_page());
    md_detail::force_no_memory_image(source == 1 ? 0 : 1);
    md_detail::force_file_image_from(source == 2 ? 1 : uint64_t(1) << 40);
    const int mapped = doc.map_file(file.string().c_str(), MD_MAP_KEEP_TABS | (source == 2 ? MD_MAP_READ_ONLY : 0));
    md_detail::force_no_memory_image(-1);
    md_detail::force_file_image_from(0);
    ASSERT_GE(mapped, 0);
  }
  if (source == 2) ASSERT_TRUE(doc.reads_file_image());
  if (kind >= 4) edit_held_page(&doc);
  const std::vector<held_item_s> copied = held_items(&doc, false);
  ASSERT_GT(copied.size(), 2000u);
  for (int from : {0, 15, 255, 1299}) {
    const std::vector<held_item_s> copied_from = from == 0 ? copied : held_items(&doc, false, from);
    const std::vector<held_item_s> in_place = held_items(&doc, true, from);
    ASSERT_EQ(in_place.size(), copied_from.size()) << from;
    for (size_t i = 0; i < copied_from.size(); ++i) ASSERT_EQ(in_place[i], copied_from[i]) << "from " << from << " item " << i;
  }
  doc.close();
  std::filesystem::remove(file);
}

INSTANTIATE_TEST_SUITE_P(Places, HeldLines, ::testing::Range(0, 8));

// A long line the document stored in two goes on without a line end; read
// in place as when copied.
TEST(HeldLinesSplit, ALongLineStoredInTwoReadsAsOne) {
  std::string text = "<p>before</p>\n<div>";
  while (text.size() < static_cast<size_t>(MD_MAX_LINE_LENGTH) + 5000) text += "word <b>bold</b> ";
  text += "</div>\n<p>after</p>";
  mapped_data doc;
  uint64_t flags = MD_MAP_KEEP_TABS;
  ASSERT_EQ(doc.map_string(text.c_str(), &flags, nullptr), 0);
  ASSERT_GT(doc.get_total_lines(), 3);
  ASSERT_EQ(doc.is_overflow_flag_set(1), 1);
  const std::vector<held_item_s> copied = held_items(&doc, false), in_place = held_items(&doc, true);
  ASSERT_EQ(in_place.size(), copied.size());
  for (size_t i = 0; i < copied.size(); ++i) ASSERT_EQ(in_place[i], copied[i]) << i;
}

// A line written, inserted or deleted after the run holding it was read is
// read as it now is, though the reader did not set its position again.
TEST(HeldLinesWrites, AWriteBetweenReadsIsSeen) {
  struct write_case {
    const char* name;
    void (*write)(mapped_data*);
    const char* expected;  // the text and the line end read at line 5
  };
  const write_case cases[] = {
      {"written", [](mapped_data* d) { ASSERT_EQ(d->write_line(5, "<p>changed five</p>", nullptr), 0); },
       "changed five\r"},
      {"inserted", [](mapped_data* d) { ASSERT_EQ(d->insert_line(5, "<p>new five</p>"), 0); }, "new five\r"},
      {"deleted", [](mapped_data* d) { ASSERT_EQ(d->delete_line(5), 0); }, "line 6\r"},
      {"wide", [](mapped_data* d) { ASSERT_EQ(d->write_line(5, u"<p>\u00e9five</p>", nullptr), 0); }, nullptr},
  };
  for (const write_case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text;
    for (int i = 0; i < 40; ++i) text += "<p>line " + std::to_string(i) + "</p>\n";
    mapped_data doc;
    uint64_t flags = MD_MAP_KEEP_TABS;
    ASSERT_EQ(doc.map_string(text.c_str(), &flags, nullptr), 0);
    sgml_element e;
    sgml_parse parse;
    parse.set_sgml_element_class(&e);
    ASSERT_EQ(parse.set_mapped_data(&doc), 0);
    ASSERT_EQ(parse.set_read_in_place(1), 0);
    ASSERT_EQ(parse.set_data_range(0, 0, -1, -1), 0);
    char buffer[256];
    // Up to line 3's text: the run read holds the lines after it.
    while (parse.item_start_y < 3 || parse.item_type != SPI_TYPE_TEXT) ASSERT_EQ(parse.next_item(buffer, sizeof buffer), 0);
    c.write(&doc);
    // The words and spaces read at line 5 (between its tags).
    std::string at_five;
    while (parse.next_item(buffer, sizeof buffer) == 0 && parse.item_start_y <= 5)
      if (parse.item_start_y == 5 && parse.item_type != SPI_TYPE_TAG)
        at_five.append(buffer, static_cast<size_t>(parse.item_length));
    if (c.expected != nullptr) {
      EXPECT_EQ(at_five, c.expected);
    } else {
      char16_t wide[64];
      int length = 0;
      ASSERT_EQ(doc.read_line(5, wide, &length), 0);
      EXPECT_FALSE(at_five.empty());
      EXPECT_NE(at_five, "line 5");
    }
  }
}

// The run the document gives: where it ends, the flags beside the texts,
// and what makes it stale.
TEST(HeldLinesRuns, RunsEndWhereLinesAreNotHeldSo) {
  mapped_data doc;
  uint64_t flags = MD_MAP_KEEP_TABS;
  ASSERT_EQ(doc.map_string("a\nbb\n\nccc\ndddd\neeeee", &flags, nullptr), 0);
  ASSERT_EQ(doc.write_line(1, "written", nullptr), 0);
  ASSERT_EQ(doc.write_line(4, u"w\u00e9de", nullptr), 0);
  const char* texts[8];
  int lengths[8];
  uint16_t line_flags[8];
  mapped_data::held_lines_s held;
  // From line 0: the loaded, written and empty lines, up to the wide one.
  ASSERT_EQ(doc.read_lines_held(0, 8, texts, lengths, line_flags, &held), 4);
  EXPECT_EQ(std::string(texts[0], lengths[0]), "a");
  EXPECT_EQ(std::string(texts[1], lengths[1]), "written");
  EXPECT_EQ(lengths[2], 0);
  EXPECT_EQ(std::string(texts[3], lengths[3]), "ccc");
  EXPECT_TRUE(line_flags[1] & MD_LINE_CHANGED);
  EXPECT_TRUE(doc.lines_still_held(held));
  // Count bounds the run; the wide line itself is not held so.
  EXPECT_EQ(doc.read_lines_held(0, 2, texts, lengths, line_flags, &held), 2);
  EXPECT_EQ(doc.read_lines_held(4, 8, texts, lengths, line_flags, &held), 0);
  EXPECT_EQ(doc.read_lines_held(5, 8, texts, lengths, line_flags, &held), 1);
  EXPECT_EQ(std::string(texts[0], lengths[0]), "eeeee");
  // The line count reads as an empty line; past it and bad arguments are refused.
  EXPECT_EQ(doc.read_lines_held(doc.get_total_lines(), 8, texts, lengths, line_flags, &held), 1);
  EXPECT_EQ(lengths[0], 0);
  EXPECT_LT(doc.read_lines_held(doc.get_total_lines() + 1, 8, texts, lengths, line_flags, &held), 0);
  EXPECT_LT(doc.read_lines_held(-1, 8, texts, lengths, line_flags, &held), 0);
  EXPECT_EQ(doc.read_lines_held(0, 0, texts, lengths, line_flags, &held), ERROR_PARAMETER);
  EXPECT_EQ(doc.read_lines_held(0, 8, texts, lengths, nullptr, &held), ERROR_PARAMETER);
  // A write, and a new text, make a run stale.
  ASSERT_EQ(doc.read_lines_held(0, 8, texts, lengths, line_flags, &held), 4);
  ASSERT_EQ(doc.write_line(3, "x", nullptr), 0);
  EXPECT_FALSE(doc.lines_still_held(held));
  ASSERT_EQ(doc.read_lines_held(0, 8, texts, lengths, line_flags, &held), 4);
  ASSERT_EQ(doc.map_string("other", &flags, nullptr), 0);
  EXPECT_FALSE(doc.lines_still_held(held));
}

}  // namespace
