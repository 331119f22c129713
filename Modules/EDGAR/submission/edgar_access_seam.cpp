// The submission model's access to the layers above it, with the defaults
// that hold until the session manager and the settings object register.
#include "Modules/EDGAR/submission/edgar_access_seam.h"

#include <charconv>
#include <cstring>

#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

// Routes four calls through one table of function pointers that starts at built-in defaults. set
// swaps the whole table, and the wrappers test the wanted pointer at call time, so a partly filled
// table falls back member by member. Whole-number settings run through the text read.
int access_default_download(const char*) { return ERROR_FUNCTION_NOT_SUPPORTED; }
int access_default_mode() { return 0; }
int access_default_get(const char* key, char* buffer, size_t size) {
  if (!buffer || size == 0) return ERROR_PARAMETER;
  buffer[0] = 0;
  return ini::get_single_entry(nullptr, "QVXEDGAR", key, buffer, static_cast<int>(size)) < 0 ? ERROR_EOD : 0;
}
int access_default_put(const char* key, const char* value) {
  return ini::put_single_entry(nullptr, "QVXEDGAR", key, value);
}

const qvxedgar_access_s access_defaults = {access_default_download, access_default_mode, access_default_get,
                                           access_default_put};
const qvxedgar_access_s* registered_access = &access_defaults;

}  // namespace

namespace qvxedgar_access {

// Keeps the pointer, not a copy, so the caller's table must stay alive while registered; null
// brings the defaults back.
void set(const qvxedgar_access_s* access) { registered_access = access ? access : &access_defaults; }
const qvxedgar_access_s& get() { return *registered_access; }

int download_frt(const char* path) {
  return (registered_access->download_frt ? registered_access->download_frt : access_default_download)(path);
}
int get_en_beta_mode() {
  return (registered_access->get_en_beta_mode ? registered_access->get_en_beta_mode : access_default_mode)();
}
int get_setting(const char* key, char* buffer, size_t size) {
  // Cleared before the call, so the buffer holds empty text even if a registered function fails
  // without writing.
  if (buffer && size) buffer[0] = 0;
  return (registered_access->get_setting ? registered_access->get_setting : access_default_get)(key, buffer, size);
}
int put_setting(const char* key, const char* value) {
  return (registered_access->put_setting ? registered_access->put_setting : access_default_put)(key, value);
}
int get_int_setting(const char* key, int default_value) {
  char text[64] = {};
  if (get_setting(key, text, sizeof text) < 0) return default_value;
  const char* first = text;
  while (*first == ' ' || *first == '\t') ++first;
  int value = 0;
  // Parsing stops at the first character that is no digit: "12 pt" gives 12. Empty text, a leading
  // plus or a value too large for int gives the default.
  const auto parsed = std::from_chars(first, first + std::strlen(first), value);
  return parsed.ec == std::errc() ? value : default_value;
}

}  // namespace qvxedgar_access
