// QJK transaction log replay over small fixture logs: headers, contexts
// shared by key and dimensions, facts with units, labels and presentation
// entries, failures reported by error level, the entity filled in at the
// end, extension definitions linked, embedded plain and deflated, and the
// state the model frees once.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FrameWork/SGML/xbrl/tests/xbrl_test_support.h"
#include "FrameWork/SGML/xbrl/xbrl_model.h"
#include "FrameWork/SGML/xbrl/xbrl_qjk.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/filetypes/zlib_wrapper.h"
#include "FrameWork/Support/strings/encoding.h"

namespace fs = std::filesystem;

using xbrl_test::messages_of;

namespace {

// Gives each test a folder of its own, named after the test, so that tests run side by side do not
// overwrite each other's q.log.
class QjkLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() /
             (std::string("cadrel_qjk_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run may have left under the same name.
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }
  // Writes in binary so that line ends reach the reader unchanged on every platform. The unnamed
  // stream closes the file at the end of its statement, before the returned path is used.
  std::string put(const std::string& name, const std::string& text) {
    const fs::path file = folder / name;
    std::ofstream(file, std::ios::binary) << text;
    return file.string();
  }
  // The log is always written as q.log, the name that the expected messages quote, and a second
  // load in one test replaces the first file. The messages pointer may be null, which changes how
  // failures are counted.
  int load(xbrl_model& model, const std::string& text, class log* messages) {
    return model.load_transaction_log(put("q.log", text).c_str(), messages, nullptr, MD_MAP_READ_ONLY);
  }
  fs::path folder;
};

const std::string report_log =
    "# Source: /docs/report.htm\n"
    "# Namespace: abc_www.abc.example/report_20221231\n"
    "# Period: 20220101_20221231\n"
    "# Taxonomy: US-GAAP 2022-(No-Default-Imports)\n"
    "AddUnit: USD x iso4217:USD\n"
    "AddUnit: USDPerShare x iso4217:USD xbrli:shares\n"
    "AddUnit: USD y iso4217:EUR\n"
    "SetPresentation: \"Balance Sheet\"\n"
    "# EIX: 3 (10:2 10:40)\n"
    "SetElement: us-gaap:AssetsAbstract B\n"
    "SetLabel: \"Assets\"\n"
    "SetFact: \"\"\n"
    "SetElement: us-gaap:Assets 1T\n"
    "OverrideUnit: USD\n"
    "SetFact: 100\n"
    "SetContext: 20221231\n"
    "SetFact: 90\n"
    "SetContext: 20221231_us-gaap:SegmentAxis_custom:EastMember_srt:ProductAxis_custom:Widget\n"
    "SetFact: 10\n"
    "SetContext: 20221231_srt:ProductAxis_custom:Widget_us-gaap:SegmentAxis_custom:EastMember\n"
    "SetFact: 11\n"
    "SetContext: -report-\n"
    "SetElement: dei:EntityCentralIndexKey\n"
    "SetFact: 0000021076\n"
    "OverrideUnit: EUR\n"
    "SetElement: us-gaap:Liabilities 2N\n"
    "SetLabel: \"Assets\"\n"
    "SetFact: 5\n"
    "AddContext:\n"
    "AddPresentation:\n"
    "RemoveUnits:\n"
    "ResetState:\n"
    "OverridePrecision: 2\n"
    "OverrideCounted:\n"
    "AddReference: r\n"
    "RemoveReference:\n"
    "RemovePresentation:\n"
    "RemoveContext:\n"
    "SetCellByReference: a b\n"
    "AddCalculation: c\n"
    "SetPosition:\n"
    "AddLabelOverride: a b SGVsbG8=\n"
    "SetEncoding: base64\n"
    "SetElement: us-gaap:Note\n"
    "SetFact:\n"
    "# Start\n"
    "SGVsbG8=\n"
    "# End\n";

TEST_F(QjkLoad, ReplaysAReport) {
  xbrl_model model;
  class log messages;
  // The result is the number of failures and matches the three messages expected below. The
  // messages are printed if it differs.
  ASSERT_EQ(load(model, report_log, &messages), 3) << ::testing::PrintToString(messages_of(messages));
  EXPECT_EQ(model.get_control_flags() & 0xF0, 0x60u);
  EXPECT_STREQ(model.source_file, "/docs/report.htm");
  EXPECT_STREQ(model.entry_point_prefix, "abc");
  EXPECT_STREQ(model.entry_point_namespace, "http://www.abc.example/report/2022-12-31");
  // The parenthesized ending of the Taxonomy header is dropped together with its hyphen.
  EXPECT_STREQ(model.schema_reference, "nickname: US-GAAP 2022");
  const std::vector<std::string> expected_messages = {
      "Error: Unit 'EUR' not defined in unit table",
      "Load Error (qjk): Missing parameter for 'AddContext', line 29 of q.log",
      "Load Error (qjk): Missing parameter 1 for 'AddPresentation', line 30 of q.log"};
  EXPECT_EQ(messages_of(messages), expected_messages);

  // The report period, the instant, and one context for both orders of the
  // same two dimensions; "-report-" finds the first again.
  ASSERT_EQ(model.get_context_count(), 3);
  xm_context_p_s context{};
  model.get_context(0, &context);
  EXPECT_STREQ(context.id, "c-0000");
  EXPECT_STREQ(context.date_a, "2022-01-01");
  EXPECT_STREQ(context.date_b, "2022-12-31");
  EXPECT_STREQ(context.entity, "0000021076");  // filled in at the end
  EXPECT_STREQ(context.scheme, "http://www.sec.gov/CIK");
  model.get_context(2, &context);
  EXPECT_STREQ(context.date_a, "2022-12-31");
  EXPECT_STREQ(context.date_b, "");
  // The dimensions keep the order of the line that made the context. The later line with the two
  // pairs exchanged found this context and did not reorder it.
  EXPECT_STREQ(context.dimension[0], "us-gaap:SegmentAxis");
  // The prefix custom is replaced by the entry point prefix, here abc. The flag 1 goes with a
  // member that is a qualified name; a typed member has 2, as HeaderAndCommandFaults shows.
  EXPECT_STREQ(context.value[0], "abc:EastMember");
  EXPECT_EQ(context.member_flags[0], 1);
  EXPECT_STREQ(context.dimension[1], "srt:ProductAxis");

  // The abstract element has no fact; units follow the override until an
  // undefined one clears it.
  ASSERT_EQ(model.get_fact_count(), 7);
  // The first row is in c-0000 although no SetContext came before it: the report period is the
  // starting context. Facts 10 and 11 were set under the two orders of the same dimensions and
  // share c-0002.
  const struct {
    const char* concept_name;
    const char* value;
    const char* context;
    const char* unit;
    uint32_t attributes;
  } facts[] = {{"Assets", "100", "c-0000", "USD", 0},    {"Assets", "90", "c-0001", "USD", 0},
               {"Assets", "10", "c-0002", "USD", 0},     {"Assets", "11", "c-0002", "USD", 0},
               {"EntityCentralIndexKey", "0000021076", "c-0000", "USD", 0},
               {"Liabilities", "5", "c-0000", "", 0x1000}};
  for (int i = 0; i < 6; ++i) {
    xm_fact_p_s fact{};
    model.get_fact(i, &fact);
    EXPECT_STREQ(fact.concept_, facts[i].concept_name) << i;
    EXPECT_STREQ(fact.raw_data, facts[i].value) << i;
    EXPECT_STREQ(fact.context_id, facts[i].context) << i;
    EXPECT_STREQ(fact.unit_id, facts[i].unit) << i;
    EXPECT_EQ(fact.attributes, facts[i].attributes) << i;
  }
  xm_fact_p_s encoded{};
  model.get_fact(6, &encoded);
  // This is the decoded text, not the base64 line as it stands in the log.
  EXPECT_STREQ(encoded.raw_data, "Hello");
  EXPECT_STREQ(encoded.unit_id, "");  // RemoveUnits cleared the override
  // The stored record is read here, since the position fields are wanted and not the strings.
  xm_fact_s first{};
  model.get_fact(0, &first);
  // The EIX line gives the position of the next stored fact. Of its first pair, 10:2, the first
  // number goes to d_sy and the second to d_sx.
  EXPECT_EQ(first.d_sx, 2);
  EXPECT_EQ(first.d_sy, 10);
  EXPECT_EQ(first.o_sx, -1);

  // One entry per element set, with its label, indent and letters.
  ASSERT_EQ(model.get_presentation_count(), 1);
  // Five SetElement lines make five entries, whether or not a fact follows them. The loop below
  // checks the first four.
  ASSERT_EQ(model.get_presentation_entry_count(), 5);
  // Orders count up from 100. In "2N" the digit is the indent and the letter the flag: B gives
  // 0x10000, T gives 0x80000 and N gives 0x40000. A label belongs to the element set before it, so
  // Assets, which has no SetLabel of its own, has an empty one.
  const struct {
    const char* concept_name;
    int order, indent;
    uint32_t flags;
    const char* label;
  } entries[] = {{"AssetsAbstract", 100, 0, 0x10000, "Assets"},
                 {"Assets", 101, 1, 0x80000, ""},
                 {"EntityCentralIndexKey", 102, 0, 0, ""},
                 {"Liabilities", 103, 2, 0x40000, "Assets"}};
  for (int i = 0; i < 4; ++i) {
    xm_p_entry_p_s entry{};
    model.get_presentation_entry(i, &entry);
    EXPECT_STREQ(entry.concept_, entries[i].concept_name) << i;
    EXPECT_EQ(entry.order, entries[i].order) << i;
    EXPECT_EQ(entry.indent, entries[i].indent) << i;
    EXPECT_EQ(entry.pe_flags, entries[i].flags) << i;
    EXPECT_STREQ(entry.label, entries[i].label) << i;
    EXPECT_EQ(entry.m_x, 0) << i;
  }
  // The same label text on another concept is a label of its own.
  EXPECT_EQ(model.get_label_count(), 2);
  // The log has three AddUnit lines, but the third uses the id USD again; it adds no unit and
  // causes no message.
  ASSERT_EQ(model.get_unit_count(), 2);
  xm_unit_p_s unit{};
  model.get_unit(1, &unit);
  EXPECT_STREQ(unit.id, "USDPerShare");
  // The first measure of a two-part unit is the numerator, the second the denominator.
  EXPECT_STREQ(unit.divide_numerator, "iso4217:USD");
  EXPECT_STREQ(unit.divide_denominator, "xbrli:shares");
  std::vector<std::string> prefixes;
  for (int i = 0; i < model.prefixes.count(); ++i) prefixes.push_back(model.prefixes.at(i)->prefix);
  // Prefixes are listed once each, in the order in which elements and dimensions first use them.
  // The log's custom appears as abc, and the prefixes of the unit measures are not entered.
  EXPECT_EQ(prefixes, (std::vector<std::string>{"us-gaap", "abc", "srt", "dei"}));
  EXPECT_EQ(model.get_context_count(), 3);

  // At error level 2 missing parameters are neither reported nor counted;
  // the context counter goes on from the last load.
  model.set_error_level(2);
  class log quiet;
  // The single failure left is the undefined unit EUR; the two missing parameters no longer count.
  EXPECT_EQ(load(model, report_log, &quiet), 1);
  EXPECT_EQ(messages_of(quiet).size(), 1u);
  model.get_context(0, &context);
  // The first load used c-0000 to c-0002, so the next id is c-0003. It stands at index 0, which
  // shows that the old contexts were replaced and not added to.
  EXPECT_STREQ(context.id, "c-0003");
  // Without a log every failure counts.
  EXPECT_EQ(load(model, report_log, nullptr), 3);
}

TEST_F(QjkLoad, HeaderAndCommandFaults) {
  // Messages and failures are separate. Faults in the headers and the invalid name on a context
  // member are logged while the result stays 0, whereas a command with a missing, oversized or
  // malformed parameter adds 1. The SetContext, SetLabel and SetPresentation row therefore gives 3
  // failures with 3 messages.
  const struct {
    std::string text;
    int failures;
    std::vector<std::string> messages;
  } cases[] = {
      {"# Namespace: abc\nSetElement: a:B\nSetFact: 1\n", 0, {}},
      {"SetElement: a:B\n", 0, {"Load Error (qjk): Missing Namespace Information"}},
      {"# Namespace: abc_host_2022\n", 0, {"Load Error (qjk): Syntax error in namespace date"}},
      {"# Namespace: abc\nSetLabel: \"\"\nSetContext:\nSetPresentation: \"\"\n", 3,
       {"Load Error (qjk): Missing parameter 1 for 'SetLabel', line 2 of q.log",
        "Load Error (qjk): Missing parameter for 'SetContext', line 3 of q.log",
        "Load Error (qjk): Missing parameter 1 for 'SetPresentation', line 4 of q.log"}},
      {"# Namespace: abc\nAddUnit: u " + std::string(40, 'x') + " m\n", 1,
       {"Load Error (qjk): Parameter too large 2 for 'AddUnit'"}},
      {"# Namespace: abc\nSetElement: NoPrefix\n", 1, {"Load Error (qjk): Syntax error in parameter 1 for 'SetElement'"}},
      {"# Namespace: abc\nSetContext: _x:Axis_x:M_y:Lone\nSetElement: a:B\nSetFact: 1\n", 0, {}},
      {"# Namespace: abc\nSetContext: Axis_M\nSetElement: a:B\nSetFact: 1\n", 0,
       {"QJK Load Error: Invalid QName on context member"}},
  };
  for (const auto& c : cases) {
    // Each row gets a new model, so that no contexts or counters carry over.
    xbrl_model model;
    class log messages;
    EXPECT_EQ(load(model, c.text, &messages), c.failures) << c.text;
    EXPECT_EQ(messages_of(messages), c.messages) << c.text;
  }
  // A lone dimension without member is not a pair; the typed member is kept.
  xbrl_model model;
  load(model, "# Namespace: abc\nSetContext: _x:Axis_x:M_y:Lone\nSetElement: a:B\nSetFact: 1\n", nullptr);
  xm_context_p_s context{};
  ASSERT_EQ(model.get_context_count(), 1);
  model.get_context(0, &context);
  EXPECT_STREQ(context.value[0], "x:M");
  // The leftover y:Lone has filled no second slot.
  EXPECT_STREQ(context.dimension[1], "");
  // In ReplaysAReport the entity came from the EntityCentralIndexKey fact. This log has none, and
  // the entity is then ten zeros.
  EXPECT_STREQ(context.entity, "0000000000");
  // The quotes keep the blank inside the parameter. The member is not a qualified name, so it is
  // stored as plain text with the flag 2.
  load(model, "# Namespace: abc\nSetContext: \"x:Axis_typed value\"\nSetElement: a:B\nSetFact: 1\n", nullptr);
  model.get_context(0, &context);
  EXPECT_STREQ(context.value[0], "typed value");
  EXPECT_EQ(context.member_flags[0], 2);
}

// These helpers are static and need neither a model nor files, so the test does without the
// fixture.
TEST(QjkDimensions, ListsAndMatches) {
  xm_qjk_d_list_s list;
  // A leading underscore is skipped, and the four names that follow make two pairs, each a
  // dimension and then its member.
  ASSERT_EQ(xbrl_model::load_qjk_crack_dim_list("_a:X_a:M_b:Y_b:N", &list), 0);
  ASSERT_EQ(list.count, 2);
  EXPECT_STREQ(list.dimension[1], "b:Y");
  EXPECT_STREQ(list.member[1], "b:N");
  std::string eleven;
  // Makes eleven pairs, d0_m0_ up to d10_m10_, more than the list takes, so the call answers with
  // ERROR_OVERFLOW.
  for (int i = 0; i < 11; ++i) eleven += "d" + std::to_string(i) + "_m" + std::to_string(i) + "_";
  EXPECT_EQ(xbrl_model::load_qjk_crack_dim_list(eleven.c_str(), &list), ERROR_OVERFLOW);
  // Two lists match when they hold the same pairs in any order. A list with an extra pair does not
  // match the shorter one, but a lone name at the end is ignored, so a_1_b equals a_1. Null stands
  // for no dimensions and matches another null.
  const struct {
    const char* a;
    const char* b;
    int match;
  } cases[] = {{nullptr, nullptr, 1},           {"a_1", nullptr, 0},       {"a_1_b_2", "b_2_a_1", 1},
               {"a_1_b_2", "a_1", 0},           {"a_1", "a_2", 0},         {"a_1_b", "a_1", 1}};
  for (const auto& c : cases) EXPECT_EQ(xbrl_model::load_qjk_dim_match(c.a, c.b), c.match);
  char a[32], b[32];
  xbrl_model::load_qjk_dates_to_iso("20220101_20221231", a, b);
  EXPECT_STREQ(a, "2022-01-01");
  EXPECT_STREQ(b, "2022-12-31");
  xbrl_model::load_qjk_dates_to_iso("20220101_x", a, b);
  // The buffer still held 2022-12-31 from the call before, so the empty string shows that a second
  // part that is no date clears it.
  EXPECT_STREQ(b, "");
  xbrl_model::load_qjk_dates_to_iso("2022", a, b);  // too short for a date
  EXPECT_STREQ(a, "");
  // The word at the end of the name makes a concept abstract, yet a name that also begins with it
  // is not taken as one.
  EXPECT_EQ(xbrl_model::load_qjk_is_abstract_concept("AssetsAbstract"), 1);
  EXPECT_EQ(xbrl_model::load_qjk_is_abstract_concept("AbstractAssetsAbstract"), 0);
}

// ---- Extension definitions ----

std::string base64(const std::string& bytes) {
  std::string out;
  // Encodes BASE64_LINE_BYTES bytes at a time and puts "# " before each line, since embedded data
  // sits in the log as comment lines. Only the last piece may be shorter.
  for (size_t at = 0; at < bytes.size(); at += encoding::BASE64_LINE_BYTES) {
    const size_t n = std::min<size_t>(encoding::BASE64_LINE_BYTES, bytes.size() - at);
    // Cleared for each piece, so that the text ends properly after a short last line.
    char line[128] = {};
    encoding::base64_encode_line(reinterpret_cast<const uint8_t*>(bytes.data() + at), line, static_cast<int>(n), 0);
    out += "# " + std::string(line) + "\n";
  }
  return out;
}

std::string deflated(const std::string& text) {
  // Compression can make a short text longer, so the buffer has room to spare beyond the size of
  // the input.
  std::vector<char> out(text.size() + 256);
  // Holds the buffer's capacity before the call and the compressed length after it.
  int size = static_cast<int>(out.size());
  EXPECT_GE(zlib::compress(out.data(), &size, text.data(), static_cast<int>(text.size()), 9), 0);
  // The length is passed along because compressed data may contain zero bytes, at which a plain C
  // string would end.
  return std::string(out.data(), static_cast<size_t>(size));
}

// Item types 4 (monetary) and 21 (string); the custom section's group bits
// stand four places lower.
const std::string definitions =
    "\"\",\"Penmarq extension definitions\"\n"
    "\"Custom Elements\"\n"
    "\"\",\"custom:WidgetRevenue\",\"02200104\",\"Widget revenue\",\"\"\n"
    "\"\",\"custom:WidgetAbstract\",\"00010115\",\"\",\"\"\n"
    "\"\",\"\",\"0\",\"\",\"\"\n"
    "\"\",\"custom:bad name\",\"0104\",\"\",\"\"\n";

TEST_F(QjkLoad, ExtensionsLinkedAndEmbedded) {
  // The report.htm named here is never written. Its folder is what counts, because the linked file
  // name is looked up beside the source.
  const std::string head = "# Source: " + (folder / "report.htm").string() + "\n# Namespace: abc_h_20221231\n";
  put("report.vtq", definitions);
  // A linked file that cannot be found is logged but leaves the result at 0, while a link without
  // a Source header ends in ERROR_PARAMETER. Embedded data is accepted plain or deflated. Without
  // its end line it fails with (1), and when it is neither definitions nor deflated data it fails
  // with (2). Definitions without a section give ERROR_RESOURCE, and the bare word Embedded is
  // passed over.
  const struct {
    std::string log;
    int result;
    // The definitions have four rows under their section but queue three concepts: the row without
    // a name is left out, while "custom:bad name" is queued and refused only later.
    size_t concepts;
    std::string message;
  } cases[] = {
      {head + "# Link VTQ: report.vtq\n", 0, 3, ""},
      {head + "# Link VTQ: missing.vtq\n", 0, 0, "Unable to load VTQ Extension '"},
      {"# Namespace: abc_h_20221231\n# Link VTQ: report.vtq\n", ERROR_PARAMETER, 0,
       "Log requires 'source' parameter to load VTQ extensions"},
      {head + "# Embedded Extensions: \n" + base64(definitions) + "# End Embedded\n", 0, 3, ""},
      {head + "# Embedded Extensions: \n" + base64(deflated(definitions)) + "# End Embedded\n", 0, 3, ""},
      {head + "# Embedded Extensions: \n" + base64(definitions), ERROR_PARAMETER, 0,
       "Error in embedded VTQ extension information (1)"},
      {head + "# Embedded Extensions: \n" + base64("not deflated at all") + "# End Embedded\n", ERROR_PARAMETER, 0,
       "Error in embedded VTQ extension information (2)"},
      {head + "# Embedded Extensions: \n" + base64("\"\",\"Penmarq\"\nno section\n") + "# End Embedded\n", ERROR_RESOURCE,
       0, ""},
      {head + "# Embedded\n", 0, 0, ""},
  };
  for (const auto& c : cases) {
    xbrl_model model;
    class log messages;
    EXPECT_EQ(load(model, c.log, &messages), c.result) << c.log;
    // The state exists even after a failed load. The check ends the test before the next line
    // would go through a null pointer.
    ASSERT_NE(model.qjk_state, nullptr);
    EXPECT_EQ(model.qjk_state->custom_concepts.size(), c.concepts) << c.log;
    const std::vector<std::string> lines = messages_of(messages);
    // An empty message means that the log is not compared, not that it has to be empty.
    if (!c.message.empty()) {
      ASSERT_FALSE(lines.empty()) << c.log;
      EXPECT_EQ(lines[0].rfind(c.message, 0), 0u) << lines[0];
    }
  }

  // The queue becomes concepts; a name the model refuses is logged.
  xbrl_model model;
  class log messages;
  ASSERT_EQ(load(model, head + "# Link VTQ: report.vtq\n", &messages), 0);
  // Refers to an element inside the queue, so it is read before the queue is processed further
  // down.
  const xm_qjk_concept_s& revenue = model.qjk_state->custom_concepts[0];
  EXPECT_EQ(revenue.data_type, "xbrli:monetaryItemType");
  EXPECT_EQ(revenue.substitution_group, XM_SUB_GROUP_ITEM);
  EXPECT_EQ(revenue.period_type, 2);
  EXPECT_EQ(revenue.balance_type, 1);
  EXPECT_EQ(revenue.text_a, "Widget revenue");
  EXPECT_EQ(model.qjk_state->custom_concepts[1].abstract, 1);
  class log refused;
  // Points the state at a fresh log, so that only messages from processing the queue are counted.
  model.qjk_state->messages = &refused;
  // The result is 0 although one concept is refused. Three are queued and two arrive in the model;
  // the third shows only in the log and in error_count.
  EXPECT_EQ(model.load_qjk_process_concept_queue(model.qjk_state), 0);
  EXPECT_EQ(model.get_concept_count(), 2);
  ASSERT_EQ(messages_of(refused).size(), 1u);
  // Only the beginning is compared, which leaves the reason after the colon open.
  EXPECT_EQ(messages_of(refused)[0].rfind("Error: could not add extension concept 'custom:bad name': ", 0), 0u) << messages_of(refused)[0];
  EXPECT_EQ(model.qjk_state->error_count, 1);
  xm_concept_p_s concept_record{};
  model.get_concept(0, &concept_record);
  // The id joins prefix and name with an underscore, after custom has been replaced by the entry
  // point prefix.
  EXPECT_STREQ(concept_record.id, "abc_WidgetRevenue");
  EXPECT_STREQ(concept_record.prefix, "abc");
}

TEST_F(QjkLoad, TheModelFreesItsStateOnce) {
  // Static, because only a lambda without captures converts to a plain function pointer, and such
  // a lambda can still reach static variables.
  static int frees = 0;
  // Set again because a static is initialized only once, while the test may run several times in
  // one process.
  frees = 0;
  {
    // The model lives in an inner block so that its destructor has run before the count is read.
    xbrl_model model;
    load(model, "# Namespace: abc_h_20221231\n", nullptr);
    load(model, "# Namespace: abc_h_20221231\n", nullptr);  // the state is kept
    ASSERT_NE(model.qjk_state, nullptr);
    ASSERT_NE(model.free_qjk_state, nullptr);
    // The model's own function is kept and called by the replacement, so that the state is still
    // released while the calls are counted.
    const auto real = model.free_qjk_state;
    static void (*forward)(xm_qjk_state_s*) = nullptr;
    forward = real;
    model.free_qjk_state = [](xm_qjk_state_s* state) {
      ++frees;
      forward(state);
    };
  }
  // Two loads and one destruction give a single call: the second load reused the state and did not
  // leave another to free.
  EXPECT_EQ(frees, 1);
}

}  // namespace
