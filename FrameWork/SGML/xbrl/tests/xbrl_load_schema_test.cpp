// The schema reader and the data-type reader over small schemas: messages
// before the schema tag, the entry point, imports (listed once, "/./"
// removed, base schemas ignored), concept attributes and enumerations,
// role types, linkbase references and type schemas.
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

// Both halves of the model are initialized first, so the tables hold just what this text adds. The
// text is mapped from memory, and nothing is read from uri: it is the address that the schema's
// relative locations are resolved against and that becomes the entry point's file. The checks in
// here are EXPECT because gtest's ASSERT macros return without a value and do not compile in a
// function that returns one.
load_outcome read_schema(xbrl_model& model, const std::string& text, const char* uri = "http://example.com/tax/a.xsd") {
  model.initialize_instance_data();
  model.initialize_taxonomy_data();
  mapped_data document;
  EXPECT_EQ(document.map_string(text.c_str(), nullptr, nullptr), 0);
  xml_mini_parse parse;
  // The class keyword is needed wherever the C library's log function is in view, because a
  // function name hides a class of the same name in the same scope.
  class log messages;
  parse.message_log = &messages;
  EXPECT_EQ(parse.initialize_parse(&document), 0);
  // The vector owns the reader's work buffer, while the load record holds just its address and
  // size. It has to stay alive, and must not be resized, until load_taxonomy_schema has returned.
  std::vector<char> buffer(0x10000);
  xm_dts_load_s load;
  load.parse = &parse;
  load.buffer = buffer.data();
  load.buffer_size = static_cast<int>(buffer.size());
  std::snprintf(load.uri, sizeof load.uri, "%s", uri);
  load.s_dx = 0;
  load_outcome out;
  out.result = model.load_taxonomy_schema(&load);
  // The log is read by index until it returns null, so no count is needed. Each text is copied
  // into a std::string, because the log is destroyed when this function returns and its pointers
  // must not outlive it.
  for (int i = 0;; ++i) {
    const char* m = messages.get_message_pointer(i);
    if (!m) break;
    out.messages.push_back(m);
  }
  return out;
}

const std::string schema_tag =
    "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" xmlns:my=\"http://my.example/2022\" "
    "targetNamespace=\"http://my.example/2022\">\n";

// Each case pairs a schema with the full list of messages it has to cause; an empty list means the
// reader must stay silent. Several silent cases guard against false alarms: an element without a
// type is accepted outside the item group, while the same gap in an xbrli:item is an error.
TEST(XbrlLoadSchema, Messages) {
  const struct {
    const char* name;
    std::string text;
    std::vector<std::string> messages;
  } cases[] = {
      {"schema first", schema_tag + "</xs:schema>", {}},
      {"tags before the schema",
       "<a/><b/>" + schema_tag + "</xs:schema>",
       {"Warning: Expected '<?xml .... >' prior to tags", "Error: Expected '<schema .... >' prior to tags",
        "Error: Unexpected or incorrectly placed tag on line 1: <a/>",
        "Error: Unexpected or incorrectly placed tag on line 1: <b/>"}},
      {"second schema", schema_tag + schema_tag + "</xs:schema>", {"Error: Unexpected '<schema .... >' at line 2"}},
      {"import without location", schema_tag + "<xs:import namespace=\"n\"/></xs:schema>",
       {"Error: No schemaLocation for import at line 2: 'http://example.com/tax/a.xsd'"}},
      {"item without name or type", schema_tag + "<xs:element id=\"x\" substitutionGroup=\"xbrli:item\"/></xs:schema>",
       {"Error: Concept 'name' attribute required at line 2",
        "Error: Data 'type' attribute required or the code requires direct/child specification at line 2: ''"}},
      // XML Schema gives an element without a type its head's type, or the
      // ur-type outside a substitution group; a type declared inside the
      // element (a tuple's content model) is a type too.
      {"plain element without type", schema_tag + "<xs:element name=\"seg\"/></xs:schema>", {}},
      {"element of another head", schema_tag + "<xs:element name=\"D\" substitutionGroup=\"r:Base\"/></xs:schema>", {}},
      {"tuple with its content model",
       schema_tag + "<xs:element name=\"T\" substitutionGroup=\"xbrli:tuple\"><xs:complexType>"
                    "<xs:complexContent><xs:restriction base=\"xs:anyType\"><xs:sequence>"
                    "<xs:element name=\"in\"><xs:complexType/></xs:element></xs:sequence>"
                    "<xs:attribute name=\"id\" type=\"xs:ID\"/></xs:restriction></xs:complexContent>"
                    "</xs:complexType></xs:element></xs:schema>",
       {}},
      {"schema declarations that make no concept",
       schema_tag + "<xs:group name=\"g\"><xs:sequence><xs:group ref=\"h\"/></xs:sequence></xs:group>"
                    "<xs:attributeGroup name=\"a\"><xs:attribute name=\"b\"/></xs:attributeGroup>"
                    "<xs:complexType name=\"holder\"><xs:sequence><xs:element name=\"x\"><xs:complexType>"
                    "<xs:sequence/></xs:complexType></xs:element></xs:sequence></xs:complexType>"
                    "<xs:complexType name=\"holderType\"><xs:complexContent><xs:extension base=\"r:b\">"
                    "<xs:attribute name=\"c\"/></xs:extension></xs:complexContent></xs:complexType>"
                    "<xs:annotation><xs:appinfo><other:note xmlns:other=\"o\"><other:x>t</other:x></other:note>"
                    "</xs:appinfo></xs:annotation></xs:schema>",
       {}},
      {"bad period type", schema_tag + "<xs:element name=\"A\" type=\"t\" xbrli:periodType=\"always\"/></xs:schema>",
       {"Error: Invalid concept period type at line 2: always"}},
      {"enumeration without value",
       schema_tag + "<xs:element name=\"E\"><xs:simpleType><xs:restriction base=\"xs:token\">"
                    "<xs:enumeration/></xs:restriction></xs:simpleType></xs:element></xs:schema>",
       {"Error: Expected 'value' for 'enumeration"}},
      {"role type without uri",
       schema_tag + "<xs:annotation><xs:appinfo><link:roleType id=\"r\"/></xs:appinfo></xs:annotation></xs:schema>",
       {"Error: Expected a 'roleURI' for roleType at line 2"}},
  };
  for (const auto& c : cases) {
    // A model for each case keeps concepts, types and messages of one schema out of the next.
    xbrl_model model;
    const load_outcome out = read_schema(model, c.text);
    // The result is 0 even for the cases with errors: faulty markup is reported through the log
    // and does not make the load fail. The vectors are compared whole, so an extra, missing or
    // reordered message fails the case.
    EXPECT_EQ(out.result, 0) << c.name;
    EXPECT_EQ(out.messages, c.messages) << c.name;
  }
}

TEST(XbrlLoadSchema, ConceptsImportsAndReferences) {
  xbrl_model model;
  const std::string text =
      "<?xml version=\"1.0\"?>\n" + schema_tag +
      "<xs:import namespace=\"x\" schemaLocation=\"http://www.xbrl.org/2003/xbrl-instance-2003-12-31.xsd\"/>\n"
      "<xs:import namespace=\"y\" schemaLocation=\"./sub/./b.xsd\"/>\n"
      "<xs:import namespace=\"y\" schemaLocation=\"sub/b.xsd\"/>\n"
      "<xs:annotation><xs:appinfo>"
      "<link:roleType roleURI=\"http://my.example/role/R1\" id=\"R1\"><link:definition>Balance sheet</link:definition>"
      "<link:usedOn>link:presentationLink</link:usedOn><link:usedOn>link:calculationLink</link:usedOn></link:roleType>"
      "<link:linkbaseRef xlink:type=\"simple\" xlink:href=\"a_lab.xml\" xlink:role=\"r\"/>"
      "<link:linkbaseRef xlink:type=\"simple\"/>"
      "<link:linkbaseRef xlink:type=\"simple\" xlink:href=\"b.xsd#element(/1/3)\"/>"
      "</xs:appinfo></xs:annotation>\n"
      "<xs:simpleType name=\"skipped\"><xs:restriction base=\"xs:token\"><xs:enumeration value=\"v\"/>"
      "</xs:restriction></xs:simpleType>\n"
      "<xs:element name=\"Assets\" id=\"my_Assets\" type=\"xbrli:monetaryItemType\" substitutionGroup=\"xbrli:item\" "
      "abstract=\"TRUE\" xbrli:periodType=\"Instant\" xbrli:balance=\"debit\" nillable=\"true\"/>\n"
      "<xs:element name=\"Kind\" substitutionGroup=\"my:special\"><xs:simpleType><xs:restriction base=\"xs:token\">"
      "<xs:enumeration value=\"A\"/><xs:enumeration value=\"B\"/></xs:restriction></xs:simpleType></xs:element>\n"
      "<xs:complexType name=\"moneyType\"><xs:simpleContent><xs:restriction base=\"xbrli:monetaryItemType\">"
      "<xs:minInclusive value=\"0\"/><xs:enumeration value=\"1\"/></xs:restriction></xs:simpleContent>"
      "</xs:complexType>\n"
      "</xs:schema>\n";
  const load_outcome out = read_schema(model, text);
  EXPECT_EQ(out.result, 0);
  // The index into an empty vector does no harm here, since gtest evaluates the streamed part only
  // after the check has failed, and then there is a first message.
  EXPECT_TRUE(out.messages.empty()) << out.messages[0];
  EXPECT_STREQ(model.entry_point_namespace, "http://my.example/2022");
  EXPECT_STREQ(model.entry_point_prefix, "my");
  EXPECT_STREQ(model.entry_point_file, "http://example.com/tax/a.xsd");

  // The base schema is listed as ignored; the relative one once, cleaned.
  ASSERT_EQ(model.schemas.count(), 2);
  EXPECT_EQ(model.schemas.at(0)->status, XM_LB_IGNORE);
  // Joined to the folder of the schema's address, ./sub/./b.xsd loses both dot segments and
  // becomes the same address as sub/b.xsd. The third import therefore finds an existing entry, and
  // the count is two instead of three.
  EXPECT_STREQ(model.schemas.at(1)->url, "http://example.com/tax/sub/b.xsd");
  // The status is still 0 because reading a schema only lists its imports; following them is left
  // to load_taxonomy.
  EXPECT_EQ(model.schemas.at(1)->status, 0u);

  ASSERT_EQ(model.role_types.count(), 1);
  // Texts such as this one are held as numbers that get_string turns into characters, with 0 where
  // the source gave none. A concept's data_type differs: it is compared directly as characters
  // further down.
  EXPECT_STREQ(model.get_string(static_cast<int>(model.role_types.at(0)->definition)), "Balance sheet");
  // The role type has two usedOn elements and the field holds one value: calculationLink, the
  // later one, has replaced presentationLink.
  EXPECT_STREQ(model.get_string(static_cast<int>(model.role_types.at(0)->used_on)), "link:calculationLink");
  ASSERT_EQ(model.linkbases.count(), 3);
  // A fragment is no part of the file that is fetched.
  EXPECT_STREQ(model.get_string(static_cast<int>(model.linkbases.at(2)->q_href)), "http://example.com/tax/b.xsd");
  EXPECT_STREQ(model.get_string(static_cast<int>(model.linkbases.at(0)->q_href)), "http://example.com/tax/a_lab.xml");
  EXPECT_EQ(model.linkbases.at(1)->q_href, 0u);  // listed, never read

  ASSERT_EQ(model.concepts.count(), 2);
  const xm_concept_s* assets = model.concepts.at(0);
  EXPECT_STREQ(model.get_string(static_cast<int>(assets->prefix)), "my");
  EXPECT_EQ(assets->abstract, 1);
  EXPECT_EQ(assets->nillable, 1);
  // Letter case does not matter in these attribute values: TRUE gives 1 for abstract and Instant
  // gives 1 for the period type, just as the usual spellings would.
  EXPECT_EQ(assets->period_type, 1);
  EXPECT_EQ(assets->balance_type, 2);
  // The field has two uses. For a known head it holds a constant such as XM_SUB_GROUP_ITEM, for
  // another head the number of a string, as with my:special below. Code that reads it must test
  // for the constants before passing it to get_string.
  EXPECT_EQ(assets->substitution_group, XM_SUB_GROUP_ITEM);
  EXPECT_STREQ(assets->data_type, "xbrli:monetaryItemType");
  const xm_concept_s* kind = model.concepts.at(1);
  EXPECT_STREQ(model.get_string(static_cast<int>(kind->restrictions)), "Enumeration:\rA\rB");
  EXPECT_STREQ(model.get_string(kind->substitution_group), "my:special");

  // The named simple and complex types are data types of the schema's own.
  ASSERT_EQ(model.data_types.count(), 2);
  const xm_data_type_s* type = nullptr;
  // The type is looked up by name, so the test does not depend on the order in which the two types
  // are stored.
  for (int i = 0; i < model.data_types.count(); ++i)
    if (std::string(model.get_string(static_cast<int>(model.data_types.at(i)->name))) == "moneyType")
      type = model.data_types.at(i);
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->namespace_, 0u);
  // The value is 0x20000 joined with 1. In the type schema test, where the minimum is no number, 1
  // stands alone, so the upper bit records that a minimum was read. Without it, a minimum of 0.0
  // could not be told from none.
  EXPECT_EQ(type->dt_flags, 0x20001u);
  EXPECT_EQ(type->min_inclusive, 0.0);
  EXPECT_STREQ(model.get_string(static_cast<int>(type->enum_items)), "1");
}

TEST(XbrlLoadSchema, TypeSchemas) {
  xbrl_model model;
  const std::string text =
      "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" targetNamespace=\"http://x.org/extensible-enumerations-2.0\" "
      "xmlns:enum2=\"http://x.org/extensible-enumerations-2.0\">\n"
      "<xs:complexType name=\"threeType\"><xs:simpleContent><xs:restriction base=\"xs:token\">"
      "<xs:enumeration value=\"a\"/><xs:enumeration value=\"b\"/><xs:enumeration value=\"c\"/>"
      "<xs:attributeGroup name=\"g\" ref=\"r\"/><xs:minInclusive value=\"x\"/></xs:restriction></xs:simpleContent>"
      "</xs:complexType>\n"
      "<xs:simpleType name=\"simple\"><xs:restriction base=\"xs:token\"><xs:enumeration value=\"a\"/>"
      "</xs:restriction></xs:simpleType>\n"
      "<xs:complexType><xs:simpleContent/></xs:complexType>\n"
      "<xs:element name=\"NotAConcept\" type=\"xs:token\"/>\n"
      "</xs:schema>\n";
  const load_outcome out = read_schema(model, text);
  EXPECT_EQ(out.result, 0);
  // A simple type's facets other than its pattern are not kept, and pass
  // without a message.
  const std::vector<std::string> expected = {
      "Error: Unexpected or incorrectly placed tag on line 5: <xs:element name=\"NotAConcept\" type=\"xs:token\"/>",
  };
  EXPECT_EQ(out.messages, expected);
  EXPECT_EQ(model.concepts.count(), 0);
  ASSERT_EQ(model.data_types.count(), 2);  // the unnamed one is dropped
  const xm_data_type_s* three = model.data_types.at(0);
  // Three values are quoted and joined by commas, whereas the single value in the test above is
  // kept bare as 1.
  EXPECT_STREQ(model.get_string(static_cast<int>(three->enum_items)), "\"a\",\"b\",\"c\"");
  // The group comes from the ref attribute; the name, g, is not used.
  EXPECT_STREQ(model.get_string(static_cast<int>(three->att_group)), "r");
  EXPECT_STREQ(model.get_string(static_cast<int>(three->prefix)), "enum2");
  EXPECT_EQ(three->dt_flags, 1u);  // the minimum that is no number sets nothing
  EXPECT_EQ(model.data_types.at(1)->enum_items, 0u);
}

// Neither the scheme nor a leading www decides: the check looks for known parts inside the
// address. A part found at position 0 does not count, which is why the bare /xbrl-instance- gives
// 0. The yearly US-GAAP and DEI schemas must stay off the list, or their concepts would never be
// loaded.
TEST(XbrlLoadSchema, SkipList) {
  const struct {
    const char* address;
    int skipped;
  } cases[] = {
      {"http://www.xbrl.org/2003/xbrl-instance-2003-12-31.xsd", 1},
      {"http://www.w3.org/2001/xml.xsd", 1},
      {"http://www.xbrl.org/2005/xbrldt-2005.xsd", 1},
      {"http://xbrl.org/2006/xbrldi-2006.xsd", 1},
      {"https://www.xbrl.org/2003/XLINK-2003-12-31.xsd", 1},
      {"http://www.xbrl.org/2013/inlineXBRL/xhtml-inlinexbrl-1_1.xsd", 1},
      {"https://xbrl.fasb.org/us-gaap/2022/elts/us-gaap-2022.xsd", 0},
      {"https://xbrl.sec.gov/dei/2022/dei-2022.xsd", 0},
      {"/xbrl-instance-", 0},  // only after the first character
  };
  for (const auto& c : cases) EXPECT_EQ(xbrl_model::load_taxonomy_is_skip_uri(c.address), c.skipped) << c.address;
}

}  // namespace
