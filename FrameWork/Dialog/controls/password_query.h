// The library's password dialog: a password (with a user name and domain, a
// box to remember it for the session, or passcode wording) or a password
// change, described by a request record; the dialog template is chosen from
// the request, the entries are checked and copied back after OK.
#pragma once
#include <cstdint>

#include "FrameWork/Support/ui/dialog_page.h"

struct dlg_pass_s;
typedef int (*dlg_pass_validate)(dlg_pass_s* request);

struct dlg_pass_s {
  char caption[128];
  char heading[32];
  char description[512];
  char current_password[256];
  uint32_t flags;  // 1 a user name, 3 and a domain, 4 the remember box, 8 passcode wording
  dlg_pass_validate validate;
  char password[256];
  char user_name[256];
  char domain[256];
  int32_t remember;
};

class password_query : public dialog_page {
 public:
  static constexpr uint32_t ASK_USER = 1, ASK_DOMAIN = 3, OFFER_REMEMBER = 4, PASSCODE = 8;

  ~password_query() override;
  int load() override;
  int action() override;
  int validate() override;

  // 0 after OK with the answers in the request; ERROR_CANCEL when cancelled
  // (the request untouched), or the dialog's error.
  static int get_password(dlg_pass_s* request);
  static int change_password(dlg_pass_s* request);
  static int get_password(char* answer, const char* caption);
  static int change_password(const char* unused, char* answer, const char* caption);
  // The domain of a user name: before its first "\", else after its first
  // "@"; ERROR_EOD for a name with neither.
  static int get_domain(const char* user_name, char* domain);
  // The template a request uses.
  static const char* template_for(const dlg_pass_s* request, bool change);

  dlg_pass_s record{};
  int mode = 0;  // 0 ask, 1 change

 private:
  static int run(dlg_pass_s* request, bool change);
  void show_domain(const char* domain);
};
