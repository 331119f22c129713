// The log entry of one post-processing step: zero-filled, the model's
// high-severity type, the report's file as its target; each finding is
// placed at its record before it is written. Without a log nothing is
// written, while the steps still flag and count.
#pragma once
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/SGML/xbrl/xbrl_model.h"
#include "FrameWork/Support/core/message_log.h"

class xm_post_report {
 public:
  xm_post_report(xbrl_model* model, class log* messages) : model_(model), messages_(messages) {
    std::memset(&entry_, 0, sizeof entry_);
    entry_.type = static_cast<uint32_t>(high());
    if (messages_) messages_->set_target(&entry_, model_->source_file);
  }
  bool on() const { return messages_ != nullptr; }
  class log* messages() const { return messages_; }
  log_entry_s* entry() { return &entry_; }
  int high() const { return model_->get_log_type(2); }
  int warning() const { return model_->get_log_type(1); }
  void type(int t) { entry_.type = static_cast<uint32_t>(t); }
  void at(int column, int line) {
    entry_.sx = column;
    entry_.sy = line;
  }
  // The target: the file of a taxonomy record, or the report itself.
  void target(int s_dx, int s_lx) {
    if (messages_ && model_->log_set_target(messages_, &entry_, s_dx, s_lx) < 0)
      messages_->set_target(&entry_, model_->source_file);
  }
  void target_report() {
    if (messages_) messages_->set_target(&entry_, model_->source_file);
  }
  void target_text(const char* file) {
    if (messages_) messages_->set_target(&entry_, file);
  }
  void say(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    if (!messages_) return;
    char text[4096];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    messages_->add_string(&entry_, text);
  }

 private:
  xbrl_model* model_;
  class log* messages_;
  log_entry_s entry_;
};

namespace xm_post {

// The low half of a record's flags word, where the steps put their findings.
constexpr uint32_t LOW_FLAGS = 0xFFFFu;

// Line numbers in message texts are one-based.
inline int line1(int line) { return line + 1; }

// A text cut to n characters, "..." ending what was cut.
std::string cut(const char* text, int n);

}  // namespace xm_post
