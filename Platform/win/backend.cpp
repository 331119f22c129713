// Whether a display was named, and the installed window back end.
#include "Platform/win/backend.h"

#include <atomic>
#include <cstdlib>

namespace win {

namespace {
std::atomic<window_backend*> installed{nullptr};

bool named(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}
}  // namespace

bool display_named() { return named("DISPLAY") || named("WAYLAND_DISPLAY") || named("QT_QPA_PLATFORM"); }

window_backend* current_window_backend() { return installed.load(); }
void set_window_backend(window_backend* backend) { installed = backend; }

}  // namespace win
