// Progress windows of long operations: a small modeless dialog with a
// caption, two text lines, a bar and a Cancel button, or status lines in the
// result file of a console run; phases map a part's percentage onto the
// whole, and a cancel (the button, or Escape held down) becomes ERROR_CANCEL.
// auto_wait_cursor is a scoped wait cursor.
#pragma once
#include <cstdint>
#include <string>

#include "Platform/win/win_defs.h"

class progress {
 public:
  static constexpr int CAPTION_SIZE = 256;   // 255 characters and the NUL
  static constexpr int MESSAGE_SIZE = 4096;  // the scripts' status texts
  static constexpr int TEXT_SIZE = 1024;     // the two lines as kept
  static constexpr int TEMPLATE_SIZE = 64;
  static constexpr int CANCEL_TEXT_SIZE = 64;
  static constexpr int ESCAPE_HOLD_MS = 300;

  // Flag bits.
  enum : uint32_t {
    PF_CANCEL_DISABLED = 0x1,
    PF_NO_YIELD = 0x2,
    PF_NO_PERCENT_TEXT = 0x4,
    PF_BAR_MASK = 0xF0,
    PF_SYSTEM_BAR = 0x20,
    PF_LAYOUT_MASK = 0xF00,
    PF_COMPACT = 0x100,
    PF_WIDE = 0x200,
    PF_NO_CAPTION = 0x1000,
    PF_LOG_TEXTS = 0x2000,
    PF_ACTIVE = 0x1000000,
    PF_FROZEN = 0x2000000,
    PF_MESSAGE_EMPTY = 0x10000000,
    PF_SUBMESSAGE_EMPTY = 0x20000000,
    PF_CANCEL_REPORTED = 0x40000000,
  };
  // The scripts' default: the compact layout.
  static constexpr uint32_t PF_DEFAULT = PF_COMPACT;
  // State bits: the user's requests.
  enum : uint32_t { PS_CANCEL = 0x1, PS_SECOND_BUTTON = 0x2 };
  // Control ids of the built-in templates, and the private bar message.
  enum : int { ID_MESSAGE = 201, ID_SUBMESSAGE = 202, ID_BAR = 203, ID_SECOND_BUTTON = 204 };
  static constexpr UINT WM_PROGRESS_PERCENT = 2496;

  progress();
  virtual ~progress();
  progress(const progress&) = delete;
  progress& operator=(const progress&) = delete;

  virtual int set_caption(const char* text);
  virtual int set_cursor_wait();
  virtual int set_bar_info(int a, int b);
  virtual int set_message(const char* format, ...) __attribute__((format(printf, 2, 3)));
  virtual int set_submessage(const char* format, ...) __attribute__((format(printf, 2, 3)));
  virtual int set_cancel_text(const char* text);
  virtual int is_message_tick();
  virtual int get_phase_data(int* phase, int* phases);
  virtual int set_phase(int n);
  virtual int set_number_of_phases(int n);
  virtual int set_number_of_subphases(int n);
  virtual int update(int percentage);
  virtual int update(uint64_t done, uint64_t total);
  virtual int update(int done, int total);
  virtual int update();
  virtual int get_state();
  virtual uint32_t get_flags();
  virtual int set_flags(uint32_t flags);
  virtual int create(const char* caption, int delay, const char* template_name, HINSTANCE module);
  virtual int create_now();
  virtual int destroy();
  virtual int disable_cancel();
  // The controls of a caller's template that show the message, the
  // sub-message and the bar (the built-in templates' are 201, 202, 203).
  void set_control_ids(int message_id, int submessage_id, int bar_id);

  // 1 for a live progress (stamp and name; no memory probing), else 0.
  static int is_valid_class(const progress* object);
  // update(percent) of the object, for modules that take a plain callback.
  static int callback_update(progress* object, int percent);

  // The Cancel button pressed: what the dialog does on its command 2.
  void cancel();

  // What the object holds, for its callers' tests and the scripts.
  std::string caption() const { return caption_; }
  std::string message() const { return message_; }
  std::string submessage() const { return submessage_; }
  int percent() const { return percent_; }
  int phase() const { return phase_; }
  int phases() const { return phases_; }
  HWND window() const { return window_; }
  bool shown() const { return window_ != nullptr; }
  bool cancel_disabled() const { return (flags_ & PF_CANCEL_DISABLED) != 0; }
  int updates() const { return updates_; }
  int submessages() const { return submessages_; }
  // The template given to create, else the built-in one of the flags.
  std::string template_name() const;

 protected:
  virtual int delayed_create();

 private:
  friend struct progress_dialog;
  int make_window(const char* report_name);
  void delayed_check();
  void yield();
  int cancel_result() const;
  bool escape_held();
  int set_line(bool sub, const char* text);
  int write_output(const char* text) const;
  void trace(const char* format, const char* text) const;
  void paint_bar();

  uint32_t size_;
  char class_name_[12];
  uint32_t flags_;
  HINSTANCE module_;
  char template_[TEMPLATE_SIZE];
  char caption_[CAPTION_SIZE];
  char message_[TEXT_SIZE];
  char submessage_[TEXT_SIZE];
  char cancel_text_[CANCEL_TEXT_SIZE];
  HWND window_;
  HWND bar_window_;
  win::RECT bar_rect_;
  uint32_t state_;
  win::HCURSOR saved_cursor_;
  HANDLE output_;
  int32_t bar_id_, message_id_, submessage_id_;
  int32_t percent_;
  int32_t phase_, phases_;
  int32_t subphase_, subphases_;
  uint64_t created_, last_output_, last_message_tick_;
  int32_t delay_;
  uint32_t text_colour_;
  int32_t text_brush_;
  win::HBITMAP bitmap_;
  int32_t bitmap_id_;
  int updates_ = 0, submessages_ = 0;
};

class auto_wait_cursor {
 public:
  auto_wait_cursor();
  ~auto_wait_cursor();
  auto_wait_cursor(const auto_wait_cursor&) = delete;
  auto_wait_cursor& operator=(const auto_wait_cursor&) = delete;
  int set_wait();
  int set_wait_with_delay(int ms);

 private:
  win::HCURSOR saved_ = nullptr;
  uint64_t tick_;
};
