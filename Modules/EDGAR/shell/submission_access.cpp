// What the submission model asks of the layers above it: the module's
// settings from the settings block (secrets in clear), the session
// manager's mode and its fee-table download with the credentials of that
// mode.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/locks.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Modules/EDGAR/access/edgar_preferences.h"
#include "Modules/EDGAR/access/sec_man.h"
#include "Modules/EDGAR/shell/module_control.h"
#include "Modules/EDGAR/shell/option_keys.h"
#include "Modules/EDGAR/shell/settings_values.h"
#include "Modules/EDGAR/submission/edgar_access_seam.h"

namespace {

bool sa_is_text(const option_key_s& key) {
  return key.kind == OPT_TEXT || key.kind == OPT_PROTECTED || key.kind == OPT_LEGACY;
}

int sa_get_setting(const char* key, char* buffer, size_t size) {
  if (!buffer || size == 0) return ERROR_PARAMETER;
  buffer[0] = 0;
  const option_key_s* found = key ? find_option_key(key) : nullptr;
  if (!found || !(sa_is_text(*found) || found->kind == OPT_INT || found->kind == OPT_SWITCH)) {
    // A key the settings block does not keep is read as stored.
    return ini::get_single_entry(nullptr, "QVXEDGAR", key, buffer, static_cast<int>(size)) < 0 ? ERROR_EOD : 0;
  }
  auto_mutex hold(&edgar_prefs::preferences_lock());
  if (sa_is_text(*found))
    std::snprintf(buffer, size, "%.*s", static_cast<int>(found->size), settings_values::text_field(*found));
  else
    std::snprintf(buffer, size, "%d", static_cast<int>(*settings_values::int_field(*found)));
  return 0;
}

int sa_put_setting(const char* key, const char* value) {
  const option_key_s* found = key ? find_option_key(key) : nullptr;
  if (found && found->kind == OPT_TEXT) {
    auto_mutex hold(&edgar_prefs::preferences_lock());
    std::snprintf(settings_values::text_field(*found), found->size, "%s", value ? value : "");
  }
  return ini::put_single_entry(nullptr, "QVXEDGAR", key, value);
}

// EDGAR Next signs in with the user's sign-in credentials; the legacy and
// transitional modes log in with the CIK and password of their own.
int sa_download_frt(const char* path) {
  if (sec_man::get_en_beta_mode() == 2) return sec_man::en_download_frt(nullptr, nullptr, nullptr, nullptr, path);
  return sec_man::download_frt(nullptr, nullptr, path);
}

const qvxedgar_access_s shell_access = {sa_download_frt, &sec_man::get_en_beta_mode, sa_get_setting, sa_put_setting};

}  // namespace

namespace qvxedgar_shell {

void register_submission_access() { qvxedgar_access::set(&shell_access); }

}  // namespace qvxedgar_shell
