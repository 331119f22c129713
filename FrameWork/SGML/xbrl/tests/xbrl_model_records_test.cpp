// Instance and taxonomy records: the checking adds with their messages and
// codes (tables unchanged on refusal), content matches, sorts and look-ups
// with the search key protocol, positions versus data indexes.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "FrameWork/SGML/xbrl/tests/xbrl_test_support.h"
#include "FrameWork/SGML/xbrl/xbrl_model.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/xml_mini_parse.h"
#include "FrameWork/Support/strings/xstring_sgml_tag.h"

using xbrl_test::new_model;
using xbrl_test::pooled;

namespace {

// Fills in a data type and substitution group that the checking add accepts, so a caller gives
// only what its test is about. EXPECT_GE does not stop the test: on a refusal the negative code is
// returned like an index.
int add_concept(xbrl_model* model, const char* prefix, const char* name, const char* id = nullptr,
                const char* ns = nullptr) {
  xm_concept_p_s c{};
  c.prefix = prefix;
  c.name = name;
  c.id = id;
  c.namespace_ = ns;
  c.data_type = "xbrli:monetaryItemType";
  c.substitution_group = XM_SUB_GROUP_ITEM;
  char msg[1024];
  const int index = model->add_concept(&c, msg);
  EXPECT_GE(index, 0) << msg;
  return index;
}

// A store with dimension and member concepts, sorted.
std::unique_ptr<xbrl_model> dimensional_model() {
  auto model = new_model();
  add_concept(model.get(), "us-gaap", "StatementBusinessSegmentsAxis");
  add_concept(model.get(), "clx", "HouseholdMember");
  add_concept(model.get(), "us-gaap", "Revenues");
  add_concept(model.get(), "clx", "TypedDomain");
  // Look-ups by name answer ERROR_CONTEXT while added concepts are unsorted, and the context and
  // fact checks that use this model must find concepts by name. The sort therefore comes after the
  // last add.
  model->sort_concepts();
  return model;
}

// Gives a record that passes every check when the dates are good, so a test breaks one field and
// knows which check answers. The value initialization leaves all dimension, domain and value slots
// null; an empty date_b makes it a context with a single date.
xm_context_p_s context(const char* id, const char* date_a, const char* date_b = "") {
  xm_context_p_s c{};
  c.id = id;
  c.entity = "0000021076";
  c.scheme = "http://www.sec.gov/CIK";
  c.date_a = date_a;
  c.date_b = date_b;
  return c;
}

// Result and message of one add. The message is a std::string because the label helper fills a
// local buffer that is gone once it returns.
struct refusal {
  int code;
  std::string message;
};

}  // namespace

// Each row spoils one thing in an otherwise good record, so the expected text also tells which
// check answered. The dimension rows need the concepts from dimensional_model; in an empty model
// even the good axis would not be found.
TEST(XbrlModelContexts, CheckingAddRefusesWithMessage) {
  auto model = dimensional_model();
  struct Case {
    xm_context_p_s record;
    int code;
    const char* message;
  };
  // An axis with neither domain nor value counts as an explicit dimension that lacks its member.
  // The next record copies this one and fills the value with an unknown name, which moves the
  // refusal on to the member look-up.
  xm_context_p_s explicit_missing = context("c1", "2022-06-30");
  explicit_missing.dimension[0] = "us-gaap:StatementBusinessSegmentsAxis";
  xm_context_p_s explicit_unknown = explicit_missing;
  explicit_unknown.value[0] = "clx:NoSuchMember";
  xm_context_p_s unknown_dimension = context("c1", "2022-06-30");
  unknown_dimension.dimension[0] = "us-gaap:NoSuchAxis";
  unknown_dimension.value[0] = "clx:HouseholdMember";
  xm_context_p_s typed_missing = context("c1", "2022-06-30");
  typed_missing.dimension[0] = "us-gaap:StatementBusinessSegmentsAxis";
  // Setting the domain makes the slot a typed dimension, so the missing value is now reported
  // "with domain" instead of "with dimension".
  typed_missing.domain[0] = "clx:TypedDomain";
  xm_context_p_s bad_domain = typed_missing;
  bad_domain.domain[0] = "clx:Nothing";
  // The value is filled so that the missing-member check passes and the unknown domain is what
  // gets refused.
  bad_domain.value[0] = "x";
  const Case cases[] = {
      {context("", "2022-06-30"), ERROR_SYNTAX, "Parameter 'id' is required"},
      {context("1abc", "2022-06-30"), ERROR_SYNTAX, "Parameter 'id' syntax error"},
      {[] { auto c = context("c1", "2022-06-30"); c.entity = " "; return c; }(), ERROR_SYNTAX,
       "Parameter 'entity' is required"},
      {[] { auto c = context("c1", "2022-06-30"); c.scheme = nullptr; return c; }(), ERROR_SYNTAX,
       "Parameter 'scheme' is required"},
      {context("c1", ""), ERROR_SYNTAX, "Parameter 'date_a' is required"},
      {context("c1", "forever", "2022-06-30"), ERROR_PARAMETER, "'date_a' as date required for 'date_b'"},
      {context("c1", "30/06/2022"), ERROR_SYNTAX, "Syntax error in 'date_a' field"},
      {context("c1", "2021-07-01", "June"), ERROR_SYNTAX, "Syntax error in 'date_b' field"},
      {context("c1", "2022-07-01", "2022-06-30"), ERROR_PARAMETER, "'date_a' must be before 'date_b'"},
      {explicit_missing, ERROR_PARAMETER, "'member' 0 is required with dimension"},
      {explicit_unknown, ERROR_PARAMETER, "Member 'clx:NoSuchMember' not found or syntax error"},
      {unknown_dimension, ERROR_PARAMETER, "Dimension 'us-gaap:NoSuchAxis' not found or syntax error"},
      {typed_missing, ERROR_PARAMETER, "'member' 0 is required with domain"},
      {bad_domain, ERROR_PARAMETER, "Domain 'clx:Nothing' not found or syntax error"},
  };
  // The rows are const, so each is copied and the add gets the copy's address. The buffer starts
  // as "junk" to prove that the refusal wrote the message and did not leave old text behind.
  for (const Case& c : cases) {
    xm_context_p_s record = c.record;
    char msg[1024] = "junk";
    EXPECT_EQ(model->add_context(&record, msg, 0), c.code) << c.message;
    EXPECT_STREQ(msg, c.message);
  }
  // All fourteen rows were refused, so both the count and the "added" flag must still be as in a
  // model without contexts. A flag set too early would make later code believe there is something
  // new to sort.
  EXPECT_EQ(model->get_context_count(), 0);
  EXPECT_EQ(model->get_control_flags() & XM_CONTROL_CONTEXTS_ADDED, 0u);
  xm_context_p_s bad_date = context("c1", "bad");
  EXPECT_EQ(model->add_context(&bad_date, nullptr, 0), ERROR_SYNTAX);  // also without a message buffer
}

TEST(XbrlModelContexts, CheckingAddStoresWhatItChecked) {
  auto model = dimensional_model();
  struct Case {
    xm_context_p_s record;
  };
  xm_context_p_s forever = context("f", "forever");
  // Equal dates are accepted although the refusal text says "before": 2022-06-30 to 2022-06-30
  // passes here, while 2022-07-01 to 2022-06-30 is refused in the test above.
  xm_context_p_s same_day = context("d", "2022-06-30", "2022-06-30");
  xm_context_p_s dims = context("m", "2021-07-01", "2022-06-30");
  dims.dimension[0] = "us-gaap:StatementBusinessSegmentsAxis";
  dims.value[0] = "clx:HouseholdMember";
  // The same axis stands in slots 0 and 1, once with an explicit member and once with a typed one.
  // The add accepts the repeat and flags each slot by whether a domain was given.
  dims.dimension[1] = "us-gaap:StatementBusinessSegmentsAxis";
  dims.domain[1] = "clx:TypedDomain";
  dims.value[1] = "any typed value";  // not checked
  dims.dimension[3] = "garbage that is never read";
  // The order of the adds fixes the indexes used below: forever is 0, same_day is 1 and dims is 2.
  for (xm_context_p_s* c : {&forever, &same_day, &dims}) {
    char msg[1024];
    EXPECT_GE(model->add_context(c, msg, 2), 0) << msg;
  }
  xm_context_s stored;
  ASSERT_EQ(model->get_context(2, &stored), 0);
  EXPECT_EQ(stored.member_flags[0], XM_MEMBER_EXPLICIT);
  EXPECT_EQ(stored.member_flags[1], XM_MEMBER_TYPED);
  EXPECT_EQ(stored.dimension[2], 0u);
  EXPECT_EQ(stored.dimension[3], 0u);  // slots after the first empty one are not stored
  EXPECT_EQ(stored.ct_flags, XM_RECORD_OUTSIDE_SOURCE);
  EXPECT_EQ(stored.c_sx, -1);
  EXPECT_NE(model->get_control_flags() & XM_CONTROL_CONTEXTS_ADDED, 0u);
  // Content matches ignore the id.
  xm_context_p_s again = context("other", "2022-06-30", "2022-06-30");
  // The record to match has the id "other" but the same entity, scheme and dates as same_day, so
  // the answer is that record's data index, 1. Without an equal record the answer is ERROR_EOD,
  // not an index.
  EXPECT_EQ(model->match_record(&again), 1);
  xm_context_p_s none = context("n", "2020-01-01");
  EXPECT_EQ(model->match_record(&none), ERROR_EOD);
  EXPECT_EQ(model->contexts_compare_all(&again, &same_day), 0);
  // The sign follows the usual compare rule: negative means that the first record sorts before the
  // second. Apart from the id, these two differ only in their dates.
  EXPECT_LT(model->compare_record(&none, &again), 0);
  // Over-long dates are refused without adding.
  std::string long_date(40, '2');
  xm_context_p_s too_long = context("t", long_date.c_str());
  EXPECT_EQ(model->add_context(&too_long, nullptr, 1), ERROR_OVERFLOW);
  EXPECT_EQ(model->get_context_count(), 3);
}

TEST(XbrlModelContexts, FindWithTheSearchKeyProtocol) {
  auto model = new_model();
  // The ids go in out of order and with "c1" twice, so the look-up depends on the sort below and
  // has to cope with equal keys.
  for (const char* id : {"c3", "c1", "c2", "c1"}) {
    xm_context_p_s c = context(id, "2022-06-30");
    model->add_context(&c, nullptr, 1);
  }
  model->sort_contexts();
  const int found = model->find_context("c1");
  ASSERT_GE(found, 0);
  xm_context_p_s p;
  model->get_context(found, &p);
  EXPECT_STREQ(p.id, "c1");  // one of the two, without stepping back
  EXPECT_EQ(model->find_context("c4"), ERROR_EOD);
  // "c" is the beginning of every stored id, yet it is not found: the look-up compares whole ids.
  EXPECT_EQ(model->find_context("c"), ERROR_EOD);
  // One search_key serves the whole model, so a non-null key blocks context, unit and concept
  // look-ups alike. Two nested searches would otherwise overwrite each other's key.
  model->search_key = "busy";  // a search already running
  EXPECT_EQ(model->find_context("c1"), ERROR_CONTEXT);
  EXPECT_EQ(model->find_unit("u"), ERROR_CONTEXT);
  EXPECT_EQ(model->find_concept_by_id("x", nullptr), ERROR_CONTEXT);
  // A refused search does not take over the key, so it has to be cleared here before the next one
  // can run. A search that completes leaves it null itself, as the last check shows.
  model->search_key = nullptr;
  EXPECT_GE(model->find_context("c2"), 0);
  EXPECT_EQ(model->search_key, nullptr);
}

TEST(XbrlModelUnits, CheckingAddMatchAndFind) {
  auto model = new_model();
  struct Case {
    xm_unit_p_s unit;
    int code;
    const char* message;
  };
  // A unit is either a measure or a fraction. This record mixes the two and is refused for that,
  // although its denominator is missing as well.
  xm_unit_p_s both{};
  both.id = "u";
  both.measure[0] = "iso4217:USD";
  both.divide_numerator = "iso4217:USD";
  // A numerator without a denominator does not count as a fraction, so this gets the same message
  // as a unit with nothing filled in would suggest: measure or divide parameters are required.
  xm_unit_p_s half{};
  half.id = "u";
  half.divide_numerator = "iso4217:USD";
  xm_unit_p_s no_id{};
  no_id.measure[0] = "xbrli:shares";
  const Case cases[] = {
      {no_id, ERROR_SYNTAX, "Parameter 'id' is required"},
      {[] { xm_unit_p_s u{}; u.id = "9x"; u.measure[0] = "m"; return u; }(), ERROR_SYNTAX, "Parameter 'id' syntax error"},
      {half, ERROR_SYNTAX, "'measure' or divide parameters required"},
      {both, ERROR_SYNTAX, "'measure' cannot be used with divide parameters"},
  };
  for (const Case& c : cases) {
    xm_unit_p_s u = c.unit;
    char msg[1024];
    EXPECT_EQ(model->add_unit(&u, msg, 0), c.code);
    EXPECT_STREQ(msg, c.message);
  }
  EXPECT_EQ(model->get_unit_count(), 0);
  // Two units share the id "usd" and both are accepted: the add does not check for duplicate ids.
  // Each add returns the next index, 0 to 3, and the refused units above used none up.
  const char* ids[] = {"usd", "shares", "usd", "usdPerShare"};
  for (int i = 0; i < 4; ++i) {
    xm_unit_p_s u{};
    u.id = ids[i];
    if (i == 3) {
      u.divide_numerator = "iso4217:USD";
      u.divide_denominator = "xbrli:shares";
    } else {
      u.measure[0] = i == 1 ? "xbrli:shares" : "iso4217:USD";
    }
    EXPECT_EQ(model->add_unit(&u, nullptr, 0), i);
  }
  // No id is set, since the match goes by content. Only the unit at index 3 has this numerator and
  // denominator.
  xm_unit_p_s per_share{};
  per_share.divide_numerator = "iso4217:USD";
  per_share.divide_denominator = "xbrli:shares";
  EXPECT_EQ(model->match_record(&per_share), 3);  // the last unit is matched too
  EXPECT_EQ(xbrl_model::is_record_empty(&per_share), 0);
  xm_unit_p_s blank{};
  EXPECT_EQ(xbrl_model::is_record_empty(&blank), 1);
  model->sort_units();
  const int first = model->find_unit("usd");
  ASSERT_GE(first, 0);
  // With equal ids find_unit steps back to the first one, unlike find_context. Ordered by id the
  // units are shares, usd, usd, usdPerShare, so the neighbour before the result must have another
  // id; the test for 0 keeps the look at first - 1 inside the table.
  EXPECT_TRUE(first == 0 || std::strcmp(model->get_string(static_cast<int>(model->units.at(first - 1)->id)), "usd") != 0);
  EXPECT_STREQ(model->get_string(static_cast<int>(model->units.at(first)->id)), "usd");
  EXPECT_EQ(model->find_unit("eur"), ERROR_EOD);
}

// The context and the unit are added first because a fact names them by id and the add refuses ids
// it cannot find.
TEST(XbrlModelFacts, CheckingAddRefusesWithMessage) {
  auto model = dimensional_model();
  xm_context_p_s c = context("FY2022", "2021-07-01", "2022-06-30");
  ASSERT_EQ(model->add_context(&c, nullptr, 0), 0);
  xm_unit_p_s u{};
  u.id = "usd";
  u.measure[0] = "iso4217:USD";
  ASSERT_EQ(model->add_unit(&u, nullptr, 0), 0);
  // A fact names its concept in one of two ways: element holds "prefix:name" whole, or
  // concept_name and prefix give the parts. The rows show that mixing the two ways is refused, as
  // are a concept without its prefix and a known name under the wrong prefix.
  struct Case {
    const char* fact_id;
    const char* element;
    const char* prefix;
    const char* concept_name;
    const char* context_id;
    const char* unit_id;
    int code;
    const char* message;
  } cases[] = {
      {"1x", "us-gaap:Revenues", nullptr, nullptr, "FY2022", nullptr, ERROR_SYNTAX, "Parameter 'fact_id' syntax error"},
      {nullptr, nullptr, nullptr, nullptr, "FY2022", nullptr, ERROR_PARAMETER, "Parameter 'element' or 'concept' required"},
      {nullptr, "us-gaap:Revenues", nullptr, "Revenues", "FY2022", nullptr, ERROR_PARAMETER,
       "Either 'element' or 'concept' required"},
      {nullptr, nullptr, nullptr, "Revenues", "FY2022", nullptr, ERROR_PARAMETER, "Parameter 'prefix' required"},
      {nullptr, nullptr, "clx", "Revenues", "FY2022", nullptr, ERROR_PARAMETER, "Parameter 'element' not found"},
      {nullptr, "us-gaap:Revenues", "us-gaap", nullptr, "FY2022", nullptr, ERROR_PARAMETER, "Conflct 'prefix/element'"},
      {nullptr, "us-gaap:Nothing", nullptr, nullptr, "FY2022", nullptr, ERROR_PARAMETER, "Parameter 'element' not found"},
      {nullptr, "us-gaap:Revenues", nullptr, nullptr, "", nullptr, ERROR_PARAMETER, "Parameter 'context_id' required"},
      {nullptr, "us-gaap:Revenues", nullptr, nullptr, "FY2021", nullptr, ERROR_SYNTAX, "Parameter 'context_id' not found"},
      {nullptr, "us-gaap:Revenues", nullptr, nullptr, "FY2022", "eur", ERROR_SYNTAX, "Parameter 'unit_id' not found"},
  };
  for (const auto& c : cases) {
    xm_fact_p_s f{};
    f.fact_id = c.fact_id;
    f.element = c.element;
    f.prefix = c.prefix;
    f.concept_ = c.concept_name;
    f.context_id = c.context_id;
    f.unit_id = c.unit_id;
    char msg[1024];
    EXPECT_EQ(model->add_fact(&f, msg, 0), c.code) << c.message;
    EXPECT_STREQ(msg, c.message);
  }
  // None of the ten refusals left a record behind, so the first good fact below gets index 0.
  EXPECT_EQ(model->get_fact_count(), 0);

  // A good fact through its transformation.
  xm_fact_p_s f{};
  // The concept is given in parts here, and reading the fact back must show them joined as
  // "us-gaap:Revenues".
  f.concept_ = "Revenues";
  f.prefix = "us-gaap";
  f.context_id = "FY2022";
  f.unit_id = "usd";
  // The transformation drops the grouping comma, so data reads back as "7107". The source text is
  // kept beside it as raw_data, still "7,107".
  f.data = "7,107";
  f.transform = 140;  // ixt:num-dot-decimal
  f.scale = 6;
  char msg[1024];
  ASSERT_EQ(model->add_fact(&f, msg, 0), 0) << msg;
  xm_fact_p_s back;
  ASSERT_EQ(model->get_fact(0, &back), 0);
  EXPECT_STREQ(back.element, "us-gaap:Revenues");
  EXPECT_STREQ(back.data, "7107");
  EXPECT_STREQ(back.raw_data, "7,107");
  EXPECT_EQ(back.scale, 0);  // not taken from the pointer form
  EXPECT_EQ(back.attributes & XM_RECORD_BY_SCRIPT, XM_RECORD_BY_SCRIPT);
  // The record is used again with only its data changed. Everything else has just been accepted,
  // so the refusal must come from the transformation.
  f.data = "seven";
  EXPECT_EQ(model->add_fact(&f, msg, 0), ERROR_SYNTAX | 1);  // the transformation's own error
  // 4047 digits would be a proper number for this transformation, so it is the length alone that
  // is refused. The check on the size has its own message and adds nothing.
  std::string big(4047, '1');
  f.data = big.c_str();
  EXPECT_EQ(model->add_fact(&f, msg, 0), ERROR_PARAMETER);
  EXPECT_STREQ(msg, "Transform source data is too large");
  EXPECT_EQ(model->get_fact_count(), 1);
}

// Covers the refusals first, then the look-ups by id, by name with a prefix or namespace, and by
// whole element name. The concepts come from the checking add each time, so ids and namespaces are
// stored as a caller would give them.
TEST(XbrlModelConcepts, CheckingAddAndLookUps) {
  auto model = new_model();
  struct Case {
    const char* id;
    const char* name;
    const char* prefix;
    uint8_t period_type;
    const char* data_type;
    int group;
    int code;
    const char* message;
  } cases[] = {
      {"1x", "Revenues", "us-gaap", 0, "xbrli:monetaryItemType", XM_SUB_GROUP_ITEM, ERROR_SYNTAX, "Parameter 'id' syntax error"},
      {nullptr, "", "us-gaap", 0, "xbrli:monetaryItemType", XM_SUB_GROUP_ITEM, ERROR_PARAMETER, "Parameter 'name' required"},
      {nullptr, "/Revenues", "us-gaap", 0, "xbrli:monetaryItemType", XM_SUB_GROUP_ITEM, ERROR_SYNTAX,
       "Parameter 'name' syntax error"},
      {nullptr, "Revenues", "", 0, "xbrli:monetaryItemType", XM_SUB_GROUP_ITEM, ERROR_PARAMETER, "Parameter 'prefix' required"},
      {nullptr, "Revenues", "us-gaap", 4, "xbrli:monetaryItemType", XM_SUB_GROUP_ITEM, ERROR_SYNTAX,
       "Parameter 'period_type' range error"},
      {nullptr, "Revenues", "us-gaap", 0, "", XM_SUB_GROUP_ITEM, ERROR_PARAMETER, "Parameter 'data_type' required"},
      {nullptr, "Revenues", "us-gaap", 0, "xbrli:noSuchItemType", XM_SUB_GROUP_ITEM, ERROR_SYNTAX,
       "Parameter 'data_type', 'xbrli:noSuchItemType' not found"},
      {nullptr, "Revenues", "us-gaap", 0, "xbrli:monetaryItemType", 0x10000006, ERROR_SYNTAX, "Parameter 'sub_group' range error"},
  };
  // period_type 4 is refused while 0 gets through in the other rows and 3 is accepted below, so
  // the range ends at 3.
  for (const Case& c : cases) {
    xm_concept_p_s p{};
    p.id = c.id;
    p.name = c.name;
    p.prefix = c.prefix;
    p.period_type = c.period_type;
    p.data_type = c.data_type;
    p.substitution_group = c.group;
    char msg[1024];
    EXPECT_EQ(model->add_concept(&p, msg), c.code) << c.message;
    EXPECT_STREQ(msg, c.message);
  }
  EXPECT_EQ(model->get_concept_count(), 0);

  xm_concept_p_s forever{};
  forever.name = "Shares";
  forever.prefix = "dei";
  // "(auto)" is not stored as it stands: the add builds the id from prefix and name, here "dei"
  // and "Shares" to "dei_Shares".
  forever.id = "(auto)";
  forever.period_type = 3;
  forever.data_type = "xbrli:sharesItemType";
  forever.substitution_group = XM_SUB_GROUP_ITEM;
  ASSERT_EQ(model->add_concept(&forever, nullptr), 0);
  // Both concepts have the name "Revenues" and differ in prefix and namespace, so a look-up by
  // name alone cannot tell them apart.
  add_concept(model.get(), "us-gaap", "Revenues", "r1", "http://fasb.org/us-gaap/2022");
  add_concept(model.get(), "clx", "Revenues", "r2", "http://www.thecloroxcompany.com/20220630");
  EXPECT_EQ(model->find_concept("Revenues"), ERROR_CONTEXT);  // added but not sorted
  int data = -1;
  // The result is a position in id order, while data receives the index in the concept table; the
  // two must not be mixed up. No sort is called between the ERROR_CONTEXT above and the name
  // look-ups that succeed below, so the look-up by id can be used right after adds and leaves the
  // table in order.
  const int pos = model->find_concept_by_id("dei_Shares", &data);  // sorts first
  ASSERT_GE(pos, 0);
  xm_concept_p_s p;
  model->get_concept(data, &p);
  EXPECT_STREQ(p.name, "Shares");
  EXPECT_STREQ(p.id, "dei_Shares");
  EXPECT_EQ(model->get_concept_by_id(pos), model->concepts.at(data));
  // Index get_concept_count() is one past the last record, so the table has to keep a spare slot
  // allocated for the search to use.
  EXPECT_EQ(model->concepts.records()[model->get_concept_count()].id, 0u);  // the probe slot is zeroed again
  // The second argument may be a prefix or a whole namespace URI, and each picks one of the two
  // "Revenues" concepts. An unknown namespace gives ERROR_EOD even though the name exists.
  const int by_prefix = model->find_concept("Revenues", "clx");
  const int by_namespace = model->find_concept("Revenues", "http://fasb.org/us-gaap/2022");
  ASSERT_GE(by_prefix, 0);
  ASSERT_GE(by_namespace, 0);
  EXPECT_STREQ(model->get_string(static_cast<int>(model->concepts.at(by_prefix)->prefix)), "clx");
  EXPECT_STREQ(model->get_string(static_cast<int>(model->concepts.at(by_namespace)->prefix)), "us-gaap");
  EXPECT_EQ(model->find_concept("Revenues", "http://other/"), ERROR_EOD);
  EXPECT_EQ(model->find_concept_element("us-gaap:Revenues"), by_namespace);
  // data still holds the index from the earlier hit, so the -1 checked next was written by the
  // failing look-up. A caller cannot go on with an old index by mistake.
  EXPECT_EQ(model->find_concept_by_id("nothing", &data), ERROR_EOD);
  EXPECT_EQ(data, -1);
}

TEST(XbrlModelLabels, DuplicatesOnlyAfterPostProcessing) {
  auto model = new_model();
  add_concept(model.get(), "us-gaap", "Revenues");
  model->sort_concepts();
  // Adds a label to the same concept each time, with no role or language, so all labels share the
  // defaults and differ only in text and link label.
  auto label = [&](const char* text_value, const char* xlink) {
    xm_label_p_s l{};
    l.concept_ = "Revenues";
    l.prefix = "us-gaap";
    l.text = text_value;
    l.label = xlink;
    char msg[1024];
    const int r = model->add_label(&l, msg, 0);
    return refusal{r, msg};
  };
  EXPECT_EQ(label("Revenues", "lab_b").code, 0);
  EXPECT_EQ(label("Revenues again", "lab_a").code, 1);  // not seen as a duplicate yet
  // The record named none of these fields, so the add supplied the language, role and type.
  xm_label_p_s stored;
  model->get_label(0, &stored);
  EXPECT_STREQ(stored.language, "en-US");
  EXPECT_STREQ(stored.role_url, "http://www.xbrl.org/2003/role/label");
  EXPECT_STREQ(stored.type, "resource");
  EXPECT_EQ(label("", "x").message, "Parameter 'text' required");
  EXPECT_EQ(model->find_label("Revenues"), ERROR_CONTEXT);  // before post-processing
  // The flag is set by hand in place of a real post-processing run. It opens find_label and
  // switches on the duplicate check in add_label.
  model->control |= XM_CONTROL_POST_PROCESSED;
  // Text and link label are both new, but concept, role and language match a stored label, and
  // those three decide what a duplicate is.
  const refusal twice = label("Sales", "lab_c");
  EXPECT_EQ(twice.code, ERROR_PARAMETER);
  EXPECT_EQ(twice.message, "Label for this concept, role, and language already exists.");
  EXPECT_GE(model->find_label("Revenues"), 0);
  EXPECT_EQ(model->find_label("Revenues", "label"), ERROR_EOD);  // role_uri was not given
  EXPECT_GE(model->find_label("Revenues", "http://www.xbrl.org/2003/role/label"), 0);
  // Positions in the label-ordered index array, not data indexes.
  const int pos_a = model->find_label_by_label("lab_a"), pos_b = model->find_label_by_label("lab_b");
  EXPECT_EQ(pos_a, 0);
  EXPECT_EQ(pos_b, 1);
  int data = -1;
  xm_label_p_s by_pos;
  EXPECT_GE(model->get_label_by_index(pos_a, &by_pos, &data), 0);
  EXPECT_STREQ(by_pos.label, "lab_a");
}

// Arcs, calculation items and locators share one pattern: append records, build an order with a
// sort call, then search it. A find returns the data index and passes the position in that order
// through its pointer.
TEST(XbrlModelLinks, ArcsLocatorsAndCalculations) {
  auto model = new_model();
  const char* froms[] = {"loc_b", "loc_a", "loc_b", "loc_c"};
  for (const char* from : froms) {
    xm_arc_s arc{};
    // A stored arc holds pool offsets, not texts, so each name goes into the model's pool first.
    arc.from = pooled(model.get(), from);
    arc.to = pooled(model.get(), "loc_z");
    model->calculation_arcs.append(arc, "caam");
  }
  int pos = 7;
  EXPECT_EQ(model->find_arc_by_from(&model->calculation_arcs, "loc_b", &pos), ERROR_CONDITION);  // no index yet
  model->sort_arcs_by_from(&model->calculation_arcs);
  model->sort_arcs_by_to(&model->calculation_arcs);
  const int data = model->find_arc_by_from(&model->calculation_arcs, "loc_b", &pos);
  // In from order the arcs are loc_a, loc_b, loc_b, loc_c, so the first "loc_b" is at position 1.
  // The order among equal keys is not fixed, which is why either data index, 0 or 2, is accepted.
  EXPECT_EQ(pos, 1);  // first of the two equal keys in from order
  EXPECT_TRUE(data == 0 || data == 2);
  EXPECT_EQ(model->get_calculation_arc_from_ix_data_ix(pos), data);
  EXPECT_EQ(model->find_arc_by_from(&model->calculation_arcs, "loc_x", &pos), ERROR_EOD);
  // A miss overwrites the earlier position 1 with -1, so a caller can test either value.
  EXPECT_EQ(pos, -1);
  xm_arc_p_s arc;
  // The four arcs occupy positions 0 to 3 in the to order, so 3 is the last good position and 4 is
  // refused.
  EXPECT_EQ(model->get_arc_by_to(&model->calculation_arcs, 3, &arc), 0);
  EXPECT_STREQ(arc.to, "loc_z");
  EXPECT_EQ(model->get_arc_by_to(&model->calculation_arcs, 4, &arc), ERROR_RANGE);
  EXPECT_EQ(model->calculation_arcs.records()[model->calculation_arcs.count()].from, 0u);  // probe slot zeroed

  xm_calc_s item{};
  // One record is refilled and appended three times. Group and role stay equal throughout, so only
  // the order by item concept has distinct keys to sort.
  for (const char* concept_name : {"Revenues", "Costs", "Revenues"}) {
    item.item_concept = pooled(model.get(), concept_name);
    item.group_concept = pooled(model.get(), "Profit");
    item.role = pooled(model.get(), "http://clx/role/income");
    model->calculation_items.append(item, "cdm");
  }
  model->control |= XM_CONTROL_POST_PROCESSED;
  model->sort_calculations();
  int item_pos = -1;
  const int item_data = model->find_calculation_item_concept("Revenues", &item_pos);
  EXPECT_EQ(item_pos, 1);  // Costs comes first
  ASSERT_GE(item_data, 0);
  EXPECT_STREQ(model->get_string(static_cast<int>(model->calculation_items.at(item_data)->item_concept)), "Revenues");
  // All three items belong to "Profit", so the search must land at position 0 and return whatever
  // data index the group order, index array 1, holds there.
  EXPECT_EQ(model->find_calculation_group_concept("Profit", &item_pos), model->calculation_items.index_array(1)[0]);
  EXPECT_EQ(item_pos, 0);
  EXPECT_EQ(model->find_calculation_role("http://nothing", &item_pos), ERROR_EOD);

  xm_locator_s locator{};
  locator.label = pooled(model.get(), "loc_a");
  locator.href = pooled(model.get(), "us-gaap.xsd#Revenues");
  model->calculation_locators.append(locator, "clom");
  // The look-ups by label go through the order built here; with a single locator, position and
  // data index are both 0.
  model->sort_locators_by_label(&model->calculation_locators);
  int loc_pos = -1;
  EXPECT_EQ(model->find_locator_by_label(&model->calculation_locators, "loc_a", &loc_pos), 0);
  xm_locator_p_s p;
  EXPECT_EQ(model->get_locator_by_label(&model->calculation_locators, 0, &p), 0);
  EXPECT_STREQ(p.href, "us-gaap.xsd#Revenues");
}

TEST(XbrlModelLinks, XLinkAttributes) {
  xString::sgml_writer_s writer{};
  char writer_pool[1024];
  // The writer works in a buffer lent by the caller, which must outlive every use of the writer,
  // up to sgml_create_tag below.
  writer.pool = writer_pool;
  writer.pool_size = sizeof writer_pool;
  xString::sgml_reset(&writer, "calculationArc");
  xm_arc_p_s arc{};
  arc.from = "a";
  arc.to = "b";
  arc.arcrole = "http://www.xbrl.org/2003/arcrole/summation-item";
  // -1 stands for an order that was not given: no order attribute may appear in the tag, while the
  // priority of 2 is written.
  arc.order = -1;
  arc.priority = 2;
  arc.use = 2;
  arc.weight = "1.0";
  arc.closed = XM_CLOSED_TRUE;
  EXPECT_EQ(xbrl_model::arc_set_xml_attributes(&arc, &writer, "xlink"), 0);
  char tag[1024];
  xString::sgml_create_tag(&writer, tag, sizeof tag);
  const std::string written = tag;
  EXPECT_NE(written.find("xlink:type=\"arc\""), std::string::npos) << written;
  EXPECT_NE(written.find("xlink:from=\"a\""), std::string::npos) << written;
  // The leading space makes sure the attribute is written without a prefix; "xlink:priority" would
  // not match.
  EXPECT_NE(written.find(" priority=\"2\""), std::string::npos) << written;
  EXPECT_NE(written.find(" use=\"prohibited\""), std::string::npos) << written;
  EXPECT_NE(written.find("xbrldt:closed=\"true\""), std::string::npos) << written;
  EXPECT_EQ(written.find("order="), std::string::npos) << written;
  // The buffer starts with text so that the empty string afterwards proves the refusal cleared it.
  // Mode 2 is the "prohibited" written above; 3 is out of range.
  char use[16] = "x";
  EXPECT_EQ(xbrl_model::arc_set_use_mode(3, use), ERROR_RANGE);
  EXPECT_STREQ(use, "");
}

TEST(XbrlModelNamespaces, SchemasRolesAndNamespaces) {
  auto model = new_model();
  nsd_entry_s entry{};
  std::strcpy(entry.prefix, "us-gaap");
  std::strcpy(entry.uri, "http://fasb.org/us-gaap/2022");
  EXPECT_EQ(model->add_namespace_entry(&entry), 0);
  EXPECT_EQ(model->find_namespace_by_url("https://fasb.org/us-gaap/2022/"), 0);  // scheme and closing / ignored
  EXPECT_EQ(model->find_namespace_by_prefix("us-gaap"), 0);
  // Prefixes are compared with case, in contrast to the schema locations and role URIs further
  // down.
  EXPECT_EQ(model->find_namespace_by_prefix("US-GAAP"), ERROR_EOD);
  char text[600];
  EXPECT_EQ(xbrl_model::get_namespace_url(&model->namespaces, 0, text), 0);
  EXPECT_STREQ(text, "http://fasb.org/us-gaap/2022");
  // The table has one entry, so index 1 is a range error. A table that never held anything answers
  // ERROR_CONTEXT instead, even for index 0.
  EXPECT_EQ(xbrl_model::get_namespace_prefix(&model->namespaces, 1, text), ERROR_RANGE);
  xm_table<nsd_entry_s> never;
  EXPECT_EQ(xbrl_model::get_namespace_prefix(&never, 0, text), ERROR_CONTEXT);

  char location[] = "C:\\Filings\\clx-20220630.xsd";
  EXPECT_EQ(model->schema_add(location, "clx"), 0);
  // This is the same file spelled with other slashes and letter case. The add recognizes it and
  // returns the existing index 0, so the count stays 1.
  char again[] = "c:/filings/CLX-20220630.xsd";
  EXPECT_EQ(model->schema_add(again, nullptr), 0);
  int count = 0;
  model->schema_get_array(&count);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(xbrl_model::schema_compare_urls("http://a.org/x.xsd", "https://A.ORG/x.xsd"), 0);

  for (const char* uri : {"http://clx/role/Cover", "http://clx/role/Balance"}) {
    xm_role_type_s role{};
    role.role_uri = pooled(model.get(), uri);
    model->role_types.append(role, "rtm");
    xm_role_ref_s ref{};
    ref.role_uri = role.role_uri;
    model->role_references.append(ref, "rrm");
  }
  // Role types are searched in the order they were added, so Balance is 1. The references are
  // sorted first, which puts Balance at 0 and Cover at 1. Both searches ignore case.
  EXPECT_EQ(model->role_type_find("HTTP://CLX/ROLE/BALANCE"), 1);
  model->sort_role_references();
  xm_role_ref_p_s first;
  model->role_ref_get_record(0, &first);
  EXPECT_STREQ(first.role_uri, "http://clx/role/Balance");  // bytes: "B" before "C"
  EXPECT_EQ(model->role_ref_find("http://clx/role/cover"), 1);
}

TEST(XbrlModelNamespaces, XmlnsAttributesOfAnElement) {
  xml_mini_parse parser;
  ASSERT_EQ(parser.initialize_parse_copy(
                "<xbrl xmlns=\"http://www.xbrl.org/2003/instance\" xmlns:clx=\"http://www.thecloroxcompany.com/20220630\" "
                "id=\"x\">"),
            0);
  // The parser has to stand on an element before its xmlns attributes can be loaded.
  ASSERT_GE(parser.next_element(0), 0);
  xm_table<nsd_entry_s> table;
  EXPECT_EQ(xbrl_model::load_namespace_with_xmlns(&table, &parser), 0);
  // Of the three attributes only xmlns:clx becomes an entry; the plain id attribute is passed over
  // too.
  ASSERT_EQ(table.count(), 1);  // the default declaration is skipped
  EXPECT_STREQ(table.at(0)->prefix, "clx");
  EXPECT_STREQ(table.at(0)->uri, "http://www.thecloroxcompany.com/20220630");
  EXPECT_EQ(table.at(0)->flags, 0x30000u);
}
