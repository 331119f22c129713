// The XBRL model store: life and set-up, the control word, ordinals, record
// access with its range checks, the empty text at offset 0 and the files
// that findings are attached to.
#include "FrameWork/SGML/xbrl/xbrl_model.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/SGML/xbrl/tests/xbrl_test_support.h"
#include "FrameWork/SGML/xbrl/xbrl_qjk.h"
#include "FrameWork/Support/core/result_codes.h"

using xbrl_test::new_model;
using xbrl_test::pooled;

namespace {

// Looks at every byte of the record, padding included, so a test passes only when the whole
// structure was cleared and not just its named fields.
bool all_zero(const void* record, size_t size) {
  const unsigned char* bytes = static_cast<const unsigned char*>(record);
  for (size_t i = 0; i < size; ++i)
    if (bytes[i]) return false;
  return true;
}

}  // namespace

TEST(XbrlModelLife, NewStoreState) {
  // Built directly and not through new_model, so the checks see what the constructor alone sets
  // up.
  xbrl_model model;
  EXPECT_EQ(xbrl_model::is_valid_class(&model), 1);
  EXPECT_EQ(xbrl_model::is_valid_class(nullptr), 0);
  EXPECT_EQ(model.get_control_flags(), 0u);
  EXPECT_EQ(model.get_context_count(), 0);
  EXPECT_EQ(model.schema_reference_column, -1);
  EXPECT_EQ(model.get_log_type(0), 2);
  EXPECT_EQ(model.get_log_type(2), 4);
  // Starts at 7 so that the 0 below proves the call writes the count even when it returns no
  // array.
  int count = 7;
  EXPECT_EQ(model.schema_get_array(&count), nullptr);  // never allocated
  EXPECT_EQ(count, 0);
}

// Offset 0 is the empty text in every pointer form, also in a store that
// was only just initialized.
// Each QJK state the model is handed is freed exactly once, by the
// function it came with, whatever the order of sets, releases and the end.
using xbrl_test::new_model;
using xbrl_test::pooled;

namespace {
// Record of the states freed so far, shared by the test and both free functions. The letter in
// front tells which function ran, the name tells which state.
std::vector<std::string> freed;
void free_state(xm_qjk_state_s* state) {
  // The name lives inside the state, so it has to be copied out before the delete.
  freed.push_back(std::string("a:") + state->custom_prefix);
  delete state;
}
void free_state_other(xm_qjk_state_s* state) {
  freed.push_back(std::string("b:") + state->custom_prefix);
  delete state;
}
// The new state belongs to the caller until set_qjk_state accepts it; from then on the model frees
// it.
xm_qjk_state_s* state_named(const char* name) {
  auto* state = new xm_qjk_state_s();
  std::strcpy(state->custom_prefix, name);
  return state;
}
}  // namespace

TEST(XbrlModelLife, QjkStateFreedExactlyOnce) {
  // The list is shared by the whole file, so it is emptied first. The inner block ends the model's
  // life before the last check, which needs the destructor to have run.
  freed.clear();
  {
    xbrl_model model;
    EXPECT_EQ(model.get_qjk_state(), nullptr);
    model.release_qjk_state();  // nothing held
    xm_qjk_state_s* first = state_named("one");
    ASSERT_EQ(model.set_qjk_state(first, free_state), 0);
    EXPECT_EQ(model.get_qjk_state(), first);
    EXPECT_STREQ(model.get_qjk_state()->custom_prefix, "one");
    // Freeing the state here would leave the model holding a dead pointer, as old and new are the
    // same object. The new function shows up later as "b:one".
    ASSERT_EQ(model.set_qjk_state(first, free_state_other), 0);  // the same state: only its function changes
    EXPECT_TRUE(freed.empty());
    ASSERT_EQ(model.set_qjk_state(state_named("two"), free_state), 0);  // the first goes, by its own function
    EXPECT_EQ(freed, std::vector<std::string>{"b:one"});
    model.release_qjk_state();
    // The second release finds nothing held; "a:two" appears just once in the list.
    model.release_qjk_state();
    EXPECT_EQ(model.get_qjk_state(), nullptr);
    EXPECT_EQ(freed, (std::vector<std::string>{"b:one", "a:two"}));
    // A state without a function is refused and stays the caller's.
    xm_qjk_state_s* orphan = state_named("three");
    EXPECT_EQ(model.set_qjk_state(orphan, nullptr), ERROR_PARAMETER);
    EXPECT_EQ(model.get_qjk_state(), nullptr);
    delete orphan;
    ASSERT_EQ(model.set_qjk_state(state_named("four"), free_state), 0);
    ASSERT_EQ(model.set_qjk_state(nullptr, free_state), 0);  // a null state releases
    ASSERT_EQ(model.set_qjk_state(state_named("five"), free_state), 0);
  }  // the model's end frees the last
  EXPECT_EQ(freed, (std::vector<std::string>{"b:one", "a:two", "a:four", "a:five"}));
}

TEST(XbrlModelAccess, OffsetZeroIsEmptyInEveryPointerForm) {
  auto model = new_model();
  EXPECT_STREQ(model->get_string(0), "");
  // A zeroed record has offset 0 in each of its text fields, so reading it back tests how offset 0
  // is turned into a pointer.
  xm_context_s context{};
  ASSERT_EQ(model->add_context(&context), 0);
  xm_context_p_s cp;
  ASSERT_EQ(model->get_context(0, &cp), 0);
  for (const char* t : {cp.id, cp.entity, cp.scheme, cp.date_a, cp.date_b, cp.dimension[9], cp.value[0]})
    EXPECT_STREQ(t, "");
  xm_fact_s fact{};
  // 0 would be a valid index and tie the fact to the context just added; -1 means no context, so
  // the dates have to come back empty.
  fact.context_x = -1;
  ASSERT_EQ(model->add_fact(&fact), 0);
  xm_fact_p_s fp;
  ASSERT_EQ(model->get_fact(0, &fp), 0);
  for (const char* t : {fp.fact_id, fp.element, fp.data, fp.raw_data, fp.date_a, fp.date_b, fp.data_type})
    EXPECT_STREQ(t, "");
  xm_unit_s unit{};
  ASSERT_EQ(model->add_unit(&unit), 0);
  xm_unit_p_s up;
  ASSERT_EQ(model->get_unit(0, &up), 0);
  EXPECT_STREQ(up.measure[3], "");
  xm_label_s label{};
  ASSERT_EQ(model->add_label(&label), 0);
  xm_label_p_s lp;
  ASSERT_EQ(model->get_label(0, &lp), 0);
  EXPECT_STREQ(lp.role_uri, "");
  xm_arc_p_s ap;
  xm_arc_s arc{};
  ASSERT_EQ(model->arc_structure_to_string_pointers(&arc, &ap), 0);
  EXPECT_STREQ(ap.preferred_label, "");
}

TEST(XbrlModelAccess, OutOfRangeZeroFillsTheRecord) {
  auto model = new_model();
  xm_context_s stored;
  // The pattern makes leftover bytes visible: zeros afterwards can only come from the refused
  // call. Callers that miss the error code then read an empty record, not old data.
  std::memset(&stored, 0x5A, sizeof stored);
  EXPECT_EQ(model->get_context(-1, &stored), ERROR_RANGE);
  EXPECT_TRUE(all_zero(&stored, sizeof stored));
  xm_fact_p_s fact;
  std::memset(&fact, 0x5A, sizeof fact);
  EXPECT_EQ(model->get_fact(0, &fact), ERROR_RANGE);
  EXPECT_TRUE(all_zero(&fact, sizeof fact));
  xm_concept_p_s concept_record;
  int data = 5;
  // The concept is asked for by its position in id order, which does not exist before a sort. The
  // index is set to -1, and the form that returns a pointer gives null.
  EXPECT_EQ(model->get_concept_by_id(0, &concept_record, &data), ERROR_RANGE);  // no index array yet
  EXPECT_EQ(data, -1);
  EXPECT_EQ(model->get_concept_by_id(0), nullptr);
  EXPECT_EQ(model->get_label_arc_from_ix_data_ix(0), ERROR_RANGE);
  xm_calc_p_s calc;
  EXPECT_EQ(model->get_calculation_item(3, &calc), ERROR_RANGE);
}

// Plain appends number their records; a label marks the labels unsorted.
TEST(XbrlModelAccess, PlainAppendsSetTheOrder) {
  auto model = new_model();
  xm_concept_s concept_record{};
  // The 99 must not survive: the append overwrites order with the record's own index, so the third
  // one reads back 2.
  concept_record.order = 99;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(model->add_concept(&concept_record), i);
  xm_concept_s back;
  ASSERT_EQ(model->get_concept(2, &back), 0);
  EXPECT_EQ(back.order, 2);
  EXPECT_EQ(model->get_control_flags() & XM_CONTROL_LABELS_UNSORTED, 0u);
  xm_label_s label{};
  EXPECT_EQ(model->add_label(&label), 0);
  EXPECT_NE(model->get_control_flags() & XM_CONTROL_LABELS_UNSORTED, 0u);
  xm_fact_s fact{};
  // The append keeps the scale it is given, 7, when the stored form of the record is used.
  fact.scale = 7;
  EXPECT_EQ(model->add_fact(&fact), 0);
  xm_fact_s fact_back;
  ASSERT_EQ(model->get_fact(0, &fact_back), 0);
  EXPECT_EQ(fact_back.scale, 7);
}

// A fact's dates come from its context when the pointer form is made, so
// they stay right after the context table grows and moves.
TEST(XbrlModelAccess, FactDatesFollowTheContextTable) {
  auto model = new_model();
  xm_context_s context{};
  std::strcpy(context.date_a, "2022-07-01");
  std::strcpy(context.date_b, "2023-06-30");
  ASSERT_EQ(model->add_context(&context), 0);
  xm_fact_s fact{};
  fact.context_x = 0;
  fact.data = pooled(model.get(), "42");
  ASSERT_EQ(model->add_fact(&fact), 0);
  xm_context_s filler{};
  // The fact holds only the index of its context. After these appends the table has 2001 records
  // and has moved, so a date pointer taken earlier would be dead; changing date_b next shows that
  // the dates are fetched at each read.
  for (int i = 0; i < 2000; ++i) ASSERT_GE(model->add_context(&filler), 0);  // grows past 250
  std::strcpy(model->contexts.at(0)->date_b, "2023-12-31");
  xm_fact_p_s p;
  ASSERT_EQ(model->get_fact(0, &p), 0);
  EXPECT_STREQ(p.date_a, "2022-07-01");
  EXPECT_STREQ(p.date_b, "2023-12-31");
  EXPECT_STREQ(p.data, "42");
  // 5000 lies past the 2001 contexts. Reading the fact still succeeds and just leaves the dates
  // empty.
  model->facts.at(0)->context_x = 5000;  // not (yet) a context
  ASSERT_EQ(model->get_fact(0, &p), 0);
  EXPECT_STREQ(p.date_a, "");
}

TEST(XbrlModelAccess, ASecondLoadStartsFromEmptyTables) {
  auto model = new_model();
  xm_unit_s unit{};
  unit.id = pooled(model.get(), "USD");
  ASSERT_EQ(model->add_unit(&unit), 0);
  // Setting up the instance data again empties the pool together with the tables. Offsets taken
  // before it, such as the one for "USD", must not be used afterwards.
  ASSERT_EQ(model->initialize_instance_data(), 0);
  EXPECT_EQ(model->get_unit_count(), 0);
  EXPECT_STREQ(model->get_string(0), "");
  // Two characters and the terminator make the 3 bytes.
  EXPECT_LE(model->pool.get_pool_size(), 3);  // only "--" with its first byte cleared
}

TEST(XbrlModelControl, ErrorLevelAndLogTypes) {
  // The low two bits keep the level, with anything above 3 stored as 3. The log type is 2 plus the
  // level plus the argument, at most 5: level 2 gives 4, 5 and, for 2 + 2 + 2, again 5. Level 3
  // gives the same types as level 0.
  struct Case {
    int level;
    uint32_t low_bits;
    int types[3];
  } cases[] = {
      {0, 0, {2, 3, 4}}, {1, 1, {3, 4, 5}}, {2, 2, {4, 5, 5}}, {3, 3, {2, 3, 4}}, {7, 3, {2, 3, 4}},
  };
  for (const Case& c : cases) {
    xbrl_model model;
    EXPECT_EQ(model.set_error_level(c.level), 0);
    EXPECT_EQ(model.get_control_flags() & 3u, c.low_bits) << c.level;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(model.get_log_type(i), c.types[i]) << c.level;
  }
}

TEST(XbrlModelControl, OptionsOnlyInTheOptionField) {
  xbrl_model model;
  EXPECT_EQ(model.set_option(0x100000, 1), 0);
  EXPECT_EQ(model.get_control_flags(), 0x100000u);
  EXPECT_EQ(model.set_option(0x80000, 1), ERROR_RANGE);
  // A mask with even one bit outside the option field is refused whole. Bit 0 belongs to the error
  // level, so letting it through would change the level by way of an option.
  EXPECT_EQ(model.set_option(0x100001, 1), ERROR_RANGE);
  EXPECT_EQ(model.get_control_flags(), 0x100000u);
  EXPECT_EQ(model.set_option(0x100000, 0), 0);
  EXPECT_EQ(model.get_control_flags(), 0u);
}

TEST(XbrlModelControl, PadReservesRoomOnce) {
  auto model = new_model();
  const int first = model->add_pad_to_data_pool();
  EXPECT_GE(first, 0);
  EXPECT_GE(model->pool.get_remaining_pool_space(), 0x8000);
  EXPECT_EQ(model->add_pad_to_data_pool(), 0);
  // The text leaves at most 0x4000 bytes free, which is below the 0x8000 the pad guarantees. The
  // next call therefore has to extend the pool and answers 1, where the call before found enough
  // room and answered 0.
  std::string big(model->pool.get_remaining_pool_space() - 0x4000, 'x');
  pooled(model.get(), big.c_str());
  EXPECT_EQ(model->add_pad_to_data_pool(), 1);
  EXPECT_GE(model->pool.get_remaining_pool_space(), 0x8000);
}

TEST(XbrlModelOrdinals, TextsAndNumbers) {
  EXPECT_EQ(xbrl_model::balance_type_to_ordinal("Credit"), 1);
  EXPECT_EQ(xbrl_model::balance_type_to_ordinal("DEBIT"), 2);
  EXPECT_EQ(xbrl_model::balance_type_to_ordinal(""), ERROR_EOD);
  EXPECT_EQ(xbrl_model::period_type_to_ordinal("Instant"), 1);
  EXPECT_EQ(xbrl_model::period_type_to_ordinal("duration"), 2);
  // The two directions differ: ordinal 3 is written as "forever", but the text "forever" is not
  // accepted as a period type.
  EXPECT_EQ(xbrl_model::period_type_to_ordinal("forever"), ERROR_EOD);
  char text[300] = "x";
  EXPECT_EQ(xbrl_model::ordinal_to_period_type(3, text), 0);
  EXPECT_STREQ(text, "forever");
  // The buffer still holds "forever" from the call before, so the empty text shows that a refusal
  // clears it.
  EXPECT_EQ(xbrl_model::ordinal_to_period_type(4, text), ERROR_PARAMETER);
  EXPECT_STREQ(text, "");
  EXPECT_EQ(xbrl_model::ordinal_to_balance_type(2, text), 0);
  EXPECT_STREQ(text, "debit");
  EXPECT_EQ(xbrl_model::ordinal_to_balance_type(-1, text), ERROR_PARAMETER);

  const std::string long_prefix = std::string(130, 'p') + ":item";  // a prefix past 128 bytes
  // For item any prefix, or none, will do and case is ignored, but the name after the colon must
  // match in full: "xbrli:items" is not found.
  struct Case {
    const char* name;
    int ordinal;
  } groups[] = {
      {"xbrldt:dimensionItem", XM_SUB_GROUP_DIMENSION_ITEM},
      {"xbrldt:hypercubeItem", XM_SUB_GROUP_HYPERCUBE_ITEM},
      {"xbrli:item", XM_SUB_GROUP_ITEM},
      {"any:ITEM", XM_SUB_GROUP_ITEM},
      {"Item", XM_SUB_GROUP_ITEM},
      {"xbrli:tuple", XM_SUB_GROUP_TUPLE},
      {"xbrli:items", ERROR_EOD},
      {long_prefix.c_str(), ERROR_EOD},
  };
  for (const Case& c : groups) EXPECT_EQ(xbrl_model::sub_group_to_ordinal(c.name), c.ordinal) << c.name;

  auto model = new_model();
  EXPECT_EQ(model->ordinal_to_sub_group(XM_SUB_GROUP_HYPERCUBE_ITEM, text), 0);
  EXPECT_STREQ(text, "xbrldt:hypercubeItem");
  EXPECT_EQ(model->ordinal_to_sub_group(XM_SUB_GROUP_NONE, text), 0);
  EXPECT_STREQ(text, "");
  EXPECT_EQ(model->ordinal_to_sub_group(0x10000006, text), ERROR_PARAMETER);
  EXPECT_EQ(model->ordinal_to_sub_group(0, text), ERROR_EOD);
  // A group that is not one of the built-in values is stored as the pool offset of its name, and
  // the same function turns it back into text. Offset 0 is the empty text, which is why 0 gave
  // ERROR_EOD above.
  const uint32_t group = pooled(model.get(), "my:group");
  EXPECT_EQ(model->ordinal_to_sub_group(static_cast<int>(group), text), 0);
  EXPECT_STREQ(text, "my:group");
}

// The first index names a schema and the second a linkbase, with -1 for none. Schema 0 and the
// linkbase lie in the source folder, schema 1 does not.
TEST(XbrlModelFiles, ReportableOnlyInTheSourceFolderWhenAsked) {
  auto model = new_model();
  std::strcpy(model->source_folder, "/filings/abc/");
  xm_dts_entry_s own{}, base{};
  std::strcpy(own.url, "/filings/abc/abc-20220630.xsd");
  std::strcpy(base.url, "https://xbrl.fasb.org/us-gaap/2022/elts/us-gaap-2022.xsd");
  ASSERT_EQ(model->schemas.append(own, "dtm"), 0);
  ASSERT_EQ(model->schemas.append(base, "dtm"), 1);
  xm_linkbase_s linkbase{};
  linkbase.q_href = pooled(model.get(), "/FILINGS/ABC/abc-20220630_lab.xml");
  ASSERT_EQ(model->linkbases.append(linkbase, "lbm"), 0);

  EXPECT_EQ(model->is_reportable(1, -1), 1);  // option clear: every file
  // There is no schema 9, yet the answer is 1: with the option clear the index is not looked at.
  // Once it is set, index 2 is a range error.
  EXPECT_EQ(model->is_reportable(9, -1), 1);
  model->set_option(XM_CONTROL_SOURCE_FOLDER_ONLY, 1);
  EXPECT_EQ(model->is_reportable(0, -1), 1);
  EXPECT_EQ(model->is_reportable(1, -1), 0);
  EXPECT_EQ(model->is_reportable(1, 0), 1);  // the linkbase wins, folders compared without case
  EXPECT_EQ(model->is_reportable(-1, -1), 1);
  EXPECT_EQ(model->is_reportable(2, -1), ERROR_RANGE);
  // This flag outweighs the folder option: schema 1, refused above, is reportable again.
  model->control |= XM_SOURCE_TAXONOMY_ONLY;
  EXPECT_EQ(model->is_reportable(1, -1), 1);

  char out[4096];
  std::strcpy(model->source_file, "/filings/abc/abc-20220630.htm");
  EXPECT_EQ(model->log_get_target(1, -1, out, 0), 0);
  EXPECT_STREQ(out, base.url);  // a URL stays whole
  // A file in the source folder is cut down to its name, in contrast to the URL before.
  EXPECT_EQ(model->log_get_target(0, -1, out, 0), 0);
  EXPECT_STREQ(out, "abc-20220630.xsd");
  EXPECT_EQ(model->log_get_target(-2, -1, out, 0), ERROR_RANGE);
  // When both targets are the same file the second text stays empty, so a message does not name it
  // twice. A different one is given by file name alone, even for a URL, and no second target at
  // all is ERROR_EOD.
  EXPECT_EQ(model->get_second_target(0, -1, 0, -1, out), 0);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(model->get_second_target(0, -1, 1, -1, out), 0);
  EXPECT_STREQ(out, "us-gaap-2022.xsd");
  EXPECT_EQ(model->get_second_target(0, -1, -1, -1, out), ERROR_EOD);
}

TEST(XbrlModelFiles, LineNumberText) {
  char out[32] = "x";
  // Lines are counted from 0 inside and from 1 in messages. -1 means the line is not known: the
  // text is empty and the call still succeeds.
  EXPECT_EQ(xbrl_model::log_make_line_number(0, out), 0);
  EXPECT_STREQ(out, " at line 1");
  EXPECT_EQ(xbrl_model::log_make_line_number(-1, out), 0);
  EXPECT_STREQ(out, "");
}
