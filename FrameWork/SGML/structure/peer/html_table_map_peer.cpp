// Peer-check driver of the table map. `cells FILE...` maps every table of
// each file and prints one JSON object per table: its grid (row, column,
// row span, column span and plain text of every cell), its structure errors
// and whether the regenerated table maps to the same grid.
// `writeback FILE` writes every table back in place, the last first, and
// prints the page. tools/html_table_map_peer_check.py compares the grids
// with the HTML table model over html5lib's tree, the texts with bs4, and
// the written pages with xmllint.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/structure/html_table_map.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/SGML/structure/peer/peer_output.h"
#include "Platform/user_interface.h"

namespace {

using peer::document_text;
using peer::json_string;
using peer::read_page;

constexpr uint32_t TABLE = 0x1000006Du;

struct position {
  int x, y;
};

// Where every TABLE start tag of the document begins, in document order.
std::vector<position> table_starts(sgml_access& access) {
  std::vector<position> out;
  sgml_parse& parse = access.parse;
  parse.set_data_range(0, 0, -1, -1);
  while (parse.next_item(access.get_item_buffer(), access.get_item_buffer_size()) == 0)
    if (parse.item_type == SPI_TYPE_TAG && access.element.data.element == TABLE)
      out.push_back({parse.item_start_x, parse.item_start_y});
  return out;
}

struct grid_cell {
  int row, column, rows, columns;
  bool operator==(const grid_cell& o) const {
    return row == o.row && column == o.column && rows == o.rows && columns == o.columns;
  }
};

std::vector<grid_cell> grid_of(html_table_map& map) {
  std::vector<grid_cell> out;
  for (int i = 0; i < map.entry_count(); ++i) {
    const map_entry_s* e = map.entry(i);
    if ((e->flags & (ME_TYPE_MASK | ME_TYPE_CLOSE_FLAG)) == ME_TYPE_CELL)
      out.push_back({e->y, e->x, e->cell.r_s, e->cell.c_s});
  }
  return out;
}

int cells(const char* path) {
  sgml_access access;
  if (const int rc = access.set_string(read_page(path).c_str()); rc < 0) {
    std::printf("{\"file\":");
    json_string(path);
    std::printf(",\"error\":\"cannot read: %08X\"}\n", static_cast<unsigned>(rc));
    return 1;
  }
  mapped_data* document = access.own_document;
  const std::vector<position> starts = table_starts(access);
  html_table_map map;
  map.set_mapped_data(document);
  std::vector<char> text(0x100000);
  for (size_t t = 0; t < starts.size(); ++t) {
    const int rc = map.map_table(starts[t].x, starts[t].y, 0);
    std::printf("{\"file\":");
    json_string(path);
    std::printf(",\"table\":%d,\"result\":%d,\"rows\":%d,\"cols\":%d,\"errors\":%u,\"cells\":[", static_cast<int>(t),
                rc, map.rows, map.cols, map.err_flags);
    bool first = true;
    for (int i = 0; rc == 0 && i < map.entry_count(); ++i) {
      const map_entry_s* e = map.entry(i);
      if ((e->flags & (ME_TYPE_MASK | ME_TYPE_CLOSE_FLAG)) != ME_TYPE_CELL) continue;
      text[0] = 0;
      if (map.is_valid_cell_data_range(i)) map.get_cell_content_as_text(i, text.data(), 0xFFFFF, nullptr);
      std::printf("%s[%d,%d,%d,%d,", first ? "" : ",", e->y, e->x, e->cell.r_s, e->cell.c_s);
      json_string(text.data());
      std::fputc(']', stdout);
      first = false;
    }
    std::printf("]");
    // The regenerated table maps to the same grid.
    if (rc == 0) {
      const std::vector<grid_cell> grid = grid_of(map);
      xStringPool pool;
      bool same = false;
      if (map.map_write_table(&pool, 0, nullptr, nullptr) == 0 && pool.get_pool_size() > 0) {
        mapped_data regenerated;
        uint64_t flags = MD_MAP_KEEP_TABS;
        if (regenerated.map_string(pool.get_string_pointer(0), &flags, nullptr) == 0) {
          html_table_map again;
          again.set_mapped_data(&regenerated);
          same = again.map_table(0, 0, 0) == 0 && grid_of(again) == grid;
        }
      }
      std::printf(",\"regenerated_same\":%s", same ? "true" : "false");
    }
    std::printf("}\n");
  }
  return 0;
}

int writeback(const char* path) {
  sgml_access access;
  if (access.set_string(read_page(path).c_str()) < 0) return 1;
  mapped_data* document = access.own_document;
  const std::vector<position> starts = table_starts(access);
  int failures = 0;
  for (size_t t = starts.size(); t-- > 0;) {
    html_table_map map;
    map.set_mapped_data(document);
    if (map.map_table(starts[t].x, starts[t].y, 0) != 0) continue;
    if (const int rc = map.map_write_table(0, 0); rc != 0) {
      std::fprintf(stderr, "table %d at %d/%d: %08X\n", static_cast<int>(t), starts[t].x, starts[t].y,
                   static_cast<unsigned>(rc));
      ++failures;
    }
  }
  // A line held in pieces (a page of one long line) is printed whole.
  std::vector<char> line(0x100000 + 16);
  for (int y = 0; y < document->get_total_lines(); ++y) {
    int length = 0;
    document->read_line(y, line.data(), &length);
    std::fwrite(line.data(), 1, static_cast<size_t>(length), stdout);
    uint16_t flags = 0;
    if (document->get_line_flags(y, &flags) < 0 || !(flags & MD_LINE_OVERFLOW)) std::fputc('\n', stdout);
  }
  std::fprintf(stderr, "write failures: %d\n", failures);
  return failures ? 2 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  platform::ui_set_quiet(true);
  if (argc < 3) {
    std::fprintf(stderr, "usage: html_table_map_peer cells FILE... | writeback FILE\n");
    return 2;
  }
  const std::string mode = argv[1];
  if (mode == "writeback") return writeback(argv[2]);
  int failures = 0;
  for (int i = 2; i < argc; ++i) failures += cells(argv[i]);
  return failures ? 1 : 0;
}
