// The project module's three option pages (see project_pages.h): the
// defaults file read into the pages and written back to the user's copy,
// the job-numbering choices with the shared number file, and the
// first-run page's four kinds of filer.
#include "FrameWork/Project/module/project_pages.h"

#include <cstdio>
#include <cstring>
#include <fstream>

#include "FrameWork/Dialog/controls/browse.h"
#include "FrameWork/Project/tools/project_tools.h"
#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/files/file_path.h"
#include "Platform/win/controls.h"
#include "Platform/win/window.h"

namespace {

// Counts the ending zero: a control's text or a stored value keeps at most 1023 characters.
constexpr int PAGES_VALUE_SIZE = 1024;
constexpr const char* PAGES_FROM_TEMPLATES = "Loaded from Program Templates";
// The edit control's EN_CHANGE notification, compared with c_ac in pvt_options_page::action.
constexpr int PAGES_EDIT_CHANGE = 768;

// A key of the defaults file and the control that shows it.
struct pages_field_s {
  const char* section;
  const char* key;
  int control;
};

// "Project Defaults": read and written in this order.
const pages_field_s pages_default_fields[] = {
    {"Properties", "Company", 101},     {"Properties", "Name", 102},          {"Properties", "Description", 103},
    {"Properties", "Matter", 105},      {"Properties", "Client", 106},        {"Properties", "Agent", 107},
    {"Properties", "Revision", 108},    {"Properties", "Comments", 109},      {"EDGAR Form", "CIK", 110},
    {"EDGAR Form", "CCC", 111},         {"EDGAR Form", "Contact Name", 112},  {"EDGAR Form", "Contact Phone", 113},
    {"EDGAR Form", "Contact Email", 114},
};

// The first-run page: read in this order; written with "Agent" from the
// company after "Company".
const pages_field_s pages_first_run_fields[] = {
    {"Properties", "Company", 101},       {"Properties", "Client", 106},         {"EDGAR Form", "CIK", 110},
    {"EDGAR Form", "CCC", 111},           {"EDGAR Form", "Contact Name", 112},   {"EDGAR Form", "Contact Phone", 113},
    {"EDGAR Form", "Contact Email", 114},
};
const pages_field_s pages_first_run_writes[] = {
    {"Properties", "Company", 101},       {"Properties", "Agent", 101},          {"Properties", "Client", 106},
    {"EDGAR Form", "CIK", 110},           {"EDGAR Form", "CCC", 111},            {"EDGAR Form", "Contact Name", 112},
    {"EDGAR Form", "Contact Phone", 113}, {"EDGAR Form", "Contact Email", 114},
};

std::string pages_control_text(HWND page, int control) {
  std::string text(PAGES_VALUE_SIZE, '\0');
  win::GetDlgItemTextA(page, control, text.data(), PAGES_VALUE_SIZE);
  // Cut at the first zero. Without this the string would keep its 1024 characters, and joining or
  // comparing it would take in the zeros.
  text.resize(std::strlen(text.c_str()));
  return text;
}

// The defaults file into the controls; the template's note into 301.
template <size_t N>
void pages_read_defaults(HWND page, const pages_field_s (&table)[N]) {
  ini settings;
  // Only the result 1 sets the note; after any other result the fields are still gone through.
  if (project::open_defaults_for_reading(&settings) == 1) win::SetDlgItemTextA(page, 301, PAGES_FROM_TEMPLATES);
  for (const pages_field_s& field : table) {
    settings.set_section(field.section);
    char value[PAGES_VALUE_SIZE] = "";
    // A key that cannot be read empties its control, so no earlier text stays there to be written
    // back as a default.
    if (settings.read(field.key, value, sizeof value) < 0) value[0] = 0;
    win::SetDlgItemTextA(page, field.control, value);
  }
}

// The controls into the user's defaults file; the first failed write ends it.
template <size_t N>
void pages_write_defaults(HWND page, const pages_field_s (&table)[N]) {
  ini settings;
  if (project::open_defaults_for_writing(&settings) < 0) return;
  for (const pages_field_s& field : table) {
    if (settings.set_section(field.section) < 0) return;
    if (settings.write(field.key, pages_control_text(page, field.control).c_str()) < 0) return;
  }
}

// Only Yes counts as consent; every other answer sends the user back to the field.
bool pages_yes(int answer) { return answer == mb::IDYES; }

}  // namespace

// ---- "Project Defaults" ----

pvd_options_page::pvd_options_page() {
  std::snprintf(template_name, sizeof template_name, "%s", "ProjectToolsDefault01Dlg");
  module = project::instance();
}

int pvd_options_page::load() {
  pages_read_defaults(hw_page, pages_default_fields);
  loaded = true;
  return 1;
}

int pvd_options_page::wrapup() {
  // A page that was never loaded has not filled its controls, and writing them would replace the
  // user's defaults with empty text.
  if (loaded) pages_write_defaults(hw_page, pages_default_fields);
  return 0;
}

// ---- "Project Wizard" ----

pvt_options_page::pvt_options_page(const project_dll_options::tools_fields_s& copy, void (*release_page)(dialog_page*))
    : fields(copy), last_refresh(clock::now() - std::chrono::seconds(10)) {
  std::snprintf(template_name, sizeof template_name, "%s", "ProjectToolsOptions01Dlg");
  module = project::instance();
  release = release_page;
}

// refresh_next_value and the Set button leave the page's unsaved path in this shared buffer. It is
// emptied when the page goes, whether the page was saved or cancelled.
pvt_options_page::~pvt_options_page() { project_tools::overPath[0] = 0; }

// Looks at the first "<" and the first ">" after it, with at least one character between them, all
// digits. "A<05>B" passes; "<>", "<5a>" and "<<05>" fail. Text around the brackets is free.
bool pvt_options_page::is_valid_number_format(const char* text) {
  const char* open = std::strchr(text, '<');
  if (open == nullptr) return false;
  const char* close = std::strchr(open + 1, '>');
  if (close == nullptr || close == open + 1) return false;
  for (const char* c = open + 1; c < close; ++c)
    if (*c < '0' || *c > '9') return false;
  return true;
}

// One letter anywhere is enough, so "2YMD" passes and so does a word such as "Monday".
bool pvt_options_page::has_date_letter(const char* text) {
  for (const char* c = text; *c; ++c) {
    const char lower = (*c >= 'A' && *c <= 'Z') ? static_cast<char>(*c - 'A' + 'a') : *c;
    if (lower == 'y' || lower == 'm' || lower == 'd') return true;
  }
  return false;
}

// A drive or network path, and on this system a path from the file
// system's root.
bool pvt_options_page::is_shared_root(const char* path) { return file::is_path_windows_root(path) || path[0] == '/'; }

std::string pvt_options_page::path_text() {
  std::string text(project_dll_options::PATH_SIZE, '\0');
  tc_get_utf(201, text.data(), project_dll_options::PATH_SIZE);
  text.resize(std::strlen(text.c_str()));
  return text;
}

int pvt_options_page::load() {
  tc_set_utf(201, fields.default_project_path);
  win::SetDlgItemTextA(hw_page, 204, fields.number_format);
  win::SetDlgItemTextA(hw_page, 206, fields.date_format);
  win::SetDlgItemTextA(hw_page, 202, fields.default_name);
  win::SetDlgItemTextA(hw_page, 203, fields.default_folder);
  // Mode 1 is local, button 302; any other mode value shows as shared, button 301. The default
  // flags 0x10001 check 302 and the box 401.
  const bool local = (fields.flags & project_dll_options::FLAGS_MODE_MASK) == 1;
  bc_set(301, local ? 0 : 1);
  bc_set(302, local ? 1 : 0);
  bc_set(401, (fields.flags & project_dll_options::FLAGS_TRUNCATE_CLIENT) ? 1 : 0);
  cb_load_list(module, 204, 2380);
  cb_load_list(module, 206, 2390);
  // Last, because it reads the path and the buttons set above. A path that is no shared root turns
  // a stored shared mode into local here.
  update_state();
  return 1;
}

void pvt_options_page::update_state() {
  if (is_shared_root(path_text().c_str())) {
    ctrl_enable(301);
  } else {
    ctrl_disable(301);
    // A disabled button could stay checked, and validate would then store a mode that the path
    // does not allow.
    bc_set(301, 0);
    bc_set(302, 1);
  }
  // After the buttons are settled, since the mode is read from 301.
  refresh_next_value();
}

void pvt_options_page::refresh_next_value() {
  // Here 0 is shared and 1 local.
  const int mode = bc_get(301) == 1 ? 0 : 1;
  const std::string path = path_text();
  const clock::time_point now = clock::now();
  // With the same mode and path the value is read again only after two seconds. A changed path or
  // mode passes at once, and so does the first call, as last_mode starts at -1.
  if (mode == last_mode && path == last_path && now - last_refresh < std::chrono::milliseconds(2000)) return;
  // Set before the read below, so that the typed path counts although it is not saved yet.
  std::snprintf(project_tools::overPath, sizeof project_tools::overPath, "%s", path.c_str());
  int32_t value = 0;
  if (mode == 1) {
    value = fields.project_number;
    win::SetDlgItemTextA(hw_page, 501, "");
  } else if (project_tools::sf_read_value(&value, 1) < 0) {
    value = 0;
    // The second call is made for its code alone, to choose the message. Low 20 bits of 32 count
    // as a file in use, and then the user is not told to create it.
    const int again = project_tools::sf_read_value(nullptr, 0);
    const bool in_use = again < 0 && (again & 0xFFFFF) == 32;
    win::SetDlgItemTextA(hw_page, 501,
                         again < 0 && !in_use
                             ? "Could not get value. Control file not found.\rPress the Set button to create the file."
                             : "Could not get value.");
  }
  tc_set(205, static_cast<int>(value));
  // Remembered after a failed read too, so an unreachable path is not tried again within the two
  // seconds.
  last_mode = mode;
  last_path = path;
  last_refresh = now;
}

int pvt_options_page::action() {
  switch (c_id) {
    case 101: {
      char folder[project_dll_options::PATH_SIZE] = "";
      std::snprintf(folder, sizeof folder, "%s", path_text().c_str());
      // The dialog starts from the typed path and answers in the same buffer; a negative result
      // leaves the control as it was.
      if (browse::open_folder(folder, "Default Path...", 0) >= 0) tc_set_utf(201, folder);
      return 0;
    }
    case 102: {
      // The path must be in place before the number is set, because the last refresh may have been
      // skipped or may hold an older path.
      std::snprintf(project_tools::overPath, sizeof project_tools::overPath, "%s", path_text().c_str());
      char next[64] = "";
      win::GetDlgItemTextA(hw_page, 205, next, sizeof next);
      if (project_tools::set_serial_value(next, -1) < 0) return 0;
      last_mode = -1;  // read again now
      refresh_next_value();
      // The number is set at this point and not at wrapup, so cancel does not take it back; it
      // shows message 2156 instead.
      value_set = true;
      return 0;
    }
    case 201:
      if (c_ac == PAGES_EDIT_CHANGE) update_state();
      return 0;
    case 301:
    case 302: update_state(); return 0;
    default: return 0;
  }
}

// Returns 0, or the id of the control to correct. The fields are stored only after the last test,
// so a refused page leaves them unchanged.
int pvt_options_page::validate() {
  // 1.
  const std::string path = path_text();
  // An empty path is accepted.
  if (!path.empty() && !is_shared_root(path.c_str())) {
    mb::ok(module, 2151, "Default Path");
    return 201;
  }
  // 2. and 3.
  const std::string name = pages_control_text(hw_page, 202);
  if ((name.find(":P:") != std::string::npos || name.find(":p:") != std::string::npos) &&
      !pages_yes(mb::query_yes_no(module, 2153)))
    return 202;
  const std::string folder = pages_control_text(hw_page, 203);
  // 4.
  const std::string format = pages_control_text(hw_page, 204);
  // A bad number format is refused outright, while a date format without a date letter only raises
  // a question.
  if (!is_valid_number_format(format.c_str())) {
    mb::ok(module, 2154);
    return 204;
  }
  // 5.
  const std::string date = pages_control_text(hw_page, 206);
  if (!has_date_letter(date.c_str()) && !pages_yes(mb::query_yes_no(module, 2155))) return 206;
  // 6.
  const bool local = bc_get(302) == 1;
  // Built anew, so bits of the old flags that the page does not show are dropped. Local with the
  // box 401 checked gives 0x10010001.
  uint32_t flags = project_dll_options::FLAGS_STORED | (local ? 1u : 0u);
  if (bc_get(401) == 1) flags |= project_dll_options::FLAGS_TRUNCATE_CLIENT;
  // 7.
  if (local && !path.empty()) {
    std::string shared = path;
    // "C:\Jobs" gets a slash before the file name and "C:\Jobs\" does not. back() needs the test
    // for an empty path above.
    if (shared.back() != '/' && shared.back() != '\\') shared += '/';
    shared += project_tools::SHARED_FILE;
    // Opening the file is the test for its presence. A shared number file under the path while
    // local is chosen must be confirmed, or the user returns to the path.
    if (std::ifstream(shared, std::ios::binary) && !pages_yes(mb::query_yes_no(module, 2152))) return 201;
  }
  std::snprintf(fields.default_project_path, sizeof fields.default_project_path, "%s", path.c_str());
  std::snprintf(fields.default_name, sizeof fields.default_name, "%s", name.c_str());
  std::snprintf(fields.default_folder, sizeof fields.default_folder, "%s", folder.c_str());
  std::snprintf(fields.number_format, sizeof fields.number_format, "%s", format.c_str());
  std::snprintf(fields.date_format, sizeof fields.date_format, "%s", date.c_str());
  fields.flags = static_cast<int32_t>(flags);
  // 8.
  return 0;
}

int pvt_options_page::cancel() {
  if (value_set) mb::ok(module, 2156);
  return 0;
}

int pvt_options_page::wrapup() {
  project_dll_options* settings = project::settings_object();
  // The copy in fields dates from the page's creation, and the live number may have moved since.
  // If the page began at 41 and the settings now hold 42, storing the copy alone would bring back
  // 41.
  fields.project_number = settings->tools.project_number;
  settings->tools = fields;
  return 0;
}

// ---- The first-run page ----

pvd_frw_p1::pvd_frw_p1() {
  template_id = TEMPLATE_ID;
  module = project::instance();
}

// The wizard's own CIK and CCC, gathered on its first page.
static const char* pages_wizard_text(void* shared) {
  // shared points to a text pointer and not to the text itself; a null at either level gives an
  // empty text.
  if (shared == nullptr) return "";
  const char* text = *static_cast<const char* const*>(shared);
  return text != nullptr ? text : "";
}

void pvd_frw_p1::show_choice(int button) {
  // Only 202 and 204 let the client, CIK and CCC be typed.
  const bool enabled = button == 202 || button == 204;
  for (int control : {106, 110, 111}) enabled ? ctrl_enable(control) : ctrl_disable(control);
  win::SetDlgItemTextA(hw_page, 302, button == 202 ? "Client CIK:" : "CIK:");
  win::SetDlgItemTextA(hw_page, 303, button == 202 ? "Client CCC:" : "CCC:");
  // 201 shows the wizard's own CIK and CCC in the locked controls; the other buttons leave the
  // texts as they are.
  if (button == 201) {
    win::SetDlgItemTextA(hw_page, 110, pages_wizard_text(shared_a));
    win::SetDlgItemTextA(hw_page, 111, pages_wizard_text(shared_b));
  }
}

int pvd_frw_p1::enterpage() {
  // Before show_choice, whose wizard values must replace the CIK and CCC read from the file.
  pages_read_defaults(hw_page, pages_first_run_fields);
  // Only on the first entry, so that coming back to the page keeps the button the user chose.
  if (!entered) {
    for (int button = 201; button <= 204; ++button) bc_set(button, button == 201 ? 1 : 0);
    show_choice(201);
    entered = true;
  }
  return 0;
}

int pvd_frw_p1::action() {
  if (c_id >= 201 && c_id <= 204) show_choice(c_id);
  return 0;
}

int pvd_frw_p1::validate() {
  // Under 201 and 203 these three are stored empty, so the wizard's CIK and CCC are shown under
  // 201 but not kept as defaults. This must come before the write, which takes its values from the
  // controls.
  if (entered && (bc_get(201) == 1 || bc_get(203) == 1))
    for (int control : {106, 110, 111}) win::SetDlgItemTextA(hw_page, control, "");
  pages_write_defaults(hw_page, pages_first_run_writes);
  return 0;
}
