// A project's EDGAR credentials: taken over the user's own while the
// project is open, the user's kept aside in the application-values store.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "Modules/EDGAR/shell/edgar_options.h"
#include "Modules/EDGAR/shell/option_keys.h"
#include "Modules/EDGAR/shell/settings_values.h"

namespace {

// The 15 credential fields in the order of the stores.
template <typename Copy>
void each_credential(qvxedgar_pref_s& block, qvxedgar_credentials_s& store, Copy copy) {
  // The callable decides the direction of the copy. The size is always that of the store's field,
  // even when the block is written, so the block's field must be at least as large.
  copy(block.cik, store.cik, sizeof store.cik);
  copy(block.ccc, store.ccc, sizeof store.ccc);
  copy(block.password, store.password, sizeof store.password);
  copy(block.agent_cik, store.agent_cik, sizeof store.agent_cik);
  copy(block.agent_ccc, store.agent_ccc, sizeof store.agent_ccc);
  copy(block.en_username, store.en_username, sizeof store.en_username);
  copy(block.en_password, store.en_password, sizeof store.en_password);
  copy(block.en_totp, store.en_totp, sizeof store.en_totp);
  copy(block.filer_token, store.filer_token, sizeof store.filer_token);
  copy(block.user_token, store.user_token, sizeof store.user_token);
  copy(block.filer_token_description, store.filer_token_description, sizeof store.filer_token_description);
  copy(block.token_user, store.token_user, sizeof store.token_user);
  copy(block.filer_token_expiration, store.filer_token_expiration, sizeof store.filer_token_expiration);
  copy(block.user_token_expiration, store.user_token_expiration, sizeof store.user_token_expiration);
  copy(block.agent_transitional_password, store.agent_transitional_password,
       sizeof store.agent_transitional_password);
}

// The keys a project may carry.
bool is_project_key(const option_key_s& key) {
  // The names are compared exactly, including case, whereas the section name is compared without
  // regard to case. A name missing here is skipped even if it is a valid option key.
  static const char* const keys[] = {"CIK", "CCC", "Password", "Lock CIK", "EDGAR Next Username",
                                     "EDGAR Next Password", "EDGAR Next TOPT Code", "EDGAR Next Filer API Token",
                                     "EDGAR Next User API Token", "EDGAR Next Filer Token Description",
                                     "EDGAR Next User Token Description", "EDGAR Next Filer API Token Expiration",
                                     "EDGAR Next User API Token Expiration", "EDGAR Next Agent CIK",
                                     "EDGAR Next Agent CCC", "EDGAR Next Agent Transitional Password"};
  for (const char* name : keys)
    if (std::strcmp(name, key.name) == 0) return true;
  return false;
}

}  // namespace

int qvxedgar_options::set_project_parameters(xStringPool* pool) {
  if (start_mode != 0 || !pool) return 0;
  // 1.
  int position = 0;
  // Looked up before anything is copied: a pool without the section returns the negative code and
  // leaves both the settings and the store as they were.
  const int first = pool->item_find_section("qvxedgar", &position);
  if (first < 0) return first;
  // 2.
  {
    auto_mutex hold(&edgar_prefs::preferences_lock());
    qvxedgar_pref_s& block = edgar_prefs::preferences();
    // Must come before the records are taken, because those overwrite the block and the user's own
    // values would be lost. The lock is released at the end of this inner block, before the pool
    // is read.
    each_credential(block, block.application_values,
                    [](const char* field, char* kept, size_t size) { std::snprintf(kept, size, "%s", field); });
  }
  // 3.
  settings_values::reading_s reading;
  bool legacy_taken = false;
  // The section's records lie one after another from the first; the loop ends at a record of
  // another section or when the pool has no more.
  for (int record = first;; ++record) {
    pool_item_s item{};
    if (pool->item_get_data(record, &item) < 0) {
      // Failing on the very first record means that nothing was read, which is reported as
      // ERROR_EOD; later on it is just the end of the pool.
      if (record == first) return ERROR_EOD;
      break;
    }
    if (!item.section || strcasecmp(item.section, "qvxedgar") != 0) break;
    const option_key_s* key = find_option_key(item.name);
    if (!key || !is_project_key(*key)) continue;
    // A record without a value counts as an empty string.
    const std::string value = item.value ? item.value : "";
    const settings_values::take_result taken = settings_values::take(*key, value, &reading);
    // Only a decoded key of the legacy kind counts towards success. A project with other kinds of
    // key alone still has them passed to take, but the function returns ERROR_EOD.
    if (key->kind == OPT_LEGACY && taken != settings_values::NOT_DECODED) legacy_taken = true;
  }
  // 4.
  return legacy_taken ? 0 : ERROR_EOD;
}

int qvxedgar_options::restore_project_settings() {
  auto_mutex hold(&edgar_prefs::preferences_lock());
  qvxedgar_pref_s& block = edgar_prefs::preferences();
  // The reverse of the copy above, from the project store into the block. All 15 fields are
  // written, so an empty one in the store empties its counterpart.
  each_credential(block, block.project_values,
                  [](char* field, const char* kept, size_t size) { std::snprintf(field, size, "%s", kept); });
  return 0;
}
