// The contextual rules of the filer, contact, subject-company and
// co-registrant fields, on small projects built in code, checked by their
// exact log lines.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "FrameWork/InfoView/log/info_view_log.h"
#include "Modules/EDGAR/submission/edgar_text.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Modules/EDGAR/submission/qvxedgar_man.h"
#include "Modules/EDGAR/submission/tests/reader_test_support.h"
#include "Modules/EDGAR/submission/tests/value_check_fixture.h"

namespace {

// The first form of the shipped library that has all the fields (and the
// template, when one is named).
int form_with(std::initializer_list<int> fields, const char* template_name = nullptr) {
  // Searches the library that is loaded at the time of the call, so a test that needs the rule
  // forms must load them first. The lowest matching index wins; -1 means no match, which callers
  // check before they use the result.
  const qvxedgar_man& forms = qvxedgar_man::instance();
  for (int i = 0; i < forms.get_form_count(); ++i) {
    bool all = true;
    // Once one field is missing, the && skips the remaining lookups for this form.
    for (int field : fields) all = all && forms.is_field_on_form(i, field) == 1;
    if (template_name && std::strcmp(forms.get_form(i)->template_name, template_name) != 0) all = false;
    if (all) return i;
  }
  return -1;
}

// A project of one form, its filer filled in with values that pass.
struct filer_project {
  qvxedgar model;
  // The form is an index into the loaded library, not a name, so it is valid only as long as that
  // library stays loaded.
  explicit filer_project(int form) {
    model.fSubmissionType = form;
    qvxedgar_text::copy(model.oFiler.sCIK, "0000320193");
    qvxedgar_text::copy(model.oFiler.sName, "Example Corp");
  }
  // Appends a co-registrant and returns the stored entry, not the local one, so a caller can fill
  // in more members, such as the name. Use the reference before adding another entry.
  qvxedgar_filer_s& add_coreg(const char* cik, const char* ccc = "") {
    qvxedgar_filer_s entry{};
    // The braces leave 0 in these members, and 0 can be a real choice, as item type 0 is "425" in
    // the cases below. They are therefore set to -1, for no choice.
    entry.fFormType = entry.fFormType2 = entry.bDuty = entry.bEmerging = entry.bExTransition = -1;
    qvxedgar_text::copy(entry.sCIK, cik);
    qvxedgar_text::copy(entry.sCCC, ccc);
    model.CoReg.push_back(entry);
    return model.CoReg.back();
  }
  void add_email(const char* text) {
    qvxedgar_text_s entry{};
    qvxedgar_text::copy(entry.text, text);
    model.Emails.push_back(entry);
  }
  // The log lines (leading blanks dropped) of one field's validation.
  std::vector<std::string> field_log(int field) {
    // Each call validates with its own record and log, so a test can query several fields of one
    // project, or the same field twice, and get separate results.
    qvxedgar_validate_s record{};
    for (int& s : record.selection) s = -1;
    info_view_log log;
    record.log = &log;
    record.field = field;
    model.get_form_name(record.form_name, sizeof record.form_name);
    model.validate_with_context(&record);
    std::vector<std::string> out;
    for (const std::string& line : reader_testing::lines(log)) {
      size_t at = line.find_first_not_of(' ');
      // A line made only of blanks is kept as it is, because substr with npos would throw.
      out.push_back(at == std::string::npos ? line : line.substr(at));
    }
    return out;
  }
};

// Compared with == against whole lines, so any change to the wording of the rule must be made here
// too.
const char* const item6_warning =
    "Warning: Item 6 options usually only applies to SIC code of 6189 (Asset-Backed Securities). Verify item "
    "selection.";

// Forms the shipped library does not carry in this shape: an item
// submission type form of the Subject_SC family, a Section 16 form and a
// CoReg form with the website-only option.
void load_rule_forms() {
  // The first section puts the item type beside the subject-company fields, which the lookup of
  // 110, 5, 6 and 8 needs on one form. The website-only option is on both "425" and "8-K", so that
  // its rule can be tried on two templates.
  const std::string text =
      "Rule forms\nskipped\n# Allow Legacy Section 16\n"
      "[425]\nTemplate=Subject_SC\nfItemType=O\nsSubComNum=O\nsSubComCIK=O\nsSubComName=O\nsSubComIRS=O\n"
      "bOverrideInternet=O\nbConfirmCopy=O\n"
      "[4]\nTemplate=Section16\noEmails_s=O\nsConEmail=O\n"
      "[8-K]\nTemplate=CoReg\nbOverrideInternet=O\n";
  ASSERT_EQ(qvxedgar_man::instance().load_forms_text(text.data(), static_cast<int>(text.size())), 0);
}

// Stands in for the real test of a looked-up name: 1 for exactly this text, 0 for any other name
// and for null. The second parameter is unused and only completes the callback's signature.
int bad_name_for_test(const char* name, const void*) { return name && std::strcmp(name, "(lookup failed)") == 0; }

}  // namespace

class ContextRulesFiler : public ::testing::Test {
 protected:
  void SetUp() override { value_check_testing::load_reference_data(); }
  // Both the name test and the forms are shared by the whole process. They are reset after every
  // test here, also after those that changed neither, so no test depends on the order of running.
  void TearDown() override {
    qvxedgar::set_cik_name_test(nullptr);
    qvxedgar_man::instance().load_forms_library(EDGAR_FORMS_FILE);
  }
};

TEST_F(ContextRulesFiler, ItemSubmissionTypeDecidesSubjectCompanyChecks) {
  load_rule_forms();
  const int form = form_with({110, 5, 6, 8});
  ASSERT_GE(form, 0);
  struct subject_case {
    int item_type;
    bool file_number_checked, cik_checked, irs_checked;
  };
  // Each row gives the item type and which of the fields 5, 6 and 8 must then report bad data.
  // Type 0 checks the file number and the CIK, type 2 the CIK and the IRS number, and the other
  // two rows check none.
  const subject_case cases[] = {
      {0, true, true, false},    // "425"
      {-1, false, false, false},
      {1, false, false, false},  // "DEFA14A"
      {2, false, true, true},    // "DFAN14A", no confirming copy
  };
  for (const subject_case& c : cases) {
    filer_project p(form);
    p.model.fItemType = c.item_type;
    p.model.bConfirmCopy = 0;
    // The same malformed text goes into all three fields. A check that runs has to log something,
    // so an empty log means that the check was skipped.
    qvxedgar_text::copy(p.model.sSubComNum, "12#34");
    qvxedgar_text::copy(p.model.sSubComCIK, "12#34");
    qvxedgar_text::copy(p.model.sSubComIRS, "12#34");
    EXPECT_EQ(!p.field_log(5).empty(), c.file_number_checked) << c.item_type;
    EXPECT_EQ(!p.field_log(6).empty(), c.cik_checked) << c.item_type;
    EXPECT_EQ(!p.field_log(8).empty(), c.irs_checked) << c.item_type;
  }
}

TEST_F(ContextRulesFiler, CoregistrantsWithoutCccToldOnce) {
  const int form = form_with({15, 16});
  ASSERT_GE(form, 0);
  filer_project p(form);
  // Two entries lack a CCC, yet the expected list has one line: the rule reports the field once,
  // not once per co-registrant.
  p.add_coreg("0000789019");
  p.add_coreg("0000789020");
  EXPECT_EQ(p.field_log(16), std::vector<std::string>{"Error: Field \"Coregistrant CCC\" should also contain data "
                                                      "when \"Coregistrant CIK\" contains data."});
  filer_project empty_cik(form);
  empty_cik.add_coreg("");
  std::vector<std::string> logged = empty_cik.field_log(16);
  ASSERT_FALSE(logged.empty());
  // Only the last line is compared, since other messages for the field may come before it.
  EXPECT_EQ(logged.back(),
            "Error: Field \"Coregistrant CIK\" should also contain data when \"Coregistrant\" contains data.");
}

TEST_F(ContextRulesFiler, LookupFailureNamesWarnAndFilerCikNotAmongCoregistrants) {
  const int form = form_with({15, 16, 33});
  ASSERT_GE(form, 0);
  // From here on the placeholder name counts as a failed lookup, for the filer and for
  // co-registrants alike.
  qvxedgar::set_cik_name_test(bad_name_for_test);
  filer_project p(form);
  qvxedgar_text::copy(p.model.oFiler.sName, "(lookup failed)");
  // This entry repeats the filer's CIK and carries the placeholder name. Its CCC is filled in so
  // that the missing-CCC error does not join the expected lines.
  qvxedgar_text::copy(p.add_coreg("0000320193", "abc12#xy").sName, "(lookup failed)");
  const std::string warning_tail =
      " CIK/CCC combination was invalid.  Verify combination. Note: this warning may also appear if EDGAR is "
      "unavailable or filer lacks permission (delegation).";
  // The order counts: the error about the list comes before the lookup warning.
  EXPECT_EQ(p.field_log(33),
            (std::vector<std::string>{"Error: The value for \"Filer CIK\" should not appear in the Coregistrant's list.",
                                      "Warning: The Filer" + warning_tail}));
  // The repeated CIK is reported on the filer's field only; the co-registrant's field logs just
  // its own lookup warning.
  EXPECT_EQ(p.field_log(16), std::vector<std::string>{"Warning: The Coregistrant" + warning_tail});
}

TEST_F(ContextRulesFiler, AnswersThatExcludeWellKnownSeasonedIssuer) {
  const int form = form_with({37, 39, 40});
  ASSERT_GE(form, 0);
  struct answer_case {
    int field, shell, voluntary, seasoned;
    bool told;
  };
  // The error needs a 6 both in the field's own answer and in the seasoned one; a 7 in either
  // keeps it quiet. Field 37 reads the shell answer and field 39 the voluntary one, so the last
  // row stays silent although its shell answer is 6.
  const answer_case cases[] = {
      {37, 6, -1, 6, true}, {37, 6, -1, 7, false}, {37, 7, -1, 6, false},
      {39, -1, 6, 6, true}, {39, 6, 7, 6, false},
  };
  for (const answer_case& c : cases) {
    filer_project p(form);
    p.model.bShellComp = c.shell;
    p.model.bVoluntary = c.voluntary;
    p.model.bSeasoned = c.seasoned;
    std::vector<std::string> expected;
    if (c.told)
      expected.push_back(std::string("Error: Field \"") + (c.field == 37 ? "Filer is Shell Company" : "Filer is Voluntary Filer") +
                         "\" should not contain data when \"Filer is Well Known Seasoned Issuer\" is set.");
    EXPECT_EQ(p.field_log(c.field), expected) << c.field << " " << c.shell << " " << c.voluntary << " " << c.seasoned;
  }
}

TEST_F(ContextRulesFiler, DuplicateNotificationAddresses) {
  const int form = form_with({49});
  ASSERT_GE(form, 0);
  filer_project p(form);
  // Addresses are compared without regard to case, and the warning quotes the earlier entry in its
  // own spelling. The first entry equals the second and the fourth and is named twice, the second
  // equals the fourth, and the third equals the last. That makes four warnings.
  p.add_email("a@example.com");
  p.add_email("A@Example.com");
  p.add_email("b@example.com");
  p.add_email("a@EXAMPLE.com");
  p.add_email("");
  p.add_email("b@example.com");
  const std::string a = "Warning: Duplicate entry \"a@example.com\" found in field \"E-mail\".";
  const std::string a2 = "Warning: Duplicate entry \"A@Example.com\" found in field \"E-mail\".";
  const std::string b = "Warning: Duplicate entry \"b@example.com\" found in field \"E-mail\".";
  // Each entry once for every later equal entry, in the order of the list.
  EXPECT_EQ(p.field_log(49), (std::vector<std::string>{a, a, a2, b}));
}

TEST_F(ContextRulesFiler, SectionSixteenAddressLimitAndContactAddress) {
  load_rule_forms();
  int form = -1;
  const qvxedgar_man& forms = qvxedgar_man::instance();
  // Takes the first Section 16 form that also has the e-mail field; the test on form ends the loop
  // as soon as one is found.
  for (int i = 0; i < forms.get_form_count() && form < 0; ++i)
    if (forms.is_form_sec_16(i) && forms.is_field_on_form(i, 49)) form = i;
  ASSERT_GE(form, 0);
  filer_project p(form);
  qvxedgar_text::copy(p.model.sConEmail, "Contact@example.com");
  // Thirty different addresses, n0 to n29, fill the list exactly to its limit, and none equals the
  // contact address, so nothing is logged.
  for (int i = 0; i < 30; ++i) p.add_email(("n" + std::to_string(i) + "@example.com").c_str());
  EXPECT_EQ(p.field_log(49), std::vector<std::string>{});
  // The thirty-first entry breaks two rules at once: it exceeds the limit, and it equals the
  // contact's address apart from case. The duplicate rule thus covers the contact as well as the
  // list.
  p.add_email("contact@EXAMPLE.com");
  EXPECT_EQ(p.field_log(49),
            (std::vector<std::string>{"Error: Field \"E-mail\" may only contain 30 entries.",
                                      "Warning: Duplicate entry \"contact@EXAMPLE.com\" found in field \"E-mail\"."}));
}

TEST_F(ContextRulesFiler, ItemSixAgainstSicCode) {
  const int form = form_with({52});
  ASSERT_GE(form, 0);
  struct item_case {
    std::vector<int> items;
    const char* sic;
    bool warned;
  };
  // Items 24 and 29 call for the SIC code 6189, while 0 and 18 do not. The code must match
  // exactly: "6189 " with a trailing blank still warns.
  const item_case cases[] = {
      {{24}, "6189", false}, {{24}, "6189 ", true}, {{0, 29}, "", true},
      {{0, 18}, "1000", false}, {{}, "1000", false},
  };
  for (const item_case& c : cases) {
    filer_project p(form);
    // Unused slots must hold -1, because 0 is an item code that the cases use themselves.
    for (int& code : p.model.fItemIDs) code = -1;
    for (size_t i = 0; i < c.items.size(); ++i) p.model.fItemIDs[i] = c.items[i];
    qvxedgar_text::copy(p.model.oFiler.sSIC, c.sic);
    std::vector<std::string> logged = p.field_log(52);
    int warnings = 0;
    // Each comparison adds 0 or 1. Other lines for the field are ignored, but the warning
    // appearing twice would fail the test.
    for (const std::string& line : logged) warnings += line == item6_warning;
    EXPECT_EQ(warnings, c.warned ? 1 : 0) << "'" << c.sic << "'";
  }
}

TEST_F(ContextRulesFiler, NotifyViaWebsiteOnlyOnSubjectScForms) {
  load_rule_forms();
  const int form = form_with({43}, "Subject_SC");
  ASSERT_GE(form, 0);
  const std::string text =
      "Due to a bug in EDGAR the \"Notify via Website only\" option does not work for this form type and may cause "
      "suspensions.  Avoid using.";
  struct notify_case {
    int value;
    std::string line;
  };
  // The text is the same for every value; only the severity changes. Choosing the option (1) makes
  // it an error, while 0 and -1 get an advisory.
  const notify_case cases[] = {{-1, "Advisory: " + text}, {0, "Advisory: " + text}, {1, "Error: " + text}};
  for (const notify_case& c : cases) {
    filer_project p(form);
    p.model.bOverrideInternet = c.value;
    EXPECT_EQ(p.field_log(43), std::vector<std::string>{c.line}) << c.value;
  }
  // The same option set on a CoReg form logs nothing, so the rule depends on the template and not
  // on the field.
  const int other = form_with({43}, "CoReg");
  ASSERT_GE(other, 0);
  filer_project p(other);
  p.model.bOverrideInternet = 1;
  EXPECT_EQ(p.field_log(43), std::vector<std::string>{});
}

TEST_F(ContextRulesFiler, FieldsWithoutRulesReportNothing) {
  filer_project p(form_with({33}));
  // The hex escape ends at the "n", which is no hex digit, so the name contains a single control
  // character.
  qvxedgar_text::copy(p.model.sConName, "bad\x01name");
  for (int field : {28, 35, 41, 108, 110, 184, 3, 18, 160})
    EXPECT_EQ(p.field_log(field), std::vector<std::string>{}) << field;
  // Field 9 does report, which shows that validation was running and that the empty logs above
  // belong to those fields.
  EXPECT_FALSE(p.field_log(9).empty());
}
