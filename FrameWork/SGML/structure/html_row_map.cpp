// The row map: one pass over the cells of a table row, with their extents,
// what they hold, and the row's text joined by tabs.
#include "FrameWork/SGML/structure/html_row_map.h"

#include <cstring>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/structure/table_tokens.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/character_entities.h"

using namespace tmap;

html_row_map::html_row_map() = default;
html_row_map::~html_row_map() = default;

// The bundle is borrowed, not owned. Passing the one already in use is accepted; a different one
// is refused, so an object keeps one parser for life.
int html_row_map::set_sgml_access(sgml_access* bundle) {
  if (access && access != bundle) {
    mb::internal("html_row_map::set_sgml_access", 1, -1);
    return ERROR_CONDITION;
  }
  access = bundle;
  return 0;
}

// Builds and owns a private bundle, and is refused once either setter has installed one. The
// bundle is stored before its setup runs, so a failed setup still blocks a second call.
int html_row_map::set_mapped_data(mapped_data* document) {
  if (access) {
    mb::internal("html_row_map::set_mapped_data", 1, -1);
    return ERROR_CONDITION;
  }
  own_access = std::make_unique<sgml_access>();
  access = own_access.get();
  owns_access = 1;
  return access->setup(document, -1, -1, -1, -1);
}

// Returns the number of cells this call appended. Cells and flags accumulate over calls, while the
// text restarts; an x of -1 continues from the parser's current position.
int html_row_map::map_cells(int content, int x, int y) {
  if (!access) {
    mb::internal("html_row_map::map_row", 1, -1);
    return ERROR_CONDITION;
  }
  sgml_parse& parse = access->parse;
  sgml_element& element = access->element;
  char* buffer = access->get_item_buffer();
  const int size = access->get_item_buffer_size();
  if (x != -1)
    if (const int rc = parse.set_data_range(x, y, -1, -1); rc < 0) return rc;
  int used = 0;
  if (text && text_size > 0) text[0] = 0;
  bool full = false;
  auto append = [&](const char* piece) {
    const int length = static_cast<int>(std::strlen(piece));
    // Once a piece fails to fit, full stays set so that no later, shorter piece lands after a gap.
    // With text_size 10 and used 5, two characters fit but three do not.
    if (!text || full || length + used + 2 >= text_size) {
      full = text != nullptr;
      return;
    }
    std::memcpy(text + used, piece, static_cast<size_t>(length) + 1);
    used += length;
  };
  auto next_tag = [&]() -> int {
    int rc = 0;
    while ((rc = parse.next_item(buffer, size)) == 0 && parse.item_type != SPI_TYPE_TAG) {
    }
    return rc;
  };
  int rc = next_tag();
  // Codes from 0xC0000000 up are hard errors and pass through unchanged; running out of data
  // becomes a soft error, the same as finding no row.
  if (rc != 0) return rc < 0 && static_cast<uint32_t>(rc) >= 0xC0000000u ? rc : ERROR_SOFT | 1;
  if (element.data.element != HT_TR) return ERROR_SOFT | 1;
  const int first = static_cast<int>(cells.size());
  rc = next_tag();
  bool have_tag = rc == 0;
  while (have_tag) {
    const uint32_t token = element.data.element;
    if (token == HT_TR || token == HT__TR) break;
    if (token != HT_TD && token != HT_TH) return ERROR_SOFT | 2;
    hrm_cell_s cell{content ? parse.item_end_x : parse.item_start_x, content ? parse.item_end_y : parse.item_start_y,
                    -1, -1, 0};
    // The tab waits for earlier text, so leading empty cells leave no trace: "", "A", "B" gives A,
    // tab, B.
    if (text && used > 0 && !full) append("\t");
    if (element.data.flags & SGML_DATA_EMPTY_TAG) {
      flags |= HRM_SELF_CLOSED;
      cells.push_back(cell);
      rc = next_tag();
      have_tag = rc == 0;
      continue;
    }
    bool pending = false, written = false;
    have_tag = false;
    while ((rc = parse.next_item(buffer, size)) == 0) {
      if (parse.item_type == SPI_TYPE_SPACE) {
        // A space is only owed after text and paid before the next text, which collapses runs and
        // drops blanks at either end of the cell.
        if (written) pending = true;
        continue;
      }
      if (parse.item_type == SPI_TYPE_TEXT) {
        cell.flags |= HRM_TEXT;
        if (pending) append(" ");
        append(buffer);
        pending = false;
        written = true;
        continue;
      }
      if (parse.item_type == SPI_TYPE_CHAR) {
        uint32_t code = 0;
        int length = 0;
        const bool nbsp = character_entities::entity_to_dchar(buffer, &code, 0, &length) >= 0 && code == 160;
        cell.flags |= nbsp ? HRM_NBSP : HRM_TEXT;
        continue;
      }
      const uint32_t tag = element.data.element;
      if (is_table_structure(tag)) {
        have_tag = true;
        break;
      }
      if (sgml_code::is_inline_element(tag)) cell.flags |= HRM_INLINE;
      if (sgml_code::is_block_element(tag)) cell.flags |= HRM_BLOCK;
      if (tag == HT_A || tag == closing(HT_A)) cell.flags |= HRM_ANCHOR;
    }
    cell.ex = content ? parse.item_start_x : parse.item_end_x;
    cell.ey = content ? parse.item_start_y : parse.item_end_y;
    flags |= cell.flags;
    cells.push_back(cell);
    if (!have_tag) {
      flags |= HRM_NO_END;
      break;
    }
    const uint32_t tag = element.data.element;
    // With the end tag omitted, the tag in hand already opens the next cell or ends the row, so
    // reading another would lose it: <td>a<td>b</tr> yields two cells.
    if (tag != HT__TD && tag != HT__TH) {
      flags |= HRM_NO_END;
      continue;  // that tag is the next one
    }
    rc = next_tag();
    have_tag = rc == 0;
    if (!have_tag) flags |= HRM_NO_END;
  }
  // Cells stored before a hard error stay in the vector.
  if (rc < 0 && static_cast<uint32_t>(rc) >= 0xC0000000u) return rc;
  return static_cast<int>(cells.size()) - first;
}
