// The project's form by name, the value codes of coded elements both ways,
// the field pages by the form's tabs, and the confirming-copy check.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "Platform/user_interface.h"
#include "Platform/win/input.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Modules/EDGAR/submission/qvxedgar_man.h"

namespace {

// Compares a submission model's lookups with tables of inputs and expected results, using a small
// forms library that is loaded into the shared manager before the first test and cleared after the
// last. Form names resolve to indexes in that library, so the tests look up the expected form
// codes at run time. The library's tab lists also decide which page a field lands on. The
// confirming-copy test replaces the host's callbacks with its own, and the teardown after each
// test puts the default host back.
class QvxedgarValues : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // 10-K has no Tabs line on purpose: it supplies the page cases for a form without tabs.
    const std::string forms =
        "v\nskip\n"
        "[10-K]\nTemplate=CoReg\nDescription=Annual\n"
        "[FB-FD]\nTemplate=X\nTabs=FB,FD\n"
        "[FF]\nTemplate=X\nTabs=FF\n"
        "[FA-FF]\nTemplate=X\nTabs=FA,FF\n"
        "[ALL]\nTemplate=X\nTabs=D,N,R,O,FA,FB,FC,FD,FE,FF,C,SA,SB,SC,AC\n"
        "[FE]\nTemplate=X\nTabs=FE\n";
    qvxedgar_man::instance().load_forms_text(forms.data(), static_cast<int>(forms.size()));
  }
  static void TearDownTestSuite() { qvxedgar_man::instance().clear_forms_library(); }
  void TearDown() override { qvxedgar::set_host(nullptr); }
};

TEST_F(QvxedgarValues, FormByName) {
  qvxedgar model;
  // The old text shows that a failed call empties the buffer and does not leave it untouched.
  char name[64] = "stale";
  EXPECT_EQ(model.get_form_name(name, sizeof name), ERROR_EOD);
  EXPECT_STREQ(name, "");
  EXPECT_EQ(model.set_form_name("10-K"), 0);
  EXPECT_EQ(model.get_form_name(name, sizeof name), 0);
  EXPECT_STREQ(name, "10-K");
  // Names match by case, yet the call still returns 0 for an unknown one. Only fSubmissionType,
  // now -1, tells that no form was found.
  EXPECT_EQ(model.set_form_name("10-k"), 0);
  EXPECT_EQ(model.fSubmissionType, -1);
  // An index past the six loaded forms is treated like no form at all.
  model.fSubmissionType = 99;
  std::strcpy(name, "stale");
  EXPECT_EQ(model.get_form_name(name, sizeof name), ERROR_EOD);
  EXPECT_STREQ(name, "");
}

// The token picks the list, so "corporate debt" is 13 under one token and -1 under another. A
// coded token whose text has no match gives -1, except that 0x100000C7 turns an unknown label into
// 10, while its empty text still gives -1.
TEST_F(QvxedgarValues, TextToCode) {
  struct Case {
    unsigned long token;
    const char* text;
    int code;
  } cases[] = {
      {0x100000C7, "A hedge fund", 10},              // invCompanyType, unknown label
      {0x100000C7, "", -1},
      {0x10000074, "Form N-4 Filer (Variable Annuity UIT Separate Account)", 4},
      {0x10000077, "corporate debt", 13},             // assetClassType
      {0x10000065, "corporate debt", -1},             // absAssetClass
      {0x10000076, "33 40", 3},                       // act
      {0x1000012E, "TRUE", 6},                        // shellCompanyFlag
      {0x1000012E, "0", 7},
      {0x1000012E, "Y", -1},
      {0x10000125, "y", 6},                           // securitizerHasCik
      {0x10000125, "true", -1},
      {0x1000013B, "10-K", qvxedgar_man::instance().lookup_form_type("10-K")},
      {0x100000B4, "nope", -1},
      {0x10000131, "nyse", 10},                       // sroId
      {0x100000D6, "9.01", 32},                       // item
      {0x100000DA, "9.1", ERROR_EOD},                 // itemType2: code to text only
      {0x1000009E, "x", ERROR_EOD},                   // edgarSubmission: code to text only
      {0x10000070, "x", ERROR_EOD},                   // accessionNumber: not coded
      {0, "x", ERROR_EOD},
  };
  for (const Case& c : cases) EXPECT_EQ(qvxedgar::string_to_flag(c.token, c.text), c.code) << std::hex << c.token;
}

// A return of 0 does not promise any text: a code of -1 or one past its list succeeds with an
// empty string. Just the token that is not coded fails, and it empties the buffer too.
TEST_F(QvxedgarValues, CodeToText) {
  int ten_k = qvxedgar_man::instance().lookup_form_type("10-K");
  struct Case {
    unsigned long token;
    int code;
    int rc;
    std::string text;
  } cases[] = {
      {0x1000012E, 6, 0, "true"},
      {0x1000012E, 7, 0, "false"},
      {0x1000012E, -1, 0, ""},
      {0x10000125, 6, 0, "Y"},
      {0x10000125, -1, 0, ""},
      {0x100000C7, 9, 0, ""},  // short form: "Not an Investment Company" left out
      {0x10000143, 9, 0, "Not an Investment Company"},
      {0x100000C7, 10, 0, "OTHER"},
      {0x100000DA, 8, 0, "9.1"},
      {0x10000077, 13, 0, "Debt Securities"},
      {0x1000013B, ten_k, 0, "10-K"},
      {0x1000013B, -1, 0, ""},
      {0x1000013B, 1000, 0, ""},
      {0x1000009E, ten_k, 0, "Annual. \rThere are no filing fees for this form type."},
      {0x10000076, 8, 0, ""},  // past the act list
      {0x10000070, 1, ERROR_EOD, ""},
  };
  for (const Case& c : cases) {
    char text[256] = "stale";
    EXPECT_EQ(qvxedgar::flag_to_string(c.token, c.code, text, sizeof text), c.rc) << std::hex << c.token;
    // The stream stays in hex after the token, so it is set back to decimal for the code.
    EXPECT_EQ(std::string(text), c.text) << std::hex << c.token << " " << std::dec << c.code;
  }
}

// Page numbers are fixed per tab and are not positions in the form's own list: FF is the sole tab
// of its form and still gives page 9. One field can move with the tabs, as 26 does from page 5 on
// FB-FD to page 9 on FF. Fields 5 and 184 are on page 0 even without tabs or a form.
TEST_F(QvxedgarValues, FieldPages) {
  struct Case {
    const char* form;
    int field;
    int page;  // -1: ERROR_EOD
  } cases[] = {
      {"FB-FD", 26, 5}, {"FF", 26, 9},    {"10-K", 26, -1}, {"FA-FF", 72, 9},   {"FB-FD", 27, 7},
      {"FF", 27, -1},   {"FE", 58, 8},    {"FB-FD", 58, 5}, {"ALL", 0, 2},      {"10-K", 0, -1},
      {"ALL", 12, 14},  {"ALL", 43, 1},   {"ALL", 49, 1},   {"ALL", 63, 3},     {"ALL", 75, 9},
      {"ALL", 180, 9},  {"ALL", 80, 12},  {"ALL", 84, 13},  {"ALL", 94, 11},    {"ALL", 167, 15},
      {"ALL", 21, -1},  {"ALL", 47, -1},  {"ALL", 140, -1}, {"ALL", 159, -1},   {"10-K", 5, 0},
      {"10-K", 184, 0}, {"10-K", 185, -1}, {"10-K", -1, -1}, {nullptr, 5, 0},   {nullptr, 26, -1},
  };
  for (const Case& c : cases) {
    qvxedgar model;
    model.fSubmissionType = c.form ? qvxedgar_man::instance().lookup_form_type(c.form) : -1;
    // No case expects 77, so a failing call must itself have written -1.
    int page = 77;
    int rc = model.field_to_page(c.field, &page);
    EXPECT_EQ(rc, c.page < 0 ? ERROR_EOD : 0) << (c.form ? c.form : "none") << " " << c.field;
    EXPECT_EQ(page, c.page) << (c.form ? c.form : "none") << " " << c.field;
  }
}

// The host callbacks take no context argument, so they share their inputs and their record through
// these globals.
std::vector<int> shown;
int disabled = 0, shift = 0, answer = 6;
// Any other key gets the caller's fallback, as if it had not been set.
int setting(const char* key, int fallback) {
  return std::strcmp(key, "Disable Confirming Copy") == 0 ? disabled : fallback;
}
int ask(int id) {
  shown.push_back(id);
  return answer;
}
void inform(int id) { shown.push_back(id); }
int shift_state() { return shift; }

TEST_F(QvxedgarValues, ConfirmingCopyCheck) {
  // Static, because the host is still installed when the test body returns and is replaced only in
  // the teardown.
  static const qvxedgar_host_s host = {setting, ask, inform, shift_state};
  qvxedgar::set_host(&host);
  // The disabling setting wins even with Shift held (first row). Without Shift the prepared answer
  // 6 is ignored and the result is 7. With Shift held, the answer itself is the result.
  struct Case {
    int disabled, shift, answer;
    int result;
    int message;
  } cases[] = {
      {1, 1, 6, 7, 6255}, {0, 0, 6, 7, 6253}, {0, 1, 6, 6, 6254}, {0, 1, 7, 7, 6254},
  };
  for (const Case& c : cases) {
    shown.clear();
    disabled = c.disabled;
    shift = c.shift;
    answer = c.answer;
    EXPECT_EQ(qvxedgar::confirm_copy_warning(), c.result);
    EXPECT_EQ(shown, std::vector<int>{c.message});
  }
  // The default host reads the layer's Shift key and shows message boxes,
  // which answer at once without a person.
  qvxedgar::set_host(nullptr);
  platform::ui_set_quiet(true);
  // Shift is released explicitly so that the default host takes the same path as the second row
  // above.
  win::set_key_state(win::VK_SHIFT, false);
  platform::ui_reset_box_count();
  EXPECT_EQ(qvxedgar::confirm_copy_warning(), 7);
  EXPECT_EQ(platform::ui_box_count(), 1u);
  EXPECT_NE(platform::ui_last_box_text().find("hold down the Shift key"), std::string::npos);
  platform::ui_set_quiet(false);
}

}  // namespace
