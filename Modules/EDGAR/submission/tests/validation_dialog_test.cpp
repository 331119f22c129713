// Single-value checks in a dialog (no log): a failed check asks whether to
// go on with the invalid data. The question runs as a real message box
// offscreen, and without a person to answer it takes its default.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/message_box_dialog.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Modules/EDGAR/submission/tests/value_check_fixture.h"
#include "Platform/user_interface.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/tests/modal_steps.h"

using value_check_testing::quiet_record;

namespace {

std::unique_ptr<qvxedgar_validate_s> dialog_record(const char* value) {
  auto record = quiet_record(value);
  record->quiet = 0;
  return record;
}

}  // namespace

class ValidationDialog : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { setenv("QT_QPA_PLATFORM", "offscreen", 0); }
  void SetUp() override { saved_flags = support::app()->flags; }
  void TearDown() override {
    mb::set_dialog_runner(nullptr);
    support::app()->flags = saved_flags;
  }
  uint64_t saved_flags = 0;
};

TEST_F(ValidationDialog, AnErrorAsksTheContinueQuestion) {
  support::app()->flags &= ~uint64_t{0x1 | 0x2 | 0x8 | 0x80 | 0x100 | 0x200};
  message_box_dialog::install();
  for (int answer : {mb::IDNO, mb::IDYES}) {
    auto record = dialog_record("12a4");
    std::string text;
    int result = modal_steps::run(support::app()->app_name,
                                  {[&](HWND box) {
                                    char shown[600] = "";
                                    win::GetDlgItemTextA(box, 201, shown, sizeof shown);
                                    text = shown;
                                    win::PostMessageA(box, win::WM_COMMAND, win::MAKEWPARAM(answer, win::BN_CLICKED), 0);
                                  }},
                                  [&] { return qvxedgar::validate_cik(record.get()); });
    EXPECT_EQ(result, answer == mb::IDNO ? ERROR_SYNTAX : 0);
    EXPECT_NE(text.find("must contain only digits. Continue with invalid data?"), std::string::npos) << text;
    EXPECT_STREQ(record->message, "Value for \"Field\" is invalid. \"Field\" must contain only digits.");
  }
  // Warnings never ask.
  auto warning = dialog_record("C123456789");
  EXPECT_EQ(qvxedgar::validate_class_name(warning.get()), 0);
}

TEST_F(ValidationDialog, HeadlessTakesTheDefaultAnswer) {
  platform::ui_set_quiet(true);
  platform::ui_reset_box_count();
  auto record = dialog_record("abcdefghij1");
  int result = qvxedgar::validate_ccc(record.get());
  EXPECT_EQ(platform::ui_box_count(), 1u);
  EXPECT_NE(platform::ui_last_box_text().find("Continue with invalid data?"), std::string::npos);
  EXPECT_GE(result, ERROR_SYNTAX);
  EXPECT_STREQ(record->value, "abcdefgh") << "without a log the value is cut to fit";
  platform::ui_set_quiet(false);
}
