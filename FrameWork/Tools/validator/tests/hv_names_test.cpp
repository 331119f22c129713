// The names a document defines: duplicates, W3C name syntax, the records
// the own table keeps (and keeps valid while its pool grows), the loading of
// a linked document's names and the table operations in html_tools' names.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Tools/html/html_tools.h"
#include "FrameWork/Tools/validator/hv_options.h"
#include "FrameWork/Tools/validator/hv_state.h"
#include "FrameWork/Tools/validator/tests/hv_test_jig.h"

namespace {

// Checks how the validator records the names a document defines and how its name and object tables
// answer lookups. The table of fragments compares the findings that the jig's run returns, while
// the tests that go through run_own keep an html_tools object alive so that its own table can be
// read after the pass. The last two tests skip validation and call the table operations directly,
// one on the run-wide table and one on a local table; either table is initialized before use and
// destroyed at the end.
class HvNames : public hv_test_jig {
 protected:
  // Runs the pass on an object of the test's own, whose tables stay.
  void run_own(html_tools& tools, mapped_data& document, const std::string& text, unsigned long flags) {
    // The document is loaded before hv_setup, which takes its address together with the log's, and
    // html_validate comes last. A failed ASSERT returns from this helper only, so the calling test
    // still goes on. Closing the document is left to the caller.
    load(document, text);
    ASSERT_EQ(tools.hv_setup(&document, &own_log, nullptr, true), 0);
    ASSERT_EQ(tools.html_validate(static_cast<int>(flags)), 0);
  }
  // A member rather than a local of run_own, because the tools object was handed its address and
  // is still used after that helper returns.
  info_view_log own_log;
};

// The three sets build on each other so that one text can run with a check on and off: "1x" is
// reported under the W3C set and passes under this one.
constexpr unsigned long HV_NAMES_HTML = 4 | HV_RUN_UNIQUE_NAMES | HV_RUN_FRAGMENT;
constexpr unsigned long HV_NAMES_W3C = HV_NAMES_HTML | HV_RUN_W3C_NAMES;
constexpr unsigned long HV_NAMES_XML = 6 | HV_RUN_XML | HV_RUN_UNIQUE_NAMES | HV_RUN_W3C_NAMES | HV_RUN_FRAGMENT;

TEST_F(HvNames, DuplicatesAndNameSyntax) {
  const struct {
    const char* name;
    // Elements are often put on one line so that columns can be counted: "<P ID=a>x</P> " takes 14
    // characters, which places the second and third P at columns 14 and 28.
    const char* document;
    unsigned long flags;
    // Line and column count from 0 and point at the start of the tag, not at the attribute, while
    // the message text counts from 1. In the last case the first "q" starts at column 18, so the
    // text says position 19, and the second is reported at column 33.
    std::vector<hv_test_finding> expected;
  } cases[] = {
      {"two IDs: one finding at the second, naming the first", "<P ID=a>x</P>\n<DIV ID=a>y</DIV>", HV_NAMES_HTML,
       {{"Warning: Duplicate definition for name \"a\" (originally defined at line 1 position 1)", 3, 1, 0}}},
      {"three IDs name the first twice", "<P ID=a>x</P> <P ID=a>y</P> <P ID=a>z</P>", HV_NAMES_HTML,
       {{"Warning: Duplicate definition for name \"a\" (originally defined at line 1 position 1)", 3, 0, 14},
        {"Warning: Duplicate definition for name \"a\" (originally defined at line 1 position 1)", 3, 0, 28}}},
      {"names compare exactly", "<P ID=a>x</P><P ID=A>y</P>", HV_NAMES_HTML, {}},
      {"a NAME and an ID share the table", "<A NAME=n>a</A><P ID=n>y</P>", HV_NAMES_HTML,
       {{"Warning: Duplicate definition for name \"n\" (originally defined at line 1 position 1)", 3, 0, 15}}},
      {"NAME counts only on the twelve elements", "<P NAME=n>a</P><A NAME=n>y</A>", HV_NAMES_HTML,
       {{"Error: Attribute \"NAME\" not defined for element in selected HTML set (DTD)", 4, 0, 3}}},
      {"a long name is cut to 32 in the finding",
       "<P ID=abcdefghijklmnopqrstuvwxyz0123456789>x</P><P ID=abcdefghijklmnopqrstuvwxyz0123456789>y</P>",
       HV_NAMES_HTML,
       {{"Warning: Duplicate definition for name \"abcdefghijklmnopqrstuvwxyz012345\" (originally defined at line 1 "
         "position 1)",
         3, 0, 48}}},
      {"unique names off: no finding", "<P ID=a>x</P><P ID=a>y</P>", 4 | HV_RUN_FRAGMENT, {}},
      {"a NAME leading with a digit", "<A NAME=\"1x\">a</A>", HV_NAMES_W3C,
       {{"Warning: Non-W3C compliant name syntax for \"1x\" on attribute \"NAME\" (must lead with a letter and may "
         "contain alpha, digit, '-' and '_')",
         3, 0, 0}}},
      {"W3C names off: no syntax finding", "<A NAME=\"1x\">a</A>", HV_NAMES_HTML, {}},
      {"a duplicate gets no syntax finding", "<A NAME=\"1x\">a</A><A NAME=\"1x\">b</A>", HV_NAMES_W3C,
       {{"Warning: Non-W3C compliant name syntax for \"1x\" on attribute \"NAME\" (must lead with a letter and may "
         "contain alpha, digit, '-' and '_')",
         3, 0, 0},
        {"Warning: Duplicate definition for name \"1x\" (originally defined at line 1 position 1)", 3, 0, 18}}},
      {"XML conventions: a valid XML ID passes", "<a name=\"a.b_c-d\">a</a>", HV_NAMES_XML, {}},
      {"XML conventions: findings take the structure severity", "<a name=\"1x\">a</a><p id=\"q\">x</p><p id=\"q\">y</p>",
       HV_NAMES_XML,
       {{"Error: Non-W3C compliant name syntax for \"1x\" on attribute \"name\" (must lead with a letter and may "
         "contain alpha, digit, '-' and '_')",
         4, 0, 0},
        {"Error: Duplicate definition for name \"q\" (originally defined at line 1 position 19)", 4, 0, 33}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    hv_test_expect(run(c.document, c.flags), c.expected);
  }
}

// The second record of a name is flagged 17 whether or not it is reported.
TEST_F(HvNames, RecordsKeepTheirFlags) {
  // The second set leaves out HV_RUN_UNIQUE_NAMES, so no duplicate is reported, yet the records
  // must come out the same.
  for (const unsigned long flags : {HV_NAMES_HTML, 3ul | HV_RUN_FRAGMENT}) {
    html_tools tools;
    mapped_data document;
    run_own(tools, document, "<P ID=a>x</P>\n<A NAME=a>y</A><A NAME=b>z</A>", flags);
    const hv_reference_s& own = tools.hv_state()->own;
    ASSERT_EQ(own.names.size(), 3u);
    // Positions count from 0: "b" is at 15 because "<A NAME=a>y</A>" before it fills columns 0 to
    // 14. Document order and name order agree for this text, so the sort at the end of the
    // document does not disturb the comparison by index.
    const struct {
      const char* name;
      uint16_t flags;
      int line, character;
    } expected[] = {{"a", HV_NAME_FIRST, 0, 0}, {"a", HV_NAME_DUPLICATE, 1, 0}, {"b", HV_NAME_FIRST, 1, 15}};
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_STREQ(own.names[i].name, expected[i].name);
      EXPECT_STREQ(own.names[i].file, HV_TEST_PAGE);
      EXPECT_EQ(own.names[i].flags, expected[i].flags);
      EXPECT_EQ(own.names[i].line, expected[i].line);
      EXPECT_EQ(own.names[i].character, expected[i].character);
    }
    document.map_close();
  }
}

// A hundred thousand IDs: every record still points at its text after the
// pool has grown many times, and the run stays linear.
TEST_F(HvNames, ManyNamesStayValid) {
  std::string text;
  for (int i = 0; i < 100000; ++i) {
    text += "<P ID=n" + std::to_string(i) + ">x</P>";
    // Fifty paragraphs share a line, which gives 2000 lines for the 100000 names.
    if (i % 50 == 49) text += "\n";
  }
  // The only repeated name, far from its first definition, so the duplicate has to be found in a
  // table that is already full.
  text += "<P ID=n5>again</P>";
  html_tools tools;
  mapped_data document;
  run_own(tools, document, text, HV_NAMES_HTML);
  const hv_reference_s& own = tools.hv_state()->own;
  ASSERT_EQ(own.names.size(), 100001u);
  // The end of the document sorts the table by name: every text is read.
  std::vector<int> seen(100000, 0);
  int duplicates = 0;
  for (const hv_name_space_s& n : own.names) {
    // The number is read from the text and not taken from the record's position, since a sort by
    // text puts "n10" before "n2".
    const std::string name = n.name;
    ASSERT_EQ(name[0], 'n');
    const int i = std::stoi(name.substr(1));
    // This must come before the count below, because a damaged name could otherwise index outside
    // the vector.
    ASSERT_TRUE(i >= 0 && i < 100000) << name;
    ++seen[static_cast<size_t>(i)];
    if (n.flags == HV_NAME_DUPLICATE) {
      ++duplicates;
      EXPECT_EQ(name, "n5");
    }
  }
  EXPECT_EQ(duplicates, 1);
  // Together with the total of 100001 this shows that no name was lost or replaced by another:
  // each number occurs once, and 5 twice.
  for (int i = 0; i < 100000; ++i) ASSERT_EQ(seen[static_cast<size_t>(i)], i == 5 ? 2 : 1) << i;
  document.map_close();
}

// The names of a linked document go into the run-wide table.
TEST_F(HvNames, LoadNameSpaceOfALinkedDocument) {
  // The run-wide table is shared by the whole process, so it is emptied first; otherwise the count
  // of three could include names from an earlier test.
  ASSERT_EQ(html_tools::hv_xr_initialize(nullptr), 0);
  html_tools tools;
  mapped_data linked;
  // Six attributes give three records: " top " loses its blanks, the NAME on P does not count, and
  // the empty ID and the blank ID define nothing.
  load(linked, "<P ID=\" top \">x</P><A NAME=mark>a</A><P NAME=skip>b</P>\n<IMG NAME=pic ID=\"\"><DIV ID=  >y</DIV>",
       "/tmp/other.htm");
  ASSERT_EQ(tools.hv_load_name_space(&linked), 0);
  hv_reference_s* run_wide = hv_reference::run_wide();
  ASSERT_EQ(run_wide->names.size(), 3u);
  const char* expected[] = {"top", "mark", "pic"};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_STREQ(run_wide->names[i].name, expected[i]);
    EXPECT_STREQ(run_wide->names[i].file, "/tmp/other.htm");
  }
  // A null table means the run-wide one, and the result is the record's index: "mark" was loaded
  // second, hence 1. The equivalent form below finds the same record with the case of both path
  // and name changed.
  EXPECT_EQ(html_tools::hv_name_space_composite_find(nullptr, "/tmp/other.htm", "mark"), 1);
  EXPECT_EQ(html_tools::hv_name_space_composite_equivalent(nullptr, "/TMP/OTHER.HTM", "MARK"), 1);
  EXPECT_EQ(html_tools::hv_name_space_composite_find(nullptr, "/tmp/other.htm", "skip"), ERROR_EOD);
  EXPECT_EQ(tools.hv_load_name_space(nullptr), ERROR_PARAMETER);
  html_tools::hv_xr_destroy(nullptr);
  linked.map_close();
}

// The object operations through html_tools: distinct file parts over a
// sorted table, and record copies out of range.
TEST_F(HvNames, ObjectTableEdges) {
  html_tools tools;
  hv_reference_s table;
  ASSERT_EQ(html_tools::hv_xr_initialize(&table), 0);
  // Added out of order on purpose. Sorting gives one.htm#p, one.htm#q, two.htm#x at indexes 0, 1
  // and 2, which the lookups below rely on.
  for (const char* target : {"/b/two.htm#x", "/a/one.htm#p", "/a/one.htm#q"})
    ASSERT_GE(tools.hv_object_add(&table, target, 0x30000001u), 0);
  ASSERT_EQ(tools.hv_object_sort(&table), 0);
  char buffer[64] = "";
  // The call without a buffer starts the walk at the top of the table. The position is kept
  // between calls, so the loop below passes no index.
  html_tools::hv_get_next_unique_object(nullptr, &table, 0);
  std::vector<std::string> parts;
  while (html_tools::hv_get_next_unique_object(buffer, &table, sizeof buffer) == 0) parts.push_back(buffer);
  EXPECT_EQ(parts, (std::vector<std::string>{"/a/one.htm", "/b/two.htm"}));
  // The loop has already used up the table; asking once more must still report the end and not
  // start over.
  EXPECT_EQ(html_tools::hv_get_next_unique_object(buffer, &table, sizeof buffer), ERROR_EOD);
  for (const int index : {-1, 3}) {
    hv_object_s record;
    // The record is filled with junk so that the checks below prove a refused call clears it.
    // Index 3 is the first one past the three records.
    std::memset(&record, 0x5A, sizeof record);
    EXPECT_EQ(html_tools::hv_get_object_record(index, &record, &table), ERROR_RANGE);
    EXPECT_EQ(record.target, nullptr);
    EXPECT_EQ(record.flags, 0u);
  }
  hv_object_s first{};
  ASSERT_EQ(html_tools::hv_get_object_record(0, &first, &table), 0);
  EXPECT_STREQ(first.target, "/a/one.htm#p");
  // Only the top byte is compared, so the low bits passed to hv_object_add play no part here.
  EXPECT_EQ(first.flags & 0xFF000000u, HV_OBJECT_FROM_ATTRIBUTE);
  int start = 0;
  EXPECT_EQ(html_tools::hv_object_find(&table, "/a/one.htm#q", &start), 1);
  // The fragment is ignored: no record has "#zz", but the file part matches the record at index 2.
  EXPECT_EQ(html_tools::hv_object_find_by_name_only("/b/two.htm#zz", &table, 0, 0), 2);
  html_tools::hv_xr_destroy(&table);
}

}  // namespace
