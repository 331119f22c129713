// The PHP validator's settings: the interpreter that checks PHP files (empty:
// no PHP check) and whether the HTML validator runs over them afterwards.
// One record per process, kept by the tools module's settings object.
#pragma once
#include <cstdint>

constexpr int PHP_INTERPRETER_SIZE = 4096;

struct php_settings_s {
  char interpreter[PHP_INTERPRETER_SIZE];
  int32_t check_html;
};

namespace php_settings {

// The empty interpreter path and the HTML check on.
php_settings_s defaults();
// A copy of the process's record, and its replacement, under one lock.
php_settings_s get();
void set(const php_settings_s& settings);

}  // namespace php_settings
