// The embedded-object library: `object_view`, the MDI view that shows a PDF
// file or a Flash movie through the ActiveX host, and `objects`, the
// library's module (start-up and which of the two controls exist). A view
// without an open control paints " Viewer Not Available ".
#pragma once
#include <cstdint>

#include "FrameWork/Frame/views/vic.h"
#include "FrameWork/Objects/AFXViewer/afxportal.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/win/win_defs.h"
#include "Platform/win_types.h"

class dll_control;
class edit_data_exchange;
struct dll_control_s;

constexpr char OBJECT_VIEW_CLASS[] = "object_view";
// The view's window-kind word, answered to 0x918 and left in exchanges.
constexpr uint32_t OBJECT_VIEW_KIND = 0x40100050;
// The view type of the module ("ObjectView").
constexpr uint32_t OBJECT_VIEW_TYPE = 4;

// The private messages the view answers.
constexpr UINT OVM_SET_DOCUMENT = 0x906;
constexpr UINT OVM_GET_OBJECT = 0x910;
constexpr UINT OVM_GET_KIND = 0x918;
constexpr UINT OVM_IDLE = 0x964;
constexpr UINT OVM_QUERY_CHANGES = 0x966;
constexpr UINT OVM_GET_EDX = 0x98A;
constexpr UINT OVM_CHECK_EDX = 0x992;
constexpr UINT OVM_REFRESH_STATUS = 0x9A8;
constexpr UINT OVM_FOCUS_REQUEST = 0xA56;
// What the view sends: the container's close request and the frame's
// status refresh.
constexpr UINT OVM_CONTAINER_CLOSE = 0xA42;
constexpr UINT OVM_FRAME_STATUS = 0x922;

// Attach flags.
constexpr int OV_ATTACHED = 0x1;  // an outside document
constexpr int OV_DETACHED = 0x2;  // no document
constexpr int OV_OWNED = 0x4;     // the view destroys the outside document

class objects {
 public:
  // Module start-up with the program's record.
  static int set_app_data(dll_control_s* record);
  // Whether the Adobe Reader and Flash Player controls exist (1) or not (0).
  static int is_reader_available();
  static int is_flash_available();
  // The record in use: the program's once start-up took it, else the base
  // library's.
  static dll_control_s* app();
  // The module object "Object View".
  static dll_control* module();
};

class object_view : public vic {
 public:
  object_view();
  ~object_view() override;
  object_view(const object_view&) = delete;
  object_view& operator=(const object_view&) = delete;

  static int register_class();
  static int unregister_class();
  static int get_edit_class(char* name);
  static int mdi_new_object(HICON icon);
  static int mdi_open_object(const char* path, int type, HICON icon);
  static LRESULT window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

  // ---- Menu functions ----
  int is_function_available_setup() override;
  int is_function_available(int function) override;
  int ribbon_setup(int mode) override;
  int file_properties() override;
  int edit_find(char* text, win::POINT* point) override;
  int edit_find_again() override;
  int edit_find_and_replace(char* text, char* other) override;
  int go_to_position(int value, int other) override;
  int quick_key(int value) override;
  int edit_clear(int value) override;
  int edit_clipboard_copy(int value) override;
  int edit_clipboard_is_available() override;
  int edit_clipboard_paste(win::POINT* point) override;
  int edit_select_all(int value) override;
  int edit_undo() override;
  int file_print() override;
  int file_save(int value) override;
  int file_save_as(int value, char* text) override;

  int zoom_window();
  int refresh_state_data();
  int update_frame_status(int flag);
  int load();
  int save();
  int next_edit_action();
  int wm_char();
  int wm_command();
  int wm_destroy();
  int wm_initmenu();
  int wm_keydown();
  int wm_menuselect();
  int wm_queryendsession();
  int wm_syscommand();

  // ---- Window messages ----
  LRESULT message_dispatch(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  int wm_create(HWND window, const win::CREATESTRUCTA* create);
  int wm_close();
  int wm_ncdestroy();
  int wm_size(LPARAM lparam);
  int wm_setfocus(WPARAM code_high);
  int wm_paint();
  int set_map_control_pointer(int mode, mapped_data* attached);
  int emx_get_edx(edit_data_exchange* exchange);
  int emx_set_edx(WPARAM wparam, edit_data_exchange* exchange);

  int32_t size_stamp;
  HWND container_window = nullptr;
  HWND view_window = nullptr;
  int height = 0, width = 0;
  mapped_data own_document;
  mapped_data* document = nullptr;
  int attach_flags = 0;
  int control_open = 0;
  afxportal portal;
};
