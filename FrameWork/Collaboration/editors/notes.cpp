// Notes: the commands show a fixed message and open the note manager or a
// note editor whose pages hold no fields yet; nothing is stored. The record
// functions that exist are here too.
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "FrameWork/Collaboration/core/collab_app.h"
#include "FrameWork/Collaboration/core/collaboration.h"
#include "FrameWork/Collaboration/editors/editor_support.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/strings/csv_string.h"
#include "FrameWork/Support/ui/dialog.h"

namespace {

// Opens two dialogs through run_page and turns their non-negative results into 0. note_new makes a
// local record, passes the default text through note_string_to_data and gives the record to
// note_edit, whose page borrows it together with a string pool that lives for that one call. The
// list command shows its message and then runs the manager.
constexpr char NOTE_MANAGER_TEMPLATE[] = "NoteEdit01Dlg";
constexpr char NOTE_EDITOR_TEMPLATE[] = "NoteEdit02aDlg";
constexpr char NOT_DONE[] = "To me completed";
constexpr char NOTE_SETTINGS_FILE[] = "Note Settings.ini";

// The default text of a new note, made on first use.
const char* default_note_text() {
  static std::string text;
  static std::once_flag made;
  // Fills the text once even if several threads arrive together. The string is static, so the
  // returned pointer stays valid after the call.
  std::call_once(made, [] { text = "Version,Subject,Notes,User Data"; });
  return text.c_str();
}

class cm_note_page_c : public dialog_page {
 public:
  int load() override { return 0; }
  int validate() override { return 0; }
};

// Borrows both pointers and frees neither, so the record and the pool must outlive the dialog.
class cm_note_page_a : public dialog_page {
 public:
  cm_note_page_a(cm_c_note_s* note, xStringPool* pool) : note(note), pool(pool) {}
  int load() override { return 0; }
  int validate() override { return 0; }
  cm_c_note_s* note;
  xStringPool* pool;
};

}  // namespace

int collaboration::note_manager() {
  const int result = collab_editors::run_page(new cm_note_page_c, NOTE_MANAGER_TEMPLATE, nullptr);
  return result < 0 ? result : 0;
}

int collaboration::note_edit(const char* title, cm_c_note_s* note) {
  xStringPool pool;
  const int result = collab_editors::run_page(new cm_note_page_a(note, &pool), NOTE_EDITOR_TEMPLATE, title);
  return result < 0 ? result : 0;
}

int collaboration::note_list() {
  mb::ok(NOT_DONE);
  // The manager's result is dropped, so the list command returns 0 even if the dialog fails.
  note_manager();
  return 0;
}

int collaboration::note_new() {
  mb::ok(NOT_DONE);
  cm_c_note_s note{};
  note_string_to_data(default_note_text(), &note);
  return note_edit("New Note", &note);
}

int collaboration::note_string_to_data(const char* text, cm_c_note_s* note) {
  record_forms::area_pool area(note->text_area, record_forms::area_pool::RESTART);
  // The area has just been restarted, so offsets from earlier text would no longer match it.
  for (int32_t& offset : note->field_offset) offset = 0;
  csvString reader;
  reader.set_record(text != nullptr ? text : "");
  std::vector<char> version(CM_TEXT_AREA_SIZE);
  reader.get_field(version.data(), CM_TEXT_AREA_SIZE);
  return 0;
}

int collaboration::note_data_to_string(const cm_c_note_s*, char*) { return 0; }

int collaboration::note_put_string(xStringPool* pool, const char* text, char** out) {
  // Null and empty texts use no room: they get the pointer for pool offset 0.
  if (text == nullptr || text[0] == 0) {
    *out = pool->get_string_pointer(0);
    return 0;
  }
  const int length = static_cast<int>(std::strlen(text));
  // Room must be secured before the text is put in, and it includes the terminator: "abc" has
  // length 3 and asks for 4.
  if (pool->test_pool_realloc(length + 1) != 0) return ERROR_OVERFLOW;
  return pool->put_string(text, length, out);
}

int collaboration::note_get_settings_file(char* text) {
  // The caller's buffer must hold at least 4096 characters, as that is the size given to the copy.
  collab_app::copy_text(text, 4096, collab_app::template_file(NOTE_SETTINGS_FILE).c_str());
  return 0;
}
