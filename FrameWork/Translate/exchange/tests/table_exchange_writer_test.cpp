// The matrix and the writers: HTML cells by column mode, headings, nils,
// leaders, stripes, CSV, the result messages, the text count and dumps.
#include "FrameWork/Translate/exchange/tests/table_exchange_fixture.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/strings/dictionary.h"
#include "Platform/module_path.h"

namespace {

std::string lower_text(std::string s) {
  // Only ASCII letters change, and the length stays the same, so a position found in the lowered
  // text is also right in the original.
  for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return s;
}

int count_of(const std::string& text, const std::string& piece) {
  int n = 0;
  // The search goes on one character after each hit, so overlapping pieces are counted too: "aa"
  // is found twice in "aaa".
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

// The TD tags and texts of the row that holds `marker`, in order.
std::vector<std::string> row_cells(const std::string& table, const std::string& marker) {
  // The search runs on a lowered copy, but the row is cut from the original, so the cells come
  // back in their own case. A marker that is not found gives an empty list, which the size checks
  // of the callers catch.
  const std::string t = lower_text(table);
  size_t at = t.find(lower_text(marker));
  if (at == std::string::npos) return {};
  const size_t start = t.rfind("<tr", at), end = t.find("</tr>", at);
  std::vector<std::string> cells;
  const std::string row = table.substr(start, end - start);
  // The shortest match ends a cell at its first closing tag. The dot does not cross line breaks,
  // so a cell must stand on one line to be found. The row and the expression are named variables
  // because the iterator refers to both while it runs.
  const std::regex td("<[Tt][Dd][^>]*>(.*?)</[Tt][Dd]>");
  for (auto i = std::sregex_iterator(row.begin(), row.end(), td); i != std::sregex_iterator(); ++i)
    cells.push_back((*i)[0]);
  return cells;
}

TEST_F(TableExchangeTest, ASpanningHeadingCountsGutterColumns) {
  ASSERT_GE(load("<table><tr><td></td><td colspan=2>Year Ended</td></tr>"
                 "<tr><td>Revenue</td><td>1,000</td><td>900</td></tr>"
                 "<tr><td>Cost</td><td>500</td><td>400</td></tr></table>"),
            0);
  ASSERT_GE(analyse(), 0);
  // The numbers below hold only in this mode, where an amount column is written as two HTML
  // columns, data and gutter. The heading over two such columns therefore needs 2 * 2 = 4.
  ASSERT_EQ(exchange.column(1)->cs_mode, TEC_CS_RIGHT_GUTTER);
  const std::string out = lower_text(html());
  EXPECT_NE(out.find("colspan=\"4\""), std::string::npos) << out;
  // Every body row has 1 + 2 + 2 cells.
  EXPECT_EQ(row_cells(out, "revenue").size(), 5u) << out;
}

TEST_F(TableExchangeTest, AnAmountInATwoGutterColumnWritesThreeCells) {
  ASSERT_GE(load(table_of("Loss|$(1,234)/Gain|$5")), 0);
  tec_col_options_s columns{};
  columns.column_mode = 2;
  ASSERT_GE(analyse(&columns), 0);
  tec_html_wo_s options{};
  options.rule_padding = 0xFFFFFFFFu;
  const std::string out = html(&options);
  const std::vector<std::string> cells = row_cells(out, "Loss");
  // One stub cell and three for the amount make 4. "$(1,234)" is split into "$(" on the left,
  // "1,234" on the right and ")" in the gutter behind it.
  ASSERT_EQ(cells.size(), 4u) << out;
  EXPECT_NE(cells[1].find(">$(</"), std::string::npos) << cells[1];
  EXPECT_NE(lower_text(cells[1]).find("left"), std::string::npos) << cells[1];
  EXPECT_NE(cells[2].find(">1,234</"), std::string::npos) << cells[2];
  EXPECT_NE(lower_text(cells[2]).find("right"), std::string::npos) << cells[2];
  EXPECT_NE(cells[3].find(">)</"), std::string::npos) << cells[3];
}

TEST_F(TableExchangeTest, NilTranslation) {
  const struct {
    int dash_mode, align_mode;
    const char* text;
    int alignment;
  } cases[] = {
      {2, 1, "-", 3},         {1, 1, "\xA0", 0},       {3, 2, "\x96\xA0", 0},
      {4, 3, "\x97\xA0\xA0", 0}, {0, 1, "\x97", 3},    {0, 0, "\x97", 0},
  };
  // The dash mode picks the sign: 0 keeps it, 1 leaves a no-break space, 2 gives a hyphen, 3 an en
  // dash and 4 an em dash. Align mode 1 centres a visible sign, while 2 and 3 add one or two
  // no-break spaces instead. A blanked nil is not centred, so mode 1/1 keeps alignment 0.
  for (const auto& c : cases) {
    tec_html_wo_s options{};
    options.nil_dash_mode = c.dash_mode;
    options.nil_align_mode = c.align_mode;
    // The text is rewritten in place and can grow from one character to three, so the buffer must
    // be larger than the text passed in.
    char text[16] = "\x97";
    int alignment = 0;
    ASSERT_EQ(table_exchange::write_html_nil_translate(text, &options, &alignment), 0);
    EXPECT_STREQ(text, c.text) << c.dash_mode << "/" << c.align_mode;
    EXPECT_EQ(alignment, c.alignment) << c.dash_mode << "/" << c.align_mode;
  }
  // In a gutter column an em dash nil becomes a centred hyphen.
  ASSERT_GE(load(table_of("Revenue|1,000/Other|&mdash;")), 0);
  ASSERT_GE(analyse(), 0);
  tec_html_wo_s options{};
  options.nil_dash_mode = 2;
  options.nil_align_mode = 1;
  const std::vector<std::string> cells = row_cells(html(&options), "Other");
  // Stub, amount and gutter make three cells, so cells[1] is the one that holds the nil.
  ASSERT_EQ(cells.size(), 3u);
  EXPECT_NE(cells[1].find(">-</"), std::string::npos) << cells[1];
  EXPECT_NE(lower_text(cells[1]).find("center"), std::string::npos) << cells[1];
}

TEST_F(TableExchangeTest, LeadersAreTrimmed) {
  xStringPool words{"test:abbreviations"};
  ASSERT_EQ(words.init_pool(256), 0);
  // These two abbreviations end in a period that belongs to the word. The trimmer must know them
  // to keep it: "Acme Inc....." has five periods, of which four are cut and one stays.
  ASSERT_GE(words.append_string("Co.\r\nInc.\r\n"), 0);
  dictionary::load();
  ASSERT_EQ(dictionary::load(&words, &dictionary::a_pool, -1), 0);
  dictionary::bLoaded = 1;
  const struct {
    const char* text;
    const char* trimmed;
    int cut;
  } cases[] = {
      {"Revenue . . . . .", "Revenue", 5},
      {"Smith & Co. . . .", "Smith & Co.", 3},
      {"Acme Inc.....", "Acme Inc.", 4},
      {"Total\x85\x85", "Total", 2},
      {"Net&hellip;", "Net", 1},
      {"Plain", "Plain", 0},
      {"", "", 0},
  };
  for (const auto& c : cases) {
    char text[64];
    std::snprintf(text, sizeof text, "%s", c.text);
    // The result counts the leader signs that were cut, not the spaces between them. An ellipsis
    // counts as one, whether it is the byte 0x85 or the entity.
    EXPECT_EQ(table_exchange::write_html_trim_leader(text), c.cut) << c.text;
    EXPECT_STREQ(text, c.trimmed) << c.text;
  }
  // A leader column's cells lose their leaders in the written table.
  ASSERT_GE(load(table_of("Revenue.......|1,000/Cost........|500")), 0);
  ASSERT_GE(analyse(), 0);
  ASSERT_EQ(exchange.column(0)->trim_leaders, 1);
  const std::string out = html();
  EXPECT_EQ(out.find(".."), std::string::npos) << out;
  // The writer adds up the signs it cuts over the whole table: 7 after "Revenue" and 8 after
  // "Cost" make 15.
  EXPECT_EQ(exchange.leader_count, 15);
  // The word list is static and shared by the whole program, so it is released here or later tests
  // would run with these abbreviations.
  dictionary::cleanup();
}

TEST_F(TableExchangeTest, CsvPadsShortRowsAndDoublesQuotes) {
  ASSERT_GE(load(table_of("Name|Q1|Q2/Say \"hi\"|1/x  \xA0 y|2|3")), 0);
  // The second row has two cells in a table of three columns, so it gets an empty quoted field at
  // its end. Quotes inside a field are doubled, and the mixed run of blanks in "x y" becomes one
  // space.
  EXPECT_EQ(csv(), "\"Name\",\"Q1\",\"Q2\"\r\n\"Say \"\"hi\"\"\",\"1\",\"\"\r\n\"x y\",\"2\",\"3\"\r\n");
  // CSV is plain text: kept entities become their characters (UTF-8 here).
  ASSERT_GE(load(table_of("a &lt; b|x &#x263A;|&bogus;")), 0);
  // A name that is no known entity stays as it was written, so no text is lost from the field.
  EXPECT_EQ(csv(), "\"a < b\",\"x \xE2\x98\xBA\",\"&bogus;\"\r\n");
  char field[64];
  // The carriage return and line feed together become one space, so a field cannot break the
  // record: quote, a, space, b, quote make 5. A null text still gives a field, the two quotes
  // alone.
  EXPECT_EQ(table_exchange::write_csv_create_field("a\r\nb", field), 5);
  EXPECT_STREQ(field, "\"a b\"");
  EXPECT_EQ(table_exchange::write_csv_create_field(nullptr, field), 2);
  const std::string huge(0xFFFFD, 'a');
  std::vector<char> out(huge.size() + 4);
  // The error is joined with a length in the low bits, so the result has to be tested for the
  // error before it is used as a length. The buffer has 4 bytes more than the text, enough for
  // both quotes and the terminator.
  EXPECT_EQ(table_exchange::write_csv_create_field(huge.c_str(), out.data()),
            static_cast<int>(static_cast<uint32_t>(ERROR_OVERFLOW) | 0xFFFFDu));
}

TEST_F(TableExchangeTest, StripesSkipTheHead) {
  ASSERT_GE(load(table_of("|2023|2022/Revenue|1,000|900/Cost|500|400")), 0);
  ASSERT_GE(analyse(), 0);
  ASSERT_EQ(exchange.body_row, 1);
  tec_html_wo_s options{};
  options.background_fill_mode = 1;
  options.skip_table_head = 1;
  // A COLORREF keeps red in its lowest byte and HTML writes red first, so 0x0000FF has to come out
  // as #ff0000. A writer that printed the number as it stands would swap the two stripes.
  options.stripe_color_1 = 0x0000FF;  // red as COLORREF
  options.stripe_color_2 = 0xFF0000;  // blue
  const std::string out = lower_text(html(&options));
  const size_t revenue = out.find("revenue"), cost = out.find("cost");
  const size_t red = out.find("#ff0000"), blue = out.find("#0000ff");
  ASSERT_NE(red, std::string::npos) << out;
  ASSERT_NE(blue, std::string::npos) << out;
  // Order in the text shows which row has which colour: red comes before "revenue", blue between
  // "revenue" and "cost". The heading takes no stripe, so the first body row starts with the first
  // colour.
  EXPECT_LT(red, revenue);
  EXPECT_GT(blue, revenue);
  EXPECT_LT(blue, cost);
  // One hit means that the colour is written once for the stripe, not for each cell, and that the
  // heading row did not get it too.
  EXPECT_EQ(count_of(out, "#ff0000"), 1);
}

TEST_F(TableExchangeTest, ResultMessages) {
  exchange.flags = 0;
  // The box counter is shared state, so it is cleared before the checks that compare it with fixed
  // numbers.
  platform::ui_reset_box_count();
  EXPECT_EQ(exchange.display_result_errors(), 0);
  EXPECT_EQ(platform::ui_box_count(), 0u);
  exchange.flags = 7;
  EXPECT_EQ(exchange.display_result_errors(), 0);
  // Three flags are set but one box is shown, with the messages joined by carriage returns. With
  // no flag set, no box comes up at all.
  EXPECT_EQ(platform::ui_box_count(), 1u);
  const std::string shown = platform::ui_last_box_text();
  EXPECT_NE(shown.find("Error or warning:"), std::string::npos) << shown;
  EXPECT_NE(shown.find("    Unable to complete widths\r    Widths exceed 100%\r    Stub width not set"),
            std::string::npos)
      << shown;
}

TEST_F(TableExchangeTest, WritingNeedsWorkPointersAndArrays) {
  xStringPool out{"test:table"};
  ASSERT_EQ(out.init_pool(256), 0);
  // This exchange has neither the parse and element pointers nor any arrays, so the writers and
  // the counter must refuse it before they use either.
  table_exchange bare;
  EXPECT_EQ(bare.write_html(&out, nullptr), ERROR_CONDITION);
  EXPECT_EQ(bare.write_csv(&out), ERROR_CONDITION);
  edit_area_s all{0, 0, -1, -1};
  EXPECT_EQ(bare.get_text_char_count(&all), ERROR_CONDITION);
  ASSERT_GE(load(table_of("a|b")), 0);
  // Loading fills the cells but not the matrix, and the HTML writer works from the matrix, so it
  // refuses even with good pointers.
  EXPECT_EQ(exchange.write_html(&out, nullptr), ERROR_CONDITION);  // no matrix yet
}

TEST_F(TableExchangeTest, TheWrittenTableKeepsEveryCharacter) {
  const std::string page = table_of("Net sales . . .|$|1,234|)/Cost &amp; more|&mdash;|&nbsp;|/Caf\xC3\xA9|12.5%||");
  ASSERT_GE(load(page), 0);
  // The count takes a pointer it could write through, so it gets a copy and the fixture's area
  // stays as loaded.
  edit_area_s source_area = area;
  const int before = exchange.get_text_char_count(&source_area);
  ASSERT_GT(before, 0);
  ASSERT_GE(analyse(), 0);
  const std::string out = html();
  // Load the written table and count again.
  table_exchange again;
  mapped_data written;
  uint64_t f = MD_MAP_KEEP_TABS;
  ASSERT_EQ(written.map_string(out.c_str(), &f, nullptr), 0);
  sgml_access reader;
  ASSERT_EQ(reader.set_dtd(4), 0);
  ASSERT_GE(reader.setup(&written, 0, 0, -1, -1), 0);
  ASSERT_GE(reader.setup(), 0);
  // Counting needs both work pointers. They point into the reader, so the reader has to be in
  // place and set up before the count is taken.
  again.parse = &reader.parse;
  again.element = &reader.element;
  edit_area_s whole{0, 0, -1, -1};
  // Pieces may move between cells, as "$" and ")" do when they join their amount, but the number
  // of characters in the table has to come out the same as in the source.
  EXPECT_EQ(again.get_text_char_count(&whole), before) << out;
}

// Sends the dumps to a file of its own. The dump file's name lives in the shared application
// record, so the record is saved whole in SetUp, changed for the test and copied back in TearDown.
class TableExchangeDump : public TableExchangeTest {
 protected:
  void SetUp() override {
    TableExchangeTest::SetUp();
    std::memcpy(&saved, support::app(), sizeof saved);
    name = platform::temp_folder() + "tec_dump_test";
    std::snprintf(support::app()->fnADM, sizeof(support::app()->fnADM), "%s", name.c_str());
    support::adm_force_start();
  }
  void TearDown() override {
    // The dump file is let go before it is removed, since Windows does not normally delete a file
    // that is still open.
    support::adm_hold_open(0);
    std::filesystem::remove(name);
    std::memcpy(support::app(), &saved, sizeof saved);
  }
  std::string contents() const {
    // Binary mode keeps the carriage returns, which one of the expected headers contains.
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  dll_control_s saved;
  std::string name;
};

TEST_F(TableExchangeDump, HeadersAndVisibleCharacters) {
  ASSERT_GE(load(table_of("Net\xA0sales|1,000/Cost|500")), 0);
  ASSERT_GE(analyse(), 0);
  // The matrix has to exist before dump_matrix can list its rows, and analyse() has to fill the
  // row and column arrays for the dumps before it.
  ASSERT_GE(exchange.create_matrix(), 0);
  exchange.dump_row_array();
  exchange.dump_column_types();
  exchange.dump_column_array();
  exchange.dump_matrix();
  exchange.dump_cam();
  exchange.dump_cam_style();
  exchange.dump_tec_cell(exchange.cell(0));
  exchange.dump_col_content_map(ME_CF_TYPE_FINANCIAL);
  const std::string text = contents();
  for (const char* header :
       {"      Index cell_cnt cell_mx  row_type row_flags fc_cnt nc_cnt hc_cnt tc_cnt rc_cnt",
        "\tCol   v_width  text_align  cs_mode   gl_v_width dc_v_width gr_v_width",
        "      Index  r_x  c_cx  c_mx  head_flag  width_flag  Cell", "Table Exchange CAM Dump\r\n",
        "    Row 0:", "Table Exchange CAM Dump - Style", "\ttect_cell : Net\xB0sales", "Table Column Content",
        "Financial"})
    EXPECT_NE(text.find(header), std::string::npos) << header;
  char shown[32];
  // A no-break space is shown as 0xB0 and a carriage return as 0xB6, so that both can be seen in a
  // dump. The literals are split because "b" and "c" are hex digits and would otherwise be read
  // into the escape before them.
  table_exchange::dump_visible("a\xA0" "b\rc", shown, sizeof shown);
  EXPECT_STREQ(shown, "a\xB0" "b\xB6" "c");
}

}  // namespace

namespace {

// The HTML columns of each row of a written table: COLSPAN or 1 per TD.
std::vector<int> row_widths(const std::string& table) {
  std::vector<int> widths;
  // Rows are matched across line breaks, and the tags in upper case, as the writer puts them out.
  const std::regex tr("<TR[^>]*>([\\s\\S]*?)</TR>"), td("<TD([^>]*)>"), span("COLSPAN=\"(\\d+)\"");
  for (auto r = std::sregex_iterator(table.begin(), table.end(), tr); r != std::sregex_iterator(); ++r) {
    const std::string row = (*r)[1];
    int n = 0;
    for (auto d = std::sregex_iterator(row.begin(), row.end(), td); d != std::sregex_iterator(); ++d) {
      std::smatch m;
      const std::string attributes = (*d)[1];
      // A cell without COLSPAN covers one column, so the sum is the width of the row in HTML
      // columns, not its number of cells.
      n += std::regex_search(attributes, m, span) ? std::stoi(m[1]) : 1;
    }
    widths.push_back(n);
  }
  return widths;
}

TEST_F(TableExchangeTest, SpansOverMergedStubsCoverTheMatrixColumns) {
  ASSERT_GE(load("<table><tr><td colspan=3>In millions</td><td>2023</td><td>2022</td></tr>"
                 "<tr><td>Assets</td><td></td><td></td><td>1,000</td><td>2,000</td></tr>"
                 "<tr><td></td><td>Current</td><td></td><td>500</td><td>600</td></tr>"
                 "<tr><td></td><td></td><td>Cash</td><td>100</td><td>200</td></tr></table>"),
            0);
  ASSERT_GE(analyse(), 0);
  // The heading spans three source columns that become one matrix column. Writing its source span
  // of 3 would make that row wider than the others, which the loop below would show.
  ASSERT_EQ(exchange.stub_end - exchange.stub_first, 3);
  tec_html_wo_s options{};
  for (int spacers = 0; spacers < 2; ++spacers) {
    options.add_gutter_flag = spacers;
    const std::string out = html(&options);
    const int columns = exchange.write_html_get_column_count(&options);
    // One stub and two amounts with a gutter each make 1 + 2 * 2 = 5. With the option set, two
    // spacer columns come on top and give 7.
    EXPECT_EQ(columns, spacers ? 7 : 5);
    // Each written row must fill exactly the counted columns, heading and body alike, or the
    // amounts would no longer stand under their years.
    for (int width : row_widths(out)) EXPECT_EQ(width, columns) << out;
  }
}

}  // namespace
