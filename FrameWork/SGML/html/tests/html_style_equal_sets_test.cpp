// Runs of equal attribute sets, short and long: the underline normalization
// changes every set of every run as it would that set alone, the document's
// own tags pair and nest with coded ones past long runs, and a block codes
// and keeps the same whether the buffer still knows its runs or not.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/html/html_style.h"
#include "FrameWork/Support/core/string_pool.h"
#include "Platform/user_interface.h"

namespace {

class EqualSets : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ui_set_quiet(true);
    ASSERT_EQ(access.set_dtd(4), 0);
    style.set_sgml_access_class(&access);
    style.flags |= HS_QUIET;
    ASSERT_EQ(style.reset(), 0);
  }
  void add(size_t count, char ch, const hs_attribute_s& set) {
    const std::string run(count, ch);
    ASSERT_EQ(style.add_item(run.c_str(), set, static_cast<int>(count)), 0);
  }
  void add(const char* text, const hs_attribute_s& set) { ASSERT_EQ(style.add_item(text, set, 0), 0); }
  std::string coded() {
    xStringPool pool;
    EXPECT_GT(style.get_coded_block(&pool, nullptr, nullptr, 0, -1, -1), 0);
    return pool.get_pool_size() > 0
               ? std::string(pool.get_string_pointer(0), static_cast<size_t>(pool.get_pool_size()))
               : std::string();
  }
  sgml_access access;
  html_style style;
};

// What one set becomes: an underline of a given kind is written as the
// decoration's style.
hs_attribute_s underline_normalized(hs_attribute_s set) {
  if (!set.underline_style || set.decoration_line != 1 || set.decoration_style) return set;
  const uint8_t kinds[9] = {1, 1, 2, 3, 4, 4, 4, 1, 5};
  set.decoration_style = set.underline_style < 9 ? kinds[set.underline_style] : 1;
  set.underline_style = 0;
  return set;
}

TEST_F(EqualSets, UnderlineNormalizesEverySetOfEveryRun) {
  hs_attribute_s plain{}, dotted{}, wavy{}, wavy_selected{}, not_a_line{}, styled_already{};
  dotted.underline_style = 2;
  dotted.decoration_line = 1;
  wavy.underline_style = 8;
  wavy.decoration_line = 1;
  wavy_selected = wavy;
  wavy_selected.flags = HSA_SELECTED;
  not_a_line = wavy;
  not_a_line.decoration_line = 246;
  styled_already = dotted;
  styled_already.decoration_style = 3;
  struct run_s {
    size_t count;
    const hs_attribute_s* set;
  };
  // Runs shorter and longer than a stretch of 32 sets, a lone set between
  // long runs, sets alike but for a flag, and a run to the very end.
  const std::vector<std::vector<run_s>> layouts = {
      {{1, &dotted}},
      {{31, &dotted}, {1, &plain}, {33, &wavy}},
      {{32, &plain}, {32, &dotted}, {32, &wavy}, {1, &dotted}},
      {{70, &wavy}, {70, &wavy_selected}, {5, &wavy}},
      {{40, &not_a_line}, {1, &wavy}, {40, &styled_already}, {64, &dotted}},
      {{3, &plain}, {97, &dotted}, {2, &plain}, {1, &wavy}, {129, &wavy}},
  };
  for (size_t n = 0; n < layouts.size(); ++n) {
    ASSERT_EQ(style.reset(), 0);
    std::vector<hs_attribute_s> wanted;
    for (const run_s& run : layouts[n]) {
      add(run.count, 'x', *run.set);
      wanted.insert(wanted.end(), run.count, underline_normalized(*run.set));
    }
    ASSERT_EQ(style.get_buffer_size(), static_cast<int>(wanted.size()));
    // The flags a set holds after it is added are its own: kept as added.
    const hs_attribute_s* sets = style.get_attribute_buffer();
    for (size_t i = 0; i < wanted.size(); ++i) wanted[i].flags = sets[i].flags;
    ASSERT_EQ(style.normalize_underline_style(), 0);
    sets = style.get_attribute_buffer();
    for (size_t i = 0; i < wanted.size(); ++i)
      ASSERT_EQ(std::memcmp(&sets[i], &wanted[i], sizeof(hs_attribute_s)), 0) << "layout " << n << " at " << i;
  }
}

TEST_F(EqualSets, DocumentTagsPairPastLongRuns) {
  hs_attribute_s plain{}, bold{}, markup{}, bold_markup{};
  bold.font_weight = 2;
  markup.flags = HSA_MARKUP;
  bold_markup = bold;
  bold_markup.flags = HSA_MARKUP;
  struct row_s {
    size_t before, inside;
    bool bold_after;  // the bold goes on past the document's end tag
    const char* wanted;
  };
  const row_s rows[] = {
      {2, 2, false, "aa<SPAN><B>bb</B></SPAN>"},
      {40, 2, false, "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa<SPAN><B>bb</B></SPAN>"},
      {40, 2, true, "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa<SPAN><B>bb</B></SPAN><B>cc</B>"},
      {65, 70, true,
       "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa<SPAN><B>"
       "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb</B></SPAN><B>cc</B>"},
  };
  for (const row_s& row : rows) {
    ASSERT_EQ(style.reset(), 0);
    add(row.before, 'a', plain);
    add("<SPAN>", markup);
    add(row.inside, 'b', bold);
    add("</SPAN>", row.bold_after ? bold_markup : markup);
    if (row.bold_after) add(2, 'c', bold);
    EXPECT_EQ(coded(), row.wanted) << row.before << " " << row.inside;
  }
  // A '<' of the text and markup that is not a tag are no tags of the
  // document: the SPAN pairs with its own end.
  ASSERT_EQ(style.reset(), 0);
  add("1 &lt; 2 <", plain);
  add("x<", markup);
  add("<SPAN>", markup);
  add(40, 'b', bold);
  add("</SPAN>", markup);
  add(" <", plain);
  EXPECT_EQ(coded(), "1 &lt; 2 <x<<SPAN><B>" + std::string(40, 'b') + "</B></SPAN> <");
  // Bold open before the document's tag and broken by one plain character
  // before its end tag (read inside bold, so coded inside a B of its own):
  // the bold closes before the start tag so that the two nest.
  for (const size_t inside : {1, 2, 40}) {
    ASSERT_EQ(style.reset(), 0);
    add(2, 'x', bold);
    add("<SPAN>", bold_markup);
    add(inside, 'b', bold);
    add(1, 'p', plain);
    add("</SPAN>", bold_markup);
    EXPECT_EQ(coded(), "<B>xx</B><SPAN><B>" + std::string(inside, 'b') + "</B>p<B></B></SPAN><B></B>") << inside;
  }
}

// The buffer steps over the runs its adding made; once the sets are handed
// out (and may have been written) it compares set by set. Either way the
// sets, the code and a kept reading are the same.
TEST_F(EqualSets, RunsKnownOrNotCodeAlike) {
  hs_attribute_s plain{}, bold{}, dotted{}, markup{};
  bold.font_weight = 2;
  dotted.underline_style = 2;
  dotted.decoration_line = 1;
  markup.flags = HSA_MARKUP;
  struct step_s {
    size_t count;  // 0: cut the text back to `cut` characters
    const char* text;
    const hs_attribute_s* set;
    bool line_break = false;  // a line break waits for the step's first character
    int cut = 0;
  };
  const std::string long_words = std::string(150, 'w') + " " + std::string(20, 'v') + " tail";
  const std::vector<std::vector<step_s>> layouts = {
      {{1, "a", &plain}},
      {{3, "one", &plain}, {5, " bold", &bold}, {4, " end", &plain}},
      // Runs alike side by side, and one character set apart by its line
      // break inside a run of the same set.
      {{4, "same", &bold}, {4, "same", &bold}, {5, "break", &bold, true}, {4, "more", &bold}},
      {{4, "x<y>", &markup}, {6, "dotted", &dotted}, {1, " ", &plain}, {6, "dotted", &dotted}},
      {{long_words.size(), long_words.c_str(), &plain}, {4, "bold", &bold}, {long_words.size(), long_words.c_str(), &plain}},
      // Cut inside a run and inside the run before it, then added to.
      {{6, "abcdef", &bold}, {6, "ghijkl", &plain}, {0, nullptr, nullptr, false, 9}, {3, "mno", &bold},
       {0, nullptr, nullptr, false, 2}, {4, "pqrs", &dotted, true}},
  };
  struct result_s {
    std::vector<hs_attribute_s> sets;
    std::string code;
    std::vector<hs_attribute_run_s> kept;
  };
  const auto build = [&](const std::vector<step_s>& steps, bool forget) {
    EXPECT_EQ(style.reset(), 0);
    for (const step_s& step : steps) {
      if (step.count == 0) {
        EXPECT_EQ(style.set_buffer_size(step.cut), step.cut);
        continue;
      }
      if (step.line_break) style.pending_break = 1;
      add(step.text, *step.set);
    }
    if (forget) (void)style.get_attribute_buffer();
    result_s out;
    out.code = coded();
    hs_reading_s reading;
    EXPECT_EQ(style.keep_reading(&reading), 0);
    out.kept = reading.attribute_runs;
    const hs_attribute_s* sets = style.get_attribute_buffer();
    out.sets.assign(sets, sets + style.get_buffer_size());
    return out;
  };
  const auto same_runs = [](const std::vector<hs_attribute_run_s>& a, const std::vector<hs_attribute_run_s>& b) {
    if (a.size() != b.size()) return false;
    for (size_t r = 0; r < a.size(); ++r)
      if (a[r].count != b[r].count || std::memcmp(&a[r].set, &b[r].set, sizeof a[r].set) != 0) return false;
    return true;
  };
  for (size_t n = 0; n < layouts.size(); ++n) {
    const result_s known = build(layouts[n], false);
    const result_s forgotten = build(layouts[n], true);
    EXPECT_EQ(known.code, forgotten.code) << "layout " << n;
    ASSERT_EQ(known.sets.size(), forgotten.sets.size()) << "layout " << n;
    EXPECT_EQ(std::memcmp(known.sets.data(), forgotten.sets.data(), known.sets.size() * sizeof(hs_attribute_s)), 0)
        << "layout " << n;
    EXPECT_TRUE(same_runs(known.kept, forgotten.kept)) << "layout " << n;
    // Runs side by side with one set are kept as one.
    for (size_t r = 1; r < known.kept.size(); ++r)
      EXPECT_NE(std::memcmp(&known.kept[r - 1].set, &known.kept[r].set, sizeof(hs_attribute_s)), 0)
          << "layout " << n << " run " << r;
    // A reading set back knows its runs again and codes the same.
    hs_reading_s reading;
    ASSERT_EQ(style.keep_reading(&reading), 0);
    ASSERT_EQ(style.reset(), 0);
    ASSERT_EQ(style.set_reading(reading), 0);
    EXPECT_EQ(coded(), known.code) << "layout " << n;
    // Set back from a book with bold put on the middle third, in the same
    // pass: as if put on afterwards set by set.
    hs_reading_book book;
    ASSERT_EQ(style.keep_reading(&book), 0);
    hs_attribute_s keep, add{};
    std::memset(&keep, 0xFF, sizeof keep);
    keep.font_weight = 0;
    add.font_weight = 2;
    const int third = static_cast<int>(known.sets.size()) / 3;
    ASSERT_EQ(style.reset(), 0);
    ASSERT_EQ(style.set_reading(book, 0, keep, add, third, 2 * third + 1), 0);
    const std::string masked = coded();
    ASSERT_EQ(style.reset(), 0);
    ASSERT_EQ(style.set_reading(book, 0), 0);
    ASSERT_EQ(style.apply_composite_style(&keep, &add, third, 2 * third + 1), 0);
    EXPECT_EQ(masked, coded()) << "layout " << n;
  }
  // The line break and the cut show in the code as the layouts say.
  const result_s broken = build(layouts[2], false);
  EXPECT_NE(broken.code.find("\nbreak"), std::string::npos) << broken.code;
  const result_s cut = build(layouts[5], false);
  EXPECT_EQ(cut.code.find("ghi"), std::string::npos) << cut.code;
  EXPECT_NE(cut.code.find("ab"), std::string::npos) << cut.code;
}

}  // namespace
