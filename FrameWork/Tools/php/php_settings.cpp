// The process's PHP validation settings under their lock.
#include "FrameWork/Tools/php/php_settings.h"

#include <mutex>

namespace {

std::mutex settings_lock;
php_settings_s current = php_settings::defaults();

}  // namespace

namespace php_settings {

php_settings_s defaults() {
  php_settings_s settings{};
  settings.check_html = 1;
  return settings;
}

php_settings_s get() {
  std::lock_guard<std::mutex> hold(settings_lock);
  return current;
}

void set(const php_settings_s& settings) {
  std::lock_guard<std::mutex> hold(settings_lock);
  current = settings;
  current.interpreter[PHP_INTERPRETER_SIZE - 1] = 0;
}

}  // namespace php_settings
