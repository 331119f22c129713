// The section loop: the tokenizer's items of one section handed to their
// handlers (words and white space to the text layout, character entities
// after checking them, tags to the element dispatch), with the progress
// window, the tables left open at the end and the boxes closed after it.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "FrameWork/PageControl/layout/compose.h"
#include "FrameWork/PageControl/layout/section_texts.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/character_entities.h"
#include "FrameWork/Support/ui/progress.h"

namespace {

constexpr uint32_t SECTION_START_TAG = 0x10000000u, SECTION_END_TAG = 0x20000000u;
constexpr uint32_t SECTION_KIND_MASK = 0xF0000000u, SECTION_CODE_MASK = 0x0000FFFFu;
constexpr int SECTION_OVERFLOW_RESULT = static_cast<int>(0xC8000102u);
constexpr int SECTION_COMMENT_MODE = 2;
constexpr uint32_t SECTION_LF = 10, SECTION_CR = 13, SECTION_FORM_FEED = 12;
constexpr uint32_t SECTION_SURROGATE_LOW = 0xD800, SECTION_SURROGATE_HIGH = 0xDFFF;
constexpr uint32_t SECTION_ENTITY_MAX = 0xFFFFFF;

// The document's own lock, held for the whole section.
class document_lock {
 public:
  explicit document_lock(mapped_data* document) : held(document) {
    if (held && held->mutex_lock() < 0) held = nullptr;
  }
  ~document_lock() {
    if (held) held->mutex_unlock();
  }
  document_lock(const document_lock&) = delete;
  document_lock& operator=(const document_lock&) = delete;

 private:
  mapped_data* held;
};

}  // namespace

// ---- Progress ----

int compose::section_progress() {
  const int32_t span = section_end_y > section_start_y ? section_end_y - section_start_y : 1;
  const int32_t line = access->parse.item_start_y;
  const auto percent = static_cast<int>(std::clamp<int64_t>(
      static_cast<int64_t>(line - section_start_y) * 100 / span, 0, 100));
  if (percent <= progress_percent) return 0;
  progress_percent = percent;
  progress_window->set_message(section_texts::PROGRESS_LINE, line, document ? document->get_total_lines() : 0);
  const int result = progress_window->update(percent);
  if (result == ERROR_CANCEL || (progress_window->get_state() & progress::PS_CANCEL)) return ERROR_CANCEL;
  return 0;
}

// ---- Character entities ----

// The revision mark pseudo tag: "&ltR&gt" or "&lt/R&gt" at the item start
// becomes the R element's start or end tag. 1 when it was one.
int compose::r_pseudo_tag() {
  sgml_parse& parse = access->parse;
  const char* item = access->get_item_buffer();
  if (std::strncmp(item, "&lt", 3) != 0 || item[3] == ';') return 0;
  int read_x = 0, read_y = 0;
  parse.get_parse_position(&read_x, &read_y);
  if (read_y != parse.item_start_y || parse.item_start_y != parse.item_end_y) return 0;
  char* line = nullptr;
  if (parse.get_parse_line_buffer(&line) < 0 || !line) return 0;
  const int start = parse.item_start_x;
  const int length = static_cast<int>(std::strlen(line));
  if (start < 0 || start >= length) return 0;
  bool end_tag = false;
  int taken = 0;
  if (length - start >= 7 && std::strncmp(line + start, "&ltR&gt", 7) == 0) {
    taken = 7;
  } else if (length - start >= 8 && std::strncmp(line + start, "&lt/R&gt", 8) == 0) {
    taken = 8;
    end_tag = true;
  } else {
    return 0;
  }
  const int32_t y = parse.item_start_y;
  if (parse.set_parse_position(start + taken, y) < 0) return 0;
  parse.item_start_x = start;
  parse.item_end_x = start + taken;
  const uint32_t code = start_code("R") & SECTION_CODE_MASK;
  access->element.clear_element((end_tag ? SECTION_END_TAG : SECTION_START_TAG) | code);
  parse.item_type = SPI_TYPE_TAG;
  return 1;
}

int compose::section_entity() {
  sgml_parse& parse = access->parse;
  char* item = access->get_item_buffer();
  // 1. The code point, and what was wrong with the entity.
  uint32_t code = 0;
  int length = 0;
  const int converted = character_entities::entity_to_dchar(item, &code, 0, &length);
  if (converted == ERROR_SOFT || (converted >= 0 && code > SECTION_ENTITY_MAX)) {
    message(section_texts::ENTITY_LEVEL, section_texts::RANGE_ERROR, item);
    code = '?';
  } else if (converted < 0) {
    message(section_texts::ENTITY_LEVEL, section_texts::INVALID_ENTITY, item);
    code = '?';
  } else if (code >= SECTION_SURROGATE_LOW && code <= SECTION_SURROGATE_HIGH) {
    message(section_texts::ENTITY_LEVEL, section_texts::UTF16_CONFLICT, item);
    code = '?';
  } else if (code < 32) {
    message(section_texts::ENTITY_LEVEL, section_texts::CONTROL_CHARACTER, item);
  }
  entity_code = code;
  // 2. Inside TITLE it goes to the title.
  if (doc.flags & DOC_IN_TITLE) {
    const char byte = code <= 0xFF ? static_cast<char>(code) : '?';
    return title_append(&byte, 1);
  }
  // 3. Line ends outside preformatted text are a space between words.
  int r = compose_find_parent_box();
  if (r < 0) return ERROR_CONDITION;
  if ((code == SECTION_LF || code == SECTION_CR) && (box_stack[static_cast<size_t>(r)].flags & BOX_PREFORMATTED) == 0) {
    box_state_s& box = box_stack[static_cast<size_t>(r)];
    if (line_box == r && box.line_used > 0) box.line_state |= LINE_SPACE_PENDING;
    return 0;
  }
  // 4. Any other character is a word of its own.
  int result = ensure_anonymous_block();
  if (IsSevere(result)) return result;
  if ((r = compose_find_parent_box()) <= 0) {
    if ((result = block_open(BOX_ANONYMOUS_BLOCK)) < 0) return result;
    if ((r = compose_find_parent_box()) <= 0) return ERROR_CONDITION;
  }
  text_seen = true;
  box_stack[static_cast<size_t>(r)].flags |= BOX_HAS_TEXT | BOX_LINE_OPEN;
  top_box().flags |= BOX_HAS_TEXT;
  return compose_word(nullptr, 0, static_cast<int32_t>(code), parse.item_start_y, parse.item_start_x, parse.item_end_x);
}

// ---- Words and white space ----

// In the table layout pass only the cells compose; text between them is
// ignored and noted on the block it would have gone into.
bool compose::table_allows_composing() const {
  if ((table_mode & TABLE_MODE_ON) == 0 || tcs_pos < 0) return true;
  return (tcs[static_cast<size_t>(tcs_pos)].state & TCS_CELL_OPEN) != 0;
}

int compose::section_word() {
  sgml_parse& parse = access->parse;
  if (doc.flags & DOC_IN_TITLE) return title_append(access->get_item_buffer(), parse.item_length);
  if (!table_allows_composing()) {
    const int parent = compose_find_parent_box();
    if (parent >= 0) box_stack[static_cast<size_t>(parent)].flags |= BOX_TEXT_OUTSIDE_CELLS;
    return 0;
  }
  text_seen = true;
  const int result = ensure_anonymous_block();
  if (IsSevere(result)) return result;
  return compose_text();
}

int compose::section_white_space() {
  sgml_parse& parse = access->parse;
  char* text = access->get_item_buffer();
  const int length = std::min(parse.item_length, access->get_item_buffer_size());
  if (doc.flags & DOC_IN_TITLE) return title_append(text, length);
  if (form_feed_mode && std::memchr(text, static_cast<int>(SECTION_FORM_FEED), static_cast<size_t>(std::max(length, 0))))
    pending_break = true;
  if (!table_allows_composing()) return 0;
  const int r = compose_find_parent_box();
  if (r < 0) return ERROR_CONDITION;
  box_state_s& box = box_stack[static_cast<size_t>(r)];
  if (box.flags & BOX_PREFORMATTED) return compose_text();
  if (line_box == r && box.line_used > 0) box.line_state |= LINE_SPACE_PENDING;
  return 0;
}

// ---- The section ----

// No table stays open across sections.
void compose::section_drop_tables() {
  if (table_mode & TABLE_MODE_SCAN) measuring_pass = table_saved.measuring;
  table_mode = 0;
  tcs_pos = -1;
  tcs_overflow = 0;
}

// A pass that ends early (a cancel, a severe error) still leaves its boxes
// closed and written back: the tables are dropped (a table being measured
// has no objects yet; its enclosing box is put back), the boxes closed as
// at the end of the section, and the first result answered.
int compose::section_abandon(int result) {
  if (table_mode & TABLE_MODE_SCAN) {
    // Ending the scans puts the enclosing box and the parser back.
    const int ended = table_end_of_section();
    if (ended < 0 && (table_mode & TABLE_MODE_SCAN) && box_depth > table_saved.box_depth)
      box_depth = table_saved.box_depth;
  }
  if (table_mode & TABLE_MODE_ON) {
    for (int guard = 0; tcs_pos >= 0 && guard <= TABLE_MAX_DEPTH + tcs_overflow; ++guard)
      if (table_close() < 0) break;
  }
  section_drop_tables();
  const int closed = block_close_eof();
  stamp_flush();
  if (IsSevere(closed) && !IsSevere(result)) return closed;
  return result;
}

int compose::compose_section() {
  if (!access || !document) return ERROR_CONDITION;
  sgml_access* a = access.get();
  sgml_parse& parse = a->parse;
  // 1. The document locked, the parser over the section.
  document_lock locked(document);
  int result = parse.set_data_range(section_start_x, section_start_y, section_end_x, section_end_y);
  if (IsSevere(result)) return result;
  parse.set_comment_mode(SECTION_COMMENT_MODE);
  char* buffer = a->get_item_buffer();
  const int size = a->get_item_buffer_size();
  if (!buffer) return ERROR_CONDITION;
  list_levels = {};
  list_levels[0].counter = 1;
  list_level = 0;
  entity_code = 0;
  section_counts = section_counts_s{};
  text_seen = container_seen = inline_seen = false;
  progress_percent = -1;
  stamp_forget();
  section_drop_tables();
  if ((result = start_box_stack()) < 0) return result;
  // 2. to 10. Item by item.
  bool cancelled = false;
  while (true) {
    int read = parse.next_item(buffer, size);
    if (read < 0) {
      // Tables still being measured at the end of the data end there and
      // are laid out from their start.
      if (!IsSevere(read) && (table_mode & TABLE_MODE_SCAN)) {
        const int ended = table_end_of_section();
        if (IsSevere(ended)) return section_abandon(ended);
        if (ended == 1) continue;
      }
      if (IsSevere(read)) return read;
      break;
    }
    ++section_counts.items;
    if (progress_window && section_progress() == ERROR_CANCEL) {
      cancelled = true;
      break;
    }
    entity_code = 0;
    int type = parse.item_type;
    // Markup that never closed is text.
    if (type == SPI_TYPE_TAG && (parse.item_result & SPI_RC_NO_CLOSE_ERROR)) {
      type = SPI_TYPE_TEXT;
      parse.item_type = SPI_TYPE_TEXT;
    }
    if (type == SPI_TYPE_CHAR && (options2 & COMPOSE_TAB_AS_SPACE) && std::strcmp(buffer, "&#9;") == 0) {
      std::snprintf(buffer, static_cast<size_t>(size), "%s", "&#32;");
      parse.item_length = 5;
    }
    if (type == SPI_TYPE_CHAR && r_pseudo_tag() == 1) type = SPI_TYPE_TAG;
    int step = 0;
    switch (type) {
      case SPI_TYPE_TAG: {
        const uint32_t token = a->element.data.element;
        const uint32_t start = SECTION_START_TAG | (token & SECTION_CODE_MASK);
        if ((token & SECTION_KIND_MASK) == SECTION_START_TAG) {
          if (!container_seen && sgml_code::is_container_element(start) == 1) container_seen = true;
          if (!inline_seen && sgml_code::is_inline_element(start) == 1) inline_seen = true;
        }
        if ((doc.flags & DOC_IN_TITLE) && token != (SECTION_END_TAG | (start & SECTION_CODE_MASK))) {
          step = title_append(buffer, parse.item_length);
          break;
        }
        step = compose_type();
        if (step == ERROR_OVERFLOW) return section_abandon(SECTION_OVERFLOW_RESULT);
        break;
      }
      case SPI_TYPE_CHAR: step = section_entity(); break;
      case SPI_TYPE_TEXT: step = section_word(); break;
      case SPI_TYPE_SPACE: step = section_white_space(); break;
      default:
        mb::internal("compose::compose_section", 1, ERROR_CONDITION);
        return ERROR_CONDITION;
    }
    if (IsSevere(step)) return section_abandon(step);
  }
  // 11. The tables and boxes still open close where the section ends.
  if (cancelled) return section_abandon(ERROR_CANCEL);
  if (table_mode & TABLE_MODE_ON) {
    if ((result = table_end_of_section()) < 0) return section_abandon(result);
  }
  if ((result = block_close_eof()) < 0 && IsSevere(result)) return result;
  if ((result = stamp_flush()) < 0) return result;
  if (doc.flags & DOC_BODY_SEEN) {
    if ((result = pc_set_default_background()) < 0) return result;
  }
  last_section_end_line = section_end_y;
  return cancelled ? ERROR_CANCEL : 0;
}
