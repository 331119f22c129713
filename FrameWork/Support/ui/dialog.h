// The dialog object: one or more dialog pages shown as a modal or modeless
// dialog, a property sheet or a wizard, with the application log lines and
// the result codes every caller of the family shares.
#pragma once
#include <cstdint>

#include "FrameWork/Support/ui/dialog_page.h"
#include "Platform/win/win_defs.h"

class dialog {
 public:
  static constexpr int MAX_PAGES = 32;
  static constexpr int BUTTON_TEXT_SIZE = 32;

  // Modes.
  enum : int { MODAL = 0, MODELESS = 1, PROPERTY_SHEET = 2, UNSUPPORTED = 3, WIZARD = 4 };
  // Bits of `flags`.
  enum : uint32_t {
    DF_NO_CENTRE = 0x1,
    DF_WIZARD_FINISH = 0x2,
    DF_BUTTON_A = 0x10,
    DF_BUTTON_B = 0x20,
    DF_TOOLS_BUTTON = 0x40,
    DF_BUTTONS_PLACED = 0x1000,
    DF_QUIET = 0x80000000u,
  };
  // Ids of the extra buttons of sheets and wizards.
  enum : int { ID_TOOLS = 15, ID_BUTTON_A = 16, ID_BUTTON_B = 17 };

  dialog();
  virtual ~dialog();
  dialog(const dialog&) = delete;
  dialog& operator=(const dialog&) = delete;

  uint32_t size;
  char class_name[16];
  HINSTANCE hinstance;
  char text[256];
  int32_t mode;
  char caption[256];
  HWND parent;
  uint32_t flags;
  int32_t result;
  int32_t result_set;
  dialog_page* pages[MAX_PAGES];
  int32_t page_count;
  char button_a_text[BUTTON_TEXT_SIZE];
  char button_b_text[BUTTON_TEXT_SIZE];

  // Called once when a sheet or wizard is accepted, after every page's
  // wrapup; a negative result refuses, its low 20 bits naming the page to show.
  virtual int omnibus_wrapup(HWND sheet);

  static int is_valid_class(const dialog* object);
  int destory_pages();
  int set_left_button(const char* text);
  int set_right_button(const char* text);
  int open();
  int application_log_open();
  int application_log_close(int result);
};

// Window messages the page procedures answer that the window layer has no
// use for itself.
enum : UINT { WM_HELP = 0x0053 };
using win::WM_DISPLAYCHANGE;
using win::WM_MOVING;
