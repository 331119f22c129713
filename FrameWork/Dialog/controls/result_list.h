// The result list: lines of a text or the entries of a message log listed
// in a grid ("data_control" 201) of a modal dialog with one of four button
// sets (OK; OK and Cancel; Yes and No; Yes, No and Cancel).
#pragma once
#include <cstdint>

#include "FrameWork/Support/ui/dialog_page.h"
#include "Platform/win_types.h"

class log;

// Flags word: bits 0 to 3 the button set; the small built-in template; the
// log's position columns; log rows coloured by entry type.
constexpr uint32_t RL_BUTTONS_OK = 0, RL_BUTTONS_OK_CANCEL = 1, RL_BUTTONS_YES_NO = 2, RL_BUTTONS_YES_NO_CANCEL = 3,
                   RL_BUTTON_MASK = 0xF, RL_SMALL_TEMPLATE = 0x10000, RL_POSITIONS = 0x20000,
                   RL_COLOR_BY_TYPE = 0x40000;

// One request; every field optional, zero-filled otherwise.
struct result_list_s {
  const char* text;               // lines
  log* message_log;               // entries, instead of the text
  const char* title;              // null keeps "Results"
  const char* template_name;      // the caller's own template, else a built-in one
  HINSTANCE template_instance;
  HICON icon;
  const int* column_positions;    // ended by 0
  const char* const* column_headings;  // ended by a null or empty text
  const uint32_t* column_flags;
  uint32_t list_flags;
};

// The page of the result list dialog.
class result_list_page : public dialog_page {
 public:
  result_list_s* request = nullptr;
  int load() override;
  int action() override;
};

class result_list {
 public:
  // Shows the list: the button's id (6 Yes, 7 No), 0 for OK, ERROR_CANCEL.
  static int display_list(result_list_s* request);
  static int display_list(log* entries, const char* title, uint32_t flags, HICON icon);
  static int display_list(const char* text, const char* title);
};
