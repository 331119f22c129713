// The page view's context menus: the popup menus a host registers with the
// situation each serves, the choice of one when the user asks for a menu,
// the read-only dialog view's own menus and commands, and the view's own
// copy (the selection as plain text), select all and undo.
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "FrameWork/PageControl/layout/compose.h"
#include "FrameWork/PageControl/view/page_control.h"
#include "FrameWork/PageControl/view/pc_control.h"
#include "FrameWork/PageControl/view/pc_messages.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_pointer.h"
#include "FrameWork/Support/ui/clipboard.h"
#include "FrameWork/Support/ui/menu_static.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "FrameWork/Support/core/app_record.h"
#include "Platform/win/caret.h"
#include "Platform/win/menu.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

constexpr int HTML_FILE_TYPE = 6401;
constexpr int ORIGIN_CONTEXT_MESSAGE = 2;
constexpr int SELECT_OBJECT = 4;
constexpr int COPY_LIMIT = 0xFFFFF;

// The commands the view handles itself.
constexpr int CMD_SELECT_ALL_KEY = 16111, CMD_COPY_KEY = 16113, CMD_COPY = 16116;
constexpr int CMD_UNDO_KEY = 16136, CMD_UNDO_ALT = 16245;
constexpr int CMD_EDIT_COPY = 11009, CMD_EDIT_CUT = 11016, CMD_EDIT_SELECT_ALL = 11092;

// Context bits of the context word.
constexpr uint64_t CTX_LINK = 0x2000, CTX_DIV = 0x40, CTX_LIST_ITEM = 0x80, CTX_TABLE = 0x100;
constexpr uint64_t CTX_FORM = 0x2000000, CTX_CONTROL = 0x4000000, CTX_IMAGE = 0x8000000, CTX_OBJECT = 0x10000000;
constexpr uint64_t CTX_GUIDES = 0x8000000000;

// Region kinds (mouse_region_s::r_type).
constexpr uint8_t MR_LINKED_TEXT = 1, MR_IMAGE_KIND = 3, MR_RULE_KIND = 5, MR_CONTROL_KIND = 6, MR_FRAME_KIND = 7;
constexpr uint8_t MR_MARKER_KIND = 22;

// Element names as the DTD spells them, in either case.
bool same_name(const char* a, const char* b) {
  for (; *a != 0 && *b != 0; ++a, ++b) {
    const char x = *a >= 'a' && *a <= 'z' ? static_cast<char>(*a - 32) : *a;
    if (x != *b) return false;
  }
  return *a == *b;
}

bool name_is(const char* name, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (same_name(name, n)) return true;
  return false;
}

// The menu entry kind of a block element: 2 block, 4 list, 8 list item, 16
// table, 32 row, 64 row group, 128 cell, 256 form, 512 rule.
uint32_t element_kind(const char* name) {
  if (name_is(name, {"OL", "UL", "DIR", "MENU", "DL"})) return 4;
  if (name_is(name, {"LI"})) return 8;
  if (name_is(name, {"TABLE"})) return 16;
  if (name_is(name, {"TR"})) return 32;
  if (name_is(name, {"THEAD", "TBODY", "TFOOT"})) return 64;
  if (name_is(name, {"TD", "TH"})) return 128;
  if (name_is(name, {"FORM"})) return 256;
  if (name_is(name, {"HR"})) return 512;
  return 2;
}

uint64_t element_context_bits(const char* name) {
  if (name_is(name, {"TABLE", "TR", "TD", "TH", "THEAD", "TBODY", "TFOOT", "CAPTION", "COL", "COLGROUP"}))
    return CTX_TABLE;
  if (name_is(name, {"DIV"})) return CTX_DIV;
  if (name_is(name, {"LI"})) return CTX_LIST_ITEM;
  if (name_is(name, {"IMG"})) return CTX_IMAGE;
  if (name_is(name, {"OBJECT"})) return CTX_OBJECT;
  if (name_is(name, {"FORM"})) return CTX_FORM;
  if (name_is(name, {"INPUT", "SELECT", "TEXTAREA"})) return CTX_CONTROL;
  return 0;
}

uint64_t region_context_bits(uint8_t kind) {
  switch (kind) {
    case MR_LINKED_TEXT: return CTX_LINK;
    case MR_IMAGE_KIND:
    case MR_FRAME_KIND: return CTX_IMAGE;
    case MR_RULE_KIND: return CTX_FORM;
    case MR_CONTROL_KIND: return CTX_CONTROL;
    case MR_MARKER_KIND: return CTX_LIST_ITEM;
    default: return kind >= 26 && kind <= 28 ? CTX_GUIDES : 0;
  }
}

bool is_free(const menu_entry_s& e) { return e.menu_name[0] == 0; }

// Through the application's menu service (its substitute menus first); a
// host without one, a script dialog for instance, loads the resource itself.
HMENU load_entry_menu(const menu_entry_s& e) {
  if (menu_support::is_valid_class(static_cast<menu_support*>(support::app()->menu)))
    return menu_static::load_menu_object(e.module, e.menu_name);
  return LoadMenuA(e.module, e.menu_name);
}

}  // namespace

// ---- Registering menus ----

int page_control::add_popup_menu(const menu_entry_s* entry) {
  if (entry == nullptr) {
    for (menu_entry_s& e : popup_menus) e = menu_entry_s{};
    return 0;
  }
  if (xString::is_bad_read_pointer(entry, sizeof *entry)) return ERROR_PARAMETER | 4;
  for (menu_entry_s& e : popup_menus) {
    if (!is_free(e)) continue;
    e = *entry;
    e.menu_name[sizeof e.menu_name - 1] = 0;
    return 0;
  }
  return ERROR_OVERFLOW;
}

int page_control::setup_dialog_context_menus() {
  add_popup_menu(nullptr);
  struct { const char* name; int kind; uint32_t flags; } own[] = {
      {"PC_DialogReadOnlyNoSelectPopupMenu", 2, PC_MENU_DEFAULT_NO_SELECT | PC_MENU_VIEW_TRACKS},
      {"PC_DialogReadOnlySelectPopupMenu", 3, PC_MENU_DEFAULT_SELECT | PC_MENU_VIEW_TRACKS},
  };
  for (const auto& m : own) {
    menu_entry_s e{};
    e.module = pc_control::instance();
    std::strncpy(e.menu_name, m.name, sizeof e.menu_name - 1);
    e.kind = m.kind;
    e.file_type = HTML_FILE_TYPE;
    e.flags = m.flags;
    if (int result = add_popup_menu(&e); result < 0) return result;
  }
  return 0;
}

// ---- Presenting a menu ----

LRESULT page_control::context_menu_message(wm_packet_s* p) {
  POINT at{};
  if (p->lparam == -1 || static_cast<uint32_t>(p->lparam) == 0xFFFFFFFFu) {
    GetCaretPos(&at);
  } else {
    // The message carries a screen point; the menu is placed from client pixels.
    const auto l = static_cast<uint64_t>(p->lparam);
    at = {static_cast<int16_t>(l & 0xFFFF), static_cast<int16_t>((l >> 16) & 0xFFFF)};
    ScreenToClient(hwnd, &at);
  }
  return present_context_menu(ORIGIN_CONTEXT_MESSAGE, at.x, at.y);
}

namespace {

// What a context menu is chosen by.
struct menu_situation {
  bool known = false;   // a region or selection told something
  bool region = false;  // step 3 runs
  int region_index = -1;
};

}  // namespace

// Records the caret's element chain (outermost first) in the status block's
// menu entries, with the line count the positions belong to, and answers the
// innermost element's code and the context bits of the chain.
static void record_menu_elements(page_control* view, uint32_t* innermost, uint64_t* bits) {
  view->status.menu_entry_count = 0;
  view->menu_entry_lines = view->document != nullptr ? view->document->get_total_lines() : 0;
  if (view->compose_object == nullptr || view->caret_ox < 1 || view->document == nullptr) return;
  ro_box_s run{};
  run.size = RO_BOX_SIZE;
  if (view->compose_object->get_object(view->caret_ox, &run) < 0) return;
  sgml_access parser;
  if (parser.setup(view->document, -1, -1, -1, -1) < 0 || parser.get_dtd() == nullptr) return;
  std::vector<pc_menu_entry_s> chain;
  for (int32_t at = run.p_ox; at > 0 && chain.size() < PC_MENU_ENTRY_COUNT;) {
    box_state_s box{};
    box.size = BOX_STATE_SIZE;
    if (view->compose_object->get_object(at, &box) < 0) break;
    if (box.p_ox < 0) break;  // the document's root box
    at = box.p_ox;
    uint32_t code = box.element;
    if (code == BOX_ANONYMOUS_BLOCK || code == BOX_PLAIN_TEXT) continue;
    if (code == 0) {
      // A closed box: its start tag names it.
      parser.element.reset(0);
      parser.parse.set_sgml_element_class(&parser.element);
      if (parser.parse.get_tag_at_position(box.s_x, box.s_y) < 0) break;
      code = parser.element.data.element;
    }
    if ((code & 0xF0000000u) != 0x10000000u) continue;
    char name[DTD_NAME_BUFFER] = "";
    int length = 0;
    if (parser.get_dtd()->token_to_element(code, name, &length) < 0) name[0] = 0;
    name[sizeof name - 1] = 0;
    if (chain.empty()) *innermost = code;
    *bits |= element_context_bits(name);
    chain.push_back({code, box.s_x, box.s_y, element_kind(name)});
  }
  const int count = static_cast<int>(chain.size());
  for (int i = 0; i < count; ++i) view->status.menu_entries[i] = chain[static_cast<size_t>(count - 1 - i)];
  view->status.menu_entry_count = count;
}

int page_control::present_context_menu(int origin, int x, int y) {
  // 1. The record.
  pc_menu_context_s* record = menu_context_record();
  std::memset(record, 0, sizeof *record);
  record->window = hwnd;
  record->x = x;
  record->y = y;
  record->file_type = document != nullptr ? static_cast<int32_t>(document->file_type) : 0;
  record->sel_mode = status.sel_mode;
  record->sel_type = status.sel_type;
  record->context_code = -1;
  if (document != nullptr) document->tickle_view_activity();
  // 2. The situation by selection mode.
  menu_situation s;
  POINT page{x * pixel_lu, -y * pixel_lu};
  switch (status.sel_mode) {
    case 0:
      s.region_index = caret_region >= 0 && caret_region < mrt_count() ? caret_region : mrt_find_region(&page, 0);
      s.region = s.region_index >= 0;
      break;
    case SELECT_OBJECT:
      s.region_index = mrt_find_region(&page, 0);
      s.region = s.region_index >= 0;
      break;
    case 1: {
      // Plain text 0, structure 1, table structure 2.
      if (sm_last < 1 || sm.empty()) break;
      sgml_access parser;
      const edx_select_s& r = sm[0];
      int result = parser.setup(document, r.start_column, r.start_line, r.end_column, r.end_line);
      if (result < 0) return result;
      int code = 0;
      while ((result = parser.parse.next_item()) >= 0) {
        if (parser.parse.item_type != SPI_TYPE_TAG || parser.get_dtd() == nullptr) continue;
        char name[DTD_NAME_BUFFER] = "";
        int length = 0;
        const uint32_t token = parser.element.data.element & 0x0FFFFFFFu;
        if (parser.get_dtd()->token_to_element(token | 0x10000000u, name, &length) < 0) continue;
        name[sizeof name - 1] = 0;
        if (element_context_bits(name) == CTX_TABLE) {
          code = 2;
          break;
        }
        if (element_kind(name) != 2 || name_is(name, {"P", "DIV", "PRE", "BLOCKQUOTE", "H1", "H2", "H3", "H4", "H5",
                                                      "H6", "ADDRESS", "CENTER", "BR", "FORM", "IMG"}))
          code = 1;
      }
      if (result < 0 && result != ERROR_EOD) return result;
      record->context_code = code;
      s.known = true;
      break;
    }
    case 2:
      record->context_code = 6;
      s.known = true;
      break;
    case 3:
      record->context_code = status.sel_type == 4 ? 3 : status.sel_type == 5 ? 4 : 5;
      s.known = true;
      break;
    default: break;
  }
  // 3. The element chain and the region's kind.
  uint32_t innermost = 0;
  uint64_t word = 0;
  if (s.region) {
    record_menu_elements(this, &innermost, &word);
    const mouse_region_s& r = mrt_entry(s.region_index);
    word |= region_context_bits(r.r_type);
    if (r.r_type == MR_MARKER_KIND) {
      record->sel_mode = 4;
      record->sel_type = 14;
    }
    s.known = true;
  }
  record->context_word = word;
  record->element = static_cast<int32_t>(innermost);
  // 4. The registered entries, in order.
  const menu_entry_s* chosen = nullptr;
  const menu_entry_s *mask_match = nullptr, *select_default = nullptr, *plain_default = nullptr;
  for (const menu_entry_s& e : popup_menus) {
    if (is_free(e)) break;
    if (s.known) {
      if (e.element == 0 && e.sel_mode != 0 && e.sel_mode == record->sel_mode && e.sel_type == record->sel_type) {
        chosen = &e;
        break;
      }
      if (e.element != 0 && static_cast<uint32_t>(e.element) == innermost) {
        chosen = &e;
        break;
      }
      if (e.context_mask != 0 && (word & e.context_mask) == e.context_value && mask_match == nullptr) {
        mask_match = &e;
        if (e.flags & PC_MENU_MASK_AT_ONCE) {
          chosen = &e;
          break;
        }
      }
    }
    if ((e.flags & PC_MENU_DEFAULT_NO_SELECT) && status.sel_mode == 0 && plain_default == nullptr) plain_default = &e;
    if ((e.flags & PC_MENU_DEFAULT_SELECT) && status.sel_mode != 0 && select_default == nullptr) select_default = &e;
  }
  // 5.
  if (chosen == nullptr) chosen = mask_match != nullptr ? mask_match : select_default != nullptr ? select_default : plain_default;
  if (chosen == nullptr) {
    notify_parent(origin == ORIGIN_CONTEXT_MESSAGE ? PCN_NO_CONTEXT_MENU_2 : PCN_NO_CONTEXT_MENU, -1, 0);
    return 0;
  }
  // 6. A menu that cannot be loaded is not shown.
  const menu_entry_s entry = *chosen;
  HMENU menu = load_entry_menu(entry);
  if (menu == nullptr) return 0;
  record->module = entry.module;
  std::memcpy(record->menu_name, entry.menu_name, sizeof entry.menu_name);
  record->kind = entry.kind;
  record->context_word = entry.context_value;
  if (entry.element != 0) record->element = entry.element;
  record->flags = entry.flags;
  if (entry.flags & PC_MENU_SPELLING) rb_spell_menu(menu);
  notify_parent(PCN_CONTEXT_MENU_SHOWN, -1, 0);
  POINT screen{x, y};
  ClientToScreen(hwnd, &screen);
  HMENU first = GetSubMenu(menu, 0);
  if (first == nullptr) first = menu;
  // 7. The view's own menus come back to it.
  if (entry.flags & PC_MENU_VIEW_TRACKS) {
    const int command = static_cast<int>(
        TrackPopupMenu(first, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, screen.x, screen.y, 0,
                       hwnd, nullptr));
    DestroyMenu(menu);
    notify_parent(PCN_CONTEXT_MENU_CLOSED, -1, 0);
    std::memset(record, 0, sizeof *record);
    if (command == CMD_EDIT_COPY || command == CMD_EDIT_CUT) edit_copy(command == CMD_EDIT_CUT);
    else if (command == CMD_EDIT_SELECT_ALL) edit_select_all();
    return 0;
  }
  TrackPopupMenu(first, TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, 0, hwnd, nullptr);
  DestroyMenu(menu);
  std::memset(record, 0, sizeof *record);
  return 0;
}

LRESULT page_control::draw_item(wm_packet_s* p) {
  menu_static::draw_item_message(p->hwnd, p->wparam, p->lparam);
  return 0;
}

LRESULT page_control::measure_item(wm_packet_s* p) {
  menu_static::measure_item_message(p->hwnd, p->wparam, p->lparam);
  return 0;
}

LRESULT page_control::command_message(wm_packet_s* p) {
  switch (static_cast<int>(static_cast<uint64_t>(p->wparam) & 0xFFFF)) {
    case CMD_SELECT_ALL_KEY: edit_select_all(); return 0;
    case CMD_COPY_KEY:
    case CMD_COPY: edit_copy(0); return 0;
    case CMD_UNDO_KEY:
    case CMD_UNDO_ALT: edit_undo(); return 0;
    default: return NOT_HANDLED;
  }
}

// ---- Copy, select all, undo ----

int page_control::edit_copy(int) {
  if (status.sel_mode == 0 || sm_last < 1 || sm.empty() || document == nullptr) return ERROR_CANCEL;
  edit_data_exchange exchange;
  int result = get_edx(&exchange);
  if (result < 0) return result;
  const edx_select_s& r = sm[0];
  sgml_access parser;
  if ((result = parser.setup(document, r.start_column, r.start_line, r.end_column, r.end_line)) < 0) return result;
  std::unique_ptr<char[]> text(new (std::nothrow) char[COPY_LIMIT + 1]);
  if (!text) return ERROR_MEMORY;
  parser.parse.set_sgml_element_class(&parser.element);
  if ((result = parser.parse.get_section_content(text.get(), COPY_LIMIT, 1, 1)) < 0) return result;
  clipboard board;
  if ((result = board.create_new(hwnd)) < 0) return result;
  result = board.post_ansi(text.get());
  board.close();
  return result < 0 ? result : 0;
}

int page_control::edit_select_all() {
  const int result = select_all_linear(1);
  return result < 0 ? result : 0;
}

int page_control::edit_undo() {
  if (document == nullptr) return ERROR_EOD;
  md_undo_entry_s entry{};
  int result = document->undo(1, &entry);
  if (result < 0) return result;
  // Only the view's own steps carry a selection to restore.
  if ((entry.kind & MD_UNDO_KIND_MASK) != MD_UNDO_SELECT) return 0;
  status.sel_mode = static_cast<int32_t>(entry.word_1 & 0xF);
  status.sel_type = static_cast<int32_t>((entry.word_1 >> 4) & 0xF);
  if (status.sel_mode != 0) {
    if (sm.empty()) sm.resize(1);
    sm[0] = edx_select_s{entry.start_line, entry.start_column, entry.end_line, entry.end_column, 0};
    sm_last = 1;
  } else {
    sm_last = 0;
  }
  if (set_caret_position(entry.caret_column_after, entry.caret_line_after, 0) < 0)
    set_caret_position(entry.caret_column_after, entry.caret_line_after, 2);
  repaint_view(false);
  return 0;
}
