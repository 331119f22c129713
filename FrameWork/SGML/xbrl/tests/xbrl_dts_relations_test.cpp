// Relationships built from a taxonomy's linkbases: label joins, tables by
// role title and key, the table limit, calculation tables without a
// presentation, prohibited and duplicate arcs, arcrole kinds, footnotes
// shared by locators and the child order of presentation trees.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FrameWork/SGML/xbrl/tests/xbrl_dts_test_log.h"
#include "FrameWork/SGML/xbrl/xbrl_dts.h"
#include "FrameWork/SGML/xbrl/xbrl_xsd_load.h"
#include "FrameWork/Support/core/string_pool.h"

namespace fs = std::filesystem;

namespace {

// Leaves the root element open; Relations::linkbase() adds the body and the closing tag.
const char* const LINKBASE_OPEN =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<link:linkbase xmlns:link=\"http://www.xbrl.org/2003/linkbase\" xmlns:xlink=\"http://www.w3.org/1999/xlink\">\n";

// The fragment t_NAME must match the id that load() gives the concept; the label is what arcs use
// as their from and to.
std::string loc(const char* name, const std::string& label) {
  return "<link:loc xlink:type=\"locator\" xlink:href=\"t.xsd#t_" + std::string(name) + "\" xlink:label=\"" +
         label + "\"/>\n";
}

// Builds the same URI that role() assigns by default, so it does not suit a role that was given a
// URI of its own.
std::string role_ref(const std::string& id) {
  return "<link:roleRef roleURI=\"http://t.example/role/" + id + "\" xlink:type=\"simple\" xlink:href=\"t.xsd#" + id +
         "\"/>\n";
}

// A taxonomy of concepts A-F whose role types and linkbases a test writes.
class Relations : public ::testing::Test {
 public:
  void SetUp() override {
    folder = fs::temp_directory_path() /
             (std::string("cadrel_rel_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }
  // A fresh folder, taxonomy and request, for the next case of a table.
  void reset() {
    // The folder name comes from the test, not the case, so the old folder has to be emptied and
    // made again before the next case writes files of the same names.
    TearDown();
    SetUp();
    roles.clear();
    linkbases.clear();
    // Ends the old DTS and builds a new one at the same address, so no tokens or user data carry
    // over from the case before. Nothing may use dts between these two lines, and the fixture's
    // own destructor later needs a live object here.
    dts.~xbrl_dts();
    new (&dts) xbrl_dts();
    links.clear();
    pool.reset();
    log.reset();
    // Drops the tables and relations of the last case along with the pointers to log, links and
    // pool, which load() sets again.
    request = xsd_load_s();
  }
  void put(const std::string& name, const std::string& text) { std::ofstream(folder / name, std::ios::binary) << text; }
  // A role type; its URI is http://t.example/role/ID unless one is given.
  void role(const std::string& id, const std::string& definition, const std::string& uri = "") {
    roles.push_back({id, definition, uri.empty() ? "http://t.example/role/" + id : uri});
  }
  void linkbase(const std::string& kind, const std::string& body) {
    // The running number keeps two linkbases of one kind apart: a presentation and two calculation
    // linkbases become presentation0.xml, calculation1.xml and calculation2.xml.
    const std::string name = kind + std::to_string(linkbases.size()) + ".xml";
    put(name, std::string(LINKBASE_OPEN) + body + "</link:linkbase>\n");
    linkbases.push_back({name, kind});
  }
  // Writes the schema from the collected roles and linkbases, then runs the two steps under test:
  // load_xsd() reads the files and process_xlinks() turns the links into the relations that the
  // tests read from the request. Calls to role() and linkbase() must come before it. Gives the
  // first negative result, or else that of process_xlinks().
  int load() {
    std::string schema =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" xmlns:xbrli=\"http://www.xbrl.org/2003/instance\"\n"
        " xmlns:link=\"http://www.xbrl.org/2003/linkbase\" xmlns:xlink=\"http://www.w3.org/1999/xlink\"\n"
        " xmlns:t=\"http://t.example\" targetNamespace=\"http://t.example\">\n<xs:annotation><xs:appinfo>\n";
    // Definitions go in unescaped, so a test must not use characters that are special in XML, such
    // as an ampersand.
    for (const auto& [id, definition, uri] : roles)
      schema += "<link:roleType roleURI=\"" + uri + "\" id=\"" + id + "\"><link:definition>" + definition +
                "</link:definition></link:roleType>\n";
    // The kind becomes part of the role URI, for example presentationLinkbaseRef, so it has to be
    // one of the standard linkbase names and not free text.
    for (const auto& [name, kind] : linkbases)
      schema += "<link:linkbaseRef xlink:type=\"simple\" xlink:href=\"" + name +
                "\" xlink:role=\"http://www.xbrl.org/2003/role/" + kind + "LinkbaseRef\"/>\n";
    schema += "</xs:appinfo></xs:annotation>\n";
    for (const char* name : {"A", "B", "C", "D", "E", "F"})
      schema += "<xs:element name=\"" + std::string(name) + "\" id=\"t_" + name +
                "\" type=\"xbrli:monetaryItemType\" substitutionGroup=\"xbrli:item\"/>\n";
    schema += "</xs:schema>\n";
    // The linkbase files are already in the folder, because linkbase() writes them at once; the
    // relative references above resolve beside this schema.
    put("t.xsd", schema);
    request.doc_name = (folder / "t.xsd").string();
    request.log_pool = &log;
    request.links = &links;
    request.link_pool = &pool;
    int rc = dts.load_xsd(&request);
    if (rc < 0) return rc;
    return dts.process_xlinks(&request);
  }
  uint32_t token(const char* name) {
    // An unknown name fails the test with that name in the message and yields 0, and the test goes
    // on.
    uint32_t t = 0;
    EXPECT_GE(dts.element_to_token((std::string("t:") + name).c_str(), &t), 0) << name;
    return t;
  }
  std::string log_text() { return dts_log_text(log); }
  int count_in_log(const std::string& what) { return dts_log_count(log, what); }
  // Titles, keys, roles and footnote texts in the request are offsets into rel_pool; this turns
  // one into text.
  std::string rel(int32_t offset) { return request.rel_pool.get(offset); }

  fs::path folder;
  struct role_s {
    std::string id, definition, uri;
  };
  std::vector<role_s> roles;
  // File name first, then kind.
  std::vector<std::pair<std::string, std::string>> linkbases;
  xbrl_dts dts;
  xsd_load_s request;
  xStringPool log;
  std::vector<xli_object_s> links;
  xli_text_pool pool;
};

TEST_F(Relations, LabelsOfAConceptAreJoined) {
  // Both label resources carry the label a_lbl, so the single arc from a joins the two of them to
  // concept A. The second arc names a label that no resource has.
  linkbase("label",
           "<link:labelLink xlink:type=\"extended\" xlink:role=\"http://www.xbrl.org/2003/role/link\">\n" +
               loc("A", "a") +
               "<link:label xlink:type=\"resource\" xlink:label=\"a_lbl\" "
               "xlink:role=\"http://www.xbrl.org/2003/role/label\">Alpha</link:label>\n"
               "<link:label xlink:type=\"resource\" xlink:label=\"a_lbl\" "
               "xlink:role=\"http://www.xbrl.org/2003/role/terseLabel\">A</link:label>\n"
               "<link:labelArc xlink:type=\"arc\" xlink:from=\"a\" xlink:to=\"a_lbl\"/>\n"
               "<link:labelArc xlink:type=\"arc\" xlink:from=\"a\" xlink:to=\"missing\"/>\n"
               "</link:labelLink>\n");
  ASSERT_GE(load(), 0);
  int index = -1;
  ASSERT_GE(dts.get_token_user_data_index(0, token("A"), &index), 0);
  const std::string labels = dts.user_data.rows[static_cast<size_t>(index)].text_2;
  // Two 0xFF bytes part a role from its text and three part one label from the next. The literal
  // is split after the escapes because a hexadecimal escape runs on as far as it can and would
  // take the A of Alpha as another digit.
  EXPECT_EQ(labels, std::string("http://www.xbrl.org/2003/role/label\xFF\xFF" "Alpha\xFF\xFF\xFF"
                                "http://www.xbrl.org/2003/role/terseLabel\xFF\xFF" "A"));
  // The dangling arc is logged once, and neither fails the load nor disturbs the labels that were
  // found.
  EXPECT_EQ(count_in_log("ERROR: Unable to locate label resource missing"), 1) << log_text();
}

// The locators a to e are there whether or not an arc uses them, so tests can pass just the arcs
// that matter to them. There is none for F.
std::string presentation_link(const std::string& id, const std::string& arcs) {
  return "<link:presentationLink xlink:type=\"extended\" xlink:role=\"http://t.example/role/" + id + "\">\n" +
         loc("A", "a") + loc("B", "b") + loc("C", "c") + loc("D", "d") + loc("E", "e") + arcs +
         "</link:presentationLink>\n";
}

// Extra holds whole attributes, such as a weight or a use; without it the arc has neither order
// nor use, and the defaults apply.
std::string arc(const char* kind, const char* from, const char* to, const std::string& extra = "") {
  return std::string("<link:") + kind + "Arc xlink:type=\"arc\" xlink:from=\"" + from + "\" xlink:to=\"" + to + "\" " +
         extra + "/>\n";
}

TEST_F(Relations, TablesByTitleAndKey) {
  // The definition of a role is split into key and title. "1001 - Statement - Balance Sheet" is
  // cut at the first " - ", so later ones stay in the title, and "[2.1] Notes" gives the key 2.1.
  // "12 -no blank" lacks the blank after the hyphen, so it stays whole as the title and the key is
  // empty.
  const struct {
    std::vector<std::string> definitions;
    size_t tables;
    const char* title;
    const char* key;
  } cases[] = {
      {{"1001 - Statement - Balance Sheet", "1001 - Statement - Balance Sheet"}, 1, "Statement - Balance Sheet", "1001"},
      {{"[2.1] Notes"}, 1, "Notes", "2.1"},
      {{"Plain title", "Other"}, 2, "Plain title", ""},
      {{"12 -no blank"}, 1, "12 -no blank", ""},
  };
  for (const auto& c : cases) {
    reset();
    std::string body;
    for (size_t i = 0; i < c.definitions.size(); ++i) {
      // Each definition gets its own role, r0, r1 and so on, even when the texts are equal. The
      // first case thus has two roles with the same key and title, and they must end up in one
      // table.
      const std::string id = "r" + std::to_string(i);
      role(id, c.definitions[i]);
      body += role_ref(id) + presentation_link(id, arc("presentation", "a", "b"));
    }
    linkbase("presentation", body);
    ASSERT_GE(load(), 0);
    ASSERT_EQ(request.tables.size(), c.tables) << c.definitions[0];
    EXPECT_EQ(rel(request.tables[0].title), c.title);
    EXPECT_EQ(rel(request.tables[0].key), c.key);
    // Where two roles share a table, it keeps the URI of the first.
    EXPECT_EQ(rel(request.tables[0].role), "http://t.example/role/r0");
  }
}

TEST_F(Relations, PresentationTreeAndChildOrder) {
  role("bs", "1 - Balance");
  // Orders are compared as numbers: 1.5, 2 and 10 give D, B, C, whereas a comparison as text would
  // put 10 ahead of 2. The arcs are written in a different order from the expected one, so the
  // file order cannot pass by chance.
  linkbase("presentation", role_ref("bs") +
                               presentation_link("bs", arc("presentation", "a", "b", "order=\"2\"") +
                                                           arc("presentation", "a", "c", "order=\"10\"") +
                                                           arc("presentation", "a", "d", "order=\"1.5\"") +
                                                           arc("presentation", "a", "e") +
                                                           arc("presentation", "b", "c", "use=\"prohibited\"")));
  ASSERT_GE(load(), 0) << log_text();
  std::vector<std::string> display;
  // present_display holds rows of request.present in the order of display, so the nodes themselves
  // need not be stored in that order.
  for (int32_t node : request.present_display) {
    const xli_present_s& n = request.present[static_cast<size_t>(node)];
    char name[DTD_NAME_BUFFER];
    dts.token_to_element(n.element, name);
    // One > for each level below the root, and ! for a prohibited node: C under B shows as >>t:C!,
    // while C under A is a separate node without the mark.
    display.push_back(std::string(n.level, '>') + name + (n.prohibited ? "!" : ""));
  }
  // E has no order (1) and comes first; the prohibited arc adds a node.
  const std::vector<std::string> expected = {"t:A", ">t:E", ">t:D", ">t:B", ">>t:C!", ">t:C"};
  EXPECT_EQ(display, expected);
}

TEST_F(Relations, TableLimit) {
  std::string body;
  // Two roles more than the limit: r0 to r511 get tables, r512 and r513 are refused.
  for (int i = 0; i < XLI_TABLE_LIMIT + 2; ++i) {
    const std::string id = "r" + std::to_string(i);
    role(id, "Table " + std::to_string(i));
    body += role_ref(id) + presentation_link(id, arc("presentation", "a", "b"));
  }
  role("again", "Table 0");  // names an existing table, still refused
  body += role_ref("again") + presentation_link("again", arc("presentation", "a", "c"));
  linkbase("presentation", body);
  // Reaching the limit is reported in the log but does not fail the load.
  ASSERT_GE(load(), 0);
  EXPECT_EQ(request.tables.size(), static_cast<size_t>(XLI_TABLE_LIMIT));
  // The two surplus roles and "again" make three. The number in the text is written out, so a
  // change of XLI_TABLE_LIMIT has to be carried into these messages.
  EXPECT_EQ(count_in_log("Table limit (512) exceeded."), 3);
  EXPECT_EQ(count_in_log("Skipping table \"Table 0\"  Table limit (512) exceeded."), 1);
}

// Has locators for A, B and C only; an arc to another concept would find no locator.
std::string calculation_link(const std::string& id, const std::string& arcs) {
  return "<link:calculationLink xlink:type=\"extended\" xlink:role=\"http://t.example/role/" + id + "\">\n" +
         loc("A", "a") + loc("B", "b") + loc("C", "c") + arcs + "</link:calculationLink>\n";
}

TEST_F(Relations, CalculationTablesAndDuplicates) {
  // The presentation covers bs alone, so bs is table 0, and x and y have no presentation table to
  // attach their calculations to.
  role("bs", "1 - Balance");
  role("x", "2 - Without presentation");
  role("y", "3 - Another without");
  linkbase("presentation", role_ref("bs") + presentation_link("bs", arc("presentation", "a", "b")));
  linkbase("calculation",
           role_ref("bs") + role_ref("x") + role_ref("y") +
               calculation_link("bs", arc("calculation", "a", "b", "weight=\"1\" order=\"1\"") +
                                          arc("calculation", "a", "c", "weight=\"-0.5\" use=\"prohibited\"")) +
               calculation_link("x", arc("calculation", "a", "c", "weight=\"12.5\"")) +
               calculation_link("y", arc("calculation", "b", "c", "weight=\"1\"")));
  // Repeats A to B for the same role from a second linkbase, so duplicates have to be found across
  // files and not just within one link.
  linkbase("calculation", role_ref("bs") + calculation_link("bs", arc("calculation", "a", "b", "weight=\"1\"")));
  ASSERT_GE(load(), 0);
  // Five arcs leave three records: the prohibited A to C and the repeated A to B in bs add none.
  ASSERT_EQ(request.calc.size(), 3u) << log_text();
  const struct {
    int table;
    uint32_t from, to, weight;
  } expected[] = {{0, token("A"), token("B"), 100}, {1024, token("A"), token("C"), 1250}, {1025, token("B"), token("C"), 100}};
  // Roles without a presentation are numbered from 1024 in the order they are met, x before y,
  // which keeps them apart from presentation tables. Weights are in hundredths, so 12.5 is stored
  // as 1250.
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(request.calc[i].table, expected[i].table) << i;
    EXPECT_EQ(request.calc[i].from, expected[i].from) << i;
    EXPECT_EQ(request.calc[i].to, expected[i].to) << i;
    EXPECT_EQ(request.calc[i].weight, expected[i].weight) << i;
  }
  // The title is logged without its key, and the closing bracket keeps the count to role x. Its
  // record is kept all the same, as the checks above show.
  EXPECT_EQ(count_in_log("WARNING: Skipping calculations with no presentation (Without presentation)"), 1);
  EXPECT_EQ(count_in_log("ERROR: Calculation from t:A to t:B already defined for presentation Balance"), 1)
      << log_text();
  int index = -1;
  // The lookup needs table, parent and child together, and gives the position in request.calc: the
  // arc of role x is record 1.
  EXPECT_EQ(dts.calculation_lookup(&request, &index, 1024, token("A"), token("C")), 0);
  EXPECT_EQ(index, 1);
}

TEST_F(Relations, DefinitionArcroles) {
  role("bs", "1 - Balance");
  role("dims", "9 - Dimensions only");
  // The order matters: the first six are expected to be stored as kinds 1 to 6, so the position
  // here plus one is the stored value. The last two are not stored.
  const char* arcroles[] = {"hypercube-dimension", "dimension-domain", "domain-member", "all", "notAll",
                            "dimension-default", "dep-concept-deprecatedConcept", "made-up"};
  // These URIs share nothing with the standard ones but the last part, so it is the part after the
  // final slash that decides the kind.
  std::string refs;
  for (const char* id : arcroles)
    refs += "<link:arcroleRef arcroleURI=\"http://t.example/arcrole/" + std::string(id) +
            "\" xlink:type=\"simple\" xlink:href=\"t.xsd#" + id + "\"/>\n";
  std::string arcs;
  // No two pairs are the same, so none of these eight arcs can be dropped as a duplicate of
  // another.
  const char* pairs[][2] = {{"a", "b"}, {"b", "c"}, {"c", "a"}, {"a", "c"}, {"b", "a"}, {"c", "b"}, {"a", "a"}, {"b", "b"}};
  for (int i = 0; i < 8; ++i)
    arcs += arc("definition", pairs[i][0], pairs[i][1],
                "xlink:arcrole=\"http://t.example/arcrole/" + std::string(arcroles[i]) + "\"");
  // Two more arcs from a to b that must add no record: this one is prohibited, and the next
  // repeats the first arc of the loop.
  arcs += arc("definition", "a", "b", "xlink:arcrole=\"http://t.example/arcrole/all\" use=\"prohibited\"");
  arcs += arc("definition", "a", "b", "xlink:arcrole=\"http://t.example/arcrole/hypercube-dimension\"");
  linkbase("presentation", role_ref("bs") + presentation_link("bs", arc("presentation", "a", "b")));
  linkbase("definition", refs + role_ref("bs") + role_ref("dims") +
                             "<link:definitionLink xlink:type=\"extended\" xlink:role=\"http://t.example/role/bs\">\n" +
                             loc("A", "a") + loc("B", "b") + loc("C", "c") + arcs + "</link:definitionLink>\n" +
                             "<link:definitionLink xlink:type=\"extended\" xlink:role=\"http://t.example/role/dims\">\n" +
                             loc("A", "a") + loc("B", "b") +
                             arc("definition", "a", "b", "xlink:arcrole=\"http://t.example/arcrole/all\"") +
                             "</link:definitionLink>\n");
  ASSERT_GE(load(), 0);
  // Six known arcroles in bs and the one arc of dims. The deprecated-concept arc, the made-up one,
  // the prohibited one and the repeated one are left out.
  ASSERT_EQ(request.def.size(), 7u) << log_text();
  for (int i = 0; i < 6; ++i) EXPECT_EQ(request.def[static_cast<size_t>(i)].arcrole, i + 1) << arcroles[i];
  // The role dims has no presentation, so its record carries XLI_DEF_ONLY_TABLE instead of a table
  // index, and its title goes into def_tables.
  EXPECT_EQ(request.def[6].table, XLI_DEF_ONLY_TABLE);
  ASSERT_EQ(request.def_tables.size(), 1u);
  EXPECT_EQ(rel(request.def_tables[0].title), "Dimensions only");
  // A count of one shows that the deprecated-concept arcrole is passed over silently and that
  // made-up alone is reported.
  EXPECT_EQ(count_in_log("Unknown arcrole"), 1);
  EXPECT_EQ(count_in_log("ERROR: Unknown arcrole made-up encountered."), 1);
  // The child is named first: the arc from a to b appears as t:B-t:A.
  EXPECT_EQ(count_in_log("ERROR: Definition for element relation t:B-t:A already exists in presentation Balance"), 1)
      << log_text();
  int index = -1;
  // Mind the direction: a search by src matches the to end of a record, and a search by dst
  // matches the from end. Several records fit either search, so just the matching end is checked.
  EXPECT_EQ(dts.definition_lookup_by_src(&request, &index, 0, token("C")), 0);
  EXPECT_EQ(request.def[static_cast<size_t>(index)].to, token("C"));
  EXPECT_EQ(dts.definition_lookup_by_dst(&request, &index, 0, token("A")), 0);
  EXPECT_EQ(request.def[static_cast<size_t>(index)].from, token("A"));
}

TEST_F(Relations, FootnotesSharedByLocators) {
  // Here t.xsd is an instance document and not a schema. The test cannot use load(), which would
  // write its own schema over this file, so it sets up the request and runs the two steps itself.
  put("t.xsd",
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
      "<xbrl xmlns=\"http://www.xbrl.org/2003/instance\" xmlns:link=\"http://www.xbrl.org/2003/linkbase\"\n"
      " xmlns:xlink=\"http://www.w3.org/1999/xlink\">\n"
      "<link:footnoteLink xlink:type=\"extended\" xlink:role=\"http://www.xbrl.org/2003/role/link\">\n"
      "<link:loc xlink:type=\"locator\" xlink:href=\"#f1\" xlink:label=\"fact\"/>\n"
      "<link:loc xlink:type=\"locator\" xlink:href=\"#f2\" xlink:label=\"fact\"/>\n"
      "<link:loc xlink:type=\"locator\" xlink:href=\"#f3\" xlink:label=\"fact\"/>\n"
      "<link:footnote xlink:type=\"resource\" xlink:label=\"note\" xml:lang=\"en\">See below</link:footnote>\n"
      "<link:footnoteArc xlink:type=\"arc\" xlink:from=\"fact\" xlink:to=\"note\" order=\"1\"/>\n"
      "</link:footnoteLink>\n</xbrl>\n");
  request.doc_name = (folder / "t.xsd").string();
  request.log_pool = &log;
  request.links = &links;
  request.link_pool = &pool;
  ASSERT_GE(dts.load_xsd(&request), 0);
  ASSERT_GE(dts.process_xlinks(&request), 0);
  // Three locators share the label fact, so one arc reaches three facts, yet it makes a single
  // record. The first fact is its ref, without the number sign, and the rest go into others, each
  // between its own pair of bars.
  ASSERT_EQ(request.fn.size(), 1u) << log_text();
  EXPECT_EQ(rel(request.fn[0].ref), "f1");
  EXPECT_EQ(rel(request.fn[0].text), "See below");
  EXPECT_EQ(rel(request.fn[0].others), "|f2||f3|");
}

// The extensible-enumeration-list role URIs a real filing's definition
// linkbase names (its role references into the US GAAP roles schema).
std::vector<std::string> filing_enumeration_roles() {
  std::vector<std::string> found;
  // A file that cannot be opened gives an empty text and so an empty list, which the size check in
  // the test below turns into a failure.
  std::ifstream in(CADREL_TEST_DATA "/ixbrl/clorox-2022-10-K/clx-20220630_def.xml", std::ios::binary);
  // The extra parentheses around the first argument keep this from being read as the declaration
  // of a function.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (size_t at = text.find("<link:roleRef "); at != std::string::npos; at = text.find("<link:roleRef ", at + 1)) {
    // Takes the tag up to its first >, which suits tags whose attribute values hold no such
    // character.
    const std::string tag = text.substr(at, text.find('>', at) - at);
    // The 9 used further down is the length of this search text, so the two must change together.
    const size_t uri = tag.find("roleURI=\"");
    if (uri == std::string::npos || tag.find("us-roles-") == std::string::npos || tag.find("#eedm\"") == std::string::npos)
      continue;
    found.push_back(tag.substr(uri + 9, tag.find('"', uri + 9) - uri - 9));
  }
  return found;
}

TEST_F(Relations, EnumerationListRolesOfAFiling) {
  const std::vector<std::string> filing_roles = filing_enumeration_roles();
  ASSERT_EQ(filing_roles.size(), 1u);
  const std::string other = "http://t.example/role/lists";
  // A definition link in the role, with or without its role reference and
  // role type, and no presentation naming its title.
  const struct {
    const std::string* uri;
    bool role_ref, role_type;
    size_t def_tables;
    const char* message;  // logged once, or null for none of the two
  } cases[] = {
      {&filing_roles[0], true, true, 0, nullptr},
      {&filing_roles[0], true, false, 0, nullptr},
      {&filing_roles[0], false, false, 0, nullptr},
      {&other, true, true, 1, nullptr},
      {&other, true, false, 0, "Unable to locate role type "},
      {&other, false, false, 0, "Unable to locate role reference "},
  };
  // The first three cases show that the filing's URI is enough by itself: no table and no message,
  // whatever else is declared. The same link under another URI makes a table when reference and
  // type are both there, and otherwise logs which one is absent, the reference being reported when
  // both are.
  for (const auto& c : cases) {
    reset();
    const std::string& uri = *c.uri;
    if (c.role_type) role("eedm", "995000 - Enumeration lists", uri);
    // Written out because role_ref() would make the URI from the id; the fragment eedm matches the
    // id passed to role() above.
    const std::string ref = c.role_ref ? "<link:roleRef roleURI=\"" + uri + "\" xlink:type=\"simple\" xlink:href=\"t.xsd#eedm\"/>\n" : "";
    linkbase("definition", ref + "<link:definitionLink xlink:type=\"extended\" xlink:role=\"" + uri + "\">\n" + loc("A", "a") +
                               loc("B", "b") +
                               arc("definition", "a", "b",
                                   "xlink:arcrole=\"http://xbrl.org/int/dim/arcrole/domain-member\"") +
                               "</link:definitionLink>\n");
    ASSERT_GE(load(), 0) << uri;
    EXPECT_EQ(request.def_tables.size(), c.def_tables) << uri << " " << c.role_ref << c.role_type << log_text();
    // This text is the common start of both messages, so a count of 0 rules out either, and a
    // count of 1 shows that they do not come together.
    EXPECT_EQ(count_in_log("Unable to locate role"), c.message ? 1 : 0) << uri << " " << c.role_ref << c.role_type << log_text();
    if (c.message) {
      EXPECT_EQ(count_in_log(c.message + uri + "."), 1) << log_text();
    }
  }
}

}  // namespace
