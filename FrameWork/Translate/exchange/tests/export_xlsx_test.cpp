// export_xlsx: the package parts and sheets (dimensions, shared strings,
// numbers, list validations, spans, rows, columns, names, links), the sheet
// table's refusals, the style lists and rich text, the work folders, and
// the written workbooks read back by unzip, xmllint and openpyxl.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/data_sheet.h"
#include "FrameWork/Support/filetypes/pk_zip.h"
#include "FrameWork/Translate/exchange/export_xlsx.h"
#include "tests/support/scratch_folder.h"

namespace {

// The tests build small sheets in memory, export them to a workbook in a scratch folder, unpack it
// into a map from part name to text and look for literal pieces of XML in the parts. Most cases go
// through export_sheets, which joins those steps and drops the writer at its end. Cases that ask
// about the sheet table, the work folder or the list sheets keep an export_xlsx of their own and
// question it after the export. The last groups hand the file to unzip, xmllint, openpyxl and
// LibreOffice, and skip or leave out what is not installed.
constexpr uint32_t NO_COLOR = 0xFF000000u;
// ORed into a small number to form a border style or a keyword width. A measured width carries
// 0x40000000 instead, with hundredths of a pixel below it: 300 is 3 px.
constexpr uint32_t KEYWORD = 0x38000000u;

// A data sheet of `columns` × `rows` with the helpers the cases use.
struct test_sheet {
  // Owned here while the writer is handed the bare pointer, so a test_sheet has to outlive the
  // exports that use it. The unique_ptr also rules out copies, which is why export_sheets takes
  // pointers.
  std::unique_ptr<data_sheet> sheet = std::make_unique<data_sheet>();
  // The size is given as columns, then rows, while the cell helpers take row, then column. The
  // empty-sheet case passes 0 and 0.
  test_sheet(int columns, int rows) {
    sheet->initialize_sheet();
    sheet->set_sheet_size(columns, rows, 0);
  }
  // Sets the text first and the type after it. Kind 0 means that no type is set here, so the cell
  // keeps whatever type set_cell_text leaves it with.
  test_sheet& text(int row, int column, const char* text, int kind = 0) {
    sheet->set_cell_text(row, column, text);
    if (kind != 0) sheet->set_cell_type(row, column, kind);
    return *this;
  }
  // Reads the whole record, lets the caller change it and writes it back, so the fields the caller
  // does not touch keep their values.
  test_sheet& patch(int row, int column, const std::function<void(ds_cell_s&)>& change) {
    ds_cell_s cell;
    sheet->get_cell_record(row, column, &cell);
    change(cell);
    sheet->set_cell_record(row, column, &cell, 0);
    return *this;
  }
  // Adds a style record and returns its index, which styled() then puts on cells of this same
  // sheet.
  int style(const std::function<void(ds_style_info_s&)>& change) {
    ds_style_info_s info{};
    // A zeroed colour would be black, not unset, so both colours are marked as absent before the
    // caller's change runs.
    info.text_color = NO_COLOR;
    info.background_color = NO_COLOR;
    std::snprintf(info.font_name, sizeof info.font_name, "(default)");
    change(info);
    return sheet->style_add_record(&info);
  }
  test_sheet& styled(int row, int column, int style_index) {
    sheet->set_cell_style_index(row, column, style_index);
    return *this;
  }
};

using parts_t = std::map<std::string, std::string>;

// Returns an empty map when the file cannot be indexed, and leaves out entries that fail to
// unpack. Callers therefore notice a broken package by its missing parts. An entry without content
// is present with an empty text.
parts_t read_parts(const std::string& file) {
  parts_t parts;
  pk_zip zip;
  if (zip.index_file(file.c_str()) < 0) return parts;
  for (int i = 0; i < zip.entry_count(); ++i) {
    mem_acd_s block{};
    // The if covers just the assignment below it; the release further down also runs after a
    // failed extraction, in case that left a block allocated. The null check there matters because
    // a string cannot be built from a null pointer.
    if (zip.extract_file(i, &block) >= 0)
      parts[zip.entry(i)->name] = block.pointer ? std::string(static_cast<char*>(block.pointer), size_t(block.used)) : "";
    if (mem::is_allocated(&block)) mem::release(&block);
  }
  return parts;
}

// GoogleTest makes a new fixture object for each test, so each test gets a scratch folder of its
// own and removes it in TearDown. Within one test the folder is shared, and repeated calls of
// export_sheets replace the same book.xlsx.
struct xlsx_test : ::testing::Test {
  std::filesystem::path folder = test_support::scratch_folder("export_xlsx_");
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::string path(const char* name) const { return (folder / name).string(); }

  // Exports the sheets (each named "S1", "S2", ...) and reads the parts back.
  parts_t export_sheets(std::vector<test_sheet*> sheets, int* result = nullptr) {
    // Lives until the parts have been read, then takes its work folder with it. The finished
    // workbook stays in the scratch folder until TearDown.
    export_xlsx writer;
    int n = 0;
    for (test_sheet* s : sheets) {
      char name[16];
      std::snprintf(name, sizeof name, "S%d", ++n);
      EXPECT_EQ(writer.add_sheet(name, s->sheet.get(), 0), 0);
    }
    const std::string file = path("book.xlsx");
    const int code = writer.export_data(file.c_str(), nullptr);
    if (result) *result = code;
    // An EXPECT and not an ASSERT, because ASSERT macros need a function that returns void. The
    // parts are read even after a failure, and the code handed out through result is checked here
    // as well.
    EXPECT_EQ(code, 0);
    return read_parts(file);
  }
};

bool contains(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

// The attribute s of cell `ref` in a worksheet, "" when it has none.
std::string cell_style(const std::string& sheet, const std::string& ref) {
  // The closing quote belongs to the search, so A1 does not match A10. A cell that is not in the
  // sheet gives "?", which keeps it apart from a cell without a format.
  const size_t at = sheet.find("<c r=\"" + ref + "\"");
  if (at == std::string::npos) return "?";
  const size_t end = sheet.find('>', at);
  const size_t s = sheet.find(" s=\"", at);
  // A match beyond the end of this cell's tag belongs to a later cell.
  if (s == std::string::npos || s > end) return "";
  // The 4 is the length of the searched piece from its blank to the opening quote. A cell with
  // r="A2" s="1" t="s" gives "1".
  return sheet.substr(s + 4, sheet.find('"', s + 4) - s - 4);
}

// The cellXfs record at `index` of the style part.
std::string xf_record(const std::string& styles, int index) {
  // Starts at the cellXfs list so that xf records standing ahead of it are not counted. The loop
  // runs index + 1 times: index 0 takes one step to the first record.
  size_t at = styles.find("<cellXfs");
  for (int i = 0; i <= index && at != std::string::npos; ++i) at = styles.find("<xf ", at + 1);
  if (at == std::string::npos) return "";
  const size_t end = styles.find_first_of(">", at);
  // A record that closes itself ends at its own bracket. One that holds an alignment element ends
  // after its closing tag, which is 5 characters long.
  const size_t close = styles[end - 1] == '/' ? end + 1 : styles.find("</xf>", at) + 5;
  return styles.substr(at, close - at);
}

// ---- The package and its sheets.

TEST_F(xlsx_test, PackageAndSheetEdges) {
  // One export: fill works on a new sheet of the given size, then each wanted text must occur in
  // its part and no unwanted text may. Wanted pieces are compared byte for byte, down to the blank
  // before a closing slash.
  struct edge {
    const char* label;
    std::function<void(test_sheet&)> fill;
    int columns, rows;
    std::vector<std::pair<std::string, std::string>> wanted;  // part, text
    std::vector<std::pair<std::string, std::string>> unwanted;
  };
  // The fill functions count rows and columns from 0, row first, while the XML counts from 1 with
  // the column letter first. So text(4, 2) is cell C5, and in a sheet of 3 columns and 5 rows the
  // dimension is A1:C5.
  const std::vector<edge> edges = {
      {"one empty sheet", [](test_sheet&) {}, 0, 0,
       {{"xl/worksheets/sheet1.xml", "<dimension ref=\"A1\" /><sheetData></sheetData></worksheet>"},
        {"xl/sharedStrings.xml", "count=\"0\" uniqueCount=\"0\"></sst>"},
        {"[Content_Types].xml", "<Override PartName=\"/xl/worksheets/sheet1.xml\""},
        {"docProps/app.xml", "<vt:i4>1</vt:i4>"},
        {"docProps/app.xml", "<vt:lpstr>S1</vt:lpstr>"},
        {"xl/workbook.xml", "<sheet name=\"S1\" sheetId=\"1\" r:id=\"rId1\" />"},
        {"xl/_rels/workbook.xml.rels", "Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\""},
        {"xl/_rels/workbook.xml.rels", "Id=\"rId4\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\""},
        {"_rels/.rels", "Target=\"xl/workbook.xml\""},
        {"xl/theme/theme1.xml", "name=\"Office Theme\""},
        {"docProps/core.xml", "<dcterms:created xsi:type=\"dcterms:W3CDTF\">"}},
       {}},
      {"3 x 5", [](test_sheet& s) { s.text(4, 2, "x"); }, 3, 5,
       {{"xl/worksheets/sheet1.xml", "<dimension ref=\"A1:C5\" />"}}, {}},
      {"one shared string for two cells", [](test_sheet& s) { s.text(0, 0, "same").text(1, 0, "same"); }, 1, 2,
       {{"xl/sharedStrings.xml", "count=\"2\" uniqueCount=\"1\"><si><t>same</t></si></sst>"},
        {"xl/worksheets/sheet1.xml", "<c r=\"A2\" s=\"1\" t=\"s\"><v>0</v></c>"}},
       {}},
      {"numbers and what stays text",
       [](test_sheet& s) {
         // Parentheses make a number negative and the thousands comma goes, so "(1,234.50)" is
         // written as -1234.50. "007.5" loses its leading zeros. "12%", "1.2.3" and a lone "$"
         // have the same cell type but are no plain numbers, so they land among the shared
         // strings.
         s.text(0, 0, "(1,234.50)", 14).text(0, 1, "12%", 14).text(0, 2, "007.5", 14).text(0, 3, "1.2.3", 14);
         s.text(0, 4, "$", 14).text(0, 5, "0.25", 14);
       },
       6, 1,
       {{"xl/worksheets/sheet1.xml", "t=\"n\"><v>-1234.50</v>"},
        {"xl/worksheets/sheet1.xml", "t=\"n\"><v>7.5</v>"},
        {"xl/worksheets/sheet1.xml", "t=\"n\"><v>0.25</v>"},
        {"xl/sharedStrings.xml", "<t>12%</t>"},
        {"xl/sharedStrings.xml", "<t>1.2.3</t>"},
        {"xl/sharedStrings.xml", "<t>$</t>"}},
       {}},
      {"a list box and its hidden sheet",
       [](test_sheet& s) {
         s.text(0, 0, "Yes", 7);
         // The bar at the end adds an empty third choice. The validation range and the dimension
         // of the list sheet count it, giving A1 to A3, yet no row 3 is written because it has no
         // text.
         s.sheet->set_cell_attributes(0, 0, ",Yes|No|");
       },
       1, 1,
       {{"xl/worksheets/sheet1.xml",
         "<dataValidations count=\"1\"><dataValidation allowBlank=\"true\" type=\"list\" sqref=\"A1\">"
         "<formula1>xdsList!$A$1:$A$3</formula1></dataValidation></dataValidations>"},
        {"xl/workbook.xml", "<sheet name=\"xdsList\" sheetId=\"2\" r:id=\"rId2\" state=\"hidden\" />"},
        {"xl/worksheets/sheet2.xml", "<dimension ref=\"A1:A3\" />"},
        {"xl/worksheets/sheet2.xml", "<row r=\"1\"><c r=\"A1\" s=\"1\" t=\"s\">"},
        {"xl/worksheets/sheet2.xml", "<row r=\"2\"><c r=\"A2\" s=\"1\" t=\"s\">"}},
       {{"xl/worksheets/sheet2.xml", "<row r=\"3\""}}},
      {"a span of two further columns",
       [](test_sheet& s) {
         s.style([](ds_style_info_s&) {});
         const int bold = s.style([](ds_style_info_s& i) { i.font_style_bits = 1; });
         const int italic = s.style([](ds_style_info_s& i) { i.font_style_bits = 2; });
         // C2 and D2 lie under the span that starts at B2, so their texts are not written. Their
         // cells stay, empty and with B2's format, and C2's own italic does not show.
         s.text(1, 1, "wide").text(1, 2, "covered").styled(1, 2, italic).text(1, 3, "x").text(1, 4, "after");
         // span_across counts the columns beyond the cell itself: column B with 2 more gives
         // B2:D2.
         s.patch(1, 1, [&](ds_cell_s& c) { c.span_across = 2; }).styled(1, 1, bold);
       },
       5, 3,
       {{"xl/worksheets/sheet1.xml", "<mergeCells><mergeCell ref=\"B2:D2\" /></mergeCells>"},
        // B2 bold (format 1), C2 italic of its own (2) but covered, D2 and E2 plain (3).
        {"xl/worksheets/sheet1.xml", "<c r=\"B2\" s=\"1\" t=\"s\"><v>"},
        {"xl/worksheets/sheet1.xml", "<c r=\"C2\" s=\"1\" /><c r=\"D2\" s=\"1\" /><c r=\"E2\" s=\"3\" t=\"s\">"}},
       {}},
      {"row heights",
       [](test_sheet& s) {
         // The row records have to exist before row_record can be used to change them.
         s.sheet->row_array_initialize(0, 3);
         s.text(0, 0, "a");
         // A height of 0 is written as a hidden row, even without the hidden flag.
         s.sheet->row_record(0)->height = 0;
         // Pixels become points at 96 to 72 an inch: 20 px is 15 pt. The height alone is enough to
         // have this row written, though it has no cells.
         s.sheet->row_record(1)->height = 20;
         s.sheet->row_record(2)->height = 16;
         // This hidden row has no cells, and no row element is expected for it. The hidden row in
         // fill_peer_sheet holds a text and is written.
         s.sheet->row_record(2)->flags |= DS_RC_HIDDEN;
       },
       1, 3,
       {{"xl/worksheets/sheet1.xml", "<row r=\"1\" hidden=\"true\"><c r=\"A1\""},
        {"xl/worksheets/sheet1.xml", "<row r=\"2\" ht=\"15.000000\" customHeight=\"1\" />"}},
       {{"xl/worksheets/sheet1.xml", "<row r=\"3\""}}},
      {"a column of 64 pixels",
       [](test_sheet& s) {
         s.sheet->column_array_alloc(2);
         // Column index 1 becomes min and max 2. The expected width agrees with (64 + 5) / 7 cut
         // down to a 256th: 2523 / 256 = 9.855469. The 100 px column of the peer sheet fits the
         // same sum, 105 / 7 = 15.
         s.sheet->set_column_width(1, 64, 0);
         s.text(0, 0, "a");
       },
       2, 1, {{"xl/worksheets/sheet1.xml", "<cols><col min=\"2\" max=\"2\" width=\"9.855469\" customWidth=\"1\" /></cols>"}},
       {}},
      {"names and links",
       [](test_sheet& s) {
         s.text(0, 0, "total").text(2, 1, "again").text(1, 0, "see total");
         s.sheet->set_cell_name(0, 0, "Total");
         // The same name a second time on one sheet: the first cell, A1, keeps it and this one
         // gets no entry.
         s.sheet->set_cell_name(2, 1, "Total");
         s.sheet->set_cell_attributes(1, 0, ",Sheet1!A1");
         // The flag marks the cell as a link. Its target is the attribute text after the comma,
         // and its display text is what the cell shows.
         s.patch(1, 0, [](ds_cell_s& c) { c.control_data |= DS_CD_TEXT_LINK; });
       },
       2, 3,
       {{"xl/workbook.xml", "<definedNames><definedName name=\"Total\" localSheetId=\"0\">S1!$A$1</definedName></definedNames>"},
        {"xl/worksheets/sheet1.xml", "<hyperlinks><hyperlink ref=\"A2\" location=\"Sheet1!A1\" display=\"see total\" /></hyperlinks>"}},
       {}},
      {"markup, control bytes and broken UTF-8 in texts",
       [](test_sheet& s) { s.text(0, 0, "a<b>&c\x01\xC3(d\xEF\xBF\xBF\xE2\x82\xAC\x1F"); }, 1, 1,
       {{"xl/sharedStrings.xml", "<t>a&lt;b&gt;&amp;c ?(d?\xE2\x82\xAC </t>"}}, {}},
  };
  for (const edge& e : edges) {
    SCOPED_TRACE(e.label);
    test_sheet sheet(e.columns, e.rows);
    e.fill(sheet);
    const parts_t parts = export_sheets({&sheet});
    // These ten parts are expected in each export, whatever the sheet holds. A list box adds the
    // worksheet of its choices to them.
    for (const char* name : {"_rels/.rels", "[Content_Types].xml", "docProps/app.xml", "docProps/core.xml",
                             "xl/_rels/workbook.xml.rels", "xl/theme/theme1.xml", "xl/styles.xml", "xl/workbook.xml",
                             "xl/sharedStrings.xml", "xl/worksheets/sheet1.xml"})
      EXPECT_EQ(parts.count(name), 1u) << name;
    for (const auto& [part, text] : e.wanted) {
      auto found = parts.find(part);
      // An ASSERT, since the next line reads through the iterator. It ends the whole test, so the
      // edges after this one do not run.
      ASSERT_NE(found, parts.end()) << part;
      EXPECT_TRUE(contains(found->second, text)) << part << " lacks " << text << "\n" << found->second;
    }
    for (const auto& [part, text] : e.unwanted) {
      auto found = parts.find(part);
      // A part that is missing altogether cannot hold the unwanted text and passes.
      if (found != parts.end()) {
        EXPECT_FALSE(contains(found->second, text)) << part << " has " << text;
      }
    }
  }
}

TEST_F(xlsx_test, SheetTableRefusesWhatAWorkbookCannotHold) {
  export_xlsx writer;
  test_sheet one(1, 1);
  // A workbook without sheets is refused before any file is made.
  EXPECT_EQ(writer.export_data(path("none.xlsx").c_str(), nullptr), ERROR_PARAMETER);
  EXPECT_FALSE(std::filesystem::exists(path("none.xlsx")));
  EXPECT_EQ(writer.add_sheet("A\\B", one.sheet.get(), 0), 0);
  // Slash and backslash both become a blank, and names are compared without regard to case, so "a
  // b" collides with the "A B" added above.
  EXPECT_EQ(writer.add_sheet("a/b", one.sheet.get(), 0), ERROR_RANGE);
  // All of these characters are dropped, which leaves no name at all.
  EXPECT_EQ(writer.add_sheet("*[]:?", one.sheet.get(), 0), ERROR_PARAMETER);
  // This form takes no sheet pointer and returns the index of the new entry, where the other form
  // returns 0. The index is 1 because the two refused names took no place.
  EXPECT_EQ(writer.add_sheet("x:y*z?[w]", 0), 1);
  EXPECT_STREQ(writer.sheet(0).sheet_name, "A B");
  EXPECT_STREQ(writer.sheet(1).sheet_name, "xyzw");
  const std::string long_name(40, 'n');
  EXPECT_EQ(writer.add_sheet(long_name.c_str(), one.sheet.get(), 0), 0);
  EXPECT_EQ(std::strlen(writer.sheet(2).sheet_name), 31u);
  // The two forms cut a long name at different lengths, 31 and 30 characters, so the same 40
  // letters give two different names here.
  EXPECT_EQ(writer.add_sheet(long_name.c_str(), 0), 3);
  EXPECT_EQ(std::strlen(writer.sheet(3).sheet_name), 30u);
  // The table holds 512 sheets.
  for (int i = writer.sheet_count(); i < ETX_MAX_SHEETS; ++i)
    ASSERT_GE(writer.add_sheet(("s" + std::to_string(i)).c_str(), 0), 0);
  // The name is valid and new, so the full table is the one reason left for refusing it, in either
  // form.
  EXPECT_EQ(writer.add_sheet("one more", 0), ERROR_OVERFLOW);
  EXPECT_EQ(writer.add_sheet("one more", one.sheet.get(), 0), ERROR_OVERFLOW);
}

TEST_F(xlsx_test, FailedExportLeavesNothingBehind) {
  test_sheet sheet(1, 1);
  sheet.text(0, 0, "a");
  export_xlsx writer;
  ASSERT_EQ(writer.add_sheet("S", sheet.sheet.get(), 0), 0);
  // The folders on the way do not exist, and the export is not expected to create them.
  const std::string missing = path("no/such/folder/book.xlsx");
  const int result = writer.export_data(missing.c_str(), nullptr);
  EXPECT_LT(result, 0);
  // Just the low 16 bits are compared. The cast to unsigned comes first so that the mask works on
  // the bit pattern of the negative result.
  EXPECT_EQ(static_cast<uint32_t>(result) & 0xFFFF, 3u);
  EXPECT_FALSE(std::filesystem::exists(missing));
  // Nor does an export onto a folder, and no part stays in the work folder.
  EXPECT_LT(writer.export_data(folder.string().c_str(), nullptr), 0);
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  // The writer is still alive, so its work folder may exist and must be empty. Without a folder
  // the name is empty, and is_empty would throw on it.
  if (!writer.folder().empty()) {
    EXPECT_TRUE(std::filesystem::is_empty(writer.folder()));
  }
}

// Two writers at once each keep their own parts; each folder goes with its writer.
TEST_F(xlsx_test, WritersKeepTheirOwnWorkFolders) {
  test_sheet a(1, 1), b(1, 1);
  a.text(0, 0, "first");
  b.text(0, 0, "second");
  std::string first_folder;
  {
    // Held by pointer so that it can be destroyed in the middle of the block, while the second
    // writer still waits for its export.
    auto first = std::make_unique<export_xlsx>();
    export_xlsx second;
    ASSERT_EQ(first->add_sheet("A", a.sheet.get(), 0), 0);
    ASSERT_EQ(second.add_sheet("B", b.sheet.get(), 0), 0);
    ASSERT_EQ(first->export_data(path("a.xlsx").c_str(), nullptr), 0);
    // Copied before the reset, because the writer cannot be asked afterwards.
    first_folder = first->folder();
    first.reset();
    EXPECT_FALSE(std::filesystem::exists(first_folder));
    // Exporting after the first writer and its folder are gone shows that the second does not
    // depend on them.
    ASSERT_EQ(second.export_data(path("b.xlsx").c_str(), nullptr), 0);
    EXPECT_NE(second.folder(), first_folder);
    // Indexing the returned map yields an empty text for a missing part, so a broken file fails
    // the check instead of throwing.
    EXPECT_TRUE(contains(read_parts(path("b.xlsx"))["xl/sharedStrings.xml"], "<t>second</t>"));
  }
  EXPECT_TRUE(contains(read_parts(path("a.xlsx"))["xl/sharedStrings.xml"], "<t>first</t>"));
}

// A second export adds a second list sheet; a third drops the lists.
TEST_F(xlsx_test, ListSheetsOfRepeatedExports) {
  test_sheet sheet(1, 1);
  sheet.text(0, 0, "a", 7);
  sheet.sheet->set_cell_attributes(0, 0, ",a|b");
  export_xlsx writer;
  ASSERT_EQ(writer.add_sheet("S", sheet.sheet.get(), 0), 0);
  ASSERT_EQ(writer.export_data(path("1.xlsx").c_str(), nullptr), 0);
  // The list sheet is entered in the writer's own table and stays there. That is why the next
  // export finds the name taken and counts on to xdsList2.
  EXPECT_STREQ(writer.list_sheet(), "xdsList");
  ASSERT_EQ(writer.export_data(path("2.xlsx").c_str(), nullptr), 0);
  EXPECT_STREQ(writer.list_sheet(), "xdsList2");
  // The validation has to point at the sheet of this export, not at the one left from the first.
  // The two choices a and b fill A1 and A2.
  EXPECT_TRUE(contains(read_parts(path("2.xlsx"))["xl/worksheets/sheet1.xml"], "<formula1>xdsList2!$A$1:$A$2</formula1>"));
  ASSERT_EQ(writer.export_data(path("3.xlsx").c_str(), nullptr), 0);
  // The user's sheet and the two list sheets of the earlier exports; the third export adds none.
  EXPECT_EQ(writer.sheet_count(), 3);
  EXPECT_FALSE(contains(read_parts(path("3.xlsx"))["xl/worksheets/sheet1.xml"], "dataValidation"));
}

// ---- Styles and rich text.

TEST_F(xlsx_test, StyleEdges) {
  // The first row holds numbers in different formats, the second an underlined number, an
  // underlined text, a text with borders and an indented text. The expected font, fill and border
  // indices depend on these cells and their order, so a new styled cell can shift them.
  test_sheet s(8, 3);
  const int plain = s.style([](ds_style_info_s&) {});
  // Colours hold red in the lowest byte, so 0x0000FF is written as FFFF0000, with full opacity in
  // front.
  const int underlined = s.style([](ds_style_info_s& i) {
    i.font_style_bits = 0x100;
    i.text_color = 0x0000FF;  // red
  });
  const int borders = s.style([](ds_style_info_s& i) {
    // The width picks the line of the workbook: 45 twips of a solid border come out as medium, and
    // 20 twips of a dotted one as hair.
    i.border_top = ds_border_s{KEYWORD | 5, 0x00FF00, 0x40000000u | 300};  // solid, 3 px = 45 twips
    i.border_bottom = ds_border_s{KEYWORD | 3, 0, 0x40000000u | 133};      // dotted, 20 twips
    // A groove has no counterpart here, and the left side is expected to stay empty.
    i.border_left = ds_border_s{KEYWORD | 7, 0, KEYWORD | 3};              // groove
    i.align_bits = 0x800 | 0x200;
    i.text_wrap = 1;
    // The bytes turn round on the way out: 0x123456 becomes FF563412.
    i.background_color = 0x123456;
  });
  // The digits after the point choose the number format. Two give 166; none, as in "1,234", and
  // five, as in "1.23456", both give 164. The 12.5 in the next row, with one, gives 165.
  s.text(0, 0, "1,234.56", 14).text(0, 1, "1,234", 14).text(0, 2, "1.23456", 14).text(0, 3, "50", 14);
  // With this flag the value 50 gets format 10, one of the built-in formats; formats a workbook
  // defines itself start at 164.
  s.patch(0, 3, [](ds_cell_s& c) { c.flags |= 0x01000000; });
  s.text(1, 0, "12.5", 14).styled(1, 0, underlined).text(1, 1, "text").styled(1, 1, underlined);
  // The six leading blanks of D2 turn into an indent of 2.
  s.text(1, 2, "edged").styled(1, 2, borders).text(1, 3, "      x").styled(1, 3, plain);
  const parts_t parts = export_sheets({&s});
  const std::string& styles = parts.at("xl/styles.xml");
  const std::string& sheet = parts.at("xl/worksheets/sheet1.xml");

  // Fonts 0 and 1 are alike: the first stands for the workbook's default and the second is what
  // cells without a font of their own use. The red fonts, without and with underline, follow as 2
  // and 3.
  EXPECT_TRUE(contains(styles, "<fonts count=\"4\"><font><sz val=\"11\" /><color rgb=\"FF000000\" /><name val=\"Calibri\" />"
                               "<family val=\"2\" /></font><font><sz val=\"11\" /><color rgb=\"FF000000\" />"
                               "<name val=\"Calibri\" /><family val=\"2\" /></font>"));
  // Fills 0 and 1 are the two fixed patterns each workbook starts with, so the first colour from a
  // cell is fill 2, the one C2 refers to.
  EXPECT_TRUE(contains(styles, "<fills count=\"3\"><fill><patternFill patternType=\"none\" /></fill>"
                               "<fill><patternFill patternType=\"gray125\" /></fill>"
                               "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"FF563412\" />"
                               "<bgColor rgb=\"FF000000\" /></patternFill></fill></fills>"));
  EXPECT_TRUE(contains(styles, "<numFmt numFmtId=\"166\" formatCode=\"#,##0.00_);(#,##0.00);#,##0.00_);* &quot;&#8212; &quot;\" />"));
  EXPECT_TRUE(contains(styles, "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/>"));
  // Holds a cell and a piece of its format record. Where just the number format or the font
  // matters, the piece stops early.
  struct expected_xf {
    const char* cell;
    const char* xf;
  };
  const expected_xf xfs[] = {
      {"A1", "<xf numFmtId=\"166\" fontId=\"1\" fillId=\"0\" borderId=\"0\" applyNumberFormat=\"1\" applyFont=\"1\" "
             "applyAlignment=\"1\"><alignment vertical=\"center\" /></xf>"},
      {"B1", "<xf numFmtId=\"164\" fontId=\"1\""},
      {"C1", "<xf numFmtId=\"164\" fontId=\"1\""},
      {"D1", "<xf numFmtId=\"10\" fontId=\"1\""},
      // The underline of a number is a thin bottom border in its colour.
      {"A2", "<xf numFmtId=\"165\" fontId=\"2\" fillId=\"0\" borderId=\"1\""},
      {"B2", "<xf numFmtId=\"0\" fontId=\"3\" fillId=\"0\" borderId=\"0\""},
      {"C2", "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"2\" borderId=\"2\" applyFont=\"1\" applyFill=\"1\" applyBorder=\"1\" "
             "applyAlignment=\"1\"><alignment horizontal=\"center\" vertical=\"top\" wrapText=\"1\" /></xf>"},
      {"D2", "<alignment vertical=\"center\" indent=\"2\" />"},
  };
  for (const expected_xf& x : xfs) {
    // Goes from the cell through its s attribute to the record, so the place of a format in the
    // list may change. std::stoi throws when the cell is missing or has no format, which also
    // fails the test.
    const std::string record = xf_record(styles, std::stoi(cell_style(sheet, x.cell)));
    EXPECT_TRUE(contains(record, x.xf)) << x.cell << ": " << record;
  }
  EXPECT_TRUE(contains(styles, "<font><sz val=\"11\" /><color rgb=\"FFFF0000\" /><name val=\"Calibri\" /><family val=\"2\" /></font>"));
  EXPECT_TRUE(contains(styles, "<font><sz val=\"11\" /><color rgb=\"FFFF0000\" /><name val=\"Calibri\" /><family val=\"2\" /><u /></font>"));
  EXPECT_TRUE(contains(styles, "<border><left /><right /><top /><bottom style=\"thin\"><color rgb=\"FFFF0000\" /></bottom><diagonal /></border>"));
  EXPECT_TRUE(contains(styles, "<border><left /><right /><top style=\"medium\"><color rgb=\"FF00FF00\" /></top>"
                               "<bottom style=\"hair\"><color rgb=\"FF000000\" /></bottom><diagonal /></border>"));
}

TEST(XlsxRichText, RunsOfHtmlText) {
  struct run_case {
    const char* html;
    const char* runs;
  };
  // A paragraph break becomes two line ends and BR one. Text in the default font, Calibri 11, gets
  // a run without properties. A bold set in a SPAN style starts a new run, while a plain B tag is
  // ignored and its text joins the run around it. Of a list of font names the first is taken, each
  // TD puts a blank before its text, and an empty input gives no run at all.
  const run_case cases[] = {
      {"<P>One</P><P>Two</P>", "<r><t xml:space=\"preserve\">One\r\n\r\nTwo</t></r>"},
      {"a<BR>b", "<r><t xml:space=\"preserve\">a\r\nb</t></r>"},
      {"<SPAN style=\"font-family: Calibri; font-size: 11pt\">plain</SPAN>", "<r><t xml:space=\"preserve\">plain</t></r>"},
      {"x <B>y</B> <SPAN style=\"font-weight: bold; color: #FF0000\">z</SPAN> w",
       "<r><t xml:space=\"preserve\">x y </t></r><r><rPr><sz val=\"11\" /><color rgb=\"FFFF0000\" />"
       "<rFont val=\"Calibri\" /><family val=\"2\" /><b /></rPr><t xml:space=\"preserve\">z</t></r>"
       "<r><t xml:space=\"preserve\"> w</t></r>"},
      {"<FONT face=\"Arial, sans-serif\" size=\"2\">f</FONT>",
       "<r><rPr><sz val=\"10\" /><color rgb=\"FF000000\" /><rFont val=\"Arial\" /><family val=\"2\" /></rPr>"
       "<t xml:space=\"preserve\">f</t></r>"},
      {"&lt;&amp;&#8364;&nbsp;x", "<r><t xml:space=\"preserve\">&lt;&amp;\xE2\x82\xAC\xC2\xA0x</t></r>"},
      {"<TD>a</TD><TD>b</TD>", "<r><t xml:space=\"preserve\"> a b</t></r>"},
      {"", ""},
  };
  for (const run_case& c : cases) {
    std::string out;
    EXPECT_EQ(export_xlsx::write_html_string(c.html, &out), 0);
    EXPECT_EQ(out, c.runs) << c.html;
  }
  // Runs stop short of Excel's limit for one string.
  std::string long_html;
  // 40,000 characters, well past the limit.
  for (int i = 0; i < 8000; ++i) long_html += "word ";
  std::string out;
  export_xlsx::write_html_string(long_html.c_str(), &out);
  // The tags around a single plain run take 35 of the 64 bytes allowed on top. The lower bound
  // shows that the text is cut, not dropped.
  EXPECT_LT(out.size(), 31267u + 64);
  EXPECT_GT(out.size(), 31000u);
}

TEST_F(xlsx_test, HtmlCellsBecomeRichStrings) {
  test_sheet s(2, 1);
  // Kind 13 marks the cell as HTML. The extra blanks are there to be tidied: those at both ends go
  // and the three in the middle become one.
  s.text(0, 0, "  <P>One</P>   <P>Two</P> ", 13).text(0, 1, "plain");
  export_xlsx writer;
  ASSERT_EQ(writer.add_sheet("S", s.sheet.get(), 0), 0);
  ASSERT_EQ(writer.export_data(path("rich.xlsx").c_str(), nullptr), 0);
  std::string prepared;
  EXPECT_EQ(writer.find_html_string(0, 0, &prepared), 0);
  EXPECT_EQ(prepared, "<P>One</P> <P>Two</P>");
  // The plain cell has no HTML string, so the search ends without a match; no text is asked for.
  EXPECT_EQ(writer.find_html_string(0, 1, nullptr), ERROR_EOD);
  const std::string shared = read_parts(path("rich.xlsx"))["xl/sharedStrings.xml"];
  // The one blank left between the paragraphs ends up behind "One", ahead of the line ends.
  EXPECT_TRUE(contains(shared, "<si><r><t xml:space=\"preserve\">One \r\n\r\nTwo</t></r></si>")) << shared;
}

// ---- The written workbook read by other programs.

bool have_program(const char* check) { return std::system(check) == 0; }

// Returns what the command prints, or an empty text when it cannot be started. The exit status is
// not looked at, so callers judge by the text; they add 2>&1 to have error messages in it too.
std::string run_output(const std::string& command) {
  std::string out;
  std::FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

// A sheet with something of every kind the writer carries over.
void fill_peer_sheet(test_sheet& s) {
  const int bold_red = s.style([](ds_style_info_s& i) {
    i.font_style_bits = 1;
    i.text_color = 0x0000FF;
    i.background_color = 0x00FFFF;
    i.align_bits = 0xC00 | 0x300;
    i.border_top = ds_border_s{KEYWORD | 5, 0, KEYWORD | 3};
    std::snprintf(i.font_name, sizeof i.font_name, "Arial");
  });
  s.sheet->column_array_alloc(4);
  s.sheet->set_column_width(0, 100, 0);
  s.sheet->row_array_initialize(0, 4);
  // Row 3 of the workbook. It gets a text below, so it is written and can be read back as hidden.
  s.sheet->row_record(2)->flags |= DS_RC_HIDDEN;
  s.text(0, 0, "Name").styled(0, 0, bold_red).text(0, 1, "(1,234.50)", 14).text(0, 2, "12%", 14);
  s.text(1, 0, "Yes", 7);
  s.sheet->set_cell_attributes(1, 0, ",Yes|No");
  // One further column, so the merged range is B2:C2 and C2 reads back as empty.
  s.text(1, 1, "spanned").patch(1, 1, [](ds_cell_s& c) { c.span_across = 1; });
  s.text(2, 0, "hidden row");
  s.text(3, 0, "named");
  s.sheet->set_cell_name(3, 0, "Here");
}

// Prints one labelled line for each feature, which the test looks for in the output. openpyxl
// releases differ in where they keep a name that belongs to one sheet: some on the worksheet,
// others in a list on the workbook. The except branch covers the latter.
const char peer_script[] = R"PY(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb["Data"]
print("sheets", wb.sheetnames, wb["xdsList"].sheet_state)
for row in ws.iter_rows(min_row=1, max_row=4, max_col=3):
    print([(c.value, c.data_type) for c in row])
print("merged", [str(r) for r in ws.merged_cells.ranges])
print("validations", [(v.type, v.formula1, str(v.sqref)) for v in ws.data_validations.dataValidation])
try:
    names = [(n, ws.defined_names[n].attr_text) for n in ws.defined_names]
except (AttributeError, TypeError):
    names = [(d.name, d.attr_text) for d in wb.defined_names.definedName]
print("names", names)
print("width", round(ws.column_dimensions["A"].width, 6), "hidden", ws.row_dimensions[3].hidden)
a1 = ws["A1"]
print("font", a1.font.name, a1.font.b, a1.font.color.rgb, "fill", a1.fill.fgColor.rgb,
      "border", a1.border.top.style, "align", a1.alignment.horizontal, a1.alignment.vertical)
print("format", ws["B1"].number_format)
)PY";

TEST_F(xlsx_test, ProgramsReadTheWorkbookBack) {
  test_sheet s(3, 4);
  fill_peer_sheet(s);
  export_xlsx writer;
  ASSERT_EQ(writer.add_sheet("Data", s.sheet.get(), 0), 0);
  const std::string file = path("peer.xlsx");
  ASSERT_EQ(writer.export_data(file.c_str(), nullptr), 0);
  // The skips come after the export, so the export itself is checked on machines without these
  // programs too.
  if (!have_program("command -v unzip >/dev/null && command -v xmllint >/dev/null")) GTEST_SKIP() << "unzip or xmllint missing";
  EXPECT_EQ(std::system(("unzip -tq '" + file + "' >/dev/null").c_str()), 0);
  const std::string unpacked = path("unpacked");
  ASSERT_EQ(std::system(("unzip -q '" + file + "' -d '" + unpacked + "'").c_str()), 0);
  int checked = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(unpacked)) {
    if (!entry.is_regular_file()) continue;
    // xmllint ends with an error status when a part is not well-formed.
    EXPECT_EQ(std::system(("xmllint --noout '" + entry.path().string() + "'").c_str()), 0) << entry.path();
    ++checked;
  }
  // The ten parts of any one-sheet workbook and the worksheet with the choices of the list box.
  EXPECT_EQ(checked, 11);
  if (!have_program("/usr/bin/python3 -c 'import openpyxl' 2>/dev/null")) GTEST_SKIP() << "python3-openpyxl missing";
  const std::string script = path("read.py");
  std::FILE* f = std::fopen(script.c_str(), "w");
  std::fputs(peer_script, f);
  std::fclose(f);
  const std::string out = run_output("/usr/bin/python3 '" + script + "' '" + file + "' 2>&1");
  const char* const lines[] = {
      "sheets ['Data', 'xdsList'] hidden",
      "[('Name', 's'), (-1234.5, 'n'), ('12%', 's')]",
      "[('Yes', 's'), ('spanned', 's'), (None, 'n')]",
      "[('hidden row', 's'), (None, 'n'), (None, 'n')]",
      "merged ['B2:C2']",
      "validations [('list', 'xdsList!$A$1:$A$2', 'A2')]",
      "names [('Here', 'Data!$A$4')]",
      "width 15.0 hidden True",
      "font Arial True FFFF0000 fill FFFFFF00 border medium align right bottom",
      "format #,##0.00_);(#,##0.00);#,##0.00_);* \"\xE2\x80\x94 \"",
  };
  // Each line is looked for on its own, so their order in the output is not checked.
  for (const char* line : lines) EXPECT_TRUE(contains(out, line)) << line << "\n" << out;
}

}  // namespace

namespace {

// Real CSV files read into sheets come back from openpyxl and from
// LibreOffice's CSV export as the cells Python's csv module reads.
const char real_csv_script[] = R"PY(
import csv, sys, openpyxl
def trimmed(rows):
    out = [list(r) for r in rows]
    for r in out:
        while r and r[-1] in ("", None):
            r.pop()
    while out and not out[-1]:
        out.pop()
    return out
expected = trimmed(csv.reader(open(sys.argv[1], newline="", encoding="utf-8")))
book = openpyxl.load_workbook(sys.argv[2])
got = trimmed([["" if v is None else v for v in row] for row in book.worksheets[0].iter_rows(values_only=True)])
if got != expected:
    print("openpyxl differs:", got[:3], expected[:3])
    sys.exit(1)
if len(sys.argv) > 3:
    office = trimmed(csv.reader(open(sys.argv[3], newline="", encoding="utf-8")))
    if office != expected:
        print("LibreOffice differs:", office[:3], expected[:3])
        sys.exit(2)
print("same", len(expected))
)PY";

// The CSV text goes through import_from_csv_text and the export, then the script compares the
// workbook with what Python reads from the same CSV file. Empty cells at the end of a row and
// empty rows at the end of a sheet are trimmed on both sides, as they carry no data.
TEST_F(xlsx_test, RealCsvSheetsReadBackAsTheirCells) {
  if (!have_program("/usr/bin/python3 -c 'import openpyxl' 2>/dev/null")) GTEST_SKIP() << "python3-openpyxl missing";
  const std::string script = path("real.py");
  std::FILE* f = std::fopen(script.c_str(), "w");
  std::fputs(real_csv_script, f);
  std::fclose(f);
  const bool office = have_program("command -v soffice >/dev/null");
  for (const char* name : {"debian", "ubuntu"}) {
    SCOPED_TRACE(name);
    const std::string source = std::string(CADREL_TEST_DATA) + "/distro-info/" + name + ".csv";
    std::FILE* in = std::fopen(source.c_str(), "rb");
    ASSERT_NE(in, nullptr) << source;
    std::string csv;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) csv.append(buffer, n);
    std::fclose(in);
    // No size is set: the import has to bring the sheet to the extent of the file.
    data_sheet sheet;
    sheet.initialize_sheet();
    ASSERT_GE(sheet.import_from_csv_text(csv.data(), static_cast<int64_t>(csv.size())), 0);
    export_xlsx writer;
    ASSERT_EQ(writer.add_sheet(name, &sheet, 0), 0);
    const std::string book = path((std::string(name) + ".xlsx").c_str());
    ASSERT_EQ(writer.export_data(book.c_str(), nullptr), 0);
    std::string office_csv;
    if (office) {
      const std::string out_folder = path("office");
      // HOME points into the scratch folder, so soffice keeps its profile there and not in the
      // user's home. The timeout ends a conversion that hangs.
      const std::string convert = "cd '" + folder.string() + "' && HOME='" + folder.string() +
                                  "' timeout 120 soffice --headless --convert-to csv --outdir '" + out_folder + "' '" +
                                  book + "' >/dev/null 2>&1";
      if (std::system(convert.c_str()) == 0) office_csv = out_folder + "/" + name + ".csv";
    }
    // The third argument is given when a converted CSV exists; without it the script checks
    // openpyxl's reading alone.
    const std::string out = run_output("/usr/bin/python3 '" + script + "' '" + source + "' '" + book + "' " +
                                       (office_csv.empty() ? "" : "'" + office_csv + "'") + " 2>&1");
    // The script prints "same" and the row count when all comparisons held; a difference or a
    // Python error starts the output otherwise.
    EXPECT_EQ(out.compare(0, 5, "same "), 0) << out;
    if (office) {
      // Missing LibreOffice is accepted, but an installed one has to convert the book. The check
      // stands last so that the openpyxl result is reported in any case.
      EXPECT_FALSE(office_csv.empty()) << "soffice did not convert " << book;
    }
  }
}

}  // namespace

namespace {

// The table is sorted each time more than 50 strings came since the last
// sort: of 60 strings given in falling order, the first 51 end in byte
// order and the last 9 in the order they came.
TEST_F(xlsx_test, SharedStringOrderFollowsTheSortsOfTheTable) {
  test_sheet s(1, 60);
  // The texts run from s59 in A1 down to s00 in A60.
  for (int i = 0; i < 60; ++i) {
    char text[8];
    std::snprintf(text, sizeof text, "s%02d", 59 - i);
    s.text(i, 0, text);
  }
  const parts_t parts = export_sheets({&s});
  // The count and the entries form one unbroken piece, so a string out of place or between two
  // others makes the search fail.
  std::string expected = "uniqueCount=\"60\">";
  char text[32];
  // The first 51 strings, s59 down to s09, were sorted together and take places 0 to 50.
  for (int i = 9; i < 60; ++i) {
    std::snprintf(text, sizeof text, "<si><t>s%02d</t></si>", i);
    expected += text;
  }
  // The last nine came after that sort and are too few to start another, so s08 to s00 keep places
  // 51 to 59.
  for (int i = 8; i >= 0; --i) {
    std::snprintf(text, sizeof text, "<si><t>s%02d</t></si>", i);
    expected += text;
  }
  EXPECT_TRUE(contains(parts.at("xl/sharedStrings.xml"), expected)) << parts.at("xl/sharedStrings.xml");
  // Each cell names its own text's place.
  EXPECT_TRUE(contains(parts.at("xl/worksheets/sheet1.xml"), "<c r=\"A1\" s=\"1\" t=\"s\"><v>50</v></c>"));
  // The indices have to be those after the sort: A1's text came first but ends at place 50, and
  // the text of A60 came last and stays at 59.
  EXPECT_TRUE(contains(parts.at("xl/worksheets/sheet1.xml"), "<c r=\"A60\" s=\"1\" t=\"s\"><v>59</v></c>"));
}

}  // namespace
