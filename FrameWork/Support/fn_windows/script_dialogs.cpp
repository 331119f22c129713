// Script dialogs: the group 8 dispatcher, the control guard and image pool
// every control function shares, the linking of event functions by prefix,
// and DialogBox and DialogWindow, which show a script's dialog resources.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/fn_windows/script_dialogs.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/variable_pool.h"
#include "FrameWork/Support/strings/xstring_ascii.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

constexpr int PAGES_EXCEEDED = static_cast<int>(0x80001054u);
constexpr int RESOURCE_NOT_FOUND = static_cast<int>(0x84001394u);
constexpr int RESOURCE_NOT_DIALOG = static_cast<int>(0x84001396u);
constexpr int DIALOG_NOT_MADE = static_cast<int>(0x8400139Cu);
constexpr int EVENT_FAILED = static_cast<int>(0x840010ADu);
constexpr int FUNCTION_NAME_SIZE = 256;

// The blanks cut from the end of a page name of a page array.
void trim_trailing_blanks(char* text) {
  size_t length = std::strlen(text);
  while (length > 0 && std::strchr(" \t\n\f\r\b", text[length - 1]) != nullptr) text[--length] = 0;
}

void close_modeless(sl_modeless_dialogs_s* state) {
  if (state == nullptr) return;
  for (dialog* d : state->dialogs) {
    if (d == nullptr || d->pages[0] == nullptr) continue;
    if (d->pages[0]->hw_page && IsWindow(d->pages[0]->hw_page)) DestroyWindow(d->pages[0]->hw_page);
  }
  for (dialog*& d : state->dialogs) {
    delete d;
    d = nullptr;
  }
  delete state;
}

}  // namespace

// ---- Dispatch ----

int script::dialog_group_dispatch(uint32_t code, sp_call_s* call) {
  sl_dialog_handler handler = nullptr;
  if (!sl_dialogs::find(code, &handler) || handler == nullptr || call == nullptr) {
    mb::internal("script::dialog_group_dispatch", 1, -1);
    return ERROR_CONDITION;
  }
  return (this->*handler)(call);
}

script::builtin_handler script::dialog_group_handler(uint32_t code) {
  sl_dialog_handler handler = nullptr;
  return sl_dialogs::find(code, &handler) ? handler : nullptr;
}

// ---- The control guard and the page's image pool ----

int script::check_dialog_control(int id, const char* class_name) {
  if (current_dialog_window == nullptr) {
    set_last_error(ERROR_CONTEXT);
    return ERROR_CONTEXT;
  }
  HWND control = GetDlgItem(current_dialog_window, id);
  if (id == 0) {
    set_last_error(sl_dialogs::RANGE_ID_ZERO);
    return sl_dialogs::RANGE_ID_ZERO;
  }
  if (class_name == nullptr) return 0;
  char name[256] = "";
  if (control != nullptr) GetClassNameA(control, name, sizeof name);
  if (xString::detail::equal_no_case(name, class_name) && std::strlen(name) == std::strlen(class_name)) return 0;
  int code = ERROR_CONTEXT | (id & 0xFFFF);
  set_last_error(code);
  return code;
}

int script::dialog_is_resource_pool_full() {
  if (current_page == nullptr) return 1;
  for (sl_resource_object* slot : current_page->resources)
    if (slot == nullptr) return 0;
  return 1;
}

int script::dialog_add_resource_object(sl_resource_object* object) {
  if (current_page == nullptr) return ERROR_CONTEXT;
  for (sl_resource_object*& slot : current_page->resources) {
    if (slot != nullptr) continue;
    slot = object;
    return 0;
  }
  return ERROR_OVERFLOW;
}

// ---- Event links ----

int script::dialog_box_set_fx(const char* prefix, const char* event, int32_t* link) {
  char name[FUNCTION_NAME_SIZE];
  std::snprintf(name, sizeof name, "%s%s", prefix, event);
  int index = globals->find(name);
  if (index < 0) return 0;
  vp_entry_s* record = globals->get_record(index);
  if ((record->class_word & VP_CLASS_MASK) != VP_CLASS_FUNCTION) return 0;
  if (record->value.function.first_statement < 0) return 0;  // a prototype only
  *link = record->value.function.first_statement;
  return 0;
}

int script::dialog_box_set_function_links(const char* prefix, sl_dialog_s* record) {
  for (int event = 0; event < SL_DIALOG_EVENT_COUNT; ++event)
    dialog_box_set_fx(prefix, sl_dialogs::event_names[event], &record->links[event]);
  return 0;
}

// ---- DialogBox and DialogWindow ----

// A resource name: a string of at most 63 characters, or an int as its
// decimal text.
int script::dialog_resource_name(sp_call_s* call, int* n, char* name) {
  name[0] = 0;
  if (get_parameter_base_type(call, *n) == static_cast<uint32_t>(VP_BASE_INTEGER)) {
    int value = 0;
    int result = get_parameter(call, n, &value);
    if (result < 0) return result;
    std::snprintf(name, sl_dialogs::NAME_SIZE, "%d", value);
    return 0;
  }
  if (get_parameter_base_type(call, *n) == static_cast<uint32_t>(VP_BASE_DATE)) {
    int value = 0;
    return get_parameter(call, n, &value);
  }
  return get_parameter(call, n, name, sl_dialogs::NAME_SIZE);
}

// The page names of parameter 1: one name, or the elements of a string
// array up to the first blank one.
int script::dialog_box_pages(sp_call_s* call, int* n, std::vector<std::string>* names) {
  if (is_base_type_astring_array(call, 0, *n)) {
    int count = get_array_elements(call, *n, 0);
    if (count < 0) return count;
    for (int i = 0; i < count; ++i) {
      char name[sl_dialogs::NAME_SIZE] = "";
      int result = get_array_parameter(call, *n, name, sizeof name, i, -1, -1);
      if (result < 0) return result;
      trim_trailing_blanks(name);
      if (name[0] == 0) break;
      if (names->size() == sl_dialogs::MAX_PAGES) {
        set_extended_error_data("[Exceeds Allowed Pages]");
        return PAGES_EXCEEDED;
      }
      names->push_back(name);
    }
    ++*n;
    return 0;
  }
  char name[sl_dialogs::NAME_SIZE];
  int result = dialog_resource_name(call, n, name);
  if (result < 0) return result;
  names->push_back(name);
  return 0;
}

int script::dialog_box_prefixes(sp_call_s* call, int* n, int pages, std::vector<std::string>* prefixes) {
  prefixes->assign(static_cast<size_t>(pages), std::string());
  if (is_last_parameter(call, *n)) return 0;
  if (is_base_type_astring_array(call, 0, *n)) {
    int count = get_array_elements(call, *n, 0);
    if (count < 0) return count;
    if (count > pages) {
      set_extended_error_data("[Too many prefix items]");
      return PAGES_EXCEEDED;
    }
    for (int i = 0; i < count; ++i) {
      char prefix[sl_dialogs::PREFIX_SIZE] = "";
      int result = get_array_parameter(call, *n, prefix, sizeof prefix, i, -1, -1);
      if (result < 0) return result;
      (*prefixes)[static_cast<size_t>(i)] = prefix;
    }
    ++*n;
    return 0;
  }
  if (pages > 1) {
    set_parameter_error(*n, "type must match resource name");
    return SP_ERROR_TYPE;
  }
  char prefix[sl_dialogs::PREFIX_SIZE];
  int result = get_parameter(call, n, prefix, sizeof prefix);
  if (result < 0) return result;
  (*prefixes)[0] = prefix;
  return 0;
}

// The in-memory template of a dialog resource, or the script error that
// says why there is none.
int script::dialog_find_template(const char* name, const void** data) {
  sl_resource_s resource{};
  if (find_resource(name, &resource) < 0) {
    set_extended_error_data("['%s']", name);
    return RESOURCE_NOT_FOUND;
  }
  if (resource.type != SL_RESOURCE_DIALOG) {
    set_extended_error_data("['%s' - expected dialog]", name);
    return RESOURCE_NOT_DIALOG;
  }
  *data = static_cast<const uint8_t*>(preprocess.resource_data.get_pointer()) + resource.offset;
  return 0;
}

int script::dialog_box(sp_call_s* call) {
  // 1 to 4: pages, prefixes, caption.
  int n = 0;
  std::vector<std::string> names;
  int result = dialog_box_pages(call, &n, &names);
  if (result < 0) return result;
  std::vector<std::string> prefixes;
  result = dialog_box_prefixes(call, &n, static_cast<int>(names.size()), &prefixes);
  if (result < 0) return result;
  char caption[256] = "";
  if (!is_last_parameter(call, n)) {
    result = get_parameter(call, &n, caption, sizeof caption);
    if (result < 0) return result;
  }
  result = check_last_parameter(call, n);
  if (result < 0) return result;
  // 5, 6.
  if (dialog_depth >= sl_dialogs::MAX_NESTING) {
    set_last_error(ERROR_OVERFLOW);
    return set_return_code_value(call, ERROR_OVERFLOW);
  }
  if (thread_handle != nullptr) {
    set_last_error(ERROR_CONTEXT);
    return set_return_code_value(call, ERROR_CONTEXT);
  }
  // 7. The pages; the dialog deletes them with itself on every way out.
  auto box = std::make_unique<dialog>();
  std::vector<sl_dialog_s> links(names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    const void* data = nullptr;
    result = dialog_find_template(names[i].c_str(), &data);
    if (result < 0) return result;
    links[i] = sl_dialog_s{};
    links[i].owner = this;
    links[i].call_depth = static_cast<uint32_t>(call->result.call_depth);
    dialog_box_set_function_links(prefixes[i].c_str(), &links[i]);
    auto* page = new sl_basic_page(&links[i], prefixes[i].c_str());
    page->template_ = static_cast<const DLGTEMPLATE*>(data);
    std::snprintf(page->template_name, sizeof page->template_name, "%s", names[i].c_str());
    box->pages[i] = page;
    box->page_count = static_cast<int>(i) + 1;
  }
  box->mode = names.size() > 1 ? dialog::PROPERTY_SHEET : dialog::MODAL;
  std::snprintf(box->caption, sizeof box->caption, "%s", caption);
  // 8.
  box->flags |= dialog::DF_QUIET;
  HWND outer_window = current_dialog_window;
  ++dialog_depth;
  int outcome = box->open();
  --dialog_depth;
  current_dialog_window = outer_window;
  // 9, 10.
  if (outcome == static_cast<int>(0x84000000u)) return DIALOG_NOT_MADE;
  for (int i = 0; i < box->page_count; ++i) {
    auto* page = static_cast<sl_basic_page*>(box->pages[i]);
    if (page->script_failed) return EVENT_FAILED;
    if (page->return_value != 0) outcome = page->return_value;
  }
  // 11.
  if (outcome < 0) set_last_error(outcome);
  return set_return_code_value(call, outcome);
}

int script::dialog_window(sp_call_s* call) {
  int n = 0;
  char name[sl_dialogs::NAME_SIZE];
  int result = dialog_resource_name(call, &n, name);
  if (result < 0) return result;
  char prefix[sl_dialogs::PREFIX_SIZE] = "";
  if (!is_last_parameter(call, n)) {
    result = get_parameter(call, &n, prefix, sizeof prefix);
    if (result < 0) return result;
  }
  result = check_last_parameter(call, n);
  if (result < 0) return result;
  const void* data = nullptr;
  result = dialog_find_template(name, &data);
  if (result < 0) return result;
  // Widgets live on the window layer's one thread: a background script
  // gets no window, as DialogBox refuses it.
  if (thread_handle != nullptr) {
    set_last_error(ERROR_CONTEXT);
    return set_return_value(call, static_cast<void*>(nullptr));
  }
  if (!modeless_dialogs) modeless_dialogs = {new sl_modeless_dialogs_s, close_modeless};
  int slot = 0;
  while (slot < sl_dialogs::MAX_MODELESS && modeless_dialogs->dialogs[slot] != nullptr) ++slot;
  if (slot == sl_dialogs::MAX_MODELESS) {
    set_last_error(ERROR_OVERFLOW);
    return set_return_value(call, static_cast<void*>(nullptr));
  }
  sl_dialog_s* links = &modeless_dialogs->links[slot];
  *links = sl_dialog_s{};
  links->owner = this;
  links->call_depth = static_cast<uint32_t>(call->result.call_depth);
  if (prefix[0]) dialog_box_set_function_links(prefix, links);
  auto* box = new dialog();
  // The page is made from its template alone, not by resource name.
  auto* page = new sl_basic_page(links, prefix);
  page->template_ = static_cast<const DLGTEMPLATE*>(data);
  box->pages[0] = page;
  box->page_count = 1;
  box->mode = dialog::MODELESS;
  modeless_dialogs->dialogs[slot] = box;
  box->open();
  if (page->hw_page == nullptr || !IsWindow(page->hw_page)) {
    delete box;
    modeless_dialogs->dialogs[slot] = nullptr;
    set_last_error(ERROR_OVERFLOW);
    return set_return_value(call, static_cast<void*>(nullptr));
  }
  return set_return_value(call, static_cast<void*>(page->hw_page));
}
