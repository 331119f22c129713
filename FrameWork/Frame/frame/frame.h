// The application frame: the library's start-up and shut-down, the frame
// window (class, creation, layout, kept positions, destruction), the message
// loops with their modeless-window table, and the creation of every view
// window on the user-interface thread.
#pragma once
#include <cstdint>

#include "FrameWork/Frame/frame/frame_window.h"
#include "FrameWork/Support/core/app_record.h"
#include "Platform/win/win_defs.h"
#include "Platform/win_types.h"

struct sl_run_param_s;

// The frame's private messages.
constexpr UINT FWM_GET_FRAME = 0x910;
constexpr UINT FWM_GET_WINDOW_TYPE = 0x918;
constexpr UINT FWM_ACTIVATE_VIEW = 0x920;
constexpr UINT FWM_UPDATE_BARS = 0x922;
constexpr UINT FWM_SELECT_RIBBON = 0x924;
constexpr UINT FWM_ENABLE_RIBBON = 0x926;
constexpr UINT FWM_GET_TOOL_HANDLE = 0x928;
constexpr UINT FWM_CLOSE_HANDLE = 0x92A;
constexpr UINT FWM_CREATE_WINDOW = 0x92B;
constexpr UINT FWM_MESSAGE_BOX = 0x92C;
constexpr UINT FWM_OMNIBUS = 0x92E;
constexpr UINT FWM_SET_ACTIVE_VIEW = 0x930;
constexpr UINT FWM_POSITION_DISPLAY = 0x93C;
constexpr UINT FWM_GET_KEY_STATE = 0x93E;
constexpr UINT FWM_KEY_DISPLAY = 0x940;
constexpr UINT FWM_VIEW_ACTIVATION = 0x944;
constexpr UINT FWM_VIEW_QUERY_CLOSE = 0x960;
constexpr UINT FWM_VIEW_CLOSE_NOW = 0x962;
constexpr UINT FWM_RUN_INITIALIZE = 0xA00;
constexpr UINT FWM_FOREGROUND = 0xA02;
constexpr UINT FWM_COMMAND_LINE = 0xA04;
constexpr UINT FWM_ADD_MODELESS = 0xA06;
constexpr UINT FWM_DELETE_MODELESS = 0xA08;
constexpr UINT FWM_YIELD = 0xA0A;
constexpr UINT FWM_LEFT_MESSAGE = 0xA0C;
constexpr UINT FWM_DRAG_OVER = 0xA0E;
constexpr UINT FWM_DROP_FINISH = 0xA10;
constexpr UINT FWM_TRACK_MENU = 0xA12;
constexpr UINT FWM_CLOSE_DIALOGS = 0xA14;

// Commands the frame sends to the program.
constexpr int FW_COMMAND_REFRESH_STATUS = 10101;
constexpr int FW_COMMAND_RIBBON_CHOSEN = 10102;
constexpr int FW_COMMAND_EXIT = 11209;

// Record flags the frame sets.
constexpr uint64_t APP_FLAG_NON_CLIENT_DESTROYED = 0x400;
constexpr uint64_t APP_FLAG_CLIENT_DESTROYED = 0x800;
constexpr uint64_t APP_FLAG_KEY_TIPS = 0x10000;
constexpr uint64_t APP_FLAG_NO_SIZE_GRIP = 0x400000;

// The frame state word (the record's menu_flags).
constexpr uint32_t FS_RIBBON = 0x10;
constexpr uint32_t FS_POPUP_OPEN = 0x20000;
constexpr uint32_t FS_KEY_TIPS_A = 0x40000;
constexpr uint32_t FS_KEY_TIPS_B = 0x80000;
constexpr uint32_t FS_MENUS_NOT_HANDLED = 0x100000;
constexpr uint32_t FS_MENU_LOOP_KEY_TIPS = 0x200000;

constexpr int FW_MODELESS_COUNT = 64;
constexpr int FW_CREATE_WAIT_MS = 5000;
constexpr int FW_DOCK_ACROSS = 200;  // height of a top or bottom pane
constexpr int FW_DOCK_SIDE = 250;    // width of a left or right pane

// The mail layer as the frame's start of services calls it; tests put a
// recorder in its place.
struct frame_mail_s {
  int (*set_postmaster_address)(const char* address);
  int (*start_postmaster)(const char* host, const char* user, const char* password, unsigned short port);
  int (*stop_postmaster)();
  int (*set_global_email_parameters)(int mode, const char* alias, const char* host, const char* user,
                                     const char* password, unsigned short port, const char* from);
};

// A caret position for the status bar (message 0x93C kinds 0 and 1).
struct fw_position_s {
  int32_t column;
  int32_t character;
  int32_t line;
};

// A popup menu another module asks the frame to show (message 0xA12).
struct fw_popup_menu_s {
  uint32_t size;  // 64
  win::HMENU menu;  // null: loaded from instance and name
  HINSTANCE instance;
  const char* name;
  int32_t keep_state;  // 0: the items' states are set first
  HWND window;         // the point is in its client coordinates
  int32_t x, y;        // -1 in either: at the caret
  int32_t return_code_mode;
  int32_t result;
};
static_assert(sizeof(fw_popup_menu_s) == 64, "the request's size is its stamp");

constexpr int FW_INITIALIZE_COUNT = 16;

namespace frame {

// ---- Start-up and shut-down ----

// Keeps the program's record and registers the module, its settings and its
// view functions: 0, ERROR_PARAMETER for a record of the wrong size,
// ERROR_CONDITION when the record carries no menu object.
int set_app_data(dll_control_s* record);
// Starts the e-mail services from the frame settings; 0.
int start_services();
// Releases what the library created; 0.
int dll_destroy();
// Unregisters the frame class named in the record's frame description; 0.
int unregister_class();
// Posts WM_CLOSE to the frame; non-zero when posted.
int close_frame();
// Asks 1106; ERROR_CANCEL, or on OK ends the process with status 255.
int crash_frame();

// The mail layer in use; set_mail_layer({}) restores the real one.
void set_mail_layer(const frame_mail_s& layer);
const frame_mail_s& mail_layer();

// ---- The frame window ----

int init_frame_class(frame_window_s* frame);
int init_frame(frame_window_s* frame);
int create_frame_window(frame_window_s* frame);
int get_last_frame_position(frame_window_s* frame);
int set_last_frame_position(frame_window_s* frame);
int get_last_cascade_position(int* x, int* y, int* width, int* height);
int set_last_cascade_position(int x, int y, int width, int height);
// The frame's procedure (the frame class's).
LRESULT frame_window_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
// Lays the client area out for a client size.
void frame_layout(frame_window_s* frame, int width, int height, WPARAM size_kind);

// ---- Loops and view windows ----

int windows_message_dispatch_loop(frame_window_s* frame);
int yield_dispatch_loop(frame_window_s* frame);
int yield_settle_loop(frame_window_s* frame);
int add_handle_to_dispatch_loop(HWND window);
int delete_handle_from_dispatch_loop(HWND window);
// The modeless table's entry at an index, null past the last.
HWND modeless_window(int index);
void create_windows_cs_init(fw_create_window_s* request);
int is_valid_create_window_control(const fw_create_window_s* request);
int create_window(fw_create_window_s* request);
int close_window(HWND window, int forced);
// The frame's side of message 0x92B: the hand-over's request created here,
// the waiter signalled; the result ORed with 0x20000000.
LRESULT create_window_for_waiter(WPARAM hand_over);

// ---- Frame initialize functions ----

// Adds one entry (before the frame window exists): a priority (the high 16
// bits of its order key), a script file, a function (empty: the script's
// default entry) and up to 16 parameters; 0, ERROR_OVERFLOW when 16 are
// held, ERROR_PARAMETER without a file.
int add_frame_initialize_function(int priority, const char* script_file, const char* function_name,
                                  const sl_run_param_s* parameters);
int clear_frame_initialize_functions();
// Runs the entries by order key (message 0xA00): 0, or ERROR_EOD without
// entries.
int run_frame_initialize_functions();
// What runs one entry; tests put a recorder here (null restores the script
// engine).
typedef int (*fw_initialize_runner)(const char* script_file, const char* function_name,
                                    sl_run_param_s* parameters);
void set_initialize_runner(fw_initialize_runner runner);

}  // namespace frame

// The destruction handlers.
namespace frame_window {
int client_destroy(fw_message_s* message);
int non_client_destroy(fw_message_s* message);
}  // namespace frame_window

// Makes a window the active view of a frame.
void set_active_mdi_view(frame_window_s* frame, HWND window);
// Moves a window that lies on no monitor (null: the frame).
void keep_window_on_monitor(HWND window);
