// The password dialogs, offscreen with their entries posted: the template
// chosen from the request, the domain of a user name, trimmed answers and
// the remember box, a change refused for a wrong old password or a differing
// confirmation, and a cancel that leaves the request as it was.
#include "FrameWork/Dialog/controls/password_query.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/posted_steps.h"
#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/user_interface.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

constexpr char CAPTION[] = "Password Test";

HWND dialog() { return FindWindowA(nullptr, CAPTION); }

std::function<void()> type(int id, const char* text) {
  return [id, text] { SetDlgItemTextA(dialog(), id, text); };
}
std::function<void()> press(int id) {
  return [id] { PostMessageA(dialog(), WM_COMMAND, static_cast<WPARAM>(id), 0); };
}
std::function<void()> tick(int id) {
  return [id] { SendDlgItemMessageA(dialog(), id, BM_SETCHECK, BST_CHECKED, 0); };
}

class PasswordQuery : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ui_set_quiet(true);
    dialog_module::register_window_classes();
  }
  void TearDown() override { platform::ui_set_quiet(false); }
  // Runs the dialog with the steps; the dialog's result.
  int run(dlg_pass_s* request, bool change, std::vector<std::function<void()>> script) {
    std::snprintf(request->caption, sizeof request->caption, "%s", CAPTION);
    bool fired = false;
    int result = posted_steps::run(
        CAPTION, {CAPTION}, std::move(script),
        [&] { return change ? password_query::change_password(request) : password_query::get_password(request); },
        &fired);
    EXPECT_FALSE(fired);
    return result;
  }
};

TEST_F(PasswordQuery, TheTemplateFollowsTheRequest) {
  struct {
    uint32_t flags;
    bool described, change;
    const char* name;
  } cases[] = {
      {0, false, false, "Password01Dlg"},    {0, true, false, "Password01DDlg"},
      {8, false, false, "Password01TDlg"},   {8, true, false, "Password01DTDlg"},
      {4, false, false, "Password01RDlg"},   {4, true, false, "Password01RDDlg"},
      {12, false, false, "Password01RDlg"},  {1, false, false, "Password02Dlg"},
      {5, false, false, "Password02Dlg"},    {3, true, false, "Password02DDlg"},
      {0, false, true, "Password03Dlg"},     {1, true, true, "Password03DDlg"},
  };
  for (const auto& k : cases) {
    dlg_pass_s request{};
    request.flags = k.flags;
    if (k.described) std::strcpy(request.description, "Why");
    EXPECT_STREQ(password_query::template_for(&request, k.change), k.name) << k.flags << " " << k.described;
  }
}

TEST_F(PasswordQuery, TheDomainComesBeforeABackslashOrAfterAnAt) {
  struct {
    const char* user;
    int result;
    const char* domain;
  } cases[] = {{"ACME\\bob", 0, "ACME"}, {"bob@site.org", 0, "site.org"}, {"a\\b@c", 0, "a"}, {"bob", ERROR_EOD, ""}};
  for (const auto& k : cases) {
    char domain[256] = {};
    EXPECT_EQ(password_query::get_domain(k.user, domain), k.result) << k.user;
    EXPECT_STREQ(domain, k.domain) << k.user;
  }
}

TEST_F(PasswordQuery, AnswersAreTrimmedAndTheRememberBoxReported) {
  dlg_pass_s request{};
  request.flags = password_query::OFFER_REMEMBER;
  std::strcpy(request.password, "stale");
  ASSERT_EQ(run(&request, false, {type(201, "  secret  "), tick(401), press(IDOK)}), 0);
  EXPECT_STREQ(request.password, "secret");
  EXPECT_EQ(request.remember, 1);
  // A user name with its domain.
  dlg_pass_s named{};
  named.flags = password_query::ASK_DOMAIN;
  ASSERT_EQ(run(&named, false, {type(204, "ACME\\bob"), type(201, "pw"), press(IDOK)}), 0);
  EXPECT_STREQ(named.user_name, "ACME\\bob");
  EXPECT_STREQ(named.domain, "ACME");
  EXPECT_STREQ(named.password, "pw");
  // A required field left empty keeps the dialog open until it is given.
  dlg_pass_s empty{};
  ASSERT_EQ(run(&empty, false, {press(IDOK), type(201, "late"), press(IDOK)}), 0);
  EXPECT_STREQ(empty.password, "late");
}

TEST_F(PasswordQuery, AChangeNeedsTheOldPasswordAndAMatchingConfirmation) {
  dlg_pass_s request{};
  std::strcpy(request.current_password, "old");
  ASSERT_EQ(run(&request, true,
                {type(203, "wrong"), type(201, "new1"), type(202, "new1"), press(IDOK),  // refused: old
                 type(203, "old"), type(201, "new1"), type(202, "new2"), press(IDOK),    // refused: confirmation
                 type(203, "old"), type(201, "new1"), type(202, "new1"), press(IDOK)}),
            0);
  EXPECT_STREQ(request.password, "new1");
  EXPECT_EQ(posted_steps::current().next, posted_steps::current().steps.size());  // every step was needed
}

TEST_F(PasswordQuery, CancelLeavesTheRequestAlone) {
  dlg_pass_s request{};
  std::strcpy(request.password, "kept");
  std::strcpy(request.user_name, "ann");
  EXPECT_EQ(run(&request, false, {type(201, "typed"), press(IDCANCEL)}), ERROR_CANCEL);
  EXPECT_STREQ(request.password, "kept");
  EXPECT_STREQ(request.user_name, "ann");
}

}  // namespace
