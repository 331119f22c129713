// The IDE's command dispatcher: every menu, ribbon, toolbar, quick-key and
// script command passes through app_functions::dispatch, which logs it,
// checks permissions, runs the script hooks and the collaboration checks and
// offers it to the IDE, the application functions, the file history and the
// active view. menu_functions adds the IDE's own functions.
#pragma once
#include <cstdint>

#include "FrameWork/Frame/views/vic.h"
#include "Platform/win/win_defs.h"
#include "Platform/win_types.h"

class app_manager;
class edit_manager;
class mdi_mca;
class menu_support;
class upl_control;
struct dll_control_s;
struct frame_window_s;

namespace app_function_ids {
constexpr int QUIET_FIRST = 10100, QUIET_LAST = 10200;
constexpr int HISTORY_FIRST = 9001, HISTORY_LAST = 9011;
constexpr int PSEUDO_OPENED_DOCUMENT = 16500, PSEUDO_OPENED_PROJECT = 16501;
constexpr int MENU_FIRST = 10000, MENU_LAST = 19999;
constexpr int RIBBON_SETUP = 10101, RIBBON_CHANGE = 10102, MENU_ITEM_STATE = 10103;
constexpr int DRAG_TO_OPEN = 10105, FILE_RECOVERY = 10106, PERMISSION_EDITOR = 10107;
constexpr int TAB_POPUP_REMEMBER_ACTIVE = 14805, TAB_POPUP_STAY_ACTIVE = 14806;
}  // namespace app_function_ids

// The message 10103 carries: a function id and the state the IDE fills
// (1 available, 17 available and checked).
struct menu_item_state_s {
  int32_t function_id;
  int32_t state;
};

// Messages of the IDE's string table used by the application functions.
constexpr int IDE_MESSAGE_COPY_PATH_UNTITLED = 30251;
constexpr int IDE_MESSAGE_FOLDER_UNTITLED = 30261;
constexpr int IDE_MESSAGE_FOLDER_OBJECT = 30262;

class app_functions {
 public:
  app_functions();
  virtual ~app_functions();
  app_functions(const app_functions&) = delete;
  app_functions& operator=(const app_functions&) = delete;

  // The pointers the dispatcher works with; the record's function_dispatch
  // hook fills them from the program's objects on its first call.
  struct bindings_s {
    dll_control_s* record = nullptr;
    app_manager* applications = nullptr;
    edit_manager* edits = nullptr;
    mdi_mca* mdi = nullptr;
    menu_support* menu = nullptr;
    frame_window_s* frame = nullptr;
    upl_control* upl = nullptr;
  };
  void bind(const bindings_s& bindings) { bound = bindings; }
  const bindings_s& bindings() const { return bound; }

  // The command's result; 0x86000000 when nobody handled it.
  int dispatch(int id, const char* parameters, uint64_t a, int64_t b);

  // The operations, in the order of the derived classes' table.
  virtual int program_function(int id, const char* parameters, uint64_t a, int64_t b);
  virtual int global_common_dispatch(int id, const char* parameters, uint64_t a, int64_t b);
  virtual int post_dispatch(int id);
  virtual int view_close(HWND window);
  virtual int file_close_all(int keep);
  virtual int file_close_all_but_this();
  virtual int file_copy_path();
  virtual int file_open_folder();
  virtual int file_open_from_folder();
  virtual int file_save_all();
  virtual int collaborate_not_supported();
  virtual int collaborate_lock_lock();
  virtual int collaborate_lock_unlock();
  virtual int collaborate_note_new();
  virtual int collaborate_note_list();
  virtual int collaborate_notify_new(int kind);
  virtual int collaborate_notify_new_popup(win::POINT* point);
  virtual int collaborate_notify_list();
  virtual int collaborate_sign_off();
  virtual int collaborate_task_new(int kind);
  virtual int collaborate_task_new_popup(win::POINT* point);
  virtual int collaborate_task_list();
  virtual int collaborate_tools_popup(win::POINT* point);
  virtual int collaborate_task_templates();
  virtual int collaborate_notify_templates();

  // The view that took the current command.
  vic* current_view() const { return view; }

 protected:
  // What the dispatcher asks of other libraries, one call each, so that a
  // test can stand in for them.
  virtual int check_permission(int id);
  virtual int run_hook(int id, const char* text);
  virtual int hook_last_error(int id);
  virtual int collaboration_check(int id, int phase);
  virtual vic* choose_view(int id, uint64_t a, int64_t b);
  virtual int open_from_history(int id);

  bindings_s bound;
  vic* view = nullptr;
  // Stands in as the view when no usable view is active.
  vic stand_in_view;
  // Follow-up dispatches inside the current one.
  static constexpr int MAX_NESTING = 64;
  int nesting = 0;

 private:
  int dispatch_again(int result);
  int offer_handlers(int id, const char* parameters, uint64_t a, int64_t b);
  void log_command(int id, uint64_t a);
  bool has_active_document() const;
};

// The IDE's own functions on top of the application functions.
class menu_functions : public app_functions {
 public:
  int program_function(int id, const char* parameters, uint64_t a, int64_t b) override;

 private:
  int menu_item_state(const char* parameters);
  int new_text_window(int file_type);
};

namespace ide {

// The program's dispatcher, a static object living for the whole run.
menu_functions& dispatcher();

}  // namespace ide
