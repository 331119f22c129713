// A progress object that shows nothing and keeps every message and
// sub-message it was given, in order, for the API client's tests.
#pragma once
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "FrameWork/Support/ui/progress.h"

class progress_recorder : public progress {
 public:
  int set_message(const char* format, ...) override {
    va_list arguments;
    va_start(arguments, format);
    messages.push_back(formatted(format, arguments));
    va_end(arguments);
    return 0;
  }
  int set_submessage(const char* format, ...) override {
    va_list arguments;
    va_start(arguments, format);
    submessages.push_back(formatted(format, arguments));
    va_end(arguments);
    return 0;
  }
  bool saw_message(const std::string& text) const {
    for (const std::string& message : messages)
      if (message == text) return true;
    return false;
  }
  std::vector<std::string> messages, submessages;

 private:
  static std::string formatted(const char* format, va_list arguments) {
    char text[1024];
    std::vsnprintf(text, sizeof text, format ? format : "", arguments);
    return text;
  }
};
