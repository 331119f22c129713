// The code lists of the string table and their converters: every list's
// length and run of ids, the look-ups and gets with their named exceptions,
// and the flag and question converters.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "FrameWork/Support/core/string_table.h"
#include "Modules/EDGAR/submission/edgar_strings.h"
#include "Modules/EDGAR/submission/qvxedgar_man.h"

namespace {

TEST(EdgarCodeTables, EveryListHasItsLengthAndEndsAtAMissingId) {
  // The first id of a list and its number of entries. The ids run without gaps, so 6300 with 2
  // entries means 6300 and 6301 exist and 6302 does not.
  struct Case {
    int first_id;
    int count;
  } cases[] = {
      {6300, 2},  {6305, 4},  {6315, 4},  {6320, 13}, {6335, 208}, {6610, 33}, {6650, 33}, {6690, 12},
      {6720, 106}, {6830, 3}, {6855, 11}, {6878, 10}, {6890, 4},   {7130, 6},  {7170, 3},  {7175, 3},
      {7180, 4},  {7195, 17}, {7225, 3},  {7235, 2},  {7240, 2},   {7245, 1},  {7250, 17}, {7270, 16},
      {7300, 35}, {7555, 37}, {7600, 10}, {7616, 2},  {7621, 11},  {7636, 12}, {7655, 4},  {7665, 4},
      {7670, 4},  {7675, 8},  {9630, 4},
  };
  size_t list_count = 0;
  edgar_strings::get_code_lists(&list_count);
  // Ties the table to the registered lists: a list added or removed without a matching row fails
  // here, even though the loop below would not notice an added one.
  EXPECT_EQ(list_count, std::size(cases));
  HINSTANCE module = edgar_strings::instance();
  for (const Case& c : cases) {
    // Adds the list's first id to each failure inside the loop, since the checks themselves print
    // no row.
    SCOPED_TRACE(c.first_id);
    const edgar_strings::code_list* list = edgar_strings::find_code_list(c.first_id);
    // The pointer is read on the next line, so a list that is not found must end the test rather
    // than just record a failure.
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count, c.count);
    // Read through the registered string table, as any caller would.
    int id = c.first_id;
    // The walk stops at the first id without text. A hole inside a list makes it stop early, and a
    // neighbour that follows without a gap makes it run on; both show up as a wrong count after
    // the loop.
    while (const char* text = support::load_module_string(module, id)) {
      // An empty entry would still count as present, so it needs its own check.
      EXPECT_STRNE(text, "");
      EXPECT_LE(std::string(text).size(), 255u);
      ++id;
    }
    EXPECT_EQ(id - c.first_id, c.count);
  }
  // This id lies below the first list, which starts at 6300. It shows that ordinary messages are
  // served by the same table, while the id 6000 further down has no text and gives null.
  EXPECT_STREQ(support::load_module_string(module, 6231),
               "|Q||Changing the form type will clear all data that does not pertain to the new form.  Continue?|Not "
               "all forms contain the same data.  Any data not used in the new form will be discarded.");
  EXPECT_EQ(support::load_module_string(module, 6000), nullptr);
}

TEST(EdgarCodeTables, LookUps) {
  qvxedgar_man man;
  // Two lines stand before the first bracketed section, and each section then names a form. The
  // tests pass the index found for 10-K to the document type look-ups.
  const std::string forms = "v\nskip\n[10-K]\nTemplate=CoReg\n[4]\nTemplate=S16\n";
  man.load_forms_text(forms.data(), static_cast<int>(forms.size()));
  int ten_k = man.lookup_form_type("10-K");
  // Results are positions counted from zero within a list, or -1 for no match, so the last of 208
  // document types is 207. The calls run while the array is being filled, which is why the manager
  // and the form index must be ready before it. A position belongs to one list: "Equipment leases"
  // is 9 among the ABS asset classes and 10 among the asset classes.
  struct Case {
    const char* what;
    int result;
    int expected;
  } cases[] = {
      {"act 33 40", qvxedgar_man::lookup_act("33 40"), 3},
      {"act 3340", qvxedgar_man::lookup_act("3340"), -1},
      {"act ic ia", qvxedgar_man::lookup_act("ic ia"), 6},
      {"asset class corporate debt", qvxedgar_man::lookup_asset_class("corporate DEBT"), 13},
      {"asset class debt securities", qvxedgar_man::lookup_asset_class("Debt Securities"), 13},
      {"abs asset class corporate debt", qvxedgar_man::lookup_absasset_class("corporate debt"), -1},
      {"abs asset equipment leases", qvxedgar_man::lookup_absasset_class("Equipment leases"), 9},
      {"asset equipment leases", qvxedgar_man::lookup_asset_class("Equipment leases"), 10},
      {"abs sub-asset other", qvxedgar_man::lookup_abssubasset_class("Other"), 15},
      {"document type form name", man.lookup_document_type("10-K", ten_k), 0},
      {"document type form name lower", man.lookup_document_type("10-k", ten_k), -1},
      {"document type ex-99", man.lookup_document_type("ex-99", ten_k), 43},
      {"document type EX-99.CERT twice", man.lookup_document_type("EX-99.CERT", -1), 157},
      {"document type last", man.lookup_document_type("EX-99.4o FORM OF ISP", -1), 207},
      {"document type no form", man.lookup_document_type("10-K", -1), -1},
      {"document type by name", qvxedgar_man::lookup_document_type("S-1", "S-1"), 0},
      {"document type null name", qvxedgar_man::lookup_document_type("S-1", static_cast<const char*>(nullptr)), -1},
      {"document type null", man.lookup_document_type(nullptr, ten_k), -1},
      {"s16 form name", man.lookup_document_type_s16("10-K", ten_k), 0},
      {"s16 ex-24", man.lookup_document_type_s16("EX-24", ten_k), 4},
      {"s16 ex-21", qvxedgar_man::lookup_document_type_s16("EX-21", "4"), -1},
      {"mod TYPE1", qvxedgar_man::lookup_document_type_mod("TYPE1"), 0},
      {"mod type1", qvxedgar_man::lookup_document_type_mod("type1"), -1},
      {"mod graphic", qvxedgar_man::lookup_document_type_mod("graphic"), 3},
      {"rega trailing blank", qvxedgar_man::lookup_document_type_rega("EX1U-11 CONSENT "), 31},
      {"rega without blank", qvxedgar_man::lookup_document_type_rega("EX1U-11 CONSENT"), -1},
      {"rega add exhb", qvxedgar_man::lookup_document_type_rega("add exhb"), 36},
      {"corresp", qvxedgar_man::lookup_document_type_corresp("Cover"), 1},
      {"drsltr", qvxedgar_man::lookup_document_type_drsltr("GRAPHIC"), 2},
      {"irannot", qvxedgar_man::lookup_document_type_irannot("CORRESP"), 2},
      {"sbsef", qvxedgar_man::lookup_document_type_sbsef("ex-99.sbsef.sch"), 2},
      {"sdr", qvxedgar_man::lookup_document_type_sdr("SDR-FR"), 1},
      {"sdra", qvxedgar_man::lookup_document_type_sdra("SDR-FR"), -1},
      {"investment type label unknown", qvxedgar_man::lookup_investment_type_lbl("Hedge fund"), 10},
      {"investment type label empty", qvxedgar_man::lookup_investment_type_lbl(""), -1},
      {"investment type label known", qvxedgar_man::lookup_investment_type_lbl("form n-1a filer (mutual fund)"), 1},
      {"investment type", qvxedgar_man::lookup_investment_type("s-1 or s-3"), 7},
      {"item 9.01", qvxedgar_man::lookup_item("9.01"), 32},
      {"item2 9.2", qvxedgar_man::lookup_item2("9.2"), 9},
      {"sro none", qvxedgar_man::lookup_sro("none"), 0},
      {"offset form last", qvxedgar_man::lookup_offset_form("SF-3MEF"), 105},
      {"offering payment", qvxedgar_man::lookup_offering_payment("pay as you go"), 1},
      {"offering name", qvxedgar_man::lookup_offering_name("ADRs/ADSs"), 8},
      {"payment type", qvxedgar_man::lookup_payment_type("lockbox"), 1},
      {"related form", qvxedgar_man::lookup_related_form("abs-ee/a"), 3},
      {"13p1", qvxedgar_man::lookup_rule_13p1_item("1.02"), 1},
      {"13q1", qvxedgar_man::lookup_rule_13q1_item("2.01"), 0},
      {"15ga1", qvxedgar_man::lookup_rule_15ga1_item("1.03"), 2},
      {"15ga2", qvxedgar_man::lookup_rule_15ga2_item("2.03"), -1},
      {"accelerated", qvxedgar_man::lookup_accelerated_status("not applicable"), 3},
      {"relation", qvxedgar_man::lookup_filer_relation("Owner"), 2},
      {"sub type", qvxedgar_man::lookup_item_sub_type("sc to-c"), 3},
      {"null text", qvxedgar_man::lookup_act(nullptr), -1},
      {"blank kept", qvxedgar_man::lookup_act(" 33"), -1},
  };
  // Most look-ups ignore case, but a form's own name has to match exactly: 10-K gives 0 and 10-k
  // gives -1. TYPE1 is exact as well. Blanks count: " 33" finds no act, and "EX1U-11 CONSENT " is
  // found with its trailing blank and not without it. An unknown investment type label falls back
  // to 10, while an empty one gives -1.
  for (const Case& c : cases) EXPECT_EQ(c.result, c.expected) << c.what;
}

TEST(EdgarCodeTables, Gets) {
  // One buffer serves all the gets. The list test above holds entries to 255 characters, so a
  // whole entry fits with its terminator.
  char text[300];
  auto get = [&](auto call) {
    // A get that leaves the buffer alone would return this word, so the rows that expect an empty
    // text prove that the buffer was really cleared.
    std::snprintf(text, sizeof text, "stale");
    // Zero is expected for out-of-range positions too; they are told apart by the empty text and
    // not by the result.
    EXPECT_EQ(call(), 0);
    // Hands back a copy, because the next row's call overwrites the shared buffer.
    return std::string(text);
  };
  // For get_item a last argument of 1 adds the title, while 0 and 2 give the number alone. For the
  // investment types it decides whether entry 9 is shown. Question answers sit at 6 and 7, so
  // position 1 gives an empty text. The position 1 << 30 checks that a huge value does not come
  // round to some other entry.
  struct Case {
    const char* what;
    std::string result;
    const char* expected;
  } cases[] = {
      {"act 3", get([&] { return qvxedgar_man::get_act(3, text, sizeof text); }), "33 40"},
      {"act -1", get([&] { return qvxedgar_man::get_act(-1, text, sizeof text); }), ""},
      // Past the list: empty, never the next list's text.
      {"act 8", get([&] { return qvxedgar_man::get_act(8, text, sizeof text); }), ""},
      {"sro 13", get([&] { return qvxedgar_man::get_sro(13, text, sizeof text); }), ""},
      {"sro huge", get([&] { return qvxedgar_man::get_sro(1 << 30, text, sizeof text); }), ""},
      {"investment 9 hidden", get([&] { return qvxedgar_man::get_investment_type(9, text, sizeof text, 0); }), ""},
      {"investment 9 shown", get([&] { return qvxedgar_man::get_investment_type(9, text, sizeof text, 1); }),
       "Not an Investment Company"},
      {"investment label 10", get([&] { return qvxedgar_man::get_investment_type_lbl(10, text, sizeof text, 0); }),
       "OTHER"},
      {"investment label 9 hidden",
       get([&] { return qvxedgar_man::get_investment_type_lbl(9, text, sizeof text, 0); }), ""},
      {"investment label 1", get([&] { return qvxedgar_man::get_investment_type_lbl(1, text, sizeof text, 0); }),
       "Form N-1A Filer (Mutual Fund)"},
      {"item 0", get([&] { return qvxedgar_man::get_item(0, text, sizeof text, 0); }), "1.01"},
      {"item title 0", get([&] { return qvxedgar_man::get_item(0, text, sizeof text, 1); }),
       "1.01 Entry into a Material Definitive Agreement"},
      {"item title 32", get([&] { return qvxedgar_man::get_item(32, text, sizeof text, 1); }),
       "9.01 Financial Statements and Exhibits"},
      {"item 2 means number", get([&] { return qvxedgar_man::get_item(32, text, sizeof text, 2); }), "9.01"},
      {"abs asset 0", get([&] { return qvxedgar_man::get_absasset_class(0, text, sizeof text); }),
       "Residential mortgages - Prime"},
      {"sub-asset 14", get([&] { return qvxedgar_man::get_abssubasset_class(14, text, sizeof text); }),
       "Credit card"},
      {"asset 9", get([&] { return qvxedgar_man::get_asset_class(9, text, sizeof text); }), "Equipment loans"},
      {"offset 0", get([&] { return qvxedgar_man::get_offset_form(0, text, sizeof text); }), "424B1"},
      {"flag 1", get([&] { return qvxedgar_man::get_flag(1, text, sizeof text); }), "true"},
      {"flag 2", get([&] { return qvxedgar_man::get_flag(2, text, sizeof text); }), "false"},
      {"flag sum", get([&] { return qvxedgar_man::get_flag_sum(1, text, sizeof text); }), "Yes"},
      {"flag sum 0", get([&] { return qvxedgar_man::get_flag_sum(0, text, sizeof text); }), "No"},
      {"question 6", get([&] { return qvxedgar_man::get_question(6, text, sizeof text); }), "Y"},
      {"question 7", get([&] { return qvxedgar_man::get_question(7, text, sizeof text); }), "N"},
      {"question -1", get([&] { return qvxedgar_man::get_question(-1, text, sizeof text); }), ""},
      {"question tf 7", get([&] { return qvxedgar_man::get_question_tf(7, text, sizeof text); }), "false"},
      {"question tf 1", get([&] { return qvxedgar_man::get_question_tf(1, text, sizeof text); }), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.result, c.expected) << c.what;
  // A small buffer is cut, never overrun.
  char small[4] = {'x', 'x', 'x', 'x'};
  // Four bytes leave room for three characters and the terminator, so "1.01 Entry..." becomes
  // "1.0". The array starts without a terminator, so the comparison below relies on the call to
  // write one.
  qvxedgar_man::get_item(0, small, sizeof small, 1);
  EXPECT_STREQ(small, "1.0");
}

TEST(EdgarCodeTables, FlagsAndQuestions) {
  // A question answer is 6 for yes, 7 for no and -1 for neither, the same positions that
  // get_question and get_question_tf turn back into text.
  struct Case {
    const char* text;
    // The three converters accept different words. "On" sets a flag but is no answer to either
    // question; "Y" answers the plain question but leaves the flag at 0; "true" sets the flag and
    // answers only the true/false question. Text with a leading blank, as in " 1", matches
    // nothing.
    int flag, quest, quest_tf;
  } cases[] = {
      {"1", 1, -1, 6},      {"true", 1, -1, 6}, {"TRUE", 1, -1, 6},  {"On", 1, -1, -1}, {"off", 0, -1, -1},
      {"yes", 0, -1, -1},   {"0", 0, -1, 7},    {"False", 0, -1, 7}, {"Y", 0, 6, -1},   {"n", 0, 7, -1},
      {"", 0, -1, -1},      {" 1", 0, -1, -1},  {nullptr, 0, -1, -1},
  };
  for (const Case& c : cases) {
    // A null pointer must not be streamed as a C string, so the failure text uses a word in its
    // place.
    const char* shown = c.text ? c.text : "null";
    EXPECT_EQ(qvxedgar_man::parse_flag(c.text, 0), c.flag) << shown;
    // The same expected value is used for both settings of the second argument, so that argument
    // may not change the result for any of these texts.
    EXPECT_EQ(qvxedgar_man::parse_flag(c.text, 1), c.flag) << shown;
    EXPECT_EQ(qvxedgar_man::parse_quest(c.text), c.quest) << shown;
    EXPECT_EQ(qvxedgar_man::parse_quest_tf(c.text), c.quest_tf) << shown;
  }
}

}  // namespace
