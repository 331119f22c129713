// The linkbase reader over small linkbases: each arc kind's checks, end
// markers, role reference kinds, schemas named by locators, labels and
// references with their parts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/SGML/xbrl/tests/xbrl_test_support.h"
#include "FrameWork/SGML/xbrl/xbrl_dts_load.h"
#include "FrameWork/SGML/xbrl/xbrl_model.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/xml_mini_parse.h"
#include "FrameWork/Support/documents/mapped_data.h"

using xbrl_test::load_outcome;

namespace {

const std::string open_linkbase =
    "<?xml version=\"1.0\"?>\n<link:linkbase xmlns:link=\"http://www.xbrl.org/2003/linkbase\" "
    "xmlns:xlink=\"http://www.w3.org/1999/xlink\">\n";
const std::string close_linkbase = "</link:linkbase>\n";

// Prepares by hand what the linkbase reader needs: the model's instance and taxonomy tables, a
// mapped document, a parser on it, a work buffer and the load record that ties them together. The
// model belongs to the caller, who looks into its tables afterwards. Since the tables are
// initialized on each call, read one linkbase per model if its records are to be counted.
load_outcome read_linkbase(xbrl_model& model, const std::string& body, const char* uri = "/taxonomy/lab.xml") {
  model.initialize_instance_data();
  model.initialize_taxonomy_data();
  mapped_data document;
  EXPECT_EQ(document.map_string((open_linkbase + body + close_linkbase).c_str(), nullptr, nullptr), 0);
  xml_mini_parse parse;
  class log messages;
  // The load record is given no log of its own here; the reader's messages come through the
  // parser.
  parse.message_log = &messages;
  EXPECT_EQ(parse.initialize_parse(&document), 0);
  // The load record only points at this buffer, so the vector has to live until the reader
  // returns.
  std::vector<char> buffer(0x10000);
  xm_dts_load_s load;
  load.parse = &parse;
  load.buffer = buffer.data();
  load.buffer_size = static_cast<int>(buffer.size());
  // The address of the linkbase is the base for relative locators: with the default, a.xsd becomes
  // /taxonomy/a.xsd.
  std::snprintf(load.uri, sizeof load.uri, "%s", uri);
  // A recognizable number, which LinksMarkersAndSchemas finds again in the s_lx of the stored
  // link.
  load.s_lx = 3;
  load_outcome out;
  out.result = model.load_taxonomy_linkbase(&load, 0);
  for (int i = 0;; ++i) {
    const char* m = messages.get_message_pointer(i);
    if (!m) break;
    out.messages.push_back(m);
  }
  return out;
}

std::string link(const char* kind, const std::string& inner) {
  return std::string("<link:") + kind + "Link xlink:type=\"extended\" xlink:role=\"http://www.xbrl.org/2003/role/link\">" +
         "<link:loc xlink:type=\"locator\" xlink:href=\"a.xsd#a_A\" xlink:label=\"A\"/>" +
         "<link:loc xlink:type=\"locator\" xlink:href=\"a.xsd#a_B\" xlink:label=\"B\"/>" + inner + "</link:" + kind +
         "Link>\n";
}

TEST(XbrlLoadLinkbase, ArcChecks) {
  // One arcrole serves the arcs of all kinds, and no row expects a message about it.
  const std::string arcrole = " xlink:arcrole=\"http://www.xbrl.org/2003/arcrole/summation-item\"";
  struct arc_case {
    const char* name;
    const char* kind;
    std::string arc;
    // The complete list in order; an empty list means that the arc must be read without complaint.
    std::vector<std::string> messages;
    int stored;  // arcs stored, -1 for none
    int use;
    // The value 0x100 marks a calculation arc that was stored although its use or priority could
    // not be read; its use is then 0.
    uint32_t flags;
  };
  // The rows separate faults that drop an arc from those that only mark it. A missing weight, from
  // or to drops it, while a bad use or priority on a calculation arc keeps it with a flag. A label
  // arc with the same bad priority is dropped. Capitals are accepted in PROHIBITED, which is
  // stored as 2, but not in closed="TRUE". An arc that lacks its closing tag is reported and still
  // stored.
  const arc_case cases[] = {
      {"calculation without weight", "calculation",
       "<link:calculationArc xlink:type=\"arc\"" + arcrole + " xlink:from=\"A\" xlink:to=\"B\"/>",
       {"Error: Expected 'weight' attribute for 'calculationArc' at line 3"}, -1, 0, 0},
      {"calculation without from", "calculation",
       "<link:calculationArc xlink:type=\"arc\"" + arcrole + " xlink:to=\"B\" weight=\"1\"/>",
       {"Error: Expected 'from' attribute for 'calculationArc' at line 3"}, -1, 0, 0},
      {"prohibited in capitals", "calculation",
       "<link:calculationArc xlink:type=\"arc\"" + arcrole + " xlink:from=\"A\" xlink:to=\"B\" weight=\"1\" "
       "use=\"PROHIBITED\" priority=\"1\"/>",
       {}, 1, 2, 0},
      {"use maybe", "calculation",
       "<link:calculationArc xlink:type=\"arc\"" + arcrole + " xlink:from=\"A\" xlink:to=\"B\" weight=\"1\" "
       "use=\"maybe\"/>",
       {"Error: Invalid value 'maybe' for 'use' attribute for 'calculationArc' at line 3"}, 1, 0, 0x100},
      {"calculation priority x", "calculation",
       "<link:calculationArc xlink:type=\"arc\"" + arcrole + " xlink:from=\"A\" xlink:to=\"B\" weight=\"1\" "
       "priority=\"x\"/>",
       {"Error: Invalid value 'x' for 'priority' attribute for 'calculationArc' at line 3"}, 1, 0, 0x100},
      {"label priority x", "label",
       "<link:labelArc xlink:type=\"arc\"" + arcrole + " xlink:from=\"A\" xlink:to=\"B\" priority=\"x\"/>",
       {"Error: Syntax error in 'priority' attribute for 'labelArc' at line 3"}, -1, 0, 0},
      {"label arc of another type", "label",
       "<link:labelArc xlink:type=\"simple\"" + arcrole + " xlink:from=\"A\" xlink:to=\"B\"/>",
       {"Error: Expected 'arc' for 'labelArc'  as attribute at line 3"}, -1, 0, 0},
      {"closed in capitals", "definition",
       "<link:definitionArc xlink:type=\"arc\"" + arcrole + " xlink:from=\"A\" xlink:to=\"B\" closed=\"TRUE\"/>",
       {"Error: Value for 'closed' for 'definition'  as attribute at line 3"}, -1, 0, 0},
      {"empty context element", "definition",
       "<link:definitionArc xlink:type=\"arc\"" + arcrole + " xlink:from=\"A\" xlink:to=\"B\" "
       "xbrldt:contextElement=\"\"/>",
       {"Error: Expected 'contextElement' attribute for 'definitionArc' at line 3"}, -1, 0, 0},
      {"presentation arc not closed", "presentation",
       "<link:presentationArc xlink:type=\"arc\"" + arcrole + " xlink:from=\"A\" xlink:to=\"B\">"
       "<link:loc xlink:type=\"locator\" xlink:href=\"a.xsd#a_C\" xlink:label=\"C\"/>",
       {"Error: Expected '/presentationArc' tag to close 'presentationArc' tag at line 3"}, 1, 0, 0},
      {"reference arc without to", "reference",
       "<link:referenceArc xlink:type=\"arc\"" + arcrole + " xlink:from=\"A\"></link:referenceArc>",
       {"Error: Expected 'to' attribute for 'referenceArc' at line 3"}, -1, 0, 0},
  };
  for (const auto& c : cases) {
    xbrl_model model;
    const load_outcome out = read_linkbase(model, link(c.kind, c.arc));
    // Faults in arcs are only logged; the reader's result stays 0 in every row.
    EXPECT_EQ(out.result, 0) << c.name;
    EXPECT_EQ(out.messages, c.messages) << c.name;
    // Picks the table that belongs to the row's kind. Reference is the fallback, so a row of a new
    // kind would be looked up among the reference arcs until it has a branch here.
    xm_table<xm_arc_s>* arcs = std::string(c.kind) == "calculation"    ? &model.calculation_arcs
                               : std::string(c.kind) == "definition"   ? &model.definition_arcs
                               : std::string(c.kind) == "label"        ? &model.label_arcs
                               : std::string(c.kind) == "presentation" ? &model.presentation_arcs
                                                                       : &model.reference_arcs;
    // A link whose only arc was refused leaves the table empty: without a stored arc there is no
    // end marker either.
    if (c.stored < 0) {
      EXPECT_EQ(arcs->count(), 0) << c.name;
      continue;
    }
    // With stored at 1 the table has 2 records: the arc at index 0 and the marker at index 1,
    // which is known by its closing flag and an o_sx of -1.
    ASSERT_EQ(arcs->count(), c.stored + 1) << c.name;  // and the end marker
    EXPECT_EQ(arcs->at(0)->use, c.use) << c.name;
    EXPECT_EQ(arcs->at(0)->arc_flags, c.flags) << c.name;
    EXPECT_EQ(arcs->at(c.stored)->arc_flags, XM_RECORD_CLOSING) << c.name;
    EXPECT_EQ(arcs->at(c.stored)->o_sx, -1) << c.name;
  }
}

TEST(XbrlLoadLinkbase, LinksMarkersAndSchemas) {
  xbrl_model model;
  // The order of the tags matters. r1 and r2 stand before the presentation link, while r3 follows
  // the last link. r3 also has two faults, a wrong type and no href, and each gets its own
  // message.
  const std::string body =
      "<link:roleRef xlink:type=\"simple\" roleURI=\"r1\" xlink:href=\"s.xsd#r1\"/>\n"
      "<link:roleRef xlink:type=\"simple\" roleURI=\"r2\" xlink:href=\"s.xsd#r2\"/>\n"
      "<link:presentationLink xlink:type=\"extended\" xlink:role=\"r1\">"
      "<link:loc xlink:type=\"locator\" xlink:href=\"a.xsd#a_A\" xlink:label=\"A\"/>"
      "<link:loc xlink:type=\"locator\" xlink:href=\"http://x.org/b.xsd#b_B\" xlink:label=\"B\"/>"
      "<link:loc xlink:type=\"locator\" xlink:href=\"c.xsd#xpointer(//*[@id='c_C'])\" xlink:label=\"C\"/>"
      "<link:presentationArc xlink:type=\"arc\" xlink:arcrole=\"http://www.xbrl.org/2003/arcrole/parent-child\" "
      "xlink:from=\"A\" xlink:to=\"B\" order=\"1\"/>"
      "</link:presentationLink>\n"
      "<link:calculationLink xlink:type=\"extended\"/>\n"
      "<link:roleRef xlink:type=\"locator\" roleURI=\"r3\"/>\n";
  const load_outcome out = read_linkbase(model, body);
  EXPECT_EQ(out.result, 0);
  const std::vector<std::string> expected = {
      "Error: Expected 'type' as 'simple' for 'roleRef' tag, value is 'locator'",
      "Error: Expected 'href' for 'roleRef' tag",
  };
  EXPECT_EQ(out.messages, expected);
  // Role references take the kind of the first link after them.
  ASSERT_EQ(model.role_references.count(), 3);
  EXPECT_EQ(model.role_references.at(0)->src_type, XM_RRST_PRESENTATION);
  EXPECT_EQ(model.role_references.at(1)->src_type, XM_RRST_PRESENTATION);
  // No link follows r3, so its src_type is 0, although a calculation link stands before it.
  EXPECT_EQ(model.role_references.at(2)->src_type, 0);
  EXPECT_EQ(model.role_references.at(2)->position, 2);

  ASSERT_EQ(model.presentation_links.count(), 1);
  // The link record holds the index of its first locator and first arc; the records run on from
  // there up to the closing marker.
  EXPECT_EQ(model.presentation_links.at(0)->f_loc_index, 0);
  EXPECT_EQ(model.presentation_links.at(0)->f_arc_index, 0);
  EXPECT_EQ(model.presentation_links.at(0)->s_lx, 3);
  // Three locators and the closing record at index 3.
  ASSERT_EQ(model.presentation_locators.count(), 4);
  EXPECT_EQ(model.presentation_locators.at(3)->loc_flags, XM_RECORD_CLOSING);
  // The locator keeps its href as written, with the fragment. The field is a handle into the
  // model's strings, so get_string is needed to read it.
  EXPECT_STREQ(model.get_string(static_cast<int>(model.presentation_locators.at(1)->href)), "http://x.org/b.xsd#b_B");
  ASSERT_EQ(model.presentation_arcs.count(), 2);

  // An empty link: a record with no first indexes and no markers.
  ASSERT_EQ(model.calculation_links.count(), 1);
  EXPECT_EQ(model.calculation_links.at(0)->f_loc_index, -1);
  EXPECT_EQ(model.calculation_links.at(0)->f_arc_index, -1);
  EXPECT_EQ(model.calculation_locators.count(), 0);

  // The schemas the locators point into, relative ones beside the linkbase.
  EXPECT_GE(model.schema_find("/taxonomy/a.xsd"), 0);
  EXPECT_GE(model.schema_find("http://x.org/b.xsd"), 0);
  // A fragment is no part of the file, also when it holds a "/".
  EXPECT_GE(model.schema_find("/taxonomy/c.xsd"), 0);
  // One schema each for a.xsd, b.xsd and c.xsd. The s.xsd named by the role references is not
  // among them, since only locators add schemas here.
  EXPECT_EQ(model.schemas.count(), 3);
}

TEST(XbrlLoadLinkbase, LabelsAndReferences) {
  xbrl_model model;
  const std::string body =
      "<link:labelLink xlink:type=\"extended\" xlink:role=\"http://www.xbrl.org/2003/role/link\">"
      "<link:label xlink:type=\"resource\" xlink:label=\"lab_us-gaap_Assets\" "
      "xlink:role=\"http://www.xbrl.org/2003/role/terseLabel\" xml:lang=\"en-US\">Assets, <b>total</b></link:label>"
      "<link:label xlink:type=\"resource\" xlink:label=\"plain\" xml:lang=\"en\">Plain</link:label>"
      "</link:labelLink>\n"
      "<link:referenceLink xlink:type=\"extended\">"
      "<link:reference xlink:type=\"resource\" xlink:label=\"r1\">"
      "<ref:Name>Accounting Standards Codification</ref:Name><ref:Section>210</ref:Section></link:reference>"
      "<link:reference xlink:type=\"resource\" xlink:label=\"r2\"/>"
      "<link:reference xlink:type=\"resource\" xlink:label=\"r3\"><ref:Name>Open</link:reference>"
      "</link:referenceLink>\n";
  const load_outcome out = read_linkbase(model, body);
  EXPECT_EQ(out.result, 0);
  const std::vector<std::string> expected = {
      "Error: Improper coding in reference data iten in 'reference' at line 4"};
  EXPECT_EQ(out.messages, expected);

  ASSERT_EQ(model.get_label_count(), 2);
  xm_label_p_s label{};
  model.get_label(0, &label);
  // From lab_us-gaap_Assets only the text after the last underscore is left.
  EXPECT_STREQ(label.concept_, "Assets");
  // The role address is cut down to its last segment.
  EXPECT_STREQ(label.role_uri, "terseLabel");
  EXPECT_STREQ(label.language, "en-US");
  // Markup inside a label is removed and its text is kept, so the b tags vanish around "total".
  EXPECT_STREQ(label.text, "Assets, total");
  EXPECT_EQ(label.link_x, 0);
  model.get_label(1, &label);
  EXPECT_STREQ(label.concept_, "plain");  // no "_": the whole label

  ASSERT_EQ(model.reference_items.count(), 3);
  xm_r_item_s* first = model.reference_items.at(0);
  EXPECT_EQ(first->f_data_index, 0);
  // r2 has no parts, so it has no first index.
  EXPECT_EQ(model.reference_items.at(1)->f_data_index, -1);
  // Two parts and their end marker, then the part cut short and its marker.
  ASSERT_EQ(model.reference_parts.count(), 5);
  EXPECT_STREQ(model.get_string(static_cast<int>(model.reference_parts.at(0)->tag)), "ref:Name");
  // The content keeps the part's own tags around the text, while the tag field holds just the name
  // with its prefix.
  EXPECT_STREQ(model.get_string(static_cast<int>(model.reference_parts.at(0)->content)),
               "<ref:Name>Accounting Standards Codification</ref:Name>");
  // Index 2 ends the parts of r1 and index 4 those of r3. r2 lies between them and adds nothing,
  // not even a marker.
  EXPECT_EQ(model.reference_parts.at(2)->rd_flags, XM_RECORD_CLOSING);
  EXPECT_EQ(model.reference_parts.at(4)->rd_flags, XM_RECORD_CLOSING);
  ASSERT_EQ(model.reference_links.count(), 1);
  EXPECT_EQ(model.reference_links.at(0)->f_reference_index, 0);
}

TEST(XbrlLoadLinkbase, FormulaLinkbasesAndStrayTags) {
  xbrl_model model;
  // Set up by hand because read_linkbase writes its own root element, which does not declare the
  // formula namespace.
  model.initialize_instance_data();
  const std::string formula =
      "<link:linkbase xmlns:link=\"http://www.xbrl.org/2003/linkbase\" xmlns:formula=\"http://xbrl.org/2008/formula\">"
      "<link:calculationLink xlink:type=\"extended\"/></link:linkbase>";
  mapped_data document;
  ASSERT_EQ(document.map_string(formula.c_str(), nullptr, nullptr), 0);
  xml_mini_parse parse;
  ASSERT_EQ(parse.initialize_parse(&document), 0);
  std::vector<char> buffer(4096);
  xm_dts_load_s load;
  load.parse = &parse;
  load.buffer = buffer.data();
  load.buffer_size = static_cast<int>(buffer.size());
  // The reader returns 0 but leaves the content alone: the empty calculation link gives no record,
  // whereas the one in LinksMarkersAndSchemas does.
  EXPECT_EQ(model.load_taxonomy_linkbase(&load, 0), 0);
  EXPECT_EQ(model.calculation_links.count(), 0);

  const load_outcome out = read_linkbase(model, "<link:arcroleRef arcroleURI=\"a\"><x/>\n<link:foo/>\n");
  const std::vector<std::string> expected = {
      "Error: Expected '/arcroleRef' tag to close arcroleRef tag at line 3",
      "Error: Unexpected or incorrectly placed tag on line 3: <x/>",
      "Error: Unexpected or incorrectly placed tag on line 4: <link:foo/>",
  };
  EXPECT_EQ(out.messages, expected);
}

}  // namespace
