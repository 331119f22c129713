// Post-processing over small reports written into a folder of their own:
// an instance, its schema and its linkbases are loaded as a user's would be,
// then post_process binds and checks them. Some cases add hand-made records
// to the loaded model where no document can make them.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "FrameWork/SGML/xbrl/xbrl_model.h"
#include "FrameWork/SGML/xbrl/xbrl_model_detail.h"
#include "FrameWork/SGML/xbrl/xbrl_post_process.h"
#include "FrameWork/SGML/xbrl/xbrl_qjk.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"

namespace fs = std::filesystem;

namespace xbrl_post_process_tests {

// Builds small XBRL reports as text, loads them into a model and checks what post_process logs,
// flags and counts. The string builders compose schemas, linkbases, contexts, units and instances,
// and the fixture writes them to a temporary folder and keeps one log for loading and another for
// post-processing. Tests write their files, load, run, then look up messages by text and records
// by name. Many expected messages hold line numbers, so the line breaks that the builders put out
// are part of what is tested.
const char* const NS =
    "xmlns:xbrli=\"http://www.xbrl.org/2003/instance\" xmlns:link=\"http://www.xbrl.org/2003/linkbase\" "
    "xmlns:xlink=\"http://www.w3.org/1999/xlink\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xmlns:iso4217=\"http://www.xbrl.org/2003/iso4217\" xmlns:r=\"http://r.example\"";

// The id is the name with "r_" in front: a locator reaches concept A as r.xsd#r_A, while a fact is
// written as r:A. Passing false for nillable gives the concepts on which a nil fact is an error.
std::string concept_of(const char* name, const char* type, bool nillable = true) {
  return std::string("<xs:element id=\"r_") + name + "\" name=\"" + name + "\" type=\"" + type +
         "\" substitutionGroup=\"xbrli:item\" xbrli:periodType=\"instant\" nillable=\"" +
         (nillable ? "true" : "false") + "\"/>\n";
}

// The role is the word in front of "LinkbaseRef", so "label" ends up as labelLinkbaseRef. The href
// is written as it stands and is relative to the schema that holds the reference.
std::string linkbase_ref(const std::string& href, const char* role) {
  return "<link:linkbaseRef xlink:type=\"simple\" xlink:href=\"" + href + "\" xlink:role=\"http://www.xbrl.org/2003/role/" +
         role + "LinkbaseRef\" xlink:arcrole=\"http://www.w3.org/1999/xlink/properties/linkbase\"/>\n";
}

// The linkbase references go into the annotation ahead of the elements. A to D, S and Q are
// nillable, N and M are not. A test that needs a concept of its own passes it as extra, which
// lands after these.
std::string schema_text(const std::string& refs, const std::string& extra = "") {
  return std::string("<?xml version=\"1.0\"?>\n<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" ") + NS +
         " targetNamespace=\"http://r.example\">\n<xs:annotation><xs:appinfo>\n" + refs +
         "</xs:appinfo></xs:annotation>\n" + concept_of("A", "xbrli:monetaryItemType") +
         concept_of("B", "xbrli:monetaryItemType") + concept_of("C", "xbrli:monetaryItemType") +
         concept_of("D", "xbrli:monetaryItemType") + concept_of("N", "xbrli:monetaryItemType", false) +
         concept_of("S", "xbrli:stringItemType") +
         concept_of("Q", "xbrli:decimalItemType") + concept_of("M", "xbrli:decimalItemType", false) + extra + "</xs:schema>\n";
}

std::string linkbase(const std::string& body) {
  return std::string("<?xml version=\"1.0\"?>\n<link:linkbase ") + NS + ">\n" + body + "</link:linkbase>\n";
}

// The href is relative to the linkbase that holds the locator, so the default file name expects
// the schema in the same folder.
std::string loc(const char* concept_id, const char* label, const char* file = "r.xsd") {
  return std::string("<link:loc xlink:type=\"locator\" xlink:href=\"") + file + "#" + concept_id +
         "\" xlink:label=\"" + label + "\"/>\n";
}

// Only the last part of the arcrole is passed. The extra text goes into the tag as ready-made
// attributes, such as order, weight or priority; without it the arc has none of them.
std::string arc(const char* kind, const char* arcrole, const char* from, const char* to, const std::string& extra = "") {
  return std::string("<link:") + kind + " xlink:type=\"arc\" xlink:arcrole=\"http://www.xbrl.org/2003/arcrole/" +
         arcrole + "\" xlink:from=\"" + from + "\" xlink:to=\"" + to + "\" " + extra + "/>\n";
}

// Several labels may share one xlink label, each with a role of its own, and a single arc then
// leads to all of them. The text is not escaped, so it has to be valid as XML content.
std::string label(const char* xlink_label, const char* role, const char* text) {
  return std::string("<link:label xlink:type=\"resource\" xlink:label=\"") + xlink_label +
         "\" xlink:role=\"http://www.xbrl.org/2003/role/" + role + "\" xml:lang=\"en\">" + text + "</link:label>\n";
}

// Ends with the one line break it writes, so each context takes exactly one line of the instance.
// Two calls with the same period and entity give contexts of equal content under different ids.
std::string context(const char* id, const std::string& period, const char* entity = "1") {
  return std::string("<xbrli:context id=\"") + id + "\"><xbrli:entity><xbrli:identifier scheme=\"http://s.example\">" +
         entity + "</xbrli:identifier></xbrli:entity><xbrli:period>" + period + "</xbrli:period></xbrli:context>\n";
}
std::string instant(const char* date) { return std::string("<xbrli:instant>") + date + "</xbrli:instant>"; }
// The dates are passed through unchecked, which lets tests write reversed, mixed or malformed
// periods.
std::string duration(const char* a, const char* b) {
  return std::string("<xbrli:startDate>") + a + "</xbrli:startDate><xbrli:endDate>" + b + "</xbrli:endDate>";
}
std::string unit(const char* id, const char* measure) {
  return std::string("<xbrli:unit id=\"") + id + "\"><xbrli:measure>" + measure + "</xbrli:measure></xbrli:unit>\n";
}

std::string instance(const std::string& body, const char* schema = "r.xsd") {
  return std::string("<?xml version=\"1.0\"?>\n<xbrli:xbrl ") + NS + ">\n<link:schemaRef xlink:type=\"simple\" xlink:href=\"" +
         schema + "\"/>\n" + body + "</xbrli:xbrl>\n";
}

// GoogleTest makes a new fixture object for each test, so the model and both logs start empty
// every time. What outlives a test is the folder on disk and the application's user path, and
// TearDown takes care of both.
class PostProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder is named after the running test, so tests of different names do not meet in one
    // folder.
    root = fs::temp_directory_path() /
           (std::string("cadrel_post_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that was cut short may have left its files behind; they must go, or a test could load
    // a schema it did not write.
    fs::remove_all(root);
    fs::create_directories(root / "user");
    // The path belongs to the whole application, not to this fixture. It is saved here and put
    // back in TearDown, since later tests in the same process would otherwise work with a folder
    // that has been removed.
    saved_user = support::app()->uad_path;
    std::snprintf(support::app()->uad_path, sizeof support::app()->uad_path, "%s/", (root / "user").c_str());
  }
  void TearDown() override {
    std::snprintf(support::app()->uad_path, sizeof support::app()->uad_path, "%s", saved_user.c_str());
    fs::remove_all(root);
  }
  // Missing parent folders are created, so names such as "sub/z.xsd" work. The stream is a
  // temporary that closes at the end of the statement, so the file is complete before anything
  // loads it. Binary mode keeps the line breaks as written.
  void write(const std::string& name, const std::string& text) {
    fs::create_directories((root / name).parent_path());
    std::ofstream(root / name, std::ios::binary) << text;
  }
  // Loads the instance and its taxonomy; the load's messages are dropped.
  void load(const std::string& name = "report.xml") {
    // The ASSERT macros can be used here because the function returns void; a helper that returns
    // a value could not hold them.
    ASSERT_GE(model.load_xbrl((root / name).c_str(), &load_log, nullptr, MD_MAP_READ_ONLY), 0);
    ASSERT_GE(model.load_taxonomy(nullptr, &load_log, nullptr, 0), 0);
  }
  // Findings go to their own log, apart from those of the load, so texts() and has() see nothing
  // but what post-processing said.
  int run() { return model.post_process(&messages, nullptr); }
  std::vector<std::string> texts() {
    std::vector<std::string> out;
    // A null pointer marks the end of the log, so the messages are walked without asking for their
    // count.
    for (int i = 0; messages.get_message_pointer(i); ++i) out.push_back(messages.get_message_pointer(i));
    return out;
  }
  // The type of the first entry holding the text, or -1.
  int type_of(const std::string& part) {
    log_entry_s entry{};
    for (int i = 0; messages.get_message_pointer(i); ++i)
      if (std::string(messages.get_message_pointer(i)).find(part) != std::string::npos) {
        messages.get_message_entry(i, &entry);
        // Only the low four bits of the entry's type are compared. The leading word of a text does
        // not settle the type: "Error: Both duration dates" is expected as 3, the same as
        // "Warning: Context".
        return static_cast<int>(entry.type & 0xF);
      }
    return -1;
  }
  bool has(const std::string& part) { return type_of(part) >= 0; }
  // Searches the records in order and returns a pointer into the model's own list, or null. Ids
  // are stored as references that model.text turns into strings. Several tests use the result
  // directly, so they must ask for an id that their instance defines.
  const xm_context_s* context_named(const char* id) {
    for (int i = 0; i < model.get_context_count(); ++i)
      if (std::strcmp(model.text(model.contexts.at(i)->id), id) == 0) return model.contexts.at(i);
    return nullptr;
  }
  const xm_unit_s* unit_named(const char* id) {
    for (int i = 0; i < model.get_unit_count(); ++i)
      if (std::strcmp(model.text(model.units.at(i)->id), id) == 0) return model.units.at(i);
    return nullptr;
  }
  // Takes the local name without its prefix, "A" rather than "r:A". A negative position from
  // find_concept becomes null.
  const xm_concept_s* concept_named(const char* name) {
    const int i = model.find_concept(name);
    return i >= 0 ? model.concepts.at(i) : nullptr;
  }

  fs::path root;
  std::string saved_user;
  xbrl_model model;
  class log load_log, messages;
};

TEST_F(PostProcess, InstanceFindingsFlagsAndCounters) {
  write("r.xsd", schema_text(""));
  write("report.xml",
        instance(context("c1", instant("2022-12-31")) + context("c2", instant("2022-12-31")) +
                 context("same_day", duration("2022-01-01", "2022-01-01")) +
                 context("same_time", duration("2022-01-01T10:00:00", "2022-01-01T10:00:00")) +
                 context("mixed", duration("2022-01-01", "2022-01-02T00:00:00")) +
                 context("ever", "<xbrli:forever/>") + context("bad", instant("2022-13-45")) +
                 context("lonely", instant("2021-12-31"), "2") + unit("u1", "iso4217:USD") +
                 unit("u2", "iso4217:USD") + unit("u3", "xbrli:shares") +
                 "<r:A id=\"f1\" contextRef=\"c1\" unitRef=\"u1\" decimals=\"0\">100</r:A>\n"
                 "<r:A contextRef=\"nope\" unitRef=\"u1\" decimals=\"0\">1</r:A>\n"
                 "<r:A contextRef=\"c1\" unitRef=\"zz\" decimals=\"0\">1</r:A>\n"
                 "<r:Missing contextRef=\"c1\">x</r:Missing>\n"
                 "<r:A contextRef=\"same_day\" unitRef=\"u1\" xsi:nil=\"true\">0</r:A>\n"
                 "<r:Q contextRef=\"c1\" unitRef=\"u1\" decimals=\"0\" precision=\"3\">5</r:Q>\n"
                 "<r:Q contextRef=\"c1\" unitRef=\"u1\">5</r:Q>\n"
                 "<r:Q contextRef=\"c1\" unitRef=\"u1\" decimals=\"0\"></r:Q>\n"
                 "<r:A contextRef=\"c1\" unitRef=\"u1\" decimals=\"0\">abc</r:A>\n"
                 "<r:S contextRef=\"same_time\">t</r:S><r:S contextRef=\"mixed\">t</r:S>"
                 "<r:S contextRef=\"ever\">t</r:S><r:S contextRef=\"bad\">t</r:S>\n"));
  load();
  // Kept to show that the run neither adds nor drops facts; the indexes used in the flag table
  // below depend on that.
  const int facts_before = model.get_fact_count();
  // Faults in the report do not make the run fail: the result is 0 and the findings are in the
  // log.
  ASSERT_EQ(run(), 0);
  EXPECT_TRUE(model.get_control_flags() & XM_CONTROL_POST_PROCESSED);

  // Each finding once, with the texts users see.
  const char* const expected[] = {
      "Error: Fact 2 context not found 'nope' at line 16",
      "Error: Fact 3 unit not found 'zz' at line 17",
      "Error: Fact 4 at line 18, concept 'r:Missing' not found",
      "Error: Fact has data and 'nil' flag on line 19 '0'",
      "Error: Both 'precision' and 'decimals' properties cannot be defined together for numeric fact at line 20",
      "Error: Property 'precision' or 'decimals' must be defined for numeric fact at line 21",
      "Error: Empty numeric fact is not marked 'nil' at line 22",
      "Error: Fact syntax at line 23 'abc' concept 'r:A' data type 'xbrli:monetaryItemType', ",
      "Error: Duplicate context content 'c1' defined on lines 4 and 5 of instance",
      "Error: Duration dates out of sequence on context 'same_time' at line 7",
      "Error: Both duration dates should have time or no time on context 'mixed' at line 8",
      "Error: Syntax error in date for context 'bad' at line 10: '2022-13-45'",
      "Warning: Context 'lonely' is not referenced, defined on line 11 of instance",
      "Error: Duplicate unit content 'u1' and 'u2' defined on lines 12 and 13 of instance",
      "Advisory: Unit 'u3' is not referenced, defined on line 14 of instance",
  };
  // Messages number facts from 1 while the model counts from 0, so "Fact 2" is the fact at index
  // 1. Each text is looked for as a part of a message, and on a miss the whole log is printed.
  for (const char* text : expected) EXPECT_TRUE(has(text)) << text << "\n" << ::testing::PrintToString(texts());
  // Equal start and end dates are in order when they have no time, because an end date stands for
  // the end of that day. With times the same two values are the same instant, which is why
  // 'same_time' is reported.
  EXPECT_FALSE(has("'same_day'"));
  EXPECT_FALSE(has("'ever'"));
  EXPECT_FALSE(has("Context 'c2' is not referenced"));  // its duplicate flag is its finding
  EXPECT_EQ(type_of("Both duration dates"), 3);
  EXPECT_EQ(type_of("Advisory: Unit"), 2);
  EXPECT_EQ(type_of("Warning: Context"), 3);
  EXPECT_EQ(type_of("Duplicate unit content"), 4);

  // The second of two equal contexts is the duplicate; the first keeps its flags.
  EXPECT_EQ(context_named("c1")->ct_flags, 0u);
  EXPECT_EQ(context_named("c2")->ct_flags, XM_CONTEXT_DUPLICATE_CONTENT);
  // Seven facts name c1: f1, the ones with the unknown unit and the unknown concept, the three Q
  // facts and "abc". A fact counts for its context even when its unit or concept is not found.
  EXPECT_EQ(context_named("c1")->ref_cnt, 7);
  EXPECT_EQ(context_named("mixed")->ct_flags, XM_CONTEXT_PROPERTY_ERROR);
  EXPECT_EQ(context_named("lonely")->ct_flags, XM_CONTEXT_NOT_REFERENCED);
  // No fact uses u2 either, yet it carries just the duplicate bit, as c2 does among the contexts.
  // The bit for an unreferenced unit goes to u3 alone.
  EXPECT_EQ(unit_named("u2")->un_flags, 0x02u);
  EXPECT_EQ(unit_named("u3")->un_flags, 0x08u);
  // The facts with the unknown context and the unknown unit count here too: f1, "nope", "zz", the
  // nil fact and "abc" make five.
  EXPECT_EQ(concept_named("A")->fact_references, 5);
  EXPECT_EQ(concept_named("Q")->fact_references, 3);

  // Fact flags: the bindings and the error bits, the precision finding uncounted.
  ASSERT_EQ(model.get_fact_count(), facts_before);
  struct fact_bits {
    int index;
    uint32_t bits;
  };
  const fact_bits bits[] = {
      {0, 0},
      {1, XM_FACT_ERROR | XM_FACT_CONTEXT_ERROR},
      {2, XM_FACT_ERROR | XM_FACT_UNIT_ERROR},
      {3, XM_FACT_ERROR | XM_FACT_CONCEPT_ERROR},
      {4, 0},
      {5, XM_FACT_ERROR},
      {6, XM_FACT_ERROR},
      {7, XM_FACT_ERROR | XM_FACT_NIL_ERROR},
      {8, XM_FACT_ERROR | XM_FACT_DATA_TYPE_ERROR},
  };
  // The mask drops the low sixteen bits, and what remains must match exactly. Indexes 5 and 6, the
  // two precision findings, have the general error bit without a more specific one.
  for (const fact_bits& b : bits) EXPECT_EQ(model.facts.at(b.index)->attributes & 0xFFFF0000u, b.bits) << b.index;
  xm_fact_p_s first{};
  ASSERT_EQ(model.get_fact(0, &first), 0);
  // The fact read back carries what its references lead to: the type declared for concept A, the
  // instant of context c1 and the position of A in the concept list.
  EXPECT_STREQ(first.data_type, "xbrli:monetaryItemType");
  EXPECT_STREQ(first.date_a, "2022-12-31");
  EXPECT_EQ(first.concept_x, model.find_concept("A"));
}

// Every type whose values are numbers gets the nil and precision checks:
// money and shares as much as plain decimals; a string does not.
TEST_F(PostProcess, NumberTypesGetTheNilAndPrecisionChecks) {
  struct number_case {
    const char* type;
    bool checked;
  };
  const number_case cases[] = {
      {"xbrli:monetaryItemType", true}, {"xbrli:sharesItemType", true}, {"xbrli:decimalItemType", true},
      {"xbrli:pureItemType", true},     {"xbrli:integerItemType", true}, {"xbrli:stringItemType", false},
  };
  // Each type gets its own model and logs while the two files are overwritten, so no fact or
  // message of one type is seen by the next.
  for (const number_case& c : cases) {
    xbrl_model fresh;
    class log findings, ignored;
    // T is declared with the type under test and as not nillable, next to the concepts that every
    // schema here has.
    write("r.xsd", schema_text("", concept_of("T", c.type, false)));
    write("report.xml",
          instance(context("c1", instant("2022-12-31")) + unit("u1", "iso4217:USD") +
                   "<r:T contextRef=\"c1\" unitRef=\"u1\" decimals=\"0\"></r:T>\n"
                   "<r:T contextRef=\"c1\" unitRef=\"u1\">5</r:T>\n"
                   "<r:T contextRef=\"c1\" unitRef=\"u1\" decimals=\"0\" precision=\"3\">5</r:T>\n"
                   "<r:T contextRef=\"c1\" unitRef=\"u1\" decimals=\"0\">5</r:T>\n"));
    ASSERT_GE(fresh.load_xbrl((root / "report.xml").c_str(), &ignored, nullptr, MD_MAP_READ_ONLY), 0);
    ASSERT_GE(fresh.load_taxonomy(nullptr, &ignored, nullptr, 0), 0);
    ASSERT_EQ(fresh.post_process(&findings, nullptr), 0);
    std::vector<std::string> seen;
    for (int i = 0; findings.get_message_pointer(i); ++i) seen.push_back(findings.get_message_pointer(i));
    // rfind with position 0 can match only at the start of the message, so this is a test of the
    // prefix and whatever follows the line number is ignored.
    auto said = [&](const std::string& text) {
      for (const std::string& t : seen)
        if (t.rfind(text, 0) == 0) return true;
      return false;
    };
    // Compared with the flag rather than just expected, so the string type fails the test if any
    // of the three messages appears for it.
    EXPECT_EQ(said("Error: Empty numeric fact is not marked 'nil' at line 6"), c.checked) << c.type;
    EXPECT_EQ(said("Error: Property 'precision' or 'decimals' must be defined for numeric fact at line 7"), c.checked)
        << c.type;
    EXPECT_EQ(said("Error: Both 'precision' and 'decimals' properties cannot be defined together for numeric fact at "
                   "line 8"),
              c.checked)
        << c.type;
    // The empty number alone has the nil bit as well as the general one. The last fact is correct
    // for every type and must stay at 0.
    const uint32_t expected_bits[] = {c.checked ? XM_FACT_ERROR | XM_FACT_NIL_ERROR : 0u,
                                      c.checked ? XM_FACT_ERROR : 0u, c.checked ? XM_FACT_ERROR : 0u, 0u};
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(fresh.facts.at(i)->attributes & 0xFFFF0000u, expected_bits[i]) << c.type << " fact " << i;
  }
}

// XML Schema 1.0 lets a time of day be 24:00:00, the end of the day: the
// same instant as the next day's start.
TEST_F(PostProcess, EndOfDayTimesAreDates) {
  write("r.xsd", schema_text(""));
  // The end of 'backwards' is the instant 2023-01-01T00:00:00, one second before its start, so it
  // is out of sequence. 'whole_day' runs forward although both of its values name the same date.
  // 'past_end' is no valid time, since 24 is allowed only with zero minutes and seconds.
  write("report.xml",
        instance(context("whole_day", duration("2022-12-31T00:00:00", "2022-12-31T24:00:00")) +
                 context("zoned", duration("2020-02-28T12:00:00Z", "2020-02-28T24:00:00.000Z")) +
                 context("backwards", duration("2023-01-01T00:00:01", "2022-12-31T24:00:00")) +
                 context("past_end", instant("2022-12-31T24:00:01")) +
                 "<r:S contextRef=\"whole_day\">t</r:S><r:S contextRef=\"zoned\">t</r:S>"
                 "<r:S contextRef=\"backwards\">t</r:S><r:S contextRef=\"past_end\">t</r:S>\n"));
  load();
  ASSERT_EQ(run(), 0);
  // Every context here is used by a fact, so a flag for a missing reference cannot hide in the
  // result: 0 means that the dates were accepted and in order.
  EXPECT_EQ(context_named("whole_day")->ct_flags, 0u) << ::testing::PrintToString(texts());
  EXPECT_EQ(context_named("zoned")->ct_flags, 0u) << ::testing::PrintToString(texts());
  EXPECT_TRUE(has("Error: Duration dates out of sequence on context 'backwards'"));
  EXPECT_TRUE(has("Error: Syntax error in date for context 'past_end' at line 7: '2022-12-31T24:00:01'"));
  EXPECT_FALSE(has("Syntax error in date for context 'whole_day'"));
}

// An instance that names two schemas and a linkbase of its own: the
// taxonomy is the union, and the facts of either schema bind.
TEST_F(PostProcess, EveryReferenceOfTheInstanceJoinsTheTaxonomy) {
  write("r.xsd", schema_text(""));
  // The second schema has a target namespace of its own and lies in a subfolder, so its reference
  // must be resolved from the instance's folder.
  write("sub/z.xsd", std::string("<?xml version=\"1.0\"?>\n<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" ") +
                         NS + " xmlns:z=\"http://z.example\" targetNamespace=\"http://z.example\">\n" +
                         concept_of("Z", "xbrli:stringItemType") + "</xs:schema>\n");
  // This linkbase is named by the instance itself and not by a schema. Its locator points at r_S
  // in r.xsd, so it depends on the first schema being loaded too.
  write("extra_lab.xml", linkbase("<link:labelLink xlink:type=\"extended\" xlink:role=\"http://www.xbrl.org/2003/role/link\">\n" +
                                  loc("r_S", "s") + label("lab_s", "label", "Extra label") +
                                  arc("labelArc", "concept-label", "s", "lab_s") + "</link:labelLink>\n"));
  // instance() has already written the reference to r.xsd, which makes z.xsd the second schema.
  // The roleRef points at an id that r.xsd does not declare, and no message is expected for it.
  write("report.xml",
        instance("<link:schemaRef xlink:type=\"simple\" xlink:href=\"sub/z.xsd\"/>\n"
                 "<link:linkbaseRef xlink:type=\"simple\" xlink:href=\"extra_lab.xml\" "
                 "xlink:arcrole=\"http://www.w3.org/1999/xlink/properties/linkbase\"/>\n"
                 "<link:roleRef roleURI=\"http://r.example/role\" xlink:type=\"simple\" xlink:href=\"r.xsd#role\"/>\n" +
                 context("c1", instant("2022-12-31")) +
                 "<z:Z xmlns:z=\"http://z.example\" contextRef=\"c1\">z</z:Z><r:S contextRef=\"c1\">s</r:S>\n"));
  load();
  EXPECT_EQ(load_log.get_message_count(-1), 0) << load_log.get_message_pointer(0);
  ASSERT_EQ(run(), 0);
  // The whole log is compared with an empty list, so a single unbound fact, label or locator would
  // fail the test.
  EXPECT_EQ(texts(), std::vector<std::string>{});
  ASSERT_NE(concept_named("Z"), nullptr);
  EXPECT_EQ(concept_named("Z")->fact_references, 1);
  EXPECT_EQ(concept_named("S")->fact_references, 1);
  EXPECT_GE(model.get_label_count(), 1);
}

TEST(EndOfDay, ReadAsTheNextDaysStart) {
  // Only 24:00:00, with or without a fraction of zeros, is rewritten. The date moves on by one day
  // through month ends, leap days and year ends, the zone is kept and the fraction is dropped.
  // Everything else comes back as written: later times, a fraction of .5, a dot without digits, a
  // day such as February 30, and plain dates.
  const std::pair<const char*, const char*> cases[] = {
      {"2022-12-31T24:00:00", "2023-01-01T00:00:00"},       {"2020-02-28T24:00:00Z", "2020-02-29T00:00:00Z"},
      {"2021-02-28T24:00:00+05:00", "2021-03-01T00:00:00+05:00"}, {"2022-04-30T24:00:00.00", "2022-05-01T00:00:00"},
      {"12022-06-15T24:00:00", "12022-06-16T00:00:00"},     {"2022-12-31T24:00:01", "2022-12-31T24:00:01"},
      {"2022-12-31T24:00:00.5", "2022-12-31T24:00:00.5"},   {"2022-12-31T24:00:00.", "2022-12-31T24:00:00."},
      {"2022-02-30T24:00:00", "2022-02-30T24:00:00"},       {"2022-12-31T23:59:59", "2022-12-31T23:59:59"},
      {"2022-12-31", "2022-12-31"},
  };
  for (const auto& [written, read] : cases) EXPECT_EQ(xm_model::end_of_day_as_next_day(written), read) << written;
}

TEST_F(PostProcess, WithoutConceptsOnlyContextsAndUnitsBind) {
  // No taxonomy: facts are bound to contexts and units, but fact ids are not
  // entered, so a footnote locator naming a fact does not resolve.
  write("report.xml",
        instance(context("c1", instant("2022-12-31")) +
                     "<r:A id=\"f1\" contextRef=\"c1\">1</r:A>\n"
                     "<link:footnoteLink xlink:type=\"extended\" xlink:role=\"http://www.xbrl.org/2003/role/link\">"
                     "<link:loc xlink:type=\"locator\" xlink:href=\"#f1\" xlink:label=\"l\"/>"
                     "<link:footnoteArc xlink:type=\"arc\" xlink:arcrole=\"http://www.xbrl.org/2003/arcrole/fact-footnote\" "
                     "xlink:from=\"l\" xlink:to=\"n\"/>"
                     "<link:footnote xlink:type=\"resource\" xlink:label=\"n\" xml:lang=\"en\">Note</link:footnote>"
                     "</link:footnoteLink>\n",
                 "none.xsd"));
  // The fixture's load() is not used because it would load the taxonomy as well. Leaving out
  // load_taxonomy is what keeps the model without concepts; the schema "none.xsd" is never
  // written.
  ASSERT_GE(model.load_xbrl((root / "report.xml").c_str(), &load_log, nullptr, MD_MAP_READ_ONLY), 0);
  ASSERT_EQ(run(), 0);
  EXPECT_TRUE(has("Error: Locator href '#f1' not found on line 6 of instance"));
  // The arc is reported as well, although the link holds both a locator 'l' and a footnote 'n'.
  EXPECT_TRUE(has("Warning: Unreferenced footnote arc 'l' - 'n'"));
  // The fact was counted for its context even though it has no concept to bind to.
  EXPECT_EQ(context_named("c1")->ref_cnt, 1);
  EXPECT_EQ(model.footnote_locators.at(0)->loc_flags, 0x08u);
}

TEST_F(PostProcess, ErrorLevelsChangeTypesAndUnitChecks) {
  write("r.xsd", schema_text(""));
  // Neither the context nor the unit is used by a fact, so both checks for missing references have
  // something to find.
  write("report.xml", instance(context("lonely", instant("2021-12-31")) + unit("u9", "xbrli:shares")));
  // All three levels read the same files, with a new model each, so that only the level differs
  // between the rounds.
  for (const int level : {0, 1, 2}) {
    xbrl_model fresh;
    class log findings;
    fresh.set_error_level(level);
    ASSERT_GE(fresh.load_xbrl((root / "report.xml").c_str(), &load_log, nullptr, MD_MAP_READ_ONLY), 0);
    ASSERT_GE(fresh.load_taxonomy(nullptr, &load_log, nullptr, 0), 0);
    ASSERT_EQ(fresh.post_process(&findings, nullptr), 0);
    std::map<std::string, int> types;
    log_entry_s entry{};
    for (int i = 0; findings.get_message_pointer(i); ++i) {
      findings.get_message_entry(i, &entry);
      // The key is the first twenty characters of the message. The texts looked up below are
      // exactly that long; a key of any other length would not be found.
      types[std::string(findings.get_message_pointer(i)).substr(0, 20)] = static_cast<int>(entry.type & 0xF);
    }
    // The warning type is 3, 4 and 5; at 3 the context finding reads as a warning.
    const char* const context_text = level == 0 ? "Warning: Context 'lo" : "Error: Context 'lone";
    // Looking up a missing key yields 0, so this fails both when the message is absent and when
    // its type is wrong. The expected types are 3, 4 and 5 for levels 0, 1 and 2.
    EXPECT_EQ(types[context_text], 3 + level) << level;
    EXPECT_EQ(types.count("Advisory: Unit 'u9' "), level == 2 ? 0u : 1u) << level;
    // At level 2 the unit goes without its flag as well as without its message, so the check
    // itself is left out, not just its report.
    EXPECT_EQ(fresh.units.at(0)->un_flags, level == 2 ? 0u : 0x08u) << level;
  }
}

TEST_F(PostProcess, DataTypesReportedInPairs) {
  write("r.xsd", schema_text(""));
  write("report.xml", instance(""));
  load();
  // Three records of one name and namespace: only the first pair is
  // reported and the first record flagged, the third is compared with its
  // successor. Equal names of other namespaces: an advisory when the
  // prefixes agree, nothing when they differ too.
  auto add = [&](const char* name, const char* name_space, const char* prefix) {
    // A built-in type serves as the pattern: the record is copied, then its name, namespace and
    // prefix are replaced, so the remaining fields hold sensible values.
    xm_data_type_s record = *model.data_types.at(model.data_type_find("stringItemType", 0));
    // put_string stores the text in the model's pool and writes its place into the field, which is
    // why the field's address is passed.
    model.pool.put_string(name, -1, reinterpret_cast<int*>(&record.name));
    model.pool.put_string(name_space, -1, reinterpret_cast<int*>(&record.namespace_));
    model.pool.put_string(prefix, -1, reinterpret_cast<int*>(&record.prefix));
    // Flags copied from the pattern would otherwise be counted at the end of the test.
    record.dt_flags = 0;
    model.data_types.append(record, "dtam");
  };
  for (int i = 0; i < 3; ++i) add("aaType", "http://a.example", "a");
  add("abType", "http://a.example", "a");
  add("zzType", "http://one.example", "z");
  add("zzType", "http://two.example", "z");
  add("zyType", "http://one.example", "y");
  add("zyType", "http://two.example", "x");
  // Duplicates are looked for between neighbouring records, and append puts new ones at the end,
  // so the list has to be in order before the run.
  model.data_type_sort();
  ASSERT_EQ(run(), 0);
  // Counts the messages that begin with the given text; each comparison adds 0 or 1.
  auto count = [&](const std::string& start) {
    int n = 0;
    for (const std::string& t : texts()) n += t.rfind(start, 0) == 0;
    return n;
  };
  EXPECT_EQ(count("Error: Duplicate Data Type 'aaType' at line "), 1);
  EXPECT_EQ(count("Error: Duplicate Data Type 'abType'"), 0);
  EXPECT_EQ(count("Advisory: Duplicate Data Type name & prefix 'zzType' at line "), 1);
  EXPECT_EQ(count("Advisory: Duplicate Data Type name & prefix 'zyType'"), 0);
  EXPECT_EQ(type_of("Advisory: Duplicate Data Type"), 2);
  int flagged = 0;
  // Counts a record with either of the two bits set. The one expected is the first 'aaType'; the
  // 'zzType' pair gets its advisory without a flag.
  for (int i = 0; i < model.data_types.count(); ++i) flagged += (model.data_types.at(i)->dt_flags & 0x30000000u) != 0;
  EXPECT_EQ(flagged, 1);
}

TEST_F(PostProcess, MarkupInValuesBecomesText) {
  write("r.xsd", schema_text(""));
  // The single fact is the pattern for the records added below, which take over its valid context.
  write("report.xml", instance(context("c1", instant("2022-12-31")) + "<r:S contextRef=\"c1\">x</r:S>\n"));
  load();
  struct markup_case {
    const char* data_type;
    const char* raw;
    const char* data;  // after the step; null: unchanged
    bool bad_entity;
  };
  // Tags are removed without leaving a blank, and entities become UTF-8 characters. "&lt;3&gt;"
  // ends up as "<3>" because it was text and not a tag. An unknown entity leaves the value as
  // written, and a text block keeps its markup.
  const markup_case cases[] = {
      {"xbrli:stringItemType", "Text <b>bold</b>&amp;more", "Text bold&more", false},
      {"xbrli:stringItemType", "<p>One</p> <p>Two &lt;3&gt;</p>", "One Two <3>", false},
      {"xbrli:stringItemType", "<p>One</p><p>Two</p>", "OneTwo", false},  // no white space, no blank
      {"xbrli:stringItemType", "caf&eacute; &#x263A;", "caf\xC3\xA9 \xE2\x98\xBA", false},
      {"xbrli:stringItemType", "bad &bogus; entity", "bad &bogus; entity", true},
      {"nonnum:textBlockItemType", "<p>kept</p>", nullptr, false},
      {"xbrli:stringItemType", "plain text", nullptr, false},
  };
  // Records as the Inline XBRL loader leaves them: no transformation, the
  // raw text kept; each names no concept so that its own type stays.
  const int first = model.get_fact_count();
  for (const markup_case& c : cases) {
    // Copied by value, so the changes below do not touch the loaded fact and the copy stays valid
    // while the list grows.
    xm_fact_s f = *model.facts.at(0);
    f.transform = -1;
    f.data = 0;
    f.concept_ = 0;
    model.pool.put_string(c.raw, -1, reinterpret_cast<int*>(&f.raw_data));
    std::snprintf(f.data_type, XM_DATA_TYPE_SIZE, "%s", c.data_type);
    ASSERT_GE(model.add_fact(&f), 0);
  }
  ASSERT_EQ(run(), 0);
  int bad = 0;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const markup_case& c = cases[i];
    xm_fact_p_s back{};
    ASSERT_EQ(model.get_fact(first + static_cast<int>(i), &back), 0);
    // The data was set to 0 before the run, so an untouched row reads back as an empty string and
    // not as its raw text.
    EXPECT_STREQ(back.data, c.data ? c.data : "") << c.raw;
    EXPECT_EQ((back.attributes & XM_FACT_ERROR) != 0, true) << c.raw;  // no concept name
    bad += c.bad_entity;
  }
  // One message is expected for each row with a bad entity, and none for the good ones.
  int logged = 0;
  for (const std::string& t : texts()) logged += t.find("contains an invalid character entity '&bogus;'") != std::string::npos;
  EXPECT_EQ(logged, bad);
}

TEST_F(PostProcess, IdIndexBelongsToOneModelAndGrows) {
  ASSERT_EQ(model.initialize_instance_data(), 0);
  xm_id_index_s ids;
  uint32_t offset = 0;
  // Stored once and used by all the entries, so the index will hold 5000 entries under the one id
  // "x".
  model.pool.put_string("x", -1, reinterpret_cast<int*>(&offset));
  // Growing past the first capacity, with the pool growing between calls.
  for (int i = 0; i < 5000; ++i) {
    // Repeated ids are accepted when they are added. The id is passed as an offset into the pool,
    // which stays valid if the pool has to move while it grows.
    ASSERT_EQ(model.post_process_add_id(&ids, offset, XM_ID_FACT, i, 0, -1, 0, i), 0) << i;
    int ignored = 0;
    model.pool.put_string(std::string(64, 'p').c_str(), -1, &ignored);
  }
  EXPECT_EQ(ids.entries.count(), 5000);
  xbrl_model other;
  // The index was first used by the other model, whose pool its offsets refer to. A second model
  // is refused with an error, and the count below shows that nothing was added.
  EXPECT_EQ(other.post_process_add_id(&ids, 0, XM_ID_FACT, 0, 0, -1, 0, 0), ERROR_CONDITION);
  EXPECT_EQ(ids.entries.count(), 5000);
  // The lookups follow the sort. All entries have the id "x", so any position is a correct answer,
  // while an id that is not there gives ERROR_EOD.
  model.post_process_sort_ids(&ids);
  EXPECT_GE(model.post_process_find_id(&ids, "x"), 0);
  EXPECT_EQ(model.post_process_find_id(&ids, "y"), ERROR_EOD);
  char kind[16];
  const std::pair<int, const char*> kinds[] = {{1, "context"}, {2, "fact"}, {3, "unit"}, {4, "concept"}, {5, "label"}, {9, ""}};
  // A kind that is not known, such as 9, gives an empty string.
  for (const auto& [k, name] : kinds) {
    xbrl_model::post_process_get_id_type(k, kind);
    EXPECT_STREQ(kind, name);
  }
}

TEST_F(PostProcess, DuplicateIdsAcrossKinds) {
  write("r.xsd", schema_text(""));
  // The schema already gives concept A the id "r_A", so using it for the context and the fact
  // makes three holders of three different kinds.
  write("report.xml", instance(context("r_A", instant("2022-12-31")) +
                               "<r:A id=\"r_A\" contextRef=\"r_A\" decimals=\"0\">1</r:A>\n"));
  load();
  ASSERT_EQ(run(), 0);
  int found = 0;
  // Three holders give two messages, not three: one is taken as the first and the others repeat
  // it. The kinds that follow in the text are left out of the comparison.
  for (const std::string& t : texts())
    found += t.rfind("Error: Duplicate ID 'r_A' defined on for '", 0) == 0;
  EXPECT_EQ(found, 2);  // context, fact and concept share the id
}

TEST_F(PostProcess, EmptyNumbersOfTransactionLogsBecomeNil) {
  write("r.xsd", schema_text(""));
  // Both facts are empty numbers. Q may be nil and M may not, which separates turning the value
  // into nil from checking whether nil is allowed.
  write("report.xml", instance(context("c1", instant("2022-12-31")) + context("spare", instant("2020-12-31")) +
                               unit("u1", "iso4217:USD") +
                               "<r:Q contextRef=\"c1\" unitRef=\"u1\" decimals=\"0\"></r:Q>\n"
                               "<r:M contextRef=\"c1\" unitRef=\"u1\" decimals=\"0\"></r:M>\n"));
  load();
  // As the transaction-log loader leaves a report: its source and its state.
  model.control = (model.control & ~XM_SOURCE_MASK) | XM_SOURCE_QJK;
  // The model receives the state together with the function that deletes it, so the test must not
  // delete it itself.
  ASSERT_EQ(model.set_qjk_state(new xm_qjk_state_s, [](xm_qjk_state_s* state) { delete state; }), 0);
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(model.facts.at(0)->nil, 1);
  EXPECT_EQ(model.facts.at(0)->attributes & XM_FACT_ERROR, 0u);
  EXPECT_EQ(model.facts.at(1)->nil, 1);
  // The value is made nil first and then checked against the concept, so M ends with nil set and
  // with both error bits.
  EXPECT_EQ(model.facts.at(1)->attributes & (XM_FACT_ERROR | XM_FACT_NIL_ERROR), XM_FACT_ERROR | XM_FACT_NIL_ERROR);
  EXPECT_TRUE(has("Error: Fact is marked as 'nil' but the concept is not 'nillable' at line ")) << ::testing::PrintToString(texts());
  EXPECT_FALSE(has("Empty numeric fact"));
  EXPECT_FALSE(has("Context 'spare' is not referenced"));  // logs make contexts as they go
}

TEST_F(PostProcess, AutomaticMembersOfTransactionLogContexts) {
  write("r.xsd", schema_text(""));
  write("report.xml", instance(""));
  load();
  struct member_case {
    const char* qname;
    const char* data_type;  // null: not added
  };
  // The first name is stored as a domain, the next three as an axis and two members.
  // "r:SegmentDomain" and "r:Domain" end alike but get different types, so the ending alone does
  // not decide.
  const member_case cases[] = {
      {"r:SegmentDomain", "xbrli:stringItemType"},
      {"r:SegmentAxis", "dtr-types:domainItemType"},
      {"r:EastMember", "dtr-types:domainItemType"},
      {"r:Domain", "dtr-types:domainItemType"},
      {"r:A", nullptr},  // declared already
  };
  xm_context_p_s c{};
  c.id = "q1";
  c.entity = "1";
  c.scheme = "http://s.example";
  c.date_a = "2022-12-31";
  const char* dims[] = {"r:SegmentAxis", "r:SegmentAxis"};
  const char* values[] = {"r:EastMember", "r:Domain"};
  // Both slots use the same axis with different members, which is how one name comes up twice in a
  // single context.
  for (int i = 0; i < 2; ++i) {
    c.dimension[i] = dims[i];
    c.value[i] = values[i];
  }
  c.domain[0] = nullptr;
  char msg[1024];
  ASSERT_GE(model.add_context(&c, msg, 1), 0) << msg;
  xm_context_s* stored = model.contexts.at(model.get_context_count() - 1);
  // These two names are written straight into the stored record, in the first slot after the two
  // that are filled. That slot has a domain and an axis but no value.
  model.pool.put_string("r:SegmentDomain", -1, reinterpret_cast<int*>(&stored->domain[2]));
  model.pool.put_string("r:A", -1, reinterpret_cast<int*>(&stored->dimension[2]));
  // The domain type comes with the taxonomy's type schemas.
  xm_data_type_s domain_type = *model.data_types.at(model.data_type_find("stringItemType", 0));
  model.pool.put_string("domainItemType", -1, reinterpret_cast<int*>(&domain_type.name));
  model.data_types.append(domain_type, "dtam");
  model.data_type_sort();
  const int before = model.get_concept_count();
  // The step is called by itself and not through post_process, so the count of concepts shows its
  // work alone.
  ASSERT_EQ(model.post_process_context_auto_members(nullptr), 0);
  // Five different names occur in the context and r:A is a concept already, which leaves four.
  EXPECT_EQ(model.get_concept_count(), before + 4);  // the axis named twice is added once
  for (const member_case& m : cases) {
    // find_concept takes local names, so the prefix is cut off; every name in the table must
    // contain a colon.
    const char* local = std::strchr(m.qname, ':') + 1;
    const int i = model.find_concept(local);
    ASSERT_GE(i, 0) << m.qname;
    if (m.data_type == nullptr) continue;
    xm_concept_p_s back{};
    model.get_concept(i, &back);
    EXPECT_STREQ(back.data_type, m.data_type) << m.qname;
    EXPECT_EQ(back.nillable, 1);
    EXPECT_EQ(back.period_type, 2);
    EXPECT_EQ(back.substitution_group, XM_SUB_GROUP_DIMENSION_ITEM);
  }
}

// ---- Linkbases ----

std::string label_linkbase_text() {
  // Three labels share 'labA', so one arc reaches them all, and a second arc leads from A to
  // 'labA2'. The arc from 'lB' is written twice, the second time with priority 0, which is the
  // default and therefore no difference. The locator to r_gone and the arc to 'nowhere' have no
  // target.
  return linkbase(
      "<link:labelLink xlink:type=\"extended\" xlink:role=\"http://www.xbrl.org/2003/role/link\">\n" + loc("r_A", "lA") +
      label("labA", "label", "A standard") + label("labA", "terseLabel", "A terse") +
      label("labA", "documentation", "A doc") + label("labA2", "label", "A other") +
      arc("labelArc", "concept-label", "lA", "labA") + arc("labelArc", "concept-label", "lA", "labA2") +
      loc("r_B", "lB") + label("labB", "label", "B") + arc("labelArc", "concept-label", "lB", "labB") +
      arc("labelArc", "concept-label", "lB", "labB", "priority=\"0\"") + loc("r_gone", "lG") +
      arc("labelArc", "concept-label", "lA", "nowhere") + "</link:labelLink>\n");
}

std::string reference_linkbase_text() {
  // The locator is good and the link holds no reference resource, so the arc's 'missing' end is
  // its one fault.
  return linkbase("<link:referenceLink xlink:type=\"extended\" xlink:role=\"http://www.xbrl.org/2003/role/link\">\n" +
                  loc("r_A", "rA") + arc("referenceArc", "concept-reference", "rA", "missing") +
                  "</link:referenceLink>\n");
}

std::string calculation_linkbase_text() {
  // The first arc starts at a concept that the schema lacks, the second sums A into B with weight
  // -1. The second link has a locator and no arc, which is the case of a link that sums nothing.
  return linkbase(
      "<link:calculationLink xlink:type=\"extended\" xlink:role=\"http://r.example/role/one\" xlink:title=\"One\">\n" +
      loc("r_A", "cA") + loc("r_missing", "cX") + loc("r_B", "cB") +
      arc("calculationArc", "summation-item", "cX", "cA", "weight=\"1\" order=\"1\"") +
      arc("calculationArc", "summation-item", "cB", "cA", "weight=\"-1.0\" order=\"2\"") +
      "</link:calculationLink>\n"
      "<link:calculationLink xlink:type=\"extended\" xlink:role=\"http://r.example/role/empty\" xlink:title=\"Empty\">\n" +
      loc("r_C", "cC") + "</link:calculationLink>\n");
}

std::string presentation_linkbase_text() {
  // The first link is a chain from A through B and C to D, but the arc from C to D is written
  // before the one that places C. The root of the second link names no concept. The third is a
  // plain tree that shows how trees are numbered after a link was left out.
  return linkbase(
      "<link:presentationLink xlink:type=\"extended\" xlink:role=\"http://r.example/role/one\">\n" + loc("r_A", "pA") +
      loc("r_B", "pB") + loc("r_C", "pC") + loc("r_D", "pD") +
      arc("presentationArc", "parent-child", "pA", "pB", "order=\"1\"") +
      arc("presentationArc", "parent-child", "pC", "pD", "order=\"2\"") +
      arc("presentationArc", "parent-child", "pB", "pC", "order=\"3\" preferredLabel=\"http://www.xbrl.org/2003/role/terseLabel\"") +
      "</link:presentationLink>\n"
      "<link:presentationLink xlink:type=\"extended\" xlink:role=\"http://r.example/role/none\">\n" +
      loc("r_nothing", "pN") + loc("r_A", "pA") + arc("presentationArc", "parent-child", "pN", "pA") +
      "</link:presentationLink>\n"
      "<link:presentationLink xlink:type=\"extended\" xlink:role=\"http://r.example/role/three\">\n" + loc("r_A", "pA") +
      loc("r_B", "pB") + arc("presentationArc", "parent-child", "pA", "pB") + "</link:presentationLink>\n");
}

class Linkbases : public PostProcess {
 protected:
  // The folder applies to the schema and the linkbases, while the report stays at the root. The
  // references inside the schema carry no folder, because they are relative to the schema. A
  // folder name must end with a slash.
  void write_all(const std::string& folder = "") {
    write(folder + "lab.xml", label_linkbase_text());
    write(folder + "ref.xml", reference_linkbase_text());
    write(folder + "cal.xml", calculation_linkbase_text());
    write(folder + "pre.xml", presentation_linkbase_text());
    const std::string refs = linkbase_ref("lab.xml", "label") + linkbase_ref("ref.xml", "reference") +
                             linkbase_ref("cal.xml", "calculation") + linkbase_ref("pre.xml", "presentation");
    write(folder + "r.xsd", schema_text(refs));
    write("report.xml", instance("", (folder + "r.xsd").c_str()));
  }
  // Returns the first label with exactly this text, so the label texts in the linkbase have to
  // differ from each other.
  const xm_label_s* label_with_text(const char* text) {
    for (int i = 0; i < model.get_label_count(); ++i)
      if (std::strcmp(model.text(model.labels.at(i)->text), text) == 0) return model.labels.at(i);
    return nullptr;
  }
};

TEST_F(Linkbases, LabelsBindThroughTheFirstArcOnly) {
  write_all();
  load();
  ASSERT_EQ(run(), 0);
  // All three come through the single arc to 'labA', so each is bound to A and referenced once.
  for (const char* text : {"A standard", "A terse", "A doc"}) {
    const xm_label_s* l = label_with_text(text);
    ASSERT_NE(l, nullptr) << text;
    EXPECT_STREQ(model.text(l->concept_), "A") << text;
    EXPECT_EQ(l->concept_pos, model.find_concept("A")) << text;
    EXPECT_EQ(l->references, 1) << text;
  }
  // Reached by the second arc only: the loader's guess from its xlink label stays.
  EXPECT_STREQ(model.text(label_with_text("A other")->concept_), "labA2");
  // The label counts as referenced even though it was not bound to A.
  EXPECT_EQ(label_with_text("A other")->references, 1);
  // One, although A has three bound labels and further arcs to 'labA2' and 'nowhere'.
  EXPECT_EQ(concept_named("A")->label_references, 1);
  EXPECT_TRUE(has("Error: Duplicate label arc 'lB' - 'labB' defined on lines "));  // priority absent and 0
  EXPECT_TRUE(has("Error: Locator href 'r.xsd#r_gone' not found on line "));
  EXPECT_TRUE(has("Error: Label entry for XBRL label (id) 'nowhere' in arc not found on line "));
  EXPECT_TRUE(has("Error: Reference entry for XBRL label (id) 'missing' in in arc not found on line "));
  // After the run labels are in concept order for the script functions.
  EXPECT_GE(model.find_label("A"), 0);
}

TEST_F(Linkbases, CalculationItems) {
  write_all();
  load();
  ASSERT_EQ(run(), 0);
  EXPECT_TRUE(has("Error: Calculation arc/log reference 'to' concept id 'r_missing' not found on line "));
  EXPECT_TRUE(has("Error: Calculation locator href 'r.xsd#r_missing' not found on line "));
  EXPECT_TRUE(has("Warning: Calculation locator label 'cC' arc not found on line "));
  EXPECT_EQ(type_of("Warning: Calculation locator label"), 3);
  std::vector<xm_calc_p_s> items(static_cast<size_t>(model.get_calculation_count()));
  for (int i = 0; i < model.get_calculation_count(); ++i) model.get_calculation_item(i, &items[static_cast<size_t>(i)]);
  // The arc with the missing concept makes no item. The link without arcs does get one, so that
  // its role and title are still to be found.
  ASSERT_EQ(items.size(), 2u);  // B to A, and the link without arcs
  int empty = 0, summed = 0;
  // The items are told apart by their flag and not by position, so their order is left open.
  for (const xm_calc_p_s& c : items) {
    if (c.cal_flags == 0x01) {
      ++empty;
      EXPECT_STREQ(c.title, "Empty");
      EXPECT_STREQ(c.role, "http://r.example/role/empty");
      EXPECT_EQ(c.arc_x, -1);
      EXPECT_EQ(c.weight, 0);
    } else {
      ++summed;
      // The arc's 'from' end is the sum and its 'to' end the item. The weight "-1.0" of the
      // linkbase is read as the number -1.
      EXPECT_STREQ(c.group_concept, "B");
      EXPECT_STREQ(c.item_concept, "A");
      EXPECT_EQ(c.weight, -1);
      EXPECT_STREQ(c.title, "One");
    }
  }
  EXPECT_EQ(empty, 1);
  EXPECT_EQ(summed, 1);
  // A is counted for the arc whose other end is missing too, so this count can be higher than the
  // number of items that use the concept.
  EXPECT_EQ(concept_named("A")->calculation_references, 2);  // both arcs reached it
}

TEST_F(Linkbases, PresentationTrees) {
  write_all();
  load();
  ASSERT_EQ(run(), 0);
  // The link whose root names no concept gets no tree and is not counted.
  EXPECT_TRUE(has("Error: Presentation locator reference 'r_nothing' not found in concept list on line "));
  // Three links were loaded, but only those whose root is a known concept become trees.
  ASSERT_EQ(model.get_presentation_count(), 2);
  xm_p_index_p_s tree{};
  ASSERT_EQ(model.get_presentation(0, &tree), 0);
  EXPECT_STREQ(tree.element, "r:A");
  EXPECT_STREQ(tree.role, "http://r.example/role/one");
  struct entry_case {
    const char* element;
    const char* parent;
    int indent;
    const char* role;
  };
  // Entries follow the order of the arcs, not a walk down the tree. D comes before C, so no depth
  // is known for its parent yet and its indent stays 0, while C is placed below B and gets 2.
  const entry_case entries[] = {
      {"r:A", "", 0, ""},  // the root entry
      {"r:B", "r:A", 1, ""},
      {"r:D", "r:C", 0, ""},  // its parent's entry comes later
      {"r:C", "r:B", 2, "http://www.xbrl.org/2003/role/terseLabel"},
  };
  // le_x is the position of the tree's first entry in a list shared by all trees, so entry i of
  // this tree is at le_x + i.
  for (size_t i = 0; i < std::size(entries); ++i) {
    xm_p_entry_p_s e{};
    ASSERT_EQ(model.get_presentation_entry(tree.le_x + static_cast<int>(i), &e), 0);
    EXPECT_STREQ(e.element, entries[i].element) << i;
    EXPECT_STREQ(e.parent, entries[i].parent) << i;
    EXPECT_EQ(e.indent, entries[i].indent) << i;
    EXPECT_STREQ(e.role, entries[i].role) << i;
    EXPECT_EQ(e.m_x, 0) << i;
  }
  // The four entries are followed by one more that carries just the end mark, so a reader can walk
  // a tree without knowing its length.
  xm_p_entry_p_s end{};
  ASSERT_EQ(model.get_presentation_entry(tree.le_x + 4, &end), 0);
  EXPECT_EQ(end.pe_flags, 0x10000000u);
  // The tree after the link without a tree names its own index.
  xm_p_index_p_s second{};
  ASSERT_EQ(model.get_presentation(1, &second), 0);
  xm_p_entry_p_s e{};
  ASSERT_EQ(model.get_presentation_entry(second.le_x, &e), 0);
  // The number is the tree's position among the trees, 1, and not the position of its link, which
  // is the third.
  EXPECT_EQ(e.m_x, 1);
  EXPECT_EQ(concept_named("A")->presentation_references, 4);  // root twice, root entry twice
}

TEST_F(Linkbases, FilesOutsideTheSourceFolderAreNotReported) {
  write_all("base/");
  // The report lies above its taxonomy's folder.
  ASSERT_GE(model.load_xbrl((root / "report.xml").c_str(), &load_log, nullptr, MD_MAP_READ_ONLY), 0);
  ASSERT_GE(model.load_taxonomy(nullptr, &load_log, nullptr, 0), 0);
  // Set after loading and before the run, so the files are read as usual and the option bears on
  // post-processing.
  model.set_option(XM_CONTROL_SOURCE_FOLDER_ONLY, 1);
  const int arcs_flagged_before = 0;
  ASSERT_EQ(run(), 0);
  // Every message is checked, not just the known ones: none may speak of a place in the taxonomy.
  for (const std::string& t : texts()) EXPECT_EQ(t.find("instance/taxonomy"), std::string::npos) << t;
  EXPECT_FALSE(has("Duplicate label arc"));
  // Holding back the messages does not hold back the checks: the repeated arc from 'lB' to 'labB'
  // must still have its duplicate bit.
  int duplicate_arcs = 0;
  for (int i = 0; i < model.get_label_arc_count(); ++i) duplicate_arcs += (model.label_arcs.at(i)->arc_flags & 0x01) != 0;
  EXPECT_GT(duplicate_arcs, arcs_flagged_before);
}

}  // namespace xbrl_post_process_tests
