// Bookmarks over a headless exchange: numbered names, the insertion point
// and the caret, the name checks and their messages, the anchor map by show
// mode (EDGAR leaving out "vtq" IDs and namespaced elements), and renames
// and deletions written back.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "FrameWork/Format/inline/tests/inline_test_support.h"
#include "FrameWork/Format/links/linking.h"
#include "FrameWork/Format/links/links_tokens.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/SGML/core/sgml_data.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/SGML/html/html_file_scan.h"
#include "FrameWork/Support/core/tests/test_files.h"
#include "FrameWork/Support/core/result_codes.h"

using block_testing::lowered;
using inline_testing::column_of;
using page_driver::boxes;

namespace {

// Fixture for the bookmark tests. The remembered name, the show mode and the EDGAR flag are
// module-wide and outlive a tool, so they are reset around each test. Without that, a name
// numbered in one test would be the starting point of the next.
class Anchors : public inline_testing::tool_test {
 protected:
  void SetUp() override {
    tool_test::SetUp();
    // False makes the next insertion start from fresh settings, which is why the first test can
    // count on a_001.
    links_state::bookmark_settings_ready() = false;
    links_state::show_mode() = 0;
  }
  void TearDown() override {
    // Cleared here as well as in the tests, because a failed ASSERT leaves a test early with the
    // flag still set.
    support::app()->flags &= ~format::APP_EDGAR_MODE;
    links_state::bookmark_settings_ready() = false;
    tool_test::TearDown();
  }
  // The newest message shown, or an empty string when there was none, so it can be streamed into a
  // failure text at any time.
  std::string last_box() const { return boxes().empty() ? "" : boxes().back(); }
};

// Inserts with the default settings, then inline, then from a series of remembered names. Each
// insertion uses a new tool, so what carries over lies in the document or in the module-wide
// settings.
TEST_F(Anchors, NumberedNamesAndTheInsertionPoint) {
  parameters("NoQuery: 1");
  const char* html = "<p>some text</p>\n<p>more</p>";
  doc.load(html);
  const int at = column_of(html, 0, "text");
  doc.caret(at, 0);
  {
    linking tool;
    ASSERT_EQ(tool.anchor_insert(&doc.exchange), 0) << last_box();
  }
  // At the start of the block, the caret kept on its text.
  const std::string first = lowered(doc.text());
  // The caret stood at column 8, before "text", yet the bookmark goes to column 3, where the
  // block's content starts.
  EXPECT_EQ(first, "<p><a name=\"a_001\"></a>some text</p>\n<p>more</p>");
  EXPECT_EQ(doc.exchange.caret_line, 0);
  // The inserted element is 20 characters long, so the caret moves from column 8 to 28 and still
  // stands before "text".
  EXPECT_EQ(doc.exchange.caret_column, column_of(first, 0, "text"));
  // The next offers a_002; inline mode puts it at the caret.
  parameters("NoQuery: 1; InsertMode: 1");
  // Column 4 of the second line, between "m" and "ore": a place inside a word tells inline
  // insertion from insertion at the block's start.
  doc.caret(column_of(first, 1, "ore"), 1);
  {
    linking tool;
    ASSERT_EQ(tool.anchor_insert(&doc.exchange), 0) << last_box();
  }
  EXPECT_EQ(lowered(doc.text()), "<p><a name=\"a_001\"></a>some text</p>\n<p>m<a name=\"a_002\"></a>ore</p>");

  // Numbering keeps the width; names without digits, or too many, stay.
  struct row {
    const char* last;
    const char* next;
  } names[] = {{"a_009", "a_010"}, {"intro", "intro"}, {"x12345678901", "x12345678901"}, {"n99", "n100"}};
  // Each row seeds the last name used and expects the one that follows. "a_009" gives "a_010" with
  // its three digits kept, "n99" grows to "n100", "intro" has no digits to count up, and the
  // eleven digits of "x12345678901" are left as they are.
  for (const row& r : names) {
    links_state::bookmark_settings_ready() = true;
    bookmark_settings_s& settings = links_state::bookmark_settings();
    std::snprintf(settings.name, sizeof settings.name, "%s", r.last);
    settings.numbering = 1;
    settings.insert_mode = 1;
    parameters("NoQuery: 1");
    doc.load("<p>x</p>");
    doc.caret(3, 0);
    linking tool;
    ASSERT_EQ(tool.anchor_insert(&doc.exchange), 0) << r.last << ": " << last_box();
    EXPECT_EQ(lowered(doc.text()), std::string("<p><a name=\"") + r.next + "\"></a>x</p>") << r.last;
  }
}

// Calls the check directly for its result and wording, then goes through the insert command to see
// that a refused name leaves the document as it was.
TEST_F(Anchors, TheNameChecks) {
  struct row {
    const char* name;
    int result;
    const char* message;
  } rows[] = {
      {"Good_name-1.a:b", 0, nullptr},
      {"1 bad", static_cast<int>(0x80000000u),
       "Name is not compliant: Names/IDs must lead with an alpha chararacter, Cannot contain spaces."},
      {"bad!", static_cast<int>(0x80000000u),
       "Name is not compliant: Must only contain letters, numbers, '_', '.'  and/or '-'."},
      {"", static_cast<int>(0x80000000u), "Names/IDs must lead with an alpha chararacter."},
      {"taken", static_cast<int>(0x80000000u),
       "Creates a duplicate name (already present within document at code position 3:6)."},
  };
  char taken[] = "taken";
  // The 5 and 2 are a column and a line counted from 0. The message counts from 1 and puts the
  // line first, hence "3:6" in the last row.
  const cfs_name_s known[] = {{taken, 5, 2, 0, 0, 0, 0}};
  // A name with two faults, such as "1 bad", still gives one box with both reasons joined by a
  // comma, so the count of 1 holds for every refused row.
  for (const row& r : rows) {
    boxes().clear();
    EXPECT_EQ(bookmark_name_check(r.name, known, 1), r.result) << r.name;
    if (r.message) {
      // An ASSERT, since the next check reads the first box and there must be one.
      ASSERT_EQ(boxes().size(), 1u) << r.name;
      EXPECT_NE(boxes()[0].find(r.message), std::string::npos) << boxes()[0];
    } else {
      EXPECT_TRUE(boxes().empty());
    }
  }
  // Through the command: a name the document has, with its line and column from 1.
  parameters("NoQuery: 1; Name: here");
  // The existing A tag starts at column 5 of the second line, counted from 0, which the message
  // gives as 2:6.
  const char* html = "<p>x</p>\n<p>  <a name=\"here\">h</a></p>";
  doc.load(html);
  doc.caret(3, 0);
  boxes().clear();
  linking tool;
  EXPECT_EQ(tool.anchor_insert(&doc.exchange), ERROR_CANCEL);
  EXPECT_NE(last_box().find("code position 2:6"), std::string::npos) << last_box();
  EXPECT_EQ(doc.text(), html);
  // Refusals before the dialog.
  doc.select(0, 0, 2, 0);
  boxes().clear();
  EXPECT_EQ(tool.anchor_insert(&doc.exchange), ERROR_CANCEL);
  EXPECT_NE(last_box().find("Deselect to insert a bookmark."), std::string::npos);
  doc.load("<p class=\"x\">x &amp; y</p>");
  // Column 6 is within the P start tag, which runs to column 13.
  doc.caret(6, 0);
  boxes().clear();
  EXPECT_EQ(tool.anchor_insert(&doc.exchange), ERROR_CANCEL);
  EXPECT_NE(last_box().find("Cannot insert inside of tag or character entity."), std::string::npos) << last_box();
}

// Mode 0 lists IDs and NAMEs, 1 the IDs, 2 the NAMEs, 3 the NAMEs of elements other than A. The
// META name is in the source to show that no mode lists it.
TEST_F(Anchors, TheMapByShowMode) {
  const char* html =
      "<p id=\"p1\">a <a name=\"n1\" href=\"#p1\">b</a></p>\n"
      "<div id=\"d1\">c</div>\n"
      "<img name=\"pic\" src=\"x.png\">\n"
      "<meta name=\"keywords\" content=\"x\">\n";
  doc.load(html);
  struct row {
    int mode;
    const char* names;
  } rows[] = {{0, "p1 n1 d1 pic "}, {1, "p1 d1 "}, {2, "n1 pic "}, {3, "pic "}};
  // The names are joined in map order, so a row checks the document order as well as the choice of
  // entries.
  for (const row& r : rows) {
    linking tool;
    ASSERT_EQ(tool.setup_sgml_stuff(&doc.exchange), 0);
    ASSERT_EQ(tool.anchor_build_map(r.mode), 0);
    std::string names;
    for (const anchor_entry_s& e : tool.anchors) names += std::string(e.name) + " ";
    EXPECT_EQ(names, r.names) << r.mode;
  }
  doc.load("<p>no bookmarks</p>");
  linking tool;
  ASSERT_EQ(tool.setup_sgml_stuff(&doc.exchange), 0);
  // An empty map is reported as ERROR_EOD and not as 0. The properties command below turns the
  // same state into a message and a cancel.
  EXPECT_EQ(tool.anchor_build_map(2), ERROR_EOD);
  boxes().clear();
  EXPECT_EQ(tool.anchor_properties(&doc.exchange), ERROR_CANCEL);
  EXPECT_NE(last_box().find("No bookmarks/anchors found."), std::string::npos);

  // EDGAR: "vtq" IDs and namespaced elements stay out (a document of its
  // own: a document keeps the vocabulary it was first read with).
  support::app()->flags |= format::APP_EDGAR_MODE;
  block_testing::document_fixture xhtml;
  xhtml.load(
      "<?xml version='1.0'?><html xmlns=\"http://www.w3.org/1999/xhtml\" "
      "xmlns:ix=\"http://www.xbrl.org/2013/inlineXBRL\"><body><p id=\"vtq_1\">a</p><p id=\"keep\">b</p>"
      "<ix:nonNumeric id=\"f1\" name=\"x\">c</ix:nonNumeric></body></html>");
  linking edgar;
  ASSERT_EQ(edgar.setup_sgml_stuff(&xhtml.exchange), 0);
  ASSERT_EQ(edgar.anchor_build_map(0), 0);
  // Of the four values in the document, "vtq_1" falls to its prefix, and "f1" and "x" to the
  // namespace of their element.
  ASSERT_EQ(edgar.anchors.size(), 1u);
  EXPECT_STREQ(edgar.anchors[0].name, "keep");
  support::app()->flags &= ~format::APP_EDGAR_MODE;
  linking plain;
  ASSERT_EQ(plain.setup_sgml_stuff(&xhtml.exchange), 0);
  ASSERT_EQ(plain.anchor_build_map(0), 0);
  // With the flag off, the same document gives all four: "vtq_1", "keep", and both the ID and the
  // NAME of the namespaced element.
  EXPECT_EQ(plain.anchors.size(), 4u);
}

// Every way a start tag may carry an ID or a NAME: the entry's value, its
// attribute and the tag's area, whatever else the tag holds (styles above
// all) and however it is written; markup in comments and broken tags too.
TEST_F(Anchors, TheMapReadsEveryWayATagIsWritten) {
  const char* html =
      "<html><head><meta name=\"description\" content=\"x\"><title>t</title></head><body>\n"
      "<p style=\"color: red; margin: 0 1px\" id=\"first\">a</p>\n"
      "<P STYLE=\"font-weight:bold\" ID=\"Upper\">b</P>\n"
      "<div id=bare name=bare2>c</div>\n"
      "<a\n"
      "  name=\"multi\"\n"
      "  style=\"color: blue\"\n"
      "><span id=\"after\">m</span></a>\n"
      "<span id=\"a&amp;b\">amp</span><span id=\"\">empty</span><span id>flag</span><span class=\"x\">none</span>\n"
      "<!-- <p id=\"incomment\"> --><p title='a > b' id=\"afterquote\">q</p>\n"
      "<form name=\"f1\"><input name=\"field\" id=\"in1\"></form>\n"
      "<td style=\"bad css {{\" id=\"badcss\">s</td><p <p id=\"broken\">w</p>\n"
      "</body></html>\n";
  // What must stay out matters as much as the rows: the META name, the empty ID, the ID without a
  // value and the one inside a comment are in the source but have no row.
  doc.load(html);
  struct row {
    const char* name;
    uint32_t attribute;
    int start_x, start_y, end_x, end_y;
  } rows[] = {
      {"first", links_tokens::A_ID, 0, 1, 48, 1},       {"Upper", links_tokens::A_ID, 0, 2, 39, 2},
      {"bare", links_tokens::A_ID, 0, 3, 24, 3},        {"bare2", links_tokens::A_NAME, 0, 3, 24, 3},
      {"multi", links_tokens::A_NAME, 0, 4, 1, 7},      {"after", links_tokens::A_ID, 1, 7, 18, 7},
      {"a&b", links_tokens::A_ID, 0, 8, 19, 8},         {"afterquote", links_tokens::A_ID, 27, 9, 60, 9},
      {"f1", links_tokens::A_NAME, 0, 10, 16, 10},      {"in1", links_tokens::A_ID, 16, 10, 45, 10},
      {"field", links_tokens::A_NAME, 16, 10, 45, 10},  {"badcss", links_tokens::A_ID, 0, 11, 35, 11},
      {"broken", links_tokens::A_ID, 44, 11, 59, 11},
  };
  linking tool;
  ASSERT_EQ(tool.setup_sgml_stuff(&doc.exchange), 0);
  ASSERT_EQ(tool.anchor_build_map(0), 0);
  // Checked first so that the loop cannot index past the end of the map. The loop also fixes the
  // order inside one tag: "in1" comes before "field" although the NAME is written first.
  ASSERT_EQ(tool.anchors.size(), std::size(rows));
  for (size_t i = 0; i < std::size(rows); ++i) {
    const anchor_entry_s& e = tool.anchors[i];
    const row& r = rows[i];
    // "a&b" shows that the map holds the translated value and not the entity as written in the
    // source.
    EXPECT_STREQ(e.name, r.name) << i;
    EXPECT_EQ(e.attribute, r.attribute) << r.name;
    // The four numbers are compared as one vector so that a failure prints the whole area.
    EXPECT_EQ(std::vector<int>({e.start_x, e.start_y, e.end_x, e.end_y}),
              std::vector<int>({r.start_x, r.start_y, r.end_x, r.end_y}))
        << r.name;
  }
  EXPECT_EQ(tool.ids_found, 9);
  EXPECT_EQ(tool.names_found, 4);
  // The tag's own text comes with the entry.
  EXPECT_STREQ(tool.anchors[0].tag, "<p style=\"color: red; margin: 0 1px\" id=\"first\">");
  // Reads after the map translate every value again and load lines afresh.
  EXPECT_EQ(tool.access.parse.get_parser_flags() & (SPF_PLAIN_VALUES_AS_TEXT | SPF_KEEP_LOADED_LINE), 0u);
}

// Marks one entry per row, writes the map back and compares the whole document, so an unwanted
// change elsewhere fails too. The document is loaded afresh for each row.
TEST_F(Anchors, RenamesAndDeletionsWrittenBack) {
  const char* html =
      "<p id=\"p1\">a <a name=\"n1\" href=\"#p1\">link</a> b</p>\n"
      "<div id=\"d1\" class=\"c\">c</div>\n"
      "<p><a href=\"#n1\">to n1</a></p>\n"
      "<a name=\"alone\">\n"
      "</a>\n"
      "<p>end</p>\n";
  struct row {
    const char* name;
    const char* change;  // "name" to delete, "name=new" to rename
    const char* written;
  } rows[] = {
      {"an A with an HREF goes whole", "n1",
       "<p id=\"p1\">a link b</p>\n<div id=\"d1\" class=\"c\">c</div>\n<p><a href=\"#n1\">to n1</a></p>\n"
       "<a name=\"alone\">\n</a>\n<p>end</p>\n"},
      {"a DIV loses only its ID", "d1",
       "<p id=\"p1\">a <a name=\"n1\" href=\"#p1\">link</a> b</p>\n<div class=\"c\">c</div>\n"
       "<p><a href=\"#n1\">to n1</a></p>\n<a name=\"alone\">\n</a>\n<p>end</p>\n"},
      {"a closing tag alone on its line goes with its line", "alone",
       "<p id=\"p1\">a <a name=\"n1\" href=\"#p1\">link</a> b</p>\n<div id=\"d1\" class=\"c\">c</div>\n"
       "<p><a href=\"#n1\">to n1</a></p>\n\n<p>end</p>\n"},
      {"a rename leaves the links alone", "n1=first",
       "<p id=\"p1\">a <a name=\"first\" href=\"#p1\">link</a> b</p>\n<div id=\"d1\" class=\"c\">c</div>\n"
       "<p><a href=\"#n1\">to n1</a></p>\n<a name=\"alone\">\n</a>\n<p>end</p>\n"},
  };
  for (const row& r : rows) {
    doc.load(html);
    linking tool;
    ASSERT_EQ(tool.setup_sgml_stuff(&doc.exchange), 0);
    ASSERT_EQ(tool.anchor_build_map(0), 0);
    const std::string change = r.change;
    // Without an equals sign, find gives npos and substr returns the whole string: "d1" stays
    // "d1", while "n1=first" gives "n1".
    const std::string target = change.substr(0, change.find('='));
    bool found = false;
    for (size_t i = 0; i < tool.anchors.size(); ++i) {
      if (target != tool.anchors[i].name) continue;
      found = true;
      if (change.find('=') != std::string::npos)
        ASSERT_EQ(tool.anchor_rename(static_cast<int>(i), change.substr(change.find('=') + 1).c_str()), 0);
      else
        tool.anchors[i].flags |= ANCHOR_DELETE;
    }
    ASSERT_TRUE(found) << r.name;
    // Up to here the changes exist in the map alone, as a flag or a new name. This call is what
    // edits the text.
    ASSERT_EQ(tool.anchor_apply_map_changes(), 0) << r.name;
    EXPECT_EQ(lowered(doc.text()), r.written) << r.name;
    // The same tool's next map reads the changed lines, not those it held.
    ASSERT_EQ(tool.anchor_build_map(0), 0) << r.name;
    std::string names;
    for (const anchor_entry_s& e : tool.anchors) names += std::string(e.name) + " ";
    const bool renamed = change.find('=') != std::string::npos;
    // The space after the name keeps a longer name that merely begins with the target from
    // matching.
    EXPECT_EQ(names.find(target + " "), std::string::npos) << r.name << ": " << names;
    if (renamed) EXPECT_NE(names.find(change.substr(change.find('=') + 1) + " "), std::string::npos) << names;
  }
  // A bookmark A without its closing tag: the start tag goes, one message.
  doc.load("<p><a name=\"open\">text</p>\n");
  linking tool;
  ASSERT_EQ(tool.setup_sgml_stuff(&doc.exchange), 0);
  ASSERT_EQ(tool.anchor_build_map(0), 0);
  tool.anchors[0].flags |= ANCHOR_DELETE;
  boxes().clear();
  // A missing closing tag does not fail the call: it returns 0, the start tag is gone, and the
  // message gives the count of such items.
  ASSERT_EQ(tool.anchor_apply_map_changes(), 0);
  EXPECT_EQ(lowered(doc.text()), "<p>text</p>\n");
  EXPECT_NE(last_box().find("for 1 items."), std::string::npos) << last_box();
}

}  // namespace

namespace {

// One entry as text: value, attribute, element, area and the tag's text.
std::string anchor_row(const std::string& name, uint32_t attribute, uint32_t element, int sx, int sy, int ex, int ey,
                       const std::string& tag) {
  // Two 8-digit tokens and four numbers of at most 11 characters need under 70 bytes, so nothing
  // is cut. The name and the tag have no such limit and are joined outside the buffer.
  char head[96];
  std::snprintf(head, sizeof head, " %08X %08X @%d,%d-%d,%d ", attribute, element, sx, sy, ex, ey);
  return name + head + tag;
}

// The map's rules over every start tag read in full, item by item.
std::vector<std::string> anchors_by_items(linking* tool, int mode, bool edgar) {
  namespace lt = links_tokens;
  sgml_parse& parse = tool->access.parse;
  // Goes back to the start of the document. The comparison runs the map first on this same parser,
  // which has by then read through the text.
  parse.set_data_range(0, 0, -1, -1);
  std::vector<std::string> out;
  char value[2048];
  // The bound ends the walk if the parser stops advancing. No "end" row is added in that case, so
  // the lists differ and the test fails instead of hanging.
  for (int guard = 0; guard < 10000000; ++guard) {
    const int read = parse.next_element();
    if (read < 0) {
      // A plain end of data becomes "end 0" and a severe error keeps its code, so a walk broken
      // off halfway does not pass for a complete one.
      out.push_back("end " + std::to_string(lt::severe(read) ? read : 0));
      break;
    }
    sgml_element& element = tool->access.element;
    const uint32_t token = element.data.element;
    if (parse.item_type != SPI_TYPE_TAG || !lt::is_start(token)) continue;
    const bool namespaced = element.data.name_space != 0;
    // Reads one attribute into the shared buffer and tells whether it holds a usable value; an
    // empty one counts as absent. Plain elements are asked by token. Namespaced ones are searched
    // by name in the tag's text, and the token actually found there is handed back through `used`,
    // since it is not A_ID or A_NAME.
    const auto read_value = [&](uint32_t attribute, const char* name, uint32_t* used) {
      value[0] = 0;
      if (!namespaced) return element.get_parameter(attribute, value, sizeof value) >= 0 && value[0] != 0;
      std::string text;
      int position = -1;
      if (!lt::raw_attribute(parse.item_buffer, name, &text, &position) || text.empty()) return false;
      sgml_data::init_pointers(&element.data);
      // The position comes from the tag's text and the count from the parsed element, so it is
      // checked before it is used as an index.
      if (position < 0 || position >= element.data.parameter_count) return false;
      *used = element.data.parameters[position].token;
      std::snprintf(value, sizeof value, "%s", text.c_str());
      return true;
    };
    // Builds the row from whatever the shared buffer holds at that moment, so it must run before
    // the next read_value overwrites the ID with the NAME.
    const auto add = [&](uint32_t attribute) {
      out.push_back(anchor_row(value, attribute, token, parse.item_start_x, parse.item_start_y, parse.item_end_x,
                               parse.item_end_y, parse.item_buffer != nullptr ? parse.item_buffer : ""));
    };
    // The starting tokens stand for plain elements, for which read_value leaves them unchanged.
    uint32_t id = lt::A_ID, name = lt::A_NAME;
    // The order of the conditions counts: read_value has to fill the buffer before the "vtq"
    // prefix is compared. The mode is tested last and decides just whether the row is kept.
    if (!(edgar && namespaced) && read_value(lt::A_ID, "id", &id) && !(edgar && std::strncmp(value, "vtq", 3) == 0) &&
        (mode == 0 || mode == 1))
      add(id);
    // Placed after the ID check, so a META element can still give an ID entry but no NAME entry.
    if (token == lt::META || (edgar && namespaced)) continue;
    if (read_value(lt::A_NAME, "name", &name) && !(edgar && std::strncmp(value, "vtq", 3) == 0) &&
        (mode == 0 || mode == 2 || (mode == 3 && token != lt::A)))
      add(name);
  }
  return out;
}

// The map's side of the comparison, written in the same row format and with the same closing "end"
// row.
std::vector<std::string> anchors_by_map(linking* tool, int mode) {
  const int built = tool->anchor_build_map(mode);
  std::vector<std::string> out;
  for (const anchor_entry_s& e : tool->anchors)
    out.push_back(anchor_row(e.name, e.attribute, e.element, e.start_x, e.start_y, e.end_x, e.end_y, e.tag));
  // ERROR_EOD means that the map found no entries, which the full reading reports as a normal end,
  // so both are written as 0.
  out.push_back("end " + std::to_string(built < 0 && built != ERROR_EOD ? built : 0));
  return out;
}

// The map passes over the tags whose line shows they hold no ID or NAME:
// whatever a document holds, in every show mode and with EDGAR mode on and
// off, its entries must be those of reading every tag in full.
class AnchorsByItems : public Anchors {
 protected:
  // Loads the text, then compares. Documents mapped in some other way call expect_same_loaded
  // directly, because a load here would replace them.
  void expect_same(const std::string& html, const std::string& what, int item_size = 0) {
    doc.load(html.c_str());
    expect_same_loaded(what, item_size);
  }
  // Compares the two readings in eight combinations: EDGAR mode off and on, each with show modes 0
  // to 3. It returns with the EDGAR flag on; the next call or TearDown clears it.
  void expect_same_loaded(const std::string& what, int item_size = 0) {
    for (bool edgar : {false, true}) {
      if (edgar)
        support::app()->flags |= format::APP_EDGAR_MODE;
      else
        support::app()->flags &= ~format::APP_EDGAR_MODE;
      for (int mode = 0; mode < 4; ++mode) {
        // A new tool for every combination, so that no lines or entries held from the previous one
        // can hide a difference.
        linking tool;
        ASSERT_EQ(tool.setup_sgml_stuff(&doc.exchange), 0) << what;
        // Set on the tool's own parser, so the map and the full reading both work with the same
        // small buffer. Zero keeps the parser's own size.
        if (item_size > 0) tool.access.parse.set_item_buffer_size(item_size);
        const std::vector<std::string> map = anchors_by_map(&tool, mode);
        // The map was built in the statement above, before the full reading moves the parser; the
        // other way round, the map would run on a parser this reference had already used.
        EXPECT_EQ(map, anchors_by_items(&tool, mode, edgar)) << what << " mode " << mode << " edgar " << edgar;
      }
    }
  }
};

// Small documents that look as if they held an ID or NAME, or hide a real one: look-alike
// attribute names, markup inside quoted values, comments and CDATA, glued or unquoted attributes,
// 8-bit characters, and tags cut off by the end of the text. No expected entries are listed; the
// full reading supplies them.
TEST_F(AnchorsByItems, TagsOfEveryFormGiveTheSameEntries) {
  const char* documents[] = {
      "<p id=a>x</p><P ID=\"b\">y</P><div Name='c'>z</div>",
      "<p style=\"width: 1px; id: 2\" class=\"name\">no</p><p data-id=\"x\" idx=\"y\" named=z>no</p>",
      "<p title=\"a > b <p id=hidden>\" id=\"after\">q</p><p title='<a name=n1>'>r</p>",
      "<p title=\"open\nid=\"next\">over lines</p><a\nname=\"multi\">m</a>",
      "<!-- <p id=\"c1\"> --><!DOCTYPE x <p id=\"d1\">><?x <p id=\"pi\">?><![CDATA[<p id=\"cd\">]]><p id=\"out\">",
      "<p <p id=\"broken\">w</p><p class=\"x <p id=q>\">v</p>< p id=sp>t</p></ p><p/id=slash>",
      "<ix:nonNumeric name=\"us-gaap:X\" id=\"f1\">1</ix:nonNumeric><ix:header><xbrli:context id=\"c\"></ix:header>",
      "<html xmlns:ix=\"http://www.xbrl.org/2013/inlineXBRL\"><ix:x id=\"vtq1\">1</ix:x><p id=\"vtq2\">2</p>",
      "<p xml:id=\"x1\" ns:name=\"x2\">3</p><meta name=\"m\" id=\"m1\"><input name=in id=in1>",
      "<span id>flag</span><span id=\"\">empty</span><span id=\"a&amp;b\">amp</span><p id=x/>",
      "<p style=\"a\"id=\"glued\">g</p><p a=b/id=c>h</p><p =id>i</p><p id = \"spaced\" >j</p>",
      "<p id=\"\xC3\xA9t\xC3\xA9\">8-bit</p><p\xA0id=\"nbsp\">k</p><p title=\"\xA0\" id=n2>l</p>",
      "a < b and c <d id=notag> & <p id=\"last\"",
      "<p id=\"unclosed quote>text <p id=\"inside\">more",
      "<p class=x id=bare>a</p><p class=x name=bare2>b</p>",
  };
  // The document is also passed as the description, so a failure shows the text that caused it.
  for (const char* html : documents) expect_same(html, html);
  // A tag longer than the item buffer holds is cut where the buffer ends,
  // and what its value held is read as items of their own.
  const std::string long_value = "<p title=\"" + std::string(100, 'x') + "<p id=\"deep\">\" class=y>z</p>";
  // The 100 letters alone exceed the 64 set here, so the cut falls inside the title value, ahead
  // of the inner P.
  expect_same(long_value, "a value past the item buffer", 64);
}

TEST_F(AnchorsByItems, EveryHtmlFileOfTheTestDataGivesTheSameEntries) {
  namespace fs = std::filesystem;
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(CADREL_TEST_DATA)) {
    const std::string extension = entry.path().extension().string();
    if (extension != ".htm" && extension != ".html") continue;
    const std::string bytes = test_files::read_file(entry.path());
    // The text is loaded as a C string, which would end at the first zero byte, so such files are
    // left out. Wide text has its own test below.
    if (bytes.find('\0') != std::string::npos) continue;
    expect_same(bytes, entry.path().string());
    ++files;
  }
  // Without a minimum, an empty or wrong data folder would pass with nothing compared.
  EXPECT_GT(files, 20);
}

// Files whose lines are split at a small length (a split line goes on
// without a line end, inside tags and values too) and a UTF-16 file, whose
// lines are held wide.
TEST_F(AnchorsByItems, SplitAndWideLinesGiveTheSameEntries) {
  namespace fs = std::filesystem;
  // A writable array, because mkdtemp replaces the X's in place; the folder's path is therefore
  // taken after the call.
  char name[] = "/tmp/anchor_scan_XXXXXX";
  ASSERT_NE(mkdtemp(name), nullptr);
  const fs::path folder = name;
  std::string text;
  // About 15,400 bytes without a single line break, so every line the document ends up with comes
  // from splitting.
  for (int i = 0; i < 150; ++i)
    text += "<p class=\"c\" style=\"margin: 0\">w" + std::to_string(i) + "<a name=\"n" + std::to_string(i) +
            "\" href=\"#x\">l</a><span title='t > u' id=s" + std::to_string(i) + ">s</span></p>";
  const fs::path narrow = folder / "split.htm";
  test_files::write_file(narrow, text);
  // Lengths this close together move the cut by a few characters per line, so it falls in
  // different parts of the tags and values from one run to the next.
  for (int max_line : {1000, 1001, 1003, 1013, 1031}) {
    md_map_control_s request{};
    std::snprintf(request.file_name, sizeof request.file_name, "%s", narrow.c_str());
    request.max_line_length = max_line;
    request.map_flags = MD_MAP_READ_ONLY | MD_MAP_KEEP_TABS;
    ASSERT_EQ(doc.document.map_file(&request), 0);
    // Confirms that the limit took effect: unsplit, the text would be one line, while a limit of
    // 1000 gives about 16.
    ASSERT_GT(doc.document.get_total_lines(), 10) << max_line;
    // The exchange is set up again after each mapping, so that the tools work on the newly mapped
    // text.
    ASSERT_EQ(doc.exchange.setup_from_mapped_data(&doc.document), 0);
    expect_same_loaded("split at " + std::to_string(max_line));
  }
  const std::u16string wide = u"<p class=\"\u00e9\" id=\"w1\">\u00e9</p>\r\n<a title=\"x\" name=\"w2\">\u2014</a>";
  std::string bytes = "\xFF\xFE";
  // Low byte first, matching the FF FE mark at the start: the character 2014 is written as 14 20.
  for (char16_t c : wide) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  const fs::path utf16 = folder / "wide.htm";
  test_files::write_file(utf16, bytes);
  ASSERT_EQ(doc.document.map_file(utf16.c_str(), MD_MAP_READ_ONLY | MD_MAP_KEEP_TABS), 0);
  ASSERT_EQ(doc.exchange.setup_from_mapped_data(&doc.document), 0);
  expect_same_loaded("UTF-16");
  {
    linking tool;
    ASSERT_EQ(tool.setup_sgml_stuff(&doc.exchange), 0);
    ASSERT_EQ(tool.anchor_build_map(0), 0);
    // Makes sure that the comparison above was not between two empty lists. EDGAR mode is still on
    // from that call, which does not matter for "w1" and "w2".
    EXPECT_EQ(tool.anchors.size(), 2u);
  }
  fs::remove_all(folder);
}

// Strings together fragments of markup, mostly into broken documents, to reach combinations that
// the written cases do not list.
TEST_F(AnchorsByItems, RandomDocumentsGiveTheSameEntries) {
  const char* pieces[] = {"<p", "<div", "<a", "<ix:x", "</p>", ">", " ", "\n", "id=", "ID=", "name=", "xmlns:q=",
                          "style=", "class=", "\"", "'", "v", "<!--", "-->", "<!", "<?", "?>", "/", "=", "&amp;",
                          "text", "<![CDATA[", "]]>", "\t", "\xA0", "<span id=\"s\">", "title=\"<p id=x>\""};
  // A fixed seed gives the same 300 documents on every run, so a failing round can be repeated.
  // Taking the remainder directly also keeps them independent of how a library implements its
  // distributions.
  std::mt19937 random(133);
  for (int round = 0; round < 300; ++round) {
    std::string html;
    // Between 5 and 64 pieces per document.
    const int count = 5 + static_cast<int>(random() % 60);
    for (int i = 0; i < count; ++i) html += pieces[random() % std::size(pieces)];
    expect_same(html, "random " + std::to_string(round) + ": " + html);
  }
}

}  // namespace
