// The value forms of VTQ parameters, read and written, with the examples
// and edges of each form. Round trips over generated values are in
// vtq_codecs_property.py.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FrameWork/SGML/ixbrl/vtq_data.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"

namespace {

// Checks the functions that turn one parameter's text into values and back. slot() makes a
// parameter by hand, so a test can set text and kind without decoding an id. The kind matters to
// the readers: with kind 0 the text still starts with its marker letter, while a slot that has the
// form's own kind is read as already stripped of it. The context tests also use a string pool,
// which context_to_data takes along with the struct it fills.
vtq_param_s slot(const char* text, int16_t kind) {
  vtq_param_s s{};
  s.kind = kind;
  std::strcpy(s.text, text);
  return s;
}

TEST(VtqCodecs, Precision) {
  struct read_case {
    const char* text;
    int16_t kind;
    int result;
    const char* precision;
    const char* power;
  };
  // Behind the marker p come the precision and then the power, each a sign letter n or p with one
  // hex digit, or d for none; the precision may also be i. So pnFpA is n F, or -15, and p A, or
  // 10. The text p2d fails with kind 0, where its p is taken as the marker, but gives 2 with kind
  // 1. Text behind a complete pair is ignored.
  const read_case reads[] = {
      {"pid", 0, 0, "i", ""},       {"pp2d", 0, 0, "2", ""},     {"p2d", 0, ERROR_SYNTAX, "", ""},
      {"p2d", 1, 0, "2", ""},       {"pnFpA", 0, 0, "-15", "10"}, {"pdi", 0, 0, "", ""},
      {"ppa", 0, ERROR_SYNTAX, "", ""}, {"pp", 0, ERROR_SYNTAX, "", ""}, {"pdd-extra", 0, 0, "", ""},
      {"pq1d", 0, ERROR_SYNTAX, "", ""},
  };
  for (const read_case& c : reads) {
    vtq_param_s s = slot(c.text, c.kind);
    // Both start as "x" so that the failing rows prove that the outputs are cleared.
    char precision[8] = "x", power[8] = "x";
    EXPECT_EQ(vtq_support::precision_to_values(&s, precision, power), c.result) << c.text;
    EXPECT_STREQ(precision, c.precision) << c.text;
    EXPECT_STREQ(power, c.power) << c.text;
  }
  vtq_param_s s = slot("pn3p6", 0);
  int a = 0, b = 0;
  EXPECT_EQ(vtq_support::precision_to_values(&s, &a, &b), 0);
  EXPECT_EQ(a, -3);
  EXPECT_EQ(b, 6);
  s = slot("pid", 0);
  // This overload returns integers and has no number for "i", so it refuses what the text overload
  // accepts.
  EXPECT_EQ(vtq_support::precision_to_values(&s, &a, &b), ERROR_SYNTAX);

  struct write_case {
    const char* precision;
    const char* power;
    const char* text;
  };
  // One hex digit holds 0 to 15, and 16 is written as 0. An "i" counts only as a precision; as a
  // power it is written as d.
  const write_case writes[] = {{"-3", "6", "pn3p6"}, {"16", "", "pp0d"}, {"", "i", "pdd"}, {"i", "-2", "pin2"}};
  for (const write_case& c : writes) {
    char out[16];
    EXPECT_EQ(vtq_support::values_to_precision(c.precision, c.power, out), 0);
    EXPECT_STREQ(out, c.text);
  }
}

TEST(VtqCodecs, Display) {
  struct read_case {
    const char* text;
    int result;
    uint32_t value;
  };
  // Each letter sets its own bits: dc alone gives 0x10000000, and dcps adds 0x00100010. The
  // meaning of a letter depends on what stands before it, so D after t gives 0x84000000 but D
  // alone gives 0x00400000. A failure keeps the bits read so far, as dcq shows.
  const read_case reads[] = {
      {"dcps", 0, 0x10100010u},       {"dbT", 0, 0x31000000u}, {"dtW", 0, 0x83000000u},
      {"dq", ERROR_SYNTAX, 0},        {"d", 0, 0},             {"dxHUD", 0, 0x00600100u},
      {"dtD", 0, 0x84000000u},        {"dD", 0, 0x00400000u},  {"dxq", ERROR_SYNTAX, 0},
      {"dcq", ERROR_SYNTAX, 0x10000000u}, {"cps", ERROR_SYNTAX, 0},
  };
  for (const read_case& c : reads) {
    vtq_param_s s = slot(c.text, 0);
    // Starts at 7, so a row expecting 0 proves that the value is reset, also on failure.
    uint32_t value = 7;
    EXPECT_EQ(vtq_support::display_type_to_value(&s, &value), c.result) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
  char out[32];
  vtq_support::value_to_display_type(0x10100010u, out);
  EXPECT_STREQ(out, "dcps");
  vtq_support::value_to_display_type(VTQ_DISPLAY_NO_COMMAS, out);
  // This flag has no letter when it stands alone, so only the marker is written.
  EXPECT_STREQ(out, "d");
  vtq_support::value_to_display_type(0x85000217u, out);
  EXPECT_STREQ(out, "dtHso0nxL");
  // A full duration with the table flag D alone must not read back as days.
  for (uint32_t value : {0x80400000u, 0x84000000u, 0x80600000u, 0x84400000u, 0x80400001u}) {
    vtq_support::value_to_display_type(value, out);
    vtq_param_s s = slot(out, 0);
    uint32_t read = 0;
    EXPECT_EQ(vtq_support::display_type_to_value(&s, &read), 0) << out;
    EXPECT_EQ(read, value) << out;
  }
}

TEST(VtqCodecs, RowDisplay) {
  vtq_element_s element{};
  element.main = 0;
  element.relation = 0;
  ASSERT_EQ(vtq_support::rowdata_to_value("i05NTIMP2us-gaap:Revenues", &element), 0);
  EXPECT_EQ(element.indent, 5u);
  EXPECT_EQ(element.negated, 1u);
  EXPECT_EQ(element.total, 1u);
  EXPECT_EQ(element.period_match, 1u);
  EXPECT_EQ(element.main, 1u);
  EXPECT_EQ(element.relation, 2);
  EXPECT_STREQ(element.parent, "us-gaap:Revenues");
  EXPECT_EQ(element.abstract, 0u);

  char letters[256], parent[256];
  int relation = -1;
  // An underscore ends the parent, and letters after it join those before P, so B and C come out
  // together as "i7BC".
  EXPECT_EQ(vtq_support::rowdata_to_value("i7BP3x:Y_C", letters, parent, &relation), 0);
  EXPECT_STREQ(letters, "i7BC");
  EXPECT_STREQ(parent, "x:Y");
  EXPECT_EQ(relation, 3);
  EXPECT_EQ(vtq_support::rowdata_to_value("iNQ", letters, parent, &relation), ERROR_SYNTAX);

  vtq_element_s only_calculation{};
  only_calculation.calculation = 1;
  char out[300];
  vtq_support::value_to_rowdata(&only_calculation, out);
  // An indent of 0 is left out. A row with nothing set gives an empty text and not a lone "i".
  EXPECT_STREQ(out, "iC");
  vtq_element_s none{};
  vtq_support::value_to_rowdata(&none, out);
  EXPECT_STREQ(out, "");
  // An automatic relation with a parent reads back with the whole parent.
  vtq_element_s with_parent{};
  std::strcpy(with_parent.parent, "us-gaap:Assets");
  vtq_support::value_to_rowdata(&with_parent, out);
  // The relation digit is written even when it is 0, because the character after P is read as the
  // relation and the name starts behind it.
  EXPECT_STREQ(out, "iP0us-gaap:Assets");
  vtq_element_s back{};
  ASSERT_EQ(vtq_support::rowdata_to_value(out, &back), 0);
  EXPECT_STREQ(back.parent, "us-gaap:Assets");
  // A kind-5 slot holds its text without the marker.
  vtq_param_s s = slot("12H", VTQ_PARAM_ROW_DISPLAY);
  ASSERT_EQ(vtq_support::rowdata_to_value(&s, &back), 0);
  EXPECT_EQ(back.indent, 12u);
  EXPECT_EQ(back.date, 1u);
}

TEST(VtqCodecs, CalculationGroupingUnit) {
  vtq_calc_s calc{};
  // The letter after the marker m is the mode, t for 2 and s for 1, and the rest is the id.
  EXPECT_EQ(vtq_support::calculation_to_values("mtABCD", &calc), 0);
  EXPECT_EQ(calc.mode, 2u);
  EXPECT_STREQ(calc.id, "ABCD");
  EXPECT_EQ(vtq_support::calculation_to_values("mxABCD", &calc), ERROR_SYNTAX);
  char out[80], message[64];
  std::strcpy(calc.id, "ABC");
  // The low digit of the code numbers the refused field, 2 for the id and 1 for the mode. An id of
  // three characters is too short.
  EXPECT_EQ(vtq_support::values_to_calculation(&calc, out, message), static_cast<int>(0xC6000002u));
  EXPECT_STREQ(message, "invalid 'id'");
  // The id is still the bad "ABC" here, yet the mode is reported, so the mode is checked first.
  calc.mode = 3;
  EXPECT_EQ(vtq_support::values_to_calculation(&calc, out, message), static_cast<int>(0xC6000001u));
  EXPECT_STREQ(message, "invalid 'rel_mode'");
  calc = vtq_calc_s{"WXYZ", 1};
  EXPECT_EQ(vtq_support::values_to_calculation(&calc, out, nullptr), 0);
  EXPECT_STREQ(out, "msWXYZ");

  vtq_grouping_s grouping{};
  // Only the digits at the end are the order. The 2 in L2REVENUE12 has letters behind it and stays
  // in the id.
  EXPECT_EQ(vtq_support::grouping_to_values("gL2REVENUE12", &grouping), 0);
  EXPECT_STREQ(grouping.id, "L2REVENUE");
  EXPECT_EQ(grouping.order, 12);
  EXPECT_EQ(vtq_support::grouping_to_values("gABC", &grouping), 0);
  // An order of -1 means that the text has none.
  EXPECT_EQ(grouping.order, -1);
  grouping = vtq_grouping_s{"L3A-B", 4};
  EXPECT_EQ(vtq_support::values_to_grouping(&grouping, out), 0);
  EXPECT_STREQ(out, "gL3A-B4");
  grouping = vtq_grouping_s{"A1", 4};
  // An id ending in a digit is refused because it would run into the order: "gA14" would read back
  // as id A with order 14.
  EXPECT_EQ(vtq_support::values_to_grouping(&grouping, out), VTQ_ERROR_TOO_MANY);
  EXPECT_STREQ(out, "g");

  EXPECT_EQ(vtq_support::values_to_unit("USD", out), 0);
  EXPECT_STREQ(out, "uUSD");
  EXPECT_EQ(vtq_support::values_to_unit("2USD", out), ERROR_SYNTAX);
  EXPECT_EQ(vtq_support::values_to_unit("", out), ERROR_SYNTAX);
  EXPECT_EQ(vtq_support::values_to_unit("US_D", out), ERROR_SYNTAX);
  // A name may have 62 characters, which makes 63 with the marker u.
  EXPECT_EQ(vtq_support::values_to_unit(std::string(63, 'U').c_str(), out), ERROR_OVERFLOW);
  EXPECT_EQ(vtq_support::values_to_unit(std::string(62, 'U').c_str(), out), 0);
  EXPECT_EQ(vtq_support::unit_to_values("uUSD", out), 0);
  EXPECT_STREQ(out, "USD");
  // A unit slot keeps a name that begins with its marker letter.
  vtq_param_s s = slot("uTonne", VTQ_PARAM_UNIT);
  EXPECT_EQ(vtq_support::unit_to_values(&s, out), 0);
  EXPECT_STREQ(out, "uTonne");
}

TEST(VtqCodecs, FootnoteReferences) {
  char out[200];
  // Spaces at both ends are dropped before encoding: MSAy is Base64 for "1 2".
  ASSERT_EQ(vtq_support::values_to_footrefs(" 1 2 ", out), 0);
  EXPECT_STREQ(out, "fMSAy");
  ASSERT_EQ(vtq_support::values_to_footrefs("F1", out), 0);
  // The code of "F1" is RjE and one "=" of padding. The padding is written as "_", doubled because
  // a single one would end the parameter in an id.
  EXPECT_STREQ(out, "fRjE__");
  char back[65];
  EXPECT_EQ(vtq_support::footref_to_values("RjE_", back), 0);  // as an id gives it back
  EXPECT_STREQ(back, "F1");
  EXPECT_EQ(vtq_support::footref_to_values("R!E_", back), ERROR_SYNTAX);
  // At four characters for three bytes, 88 characters give 66 bytes, while back holds 64 and the
  // ending zero.
  const std::string long_code = "QUFB" + std::string(84, 'Q');  // 66 bytes
  EXPECT_EQ(vtq_support::footref_to_values(long_code.c_str(), back), ERROR_OVERFLOW);
  // Bytes whose code holds "//" would read back as ":" inside an id.
  EXPECT_EQ(vtq_support::values_to_footrefs("\xff\xff\xff", out), ERROR_SYNTAX);
}

TEST(VtqCodecs, Contexts) {
  xStringPool pool;
  vtq_c_context_s context{};
  ASSERT_EQ(vtq_support::context_to_data("20221231", &context, &pool), 0);
  EXPECT_STREQ(context.start, "2022-12-31");
  EXPECT_EQ(context.end, nullptr);
  struct bad_case {
    const char* text;
    int result;
  };
  // The low digit of the code tells which part failed: 1 is the start date, 2 the end date, 3 the
  // first pair and 4 the second. In the last row a--B and c--D make a full pair, and e--F has no
  // member.
  const bad_case bad[] = {{"2022123", static_cast<int>(0x84001001u)},
                          {"x20221231", static_cast<int>(0x84001001u)},
                          {"20220101_2022", static_cast<int>(0x84001002u)},
                          {"20220101_us-gaap--Axis", static_cast<int>(0x84001003u)},
                          {"20220101_20221231_a--B_c--D_e--F", static_cast<int>(0x84001004u)}};
  for (const bad_case& c : bad) EXPECT_EQ(vtq_support::context_to_data(c.text, &context, &pool), c.result) << c.text;

  // Encoding and decoding a context with two dates and one pair.
  char dimension[] = "us-gaap:StatementGeographicalAxis", member[] = "country:US";
  char start[] = "2022-01-01", end[] = "2022-12-31";
  vtq_c_context_s full{};
  full.start = start;
  full.end = end;
  full.dimensions[0] = dimension;
  full.members[0] = member;
  char text[4096], message[64];
  ASSERT_EQ(vtq_support::data_to_context(&full, text, message), 0);
  EXPECT_STREQ(text, "c20220101_20221231_us-gaap--StatementGeographicalAxis_country--US");
  // text + 1 steps over the marker c, which context_to_data does not accept.
  ASSERT_EQ(vtq_support::context_to_data(text + 1, &context, &pool), 0);
  EXPECT_STREQ(context.end, "2022-12-31");
  EXPECT_STREQ(context.dimensions[0], dimension);
  EXPECT_STREQ(context.members[0], member);

  // Members outside the plain set travel as Base32.
  for (const char* odd : {"North America", "a_b", "a--b", "pqenc:MZXW6"}) {
    char odd_member[32];
    std::strcpy(odd_member, odd);
    full.members[0] = odd_member;
    ASSERT_EQ(vtq_support::data_to_context(&full, text, message), 0) << odd;
    EXPECT_NE(std::strstr(text, "_pqenc--"), nullptr) << odd;
    ASSERT_EQ(vtq_support::context_to_data(text + 1, &context, &pool), 0) << odd;
    EXPECT_STREQ(context.members[0], odd);
  }

  struct refused_case {
    const char* start;
    const char* end;
    const char* dimension;
    const char* member;
    int result;
    const char* message;
  };
  // A date must first have the form of 2022-01-01 and then be a real day. "2022-1-1" fails on the
  // form and is called bad, while "2022-13-01" has the form and is a syntax error. Names are
  // checked per pair and return 3 in the low digit.
  const refused_case refused[] = {
      {nullptr, nullptr, nullptr, nullptr, static_cast<int>(0xC6000001u), "missing or Bad 'data_a'"},
      {"2022-02-30", nullptr, nullptr, nullptr, static_cast<int>(0xC6000001u), "syntax error in 'data_a'"},
      {"2022-01-01", "2022-1-1", nullptr, nullptr, static_cast<int>(0xC6000002u), "bad 'data_b'"},
      {"2022-01-01", "2022-13-01", nullptr, nullptr, static_cast<int>(0xC6000002u), "syntax error in 'data_b'"},
      {"2022-01-01", nullptr, "a:B", nullptr, static_cast<int>(0xC6000002u), "dimension/member must be in pairs"},
      {"2022-01-01", nullptr, "a:b:C", "m", static_cast<int>(0xC6000003u), "syntax error in 'qname'"},
      {"2022-01-01", nullptr, "a:B_C", "m", static_cast<int>(0xC6000003u), "syntax error in 'qname'"},
  };
  for (const refused_case& c : refused) {
    vtq_c_context_s r{};
    // The cast only fits the field's type. The rows are literals, so data_to_context must not
    // write through these pointers.
    r.start = const_cast<char*>(c.start);
    r.end = const_cast<char*>(c.end);
    r.dimensions[0] = const_cast<char*>(c.dimension);
    r.members[0] = const_cast<char*>(c.member);
    EXPECT_EQ(vtq_support::data_to_context(&r, text, message), c.result) << c.message;
    EXPECT_STREQ(message, c.message);
  }

  char out[64];
  EXPECT_EQ(vtq_support::encode_element("us-gaap:Assets", out), 0);
  EXPECT_STREQ(out, "us-gaap--Assets");
  EXPECT_EQ(vtq_support::encode_element("a:b:c", out), ERROR_SYNTAX);
  EXPECT_EQ(vtq_support::encode_member("a b", out, 0), 0);
  // A single member keeps the ":" behind pqenc; it becomes "--" only when a whole context is
  // written.
  EXPECT_STREQ(out, "pqenc:MEQGE");
  EXPECT_EQ(vtq_support::encode_member("a_b:c", out, 0), 0);
  // With 0 as the last argument "_" and ":" do not call for encoding, whereas data_to_context
  // encodes a_b.
  EXPECT_STREQ(out, "a_b:c");
  vtq_param_s s = slot("cx", 0);
  EXPECT_EQ(vtq_support::context_to_value(&s, out), 0);
  EXPECT_STREQ(out, "x");
  s = slot("x", 0);
  // With kind 0 the marker c has to be there; it is checked and then dropped.
  EXPECT_EQ(vtq_support::context_to_value(&s, out), ERROR_SYNTAX);
}

TEST(VtqCodecs, KeywordTables) {
  char out[32];
  EXPECT_EQ(vtq_support::period_match_to_string(0, out), 0);
  EXPECT_STREQ(out, "default/duration");
  EXPECT_EQ(vtq_support::element_relationship_to_string(3, out), 0);
  EXPECT_STREQ(out, "after");
  EXPECT_EQ(vtq_support::calc_relationship_to_string(2, out), 0);
  EXPECT_STREQ(out, "total");
  // The calculation table ends at 2, while 3 is still valid for the element relation. A value past
  // the end clears the output.
  EXPECT_EQ(vtq_support::calc_relationship_to_string(3, out), ERROR_EOD);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(vtq_support::period_match_to_string(4, out), ERROR_EOD);
}

}  // namespace
