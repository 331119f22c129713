// Text runs: with them on, the tokenizer hands the words of a line and the
// blanks between them as one text item. Walked against the same text read
// word by word, a run must be exactly the items it stands for, joined.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/test_files.h"
#include "FrameWork/Support/documents/mapped_data.h"

namespace {

struct run_item_s {
  int type;
  std::string text;
  uint32_t result;
  int sx, sy, ex, ey;
};

class TokenizerTextRuns : public ::testing::Test {
 protected:
  void SetUp() override {
    d.release_tables();
    ASSERT_EQ(d.class_init(), 0);
    ASSERT_EQ(d.default_html(4, nullptr), 0);
    ASSERT_EQ(e.set_dtd(&d), 0);
    p.set_sgml_element_class(&e);
  }
  std::vector<run_item_s> walk(const std::string& text, bool runs, int size, int range_end_x, int range_end_y) {
    EXPECT_EQ(p.set_string(text.c_str()), 0);
    if (range_end_y >= 0) EXPECT_EQ(p.set_data_range(0, 0, range_end_x, range_end_y), 0);
    return read_items(runs, size);
  }
  std::vector<run_item_s> walk(mapped_data* document, bool runs) {
    EXPECT_EQ(p.set_mapped_data(document), 0);
    EXPECT_EQ(p.set_data_range(0, 0, -1, -1), 0);
    return read_items(runs, 4096);
  }
  std::vector<run_item_s> read_items(bool runs, int size) {
    std::vector<run_item_s> items;
    p.set_text_runs(runs ? 1 : 0);
    std::vector<char> buffer(static_cast<size_t>(size) + 32, '~');
    for (int guard = 0; guard < 1000000; ++guard) {
      const int rc = p.next_item(buffer.data(), size);
      EXPECT_EQ(std::string(buffer.data() + size, 32), std::string(32, '~'));
      if (rc != 0) break;
      items.push_back({p.item_type, std::string(buffer.data(), static_cast<size_t>(p.item_length)), p.item_result,
                       p.item_start_x, p.item_start_y, p.item_end_x, p.item_end_y});
    }
    p.set_text_runs(0);
    return items;
  }
  dtd d;
  sgml_element e;
  sgml_parse p;
};

bool is_run_blank(char c) { return c == ' ' || c == '\t'; }

// The words and blanks a run item is made of, in order.
std::vector<std::string> run_parts(const std::string& run) {
  std::vector<std::string> parts;
  for (size_t at = 0; at < run.size();) {
    const bool blank = is_run_blank(run[at]);
    size_t end = at;
    while (end < run.size() && is_run_blank(run[end]) == blank) ++end;
    parts.push_back(run.substr(at, end - at));
    at = end;
  }
  return parts;
}

// Each item read with runs on is the next item read without, or a run of
// them: its words and blanks one by one, from the first one's start to the
// last one's end, with the last one's result.
void expect_runs_stand_for(const std::vector<run_item_s>& off, const std::vector<run_item_s>& on) {
  size_t next = 0;
  for (const run_item_s& item : on) {
    const std::vector<std::string> parts =
        item.type == SPI_TYPE_TEXT ? run_parts(item.text) : std::vector<std::string>{item.text};
    ASSERT_LE(next + parts.size(), off.size()) << item.text.substr(0, 40);
    const run_item_s& first = off[next];
    const run_item_s& last = off[next + parts.size() - 1];
    for (size_t k = 0; k < parts.size(); ++k) {
      const run_item_s& one = off[next + k];
      EXPECT_EQ(one.text, parts[k]) << item.text.substr(0, 40);
      EXPECT_EQ(one.type, parts.size() > 1 && is_run_blank(parts[k][0]) ? SPI_TYPE_SPACE : item.type)
          << item.text.substr(0, 40);
      EXPECT_EQ(one.sy, first.sy) << "a run lies in one line: " << item.text.substr(0, 40);
    }
    EXPECT_EQ(item.sx, first.sx) << item.text.substr(0, 40);
    EXPECT_EQ(item.sy, first.sy) << item.text.substr(0, 40);
    EXPECT_EQ(item.ex, last.ex) << item.text.substr(0, 40);
    EXPECT_EQ(item.ey, last.ey) << item.text.substr(0, 40);
    EXPECT_EQ(item.result, last.result) << item.text.substr(0, 40);
    next += parts.size();
  }
  EXPECT_EQ(next, off.size());
}

struct run_case_s {
  const char* name;
  std::string text;
  // The item texts with runs on, "|" after each.
  const char* expected;  // null: not listed
  int size = 4096;
  int range_end_x = -1, range_end_y = -1;
};

TEST_F(TokenizerTextRuns, ARunIsTheItemsItStandsFor) {
  const run_case_s cases[] = {
      {"words of a line", "one two  three\tfour<br>", "one two  three\tfour|<br>|"},
      {"a run stops at markup and references", "a b<b>c d</b> e&amp;f g<br>", "a b|<b>|c d|</b>| |e|&amp;|f g|<br>|"},
      {"the blanks before markup end the run", "a b  <i>x</i> y\t&amp;", "a b  |<i>|x|</i>| |y\t|&amp;|"},
      {"a line end ends a run and its word", "a b\r\nc d \r\n e<br>", "a b|\r|c d| \r |e|<br>|"},
      {"the last line's last word is read to the end", "alpha beta", "alpha| |beta|"},
      {"a form feed or backspace is no blank of a run", "a\fb c d\bx y<br>", "a|\f|b c d|\b|x y|<br>|"},
      {"a form feed after a run's word", "a b\fc d<br>", "a b|\f|c d|<br>|"},
      {"a vertical tab is a word character", "a\vb c<br>", "a\vb c|<br>|"},
      {"leading blanks", "  a b<br>", "  |a b|<br>|"},
      {"a word that does not fit waits for its own item", "ab cd ef gh<br>", "ab cd| |ef gh|<br>|", 8},
      {"a tiny buffer", "ab cd", "a|b| |c|d|", 3},
      {"the range end cuts the line", "one two three four", "one two| |thr|", 4096, 11, 0},
      {"the range end after a blank", "one two three", "one| |", 4096, 4, 0},
      {"a run after an entity", "&lt;a b c<br>", "&lt;|a b c|<br>|"},
  };
  for (const run_case_s& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<run_item_s> off = walk(c.text, false, c.size, c.range_end_x, c.range_end_y);
    const std::vector<run_item_s> on = walk(c.text, true, c.size, c.range_end_x, c.range_end_y);
    std::string texts;
    for (const run_item_s& item : on) texts += item.text + "|";
    if (c.expected) EXPECT_EQ(texts, c.expected);
    expect_runs_stand_for(off, on);
  }
}

// A line longer than the document stores is held in parts, and a word at
// a part's end goes on in the next part: a run ends before it.
TEST_F(TokenizerTextRuns, AStoredLineGoesOnInTheNext) {
  char name[] = "/tmp/text_runs_XXXXXX";
  ASSERT_NE(mkdtemp(name), nullptr);
  const std::filesystem::path file = std::filesystem::path(name) / "long.htm";
  std::string text;
  // Stored lines break at a blank where there is one; a word longer than
  // a stored line is cut.
  for (int i = 0; i < 400; ++i) text += "abcdef ";
  for (int i = 0; i < 3; ++i) text += "ab cd " + std::string(1200, 'w') + " ef gh ";
  text += "<br>\r\nnext line words<br>";
  test_files::write_file(file, text);
  for (int max_line : {1000, 1001, 1003, 1005}) {
    SCOPED_TRACE(max_line);
    mapped_data document;
    md_map_control_s request{};
    std::snprintf(request.file_name, sizeof request.file_name, "%s", file.c_str());
    request.max_line_length = max_line;
    request.map_flags = MD_MAP_READ_ONLY | MD_MAP_KEEP_TABS;
    ASSERT_EQ(document.map_file(&request), 0);
    ASSERT_GT(document.get_total_lines(), 2);
    const std::vector<run_item_s> off = walk(&document, false);
    const std::vector<run_item_s> on = walk(&document, true);
    EXPECT_LT(on.size(), off.size() / 10) << "runs are read";
    expect_runs_stand_for(off, on);
  }
  std::filesystem::remove_all(name);
}

TEST_F(TokenizerTextRuns, TheScopeTurnsThemOnAndBack) {
  EXPECT_EQ(p.get_parser_flags() & SPF_TEXT_RUNS, 0u);
  {
    sgml_parse_text_runs runs(&p);
    EXPECT_NE(p.get_parser_flags() & SPF_TEXT_RUNS, 0u);
    { sgml_parse_text_runs inner(&p); }
    EXPECT_NE(p.get_parser_flags() & SPF_TEXT_RUNS, 0u) << "an inner scope leaves them on";
  }
  EXPECT_EQ(p.get_parser_flags() & SPF_TEXT_RUNS, 0u);
  // Space mode reads blanks as text already: runs change nothing there.
  char space[64] = "";
  int space_length = 0;
  ASSERT_EQ(p.set_space_mode(2, space, &space_length), 0);
  const std::vector<run_item_s> off = walk("a b <i>c</i>", false, 4096, -1, -1);
  const std::vector<run_item_s> on = walk("a b <i>c</i>", true, 4096, -1, -1);
  ASSERT_EQ(off.size(), on.size());
  for (size_t i = 0; i < off.size(); ++i) EXPECT_EQ(off[i].text, on[i].text);
  ASSERT_EQ(p.set_space_mode(0), 0);
}

}  // namespace
