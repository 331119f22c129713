// The simple HTML renderer's outer steps: preparing a layout, reading the
// items of the text (white space, words, character entities, tags) into
// text objects, and keeping the drawing objects in their table.
#include "FrameWork/SGML/html/html_render.h"

#include <cstring>
#include <new>

#include "FrameWork/SGML/html/html_render_detail.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/character_entities.h"

using win::RECT;

html_render::html_render() {
  std::strcpy(default_font_name, "Arial");
  texts.emplace_back("--");
  item_text = access.get_item_buffer();
}

html_render::~html_render() {
  if (font) win::DeleteObject(font);
  font = nullptr;
}

const hr_object_s* html_render::get_object(int index) const {
  return index >= 0 && index < get_object_count() ? &objects[static_cast<size_t>(index)] : nullptr;
}

const char* html_render::get_text(const hr_text_s* text) const {
  if (!text || text->text <= 0 || text->text >= static_cast<int>(texts.size())) return "";
  return texts[static_cast<size_t>(text->text)].c_str();
}

const hr_column_s* html_render::get_column(int index) const {
  return index >= 0 && index < HR_COLUMNS ? &columns[index] : nullptr;
}

int html_render::object_insert(hr_object_s* object, int* index) {
  if (!object) return ERROR_PARAMETER;
  try {
    objects.push_back(*object);
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  if (index) *index = static_cast<int>(objects.size()) - 1;
  return 0;
}

int html_render::log_item(const char* format, const char* text) {
  message_log.add_message(&log_entry, format, text ? text : "");
  return ERROR_SYNTAX;
}

// ---- Rendering ----

// Steps 1 to 3: the text, entry 0 from the rectangle, an empty object table.
int html_render::begin_layout(RECT* rect, const char* html) {
  if (html) {
    if (const int rc = access.set_string(html); rc < 0) return rc;
  } else if (!access.is_setup()) {
    return ERROR_PARAMETER;
  }
  item_text = access.get_item_buffer();
  if (const int rc = find_tokens(); rc < 0) return rc;

  const RECT page = rect ? *rect : RECT{360, 360, 11880, 1440};
  stack[0] = hr_stack_s{};
  stack[0].outer = hr_box_s{page.left, page.top, page.right, page.bottom};
  stack[0].border = stack[0].outer;
  stack[0].content = stack[0].outer;
  stack[0].content_width = page.right - page.left;
  stack[0].line_height = page.bottom - page.top;
  depth = 0;
  pending_space = 0;
  text_seen = 0;

  objects.clear();
  texts.clear();
  texts.emplace_back("--");
  hr_object_s placeholder{};
  placeholder.kind = HR_KIND_PLACEHOLDER;
  objects.push_back(placeholder);
  std::memset(columns, 0, sizeof columns);
  column_index = -1;
  table_depth = 0;
  row_height = 0;
  in_row = 0;
  return 0;
}

int html_render::render(win::HDC dc, RECT* rect, const char* html) {
  if (const int rc = begin_layout(rect, html); rc < 0) return rc;
  if (const int rc = read_items(); rc < 0) return rc;
  if (dc) {
    if (const int rc = draw_objects(dc, 0, 0); rc < 0) return rc;
  } else if (rect) {
    *rect = RECT{0, 0, rect->right - rect->left, rect->bottom - rect->top};
  }
  return message_log.get_message_count(0) > 0 ? ERROR_SYNTAX : 0;
}

int html_render::render_only(win::HDC dc, int dy, int dx) { return draw_objects(dc, dy, dx); }

int html_render::draw_objects(win::HDC dc, int dy, int dx) {
  if (!dc) return ERROR_PARAMETER;
  for (int i = 1; i < get_object_count(); ++i)
    if (const int rc = object_render(dc, i, dy, dx); rc < 0) return rc;
  return 0;
}

// Step 4: every item of the text in turn.
int html_render::read_items() {
  sgml_parse& parse = access.parse;
  sgml_element& element = access.element;
  element.enable_error_reporting();
  log_entry = log_entry_s{};
  log_entry.type = LOG_ERROR;
  int rc = 0;
  while ((rc = parse.next_item()) >= 0) {
    log_entry.sx = parse.item_start_x;
    log_entry.sy = parse.item_start_y;
    log_entry.ex = parse.item_end_x;
    log_entry.ey = parse.item_end_y;
    if (element.get_error_count() > 0) {
      element.errors_to_log(&message_log, &log_entry, 0);
      element.reset_errors();
    }
    switch (parse.item_type) {
      case SPI_TYPE_SPACE:
        if (text_seen) pending_space = 1;
        break;
      case SPI_TYPE_CHAR:
        take_entity();
        break;
      case SPI_TYPE_TAG: {
        const int step = process_element();
        if (IsSevere(step)) return step;
        break;
      }
      default:
        take_word(item_text);
        break;
    }
  }
  return IsSevere(rc) ? rc : 0;
}

// A character entity becomes a one-character word of Windows-1252 text.
int html_render::take_entity() {
  char16_t unit = 0;
  int length = 0;
  const int code = character_entities::entity_to_wchar(item_text, &unit, 0, &length);
  if (code < 0) return log_item(hr::msg_invalid_entity, item_text);
  if (code > 255) return log_item(hr::msg_entity_range, item_text);
  const char word[2] = {static_cast<char>(code), 0};
  return take_word(word);
}

int html_render::take_word(const char* word) {
  hr_stack_s& top = stack[depth];
  if (top.text_object <= 0 || !(top.flags & HR_STACK_TEXT) || top.text_object >= get_object_count())
    return log_item(hr::msg_text_position, word);
  hr_text_s& text = objects[static_cast<size_t>(top.text_object)].text;
  try {
    if (text.text <= 0) {
      texts.emplace_back(word);
      text.text = static_cast<int32_t>(texts.size()) - 1;
    } else {
      // Each text object keeps its own text, so a word after a nested cell
      // still joins the text of its own cell.
      std::string& own = texts[static_cast<size_t>(text.text)];
      if (pending_space) own += ' ';
      own += word;
    }
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  pending_space = 0;
  text_seen = 1;
  if (top.line_height < line_height) top.line_height = line_height;
  return 0;
}
