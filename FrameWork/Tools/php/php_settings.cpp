// The process's PHP validation settings under their lock.
#include "FrameWork/Tools/php/php_settings.h"

#include <mutex>

namespace {

std::mutex php_settings_settings_lock;
php_settings_s php_settings_current = php_settings::defaults();

}  // namespace

namespace php_settings {

php_settings_s defaults() {
  php_settings_s settings{};
  settings.check_html = 1;
  return settings;
}

php_settings_s get() {
  std::lock_guard<std::mutex> hold(php_settings_settings_lock);
  return php_settings_current;
}

void set(const php_settings_s& settings) {
  std::lock_guard<std::mutex> hold(php_settings_settings_lock);
  php_settings_current = settings;
  // The last byte is forced to zero whatever the caller passed, so a path filling all 4096 bytes
  // is cut to 4095 and php_validate, which reads it as a C string, stops inside the array.
  php_settings_current.interpreter[PHP_INTERPRETER_SIZE - 1] = 0;
}

}  // namespace php_settings
