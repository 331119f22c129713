// The nesting context found from the outermost table's start tag equals the
// one a scan from the document's start finds, at every position of
// documents whose tags a quick look could misread.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "FrameWork/SGML/structure/tests/table_map_fixture.h"

namespace {

// Every field the two scans must agree on, the record that ends the list
// too.
std::string describe(const table_context_s* context, int count) {
  // The count goes first, and an error code is negative, so for a failed look-up the loop does not
  // run and only the code is compared. The records are then not read, which matters because
  // callers pass uninitialised arrays.
  std::string out = std::to_string(count) + ":";
  // Runs to count inclusive to take in the closing record, and stops at the array size in case the
  // list fills the array.
  for (int i = 0; i <= count && i < MAP_CONTEXT_RECORDS; ++i) {
    const table_context_s& c = context[i];
    // The braced list needs a single type. The braces around the narrower fields widen them and
    // would refuse to compile if a field became too wide for int.
    for (int v : {int{c.t_no}, c.t_sx, c.t_sy, c.t_ex, c.t_ey, c.g_sx, c.g_sy, c.r_sx, c.r_sy, c.c_sx, c.c_sy,
                  c.lr_sx, c.lr_sy, c.lc_sx, c.lc_sy, int{c.r_no}, int{c.c_no}, int{c.c_pos}, int{c.c_span},
                  int{c.in_text}, static_cast<int>(c.c_token), static_cast<int>(c.g_token)})
      out += " " + std::to_string(v);
    out += " |";
  }
  return out;
}

// The name also becomes part of the test's name, reduced to its letters and digits.
struct context_case {
  const char* name;
  const char* html;
};

// Each document hides or misplaces something that a search for table tags could trip over: tags in
// comments, quoted values, scripts or marked sections, comments that close at once, quotes that
// stay open, end tags with no start, and tags broken over lines. Add a case here when the quick
// pass learns to skip or stop at something new.
const context_case context_cases[] = {
    {"nested", "<p>a</p><table><tr><td>x<table><tr><td>in</td></tr></table>y</td><td>z</td></tr></table>b"},
    {"two tables", "<table><tr><td>1</td></tr></table>\n<p>between</p>\n<table>\n<tr>\n<td>2</td></tr></table>"},
    {"comments closed at once", "y<!-->y<table><tr><td>a</td></tr></table><!--->z<table><tr><td>b</td></tr></table>"},
    {"table words in a comment", "<table><tr><td>a<!-- </table> <table> --></td></tr></table><!--<table>-->c"},
    {"table words in values", "<table title=\"</table>\"><tr><td class='<table>'>a</td></tr></table>"},
    {"an unclosed quoted value", "<p title=\"a<td colspan=2>b<tr><td>c</tr><table><td>x</td></table>y"},
    {"markup in a quoted value", "<table><tr><td title=\"a > b\">c</td><td title='<table>'>d</td></tr></table>"},
    {"text open under a table", "UUUUU\xb9<table><tr><td rowspan=3>a<&td co1lspan=2>b<tr><td>c</tr></tr><table><td>x"},
    {"an end tag without its start", "<div><table><tr><td>a</div>b</td></tr></table></div>"},
    {"a stray table end", "x</table><table><tr><td>a</td></tr></table>"},
    {"a quoted value over lines", "<p title=\"yy\nyy\"><table\n><p title=\"yy\">a<tr><td>b</td></tr></table>"},
    {"an end tag run into a quote", "<table class=\"a\"><tr><td>x</td></tr></table\"\n<p>y</p>"},
    {"a stray cell before a table", "<td><table><p title=\"yy\">a</table><tr>b<table><tr><td>c</td></tr></table>"},
    {"an unclosed table", "<table><tr><td>a<table><tr><td>b</td></tr></table>c"},
    {"script and style", "<script>var s=\"<table>\";</script><table><tr><td>a<style>td{}</style></td></tr></table>"},
    {"a marked section", "<table><tr><td><![CDATA[</table>]]>a</td></tr></table>"},
    {"upper case and spans", "<TABLE BORDER=1><TR><TD COLSPAN=2>a</TD></TR><TR><TD>b<TD>c</TR></TABLE>"},
    {"a tag over lines", "<table\n  width=\"50%\"\n><tr\n><td\n>a</td></tr></table\n>"},
    {"cells without end tags", "<table><tr><td>a<td>b<tr><td>c</table><p>after"},
    {"a lone less-than", "<table><tr><td>a < b <<td>c</td></tr></table>"},
    {"a paragraph started in a table", "<p>a<table><p title=\"t\">b<tr><td>c</td></tr></table>d<p>e<table><tr><td>f"
                                       "<table><p>g</table><p>h</td></tr></table>"},
    {"a paragraph started in a table in a division", "<div>a<table><tr><p>b<td>c</td></tr></table>d</div>"},
    {"a caption and groups",
     "<table><caption>c</caption><thead><tr><th>h</th></tr></thead><tbody><tr><td>b</td></tr></tbody></table>"},
};

class TableMapContext : public TableMapTest, public ::testing::WithParamInterface<context_case> {};

// Both scans use the same map and document, so a difference can only come from the way they
// search.
TEST_P(TableMapContext, EqualsTheScanFromTheDocumentStartAtEveryPosition) {
  const std::string html = GetParam().html;
  uint64_t f = MD_MAP_KEEP_TABS;
  ASSERT_EQ(document.map_string(html.c_str(), &f, nullptr), 0);
  ASSERT_EQ(table.set_mapped_data(&document), 0);
  int y = 0, x = 0;
  // Includes the position just after the last character. A line break is itself a position at the
  // end of its line, and only after comparing there does the loop move to column 0 of the next
  // line.
  for (size_t i = 0; i <= html.size(); ++i) {
    table_context_s quick[MAP_CONTEXT_RECORDS], full[MAP_CONTEXT_RECORDS];
    const int a = table.get_context(x, y, quick);
    const int b = table.get_context_from_start(x, y, full);
    EXPECT_EQ(describe(quick, a), describe(full, b)) << "at column " << x << " of line " << y;
    if (i < html.size() && html[i] == '\n') {
      ++y;
      x = 0;
    } else {
      ++x;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Documents, TableMapContext, ::testing::ValuesIn(context_cases),
                         [](const ::testing::TestParamInfo<context_case>& info) {
                           // GoogleTest accepts only letters, digits and underscores here, so
                           // spaces and hyphens are dropped: a lone less-than becomes
                           // alonelessthan. Two names must still differ after that, because
                           // duplicate test names are refused.
                           std::string name;
                           for (const char* c = info.param.name; *c; ++c)
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           return name;
                         });

// Edits between look-ups, one after another on one document and one map:
// the map starts its quick pass again from points it kept where no change
// lies before them, and its answers must still equal a scan from the
// document's start, forwards and backwards. The long first line holds
// points between tables and inside a long cell.
struct context_edit {
  // Edits are applied in turn to the same document, so find is looked up in the text as the
  // earlier edits left it.
  const char* name;
  const char* find;  // where: the first occurrence of this text
  int cut;           // characters replaced there
  const char* text;
};

// The order matters, since several entries undo or build on earlier ones. The comment opened
// before the first between paragraph is closed by the next entry, which finds the same paragraph
// and inserts just in front of it. The cut of 18 is the length of the three end tags in one entry
// and of the whole script element in another. The break taken out is the inserted one, because it
// comes before the document's own line breaks.
const context_edit context_edits[] = {
    {"a table added before the others", "<p>between", 0, "<table><tr><td>new</td></tr></table>"},
    {"the third table's end removed", "</td></tr></table><p>between</p><table><tr><td>3", 18, ""},
    {"a comment opened early", "<p>between", 0, "<!-- "},
    {"the comment closed further on", "<p>between", 0, " -->"},
    {"a table opened inside a cell", "<td>4", 4, "<td><table><tr><td>"},
    {"the first line broken in two", "<table><tr><td>6", 0, "\n"},
    {"a script before everything", "<p>first", 0, "<script>x</script>"},
    {"the script taken out again", "<script>x</script>", 18, ""},
    {"the break taken out again", "\n", 1, ""},
    {"a stray table end tag first", "<p>first", 0, "</table>"},
    {"the stray end tag taken out", "</table>", 8, ""},
    {"a table start inside a long cell", "xxxxxxxxxx", 0, "<table>"},
};

TEST_F(TableMapTest, ContextAfterEditsEqualsTheScanFromTheStart) {
  std::string html = "<p>first</p>";
  // Table 5 gets 34000 characters and the others 1500 each, so the first line holds 68500
  // characters of cell text and one cell makes up about half of it.
  for (int t = 0; t < 24; ++t)
    html += "<table><tr><td>" + std::to_string(t) + std::string(t == 5 ? 34000 : 1500, 'x') +
            "</td></tr></table><p>between</p>";
  html += "\n<table>\n<tr><td>last</td></tr>\n</table>\n<p>end</p>";
  uint64_t f = MD_MAP_KEEP_TABS;
  ASSERT_EQ(document.map_string(html.c_str(), &f, nullptr), 0);
  ASSERT_EQ(table.set_mapped_data(&document), 0);
  // Turns an offset into a column and line, then compares the two scans there. A failed ASSERT
  // leaves only this lambda, so callers must test HasFatalFailure to stop the test.
  const auto compare_at = [&](const std::string& text, size_t i, const char* edit) {
    const text_position at = [&] {
      int line = 0;
      size_t line_start = 0;
      for (size_t k = 0; k < i; ++k)
        if (text[k] == '\n') {
          ++line;
          line_start = k + 1;
        }
      return text_position{static_cast<int>(i - line_start), line};
    }();
    table_context_s quick[MAP_CONTEXT_RECORDS], full[MAP_CONTEXT_RECORDS];
    const int a = table.get_context(at.x, at.y, quick);
    const int b = table.get_context_from_start(at.x, at.y, full);
    ASSERT_EQ(describe(quick, a), describe(full, b))
        << "after \"" << edit << "\", at column " << at.x << " of line " << at.y;
  };
  for (const context_edit& edit : context_edits) {
    const std::string text = document_text(document);
    const size_t offset = text.find(edit.find);
    // Stops at once if an earlier edit removed the text, since a missing offset would make the
    // region below meaningless.
    ASSERT_NE(offset, std::string::npos) << edit.name;
    // The cut may run over a line break.
    const auto position_of = [&](size_t i) {
      int line = 0;
      size_t line_start = 0;
      for (size_t k = 0; k < i; ++k)
        if (text[k] == '\n') {
          ++line;
          line_start = k + 1;
        }
      return text_position{static_cast<int>(i - line_start), line};
    };
    const text_position at = position_of(offset);
    const text_position end = position_of(offset + static_cast<size_t>(edit.cut));
    // Kept in a named string because the segment holds only a pointer, which must stay valid until
    // write_segment returns.
    const std::string replacement = edit.text;
    md_segment_s segment{};
    // The end is exclusive. With a cut of 0 both ends coincide and the edit is a pure insertion.
    segment.region = {at.x, at.y, end.x, end.y};
    segment.text = const_cast<char*>(replacement.c_str());
    ASSERT_GE(document.write_segment(&segment), 0) << edit.name;
    const std::string now = document_text(document);
    // Forwards over a sample and the positions near the edit, then back.
    std::vector<size_t> positions;
    for (size_t i = 0; i <= now.size(); i += 499) positions.push_back(i);
    // Covers 40 characters before the edit and 60 after it. The test on offset prevents the
    // unsigned subtraction from wrapping near the start of the text.
    for (size_t i = offset > 40 ? offset - 40 : 0; i <= now.size() && i < offset + 60; ++i) positions.push_back(i);
    // Sorting merges the sample with the positions near the edit, so the forward pass never steps
    // back. Positions in both lists are simply compared twice.
    std::sort(positions.begin(), positions.end());
    for (size_t i : positions) {
      compare_at(now, i, edit.name);
      if (HasFatalFailure()) return;
    }
    // Goes backwards through every seventh position, so that look-ups also come before points
    // reached by later ones.
    for (auto i = positions.rbegin(); i != positions.rend(); i += 7) {
      compare_at(now, *i, edit.name);
      if (HasFatalFailure()) return;
      // Leaves before the step of 7 could carry the iterator past rend, which would be undefined.
      if (positions.rend() - i <= 7) break;
    }
  }
}

// Random edits of markup the quick pass must follow or give up on
// (comments, quotes, script, stray end tags, breaks), each followed by
// look-ups at random positions: the answers equal a scan from the start.
// The long text in front makes the pass keep points between tables too.
TEST_F(TableMapTest, ContextAfterRandomEditsEqualsTheScanFromTheStart) {
  // Mostly halves of constructs, so that random joins leave quotes, comments and scripts open or
  // close ones that were never opened.
  static const char* const pieces[] = {"<table>", "</table>", "<tr>", "<td>", "</td>", "x", "<!--", "-->",
                                       "\"", "'", "<p title=\"", "\">", "\n", "<script>", "</script>", "<TABLE >"};
  // The fixed seed and the plain remainder in pick give the same series on each run, because the
  // standard fixes this engine's output but not that of its distributions. An extra draw anywhere
  // changes all that follow.
  std::mt19937 random(138);
  // Gives a value from 0 to limit - 1, and 0 for a limit of 0, which would otherwise divide by
  // zero.
  const auto pick = [&](size_t limit) { return limit == 0 ? size_t{0} : static_cast<size_t>(random() % limit); };
  const auto make_text = [&] {
    std::string text;
    // Takes 0 to 5 pieces. With none, the edit only deletes.
    for (size_t n = pick(6); n > 0; --n) text += pieces[pick(sizeof pieces / sizeof pieces[0])];
    return text;
  };
  std::string html = std::string(70000, 'y');
  for (int t = 0; t < 12; ++t) html += "<table><tr><td>" + std::string(200, 'c') + "</td></tr></table>";
  uint64_t f = MD_MAP_KEEP_TABS;
  ASSERT_EQ(document.map_string(html.c_str(), &f, nullptr), 0);
  ASSERT_EQ(table.set_mapped_data(&document), 0);
  for (int step = 0; step < 80; ++step) {
    const std::string text = document_text(document);
    const std::vector<std::string> lines = text_lines(text);
    const int sy = static_cast<int>(pick(lines.size()));
    // The region ends on the same line or the next one, held to the last line.
    const int ey = std::min(static_cast<int>(lines.size()) - 1, sy + static_cast<int>(pick(2)));
    // The added 1 allows the position after the last character, so an edit can also append to a
    // line or start at its break.
    int sx = static_cast<int>(pick(lines[static_cast<size_t>(sy)].size() + 1));
    int ex = static_cast<int>(pick(std::min<size_t>(lines[static_cast<size_t>(ey)].size() + 1, 400)));
    // On one line the two draws may come out reversed: 500 and 120 become the region from 120 to
    // 500. Over two lines the order of columns does not matter.
    if (ey == sy && ex < sx) std::swap(sx, ex);
    const std::string replacement = make_text();
    md_segment_s segment{};
    segment.region = {sx, sy, ex, ey};
    segment.text = const_cast<char*>(replacement.c_str());
    ASSERT_GE(document.write_segment(&segment), 0);
    const std::vector<std::string> now = text_lines(document_text(document));
    // Twenty look-ups after each of the 80 edits, in no order, so the map is asked for places both
    // before and after the change.
    for (int q = 0; q < 20; ++q) {
      const int y = static_cast<int>(pick(now.size()));
      const int x = static_cast<int>(pick(now[static_cast<size_t>(y)].size() + 1));
      table_context_s quick[MAP_CONTEXT_RECORDS], full[MAP_CONTEXT_RECORDS];
      const int a = table.get_context(x, y, quick);
      const int b = table.get_context_from_start(x, y, full);
      // Stops at the first difference, since later steps would work on the same map and document.
      // The step number is enough to find the edit again.
      ASSERT_EQ(describe(quick, a), describe(full, b)) << "step " << step << ", at column " << x << " of line " << y;
    }
  }
}

TEST_F(TableMapTest, ContextOutsideEveryTableAndPastTheEnd) {
  const std::string html = "<p>a</p><table><tr><td>b</td></tr></table><p>c</p>";
  ASSERT_EQ(map(html), 0);
  table_context_s context[MAP_CONTEXT_RECORDS];
  // Column 2 lies in the paragraph before the table. The result is ERROR_EOD, and the first record
  // is still written, with -1 as its table start.
  EXPECT_EQ(table.get_context(2, 0, context), ERROR_EOD);
  EXPECT_EQ(context[0].t_sx, -1);
  // Two before the end is inside the last end tag, after the table has closed, and gives the same
  // answer as a place before it.
  EXPECT_EQ(table.get_context(static_cast<int>(html.size()) - 2, 0, context), ERROR_EOD);
  EXPECT_EQ(table.get_context(0, 5, context), ERROR_PARAMETER);
}


// Series of five-byte edits (where, how much to cut, which markup, how
// many look-ups, a seed for their places) found by the fuzzer, each
// replayed on its document behind a long run of text: every quick answer
// equals the scan from the start. The second opens a P inside a table
// (outside its cells) after a P left open before the table.
namespace replay {
#include "FrameWork/SGML/structure/tests/context_edits_cells.inc"
#include "FrameWork/SGML/structure/tests/context_edits_replay.inc"
}  // namespace replay

// Points at a byte series and gives its length, which is needed because a zero byte inside the
// series is a separator and not its end.
struct found_edits {
  const char* name;
  const unsigned char* data;
  size_t size;
};

const found_edits found_edit_series[] = {
    {"a comment closed at once", replay::context_edits_replay, replay::context_edits_replay_len},
    {"edits of a row of styled cells", replay::context_edits_cells, replay::context_edits_cells_len},
};

TEST_F(TableMapTest, ContextAfterFoundSeriesOfEditsEqualsTheScanFromTheStart) {
  // The series pick pieces by index, modulo the 18 entries. Adding, removing or moving one changes
  // which markup each stored series inserts, so it would no longer replay the edits it was kept
  // for. The empty piece makes an edit that only deletes.
  static const char* const pieces[] = {"<table>", "</table>", "<tr>", "<td>", "</td>", "x", "<!--", "-->", "\"", "'",
                                       "<p title=\"", "\">", "\n", "<script>", "</script>", "<TABLE >", "", "<table\n>"};
  for (const found_edits& series : found_edit_series) {
    SCOPED_TRACE(series.name);
    // Both are created anew for each series, so no kept points carry over. The map is declared
    // last and therefore destroyed before the document it is bound to.
    mapped_data text;
    html_table_map map;
    const unsigned char* data = series.data;
    const size_t size = series.size;
    // Bytes up to the first zero are the document's text, and the edits start after it. Without a
    // zero the whole series is text and no edit follows.
    const unsigned char* end = static_cast<const unsigned char*>(std::memchr(data, 0, size));
    const size_t text_size = end ? static_cast<size_t>(end - data) : size;
    std::string html = std::string(40000, 'y') + std::string(reinterpret_cast<const char*>(data), text_size);
    uint64_t f = MD_MAP_KEEP_TABS;
    ASSERT_EQ(text.map_string(html.c_str(), &f, nullptr), 0);
    ASSERT_EQ(map.set_mapped_data(&text), 0);
    const unsigned char* script = data + text_size + (end ? 1 : 0);
    // Takes five bytes at a time, ignores a shorter remainder and stops after 64 edits.
    for (int edits = 0; script + 5 <= data + size && edits < 64; script += 5, ++edits) {
      const std::vector<std::string> lines = text_lines(document_text(text));
      const int sy = script[0] % static_cast<int>(lines.size());
      const std::string& line = lines[static_cast<size_t>(sy)];
      // Spreads two bytes over the whole line, which can be far longer than 255. Bytes 1 and 2 on
      // a line of 40000 characters give 7919 + 209458 = 217377, and the remainder by 40001 is
      // column 17372.
      const size_t at =
          line.empty() ? 0 : (static_cast<size_t>(script[0]) * 7919u + script[1] * 104729u) % (line.size() + 1);
      // Cuts at most 23 characters and no more than the line has left, so these edits do not
      // remove a line break.
      const size_t cut = std::min<size_t>(script[1] % 24, line.size() - at);
      const std::string piece = pieces[script[2] % (sizeof pieces / sizeof pieces[0])];
      md_segment_s segment{};
      segment.region = {static_cast<int>(at), sy, static_cast<int>(at + cut), sy};
      segment.text = const_cast<char*>(piece.c_str());
      ASSERT_GE(text.write_segment(&segment), 0);
      const std::vector<std::string> now = text_lines(document_text(text));
      // Mixing in the edit number makes equal seed bytes lead to different places in different
      // edits. The arithmetic is unsigned, so overflow wraps in a defined way and the places are
      // the same on each run.
      uint32_t seed = script[4] * 2654435761u + static_cast<uint32_t>(edits);
      // One to four look-ups, each drawing twice from the seed: first the line, then a column that
      // may lie just past its end.
      for (int q = 0; q < 1 + script[3] % 4; ++q) {
        seed = seed * 1103515245u + 12345u;
        const int y = static_cast<int>(seed % now.size());
        seed = seed * 1103515245u + 12345u;
        const int x = static_cast<int>(seed % (now[static_cast<size_t>(y)].size() + 1));
        table_context_s quick[MAP_CONTEXT_RECORDS], full[MAP_CONTEXT_RECORDS];
        const int a = map.get_context(x, y, quick);
        const int b = map.get_context_from_start(x, y, full);
        // Where the full scan itself fails there is no reference answer, so the place is passed
        // over. ERROR_EOD is a real answer, a place outside the tables, and is compared.
        if (b < 0 && b != ERROR_EOD) continue;
        ASSERT_EQ(describe(quick, a), describe(full, b))
            << "edit " << edits << ", at column " << x << " of line " << y;
      }
    }
  }
}

}  // namespace
