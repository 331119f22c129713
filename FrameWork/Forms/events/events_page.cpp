// The event attributes page: the scripts of the 18 event attributes kept in
// a string pool, one slot per event, shown one at a time under a list of
// the events with a summary of those that have a script.
#include "FrameWork/Forms/events/events_page.h"

#include <cstring>
#include <mutex>
#include <string>

#include "FrameWork/Forms/core/forms.h"
#include "FrameWork/SGML/html/html_element.h"
#include "FrameWork/Support/core/string_table.h"

// The page templates, compiled from events.rc.
int register_events_templates(HINSTANCE module);

namespace {

// The element's event fields in slot order (strings 2200 onward).
char* html_element::*const event_fields[events_page::EVENT_COUNT] = {
    &html_element::attr_onblur,      &html_element::attr_onchange,    &html_element::attr_onclick,
    &html_element::attr_ondblclick,  &html_element::attr_onfocus,     &html_element::attr_onkeydown,
    &html_element::attr_onkeypress,  &html_element::attr_onkeyup,     &html_element::attr_onload,
    &html_element::attr_onmousedown, &html_element::attr_onmousemove, &html_element::attr_onmouseout,
    &html_element::attr_onmouseover, &html_element::attr_onmouseup,   &html_element::attr_onreset,
    &html_element::attr_onselect,    &html_element::attr_onsubmit,    &html_element::attr_onunload};

// Stands in the pool for a value that must stay as the tag has it. It is compared by text, because
// the pool holds strings and not the element's marker pointers.
constexpr char MIXED[] = "(mixed)";
constexpr uint32_t SUMMARY_GREY = 0x404040;

bool is_mixed(const char* text) { return text && std::strcmp(text, MIXED) == 0; }
// Null, the empty text and "(default)" count as no script. "(mixed)" does count, so it takes a
// slot and its event appears in the summary.
bool holds_data(const char* text) { return text && text[0] && std::strcmp(text, "(default)") != 0; }

void release_events_page(dialog_page* page) { delete static_cast<events_page*>(page); }

// The templates are registered once per process, when the first page is constructed; later calls
// just return the module.
HINSTANCE page_module() {
  static std::once_flag registered;
  HINSTANCE module = forms::instance();
  std::call_once(registered, [module] { register_events_templates(module); });
  return module;
}

}  // namespace

events_page::events_page() {
  release = release_events_page;
  module = page_module();
  std::strcpy(template_name, "Events01LDlg");
  for (int32_t& slot : slots) slot = -1;
  reset_pool();
}

events_page::~events_page() = default;

// Offsets held in the slots mean nothing after this, so whoever resets the pool must also set the
// slots to -1, as the constructor and element_data_to_page do.
void events_page::reset_pool() {
  pool.reset();
  // The first string takes offset 0, so a script's index is always 1 or more.
  pool.put_string("--", 2);
}

// The template name replaces the constructor's default here, before the page is handed out. With a
// null element the page starts without scripts. The caller owns the result and gives it back to
// delete_page.
void* events_page::create_page(html_element* element, int small) {
  auto* page = new events_page;
  std::strcpy(page->template_name, small ? "Events01SDlg" : "Events01LDlg");
  if (element) page->element_data_to_page(element);
  return page;
}

int events_page::delete_page(void* page) {
  if (page) delete static_cast<events_page*>(static_cast<dialog_page*>(page));
  return 0;
}

const char* events_page::script(int slot) {
  if (slot < 0 || slot >= SLOT_COUNT || slots[slot] < 1) return nullptr;
  return pool.get_string_pointer(slots[slot]);
}

// ---- The element's values ----

int events_page::prop_to_pool(const char* text, int slot) {
  if (slot < 0 || slot >= SLOT_COUNT) return 0;
  // Cleared before anything else, so an empty text, or a string the pool did not take, leaves the
  // event without a script instead of with its old one.
  slots[slot] = -1;
  if (!holds_data(text)) return 0;
  int offset = -1;
  if (pool.put_string(text, -1, &offset) >= 0 && offset >= 1) slots[slot] = offset;
  return 0;
}

int events_page::element_data_to_page(html_element* element) {
  reset_pool();
  for (int32_t& slot : slots) slot = -1;
  if (!element) return 0;
  for (int i = 0; i < EVENT_COUNT; ++i) {
    const char* value = element->*event_fields[i];
    // A value the element could not read (a script over two lines, say)
    // is kept in the tag as it is written, as a "(mixed)" one is.
    if (value == element->mixed_marker || value == element->error_marker ||
        (value && std::strcmp(value, "(error)") == 0))
      value = MIXED;
    prop_to_pool(value, i);
  }
  return 0;
}

// The reverse of prop_to_pool, with three outcomes: an empty slot gives the default marker,
// "(mixed)" gives the mixed marker, and other text goes through set_string, whose result is
// returned. The slot is not range-checked here, so it must be a valid index.
int events_page::pool_to_prop(html_element* element, int slot, char** field) {
  const char* text = slots[slot] >= 1 ? pool.get_string_pointer(slots[slot]) : nullptr;
  if (!text || !holds_data(text)) {
    *field = element->default_marker;
    return 0;
  }
  if (is_mixed(text)) {
    *field = element->mixed_marker;
    return 0;
  }
  return element->set_string(text, field, 0);
}

// Reads the slots and not the edit control, so validate has to run first for the script on screen
// to be included. It stops at the first failure, with the fields before it already written.
int events_page::page_to_element_data(html_element* element) {
  if (!element) return 0;
  for (int i = 0; i < EVENT_COUNT; ++i)
    if (const int rc = pool_to_prop(element, i, &(element->*event_fields[i])); rc < 0) return rc;
  return 0;
}

// ---- The page ----

int events_page::set_event_list() {
  std::string summary;
  for (int slot = 0; slot < SLOT_COUNT; ++slot) {
    if (slots[slot] < 1) continue;
    // Slot n belongs to string FIRST_EVENT_STRING + n, so the strings must keep the order of
    // event_fields.
    const char* entry = support::load_module_string(module, FIRST_EVENT_STRING + slot);
    if (!entry) continue;
    char text[256];
    std::strncpy(text, entry, sizeof text - 1);
    // strncpy writes no terminator when the entry has 255 characters or more.
    text[sizeof text - 1] = 0;
    // Only the first word of the entry goes into the summary, cut in the local copy so that the
    // loaded string stays whole. An entry without a blank is left out.
    char* blank = std::strchr(text, ' ');
    if (!blank) continue;
    *blank = 0;
    if (!summary.empty()) summary += "   ";
    summary += text;
  }
  if (hw_page) tc_set(SUMMARY, summary.c_str());
  return 0;
}

int events_page::set_event(int slot) {
  const char* text = script(slot);
  if (hw_page) tc_set(SCRIPT, text ? text : "");
  return 0;
}

// Files the text on screen under the given slot. Without a window it returns early, so scripts
// loaded from the element are not wiped. A "(mixed)" left untouched comes back as the same text
// and keeps its meaning.
int events_page::get_event(int slot) {
  if (slot < 0 || slot >= SLOT_COUNT || !hw_page) return 0;
  char text[SCRIPT_SIZE] = "";
  tc_get(SCRIPT, text, sizeof text);
  size_t length = std::strlen(text);
  // Trailing blanks and line ends are dropped: "go()\r\n" is stored as "go()", and a text of
  // blanks alone shrinks to nothing, which empties the slot.
  while (length > 0 && (text[length - 1] == ' ' || text[length - 1] == '\t' || text[length - 1] == '\r' ||
                        text[length - 1] == '\n'))
    text[--length] = 0;
  prop_to_pool(text, slot);
  return 0;
}

int events_page::load() {
  cb_load_list(module, EVENT_LIST, FIRST_EVENT_STRING);
  current = 0;
  for (int slot = 0; slot < SLOT_COUNT; ++slot)
    if (slots[slot] >= 1) {
      // Opens on the first event that has a script: with slots 2 and 5 filled, current becomes 2.
      // With none filled it stays 0.
      current = slot;
      break;
    }
  cb_select_lb_item(EVENT_LIST, current);
  ctrl_small_narrow_font(SUMMARY);
  ctrl_set_text_color(SUMMARY, SUMMARY_GREY, NO_COLOUR);
  set_event_list();
  set_event(current);
  ctrl_mono_font(SCRIPT);
  return 1;
}

int events_page::action() {
  // A new choice in the event list (CBN_SELCHANGE).
  if (c_id != EVENT_LIST || c_ac != 1) return 0;
  // Must come before current changes, or the edited text would be stored under the newly chosen
  // event.
  get_event(current);
  const int chosen = cb_get_lb_current_selection(EVENT_LIST);
  if (chosen >= 0 && chosen < SLOT_COUNT) current = chosen;
  set_event(current);
  // Rebuilt on each change of event, since the text just stored may have added a script or removed
  // one.
  set_event_list();
  return 0;
}

// The script on screen is otherwise stored only when another event is chosen, so the last edit is
// taken in here.
int events_page::validate() {
  get_event(current);
  return 0;
}

// ---- The tool object ----

events::events() = default;
events::~events() = default;
