// The model's XML writers on a small model made through the checking adds:
// contexts of each period kind and with members, units with a divide,
// facts with their attributes and escaped values, concepts of one prefix,
// a label link, hidden facts and the hidden header block.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "FrameWork/SGML/xbrl/xbrl_export.h"
#include "FrameWork/SGML/xbrl/xbrl_model.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"

namespace {

// Builds a small model, runs one XML writer at a time and compares the text it wrote. Each test
// gets a fresh model, output pool and request: the helpers add contexts and facts, and a writer
// takes the request, which carries the output pool, the name buffer, the indent and the concept
// prefix. Writers append to the pool, so the output of several calls in one test stands as one
// text. Data must be initialized before the first add, and request must point at a live pool
// before the first export. A few fields are written straight into stored records after the add,
// and the label test appends its records directly.
class Export : public ::testing::Test {
 protected:
  // A failed ASSERT here keeps the test body from running, so no test works on a model whose
  // instance or taxonomy data was not set up.
  void SetUp() override {
    ASSERT_EQ(model.initialize_instance_data(), 0);
    ASSERT_EQ(model.initialize_taxonomy_data(), 0);
    out.set_new_lines_flag(2);
    // The request only points at the pool and the name buffer, which are fixture members and so
    // last for the whole test. A test that swaps in a pool of its own must keep it alive until its
    // last export.
    request.output = &out;
    request.name_buffer = names;
    request.name_buffer_size = sizeof names;
  }
  // An empty pool has no string at offset 0, hence the size check. Only the string at offset 0 is
  // returned, so the comparisons rely on the writers adding to one string and not starting a new
  // one with each call.
  std::string text() { return out.get_pool_size() > 0 ? out.get_string_pointer(0) : ""; }
  // Adds a context with at most one dimension, in slot 0. The kind of period follows from the
  // dates: two dates give a duration, an empty b an instant, and "forever" as a the endless
  // period. A member without a domain is written as an explicit member, one with a domain as a
  // typed member. The ASSERT inside leaves only this helper, so the calling test runs on after a
  // failure.
  void context(const char* id, const char* a, const char* b, const char* dimension = nullptr,
               const char* member = nullptr, const char* domain = nullptr) {
    xm_context_p_s c{};
    c.id = id;
    c.entity = "0000021076";
    c.scheme = "http://www.sec.gov/CIK";
    c.date_a = a;
    c.date_b = b;
    c.dimension[0] = dimension;
    c.value[0] = member;
    c.domain[0] = domain;
    char msg[1024];
    ASSERT_GE(model.add_context(&c, msg, 1), 0) << msg;
  }
  // Returns the index of the new fact, or the negative result of the add for the caller to assert
  // on. The context is fixed to "c1", yet no such context has to exist:
  // FactAttributesAndEscapedValues adds none and still expects its facts to be accepted.
  int fact(const char* element, const char* data, int32_t decimals, int32_t precision, int32_t transform,
           const char* unit = nullptr, const char* id = nullptr) {
    xm_fact_p_s f{};
    f.element = element;
    f.fact_id = id;
    f.context_id = "c1";
    f.unit_id = unit;
    f.data = data;
    f.decimals = decimals;
    f.precision = precision;
    // The add sees no transform; the wanted number goes into the stored record afterwards. That
    // way a case can pair any transform number with any data without add_fact having a say in it.
    f.transform = -1;
    char msg[1024];
    const int index = model.add_fact(&f, msg, 1);
    if (index >= 0) model.facts.at(index)->transform = transform;
    return index;
  }

  xbrl_model model;
  xStringPool out{"export_test"};
  char names[4096];
  // The empty braces matter: the tests set just the fields they need and rely on the rest, such as
  // the indent, starting from their defaults.
  xm_export_s request{};
};

TEST_F(Export, ContextsOfEachPeriodAndMembers) {
  EXPECT_EQ(model.xml_export_contexts(&request), 0);  // none: nothing written
  EXPECT_EQ(text(), "");
  context("d", "2022-01-01", "2022-12-31");
  context("e", "forever", "");
  // With no domain the member is a name and becomes the text of xbrldi:explicitMember. In the next
  // context the domain r:seriesDomain becomes an element around the value, and the value is
  // escaped: A&B comes out as A&amp;B.
  context("i", "2022-12-31", "", "us-gaap:StatementClassOfStockAxis", "us-gaap:CommonStockMember");
  context("t", "2022-12-31", "", "r:SeriesAxis", "A&B", "r:seriesDomain");
  // The result is the number of contexts written. The ids d, e, i, t are in the order of adding
  // and also in alphabetical order, so the expected text does not tell which of the two the writer
  // follows.
  EXPECT_EQ(model.xml_export_contexts(&request), 4);
  const std::string expected =
      "<xbrli:context id=\"d\">\n"
      "  <xbrli:entity>\n"
      "    <xbrli:identifier scheme=\"http://www.sec.gov/CIK\">0000021076</xbrli:identifier>\n"
      "  </xbrli:entity>\n"
      "  <xbrli:period>\n"
      "    <xbrli:startDate>2022-01-01</xbrli:startDate>\n"
      "    <xbrli:endDate>2022-12-31</xbrli:endDate>\n"
      "  </xbrli:period>\n"
      "</xbrli:context>\n"
      "<xbrli:context id=\"e\">\n"
      "  <xbrli:entity>\n"
      "    <xbrli:identifier scheme=\"http://www.sec.gov/CIK\">0000021076</xbrli:identifier>\n"
      "  </xbrli:entity>\n"
      "  <xbrli:period>\n"
      "    <xbrli:forever></xbrli:forever>\n"
      "  </xbrli:period>\n"
      "</xbrli:context>\n"
      "<xbrli:context id=\"i\">\n"
      "  <xbrli:entity>\n"
      "    <xbrli:identifier scheme=\"http://www.sec.gov/CIK\">0000021076</xbrli:identifier>\n"
      "    <xbrli:segment>\n"
      "      <xbrldi:explicitMember dimension=\"us-gaap:StatementClassOfStockAxis\">us-gaap:CommonStockMember"
      "</xbrldi:explicitMember>\n"
      "    </xbrli:segment>\n"
      "  </xbrli:entity>\n"
      "  <xbrli:period>\n"
      "    <xbrli:instant>2022-12-31</xbrli:instant>\n"
      "  </xbrli:period>\n"
      "</xbrli:context>\n"
      "<xbrli:context id=\"t\">\n"
      "  <xbrli:entity>\n"
      "    <xbrli:identifier scheme=\"http://www.sec.gov/CIK\">0000021076</xbrli:identifier>\n"
      "    <xbrli:segment>\n"
      "      <xbrldi:typedMember dimension=\"r:SeriesAxis\"><r:seriesDomain>A&amp;B</r:seriesDomain>"
      "</xbrldi:typedMember>\n"
      "    </xbrli:segment>\n"
      "  </xbrli:entity>\n"
      "  <xbrli:period>\n"
      "    <xbrli:instant>2022-12-31</xbrli:instant>\n"
      "  </xbrli:period>\n"
      "</xbrli:context>\n";
  EXPECT_EQ(text(), expected);
}

// A unit is either a measure or a numerator over a denominator. The second record leaves measure
// empty and fills both divide fields, which is what leads to the xbrli:divide form.
TEST_F(Export, UnitsWithMeasuresAndDivides) {
  xm_unit_p_s u{};
  u.id = "usd";
  u.measure[0] = "iso4217:USD";
  char msg[1024];
  ASSERT_GE(model.add_unit(&u, msg, 1), 0);
  xm_unit_p_s per{};
  per.id = "usdPerShare";
  per.divide_numerator = "iso4217:USD";
  per.divide_denominator = "xbrli:shares";
  ASSERT_GE(model.add_unit(&per, msg, 1), 0);
  // The indent is where the outermost element starts: 2 puts two spaces before xbrli:unit, and
  // each level below adds two more, so the measures inside the divide start at column 8.
  request.indent = 2;
  // Two units are written and the result is still 0, so this is a status and not a count as with
  // contexts and facts.
  EXPECT_EQ(model.xml_export_units(&request), 0);
  EXPECT_EQ(text(),
            "  <xbrli:unit id=\"usd\">\n"
            "    <xbrli:measure>iso4217:USD</xbrli:measure>\n"
            "  </xbrli:unit>\n"
            "  <xbrli:unit id=\"usdPerShare\">\n"
            "    <xbrli:divide>\n"
            "      <xbrli:unitNumerator>\n"
            "        <xbrli:measure>iso4217:USD</xbrli:measure>\n"
            "      </xbrli:unitNumerator>\n"
            "      <xbrli:unitDenominator>\n"
            "        <xbrli:measure>xbrli:shares</xbrli:measure>\n"
            "      </xbrli:unitDenominator>\n"
            "    </xbrli:divide>\n"
            "  </xbrli:unit>\n");
}

TEST_F(Export, FactAttributesAndEscapedValues) {
  struct fact_case {
    const char* element;
    const char* data;
    int32_t decimals, precision, transform;
    const char* unit;
    const char* id;
    const char* line;
  };
  // Each row shows which numbers give an attribute. Decimals and precision of -1 write nothing,
  // nor does a precision of -4, while XM_PVALUE_INF as decimals writes INF. Transforms 0 and -1
  // both leave out the format; 149 writes ixt:numdotdecimal. A null unit or id drops its
  // attribute. The last row covers the four escapes in a value: ampersand, both angle brackets and
  // the double quote.
  const fact_case cases[] = {
      {"us-gaap:Revenues", "100", -1, -1, 0, "usd", "f1",
       "<us-gaap:Revenues id=\"f1\" contextRef=\"c1\" unitRef=\"usd\">100</us-gaap:Revenues>"},
      {"us-gaap:Revenues", "1.5", XM_PVALUE_INF, -4, -1, "usd", nullptr,
       "<us-gaap:Revenues contextRef=\"c1\" unitRef=\"usd\" decimals=\"INF\">1.5</us-gaap:Revenues>"},
      {"us-gaap:Revenues", "1,234.5", -1, -1, 149, "usd", nullptr,
       "<us-gaap:Revenues contextRef=\"c1\" unitRef=\"usd\" format=\"ixt:numdotdecimal\">1,234.5</us-gaap:Revenues>"},
      {"dei:Name", "A & B <C> \"D\"", -1, -1, 0, nullptr, nullptr,
       "<dei:Name contextRef=\"c1\">A &amp; B &lt;C&gt; &quot;D&quot;</dei:Name>"},
  };
  for (const fact_case& c : cases)
    ASSERT_GE(fact(c.element, c.data, c.decimals, c.precision, c.transform, c.unit, c.id), 0);
  // nil and language.
  const int nil = fact("us-gaap:Assets", "", -1, -1, 0, "usd");
  // The nil mark is set on the stored record, after a fact with empty data was added. The writer
  // then adds xsi:nil and keeps the start and end tags with nothing between them.
  model.facts.at(nil)->nil = 1;
  const int lang = fact("dei:Name", "Clorox", -1, -1, 0);
  // put_string reports where the text went through its last argument, so handing it the address of
  // the record's field links the text to the fact in one step. The other tests fill text fields
  // the same way.
  model.pool.put_string("en-US", -1, reinterpret_cast<int*>(&model.facts.at(lang)->language));
  // Six is the four cases plus the nil fact and the one with a language.
  EXPECT_EQ(model.xml_export_facts(&request), 6);
  const std::string all = text();
  // Looking for each line on its own keeps the test free of the order of facts. The added newline
  // makes sure that nothing follows the end tag.
  for (const fact_case& c : cases) EXPECT_NE(all.find(std::string(c.line) + "\n"), std::string::npos) << c.line;
  EXPECT_NE(all.find("<us-gaap:Assets contextRef=\"c1\" unitRef=\"usd\" xsi:nil=\"true\"></us-gaap:Assets>\n"),
            std::string::npos)
      << all;
  EXPECT_NE(all.find("<dei:Name contextRef=\"c1\" xml:lang=\"en-US\">Clorox</dei:Name>\n"), std::string::npos) << all;
}

TEST_F(Export, SchemaReferenceAndConceptsOfOnePrefix) {
  std::snprintf(model.schema_reference, sizeof model.schema_reference, "%s", "clx-20220630.xsd");
  EXPECT_EQ(model.xml_export_schema_references(&request, 0), 0);
  // The flag leaves out the references element, and the schemaRef then moves from two spaces of
  // indent to none. Both calls return 0, and the text below holds the output of the two in a row.
  EXPECT_EQ(model.xml_export_schema_references(&request, XM_EXPORT_NO_REFERENCES), 0);
  EXPECT_EQ(text(),
            "<references>\n"
            "  <link:schemaRef xlink:href=\"clx-20220630.xsd\" xlink:type=\"simple\"/>\n"
            "</references>\n"
            "<link:schemaRef xlink:href=\"clx-20220630.xsd\" xlink:type=\"simple\"/>\n");

  // A second pool lets the concept text start at offset 0, apart from the schema references
  // already written to out.
  xStringPool concepts("export_concepts");
  concepts.set_new_lines_flag(2);
  request.output = &concepts;
  struct concept_case {
    const char* prefix;
    const char* name;
    int period, balance, abstract;
  };
  // Period 2 is written as duration and 1 as instant. Balance 1 is written as credit, and 0 writes
  // no balanceType. The abstract attribute appears only for Heading, the one record with a 1.
  const concept_case cases[] = {{"ex", "Sales", 2, 1, 0}, {"ex", "Heading", 1, 0, 1}, {"other", "Skipped", 1, 0, 0}};
  for (const concept_case& c : cases) {
    xm_concept_p_s record{};
    record.name = c.name;
    record.prefix = c.prefix;
    // With "(auto)" the id is made from prefix and name: ex and Sales give ex_Sales.
    record.id = "(auto)";
    record.period_type = static_cast<uint8_t>(c.period);
    record.balance_type = static_cast<uint8_t>(c.balance);
    record.abstract = static_cast<uint8_t>(c.abstract);
    record.nillable = 1;
    record.data_type = "xbrli:monetaryItemType";
    record.substitution_group = XM_SUB_GROUP_ITEM;
    char msg[1024];
    ASSERT_GE(model.add_concept(&record, msg), 0) << msg;
  }
  // Sales is added first, but the expected text has Heading first, so the export depends on this
  // sort having run.
  model.sort_concepts();
  request.concept_prefix = "nobody";
  EXPECT_EQ(model.xml_export_concepts(&request), 3);  // all examined, none written
  EXPECT_EQ(concepts.get_pool_size() > 0 ? std::string(concepts.get_string_pointer(0)) : "", "");
  request.concept_prefix = "ex";
  EXPECT_EQ(model.xml_export_concepts(&request), 3);
  EXPECT_EQ(std::string(concepts.get_string_pointer(0)),
            "<xs:element name=\"Heading\" id=\"ex_Heading\" xbrli:periodType=\"instant\" type=\"xbrli:monetaryItemType\" "
            "abstract=\"true\" nillable=\"true\" substitutionGroup=\"xbrli:item\"/>\n"
            "<xs:element name=\"Sales\" id=\"ex_Sales\" xbrli:periodType=\"duration\" xbrli:balanceType=\"credit\" "
            "type=\"xbrli:monetaryItemType\" nillable=\"true\" substitutionGroup=\"xbrli:item\"/>\n");
}

TEST_F(Export, HiddenFactsAndTheHiddenBlock) {
  context("c1", "2022-12-31", "");
  xm_unit_p_s u{};
  u.id = "usd";
  u.measure[0] = "iso4217:USD";
  char msg[1024];
  ASSERT_GE(model.add_unit(&u, msg, 1), 0);
  // This fact never gets the hidden mark and is missing from the expected text, which shows that
  // the block takes marked facts only.
  const int shown = fact("us-gaap:Revenues", "5", -1, -1, 0, "usd");
  const int amount = fact("us-gaap:Revenues", "1234", XM_PVALUE_INF, -1, 149, "usd", "h1");
  const int name = fact("dei:EntityRegistrantName", "Clorox", -1, -1, 0);
  xm_fact_s* const amount_fact = model.facts.at(amount);
  xm_fact_s* const name_fact = model.facts.at(name);
  ASSERT_NE(amount_fact, nullptr);
  ASSERT_NE(name_fact, nullptr);
  for (xm_fact_s* f : {amount_fact, name_fact}) f->attributes |= XM_FACT_HIDDEN;
  // The data type chooses the element: the decimal type gives ix:nonFraction, the string type
  // ix:nonNumeric.
  std::snprintf(amount_fact->data_type, XM_DATA_TYPE_SIZE, "xbrli:decimalItemType");
  std::snprintf(name_fact->data_type, XM_DATA_TYPE_SIZE, "xbrli:stringItemType");
  // The raw text is what goes between the tags: 1,234 appears there and not the data 1234. It has
  // to agree with the format attribute, which says how to read the comma.
  model.pool.put_string("1,234", -1, reinterpret_cast<int*>(&amount_fact->raw_data));
  model.pool.put_string("en", -1, reinterpret_cast<int*>(&name_fact->language));
  (void)shown;
  std::snprintf(model.schema_reference, sizeof model.schema_reference, "%s", "clx.xsd");
  request.indent_step = 2;
  ASSERT_EQ(model.ixbrl_export_hidden_code(&request), 0);
  // The parts inside the block are written deeper, contexts and units at column 6 for example,
  // through the same request. The indent must be back at its starting value afterwards, or
  // whatever is exported next would be shifted.
  EXPECT_EQ(request.indent, 0);
  EXPECT_EQ(text(),
            "<div style=\"display: none\">\n"
            "  <ix:header>\n"
            "    <ix:hidden>\n"
            "      <ix:nonFraction name=\"us-gaap:Revenues\" contextRef=\"c1\" unitRef=\"usd\" "
            "format=\"ixt:numdotdecimal\" id=\"h1\">1,234</ix:nonFraction>\n"
            "      <ix:nonNumeric name=\"dei:EntityRegistrantName\" contextRef=\"c1\" xml:lang=\"en\">Clorox"
            "</ix:nonNumeric>\n"
            "    </ix:hidden>\n"
            "    <ix:references>\n"
            "      <link:schemaRef xlink:href=\"clx.xsd\" xlink:type=\"simple\"/>\n"
            "    </ix:references>\n"
            "    <ix:resources>\n"
            "      <xbrli:context id=\"c1\">\n"
            "        <xbrli:entity>\n"
            "          <xbrli:identifier scheme=\"http://www.sec.gov/CIK\">0000021076</xbrli:identifier>\n"
            "        </xbrli:entity>\n"
            "        <xbrli:period>\n"
            "          <xbrli:instant>2022-12-31</xbrli:instant>\n"
            "        </xbrli:period>\n"
            "      </xbrli:context>\n"
            "      <xbrli:unit id=\"usd\">\n"
            "        <xbrli:measure>iso4217:USD</xbrli:measure>\n"
            "      </xbrli:unit>\n"
            "    </ix:resources>\n"
            "  </ix:header>\n"
            "</div>\n");
}

TEST_F(Export, LabelLinkAndItsRange) {
  // No link exists yet, so even index 0 is out of range.
  EXPECT_EQ(model.xml_export_labels(&request, 0), ERROR_RANGE);
  xm_link_s link{};
  model.pool.put_string("http://www.xbrl.org/2003/role/link", -1, reinterpret_cast<int*>(&link.role));
  // The link names the places where its arcs and locators begin. Both are 0, which fits only
  // because the locator and the arc below are the first entries of their tables.
  link.f_arc_index = link.f_loc_index = 0;
  ASSERT_GE(model.label_links.append(link, "llm"), 0);
  xm_locator_s loc{};
  model.pool.put_string("clx.xsd#clx_Sales", -1, reinterpret_cast<int*>(&loc.href));
  model.pool.put_string("loc_Sales", -1, reinterpret_cast<int*>(&loc.label));
  ASSERT_GE(model.label_locators.append(loc, "llom"), 0);
  xm_arc_s arc{};
  // From and to repeat the labels of the locator and of the label resource. These texts are what
  // tie the three records together, so a change to one has to be made in its partner too.
  model.pool.put_string("loc_Sales", -1, reinterpret_cast<int*>(&arc.from));
  model.pool.put_string("lab_Sales", -1, reinterpret_cast<int*>(&arc.to));
  model.pool.put_string("http://www.xbrl.org/2003/arcrole/concept-label", -1, reinterpret_cast<int*>(&arc.arcrole));
  // With -1 none of the three appears as an attribute on the arc.
  arc.order = arc.priority = arc.use = -1;
  ASSERT_GE(model.label_arcs.append(arc, "laam"), 0);
  xm_label_s label{};
  model.pool.put_string("lab_Sales", -1, reinterpret_cast<int*>(&label.label));
  model.pool.put_string("resource", -1, reinterpret_cast<int*>(&label.type));
  model.pool.put_string("http://www.xbrl.org/2003/role/label", -1, reinterpret_cast<int*>(&label.role_url));
  model.pool.put_string("en-US", -1, reinterpret_cast<int*>(&label.language));
  model.pool.put_string("lab_Sales_1", -1, reinterpret_cast<int*>(&label.id));
  model.pool.put_string("Sales & \"other\"", -1, reinterpret_cast<int*>(&label.text));
  ASSERT_GE(model.labels.append(label, "ldm"), 0);
  ASSERT_EQ(model.xml_export_labels(&request, 0), 0);
  EXPECT_EQ(text(),
            "<link:labelLink xlink:type=\"extended\" xlink:role=\"http://www.xbrl.org/2003/role/link\">\n"
            "  <link:loc xlink:type=\"locator\" xlink:href=\"clx.xsd#clx_Sales\" xlink:label=\"loc_Sales\"/>\n"
            "  <link:labelArc xlink:type=\"arc\" xlink:arcrole=\"http://www.xbrl.org/2003/arcrole/concept-label\" "
            "xlink:from=\"loc_Sales\" xlink:to=\"lab_Sales\"/>\n"
            "  <link:label xlink:type=\"resource\" xlink:role=\"http://www.xbrl.org/2003/role/label\" "
            "xlink:label=\"lab_Sales\" xml:lang=\"en-US\" id=\"lab_Sales_1\">Sales &amp; &quot;other&quot;</link:label>\n"
            "</link:labelLink>");
}

}  // namespace
