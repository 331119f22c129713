// The submission project model: its cleared state, the emptiness tests, the
// change of form (asked, declined, quiet, in clear mode), what a form drops,
// the document types it renames, the investment type it sets, the
// file-number needs and the telephone-number form.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Modules/EDGAR/submission/qvxedgar_man.h"

namespace {

// These three globals connect the host functions below, which can't carry a fixture, with the
// running test. SetUp resets them.
int questions_asked = 0;
// The answer the next question gets: 6 lets the change of form go ahead, 7 declines it.
int next_answer = 6;
int clear_mode = 0;
// Stands where the message box would be. It checks that the only question raised is the one about
// changing the form, counts it and gives the prepared answer.
int count_question(int string_id) {
  EXPECT_EQ(string_id, 6231);
  ++questions_asked;
  return next_answer;
}
// Only "Clear Mode" is steered by the tests; another key gets the caller's own default.
int read_setting(const char* key, int default_value) {
  return std::strcmp(key, "Clear Mode") == 0 ? clear_mode : default_value;
}
void no_message(int) {}
int shift_up() { return 0; }
// Positional: the order has to follow the members of the host struct.
const qvxedgar_host_s test_host = {read_setting, count_question, no_message, shift_up};

// Section 0 is the general one and the others are single bits up to 16384. The last three, 3, 99
// and -1, are not sections: they must report empty whatever the model holds, so 3 is not read as
// sections 1 and 2 together.
const int all_sections[] = {0,   1,    2,    4,    8,    16,    32,  64, 128, 256,
                            512, 1024, 2048, 4096, 8192, 16384, 3,   99, -1};

class QvxedgarModel : public ::testing::Test {
 protected:
  // Each form has just the tabs and fields a test relies on. The tabs decide which lists a form
  // keeps, a field such as o429FileNums_s keeps its own list, and CCFN=1 matters to the
  // file-number test.
  static void SetUpTestSuite() {
    const std::string forms =
        "v\nskip\n"
        "[10-K]\nTemplate=CoReg\nTabs=D,N,R,C\no429FileNums_s=O\n"
        "[10-Q]\nTemplate=CoReg\nTabs=D\noGroupNames_s=R\n"
        "[S-1]\nTemplate=CoReg_Fee\nTabs=D,FA,O\nCCFN=1\n"
        "[N-2MEF]\nTemplate=CoReg_Fee\n"
        "[N-1A/A]\nTemplate=CoReg_Serial\nTabs=SA,SB\n"
        "[497K]\nTemplate=CoReg_Serial\n"
        "[s-3/a]\nTemplate=CoReg_Fee\n"
        "[40-APP]\nTemplate=SingleFiler\n"
        "[40-OIP]\nTemplate=SingleFiler\nCCFN=1\n"
        "[N-5]\nTemplate=CoReg_Fee\n";
    qvxedgar_man::instance().load_forms_text(forms.data(), static_cast<int>(forms.size()));
  }
  // Leaves the shared manager without forms, so the positions used here can't be taken for those
  // of another library.
  static void TearDownTestSuite() { qvxedgar_man::instance().clear_forms_library(); }
  void SetUp() override {
    qvxedgar::set_host(&test_host);
    questions_asked = 0;
    next_answer = 6;
    clear_mode = 0;
  }
  // A null host brings the default one back, so the pointer to test_host is not used after a test.
  void TearDown() override { qvxedgar::set_host(nullptr); }
  // The model stores a form as its position in the library, not as a name, so tests translate
  // names through the loaded library.
  static int form(const char* name) { return qvxedgar_man::instance().lookup_form_type(name); }
  // The entry is zeroed and at most size minus one characters are copied, so the text is always
  // terminated, which strncpy alone would not ensure.
  static qvxedgar_text_s text(const char* value) {
    qvxedgar_text_s entry{};
    std::strncpy(entry.text, value, sizeof entry.text - 1);
    return entry;
  }
  // Puts something in every list and a few fields of every kind.
  static void fill(qvxedgar& model) {
    // One entry per list is enough, since the tests ask only whether a list is empty.
    for (auto* list : {&model.CoReg, &model.ABSCo}) list->push_back(qvxedgar::new_filer());
    for (auto* list : {&model.List429, &model.Groups, &model.SN, &model.Emails, &model.Access})
      list->push_back(text("x"));
    model.Mods.push_back({});
    model.Offsets.push_back(qvxedgar::new_fee_offset());
    model.Offers.push_back(qvxedgar::new_offer());
    model.Shares.push_back({});
    for (auto* list : {&model.NewSer, &model.ExSer, &model.MerSer}) list->push_back(qvxedgar::new_series());
    std::strcpy(model.sFeeAmount, "$100.00");
    std::strcpy(model.sFeeBasis, "$1,000.00");
    std::strcpy(model.sPayorCIK, "0000123456");
    std::strcpy(model.sConName, "A. Filer");
    std::strcpy(model.lastFiled, "2026-12-01");
    // Any value other than -1 counts as an answer here.
    model.bShellComp = 6;
    model.fSRO[0] = 3;
    // The cleared value is 1, so 0 lets a test see that clearing restores it.
    model.bLive = 0;
    // Set directly, without files in the embedded list, so that dropping the documents shows in
    // the count.
    model.document_count = 4;
  }
};

TEST_F(QvxedgarModel, ANewModelIsEmptyInEverySectionAndClearedAsThePartSays) {
  qvxedgar model;
  // Covers the codes that are no sections as well: they report empty too.
  for (int section : all_sections) EXPECT_EQ(model.is_section_empty(section), 1) << section;
  EXPECT_EQ(model.is_empty(), 1);
  EXPECT_EQ(model.bLive, 1);
  for (int answer : {model.bShellComp, model.bVoluntary, model.bSeasoned, model.bFeeTable, model.qSuccessor})
    EXPECT_EQ(answer, -1);
  // Codes are cleared to -1 because 0 is a valid choice: position 0 is the first form of the
  // library.
  for (int code : {model.fSubmissionType, model.fAct, model.fInvComp, model.fRelation, model.oFiler.fFormType,
                   model.oFiler.fFormType2})
    EXPECT_EQ(code, -1);
  for (int slot : model.fItemIDs) EXPECT_EQ(slot, -1);
  EXPECT_EQ(model.validated_change_count, -1);
  EXPECT_EQ(model.conflict_choice, 0u);

  // Fills a model that was just shown to be empty, so what follows checks that clear_data brings
  // back the constructed state.
  fill(model);
  model.fSubmissionType = form("10-K");
  EXPECT_EQ(model.is_empty(), 0);
  EXPECT_EQ(model.clear_data(), 0);
  EXPECT_EQ(model.is_empty(), 1);
  EXPECT_EQ(model.bLive, 1);
  EXPECT_EQ(model.bShellComp, -1);
  EXPECT_EQ(model.document_count, 0);
  // Checked apart from is_empty, which doesn't look at the accession list and would miss an entry
  // left there.
  EXPECT_TRUE(model.Access.empty());
  // Clearing leaves room for at least 20 co-registrants, so the list is empty but not shrunk.
  EXPECT_GE(model.CoReg.capacity(), 20u);
}

TEST_F(QvxedgarModel, EmptinessByField) {
  // The lambdas capture nothing and so convert to plain function pointers. The column empty is the
  // answer for the whole model and general the answer for section 0. Neither follows from the
  // other: a confirming copy makes the model non-empty but not the general section (0, 1), while a
  // code in the second item slot does the reverse (1, 0).
  struct Case {
    const char* what;
    void (*set)(qvxedgar&);
    int empty, general;
  } cases[] = {
      {"form type", [](qvxedgar& m) { m.fSubmissionType = 0; }, 0, 1},
      {"SRO NONE only", [](qvxedgar& m) { m.fSRO[0] = 0; }, 0, 1},
      {"SRO AMEX", [](qvxedgar& m) { m.fSRO[0] = 1; }, 0, 0},
      // The whole model looks at a code set's first slot only.
      {"second item slot", [](qvxedgar& m) { m.fItemIDs[1] = 4; }, 1, 0},
      {"ABS class last slot", [](qvxedgar& m) { m.fABSAssetClassType[16] = 2; }, 1, 0},
      {"TEST filing", [](qvxedgar& m) { m.bLive = 0; }, 1, 1},
      {"confirming copy", [](qvxedgar& m) { m.bConfirmCopy = 1; }, 0, 1},
      {"selected category", [](qvxedgar& m) { std::strcpy(m.sSelectedCate, "x"); }, 1, 0},
      {"fee amount", [](qvxedgar& m) { std::strcpy(m.sFeeAmount, "$1.00"); }, 0, 1},
      {"last filed", [](qvxedgar& m) { std::strcpy(m.lastFiled, "x"); }, 0, 1},
      {"brief description", [](qvxedgar& m) { std::strcpy(m.sBriefDesc, "x"); }, 1, 1},
      {"filer duty", [](qvxedgar& m) { m.oFiler.bDuty = 1; }, 0, 1},
      {"filer emerging", [](qvxedgar& m) { m.oFiler.bEmerging = 1; }, 0, 0},
      {"filer CIK", [](qvxedgar& m) { std::strcpy(m.oFiler.sCIK, "1"); }, 0, 0},
      {"filer second form type", [](qvxedgar& m) { m.oFiler.fFormType2 = 2; }, 0, 0},
      {"ABS co-registrant", [](qvxedgar& m) { m.ABSCo.push_back(qvxedgar::new_filer()); }, 1, 1},
      {"accession list", [](qvxedgar& m) { m.Access.push_back({}); }, 1, 0},
      {"groups list", [](qvxedgar& m) { m.Groups.push_back({}); }, 0, 0},
      {"e-mails", [](qvxedgar& m) { m.Emails.push_back({}); }, 0, 1},
      {"shell company answered", [](qvxedgar& m) { m.bShellComp = 7; }, 0, 0},
      {"insurance substitution", [](qvxedgar& m) { m.qInsSub = 6; }, 1, 1},
  };
  for (const Case& c : cases) {
    // A fresh model per case, so the one field set is the only possible cause of the answer.
    qvxedgar model;
    c.set(model);
    EXPECT_EQ(model.is_empty(), c.empty) << c.what;
    EXPECT_EQ(model.is_section_empty(0), c.general) << c.what;
  }
}

TEST_F(QvxedgarModel, SectionsByTheirLists) {
  // Two cases name section 2, because an e-mail address or the override flag alone is enough to
  // fill it.
  struct Case {
    int section;
    void (*set)(qvxedgar&);
  } cases[] = {
      // The document count is the embedded file list's, taken when asked.
      {1,
       [](qvxedgar& m) {
         // ASSERT_GE returns without a value, which is allowed here because the lambda returns
         // void. The entry has an invalid handle since no file is opened; only the count matters.
         pfl_entry_s entry{};
         entry.name = const_cast<char*>("a.htm");
         entry.handle = INVALID_HANDLE_VALUE;
         ASSERT_GE(m.file_list.insert_entry(&entry, -1), 0);
         // The call returns the count and also stores it in the model, where the section test
         // finds it.
         EXPECT_EQ(m.update_document_count(), 1);
       }},
      {2, [](qvxedgar& m) { m.Emails.push_back({}); }},
      {2, [](qvxedgar& m) { m.bOverrideInternet = 1; }},
      {4, [](qvxedgar& m) { m.Mods.push_back({}); }},
      {8, [](qvxedgar& m) { m.Offsets.push_back(qvxedgar::new_fee_offset()); }},
      {16, [](qvxedgar& m) { m.Offers.push_back(qvxedgar::new_offer()); }},
      {64, [](qvxedgar& m) { m.Shares.push_back({}); }},
      {512, [](qvxedgar& m) { std::strcpy(m.sPaymentFYE, "1231"); }},
      {128, [](qvxedgar& m) { std::strcpy(m.sPayorCCC, "x"); }},
      {1024, [](qvxedgar& m) { m.CoReg.push_back(qvxedgar::new_filer()); }},
      {2048, [](qvxedgar& m) { m.NewSer.push_back(qvxedgar::new_series()); }},
      {4096, [](qvxedgar& m) { m.ExSer.push_back(qvxedgar::new_series()); }},
      {8192, [](qvxedgar& m) { m.MerSer.push_back(qvxedgar::new_series()); }},
      {16384, [](qvxedgar& m) { m.ABSCo.push_back(qvxedgar::new_filer()); }},
  };
  for (const Case& c : cases) {
    qvxedgar model;
    c.set(model);
    // Asks for all the codes and not just the filled one, so data that leaks into another section
    // is caught.
    for (int section : all_sections) {
      // Single-bit codes from 16 to 512 are fee pages. A power of two shares no bit with the
      // number below it: 64 & 63 is 0, while 99 & 98 is 98, so 99 is ruled out though it lies in
      // the range.
      auto is_fee_page = [](int code) { return code >= 16 && code <= 512 && (code & (code - 1)) == 0; };
      // The fee pages answer as one group: a share line, section 64, also makes 16, 32, 128, 256
      // and 512 non-empty. Other sections answer only for themselves.
      bool hit = section == c.section || (is_fee_page(section) && is_fee_page(c.section));
      EXPECT_EQ(model.is_section_empty(section), hit ? 0 : 1) << c.section << " asked " << section;
    }
  }
}

TEST_F(QvxedgarModel, ChangingTheForm) {
  // The answer 7 in the cases without a question would decline the change if it were asked for, so
  // a result of 0 confirms that nobody was asked.
  struct Case {
    const char* what;
    bool form_set;
    bool data;
    int quiet;
    int mode;
    int answer;
    int rc;
    int asked;
    bool cleared;  // every list empty afterwards
  } cases[] = {
      {"no form yet, data present: no question", false, true, 0, 0, 7, 0, 0, false},
      {"form set, asked, yes", true, true, 0, 0, 6, 0, 1, false},
      {"form set, asked, no", true, true, 0, 0, 7, ERROR_CANCEL, 1, false},
      {"form set, quiet", true, true, 1, 0, 7, 0, 0, false},
      {"clear mode: cleared without a question", true, true, 0, 1, 7, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qvxedgar model;
    if (c.data) fill(model);
    // -1 means that no form has been chosen yet, and then data already entered don't lead to a
    // question.
    int before = c.form_set ? form("10-K") : -1;
    model.fSubmissionType = before;
    // Reset for each case, as SetUp runs once for the whole table.
    questions_asked = 0;
    next_answer = c.answer;
    clear_mode = c.mode;
    EXPECT_EQ(model.change_form(form("10-Q"), c.quiet), c.rc);
    EXPECT_EQ(questions_asked, c.asked);
    // A declined change keeps the old form.
    EXPECT_EQ(model.fSubmissionType, c.rc == 0 ? form("10-Q") : before);
    // The list of offers and the last filed text are both things a change to 10-Q would drop, so
    // finding them intact shows that nothing was removed before the question was answered.
    if (c.rc != 0) {
      EXPECT_EQ(model.Offers.size(), 1u);  // unchanged
      EXPECT_STREQ(model.lastFiled, "2026-12-01");
    }
    if (c.cleared) {
      // Groups are used by 10-Q and the fee amount is a scalar field, so an ordinary change would
      // keep both. Their absence shows that the whole model was cleared, not just the unused
      // parts.
      EXPECT_TRUE(model.Groups.empty());
      EXPECT_STREQ(model.sFeeAmount, "");
    }
  }
  // The default host asks through a message box, which answers at once here.
  qvxedgar::set_host(nullptr);
  EXPECT_EQ(qvxedgar::change_form_quest(1), 0);
}

TEST_F(QvxedgarModel, WhatAFormDoesNotUseIsDropped) {
  // The names in kept are labels for the checks below. What a form keeps follows its tabs: 10-Q
  // has the CoReg template but only tab D, so its co-registrants go, while its group names stay
  // because the form has that field.
  struct Case {
    const char* form;
    std::vector<const char*> kept;
  } cases[] = {
      {"10-K", {"documents", "Emails", "Mods", "CoReg", "429"}},
      {"10-Q", {"documents", "Groups"}},
      {"S-1", {"documents", "Offers", "Shares", "Offsets"}},
      {"N-1A/A", {"NewSer", "ExSer"}},
      {nullptr, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form ? c.form : "no form");
    qvxedgar model;
    // Everything is filled first, so whatever is left afterwards was kept on purpose.
    fill(model);
    // With -1, no form, all the lists are dropped.
    model.clear_unused_data(c.form ? form(c.form) : -1);
    // Compares the text with strcmp, since equal string literals need not share an address.
    auto kept = [&](const char* name) {
      for (const char* k : c.kept)
        if (std::strcmp(k, name) == 0) return true;
      return false;
    };
    EXPECT_EQ(model.document_count != 0, kept("documents"));
    EXPECT_EQ(!model.Emails.empty(), kept("Emails"));
    EXPECT_EQ(!model.Mods.empty(), kept("Mods"));
    EXPECT_EQ(!model.Offsets.empty(), kept("Offsets"));
    EXPECT_EQ(!model.CoReg.empty(), kept("CoReg"));
    EXPECT_EQ(!model.Offers.empty(), kept("Offers"));
    EXPECT_EQ(!model.Shares.empty(), kept("Shares"));
    EXPECT_EQ(!model.NewSer.empty(), kept("NewSer"));
    EXPECT_EQ(!model.ExSer.empty(), kept("ExSer"));
    // No form in the table uses merged series, asset-backed co-registrants, serial numbers or
    // accession numbers, so these lists have to be empty in each case.
    EXPECT_TRUE(model.MerSer.empty());
    EXPECT_TRUE(model.ABSCo.empty());
    EXPECT_EQ(!model.List429.empty(), kept("429"));
    EXPECT_EQ(!model.Groups.empty(), kept("Groups"));
    EXPECT_TRUE(model.SN.empty());
    EXPECT_TRUE(model.Access.empty());
    // The last filed text is dropped whatever the form, unlike the other scalar fields checked
    // below.
    EXPECT_STREQ(model.lastFiled, "");
    // Scalar fields stay, the fee amount, basis and payor among them.
    EXPECT_STREQ(model.sFeeAmount, "$100.00");
    EXPECT_STREQ(model.sFeeBasis, "$1,000.00");
    EXPECT_STREQ(model.sPayorCIK, "0000123456");
    EXPECT_EQ(model.bShellComp, 6);
  }
}

TEST_F(QvxedgarModel, InvestmentTypeFromTheFormName) {
  struct Case {
    const char* form;
    int expected;
  } cases[] = {
      {"N-2MEF", 2}, {"N-1A/A", 1}, {"497K", 1}, {"s-3/a", 7}, {"N-5", 5}, {"10-K", 9}, {"S-1", 7},
  };
  for (const Case& c : cases) {
    qvxedgar model;
    // Starts from 9, a value that no rule in the table produces, so the 9 expected for 10-K means
    // that the type was left alone.
    model.fInvComp = 9;
    model.fSubmissionType = form(c.form);
    // An unknown form name would leave the type at 9 and blur the cause of a failure, so the
    // lookup is checked first.
    ASSERT_GE(model.fSubmissionType, 0) << c.form;
    EXPECT_EQ(model.fix_invtype(), 0);
    EXPECT_EQ(model.fInvComp, c.expected) << c.form;
  }
  qvxedgar none;
  // Without a form there is no name to judge by, and the type stays as it was.
  none.fInvComp = 4;
  none.fix_invtype();
  EXPECT_EQ(none.fInvComp, 4);
}

TEST_F(QvxedgarModel, FileNumberNeeds) {
  // The columns ia and ic are the two expected answers. For 40-APP the act decides: 5 needs the
  // first number, 4 the second and 6 both. 10-K with act 5 still needs the second. The two forms
  // with CCFN=1 need neither until the confirming copy is set: 40-OIP with act 5 goes from 0, 0 to
  // 1, 0. With no form, both are 0 even for a confirming copy.
  struct Case {
    const char* form;
    int act;
    int confirm;
    int ia, ic;
  } cases[] = {
      {nullptr, 5, 1, 0, 0},   {"40-APP", 5, 0, 1, 0}, {"40-APP", 6, 0, 1, 1}, {"40-APP", 4, 0, 0, 1},
      {"10-K", 5, 0, 0, 1},    {"40-OIP", 5, 0, 0, 0}, {"40-OIP", 5, 1, 1, 0}, {"S-1", -1, 0, 0, 0},
      {"S-1", -1, 1, 0, 1},
  };
  for (const Case& c : cases) {
    qvxedgar model;
    model.fSubmissionType = c.form ? form(c.form) : -1;
    model.fAct = c.act;
    model.bConfirmCopy = c.confirm;
    EXPECT_EQ(model.data_need_ia_file_number(), c.ia) << (c.form ? c.form : "none") << " " << c.act;
    EXPECT_EQ(model.data_need_ic_file_number(), c.ic) << (c.form ? c.form : "none") << " " << c.act;
  }
}

TEST_F(QvxedgarModel, PrimaryEntriesTakeTheFormNameOnTheFirstChange) {
  // Allocated with new because the model takes it over and deletes it; it must not be deleted here
  // as well.
  auto* project = new pdb_class;
  const char* types[] = {"primary", "PRIMARY", "10-K", "EX-99", "10-k"};
  for (const char* type : types) {
    pdb_entry_s entry{};
    std::string name = std::string(type) + ".htm";
    entry.name = name.data();
    entry.document_type = const_cast<char*>(type);
    entry.dependency_link = -1;
    ASSERT_GE(project->insert_entry(&entry, -1), 0);
  }
  {
    qvxedgar model;
    // The 1 hands the project to the model, in contrast to a project that the caller keeps.
    model.set_project(project, 1);
    std::strcpy(model.sConName, "data that do not stop the first change");
    ASSERT_EQ(model.change_form(form("10-K"), 0), 0);
    EXPECT_EQ(questions_asked, 0);
    std::vector<std::string> now;
    for (int i = 0; i < project->entry_count(); ++i) now.push_back(project->entry(i)->document_type);
    // On the first change, entries typed primary in any case take the form's name. The lower-case
    // 10-k stays as it is, because there was no old form whose name it could match.
    EXPECT_EQ(now, (std::vector<std::string>{"10-K", "10-K", "10-K", "EX-99", "10-k"}));
    // A later change renames what carried the old form's name (any case).
    ASSERT_EQ(model.change_form(form("10-Q"), 1), 0);
    now.clear();
    for (int i = 0; i < project->entry_count(); ++i) now.push_back(project->entry(i)->document_type);
    EXPECT_EQ(now, (std::vector<std::string>{"10-Q", "10-Q", "10-Q", "EX-99", "10-Q"}));
  }  // the model owns the project and deletes it
}

TEST_F(QvxedgarModel, NamedDataAreEmptiedByConstructionAndDestruction) {
  // These texts are static and shared by all models, so they can be filled before one exists.
  std::strcpy(qvxedgar::EDPCover, "cover");
  std::strcpy(qvxedgar::EDPSeries, "series");
  {
    // The inner block ends the model's life before the last two checks.
    qvxedgar model;
    EXPECT_STREQ(qvxedgar::EDPCover, "");
    // Filled again after construction, so that only the destructor can have emptied it by the
    // check after the block.
    std::strcpy(qvxedgar::EDPCover, "cover");
  }
  EXPECT_STREQ(qvxedgar::EDPCover, "");
  EXPECT_STREQ(qvxedgar::EDPSeries, "");
}

TEST(QvxedgarPhone, TelephoneNumbers) {
  // Digits and typed dashes are copied; a closing parenthesis or a space gives a dash, but a space
  // after a dash adds none; the other characters are dropped. In "(212) 555-1212" the parenthesis
  // writes the dash and the space nothing. In "212 - 555" the first space and the typed dash both
  // write one, hence two. A leading space counts too, so " 212" begins with a dash.
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"(212) 555-1212", "212-555-1212"},
      {"+1 212 555 1212", "1-212-555-1212"},
      {"1.2.3", "123"},
      {"212 - 555", "212--555"},
      {" 212", "-212"},
      {"212  555", "212-555"},
      {"212)-555", "212--555"},
      {"", ""},
      {"abc", ""},
      {"ext. 5", "-5"},
  };
  for (const Case& c : cases) {
    // Room for 63 characters and the closing null, the most the function writes.
    char out[64];
    EXPECT_EQ(qvxedgar::fix_phone_number(c.in, out), 0);
    EXPECT_STREQ(out, c.out) << c.in;
  }
  // At most 63 characters come out, and the source may be the output.
  std::string long_number(200, '9');
  char out[64];
  qvxedgar::fix_phone_number(long_number.c_str(), out);
  EXPECT_EQ(std::string(out), std::string(63, '9'));
  qvxedgar model;
  std::strcpy(model.sConPhone, "(212) 555-1212 x99");
  // Runs the same conversion on the contact phone in place. The x is dropped, and the space before
  // it joins the extension with a dash.
  model.load_fix_phone_number();
  EXPECT_STREQ(model.sConPhone, "212-555-1212-99");
  // A null source is accepted and gives an empty text; the output still holds the 63 nines from
  // above, so the check shows that it was really emptied.
  EXPECT_EQ(qvxedgar::fix_phone_number(nullptr, out), 0);
  EXPECT_STREQ(out, "");
}

}  // namespace
