// collaboration: the collaboration library's one class. An object holds the
// data stores of the five locations (enterprise file, user file, project,
// project entry, templates) for one operation, command or script; the static
// members convert records, identifiers and locations and need no object.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Collaboration/core/collab_records.h"
#include "Platform/win/win_defs.h"

class file_object;
struct cm_location;
class cm_ct_manager;
class xStringPool;
class script;
struct dll_control_s;
struct sl_dll_session_s;
struct sp_call_s;

// Result codes of the stores.
constexpr int CM_ERROR_NO_LOCATION = static_cast<int>(0x80000001u);     // the first letter names none
constexpr int CM_ERROR_WRONG_TYPE = static_cast<int>(0x80000002u);      // the second letter is wrong
constexpr int CM_ERROR_NO_LOCATION_NAME = static_cast<int>(0x80001001u);  // no shared folder, no project
constexpr int CM_ERROR_IN_USE = static_cast<int>(0x80001002u);          // held by another after 15 s

// One location's records. Event and note lines read from a file are kept as
// they were read and written back with the next save.
struct cm_data_store_s {
  cm_data_store_s();
  ~cm_data_store_s();
  cm_data_store_s(const cm_data_store_s&) = delete;
  cm_data_store_s& operator=(const cm_data_store_s&) = delete;

  std::unique_ptr<file_object> file;  // while open, the store holds its file
  char name[16] = {};                 // empty: not loaded
  int32_t last_serial_event_id = 0;
  int32_t last_serial_note_id = 0;
  int32_t last_serial_notification_id = 0;
  int32_t last_serial_task_id = 0;
  std::vector<cm_c_key_s> events;
  std::vector<cm_c_key_s> notes;
  std::vector<cm_c_alert_s> alerts;
  std::vector<cm_c_task_s> tasks;
  std::string event_lines;  // "[Events]" lines as read, each ended by CR
  std::string note_lines;   // "[Notes]" lines as read
};

class collaboration {
 public:
  static constexpr uint32_t OBJECT_SIZE = 0x00C0111A;  // the class stamp

  collaboration();
  ~collaboration();
  collaboration(const collaboration&) = delete;
  collaboration& operator=(const collaboration&) = delete;

  // ---- Identifiers, locations and project-held data (core/collab_identifiers.cpp) ----
  static int get_location_from_id(const char* id);
  static int get_location_description_from_id(const char* id, char* text);
  static int get_type_from_id(const char* id);
  static int create_id(int location, int type, int number, char* text);
  static int is_location_project(const char* id);
  static int is_location_project(int location);
  static int is_bad_location(int location, const char* operation);
  // text holds 4096 bytes.
  static int get_location_name(int location, char* text);
  static int get_settings_file(char* text);
  static int get_ctd_file(int place, int kind, char* text);
  static int add_ctd_file_suffix(int kind, char* text);
  static int is_project_open();
  static int is_project_ok();
  static int get_project_data(const char* name, char* text, int size);
  static int set_project_data(const char* name, const char* value);
  static int get_project_entry(const char* entry, const char* kind, int index, char* text, int size);
  static int set_project_entry(const char* entry, const char* kind, int index, const char* value);
  static int delete_project_section(const char* kind, const char* entry);
  static int get_project_select_list(char* text, int size);
  static int validate_function_codes(const char* list, char* text);
  static int get_function_description(const char* code, char* text);
  static int share_setup(const char* text);
  static int share_get_control_path(const char* path, char* text);

  // ---- Task records (core/task_record.cpp) ----
  static int task_data_to_string(const cm_c_task_s* task, char* text);
  static int task_string_to_data(const char* text, cm_c_task_s* task);
  static int task_data_to_html(const cm_c_task_s* task, char* text, const cm_template_s* request);
  // An HTML table of every enterprise, user and project task (store/task_list.cpp).
  static int get_task_list_as_html(xStringPool* pool, const char* request);
  // The task's text of one field ("" when empty).
  static const char* task_field(const cm_c_task_s* task, int field);

  // ---- Notification records (core/alert_record.cpp) ----
  static int notify_data_to_string(const cm_c_alert_s* alert, char* text);
  static int notify_string_to_data(const char* text, cm_c_alert_s* alert);
  static int notify_data_to_html(const cm_c_alert_s* alert, char* text, const cm_template_s* request);
  static const char* alert_field(const cm_c_alert_s* alert, int field);

  // One field as HTML character data ("&nbsp;" when empty); out holds 4096 bytes.
  static int html_get_field(const char* text, char* out);
  static int html_get_field_date(const char* text, char* out);

  // ---- Data stores (store/) ----
  int data_store_open(int location, int write);
  int data_store_save(int location);
  int data_store_release(int location);
  int data_store_close(int location);
  int data_store_flush(int location);
  int data_store_destroy(int index);
  int data_store_destroy_all();
  int data_store_is_loaded(int location);
  int data_store_is_up_to_date(int location);
  int data_store_is_exclusive(int location);
  int data_store_load_all();
  int data_store_alert_add(const char* id, const cm_c_alert_s* alert);
  int data_store_alert_get(const char* id, cm_c_alert_s* alert);
  int data_store_alert_update(const char* id, const cm_c_alert_s* alert, int option);
  int data_store_alert_delete(const char* id);
  int data_store_task_add(const char* id, cm_c_task_s* task);
  int data_store_task_get(const char* id, cm_c_task_s* task);
  int data_store_task_update(const char* id, const cm_c_task_s* task, int option);
  int data_store_task_delete(const char* id);
  int data_store_task_get_task_count(int index);
  static int data_store_task_get_task_count(const cm_data_store_s* store);
  static int data_store_find_alerts(const cm_data_store_s* store, const char* id);
  static int data_store_find_task(const cm_data_store_s* store, const char* id);
  // The store of a location (1 to 5), or null.
  cm_data_store_s* data_store(int location);

  // ---- E-mail (email/) ----
  static int send_task_email(const cm_c_task_s* task, const char* change);
  int send_task_email(const char* id, const char* change);
  static int send_notify_email(const cm_c_alert_s* alert, const char* change);
  int send_notify_email(const char* id, const char* change);

  // ---- Project lock records (store/data_store_lock.cpp) ----
  // Reads "ProjectInfoLock" into the cleared record; 0.
  static int data_store_lock_load(cm_lock_info_s* lock);
  // Writes it (an empty text deletes the variable); ERROR_OVERFLOW, with the
  // variable unchanged, for a text past 4,096 bytes.
  static int data_store_lock_save(const cm_lock_info_s* lock);
  // The lock's stored text (4,096 bytes) and back; the reader takes any text.
  static int lock_to_text(const cm_lock_info_s* lock, char* text);
  static int lock_from_text(const char* text, cm_lock_info_s* lock);
  // Hard, or locking some function.
  static bool lock_exists(const cm_lock_info_s* lock);
  // Until is set and not later than now.
  static bool lock_expired(const cm_lock_info_s* lock);
  // The stored form of an access code (a salted digest, at most 63
  // characters); "" for an empty code.
  static std::string lock_code_digest(const char* code);
  // Whether a typed code matches the stored field: its digest, or the field
  // itself (exactly) when the field holds a code stored as typed.
  static bool lock_code_accepts(const char* stored, const char* typed);
  // Saves the given lock without a dialog: 0x82100001 without an open
  // project, 0x82100002 for one that cannot hold collaboration data.
  int project_lock(const cm_lock_info_s* lock);
  // The lock's notice (editors/lock_pages.cpp); 0, or the dialog's error.
  static int project_authorize_unlock(const cm_lock_info_s* lock, uint32_t flags);
  // The lock, unlock and sign-off commands (editors/lock_pages.cpp).
  int project_lock(int unused);
  int project_unlock();
  int project_unlock(cm_lock_info_s* lock, int pass_code_mode);
  int project_sign_off();

  // ---- Task editor (editors/) ----
  // Runs the editor over the record: 0 after OK, ERROR_CANCEL or another
  // negative dialog result. stores may be null.
  static int task_edit(const char* title, cm_c_task_s* task, cm_data_store_s* stores);
  // Edits a stored task of this object's stores and saves it.
  int task_edit(const char* id);
  // The "Function Blocked" notice for a task; caption may be null.
  int task_block_notify(const char* id, const char* caption);

  // ---- Task creation, status changes and the task manager (editors/) ----
  int task_list();
  // function: 0 (ask for the location) or 10284 to 10287.
  int task_new(int function);
  static int task_new_popup(const win::POINT* point);
  static int task_tools_popup(const win::POINT* point);
  // date: null leaves the completion fields; "" empties them.
  int task_set_status(const char* id, const char* status, const char* date, const char* name);

  // ---- Notification creation, editing, pop-ups and the manager (editors/) ----
  // function: 0 (ask for the location) or 10223 to 10226.
  int notify_new(int function);
  static int notify_new_popup(const win::POINT* point);
  // Always 0.
  int notify_list();
  int notify_edit(const char* id);
  // may_cancel 0 shows only "Close" and answers 0.
  int notify_popup(const char* id, const char* caption, int may_cancel);
  // Does nothing.
  static int notification_templates();

  // ---- Task templates (editors/) ----
  // The choice of the task templates file, edited and written anew on OK.
  static int task_templates();
  // The choice 0 (shared), 1 (user) or 2 (custom) with its path (4,096
  // bytes), or the dialog's negative result.
  static int select_template_file(const char* title, char* path);
  static int edit_task_templates(cm_ct_manager* manager, const char* caption);

  // ---- Notes (editors/) ----
  // Both show "To me completed" first; note_list always answers 0.
  int note_list();
  int note_new();
  static int note_string_to_data(const char* text, cm_c_note_s* note);
  static int note_data_to_string(const cm_c_note_s* note, char* text);
  static int note_put_string(xStringPool* pool, const char* text, char** out);
  // "Note Settings.ini" of the template folder, or "" when it is missing.
  static int note_get_settings_file(char* text);

  // ---- Menu-function checks (checks/) ----
  // Before (phase 0) and after (any other phase) a menu function runs: 0, or
  // ERROR_CANCEL when it must not run.
  static int process_menu_function(int id, int phase);
  static int is_function_store_up_to_date();
  static int function_load_store();
  static int function_load_tasks(cm_data_store_s* store);
  static int function_load_alerts(cm_data_store_s* store);
  static int function_load_lock();
  static int function_add_item(const char* code, const char* item, uint32_t flags);
  static int function_release_store();
  static int function_lock(int id);
  static int function_task_block(int id, const char* task);
  static int function_notify_popup(int id, const char* alert, int pre);
  static int function_notify_email(int id, const char* alert);
  static int function_get_description(int id, char* text);

  // ---- "Collaboration" script functions (module/collab_script.cpp) ----
  // Each reads its parameters from the call, sets the call's value and puts
  // a failed task operation into the script's last error; a negative result
  // is a parameter error that ends the call.
  int sk_create_task(sp_call_s* call);
  int sk_delete_task(sp_call_s* call);
  int sk_edit_task(sp_call_s* call);
  int sk_edit_task_data(sp_call_s* call);
  int sk_get_task_count(sp_call_s* call);
  int sk_get_task_ids(sp_call_s* call);
  int sk_get_task_properties(sp_call_s* call);
  int sk_update_task(sp_call_s* call);
  // A task's properties from parameter *n (a property text, a keyed list or
  // one row of a keyed table) into the cleared record; names it does not
  // know go into unknown (256 bytes), joined by ",". 0 with *n moved past
  // the parameter, a parameter error, or ERROR_OVERFLOW when a value does
  // not fit the record (an ID or Location of 16 characters or more, values
  // beyond the text area).
  int sk_task_params_to_struct(sp_call_s* call, int* n, cm_c_task_s* task, char* unknown);
  // The task as the call's result: the pairs ID, TimeStamp, Location and
  // the 19 fields; the first failure of the result writers.
  int sk_task_struct_to_params(sp_call_s* call, const cm_c_task_s* task);

  // ---- Module (module/) ----
  static int set_app_data(dll_control_s* record);
  // The record in use: the program's once set_app_data took it, else the
  // library's default record.
  static dll_control_s* app();
  static int script_register();
  static int script_destroy(sl_dll_session_s* session);
  static int script_function_dispatch(sl_dll_session_s* session, uint32_t code, sp_call_s* call);

  uint64_t object_size = OBJECT_SIZE;
  cm_data_store_s stores[6];
  char last_task_id[32] = {};
  script* script_handle = nullptr;

 private:
  int open_file_store(int location, int write);
  int open_project_store(int location);
  int read_store_text(cm_data_store_s* store, const std::string& text);
  int save_file_store(int location);
  int save_project_store(int location);
  int task_add_group(cm_location* location);
  int task_manager(const char* title, const char* highlight);
  int notify_edit(const char* title, cm_c_alert_s* alert);
  int notify_manager();
  int note_manager();
  int note_edit(const char* title, cm_c_note_s* note);
  friend class cm_task_page_c;
  friend class cm_alert_page_c;
};
