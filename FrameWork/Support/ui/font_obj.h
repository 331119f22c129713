// Shared fonts: font_obj holds one reference into a process-wide table in
// which equal descriptions share one font handle; seventeen standard
// interface fonts by number; reinitialize makes every font again after a
// change of the system fonts and hands the new fonts to registered windows.
#pragma once
#include <cstdint>

#include "Platform/win/gdi.h"

class dialog_page;

class font_obj {
 public:
  static constexpr int STANDARD_FONTS = 17;
  static constexpr int PAGE_SLOTS = 256;
  static constexpr int WINDOW_SLOTS = 8192;

  font_obj() = default;
  ~font_obj();
  font_obj(const font_obj&) = delete;
  font_obj& operator=(const font_obj&) = delete;

  int cleanup();
  // A standard font, 0 to 16; ERROR_PARAMETER otherwise.
  int create_font(int number);
  int create_font(const char* face, int size, int bold, int italic, int underline);
  // From the font of a window, changed as asked (mode 1 sets the height, any
  // other mode adds a non-zero height); -1 leaves italic, underline, width
  // and character set as they are.
  int create_font(HWND window, const char* face, int mode, int height, int weight, int italic, int underline,
                  int width, int charset);
  int create_font(const win::LOGFONTA* description);

  win::HFONT get_hfont() const;
  operator win::HFONT() const { return get_hfont(); }
  int index() const { return index_; }

  static int notify_font_change(dialog_page* page);
  static int notify_font_change(HWND window);
  static int remove_notify(dialog_page* page);
  static int remove_notify(HWND window);
  static int reinitialize();
  static win::HFONT get_new_handle(win::HFONT old);
  static int shutdown();

  // The description a standard font number starts from (tests and theme).
  static int standard_description(int number, win::LOGFONTA* out);
  // Entries in use and the references of one (tests).
  static int table_count();
  static int references(int index);

 private:
  int hold(const win::LOGFONTA& description);
  int index_ = -1;
};

// Dialog pages hear of new fonts through this call, which the dialog
// framework installs (its pages' theme_changed).
void font_obj_set_page_notifier(void (*notify)(dialog_page*));
