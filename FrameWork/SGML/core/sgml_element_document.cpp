// Elements and their documents: reading the tag at a document position
// through the tokenizer, writing an element back over its tag, appending tag
// text to a string pool, and turning presentational HTML attributes into
// CSS properties.
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/Support/core/app_control.h"
#include "FrameWork/Support/core/mapped_data_seam.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"

namespace {

// A tag may be as long as a line can be; its item buffer starts smaller.
constexpr int tag_buffer_size = MD_MAX_LINE_LENGTH + 1;
// Room for written tag text starts at the record's own size and doubles
// while escapes make the text longer, up to this.
constexpr int64_t written_tag_limit = 0x40000000;

int64_t grown_room(int64_t room) { return room >= written_tag_limit / 2 ? written_tag_limit : room * 2; }

// Reads line `y` into `text`, sized by the line (wide lines at full size).
int read_whole_line(mapped_data* document, int y, std::vector<char>& text, int* length) {
  md_data_entry_s entry{};
  size_t need = static_cast<size_t>(MD_MAX_LINE_LENGTH) + 16;
  if (document->get_entry(y, &entry) >= 0 && !(entry.line_flags & MD_LINE_WIDE))
    need = (entry.length & MD_COUNT_MASK) + 16;
  try {
    if (text.size() < need) text.resize(need);
  } catch (...) {
    return ERROR_MEMORY;
  }
  return document->read_line(y, text.data(), length);
}

// Finds the "<" at or before (x, y). 0 with its position; ERROR_EOD at the
// start of the document or, unless `search` is 2, at a ">" met first.
int find_tag_start(mapped_data* document, int* x, int* y, int search) {
  const int lines = document->get_total_lines();
  int line = *y, column = *x;
  if (line < 0 || line >= lines) return ERROR_EOD;
  std::vector<char> text;
  int length = 0;
  if (const int rc = read_whole_line(document, line, text, &length); rc < 0) return rc;
  if (column > length) column = length;
  if (column < length && text[column] == '<') {
    *x = column;
    return 0;
  }
  while (true) {
    for (int i = column - 1; i >= 0; --i) {
      if (text[i] == '<') {
        *x = i;
        *y = line;
        return 0;
      }
      if (text[i] == '>' && search != 2) return ERROR_EOD;
    }
    if (line == 0) return ERROR_EOD;
    --line;
    if (const int rc = read_whole_line(document, line, text, &length); rc < 0) return rc;
    column = length;
  }
}

}  // namespace

int sgml_element::read_tag(mapped_data* document, int x, int y, int search) {
  if (!document) return ERROR_PARAMETER;
  if (search) {
    if (const int rc = find_tag_start(document, &x, &y, search); rc < 0) return rc;
  }
  // An element without a DTD takes the document's own, made on first demand.
  if (!sgml_dtd) {
    if (!document->document_dtd) dtd::set_edit_file_dtd(document, 0, 0);
    auto* own = static_cast<dtd*>(document->document_dtd);
    if (!own || set_dtd(own) < 0) {
      mb::internal("sgml_element::read_tag", 1, -1);
      return ERROR_CONDITION;
    }
  }
  sgml_parse parser;
  parser.set_sgml_element_class(this);
  if (const int rc = parser.set_mapped_data(document); rc < 0) return rc;
  // The item buffer starts at the rest of the line and doubles while the
  // tag does not fit (a tag whose attributes fill the buffer reads as unclosed).
  md_data_entry_s entry{};
  int size = 4096;
  if (document->get_entry(y, &entry) >= 0) {
    const int rest = static_cast<int>(entry.length & MD_COUNT_MASK) - x + 64;
    if (rest > size) size = rest;
  }
  std::vector<char> buffer;
  int rc = 0;
  while (true) {
    if (size > tag_buffer_size) size = tag_buffer_size;
    try {
      buffer.resize(static_cast<size_t>(size));
    } catch (...) {
      return ERROR_MEMORY;
    }
    if (const int r = parser.set_data_range(x, y, -1, -1); r < 0) return r;
    rc = parser.next_item(buffer.data(), size);
    if (rc < 0 || !(parser.item_result & (SPI_RC_OVERFLOW | SPI_RC_NO_CLOSE_ERROR)) || size >= tag_buffer_size)
      break;
    size *= 2;
  }
  if (rc < 0) {
    if (IsSevere(rc)) return rc;
    mb::internal("sgml_element::read_tag", 2, rc);
    return ERROR_CONDITION;
  }
  if (parser.item_type != SPI_TYPE_TAG) return ERROR_SOFT;
  start_column = parser.item_start_x;
  start_line = parser.item_start_y;
  end_column = parser.item_end_x;
  end_line = parser.item_end_y;
  return 0;
}

int sgml_element::write_tag(edit_data_exchange* exchange) {
  return write_tag(exchange ? exchange->document : nullptr, exchange);
}

int sgml_element::write_tag(mapped_data* document, edit_data_exchange* exchange) {
  if (start_column < 0 || start_line < 0 || end_column < 0 || end_line < 0) {
    mb::internal("sgml_element::write_tag", 1, -1);
    return ERROR_CONDITION;
  }
  if (!document && !exchange) return ERROR_PARAMETER;
  // The buffer is left uncleared: the writer ends the tag's text, and the
  // segment is read up to that end, so nothing past it is ever seen.
  std::unique_ptr<char[]> text;
  int64_t room = static_cast<int64_t>(data.parameter_slots) * bytes_per_parameter + data.heap_size + 4096;
  int written = 0;
  while (true) {
    text.reset(new (std::nothrow) char[static_cast<size_t>(room)]);
    if (!text) return ERROR_MEMORY;
    written = element_to_string(&data, text.get(), static_cast<int>(room));
    if (written != ERROR_OVERFLOW || room >= written_tag_limit) break;
    room = grown_room(room);
  }
  if (written < 0) return written;
  md_segment_s segment{};
  segment.region = {start_column, start_line, end_column, end_line};
  segment.text = text.get();
  segment.flags = MD_SEGMENT_CR;
  const int rc = exchange ? exchange->write_segment(&segment) : document->write_segment(&segment);
  if (rc < 0) return rc;
  // The element now stands over the text just written.
  end_column = segment.end_column_after;
  end_line = segment.end_line_after;
  return written;
}

int sgml_element::element_to_string(xStringPool* pool, int options) {
  if (!pool) return ERROR_PARAMETER;
  init_pointers(&data);
  if (options & 0x10000) {
    if (const int rc = pool->append_string_line_ending(); rc < 0) return rc;
  }
  if (options & 0xFF) {
    if (const int rc = pool->append_pad(options & 0xFF); rc < 0) return rc;
  }
  int64_t room = static_cast<int64_t>(data.parameter_slots) * bytes_per_parameter + data.heap_size + 256;
  int rc = 0;
  while (true) {
    int offset = 0;
    char* place = pool->alloc_n_get_pointer(static_cast<int>(room), &offset);
    if (!place) return ERROR_MEMORY;
    // The tag is written straight into the pool's free space.
    rc = element_to_string(&data, place, static_cast<int>(room));
    const int length = rc < 0 ? 0 : static_cast<int>(strnlen(place, static_cast<size_t>(room)));
    pool->set_last_position_and_truncate(offset + length);
    if (rc != ERROR_OVERFLOW || room >= written_tag_limit) break;
    room = grown_room(room);
  }
  if (rc < 0) return rc;
  if (options & 0x20000) {
    if (const int r = pool->append_string_line_ending(); r < 0) return r;
  }
  return rc;
}

// ---- Presentational attributes as CSS ----

namespace {

constexpr uint32_t E_BODY = 0x10000011u, E_DIV = 0x10000023u, E_FONT = 0x1000002Bu, E_HR = 0x10000038u,
                   E_IMG = 0x1000003Cu, E_TABLE = 0x1000006Du, E_LI = 0x10000044u, E_OL = 0x10000051u,
                   E_UL = 0x1000007Bu, E_APPLET = 0x10000005u, E_IFRAME = 0x1000003Bu, E_OBJECT = 0x10000050u,
                   E_TD = 0x1000006Fu, E_TH = 0x10000073u;
constexpr uint32_t A_ALIGN = 0x3000006Au, A_BACKGROUND = 0x30000076u, A_BGCOLOR = 0x30000077u,
                   A_CLEAR = 0x30000083u, A_COLOR = 0x30000087u, A_FACE = 0x3000009Eu, A_HEIGHT = 0x300000A9u,
                   A_NOWRAP = 0x300000D6u, A_SIZE = 0x30000141u, A_TYPE = 0x30000153u, A_VALIGN = 0x30000156u,
                   A_WIDTH = 0x3000015Cu;
constexpr uint32_t C_TEXT_ALIGN = 0x700000F9u, C_BACKGROUND_IMAGE = 0x70000017u, C_BACKGROUND_COLOR = 0x70000016u,
                   C_CLEAR = 0x7000004Eu, C_COLOR = 0x70000051u, C_FONT_FAMILY = 0x70000072u, C_HEIGHT = 0x70000099u,
                   C_WHITE_SPACE = 0x7000012Bu, C_FONT_SIZE = 0x70000076u, C_LIST_STYLE_TYPE = 0x700000ABu,
                   C_VERTICAL_ALIGN = 0x70000127u, C_WIDTH = 0x7000012Eu;
constexpr uint32_t SLOT_FROM_HTML = 0x00008000u;
constexpr uint32_t KEYWORD = 0x38000000u;

uint32_t as_pixels(uint32_t word) { return word < 0x08000000u ? ((word & 0x03FFFFFFu) | 0x40000000u) : word; }

// TYPE keywords ("1 a A i I Disc Square Circle") to List-Style-Type ordinals.
uint32_t list_style_ordinal(uint32_t ordinal) {
  switch (ordinal) {
    case 14: return 5;   // Decimal
    case 15: return 9;   // Lower-Alpha
    case 16: return 10;  // Upper-Alpha
    case 17: return 7;   // Lower-Roman
    case 18: return 8;   // Upper-Roman
    case 19: return 2;   // Disc
    case 20: return 4;   // Square
    case 21: return 3;   // Circle
    default: return 0;
  }
}

bool application_keeps_body_color() {
  dll_control* application = app_control::get_dll_control_class(0);
  return application && (application->flags & 0x01000000u);
}

}  // namespace

int sgml_element::normalize_to_css(int flag) {
  init_pointers(&data);
  const uint32_t element = data.element;
  int converted = 0;
  bool has_width = false;
  for (int i = 0; i < data.parameter_count; ++i) {
    const sgml_parameter_s& s = data.parameters[i];
    if (s.token == C_WIDTH && !(s.flags & SGML_PARAM_DELETED)) has_width = true;
  }
  for (int i = 0; i < data.parameter_count; ++i) {
    sgml_parameter_s& s = data.parameters[i];
    if (!s.token || (s.flags & SGML_PARAM_DELETED)) continue;
    uint32_t css = 0;
    uint32_t value = s.value;
    switch (s.token) {
      case A_ALIGN:
        if (element != E_DIV && element != E_HR && element != E_IMG && element != E_TABLE) css = C_TEXT_ALIGN;
        break;
      case A_BACKGROUND: css = C_BACKGROUND_IMAGE; break;
      case A_BGCOLOR: {
        const bool xml_style = is_xml_dtd() || (sgml_dtd && (sgml_dtd->dtd_flags & 0x1000));
        if (!(element == E_BODY && application_keeps_body_color() && !xml_style)) css = C_BACKGROUND_COLOR;
        break;
      }
      case A_CLEAR: css = C_CLEAR; break;
      case A_COLOR:
        if (element != E_HR) css = C_COLOR;
        break;
      case A_FACE: css = C_FONT_FAMILY; break;
      case A_HEIGHT:
        css = C_HEIGHT;
        value = as_pixels(value);
        break;
      case A_NOWRAP:
        css = C_WHITE_SPACE;
        value = KEYWORD | 4;  // Nowrap
        break;
      case A_SIZE:
        if (element != E_FONT) break;
        if ((value & 0xF8000000u) == 0x08000000u) {
          css = C_FONT_SIZE;
          value = KEYWORD | ((value & 0x02000000u) ? 9u : 8u);  // Smaller, Larger
        } else if (value < 0x08000000u) {
          const uint32_t whole = (value & 0x03FFFFFFu) / 100;
          if (whole >= 1 && whole <= 7) {
            css = C_FONT_SIZE;
            value = KEYWORD | whole;  // XX-Small to XX-Large
          }
        }
        break;
      case A_TYPE:
        if ((element == E_LI || element == E_OL || element == E_UL) && is_pt_keyword(value)) {
          css = C_LIST_STYLE_TYPE;
          value = KEYWORD | list_style_ordinal(value & 0xFFFF);
        }
        break;
      case A_VALIGN: css = C_VERTICAL_ALIGN; break;
      case A_WIDTH:
        if (element == E_APPLET || element == E_HR || element == E_IFRAME || element == E_IMG ||
            element == E_OBJECT || element == E_TABLE || element == E_TD || element == E_TH) {
          if (flag && has_width) {
            s.flags |= SGML_PARAM_DELETED | 0x4000;
            break;
          }
          css = C_WIDTH;
          value = as_pixels(value);
        }
        break;
      default:
        break;
    }
    if (!css) continue;
    s.token = css;
    s.value = value;
    s.flags |= SLOT_FROM_HTML;
    ++converted;
  }
  return converted;
}

int sgml_element::normalize_element() {
  check_attribute_context();
  const int removed = normalize_errors() + normalize_duplicates();
  normalize_to_css(0);
  normalized_count += removed;
  return removed;
}
