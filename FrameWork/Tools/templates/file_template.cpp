// The template list, its files and loading a template into a new document.
#include "FrameWork/Tools/templates/file_template.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/function_response.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/template_data.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/csv_string.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/Tools/html/html_tools.h"
#include "FrameWork/Tools/templates/select_form_page.h"

// The messages (templates.rc).
int register_file_template_resources(HINSTANCE module);

namespace {

// A CSV list describes templates; one entry is chosen by a function parameter or in a dialog, its
// file is resolved to a path, and a template file's text can be written over a new document.
// select_template does the choosing and returns the path, while load_template takes a path and
// fills the document. Both has_templates and select_template read the list anew on each call, so
// no list is kept between calls. Negative results are errors throughout. The address of this byte
// serves as the module handle for messages and the dialog.
const char file_template_module_mark = 0;

// The dialog's page lives on the caller's stack.
void file_template_keep_page(dialog_page*) {}
// Text beyond this size is cut off by load_template without an error.
constexpr size_t FILE_TEMPLATE_MAX_TEXT = 0x100000;

bool file_template_is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Tries each run of four characters in the raw line, ignoring ASCII case, so "Beta" counts in any
// field and also inside a longer word. Adding 4 to i, not subtracting it from the size, keeps
// lines under four characters from wrapping around.
bool file_template_has_beta(const std::string& line) {
  for (size_t i = 0; i + 4 <= line.size(); ++i) {
    std::string part = line.substr(i, 4);
    for (char& c : part) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    if (part == "beta") return true;
  }
  return false;
}

// Without an application record the answer is no; otherwise either flag is enough.
bool file_template_beta_allowed() {
  const dll_control_s* record = html_tools::app();
  return record != nullptr && (record->ebf_flag != 0 || record->dev_flag != 0);
}

// The list's folder, with its closing delimiter.
std::string file_template_folder(const char* list_name) {
  const std::string name = list_name ? list_name : "";
  // Both slash kinds count: "forms/list.csv" gives "forms/", and a bare "list.csv" gives an empty
  // string.
  const size_t cut = name.find_last_of("/\\");
  return cut == std::string::npos ? std::string() : name.substr(0, cut + 1);
}

int file_template_load_list(const char* list_name, std::vector<file_template_s>* out) {
  xStringPool pool;
  if (const int rc = template_data::load_pool(list_name, &pool, ".csv", 0); rc < 0) return rc;
  const int size = pool.get_pool_size();
  // An empty pool is never asked for a pointer; it becomes an empty text, which gives an empty
  // list and not an error.
  const std::string text = size > 0 ? std::string(pool.get_string_pointer(0), static_cast<size_t>(size)) : std::string();
  return file_template::read_list(text.c_str(), out);
}

}  // namespace

HINSTANCE file_template::instance() {
  // The static is initialised once, even with several threads, so the resources are registered on
  // the first call and before the handle is handed out.
  static const HINSTANCE module = [] {
    HINSTANCE mark = reinterpret_cast<HINSTANCE>(const_cast<char*>(&file_template_module_mark));
    register_file_template_resources(mark);
    return mark;
  }();
  return module;
}

// Returns the number of entries kept. A line that is empty, hidden as beta or not accepted by the
// CSV reader is passed over without failing the whole list.
int file_template::read_list(const char* text, std::vector<file_template_s>* out) {
  if (text == nullptr || out == nullptr) return ERROR_PARAMETER;
  out->clear();
  const bool beta = file_template_beta_allowed();
  const char* at = text;
  while (*at) {
    const char* end = at;
    while (*end && *end != '\n') ++end;
    std::string line(at, static_cast<size_t>(end - at));
    // At the terminator the position stays put; stepping past it would read beyond the text when
    // the last line has no line feed.
    at = *end ? end + 1 : end;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || (!beta && file_template_has_beta(line))) continue;
    csvString reader;
    if (reader.set_record(line.c_str()) < 0) continue;
    // The record starts zeroed, so fields missing from a short line stay empty strings.
    file_template_s entry{};
    char* fields[] = {entry.name, entry.title, entry.description, entry.file, entry.extra};
    const int sizes[] = {sizeof entry.name, sizeof entry.title, sizeof entry.description, sizeof entry.file,
                         sizeof entry.extra};
    // Each field read whole, then cut to its place in the record.
    std::vector<char> field(line.size() + 1, 0);
    for (int f = 0; f < 5; ++f) {
      field[0] = 0;
      // The first missing field ends the reading, but the fields already copied are kept.
      if (reader.get_field(field.data(), static_cast<int>(field.size())) < 0) break;
      // A value too long for its place is cut and still terminated.
      std::snprintf(fields[f], static_cast<size_t>(sizes[f]), "%s", field.data());
    }
    // A row needs a name to be an entry, and names that begin with a hyphen are left out too.
    if (entry.name[0] == 0 || entry.name[0] == '-') continue;
    // A CSV record takes one line here, so a bar in the description stands for a line break.
    for (char* c = entry.description; *c; ++c)
      if (*c == '|') *c = '\n';
    out->push_back(entry);
  }
  return static_cast<int>(out->size());
}

int file_template::resolve_file(const char* list_name, const char* field, std::string* path) {
  if (field == nullptr || path == nullptr) return ERROR_PARAMETER;
  path->clear();
  // A field that starts with a letter is taken relative to the list's folder: with
  // "forms/list.csv", "s1.htm" becomes "forms/s1.htm". Any other first character, such as a slash,
  // passes the field on unchanged.
  const std::string wanted =
      file_template_is_letter(field[0]) ? file_template_folder(list_name) + field : std::string(field);
  std::vector<char> found(template_data::PATH_SIZE, 0);
  // On failure the path has already been cleared, so the caller gets an empty string with the
  // error.
  if (const int rc = template_data::get_filename(wanted.c_str(), found.data(), nullptr, 0); rc < 0) return rc;
  *path = found.data();
  return 0;
}

int file_template::has_templates(const char* list_name) {
  std::vector<file_template_s> list;
  // A list that cannot be loaded counts as having no templates. Otherwise one entry whose file
  // resolves is enough, and the rest are not tried.
  if (file_template_load_list(list_name, &list) < 0) return 0;
  std::string path;
  for (const file_template_s& t : list)
    if (resolve_file(list_name, t.file, &path) == 0) return 1;
  return 0;
}

int file_template::select_template(const char* list_name, std::string* path, std::string* extra,
                                   std::string* name) {
  if (path == nullptr) return ERROR_PARAMETER;
  // 1. The list.
  std::vector<file_template_s> list;
  if (const int rc = file_template_load_list(list_name, &list); rc < 0) return rc;
  // 2. The template the menu function names, else 3. the one chosen in the
  // dialog.
  char wanted[64] = "";
  // Points into list, which must not be changed or resized until the outputs have been copied.
  const file_template_s* chosen = nullptr;
  if (support::get_function_parameter_string("Template", wanted, static_cast<int>(sizeof wanted)) >= 0 &&
      wanted[0] != 0) {
    // The match is exact in case, and the first of several equal names wins.
    for (const file_template_s& t : list)
      if (std::strcmp(t.name, wanted) == 0) {
        chosen = &t;
        break;
      }
    // A named template that is not in the list ends the call here; the dialog is not opened
    // instead.
    if (chosen == nullptr) return ERROR_EOD;
  } else {
    select_form_page page(list_name, &list);
    page.release = file_template_keep_page;
    ::dialog box;
    box.mode = ::dialog::MODAL;
    box.hinstance = instance();
    std::snprintf(box.caption, sizeof box.caption, "%s", "Select SEC Form Template");
    box.pages[0] = &page;
    const int answer = box.open();
    // The page is a local object, so the box lets go of it before either is destroyed.
    box.pages[0] = nullptr;
    // Negative answers are errors and are passed on; positive ones count as a cancel.
    if (answer != 0) return answer < 0 ? answer : ERROR_CANCEL;
    // The dialog can close with 0 while no valid row is chosen, and the index is used just below.
    if (page.chosen < 0 || page.chosen >= static_cast<int>(list.size())) return ERROR_CANCEL;
    chosen = &list[static_cast<size_t>(page.chosen)];
  }
  // 4. Its file.
  if (const int rc = resolve_file(list_name, chosen->file, path); rc < 0) {
    // The message shows the file as the list gives it, since the path is empty at this point. The
    // extra and name outputs stay untouched.
    mb::ok(instance(), file_template_messages::TEMPLATE_MISSING, chosen->file);
    return rc;
  }
  // 5. The outputs and the response.
  if (extra != nullptr) *extra = chosen->extra;
  if (name != nullptr) *name = chosen->name;
  // The response is set only after the file was resolved, so a failed choice does not report a
  // name.
  support::set_function_response("Template", "%s", chosen->name);
  return 0;
}

int file_template::load_template(mapped_data* document, const char* file) {
  if (document == nullptr || file == nullptr) return ERROR_PARAMETER;
  // 1. Only a new document.
  if (document->total_edits != 0) {
    mb::internal("file_template::load_template", 1, -1);
    return ERROR_CONDITION;
  }
  // 2. The file's text.
  xStringPool pool;
  if (const int rc = pool.append_from_file(file); rc < 0) {
    // Codes with both top bits set go back unchanged and without a message; any other failure is
    // shown to the user and becomes ERROR_CONDITION.
    if ((static_cast<uint32_t>(rc) & 0xC0000000u) == 0xC0000000u) return rc;
    // The message gets the part after the last slash, or the whole path when there is none.
    const char* part = std::strrchr(file, '/');
    mb::ok(instance(), file_template_messages::TEMPLATE_UNREADABLE, part ? part + 1 : file, static_cast<uint32_t>(rc),
           file);
    return ERROR_CONDITION;
  }
  const size_t size = std::min(static_cast<size_t>(pool.get_pool_size()), FILE_TEMPLATE_MAX_TEXT);
  std::string text = size ? std::string(pool.get_string_pointer(0), size) : std::string();
  // 3. Over the whole document, one transaction.
  md_change_s change{};
  if (const int rc = document->transaction_open(nullptr, &change); rc < 0) return rc;
  edit_area_s end{};
  document->get_native_end_of_file(&end);
  md_segment_s segment{};
  // The region runs from the start to the document's end, so existing content is replaced, not
  // added to.
  segment.region = {0, 0, end.end_x, end.end_y};
  segment.text = text.data();
  const int rc = document->write_segment(&segment);
  // The transaction is closed even when the write failed; that is why its result is held until the
  // return.
  document->transaction_close();
  return rc < 0 ? rc : 0;
}
