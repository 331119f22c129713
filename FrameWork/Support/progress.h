// The progress window as long operations see it: two text lines, a bar and
// a cancel request. This headless base only remembers what it was told;
// the windowed layer derives the real window from it.
#pragma once
#include <cstdarg>
#include <cstdio>
#include <string>

#include "FrameWork/Support/result_codes.h"

class progress {
 public:
  virtual ~progress() = default;

  virtual int set_message(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    va_list args;
    va_start(args, format);
    message_ = format_text(format, args);
    va_end(args);
    return 0;
  }
  virtual int set_submessage(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    va_list args;
    va_start(args, format);
    submessage_ = format_text(format, args);
    va_end(args);
    ++submessages_;
    return 0;
  }
  virtual bool is_message_tick() { return true; }
  // Moves the bar; negative (ERROR_CANCEL) once the user asked to cancel.
  virtual int update(int percent) {
    percent_ = percent < 0 ? 0 : (percent > 100 ? 100 : percent);
    ++updates_;
    return (state_ & 1) ? ERROR_CANCEL : 0;
  }
  virtual int update(int item, int count) { return update(count > 0 ? static_cast<int>(100LL * item / count) : 0); }
  // Bit 0: the user asked to cancel.
  virtual int get_state() { return state_; }
  virtual int disable_cancel() {
    cancel_disabled_ = true;
    return 0;
  }
  // Stands for the user pressing Cancel.
  virtual void cancel() {
    if (!cancel_disabled_) state_ |= 1;
  }

  const std::string& message() const { return message_; }
  const std::string& submessage() const { return submessage_; }
  int percent() const { return percent_; }
  int updates() const { return updates_; }
  int submessages() const { return submessages_; }
  bool cancel_disabled() const { return cancel_disabled_; }

 private:
  static std::string format_text(const char* format, va_list args) {
    if (!format) return std::string();
    char area[1024];
    std::vsnprintf(area, sizeof area, format, args);
    return area;
  }
  std::string message_, submessage_;
  int percent_ = 0;
  int updates_ = 0;
  int submessages_ = 0;
  int state_ = 0;
  bool cancel_disabled_ = false;
};
