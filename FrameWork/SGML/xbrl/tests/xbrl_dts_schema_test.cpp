// Reading a taxonomy into a DTS: concepts and their properties, imports
// and references followed once whatever their spelling, skipped linkbases,
// the extension namespace, the year checks, and the XLink objects of the
// linkbases with their texts.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FrameWork/SGML/xbrl/tests/xbrl_dts_test_log.h"
#include "FrameWork/SGML/xbrl/xbrl_dts.h"
#include "FrameWork/SGML/xbrl/xbrl_xsd_load.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/mapped_data.h"

namespace fs = std::filesystem;

namespace {

// Each test writes small schemas and linkbases into a folder of its own, loads the outermost one
// through a shared request record, and then checks concepts, XLink objects and log lines. The load
// fills four fixture members: the taxonomy object, the list of links, the pool holding their
// texts, and the log. A stored text is therefore a position that is read back through the pool,
// and a refused or repeated file shows up as a count of log messages. Typed dimensions are
// resolved in a second call after the load, and the fixture's load helper makes both calls in that
// order. Tests that load several times in one body must first rebuild or clear those members, or
// results of one pass would satisfy the next.
const char* const schema_head =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" xmlns:xbrli=\"http://www.xbrl.org/2003/instance\"\n"
    "  xmlns:link=\"http://www.xbrl.org/2003/linkbase\" xmlns:xlink=\"http://www.w3.org/1999/xlink\"\n"
    "  xmlns:xbrldt=\"http://xbrl.org/2005/xbrldt\"\n";

// The root element is already closed here, unlike the schema head, which stops inside its start
// tag so that each test can add namespace declarations, a targetNamespace and the closing bracket.
const char* const linkbase_head =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<link:linkbase xmlns:link=\"http://www.xbrl.org/2003/linkbase\" xmlns:xlink=\"http://www.w3.org/1999/xlink\">\n";

// Fixture that owns the folder and everything a load writes to. The request only points at the
// log, link list and text pool, so these have to outlive any use of the request.
class DtsLoad : public ::testing::Test {
 public:
  void SetUp() override {
    // The running test's name is part of the folder name, so two tests of this fixture never share
    // files, even when they run side by side.
    folder = fs::temp_directory_path() /
             (std::string("cadrel_dts_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Leftovers of an interrupted run are deleted first. The empty "sub" folder must really exist,
    // because some references are spelled "sub/../name" and the file system may want to walk
    // through it.
    fs::remove_all(folder);
    fs::create_directories(folder / "sub");
  }
  void TearDown() override { fs::remove_all(folder); }
  // Writes one file below the test folder and returns its full path. Folders named in the argument
  // must already exist, since opening a stream creates none.
  std::string put(const std::string& name, const std::string& text) {
    const fs::path file = folder / name;
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete before its path is handed to a load.
    std::ofstream(file, std::ios::binary) << text;
    return file.string();
  }
  // Loads with a table of the test's own, so the objects stay readable.
  int load(const std::string& file, uint32_t skip = 0) {
    // Only these five fields are set. Whatever a test put in the request beforehand, such as the
    // extension URI, a pending prefix or an open document, stays in force for the load.
    request.doc_name = file;
    request.skip = skip;
    request.log_pool = &log;
    request.links = &links;
    request.link_pool = &pool;
    const int rc = dts.load_xsd(&request);
    // Runs even when the load failed, and its own outcome is not reported: the value returned is
    // that of the schema load alone.
    dts.process_typed_def(&request);
    return rc;
  }
  std::string log_text() { return dts_log_text(log); }
  int count_in_log(const std::string& what) { return dts_log_count(log, what); }
  // Picks the objects of one type in the order they were loaded, which lets the tests index them
  // by their place in the file. The pointers lead into the link list and go stale once it is
  // cleared or grows.
  std::vector<const xli_object_s*> objects(uint32_t type) {
    std::vector<const xli_object_s*> out;
    for (const xli_object_s& object : links)
      if (object.type == type) out.push_back(&object);
    return out;
  }
  // Goes from name to token, from token to row index, and from there to the row of properties.
  // Null means either an unknown name or a concept without a row. The pointer is into the table
  // itself, so another load can invalidate it.
  const token_user_s* user_data(const char* name) {
    uint32_t token = 0;
    if (dts.element_to_token(name, &token) < 0) return nullptr;
    int index = -1;
    if (dts.get_token_user_data_index(0, token, &index) < 0) return nullptr;
    return &dts.user_data.rows[static_cast<size_t>(index)];
  }

  fs::path folder;
  xbrl_dts dts;
  xsd_load_s request;
  xStringPool log;
  std::vector<xli_object_s> links;
  xli_text_pool pool;
};

// An extension schema importing a schema of its own twice (under two
// spellings), with three linkbases.
void put_extension(DtsLoad* t, std::string* ext_path) {
  *ext_path = t->put("ext.xsd", std::string(schema_head) +
                                    "  xmlns:abc=\"http://example.com/abc\" targetNamespace=\"http://example.com/abc\">\n"
                                    "<xs:annotation><xs:appinfo>\n"
                                    "<link:linkbaseRef xlink:type=\"simple\" xlink:href=\"ext_lab.xml\"\n"
                                    "  xlink:role=\"http://www.xbrl.org/2003/role/labelLinkbaseRef\"/>\n"
                                    "<link:linkbaseRef xlink:type=\"simple\" xlink:href=\"sub/../ext_cal.xml\"\n"
                                    "  xlink:role=\"http://www.xbrl.org/2003/role/calculationLinkbaseRef\"/>\n"
                                    "<link:linkbaseRef xlink:type=\"simple\" xlink:href=\"ext_pre.xml\"\n"
                                    "  xlink:role=\"http://www.xbrl.org/2003/role/presentationLinkbaseRef\"/>\n"
                                    "<link:roleType roleURI=\"http://example.com/role/bs\" id=\"bs\">\n"
                                    "  <link:definition>1001 -   Statement\n   Balance</link:definition>\n"
                                    "  <link:usedOn>link:presentationLink</link:usedOn></link:roleType>\n"
                                    "</xs:appinfo></xs:annotation>\n"
                                    "<xs:import namespace=\"http://www.xbrl.org/2003/instance\"\n"
                                    "  schemaLocation=\"http://www.xbrl.org/2003/xbrl-instance-2003-12-31.xsd\"/>\n"
                                    "<xs:import namespace=\"http://example.com/other\" schemaLocation=\"other.xsd\"/>\n"
                                    "<xs:import namespace=\"http://example.com/other\" schemaLocation=\"./sub//../other.xsd\"/>\n"
                                    "<xs:element name=\"Revenue\" id=\"abc_Revenue\" type=\"xbrli:monetaryItemType\"\n"
                                    "  substitutionGroup=\"xbrli:item\" xbrli:periodType=\"duration\" xbrli:balance=\"debit\"\n"
                                    "  nillable=\"true\" decimals=\"inf\"/>\n"
                                    "<xs:element name=\"Assets\" id=\"abc_Assets\" type=\"xbrli:monetaryItemType\"\n"
                                    "  substitutionGroup=\"xbrli:item\" xbrli:periodType=\"instant\" xbrli:balance=\"credit\"\n"
                                    "  abstract=\"1\" decimals=\"2\"/>\n"
                                    "<xs:element name=\"Revenue\" id=\"again\" type=\"xbrli:stringItemType\"/>\n"
                                    "<xs:element name=\"LoanAxis\" id=\"abc_LoanAxis\" type=\"xbrli:stringItemType\"\n"
                                    "  substitutionGroup=\"xbrldt:dimensionItem\" xbrldt:typedDomainRef=\"#abc_LoanDomain\"\n"
                                    "  abstract=\"true\" xbrli:periodType=\"duration\"/>\n"
                                    "<xs:element name=\"LoanDomain\" id=\"abc_LoanDomain\" type=\"xs:string\"/>\n"
                                    "<xs:element name=\"Odd\" id=\"abc_Odd\" type=\"abc:NoSuchType\"/>\n"
                                    "</xs:schema>\n");
  // Widget exists only in this file, so finding it proves that the import was followed.
  t->put("other.xsd", std::string(schema_head) +
                          "  targetNamespace=\"http://example.com/other\" xmlns:oth=\"http://example.com/other\">\n"
                          "<xs:element name=\"Widget\" id=\"oth_Widget\" type=\"xbrli:monetaryItemType\"/>\n"
                          "</xs:schema>\n");
  // Both label links use the locator label "lab_Revenue" for different concepts, which is legal
  // because labels are local to their link. The other entries cover an element() pointer, a
  // reference without a fragment, a locator with neither fragment nor label, a label with markup
  // inside and an empty one.
  t->put("ext_lab.xml",
         std::string(linkbase_head) +
             "<link:labelLink xlink:type=\"extended\" xlink:role=\"http://www.xbrl.org/2003/role/link\">\n"
             "<link:loc xlink:type=\"locator\" xlink:href=\"ext.xsd#abc_Revenue\" xlink:label=\"lab_Revenue\"/>\n"
             "<link:label xlink:type=\"resource\" xlink:label=\"lab_Revenue_lbl\" "
             "xlink:role=\"http://www.xbrl.org/2003/role/label\">Revenue &amp; sales &#x2014; net</link:label>\n"
             "<link:label xlink:type=\"resource\" xlink:label=\"lab_Inner\">Before <b>bold</b> after</link:label>\n"
             "<link:label xlink:type=\"resource\" xlink:label=\"lab_Empty\"/>\n"
             "<link:labelArc xlink:type=\"arc\" xlink:from=\"lab_Revenue\" xlink:to=\"lab_Revenue_lbl\"/>\n"
             "</link:labelLink>\n"
             "<link:labelLink xlink:type=\"extended\" xlink:role=\"http://www.xbrl.org/2003/role/link\">\n"
             "<link:loc xlink:type=\"locator\" xlink:href=\"ext.xsd#element(abc_Assets)\" xlink:label=\"lab_Revenue\"/>\n"
             "<link:loc xlink:type=\"locator\" xlink:href=\"ext.xsd\" xlink:label=\"lab_NoHash\"/>\n"
             "<link:loc xlink:type=\"locator\" xlink:href=\"ext.xsd\"/>\n"
             "</link:labelLink>\n"
             "</link:linkbase>\n");
  // The two arcs join the same pair of locators. One has a negative whole weight and no use
  // attribute, the other a fractional weight and a prohibited use, so sign, scaling and flag can
  // be told apart.
  t->put("ext_cal.xml",
         std::string(linkbase_head) +
             "<link:roleRef roleURI=\"http://example.com/role/bs\" xlink:type=\"simple\" xlink:href=\"ext.xsd#bs\"/>\n"
             "<link:calculationLink xlink:type=\"extended\" xlink:role=\"http://example.com/role/bs\">\n"
             "<link:loc xlink:type=\"locator\" xlink:href=\"ext.xsd#abc_Assets\" xlink:label=\"a\"/>\n"
             "<link:loc xlink:type=\"locator\" xlink:href=\"ext.xsd#abc_Revenue\" xlink:label=\"r\"/>\n"
             "<link:calculationArc xlink:type=\"arc\" xlink:arcrole=\"http://www.xbrl.org/2003/arcrole/summation-item\"\n"
             "  xlink:from=\"a\" xlink:to=\"r\" weight=\"-1\" order=\"1\"/>\n"
             "<link:calculationArc xlink:type=\"arc\" xlink:from=\"a\" xlink:to=\"r\" weight=\"0.5\" use=\"Prohibited\"/>\n"
             "</link:calculationLink>\n"
             "</link:linkbase>\n");
  // The arc names locators that this linkbase does not declare. It is still expected among the
  // loaded objects, so arcs are recorded without their ends being looked up.
  t->put("ext_pre.xml",
         std::string(linkbase_head) +
             "<link:presentationLink xlink:type=\"extended\" xlink:role=\"http://example.com/role/bs\" xlink:title=\"BS\">\n"
             "<link:presentationArc xlink:type=\"arc\" xlink:from=\"a\" xlink:to=\"r\" order=\"2.5\" priority=\"2\"\n"
             "  preferredLabel=\"http://www.xbrl.org/2003/role/terseLabel\"/>\n"
             "</link:presentationLink>\n"
             "</link:linkbase>\n");
}

TEST_F(DtsLoad, ConceptsAndTheirProperties) {
  std::string ext;
  put_extension(this, &ext);
  // The URI has to equal the schema's targetNamespace and has to be set before the load, for this
  // match is what gives the namespace and its concepts their extension marks.
  std::strcpy(request.ext_uri, "http://example.com/abc");
  std::strcpy(request.ext_prefix, "abc");
  ASSERT_GE(load(ext), 0) << log_text();

  uint32_t token = 0;
  ASSERT_GE(dts.element_to_token("abc:Revenue", &token), 0);
  // The mask removes the low 15 bits, which number the single elements. A token such as 0x10008003
  // passes, while 0x10000003, without the 0x8000 bit, does not.
  EXPECT_EQ(token & 0xFFFF8000u, 0x10008000u);
  uint32_t name_space = 0;
  ASSERT_EQ(dts.namespace_to_token("abc", &name_space), 0);
  EXPECT_EQ(name_space, 0x60008000u);  // the extension namespace

  // Expected rows by concept. The number column comes from the decimals attribute: "inf" gives -1,
  // "2" gives 2 and a missing attribute gives 0. Abstract is written once as "1" and once as
  // "true", and both must set the same flag.
  const struct {
    const char* name;
    uint32_t flags;   // the bits above the type code
    bool typed;       // a type code was found
    int64_t number;
    const char* id;
  } cases[] = {
      {"abc:Revenue", 0x1000u | XBRL_FLAG_NILLABLE | XBRL_FLAG_DURATION | XBRL_FLAG_DEBIT | XBRL_FLAG_EXTENSION, true,
       -1, "abc_Revenue"},
      {"abc:Assets", 0x1000u | XBRL_FLAG_ABSTRACT | XBRL_FLAG_INSTANT | XBRL_FLAG_CREDIT | XBRL_FLAG_EXTENSION, true, 2,
       "abc_Assets"},
      {"abc:LoanAxis",
       0x2000u | XBRL_FLAG_ABSTRACT | XBRL_FLAG_DURATION | XBRL_FLAG_EXTENSION | XBRL_FLAG_TYPED_DIMENSION, true, 0,
       "abc_LoanAxis"},
      {"abc:Odd", XBRL_FLAG_EXTENSION, false, 0, "abc_Odd"},
  };
  for (const auto& c : cases) {
    const token_user_s* row = user_data(c.name);
    ASSERT_NE(row, nullptr) << c.name;
    // The type code shares this word with the flags, so it is masked off before the comparison.
    // The next check only asks whether the code is zero, which keeps the table free of the code
    // numbers themselves.
    EXPECT_EQ(static_cast<uint32_t>(row->data_1) & ~XBRL_FLAG_TYPE_MASK, c.flags) << c.name;
    // Odd names a type that nobody declares. Its code must be zero, but the concept keeps its row,
    // its id and the extension flag, so an unknown type does not lose the element.
    EXPECT_EQ((row->data_1 & XBRL_FLAG_TYPE_MASK) != 0, c.typed) << c.name;
    EXPECT_EQ(static_cast<int64_t>(row->data_2), c.number) << c.name;
    EXPECT_STREQ(row->text_1, c.id) << c.name;
  }
  // The first declaration stays; the second is logged.
  EXPECT_STREQ(user_data("abc:Revenue")->text_1, "abc_Revenue");
  EXPECT_EQ(count_in_log("WARNING: Element Revenue already defined in abc namespace"), 1) << log_text();
  EXPECT_EQ(count_in_log("WARNING: Unknown element type abc:NoSuchType found."), 1);

  // The typed dimension's domain is resolved at the end of the load.
  uint32_t domain = 0;
  char domain_name[DTD_NAME_BUFFER];
  // The schema refers to the domain by id, "#abc_LoanDomain", and declares it after the axis, so
  // it cannot be looked up while the axis is being read. The result comes back as a prefixed name,
  // and the namespace output may be null.
  EXPECT_EQ(dts.get_typed_dimension_element("abc:LoanAxis", &domain, nullptr, domain_name), 0);
  EXPECT_STREQ(domain_name, "abc:LoanDomain");

  // The imported schema is read once although named twice.
  EXPECT_GE(dts.element_to_token("Widget", &token), 0);
  // "./sub//../other.xsd" reduces to "other.xsd" once the dot, the doubled slash and the parent
  // step are removed. The second import therefore meets a file already read and leaves exactly one
  // message.
  EXPECT_EQ(count_in_log("DTS already includes file"), 1) << log_text();
  // The instance vocabulary is installed, not read.
  EXPECT_EQ(count_in_log("xbrl-instance"), 0);
}

TEST_F(DtsLoad, XLinkObjectsAndTheirTexts) {
  std::string ext;
  put_extension(this, &ext);
  ASSERT_GE(load(ext), 0) << log_text();

  // Labels of the two label links carry their link's number.
  const auto locators = objects(XLI_LABEL_LOCATOR);
  // Four locators are written across the two links. The one with a label but no fragment counts,
  // so three remain.
  ASSERT_EQ(locators.size(), 3u);  // the locator with neither part is dropped
  EXPECT_STREQ(pool.get(locators[0]->dat1), "abc_Revenue");
  // The reference was written as "#element(abc_Assets)"; the wrapper is taken off and only the id
  // is stored.
  EXPECT_STREQ(pool.get(locators[1]->dat1), "abc_Assets");
  // Zero stands for an absent text, here the missing fragment, and is compared directly instead of
  // being read through the pool.
  EXPECT_EQ(locators[2]->dat1, 0);
  const std::string first_label = pool.get(locators[0]->dat2);
  const std::string second_label = pool.get(locators[1]->dat2);
  // A search from the end limited to position 0 succeeds only at the start, so this tests for a
  // prefix. The stored label is the written one with something appended per link, which is why the
  // two equal labels must differ below.
  EXPECT_EQ(first_label.rfind("lab_Revenue", 0), 0u);
  EXPECT_NE(first_label, second_label);
  EXPECT_EQ(second_label.rfind("lab_Revenue", 0), 0u);

  const auto labels = objects(XLI_LABEL);
  ASSERT_EQ(labels.size(), 3u);
  // The entities are decoded into UTF-8: "&amp;" becomes a plain ampersand and "&#x2014;" the
  // three bytes E2 80 94.
  EXPECT_STREQ(pool.get(labels[0]->dat2), "Revenue & sales \xE2\x80\x94 net");
  EXPECT_STREQ(pool.get(labels[0]->role), "http://www.xbrl.org/2003/role/label");
  EXPECT_STREQ(pool.get(labels[1]->dat2), "Before");  // a tag ends the text
  EXPECT_EQ(labels[2]->dat2, 0);                      // self-closed
  ASSERT_EQ(objects(XLI_LABEL_ARC).size(), 1u);

  const auto role_types = objects(XLI_ROLE_TYPE);
  ASSERT_EQ(role_types.size(), 1u);
  EXPECT_STREQ(pool.get(role_types[0]->dat1), "bs");
  // Runs of blanks and line breaks shrink to one blank: "1001 -   Statement", a line break and "
  // Balance" become a single line with single blanks.
  EXPECT_STREQ(pool.get(role_types[0]->dat2), "1001 - Statement Balance");
  EXPECT_STREQ(pool.get(role_types[0]->role), "http://example.com/role/bs");

  const auto arcs = objects(XLI_CALCULATION_ARC);
  ASSERT_EQ(arcs.size(), 2u);
  // Weights are held in hundredths in a field 26 bits wide, so -1 is -100, or 0x4000000 - 0x64 =
  // 0x3FFFF9C. A reader of this field must extend the sign itself. The second arc's 0.5 is simply
  // 50.
  EXPECT_EQ(static_cast<uint32_t>(arcs[0]->dat4), 0x3FFFF9Cu);  // weight -1
  EXPECT_EQ(arcs[0]->flags, 0u);
  EXPECT_EQ(arcs[1]->dat4, 50);
  // The attribute was written "Prohibited" with a capital letter and must still set the flag,
  // while the first arc, having no use attribute, keeps its flags at zero.
  EXPECT_EQ(arcs[1]->flags, XLI_FLAG_PROHIBITED);
  const auto calc_links = objects(XLI_CALCULATION_LINK);
  ASSERT_EQ(calc_links.size(), 1u);
  // The stored values are compared, not the strings behind them, so an arc must carry the very
  // same pool entry as the link around it.
  EXPECT_EQ(arcs[0]->role, calc_links[0]->dat1);
  ASSERT_EQ(objects(XLI_CALCULATION_ROLE_REF).size(), 1u);
  // Of the reference "ext.xsd#bs" only the fragment is kept, which is the id that the role type
  // object carries as well.
  EXPECT_STREQ(pool.get(objects(XLI_CALCULATION_ROLE_REF)[0]->dat2), "bs");

  const auto presentation = objects(XLI_PRESENTATION_ARC);
  ASSERT_EQ(presentation.size(), 1u);
  EXPECT_EQ(presentation[0]->dat5, 2);
  // Order stays as the text from the file, so "2.5" loses nothing, whereas priority is turned into
  // a whole number.
  EXPECT_STREQ(pool.get(presentation[0]->dat3), "2.5");
  EXPECT_STREQ(pool.get(presentation[0]->dat4), "http://www.xbrl.org/2003/role/terseLabel");
  ASSERT_EQ(objects(XLI_PRESENTATION_LINK).size(), 1u);
  EXPECT_STREQ(pool.get(objects(XLI_PRESENTATION_LINK)[0]->dat2), "BS");
}

// The index of the first line holding `text`, or -1.
int line_with(mapped_data* document, const char* text) {
  // One buffer serves all lines. It has to hold the longest line the document can return, with
  // some room to spare.
  std::vector<char> line(MD_MAX_LINE_LENGTH + 16);
  for (int y = 0; y < document->get_total_lines(); ++y) {
    int length = 0;
    // The read is tested first, so after a failed read the previous line's text is not searched
    // again.
    if (document->read_line(y, line.data(), &length) >= 0 && std::strstr(line.data(), text)) return y;
  }
  return -1;
}

// Relative references need a folder to start from. These cases check that it can come from the
// mapped file or from the name in the request, and that a load without either still succeeds but
// finds none of the three linkbases.
TEST_F(DtsLoad, TheCallersDocumentIsRead) {
  std::string ext;
  put_extension(this, &ext);
  std::ifstream in(ext, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The document as mapped from its file with an edit not saved, as a text
  // given the file's name, and as a text of no file at all.
  const struct {
    bool from_file;
    bool give_name;
    bool edited;
    bool linkbases_found;
  } cases[] = {
      {true, false, true, true},
      {false, true, false, true},
      {false, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.from_file) + std::to_string(c.give_name));
    // The taxonomy object is destroyed and built again in the same place. Without that, Revenue
    // and Added from an earlier case would still be found, and the fixture can go on to destroy
    // the member as usual at the end.
    dts.~xbrl_dts();
    new (&dts) xbrl_dts();
    // A fresh request also drops the pointer to the previous case's document, which was destroyed
    // when that pass of the loop ended.
    request = xsd_load_s();
    links.clear();
    pool.reset();
    log.reset();
    mapped_data document;
    if (c.from_file) {
      ASSERT_EQ(document.map_file(ext.c_str(), MD_MAP_READ_ONLY), 0);
    } else {
      uint64_t flags = 0;
      ASSERT_EQ(document.map_string(text.c_str(), &flags, nullptr), 0);
    }
    if (c.edited) {
      // The new element must go in front of the closing tag to be part of the schema, so the tag's
      // line index is looked up and used as the insertion point.
      const int end = line_with(&document, "</xs:schema>");
      ASSERT_GE(end, 0);
      ASSERT_GE(document.insert_line(end, "<xs:element name=\"Added\" id=\"abc_Added\" type=\"xbrli:monetaryItemType\"/>"), 0);
    }
    // The document lives for one pass of the loop only, so nothing may load with this request
    // after the pass without setting the field anew.
    request.doc = &document;
    const int rc = load(c.give_name ? ext : std::string());
    ASSERT_GE(rc, 0) << log_text();
    EXPECT_NE(user_data("abc:Revenue"), nullptr);
    // Added exists only in the edited document and never on disk. Finding it proves that the load
    // read the open document and not the file of the same path.
    EXPECT_EQ(user_data("abc:Added") != nullptr, c.edited);
    EXPECT_EQ(objects(XLI_LABEL).size(), c.linkbases_found ? 3u : 0u) << log_text();
    EXPECT_EQ(objects(XLI_CALCULATION_ARC).size(), c.linkbases_found ? 2u : 0u);
    // Without a folder each of the three linkbase references fails once, hence 3. The failures are
    // logged and do not turn the load's result negative.
    EXPECT_EQ(count_in_log("Unable to open schema file"), c.linkbases_found ? 0 : 3) << log_text();
  }
}

TEST_F(DtsLoad, SkippedLinkbasesAreNotRead) {
  std::string ext;
  put_extension(this, &ext);
  // The two bits together leave out the calculation and label linkbases. The presentation linkbase
  // has neither bit, so its one arc must still arrive.
  ASSERT_GE(load(ext, 0x8 | 0x1), 0);
  EXPECT_TRUE(objects(XLI_CALCULATION_ARC).empty());
  EXPECT_TRUE(objects(XLI_LABEL).empty());
  EXPECT_EQ(objects(XLI_PRESENTATION_ARC).size(), 1u);
  // The schema goes on after the skipped references.
  uint32_t token = 0;
  EXPECT_GE(dts.element_to_token("LoanDomain", &token), 0);
}

// The schema declares no prefix for its own namespace. The prefix "late" can therefore come only
// from the pending pair, which is promoted when its URI turns out to be the targetNamespace.
TEST_F(DtsLoad, PendingUriBecomesTheExtension) {
  const std::string file = put("x.xsd", std::string(schema_head) +
                                            "  targetNamespace=\"http://example.com/late\">\n"
                                            "<xs:element name=\"Late\" id=\"x_Late\" type=\"xs:string\"/>\n"
                                            "</xs:schema>\n");
  std::strcpy(request.pending_uri, "http://example.com/late");
  std::strcpy(request.pending_prefix, "late");
  ASSERT_GE(load(file), 0);
  EXPECT_STREQ(request.ext_uri, "http://example.com/late");
  EXPECT_STREQ(request.ext_prefix, "late");
  // The pending URI is emptied once it has been used, so a later schema in the same load cannot
  // claim it again.
  EXPECT_EQ(request.pending_uri[0], 0);
  uint32_t token = 0, name_space = 0;
  EXPECT_GE(dts.element_to_token("late:Late", &token), 0);
  EXPECT_EQ(dts.namespace_to_token("late", &name_space), 0);
  EXPECT_EQ(name_space, 0x60008000u);
}

// Three references fail in different ways: an import whose file is absent, an import with no
// attributes, and a linkbase that is absent. Each must leave its own message exactly once, and the
// element declared after them must still be read.
TEST_F(DtsLoad, MissingFilesAreLoggedAndTheLoadGoesOn) {
  const std::string file = put("m.xsd", std::string(schema_head) +
                                            "  targetNamespace=\"http://example.com/m\" xmlns:m=\"http://example.com/m\">\n"
                                            "<xs:import namespace=\"http://example.com/gone\" schemaLocation=\"gone.xsd\"/>\n"
                                            "<xs:import/>\n"
                                            "<link:linkbaseRef xlink:href=\"nothing.xml\"/>\n"
                                            "<xs:element name=\"Kept\" id=\"m_Kept\" type=\"xs:string\"/>\n"
                                            "</xs:schema>\n");
  EXPECT_GE(load(file), 0);
  uint32_t token = 0;
  EXPECT_GE(dts.element_to_token("m:Kept", &token), 0);
  EXPECT_EQ(count_in_log("ERROR: Unable to open taxonomy file"), 1) << log_text();
  EXPECT_EQ(count_in_log("ERROR: Unable to open schema file"), 1) << log_text();
  EXPECT_EQ(count_in_log("ADVISORY: Ignoring import with no namespace"), 1);
}

TEST_F(DtsLoad, WebSchemasReachOnlyTheWeb) {
  // The web schema comes from a cache of the test's own.
  dll_control_s* record = support::app();
  // The record is shared by the whole process, so its path is copied before being changed. A later
  // test would otherwise look for its cache in a deleted folder.
  const std::string saved_user = record->uad_path;
  std::snprintf(record->uad_path, sizeof record->uad_path, "%s/", (folder / "user").c_str());
  const fs::path cached = folder / "user" / "Quorvane" / "Taxonomy Cache" / "w.example" / "d";
  fs::create_directories(cached);
  // This file and the label linkbase exist and are well formed, so when they are not loaded the
  // cause is the refusal of local paths, not a missing or broken file.
  const std::string secret = put("secret.xsd", std::string(schema_head) +
                                                   "  targetNamespace=\"http://example.com/s\" xmlns:s=\"http://example.com/s\">\n"
                                                   "<xs:element name=\"Secret\" id=\"s_Secret\" type=\"xs:string\"/>\n"
                                                   "</xs:schema>\n");
  put("secret_lab.xml", std::string(linkbase_head) + "</link:linkbase>\n");
  std::ofstream(cached / "web.xsd", std::ios::binary)
      << std::string(schema_head) << "  targetNamespace=\"http://example.com/w\" xmlns:w=\"http://example.com/w\">\n"
      << "<xs:import namespace=\"http://example.com/s\" schemaLocation=\"" << secret << "\"/>\n"
      << "<xs:import namespace=\"http://example.com/s2\" schemaLocation=\"file://" << secret << "\"/>\n"
      << "<link:linkbaseRef xlink:href=\"" << (folder / "secret_lab.xml").string() << "\"/>\n"
      << "<xs:element name=\"Open\" id=\"w_Open\" type=\"xs:string\"/>\n"
      << "</xs:schema>\n";
  EXPECT_GE(load("http://w.example/d/web.xsd"), 0) << log_text();
  // The path is restored before the results are looked at. Any check placed between the change and
  // this line must be an EXPECT, since a failing ASSERT would leave the function with the path
  // still changed.
  std::snprintf(record->uad_path, sizeof record->uad_path, "%s", saved_user.c_str());
  uint32_t token = 0;
  EXPECT_GE(dts.element_to_token("w:Open", &token), 0) << log_text();
  EXPECT_LT(dts.element_to_token("s:Secret", &token), 0);
  // The message quotes the reference as it was written and then gives the reason, so the search
  // text tells a refusal apart from an ordinary failure to open.
  EXPECT_EQ(count_in_log("ERROR: Unable to open taxonomy file \"" + secret + "\". A document read from the web"), 1)
      << log_text();
  EXPECT_EQ(count_in_log("ERROR: Unable to open taxonomy file \"file://" + secret + "\". A document read from the web"),
            1)
      << log_text();
  EXPECT_EQ(count_in_log("ERROR: Unable to open schema file \"" + (folder / "secret_lab.xml").string() +
                         "\". A document read from the web"),
            1)
      << log_text();
}

// Two schemas import each other, both with roundabout spellings. The outermost file must count as
// read from the start, so that "./self.xsd" is recognised on the way back. That return is the only
// repeated reference, hence one message.
TEST_F(DtsLoad, SelfImportsAndCyclesEnd) {
  const std::string file = put("self.xsd", std::string(schema_head) +
                                               "  targetNamespace=\"http://example.com/s\" xmlns:s=\"http://example.com/s\">\n"
                                               "<xs:import namespace=\"http://example.com/t\" schemaLocation=\"sub/../t.xsd\"/>\n"
                                               "<xs:element name=\"S\" id=\"s_S\" type=\"xs:string\"/>\n"
                                               "</xs:schema>\n");
  put("t.xsd", std::string(schema_head) +
                   "  targetNamespace=\"http://example.com/t\" xmlns:t=\"http://example.com/t\">\n"
                   "<xs:import namespace=\"http://example.com/s\" schemaLocation=\"./self.xsd\"/>\n"
                   "<xs:element name=\"T\" id=\"t_T\" type=\"xs:string\"/>\n"
                   "</xs:schema>\n");
  EXPECT_GE(load(file), 0);
  uint32_t token = 0;
  EXPECT_GE(dts.element_to_token("S", &token), 0);
  EXPECT_GE(dts.element_to_token("T", &token), 0);
  EXPECT_EQ(count_in_log("DTS already includes file"), 1) << log_text();
}

TEST_F(DtsLoad, DeclarationsHoldForTheirElement) {
  // The embedded linkbase makes the linkbase namespace its default; the
  // schema's default (XML Schema) holds again after it.
  const std::string file = put(
      "e.xsd",
      "<schema xmlns=\"http://www.w3.org/2001/XMLSchema\" xmlns:xlink=\"http://www.w3.org/1999/xlink\"\n"
      " xmlns:xbrli=\"http://www.xbrl.org/2003/instance\" xmlns:e=\"http://e.example\" "
      "targetNamespace=\"http://e.example\">\n"
      "<annotation><appinfo>\n"
      "<linkbase xmlns=\"http://www.xbrl.org/2003/linkbase\">\n"
      "<labelLink xlink:type=\"extended\" xlink:role=\"http://www.xbrl.org/2003/role/link\">\n"
      "<loc xlink:type=\"locator\" xlink:href=\"e.xsd#e_Kept\" xlink:label=\"k\"/>\n"
      "<label xlink:type=\"resource\" xlink:label=\"k_lbl\">Kept</label>\n"
      "<labelArc xlink:type=\"arc\" xlink:from=\"k\" xlink:to=\"k_lbl\"/>\n"
      "</labelLink></linkbase>\n"
      "</appinfo></annotation>\n"
      "<element name=\"Kept\" id=\"e_Kept\" type=\"xbrli:stringItemType\"/>\n"
      "<element name=\"Nested\" id=\"e_Nested\"><complexType><sequence>"
      "<element ref=\"e:Kept\"/></sequence></complexType></element>\n"
      "<element name=\"After\" id=\"e_After\" type=\"xbrli:stringItemType\"/>\n"
      "</schema>\n");
  // The element tags after the embedded linkbase have no prefix. If the linkbase's default
  // namespace stayed in force, they would not be taken for schema elements and Kept would be
  // missing.
  ASSERT_GE(load(file), 0);
  // Nested holds an inner element that only refers to Kept. The reference must neither replace
  // Kept nor end the outer declaration early, which After, declared behind it, would reveal.
  for (const char* name : {"e:Kept", "e:Nested", "e:After"}) EXPECT_NE(user_data(name), nullptr) << name;
  // The outermost document keeps no locators outside a footnote link.
  EXPECT_EQ(objects(XLI_LABEL_LOCATOR).size(), 0u);
  EXPECT_EQ(objects(XLI_LABEL).size(), 1u);
}

// Only the namespace declarations matter here; the schemas are otherwise empty. Year codes 7 and
// 15 go with us-gaap 2014 and 2022, the year less 2007. An older country list passes silently, an
// older exch gives the advisory, and a second us-gaap year gives the warning.
TEST_F(DtsLoad, YearChecks) {
  const struct {
    std::vector<std::string> uris;
    uint32_t year;
    int mixed;     // the mixed-years warnings
    int advisory;  // the not-recommended advisories
  } cases[] = {
      {{"http://fasb.org/us-gaap/2014-01-31", "http://xbrl.sec.gov/country/2013-01-31"}, 7, 0, 0},
      {{"http://fasb.org/us-gaap/2014-01-31", "http://xbrl.sec.gov/exch/2013-01-31"}, 7, 0, 1},
      {{"http://fasb.org/us-gaap/2014-01-31", "http://fasb.org/us-gaap/2013-01-31"}, 7, 1, 0},
      {{"http://fasb.org/us-gaap/2022", "http://fasb.org/us-gaap/2023", "http://fasb.org/us-types/2023"}, 15, 1, 0},
  };
  for (const auto& c : cases) {
    // Run again by hand for every case to empty the folder. The taxonomy, log, links and request
    // are renewed as well, because the message counts below would otherwise add up over the cases.
    SetUp();
    dts.~xbrl_dts();
    new (&dts) xbrl_dts();
    log.~xStringPool();
    new (&log) xStringPool();
    links.clear();
    request = xsd_load_s();
    std::string head = std::string(schema_head);
    // Builds declarations such as xmlns:n0 and xmlns:n1 in list order. The prefixes carry no
    // meaning, so the year has to be taken from the URIs.
    for (size_t i = 0; i < c.uris.size(); ++i) head += "  xmlns:n" + std::to_string(i) + "=\"" + c.uris[i] + "\"\n";
    const std::string file = put("y.xsd", head + "  targetNamespace=\"http://example.com/y\">\n</xs:schema>\n");
    ASSERT_GE(load(file), 0);
    // In the last case two namespaces of 2023 follow one of 2022. The code stays at the 2022
    // value, and the two newer namespaces together cause one warning, not two.
    EXPECT_EQ(dts.year_code(), c.year) << c.uris[1];
    EXPECT_EQ(count_in_log("XBRL contains equivalent taxonomies from different years.  This may result in "
                           "unreliable data processing."),
              c.mixed)
        << c.uris[1];
    EXPECT_EQ(count_in_log("XBRL references extended taxonomies not recomended for this year."), c.advisory)
        << c.uris[1];
  }
}

}  // namespace
