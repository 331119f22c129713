// Page tables and drawn pages of text documents: page tags before and after,
// form feeds, the height rule, wrapped and cut code lines, EDGAR tag blanking,
// revision marks across a page break, the caret's page, and the options
// round trip through "Text Print".
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Print/print/print_records.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/TextEdit/options/tv_options.h"
#include "FrameWork/TextEdit/options/tv_print_options.h"
#include "FrameWork/TextEdit/print/tests/tv_print_test_support.h"
#include "FrameWork/TextEdit/print/tv_print.h"

using namespace tv_print_testing;

namespace {

// Checks how the print job splits documents into pages and what those pages draw. A test sets the
// shared options, builds a document in memory, lets start_job size the page in rows and columns of
// the job's own font, indexes, and then compares spans or draws a page into a metafile. That order
// matters: the page size comes from font measurements, and drawing takes its entries from the page
// table that indexing built. FT_ANSI documents go through the text_ methods and the other type
// used here through the code_ methods. Loops over options make a new job for each case, because a
// job keeps its fonts and its page table.
constexpr int LEFT = 1440, TOP = 1080;

class TvPrintPages : public ::testing::Test {
 protected:
  void SetUp() override { quiet_offscreen_defaults(); }
  // The options outlive the test, so changes made by one case would otherwise reach the next.
  void TearDown() override { tv_option_sets::settings().set_defaults(); }

  // A reference into the live settings: a write here is seen by jobs that read the options
  // afterwards.
  tv_print_option_s& text_options() { return tv_option_sets::settings().print_options[tv_print_options::TEXT_PAGES]; }
  tv_print_option_s& code_options() { return tv_option_sets::settings().print_options[tv_print_options::CODE_PAGES]; }

  // A job over the document whose page holds `rows` rows of its font and
  // `columns` columns.
  void start_job(mapped_data* document, int rows, int columns) { start_job(job, document, rows, columns); }
  // Static and given its job, so that loops can use it on jobs of their own. The ASSERT macros
  // need a void function and leave this one alone on failure, not the test that called it.
  static void start_job(tv_print& job, mapped_data* document, int rows, int columns) {
    job.document = document;
    job.left = LEFT;
    job.top = TOP;
    // Fonts come first, because the height and width of the page are multiples of the text_height
    // and text_width measured here.
    ASSERT_EQ(document->file_type == FT_ANSI ? job.text_create_fonts() : job.code_create_fonts(), 0);
    ASSERT_GT(job.text_height, 0);
    ASSERT_GT(job.text_width, 0);
    job.width = columns * job.text_width;
    job.height = rows * job.text_height;
  }

  tv_print job;
};

TEST_F(TvPrintPages, APageTagEndsItsPageOrStartsTheNext) {
  // edgar, eject and before go to words[0], more[0] and more[2] of the text record.
  struct row {
    const char* name;
    int edgar, eject, before;
    std::vector<page_span> pages;
  };
  const row rows[] = {
      {"after the tag: the tag line ends page 1", 1, 1, 0, {{0, 10, 0, 0}, {11, 30, 0, 0}}},
      {"before the tag: page 2 starts with it", 1, 1, 1, {{0, 9, 0, 0}, {10, 30, 0, 0}}},
      {"no eject: one page", 1, 0, 0, {{0, 30, 0, 0}}},
      {"no EDGAR tags: one page", 0, 1, 0, {{0, 30, 0, 0}}},
  };
  std::vector<std::string> lines = numbered_lines(30);
  lines[10] = "<PAGE>";
  auto document = make_document(FT_ANSI, lines);
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    text_options().words[0] = r.edgar;
    text_options().more[0] = r.eject;
    text_options().more[2] = r.before;
    // A job that already has its table font returns early from text_create_fonts, and its old page
    // table would still be there, so each case starts afresh.
    tv_print tag_job;
    // 100 rows are far more than the 30 lines need, so the height ends no page and the tag alone
    // decides.
    start_job(tag_job, document.get(), 100, 80);
    ASSERT_EQ(tag_job.text_index_pages(), 0);
    EXPECT_EQ(spans(tag_job), r.pages);
  }
}

TEST_F(TvPrintPages, APageTagOnTheFirstLineMakesNoEmptyPage) {
  text_options().more[2] = 1;
  std::vector<std::string> lines = numbered_lines(12);
  lines[0] = "<page>";
  lines[6] = "  <PAGE>  ";
  auto document = make_document(FT_ANSI, lines);
  start_job(document.get(), 100, 80);
  ASSERT_EQ(job.text_index_pages(), 0);
  EXPECT_EQ(spans(job), (std::vector<page_span>{{0, 5, 0, 0}, {6, 12, 0, 0}}));
  int count = 0;
  print_page_s* pages = job.page_table(&count);
  // Page numbers count from 1 while the table is indexed from 0.
  EXPECT_EQ(pages[0].page_number, 1u);
  EXPECT_EQ(pages[1].page_number, 2u);
}

TEST_F(TvPrintPages, AFormFeedEndsThePageItStartsALineOf) {
  for (uint32_t type : {FT_ANSI, FT_HTML_CODE}) {
    SCOPED_TRACE(type);
    std::vector<std::string> lines = numbered_lines(9);
    lines[5] = "\f after the feed";
    auto document = make_document(type, lines);
    tv_print page_job;
    // The page size is set directly and is far larger than nine lines need, so only the feed can
    // end the page.
    page_job.document = document.get();
    page_job.width = 100000;
    page_job.height = 100000;
    ASSERT_EQ(type == FT_ANSI ? page_job.text_index_pages() : page_job.code_index_pages(), 0);
    // The two kinds of indexing leave different end columns for the same break: the text pages
    // leave 0, while the code pages store the length of the feed's line, here 16.
    const int end = type == FT_ANSI ? 0 : static_cast<int>(lines[5].size());
    EXPECT_EQ(spans(page_job), (std::vector<page_span>{{0, 5, 0, end}, {6, 9, 0, 0}}));
    // The feed's line prints empty.
    const drawn_page first = draw_page(page_job, 0);
    ASSERT_EQ(first.texts.size(), 5u);
    for (const auto& text : first.texts) EXPECT_EQ(text.text.find(u'\f'), std::u16string::npos);
  }
}

TEST_F(TvPrintPages, ThePageEndsOnTheLineThatFindsTheHeightPassed) {
  auto document = make_document(FT_ANSI, numbered_lines(25));
  // Ten rows of height give pages of 12 lines by the rule below, so 25 lines split into 12, 12 and
  // 1.
  start_job(document.get(), 10, 80);
  ASSERT_EQ(job.text_index_pages(), 0);
  // Lines are added while the height before them is not above the page's:
  // 11 lines fill it, the 12th finds it passed and still belongs to it.
  EXPECT_EQ(spans(job), (std::vector<page_span>{{0, 11, 0, 0}, {12, 23, 0, 0}, {24, 25, 0, 0}}));
  // The drawn rows step by the line height from the top.
  const drawn_page page = draw_page(job, 0);
  ASSERT_EQ(page.texts.size(), 12u);
  // Positions down the page are negative: row 2 is drawn at -(TOP + 2 * text_height).
  for (size_t i = 0; i < page.texts.size(); ++i) EXPECT_EQ(page.texts[i].y, -(TOP + static_cast<int>(i) * job.text_height));
  // Lines that fill their last page exactly leave no blank page after it;
  // an empty document is still one page.
  auto exact = make_document(FT_ANSI, numbered_lines(24));
  tv_print exact_job;
  // 24 lines are two pages of 12. The second ends at 23, set by the height rule, where a page
  // ended by the end of the document would show 24.
  start_job(exact_job, exact.get(), 10, 80);
  ASSERT_EQ(exact_job.text_index_pages(), 0);
  EXPECT_EQ(spans(exact_job), (std::vector<page_span>{{0, 11, 0, 0}, {12, 23, 0, 0}}));
  auto empty = make_document(FT_HTML_CODE, {});
  tv_print empty_job;
  start_job(empty_job, empty.get(), 10, 80);
  ASSERT_EQ(empty_job.code_index_pages(), 0);
  // First and last line are both 0 here, since the line count that ends the last page is 0.
  EXPECT_EQ(spans(empty_job), (std::vector<page_span>{{0, 0, 0, 0}}));
}

TEST_F(TvPrintPages, ALongCodeLineWrapsIntoRowsOrIsCut) {
  // The letters run through the alphabet so that a column lost or drawn twice at a wrap would show
  // in the joined text.
  const std::string long_line = [] {
    std::string text;
    for (int i = 0; i < 300; ++i) text += static_cast<char>('a' + i % 26);
    return text;
  }();
  struct row {
    const char* name;
    int wrap;
    std::vector<int> row_lengths;
  };
  // 300 columns at 80 a row are three full rows and one of 60. Without wrapping the line stays a
  // single record of all 300 characters, although the page is 80 columns wide.
  for (const row& r : {row{"wrapped at 80 columns", 1, {80, 80, 80, 60}}, row{"cut by the margin", 0, {300}}}) {
    SCOPED_TRACE(r.name);
    code_options().words[1] = r.wrap;
    auto document = make_document(FT_HTML_CODE, {long_line, "next"});
    tv_print code_job;
    start_job(code_job, document.get(), 100, 80);
    ASSERT_EQ(code_job.code_index_pages(), 0);
    const drawn_page page = draw_page(code_job, 0);
    // The one extra record is the line "next".
    ASSERT_EQ(page.texts.size(), r.row_lengths.size() + 1);
    std::u16string joined;
    for (size_t i = 0; i < r.row_lengths.size(); ++i) {
      EXPECT_EQ(static_cast<int>(page.texts[i].text.size()), r.row_lengths[i]) << i;
      // Wrapped rows step down by the same height as separate lines do.
      EXPECT_EQ(page.texts[i].y, -(TOP + static_cast<int>(i) * code_job.text_height));
      joined += page.texts[i].text;
    }
    EXPECT_EQ(joined, std::u16string(long_line.begin(), long_line.end()));
  }
}

TEST_F(TvPrintPages, AWrappedLineSplitsAcrossPagesAtARow) {
  std::string long_line(300, 'x');
  // The rows of this line start at columns 0, 80, 160 and 240, so the mark stands at the start of
  // the fourth row, where page 2 has to go on.
  long_line.replace(240, 3, "END");
  auto document = make_document(FT_HTML_CODE, {long_line, "after"});
  // A page of two rows is shorter than the four that the line needs, which forces the break inside
  // the line.
  start_job(document.get(), 2, 80);
  ASSERT_EQ(job.code_index_pages(), 0);
  // One row fits under the reduced height; the row that finds it passed
  // ends the page at column 240 and the next page goes on from there.
  EXPECT_EQ(spans(job), (std::vector<page_span>{{0, 0, 0, 240}, {0, 2, 240, 0}}));
  const drawn_page second = draw_page(job, 1);
  ASSERT_GE(second.texts.size(), 2u);
  EXPECT_EQ(second.texts[0].text.substr(0, 3), u"END");
  EXPECT_EQ(second.texts[1].text, u"after");
}

TEST_F(TvPrintPages, TheLongestLinesIndexRowByRow) {
  // The document holds lines of up to a million characters; wrapped at 80
  // columns each is some 13,000 rows.
  std::string huge(static_cast<size_t>(MD_MAX_LINE_LENGTH), 'w');
  auto document = make_document(FT_HTML_CODE, {huge, huge, "end"});
  start_job(document.get(), 60, 80);
  ASSERT_EQ(job.code_index_pages(), 0);
  const std::vector<page_span> pages = spans(job);
  // Rounds up, so a part row counts as a whole one: 300 columns would give 379 / 80 = 4 rows.
  const int rows_per_line = (MD_MAX_LINE_LENGTH + 79) / 80;
  // 61 rows a page: 59 under the reduced height, the one that finds it
  // passed, and the one that finds it reached.
  const int rows = 2 * rows_per_line + 1;
  ASSERT_FALSE(pages.empty());
  // Adding 60 before dividing by 61 rounds up too, since the last page may be partly filled.
  EXPECT_EQ(static_cast<int>(pages.size()), (rows + 60) / 61);
  // A page whose end column reaches the line's length has used the line up, so the next begins on
  // the following line at column 0. Otherwise the next page stays on the same line and starts at
  // that column. A gap or an overlap between two pages fails one of these checks.
  for (size_t i = 1; i < pages.size(); ++i) {
    const page_span& before = pages[i - 1];
    const page_span& now = pages[i];
    // Each page goes on where the one before it stopped.
    if (before.end_column >= MD_MAX_LINE_LENGTH) {
      EXPECT_EQ(now.first_line, before.last_line + 1) << i;
      EXPECT_EQ(now.first_column, 0) << i;
    } else {
      EXPECT_EQ(now.first_line, before.last_line) << i;
      EXPECT_EQ(now.first_column, before.end_column) << i;
    }
  }
}

TEST_F(TvPrintPages, AReadErrorEndsIndexing) {
  std::vector<std::string> lines = numbered_lines(10);
  lines[4] = "<PAGE>";
  auto document = make_document(FT_ANSI, lines);
  start_job(document.get(), 100, 80);
  // Set after the fonts are made, so that it is indexing that meets the error.
  document->state |= MD_STATE_ERROR;
  EXPECT_LT(job.text_index_pages(), 0);
  document->state &= ~MD_STATE_ERROR;
  int count = 0;
  job.page_table(&count);
  // A failed run leaves no partial table behind for a caller to print from.
  EXPECT_EQ(count, 0);
}

TEST_F(TvPrintPages, EdgarTagsAreBlankedButOthersKept) {
  struct row {
    const char16_t* line;
    const char16_t* blanked;
  };
  // A blanked tag keeps its width, so columns after it stay aligned. "<F123>" stays because a
  // footnote tag has one or two digits, "</S>" because it is not in the list, and "<F1" because it
  // never closes. In "<TABLE<TABLE>" the first '<' meets another before any '>', so only the
  // second tag goes.
  const row rows[] = {
      {u"<F12>note", u"     note"},
      {u"a<fn>b", u"a    b"},
      {u"<F123>", u"<F123>"},
      {u"x</S>y", u"x</S>y"},
      {u"<S>s<C>c", u"   s   c"},
      {u"<Page><CAPTION></table>", u"                       "},
      {u"<R>text</R>", u"   text    "},
      {u"<X> <F1", u"<X> <F1"},
      {u"<TABLE<TABLE>", u"<TABLE       "},
  };
  for (const row& r : rows) {
    // A copy is needed because text_remove_tags writes into the characters it is given.
    std::u16string line = r.line;
    // ERROR_EOD is the normal end of the scan here, whether or not a tag was blanked.
    EXPECT_EQ(tv_print::text_remove_tags(line.data(), static_cast<int>(line.size())), ERROR_EOD);
    EXPECT_EQ(line, std::u16string(r.blanked));
  }
}

TEST_F(TvPrintPages, ATagTestFindsTheNamedTagWithoutCase) {
  const std::u16string line = u"text <Table> more </TABLE>";
  int open = -1, close = -1;
  EXPECT_EQ(tv_print::text_tag_test(line.data(), static_cast<int>(line.size()), "TABLE", &open, &close), 0);
  // "text " takes columns 0 to 4, so '<' is at 5 and, after the five letters, '>' at 11.
  EXPECT_EQ(open, 5);
  EXPECT_EQ(close, 11);
  // The slash is part of the name, so an opening tag does not answer for a closing one. The close
  // position may be left out.
  EXPECT_EQ(tv_print::text_tag_test(line.data(), static_cast<int>(line.size()), "/table", &open), 0);
  EXPECT_EQ(open, 18);
  // The name has to match all the text between the brackets; a mere beginning of it is no match.
  EXPECT_EQ(tv_print::text_tag_test(line.data(), static_cast<int>(line.size()), "TAB"), ERROR_EOD);
  // One character over the limit of 16, so the tag is not recognised even though the name is the
  // same.
  const std::u16string long_tag = u"<ABCDEFGHIJKLMNOPQ>";  // 17 characters between
  EXPECT_EQ(tv_print::text_tag_test(long_tag.data(), static_cast<int>(long_tag.size()), "ABCDEFGHIJKLMNOPQ"),
            ERROR_EOD);
  EXPECT_EQ(tv_print::text_tag_test(nullptr, 0, "R"), ERROR_EOD);
}

TEST_F(TvPrintPages, HiddenTagsPrintAsBlanks) {
  // more[1] is the option to hide tags; the drawn text is blanked, and its length stays.
  text_options().more[1] = 1;
  auto document = make_document(FT_ANSI, {"<S>Total<F1>", "<TABLE>", "row", "</TABLE>"});
  start_job(document.get(), 100, 80);
  ASSERT_EQ(job.text_index_pages(), 0);
  const drawn_page page = draw_page(job, 0);
  ASSERT_EQ(page.texts.size(), 4u);
  EXPECT_EQ(page.texts[0].text, u"   Total    ");
  EXPECT_EQ(page.texts[1].text, u"       ");
  // The table's rows use the table font's line height.
  EXPECT_EQ(page.texts[2].y - page.texts[1].y, -job.table_height);
  EXPECT_EQ(page.texts[1].y - page.texts[0].y, -job.text_height);
}

TEST_F(TvPrintPages, RevisionMarksRunAcrossThePageBreak) {
  std::vector<std::string> lines = numbered_lines(20);
  lines[5] = "<R>";
  lines[10] = "<PAGE>";
  lines[14] = "</R>";
  auto document = make_document(FT_ANSI, lines);
  struct row {
    const char* name;
    int mode;
    int bars_per_page, shades_per_page;
  };
  // Mode 3 draws one bar on each page and mode 4 one shaded box; modes 0 and 1 draw neither kind
  // of rectangle.
  const row rows[] = {{"margin marking", 3, 1, 0}, {"shading", 4, 0, 1}, {"ignored", 0, 0, 0}, {"underline", 1, 0, 0}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    text_options().words[1] = r.mode;
    tv_print mark_job;
    start_job(mark_job, document.get(), 100, 80);
    ASSERT_EQ(mark_job.text_index_pages(), 0);
    ASSERT_EQ(spans(mark_job), (std::vector<page_span>{{0, 10, 0, 0}, {11, 20, 0, 0}}));
    int count = 0;
    print_page_s* pages = mark_job.page_table(&count);
    // The open revision is carried in the state of page 2, so that this page can be drawn without
    // page 1 first. Underlining sets it as well, although it draws no box; with mode 0 it stays
    // clear.
    EXPECT_EQ(tv_page_entry::state(pages[1]) & TVP_IN_REVISION, r.mode ? TVP_IN_REVISION : 0u);
    const int h = mark_job.text_height;
    for (int index = 0; index < 2; ++index) {
      SCOPED_TRACE(index);
      const drawn_page page = draw_page(mark_job, index);
      int bars = 0, shades = 0;
      for (const win::RECT& box : page.rectangles) {
        // The bar is 40 units wide and stands to the left of the text.
        if (box.left == LEFT - 160 && box.right == LEFT - 120) {
          ++bars;
          // Page 1 from the R line's top to the page's end, page 2 from
          // the page's top to the bottom of the /R line.
          EXPECT_EQ(box.top, index == 0 ? -(TOP + 5 * h) : -TOP);
          EXPECT_EQ(box.bottom, index == 0 ? -(TOP + 11 * h) : -(TOP + 4 * h));
        }
        // Shading covers the full width of the content and 120 units more on either side.
        if (box.left == LEFT - 120 && box.right == LEFT + mark_job.width + 120) ++shades;
      }
      EXPECT_EQ(bars, r.bars_per_page);
      EXPECT_EQ(shades, r.shades_per_page);
    }
  }
}

TEST_F(TvPrintPages, TheCaretsPageIsMarkedAndItsCharactersCounted) {
  std::vector<std::string> lines = numbered_lines(8);
  lines[3] = "<PAGE>";
  // The byte E9 is there to show that a character above ASCII is entered under its own code.
  lines[6] = "caret \xE9";
  auto document = make_document(FT_ANSI, lines);
  // One entry for each possible 16-bit code unit, since the map is indexed by the character
  // itself.
  std::vector<uint8_t> used(65536, 0);
  start_job(document.get(), 100, 80);
  // The caret line and the map are set before indexing, because that is the pass that marks the
  // page and enters the characters.
  job.caret_line = 6;
  job.ucm = used.data();
  ASSERT_EQ(job.text_index_pages(), 0);
  int count = 0;
  print_page_s* pages = job.page_table(&count);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(pages[0].flags & PP_CURRENT, 0u);
  EXPECT_EQ(pages[1].flags & PP_CURRENT, PP_CURRENT);
  EXPECT_EQ(used[u'c'], 1);
  EXPECT_EQ(used[0xE9], 1);
  EXPECT_EQ(used[u'z'], 0);
  // Pages of the same text have the same digest; others differ.
  EXPECT_NE(std::memcmp(tv_page_entry::digest(pages[0]), tv_page_entry::digest(pages[1]), 16), 0);
  // The second job has neither a caret line nor a map set, yet its digest for page 2 must equal
  // that of the marked page. It has a page table of its own, so the entries held from the first
  // job stay valid.
  tv_print again;
  again.document = document.get();
  again.width = job.width, again.height = job.height;
  ASSERT_EQ(again.text_index_pages(), 0);
  EXPECT_EQ(std::memcmp(tv_page_entry::digest(again.page_table(&count)[1]), tv_page_entry::digest(pages[1]), 16), 0);
}

TEST_F(TvPrintPages, TabsExpandToTheDocumentsStops) {
  auto document = make_document(FT_HTML_CODE, {"a\tb", "\tc"});
  // With stops every 4 columns, the tab after "a" runs from column 1 to 4 and gives three blanks,
  // while the one at column 0 gives four.
  document->tab_size = 4;
  start_job(document.get(), 100, 80);
  ASSERT_EQ(job.code_index_pages(), 0);
  const drawn_page page = draw_page(job, 0);
  ASSERT_EQ(page.texts.size(), 2u);
  EXPECT_EQ(page.texts[0].text, u"a   b");
  EXPECT_EQ(page.texts[1].text, u"    c");
}

TEST(TvPrintOptions, BothRecordsRoundTripThroughTextPrint) {
  quiet_offscreen_defaults();
  tv_print_option_s (&records)[2] = tv_option_sets::settings().print_options;
  // Both start zeroed, so that the unused bytes after the names are known and whole records can be
  // compared with memcmp.
  tv_print_option_s text{}, code{};
  std::snprintf(text.font_name, sizeof text.font_name, "%s", "Liberation Mono");
  text.font_size = static_cast<int32_t>(0x800003E8u);
  // These values are unlike the defaults of EDGAR tags on, revision mode 3 and eject on, so a
  // value that failed to read back would be noticed.
  text.words[0] = 0, text.words[1] = 4, text.second_size = static_cast<int32_t>(0x80000258u);
  text.more[0] = 0, text.more[1] = 1, text.more[2] = 1;
  std::snprintf(code.font_name, sizeof code.font_name, "%s", "DejaVu Sans Mono");
  code.font_size = static_cast<int32_t>(0x800004B0u);
  code.words[0] = 0, code.words[1] = 0;
  records[tv_print_options::TEXT_PAGES] = text;
  records[tv_print_options::CODE_PAGES] = code;
  xStringPool pool("test");
  ASSERT_EQ(tv_print::get_option_parameters(&pool), 0);
  const std::string written(pool.get_string_pointer(0), static_cast<size_t>(pool.get_pool_size()));
  EXPECT_NE(written.find("[Text Print]\r\nText Font Name=Liberation Mono\r\n"), std::string::npos) << written;
  // The defaults go in between writing and reading, so a match afterwards can come only from the
  // text that was written.
  ASSERT_EQ(tv_print::set_option_defaults(), 0);
  EXPECT_NE(std::memcmp(&records[1], &text, sizeof text), 0);
  ASSERT_EQ(tv_print::set_option_parameters(written.c_str()), 0);
  EXPECT_EQ(std::memcmp(&records[tv_print_options::TEXT_PAGES], &text, sizeof text), 0);
  EXPECT_EQ(std::memcmp(&records[tv_print_options::CODE_PAGES], &code, sizeof code), 0);
  // A text without the section changes nothing.
  EXPECT_LT(tv_print::set_option_parameters("[Other]\r\nText Font Name=X\r\n"), 0);
  EXPECT_LT(tv_print::set_option_parameters(nullptr), 0);
  // Still the name from the round trip: neither refused call replaced it.
  EXPECT_EQ(std::string(records[tv_print_options::TEXT_PAGES].font_name), "Liberation Mono");
  // A name cut to 31 characters inside the value loses the blank the cut
  // leaves at its end, so that it reads back as it was stored.
  const std::string cut = "[Text Print]\r\nCode Font Name=" + std::string(30, 'n') + " Bold\r\n";
  ASSERT_EQ(tv_print::set_option_parameters(cut.c_str()), 0);
  // The first 31 characters are the 30 letters and the blank before "Bold". That blank is dropped,
  // which leaves 30.
  EXPECT_EQ(std::string(records[tv_print_options::CODE_PAGES].font_name), std::string(30, 'n'));
  // These tests have no fixture, so they restore the shared options themselves.
  tv_option_sets::settings().set_defaults();
}

TEST(TvPrintOptions, OutOfRangeValuesPrintWithoutFailing) {
  quiet_offscreen_defaults();
  // Reading takes these values without an error, so indexing and drawing have to cope with them.
  ASSERT_EQ(tv_print::set_option_parameters("[Text Print]\r\nText Revision Mode=99\r\nText Font Size=0\r\n"
                                            "Code Font Point Size=0xFFFFFFFF\r\nText as EDGAR Flag=-7\r\n"),
            0);
  for (uint32_t type : {FT_ANSI, FT_HTML_CODE}) {
    auto document = make_document(type, {"<R>", "one", "</R>", "<TABLE>", "two"});
    tv_print odd;
    odd.document = document.get();
    odd.width = 8000, odd.height = 8000;
    ASSERT_EQ(type == FT_ANSI ? odd.text_index_pages() : odd.code_index_pages(), 0);
    int count = 0;
    odd.page_table(&count);
    // The page count depends on how the odd sizes are taken, so no more than one page is asked
    // for. draw_page itself checks that rendering returns 0.
    EXPECT_GE(count, 1);
    draw_page(odd, 0);
  }
  tv_option_sets::settings().set_defaults();
}

}  // namespace
