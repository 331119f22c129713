// The sheet XML form: export layout and escaping, a full round trip, the
// sheet index of a workbook, peers (Python's xml.etree and xmllint), and a
// table of broken fixtures with the reader's codes and messages.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/data_sheet.h"
#include "FrameWork/Support/documents/data_sheet_exchange.h"
#include "FrameWork/Support/documents/data_sheet_xml_scanner.h"
#include "FrameWork/Support/documents/tests/data_sheet_test_support.h"

namespace {

using ds_test::snapshot;
using ds_test::text;

// Exports into a local pool and returns the text. A request passed in keeps pointing at that pool
// after the return, so callers use the returned string and not request->pool.
std::string export_text(data_sheet& sheet, ds_export_s* request = nullptr) {
  xStringPool pool;
  ds_export_s local{};
  if (request == nullptr) request = &local;
  request->pool = &pool;
  int result = sheet.export_as_xml(request);
  EXPECT_EQ(result, 0);
  if (pool.get_pool_size() <= 0) return "";
  return std::string(pool.get_string_pointer(0), pool.get_pool_size());
}

// A sheet with texts, attributes, flags, a merge, styles, rows and columns.
void build_rich(data_sheet& sheet) {
  // Fills the sheet with one example of each thing RoundTrip compares, so a change here has to be
  // matched by the expected values there and in PeersParseTheExport.
  sheet.initialize_sheet();
  sheet.set_sheet_size(4, 3, 0);
  std::snprintf(sheet.sheet_name, sizeof(sheet.sheet_name), "Costs & <more>");
  std::snprintf(sheet.version_text, sizeof(sheet.version_text), "1.2");
  sheet.sheet_flags = 0x10000;
  // The line break and the tab test the escaping, since a parser would otherwise turn a raw CR LF
  // into a single LF.
  sheet.set_cell_text(0, 0, "line one\r\nline two\tend");
  sheet.set_cell_text(0, 1, "caf\xC3\xA9 \xE2\x82\xAC \"quoted\" <tag> & more");
  // The second field holds a comma and doubled quotes, which must survive both the attribute
  // syntax and the XML escaping.
  sheet.set_cell_attributes(0, 1, "\"a\",\"b, \"\"c\"\"\",\"Name\"");
  uint32_t flags = DS_CF_READ_ONLY | DS_CF_DISPLAY_CHECKBOX, control = 0x1234;
  sheet.set_cell_flags(1, 0, &control, &flags);
  sheet.set_cell_text(1, 0, "x");
  sheet.set_cell_text(1, 1, "joined");
  sheet.set_cell_merge(1, 1, 2, 1);
  // The properties are deliberately out of the writer's order: style_to_string gives colour,
  // border and weight, as RoundTrip expects.
  int bold = sheet.style_index_for_text("font-weight: bold; color: red; border-top: black thin solid");
  sheet.set_cell_style_index(2, 3, bold);
  std::snprintf(sheet.styles[bold].style_name, 64, "Heading");
  // Row records have to be created before row_record is used on them.
  sheet.row_array_initialize(0, 3);
  sheet.row_record(2)->flags = DS_RC_HIDDEN;
  // The spec holds hundredths on top of 0x40000000, so the reader makes a height of 24 out of
  // 2400; the height itself is not set here.
  sheet.row_record(2)->height_spec = 0x40000000u + 2400;
  sheet.row_record(1)->caller_data = 0xBEEF;
  std::snprintf(sheet.column_record(2)->name, 260, "Amount \xE2\x82\xAC");
  sheet.set_column_width(3, 120, 0);
}

TEST(DataSheetXml, LayoutAndEscaping) {
  data_sheet sheet;
  sheet.initialize_sheet();
  sheet.set_sheet_size(2, 2, 0);
  // The number appears as p="3" and, because no sheet name is set, also forms the name "Sheet 3".
  sheet.sheet_number = 3;
  sheet.set_cell_text(0, 0, "a\r\nb");
  ds_export_s request{};
  request.flags = DS_EXPORT_NO_COLUMNS;
  std::string xml = export_text(sheet, &request);
  // The layout is compared character by character. Lines end in a lone CR, and CR LF inside the
  // cell is written as references. Positions without a record are left out, but row 1 is written
  // although it is empty. The size attribute is the used length of the text pool, so it is taken
  // from the sheet and not spelled out.
  EXPECT_EQ(xml,
            "  <s p=\"3\" cols=\"2\" rows=\"2\" size=\"" + std::to_string(sheet.text_pool().used()) +
                "\">\r    <i>\r      <e n=\"_name\">Sheet 3</e>\r      </i>\r    <sd>\r      <e sx=\"0\" s=\"\"/>\r      </sd>\r"
                "    <r p=\"0\">\r      <c p=\"0\">a&#13;&#10;b</c></r>\r    <r p=\"1\"></r>\r   </s>\r");
  ds_export_s bad{};
  // Rows 0 and 1 exist, so a start at 2 is out of range, as is an end column of 3 in a sheet of
  // two. The ranges are refused before anything is written, which leaves the pool empty.
  bad.first_row = 2;
  xStringPool pool;
  bad.pool = &pool;
  EXPECT_EQ(sheet.export_as_xml(&bad), ERROR_RANGE);
  bad.first_row = 0;
  bad.end_column = 3;
  EXPECT_EQ(sheet.export_as_xml(&bad), ERROR_RANGE);
  EXPECT_EQ(pool.get_pool_size(), 0);
}

TEST(DataSheetXml, CharacterReferences) {
  struct row {
    const char* text;
    bool cell_mode;
    std::string decoded;
  };
  // In cell mode the references 128 to 159 are read as Windows-1252, so 80 gives the euro sign in
  // UTF-8; outside cell mode 80 stays a single byte. Larger values become UTF-8 in both modes. The
  // last row needs an explicit length because its result is one zero byte.
  const row rows[] = {
      {"&#x80;&#x81;&#159;", true, "\xE2\x82\xAC\xC5\xB8"},  // Windows-1252, its empty places give nothing
      {"&#x80;", false, "\x80"},
      {"&#xe9;&#x263A;&#x1F600;", true, "\xC3\xA9\xE2\x98\xBA\xF0\x9F\x98\x80"},
      {"&#x263a;&#65;", false, "\xE2\x98\xBA" "A"},
      {"&#xD800;", true, "\x1F"},  // a lone surrogate is no character
      {"&#0;", true, std::string(1, '\0')},
  };
  for (const row& r : rows) {
    std::string out;
    EXPECT_TRUE(ds_xml::decode(r.text, std::strlen(r.text), r.cell_mode, out)) << r.text;
    EXPECT_EQ(out, r.decoded) << r.text;
  }
  std::string out;
  // The first reference lies past U+10FFFF and the second has no hexadecimal digit; 15 is the full
  // length of the text.
  EXPECT_FALSE(ds_xml::decode("&#x11FFFF;&#xG;", 15, true, out));
}

TEST(DataSheetXml, RepeatedEmptyCells) {
  data_sheet sheet;
  sheet.initialize_sheet();
  sheet.set_sheet_size(6, 1, 0);
  int style = sheet.style_index_for_text("color: red");
  // Cells 0 to 4 are empty but styled alike, so the writer puts out the first one with r="4" for
  // the four that follow it. Cell 5 has no style and does not join the run.
  for (int c = 0; c < 5; ++c) sheet.set_cell_style_index(0, c, style);
  ds_export_s request{};
  request.flags = DS_EXPORT_NO_STYLES | DS_EXPORT_NO_COLUMNS;
  std::string xml = export_text(sheet, &request);
  EXPECT_NE(xml.find(" r=\"4\""), std::string::npos);
  EXPECT_EQ(xml.find("<c p=\"1\""), std::string::npos);
  ds_export_s cut{};
  cut.flags = DS_EXPORT_NO_STYLES | DS_EXPORT_NO_COLUMNS;
  // The end column is exclusive and cuts the run: cells 0 to 2 are left, which is one cell and two
  // repeats.
  cut.end_column = 3;
  xml = export_text(sheet, &cut);
  EXPECT_NE(xml.find(" r=\"2\""), std::string::npos);
}

TEST(DataSheetXml, RoundTrip) {
  data_sheet sheet;
  build_rich(sheet);
  std::string xml = export_text(sheet);
  data_sheet back;
  // A size of -1 makes the reader take the text up to its terminator, and the last argument picks
  // the sheet, counted from 0.
  ASSERT_EQ(back.import_from_xml_text(xml.c_str(), -1, 0), 0) << xml;
  EXPECT_EQ(snapshot(back), snapshot(sheet));
  EXPECT_STREQ(back.sheet_name, "Costs & <more>");
  EXPECT_STREQ(back.version_text, "1.2");
  EXPECT_EQ(back.sheet_flags, 0x10000u);
  EXPECT_STREQ(back.get_cell_attributes(0, 1), sheet.get_cell_attributes(0, 1));
  uint32_t flags = 0, control = 0;
  back.get_cell_flags(1, 0, &control, &flags);
  EXPECT_EQ(flags & 0xFFFF, DS_CF_READ_ONLY | DS_CF_DISPLAY_CHECKBOX);
  EXPECT_EQ(control, 0x1234u);
  int columns = 0, rows = 0;
  back.get_cell_merge(1, 1, &columns, &rows);
  EXPECT_EQ(columns, 2);
  EXPECT_TRUE(back.is_cell_merged(1, 2));
  char style_text[256];
  back.style_to_string(back.get_cell_style_index(2, 3), style_text, 0);
  // The text comes back in the writer's own property order, not in the order build_rich used.
  EXPECT_STREQ(style_text, "color: red; border-top: black thin solid; font-weight: bold");
  char name[64];
  back.get_style_name(back.get_cell_style_index(2, 3), name);
  EXPECT_STREQ(name, "Heading");
  ds_row_s row;
  back.get_row_record(2, &row);
  // The import marks rows dirty, so that bit is masked out before the comparison.
  EXPECT_EQ(row.flags & ~DS_RC_DIRTY, DS_RC_HIDDEN);
  // Only the spec was set in build_rich, so this height was worked out from 2400 hundredths.
  EXPECT_EQ(row.height, 24);
  back.get_row_record(1, &row);
  EXPECT_EQ(row.caller_data, 0xBEEFu);
  ds_column_s column;
  back.get_column_record(2, &column);
  EXPECT_STREQ(column.name, "Amount \xE2\x82\xAC");
  back.get_column_record(3, &column);
  EXPECT_EQ(column.width, 120);
  EXPECT_EQ(back.check_sheet_integrity(), 0);
  // Reading marks rows and columns to be measured again; from there on the
  // form reads back and writes the same text.
  std::string second = export_text(back);
  data_sheet third;
  ASSERT_EQ(third.import_from_xml_text(second.c_str(), -1, 0), 0);
  EXPECT_EQ(export_text(third), second);
}

TEST(DataSheetXml, InformationBlock) {
  data_sheet sheet;
  sheet.initialize_sheet();
  sheet.set_sheet_size(1, 1, 0);
  ds_sheet_information_s info{};
  std::snprintf(info.name, sizeof(info.name), "Named");
  // The comment mixes valid UTF-8, a stray byte E9, and two sequences that encode no character. In
  // this block the writer refers to such bytes one at a time (E9 as 233, F5 as 245) and the reader
  // turns each reference back into one byte, so the comment returns unchanged.
  std::snprintf(info.comment, sizeof(info.comment), "tab\there \xC3\xA9 \xE9 \xF5\x80\x80 \xED\xA0\x80");
  info.caller_data_2 = 0xABCD;
  sheet.sheet_information = &info;
  std::string xml = export_text(sheet);
  EXPECT_NE(xml.find("<e n=\"_cdw2\">0000ABCD</e>"), std::string::npos);
  EXPECT_NE(xml.find("\xC3\xA9 &#233;"), std::string::npos);  // valid UTF-8 kept, a stray byte referenced
  // Forms of no character (past U+10FFFF, a surrogate) are bytes, not text.
  EXPECT_NE(xml.find("&#245;&#128;&#128; &#237;&#160;&#128;"), std::string::npos) << xml;
  ds_sheet_information_s read{};
  data_sheet back;
  // The record is attached before the import because the reader fills the one the sheet already
  // points to.
  back.sheet_information = &read;
  ASSERT_EQ(back.import_from_xml_text(xml.c_str(), -1, 0), 0);
  EXPECT_STREQ(read.comment, info.comment);
  EXPECT_EQ(read.caller_data_2, 0xABCDu);
  EXPECT_STREQ(back.sheet_name, "Named");
  // Both records live on the stack and belong to the test. The first is destroyed before its
  // sheet, so the pointers are taken off here and no sheet is left with a dangling one.
  sheet.sheet_information = nullptr;
  back.sheet_information = nullptr;
}

TEST(DataSheetXml, SheetNumbersAndIndex) {
  std::string two =
      "<?xml version=\"1.0\"?>\n<xds xmlns=\"http://www.quorvane.com/xds\">"
      "<s name=\"first\" cols=\"1\" rows=\"1\"><i><e n=\"_tip\">hello</e></i><r><c>1</c></r></s>"
      "<s name=\"second\" cols=\"1\" rows=\"1\"><r><c>2</c></r></s></xds>";
  data_sheet sheet;
  // Sheets are counted from 0, so 1 reads the second. Asking for number 2 in a workbook of two
  // sheets gives a code of its own.
  ASSERT_EQ(sheet.import_from_xml_text(two.c_str(), -1, 1), 0);
  EXPECT_EQ(text(sheet, 0, 0), "2");
  EXPECT_EQ(sheet.import_from_xml_text(two.c_str(), -1, 2), static_cast<int>(0x84001001));
  ds_import_s request{};
  request.text = two.c_str();
  request.text_size = -1;
  std::vector<ds_sheet_information_s> list;
  // The index call is static and fills a list without building a sheet: the name comes from the
  // attribute of the s tag, the tip from its information block.
  ASSERT_EQ(data_sheet::import_from_xml_sheet_index(&request, &list), 0);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_STREQ(list[0].name, "first");
  EXPECT_STREQ(list[0].tip, "hello");
  const struct {
    const char* text;
    const char* message;
  } bad[] = {
      {"<xds><s/></xds>", "Not an XML file"},
      {"<?xml version=\"1.0\"?><other/>", "Not an XDS file"},
      {"<?xml version=\"1.0\"?><xds><x/></xds>", "Expected a sheet definition"},
      {"<?xml version=\"1.0\"?><xds><s><s></s></s></xds>", "Tag 's' out of context"},
  };
  for (const auto& b : bad) {
    ds_import_s r{};
    r.text = b.text;
    r.text_size = -1;
    list.clear();
    // These failures share one result code, so the message is what tells them apart.
    EXPECT_EQ(data_sheet::import_from_xml_sheet_index(&r, &list), ERROR_SYNTAX) << b.text;
    EXPECT_STREQ(r.error_text, b.message) << b.text;
  }
}

// Each fixture breaks one rule and expects the code and message of exactly that rule. The last one
// is the exception: a value in the information block that is not a number is passed over without
// an error.
TEST(DataSheetXml, BrokenFixtures) {
  const struct {
    const char* text;
    int result;
    const char* first_message;
  } cases[] = {
      {"<x/>", static_cast<int>(0x84001002), "Expected <s ...> sheet start (x)"},
      {"<s cols='2' rows='1'><r><c>a</c>", static_cast<int>(0x84001202), "Expected <r> <c...>"},
      {"<s cols='2' rows='1'>", static_cast<int>(0x84001010), "Expected next group open"},
      {"<s cols='2' rows='1'>text</s>", static_cast<int>(0x84001011), "Tag expected"},
      {"<s cols='2' rows='1'><zz></zz></s>", static_cast<int>(0x84001901), "Unexpected tag <s> ... <zz ...>"},
      {"<s cols='2' rows='1'><r p='x'></r></s>", static_cast<int>(0x84001102), "Syntax error <r p='' ...>"},
      {"<s cols='2' rows='1'><r f='zz'></r></s>", static_cast<int>(0x84001104), "Syntax error <r f='' ...>"},
      {"<s cols='2' rows='1'><r><c cs='300'>a</c></r></s>", static_cast<int>(0x84001207),
       "Error <r> <c cs...> overflow"},
      {"<s cols='2' rows='1'><r><c rs='300'>a</c></r></s>", static_cast<int>(0x84001210),
       "Error <r> <c rs=...> overflow"},
      {"<s cols='2' rows='1'><r><c sx='9'>a</c></r></s>", static_cast<int>(0x84001213), "Error <r> <c sx=...> range"},
      {"<s cols='4' rows='1'><r><c p='2' r='3'>a</c></r></s>", static_cast<int>(0x8400121E),
       "Cell position exceeds columns"},
      {"<s cols='2' rows='1'><r><c>a<a>b</x></c></r></s>", static_cast<int>(0x84001206), "Expected <a>... </a>"},
      {"<s cols='2' rows='1'><r><c>a<b/></r></s>", static_cast<int>(0x84001206), "Expected <c>... </c>"},
      {"<s cols='2' rows='1'><r><c>a&bogus;</c></r></s>", static_cast<int>(0x84001216), "Error <r> <c>...</c> syntax"},
      {"<s cols='2' rows='1'><sd><e s='color: red'/></sd></s>", static_cast<int>(0x84001608),
       "Error <sd> <e [sx|p]='' ...> "},
      {"<s cols='2' rows='1'><sd><e sx='1' s='colour: red'/></sd></s>", static_cast<int>(0x8400160E),
       "Error in style entry ['colour' unknown property]"},
      {"<s cols='2' rows='1'><l><e f='zz'/></l></s>", static_cast<int>(0x8400180C), "Error <l> <e f='' ...>"},
      {"<s cols='2' rows='1'><i><e>v</e></i></s>", static_cast<int>(0x84001408), "Error <i> <e n='' ...> expected"},
      {"<s cols='2' rows='1'><i><e n='_cdw1'>zz</e></i></s>", 0, ""},
  };
  // The result and error_text describe the first problem found. The integrity check after each
  // case demands that a failed import still leaves a consistent sheet.
  for (const auto& c : cases) {
    data_sheet sheet;
    ds_import_s request{};
    request.text = c.text;
    request.text_size = -1;
    EXPECT_EQ(sheet.import_from_xml(&request), c.result) << c.text;
    EXPECT_STREQ(request.error_text, c.first_message) << c.text;
    EXPECT_EQ(sheet.check_sheet_integrity(), 0) << c.text;
  }
  // The repeat that fits is kept.
  data_sheet sheet;
  // Cell 2 with three repeats would reach column 5, but the sheet ends at column 3. The import
  // reports an error, as in the table above, yet column 3 still receives its text.
  sheet.import_from_xml_text("<s cols='4' rows='1'><r><c p='2' r='3'>a</c></r></s>", -1, 0);
  EXPECT_EQ(text(sheet, 0, 3), "a");
}

// Sizes, indexes and repeats that ask for more than a text can describe are
// refused before anything is allocated for them; what a small text may
// declare to grow into stays allowed.
TEST(DataSheetXml, SizesBoundByTheText) {
  // One cell and 16383 repeats of this text would take 16384 * 8192 bytes, or 128 MiB, from an
  // input of little more than 8 KB.
  const std::string repeated_text(8192, 'z');
  const struct {
    std::string text;
    int result;
    const char* first_message;
    // Zero rows means that the sheet size is not checked for that case.
    int rows, columns;  // of the sheet left behind
  } cases[] = {
      {"<s cols='1' rows='1'><r p='268435454'><c>x</c></r></s>", static_cast<int>(0x84001102),
       "Syntax error <r p='' ...>", 1, 1},
      {"<s cols='268435456' rows='1'></s>", ERROR_OVERFLOW,
       "Sheet size exceeds what the data can hold <s rows='' cols='' ...>", 0, 0},
      {"<s cols='1' rows='10000000'></s>", ERROR_OVERFLOW,
       "Sheet size exceeds what the data can hold <s rows='' cols='' ...>", 0, 0},
      // Sizes whose product passes 64 bits.
      {"<s cols='4294967296' rows='4294967296'></s>", ERROR_OVERFLOW,
       "Sheet size exceeds what the data can hold <s rows='' cols='' ...>", 0, 0},
      {"<s cols='4' rows='1'><l><e p='67108863'/></l></s>", static_cast<int>(0x84001808), "Error <l> <e p='' ...> ",
       1, 4},
      {"<s cols='16384' rows='1'><r><c r='16383'>" + repeated_text + "</c></r></s>", ERROR_OVERFLOW,
       "Repeated cell text exceeds what the data can hold", 1, 16384},
      // Within the free sizes a tiny text may declare a roomy sheet.
      {"<s cols='100' rows='2000'/>", 0, "", 2000, 100},
      {"<s cols='200' rows='20000'/>", ERROR_OVERFLOW,
       "Sheet size exceeds what the data can hold <s rows='' cols='' ...>", 0, 0},
      {"<s cols='2' rows='1'><r p='60000'/></s>", 0, "", 60001, 2},
  };
  for (const auto& c : cases) {
    data_sheet sheet;
    ds_import_s request{};
    request.text = c.text.c_str();
    request.text_size = -1;
    EXPECT_EQ(sheet.import_from_xml(&request), c.result) << c.text.substr(0, 60);
    EXPECT_STREQ(request.error_text, c.first_message) << c.text.substr(0, 60);
    if (c.rows > 0) {
      EXPECT_EQ(sheet.row_count, c.rows) << c.text.substr(0, 60);
      EXPECT_EQ(sheet.column_count, c.columns) << c.text.substr(0, 60);
    }
  }
}

// The base style set from a file owns its font like any other style: set
// twice, the first font goes (the sanitizers' leak check sees it), and the
// sheet draws style 0 with the font the file asks for.
TEST(DataSheetXml, TheBaseStyleOwnsItsFont) {
  data_sheet sheet;
  // Style 0 is set twice within one block, so the font made for 12pt has to be released when the
  // 20pt one takes its place.
  ASSERT_EQ(sheet.import_from_xml_text("<s cols='1' rows='1'><sd><e sx='0' s='font-size: 12pt'/>"
                                       "<e sx='0' s='font-size: 20pt; font-weight: bold'/></sd></s>",
                                       -1, 0),
            0);
  EXPECT_NE(sheet.style_get_font(0), sheet.style_get_font(-1));
  data_sheet copy;
  ASSERT_EQ(copy.clone_from(&sheet, 0), 0);
  EXPECT_NE(copy.style_get_font(0), copy.style_get_font(-1));
  // The copy must have made its own font: two sheets sharing one would both release it.
  EXPECT_NE(copy.style_get_font(0), sheet.style_get_font(0));
}

// Column entries past the declared columns grow the sheet once to the
// widest; a later entry for the same column replaces the earlier one.
TEST(DataSheetXml, ColumnEntriesGrowTheSheet) {
  data_sheet sheet;
  // Position 5 needs six columns, and the next entry, which has no p, follows at 6, so the two
  // declared columns become seven. Column 1 is named twice and keeps the later name. The cell at
  // p='6' fits because the column entries come before the rows.
  ASSERT_EQ(sheet.import_from_xml_text("<s cols='2' rows='2'><l><e p='5' n='F' cw='30'/><e n='G'/>"
                                       "<e p='1' n='first'/><e p='1' n='second' sw='400012C'/></l>"
                                       "<r p='1'><c p='6'>x</c></r></s>",
                                       -1, 0),
            0);
  EXPECT_EQ(sheet.column_count, 7);
  EXPECT_STREQ(sheet.column_record(5)->name, "F");
  // The cw value is read as decimal, unlike sw, which is hexadecimal.
  EXPECT_EQ(sheet.column_record(5)->width, 30);
  EXPECT_STREQ(sheet.column_record(6)->name, "G");
  EXPECT_STREQ(sheet.column_record(1)->name, "second");
  EXPECT_EQ(sheet.column_record(1)->width_spec, 0x400012Cu);
  EXPECT_EQ(text(sheet, 1, 6), "x");
  EXPECT_EQ(sheet.check_sheet_integrity(), 0);
}

TEST(DataSheetXml, LogStopsAtOneHundred) {
  std::string xml = "<s cols='1' rows='1'>";
  // The reader carries on after an unexpected tag, so each of the 120 produces an error of its
  // own.
  for (int i = 0; i < 120; ++i) xml += "<zz></zz>";
  xml += "</s>";
  class log messages;  // the class, not <cmath>'s function
  ds_import_s request{};
  request.text = xml.c_str();
  request.text_size = -1;
  request.error_log = &messages;
  data_sheet sheet;
  EXPECT_EQ(sheet.import_from_xml(&request), static_cast<int>(0x84001901));
  EXPECT_EQ(request.logged, 100);
  char last[256];
  int count = messages.get_message_count(-1);
  // The log holds the 100 recorded errors and one closing note; request.logged counts the errors
  // alone.
  EXPECT_EQ(count, 101);
  messages.get_message(count - 1, last, sizeof(last));
  EXPECT_NE(std::string(last).find("Stopped recording at 100 errors."), std::string::npos);
  // The closing note goes to the log only and does not overwrite the first error in the request.
  EXPECT_STREQ(request.error_text, "Unexpected tag <s> ... <zz ...>");
}

TEST(DataSheetXml, RowHeights) {
  data_sheet sheet;
  ASSERT_EQ(sheet.import_from_xml_text(
                "<s cols='1' rows='3'><r sh='400007d0'></r><r></r><r rh='18'></r></s>", -1, 0),
            0);
  ds_row_s row;
  sheet.get_row_record(0, &row);
  // The sh value is hexadecimal: its low part 7d0 is 2000 hundredths, which gives 20.
  EXPECT_EQ(row.height, 20);
  sheet.get_row_record(1, &row);
  // A row that states no height gets 16.
  EXPECT_EQ(row.height, 16);
  EXPECT_EQ(row.flags, 0x414u | DS_RC_DIRTY);
  sheet.get_row_record(2, &row);
  // The rh value is hexadecimal too: 18 is 24.
  EXPECT_EQ(row.height, 24);
}

// Python's xml.etree and xmllint read what the writer wrote.
TEST(DataSheetXml, PeersParseTheExport) {
  if (std::system("python3 -c 'import xml.etree' >/dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
  data_sheet sheet;
  build_rich(sheet);
  // The export starts with the sheet element, so the XML declaration is put in front to make a
  // complete document.
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + export_text(sheet);
  std::string path = ds_test::temp_path("peer.xml");
  std::ofstream(path, std::ios::binary) << xml;
  // The escapes pass through C++, the shell's double quotes and Python in turn: "\\r" reaches
  // Python as \r. The check for CR LF holds only because the writer used references, as a parser
  // reduces raw line ends to LF. The attribute string is found in a child element of the cell.
  std::string python = "python3 -c \"import sys,xml.etree.ElementTree as E; r=E.parse(sys.argv[1]).getroot(); "
                       "c=r.findall('r')[0].findall('c'); "
                       "assert c[0].text=='line one\\r\\nline two\\tend', repr(c[0].text); "
                       "assert c[1].find('a').text=='\\\"a\\\",\\\"b, \\\"\\\"c\\\"\\\"\\\",\\\"Name\\\"'; "
                       "assert r.get('name')=='Costs & <more>'\" " +
                       path;
  EXPECT_EQ(std::system(python.c_str()), 0);
  // xmllint is optional, so its absence does not stop the Python check above from counting.
  const bool have_xmllint = std::system("xmllint --version >/dev/null 2>&1") == 0;
  if (have_xmllint) {
    EXPECT_EQ(std::system(("xmllint --noout " + path).c_str()), 0);
  }
  std::remove(path.c_str());
  // The skip comes last because it returns from the test at once, and the temporary file has to be
  // removed first.
  if (!have_xmllint) GTEST_SKIP() << "xmllint is not installed";
}

}  // namespace
