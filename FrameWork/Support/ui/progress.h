// The progress window of long operations: a caption, two status lines, a bar
// with phases and a Cancel button. Until the window layer exists the window is
// a line on standard error when a person watches it, and silent otherwise;
// the object keeps every state it was given, so its callers behave the same.
#pragma once
#include <cstdint>
#include <string>

#include "Platform/win_types.h"

class progress {
 public:
  static constexpr uint32_t OBJECT_SIZE = 2680;  // the class stamp
  static constexpr int CAPTION_SIZE = 256;       // 255 characters and the NUL
  static constexpr int MESSAGE_SIZE = 4096;
  static constexpr int ESCAPE_HOLD_MS = 300;
  // Flag bits: the template choice and logging of the texts.
  static constexpr uint32_t PF_TEMPLATE_MASK = 0xF00;
  static constexpr uint32_t PF_ALTERNATIVE = 0x20;
  static constexpr uint32_t PF_LOG_TEXTS = 0x2000;
  static constexpr uint32_t PF_DEFAULT = 0x100;

  progress();
  virtual ~progress();
  progress(const progress&) = delete;
  progress& operator=(const progress&) = delete;

  // 1 for a live progress object, else 0 (a registry, never a memory probe).
  static int is_valid_class(const progress* object);

  virtual int set_caption(const char* text);
  virtual int set_message(const char* format, ...) __attribute__((format(printf, 2, 3)));
  virtual int set_submessage(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // n counts from 0; -1 moves to the next phase.
  virtual int set_phase(int n);
  virtual int set_number_of_phases(int n);
  // 0 only checks for a cancel; a negative value advances by its size; the
  // bar keeps 0 to 100. 0, or ERROR_CANCEL on every call once cancelled.
  virtual int update(int percentage);
  // The bar at item of count.
  virtual int update(int item, int count);
  // True when it is time to refresh the texts of a long loop.
  virtual bool is_message_tick() { return true; }
  // Bit 0: the user asked to cancel.
  virtual int get_state();
  virtual int set_flags(uint32_t flags);
  // Records itself as the application's progress; shown at once for delay 0,
  // else by the first status or update after the delay. 0, or ERROR_EOD when
  // another progress window is on screen.
  virtual int create(const char* caption, int delay, const char* template_name, HINSTANCE instance);
  virtual int disable_cancel();

  // The Cancel button, pressed (the window layer and tests call it).
  void cancel();

  // The window that stands for this progress in the application record.
  HWND window() const { return reinterpret_cast<HWND>(const_cast<progress*>(this)); }
  const std::string& caption() const { return caption_; }
  const std::string& message() const { return message_; }
  const std::string& submessage() const { return submessage_; }
  int percent() const { return percent_; }
  int phase() const { return phase_; }
  int phases() const { return phases_; }
  // The bar's position over all phases, 0 to 100.
  int bar_position() const;
  uint32_t flags() const { return flags_; }
  bool created() const { return created_; }
  bool shown() const { return shown_; }
  bool cancel_enabled() const { return cancel_enabled_; }
  bool cancel_disabled() const { return !cancel_enabled_; }
  int submessages() const { return submessages_; }
  int updates() const { return updates_; }
  std::string template_name() const;

 private:
  void show_when_due();
  void draw();
  bool cancel_requested();
  void note_text(const char* label, const std::string& text);

  uint32_t object_size;
  char class_name[16];
  std::string caption_, message_, submessage_, template_;
  int percent_ = 0, phase_ = 0, phases_ = 1, delay_ = 0, updates_ = 0, submessages_ = 0;
  uint32_t flags_ = PF_DEFAULT;
  uint64_t created_tick_ = 0, escape_down_since_ = 0;
  bool created_ = false, shown_ = false, cancel_enabled_ = true;
  bool cancel_pressed_ = false, cancel_reported_ = false;
  std::string last_line_;
};
