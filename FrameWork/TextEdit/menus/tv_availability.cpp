// The text view's command availability: the rules by code name, resolved to
// ids once per set of function definitions, and the few facts the rules ask
// about that cost more than a field read, taken once per menu show.
#include "FrameWork/TextEdit/menus/tv_availability.h"

#include <cstring>
#include <string>
#include <unordered_map>

#include "FrameWork/Print/proof/proof.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/template_data.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "FrameWork/TextEdit/options/textview_base.h"
#include "FrameWork/TextEdit/script/tv_script_run.h"
#include "FrameWork/TextEdit/view/text_view.h"
#include "Platform/win/clipboard.h"

namespace {

// The rules of the table's rows, in their order there.
enum class rule {
  always, html, html_or_css, html_no_selection, html_or_text_types, text_types, html_and_paragraph_mask,
  paragraph_mask, html_linear_or_areas, not_css_nor_plain, selection, selection_only_in_html, html_linear,
  html_at_most_linear, linear, block, html_exactly_no_selection, edgar_html_no_selection, no_selection, named,
  named_no_selection, named_not_script, send_slot, launch_slot, modified, expands_tabs, undo, redo,
  search_string, pages, paste, html_type, daruzovu, validator, signature, script_no_selection,
  script_idle_no_selection, script_idle, idle, script_debugged, script, script_running, breakpoint,
  debug_window, edit_flag, sidebar, spell_toggle, code_view,
};

struct row_s {
  rule kind;
  uint32_t value;
  const char* names;
};

const row_s AVAILABILITY_ROWS[] = {
#define TV_AVAILABLE(name, value, names) {rule::name, value, names},
#include "FrameWork/TextEdit/menus/tv_availability.inc"
#undef TV_AVAILABLE
};

constexpr uint32_t HTML_TYPE = 6401, CSS_TYPE = 6405, PLAIN_TEXT = 6145, SCRIPT_TYPE = 26640;
constexpr uint32_t EDGAR_HTML_TYPE = 11041, PHP_TYPE = 26633;
constexpr int32_t HTML_MASK = 0xFFFFFFF, PARAGRAPH_MASK_BIT = 0x2;
constexpr uint16_t BREAKPOINT_FLAG = 0x20;
constexpr uint32_t SPELL_RUNNING = 0x4000, SPELL_SHOWN = 0x400;

// The ids of the rows, remade when the definitions change.
struct resolution_s {
  const void* definitions = nullptr;
  int function_count = -1;
  std::unordered_map<int, const row_s*> rows;
};
resolution_s resolution;

tv_availability::search_string_query search_string = nullptr;

int definition_count(const void* menu) {
  return menu ? static_cast<const menu_support*>(menu)->get_function_count() : 0;
}

void resolve_rows() {
  const dll_control_s* record = textview::app();
  const void* menu = record ? record->menu : nullptr;
  if (menu != nullptr && !menu_support::is_valid_class(static_cast<const menu_support*>(menu))) menu = nullptr;
  const int count = definition_count(menu);
  if (resolution.definitions == menu && resolution.function_count == count) return;
  resolution.definitions = menu;
  resolution.function_count = count;
  resolution.rows.clear();
  if (menu == nullptr) return;
  auto* definitions = static_cast<menu_support*>(const_cast<void*>(menu));
  for (const row_s& row : AVAILABILITY_ROWS) {
    for (const char* p = row.names; *p;) {
      const char* end = std::strchr(p, ' ');
      const std::string name = end ? std::string(p, end) : std::string(p);
      int id = 0;
      if (definitions->find_function(name.c_str(), &id, nullptr) >= 0 && id > 0) resolution.rows.emplace(id, &row);
      if (!end) break;
      p = end + 1;
    }
  }
}

// The facts of one menu show: the document's classes and what is on the
// clipboard, read when the frame starts asking.
struct show_facts_s {
  const text_view* view = nullptr;
  uint32_t type = 0, class_type = 0;
  bool html = false, css = false, text_types = false, named = false;
  bool clipboard_text = false, clipboard_picture = false;
};
show_facts_s facts;

uint32_t class_of(uint32_t type) {
  if (file_types::is_type_html(type)) return HTML_TYPE;
  if (file_types::is_type_css(type)) return CSS_TYPE;
  return type;
}

void take_facts(const text_view& view) {
  facts = show_facts_s{};
  facts.view = &view;
  if (view.document != nullptr) {
    facts.type = view.document->file_type;
    const char* name = view.document->get_filename();
    facts.named = name != nullptr && name[0] != 0;
  }
  facts.html = file_types::is_type_html(facts.type) != 0;
  facts.css = file_types::is_type_css(facts.type) != 0;
  facts.class_type = class_of(facts.type);
  const uint32_t c = facts.class_type;
  facts.text_types = c == 6145 || c == 6147 || c == 6148 || c == 6162;
  facts.clipboard_text = win::IsClipboardFormatAvailable(win::CF_TEXT) || win::IsClipboardFormatAvailable(win::CF_UNICODETEXT);
  facts.clipboard_picture = win::IsClipboardFormatAvailable(win::CF_DIB) != 0;
}

// A "SignaturePages" template of CSV files, looked for once per process.
bool signature_template_exists() {
  static const bool found = [] {
    char path[1024] = {};
    return template_data::get_filename("SignaturePages", path, "*.csv", 0) >= 0 && path[0] != 0;
  }();
  return found;
}

int yes(bool available) { return available ? TV_AVAILABLE_NOW : TV_UNAVAILABLE; }
int checked(bool on) { return on ? TV_AVAILABLE_CHECKED : TV_AVAILABLE_NOW; }

int evaluate(text_view& view, const row_s& row) {
  const mapped_data* document = view.document;
  const int mode = view.select_mode;
  const bool selected = mode != EDO_NOT_SELECTED;
  const bool linear = mode == EDO_LINEAR_SELECT, block = mode == EDO_BLOCK_SELECT;
  const bool html = facts.html, script = facts.class_type == SCRIPT_TYPE;
  const bool running = tv_script_state().script_run_window != nullptr;
  switch (row.kind) {
    case rule::always: return TV_AVAILABLE_NOW;
    case rule::html: return yes(html);
    case rule::html_or_css: return yes(html || facts.css);
    case rule::html_no_selection: return yes(html && !selected);
    case rule::html_or_text_types: return yes(html || facts.text_types);
    case rule::text_types: return yes(facts.text_types);
    case rule::html_and_paragraph_mask: return yes(html && (view.availability_mask & PARAGRAPH_MASK_BIT));
    case rule::paragraph_mask: return yes(view.availability_mask & PARAGRAPH_MASK_BIT);
    case rule::html_linear_or_areas: return yes(html && (linear || mode == EDO_ARRAY_SELECT));
    case rule::not_css_nor_plain: return yes(!facts.css && facts.class_type != PLAIN_TEXT);
    case rule::selection: return yes(selected);
    case rule::selection_only_in_html: return yes(!selected || html);
    case rule::html_linear: return yes(html && linear);
    case rule::html_at_most_linear: return yes(html && (!selected || linear));
    case rule::linear: return yes(linear);
    case rule::block: return yes(block);
    case rule::html_exactly_no_selection: return yes(facts.type == HTML_TYPE && !selected);
    case rule::edgar_html_no_selection: return yes(facts.type == EDGAR_HTML_TYPE && !selected);
    case rule::no_selection: return yes(!selected);
    case rule::named: return yes(facts.named);
    case rule::named_no_selection: return yes(facts.named && !selected);
    case rule::named_not_script: return yes(facts.named && !script);
    case rule::send_slot:
      return yes(facts.named && proof::is_browser_available(FILE_LAUNCH_A + static_cast<int>(row.value)) > 0);
    case rule::launch_slot: return yes(proof::is_browser_available(FILE_LAUNCH_A + static_cast<int>(row.value)) > 0);
    case rule::modified: return yes(document != nullptr && document->edits_since_save != 0);
    case rule::expands_tabs: return yes(document != nullptr && (document->state & MD_MAP_KEEP_TABS));
    case rule::undo:
      return yes(document != nullptr && const_cast<mapped_data*>(document)->is_undo_available(nullptr, 0) > 0);
    case rule::redo:
      return yes(document != nullptr && const_cast<mapped_data*>(document)->is_redo_available(nullptr, 0) > 0);
    case rule::search_string: return yes(search_string != nullptr && search_string());
    case rule::pages: return yes(facts.class_type == PLAIN_TEXT || facts.class_type == HTML_TYPE);
    case rule::paste: return yes(facts.clipboard_text || (html && facts.clipboard_picture));
    case rule::html_type: return yes(html);
    case rule::daruzovu: return yes(facts.class_type == HTML_TYPE || facts.class_type == PLAIN_TEXT || facts.type == 0);
    case rule::validator:
      return yes(facts.type == EDGAR_HTML_TYPE || facts.text_types || html || facts.type == PHP_TYPE);
    case rule::signature: return yes(!selected && signature_template_exists());
    case rule::script_no_selection: return yes(script && !selected);
    case rule::script_idle_no_selection: return yes(script && !running && !selected);
    case rule::script_idle: return yes(script && !running);
    case rule::idle: return yes(!running);
    case rule::script_debugged: return yes(script && (view.script_state & 0x2));
    case rule::script: return yes(script);
    case rule::script_running: return yes(script && running);
    case rule::breakpoint: {
      if (!script || selected) return TV_UNAVAILABLE;
      uint16_t flags = 0;
      if (document != nullptr && view.caret_line < const_cast<mapped_data*>(document)->get_total_lines())
        const_cast<mapped_data*>(document)->get_line_user_flags(view.caret_line, &flags);
      return checked(flags & BREAKPOINT_FLAG);
    }
    case rule::debug_window: return script ? checked(tv_script_state().debug_window != nullptr) : TV_UNAVAILABLE;
    case rule::edit_flag: return checked(view.edit_flags & row.value);
    case rule::sidebar: return checked(view.sidebar_width > 0);
    case rule::spell_toggle:
      return (view.edit_flags & SPELL_RUNNING) ? checked(view.edit_flags & SPELL_SHOWN) : TV_UNAVAILABLE;
    case rule::code_view:
      return view.linked_page_view != nullptr && !view.link_search_failed ? TV_AVAILABLE_CHECKED : TV_UNAVAILABLE;
  }
  return TV_UNAVAILABLE;
}

}  // namespace

int32_t tv_availability::mask_for_type(uint32_t file_type) {
  return file_types::is_type_html(file_type) ? HTML_MASK : 0;
}

int tv_availability::answer(text_view& view, int id) {
  resolve_rows();
  const auto found = resolution.rows.find(id);
  if (found == resolution.rows.end()) return TV_UNAVAILABLE;
  if (facts.view != &view) take_facts(view);
  return evaluate(view, *found->second);
}

int tv_availability::resolved_count() {
  resolve_rows();
  return static_cast<int>(resolution.rows.size());
}

void tv_availability::set_search_string_query(search_string_query query) { search_string = query; }

int text_view::is_function_available_setup() {
  availability_mask = tv_availability::mask_for_type(document ? document->file_type : 0);
  resolve_rows();
  take_facts(*this);
  return 0;
}

int text_view::is_function_available(int id) { return tv_availability::answer(*this, id); }
