// Insert and Date-Time fields: the value of an Insert field (a variable or
// one of the standard values: application, computer, user, the subject
// file, project data, pages and sections) and the current date and time,
// each rebuilt between fresh field comments.
#include <cstdio>
#include <cstring>

#include "FrameWork/Format/fields/html_field.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/SGML/html/html_page_break.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/sysman.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/strings/date_format.h"
#include "FrameWork/Support/strings/date_zone.h"
#include "FrameWork/Support/strings/xstring_byte_units.h"
#include "Platform/win/message.h"

namespace {

// The format used when a field has no readable Format parameter, both for the Date-Time field and
// for the file dates of an Insert field.
constexpr uint32_t DEFAULT_DATE_FORMAT = 0x02000010u;
// Both messages go to the project tab window. The find message answers with a packed number that
// project_entry_value takes apart, and the value message writes its text into the buffer passed in
// LPARAM.
constexpr UINT WM_PROJECT_FIND_ENTRY = 2512, WM_PROJECT_GET_VALUE = 2514;

// The standard values; a name's place is its number.
constexpr const char* std_names[] = {
    "AppName",          "AppVersion",          "CompanyName",     "ComputerName",       "EDGARDefaultCCC",
    "EDGARDefaultCIK",  "EDGARDefaultContactName", "EDGARDefaultContactPhone", "EntryComment", "EntryDescription",
    "EntryNumber",      "EntryStatus",         "EntrySwitches",   "EntryType",          "FileFavoriteList",
    "FileHistory",      "FileName",            "FileNamePath",    "FilePath",           "FileSize",
    "FileCreateDate",   "FileModifiedDate",    "PageNumber",      "ProjectFileName",    "ProjectFileNamePath",
    "ProjectFilePath",  "ProjectName",         "ProjectClient",   "ProjectClientID",    "ProjectDescription",
    "ProjectJobNumber", "ProjectAgentName",    "ProjectManager",  "ProjectRevision",    "ProjectComment",
    "SectionName",      "SequenceNumber",      "SectionPages",    "TotalPages",         "UserName",
    "UserNameFull"};
// The switch in insert_get_std_value, defaults_keys and page_position_values use the places in
// this list as plain numbers, for example 22 for PageNumber and 40 for UserNameFull. A name put in
// the middle would shift every later number, so a new one belongs at the end. Without a case of
// its own it would be asked of the project window.
constexpr int STD_COUNT = static_cast<int>(sizeof std_names / sizeof std_names[0]);

// Ties a place in std_names to the section and key that hold its value in the project defaults
// file.
struct defaults_key_s {
  int number;
  const char* section;
  const char* key;
};
// The numbers here must agree with the case list that leads to insert_get_project_defaults_value;
// a number without a row there leaves the value as it came.
constexpr defaults_key_s defaults_keys[] = {{2, "Properties", "Company"},
                                            {4, "EDGAR Form", "CCC"},
                                            {5, "EDGAR Form", "CIK"},
                                            {6, "EDGAR Form", "Contact Name"},
                                            {7, "EDGAR Form", "Contact Phone"}};

// The clock that clock() starts with; a nonzero utc selects universal time instead of local time.
void system_clock(SYSTEMTIME* time, int utc) {
  if (utc)
    date::wapi_get_system_time(time);
  else
    date::wapi_get_local_time(time, 0);
}

// Only the low four bits of kind choose the rule. Kind 0 looks at the flags of the entry before
// it, so a `before` of 0x2005 makes it start a page. Kind 1 needs properties with both the first
// and last flags at zero. Kinds from 4 up look at their own 0x3000 bits, and kinds 2 and 3 do not
// start a page.
bool entry_starts_page(const hpb_map_entry_s& e, uint32_t before) {
  const uint32_t kind = e.kind & 0xF;
  if (kind == 0) return (before & 0x3000u) != 0;
  if (kind == 1) return e.props && e.props->first_flag == 0 && e.props->last_flag == 0;
  if (kind >= 4) return (e.kind & 0x3000u) != 0;
  return false;
}

bool entry_after(const hpb_map_entry_s& e, int column, int line) {
  return e.s_y > line || (e.s_y == line && e.s_x > column);
}

}  // namespace

// Returns a reference to one static shared by all field tools, so assigning through it replaces
// the clock for every later Date-Time update.
field_clock_fn& html_field::clock() {
  static field_clock_fn fn = system_clock;
  return fn;
}

// ---- Insert records ----

int html_field::insert_load(fld_insert_s* record) {
  // Only ERROR_EOD counts as a missing name; other results leave the record as get_parameter
  // filled it.
  if (field.get_parameter(static_cast<int>(SGML_FIELD_PROP_NAME), record->name, sizeof record->name) == ERROR_EOD) {
    append_field_error("\"Name\" Parameter Missing");
    return ERROR_SYNTAX;
  }
  return 0;
}

int html_field::insert_set(const fld_insert_s* record) {
  // The reset comes first because it starts the field afresh under the Insert name; a parameter
  // set before it would not belong to the new field.
  field.reset(SGML_FIELD_NAME_INSERT);
  field.set_parameter(static_cast<int>(SGML_FIELD_PROP_NAME), record->name);
  return 0;
}

// ---- The page map ----

int html_field::insert_create_page_map() {
  // The map is built once for this tool and its result is kept, failures included, so a document
  // that could not be mapped is not tried again for each page field. The flag is set before the
  // work for the same reason. Changes made to the document afterwards do not reach the map through
  // this function.
  if (page_map_built) return page_map_result;
  page_map_built = true;
  page_map = std::make_unique<html_page_break>();
  page_map_result = page_map->set_mapped_data(document);
  if (page_map_result >= 0) page_map_result = page_map->map_pages(&page_entries, HPB_MAP_READ_PROPERTIES);
  // Positive results become 0, so callers need only test the sign.
  if (page_map_result > 0) page_map_result = 0;
  return page_map_result;
}

namespace {

// Gives null and a count of 0 together, so a loop bounded by the count does not touch the pointer.
// The pointer leads into the memory of `entries` and holds only while that object is left
// unchanged.
const hpb_map_entry_s* map_entries(mem_object& entries, int* count) {
  *count = entries.is_allocated() ? entries.acd.used : 0;
  return *count ? static_cast<const hpb_map_entry_s*>(entries.get_pointer()) : nullptr;
}

}  // namespace

int html_field::insert_find_section(int column, int line, int* section, int* entry) {
  int count = 0;
  const hpb_map_entry_s* e = map_entries(page_entries, &count);
  *section = *entry = -1;
  for (int i = 0; i < count && !entry_after(e[i], column, line); ++i) {
    *entry = i;
    // The test for props comes before sns_flag is read, and it also guarantees that a section
    // index handed out has properties the caller can read.
    const bool page_field = (e[i].kind & 0xF) == 1 && e[i].props;
    if (page_field && ((e[i].kind & HPB_MAP_NEW_SECTION) || e[i].props->sns_flag)) *section = i;
  }
  return *section < 0 ? ERROR_EOD : 0;
}

// Counts the section's own entry as one page and adds each page field up to the next one that
// opens a section. For a section at entry 2, plain page fields at 3 and 4 and a new section at 5,
// the answer is 3. Other kinds of entry are passed over.
int html_field::insert_get_section_pages(int section) {
  int count = 0;
  const hpb_map_entry_s* e = map_entries(page_entries, &count);
  int pages = 1;
  for (int i = section + 1; i < count; ++i) {
    if ((e[i].kind & 0xF) != 1 || !e[i].props) continue;
    if ((e[i].kind & HPB_MAP_NEW_SECTION) || e[i].props->sns_flag) break;
    ++pages;
  }
  return pages;
}

int html_field::insert_get_total_pages(int* count_out) {
  // A negative total_pages means not counted yet. It becomes 0 before the map is built, so after a
  // failure later calls answer ERROR_EOD at once.
  if (total_pages < 0) {
    total_pages = 0;
    if (insert_create_page_map() >= 0) {
      int count = 0;
      const hpb_map_entry_s* e = map_entries(page_entries, &count);
      // The first page has no entry that starts it, so the count begins at 1; three entries that
      // start pages make 4 pages.
      total_pages = 1;
      for (int i = 0; i < count; ++i)
        if (entry_starts_page(e[i], i ? e[i - 1].kind : 0)) ++total_pages;
    }
  }
  *count_out = total_pages;
  return total_pages > 0 ? 0 : ERROR_EOD;
}

// Serves PageNumber (22), SectionName (35) and SectionPages (37). A severe map failure goes back
// to the caller, while a lesser one becomes the text "!Error" in the document.
int html_field::page_position_values(int number, std::string* value) {
  const int built = insert_create_page_map();
  if (IsSevere(built)) return built;
  if (built < 0) return set_inline_error("!Error", value);
  if (number == 22) {
    int count = 0;
    const hpb_map_entry_s* e = map_entries(page_entries, &count);
    int page = 1;
    // The same count as in insert_get_total_pages, but ended at the field's start, so a page that
    // starts exactly there is already included.
    for (int i = 0; i < count && !entry_after(e[i], field.start_x, field.start_y); ++i)
      if (entry_starts_page(e[i], i ? e[i - 1].kind : 0)) ++page;
    *value = std::to_string(page);
    return 0;
  }
  int section = -1, entry = -1;
  // A field that stands before the first section has no name or page count to show and gets the
  // error text.
  if (insert_find_section(field.start_x, field.start_y, &section, &entry) < 0) return set_inline_error("!Error", value);
  int count = 0;
  const hpb_map_entry_s* e = map_entries(page_entries, &count);
  if (number == 35)
    *value = e[section].props->section;
  else
    *value = std::to_string(insert_get_section_pages(section));
  return 0;
}

// ---- Values ----

int html_field::insert_get_project_defaults_value(int number, std::string* value) {
  for (const defaults_key_s& k : defaults_keys) {
    if (k.number != number) continue;
    std::string name = format::app()->app_path;
    // The separator is added only when app_path lacks one; an empty app_path leaves a relative
    // name.
    if (!name.empty() && name.back() != '/' && name.back() != '\\') name += '/';
    name += "Templates/Project Defaults.ini";
    value->clear();
    // A missing defaults file, like a missing key below, is no error: the value stays empty and
    // insert_get_std_value turns it into a non-breaking space.
    if (!file::does_file_exist(name.c_str())) return 0;
    ini settings;
    settings.set_filename(name.c_str(), nullptr);
    settings.set_section(k.section);
    char text[1025] = {};
    if (settings.read(k.key, text, sizeof text) >= 0) *value = text;
    return 0;
  }
  return 0;
}

int html_field::project_entry_value(int number, const char* name, std::string* value) {
  HWND window = format::app()->hwProjectTab;
  // Numbers from 23 up belong to the whole project and are asked for by name alone. The lower ones
  // describe the entry of this document, so that entry must be found first.
  if (number >= 23) {
    value->clear();
    if (!window) return 0;
    // Zeroed so that a window that writes nothing yields an empty text. SendMessage returns only
    // after the message is handled, so a local buffer can serve as the target.
    char out[4096] = {};
    win::SendMessageA(window, WM_PROJECT_GET_VALUE, reinterpret_cast<WPARAM>(name), reinterpret_cast<LPARAM>(out));
    *value = out;
    return 0;
  }
  if (!window) return set_inline_error("!Project", value);
  const auto answer = static_cast<uint32_t>(win::SendMessageA(window, WM_PROJECT_FIND_ENTRY, 0,
                                                              reinterpret_cast<LPARAM>(document_file.c_str())));
  // The top byte must be 0x20 for the answer to count as a found entry, and the low 16 bits are
  // then its index: 0x20000007 gives entry 7.
  if ((answer & 0xFF000000u) != 0x20000000u) return set_inline_error("!Error", value);
  const int index = static_cast<int>(answer & 0xFFFF);
  // EntryNumber is the index itself and needs no second message.
  if (number == 10) {
    *value = std::to_string(index);
    return 0;
  }
  char key[192], out[4096] = {};
  // An entry value is asked for by name and index, such as "EntryType[7]".
  std::snprintf(key, sizeof key, "%s[%d]", name, index);
  win::SendMessageA(window, WM_PROJECT_GET_VALUE, reinterpret_cast<WPARAM>(key), reinterpret_cast<LPARAM>(out));
  *value = out;
  return 0;
}

int html_field::insert_get_std_value(const char* name, std::string* value) {
  // 1.
  int number = -1;
  // The comparison is exact, including case. A null name skips the loop and ends as an unknown
  // name.
  for (int i = 0; i < STD_COUNT && name; ++i)
    if (std::strcmp(std_names[i], name) == 0) number = i;
  if (number < 0) return ERROR_SOFT;
  // 2.
  char options[64] = {};
  field.get_parameter(static_cast<int>(SGML_FIELD_PROP_OPTIONS), options, sizeof options);
  uint32_t format_code = DEFAULT_DATE_FORMAT;
  // The default is set again after a failed read, so the code does not depend on what
  // get_parameter left in the variable.
  if (field.get_parameter(static_cast<int>(SGML_FIELD_PROP_FORMAT), &format_code) < 0) format_code = DEFAULT_DATE_FORMAT;
  // 3.
  const dll_control_s* app = format::app();
  const std::string& subject = document_file;
  char text[4096] = {};
  value->clear();
  int rc = 0;
  // Cases that call set_inline_error and break leave rc at 0: the field then shows the error text
  // and the update goes on. Only a negative rc from a helper makes the whole call fail.
  switch (number) {
    case 0: *value = sgml_field::is_option_on(options, "Version") ? app->app_title : app->app_name; break;
    case 1: *value = app->app_version; break;
    case 2: case 4: case 5: case 6: case 7: rc = insert_get_project_defaults_value(number, value); break;
    case 3: sysman::get_computer_name_basic(text); *value = text; break;
    case 8: case 9: case 10: case 11: case 12: case 13: rc = project_entry_value(number, name, value); break;
    case 14: case 15: set_inline_error("!NotSupported", value); break;
    case 16: file::get_filename(subject.c_str(), text, sizeof text); *value = text; break;
    case 17: *value = subject; break;
    case 18:
      if (subject.empty()) {
        set_inline_error("!No File", value);
        break;
      }
      file::get_path(subject.c_str(), text, sizeof text);
      *value = text;
      break;
    case 19: {
      if (subject.empty()) {
        set_inline_error("!No File", value);
        break;
      }
      uint64_t size = 0;
      if (const int r = file::get_size(subject.c_str(), &size); r < 0) {
        set_inline_error(r, value);
        break;
      }
      if (sgml_field::is_option_on(options, "Format"))
        xString::int_to_bytes(size, text, 0);
      else
        std::snprintf(text, sizeof text, "%d", static_cast<int>(size));
      *value = text;
      break;
    }
    case 20: case 21: {
      FILETIME time{};
      const int r = number == 20 ? file::get_create_time(subject.c_str(), &time)
                                 : file::get_modified_time(subject.c_str(), &time);
      if (r < 0) {
        set_inline_error(r, value);
        break;
      }
      date::file_time_to_string(time, text, static_cast<int>(format_code));
      *value = text;
      break;
    }
    case 22: case 35: case 37: rc = page_position_values(number, value); break;
    // The number comes from the page statics shared between fields, so it depends on a sequence
    // having been seen before this field is updated.
    case 36:
      if (field_page_statics().sequence_seen)
        *value = field_page_statics().sequence;
      else
        set_inline_error("!Error", value);
      break;
    case 38: {
      int pages = 0;
      if (insert_get_total_pages(&pages) < 0 || pages == 0)
        set_inline_error("!Error", value);
      else
        *value = std::to_string(pages);
      break;
    }
    case 39: sysman::get_user_name_basic(text); *value = text; break;
    case 40: {
      char user[512] = {}, domain[512] = {}, display[512] = {};
      sysman::get_user_name(user, domain, display);
      *value = display[0] ? display : user;
      break;
    }
    default: rc = project_entry_value(number, name, value); break;
  }
  if (rc < 0) return rc;
  // 7.
  if (value->empty()) *value = access.get_nbsp() ? access.get_nbsp() : "&nbsp;";
  return 0;
}

int html_field::insert_get_named_value(const char* name, std::string* value, int) {
  const int index = nvp_find_entry(name);
  if (index < 0) return ERROR_EOD;
  *value = variables[static_cast<size_t>(index)].value;
  return 0;
}

// Variables are tried first, so one named "FileName" hides the standard value of that name.
int html_field::insert_value(const char* name, std::string* value) {
  if (insert_get_named_value(name, value, 0) == 0) return 0;
  return insert_get_std_value(name, value);
}

// ---- Rebuilding ----

int html_field::update_field_insert(edit_area_s* area, int) {
  // 1.
  char name_buffer[SGML_FIELD_TEXT_BLOCK];  // get_parameter always writes it (empty without a name)
  const bool named =
      field.get_parameter(static_cast<int>(SGML_FIELD_PROP_NAME), name_buffer, sizeof name_buffer) != ERROR_EOD;
  char options[256] = {};
  const bool has_options =
      field.get_parameter(static_cast<int>(SGML_FIELD_PROP_OPTIONS), options, sizeof options) != ERROR_EOD;
  // 2.
  edit_area_s close{};
  // Moves the end of the area to the end of the closing comment, so that it takes in the old value
  // too. Without a closing comment nothing is rebuilt.
  if (const int rc = find_close(&close, "Insert"); rc < 0) return rc;
  area->end_x = close.end_x;
  area->end_y = close.end_y;
  // 4. (The value is found while the field's own options are loaded.)
  std::string value;
  const int rc = insert_value(name_buffer, &value);
  // Nothing has been added to content yet, so a severe failure leaves it as it was.
  if (IsSevere(rc)) return rc;
  // An unknown name still gives a complete field, with the error text as its value, and the fault
  // is logged as well.
  if (rc < 0) {
    set_inline_error("!Unknown Name", &value);
    char text[SGML_FIELD_TEXT_BLOCK + 64];
    std::snprintf(text, sizeof text, "Undefined field name for insert: %s", name_buffer);
    log_add_field_error(text);
  }
  // 3.
  field.reset(SGML_FIELD_NAME_INSERT);
  if (named) field.set_parameter(static_cast<int>(SGML_FIELD_PROP_NAME), name_buffer);
  if (has_options) field.set_parameter(static_cast<int>(SGML_FIELD_PROP_OPTIONS), options);
  char opening[SGML_FIELD_TEXT_BLOCK * 3 + 64];
  // The opening comment is built before anything is appended, so a failure here adds no half field
  // to content.
  if (const int r = field.field_to_string(opening, sizeof opening); r < 0) return r;
  content.append_string(opening);
  content.append_string(value.c_str(), static_cast<int>(value.size()));
  content.append_string("<!-- Field: /Insert -->");
  return 0;
}

int html_field::update_field_date(edit_area_s* area) {
  // 1.
  uint32_t code = DEFAULT_DATE_FORMAT;
  // Format is read twice: here as a code for writing the date, and below as text, so that the
  // rebuilt comment repeats it as it was given.
  if (field.get_parameter(static_cast<int>(SGML_FIELD_PROP_FORMAT), &code) < 0) code = DEFAULT_DATE_FORMAT;
  char options[256] = {}, format_text[256] = {};
  const bool has_options =
      field.get_parameter(static_cast<int>(SGML_FIELD_PROP_OPTIONS), options, sizeof options) != ERROR_EOD;
  const bool has_format =
      field.get_parameter(static_cast<int>(SGML_FIELD_PROP_FORMAT), format_text, sizeof format_text) != ERROR_EOD;
  // 2.
  edit_area_s close{};
  if (const int rc = find_close(&close, "Date-Time"); rc < 0) return rc;
  area->end_x = close.end_x;
  area->end_y = close.end_y;
  // 3.
  field.reset(SGML_FIELD_NAME_DATE_TIME);
  if (has_format) field.set_parameter(static_cast<int>(SGML_FIELD_PROP_FORMAT), format_text);
  if (has_options) field.set_parameter(static_cast<int>(SGML_FIELD_PROP_OPTIONS), options);
  char opening[2048];
  if (const int r = field.field_to_string(opening, sizeof opening); r < 0) return r;
  SYSTEMTIME now{};
  // The options come from the local copy, since the field has been reset by now.
  clock()(&now, sgml_field::is_option_on(options, "UTC"));
  char text[512] = {};
  date::date_to_string(now, text, static_cast<int>(code));
  content.append_string(opening);
  content.append_string(text);
  content.append_string("<!-- Field: /Date-Time -->");
  return 0;
}
