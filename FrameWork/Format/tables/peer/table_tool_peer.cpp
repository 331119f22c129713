// The table tool over every table of a document, for the html5lib check:
// "grid" lists each table's cells as the map places them; "properties" runs
// Table Properties on every table without a change; "split-merge" splits
// every spanned cell inside its text (outside links and anchors) and merges
// the two halves again; "scrub" scrubs every table with the first options;
// "scrub-cells" scrubs every cell of every table as a selection of cells;
// "to-text" turns each table of a fresh copy into the tabbed text and lists
// the texts, one per table after a form feed; "edgar" lists the EDGAR
// findings of the document, one per line. The changed document goes to the
// output file.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/Format/tables/table.h"
#include "FrameWork/Format/tables/table_tokens.h"
#include "FrameWork/Format/tools/format_tokens.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/SGML/core/ixbrl_dtd.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/documents/tests/document_text.h"
#include "Platform/file_save.h"
#include "Platform/user_interface.h"

namespace {

struct position {
  int x, y;
};

// The position of every "<table" start tag, in document order.
std::vector<position> tables_of(mapped_data& document) {
  std::vector<position> out;
  std::vector<char> line(static_cast<size_t>(document.max_line_length) + 16);
  for (int y = 0; y < document.get_total_lines(); ++y) {
    int length = 0;
    document.read_line(y, line.data(), &length);
    for (int x = 0; x + 6 <= length; ++x)
      if (line[static_cast<size_t>(x)] == '<' && strncasecmp(line.data() + x + 1, "table", 5) == 0 &&
          (x + 6 == length || line[static_cast<size_t>(x) + 6] == ' ' || line[static_cast<size_t>(x) + 6] == '>'))
        out.push_back({x + 2, y});
  }
  return out;
}

void caret(edit_data_exchange& exchange, int x, int y) {
  exchange.select_mode = 0;
  exchange.select_count = 0;
  exchange.caret_column = exchange.edit_column = x;
  exchange.caret_line = exchange.edit_line = y;
}

std::string parameter_text;
void params(const char* text) {
  parameter_text = text;
  format::app()->c_function_params = parameter_text.data();
}

void grid(mapped_data& document, std::ostream& out) {
  for (const position& at : tables_of(document)) {
    html_table_map map;
    map.set_mapped_data(&document);
    table_context_s context[MAP_CONTEXT_RECORDS];
    out << "T";
    if (map.get_context(at.x, at.y, context) > 0 && map.map_table(context[0].t_sx, context[0].t_sy, 0) >= 0) {
      int row = -1;
      for (int i = 0; i < map.entry_count(); ++i) {
        const map_entry_s* e = map.entry(i);
        const uint32_t kind = e->flags & (ME_TYPE_MASK | ME_TYPE_CLOSE_FLAG);
        if (kind == ME_TYPE_ROW) out << "\nR" << ++row;
        if (kind == ME_TYPE_CELL) out << " " << e->x << ":" << e->cell.c_s << ":" << e->cell.r_s;
      }
    }
    out << "\n";
  }
}

// The cells to split, last first: inside a text of two or more characters
// of a cell spanning two or more columns.
std::vector<position> split_points(mapped_data& document, const position& at) {
  std::vector<position> out;
  html_table_map map;
  map.set_mapped_data(&document);
  table_context_s context[MAP_CONTEXT_RECORDS];
  if (map.get_context(at.x, at.y, context) <= 0 || map.map_table(context[0].t_sx, context[0].t_sy, 0) < 0) return out;
  sgml_access* access = map.get_access();
  for (int i = 0; i < map.entry_count(); ++i) {
    const map_entry_s* e = map.entry(i);
    if ((e->flags & (ME_TYPE_MASK | ME_TYPE_CLOSE_FLAG)) != ME_TYPE_CELL || e->cell.c_s < 2 || e->cell.r_s > 1 ||
        e->data_sy < 0 || (e->flags & ME_DCC_TABLE_IN_TABLE))
      continue;
    access->parse.set_data_range(e->data_sx, e->data_sy, e->data_ex, e->data_ey);
    // The tool refuses a split inside a link or anchor (7095): the texts
    // inside an A are passed over.
    int anchors = 0;
    while (access->parse.next_item() == 0) {
      if (access->parse.item_type == SPI_TYPE_TAG) {
        const uint32_t token = access->element.data.element;
        if (token == table_tokens::T_A && !sgml_element::is_empty_element(&access->element.data)) ++anchors;
        if (token == format_tokens::closing(table_tokens::T_A) && anchors > 0) --anchors;
        continue;
      }
      if (anchors > 0 || access->parse.item_type != SPI_TYPE_TEXT || access->parse.item_length < 2 ||
          access->parse.item_start_y != access->parse.item_end_y)
        continue;
      // Between two plain characters: a caret never stands inside a
      // character of several bytes.
      const auto* text = reinterpret_cast<const unsigned char*>(access->get_item_buffer());
      if (text[0] >= 0x80 || text[1] >= 0x80) continue;
      const int step = 1;
      out.insert(out.begin(), {access->parse.item_start_x + step, access->parse.item_start_y});
      break;
    }
  }
  return out;
}

// The start of the last cell's content of a table (its last row), or -1.
position last_cell(mapped_data& document, const position& at) {
  html_table_map map;
  map.set_mapped_data(&document);
  table_context_s context[MAP_CONTEXT_RECORDS];
  if (map.get_context(at.x, at.y, context) <= 0 || map.map_table(context[0].t_sx, context[0].t_sy, 0) < 0)
    return {-1, -1};
  for (int i = map.entry_count() - 1; i >= 0; --i) {
    const map_entry_s* e = map.entry(i);
    if ((e->flags & (ME_TYPE_MASK | ME_TYPE_CLOSE_FLAG)) == ME_TYPE_CELL && e->data_sy >= 0)
      return {e->data_sx, e->data_sy};
  }
  return {-1, -1};
}

// Rules, striping or fills and borders on one table; the number of
// commands that failed.
int finish(edit_data_exchange& exchange, mapped_data& document, const std::string& mode, const position& at) {
  int failures = 0;
  auto run = [&](int result, const char* what) {
    if (result != 0 && ++failures <= 5)
      std::fprintf(stderr, "%s at %d,%d: %08X\n", what, at.x, at.y, static_cast<unsigned>(result));
  };
  if (mode == "striping") {
    caret(exchange, at.x, at.y);
    params("NoQuery: true; ConsolidateRows: true");
    table tool;
    run(tool.table_row_striping(&exchange), "striping");
    return failures;
  }
  const position cell = last_cell(document, at);
  if (cell.y < 0) return 0;  // a table without cells has no row to rule
  if (mode == "rules") {
    caret(exchange, cell.x, cell.y);
    params("NoQuery: true");
    {
      table tool;
      run(tool.table_rule_insert_total(&exchange), "total rule");
    }
    caret(exchange, cell.x, cell.y);
    table tool;
    run(tool.table_rule_delete_row(&exchange), "rule delete");
    return failures;
  }
  caret(exchange, cell.x, cell.y);
  params("NoQuery: true");
  {
    table tool;
    run(tool.clear_borders(&exchange), "clear borders");
  }
  caret(exchange, at.x, at.y);
  params("NoQuery: true; BackgroundColor: white");
  table tool;
  run(tool.table_background(&exchange), "table background");
  return failures;
}

// The text a command put in place of a table: what lies between the
// longest common start and end of the document before and after.
std::string replaced_text(const std::string& before, const std::string& after) {
  size_t start = 0;
  while (start < before.size() && start < after.size() && before[start] == after[start]) ++start;
  size_t end = 0;
  while (end < before.size() - start && end < after.size() - start &&
         before[before.size() - 1 - end] == after[after.size() - 1 - end])
    ++end;
  return after.substr(start, after.size() - start - end);
}

// Each table of the source as the tabbed text, from a fresh copy each time.
int to_text(const std::string& source, std::string* out) {
  int failures = 0;
  mapped_data first;
  uint64_t flags = MD_MAP_KEEP_TABS;
  if (first.map_string(source.c_str(), &flags, nullptr) != 0) return 1;
  const std::vector<position> tables = tables_of(first);
  const std::string before = document_text(first);
  table::table_to_text_mode() = 5;
  for (const position& at : tables) {
    mapped_data copy;
    uint64_t copy_flags = MD_MAP_KEEP_TABS;
    if (copy.map_string(source.c_str(), &copy_flags, nullptr) != 0) return failures + 1;
    edit_data_exchange exchange;
    exchange.setup_from_mapped_data(&copy);
    caret(exchange, at.x, at.y);
    params("NoQuery: true");
    table tool;
    if (const int r = tool.table_to_text(&exchange); r != 0) {
      if (++failures <= 5) std::fprintf(stderr, "table to text at %d,%d: %08X\n", at.x, at.y, static_cast<unsigned>(r));
      *out += "\f\n";
      continue;
    }
    *out += "\f" + replaced_text(before, document_text(copy)) + "\n";
  }
  return failures;
}

// The EDGAR findings of every tag and text of the document.
int edgar_findings(edit_data_exchange& exchange, std::string* out) {
  table tool;
  if (const int r = tool.setup_sgml_stuff(&exchange); r < 0) return 1;
  ixbrl_dtd::edgar_element_callback(nullptr, nullptr, nullptr);
  ixbrl_dtd::edgar_text_callback(nullptr, nullptr, nullptr);
  sgml_parse& parse = tool.access.parse;
  parse.set_data_range(0, 0, -1, -1);
  char* buffer = tool.access.get_item_buffer();
  const int size = tool.access.get_item_buffer_size();
  while (parse.next_item(buffer, size) == 0) {
    char message[1024] = "";
    int severity = 0;
    if (parse.item_type == SPI_TYPE_TAG)
      ixbrl_dtd::edgar_element_callback(&tool.access.element, message, &severity);
    else
      ixbrl_dtd::edgar_text_callback(&parse, message, &severity);
    if (message[0]) *out += std::string(message) + "\n";
  }
  return 0;
}

// One document through the mode: 0, 1 when a command failed, 3 when the
// document could not be read or the output not written.
int run_document(const std::string& mode, const char* source, const char* output) {
  std::ifstream in(source, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", source);
    return 3;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  mapped_data document;
  uint64_t flags = MD_MAP_KEEP_TABS;
  if (document.map_string(buffer.str().c_str(), &flags, nullptr) != 0) return 3;
  edit_data_exchange exchange;
  exchange.setup_from_mapped_data(&document);
  int failures = 0;
  if (mode == "to-text" || mode == "edgar") {
    std::string text;
    const int failed = mode == "to-text" ? to_text(buffer.str(), &text) : edgar_findings(exchange, &text);
    if (!platform::save_whole_file(output, text.data(), text.size())) return 3;
    if (failed) std::fprintf(stderr, "%d commands failed\n", failed);
    return failed == 0 ? 0 : 1;
  }
  if (mode == "grid") {
    std::ostringstream out;
    grid(document, out);
    const std::string text = out.str();
    return platform::save_whole_file(output, text.data(), text.size()) ? 0 : 3;
  }
  std::vector<position> tables = tables_of(document);
  // The last table first, so that the earlier ones keep their positions.
  for (int t = static_cast<int>(tables.size()) - 1; t >= 0; --t) {
    if (mode == "rules" || mode == "striping" || mode == "fills") {
      failures += finish(exchange, document, mode, tables[static_cast<size_t>(t)]);
      continue;
    }
    if (mode == "split-tables") {
      // Split above the last row, then merge the two tables back.
      const position at = tables[static_cast<size_t>(t)];
      const position cell = last_cell(document, at);
      if (cell.y < 0) continue;
      caret(exchange, cell.x, cell.y);
      params("NoQuery: true");
      {
        table tool;
        const int r = tool.split_table(&exchange);
        if (r == ERROR_CANCEL) continue;  // one row: nothing to split
        if (r != 0) {
          if (++failures <= 5) std::fprintf(stderr, "split table at %d,%d: %08X\n", at.x, at.y, static_cast<unsigned>(r));
          continue;
        }
      }
      const std::vector<position> now = tables_of(document);
      if (static_cast<size_t>(t) + 1 >= now.size()) {
        if (++failures <= 5) std::fprintf(stderr, "split table at %d,%d: no second table\n", at.x, at.y);
        continue;
      }
      const position end = last_cell(document, now[static_cast<size_t>(t) + 1]);
      caret(exchange, at.x, at.y);
      exchange.set_select(at.x, at.y, end.x, end.y, 1, 0);
      params("NoQuery: true");
      table tool;
      if (const int r = tool.merge_tables(&exchange); r != 0 && ++failures <= 5)
        std::fprintf(stderr, "merge tables at %d,%d: %08X\n", at.x, at.y, static_cast<unsigned>(r));
      exchange.set_select(0, 0, 0, 0, 0, 0);
      exchange.select_mode = 0;
      continue;
    }
    if (mode == "scrub-cells") {
      // Every cell, from its start tag to the end of its end tag.
      const position at = tables[static_cast<size_t>(t)];
      std::vector<edx_select_s> ranges;
      {
        html_table_map map;
        map.set_mapped_data(&document);
        table_context_s context[MAP_CONTEXT_RECORDS];
        if (map.get_context(at.x, at.y, context) <= 0 || map.map_table(context[0].t_sx, context[0].t_sy, 0) < 0)
          continue;
        for (int i = 0; i < map.entry_count(); ++i) {
          const map_entry_s* e = map.entry(i);
          if ((e->flags & (ME_TYPE_MASK | ME_TYPE_CLOSE_FLAG)) != ME_TYPE_CELL || e->elem_ey < 0) continue;
          ranges.push_back({e->tag_sy, e->tag_sx, e->elem_ey, e->elem_ex, 0});
        }
      }
      if (ranges.empty()) continue;
      caret(exchange, at.x, at.y);
      exchange.selection = ranges.data();
      exchange.select_count = static_cast<int>(ranges.size());
      exchange.select_mode = 3;
      exchange.select_sub_mode = 3;
      params("NoQuery: true");
      table tool;
      if (const int r = tool.scrub_table(&exchange); r != 0 && ++failures <= 5)
        std::fprintf(stderr, "scrub cells at %d,%d: %08X\n", at.x, at.y, static_cast<unsigned>(r));
      exchange.selection = nullptr;
      exchange.select_count = 0;
      exchange.select_mode = 0;
      continue;
    }
    if (mode == "scrub") {
      caret(exchange, tables[static_cast<size_t>(t)].x, tables[static_cast<size_t>(t)].y);
      params("NoQuery: true");
      table tool;
      if (const int r = tool.scrub_table(&exchange); r != 0 && ++failures <= 5)
        std::fprintf(stderr, "scrub at %d,%d: %08X\n", tables[static_cast<size_t>(t)].x,
                     tables[static_cast<size_t>(t)].y, static_cast<unsigned>(r));
      continue;
    }
    if (mode == "properties") {
      caret(exchange, tables[static_cast<size_t>(t)].x, tables[static_cast<size_t>(t)].y);
      params("NoQuery: true");
      table tool;
      if (tool.table_properties(&exchange) != 0) ++failures;
      continue;
    }
    for (const position& p : split_points(document, tables[static_cast<size_t>(t)])) {
      caret(exchange, p.x, p.y);
      params("NoQuery: true");
      {
        table tool;
        if (const int r = tool.split_cell(&exchange); r != 0) {
          if (++failures <= 5) std::fprintf(stderr, "split at %d,%d: %08X\n", p.x, p.y, static_cast<unsigned>(r));
          continue;
        }
      }
      caret(exchange, exchange.caret_column, exchange.caret_line);
      params("NoQuery: true; MergeFromLeft: 1; CellCount: 1");
      table tool;
      if (const int r = tool.merge_cells(&exchange); r != 0 && ++failures <= 5)
        std::fprintf(stderr, "merge after the split at %d,%d: %08X\n", p.x, p.y, static_cast<unsigned>(r));
    }
  }
  const std::string text = document_text(document);
  if (!platform::save_whole_file(output, text.data(), text.size())) return 3;
  std::fprintf(stderr, "%d commands failed\n", failures);
  return failures == 0 ? 0 : 1;
}

}  // namespace

// Several documents may follow the mode, each with its output, so that a
// folder of pages runs in a few processes; the result is the worst one.
int main(int argc, char** argv) {
  if (argc < 4 || argc % 2 != 0) {
    std::fprintf(stderr, "usage: table_tool_peer grid|properties|split-merge|split-tables|rules|striping|fills|scrub|scrub-cells|to-text|edgar document.htm output [document.htm output...]\n");
    return 2;
  }
  platform::ui_set_quiet(true);
  format::keep_app_record(support::app());
  int worst = 0;
  for (int i = 2; i + 1 < argc; i += 2) worst = std::max(worst, run_document(argv[1], argv[i], argv[i + 1]));
  return worst;
}
