// The key table of the EDGAR settings text.
#include "Modules/EDGAR/shell/option_keys.h"

#include <cstddef>

#include "Modules/EDGAR/access/edgar_preferences.h"

// Expands to two initialisers, so one FIELD fills both the offset and the size of a row. Both come
// from the member itself, so a field that is moved or widened in qvxedgar_pref_s needs no edit
// here.
#define FIELD(member) offsetof(qvxedgar_pref_s, member), sizeof(qvxedgar_pref_s::member)

// Searched from the top, and the first match wins, so a name may stand here only once to be
// reachable. The row with the null name must stay last, because the search has no other end. Rows
// written with 0, 4 (Clear Mode, Flags, EDGAR Next Beta) name no field: offset 0 is also a valid
// place in the block, so code that uses a row must look at its kind before its offset.
const option_key_s option_keys[] = {
    {"Clear Mode", OPT_CLEAR_MODE, CHECK_NONE, 0, 4},
    {"Flags", OPT_FLAGS, CHECK_NONE, 0, 4},
    {"Mail", OPT_TEXT, CHECK_NONE, FIELD(mailbox_path)},
    {"Library", OPT_TEXT, CHECK_NONE, FIELD(library_path)},
    {"FRT", OPT_TEXT, CHECK_NONE, FIELD(frt_file)},
    {"EDGAR Next Agent CIK", OPT_PROTECTED, CHECK_ASCII, FIELD(agent_cik)},
    {"EDGAR Next Agent CCC", OPT_PROTECTED, CHECK_ASCII, FIELD(agent_ccc)},
    {"EDGAR Next Username", OPT_PROTECTED, CHECK_AT_SIGN, FIELD(en_username)},
    {"EDGAR Next Password", OPT_PROTECTED, CHECK_NONE, FIELD(en_password)},
    {"EDGAR Next TOPT Code", OPT_PROTECTED, CHECK_ASCII, FIELD(en_totp)},
    {"EDGAR Next Filer API Token", OPT_PROTECTED, CHECK_ASCII, FIELD(filer_token)},
    {"EDGAR Next User API Token", OPT_PROTECTED, CHECK_ASCII, FIELD(user_token)},
    {"EDGAR Next Filer Token Description", OPT_TEXT, CHECK_NONE, FIELD(filer_token_description)},
    {"EDGAR Next User Token Description", OPT_TEXT, CHECK_NONE, FIELD(token_user)},
    {"EDGAR Next Filer API Token Expiration", OPT_TEXT, CHECK_NONE, FIELD(filer_token_expiration)},
    {"EDGAR Next User API Token Expiration", OPT_TEXT, CHECK_NONE, FIELD(user_token_expiration)},
    {"EDGAR Next Agent Transitional Password", OPT_PROTECTED, CHECK_NONE, FIELD(agent_transitional_password)},
    {"CIK", OPT_LEGACY, CHECK_ASCII, FIELD(cik)},
    {"CCC", OPT_LEGACY, CHECK_ASCII, FIELD(ccc)},
    {"Password", OPT_LEGACY, CHECK_ASCII, FIELD(password)},
    {"Lock CIK", OPT_INT, CHECK_NONE, FIELD(lock_cik)},
    {"Save on Submit", OPT_SWITCH, CHECK_NONE, FIELD(save_on_submit)},
    {"Refresh Dependencies", OPT_SWITCH, CHECK_NONE, FIELD(refresh_dependencies)},
    {"Rename and Hide EIS on Send to ELO", OPT_SWITCH, CHECK_NONE, FIELD(rename_hide_eis)},
    {"Submit Live Lock", OPT_PROTECTED, CHECK_ASCII, FIELD(submit_live_lock)},
    {"Hide Graphics on Summary", OPT_INT, CHECK_NONE, FIELD(hide_graphics)},
    {"Hide Names on Summary", OPT_INT, CHECK_NONE, FIELD(hide_names)},
    {"Fix SEC Address Casing", OPT_INT, CHECK_NONE, FIELD(fix_sec_address_casing)},
    {"Use BG Library Lookups", OPT_INT, CHECK_NONE, FIELD(use_bg_library_lookups)},
    {"Lookup SC File Numbers", OPT_INT, CHECK_NONE, FIELD(lookup_sc_file_numbers)},
    {"Disable Confirming Copy", OPT_SWITCH, CHECK_NONE, FIELD(disable_confirming_copy)},
    {"EDGAR Untimely Mode", OPT_SWITCH, CHECK_NONE, FIELD(untimely_mode)},
    {"EDGAR Next Check Delegations", OPT_INT, CHECK_NONE, FIELD(check_delegations)},
    {"Use Old Mail Method", OPT_INT, CHECK_NONE, FIELD(old_mail_method)},
    {"QSS Input", OPT_TEXT, CHECK_NONE, FIELD(qss_input)},
    {"QSS Output", OPT_TEXT, CHECK_NONE, FIELD(qss_output)},
    {"QSS Use Mode", OPT_QSS_MODE, CHECK_NONE, FIELD(qss_use_mode)},
    {"QSS Wait After Queue", OPT_SWITCH, CHECK_NONE, FIELD(qss_wait_after_queue)},
    {"QSS Allow Past", OPT_SWITCH, CHECK_NONE, FIELD(qss_allow_past)},
    {"QSS Poll Time", OPT_INT, CHECK_NONE, FIELD(qss_poll_time)},
    {"EDGAR Next API Cache Location", OPT_TEXT, CHECK_NONE, FIELD(api_cache_path)},
    {"EDGAR Next API Override Cache Time", OPT_INT, CHECK_NONE, FIELD(api_cache_override)},
    {"EDGAR Next API Rate Limit Mode", OPT_RATE_MODE, CHECK_NONE, FIELD(api_rate_limit_mode)},
    {"EDGAR Next Beta", OPT_BETA, CHECK_NONE, 0, 4},
    {nullptr, OPT_INT, CHECK_NONE, 0, 0},
};

// The right-hand name is looked up in option_keys, not in this table. It must therefore match a
// row there, case aside, and one alias cannot lead to another. The null row ends the search.
const option_alias_s option_aliases[] = {
    {"EDGAR Next Default Filer API Token", "EDGAR Next Filer API Token"},
    {"EDGAR Next Default User API Token", "EDGAR Next User API Token"},
    {"EDGAR Next Default Filer Token Description", "EDGAR Next Filer Token Description"},
    {"EDGAR Next Default User Token Description", "EDGAR Next User Token Description"},
    {nullptr, nullptr},
};

namespace {

// Folds only A to Z, so the result does not depend on the locale. Neither pointer may be null.
bool same_nc(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    char x = *a, y = *b;
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  // The loop ends with the shorter text, so equality needs both to be at their end: "ccc" equals
  // "CCC", but "CCC" and "CCC2" stop at a null against '2' and differ.
  return *a == *b;
}

// The result points into the static table, so it stays valid and is not to be freed.
const option_key_s* by_name(const char* name) {
  for (const option_key_s* key = option_keys; key->name; ++key)
    if (same_nc(key->name, name)) return key;
  return nullptr;
}

}  // namespace

// Real names are tried before aliases, so an alias cannot hide a key. For "edgar next default user
// api token" the first search fails, the second alias matches, and the row "EDGAR Next User API
// Token" is returned; its name then differs from the text passed in.
const option_key_s* find_option_key(const char* name) {
  if (!name) return nullptr;
  if (const option_key_s* key = by_name(name)) return key;
  for (const option_alias_s* alias = option_aliases; alias->alias; ++alias)
    if (same_nc(alias->alias, name)) return by_name(alias->name);
  return nullptr;
}
