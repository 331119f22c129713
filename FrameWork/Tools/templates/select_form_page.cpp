// The template dialog's page.
#include "FrameWork/Tools/templates/select_form_page.h"

#include <cstdio>
#include <string>

#include "FrameWork/Support/core/mb.h"
#include "Platform/win/controls.h"

namespace {

namespace select_form_control {
// The dialog's tests address the controls by these same numbers.
constexpr int LIST = 201, TITLE = 202, DESCRIPTION = 203;
}  // namespace select_form_control

// Line breaks of a description as an edit control shows them.
std::string select_form_crlf(const char* text) {
  std::string out;
  for (const char* c = text; *c; ++c) {
    // A carriage return goes in only where none stands already: "a\nb" becomes "a\r\nb", while
    // "a\r\nb" stays as it is.
    if (*c == '\n' && (out.empty() || out.back() != '\r')) out += '\r';
    out += *c;
  }
  return out;
}

}  // namespace

select_form_page::select_form_page(const char* name, const std::vector<file_template_s>* list)
    : list_name(name ? name : ""), records(list) {
  std::snprintf(template_name, sizeof template_name, "%s", "SelectForm01Dlg");
  module = file_template::instance();
  const size_t cut = list_name.find_last_of("/\\");
  if (cut != std::string::npos) folder = list_name.substr(0, cut + 1);
}

select_form_page::~select_form_page() = default;

int select_form_page::load() {
  using namespace select_form_control;
  cb_reset(LIST);
  cb_add_string(LIST, "(select a template)");
  entries.clear();
  std::string path;
  // A null record list leaves the prompt as the sole entry.
  for (size_t i = 0; records != nullptr && i < records->size(); ++i) {
    if (static_cast<int>(entries.size()) >= MAX_ENTRIES) break;
    const file_template_s& t = (*records)[i];
    // Skipped records make list positions and record indexes differ. With three records and the
    // second one's file absent, entries is {0, 2}, so list entry 2 means record 2.
    if (file_template::resolve_file(list_name.c_str(), t.file, &path) != 0) continue;
    entries.push_back(static_cast<int>(i));
    cb_add_string(LIST, t.name);
  }
  cb_select_lb_item(LIST, 0);
  show_entry(0);
  return 1;
}

void select_form_page::show_entry(int entry) {
  using namespace select_form_control;
  // Entry 0 is the prompt and a negative entry means no selection; both blank the two text fields.
  const bool known = entry > 0 && entry <= static_cast<int>(entries.size());
  const file_template_s* t = known ? &(*records)[static_cast<size_t>(entries[static_cast<size_t>(entry - 1)])] : nullptr;
  tc_set(TITLE, t ? t->title : "");
  tc_set(DESCRIPTION, t ? select_form_crlf(t->description).c_str() : "");
}

int select_form_page::action() {
  using namespace select_form_control;
  if (c_id == LIST && c_ac == win::CBN_SELCHANGE) show_entry(cb_get_lb_current_selection(LIST));
  return 0;
}

int select_form_page::validate() {
  using namespace select_form_control;
  const int entry = cb_get_lb_current_selection(LIST);
  if (entry <= 0 || entry > static_cast<int>(entries.size())) {
    mb::ok(file_template::instance(), file_template_messages::SELECT_TEMPLATE);
    // The high bit makes the result negative and the low part names the control at fault:
    // 0x80000000 | 201 is 0x800000C9.
    return static_cast<int>(0x80000000u | static_cast<uint32_t>(LIST));
  }
  // The index into the caller's records is kept, not the list position.
  chosen = entries[static_cast<size_t>(entry - 1)];
  return 0;
}
