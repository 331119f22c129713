// Mutated tables through the table exchange's whole pipeline: the table is
// loaded as HTML (at its first cell) and as tabbed text, then typed, joined,
// analysed and written as HTML and CSV. The source document never changes,
// counts stay in the table's bounds and every result is a code, not a fault.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Translate/exchange/table_exchange.h"
#include "Platform/user_interface.h"
#include "fuzz_require.h"

namespace {

// Loads one input twice, as an HTML table and as tabbed text, and drives each loaded table through
// the same chain of stages. Both rounds borrow the parser and element of one sgml_access, while
// each has its own table_exchange, so no cells pass from one to the other. A text snapshot taken
// before the access is set up is compared with the document after both rounds, which is how a
// stray write to the source shows.
std::string whole_text(mapped_data& document) {
  std::string out;
  std::string line(0x100000 + 16, '\0');
  for (int y = 0; y < document.get_total_lines(); ++y) {
    int length = 0;
    document.read_line(y, line.data(), &length);
    out.append(line.data(), static_cast<size_t>(length));
    // The break keeps line borders in the comparison: "ab", "c" and "a", "bc" would otherwise both
    // read "abc".
    out += '\n';
  }
  return out;
}

// The stages run in a fixed order because each works on what the earlier ones left in the
// exchange. A negative code from a checked stage ends the run quietly, since a refused table is a
// valid outcome; only a broken requirement or a fault counts as a failure.
void run_pipeline(table_exchange& x, bool rigid) {
  if (x.create_cell_array_profile() < 0) return;
  if (x.consolidate_financial_cells() < 0) return;
  if (x.build_row_array(0x1000000) < 0) return;
  require(x.typed_column_count <= TEC_COLUMNS);
  if (x.delete_empty_columns(-1) < 0) return;
  x.get_stub_columns();
  x.adjust_stub_columns();
  // Deleting empty columns and adjusting the stubs may change the cells, so the rows are built
  // again before the columns are derived from them.
  if (x.build_row_array(0x1000000) < 0) return;
  tec_col_options_s columns{};
  columns.column_mode = rigid ? 2 : 1;
  columns.add_gutter_flag = rigid ? 1 : 0;
  x.build_column_array(&columns);
  tec_html_wo_s options{};
  options.nil_dash_mode = 2;
  options.nil_align_mode = 1;
  options.background_fill_mode = rigid ? 1 : 2;
  options.stub_indent_value = 0x40000000u | 1000;
  x.apply_html_style_changes(&options);
  if (rigid) {
    if (x.ring_out_table(0) < 0) return;
    if (x.create_matrix_rigid() < 0) return;
  } else if (x.create_matrix() < 0) {
    return;
  }
  x.adjust_stub_indenting(&options);
  x.promote_underlines_to_borders();
  xStringPool html{"fuzz:html"}, csv{"fuzz:csv"};
  if (html.init_pool(4096) < 0 || csv.init_pool(4096) < 0) return;
  x.write_html(&html, &options);
  x.write_csv(&csv);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  platform::ui_set_quiet(true);
  const std::string text(reinterpret_cast<const char*>(data), size);
  mapped_data document;
  uint64_t flags = MD_MAP_KEEP_TABS;
  if (document.map_string(text.c_str(), &flags, nullptr) < 0) return 0;
  const std::string before = whole_text(document);
  sgml_access access;
  if (access.set_dtd(4) < 0 || access.setup(&document, 0, 0, -1, -1) < 0 || access.setup() < 0) return 0;
  // The first cell, or the start of the text.
  int x = 0, y = 0;
  const size_t at = text.find("<td");
  if (at != std::string::npos) {
    // Turns the byte offset into column and line. In "<table>\n<tr><td>" the tag is at offset 12,
    // giving y = 1 and x = 4; the step after the loop makes x = 5, inside the tag. Without a match
    // both stay 0.
    for (size_t i = 0; i < at; ++i)
      if (text[i] == '\n') {
        ++y;
        x = 0;
      } else {
        ++x;
      }
    ++x;
  }
  for (int round = 0; round < 2; ++round) {
    table_exchange exchange;
    exchange.parse = &access.parse;
    exchange.element = &access.element;
    int rc;
    if (round == 0) {
      edit_area_s area{};
      rc = exchange.load_html_table(&document, x, y, &area);
    } else {
      edit_area_s all{0, 0, -1, -1};
      tec_stats_s stats{};
      rc = exchange.load_html_tabbed(nullptr, &all, &stats);
    }
    // A refused load only skips its round; the other round and the final comparison still run.
    if (rc < 0) continue;
    require(exchange.cell_count() <= static_cast<int>(size) + 1);
    run_pipeline(exchange, round == 1);
    edit_area_s all{0, 0, -1, -1};
    exchange.get_text_char_count(&all);
  }
  require(whole_text(document) == before);
  return 0;
}
