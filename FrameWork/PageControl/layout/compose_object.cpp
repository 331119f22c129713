// The compose object's life: shared by the views of one document and freed
// by the last of them to let go, its parser members, the set-up that
// precedes every compose and the root box.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "FrameWork/PageControl/layout/compose.h"
#include "FrameWork/PageControl/layout/compose_view.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/files/file_uri.h"

namespace {

// The compose object each document carries. The document record has no
// field of its own for it, so the layout keeps the pointer here.
struct document_table {
  std::mutex guard;
  std::unordered_map<const mapped_data*, compose*> objects;
};

document_table& documents() {
  static document_table table;
  return table;
}

constexpr uint32_t COLOR_WHITE = 0x00FFFFFFu;
constexpr uint32_t COLOR_BLACK = 0x00000000u;
// COLORREF values 0x00BBGGRR.
constexpr uint32_t COLOR_LINK = 0x00FF0000u;         // #0000FF
constexpr uint32_t COLOR_ACTIVE_LINK = 0x00FF00FFu;  // #FF00FF
constexpr uint32_t COLOR_VISITED_LINK = 0x00000080u; // #800000

}  // namespace

// ---- Views ----

int compose::acquire(mapped_data* document, compose_view* view, compose** out) {
  if (out) *out = nullptr;
  if (!document || !view || !out) return ERROR_CONDITION;
  document_table& table = documents();
  std::unique_lock<std::mutex> hold(table.guard);
  auto found = table.objects.find(document);
  compose* object = found == table.objects.end() ? nullptr : found->second;
  if (!object) {
    object = new (std::nothrow) compose();
    if (!object || !object->access || !object->palette) {
      // Freed outside the table's lock, which its destructor takes.
      hold.unlock();
      delete object;
      return ERROR_MEMORY;
    }
    object->document = document;
    object->creator = view;
    table.objects[document] = object;
  }
  // A view past the fourth still holds the object; it only gets no background.
  object->attach_view(view);
  ++object->holders;
  *out = object;
  return 0;
}

int compose::release(compose* object, compose_view* view) {
  if (!object || !view) return ERROR_CONDITION;
  document_table& table = documents();
  {
    std::lock_guard<std::mutex> hold(table.guard);
    if (object->holders <= 0) return ERROR_CONDITION;
    object->detach_view(view);
    if (object->creator == view) object->creator = nullptr;
    if (--object->holders > 0) return 0;
    auto found = table.objects.find(object->document);
    if (found != table.objects.end() && found->second == object) table.objects.erase(found);
  }
  delete object;
  return 0;
}

compose* compose::of_document(const mapped_data* document) {
  document_table& table = documents();
  std::lock_guard<std::mutex> hold(table.guard);
  auto found = table.objects.find(document);
  return found == table.objects.end() ? nullptr : found->second;
}

compose::~compose() {
  stop_workers();
  release_fonts();
  release_images();
  // A compose freed without its views letting go (its owner's teardown)
  // leaves no stale pointer in the document table.
  document_table& table = documents();
  std::lock_guard<std::mutex> hold(table.guard);
  auto found = table.objects.find(document);
  if (found != table.objects.end() && found->second == this) table.objects.erase(found);
}

// ---- Diagnostics ----

int compose::message(int level, const char* format, ...) {
  if (!message_output || !format) return 0;
  char text[1024];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  message_output(level, text);
  return 0;
}

// ---- Set-up ----

void compose::clear_document_state() {
  doc = compose_document_s{};
  doc.html_start = doc.html_end = doc.body_start = doc.body_end = {-1, -1, -1, -1};
  doc.background = doc.default_background = COLOR_WHITE;
  doc.text = COLOR_BLACK;
  doc.link = COLOR_LINK;
  doc.active_link = COLOR_ACTIVE_LINK;
  doc.visited_link = COLOR_VISITED_LINK;
  doc.background_image = -1;
  doc.font_size = 120;
  doc.font_weight = 400;
  css::css_props_init(&current_props);
}

// The folder of the document's location, with the delimiter it uses.
void compose::derive_base_location() {
  doc.base[0] = 0;
  if (!document) return;
  char name[DOC_BASE_SIZE] = "";
  if (document->get_path()) {
    std::snprintf(name, sizeof name, "%s", document->get_path());
  } else if (document->get_filename() && document->get_filename()[0]) {
    std::snprintf(name, sizeof name, "%s", document->get_filename());
  } else {
    return;
  }
  file::clip_uri_filename(name);
  char connector[8] = "";
  file::get_path_connector(name, connector);
  size_t length = std::strlen(name);
  if (length > 0 && name[length - 1] != '/' && name[length - 1] != '\\' && length + 1 < sizeof name) {
    name[length] = connector[0] ? connector[0] : '/';
    name[length + 1] = 0;
  }
  std::snprintf(doc.base, sizeof doc.base, "%s", name);
}

int compose::setup_document(const box_state_s* saved) {
  // 1. and 2. The box stack and the parser over the whole document.
  anchor_line = -1;
  if (document) {
    const int result = access->setup(document, -1, -1, -1, -1);
    if (result < 0) return result;
    access->setup();
  }
  if (saved) {
    // 3. A section compose: the root box continues the saved one.
    root_box = box_state_s{};
    root_box.size = BOX_STATE_SIZE;
    root_box.type = RO_BOX;
    root_box.border.x = root_box.content.x = saved->content.x;
    root_box.border.y = root_box.content.y = saved->content.y;
    root_box.border.width = root_box.content.width = saved->margin.width;
    root_box.margin.width = saved->margin.width;
    root_box.style = 0;
    root_box.box_flags = 0x1;
    root_box.text_align = 1;
    root_box.edge_flags = BOXE_FIRST_LINE;
    root_box.b_ox = root_box.p_ox = root_box.l_ox = root_box.n_ox = root_box.r_ox = root_box.ro_last = -1;
    // The root stands for the box the section lies in: the section's boxes
    // take it as their parent.
    root_box.ox = saved->p_ox;
    // The boxes of the section keep the nesting levels they had.
    base_nesting = saved->z > 0 ? saved->z - 1 : 0;
    return 0;
  }
  // 4. A full compose starts from a clean document state, and from a clean
  // style cache: entry 0 took the last compose's BODY, which the root box
  // must not start from.
  base_nesting = 0;
  style_cache.clear();
  style_by_hash.clear();
  clear_document_state();
  derive_base_location();
  derive_document_charset();
  const int result = init_root_box();
  if (result < 0) return result;
  // 5. The root is a block.
  root_box.box_flags |= 0x1;
  return 0;
}

int compose::init_root_box() {
  root_box = box_state_s{};
  // 1. The two faces the font index always holds.
  for (const char* face : {"Times New Roman", "MS Sans Serif"}) {
    int32_t index = 0;
    if (font_index_find(face, &index) < 0) {
      const int result = font_index_add(face, &index);
      if (result < 0) return result;
    }
  }
  // 2. The palette's base.
  int result = load_base_style_sheet();
  if (result < 0) return result;
  // 3. The document default style.
  if (style_cache.empty()) {
    style_cache_s entry{};
    entry.font = font_spec_s{0, 120, 400, 0, 0};
    entry.sr = 3;
    entry.fc = COLOR_BLACK;
    entry.background_color = COLOR_WHITE;
    entry.decoration_color = CSS_PROPS_NO_COLOR;
    entry.image = -1;
    entry.line_height = entry.letter_spacing = -1;
    entry.at = AT_DEFAULT_ENTRY;
    int32_t widths = 0;
    if ((result = font_load_widths(entry.font, 0, &widths)) < 0) return result;
    entry.fw_x = static_cast<uint16_t>(widths);
    entry.hFont = font_widths[static_cast<size_t>(widths)].font;
    int32_t index = 0;
    if ((result = style_find_or_add(&entry, &index)) < 0) return result;
  }
  // 4. The root box.
  const style_cache_s& base = style_cache[0];
  root_box.size = BOX_STATE_SIZE;
  root_box.type = RO_BOX;
  root_box.style = 0;
  root_box.p_ox = root_box.l_ox = root_box.n_ox = root_box.b_ox = -1;
  root_box.margin.width = root_box.border.width = compose_width;
  root_box.content.width = compose_width - base.border_width_left - base.border_width_right - base.padding_left -
                           base.padding_right;
  root_box.content.x = base.border_width_left + base.padding_left;
  root_box.content.y = base.border_width_top + base.padding_top;
  root_box.text_align = 1;
  return 0;
}
