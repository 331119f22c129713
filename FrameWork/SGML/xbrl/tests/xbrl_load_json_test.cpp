// xBRL-JSON documents into the model: the head's structure faults, the
// namespace map, contexts and units made per distinct combination, and the
// faults inside facts and their dimensions.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FrameWork/SGML/xbrl/tests/xbrl_test_support.h"
#include "FrameWork/SGML/xbrl/xbrl_model.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/json.h"
#include "FrameWork/Support/strings/xstring_measure.h"

using xbrl_test::load_outcome;

namespace {

// Returns an unfinished document on purpose: documentInfo is closed, but the root object stays
// open after a comma, so the caller appends one more member and the final brace, as in json_head()
// + "facts": {} and a closing brace. The namespaces text is pasted between braces unchanged, so an
// empty string gives an empty object and a test can pass duplicate keys. The defaults define the
// two prefixes that fact() uses.
std::string json_head(const std::string& namespaces = R"("cik": "http://www.sec.gov/CIK", "us-gaap": "http://fasb.org/us-gaap/2022")",
                 const std::string& type = "https://xbrl.org/2021/xbrl-json") {
  return R"({"documentInfo": {"documentType": ")" + type + R"(", "namespaces": {)" + namespaces +
         R"(}, "taxonomy": ["https://www.sec.gov/clx-20220630.xsd"]}, )";
}

// Builds one member of the facts object without a trailing comma, so callers join several with ",
// ". Concept and entity are fixed and end in a comma, so dimensions must hold at least one member.
// The extra text replaces the value member whole, which lets a row give a value of another type or
// add decimals.
std::string fact(const std::string& id, const std::string& dimensions, const std::string& extra = R"("value": "1")") {
  return "\"" + id + R"(": {)" + extra + R"(, "dimensions": {"concept": "us-gaap:Revenues", "entity": "cik:0000021076", )" +
         dimensions + "}}";
}

// The parser result is checked here, so a slip in a test's own JSON text shows up with that text
// and is not mistaken for a loader fault. Messages are copied into the outcome because the log
// ends with this function.
load_outcome load(xbrl_model* model, const std::string& text) {
  json parser;
  EXPECT_GE(parser.load_string(text.c_str()), 0) << text;
  // The word class is needed because the math function log hides a class of the same name wherever
  // both are visible.
  class log messages;
  load_outcome out{model->load_json_xbrl(&parser, &messages, nullptr), {}};
  // The log has no count in use here; a null pointer past the last message ends the loop.
  for (int i = 0; messages.get_message_pointer(i); ++i) out.messages.push_back(messages.get_message_pointer(i));
  return out;
}

// Follows the fact's context_id string through find_context to the context's index and then to its
// record. The calls' results are not checked, so use it with fact indexes that the test has
// already counted.
xm_context_p_s context_of(xbrl_model* model, int fact_index) {
  xm_fact_p_s f{};
  model->get_fact(fact_index, &f);
  xm_context_p_s c{};
  model->get_context(model->find_context(f.context_id), &c);
  return c;
}

}  // namespace

TEST(XbrlLoadJson, HeadFaultsEndTheLoad) {
  struct head_case {
    std::string text;
    // The expected codes are written as unsigned hex and cast, because 0x8A001001 is above the
    // largest int and brace initialization would reject the narrowing.
    int result;
    // Null marks the row that must load without any message.
    const char* message;
  };
  // The rows tell an absent item from one of the wrong shape. Without namespaces the result is
  // 0x8A001010, with an array in their place 0x8A001011; facts follow the same pattern with
  // 0x8A002010 and 0x8A002011. An empty and an unknown documentType share 0x8A001005, so only the
  // message separates them.
  const head_case cases[] = {
      {R"({"facts": {}})", static_cast<int>(0x8A001001u), "Load Error (json): Missing 'documentInfo' node"},
      {R"({"documentInfo": {}})", static_cast<int>(0x8A001002u), "Load Error (json): Missing 'documentType' definition"},
      {json_head("", "https://xbrl.org/2019/xbrl-json") + R"("facts": {}})", static_cast<int>(0x8A001005u),
       "Load Error (json): Unknown 'documentType' value: https://xbrl.org/2019/xbrl-json"},
      {R"({"documentInfo": {"documentType": ""}})", static_cast<int>(0x8A001005u),
       "Load Error (json): Missing 'documentType' value"},
      {R"({"documentInfo": {"documentType": "https://xbrl.org/2021/xbrl-json"}})", static_cast<int>(0x8A001010u),
       "Load Error (json): Namespace type error"},
      {R"({"documentInfo": {"documentType": "https://xbrl.org/2021/xbrl-json", "namespaces": []}})",
       static_cast<int>(0x8A001011u), "Load Error (json): Namespace object structure error"},
      {json_head() + R"("other": 1})", static_cast<int>(0x8A002010u), "Load Error (json): Facts type error"},
      {json_head() + R"("facts": [1, 2]})", static_cast<int>(0x8A002011u), "Load Error (json): Facts object structure error"},
      {json_head() + R"("facts": {}})", 0, nullptr},
  };
  for (const head_case& c : cases) {
    xbrl_model model;
    const load_outcome got = load(&model, c.text);
    EXPECT_EQ(got.result, c.result) << c.text;
    if (c.message) {
      ASSERT_FALSE(got.messages.empty()) << c.text;
      // Only the last message is compared, the one that goes with the returned code.
      EXPECT_EQ(got.messages.back(), c.message);
    } else {
      // The streamed messages[0] is evaluated only when the expectation fails, which is when the
      // list has an entry, so indexing it is in range.
      EXPECT_TRUE(got.messages.empty()) << got.messages[0];
      EXPECT_STREQ(model.schema_reference, "https://www.sec.gov/clx-20220630.xsd");
      EXPECT_EQ(model.get_control_flags() & XM_SOURCE_MASK, XM_SOURCE_JSON);
    }
  }
}

TEST(XbrlLoadJson, NamespaceEntries) {
  xbrl_model model;
  // A refused entry does not end the load. Indexes count every member from zero, refused ones
  // included: cik is 0, empty is 1, the second cik is 2 and us-gaap is 3.
  const load_outcome got = load(&model, json_head(R"("cik": "http://www.sec.gov/CIK", "empty": "", "cik": "http://other.example",
                                          "us-gaap": "http://fasb.org/us-gaap/2022")") +
                                      R"("facts": {}})");
  EXPECT_EQ(got.result, 0);
  const std::vector<std::string> expected = {"Load Error (json): Badly structued namespace at index 1",
                                             "Load Error (json): Namespace prefix 'cik' already defined at index 2"};
  EXPECT_EQ(got.messages, expected);
  // us-gaap stands after both refused entries, so finding it shows that reading went on past them.
  EXPECT_GE(model.find_namespace_by_prefix("us-gaap"), 0);
  // A refused entry leaves no prefix behind; ERROR_EOD is what the lookup gives for a prefix it
  // does not have.
  EXPECT_EQ(model.find_namespace_by_prefix("empty"), ERROR_EOD);
}

TEST(XbrlLoadJson, ContextsAndUnitsByContent) {
  xbrl_model model;
  // Ids are numbered in order of first use. f1 makes c_0001 and u_0001, and f2 shares both. f3 has
  // a period with two dates and makes c_0002, f5 adds dimensions to the first date and makes
  // c_0003, and f6 returns to c_0001 but makes u_0002.
  const std::string facts =
      fact("f1", R"("period": "2022-06-30", "unit": "iso4217:USD")") + ", " +
      fact("f2", R"("period": "2022-06-30", "unit": "iso4217:USD")", R"("value": "2", "decimals": -6)") + ", " +
      fact("f3", R"("period": "2021-07-01T00:00:00/2022-07-01T00:00:00", "unit": "iso4217:USD")") + ", " +
      fact("f4", R"("period": "2022-06-30", "unit": "iso4217:USD/xbrli:shares")") + ", " +
      fact("f5", R"("period": "2022-06-30", "us-gaap:SegmentAxis": "us-gaap:EastMember", "us-gaap:ProductAxis": "us-gaap:BleachMember")") +
      ", " + fact("f6", R"("period": "2022-06-30", "unit": "xbrli:shares")");
  const load_outcome got = load(&model, json_head() + R"("facts": {)" + facts + "}}");
  ASSERT_EQ(got.result, 0);
  EXPECT_TRUE(got.messages.empty()) << got.messages[0];
  ASSERT_EQ(model.get_fact_count(), 6);
  struct fact_case {
    const char* context;
    const char* unit;
    const char* date_a;
    const char* date_b;
  };
  // One row per fact in document order. An empty unit means the fact has none: f5 names no unit at
  // all.
  const fact_case cases[] = {{"c_0001", "u_0001", "2022-06-30", ""},
                             {"c_0001", "u_0001", "2022-06-30", ""},
                             {"c_0002", "u_0001", "2021-07-01T00:00:00", "2022-07-01T00:00:00"},
                             {"c_0001", "", "2022-06-30", ""},  // a unit per share: no unit, no message
                             {"c_0003", "", "2022-06-30", ""},
                             {"c_0001", "u_0002", "2022-06-30", ""}};
  for (int i = 0; i < 6; ++i) {
    xm_fact_p_s f{};
    ASSERT_EQ(model.get_fact(i, &f), 0);
    EXPECT_STREQ(f.context_id, cases[i].context) << i;
    EXPECT_STREQ(f.unit_id, cases[i].unit) << i;
    const xm_context_p_s c = context_of(&model, i);
    EXPECT_STREQ(c.date_a, cases[i].date_a) << i;
    EXPECT_STREQ(c.date_b, cases[i].date_b) << i;
    // The entity cik:0000021076 is split at its colon. The prefix is looked up in the namespace
    // map and gives the scheme, the rest is the entity; the concept is split into prefix and name
    // in the same way.
    EXPECT_STREQ(c.entity, "0000021076");
    EXPECT_STREQ(c.scheme, "http://www.sec.gov/CIK");
    EXPECT_STREQ(f.prefix, "us-gaap");
    EXPECT_STREQ(f.concept_, "Revenues");
  }
  // The totals catch records that were made but that no fact refers to, which the comparison by id
  // above would not notice.
  EXPECT_EQ(model.get_context_count(), 3);
  EXPECT_EQ(model.get_unit_count(), 2);
  xm_fact_p_s second{};
  model.get_fact(1, &second);
  // The field holds decimals in the int_to_pv form and not as a plain number, so the -6 is
  // converted before it is compared.
  EXPECT_EQ(static_cast<uint32_t>(second.decimals), xString::int_to_pv(-6));
  // Taxonomy-defined dimensions take successive member slots.
  const xm_context_p_s members = context_of(&model, 4);
  EXPECT_STREQ(members.dimension[0], "us-gaap:SegmentAxis");
  EXPECT_STREQ(members.value[0], "us-gaap:EastMember");
  EXPECT_STREQ(members.dimension[1], "us-gaap:ProductAxis");
  EXPECT_STREQ(members.value[1], "us-gaap:BleachMember");
}

TEST(XbrlLoadJson, FaultsInsideFactsAreLoggedAndStored) {
  std::string eleven;
  // Makes Axis0 to Axis10, one more than the 10 dimensions the message allows. Each piece ends in
  // a comma, so another member has to follow.
  for (int i = 0; i < 11; ++i) eleven += R"("d:Axis)" + std::to_string(i) + R"(": "d:M", )";
  // A first date of 300 digits. The expected message for item j stops before the quoted period, so
  // the test does not settle how much of it is repeated.
  const std::string long_period = std::string(300, '2') + "/2022-06-30";
  struct fault_case {
    std::string fact;
    const char* message;
  };
  // Rows b, the empty id and k are written out by hand, because fact() always supplies the cik
  // entity and an object with dimensions. Items c and d show that a number and a null in place of
  // the value string get different messages.
  const fault_case cases[] = {
      {fact("a", R"("period": "2022-13-01")"), "Load Error (json): Syntax error in 'period' date for fact item 'a': 2022-13-01"},
      {R"("b": {"value": "1", "dimensions": {"concept": "us-gaap:Revenues", "entity": "sec:1", "period": "2022-06-30"}})",
       "Load Error (json): Entity prefix sec' not in namespaces for item 'b'"},
      {fact("c", R"("period": "2022-06-30")", R"("value": 12)"),
       "Load Error (json): Inappropriate 'value' type for fact item 'c'"},
      {fact("d", R"("period": "2022-06-30")", R"("value": null)"),
       "Load Error (json): Error loading fact 'value' for item 'd'"},
      {fact("e", R"("period": "2022-06-30")", R"("value": "1", "decimals": 2.5)"),
       "Load Error (json): Syntax error in 'decimal' value for fact item 'e'"},
      {fact("g", R"("period": "2022-06-30", "colour": "red")"),
       "Load Error (json): Unknown key name 'colour' in dimension specification in fact item 'g'"},
      {fact("h", R"("period": 2022)"), "Load Error (json): Bad object type for 'period', fact item 'h'"},
      {fact("i", eleven + R"("period": "2022-06-30")"), "Load Error (json): More than 10 dimensions for fact item 'i'"},
      {fact("j", R"("period": ")" + long_period + "\""), "Load Error (json): Syntax error in 'period' date for fact item 'j': "},
      {R"("": {"value": "1"})", "Load Error (json): Expected fact ID at node index 0"},
      {R"("k": 5)", "Load Error (json): Expected object at facts 'k'"},
  };
  for (const fault_case& c : cases) {
    xbrl_model model;
    const load_outcome got = load(&model, json_head() + R"("facts": {)" + c.fact + "}}");
    // No fault inside a fact changes the result of the load; the log is the only sign of it.
    EXPECT_EQ(got.result, 0) << c.fact;
    ASSERT_FALSE(got.messages.empty()) << c.fact;
    // With a start position of 0, rfind can match only at the beginning, so a result of 0 means
    // that the message starts with the expected text.
    EXPECT_EQ(got.messages[0].rfind(c.message, 0), 0u) << got.messages[0];
  }
  // What could be read is stored: the date of month 13, the whole entity
  // under the scheme "error", a fact without its value.
  xbrl_model model;
  // The first three rows have the ids a, b and c, so they can share one facts object.
  const load_outcome got =
      load(&model, json_head() + R"("facts": {)" + cases[0].fact + ", " + cases[1].fact + ", " + cases[2].fact + "}}");
  ASSERT_EQ(model.get_fact_count(), 3);
  EXPECT_STREQ(context_of(&model, 0).date_a, "2022-13-01");
  EXPECT_STREQ(context_of(&model, 1).entity, "sec:1");
  EXPECT_STREQ(context_of(&model, 1).scheme, "error");
  xm_fact_p_s numeric{};
  model.get_fact(2, &numeric);
  EXPECT_STREQ(numeric.data, "");
  // One message for each of the three facts: a fault in one does not stop the next from being
  // read.
  EXPECT_EQ(got.messages.size(), 3u);
}

TEST(XbrlLoadJson, ATaxonomyNamedRelativelyIsFoundBesideTheDocument) {
  // The document's folder stands in for its relative taxonomy reference,
  // also when the document is named without one (the current folder).
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / "cadrel_json_relative_taxonomy";
  // The folder name is fixed, so whatever an earlier run left there is cleared before the files
  // are written.
  fs::remove_all(folder);
  fs::create_directories(folder);
  // The unnamed stream is destroyed at the end of the statement, which writes out and closes the
  // file before the model opens it.
  std::ofstream(folder / "t.xsd") << "<?xml version=\"1.0\"?>\n<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
                                     "xmlns:xbrli=\"http://www.xbrl.org/2003/instance\" targetNamespace=\"http://t.example\">\n"
                                     "<xs:element id=\"t_One\" name=\"One\" type=\"xbrli:stringItemType\" "
                                     "substitutionGroup=\"xbrli:item\" xbrli:periodType=\"instant\"/>\n</xs:schema>\n";
  std::ofstream(folder / "r.json") << R"({"documentInfo": {"documentType": "https://xbrl.org/2021/xbrl-json", )"
                                      R"("namespaces": {"t": "http://t.example"}, "taxonomy": ["t.xsd"]}, "facts": {}})";
  // The current folder belongs to the whole process, so it is kept here and put back at the end.
  const fs::path saved = fs::current_path();
  // The full path is loaded from the saved folder, where t.xsd can be found only through the
  // document's path. The bare name is loaded from inside the test folder and has no folder part to
  // take.
  for (const std::string& name : {(folder / "r.json").string(), std::string("r.json")}) {
    SCOPED_TRACE(name);
    fs::current_path(name == "r.json" ? folder : saved);
    xbrl_model model;
    ASSERT_GE(model.load_json_xbrl(name.c_str(), nullptr, nullptr), 0);
    // This must come after the document load, which supplies the reference t.xsd.
    EXPECT_EQ(model.load_taxonomy(nullptr, nullptr, nullptr, 0), 0);
    // The schema defines the single element t_One, so a count of 1 shows that the file was found
    // and read.
    EXPECT_EQ(model.get_concept_count(), 1);
  }
  // Leave the folder before deleting it, since some systems refuse to remove a process's current
  // folder.
  fs::current_path(saved);
  fs::remove_all(folder);
}
