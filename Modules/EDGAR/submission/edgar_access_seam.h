// Where the submission model reaches the filer access and the module's
// settings, which are built above it: the session manager registers the
// fee-table download and its mode, the settings object the text settings
// with their secrets in clear. Until then the defaults answer: no download,
// mode 0, and settings read as stored from section "QVXEDGAR".
#pragma once
#include <cstddef>

class log;

struct qvxedgar_access_s {
  // Downloads the fee rate table: to `path`, or with none to the default
  // place with the configured credentials. 0, or the download's error after
  // its own message.
  int (*download_frt)(const char* path);
  // The session manager's mode (0 legacy, 1 transitional, 2 EDGAR Next);
  // 0 without a session manager.
  int (*get_en_beta_mode)();
  // A text setting of the module, empty when not set; 0 or a negative code.
  int (*get_setting)(const char* key, char* buffer, size_t size);
  // Stores a text setting of the module.
  int (*put_setting)(const char* key, const char* value);
};

namespace qvxedgar_access {

// The registered access (null: the defaults).
void set(const qvxedgar_access_s* access);
const qvxedgar_access_s& get();

// The registered calls, with the defaults filled in.
int download_frt(const char* path);
int get_en_beta_mode();
int get_setting(const char* key, char* buffer, size_t size);
int put_setting(const char* key, const char* value);
// A whole-number setting: the text read as a decimal, else the default.
int get_int_setting(const char* key, int default_value);

}  // namespace qvxedgar_access
