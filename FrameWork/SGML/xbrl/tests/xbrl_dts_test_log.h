// The DTS tests' view of a load's log pool: its texts one per line, and how
// often a text stands in them.
#pragma once
#include <cstring>
#include <string>

#include "FrameWork/Support/core/string_pool.h"

inline std::string dts_log_text(xStringPool& log) {
  std::string out;
  for (int at = 0; at < log.get_pool_size();) {
    const char* text = log.get_string_pointer(at);
    out += text;
    out += '\n';
    at += static_cast<int>(std::strlen(text)) + 1;
  }
  return out;
}

inline int dts_log_count(xStringPool& log, const std::string& what) {
  const std::string text = dts_log_text(log);
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}
