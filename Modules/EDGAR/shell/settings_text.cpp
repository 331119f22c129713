// The EDGAR settings as settings text: defaults, reading section
// "qvxedgar" (with the older "XFDL View" and "Form 13F Options"), and
// writing the application's form or a project's.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "Modules/EDGAR/access/protected_text.h"
#include "Modules/EDGAR/access/sec_man.h"
#include "Modules/EDGAR/shell/edgar_options.h"
#include "Modules/EDGAR/shell/option_keys.h"
#include "Modules/EDGAR/shell/settings_values.h"

namespace {

// The one settings object, reached through options(). It holds flags, clear_mode and the start
// mode itself; the other values read and written here live in the preferences block or, for the
// beta mode, in the session manager.
qvxedgar_options settings_object;

// A result that ends a section's entries (any with a non-zero top byte).
bool ends_entries(int result) { return static_cast<uint32_t>(result) >= 0x1000000u; }

// Strips blanks and tabs at both ends and keeps those inside: for " /lib " first is 1 and last is
// 4, which gives "/lib". A text of blanks alone gives an empty string.
std::string trimmed(const char* text) {
  std::string value = text;
  const size_t first = value.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  const size_t last = value.find_last_not_of(" \t");
  return value.substr(first, last - first + 1);
}

// The keys section "XFDL View" still gives.
bool is_xfdl_key(const char* name) {
  // Matched without regard to case. A key outside this list is dropped from the older section even
  // when find_option_key knows it, as with "EDGAR Next Username".
  static const char* const keys[] = {"Clear Mode", "Flags", "Mail", "Library", "FRT", "CIK", "CCC", "Password"};
  for (const char* key : keys)
    if (strcasecmp(key, name) == 0) return true;
  return false;
}

// Reads the entries of the section the pool stands in; ERROR_EOD at its
// end, or a severe result. An entry too long for the buffer is cut.
template <typename Take>
int read_entries(ini* reader, xStringPool* pool, Take take_entry) {
  // Static so that the 16 KB value buffer stays off the stack, and one pair per thread so that two
  // readings cannot mix. The next entry overwrites both, so take_entry gets trimmed copies.
  static thread_local char name[512];
  static thread_local char value[16384];
  for (;;) {
    const int result = reader->get_next_entry(pool, name, sizeof name, value, sizeof value);
    // Overflow is let through first, so a cut entry is still handed on and the reading continues.
    // Negative results end the loop too, because as unsigned numbers they lie above 0x1000000.
    if (result != ERROR_OVERFLOW && ends_entries(result)) return result;
    take_entry(trimmed(name), trimmed(value));
  }
}

}  // namespace

namespace qvxedgar_shell {
qvxedgar_options& options() { return settings_object; }
}  // namespace qvxedgar_shell

qvxedgar_options::qvxedgar_options() { std::snprintf(name, sizeof name, "%s", "qvxedgar"); }

// Works whatever the start mode, unlike reading and writing the text.
int qvxedgar_options::set_defaults() {
  auto_mutex hold(&edgar_prefs::preferences_lock());
  qvxedgar_pref_s& block = edgar_prefs::preferences();
  // Empties every text and switch in the block, including the stored application and project
  // values. Only fields whose default is not zero need a line below; flags and clear_mode lie
  // outside the block and are set by hand.
  std::memset(&block, 0, sizeof block);
  flags = EDGAR_DEFAULT_FLAGS;
  clear_mode = 0;
  block.save_on_submit = 1;
  block.refresh_dependencies = 1;
  block.fix_sec_address_casing = 1;
  block.use_bg_library_lookups = 1;
  block.lookup_sc_file_numbers = 1;
  block.check_delegations = 1;
  block.qss_use_mode = 0;
  block.qss_wait_after_queue = 1;
  block.qss_poll_time = 1000;
  block.api_cache_override = -1;
  block.api_rate_limit_mode = API_RATE_LOCAL;
  // Without a session manager there is no mode to set, and the defaults leave it alone.
  if (sec_man::exists()) {
    const int mode = sec_man::is_edgar_next_system_transitional() ? 0 : 2;
    sec_man::set_en_beta_mode(mode);  // a change logs both sessions off
  }
  return 0;
}

// Stores values over the present ones: a key missing from the text keeps its value, so a caller
// who wants a fresh state calls set_defaults first. When a severe result ends the reading early,
// the entries already taken stay stored.
int qvxedgar_options::set_parameters(const char* text) {
  if (start_mode != 0 || !text) return 0;
  // 1. The text is read in place.
  xStringPool pool;
  // The pool works on the caller's own characters, so the text has to stay alive and unchanged
  // until this method returns.
  pool.set_pool_pointer(const_cast<char*>(text), -1, -1);
  ini reader;
  settings_values::reading_s reading;
  // 2. The older section: a few keys, no credential reset.
  int result = reader.find_section(&pool, "XFDL View");
  if (IsSevere(result)) return result;
  if (result == 0) {
    settings_values::reading_s older;
    // Keeps a CIK, CCC or password from the older section from ending the mail check and logging
    // out.
    older.allow_reset = false;
    result = read_entries(&reader, &pool, [&](const std::string& key_name, const std::string& value) {
      if (!is_xfdl_key(key_name.c_str())) return;
      if (const option_key_s* key = find_option_key(key_name.c_str())) settings_values::take(*key, value, &older);
    });
    if (IsSevere(result)) return result;
  }
  // 3. Section "qvxedgar", from the start of the text.
  pool.read_line_set_position(0);
  // The search for the older section moved the pool, and "qvxedgar" may stand ahead of it, hence
  // the step back to the start. Being read second, its values replace those of the older section.
  result = reader.find_section(&pool, "qvxedgar");
  // Any negative result leaves here, not just a severe one. A text with only "XFDL View" therefore
  // answers ERROR_EOD with its values stored, and the steps below, the flag change included, do
  // not run.
  if (result < 0) return result;
  result = read_entries(&reader, &pool, [&](const std::string& key_name, const std::string& value) {
    // The result of take is not looked at, so a credential that does not decode keeps its old
    // value and the next entries are still read. All entries share one reading state, which limits
    // the reset to one.
    if (const option_key_s* key = find_option_key(key_name.c_str())) settings_values::take(*key, value, &reading);
  });
  if (IsSevere(result)) return result;
  // 4. "PDF CUSIPs" from "Form 13F Options", after where "qvxedgar" ended.
  result = reader.find_section(&pool, "Form 13F Options");
  if (IsSevere(result)) return result;
  if (result == 0) {
    result = read_entries(&reader, &pool, [&](const std::string& key_name, const std::string& value) {
      if (strcasecmp(key_name.c_str(), "PDF CUSIPs") != 0) return;
      // This value bypasses take, which locks for itself, so the lock is taken here.
      auto_mutex hold(&edgar_prefs::preferences_lock());
      std::snprintf(edgar_prefs::preferences().pdf_cusips, EDGAR_PATH_SIZE, "%s", value.c_str());
    });
    if (IsSevere(result)) return result;
  }
  // The one-time switch-on of the document descriptions.
  if (!(flags & EDGAR_FLAG_AUTO_FILL_DONE)) flags |= EDGAR_FLAG_AUTO_FILL | EDGAR_FLAG_AUTO_FILL_DONE;
  return 0;
}

namespace {

// Gives the order of the entries; the null ends the list. A key that is missing here is read but
// not saved, such as "PDF CUSIPs", which belongs to another section.
const char* const application_form[] = {
    "Clear Mode", "Flags", "Mail", "Library", "FRT", "Save on Submit", "Refresh Dependencies",
    "Rename and Hide EIS on Send to ELO", "Fix SEC Address Casing", "Use BG Library Lookups",
    "Lookup SC File Numbers", "Disable Confirming Copy", "EDGAR Untimely Mode", "EDGAR Next Beta", "CIK", "CCC",
    "Password", "Lock CIK", "Submit Live Lock", "QSS Input", "QSS Output", "QSS Use Mode", "QSS Wait After Queue",
    "QSS Poll Time", "QSS Allow Past", "Hide Names on Summary", "EDGAR Next Username", "EDGAR Next Password",
    "EDGAR Next TOPT Code", "EDGAR Next Filer API Token", "EDGAR Next User API Token",
    "EDGAR Next Filer Token Description", "EDGAR Next User Token Description",
    "EDGAR Next Filer API Token Expiration", "EDGAR Next User API Token Expiration", "EDGAR Next Agent CIK",
    "EDGAR Next Agent CCC", "EDGAR Next Agent Transitional Password", "EDGAR Next Check Delegations",
    "EDGAR Next API Cache Location", "EDGAR Next API Override Cache Time", "EDGAR Next API Rate Limit Mode",
    "Use Old Mail Method", nullptr};

// A project carries the credentials, tokens and CIK lock, but no paths, flags or queue settings.
const char* const project_form[] = {"CIK", "CCC", "Password", "Lock CIK", "EDGAR Next Username",
                                    "EDGAR Next Password", "EDGAR Next TOPT Code", "EDGAR Next Filer API Token",
                                    "EDGAR Next User API Token", "EDGAR Next Filer Token Description",
                                    "EDGAR Next User Token Description", "EDGAR Next Filer API Token Expiration",
                                    "EDGAR Next User API Token Expiration", "EDGAR Next Agent CIK",
                                    "EDGAR Next Agent CCC", "EDGAR Next Agent Transitional Password", nullptr};

// One entry of the form; negative at the first failure.
int write_entry(ini* writer, xStringPool* pool, const option_key_s& key) {
  // Runs under the lock write_form holds, since the field helpers point straight into the shared
  // block.
  const qvxedgar_options& object = qvxedgar_shell::options();
  switch (key.kind) {
    case OPT_FLAGS: return writer->put_entry(pool, key.name, static_cast<int>(object.flags));
    case OPT_CLEAR_MODE: return writer->put_entry(pool, key.name, object.clear_mode);
    case OPT_BETA: return writer->put_entry(pool, key.name, sec_man::get_en_beta_mode());
    case OPT_INT:
    case OPT_SWITCH: return writer->put_entry(pool, key.name, static_cast<int>(*settings_values::int_field(key)));
    case OPT_TEXT: return writer->put_entry(pool, key.name, settings_values::text_field(key));
    case OPT_QSS_MODE: {
      static const char* const words[] = {"Exclusive", "Supplemental", "Schedule"};
      const int mode = *settings_values::int_field(key);
      // The index is the stored mode, so the order has to match the words take reads. A mode out
      // of range, say 9, is written as "Exclusive".
      return writer->put_entry(pool, key.name, words[mode == 1 || mode == 2 ? mode : 0]);
    }
    case OPT_RATE_MODE: {
      static const char* const words[] = {"None", "Filestore", "Local", "ODBC"};
      const int mode = *settings_values::int_field(key);
      // Mode 2 and anything out of range, say 7, are written as "Local".
      return writer->put_entry(pool, key.name, words[mode == 0 || mode == 1 || mode == 3 ? mode : 2]);
    }
    case OPT_PROTECTED:
    case OPT_LEGACY: {
      std::string text;
      // A credential that cannot be protected stops the whole form; it is not written in clear.
      if (!settings_values::protect(key, settings_values::text_field(key), &text)) return ERROR_SYNTAX;
      const int result = writer->put_entry(pool, key.name, text.c_str());
      edgar_protect::wipe_text(&text);
      return result;
    }
  }
  return 0;
}

int write_form(xStringPool* pool, const char* const* keys) {
  ini writer;
  // Held over the whole form, so that the entries show one state of the block.
  auto_mutex hold(&edgar_prefs::preferences_lock());
  int result = writer.put_section(pool, "qvxedgar");
  if (result < 0) return result;
  for (const char* const* name = keys; *name; ++name) {
    const option_key_s* key = find_option_key(*name);
    if (!key) continue;
    result = write_entry(&writer, pool, *key);
    if (result < 0) return result;
  }
  return 0;
}

}  // namespace

int qvxedgar_options::get_parameters(xStringPool* pool) {
  // In the reduced mode the pool is left untouched and the answer is still 0.
  if (start_mode != 0 || !pool) return 0;
  // A pool set up for items stands for a project; any other pool receives the application's
  // settings text.
  return pool->item_is_initialized() ? write_project_form(pool) : write_application_form(pool);
}

int qvxedgar_options::write_application_form(xStringPool* pool) { return write_form(pool, application_form); }
int qvxedgar_options::write_project_form(xStringPool* pool) { return write_form(pool, project_form); }
