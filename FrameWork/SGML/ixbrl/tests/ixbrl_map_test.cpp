// The Inline XBRL map over small XHTML documents: entries and records of
// facts, contexts and units, the header and hidden structure, references,
// continuation chains and their messages; and the counts of a real 10-K
// against the ones lxml gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/xbrl_dtd.h"
#include "FrameWork/SGML/ixbrl/ixbrl_support.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/process.h"
#include "Platform/user_interface.h"

namespace {

const char* const head =
    "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:ix=\"http://www.xbrl.org/2013/inlineXBRL\" "
    "xmlns:xbrli=\"http://www.xbrl.org/2003/instance\" xmlns:xbrldi=\"http://xbrl.org/2006/xbrldi\" "
    "xmlns:link=\"http://www.xbrl.org/2003/linkbase\" xmlns:xlink=\"http://www.w3.org/1999/xlink\">\n"
    "<head><title>T</title></head><body>\n";

std::string hidden_header(const std::string& resources, const std::string& references =
                                                               "<ix:references><link:schemaRef xlink:type=\"simple\" "
                                                               "xlink:href=\"a.xsd\"/></ix:references>") {
  return "<div style=\"display:none\"><ix:header>" + references + "<ix:resources>" + resources +
         "</ix:resources></ix:header></div>\n";
}

// The first argument is the whole attribute text, such as id="c1", so an empty string produces a
// context without an id. The segment goes inside the entity after the identifier, and the period
// is given as its inner elements.
std::string context_element(const std::string& id_attribute, const std::string& segment, const std::string& period) {
  return "<xbrli:context " + id_attribute +
         "><xbrli:entity><xbrli:identifier scheme=\"http://www.sec.gov/CIK\">0000021076</xbrli:identifier>" +
         segment + "</xbrli:entity><xbrli:period>" + period + "</xbrli:period></xbrli:context>";
}

const char* const instant_period = "<xbrli:instant>2022-06-30</xbrli:instant>";

// Axes and members are numbered from zero: members(2) gives d:Axis0 with d:M0 and d:Axis1 with
// d:M1. A count of zero still produces an empty segment element, unlike passing an empty string to
// context_element.
std::string members(int count) {
  std::string text = "<xbrli:segment>";
  for (int i = 0; i < count; ++i)
    text += "<xbrldi:explicitMember dimension=\"d:Axis" + std::to_string(i) + "\">d:M" + std::to_string(i) +
            "</xbrldi:explicitMember>";
  return text + "</xbrli:segment>";
}

// The id is fixed as u, which is what the facts in these tests name in their unitRef. The measures
// are all alike, since only their number matters to the unit cases.
std::string unit_of(int measures) {
  std::string text = "<xbrli:unit id=\"u\">";
  for (int i = 0; i < measures; ++i) text += "<xbrli:measure>iso4217:USD</xbrli:measure>";
  return text + "</xbrli:unit>";
}

// GoogleTest builds a new fixture object for each test, so every test starts with an empty map and
// an empty log.
class IxbrlMap : public ::testing::Test {
 protected:
  void SetUp() override { platform::ui_set_quiet(true); }

  // Wraps the body in a complete document, maps it and returns the result of map_ixbrl_data for
  // the test to judge. A failure of map_string is recorded without stopping the test. The error
  // log must be attached before the mapping runs, or its messages would not reach the helpers
  // below. The log is not emptied here, so a second call in one test would add to the messages of
  // the first.
  int map(const std::string& body) {
    text = std::string(head) + body + "\n</body></html>\n";
    uint64_t f = MD_MAP_KEEP_TABS;
    EXPECT_EQ(document.map_string(text.c_str(), &f, nullptr), 0);
    ix.set_silent(1);
    ix.set_error_log(&messages);
    return ix.map_ixbrl_data(&document);
  }
  // Copies the messages out in log order, so the tests can search them and print them when a check
  // fails.
  std::vector<std::string> texts() {
    std::vector<std::string> out;
    for (int i = 0; i < messages.total; ++i) out.push_back(messages.get_message_pointer(i));
    return out;
  }
  // Only the low byte of type is compared, because higher bits can carry flags. The empty fact in
  // FactsKeepTheirAttributesAndContent has IXM_EMPTY set and still counts as a nonFraction, giving
  // 2.
  int count_of(int kind) {
    int n = 0;
    for (int i = 0; i < ix.map_get_count(); ++i) n += (ix.map_get_entry(i)->type & 0xFF) == kind;
    return n;
  }
  // The search starts at entry 0. When nothing matches, the answer is an error code such as
  // ERROR_EOD and not an index, so a test must check it or the call that receives it.
  int first_of(int kind) {
    int from = 0;
    return ix.find_map_item_by_type(kind, &from);
  }
  // Counts messages, not occurrences: each comparison adds 0 or 1, so a message holding the part
  // twice still counts once. The match is exact to the letter, which ties the tests to the wording
  // of the mapper's messages.
  int count_message(const std::string& part) {
    int n = 0;
    for (const std::string& m : texts()) n += m.find(part) != std::string::npos;
    return n;
  }

  // The order of these members matters. They are destroyed from last to first, so ix goes before
  // the log and the document it was given pointers to, and the text outlives the document mapped
  // from it.
  std::string text;
  mapped_data document;
  log messages;
  ixbrl_support ix;
};

TEST_F(IxbrlMap, DocumentWithoutMarkupIsMappedWithTitleOnly) {
  ASSERT_EQ(map("<p>plain</p>"), 0);
  // The comparison is for equality, so a stray IXS_MARKUP bit would fail it. The title bit comes
  // from the title element in head.
  EXPECT_EQ(ix.map_state, IXS_COMPLETED | IXS_TITLE);
  EXPECT_EQ(ix.has_ixbrl(0, 0, 0), 0);
  // An object that has mapped nothing must also answer 0, here with a nonzero first argument.
  ixbrl_support never;
  EXPECT_EQ(never.has_ixbrl(1, 0, 0), 0);
}

TEST_F(IxbrlMap, FactsKeepTheirAttributesAndContent) {
  // The three facts cover a complete nonFraction with an id, a nonNumeric, and a self-closing
  // nonFraction that has no content. The context and the unit they refer to are defined in the
  // header, so no message is expected.
  ASSERT_EQ(map(hidden_header(context_element("id=\"c1\"", "", instant_period) + unit_of(1)) +
                "<p><ix:nonFraction name=\"us-gaap:Revenue\" contextRef=\"c1\" unitRef=\"u\" id=\"f1\">1,234"
                "</ix:nonFraction> and <ix:nonNumeric name=\"dei:Name\" contextRef=\"c1\">Clorox</ix:nonNumeric>"
                "<ix:nonFraction name=\"a:E\" contextRef=\"c1\" unitRef=\"u\"/></p>"),
            0);
  EXPECT_TRUE(ix.map_state & IXS_MARKUP);
  EXPECT_EQ(count_of(IXM_KIND_NON_FRACTION), 2);
  ix_non_fraction_s fact{};
  // The id f1 is on the first nonFraction in the document, and the later search for the empty fact
  // continues from this index.
  const int at = first_of(IXM_KIND_NON_FRACTION);
  ASSERT_EQ(ix.get_map_entry(at, &fact), 0);
  // String fields in a record are not pointers; they have to be resolved through the map that
  // filled them.
  EXPECT_STREQ(ix.get_map_string_pointer(fact.name), "us-gaap:Revenue");
  EXPECT_STREQ(ix.get_map_string_pointer(fact.context_ref), "c1");
  EXPECT_STREQ(ix.get_map_string_pointer(fact.unit_ref), "u");
  EXPECT_STREQ(ix.get_map_string_pointer(fact.content_text), "1,234");
  // Absent attributes read as -1, nil as 0.
  EXPECT_EQ(fact.decimals, -1);
  EXPECT_EQ(fact.scale, -1);
  EXPECT_EQ(fact.sign, -1);
  EXPECT_EQ(fact.format, -1);
  EXPECT_EQ(fact.nil, 0);
  EXPECT_GE(ix.map_find_id("f1"), 0);
  // The id f is a prefix of f1, so this fails if the lookup stops comparing before the end of the
  // stored id.
  EXPECT_EQ(ix.map_find_id("f"), ERROR_EOD);
  // A record of another kind is refused with a zeroed record.
  ix_unit_s wrong{};
  // A nonzero value set beforehand makes the zeroing visible, since the record would otherwise be
  // zero already.
  wrong.id = 7;
  EXPECT_EQ(ix.get_map_entry(at, &wrong), ERROR_CONTEXT);
  EXPECT_EQ(wrong.id, 0);
  // The entry count is one past the last valid index, the smallest index that must be refused.
  EXPECT_EQ(ix.get_map_entry(ix.map_get_count(), &fact), ERROR_RANGE);
  // The empty fact's content is an insertion point at the end of its start tag.
  int from = at + 1;
  const int empty = ix.find_map_item_by_type(IXM_KIND_NON_FRACTION, &from);
  ASSERT_EQ(ix.get_map_entry(empty, &fact), 0);
  EXPECT_TRUE(ix.map_get_entry(empty)->type & IXM_EMPTY);
  EXPECT_EQ(fact.position.content.start_x, fact.position.tag.end_x);
  EXPECT_EQ(fact.position.content.end_x, fact.position.tag.end_x);
  ix_non_numeric_s text_fact{};
  ASSERT_EQ(ix.get_map_entry(first_of(IXM_KIND_NON_NUMERIC), &text_fact), 0);
  EXPECT_STREQ(ix.get_map_string_pointer(text_fact.content_text), "Clorox");
  EXPECT_STREQ(ix.schema_reference, "a.xsd");
  // GoogleTest evaluates the streamed part only when the check fails, so texts()[0] is not read
  // from an empty vector. The same holds for the other checks of this form.
  EXPECT_TRUE(texts().empty()) << texts()[0];
}

TEST_F(IxbrlMap, ContextsKeepTenMembersAndTheirDates) {
  // The first context has one member more than a record holds. The second has a period that is
  // neither an instant nor a start date, and the third has no id.
  ASSERT_EQ(map(hidden_header(context_element("id=\"c11\"", members(11),
                                              "<xbrli:startDate>2021-07-01</xbrli:startDate>"
                                              "<xbrli:endDate>2022-06-30</xbrli:endDate>") +
                              context_element("id=\"cf\"", "", "<xbrli:forever/>") +
                              context_element("", "", instant_period) + unit_of(1))),
            0);
  // The two contexts that draw messages still get entries, and the mapping as a whole still
  // returns 0.
  EXPECT_EQ(count_of(IXM_KIND_CONTEXT), 3);
  ix_context_s c{};
  const int at = first_of(IXM_KIND_CONTEXT);
  ASSERT_EQ(ix.get_map_entry(at, &c), 0);
  EXPECT_STREQ(ix.get_map_string_pointer(c.id), "c11");
  EXPECT_STREQ(ix.get_map_string_pointer(c.identifier), "0000021076");
  EXPECT_STREQ(ix.get_map_string_pointer(c.scheme), "http://www.sec.gov/CIK");
  EXPECT_STREQ(c.start_date, "2021-07-01");
  EXPECT_STREQ(c.end_date, "2022-06-30");
  // Members 0 to 9 are kept in document order; the eleventh, d:Axis10, has no slot in the record.
  for (int i = 0; i < IX_MAX_MEMBERS; ++i) {
    EXPECT_EQ(ix.get_map_string_pointer(c.dimension[i]), "d:Axis" + std::to_string(i));
    EXPECT_EQ(ix.get_map_string_pointer(c.member_value[i]), "d:M" + std::to_string(i));
    EXPECT_EQ(c.member_kind[i], 1);
  }
  // Starting one past the first context keeps the search from returning it again.
  int from = at + 1;
  ASSERT_EQ(ix.get_map_entry(ix.find_map_item_by_type(IXM_KIND_CONTEXT, &from), &c), 0);
  EXPECT_STREQ(c.start_date, "");
  ++from;
  ASSERT_EQ(ix.get_map_entry(ix.find_map_item_by_type(IXM_KIND_CONTEXT, &from), &c), 0);
  // A context without an id has 0 in this field, which resolves to an empty string, unlike the -1
  // of an absent fact attribute.
  EXPECT_EQ(c.id, 0);
  EXPECT_EQ(count_message("Expected context 'instant' or 'startDate'"), 1);
  // The message is matched letter for letter as the mapper writes it, so a change to its wording
  // has to be made here as well.
  EXPECT_EQ(count_message("Expected context 'id' as part of 'context' declation on line 3"), 1);
}

// With the XBRL vocabularies in the DTD (as the library's start-up installs
// them) the XBRL elements carry real tokens; the map reads them the same.
TEST_F(IxbrlMap, XbrlTokensInTheDtdMapTheSame) {
  // The XBRL model installs its appender when the library loads; the test
  // names it again so the map reads the XBRL tokens whatever ran before, and
  // leaves it installed for the tests after it.
  xbrl_dtd::set_append_hook(&xbrl_dtd::append_standard_schemas);
  const int rc = map(hidden_header(context_element("id=\"c\"", members(2), instant_period) + unit_of(1)) +
                     "<p><ix:nonFraction name=\"a:b\" contextRef=\"c\" unitRef=\"u\">5</ix:nonFraction></p>");
  ASSERT_EQ(rc, 0);
  EXPECT_EQ(count_of(IXM_KIND_CONTEXT), 1);
  EXPECT_EQ(count_of(IXM_KIND_UNIT), 1);
  EXPECT_EQ(count_of(IXM_KIND_NON_FRACTION), 1);
  ix_context_s c{};
  ASSERT_EQ(ix.get_map_entry(first_of(IXM_KIND_CONTEXT), &c), 0);
  EXPECT_STREQ(ix.get_map_string_pointer(c.member_value[1]), "d:M1");
  // The top four bits of the token must be 1. This shows that the element was read with a token
  // from the installed vocabulary, so the other checks do cover that path.
  EXPECT_EQ(ix.map_get_entry(first_of(IXM_KIND_CONTEXT))->token & 0xF0000000u, 0x10000000u);
  // An instant is stored as the start date, so a reader of the record finds the single date there.
  EXPECT_STREQ(c.start_date, "2022-06-30");
  EXPECT_STREQ(ix.schema_reference, "a.xsd");
  EXPECT_TRUE(texts().empty()) << texts()[0];
}

// One row of the unit tests. The name becomes part of the test's name, so it must be unique and
// made of letters, digits and underscores. The count of "Too many measures" is separate because it
// can exceed one, while each expected part must appear exactly once. The result is what map() must
// return.
struct unit_case {
  const char* name;
  std::string unit;
  std::vector<std::string> expected;  // message parts, each once
  int too_many;
  int result;
};

// Takes the mapping helpers from IxbrlMap and GetParam from the parameter interface, so each row
// runs as a test of its own with a fresh map and log.
class IxbrlUnits : public IxbrlMap, public ::testing::WithParamInterface<unit_case> {};

TEST_P(IxbrlUnits, UnitsReportTheirStructure) {
  const unit_case& u = GetParam();
  ASSERT_EQ(map(hidden_header(context_element("id=\"c\"", "", instant_period) + u.unit)), u.result);
  for (const std::string& part : u.expected) EXPECT_EQ(count_message(part), 1) << part;
  EXPECT_EQ(count_message("Too many measures in unit"), u.too_many);
}

// Leaves the divide and the unit open after the numerator; each case using it adds the rest and
// both closing tags. It is a std::string so that literals can be appended with +.
const std::string divide_head = "<xbrli:unit id=\"d\"><xbrli:divide><xbrli:unitNumerator><xbrli:measure>iso4217:USD"
                                "</xbrli:measure></xbrli:unitNumerator>";

// A unit takes ten measures, and each one beyond that is reported: eleven give one message and
// twelve give two. Faults in structure are reported while the mapping goes on and returns 0; the
// measure that is never closed is the one case here that ends with ERROR_SYNTAX.
INSTANTIATE_TEST_SUITE_P(
    Cases, IxbrlUnits,
    ::testing::Values(
        unit_case{"eleven", unit_of(11), {}, 1, 0}, unit_case{"twelve", unit_of(12), {}, 2, 0},
        unit_case{"divide",
                  divide_head + "<xbrli:unitDenominator><xbrli:measure>xbrli:shares</xbrli:measure>"
                                "</xbrli:unitDenominator></xbrli:divide></xbrli:unit>",
                  {}, 0, 0},
        unit_case{"bad_divide",
                  divide_head + "<xbrli:measure>x</xbrli:measure></xbrli:divide></xbrli:unit>",
                  {"Unexpected '<xbrli:measure>' in unit-divide code, expected 'unitDenominator'"}, 0, 0},
        unit_case{"two_numerators",
                  divide_head + "<xbrli:unitDenominator><xbrli:measure>s</xbrli:measure></xbrli:unitDenominator>"
                                "</xbrli:divide><xbrli:divide><xbrli:unitNumerator><xbrli:measure>a"
                                "</xbrli:measure></xbrli:unitNumerator><xbrli:unitDenominator><xbrli:measure>b"
                                "</xbrli:measure></xbrli:unitDenominator></xbrli:divide></xbrli:unit>",
                  {"unitNumerator already expressed"}, 0, 0},
        unit_case{"no_id", "<xbrli:unit><xbrli:measure>x</xbrli:measure></xbrli:unit>",
                  {"Missing unit 'id' declaration at line 3"}, 0, 0},
        unit_case{"empty", "<xbrli:unit id=\"e\"></xbrli:unit>",
                  {"Incomplete definition for unit 'e' at line 3 (must have a measure or divide definition)"}, 0, 0},
        unit_case{"unclosed_measure", "<xbrli:unit id=\"m\"><xbrli:measure>x</xbrli:unit>",
                  {"Expected unit '/measure'"}, 0, ERROR_SYNTAX}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(IxbrlMap, HeaderAndHiddenStructureMessages) {
  // A header outside any hidden division starts at its own start tag.
  ASSERT_EQ(map("<ix:header><ix:hidden><ix:hidden></ix:hidden></ix:hidden><ix:references>"
                "<link:schemaRef xlink:type=\"simple\" xlink:href=\"a.xsd\"/><link:schemaRef xlink:type=\"simple\" "
                "xlink:href=\"b.xsd\"/></ix:references></ix:header>"),
            0);
  EXPECT_EQ(count_message("no 'div' tag to contain 'header'."), 1);
  // The inner hidden tag is refused and does not open a level. The first closing tag therefore
  // closes the outer one, and the second finds nothing open, which gives the next message.
  EXPECT_EQ(count_message("'hidden' tag cannot be embedded in 'hidden'."), 1);
  EXPECT_EQ(count_message("No matching open 'hidden' tag."), 1);
  // With two schemaRef elements the later one is kept.
  EXPECT_STREQ(ix.schema_reference, "b.xsd");
  const ix_map_s* header = ix.map_get_entry(first_of(IXM_KIND_HEADER));
  // Stops the test before the pointer is used if no header entry was found.
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(ix.header_area.start_x, header->tag.start_x);
  EXPECT_EQ(ix.header_area.start_y, header->tag.start_y);
}

TEST_F(IxbrlMap, ReferencesWithoutSchemaOrEnd) {
  ASSERT_EQ(map(hidden_header("", "<ix:references></ix:references>")), 0);
  EXPECT_EQ(count_message("Atleast one 'schemaRef' must be defined"), 1);
}

TEST_F(IxbrlMap, UnclosedReferencesEndAtTheDocumentEnd) {
  ASSERT_EQ(map("<div style=\"display:none\"><ix:header><ix:references><link:schemaRef xlink:type=\"simple\" "
                "xlink:href=\"a.xsd\"/>"),
            0);
  EXPECT_EQ(count_message("Missing '/references' tag"), 1);
}

TEST_F(IxbrlMap, ContinuationChainsAndTheirMessages) {
  // The fact leads to k1, k1 to k2, and k2 back to k1. The other elements each break one rule:
  // lone is not referenced and holds only a space, the next has no id, and the last fact names a
  // continuation that does not exist.
  ASSERT_EQ(map("<p><ix:nonNumeric name=\"a:T\" contextRef=\"c\" continuedAt=\"k1\">one</ix:nonNumeric></p>"
                "<ix:continuation id=\"k1\" continuedAt=\"k2\">two</ix:continuation>"
                "<ix:continuation id=\"k2\" continuedAt=\"k1\">three</ix:continuation>"
                "<ix:continuation id=\"lone\"> </ix:continuation>"
                "<ix:continuation>x</ix:continuation>"
                "<ix:nonNumeric name=\"a:U\" contextRef=\"c\" continuedAt=\"nowhere\">u</ix:nonNumeric>"),
            0);
  const int k1 = ix.map_cm_find("k1"), k2 = ix.map_cm_find("k2");
  ASSERT_GE(k1, 0);
  ASSERT_GE(k2, 0);
  // The cycle back to k1 ends the chain.
  EXPECT_EQ(ix.map_cm_get(k1)->next, k2);
  // k2 does name k1 as its continuation, but the link is left out because k1 is already in the
  // chain.
  EXPECT_EQ(ix.map_cm_get(k2)->next, -1);
  EXPECT_TRUE(ix.map_cm_get(k2)->flags & IXC_REFERENCED);
  EXPECT_EQ(count_message("Warning: Continuation 'lone' is not referenced"), 1);
  EXPECT_EQ(count_message("Advisory: Continuation 'lone' does not context any text"), 1);
  EXPECT_EQ(count_message("Value for 'id' required for inline tag <continuation>"), 1);
  EXPECT_EQ(count_message("Could not locate continuation id 'nowhere' referenced at"), 1);
}

// Two facts entering one cycle of continuations at different places: each
// chain stops at its first repeated continuation, and the table's links
// never close the cycle.
TEST_F(IxbrlMap, ChainsEnteringACycleAtTwoPlacesEnd) {
  // The first fact's chain runs k1, k2, k3. The second enters at k2 and would pass k3 to reach k1;
  // storing that link would close a loop with the links of the first chain.
  ASSERT_EQ(map("<p><ix:nonNumeric name=\"a:T\" contextRef=\"c\" continuedAt=\"k1\">one</ix:nonNumeric>"
                "<ix:nonNumeric name=\"a:U\" contextRef=\"c\" continuedAt=\"k2\">two</ix:nonNumeric></p>"
                "<ix:continuation id=\"k1\" continuedAt=\"k2\">a</ix:continuation>"
                "<ix:continuation id=\"k2\" continuedAt=\"k3\">b</ix:continuation>"
                "<ix:continuation id=\"k3\" continuedAt=\"k1\">c</ix:continuation>"),
            0);
  const int count = ix.map_cm_get_count();
  ASSERT_EQ(count, 3);
  for (int i = 0; i < count; ++i) {
    int steps = 0;
    // The step limit turns a closed loop into a failure instead of an endless test. With three
    // entries a loop stops at step 4, and 4 is more than 3; the intact chain from k1 takes exactly
    // 3 steps.
    for (int at = i; at >= 0 && steps <= count; at = ix.map_cm_get(at)->next) ++steps;
    EXPECT_LE(steps, count) << i;
  }
  const int k1 = ix.map_cm_find("k1"), k2 = ix.map_cm_find("k2"), k3 = ix.map_cm_find("k3");
  EXPECT_EQ(ix.map_cm_get(k1)->next, k2);
  EXPECT_EQ(ix.map_cm_get(k2)->next, k3);
  EXPECT_EQ(ix.map_cm_get(k3)->next, -1);
}

TEST_F(IxbrlMap, UnclosedFactAndBadAttributes) {
  // Neither the missing end tag nor the attribute that is not allowed makes the mapping fail; both
  // are found only in the messages.
  ASSERT_EQ(map("<p><ix:nonFraction name=\"a:b\" contextRef=\"c\" unitRef=\"u\" escape=\"true\">12</p>"), 0);
  EXPECT_EQ(count_message("Could not locate closing iXBRL element /nonFraction"), 1);
  EXPECT_EQ(count_message("Error: Attribute 'escape' not allowed for tag '"), 1) << ::testing::PrintToString(texts());
}

TEST_F(IxbrlMap, MissingRequiredAttribute) {
  // The fact lacks just its contextRef, so the message can be traced to that one attribute.
  ASSERT_EQ(map("<p><ix:nonFraction name=\"a:b\" unitRef=\"u\">12</ix:nonFraction></p>"), 0);
  EXPECT_EQ(count_message("Error: Attribute 'contextRef' is required for tag '"), 1) << ::testing::PrintToString(texts());
}

TEST_F(IxbrlMap, LevelsAndStrings) {
  ixbrl_support m;
  m.set_error_level(7);
  EXPECT_EQ(m.advisory_level, 2);
  EXPECT_EQ(m.error_level, 4);
  m.set_error_level(1);
  EXPECT_EQ(m.error_level, 5);
  // Index 0 and an index outside the string storage both give an empty string and not null, so the
  // result can be compared or printed directly.
  EXPECT_STREQ(m.get_map_string_pointer(0), "");
  EXPECT_STREQ(m.get_map_string_pointer(123456), "");
  // The map is empty, so a start of 5 is already past its end. A null start pointer is accepted
  // too and gives the same answer.
  int from = 5;
  EXPECT_EQ(m.find_map_item_by_type(22, &from), ERROR_EOD);
  EXPECT_EQ(m.find_map_item_by_type(22, nullptr), ERROR_EOD);
}

// The 10-K's counts equal the ones python3-lxml's XPath gives for it. The
// filing is mapped from a private copy: a map of the shared file itself is
// refused while any other process holds it open for writing or unshared.
TEST_F(IxbrlMap, CloroxTenKCountsEqualLxml) {
  const std::string shared = CADREL_TEST_DATA "/ixbrl/clorox-2022-10-K/clx-20220630_d2.htm";
  // The process id keeps the copies of test processes running at the same time apart.
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("cadrel_ixbrl_map_" + std::to_string(platform::current_process_id()) + ".htm");
  std::filesystem::copy_file(shared, path, std::filesystem::copy_options::overwrite_existing);
  // A failing ASSERT_EQ returns from the test at once, so the copy is deleted by a destructor,
  // which runs on that path as well.
  struct removed {
    std::filesystem::path file;
    ~removed() { std::filesystem::remove(file); }
  } copy{path};
  // This test maps from a path and does not go through map(), so it has to silence the mapper
  // itself.
  ix.set_silent(1);
  ASSERT_EQ(ix.map_ixbrl_data(path.string().c_str(), MD_MAP_READ_ONLY), 0);
  // The numbers belong to this one filing; if the test file is replaced, they must be counted
  // again with lxml. The zeros matter too, as they catch entries made for kinds the document does
  // not have.
  EXPECT_EQ(count_of(IXM_KIND_NON_FRACTION), 1628);
  EXPECT_EQ(count_of(IXM_KIND_NON_NUMERIC), 141);
  EXPECT_EQ(count_of(IXM_KIND_CONTINUATION), 72);
  EXPECT_EQ(count_of(IXM_KIND_FOOTNOTE), 1);
  EXPECT_EQ(count_of(IXM_KIND_EXCLUDE), 0);
  EXPECT_EQ(count_of(IXM_KIND_CONTEXT), 0);
  EXPECT_EQ(count_of(IXM_KIND_UNIT), 0);
}

}  // namespace
