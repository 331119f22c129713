// Row, column and cell commands over long tables: generated tables laid out
// one row a line, all on one line, one tag a line and rows over indented
// lines, with row and column spans crossing the column edited, nested
// tables and widths in several units, and every table of the Clorox 10-K.
// Each result is held to the digest of the text the commands gave before
// their writes were batched by lines, and undo gives back the bytes loaded.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/Format/tables/tests/table_fixture.h"

namespace {

uint64_t long_edit_digest(const std::string& text) {
  uint64_t h = 1469598103934665603ull;
  for (const unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

struct long_table_shape {
  const char* name;
  int rows;
  int layout;        // 0 one row a line, 1 one line, 2 one tag a line, 3 rows over indented lines
  int row_span;      // a cell of column 1 spanning this many rows every 7 rows (0 none)
  int column_span;   // a cell over columns 0-1 every 5 rows (0 none)
  bool nested;       // a table inside the cell of row 3, column 2
  int widths;        // 0 none, 1 percent on every cell, 2 pixels on the first row
};

// Three columns; the cell texts are "r<row>c<column>".
std::string long_table_html(const long_table_shape& s) {
  const char* row_break = s.layout == 1 ? "" : "\n";
  const char* cell_break = s.layout == 2 ? "\n" : s.layout == 3 ? "\n    " : "";
  std::string html = "<html><body>\n<p>before</p>\n<table border=\"1\">";
  html += s.layout == 1 ? "" : "\n";
  int covered_until = -1;
  for (int r = 0; r < s.rows; ++r) {
    html += "<tr>";
    for (int c = 0; c < 3; ++c) {
      if (c == 1 && r <= covered_until) continue;
      const bool joined = s.column_span > 0 && c == 0 && r % 5 == 4;
      const bool spans_down = s.row_span > 0 && c == 1 && !joined && r % 7 == 0 && r + s.row_span <= s.rows;
      html += cell_break;
      html += "<td";
      if (joined) html += " colspan=\"2\"";
      if (spans_down) {
        html += " rowspan=\"" + std::to_string(s.row_span) + "\"";
        covered_until = r + s.row_span - 1;
      }
      if (s.widths == 1) html += joined ? " style=\"width: 66%\"" : c == 2 ? " style=\"width: 34%\"" : " style=\"width: 33%\"";
      if (s.widths == 2 && r == 0) html += " width=\"" + std::to_string(100 + 50 * c) + "\"";
      html += ">r" + std::to_string(r) + "c" + std::to_string(c);
      if (s.nested && r == 3 && c == 2) html += "<table><tr><td>n0</td><td>n1</td></tr></table>";
      html += "</td>";
      if (joined) ++c;
    }
    html += cell_break[0] ? "\n" : "";
    html += "</tr>";
    html += row_break;
  }
  html += "</table>\n<p>after</p>\n</body></html>\n";
  return html;
}

class LongTableEdits : public TableTool {
 public:
  // The document loaded with undo kept.
  void load_with_undo(const std::string& html) {
    source = html;
    uint64_t flags = MD_MAP_KEEP_TABS;
    ASSERT_EQ(document.map_string(html.c_str(), &flags, nullptr), 0);
    document.state |= MD_MAP_UNDO;
    ASSERT_EQ(exchange.setup_from_mapped_data(&document), 0);
    exchange.select_mode = 0;
    exchange.select_count = 0;
  }
  // Every step undone.
  void undo_all() {
    for (int k = 0; k < 100000 && document.undo(1, nullptr) == 0; ++k) {
    }
  }
};

struct long_command {
  const char* name;
  std::function<int(table&, edit_data_exchange*)> run;
};

const std::vector<long_command>& long_commands() {
  static const std::vector<long_command> commands = {
      {"column after", [](table& t, edit_data_exchange* x) { return t.insert_column(x, 2); }},
      {"column before", [](table& t, edit_data_exchange* x) { return t.insert_column(x, 1); }},
      {"row after", [](table& t, edit_data_exchange* x) { return t.insert_row(x, 2); }},
      {"cell after", [](table& t, edit_data_exchange* x) { return t.insert_cell(x, 2); }},
      {"properties", [](table& t, edit_data_exchange* x) { return t.table_properties(x); }},
  };
  return commands;
}

const long_table_shape LONG_SHAPES[] = {
    {"plain rows", 60, 0, 0, 0, false, 0},
    {"percent widths", 60, 0, 0, 0, false, 1},
    {"pixel widths", 60, 0, 0, 0, false, 2},
    {"row spans", 60, 0, 3, 0, false, 1},
    {"column spans", 60, 0, 0, 2, false, 1},
    {"both spans, nested", 60, 0, 3, 2, true, 1},
    {"one line", 60, 1, 3, 2, true, 1},
    {"one tag a line", 40, 2, 3, 2, true, 1},
    {"indented rows", 40, 3, 3, 2, true, 2},
    {"long, one row a line", 600, 0, 4, 2, false, 1},
    {"percent widths, one line", 40, 1, 0, 0, false, 1},
    {"percent widths, one tag a line", 40, 2, 0, 0, false, 1},
    {"pixel widths, indented rows", 40, 3, 0, 0, false, 2},
    {"pixel widths, column spans", 60, 0, 0, 2, false, 2},
    {"percent widths, nested", 60, 0, 0, 0, true, 1},
};

// The caret in row 3 and row 9 of the table, in column 0 and column 2.
const char* const LONG_CARETS[] = {"r3c0", "r9c2"};

// Digests of the text each command gave before its writes were batched, in
// the order of shapes x carets x commands.
const std::vector<uint64_t> LONG_DIGESTS = {
    0xac6f5fd1a8c24342ull,  // plain rows, r3c0, column after
    0xd9f6df88274f3f3eull,  // plain rows, r3c0, column before
    0x9c46a9e3580501aeull,  // plain rows, r3c0, row after
    0xe9f9505837bea281ull,  // plain rows, r3c0, cell after
    0xcae4dfab90f73214ull,  // plain rows, r3c0, properties
    0xdaaac68cd9b778c5ull,  // plain rows, r9c2, column after
    0x444584999c921251ull,  // plain rows, r9c2, column before
    0xc3405347c4a7a4d5ull,  // plain rows, r9c2, row after
    0xc399b22c39c9b7ecull,  // plain rows, r9c2, cell after
    0x47e89b5d5f51664ull,  // plain rows, r9c2, properties
    0xdee50107d8df3c9cull,  // percent widths, r3c0, column after
    0xc318ee3e685edda6ull,  // percent widths, r3c0, column before
    0xece26bfcc12b7606ull,  // percent widths, r3c0, row after
    0x31f0ed5ab777d04aull,  // percent widths, r3c0, cell after
    0x438e8a97b5819ddaull,  // percent widths, r3c0, properties
    0x6d6adfea688358cfull,  // percent widths, r9c2, column after
    0x8112378fae03c9ddull,  // percent widths, r9c2, column before
    0xad46bad4ed63ce7eull,  // percent widths, r9c2, row after
    0x4b7cf70be28a9b63ull,  // percent widths, r9c2, cell after
    0xa35d42e18dfb9edeull,  // percent widths, r9c2, properties
    0x39ea42811647cd9dull,  // pixel widths, r3c0, column after
    0x40acc2f92071c883ull,  // pixel widths, r3c0, column before
    0xa55c3a7c65dcc3fcull,  // pixel widths, r3c0, row after
    0xac1eb178f3403affull,  // pixel widths, r3c0, cell after
    0x4ae52a94afc1bf41ull,  // pixel widths, r3c0, properties
    0xf9404f12482b04e6ull,  // pixel widths, r9c2, column after
    0xd7d3eda7d6a4a208ull,  // pixel widths, r9c2, column before
    0xf9c2d1ab5f2985e3ull,  // pixel widths, r9c2, row after
    0x19369b9337f9eafaull,  // pixel widths, r9c2, cell after
    0xc8f7c0e51bbb2ad1ull,  // pixel widths, r9c2, properties
    0xd6e77605e08b7c48ull,  // row spans, r3c0, column after
    0x9beda15f6be4a6c2ull,  // row spans, r3c0, column before
    0xb429200f3971915aull,  // row spans, r3c0, row after
    0x67de99f585d57f0cull,  // row spans, r3c0, cell after
    0x33c0c568bc39f5eaull,  // row spans, r3c0, properties
    0x37a51abd75392ceeull,  // row spans, r9c2, column after
    0x8a75e8ebc65d830cull,  // row spans, r9c2, column before
    0x82fb720038090414ull,  // row spans, r9c2, row after
    0x5c1d7ffa9192685eull,  // row spans, r9c2, cell after
    0xde579252aaeaeaa2ull,  // row spans, r9c2, properties
    0x639ee8e7cd42b21ull,  // column spans, r3c0, column after
    0x9ccdc46cad3d0cbull,  // column spans, r3c0, column before
    0x3e8a6973e6159ae0ull,  // column spans, r3c0, row after
    0xcca4d2a2c44b9564ull,  // column spans, r3c0, cell after
    0x3c003ef00b259982ull,  // column spans, r3c0, properties
    0x902babea3d6da782ull,  // column spans, r9c2, column after
    0x6ae8517cc7baada4ull,  // column spans, r9c2, column before
    0xdc2bd1340baaad94ull,  // column spans, r9c2, row after
    0xf0496970d1b68823ull,  // column spans, r9c2, cell after
    0x9f25c7a3013724baull,  // column spans, r9c2, properties
    0xc4aafb234e85a51ull,  // both spans, nested, r3c0, column after
    0xb1df208d89fb6b55ull,  // both spans, nested, r3c0, column before
    0x70e181de03a48b4full,  // both spans, nested, r3c0, row after
    0x3cb51262c8b603b5ull,  // both spans, nested, r3c0, cell after
    0xcca9cf99b27abb18ull,  // both spans, nested, r3c0, properties
    0x5793959491ad2a12ull,  // both spans, nested, r9c2, column after
    0x33a8b8189ce08254ull,  // both spans, nested, r9c2, column before
    0xdaef30b486df59dbull,  // both spans, nested, r9c2, row after
    0x3089a84cace171deull,  // both spans, nested, r9c2, cell after
    0xf125804bd79837f8ull,  // both spans, nested, r9c2, properties
    0xe95a459401ed13b0ull,  // one line, r3c0, column after
    0xac85b25ee4082f7cull,  // one line, r3c0, column before
    0x3c941f77a66fb34aull,  // one line, r3c0, row after
    0xe3a90e5ee25de78full,  // one line, r3c0, cell after
    0xe21dfe48f1b5b844ull,  // one line, r3c0, properties
    0xf0051341802e1ac3ull,  // one line, r9c2, column after
    0x78ba612ac56ead91ull,  // one line, r9c2, column before
    0x531cf11697c60e48ull,  // one line, r9c2, row after
    0x971afcd2f4445c81ull,  // one line, r9c2, cell after
    0xc0710ffffad5fa34ull,  // one line, r9c2, properties
    0xfa9880a7785cfda0ull,  // one tag a line, r3c0, column after
    0x36f9deb3fc8fe60bull,  // one tag a line, r3c0, column before
    0xada2bdb8e6da84dull,  // one tag a line, r3c0, row after
    0xe1e0a1d065cc019dull,  // one tag a line, r3c0, cell after
    0x4c93e8d8b3530755ull,  // one tag a line, r3c0, properties
    0x44d18af48e5c1660ull,  // one tag a line, r9c2, column after
    0xbd631b47b81285d7ull,  // one tag a line, r9c2, column before
    0x74fde84e2ddd0b23ull,  // one tag a line, r9c2, row after
    0xefae65967101f6e9ull,  // one tag a line, r9c2, cell after
    0x6b938aab9a2607c9ull,  // one tag a line, r9c2, properties
    0xf3414b7865f529c0ull,  // indented rows, r3c0, column after
    0x1fe0db5ba8159efdull,  // indented rows, r3c0, column before
    0x15dd11ac73951affull,  // indented rows, r3c0, row after
    0x26c4836289b1ccc2ull,  // indented rows, r3c0, cell after
    0x2bb41e3bd142d82eull,  // indented rows, r3c0, properties
    0xe0dd71ab114594bcull,  // indented rows, r9c2, column after
    0x2c601614290a81b5ull,  // indented rows, r9c2, column before
    0xea2fd514e6e31775ull,  // indented rows, r9c2, row after
    0x5cdf3b701f771c14ull,  // indented rows, r9c2, cell after
    0x2a5450deff2c8156ull,  // indented rows, r9c2, properties
    0x98579965797707aull,  // long, one row a line, r3c0, column after
    0xb0477a22709a02f7ull,  // long, one row a line, r3c0, column before
    0x82ddb77e81b177d5ull,  // long, one row a line, r3c0, row after
    0x4bf027f74dfa916eull,  // long, one row a line, r3c0, cell after
    0xb269cdfb7cd63bceull,  // long, one row a line, r3c0, properties
    0x99a5835ce0dc4890ull,  // long, one row a line, r9c2, column after
    0xe5a8d34ff9b4d13aull,  // long, one row a line, r9c2, column before
    0x24a629aa7b169bd8ull,  // long, one row a line, r9c2, row after
    0xd7632ddfa1b971d9ull,  // long, one row a line, r9c2, cell after
    0xc5ffd4c609375326ull,  // long, one row a line, r9c2, properties
    0x56317073fbe3aca9ull,  // percent widths, one line, r3c0, column after
    0xa6f49c8b0a5ea51bull,  // percent widths, one line, r3c0, column before
    0x50a9ae316aa7d734ull,  // percent widths, one line, r3c0, row after
    0xf9c7582754dfa6ceull,  // percent widths, one line, r3c0, cell after
    0x6304a3f544833760ull,  // percent widths, one line, r3c0, properties
    0xe4eef480817cb66dull,  // percent widths, one line, r9c2, column after
    0xb1bb666a13a671a7ull,  // percent widths, one line, r9c2, column before
    0x4edddd25acc929dfull,  // percent widths, one line, r9c2, row after
    0xf33115dcd31c01d5ull,  // percent widths, one line, r9c2, cell after
    0xdad27207c0b8ce36ull,  // percent widths, one line, r9c2, properties
    0x6486ec350ee0ff44ull,  // percent widths, one tag a line, r3c0, column after
    0x42035e95789e55f9ull,  // percent widths, one tag a line, r3c0, column before
    0xa63595d2768faa97ull,  // percent widths, one tag a line, r3c0, row after
    0xddf975f230d757ebull,  // percent widths, one tag a line, r3c0, cell after
    0x87950656dea3faf0ull,  // percent widths, one tag a line, r3c0, properties
    0xb1debc57a6c7700aull,  // percent widths, one tag a line, r9c2, column after
    0x1dc42b89e30781cbull,  // percent widths, one tag a line, r9c2, column before
    0xda63db6e8d69fd75ull,  // percent widths, one tag a line, r9c2, row after
    0xbe95d45fbeb04e66ull,  // percent widths, one tag a line, r9c2, cell after
    0x753d89170045f718ull,  // percent widths, one tag a line, r9c2, properties
    0xb624511506e2187dull,  // pixel widths, indented rows, r3c0, column after
    0xe887049ce29a1d8eull,  // pixel widths, indented rows, r3c0, column before
    0xfe0b6f7eb4c721cdull,  // pixel widths, indented rows, r3c0, row after
    0x31a12bade64686eull,  // pixel widths, indented rows, r3c0, cell after
    0x48b5eef3dab9b809ull,  // pixel widths, indented rows, r3c0, properties
    0xac588d2c27232703ull,  // pixel widths, indented rows, r9c2, column after
    0x9db68b54ce720bd4ull,  // pixel widths, indented rows, r9c2, column before
    0xab18d38142024594ull,  // pixel widths, indented rows, r9c2, row after
    0x75edddcca02885b1ull,  // pixel widths, indented rows, r9c2, cell after
    0xcc48b66eebee4221ull,  // pixel widths, indented rows, r9c2, properties
    0xd990d987746c8d7ull,  // pixel widths, column spans, r3c0, column after
    0xf33284f4f73fde89ull,  // pixel widths, column spans, r3c0, column before
    0x8d33dd9295629264ull,  // pixel widths, column spans, r3c0, row after
    0x5f49cd35156dd5cfull,  // pixel widths, column spans, r3c0, cell after
    0x23ffbcd774298c99ull,  // pixel widths, column spans, r3c0, properties
    0x2d9d7af47a0ecaa9ull,  // pixel widths, column spans, r9c2, column after
    0x813fda2a0d816a87ull,  // pixel widths, column spans, r9c2, column before
    0x25a428abfb65dfb4ull,  // pixel widths, column spans, r9c2, row after
    0xe16b9f1e6da354abull,  // pixel widths, column spans, r9c2, cell after
    0xfcc3e3b1ace6d655ull,  // pixel widths, column spans, r9c2, properties
    0xdd72585c13ffb46bull,  // percent widths, nested, r3c0, column after
    0x2e573bc7b1635695ull,  // percent widths, nested, r3c0, column before
    0x6814a354bdccc073ull,  // percent widths, nested, r3c0, row after
    0xabd58cb4edd937dfull,  // percent widths, nested, r3c0, cell after
    0x49965d584db60761ull,  // percent widths, nested, r3c0, properties
    0x575343371c8fc972ull,  // percent widths, nested, r9c2, column after
    0xf1835c5816d199a8ull,  // percent widths, nested, r9c2, column before
    0xa353ee5c2b64f075ull,  // percent widths, nested, r9c2, row after
    0x748206c67dc17f72ull,  // percent widths, nested, r9c2, cell after
    0xba8013cb0056a22dull,  // percent widths, nested, r9c2, properties
};

const uint64_t TEN_K_COLUMN_DIGEST = 0xe40b919acc18442ull, TEN_K_ROW_DIGEST = 0xb0bc112316cc0bdfull;

TEST_F(LongTableEdits, CommandsOverGeneratedTablesGiveTheTextTheyGave) {
  params("NoQuery: true");
  size_t n = 0;
  std::ostringstream made;
  for (const long_table_shape& shape : LONG_SHAPES) {
    const std::string html = long_table_html(shape);
    for (const char* at : LONG_CARETS) {
      for (const long_command& command : long_commands()) {
        SCOPED_TRACE(std::string(shape.name) + ", " + at + ", " + command.name);
        load_with_undo(html);
        caret(at, 0, 1);
        params("NoQuery: true");
        {
          table tool;
          ASSERT_EQ(command.run(tool, &exchange), 0);
        }
        // The text and where the command left the caret.
        const std::string after = text() + "\1" + std::to_string(exchange.caret_column) + "," +
                                  std::to_string(exchange.caret_line) + "," + std::to_string(exchange.edit_column) +
                                  "," + std::to_string(exchange.edit_line);
        made << "    0x" << std::hex << long_edit_digest(after) << "ull,  // " << shape.name << ", " << at << ", "
             << command.name << "\n";
        if (n < LONG_DIGESTS.size()) EXPECT_EQ(long_edit_digest(after), LONG_DIGESTS[n]) << after;
        ++n;
        undo_all();
        EXPECT_TRUE(text() == html) << text();
      }
    }
  }
  EXPECT_EQ(n, LONG_DIGESTS.size()) << made.str();
  if (std::getenv("LONG_EDIT_DIGESTS")) std::cout << made.str();
}

std::string long_edit_read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The start of the first cell's text of each table, the last table first.
std::vector<text_at> long_edit_tables(const std::string& text) {
  std::vector<text_at> out;
  std::vector<size_t> line_starts{0};
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n') line_starts.push_back(i + 1);
  const std::string folded = lower(text);
  for (size_t at = folded.find("<table"); at != std::string::npos; at = folded.find("<table", at + 1)) {
    const size_t td = folded.find("<td", at), th = folded.find("<th", at);
    const size_t cell = std::min(td, th);
    if (cell == std::string::npos) continue;
    const size_t close = folded.find('>', cell);
    if (close == std::string::npos) continue;
    const size_t where = close + 1;
    const auto line = std::upper_bound(line_starts.begin(), line_starts.end(), where) - line_starts.begin() - 1;
    out.insert(out.begin(), text_at{static_cast<int>(where - line_starts[static_cast<size_t>(line)]),
                                    static_cast<int>(line)});
  }
  return out;
}

// A column, then a row, into every table of the 10-K, the last table first
// (so the tables before keep their places): the document after each pass
// and after undoing it.
TEST_F(LongTableEdits, EveryTableOfTheTenK) {
  const std::string html =
      long_edit_read(std::filesystem::path(CADREL_TEST_DATA) / "ixbrl/clorox-2022-10-K/clx-20220630_d2.htm");
  ASSERT_FALSE(html.empty());
  const std::vector<text_at> tables = long_edit_tables(html);
  ASSERT_EQ(tables.size(), 76u);
  const struct {
    const char* name;
    int (*run)(table&, edit_data_exchange*);
    uint64_t digest;
  } passes[] = {
      {"column", [](table& t, edit_data_exchange* x) { return t.insert_column(x, 2); }, TEN_K_COLUMN_DIGEST},
      {"row", [](table& t, edit_data_exchange* x) { return t.insert_row(x, 2); }, TEN_K_ROW_DIGEST},
  };
  for (const auto& pass : passes) {
    SCOPED_TRACE(pass.name);
    load_with_undo(html);
    const std::string loaded = text();
    int done = 0;
    for (const text_at& at : tables) {
      caret_at(at.x, at.y);
      params("NoQuery: true");
      table tool;
      if (pass.run(tool, &exchange) == 0) ++done;
    }
    const std::string after = text();
    if (std::getenv("LONG_EDIT_DIGESTS"))
      std::cout << pass.name << " " << done << " 0x" << std::hex << long_edit_digest(after) << std::dec << "\n";
    EXPECT_EQ(long_edit_digest(after), pass.digest);
    EXPECT_EQ(done, 76);
    undo_all();
    EXPECT_TRUE(text() == loaded);
  }
}

}  // namespace
