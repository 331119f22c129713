// The form predicates over a small library: the index edges, the by-name
// rules (direct names or a case-sensitive look-up first), templates and tabs.
#include <gtest/gtest.h>

#include <string>

#include "Modules/EDGAR/submission/qvxedgar_man.h"

namespace {

// Checks the form predicates against eight small sections that SetUp loads into a fresh library
// for each test. Predicates can be asked by index into that library or by form name, and some
// by-name calls answer from the name alone while others look the form up first. The tests
// therefore mix names that are in the library with names that are not. A failed assertion in SetUp
// keeps the test body from running, so no predicate is judged on a half-loaded library.
class EdgarFormPredicates : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string text =
        "v\nskip\n"
        "[10-K]\nTemplate=CoReg\nTabs=D,N\n"
        "[S-1]\nTemplate=CoReg_Fee\nTabs=D,FA\n"
        "[N-VP]\nTemplate=Other\n"
        "[DRS]\nTemplate=SingleFiler\n"
        "[ABS-15G]\nTemplate=ABS_15GFiler\n"
        "[424B2]\nTemplate=CoReg_Fee\nTabs=FF\n"
        "[SC 13D]\nTemplate=SingleFiler_SC\n"
        "[ARS]\nTemplate=SingleFiler\n";
    ASSERT_EQ(man.load_forms_text(text.data(), static_cast<int>(text.size())), 0);
    ASSERT_EQ(man.get_form_count(), 8);
  }
  // Gives -1 for a name that is not in the library, and predicates answer 0 for -1. A misspelt
  // name in a row that expects 0 would therefore pass unnoticed.
  int at(const char* name) { return man.lookup_form_type(name); }
  qvxedgar_man man;
};

TEST_F(EdgarFormPredicates, ByIndexGivesZeroForMinusOneAndTheCount) {
  int count = man.get_form_count();
  for (int index : {-1, count, count + 100}) {
// Expanded once for each predicate in the list, so a predicate added there is covered without a
// change here. is_pdf_exhibit takes a second argument and is checked on its own line.
#define EXPECT_ZERO(name) EXPECT_EQ(man.name(index), 0) << #name << " " << index;
    QVXEDGAR_FORM_PREDICATES(EXPECT_ZERO)
#undef EXPECT_ZERO
    EXPECT_EQ(man.is_pdf_exhibit(index, "EX-96"), 0);
  }
}

// The slash rows tell the two kinds apart. "SC/13D" finds the section "SC 13D" because the look-up
// treats blank and slash alike, but "NT/10-K" fails the direct 10-K test, where "nt 10-k" passes.
// The last row adds two predicates, so 2 means that both said yes.
TEST_F(EdgarFormPredicates, ByNameAndByIndexRules) {
  struct Case {
    const char* what;
    int result;
    int expected;
  } cases[] = {
      {"amendment S-1/A", man.is_form_amendment("S-1/A"), 1},
      {"amendment inside", man.is_form_amendment("X/AY"), 1},
      {"amendment lower case", man.is_form_amendment("s-1/a"), 0},
      {"10-K by name, lower case", man.is_form_10k("nt 10-k"), 1},
      {"10-K by name, slash for blank", man.is_form_10k("NT/10-K"), 0},
      {"10-K by name, not in library", man.is_form_10k("10-KT/A"), 1},
      {"10-K by index", man.is_form_10k(at("10-K")), 1},
      {"drs by name, lower case", man.is_form_drs("drs"), 0},
      {"DRS by name", man.is_form_drs("DRS"), 1},
      {"DRS/A by name, not in library", man.is_form_drs("DRS/A"), 0},
      {"choice invest tag CoReg_Fee", man.is_form_choice_invest_tag("S-1"), 1},
      {"choice invest tag CoReg", man.is_form_choice_invest_tag("10-K"), 0},
      {"coreg new file N-VP", man.is_form_coreg_new_file("N-VP"), 1},
      {"coreg new file CoReg", man.is_form_coreg_new_file(at("10-K")), 1},
      {"coreg new file CoReg_Fee", man.is_form_coreg_new_file(at("S-1")), 1},
      {"coreg new file other", man.is_form_coreg_new_file(at("DRS")), 0},
      {"fee-bearing FA", man.is_form_feebearing(at("S-1")), 1},
      {"fee-bearing FF", man.is_form_feebearing("424B2"), 1},
      {"fee-bearing none", man.is_form_feebearing(at("10-K")), 0},
      {"abs by template", man.is_form_abs("ABS-15G"), 1},
      {"single invest tag SC", man.is_form_single_invest_tag(at("SC 13D")), 1},
      {"single invest tag looks up", man.is_form_single_invest_tag("SC/13D"), 1},
      {"sec 16 by name", man.is_form_sec_16("4/A"), 1},
      {"primary pdf by name looks up", man.is_form_primary_pdf("ARS"), 1},
      {"primary pdf not in library", man.is_form_primary_pdf("13H"), 0},
      {"null name", man.is_form_8k(static_cast<const char*>(nullptr)), 0},
      {"null name looked up", man.is_form_drs(static_cast<const char*>(nullptr)), 0},
      {"cofiler and no-invest share a rule", man.is_form_cofiler_for_coreg("SC 14N-S/A") +
                                                  man.is_form_no_invest_with_series("SC 14N-S/A"), 2},
  };
  for (const Case& c : cases) EXPECT_EQ(c.result, c.expected) << c.what;
}

// The answer has three values: 0 for no, 1 as for 10-K with EX-96, and 2 as for ARS or 6-K/A with
// EX-99. The exhibit type matches from its start without regard to case, so "EX-96.1" counts and
// "XEX-96" does not.
TEST_F(EdgarFormPredicates, PdfExhibitsAndInvestmentTypes) {
  struct Case {
    const char* form;
    const char* type;
    int expected;
  } cases[] = {
      {"10-K", "EX-96.1", 1}, {"10-K", "ex-96", 1},  {"10-K", "EX-99", 0},    {"ARS", "ex-99.1", 2},
      {"6-K/A", "EX-99", 2},  {"10-K", "XEX-96", 0}, {"8-K", "EX-96", 0},     {"1-A POS", "EX-96", 1},
      {"10-k", "EX-96", 1},   {"10-K", "", 0},       {"10-K", nullptr, 0},    {nullptr, "EX-96", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(qvxedgar_man::is_pdf_exhibit(c.form, c.type), c.expected)
        << (c.form ? c.form : "null") << " " << (c.type ? c.type : "null");
  EXPECT_EQ(man.is_pdf_exhibit(at("10-K"), "EX-96"), 1);
  EXPECT_EQ(man.is_pdf_exhibit(at("ARS"), "EX-99"), 2);

  for (int type = -1; type <= 11; ++type) {
    // The class types are a subset of the series types: type 4 gives 1 for both, type 3 only for
    // the series.
    bool series = type == 1 || type == 3 || type == 4 || type == 6;
    bool just_class = type == 4 || type == 6;
    EXPECT_EQ(qvxedgar_man::is_series_class_available(type), series ? 1 : 0) << type;
    EXPECT_EQ(qvxedgar_man::is_just_class_available(type), just_class ? 1 : 0) << type;
  }
}

}  // namespace
