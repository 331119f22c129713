// The EDGAR Next page and the transitional EDGAR Next page of the
// preferences sheet: load, the tools, validate into the private copy and
// wrapup into the live settings (or, while a project's values are in
// force, into the project-values store).
#include "Modules/EDGAR/shell/pages/edgar_next_pages.h"

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/json.h"
#include "FrameWork/Support/ui/dialog.h"
#include "Modules/EDGAR/access/sec_man.h"
#include "Modules/EDGAR/shell/libraries/library_control_file.h"
#include "Modules/EDGAR/submission/edgar_strings.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace edgar_next_ids;

namespace {

// Passed for the user name and password when signing in. The TOTP secret and the reads in validate
// pass 0 instead.
constexpr uint32_t ENP_REQUIRED = 0x80000000u;
// The top bit is set, so as an int this is negative. That makes the remaining "result >= 0" steps
// of validate fall through to its return, like any other refusal.
constexpr int ENP_NO_MATCH = static_cast<int>(0x82100000u);

// One credential of the settings block and its place in a project store.
struct enp_field_s {
  // Byte offset of the text in qvxedgar_pref_s.
  size_t pref;
  // Byte offset of the same text in qvxedgar_credentials_s.
  size_t store;
  // Width of the settings field, terminator included. It also bounds writes into a store, so the
  // store's member must be at least as wide.
  size_t size;
};
// Both structures must have a member of this name, or the row does not compile. The member must be
// a character array, since enp_at hands it out as text.
#define ENP_FIELD(name) {offsetof(qvxedgar_pref_s, name), offsetof(qvxedgar_credentials_s, name), \
                         sizeof(qvxedgar_pref_s::name)}
// The EN page's eleven fields and the transitional page's nine. The first
// ENP_NEXT_AGENT and ENP_TRANSITIONAL_AGENT of them are the agent's own
// codes, which in project mode reach the project store from the live block.
const enp_field_s enp_next_fields[] = {
    ENP_FIELD(agent_cik),   ENP_FIELD(agent_ccc),     ENP_FIELD(en_username),
    ENP_FIELD(en_password), ENP_FIELD(en_totp),       ENP_FIELD(filer_token),
    ENP_FIELD(user_token),  ENP_FIELD(filer_token_description), ENP_FIELD(token_user),
    ENP_FIELD(filer_token_expiration), ENP_FIELD(user_token_expiration),
};
// Counts from the front of enp_next_fields: agent_cik and agent_ccc. Reordering the array changes
// what this covers, and also which fields wrapup watches, as it picks them by index.
constexpr int ENP_NEXT_AGENT = 2;
const enp_field_s enp_transitional_fields[] = {
    ENP_FIELD(agent_cik),   ENP_FIELD(agent_ccc),  ENP_FIELD(agent_transitional_password),
    ENP_FIELD(filer_token), ENP_FIELD(user_token), ENP_FIELD(filer_token_description),
    ENP_FIELD(token_user),  ENP_FIELD(filer_token_expiration), ENP_FIELD(user_token_expiration),
};
// One more than on the other page, because the transitional password at index 2 counts as an agent
// code too.
constexpr int ENP_TRANSITIONAL_AGENT = 3;
#undef ENP_FIELD

// The overload is picked by the type of the block: settings use the pref offset, a credentials
// store uses the store offset. One row thus addresses the same credential in both.
char* enp_at(qvxedgar_pref_s& block, const enp_field_s& f) { return reinterpret_cast<char*>(&block) + f.pref; }
const char* enp_at(const qvxedgar_pref_s& block, const enp_field_s& f) {
  return reinterpret_cast<const char*>(&block) + f.pref;
}
char* enp_at(qvxedgar_credentials_s& store, const enp_field_s& f) {
  return reinterpret_cast<char*>(&store) + f.store;
}
// Cuts the text to size - 1 characters and ends it with a null. The two ranges must not overlap,
// as snprintf does not allow it.
void enp_put(char* to, const char* from, size_t size) { std::snprintf(to, size, "%s", from); }

// Takes the width from the array, so a bare pointer does not compile here; use enp_put for those.
template <size_t N>
void enp_copy(char (&to)[N], const char* from) {
  std::snprintf(to, N, "%s", from);
}

// Called by both validate methods only after their checks have passed, so a refused page leaves
// the block's tokens as they were.
void enp_take_tokens(qvxedgar_pref_s& p, const edgar_next_tokens_s& t) {
  enp_copy(p.filer_token, t.filer_token);
  enp_copy(p.filer_token_description, t.filer_description);
  enp_copy(p.filer_token_expiration, t.filer_expiration);
  enp_copy(p.user_token, t.user_token);
  enp_copy(p.token_user, t.token_user);
  enp_copy(p.user_token_expiration, t.user_expiration);
}

// Each token is set before its expiration. On the transitional page a change of token text
// rewrites the expiration from the token's header, so the stored value has to be written last to
// stand.
void enp_show_tokens(dialog_page* page, const qvxedgar_pref_s& p) {
  page->tc_set(FILER_TOKEN, p.filer_token);
  page->tc_set(FILER_DESCRIPTION, p.filer_token_description);
  page->tc_set(FILER_EXPIRATION, p.filer_token_expiration);
  page->tc_set(USER_TOKEN, p.user_token);
  page->tc_set(TOKEN_USER, p.token_user);
  page->tc_set(USER_EXPIRATION, p.user_token_expiration);
}

// A string member of a token's header (empty when the text is no token or
// has none).
std::string enp_header_member(const char* token, const char* path) {
  json header;
  // An empty field is settled before any parsing; a negative load means the text is not a readable
  // token.
  if (token[0] == 0 || header.load_jwt_header(token) < 0) return "";
  char message[JSON_MESSAGE_SIZE];
  const int index = header.get_element_using_object_notation(path, message, sizeof message);
  // A member of another type, such as a number, counts as absent.
  if (index < 0 || header.get_object_type(index) != JSON_DATA_TYPE_STRING) return "";
  // Zeroed first, so the result is empty if nothing is written to it.
  char value[256] = {};
  header.get_string_value(index, value, sizeof value);
  return value;
}

// The sign-in credentials of 210 to 212; 0 or the first refusal.
int enp_read_sign_in(dialog_page* page, char* user_name, char* password, char* secret) {
  // The sizes 256, 256 and 48 are repeated here because the pointers carry none; callers must pass
  // buffers at least that large. The first refusal skips the later reads.
  int result = page->tc_get_field(USERNAME, "Username", user_name, 256, ENP_REQUIRED, nullptr);
  if (result >= 0) result = page->tc_get_field(EN_PASSWORD, "Password", password, 256, ENP_REQUIRED, nullptr);
  if (result >= 0) result = page->tc_get_field(SECRET, "TOTP Secret", secret, 48, 0, nullptr);
  return result < 0 ? result : 0;
}

// The secrets typed into a page's fields go with the page.
void enp_clear_fields(dialog_page* page, std::initializer_list<int> ids) {
  // Without a window there are no controls to empty.
  if (page->hw_page == nullptr) return;
  for (int id : ids) page->tc_set(id, "");
}

// wrapup's common part: the fields into the live block, or in project mode
// the page's values into the project store and the user's own back.
void enp_wrap_fields(const qvxedgar_pref_s& p, uint32_t query_flags, int project_active, const enp_field_s* fields,
                     int count, int agent_count, const enp_field_s* watched, int watched_count) {
  // The lock is held through the whole project branch, so another thread that takes it does not
  // see the live block between the override and the restoring of the user's values.
  std::unique_lock<mutex> hold(edgar_prefs::preferences_lock());
  qvxedgar_pref_s& to = edgar_prefs::preferences();
  if (project_active) {
    // Has to run before the store is filled, since the agent codes are read back from the live
    // block. The last loop replaces these live values again, so what remains of an override is the
    // page's agent codes in the project store.
    if (query_flags & EDGAR_QUERY_OVERRIDE)
      for (int i = 0; i < count; ++i) enp_put(enp_at(to, fields[i]), enp_at(p, fields[i]), fields[i].size);
    for (int i = 0; i < count; ++i) {
      // On the EDGAR Next page, indexes 0 and 1 come from the live block and 2 to 10 from the
      // page. Without the override, agent codes edited on the page therefore do not reach the
      // store.
      const char* from = i < agent_count ? enp_at(to, fields[i]) : enp_at(p, fields[i]);
      enp_put(enp_at(to.project_values, fields[i]), from, fields[i].size);
    }
    // Must follow the store loop, which still reads the agent codes from the live block.
    for (int i = 0; i < count; ++i)
      enp_put(enp_at(to, fields[i]), enp_at(to.application_values, fields[i]), fields[i].size);
    return;
  }
  // Compared before anything is written; afterwards the old values would be gone.
  bool changed = false;
  for (int i = 0; i < watched_count; ++i)
    if (std::strcmp(enp_at(to, watched[i]), enp_at(p, watched[i])) != 0) changed = true;
  // Released while the mail check is queried and stopped, so that work there which needs this lock
  // does not wait on this thread.
  hold.unlock();
  // Only a check that was already running is restarted; saving the page does not start one that
  // was off.
  const bool restart = changed && sec_man::is_mail_running();
  if (restart) sec_man::mail_stop();
  hold.lock();
  // Every field of the page is written, not just the watched ones, and only after the running
  // check has been told to stop.
  for (int i = 0; i < count; ++i) enp_put(enp_at(to, fields[i]), enp_at(p, fields[i]), fields[i].size);
  hold.unlock();
  if (restart) {
    // Holds up the calling thread for a tenth of a second between the stop and the new start, with
    // the lock already free.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    sec_man::check_mail(nullptr, nullptr);
  }
}

// A command of the tools menu runs as the page's own command.
int enp_run_tool_command(dialog_page* page, int command) {
  // Fills in the members action() reads, as if the control itself had sent the command, so a menu
  // choice and a button share one path. action() is re-entered here from within its own TOOLS
  // case.
  page->c_id = command;
  page->c_ac = 0;
  return page->action();
}

dialog_page* enp_make_next(qvxedgar_options* live, uint32_t flags, int project) {
  return new qvxedgar_en_page(live, flags, project);
}
dialog_page* enp_make_transitional(qvxedgar_options* live, uint32_t flags, int project) {
  return new qvxedgar_ent_page(live, flags, project);
}

// The pages are there from the start; tests that put others in their place
// call register_pages again.
const bool enp_registered = (edgar_next_pages::register_pages(), true);

}  // namespace

// Also called during static initialisation through enp_registered, so whatever
// set_next_page_makers writes to must be usable before main begins.
void edgar_next_pages::register_pages() { edgar_option_pages::set_next_page_makers(enp_make_next, enp_make_transitional); }

// ---- The EDGAR Next page ----

qvxedgar_en_page::qvxedgar_en_page(qvxedgar_options* live_options, uint32_t flags, int project)
    : qvxedgar_page_base(live_options, flags, project) {
  enp_copy(template_name, "qvxedgarENOptions01Dlg");
  enp_copy(page_text, "EDGAR Next");
}

qvxedgar_en_page::~qvxedgar_en_page() = default;

// Shows the page's private copy, not the live settings. start_code comes last, when the secret is
// already in its field.
int qvxedgar_en_page::load() {
  const qvxedgar_pref_s& p = *block;
  tc_set(USERNAME, p.en_username);
  tc_set(EN_PASSWORD, p.en_password);
  tc_set(SECRET, p.en_totp);
  enp_show_tokens(this, p);
  tc_set(CIK, p.agent_cik);
  tc_set(CCC, p.agent_ccc);
  edgar_next_pages::start_code(this);
  return 1;
}

// The timer is stopped before the fields are emptied, so the code display is not refreshed from a
// page being cleared. The one-time code is cleared along with the stored secrets.
int qvxedgar_en_page::destroy() {
  win::KillTimer(hw_page, CODE_TIMER);
  enp_clear_fields(this, {EN_PASSWORD, SECRET, CODE, FILER_TOKEN, USER_TOKEN});
  return 0;
}

int qvxedgar_en_page::timer() {
  // wparam holds the timer's number; ticks of other timers are left alone.
  if (wparam != static_cast<uint64_t>(CODE_TIMER)) return 0;
  return edgar_next_pages::show_code(this);
}

int qvxedgar_en_page::notify() { return edgar_next_pages::open_help_link(this); }

int qvxedgar_en_page::action() {
  switch (c_id) {
    case COPY: return edgar_next_pages::copy_code(this);
    case TOOLS: return edgar_next_pages::run_tools_menu(this, enp_run_tool_command);
    case VERIFY_API: return edgar_next_pages::verify_api(this);
    case VERIFY_LOGIN: return verify_login();
    case GET_USER_TOKEN: return download_user_token();
    default: return 0;
  }
}

// Works on what is in the fields now, so edits can be tried before they are saved. The return
// value tells only whether the fields passed their checks, not how the sign-in went.
int qvxedgar_en_page::verify_login() {
  char user_name[256] = {}, password[256] = {}, secret[48] = {};
  int result = enp_read_sign_in(this, user_name, password, secret);
  if (result >= 0) result = check_identifier(CCC, false);
  if (result >= 0) result = check_identifier(CIK, true);
  if (result >= 0) {
    char cik[32] = {}, ccc[32] = {};
    tc_get(CIK, cik, sizeof cik);
    tc_get(CCC, ccc, sizeof ccc);
    sec_man::check_login(user_name, password, secret, cik, ccc);
    result = 0;
  }
  // The steps are chained on result instead of returning early, so the wiping is reached after a
  // refusal as well.
  library_control::wipe(password, sizeof password);
  library_control::wipe(secret, sizeof secret);
  return result;
}

// Needs just the sign-in fields; the agent CIK and CCC are not checked here.
int qvxedgar_en_page::download_user_token() {
  char user_name[256] = {}, password[256] = {}, secret[48] = {};
  int result = enp_read_sign_in(this, user_name, password, secret);
  if (result >= 0) result = edgar_next_pages::get_user_token(this, user_name, password, secret);
  library_control::wipe(password, sizeof password);
  library_control::wipe(secret, sizeof secret);
  return result;
}

// Input is gathered in temporary copies and moved into the private block only when every check has
// passed. If the CCC is refused, for example, the block still holds the previous user name and
// tokens. The live settings are not touched until wrapup.
int qvxedgar_en_page::validate() {
  qvxedgar_pref_s& p = *block;
  auto typed = std::make_unique<qvxedgar_pref_s>();
  qvxedgar_pref_s& n = *typed;
  auto tokens = std::make_unique<edgar_next_tokens_s>();
  // 1.
  int result = tc_get_field(USERNAME, "Username", n.en_username, sizeof n.en_username, 0, nullptr);
  if (result >= 0) result = tc_get_field(EN_PASSWORD, "Password", n.en_password, sizeof n.en_password, 0, nullptr);
  if (result >= 0) result = tc_get_field(SECRET, "TOTP Secret", n.en_totp, sizeof n.en_totp, 0, nullptr);
  if (result >= 0) result = edgar_next_pages::read_tokens(this, tokens.get());
  // 3.
  if (result >= 0) result = check_identifier(CIK, true);
  if (result >= 0) result = check_identifier(CCC, false);
  // 4.
  if (result >= 0) {
    enp_copy(p.en_username, n.en_username);
    enp_copy(p.en_password, n.en_password);
    enp_copy(p.en_totp, n.en_totp);
    enp_take_tokens(p, *tokens);
    // Read straight from the controls, after check_identifier has accepted them.
    tc_get(CIK, p.agent_cik, sizeof p.agent_cik);
    tc_get(CCC, p.agent_ccc, sizeof p.agent_ccc);
    result = 0;
  }
  // Done before the pointers free the memory, and reached on success and refusal alike.
  library_control::wipe(typed.get(), sizeof n);
  library_control::wipe(tokens.get(), sizeof *tokens);
  return result;
}

int qvxedgar_en_page::wrapup() {
  // The mailbox check follows the agent CIK and the user name.
  static const enp_field_s watched[] = {enp_next_fields[0], enp_next_fields[2]};
  // A new password or TOTP secret alone is saved without restarting the mail check, as neither is
  // among the watched fields.
  enp_wrap_fields(*block, query_flags, project_active, enp_next_fields, static_cast<int>(std::size(enp_next_fields)),
                  ENP_NEXT_AGENT, watched, 2);
  if (!project_active) win::KillTimer(hw_page, CODE_TIMER);
  return 0;
}

// ---- The transitional EDGAR Next page ----

qvxedgar_ent_page::qvxedgar_ent_page(qvxedgar_options* live_options, uint32_t flags, int project)
    : qvxedgar_page_base(live_options, flags, project) {
  enp_copy(template_name, "qvxedgarENOptions02Dlg");
  enp_copy(page_text, "EDGAR Next");
}

qvxedgar_ent_page::~qvxedgar_ent_page() = default;

// This page starts no code timer, so its destroy has none to stop.
int qvxedgar_ent_page::load() {
  const qvxedgar_pref_s& p = *block;
  enp_show_tokens(this, p);
  tc_set(CIK, p.agent_cik);
  tc_set(CCC, p.agent_ccc);
  tc_set(PASSWORD, p.agent_transitional_password);
  return 1;
}

int qvxedgar_ent_page::destroy() {
  enp_clear_fields(this, {PASSWORD, FILER_TOKEN, USER_TOKEN});
  return 0;
}

// Unlike the other page, this one also reacts to edits in the two token fields.
int qvxedgar_ent_page::action() {
  switch (c_id) {
    case TOOLS: return edgar_next_pages::run_tools_menu(this, enp_run_tool_command);
    case VERIFY_API: return edgar_next_pages::verify_api(this);
    case VERIFY_LOGIN: return verify_login();
    case GET_USER_TOKEN: return download_user_token();
    case FILER_TOKEN:
    case USER_TOKEN: {
      // Other notifications, such as a change of focus, must not overwrite an expiration.
      if (c_ac != win::EN_CHANGE) return 0;
      // A pasted token brings its expiration.
      std::string token(4096, '\0');
      tc_get(c_id, token.data(), static_cast<int>(token.size()));
      std::string expiry = enp_header_member(token.c_str(), "obj.expiresAt");
      library_control::wipe(token.data(), token.size());
      // When the text is no token, or its header has no expiresAt string, expiry is empty and the
      // old expiration is cleared rather than left beside a different token.
      tc_set(c_id == FILER_TOKEN ? FILER_EXPIRATION : USER_EXPIRATION, expiry.c_str());
      return 0;
    }
    default: return 0;
  }
}

// Returning early is possible here because the password has not been read yet when the checks run.
int qvxedgar_ent_page::verify_login() {
  int result = check_identifier(CCC, false);
  if (result >= 0) result = check_identifier(CIK, true);
  if (result >= 0) result = check_password_length(PASSWORD);
  if (result < 0) return result;
  char cik[32] = {}, ccc[32] = {}, password[32] = {};
  tc_get(CIK, cik, sizeof cik);
  tc_get(CCC, ccc, sizeof ccc);
  tc_get(PASSWORD, password, sizeof password);
  // This overload takes the CIK in place of a user name, and the password before the CCC; the
  // EDGAR Next page calls the one with five texts.
  sec_man::check_login(cik, password, ccc, 1);
  library_control::wipe(password, sizeof password);
  return 0;
}

// This page has no sign-in fields of its own, so it asks for them in a modal box and reads the
// answers from that box's page.
int qvxedgar_ent_page::download_user_token() {
  qvxedgar_enttmp_page credentials(*block);
  ::dialog box;
  box.hinstance = edgar_option_pages::module();
  box.mode = ::dialog::MODAL;
  std::snprintf(box.caption, sizeof box.caption, "%s", "Login.gov Credentials (Download User API Token)");
  box.pages[0] = &credentials;
  box.page_count = 1;
  box.parent = hw_page;
  const int answer = box.open();
  // The page is a local of this function, so the box gives up its pointer before either is
  // destroyed.
  box.pages[0] = nullptr;
  if (answer != 0) return answer;  // Cancel, or the dialog could not open
  // Refers into the credentials page, which lives until this function returns; the values go to
  // the download and are not stored in this page's block.
  const qvxedgar_pref_s& typed = *credentials.block;
  return edgar_next_pages::get_user_token(this, typed.en_username, typed.en_password, typed.en_totp);
}

int qvxedgar_ent_page::validate() {
  qvxedgar_pref_s& p = *block;
  auto tokens = std::make_unique<edgar_next_tokens_s>();
  // 1.
  int result = edgar_next_pages::read_tokens(this, tokens.get());
  // 2.
  if (result >= 0) result = check_identifier(CIK, true);
  // 3.
  if (result >= 0) {
    // Cut to the ten characters of a CIK; the result is empty when there is no token or it names
    // none.
    std::string token_cik = enp_header_member(tokens->filer_token, "obj.cik").substr(0, 10);
    char cik[32] = {};
    tc_get(CIK, cik, sizeof cik);
    // Compared as text, so "0001234567" and "1234567" count as different. A token without a CIK
    // raises no question. Yes keeps both values as typed; any other answer puts the focus on the
    // CIK and refuses the page.
    if (!token_cik.empty() && token_cik != cik &&
        mb::query_yes_no(edgar_strings::instance(), 6248, token_cik.c_str(), cik) != mb::IDYES) {
      ctrl_focus(CIK);
      result = ENP_NO_MATCH;
    }
  }
  // 4.
  if (result >= 0) result = check_identifier(CCC, false);
  if (result >= 0) result = check_password_length(PASSWORD);
  // 5.
  if (result >= 0) {
    // From here on nothing can refuse, so the block receives the whole page or nothing.
    enp_take_tokens(p, *tokens);
    tc_get(CIK, p.agent_cik, sizeof p.agent_cik);
    tc_get(CCC, p.agent_ccc, sizeof p.agent_ccc);
    tc_get(PASSWORD, p.agent_transitional_password, sizeof p.agent_transitional_password);
    result = 0;
  }
  library_control::wipe(tokens.get(), sizeof *tokens);
  return result;
}

int qvxedgar_ent_page::wrapup() {
  // The mailbox check follows the agent CIK and the transitional password.
  static const enp_field_s watched[] = {enp_transitional_fields[0], enp_transitional_fields[2]};
  // With three agent fields, the transitional password in a project store also comes from the live
  // block, like the CIK and CCC.
  enp_wrap_fields(*block, query_flags, project_active, enp_transitional_fields,
                  static_cast<int>(std::size(enp_transitional_fields)), ENP_TRANSITIONAL_AGENT, watched, 2);
  return 0;
}
