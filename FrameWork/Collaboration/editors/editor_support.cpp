// The editors' shared steps: the module with its templates, one page as a
// modal dialog, the task settings file and the storing of control texts.
#include "FrameWork/Collaboration/editors/editor_support.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "FrameWork/Collaboration/core/collab_strings.h"
#include "FrameWork/Collaboration/core/collaboration.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_copy.h"
#include "FrameWork/Support/ui/dialog.h"

// The templates, compiled from collab_dialogs.rc.
int register_collab_dialog_templates(HINSTANCE module);

namespace collab_editors {

namespace {

constexpr char SETTINGS_SECTION[] = "Task Defaults";

bool same_no_case(const char* a, const char* b) {
  auto fold = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
  for (; *a != 0 && *b != 0; ++a, ++b)
    if (fold(*a) != fold(*b)) return false;
  return *a == *b;
}

}  // namespace

HINSTANCE module() {
  static const bool registered = [] {
    collab_strings::register_tables();
    return register_collab_dialog_templates(collab_strings::module()) == 0;
  }();
  (void)registered;
  return collab_strings::module();
}

int run_page(dialog_page* page, const char* template_name, const char* title) {
  dialog d;
  std::snprintf(page->template_name, sizeof page->template_name, "%s", template_name);
  page->module = module();
  d.hinstance = module();
  d.pages[0] = page;
  if (title != nullptr && title[0] != 0) std::snprintf(d.caption, sizeof d.caption, "%s", title);
  return d.open();
}

task_settings::task_settings(HWND page) {
  char name[4096] = {};
  collaboration::get_settings_file(name);
  present_ = name[0] != 0 && file_.set_filename(name, nullptr) >= 0;
  file_.set_section(SETTINGS_SECTION);
  file_.set_dialog_page_handle(page);
}

int task_settings::load_list(int control_id, const char* key) {
  if (!present_) return ERROR_EOD;
  return file_.cb_load_list(control_id, key);
}

std::string from_escape(const char* text) {
  if (text == nullptr) return {};
  std::vector<char> out(std::strlen(text) + 1);
  if (xString::copy_from_escape_characters(text, out.data()) != 0) return text;
  return out.data();
}

int put_text(record_forms::area_pool& pool, const char* text, int failure, int32_t* offset) {
  const int at = pool.put(text);
  if (at < 0) {
    mb::ok(module(), collab_strings::MSG_TOO_LONG, CM_TEXT_AREA_SIZE);
    return failure;
  }
  *offset = at;
  return 0;
}

int store_control(dialog_page* page, record_forms::area_pool& pool, int id, const char* label, int32_t* offset) {
  std::vector<char> text(CONTROL_TEXT_SIZE + 1);
  page->tc_get(id, text.data(), CONTROL_TEXT_SIZE);
  if (text[0] == 0 && same_no_case(label, "Subject")) {
    mb::ok(module(), collab_strings::MSG_FIELD_REQUIRED, label);
    return FAILED_CONTROL | id;
  }
  std::vector<char> escaped(2 * CONTROL_TEXT_SIZE + 1);
  xString::copy_to_escape_characters(text.data(), escaped.data());
  return put_text(pool, escaped.data(), FAILED_CONTROL | id, offset);
}

}  // namespace collab_editors
