// The frame's record (frame_window_s) and the view request (fw_create_window_s):
// defined once here, read by the views and containers and filled by the
// frame and the program that owns it.
#pragma once
#include <cstdint>

#include "Platform/win/win_defs.h"
#include "Platform/win_types.h"

class menu_support;
struct frame_window_s;

// One message handed to the host's callbacks.
struct fw_message_s {
  HWND window;
  UINT message;
  WPARAM wparam;
  LPARAM lparam;
  frame_window_s* frame;
};

typedef LRESULT (*fw_message_callback)(fw_message_s* message);
typedef int (*fw_menu_state_callback)(void* state);
// Opens one file: name, 0, mode (0x10000 plus 1 for Shift and 2 for Ctrl
// for dropped files); 0 or more, or a negative error.
typedef int (*fw_open_file_callback)(const char* name, int reserved, int mode);

// Frame flags.
constexpr uint32_t FW_MODE_MASK = 0x3;       // 0 single view, 1 MDI, 2 MDI with tabs
constexpr uint32_t FW_READ_ONLY_CAPTION = 0x1;  // captions of read-only documents say so
constexpr uint32_t FW_TOOLBARS = 0x4;
constexpr uint32_t FW_STATUS_BAR = 0x8;
constexpr uint32_t FW_RIBBON = 0x10;
constexpr uint32_t FW_RIBBON_CAPTION = 0x20;
constexpr uint32_t FW_POPUP_FRAME = 0x40;
constexpr uint32_t FW_ACCEPT_FILES = 0x1000;
constexpr uint32_t FW_DRAG_AND_DROP = 0x2000;
constexpr uint32_t FW_SAVE_POSITION = 0x10000;

constexpr int FW_PATH_SIZE = 4096;

struct frame_window_s {
  int32_t x, y;
  int32_t height, width;
  uint32_t flags;
  char class_name[64];
  int16_t atom;
  HWND owner;
  HWND frame_window;
  int32_t maximized;
  HICON large_icon, small_icon;
  win::HMENU menu_bar;
  win::HMENU window_menu;
  void* accelerators;
  menu_support* menu_object;
  int32_t function_ids[3];
  char* handed_over_command_line;
  // The rectangle left for the MDI client (height before width).
  int32_t area_x, area_y, area_height, area_width;
  int32_t max_child_height, max_child_width;
  HWND active_view;
  HWND last_document_view;
  int32_t hscroll_height, vscroll_width;
  HWND mdi_client;
  win::WNDPROC mdi_client_procedure;
  HWND top_pane, bottom_pane, left_pane, right_pane;
  HWND dock_order[3];
  int32_t drop_pending;
  char toolbar_file[FW_PATH_SIZE];
  char ribbon_file[FW_PATH_SIZE];
  fw_message_callback command_callback;
  fw_menu_state_callback menu_state_callback;
  fw_message_callback message_callback;
  fw_open_file_callback dropped_file_callback;
  fw_open_file_callback open_file_callback;
  fw_open_file_callback information_file_callback;
  fw_open_file_callback project_callback;
  fw_open_file_callback run_script_callback;
  int32_t new_instance;
  // The window that stands for the absence of a view.
  HWND placeholder_view;
};

// The view request.
constexpr uint32_t FW_CREATE_WINDOW_SIZE = 35272;
constexpr char FW_CREATE_WINDOW_TAG[] = "fw_create_window_s";
constexpr int FW_VIEW_COUNT = 512;
constexpr int FW_CLASS_NAME_SIZE = 64;

// Window kinds.
constexpr int32_t FW_SINGLE_VIEW = 0;
constexpr int32_t FW_MDI_CHILD = 1;
constexpr int32_t FW_DOCKED_PANE = 2;

// Request flags.
constexpr int32_t FW_ACCEPT_DROPPED_FILES = 0x1;
constexpr int32_t FW_BOTH_SCROLL_BARS = 0x2;
constexpr int32_t FW_VIEWS_ONE_AT_A_TIME = 0x10;
constexpr int32_t FW_DOCK_BOTTOM = 0x10000;
constexpr int32_t FW_DOCK_TOP = 0x20000;
constexpr int32_t FW_DOCK_LEFT = 0x40000;
constexpr int32_t FW_DOCK_RIGHT = 0x80000;

// View record flags.
constexpr uint32_t FW_VIEW_NO_HSCROLL = 0x10000;
constexpr uint32_t FW_VIEW_NO_VSCROLL = 0x20000;

struct fw_view_s {
  char class_name[FW_CLASS_NAME_SIZE];
  uint32_t flags;
};

struct fw_create_window_s {
  uint32_t size;
  char tag[19];
  int32_t kind;
  void* creation_parameter;
  int32_t flags;
  frame_window_s* frame;
  uint16_t extra_style;
  char class_name[66];
  int32_t x, y, height, width;
  // The container's bands and views.
  char top_band_class[FW_CLASS_NAME_SIZE];
  char extra_band_class[FW_CLASS_NAME_SIZE];
  char bottom_band_class[FW_CLASS_NAME_SIZE];
  char left_band_class[FW_CLASS_NAME_SIZE];
  int32_t extra_band_width;
  int32_t left_band_width;
  fw_view_s views[FW_VIEW_COUNT];
  // Low four bits: the band being created (2 extra band, 4 left band).
  uint32_t creation_phase;
  uint8_t reserved[40];
  HWND window;
};

static_assert(sizeof(fw_create_window_s) == FW_CREATE_WINDOW_SIZE, "the request's stamp is its size");
