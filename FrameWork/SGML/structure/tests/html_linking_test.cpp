// Links and bookmarks: automatic bookmark names, navigation links with and
// without targets, tables of contents by level, class and title, cross
// references, document titles and the index order.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/structure/html_linking.h"
#include "FrameWork/SGML/structure/tests/table_map_fixture.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"

namespace {

// Google Test builds a new fixture for each test, so the bookmark pool starts empty there. Within
// a test it is kept from pass to pass, and record numbers run on across documents.
class Linking : public ::testing::Test {
 protected:
  void SetUp() override { platform::ui_set_quiet(true); }
  // One pass over a document as file `file` of the set.
  int pass(const std::string& html, const char* file = "a.htm", html_rel_ctrl_s* request = nullptr) {
    // EXPECT and not ASSERT, because ASSERT_EQ returns without a value and cannot be used in a
    // function that returns int.
    EXPECT_EQ(access.set_string(html.c_str()), 0);
    linking.set_sgml_access(&access);
    html_rel_ctrl_s own;
    // A caller's request has its file and bookmarks overwritten below. Other fields, such as
    // file_no, reach the pass as the caller set them.
    if (!request) request = &own;
    request->file = file;
    request->bookmarks = &bookmarks;
    return linking.update_relative_links(request);
  }
  // The text is put in lower case, so expected strings must be lower case too, and a difference in
  // case alone goes unnoticed.
  std::string document() { return lower(document_text(*access.own_document)); }
  // The index is not checked here. Tests assert count() or rely on the known order of the records
  // before they use it.
  const html_bookmark_s& record(int i) { return html_linking::records(&bookmarks, nullptr)[i]; }
  const char* text(uint64_t field) { return html_linking::record_text(&bookmarks, field); }
  int count() {
    int n = 0;
    html_linking::records(&bookmarks, &n);
    return n;
  }

  sgml_access access;
  html_linking linking;
  xStringPool bookmarks;
};

// The upper 16 bits of a record's type hold its kind and the lower 16 its level. Record 0 stands
// for the file, so the first anchor is record 1.
TEST_F(Linking, AutomaticBookmarksTakeTheirLevelAndIndex) {
  ASSERT_EQ(pass("<p><a name=tc_5_a></a>2.3 Scope</p><p><a name=\"tc_01_0007_a\">Intro</a></p>"
                 "<p><a name=ix_a title=\"Tax|Federal\">tax</a></p><p><a name=plain>x</a></p>"),
            0);
  ASSERT_EQ(count(), 5);
  EXPECT_EQ(record(0).type, HL_FILE << 16);
  // The name tc_5_a carries no level, and the expected level 2 goes with the text's number 2.3.
  // The new name joins that level to the record number: tc_02_0001_a.
  EXPECT_EQ(record(1).type, (HL_TOC << 16) | 2);
  EXPECT_STREQ(text(record(1).uri), "tc_02_0001_a");
  EXPECT_STREQ(text(record(1).text), "2.3 Scope");
  EXPECT_EQ(record(2).type, (HL_TOC << 16) | 1);
  // The level 1 in the old name is kept, but its sequence 7 gives way to the record number 2.
  EXPECT_STREQ(text(record(2).uri), "tc_01_0002_a");
  EXPECT_EQ(record(3).type, (HL_INDEX << 16) | 1);
  EXPECT_STREQ(text(record(3).uri), "ix_0003_a");
  // A plain name is recorded as an ordinary bookmark, with level 0.
  EXPECT_EQ(record(4).type, HL_BOOKMARK << 16);
  const std::string written = document();
  EXPECT_NE(written.find("name=\"tc_02_0001_a\""), std::string::npos) << written;
  EXPECT_NE(written.find("name=\"ix_0003_a\""), std::string::npos) << written;
}

// A navigation link without a target is hidden, and one that gets its target later must be shown
// again. The second half therefore starts from the document that the first pass wrote.
TEST_F(Linking, NavigationLinksFollowTheirTargets) {
  ASSERT_EQ(pass("<p><a rel=Next href=old.htm>next</a></p>"), 0);
  EXPECT_NE(document().find("display: none"), std::string::npos) << document();
  html_rel_ctrl_s request;
  request.next = "b.htm";
  ASSERT_EQ(access.set_string(document_text(*access.own_document).c_str()), 0);
  // This pass is called directly and relies on the access object that pass() bound earlier.
  request.bookmarks = &bookmarks;
  ASSERT_EQ(linking.update_relative_links(&request), 0);
  EXPECT_EQ(document().find("display"), std::string::npos) << document();
  EXPECT_NE(document().find("href=\"b.htm\""), std::string::npos) << document();
}

TEST_F(Linking, TitlesFieldsAndCrossReferencesAreRecorded) {
  ASSERT_EQ(pass("<html><head><title>Old Title</title></head><body><!-- Field: Auto-TOC; Name: x -->"
                 "<!-- Field: /Auto-TOC --><p><a rel=xref href=\"b.htm#tc_a\">see</a></p></body></html>"),
            0);
  std::vector<uint32_t> kinds;
  for (int i = 0; i < count(); ++i) kinds.push_back(record(i).type >> 16);
  // Records follow the order of the document after the file's own record. The shift drops the
  // level and leaves only the kind.
  EXPECT_EQ(kinds, (std::vector<uint32_t>{HL_FILE, HL_TITLE, HL_AUTO_TOC, HL_XREF}));
  EXPECT_STREQ(text(record(1).text), "Old Title");
  EXPECT_STREQ(text(record(3).uri), "b.htm#tc_a");
}

TEST_F(Linking, TablesOfContentsByLevelClassAndTitle) {
  ASSERT_EQ(pass("<p><a name=tc_a></a>Cover</p><p><a name=tc_1_a title=\"One\"></a>1 Start</p>"
                 "<p><a name=tc_2_a title=\"a~b\"></a>1.1 Detail</p><p><a name=tc_3_a></a>1.1.1 Deep</p>"),
            0);
  // build_toc works on the normalized array. Normalizing puts the records in pointer form, which a
  // later pass refuses, so all passes must be done first.
  ASSERT_EQ(html_linking::normalize_bookmark_array(&bookmarks), 0);
  xStringPool out;
  html_toc_build_s request;
  request.bookmarks = &bookmarks;
  request.out = &out;
  request.levels[0] = 1;
  request.levels[1] = 2;
  // The -1 ends the list of levels. Cover, without a number, and 1.1.1 Deep, at level 3, stay out
  // of the table.
  request.levels[2] = -1;
  std::strcpy(request.options, "Class: toc");
  // The same name that pass() gave the document, so the links are expected as a bare #name without
  // a file.
  std::strcpy(request.current_file, "a.htm");
  ASSERT_EQ(linking.build_toc(&request), 0);
  const std::string toc = out.get_string_pointer(0);
  // The first entry shows its title One in place of its text, while the second shows its text 1.1
  // Detail and not the title a~b. Lines end with a carriage return alone.
  EXPECT_EQ(toc,
            "<TABLE CELLSPACING='0' CELLPADDING='0' CLASS='toc'>\r"
            "<TR CLASS='tocLevel1'>\r    <TD CLASS='tocLevel1'><a href=\"#tc_01_0002_a\">One</A></TD></TR>\r"
            "<TR CLASS='tocLevel2'>\r    <TD CLASS='tocLevel2' STYLE=\"padding-left: 10pt\">"
            "<a href=\"#tc_02_0003_a\">1.1 Detail</A></TD></TR>\r"
            "</TABLE>\r");
  // Every link reaches its bookmark.
  EXPECT_NE(document().find("name=\"tc_01_0002_a\""), std::string::npos);
  // Nothing qualifies: nothing is written.
  xStringPool none;
  request.out = &none;
  // A filter that matches no entry is not an error: the result is 0 and the pool stays empty.
  request.filter = "zzz*";
  ASSERT_EQ(linking.build_toc(&request), 0);
  EXPECT_EQ(none.get_pool_size(), 0);
  request.out = nullptr;
  EXPECT_EQ(linking.build_toc(&request), ERROR_PARAMETER);
  // A pass refuses an array in pointer form.
  html_rel_ctrl_s pass_request;
  pass_request.bookmarks = &bookmarks;
  EXPECT_EQ(linking.update_relative_links(&pass_request), ERROR_CONDITION);
}

// The two passes fill one pool: record 0 is file.htm, 1 its bookmark, 2 other.htm and 3 the cross
// reference. The update works on other.htm, the document bound last.
TEST_F(Linking, CrossReferencesTakeTheirTargetsText) {
  ASSERT_EQ(pass("<p><a name=tc_1_a></a>Introduction</p>", "file.htm"), 0);
  html_rel_ctrl_s second;
  second.file_no = 1;
  ASSERT_EQ(pass("<p><a rel=xref href=\"file.htm#tc_a\">old text</a></p>", "other.htm", &second), 0);
  ASSERT_EQ(html_linking::normalize_bookmark_array(&bookmarks), 0);
  html_xref_options_s options;
  std::strcpy(options.plain_prefix, "see ");
  ASSERT_EQ(linking.update_cross_reference(&bookmarks, 3, &options), 0);
  // The href has followed the bookmark's new name tc_00_0001_a, and the old link text has given
  // way to the prefix plus the target's text.
  EXPECT_EQ(document(), "<p><a rel=\"xref\" href=\"file.htm#tc_00_0001_a\">see introduction</a></p>");
  // Records 0 and 2 are both file records, yet they fail with different codes, so a caller cannot
  // count on one code for a wrong index.
  EXPECT_EQ(linking.update_cross_reference(&bookmarks, 0, &options), ERROR_CONDITION);
  EXPECT_EQ(linking.update_cross_reference(&bookmarks, 2, &options), ERROR_SOFT | 1);
}

TEST_F(Linking, TheTitleComesFromTheFirstContentsEntry) {
  ASSERT_EQ(pass("<html><head><title>Old</title></head><body><p><a name=tc_1_a></a>New &amp; Better</p></body></html>"),
            0);
  ASSERT_EQ(html_linking::normalize_bookmark_array(&bookmarks), 0);
  // The index names the title record, which follows the file record 0. The contents entry that
  // supplies the text comes after it, as record 2.
  ASSERT_EQ(linking.update_document_title(&bookmarks, 1), 0);
  EXPECT_NE(document().find("<title>new & better</title>"), std::string::npos) << document();
  EXPECT_EQ(linking.update_document_title(&bookmarks, 0), ERROR_CONDITION);
}

// Five anchors give four entries, because the one without a title is left out.
TEST_F(Linking, IndexEntriesSortByTitle) {
  ASSERT_EQ(pass("<a name=ix_a title=\"Tax, state\">1</a><a name=ix_a title=\"Tax|Federal\">2</a>"
                 "<a name=ix_a title=\"tax\">3</a><a name=ix_a title=\"Tax\">4</a><a name=ix_a>5</a>"),
            0);
  ASSERT_EQ(linking.create_index_index(&bookmarks), 0);
  std::vector<std::string> order;
  // The index holds record numbers in sorted order; the records themselves stay where they are.
  for (int i : linking.get_index_index()) order.push_back(text(record(i).title));
  ASSERT_EQ(order.size(), 4u);
  // Titles that differ only in case sort as equal. Both are lowered here so that the test does not
  // depend on which comes first.
  EXPECT_EQ(lower(order[0]), "tax");
  EXPECT_EQ(lower(order[1]), "tax");
  EXPECT_EQ(order[2], "Tax|Federal");
  EXPECT_EQ(order[3], "Tax, state");
  xStringPool empty;
  // An empty pool is reported as ERROR_EOD and not as an empty index.
  EXPECT_EQ(linking.create_index_index(&empty), ERROR_EOD);
}

// A level or sequence of -1 means that the name gives none.
struct name_case {
  const char* name;
  int level, sequence;
};

class BookmarkNames : public ::testing::TestWithParam<name_case> {};

TEST_P(BookmarkNames, ReadTheirParameters) {
  const name_case& c = GetParam();
  int level = 0, sequence = 0;
  ASSERT_EQ(html_linking::get_bookmark_params(c.name, &level, &sequence), 0);
  EXPECT_EQ(level, c.level) << c.name;
  EXPECT_EQ(sequence, c.sequence) << c.name;
  char made[32];
  // Checks the round trip by values and not by spelling, so tc_03_a may come back with another
  // number of digits.
  html_linking::create_auto_tc_bookmark(c.level, c.sequence, made);
  int again_level = 0, again_sequence = 0;
  // The result is not tested, but no case expects 0, so a call that left both variables alone
  // would still fail below.
  html_linking::get_bookmark_params(made, &again_level, &again_sequence);
  EXPECT_EQ(again_level, c.level);
  EXPECT_EQ(again_sequence, c.sequence);
}

// With two numbers the first is the level and the second the sequence. A single number is the
// sequence: tc_03_a reads as -1 and 3.
INSTANTIATE_TEST_SUITE_P(Names, BookmarkNames,
                         ::testing::Values(name_case{"tc_a", -1, -1}, name_case{"tc_0012_a", -1, 12},
                                           name_case{"tc_03_a", -1, 3}, name_case{"tc_02_0044_a", 2, 44}));

TEST(BookmarkKinds, AreToldByTheirNames) {
  EXPECT_EQ(html_linking::get_bookmark_type("tc_a"), 0x20000);
  EXPECT_EQ(html_linking::get_bookmark_type("ix_0001_a"), 0x30000);
  EXPECT_EQ(html_linking::get_bookmark_type("other"), ERROR_SOFT);
  EXPECT_EQ(html_linking::is_auto_bookmark("tc_a"), 1);
  // The prefix alone does not make a name automatic; tc_intro begins like one and is still
  // refused.
  EXPECT_EQ(html_linking::is_auto_bookmark("tc_"), 0);
  EXPECT_EQ(html_linking::is_auto_bookmark("tc_intro"), 0);
  char out[32];
  // A sequence of -1 leaves the number out of the name.
  html_linking::create_auto_ix_bookmark(-1, out);
  EXPECT_STREQ(out, "ix_a");
  html_linking unbound;
  html_rel_ctrl_s request;
  EXPECT_EQ(unbound.update_relative_links(&request), ERROR_CONDITION);
}

}  // namespace
