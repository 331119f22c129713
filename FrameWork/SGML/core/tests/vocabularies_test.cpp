// The schema and form vocabularies: what each loader and appender puts into
// a dtd (names, tokens, namespaces, letter case, flags), the EDGAR namespace
// URI table and the XML name checks.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/core/vocabularies.h"
#include "FrameWork/SGML/core/vocabulary_tables.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

// Loads or appends vocabularies into dtd objects and looks names up again, comparing token,
// namespace and flags with literal values. Rows of expected names go through expect_names, which
// picks the list by letter and uses the lookup result as an index into that list's entries.
// Further tests check that a filled dtd is left alone, that a repeated append adds nothing, and
// that the generated schema table matches the dtd built by default_xsd. The EDGAR URI table is
// walked in both directions and then applied to a root element's declarations, and the XML name
// checks need no dtd.
struct lookup_case {
  const char* list;  // "e" element, "a" attribute, "n" namespace prefix
  const char* name;
  uint32_t token;    // 0: must not be found
  // Compared for element and attribute rows only; namespace rows carry 0 here.
  uint32_t name_space;
};

// Looks each name up without limiting the namespace, then checks which one the found entry belongs
// to. The text in what names the vocabulary in failure messages, since many vocabularies share
// this helper.
void expect_names(dtd& d, std::initializer_list<lookup_case> cases, const char* what) {
  for (const lookup_case& c : cases) {
    uint32_t token = 0;
    int rc = ERROR_EOD;
    token_list_s* list = nullptr;
    if (c.list[0] == 'e') {
      rc = d.element_to_token(c.name, &token, TOKEN_ANY_NAMESPACE);
      list = &d.elements;
    } else if (c.list[0] == 'a') {
      rc = d.attribute_to_token(c.name, &token, TOKEN_ANY_NAMESPACE);
      list = &d.attributes;
    } else {
      rc = d.namespace_to_token(c.name, &token);
      list = &d.namespaces;
    }
    if (!c.token) {
      // A name counts as absent if the lookup fails or if it succeeds but leaves the token at 0.
      EXPECT_TRUE(rc < 0 || token == 0) << what << ": " << c.name << " found";
      continue;
    }
    // Must stop the helper on failure, because a negative result cast to size_t would index far
    // outside the entries below. It leaves only this helper, not the calling test.
    ASSERT_GE(rc, 0) << what << ": " << c.name;
    EXPECT_EQ(token, c.token) << what << ": " << c.name;
    if (c.list[0] != 'n') {
      EXPECT_EQ(list->entries[static_cast<size_t>(rc)].name_space, c.name_space) << what << ": " << c.name;
    }
  }
}

TEST(Vocabularies, LoadersFillAnEmptyDtd) {
  // One row for each loader under test: the function, the exact dtd_flags it must leave on a fresh
  // dtd, and some names to look up.
  struct loader_case {
    const char* what;
    int (*load)(dtd*);
    uint32_t flags;
    std::initializer_list<lookup_case> names;
  };
  // Rows with token 0 pin down letter case: shrsprntype must not match shrsPrnType, while the
  // EDGAR entities vocabulary finds wellknownseasonedissuer in either spelling. Two prefixes may
  // share a token, as ta1 and taw do, and a name with a leading slash such as /CCC has a token of
  // the 0x20000000 range. XFDL expects flags of 0 because its loader sets none.
  const loader_case cases[] = {
      {"13F", form_13f_dtd::load_dtd, 0x1003,
       {{"n", "ns1", 0x60000065u, 0}, {"n", "n1", 0x60000066u, 0}, {"a", "shrsPrnType", 0x30000065u, 0},
        {"a", "shrsprntype", 0, 0}}},
      {"N-CEN", form_n_cen_dtd::load_dtd, 0x5003, {{"n", "exch", 0x60000069u, 0}}},
      {"N-MFP1", form_n_mfp1_dtd::load_dtd, 0x1003, {{"n", "ns3", 0x600000C9u, 0}, {"n", "ns1", 0x600000CAu, 0}}},
      {"TA", form_ta_dtd::load_dtd, 0x1003, {{"n", "ta1", 0x60000066u, 0}, {"n", "taw", 0x60000066u, 0}}},
      {"Section 16", section_16_dtd::load_dtd, 0x1003, {{"a", "ID", 0x30000065u, 0}}},
      {"EDGAR entities", edgr_ent_dtd::load_dtd, 0x1003,
       {{"e", "WellKnownSeasonedIssuer", 0x1000007Bu, 0}, {"e", "wellknownseasonedissuer", 0x1000007Bu, 0},
        {"e", "/CCC", 0x20000065u, 0}}},
      {"RSS", rss_dtd::load_dtd, 0x3003,
       {{"e", "lastBuildDate", 0x1000007Bu, 0}, {"e", "lastbuilddate", 0, 0}, {"e", "encoded", 0x100000C8u, 0x60000065u},
        {"a", "isPermaLink", 0x30000067u, 0}, {"n", "content", 0x60000065u, 0}}},
      {"XFDL", xfdl_dtd::load_dtd, 0,
       {{"e", "TESTORLIVE", 0x1000031Du, 0}, {"e", "testorlive", 0x1000031Du, 0}, {"a", "sid", 0x30000066u, 0}}},
      {"XDS 1", xds_dtd::load_dtd_v1, 0x20, {{"e", "USERDWORD", 0x10000074u, 0}, {"a", "style", 0x3000006Fu, 0}}},
      {"XDS 2", xds_dtd::load_dtd_v2, 0x1000, {{"e", "sd", 0x1000006Cu, 0}, {"a", "xmlns", 0x3000C104u, 0}}},
      {"XPS", xps_dtd::load_dtd, 0x20, {{"e", "Glyphs", 0x10000067u, 0}, {"a", "OriginY ", 0x3000006Du, 0}}},
      {"EDGAR XML", elo_dtd::load_dtd, 0x1003,
       {{"e", "absAssetClass", 0x10000065u, 0}, {"e", "absassetclass", 0, 0}, {"n", "subgrpsc", 0x6000001Eu, 0},
        {"n", "xlink", 0x60000005u, 0}, {"a", "xsi:nil", 0x30000024u, 0}}},
  };
  for (const loader_case& c : cases) {
    // A new dtd for each row, since many loaders do nothing once elements are present.
    dtd d;
    ASSERT_EQ(c.load(&d), 0) << c.what;
    EXPECT_EQ(d.dtd_flags, c.flags) << c.what;
    EXPECT_TRUE(d.entities.built) << c.what;
    // Character entity names differ by case alone, as Aacute and aacute do, so the list has to
    // keep them apart even where element names ignore case.
    EXPECT_TRUE(d.entities.list_flags & TOKEN_LIST_CASE_SENSITIVE) << c.what;
    expect_names(d, c.names, c.what);
  }
}

TEST(Vocabularies, FormLoaderLeavesAFilledDtdAlone) {
  dtd d;
  // Fills the element list, which is the sign the form loader goes by.
  ASSERT_EQ(d.default_html(4, nullptr), 0);
  const uint32_t flags = d.dtd_flags;
  const size_t namespaces = d.namespaces.entries.size();
  // The result is 0 although nothing is loaded, so only the unchanged flags and namespace count
  // show that the dtd was left alone.
  EXPECT_EQ(form_13f_dtd::load_dtd(&d), 0);
  EXPECT_EQ(d.dtd_flags, flags);
  EXPECT_EQ(d.namespaces.entries.size(), namespaces);
  EXPECT_EQ(form_13f_dtd::load_dtd(nullptr), ERROR_PARAMETER);
}

TEST(Vocabularies, AppendersAddANamespaceToHtml) {
  dtd d;
  ASSERT_EQ(d.default_html(6, nullptr), 0);
  ASSERT_EQ(xml_dtd::append_known_schema(&d), 0);
  ASSERT_EQ(xml_dtd::append_known_schema(&d), 0);  // the prefix is kept once
  // Registers the XLink token under a prefix of the caller's choice; the names below still belong
  // to 0x60000005, whatever the prefix.
  ASSERT_EQ(xlink_dtd::append_known_schema(&d, "xl"), 0);
  ASSERT_EQ(xsd_dtd::append_known_schema(&d, nullptr), 0);
  ASSERT_EQ(project_dtd::append_known_schema(&d, nullptr), 0);
  // The mask picks out the bits that the appenders add and ignores what default_html had set.
  EXPECT_EQ(d.dtd_flags & 0x7003, 0x7003u);
  expect_names(d,
               {{"n", "xml", 0x60000001u, 0},
                {"n", "xl", 0x60000005u, 0},
                {"e", "locator", 0x10000602u, 0x60000005u},
                {"a", "arcrole", 0x30000602u, 0x60000005u},
                {"a", "space", 0x30000504u, 0x60000001u},
                {"e", "complextype", 0x100001FEu, 0x60000003u},
                {"a", "targetNamespace", 0x300007EEu, 0x60000003u},
                {"e", "revision", 0x1000006Au, 0},
                {"a", "pos", 0x30000067u, 0}},
               "appended");
  // Counts by name, because a lookup would succeed just as well with the prefix stored twice.
  int xml_prefixes = 0;
  for (const token_entry_s& entry : d.namespaces.entries)
    if (std::strcmp(entry.name, "xml") == 0) ++xml_prefixes;
  EXPECT_EQ(xml_prefixes, 1);
  dtd edgar;
  // The EDGAR appender gets an HTML dtd of its own, so its names cannot mix with those appended
  // above.
  ASSERT_EQ(edgar.default_html(1, nullptr), 0);
  ASSERT_EQ(elo_dtd::append_known_schema(&edgar), 0);
  expect_names(edgar, {{"n", "corresp", 0x60000010u, 0}, {"e", "zTargetSeriesName", 0x1000014Eu, 0}}, "elo");
}

TEST(Vocabularies, SchemaTableAgreesWithTheSchemaDtd) {
  dtd d;
  ASSERT_EQ(d.default_xsd(), 0);
  const vocabulary_table_s* table = find_vocabulary_table("xsd_dtd");
  ASSERT_NE(table, nullptr);
  int rows = 0;
  // The table ends at a row with an empty name, so no length is stored.
  for (const predef_token_list_s* row = table->elements; row->name[0]; ++row, ++rows) {
    uint32_t token = 0;
    ASSERT_GE(d.element_to_token(row->name, &token), 0) << row->name;
    EXPECT_EQ(token, row->token) << row->name;
  }
  // Fixes the count as well: a table cut short would otherwise pass, since the loop checks only
  // the rows it meets.
  EXPECT_EQ(rows, 75);
  rows = 0;
  for (const predef_token_list_s* row = table->attributes; row->name[0]; ++row, ++rows) {
    int index = -1;
    // Goes from token to entry, the opposite of the element loop, so a schema entry with the wrong
    // name or flags shows up at its index.
    ASSERT_GE(d.token_to_entry_index(&d.attributes, row->token, &index), 0) << row->name;
    EXPECT_STREQ(d.attributes.entries[static_cast<size_t>(index)].name, row->name);
    EXPECT_EQ(d.attributes.entries[static_cast<size_t>(index)].flags, row->flags) << row->name;
  }
  EXPECT_EQ(rows, 36);
}

TEST(Vocabularies, EdgarNamespaceUris) {
  char uri[512];
  // The table's last token is 0x6000001E, so this is the first one past its end. The buffer must
  // come back empty, not unchanged.
  EXPECT_EQ(elo_dtd::namespace_to_uri(0x6000001Fu, uri), ERROR_EOD);
  EXPECT_STREQ(uri, "");
  // One below the first token of the table, so the lower bound is checked too.
  EXPECT_EQ(elo_dtd::namespace_to_uri(0x5FFFFFFFu, uri), ERROR_EOD);
  // Every prefix of the EDGAR table against its schema: a missing or extra row shifts all that follow.
  const struct {
    const char* prefix;
    uint32_t token;
    const char* uri;
  } rows[] = {
      {"xml", 0x60000001u, "\"No URI\""},
      {"xmlns", 0x60000002u, "\"No URI\""},
      {"xsd", 0x60000003u, "http://www.w3.org/2001/XMLSchema"},
      {"xsi", 0x60000004u, "http://www.w3.org/2001/XMLSchema-instance"},
      {"xlink", 0x60000005u, "http://www.w3.org/1999/xlink"},
      {"abs", 0x60000006u, "http://www.sec.gov/edgar/abs15gfiler"},
      {"bulk", 0x60000007u, "http://www.sec.gov/edgar/bulkfiling"},
      {"com", 0x60000008u, "http://www.sec.gov/edgar/common"},
      {"comf", 0x60000009u, "http://www.sec.gov/edgar/feecommon"},
      {"comsc", 0x6000000Au, "http://www.sec.gov/edgar/sccommon"},
      {"cor", 0x6000000Bu, "http://www.sec.gov/edgar/coreg"},
      {"corf", 0x6000000Cu, "http://www.sec.gov/edgar/coregfee"},
      {"corsc", 0x6000000Du, "http://www.sec.gov/edgar/coregsc"},
      {"corfsc", 0x6000000Eu, "http://www.sec.gov/edgar/coregscfee"},
      {"corser", 0x6000000Fu, "http://www.sec.gov/edgar/coregserial"},
      {"corresp", 0x60000010u, "http://www.sec.gov/edgar/corresp"},
      {"mod", 0x60000011u, "http://www.sec.gov/edgar/modulessegments"},
      {"own", 0x60000012u, "http://www.sec.gov/edgar/ownership"},
      {"sdf", 0x60000013u, "http://www.sec.gov/edgar/sdfiler"},
      {"sf", 0x60000014u, "http://www.sec.gov/edgar/singlefiler"},
      {"sfsc", 0x60000015u, "http://www.sec.gov/edgar/singlefilersc"},
      {"sfscf", 0x60000016u, "http://www.sec.gov/edgar/singlefilerscfee"},
      {"sts", 0x60000017u, "http://www.sec.gov/edgar/statecodes"},
      {"sub", 0x60000018u, "http://www.sec.gov/edgar/subject"},
      {"subf", 0x60000019u, "http://www.sec.gov/edgar/subjectfee"},
      {"subsc", 0x6000001Au, "http://www.sec.gov/edgar/subjectsc"},
      {"subcor", 0x6000001Bu, "http://www.sec.gov/edgar/subjectcoreg"},
      {"subgrp", 0x6000001Cu, "http://www.sec.gov/edgar/subjectgroup"},
      {"subgrpf", 0x6000001Du, "http://www.sec.gov/edgar/subjectgroupfee"},
      {"subgrpsc", 0x6000001Eu, "http://www.sec.gov/edgar/subjectgroupsc"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(elo_dtd::namespace_to_uri(row.token, uri), 0) << row.prefix;
    EXPECT_STREQ(uri, row.uri) << row.prefix;
    // The first rows share the text "No URI", and the search answers with the earliest match, so
    // their tokens cannot be recovered from it. The way back is checked from 0x60000003 on.
    if (row.token < 0x60000003u) continue;
    uint32_t back = 0;
    EXPECT_EQ(elo_dtd::uri_to_namespace(row.uri, &back), 0) << row.prefix;
    EXPECT_EQ(back, row.token) << row.prefix;
  }
  uint32_t token = 0;
  EXPECT_EQ(elo_dtd::uri_to_namespace("http://www.sec.gov/edgar/ownership", &token), 0);
  EXPECT_EQ(token, 0x60000012u);
  EXPECT_EQ(elo_dtd::uri_to_namespace("http://www.w3.org/1999/xlink", &token), 0);
  EXPECT_EQ(token, 0x60000005u);
  // Differs from the table only in one capital letter: URIs compare exactly.
  EXPECT_EQ(elo_dtd::uri_to_namespace("http://www.sec.gov/edgar/Ownership", &token), ERROR_EOD);
  EXPECT_EQ(elo_dtd::uri_to_namespace("", &token), ERROR_EOD);
}

TEST(Vocabularies, EdgarNamespacesFromARootElement) {
  auto d = std::make_unique<elo_dtd>();
  ASSERT_EQ(elo_dtd::load_dtd(d.get()), 0);
  sgml_element root(d.get());
  ASSERT_EQ(root.string_to_element("<edgarSubmission xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                                   "xmlns:c2=\"http://www.sec.gov/edgar/common\" xmlns:z=\"http://example.com/z\">"),
            0);
  // The call is made through a dtd pointer, so elo_dtd's own version is reached only by virtual
  // dispatch.
  dtd* as_base = d.get();
  ASSERT_EQ(as_base->load_namespaces_from_element(&root), 0);
  // A declared URI of the table adds its prefix; a URI whose token a
  // built-in prefix holds adds nothing, nor does an unknown URI.
  uint32_t token = 0;
  ASSERT_GE(d->namespace_to_token("xsi", &token), 0);
  EXPECT_EQ(token, 0x60000004u);
  ASSERT_GE(d->namespace_to_token("com", &token), 0);
  EXPECT_EQ(token, 0x60000008u);
  // The prefix c2 declares the common URI, whose token 0x60000008 already belongs to com, and z
  // declares a URI outside the table.
  int c2 = 0, z = 0;
  for (const token_entry_s& entry : d->namespaces.entries) {
    if (std::strcmp(entry.name, "c2") == 0) ++c2;
    if (std::strcmp(entry.name, "z") == 0) ++z;
  }
  EXPECT_EQ(c2, 0);
  EXPECT_EQ(z, 0);
}

TEST(Vocabularies, XmlNames) {
  struct id_case { const char* text; int valid; };
  // Blanks around a name are trimmed before it is judged, so the second row is valid. A colon is
  // refused, unlike in the qualified names below.
  for (const id_case& c : {id_case{"_a-1.b", 1}, {"  ab ", 1}, {"1abc", 0}, {".x", 0}, {"-x", 0}, {"a:b", 0}, {"", 0}}) {
    char text[64];
    // is_valid_id trims in place, so it needs a writable copy and not the literal itself.
    std::strcpy(text, c.text);
    EXPECT_EQ(xml_dtd::is_valid_id(text), c.valid) << c.text;
  }
  EXPECT_EQ(xml_dtd::is_valid_id(nullptr), 0);
  struct qname_case { const char* text; int unprefixed; int valid; };
  // The same bare name is refused or accepted by the second argument alone. An empty part on
  // either side of the colon is refused, and so is a leading slash.
  for (const qname_case& c : {qname_case{"ix:nonFraction", 0, 1}, {"nonFraction", 0, 0}, {"nonFraction", 1, 1},
                              {"ix:", 0, 0}, {":x", 0, 0}, {"/ix:a", 0, 0}, {"", 1, 0}}) {
    EXPECT_EQ(xml_dtd::is_valid_qname(c.text, c.unprefixed), c.valid) << c.text;
  }
  EXPECT_EQ(xml_dtd::is_valid_element_name("/a"), 0);
  EXPECT_EQ(xml_dtd::is_valid_prefix("xlink"), 1);
}

}  // namespace
