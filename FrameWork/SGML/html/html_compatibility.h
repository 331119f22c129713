// The HTML compatibility check: markup that browsers show differently,
// reported to a message log one element at a time and optionally removed.
// Its one rule: CSS borders on a horizontal rule.
#pragma once
#include <cstdint>

#include "FrameWork/Support/core/message_log.h"

class sgml_element;

class html_compatibility {
 public:
  static constexpr uint32_t CLASS_SIZE = 832;
  static constexpr uint32_t OWNS_LOG = 0x1;
  static constexpr uint32_t NORMALIZE_TO_CSS = 0x10000;
  static constexpr uint32_t NORMALIZE_ERRORS = 0x20000;
  static constexpr uint32_t FIX = 0x40000;

  html_compatibility();
  ~html_compatibility();
  html_compatibility(const html_compatibility&) = delete;
  html_compatibility& operator=(const html_compatibility&) = delete;

  // 1 when a report was made, 0 when none; ERROR_PARAMETER without any
  // element (null repeats the element checked last).
  int check_element(sgml_element* element);
  int display_compatibility() { return 0; }

  uint32_t size = CLASS_SIZE;
  class log* report_log = nullptr;
  log_entry_s entry{};
  sgml_element* element = nullptr;
  uint32_t flags = 0;

 private:
  int check_hr();
};
