// The progress window as a status line: state kept for the callers, drawn on
// standard error only while a person watches it, cancel by the Cancel button
// or by Escape held down.
#include "FrameWork/Support/ui/progress.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/trace_log.h"
#include "Platform/clock.h"
#include "Platform/error_stream.h"
#include "Platform/key_state.h"

namespace {

constexpr int VK_ESCAPE = 0x1B;
constexpr int BAR_WIDTH = 20;

std::mutex registry_lock;
std::set<const progress*>& registry() {
  static std::set<const progress*> live;
  return live;
}

std::string format_text(const char* format, va_list args) {
  char text[progress::MESSAGE_SIZE];
  std::vsnprintf(text, sizeof text, format ? format : "", args);
  return text;
}

int clamp_percent(int value) { return value < 0 ? 0 : (value > 100 ? 100 : value); }

}  // namespace

progress::progress() : object_size(OBJECT_SIZE), class_name("progress") {
  std::lock_guard<std::mutex> hold(registry_lock);
  registry().insert(this);
}

progress::~progress() {
  {
    std::lock_guard<std::mutex> hold(registry_lock);
    registry().erase(this);
  }
  dll_control_s* app = support::app();
  if (app->a_pd == this) app->a_pd = nullptr;
  if (app->hwProgress == window()) app->hwProgress = nullptr;
  if (shown_ && !last_line_.empty() && platform::error_stream_is_terminal())
    platform::error_stream_write("\n", 1);
  object_size = 0;
}

int progress::is_valid_class(const progress* object) {
  if (object == nullptr) return 0;
  std::lock_guard<std::mutex> hold(registry_lock);
  if (registry().count(object) == 0) return 0;
  return object->object_size == OBJECT_SIZE && std::strcmp(object->class_name, "progress") == 0 ? 1 : 0;
}

int progress::set_caption(const char* text) {
  caption_.assign(text ? text : "", 0, CAPTION_SIZE - 1);
  note_text("caption", caption_);
  draw();
  return 0;
}

int progress::set_message(const char* format, ...) {
  va_list args;
  va_start(args, format);
  message_ = format_text(format, args);
  va_end(args);
  note_text("status", message_);
  show_when_due();
  draw();
  return 0;
}

int progress::set_submessage(const char* format, ...) {
  va_list args;
  va_start(args, format);
  submessage_ = format_text(format, args);
  va_end(args);
  ++submessages_;
  note_text("status 2", submessage_);
  show_when_due();
  draw();
  return 0;
}

int progress::set_phase(int n) {
  int next = n == -1 ? phase_ + 1 : n;
  phase_ = next < 0 ? 0 : (next >= phases_ ? phases_ - 1 : next);
  percent_ = 0;
  draw();
  return 0;
}

int progress::set_number_of_phases(int n) {
  phases_ = n < 1 ? 1 : n;
  if (phase_ >= phases_) phase_ = phases_ - 1;
  draw();
  return 0;
}

int progress::update(int percentage) {
  ++updates_;
  if (percentage < 0)
    percent_ = clamp_percent(percent_ - percentage);
  else if (percentage > 0)
    percent_ = clamp_percent(percentage);
  show_when_due();
  draw();
  if (cancel_requested()) {
    cancel_reported_ = true;
    return ERROR_CANCEL;
  }
  return 0;
}

int progress::update(int item, int count) {
  return update(count > 0 ? clamp_percent(static_cast<int>(100LL * item / count)) : 0);
}

int progress::get_state() { return cancel_requested() ? 1 : 0; }

int progress::set_flags(uint32_t flags) {
  flags_ = flags;
  return 0;
}

int progress::create(const char* caption, int delay, const char* template_name, HINSTANCE) {
  dll_control_s* app = support::app();
  if (app->hwProgress != nullptr && app->hwProgress != window()) return ERROR_EOD;
  template_ = template_name && *template_name ? template_name : "";
  delay_ = delay < 0 ? 0 : delay;
  created_ = true;
  created_tick_ = platform::tick_count_ms();
  app->a_pd = this;
  app->hwProgress = window();
  set_caption(caption);
  if (delay_ == 0) {
    shown_ = true;
    draw();
  }
  return 0;
}

int progress::disable_cancel() {
  cancel_enabled_ = false;
  // A cancel that was never reported is dropped with the button; one that
  // was reported stays in force.
  if (!cancel_reported_) cancel_pressed_ = false;
  return 0;
}

void progress::cancel() {
  if (cancel_enabled_) cancel_pressed_ = true;
}

int progress::bar_position() const { return clamp_percent((phase_ * 100 + percent_) / phases_); }

std::string progress::template_name() const {
  if (!template_.empty()) return template_;
  // 0x000 to 0x500 pick the first six templates; the alternative style is two on.
  int number = static_cast<int>((flags_ & PF_TEMPLATE_MASK) >> 8) + 1;
  if (flags_ & PF_ALTERNATIVE) number += 2;
  if (number > 6) number = 6;
  char name[16];
  std::snprintf(name, sizeof name, "PROGRESS%02dDLG", number);
  return name;
}

void progress::show_when_due() {
  if (!created_ || shown_) return;
  if (platform::tick_count_ms() - created_tick_ >= static_cast<uint64_t>(delay_)) shown_ = true;
}

// One line, rewritten in place; only a changed line is written.
void progress::draw() {
  if (!shown_ || !platform::error_stream_is_terminal()) return;
  int position = bar_position();
  int filled = position * BAR_WIDTH / 100;
  std::string line = "\r" + caption_ + " [" + std::string(filled, '#') + std::string(BAR_WIDTH - filled, ' ') + "] ";
  line += std::to_string(position) + "% " + message_;
  if (!submessage_.empty()) line += " - " + submessage_;
  if (line.size() > 200) line.resize(200);
  line += "\x1b[K";
  if (line == last_line_) return;
  last_line_ = line;
  platform::error_stream_write(line.data(), line.size());
}

// The Cancel button, or Escape held down for longer than ESCAPE_HOLD_MS.
bool progress::cancel_requested() {
  if (cancel_reported_ || cancel_pressed_) return true;
  if (!cancel_enabled_) return false;
  if (!platform::key_is_down(VK_ESCAPE)) {
    escape_down_since_ = 0;
    return false;
  }
  uint64_t now = platform::tick_count_ms();
  if (escape_down_since_ == 0) escape_down_since_ = now;
  if (now - escape_down_since_ > static_cast<uint64_t>(ESCAPE_HOLD_MS)) cancel_pressed_ = true;
  return cancel_pressed_;
}

void progress::note_text(const char* label, const std::string& text) {
  if (flags_ & PF_LOG_TEXTS) support::log_print("Progress %s: %s", label, text.c_str());
}
