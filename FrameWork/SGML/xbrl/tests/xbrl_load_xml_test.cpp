// The XBRL instance loader over small documents: the messages of each
// reader, what is kept or dropped, positions, the final sort and the stop
// on a fact left open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/SGML/xbrl/tests/xbrl_test_support.h"
#include "FrameWork/SGML/xbrl/xbrl_model.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"

using xbrl_test::load_outcome;

namespace {

const std::string instance_head = "<?xml version=\"1.0\"?>\n<xbrl xmlns=\"http://www.xbrl.org/2003/instance\">\n";
const std::string instance_tail = "</xbrl>\n";

// Maps the text, loads it and copies the messages out. The mapped document is local and gone on
// return, so the strings the tests read from the model afterwards can't depend on it.
load_outcome load(xbrl_model& model, const std::string& text) {
  mapped_data document;
  // EXPECT rather than ASSERT, because the fatal gtest macros only compile in functions returning
  // void.
  EXPECT_EQ(document.map_string(text.c_str(), nullptr, nullptr), 0);
  // The class keyword is needed where the C math function log is also in scope, since a function
  // name hides a class of the same name.
  class log messages;
  load_outcome out;
  out.result = model.load_xbrl(&document, &messages, nullptr);
  // The log is read by index until it gives a null pointer, so no count is needed. Each message is
  // copied into a std::string because the log ends with this function.
  for (int i = 0;; ++i) {
    const char* m = messages.get_message_pointer(i);
    if (!m) break;
    out.messages.push_back(m);
  }
  return out;
}

// Fact, arc and similar records hold their texts as offsets into the model's strings, while the
// unit, context and footnote records read below hand out character pointers that can be compared
// directly.
std::string text_of(xbrl_model& model, uint32_t offset) { return model.get_string(static_cast<int>(offset)); }

// Each case pairs a small document with its exact messages and the number of contexts, units and
// facts kept. The counts show which errors drop a record: a unit or context without an id is lost,
// while one with too many measures or a conflicting period still counts.
TEST(XbrlLoadXml, MessagesAndCounts) {
  struct load_case {
    const char* name;
    std::string text;
    std::vector<std::string> messages;
    int contexts, units, facts;
  };
  // The entity is left open so that a case can put a segment inside it before ctx_tail closes it.
  // One case needs a context without entity or id and uses ctx_tail.substr(9), which cuts off the
  // nine characters of "</entity>".
  const std::string ctx_head = "<context id=\"c\"><entity><identifier scheme=\"s\">1</identifier>";
  const std::string ctx_tail = "</entity><period><instant>2022-06-30</instant></period></context>\n";
  // Two members more than the ten a context takes. The overflow is reported once, and then members
  // eleven and twelve each leave a closing tag that is reported as misplaced, which makes three
  // messages.
  std::string twelve;
  for (int i = 0; i < 12; ++i)
    twelve += "<xbrldi:explicitMember dimension=\"d" + std::to_string(i) + "\">m</xbrldi:explicitMember>";
  // Unlike the surplus members, a surplus measure leads to a single message with no stray-tag
  // messages after it, and the unit is kept.
  std::string eleven;
  for (int i = 0; i < 11; ++i) eleven += "<measure>iso4217:USD</measure>";
  // The columns are name, text, messages, contexts, units and facts. Cases with an empty message
  // list matter as much as the others: they pin down content that must be accepted silently, such
  // as a second schemaRef or a filer's own elements in a segment or scenario.
  const load_case cases[] = {
      {"empty document",
       "",
       {"Error: Source does not have an opening '?xml' tag", "Error: Source does not have an opening 'xbrl' tag"},
       0, 0, 0},
      {"root without declaration", "<xbrl><a:f contextRef=\"c\">1</a:f></xbrl>", {}, 0, 0, 1},
      {"fact first",
       "<a:f>1</a:f><a:g>2</a:g>",
       {"Error: Expected '<?xml .... >' prior to tags", "Error: Expected '<xbrl .... >' prior to tags"},
       0, 0, 2},
      {"second root", instance_head + "<xbrl>" + instance_tail, {"Error: Unexpected '<xbrl .... >'"}, 0, 0, 0},
      // An instance may name several schemas, linkbases and role
      // declarations: its taxonomy is what they make together.
      {"second schemaRef",
       instance_head + "<link:schemaRef href=\"a.xsd\"/><link:schemaRef href=\"b.xsd\"/>" + instance_tail,
       {},
       0, 0, 0},
      {"schemaRef without href", instance_head + "<link:schemaRef/>" + instance_tail,
       {"Error: SchemaRef missing href"}, 0, 0, 0},
      {"role references and linkbases",
       instance_head + "<link:roleRef roleURI=\"r\"/><link:arcroleRef arcroleURI=\"a\"></link:arcroleRef>"
                       "<link:linkbaseRef href=\"l.xml\"/>" + instance_tail,
       {},
       0, 0, 0},
      {"other linkbase elements reported",
       instance_head + "<link:loc href=\"#x\"/>" + instance_tail,
       {"Error: Unexpected or incorrectly placed tag on line 3: <link:loc href=\"#x\"/>"},
       0, 0, 0},
      {"unit without id", instance_head + "<unit><measure>pure</measure></unit>" + instance_tail,
       {"Error: Missing ID for unit declaration at line 3"}, 0, 0, 0},
      {"eleven measures", instance_head + "<unit id=\"u\">" + eleven + "</unit>" + instance_tail,
       {"Error: Too many measures in unit at line 3"}, 0, 1, 0},
      {"two numerator measures",
       instance_head + "<unit id=\"u\"><divide><unitNumerator><measure>a</measure><measure>b</measure></unitNumerator>"
              "<unitDenominator><measure>c</measure></unitDenominator></divide></unit>" + instance_tail,
       // The unit reader goes on after the failed division.
       {"Error: Unexpected '<measure>' in unit-divide code, expected '/unitNumerator' at line 3",
        "Error: Unexpected text on line 3: b",
        "Error: Unexpected or incorrectly placed tag on line 3: <unitDenominator>"},
       0, 1, 0},
      {"measure not closed",
       instance_head + "<unit id=\"u\"><measure>a<b/></measure></unit>" + instance_tail,
       {"Error: Expected '/measure' at line 3: '<b/>;",
        "Error: Unexpected or incorrectly placed tag on line 3: <b/>"},
       0, 1, 0},
      {"context without id", instance_head + "<context>" + ctx_tail.substr(9) + instance_tail,
       {"Error: Missing ID for context declaration at line 3"}, 0, 0, 0},
      {"twelve members", instance_head + ctx_head + "<segment>" + twelve + "</segment>" + ctx_tail + instance_tail,
       // The closing tags of the members past ten are out of place.
       {"Error: Too many dimensions at line 3",
        "Error: Unexpected or incorrectly placed tag on line 3: </xbrldi:explicitMember>",
        "Error: Unexpected or incorrectly placed tag on line 3: </xbrldi:explicitMember>"},
       1, 0, 0},
      {"end date first",
       instance_head + "<context id=\"c\"><period><endDate>2022-06-30</endDate></period></context>" + instance_tail,
       {"Error: Conflicting period type tagging at line 3"},
       1, 0, 0},
      {"forever with content",
       instance_head + "<context id=\"c\"><period><forever>x</forever></period></context>" + instance_tail,
       {"Error: Tag 'forever' does not allow content at line 3"},
       1, 0, 0},
      {"instant twice",
       instance_head + "<context id=\"c\"><period><instant>a</instant><instant>b</instant></period></context>" +
           instance_tail,
       {"Error: Conflicting period type tagging at line 3", "Error: Tag sequence already has a period set at line 3"},
       1, 0, 0},
      {"scenario and the filer's own segment content",
       instance_head + ctx_head + "<segment><my:state>MI<my:x/><my:state>n</my:state></my:state></segment>" +
           "</entity><period><instant>2022-06-30</instant></period><scenario/>" +
           "<scenario><my:kind a=\"1\">actual</my:kind></scenario></context>\n" + instance_tail,
       {},
       1, 0, 0},
      {"stray closing tag in a segment still reported",
       instance_head + ctx_head + "<segment></my:state></segment>" + ctx_tail + instance_tail,
       {"Error: Unexpected or incorrectly placed tag on line 3: </my:state>"},
       1, 0, 0},
      {"bad precision",
       instance_head + "<a:f precision=\"x\" decimals=\"-3\">1</a:f>" + instance_tail,
       {"Error: Syntax error in 'precision' value 'x' at line 3"},
       0, 0, 1},
      {"text at top", instance_head + "stray" + instance_tail, {"Error: Unexpected text on line 3: stray"}, 0, 0, 0},
  };
  // A new model for each case, so counts can't carry over from the one before.
  for (const auto& c : cases) {
    xbrl_model model;
    const load_outcome out = load(model, c.text);
    // Faults in the document don't change the result: even the empty text loads with 0, and only
    // the messages tell that something was wrong.
    EXPECT_EQ(out.result, 0) << c.name;
    // Whole vectors are compared, so the wording, order and number of messages must all match.
    EXPECT_EQ(out.messages, c.messages) << c.name;
    EXPECT_EQ(model.get_context_count(), c.contexts) << c.name;
    EXPECT_EQ(model.get_unit_count(), c.units) << c.name;
    EXPECT_EQ(model.get_fact_count(), c.facts) << c.name;
  }
}

// Follows one document without errors into the stored records. Units are written z then a and
// contexts i then d, so the index order checked below can only come from sorting.
TEST(XbrlLoadXml, RecordsAsRead) {
  xbrl_model model;
  const std::string text = instance_head +
                           "<link:schemaRef xlink:type=\"simple\" xlink:href=\"clx-20220630.xsd\"/>\n"
                           "<unit id=\"z\"><measure>iso4217:USD</measure></unit>\n"
                           "<unit id=\"a\"><divide><unitNumerator><measure>iso4217:USD</measure></unitNumerator>"
                           "<unitDenominator><measure>xbrli:shares</measure></unitDenominator></divide></unit>\n"
                           "<context id=\"i\"><entity><identifier scheme=\"http://www.sec.gov/CIK\">0000021076"
                           "</identifier><segment><xbrldi:typedMember dimension=\"t:Axis\"><t:dom/>"
                           "</xbrldi:typedMember><xbrldi:explicitMember dimension=\"x:Axis\">x:Member"
                           "</xbrldi:explicitMember></segment></entity>"
                           "<period><forever/></period></context>\n"
                           "<context id=\"d\"><entity><identifier scheme=\"s\">1</identifier></entity>"
                           "<period><startDate>2021-07-01</startDate><endDate>2022-06-30</endDate></period>"
                           "<scenario><my:note>n</my:note><xbrldi:explicitMember dimension=\"s:Axis\">s:M"
                           "</xbrldi:explicitMember></scenario></context>\n"
                           "<a:Tuple id=\"t1\">\n <a:x>1</a:x>\n <a:y>2</a:y> <a:z>3</a:z></a:Tuple>\n"
                           "<us-gaap:Revenues contextRef=\"d\" unitRef=\"z\" decimals=\"INF\" xsi:nil=\"TRUE\"/>\n" +
                           instance_tail;
  const load_outcome out = load(model, text);
  ASSERT_EQ(out.result, 0);
  // The streamed text is evaluated only when the check fails, so messages[0] is not touched while
  // the list is empty.
  EXPECT_TRUE(out.messages.empty()) << out.messages[0];
  EXPECT_EQ(std::string(model.schema_reference), "clx-20220630.xsd");
  EXPECT_EQ(model.schema_reference_line, 2);
  EXPECT_EQ(model.get_control_flags() & XM_SOURCE_MASK, XM_SOURCE_XML);

  // Units and contexts are sorted by id.
  ASSERT_EQ(model.get_unit_count(), 2);
  xm_unit_p_s unit{};
  model.get_unit(0, &unit);
  EXPECT_STREQ(unit.id, "a");
  EXPECT_STREQ(unit.divide_numerator, "iso4217:USD");
  EXPECT_STREQ(unit.divide_denominator, "xbrli:shares");
  model.get_unit(1, &unit);
  EXPECT_STREQ(unit.measure[0], "iso4217:USD");
  EXPECT_EQ(unit.u_sy, 3);

  ASSERT_EQ(model.get_context_count(), 2);
  xm_context_p_s context{};
  model.get_context(0, &context);
  EXPECT_STREQ(context.id, "d");
  // A start and end date give kind 2, and forever gives kind 3 below.
  EXPECT_EQ(context.period_kind, 2);
  EXPECT_STREQ(context.date_a, "2021-07-01");
  EXPECT_STREQ(context.date_b, "2022-06-30");
  // A scenario's members take the slots after the segment's.
  EXPECT_STREQ(context.dimension[0], "s:Axis");
  // This context has no segment, so the scenario's member lands in slot 0.
  EXPECT_STREQ(context.value[0], "s:M");
  EXPECT_EQ(context.member_flags[0], XM_MEMBER_EXPLICIT);
  // The my:note element before the member used no slot, so slot 1 stays at zero.
  EXPECT_EQ(context.member_flags[1], 0);
  model.get_context(1, &context);
  EXPECT_STREQ(context.id, "i");
  EXPECT_STREQ(context.entity, "0000021076");
  EXPECT_STREQ(context.scheme, "http://www.sec.gov/CIK");
  EXPECT_EQ(context.period_kind, 3);
  // A period without dates keeps the word itself in the first date field.
  EXPECT_STREQ(context.date_a, "forever");
  // An empty typed domain: empty value, typed flag, no message.
  EXPECT_STREQ(context.dimension[0], "t:Axis");
  // For a typed member the domain is the name of the element inside it.
  EXPECT_STREQ(context.domain[0], "t:dom");
  EXPECT_STREQ(context.value[0], "");
  EXPECT_EQ(context.member_flags[0], XM_MEMBER_TYPED);
  // Typed and explicit members share one run of slots in document order, so the explicit one,
  // written second, is in slot 1.
  EXPECT_STREQ(context.value[1], "x:Member");
  EXPECT_EQ(context.member_flags[1], XM_MEMBER_EXPLICIT);

  // A tuple is one fact holding its children's texts.
  ASSERT_EQ(model.get_fact_count(), 2);
  xm_fact_s stored{};
  model.get_fact(0, &stored);
  // The element keeps its prefix and the concept is the local name alone, so "a:Tuple" gives
  // "Tuple".
  EXPECT_EQ(text_of(model, stored.element), "a:Tuple");
  EXPECT_EQ(text_of(model, stored.concept_), "Tuple");
  // White space before the first child is dropped. The line feed after a:x is stored as a carriage
  // return, followed by the space that indents a:y; the space between a:y and a:z is kept as it
  // is.
  EXPECT_EQ(text_of(model, stored.data), "1\r 2 3");  // the document's line break
  EXPECT_EQ(stored.o_sy, 7);
  EXPECT_EQ(stored.c_sy, 9);
  EXPECT_EQ(stored.concept_x, -1);
  model.get_fact(1, &stored);
  EXPECT_EQ(text_of(model, stored.prefix), "us-gaap");
  EXPECT_EQ(text_of(model, stored.context_id), "d");
  // INF is stored as a marker value of its own, distinct from the -1 that stands for an attribute
  // not given, as precision shows on the next line.
  EXPECT_EQ(stored.decimals, XM_PVALUE_INF);
  EXPECT_EQ(stored.precision, -1);
  // The value is written "TRUE" in the document, so upper case is accepted.
  EXPECT_EQ(stored.nil, 1);
  // A self-closed fact has neither content nor a closing tag, so these positions stay at -1.
  EXPECT_EQ(stored.d_sx, -1);
  EXPECT_EQ(stored.c_ey, -1);
}

// Facts the reader once cut short: a tuple holding a tuple of its own name
// ends at its own closing tag, and a concept whose local name begins with a
// non-ASCII letter keeps its attributes.
TEST(XbrlLoadXml, NestedTuplesAndNonAsciiNames) {
  struct fact_case {
    const char* name;
    std::string body;
    std::vector<std::string> facts;  // element, context and data of each fact
  } cases[] = {
      {"tuple in a tuple of its name",
       "<a:T id=\"o\"><a:x>1</a:x> <a:T id=\"i\"><a:x>2</a:x></a:T> <a:x>3</a:x></a:T>\n<a:f contextRef=\"c\">4</a:f>",
       {"a:T||1 2 3", "a:f|c|4"}},
      {"three deep", "<a:T><a:T><a:T>1</a:T></a:T> 2</a:T><a:f>5</a:f>", {"a:T||1 2", "a:f||5"}},
      {"an empty tuple of the same name", "<a:T><a:T/> 1</a:T><a:f>5</a:f>", {"a:T||1", "a:f||5"}},
      {"non-ASCII local name", "<tx:\xC3\xB3 contextRef=\"c\" unitRef=\"u\">7</tx:\xC3\xB3>",
       {"tx:\xC3\xB3|c|7"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    xbrl_model model;
    const load_outcome out = load(model, instance_head + c.body + "\n" + instance_tail);
    ASSERT_EQ(out.result, 0);
    EXPECT_TRUE(out.messages.empty()) << out.messages[0];
    // A wrong count ends the test here, before the field by field comparison.
    ASSERT_EQ(model.get_fact_count(), static_cast<int>(c.facts.size()));
    std::vector<std::string> seen;
    for (int i = 0; i < model.get_fact_count(); ++i) {
      xm_fact_s stored{};
      model.get_fact(i, &stored);
      seen.push_back(text_of(model, stored.element) + "|" + text_of(model, stored.context_id) + "|" +
                     text_of(model, stored.data));
    }
    EXPECT_EQ(seen, c.facts);
  }
}

// Loads a footnote link with good and faulty locators, arcs and footnotes side by side, to show
// which faults drop an element and which only draw a message.
TEST(XbrlLoadXml, FootnoteLinks) {
  xbrl_model model;
  // Each element takes one line: locators on 4 and 5, arcs on 6 to 8, footnotes on 9 to 12. The
  // expected messages refer to these numbers.
  const std::string text =
      instance_head +
      "<link:footnoteLink xlink:type=\"extended\" xlink:role=\"http://www.xbrl.org/2003/role/link\">\n"
      "<link:loc xlink:type=\"locator\" xlink:href=\"#f1\" xlink:label=\"fact\"/>\n"
      "<link:loc xlink:type=\"simple\" xlink:href=\"#f2\" xlink:label=\"fact\"/>\n"
      "<link:footnoteArc xlink:type=\"arc\" xlink:from=\"fact\" xlink:to=\"note\" "
      "xlink:arcrole=\"http://www.xbrl.org/2003/arcrole/fact-footnote\" order=\"1\" priority=\"\" use=\"Optional\"/>\n"
      "<link:footnoteArc xlink:type=\"arc\" xlink:from=\"fact\" xlink:to=\"note2\" "
      "xlink:arcrole=\"http://www.xbrl.org/2003/arcrole/fact-footnote\" priority=\"x\" use=\"never\"/>\n"
      "<link:footnoteArc xlink:type=\"arc\" xlink:to=\"note\"/>\n"
      "<link:footnote xlink:type=\"resource\" xlink:label=\"empty\" xml:lang=\"en\"/>\n"
      "<link:footnote xlink:type=\"resource\" xlink:label=\"note\" xml:lang=\"en\">Plain &amp; simple</link:footnote>\n"
      "<link:footnote xlink:type=\"resource\" xlink:label=\"note2\">"
      "<xhtml:p xmlns:xhtml=\"http://www.w3.org/1999/xhtml\">Rich</xhtml:p></link:footnote>\n"
      "<link:footnote xlink:type=\"resource\" xml:lang=\"en\">No label</link:footnote>\n"
      "</link:footnoteLink>\n" +
      "<a:f contextRef=\"c\">1</a:f>\n" + instance_tail;
  const load_outcome out = load(model, text);
  ASSERT_EQ(out.result, 0);
  const std::vector<std::string> expected = {
      "Error: Expected 'locator' for 'footnote'  as attribute at line 5",
      "Error: Invalid value 'x' for 'priority' attribute for 'footnoteArc' at line 7",
      "Error: Invalid value 'never' for 'use' attribute for 'footnoteArc' at line 7",
      "Error: Expected 'label' attribute for 'footnote' arc at line 8",
      "Error: Element 'foonote' requires 'lang'  attribute at line 11",
      "Error: Element 'foonote' requires 'label'  attribute at line 12",
  };
  EXPECT_EQ(out.messages, expected);
  // The locator of type "simple" is dropped.
  EXPECT_EQ(model.get_footnote_loc_count(), 1);
  // The arc without a from is dropped, but the one with a bad priority and use is kept.
  ASSERT_EQ(model.get_footnote_arc_count(), 2);
  xm_arc_s first{}, second{};
  model.get_footnote_arc(0, &first);
  model.get_footnote_arc(1, &second);
  // The order of the arcs is not part of this test, so they are told apart by their target and
  // swapped if needed.
  if (text_of(model, first.to) != "note") std::swap(first, second);
  // The document says "Optional", so the case of the value doesn't matter.
  EXPECT_EQ(first.use, 1);
  // An empty priority counts as not given and draws no message, unlike the "x" of the other arc.
  EXPECT_EQ(first.priority, -1);
  EXPECT_EQ(first.arc_flags, 0u);
  EXPECT_NE(first.order, -1);
  // The bad values leave a mark on the stored arc as well as in the log.
  EXPECT_EQ(second.arc_flags, 0x100u);
  // Offsets are compared here, not texts, so two equal copies of the string would fail.
  EXPECT_EQ(first.arcrole, second.arcrole);  // one pooled text for a run of equal arcroles

  // Footnotes sorted by label; the empty tag and the elements after it load.
  ASSERT_EQ(model.get_footnote_count(), 3);
  xm_footnote_p_s note{};
  model.get_footnote(0, &note);
  EXPECT_STREQ(note.label, "empty");
  EXPECT_STREQ(note.text, "");
  model.get_footnote(1, &note);
  // Without markup inside, the entity is decoded: "&amp;" becomes "&".
  EXPECT_STREQ(note.text, "Plain & simple");
  EXPECT_EQ(note.html_flag, 0);
  model.get_footnote(2, &note);
  // A missing language draws a message but the footnote stays, with an empty string. A missing
  // label drops it, which is why four footnotes in the document give three here.
  EXPECT_STREQ(note.language, "");
  EXPECT_EQ(note.html_flag, 1);
  // With markup inside, the content is kept as written, tags and namespace included, and html_flag
  // tells the two forms apart.
  EXPECT_STREQ(note.text, "<xhtml:p xmlns:xhtml=\"http://www.w3.org/1999/xhtml\">Rich</xhtml:p>");
  // The fact after the link is still read, so none of the faults above ended the load.
  EXPECT_EQ(model.get_fact_count(), 1);
}

// The text ends without closing a:g or the root. The reader takes what follows a:g, including a:h,
// as its content and gives up, but keeps what it had read before.
TEST(XbrlLoadXml, FactLeftOpenStopsTheLoad) {
  xbrl_model model;
  const load_outcome out =
      load(model,
           instance_head + "<context id=\"c\"/>\n<a:f contextRef=\"c\">1</a:f>\n<a:g contextRef=\"c\">2\n<a:h>3</a:h>\n");
  // Even a stopped load returns 0, so a caller has to look at the messages to notice it.
  EXPECT_EQ(out.result, 0);
  ASSERT_EQ(out.messages.size(), 1u);
  // rfind with position 0 tests only whether the message starts with this text; the rest of the
  // quoted content is left unchecked. The head takes two lines, the context is on 3 and a:f on 4,
  // so a:g is on 5.
  EXPECT_EQ(out.messages[0].rfind("Error: Incomplete or badly tagged item assumed to be fact content at line 5, "
                                  "PARSE STOPPED: '2",
                                  0),
            0u)
      << out.messages[0];
  // Only a:f counts; neither the open a:g nor the a:h inside it becomes a fact.
  EXPECT_EQ(model.get_fact_count(), 1);
  EXPECT_EQ(model.get_context_count(), 1);
}

TEST(XbrlLoadXml, LoadReplacesTheInstanceAndFileErrorsPassThrough) {
  xbrl_model model;
  load(model, instance_head + "<a:f>1</a:f><a:g>2</a:g>" + instance_tail);
  ASSERT_EQ(model.get_fact_count(), 2);
  load(model, instance_head + "<a:f>1</a:f>" + instance_tail);
  // One fact, not three: a second load into the same model clears the first instance instead of
  // adding to it.
  EXPECT_EQ(model.get_fact_count(), 1);
  // Here the overload that takes a path is called. A file that can't be opened gives a negative
  // result, unlike faults in the content, and no log is needed.
  EXPECT_LT(model.load_xbrl("/nonexistent/folder/instance.xml", nullptr, nullptr, 0), 0);
  // The typed variable selects the mapped_data overload, since a bare nullptr has no pointer type
  // of its own to choose by.
  mapped_data* none = nullptr;
  EXPECT_EQ(model.load_xbrl(none, nullptr, nullptr), ERROR_PARAMETER);
}

}  // namespace
