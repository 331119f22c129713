// The records of a print job that cross modules: the print options every
// job starts from, the page setup block, the render request and page records
// of the module print contract, the job information that headers read, file
// list entries and the printer status.
#pragma once
#include <cstdint>

#include "FrameWork/Support/core/mem.h"
#include "Platform/win/win_defs.h"

namespace win {
struct DEVMODEA;
}
class progress;
class dll_control;

// print_options_s::flags
constexpr uint32_t PO_DEVMODE_OWNED = 0x1;        // the engine obtained the device mode and frees it
constexpr uint32_t PO_OVERRIDE_DEVICE = 0x80000000u;  // stored paper, orientation, copies and collate win

// print_options_s::range_mode
constexpr int PO_RANGE_ALL = 0, PO_RANGE_CURRENT = 1, PO_RANGE_LIST = 3;

// print_options_s::pdf_action
constexpr int PDF_ACTION_PREVIEW_LOCAL = 0, PDF_ACTION_DEFAULT_VIEWER = 1, PDF_ACTION_MAIL = 2, PDF_ACTION_NONE = 3;

constexpr int PO_PRINTER_NAME_SIZE = 128;
constexpr int PO_RANGE_TEXT_SIZE = 256;
constexpr int PO_DESTINATION_SIZE = 4096;
constexpr int PO_HEAD_DATA_SIZE = 2048;
constexpr int PO_SHELL_PATH_SIZE = 4096;
constexpr int PO_STYLE_SIZE = 128;

// Margins and header positions are property values (unit in the top five
// bits); these defaults are in ten-thousandths of an inch.
constexpr uint32_t PV_INCH_075 = 0x68001D4C, PV_INCH_050 = 0x68001388, PV_INCH_025 = 0x680009C4;

struct page_setup_s {
  int32_t paper_size;    // Windows paper code
  int32_t paper_source;  // Windows paper bin code
  int32_t orientation;   // 1 portrait, 2 landscape
  uint32_t top_margin, bottom_margin, left_margin, right_margin;  // property values
  // Results of i_print::get_page_setup, in twips.
  int32_t left_twips, right_twips, top_twips, bottom_twips;
  int32_t paper_width, paper_height, content_width, content_height;
};

struct print_options_s {
  uint32_t flags;
  uint32_t reserved_0, reserved_1, reserved_2;
  mem_acd_s pages;  // engine only
  char printer_name[PO_PRINTER_NAME_SIZE];
  win::DEVMODEA* dev_mode;
  int32_t to_pdf;
  // Engine only, in twips.
  int32_t left_twips, right_twips, top_twips, bottom_twips;
  int32_t paper_width, paper_height;
  int32_t device_width, device_height;
  int32_t content_width, content_height;
  int32_t left_inset, top_inset;
  int32_t offset_x, offset_y;
  int32_t reserved_3;
  int32_t range_mode;
  char range_text[PO_RANGE_TEXT_SIZE];
  int32_t copies;
  int32_t reverse_order;
  int32_t to_file_mode;
  int32_t collate;
  char destination[PO_DESTINATION_SIZE];
  int32_t pdf_action;
  page_setup_s setup;
  int32_t header_flag;
  uint32_t header_vertical;
  uint32_t header_horizontal;
  char header_data[PO_HEAD_DATA_SIZE];
  char footer_data[PO_HEAD_DATA_SIZE];
  char proof_shell_path[PO_SHELL_PATH_SIZE];
  char revision_style[PO_STYLE_SIZE];
  char ixbrl_tag_style[PO_STYLE_SIZE];
};

// print_page_s::flags
constexpr uint32_t PP_RANGE_TO_END = 0x80000000u;  // range parser: the range runs to the document's end
constexpr uint32_t PP_CURRENT = 0x10000000u;       // the page holds the caret
constexpr uint32_t PP_RESET_DEVICE = 0x8000;       // reset the device before the page
constexpr uint32_t PP_SET_ORIENTATION = 0x1000;    // the reset changes the orientation
constexpr uint32_t PP_LANDSCAPE = 0x2000;          // with PP_SET_ORIENTATION: landscape, else portrait

struct print_page_s {
  uint32_t page_number;  // in its document, from 1
  uint32_t index;        // position in the module's list, from 0 (set by the engine)
  uint32_t module_words_0[4];
  uint32_t flags;
  uint32_t module_words_1[25];
  double module_value;
};

constexpr uint32_t PRINT_RENDER_SIZE = 96;

struct print_render_s {
  uint32_t size;  // PRINT_RENDER_SIZE
  win::HDC* dc;   // the engine's current surface
  progress* progress_window;
  int32_t caret_column, caret_line;
  int32_t left_inset, top_inset;
  int32_t content_width, content_height;
  int32_t paper_width, paper_height;
  int32_t device_width, device_height;
  int32_t orientation;
  int32_t color;
  int32_t raster_caps;
  mem_acd_s* pages;      // set by the module
  uint8_t* unicode_use;  // 65,536 bytes, one per UTF-16 value the module's text uses
};
static_assert(sizeof(print_render_s) == PRINT_RENDER_SIZE, "the render request is stamped with its size");

constexpr int JOB_TEXT_POOL_SIZE = 4096;

struct job_info_s {
  SYSTEMTIME start_time;  // UTC
  const char* file_name;
  int32_t file_type;
  const char* page_label;
  uint32_t page_number;
  uint32_t page_count;
  uint32_t sequence_number;
  uint32_t sequence_count;
  const char* project_file;
  const char* project_name;
  const char* project_description;
  const char* project_application;
  const char* project_matter;
  const char* project_client_name;
  const char* project_client_id;
  const char* project_agent_name;
  const char* project_manager;
  const char* project_revision;
  const char* project_comments;
  const char* entry_type;
  const char* entry_description;
  const char* entry_comments;
  const char* entry_edit_status;
  char text_pool[JOB_TEXT_POOL_SIZE];
};

constexpr int PRINT_LIST_NAME_SIZE = 4096;

// One entry of a file list; the list ends with an entry whose file_name is
// empty.
struct print_list_s {
  char file_name[PRINT_LIST_NAME_SIZE];
  char header_name[PRINT_LIST_NAME_SIZE];
  int32_t file_type;
  dll_control* module;
  void* map;
  mem_acd_s* pages;
};

constexpr int PRINTER_STATUS_POOL_SIZE = 2000;

struct printer_status_s {
  uint32_t error;
  uint32_t status;
  int32_t paper_size;
  int32_t landscape;
  const char* where;
  const char* location;
  const char* server;
  const char* port;
  const char* status_text;
  const char* paper_name;
  const char* orientation_text;
  const char* comment;
  char pool[PRINTER_STATUS_POOL_SIZE];
};
