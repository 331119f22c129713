// The page map: breaks of every kind in order with their extents, records
// read on request, look-ups, merged properties; and renumbering a
// document's Sequence values and page-number fields.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/html/html_page_break.h"
#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"

namespace {

// Four lines come out: the opening comment, a footer block, a header block and the closing
// comment. The final \r puts what follows on a new line. The parameters go in unchanged right
// after the sequence number, so they must bring their own leading "; ".
std::string page_field(int sequence, const std::string& parameters, const std::string& footer) {
  return "<!-- Field: Page; Sequence: " + std::to_string(sequence) + parameters +
         " -->\r<div style=\"margin-bottom: 6pt\"><table><tr><td>" + footer +
         "</td></tr></table></div>\r<div style=\"margin-top: 6pt\"><table><tr><td>Head</td></tr></table></div>\r"
         "<!-- Field: /Page -->\r";
}

std::string page_number(const std::string& parameters, const std::string& shown = "0") {
  return "<!-- Field: Sequence; Name: PageNo" + parameters + " -->" + shown + "<!-- Field: /Sequence -->";
}

class PageMap : public ::testing::Test {
 protected:
  void SetUp() override { platform::ui_set_quiet(true); }
  // Binds the page-break object again after the holder takes new text, so one fixture can go
  // through many documents. An ASSERT that fails in here leaves this helper but not the calling
  // test.
  void load(const std::string& html) {
    ASSERT_EQ(holder.set_string(html.c_str()), 0);
    ASSERT_EQ(breaks.set_mapped_data(holder.own_document), 0);
  }
  const hpb_map_entry_s& entry(int i) { return static_cast<const hpb_map_entry_s*>(map.get_pointer())[i]; }
  int count() { return map.acd.used; }
  std::string text() {
    mapped_data& d = *holder.own_document;
    std::string out;
    std::vector<char> line(1 << 16);
    for (int y = 0; y < d.get_total_lines(); ++y) {
      int length = 0;
      d.read_line(y, line.data(), &length);
      if (y) out += '\r';
      out.append(line.data(), static_cast<size_t>(length));
    }
    return out;
  }

  sgml_access holder;
  // The map outlives the object, which frees the records of its last map.
  mem_object map;
  html_page_break breaks;
};

TEST_F(PageMap, BreaksOfEveryKindInOrder) {
  load("<p>one</p>\r" + page_field(1, "", "F") +
       "<p style=\"page-break-before: always\">two</p>\r"
       "<p style=\"break-before: avoid\">not a break</p>\r"
       "<div id=\"pgbrk\"><div id=FTR>f</div><div id=HDR>h</div></div>\r"
       "<p style=\"break-after: page\">three\r"
       "<hr style=\"break-after: page\">\r"
       "<!-- Field: Page; Sequence: 9 --><p>never closed</p>");
  const int result = breaks.map_pages(&map, 0);
  EXPECT_EQ(result, HPB_MAP_CUT_SHORT);
  ASSERT_EQ(count(), 5);
  struct row {
    uint32_t kind;
    int page_no, s_y, e_y;
  } rows[] = {
      {HPB_KIND_PAGE_FIELD, 1, 1, 4},
      {HPB_KIND_CSS_BEFORE, -1, 5, 5},
      {HPB_KIND_LEGACY_GROUP, -1, 7, 7},
      {HPB_KIND_CSS_AFTER, -1, 8, 8},  // no closing tag: ends with the start tag
      {HPB_KIND_CSS_AFTER, -1, 9, 9},
  };
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(entry(i).kind, rows[i].kind) << i;
    EXPECT_EQ(entry(i).page_no, rows[i].page_no) << i;
    EXPECT_EQ(entry(i).s_y, rows[i].s_y) << i;
    EXPECT_EQ(entry(i).e_y, rows[i].e_y) << i;
    EXPECT_EQ(entry(i).props, nullptr) << i;
  }
  EXPECT_EQ(entry(0).e_x, 21);  // after the closing comment
  // End columns are one past the last character. This paragraph is 44 characters long with its
  // closing tag, so a closed element is covered whole; entry 3 stops after its 29-character start
  // tag.
  EXPECT_EQ(entry(1).e_x, 44);  // after </p>
  EXPECT_EQ(entry(3).e_x, 29);
  // Without records the pages count from the first entry.
  ASSERT_EQ(breaks.map_renumber_map_pages(nullptr), 0);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(entry(i).page_no, i + 1);
  int first = -1, end = -1;
  // With no records there are no sections to divide the map, so entry 2 gets the whole range, 0 to
  // 5, with the end one past the last entry. Index 5 is outside the five entries and gives
  // ERROR_EOD.
  ASSERT_EQ(breaks.map_find_section_end_points(2, &first, &end, nullptr), 0);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(end, 5);
  EXPECT_EQ(breaks.map_find_section_end_points(5, &first, &end, nullptr), ERROR_EOD);
  int index = 0;
  // The arguments are column, then line. The answer is the last break that starts at or before the
  // caret: -1 ahead of the first one, 2 when the caret stands right on the start of entry 2, and
  // the last entry for a position past the end.
  breaks.map_find_caret_index(0, 0, &index, nullptr);
  EXPECT_EQ(index, -1);
  breaks.map_find_caret_index(0, 7, &index, nullptr);
  EXPECT_EQ(index, 2);
  breaks.map_find_caret_index(99, 99, &index, nullptr);
  EXPECT_EQ(index, 4);
  EXPECT_EQ(html_page_break::map_pages_get_formavex_id_type("glHdr"), 5);
  EXPECT_EQ(html_page_break::map_pages_get_formavex_id_type("footer"), ERROR_EOD);
}

TEST_F(PageMap, RecordsSectionsAndMergedProperties) {
  load("<p>a</p>\r" + page_field(1, "; Section: Front", page_number("", "1")) + "<p>b</p>\r" +
       page_field(2, "; Section: Front", page_number("", "2")) + "<p>c</p>\r" +
       page_field(3, "; Section: Back; Options: NewSection; Value: 5", page_number("", "3")) +
       "<div id=PGBRK><div id=PGBRK></div></div>");
  EXPECT_EQ(breaks.map_pages(&map, HPB_MAP_READ_PROPERTIES), HPB_MAP_CUT_SHORT);
  ASSERT_EQ(count(), 5);
  ASSERT_NE(entry(0).props, nullptr);
  EXPECT_EQ(entry(0).owns_props, 1);
  EXPECT_EQ(entry(0).read_result, 0);
  EXPECT_STREQ(entry(2).props->section, "Back");
  // A new section is a bit added to the kind, so a plain comparison with HPB_KIND_PAGE_FIELD fails
  // for such an entry. Its page number comes from Value: 5, not from Sequence: 3.
  EXPECT_EQ(entry(2).kind, HPB_KIND_PAGE_FIELD | HPB_MAP_NEW_SECTION);
  EXPECT_EQ(entry(2).page_no, 5);
  EXPECT_EQ(entry(3).kind, HPB_KIND_LEGACY_GROUP);
  EXPECT_EQ(entry(4).kind, HPB_KIND_LEGACY_GROUP);
  // The records now steer the count: 1 and 2 in the first section, 5 where Value restarts it, then
  // 6 for the group that follows.
  ASSERT_EQ(breaks.map_renumber_map_pages(&map), 0);
  EXPECT_EQ(entry(1).page_no, 2);
  EXPECT_EQ(entry(2).page_no, 5);
  EXPECT_EQ(entry(3).page_no, 6);
  int first = -1, end = -1;
  // Entry 1 lies in the section that starts at 0 and ends before the new-section entry, 2. Entry 3
  // starts no section itself, so it belongs to the one begun at 2.
  ASSERT_EQ(breaks.map_find_section_end_points(1, &first, &end, &map), 0);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(end, 2);
  ASSERT_EQ(breaks.map_find_section_end_points(3, &first, &end, &map), 0);
  EXPECT_EQ(first, 2);

  // Footers that differ only in the page number shown stay one text.
  auto merged = std::make_unique<hpb_entry_p_s>();
  ASSERT_EQ(breaks.map_aggregate_page_data(merged.get(), &map), 0);
  EXPECT_STREQ(merged->section, "(mixed)");
  // A number that differs between records is merged to -2, as a text is to "(mixed)": the
  // new-section option stands in entry 2 but not in 0 and 1.
  EXPECT_EQ(merged->sns_flag, -2);
  EXPECT_EQ(merged->footer.format, 0);
  EXPECT_NE(std::string(merged->footer.text_b).find("PageNo"), std::string::npos) << merged->footer.text_b;
  EXPECT_STREQ(merged->header.text_b, "Head");
  // An edited record given to an entry is copied with its texts.
  char edited_text[] = "Edited";
  // This copies the text pointers, not the texts, so edited still points to the texts of merged,
  // which has to outlive it.
  hpb_entry_s edited = *merged;
  edited.footer.text_b = edited_text;
  ASSERT_EQ(breaks.map_set_page_resource(&edited, 3, &map), 0);
  EXPECT_EQ(entry(3).owns_props, 1);
  EXPECT_STREQ(entry(3).props->footer.text_b, "Edited");
  EXPECT_STREQ(entry(3).props->header.text_b, "Head");
  EXPECT_EQ(breaks.map_merge_page_resource(&edited, 9, &map), ERROR_RANGE);
  // Releasing drops the record but leaves the entry in the map; its null pointer says that no
  // properties are loaded.
  ASSERT_EQ(breaks.map_release_resource(3, &map), 0);
  EXPECT_EQ(entry(3).props, nullptr);
}

TEST_F(PageMap, RenumberingRewritesSequencesAndPageNumbers) {
  // The sequences 1, 7, 7, 2 and 5 must end as 1 to 5, so three of them change; the 1 and the 5
  // are right already. With five page numbers written the result is 3 + 5 = 8.
  const std::string html = page_field(1, "; Options: First", page_number("")) + page_field(7, "", page_number("")) +
                           page_field(7, "", page_number("; Type: UpperRoman")) +
                           page_field(2, "; Options: NewSection; Value: 5", page_number("; Type: LowerLetter")) +
                           page_field(5, "", page_number("; Type: Arabic; Options: hidden"));
  load(html);
  hpb_renumber_s counts{};
  EXPECT_EQ(breaks.renumber_pages(&counts), 8);
  EXPECT_EQ(counts.sequences_changed, 3);
  EXPECT_EQ(counts.page_numbers_written, 5);
  const std::string once = text();
  EXPECT_NE(once.find("Sequence: 3"), std::string::npos) << once;
  // The first three numbers count on, the third shown as Roman III. Value: 5 on the fourth Page
  // field restarts the count, which LowerLetter shows as e. A hidden number is written as a
  // no-break space.
  for (const char* shown : {"PageNo -->1<", "PageNo -->2<", "UpperRoman -->III<", "LowerLetter -->e<",
                            "hidden -->&nbsp;<"})
    EXPECT_NE(once.find(shown), std::string::npos) << shown << "\n" << once;
  // Again: nothing more to change.
  ASSERT_EQ(breaks.set_mapped_data(holder.own_document), 0);
  // Page numbers count as written even when the text comes out the same, so the second run gives
  // 5, while sequences count when they change. The counts of the first run are replaced, not added
  // to.
  EXPECT_EQ(breaks.renumber_pages(&counts), 5);
  EXPECT_EQ(counts.sequences_changed, 0);
  EXPECT_EQ(text(), once);
}

// Renumbering passes over text without reading it; what looks like a field
// start but is not one, and fields the pass-over could miss, must come out
// as a full read gives them.
TEST_F(PageMap, RenumberingFindsOnlyRealFields) {
  struct row {
    const char* name;
    std::string html;
    // The sum of changed sequences and written page numbers. For the field split over lines that
    // is 2: Sequence 6 becomes 1 and the number 0 becomes 1. A look-alike inside an attribute adds
    // nothing and keeps its old number.
    int result;
    std::vector<std::string> present;
  } rows[] = {
      {"a field start inside an attribute value",
       "<p title=\"<!-- Field: Page; Sequence: 9 -->\">x</p>" + page_field(4, "", "F"), 1,
       {"title=\"<!-- Field: Page; Sequence: 9 -->\"", "<!-- Field: Page; Sequence: 1 -->"}},
      {"an attribute value over two lines",
       "<p title=\"a\r<!-- Field: Sequence; Name: PageNo -->7<!-- Field: /Sequence -->\">x</p>" +
           page_field(3, "", page_number("")),
       2, {"PageNo -->7<!-- Field: /Sequence -->\">", "PageNo -->1<", "Sequence: 1 -->"}},
      {"a field split over lines",
       "<p>a < b & c</p><!-- Field: Page;\r Sequence: 6 -->\r<p>" + page_number("") + "</p>", 2,
       {"Sequence: 1 -->", "PageNo -->1<"}},
      {"text with wide characters before the fields",
       "<p>caf\xC3\xA9 \xE2\x80\x94 na\xC3\xAFve</p>" + page_field(5, "", "caf\xC3\xA9 " + page_number("")), 2,
       {"Sequence: 1 -->", "PageNo -->1<"}},
      {"a lone < at a line end and in text", "<p>x <\r</p><p>1 < 2 " + page_number("") + "</p>", 1,
       {"PageNo -->1<"}},
      // Whole tags on one line are passed over without the tokenizer: what
      // they hold must end them where the tokenizer ends them.
      {"a quoted > in values before a field",
       "<p title=\"a>b\" class='c>d'>x</p><br/>" + page_field(4, "", "F"), 1, {"Sequence: 1 -->"}},
      {"a quote inside a bare value", "<p a=b'c d='e>f'>x</p>" + page_field(4, "", "F"), 1, {"Sequence: 1 -->"}},
      {"a field comment inside an attribute name belongs to the tag",
       "<p a<!-- Field: Page; Sequence: 9 -->b>x</p>" + page_field(4, "", "F"), 1,
       {"a<!-- Field: Page; Sequence: 9 -->b>", "<!-- Field: Page; Sequence: 1 -->"}},
      {"a tag over two lines", "<p\rtitle=\"x\">y</p>" + page_field(4, "", "F"), 1, {"Sequence: 1 -->"}},
      // Closing field comments on one line are passed over too.
      {"a close right before a field", "<!-- Field: /Insert -->" + page_field(4, "", "F"), 1, {"Sequence: 1 -->"}},
      {"a close over two lines", "<!-- Field: /Insert\r-->" + page_field(4, "", "F"), 1, {"Sequence: 1 -->"}},
      {"a close ending in three dashes", "<p><!-- Field: /Insert --->x</p>" + page_field(4, "", "F"), 1,
       {"Sequence: 1 -->"}},
      // Lines are read in runs between the fields: long stretches of plain
      // lines, and a wide line inside a run, which ends it.
      {"fields far apart", [] {
         std::string plain;
         // These 150 lines are used three times: before the first field, between the two and in
         // the second footer. Sequences 4 and 9 become 1 and 2. The page number is 1 although it
         // stands in the second field, as the count goes up with the PageNo fields, not with the
         // Page fields.
         for (int i = 0; i < 150; ++i) plain += "<p>x</p>\r";
         return plain + page_field(4, "", "F") + plain + page_field(9, "", plain + page_number(""));
       }(),
       3, {"Sequence: 1 -->", "Sequence: 2 -->", "PageNo -->1<"}},
      {"a wide line inside a run of lines", [] {
         std::string plain;
         for (int i = 0; i < 5; ++i) plain += "<p>x</p>\r";
         return plain + "<p>caf\xC3\xA9</p>\r" + plain + page_field(4, "", "F") + plain + "<p>" + page_number("") + "</p>";
       }(),
       2, {"Sequence: 1 -->", "PageNo -->1<"}},
  };
  for (const row& r : rows) {
    load(r.html);
    hpb_renumber_s counts{};
    EXPECT_EQ(breaks.renumber_pages(&counts), r.result) << r.name;
    const std::string out = text();
    for (const std::string& want : r.present) EXPECT_NE(out.find(want), std::string::npos) << r.name << "\n" << out;
  }
}

TEST_F(PageMap, PageNumberForms) {
  struct row {
    std::string parameters;
    // Letters go on after Z with two: 26 is Z, 27 is AA. Roman 49 is xlix, 40 and 9. Roman 100 and
    // a value of 0 come out as "--", Cardinal as plain digits. The type name is matched without
    // case.
    const char* shown;
  } rows[] = {
      {"; Type: UpperLetter; Value: 27", "AA"},
      {"; Type: upperletter; Value: 26", "Z"},
      {"; Type: LowerRoman; Value: 49", "xlix"},
      {"; Type: UpperRoman; Value: 100", "--"},
      {"; Value: 0", "--"},
      {"; Type: Cardinal; Value: 12", "12"},
  };
  for (const row& r : rows) {
    load("<p>" + page_number(r.parameters) + "</p>");
    hpb_renumber_s counts{};
    EXPECT_EQ(breaks.renumber_pages(&counts), 1) << r.parameters;
    // The marks on both sides pin the whole content of the field, so a longer number that merely
    // contains the wanted one does not pass.
    EXPECT_NE(text().find(std::string("-->") + r.shown + "<!--"), std::string::npos) << r.parameters << text();
  }
  // A page-number field without its close is counted and left alone; the
  // others are still written.
  load("<p>" + page_number("") + "</p><p><!-- Field: Sequence; Name: PageNo -->9</p>");
  hpb_renumber_s counts{};
  // The count and the error share one value: one number was written and another could not be.
  // Comparing the result with ERROR_SYNTAX alone would miss this case.
  EXPECT_EQ(breaks.renumber_pages(&counts), 1 | ERROR_SYNTAX);
  EXPECT_EQ(counts.page_numbers_written, 1);
  // A page-number field around another field keeps it: nothing is written.
  const std::string nested = "<p><!-- Field: Sequence; Name: PageNo -->" + page_field(4, "", "F") +
                             "<!-- Field: /Sequence --></p>";
  load(nested);
  // The 1 is the inner Page field, whose Sequence goes from 4 to 1. Writing the page number around
  // it would replace that field.
  EXPECT_EQ(breaks.renumber_pages(&counts), 1 | ERROR_SYNTAX);
  EXPECT_EQ(counts.page_numbers_written, 0);
  EXPECT_NE(text().find("<!-- Field: Page; Sequence: 1 -->"), std::string::npos) << text();
  html_page_break bare;
  EXPECT_EQ(bare.renumber_pages(&counts), ERROR_CONDITION);
  EXPECT_EQ(bare.map_pages(&map, 0), ERROR_CONDITION);
}

// A page number is written only up to its own close, when no other field
// stands before it; text and plain comments in between are the number's.
TEST_F(PageMap, PageNumberEndsAtTheFirstFieldAfterIt) {
  const std::string open = "<p><!-- Field: Sequence; Name: PageNo -->";
  const std::string close = "<!-- Field: /Sequence -->";
  struct row {
    const char* name;
    std::string html;
    // ERROR_SYNTAX alone means that nothing was written. With one number opened inside another,
    // the outer keeps its 7 and the inner is written, which gives 1 | ERROR_SYNTAX.
    int result;
    // Two numbers on one line become 1 and 2 with no Page field between them. When the close comes
    // lines later, what stands between, markup and line ends included, gives way to the number.
    std::string present;
  } rows[] = {
      {"the close lines later", open + "7\r\r<b>8</b>\r" + close + "</p>", 1, "PageNo -->1" + close},
      {"a plain comment before the close", open + "7<!-- note -->" + close + "</p>", 1, "PageNo -->1" + close},
      {"another field before the close",
       open + "7<!-- Field: Insert; Name: Who -->x<!-- Field: /Insert -->" + close + "</p>", ERROR_SYNTAX,
       "PageNo -->7<!-- Field: Insert"},
      {"a second page number before the close", open + "7" + open + "8" + close + close + "</p>", 1 | ERROR_SYNTAX,
       "PageNo -->7<p>"},
      {"another kind's close first", open + "7<!-- Field: /Insert -->" + close + "</p>", ERROR_SYNTAX,
       "PageNo -->7<!-- Field: /Insert"},
      {"no close at all", open + "7</p>\r<p>end</p>", ERROR_SYNTAX, "PageNo -->7</p>"},
      // A close right after the number is found without the tokenizer; the
      // line may be one written already or one held wide.
      {"markup between the number and the close", open + "<b>7</b>" + close + "</p>", 1, "PageNo -->1" + close},
      {"two page numbers on one line", open + "7" + close + open + "8" + close + "</p>", 2,
       "PageNo -->1" + close + open + "2" + close},
      {"wide characters before the number", "<p>caf\xC3\xA9" + open + "7" + close + "</p>", 1,
       "PageNo -->1" + close},
  };
  for (const row& r : rows) {
    load(r.html);
    hpb_renumber_s counts{};
    EXPECT_EQ(breaks.renumber_pages(&counts), r.result) << r.name;
    EXPECT_NE(text().find(r.present), std::string::npos) << r.name << "\n" << text();
  }
}

}  // namespace

namespace {

// The Clorox filing's CSS page breaks, as lxml counts them (61).
TEST(PageMapFiling, FindsEveryCssBreakOfTheFiling) {
  platform::ui_set_quiet(true);
  const char* path = CADREL_TEST_DATA "/ixbrl/clorox-2022-10-K/clx-20220630_d2.htm";
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << "no filing at " << path;
  // The extra parentheses round the first iterator keep this from being read as a function
  // declaration.
  const std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  sgml_access holder;
  ASSERT_EQ(holder.set_string(html.c_str()), 0);
  mem_object map;
  html_page_break breaks;
  ASSERT_EQ(breaks.set_mapped_data(holder.own_document), 0);
  ASSERT_GE(breaks.map_pages(&map, HPB_MAP_READ_PROPERTIES), 0);
  ASSERT_EQ(map.acd.used, 61);
  const auto* entries = static_cast<const hpb_map_entry_s*>(map.get_pointer());
  for (int i = 0; i < 61; ++i) {
    // Compared whole and not by bits, so a new-section mark or another kind of break would fail
    // here.
    EXPECT_TRUE(entries[i].kind == HPB_KIND_CSS_BEFORE || entries[i].kind == HPB_KIND_CSS_AFTER) << i;
    if (i) {
      // Pairs compare the line first and then the column, so two breaks may share a line but not a
      // position. The strict comparison rules out a break mapped twice.
      EXPECT_GT(std::pair(entries[i].s_y, entries[i].s_x), std::pair(entries[i - 1].s_y, entries[i - 1].s_x)) << i;
    }
  }
}

}  // namespace
