// The submission model reads the module's settings from the settings block
// (protected texts in clear, numbers as decimal text) once the shell has
// registered, and the session mode from the session manager.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "FrameWork/Support/core/result_codes.h"
#include "Modules/EDGAR/access/edgar_preferences.h"
#include "Modules/EDGAR/shell/module_control.h"
#include "Modules/EDGAR/submission/edgar_access_seam.h"

namespace {

TEST(SubmissionAccess, SettingsComeFromTheSettingsBlock) {
  qvxedgar_pref_s& block = edgar_prefs::preferences();
  const qvxedgar_pref_s saved = block;
  std::snprintf(block.frt_file, sizeof block.frt_file, "%s", "/data/fees.htm");
  std::snprintf(block.agent_transitional_password, sizeof block.agent_transitional_password, "%s", "bridge-pw");
  block.hide_names = 1;
  block.rename_hide_eis = 0;
  qvxedgar_shell::register_submission_access();
  char value[256] = {};
  EXPECT_EQ(qvxedgar_access::get_setting("FRT", value, sizeof value), 0);
  EXPECT_STREQ(value, "/data/fees.htm");
  EXPECT_EQ(qvxedgar_access::get_setting("EDGAR Next Agent Transitional Password", value, sizeof value), 0);
  EXPECT_STREQ(value, "bridge-pw");
  EXPECT_EQ(qvxedgar_access::get_int_setting("Hide Names on Summary", 0), 1);
  EXPECT_EQ(qvxedgar_access::get_int_setting("Rename and Hide EIS on Send to ELO", 7), 0);
  // No session manager: mode 0.
  EXPECT_EQ(qvxedgar_access::get_en_beta_mode(), 0);
  // The fee table's download is the session manager's: without a CIK and
  // password it gives up quietly and asks nothing of the network.
  block.cik[0] = 0;
  block.password[0] = 0;
  EXPECT_EQ(qvxedgar_access::download_frt("/nonexistent/fees.htm"), static_cast<int>(ERROR_CANCEL));
  qvxedgar_access::set(nullptr);
  block = saved;
}

}  // namespace
