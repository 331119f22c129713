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
// clang-format off
enum class availability_rule {
  // Each name can be used as the first argument of TV_AVAILABLE in the table. A new rule needs an
  // enumerator here and a case in evaluate_availability.
  always, html, html_or_css, html_no_selection, html_or_text_types, text_types, html_and_paragraph_mask,
  paragraph_mask, html_linear_or_areas, not_css_nor_plain, selection, selection_only_in_html, html_linear,
  html_at_most_linear, linear, block, html_exactly_no_selection, edgar_html_no_selection, no_selection, named,
  named_no_selection, named_not_script, send_slot, launch_slot, modified, expands_tabs, undo, redo,
  search_string, pages, paste, html_type, daruzovu, validator, signature, script_no_selection,
  script_idle_no_selection, script_idle, idle, script_debugged, script, script_running, breakpoint,
  debug_window, edit_flag, sidebar, spell_toggle, code_view,
};
// clang-format on

struct availability_row_s {
  availability_rule kind;
  // Used by three rules: an offset from FILE_LAUNCH_A for send_slot and launch_slot, and the bits
  // to test for edit_flag.
  uint32_t value;
  // One or more function code names, separated by single blanks, that share the rule.
  const char* names;
};

// The included table is a list of TV_AVAILABLE entries, which the macro turns into initialisers.
// The rows are static, so the resolved map can hold pointers to them.
const availability_row_s AVAILABILITY_ROWS[] = {
#define TV_AVAILABLE(name, value, names) {availability_rule::name, value, names},
#include "FrameWork/TextEdit/menus/tv_availability.inc"
#undef TV_AVAILABLE
};

constexpr uint32_t HTML_TYPE = 6401, CSS_TYPE = 6405, PLAIN_TEXT = 6145, SCRIPT_TYPE = 26640;
constexpr uint32_t EDGAR_HTML_TYPE = 11041, PHP_TYPE = 26633;
// Every one of the low 28 bits is set, the paragraph bit 0x2 among them. Other documents get a
// mask of 0, which switches the paragraph rules off.
constexpr int32_t HTML_MASK = 0xFFFFFFF, PARAGRAPH_MASK_BIT = 0x2;
constexpr uint16_t BREAKPOINT_FLAG = 0x20;
constexpr uint32_t SPELL_RUNNING = 0x4000, SPELL_SHOWN = 0x400;

// The ids of the rows, remade when the definitions change.
struct resolution_s {
  const void* definitions = nullptr;
  // No real count is -1, so the first call always resolves, even when there is no menu object and
  // both pointers are null.
  int function_count = -1;
  std::unordered_map<int, const availability_row_s*> rows;
};
resolution_s availability_resolution;

tv_availability::search_string_query search_string_query_now = nullptr;

int availability_definition_count(const void* menu) {
  return menu ? static_cast<const menu_support*>(menu)->get_function_count() : 0;
}

// Turns the table's names into ids through the published menu object. This runs on every question,
// so it returns early while the object and its number of definitions are the same as last time;
// loading more definitions changes the count and remakes the map.
void resolve_availability_rows() {
  const dll_control_s* record = textview::app();
  const void* menu = record ? record->menu : nullptr;
  // The record keeps the menu as an untyped pointer, so it is checked to be a menu_support before
  // it is used as one. One that is not is treated as no menu.
  if (menu != nullptr && !menu_support::is_valid_class(static_cast<const menu_support*>(menu))) menu = nullptr;
  const int count = availability_definition_count(menu);
  if (availability_resolution.definitions == menu && availability_resolution.function_count == count) return;
  availability_resolution.definitions = menu;
  availability_resolution.function_count = count;
  // Cleared before the null test, so that without a menu object no id from an earlier one remains
  // and every function is unavailable.
  availability_resolution.rows.clear();
  if (menu == nullptr) return;
  auto* definitions = static_cast<menu_support*>(const_cast<void*>(menu));
  for (const availability_row_s& row : AVAILABILITY_ROWS) {
    for (const char* p = row.names; *p;) {
      // Walks the names one by one. For "A B" the first pass ends at the blank and moves on to B,
      // where no blank is found, so the second pass takes the rest and leaves the loop.
      const char* end = std::strchr(p, ' ');
      const std::string name = end ? std::string(p, end) : std::string(p);
      int id = 0;
      // Names without a definition are passed over. emplace keeps an existing entry, so when two
      // rows lead to the same id the earlier row decides.
      if (definitions->find_function(name.c_str(), &id, nullptr) >= 0 && id > 0)
        availability_resolution.rows.emplace(id, &row);
      if (!end) break;
      p = end + 1;
    }
  }
}

// The facts of one menu show: the document's classes and what is on the
// clipboard, read when the frame starts asking.
struct show_facts_s {
  // The view these facts were taken for; compared by address only and null before the first show.
  const text_view* view = nullptr;
  uint32_t type = 0, class_type = 0;
  bool html = false, css = false, text_types = false, named = false;
  bool clipboard_text = false, clipboard_picture = false;
};
show_facts_s show_facts;

// Folds all HTML types into one number and all CSS types into another, so that rules can compare
// with a single value. Any other type stands for itself.
uint32_t availability_class_of(uint32_t type) {
  if (file_types::is_type_html(type)) return HTML_TYPE;
  if (file_types::is_type_css(type)) return CSS_TYPE;
  return type;
}

void take_show_facts(const text_view& view) {
  // Starting from defaults matters for a view without a document: its type is 0 and it is not
  // named, whatever the last view had.
  show_facts = show_facts_s{};
  show_facts.view = &view;
  if (view.document != nullptr) {
    show_facts.type = view.document->file_type;
    const char* name = view.document->get_filename();
    // A document that has never had a file name may give null or an empty name; both count as not
    // named.
    show_facts.named = name != nullptr && name[0] != 0;
  }
  show_facts.html = file_types::is_type_html(show_facts.type) != 0;
  show_facts.css = file_types::is_type_css(show_facts.type) != 0;
  show_facts.class_type = availability_class_of(show_facts.type);
  const uint32_t c = show_facts.class_type;
  show_facts.text_types = c == 6145 || c == 6147 || c == 6148 || c == 6162;
  // Either text format will do. The picture format is read separately because only HTML documents
  // can paste one.
  show_facts.clipboard_text =
      win::IsClipboardFormatAvailable(win::CF_TEXT) || win::IsClipboardFormatAvailable(win::CF_UNICODETEXT);
  show_facts.clipboard_picture = win::IsClipboardFormatAvailable(win::CF_DIB) != 0;
}

// A "SignaturePages" template of CSV files, looked for once per process.
bool signature_template_exists() {
  // The static is set on the first call, so the files are searched only when a signature function
  // is first asked about without a selection. A template added afterwards is not noticed by this
  // process.
  static const bool found = [] {
    char path[1024] = {};
    return template_data::get_filename("SignaturePages", path, "*.csv", 0) >= 0 && path[0] != 0;
  }();
  return found;
}

int availability_yes(bool available) { return available ? TV_AVAILABLE_NOW : TV_UNAVAILABLE; }
// Off still means available, only without the check mark, unlike availability_yes, where false
// means unavailable.
int availability_checked(bool on) { return on ? TV_AVAILABLE_CHECKED : TV_AVAILABLE_NOW; }

// Mixes two kinds of state. Selection, caret, edit flags and the running script are read at the
// moment of the question, while document type, name and clipboard come from show_facts and are as
// old as the last time those were taken.
int evaluate_availability(text_view& view, const availability_row_s& row) {
  const mapped_data* document = view.document;
  const int mode = view.select_mode;
  const bool selected = mode != EDO_NOT_SELECTED;
  const bool linear = mode == EDO_LINEAR_SELECT, block = mode == EDO_BLOCK_SELECT;
  const bool html = show_facts.html, script = show_facts.class_type == SCRIPT_TYPE;
  // A script counts as running for as long as its run window is set; this is shared state, not
  // tied to the view asked about.
  const bool running = tv_script_state().script_run_window != nullptr;
  switch (row.kind) {
    case availability_rule::always:
      return TV_AVAILABLE_NOW;
    case availability_rule::html:
      return availability_yes(html);
    case availability_rule::html_or_css:
      return availability_yes(html || show_facts.css);
    case availability_rule::html_no_selection:
      return availability_yes(html && !selected);
    case availability_rule::html_or_text_types:
      return availability_yes(html || show_facts.text_types);
    case availability_rule::text_types:
      return availability_yes(show_facts.text_types);
    case availability_rule::html_and_paragraph_mask:
      return availability_yes(html && (view.availability_mask & PARAGRAPH_MASK_BIT));
    case availability_rule::paragraph_mask:
      return availability_yes(view.availability_mask & PARAGRAPH_MASK_BIT);
    case availability_rule::html_linear_or_areas:
      return availability_yes(html && (linear || mode == EDO_ARRAY_SELECT));
    case availability_rule::not_css_nor_plain:
      // Compares the class, so any type the HTML or CSS test does not claim and that is not plain
      // text passes, a script for example.
      return availability_yes(!show_facts.css && show_facts.class_type != PLAIN_TEXT);
    case availability_rule::selection:
      return availability_yes(selected);
    case availability_rule::selection_only_in_html:
      // Outside HTML a selection switches the function off; inside HTML it makes no difference.
      return availability_yes(!selected || html);
    case availability_rule::html_linear:
      return availability_yes(html && linear);
    case availability_rule::html_at_most_linear:
      // No selection or a linear one will do; block and array selections do not.
      return availability_yes(html && (!selected || linear));
    case availability_rule::linear:
      return availability_yes(linear);
    case availability_rule::block:
      return availability_yes(block);
    case availability_rule::html_exactly_no_selection:
      // Tests the exact type, not the class, so other types that count as HTML are refused here
      // though the html rules accept them.
      return availability_yes(show_facts.type == HTML_TYPE && !selected);
    case availability_rule::edgar_html_no_selection:
      return availability_yes(show_facts.type == EDGAR_HTML_TYPE && !selected);
    case availability_rule::no_selection:
      return availability_yes(!selected);
    case availability_rule::named:
      return availability_yes(show_facts.named);
    case availability_rule::named_no_selection:
      return availability_yes(show_facts.named && !selected);
    case availability_rule::named_not_script:
      return availability_yes(show_facts.named && !script);
    case availability_rule::send_slot:
      // The name is tested first, so the browser slots are not asked about for a document without
      // one. A row value of 2 asks about FILE_LAUNCH_A + 2.
      return availability_yes(show_facts.named &&
                              proof::is_browser_available(FILE_LAUNCH_A + static_cast<int>(row.value)) > 0);
    case availability_rule::launch_slot:
      return availability_yes(proof::is_browser_available(FILE_LAUNCH_A + static_cast<int>(row.value)) > 0);
    case availability_rule::modified:
      return availability_yes(document != nullptr && document->edits_since_save != 0);
    case availability_rule::expands_tabs:
      return availability_yes(document != nullptr && (document->state & MD_MAP_KEEP_TABS));
    case availability_rule::undo:
      // The query is not a const method, so the cast is needed to ask it through the const
      // pointer. Zero or a negative result counts as nothing to undo.
      return availability_yes(document != nullptr &&
                              const_cast<mapped_data*>(document)->is_undo_available(nullptr, 0) > 0);
    case availability_rule::redo:
      return availability_yes(document != nullptr &&
                              const_cast<mapped_data*>(document)->is_redo_available(nullptr, 0) > 0);
    case availability_rule::search_string:
      // Without a registered query the function is unavailable.
      return availability_yes(search_string_query_now != nullptr && search_string_query_now());
    case availability_rule::pages:
      return availability_yes(show_facts.class_type == PLAIN_TEXT || show_facts.class_type == HTML_TYPE);
    case availability_rule::paste:
      return availability_yes(show_facts.clipboard_text || (html && show_facts.clipboard_picture));
    case availability_rule::html_type:
      return availability_yes(html);
    case availability_rule::daruzovu:
      // Type 0 is also what a view without a document has, so it passes here.
      return availability_yes(show_facts.class_type == HTML_TYPE || show_facts.class_type == PLAIN_TEXT ||
                              show_facts.type == 0);
    case availability_rule::validator:
      return availability_yes(show_facts.type == EDGAR_HTML_TYPE || show_facts.text_types || html ||
                              show_facts.type == PHP_TYPE);
    case availability_rule::signature:
      return availability_yes(!selected && signature_template_exists());
    case availability_rule::script_no_selection:
      return availability_yes(script && !selected);
    case availability_rule::script_idle_no_selection:
      return availability_yes(script && !running && !selected);
    case availability_rule::script_idle:
      return availability_yes(script && !running);
    case availability_rule::idle:
      return availability_yes(!running);
    case availability_rule::script_debugged:
      return availability_yes(script && (view.script_state & 0x2));
    case availability_rule::script:
      return availability_yes(script);
    case availability_rule::script_running:
      return availability_yes(script && running);
    case availability_rule::breakpoint: {
      if (!script || selected) return TV_UNAVAILABLE;
      uint16_t flags = 0;
      // The caret can lie at or beyond the last line, as in an empty document. The flags then stay
      // 0 and the function is available without a check mark.
      if (document != nullptr && view.caret_line < const_cast<mapped_data*>(document)->get_total_lines())
        const_cast<mapped_data*>(document)->get_line_user_flags(view.caret_line, &flags);
      return availability_checked(flags & BREAKPOINT_FLAG);
    }
    case availability_rule::debug_window:
      return script ? availability_checked(tv_script_state().debug_window != nullptr) : TV_UNAVAILABLE;
    case availability_rule::edit_flag:
      return availability_checked(view.edit_flags & row.value);
    case availability_rule::sidebar:
      return availability_checked(view.sidebar_width > 0);
    case availability_rule::spell_toggle:
      // Two separate bits: the first decides whether the function is offered at all, the second
      // only whether it carries the check mark.
      return (view.edit_flags & SPELL_RUNNING) ? availability_checked(view.edit_flags & SPELL_SHOWN) : TV_UNAVAILABLE;
    case availability_rule::code_view:
      // Never available without a check mark: either a page view is linked and the function shows
      // as checked, or it is unavailable.
      return view.linked_page_view != nullptr && !view.link_search_failed ? TV_AVAILABLE_CHECKED : TV_UNAVAILABLE;
  }
  // Every case above returns; this answers for a kind outside the enumeration.
  return TV_UNAVAILABLE;
}

}  // namespace

int32_t tv_availability::mask_for_type(uint32_t file_type) {
  return file_types::is_type_html(file_type) ? HTML_MASK : 0;
}

// Finds the row for the id, then applies its rule. An id without a row is unavailable, and the
// facts are not read for it.
int tv_availability::answer(text_view& view, int id) {
  resolve_availability_rows();
  const auto found = availability_resolution.rows.find(id);
  if (found == availability_resolution.rows.end()) return TV_UNAVAILABLE;
  // Facts are taken here only when another view was asked about last. For the same view they are
  // kept, so a changed clipboard or document type shows after is_function_available_setup has run
  // again.
  if (show_facts.view != &view) take_show_facts(view);
  return evaluate_availability(view, *found->second);
}

// Counts distinct ids, not table rows or names: undefined names are absent and an id reached twice
// counts once.
int tv_availability::resolved_count() {
  resolve_availability_rows();
  return static_cast<int>(availability_resolution.rows.size());
}

// The query is one for the whole process, not per view; null takes it away again.
void tv_availability::set_search_string_query(search_string_query query) { search_string_query_now = query; }

// To be called when a menu show begins, before the single functions are asked about. It sets the
// mask for the current document and, unlike answer, takes the facts afresh even for the same view.
int text_view::is_function_available_setup() {
  availability_mask = tv_availability::mask_for_type(document ? document->file_type : 0);
  resolve_availability_rows();
  take_show_facts(*this);
  return 0;
}

int text_view::is_function_available(int id) { return tv_availability::answer(*this, id); }
