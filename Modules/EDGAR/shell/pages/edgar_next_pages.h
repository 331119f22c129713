// The EDGAR Next pages of the preferences sheet: the filer's agent codes,
// API tokens and (in EDGAR Next proper) the user's sign-in credentials with
// a live one-time code, and the tools that verify the tokens and the login
// and fetch a user token. The transitional page asks for the sign-in
// credentials only when a token is fetched, in a small dialog of its own.
#pragma once
#include <cstdint>
#include <memory>

#include "Modules/EDGAR/shell/pages/edgar_options_page.h"

// The controls the EDGAR Next pages and the credentials dialog share.
namespace edgar_next_ids {
constexpr int CIK = 201, CCC = 202, PASSWORD = 203, USERNAME = 210, EN_PASSWORD = 211, SECRET = 212,
              FILER_TOKEN = 213, USER_TOKEN = 214, FILER_DESCRIPTION = 215, TOKEN_USER = 216, CODE = 217,
              FILER_EXPIRATION = 218, USER_EXPIRATION = 219, COPY = 111, TOOLS = 112, LINK = 510, SECONDS = 511;
// The tools menu's commands and the one-time code's timer.
constexpr int VERIFY_API = 10928, VERIFY_LOGIN = 10929, GET_USER_TOKEN = 10930;
constexpr int CODE_TIMER = 212;
}  // namespace edgar_next_ids

// The token fields both pages carry, as read from the page.
struct edgar_next_tokens_s {
  char filer_token[4096];
  char filer_description[64];
  char filer_expiration[128];
  char user_token[4096];
  char token_user[64];
  char user_expiration[128];
};

// EDGAR Next proper (mode 2, and always after the transitional period).
class qvxedgar_en_page : public qvxedgar_page_base {
 public:
  qvxedgar_en_page(qvxedgar_options* live_options, uint32_t flags, int project);
  ~qvxedgar_en_page() override;

  int load() override;
  int destroy() override;
  int action() override;
  int notify() override;
  int validate() override;
  int wrapup() override;
  int timer() override;

 private:
  int verify_login();
  int download_user_token();
};

// The transitional EDGAR Next (mode 1): agent codes, the transitional
// password and the two tokens.
class qvxedgar_ent_page : public qvxedgar_page_base {
 public:
  qvxedgar_ent_page(qvxedgar_options* live_options, uint32_t flags, int project);
  ~qvxedgar_ent_page() override;

  int load() override;
  int destroy() override;
  int action() override;
  int validate() override;
  int wrapup() override;

 private:
  int verify_login();
  int download_user_token();
};

// The sign-in credentials for one token download from the transitional
// page; what is typed lives only in this dialog's own copy.
class qvxedgar_enttmp_page : public dialog_page {
 public:
  explicit qvxedgar_enttmp_page(const qvxedgar_pref_s& from);
  ~qvxedgar_enttmp_page() override;

  int load() override;
  int destroy() override;
  int action() override;
  int notify() override;
  int validate() override;
  int timer() override;

  std::unique_ptr<qvxedgar_pref_s> block;  // the dialog's private copy
};

namespace edgar_next_pages {

// Puts the EDGAR Next pages behind the preferences sheet's index 1.
void register_pages();

// What the EN page and the credentials dialog share: the one-time code of
// the secret in 212 with the seconds left in its step (the timer's work),
// its start in `load`, the Copy button and the "What's this?" link.
int show_code(dialog_page* page);
void start_code(dialog_page* page);
int copy_code(dialog_page* page);
int open_help_link(dialog_page* page);

// The address behind the link ("TOTP Help" of the "EDGAR Hosts" settings).
void help_address(char* out, int size);
// Tests see the address instead of the desktop opening it.
using link_opener = bool (*)(const char* address);
void set_link_opener(link_opener opener);

// An expiration field read (label "Expiration Date", 127 characters) and,
// when not empty, written back in UTC as "2025-03-24T14:05:00"; 0, or the
// refusal with the focus on the field.
int read_expiration(dialog_page* page, int id, char* out, int size);
// The six token fields in their order, expirations normalised; 0 or the
// first refusal.
int read_tokens(dialog_page* page, edgar_next_tokens_s* tokens);
// The tools of both pages; each answers 0 after reporting its outcome, or
// a field's refusal.
int verify_api(dialog_page* page);
int get_user_token(dialog_page* page, const char* user_name, const char* password, const char* secret);
// The tools menu at the button's lower left corner; the chosen command's
// result (0 when none was chosen).
int run_tools_menu(dialog_page* page, int (*run)(dialog_page* page, int command));

}  // namespace edgar_next_pages
