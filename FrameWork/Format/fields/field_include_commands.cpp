// The Include-Text commands: a new field from its dialog, the properties of
// one, opening its file, removing one or all of them (with their content
// and files when asked), and the list the explorer shows.
#include <cstdio>
#include <cstring>
#include <set>

#include "FrameWork/Format/fields/field_include_pages.h"
#include "FrameWork/Format/fields/field_tokens.h"
#include "FrameWork/Format/fields/html_field.h"
#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/function_response.h"
#include "FrameWork/Support/core/result_text.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_lock_status.h"
#include "Platform/desktop_shell.h"

using namespace field_tokens;

namespace {

// The cast keeps the bit pattern, whose top bit is set, so the value is negative. A caller of
// include_text_remove_all can therefore tell it from a success, which returns the number of fields
// removed and is at least 1.
constexpr int NOTHING_TO_REMOVE = static_cast<int>(0x82100000u);

// The name list passed to next_field_at and next_field. The null pointer ends it, so it has to
// stay last.
constexpr const char* include_open_kinds[] = {"Include-Text", nullptr};

// The request the frame's open-file callback takes.
struct include_open_request_s {
  // Points into the caller's record, so the text is good only for as long as that record lives.
  const char* name;
  int32_t file_type;
  uint32_t flags;
};

// The editing status of a file for the user: the edit manager's when there
// is one, else whether the file opens now.
int file_status_of(const char* path, std::string* text) {
  // Zeroed first, so the text is an empty string if the edit manager writes nothing into it.
  char out[1024] = {};
  if (edit_manager::is_valid_class(static_cast<edit_manager*>(support::app()->edit_manager))) {
    const int code = edit_manager::get_file_status(path, out);
    *text = out;
    return code;
  }
  // Without an edit manager the only test is whether the file opens for reading. Any non-negative
  // code becomes 0, because callers take every status other than 0 as not available.
  const int code = file::get_file_open_status(path, file::FO_READ);
  if (code >= 0) {
    *text = "OK (available for editing)";
    return 0;
  }
  char reason[support::RESULT_TEXT_SIZE] = {};
  support::translate_windows_error(code, reason, 1);
  *text = std::string("Error: ") + reason;
  return code;
}

// Modes 0 and 4 do not count as a selection here; every other mode does.
bool include_selection(const edit_data_exchange* exchange) {
  return exchange->select_mode != 0 && exchange->select_mode != 4;
}

}  // namespace

// Only the low 16 bits are compared, so flags above them do not matter: 0x00011801 masks to
// 0x1801, which is 6145 and accepted. Type 0 is not in the table, and the properties page relies
// on that to refuse unknown extensions.
int html_field::include_text_is_accepted_type(uint32_t file_type) {
  static constexpr uint32_t accepted[] = {6145, 26627, 26628, 10241, 8705,  6401, 26630,
                                          26631, 26640, 26632, 26633, 26638, 4609, 6404};
  for (uint32_t t : accepted)
    if ((file_type & 0xFFFF) == t) return 1;
  return 0;
}

// The limit applies to this one search. The previous one is put back before returning, found or
// not, so later searches on the shared field object are not affected.
int html_field::include_find_field(int column, int line, int limit, edit_area_s* open) {
  const int saved = field.look_back_limit;
  field.look_back_limit = limit;
  const int rc = field.get_field_open(column, line, open, SGML_FIELD_NAME_INCLUDE_TEXT);
  field.look_back_limit = saved;
  return rc;
}

// ---- New field and properties ----

int html_field::include_text_new(std::string* text, int* update) {
  // Starts zeroed, so the page opens with no range, data or options from an earlier field.
  fld_include_s record{};
  int update_on_exit = 1;
  const std::string base = include_base.empty() ? document_folder : include_base;
  if (const int rc = include_pages::run_properties(&record, base.c_str(), &update_on_exit, true); rc < 0) return rc;
  field.reset(SGML_FIELD_NAME_INCLUDE_TEXT);
  record.path[0] = 0;
  include_text_set(&record, 0);
  char opening[8192];
  // The caller's text is assigned only after this succeeds, so a failure leaves it as it was. The
  // text then holds the opening tag, a visible out-of-date marker as content, and the closing tag.
  // No file is loaded here; the caller learns through update whether the user wanted that.
  if (const int rc = field.field_to_string(opening, sizeof opening); rc < 0) return rc;
  *text = std::string(opening) +
          "\r<P STYLE=\"margin: 0\"><SPAN STYLE=\"font-weight: bold; color: red\">!Field Out of Date</SPAN></P>\r" +
          "<!-- Field: /Include-Text -->\r";
  if (update) *update = update_on_exit;
  return 0;
}

// Shared first step of properties, open and remove: attach the document, settle the position and
// find the opening tag. A result of 0 means that open is filled; on the two refusals made here the
// user has already been told, so callers just return the code.
int html_field::include_field_at(edit_data_exchange* given, int column, int line, int limit, edit_area_s* open) {
  if (const int rc = attach_or_keep(given); rc < 0) return rc;
  // The selection is tested only when the caller hands over an exchange. The explorer passes null
  // to keep the attached one, and so is not stopped by a selection.
  if (given && include_selection(exchange)) {
    say(MSG_DESELECT);
    return ERROR_CANCEL;
  }
  // One missing coordinate replaces both: a column of 5 with a line of -1 becomes the exchange's
  // own column and line, not a mixture.
  if (column == -1 || line == -1) {
    column = exchange->edit_column;
    line = exchange->edit_line;
  }
  load_set_fields(0);
  if (include_find_field(column, line, limit, open) != 0) {
    say(MSG_CANNOT_LOCATE, "Include-Text");
    return ERROR_CANCEL;
  }
  return 0;
}

// Finds the field, lets the page or the parameters change its record, rewrites the opening tag in
// place and then updates the content if asked. The content and the closing tag are not touched
// until that update.
int html_field::include_text_properties(edit_data_exchange* given, int column, int line) {
  // 1-2.
  edit_area_s open{};
  if (const int rc = include_field_at(given, column, line, 1000, &open); rc != 0) return rc;
  fld_include_s record{};
  // A field whose file cannot be read is still edited: the page asks for one.
  include_text_load(&record);
  // 3.
  int update_on_exit = 1;
  const std::string base = include_base.empty() ? document_folder : include_base;
  if (parameters.is_no_query()) {
    // Update keeps its default of 1 unless the parameter changes it, so a run without a page still
    // refreshes the field.
    parameters.get_parameter_as_boolean("Update", &update_on_exit);
  } else if (const int rc = include_pages::run_properties(&record, base.c_str(), &update_on_exit, false); rc < 0) {
    return rc;
  }
  // 4. Without a stamp, so that the next update loads the file.
  record.date[0] = 0;
  record.size = 0;
  // The field takes the area the search returned, the same one that write_open_tag is given below.
  field.start_x = open.start_x;
  field.start_y = open.start_y;
  field.end_x = open.end_x;
  field.end_y = open.end_y;
  include_text_set(&record, 0);
  if (const int rc = write_open_tag(open); rc < 0) return rc;
  // The start of the tag does not move when the tag is rewritten, so the old start position still
  // finds the field even if the new tag is longer or shorter.
  if (update_on_exit) return update_field(nullptr, open.start_x, open.start_y);
  return 0;
}

// ---- Opening the file ----

int html_field::include_text_open(edit_data_exchange* given, int column, int line) {
  edit_area_s open{};
  if (const int rc = include_field_at(given, column, line, 0, &open); rc != 0) return rc;
  fld_include_s record{};
  if (const int rc = include_text_load(&record); rc < 0) return rc;
  if (!record.file[0]) return ERROR_EOD;
  if (file_types::is_ms_office(record.path)) {
    // The desktop's program (xdg-open with an argument vector).
    if (!platform::desktop_open(record.path)) {
      if (!quiet()) mb::internal("html_field::include_text_open", 1, -1);
      return ERROR_WINDOWS_API;
    }
    return 0;
  }
  dll_control_s* app = support::app();
  // The frame and its callback are tested separately, and the number given to mb::internal tells
  // which one was absent. Quiet mode drops the message but not the error code.
  if (!app->frame) {
    if (!quiet()) mb::internal("html_field::include_text_open", 3, -1);
    return ERROR_CONDITION;
  }
  if (!app->open_file) {
    if (!quiet()) mb::internal("html_field::include_text_open", 4, -1);
    return ERROR_CONDITION;
  }
  // The request borrows record.path, a local, so it must not be used after open_file returns.
  include_open_request_s request{record.path, 0, 0};
  const int rc = app->open_file(&request);
  return rc < 0 ? rc : 0;
}

// ---- Removing ----

int html_field::include_text_remove_entry(const fld_include_entry_s& entry, int delete_content) {
  int rc = 0, x = 0, y = 0;
  // Callers set the close area to -1 throughout when no closing tag was found. Such a field loses
  // only its opening tag, even when the content was to go.
  const bool has_close = entry.close.start_y >= 0;
  if (delete_content && has_close) {
    // One area runs from the start of the opening tag to the end of the closing tag. With open
    // {0,4,30,4} and close {0,9,25,9} it is {0,4,25,9}.
    rc = write_area({entry.open.start_x, entry.open.start_y, entry.close.end_x, entry.close.end_y}, "", &x, &y);
    if (rc >= 0) rc = exchange->delete_if_blank_line(entry.open.start_y);
    // Once the first call has deleted the line, the next one moves up to the same number, so this
    // call tests what followed the field.
    if (rc >= 0) rc = exchange->delete_if_blank_line(entry.open.start_y);
    return rc < 0 ? rc : 0;
  }
  if (has_close) {
    rc = write_area(entry.close, "", &x, &y);
    if (rc >= 0) rc = exchange->delete_if_blank_line(entry.close.start_y);
  }
  if (rc >= 0) rc = write_area(entry.open, "", &x, &y);
  if (rc >= 0) rc = exchange->delete_if_blank_line(entry.open.start_y);
  return rc < 0 ? rc : 0;
}

int html_field::include_text_remove(edit_data_exchange* given, int column, int line) {
  // 1.
  fld_include_entry_s entry{};
  if (const int rc = include_field_at(given, column, line, 0, &entry.open); rc != 0) return rc;
  // The result is ignored on purpose: a field whose file cannot be loaded can still be removed.
  include_text_load(&entry.record);
  entry.close = {-1, -1, -1, -1};
  if (field.get_field_close(entry.open.start_x, entry.open.start_y, &entry.close, nullptr, 0) != 0)
    entry.close = {-1, -1, -1, -1};
  entry.status_code = file_status_of(entry.record.path, &entry.status_text);
  entry.up_to_date = include_text_check_file(&entry.record) > 0 ? 1 : 0;
  // 2.
  int delete_content = 0, delete_file = 0;
  parameters.get_parameter_as_boolean("DeleteContent", &delete_content);
  parameters.get_parameter_as_boolean("DeleteFile", &delete_file);
  // The page starts from the parameter values and overwrites them only when it is accepted. It
  // checks the file status itself, which is why the same check is made below only when no page is
  // shown.
  if (!parameters.is_no_query()) {
    if (const int rc = include_pages::run_remove(&entry, &delete_content, &delete_file); rc < 0) return rc;
  } else if (delete_file && entry.status_code != 0) {
    // A file that cannot be recycled stops the command before anything changes.
    say(MSG_NOT_ACCESSIBLE);
    return ERROR_CANCEL;
  }
  // 3.
  if (const int rc = exchange->transaction_open(0); rc < 0) return rc;
  const int removed = include_text_remove_entry(entry, delete_content);
  // Closed even after a failed removal, so the transaction is never left open. The removal's error
  // is reported ahead of the closing one.
  const int closed = exchange->transaction_close();
  if (removed < 0) return removed;
  if (closed < 0) return closed;
  exchange->set_caret_position(entry.open.start_x, entry.open.start_y);
  exchange->update_window_as_required(1);
  // 4.
  support::set_function_response("FieldsProcessed", 1);
  // The file goes last, after the document change has succeeded, so a failed edit cannot cost the
  // user the file. If the recycling fails, the field is already gone and FieldsProcessed stays 1.
  if (delete_file) {
    if (const int rc = file::delete_file_recycle(entry.record.path); rc < 0) {
      char reason[support::RESULT_TEXT_SIZE] = {};
      support::translate_windows_error(rc, reason, 1);
      say(MSG_DELETE_FAILED, reason);
      support::set_function_response("DeleteFileErrors", 1);
      return rc;
    }
  }
  support::set_function_response("DeleteFileErrors", 0);
  return 0;
}

// Works on the map of fields built once before any change. It returns the number of fields in that
// map, so fields nested in another's content are not counted.
int html_field::include_text_remove_all(edit_data_exchange* given) {
  // 1.
  if (const int rc = attach_or_keep(given); rc < 0) return rc;
  std::vector<fld_include_entry_s> list;
  if (const int rc = include_text_explore_map(&list); rc < 0) return rc;
  if (list.empty()) {
    say(MSG_NOTHING_TO_REMOVE);
    return NOTHING_TO_REMOVE;
  }
  // 2.
  int delete_content = 0, delete_files = 0;
  parameters.get_parameter_as_boolean("DeleteContent", &delete_content);
  parameters.get_parameter_as_boolean("DeleteFiles", &delete_files);
  int unavailable = 0;
  for (const fld_include_entry_s& e : list) unavailable += e.status_code != 0 ? 1 : 0;
  if (!parameters.is_no_query()) {
    if (const int rc = include_pages::run_remove_all(&list, unavailable, &delete_content, &delete_files); rc < 0)
      return rc;
  } else if (delete_files && unavailable) {
    say(MSG_ALL_NOT_ACCESSIBLE);
    return ERROR_CANCEL;
  }
  // 3. From the last field to the first, so the earlier areas keep their places.
  if (const int rc = exchange->transaction_open(0); rc < 0) return rc;
  int removed = 0;
  // The index is tested and then lowered, so three entries are visited as 2, 1, 0. The first
  // negative result stops the loop.
  for (size_t i = list.size(); i-- > 0 && removed >= 0;) removed = include_text_remove_entry(list[i], delete_content);
  const int closed = exchange->transaction_close();
  if (removed < 0) return removed;
  if (closed < 0) return closed;
  exchange->update_window_as_required(1);
  // 4. Each file once, however many fields name it.
  int failures = 0;
  if (delete_files) {
    std::set<std::string> done;
    for (const fld_include_entry_s& e : list) {
      // The insert reports false for a path already seen, so a file named by three fields is
      // recycled once. Entries without a path are skipped.
      if (!e.record.path[0] || !done.insert(e.record.path).second) continue;
      if (file::delete_file_recycle(e.record.path) < 0) ++failures;
    }
    // Failed deletions do not turn the command into an error. They show in this message and in
    // DeleteFileErrors, while the count of fields is still returned.
    if (failures) say(MSG_FILES_NOT_DELETED);
  }
  // 5.
  const int count = static_cast<int>(list.size());
  support::set_function_response("FieldsProcessed", count);
  support::set_function_response("DeleteFileErrors", failures);
  return count;
}

// ---- The list ----

int html_field::include_text_explore_map(std::vector<fld_include_entry_s>* list) {
  list->clear();
  load_set_fields(0);
  for (int token = next_field_at(0, 0, include_open_kinds); token > 0;) {
    if (static_cast<uint32_t>(token) != SGML_FIELD_NAME_INCLUDE_TEXT) {
      token = next_field(include_open_kinds);
      continue;
    }
    fld_include_entry_s entry{};
    entry.open = {field.start_x, field.start_y, field.end_x, field.end_y};
    // Cleared for each field, so that the text taken after a failed load belongs to this one.
    reset_field_error();
    if (include_text_load(&entry.record) < 0) {
      entry.status_text = field_error;
      entry.status_code = ERROR_SYNTAX;
    }
    entry.close = {-1, -1, -1, -1};
    const int closed = field.get_field_close(entry.open.start_x, entry.open.start_y, &entry.close, nullptr, 0);
    if (closed != 0) entry.close = {-1, -1, -1, -1};
    // Once a path is known, the file's own status replaces the one a failed load left above.
    if (entry.record.path[0]) {
      entry.status_code = file_status_of(entry.record.path, &entry.status_text);
      entry.up_to_date = include_text_check_file(&entry.record) > 0 ? 1 : 0;
    }
    list->push_back(entry);
    // Fields inside this one's content go with it.
    token = closed == 0 ? next_field_at(entry.close.end_x, entry.close.end_y, include_open_kinds)
                        : next_field_at(entry.open.end_x, entry.open.end_y, include_open_kinds);
  }
  return 0;
}

// Shows the list and opens the chosen file only after the page has closed.
int html_field::include_text_explore(edit_data_exchange* given) {
  if (const int rc = setup_sgml_stuff(given); rc < 0) return rc;
  std::vector<fld_include_entry_s> list;
  if (const int rc = include_text_explore_map(&list); rc < 0) return rc;
  // Properties, Remove and Remove All run from the page itself.
  int chosen = -1;
  const int command = include_pages::run_explore(this, &list, &chosen);
  if (command < 0) return command;
  // The page rebuilds this same vector after its commands, so the index refers to the current
  // list; it is still checked against the size before use.
  if (command != include_pages::EXPLORE_OPEN || chosen < 0 || chosen >= static_cast<int>(list.size())) return 0;
  const fld_include_entry_s& entry = list[static_cast<size_t>(chosen)];
  return include_text_open(nullptr, entry.open.start_x, entry.open.start_y);
}
