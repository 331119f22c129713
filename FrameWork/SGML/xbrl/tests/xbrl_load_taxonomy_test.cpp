// The taxonomy loader over small fixture sets in a folder of their own: the
// cache path of web addresses, the work lists (imports, cycles, linkbases
// read once, schemas found by locators), offline failures, load and import
// modes, namespace seeding, the default taxonomy table with nicknames and
// prefix groups, and base taxonomy types. Every web file comes from a cache
// seeded by the test, and the proxies point at a closed port, so nothing
// reaches the network.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FrameWork/SGML/xbrl/tests/xbrl_test_support.h"
#include "FrameWork/SGML/xbrl/xbrl_model.h"
#include "FrameWork/SGML/xbrl/xbrl_qjk.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"

namespace fs = std::filesystem;

using xbrl_test::messages_of;

namespace {

constexpr int TREE_ERROR_NO_LOCATION = static_cast<int>(0xC6000001u);

std::string schema(const std::string& target, const std::string& body) {
  return "<?xml version=\"1.0\"?>\n<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
         "xmlns:xbrli=\"http://www.xbrl.org/2003/instance\" xmlns:link=\"http://www.xbrl.org/2003/linkbase\" "
         "xmlns:xlink=\"http://www.w3.org/1999/xlink\" targetNamespace=\"" +
         target + "\">\n" + body + "</xs:schema>\n";
}
std::string element(const std::string& name) {
  return "<xs:element id=\"x_" + name + "\" name=\"" + name +
         "\" type=\"xbrli:monetaryItemType\" substitutionGroup=\"xbrli:item\" xbrli:periodType=\"instant\"/>\n";
}
std::string import(const std::string& location) {
  return "<xs:import namespace=\"http://any.example\" schemaLocation=\"" + location + "\"/>\n";
}
std::string label_ref(const std::string& href) {
  return "<xs:annotation><xs:appinfo><link:linkbaseRef xlink:type=\"simple\" xlink:href=\"" + href +
         "\" xlink:role=\"http://www.xbrl.org/2003/role/labelLinkbaseRef\" "
         "xlink:arcrole=\"http://www.w3.org/1999/xlink/properties/linkbase\"/></xs:appinfo></xs:annotation>\n";
}
std::string label_linkbase(const std::string& locator_href) {
  return "<?xml version=\"1.0\"?>\n<link:linkbase xmlns:link=\"http://www.xbrl.org/2003/linkbase\" "
         "xmlns:xlink=\"http://www.w3.org/1999/xlink\">\n"
         "<link:labelLink xlink:type=\"extended\" xlink:role=\"http://www.xbrl.org/2003/role/link\">\n"
         "<link:loc xlink:type=\"locator\" xlink:href=\"" +
         locator_href +
         "\" xlink:label=\"l1\"/>\n"
         "<link:label xlink:type=\"resource\" xlink:label=\"r1\" xlink:role=\"http://www.xbrl.org/2003/role/label\" "
         "xml:lang=\"en\">Four</link:label>\n"
         "<link:labelArc xlink:type=\"arc\" xlink:arcrole=\"http://www.xbrl.org/2003/arcrole/concept-label\" "
         "xlink:from=\"l1\" xlink:to=\"r1\"/>\n"
         "</link:labelLink>\n</link:linkbase>\n";
}

class TaxonomyLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() /
           (std::string("cadrel_taxonomy_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root / "user");
    fs::create_directories(root / "program");
    dll_control_s* record = support::app();
    saved_user = record->uad_path;
    saved_program = record->app_path;
    std::snprintf(record->uad_path, sizeof record->uad_path, "%s/", (root / "user").c_str());
    std::snprintf(record->app_path, sizeof record->app_path, "%s/", (root / "program").c_str());
    // An unseeded fetch meets a closed port at once.
    setenv("http_proxy", "http://127.0.0.1:1", 1);
    setenv("https_proxy", "http://127.0.0.1:1", 1);
    cache = root / "user" / "Quorvane" / "Taxonomy Cache";
  }
  void TearDown() override {
    dll_control_s* record = support::app();
    std::snprintf(record->uad_path, sizeof record->uad_path, "%s", saved_user.c_str());
    std::snprintf(record->app_path, sizeof record->app_path, "%s", saved_program.c_str());
    fs::remove_all(root);
  }
  static void put(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
  void seed(const std::string& host_and_path, const std::string& text) { put(cache / host_and_path, text); }
  std::string local(const std::string& name) { return (root / "tax" / name).string(); }

  fs::path root, cache;
  std::string saved_user, saved_program;
};

TEST_F(TaxonomyLoad, CachePaths) {
  seed("host.example/x/y.xsd", "y");
  seed("h/a/c.xsd", "c");
  seed("h/x.xsd", "x");
  seed("h/sp ace.xsd", "s");
  const std::string base = cache.string() + "/";
  const int refused = static_cast<int>(0x854000A1u);
  const struct {
    const char* address;
    int result;
    const char* path;  // below the cache folder
  } cases[] = {
      {"http://host.example/x/y.xsd", 0, "host.example/x/y.xsd"},
      {"https://HOST.example/x/y.xsd#frag", 0, "host.example/x/y.xsd"},
      {"http://user@host.example/x//y.xsd", 0, "host.example/x/y.xsd"},
      {"https://h/a/./b/../c.xsd", 0, "h/a/c.xsd"},
      {"//h/x.xsd", 0, "h/x.xsd"},
      {"http://h/sp%20ace.xsd", 0, "h/sp ace.xsd"},
      {"http:\\\\h\\x.xsd", ERROR_EOD, ""},
      {"file:///tmp/a.xsd", ERROR_EOD, ""},
      {"/tmp/a.xsd", ERROR_EOD, ""},
      {"a.xsd", ERROR_EOD, ""},
      {"ftp://h/a.xsd", ERROR_EOD, ""},
      {"http://h/../../etc/passwd", refused, ""},
      {"http://h/a/../../x.xsd", refused, ""},
      {"http://h/%2e%2e/x.xsd", refused, ""},
      {"http://h/a%2Fb.xsd", refused, ""},
      {"http://h/a%5c..%5c..%5cb.xsd", refused, ""},
      {"http://../x.xsd", refused, ""},
      {"http://%2e%2e/x.xsd", refused, ""},
      {"http://h/", refused, ""},
  };
  for (const auto& c : cases) {
    char out[4096] = "x";
    EXPECT_EQ(xbrl_model::load_taxonomy_get_cache_file(c.address, out), c.result) << c.address;
    EXPECT_EQ(std::string(out), c.result == 0 ? base + c.path : "") << c.address;
  }
  // Nothing was written outside the cache folder.
  EXPECT_FALSE(fs::exists(root / "user" / "Quorvane" / "x.xsd"));
}

TEST_F(TaxonomyLoad, UnseededFetchFailsOfflineAndLeavesNoFile) {
  char out[4096];
  const int result = xbrl_model::load_taxonomy_get_cache_file("https://unseeded.example/t/x.xsd", out);
  EXPECT_LT(result, 0);
  EXPECT_FALSE(fs::exists(cache / "unseeded.example" / "t" / "x.xsd"));
  EXPECT_STREQ(out, "");
}

TEST_F(TaxonomyLoad, WholeSetEachFileOnce) {
  // a imports b (which imports a back), the base instance schema (skipped)
  // and a web schema from the cache, which imports a sibling by a relative
  // location; a's two linkbase references name one file, whose locator names
  // d, read in the next cycle.
  put(local("a.xsd"), schema("http://a.example", label_ref("a_lab.xml") + label_ref("a_lab.xml") +
                                                   import("http://www.xbrl.org/2003/xbrl-instance-2003-12-31.xsd") +
                                                   import("b.xsd") + import("https://stub.example/t/2022/c.xsd") +
                                                   element("One")));
  put(local("b.xsd"), schema("http://b.example", import("a.xsd") + element("Two")));
  put(local("a_lab.xml"), label_linkbase("d.xsd#x_Four"));
  put(local("d.xsd"), schema("http://d.example", element("Four")));
  seed("stub.example/t/2022/c.xsd", schema("http://c.example", import("c2.xsd") + element("Three")));
  seed("stub.example/t/2022/c2.xsd", schema("http://c2.example", element("ThreeB")));

  xbrl_model model;
  class log messages;
  ASSERT_EQ(model.load_taxonomy(local("a.xsd").c_str(), &messages, nullptr, 0), 0) << ::testing::PrintToString(messages_of(messages));
  EXPECT_EQ(model.get_concept_count(), 5);
  EXPECT_EQ(model.get_label_count(), 1);
  EXPECT_EQ(model.get_control_flags() & 0xF0, 0x10u);
  std::vector<std::pair<std::string, uint32_t>> schemas;
  for (int i = 0; i < model.schemas.count(); ++i) schemas.push_back({model.schemas.at(i)->url, model.schemas.at(i)->status});
  const std::vector<std::pair<std::string, uint32_t>> expected = {
      {local("a.xsd"), 0x40000},
      {"http://www.xbrl.org/2003/xbrl-instance-2003-12-31.xsd", 0x10000},
      {local("b.xsd"), 0x40000},
      {"https://stub.example/t/2022/c.xsd", 0x40000},
      {"https://stub.example/t/2022/c2.xsd", 0x40000},
      {local("d.xsd"), 0x40000}};
  EXPECT_EQ(schemas, expected);
  ASSERT_EQ(model.linkbases.count(), 2);
  EXPECT_EQ(model.linkbases.at(0)->status, 0x40000u);
  EXPECT_EQ(model.linkbases.at(1)->status, 0u);  // the duplicate is never fetched

  // Importing a schema already in the set reads nothing, also when the
  // scheme differs; one on the skip list is refused.
  EXPECT_EQ(model.load_taxonomy_tree("http://stub.example/t/2022/c.xsd", nullptr, nullptr, 1), 0);
  EXPECT_EQ(model.load_taxonomy_tree("http://www.w3.org/2001/xml.xsd", nullptr, nullptr, 1), 1);
  EXPECT_EQ(model.schemas.count(), 6);
  // Loading again resets the taxonomy tables and reads every file again.
  EXPECT_EQ(model.load_taxonomy(local("a.xsd").c_str(), nullptr, nullptr, 0), 0);
  EXPECT_EQ(model.schemas.count(), 6);
  EXPECT_EQ(model.get_label_count(), 1);
  EXPECT_EQ(model.linkbases.count(), 2);
}

TEST_F(TaxonomyLoad, FailedFetchesAreCountedAndLogged) {
  put(local("a.xsd"), schema("http://a.example", import("https://unseeded.example/x.xsd") + label_ref("missing_lab.xml") +
                                                   element("One")));
  xbrl_model model;
  class log messages;
  EXPECT_EQ(model.load_taxonomy(local("a.xsd").c_str(), &messages, nullptr, 0), 2);
  EXPECT_EQ(model.get_concept_count(), 1);
  ASSERT_EQ(model.schemas.count(), 2);
  EXPECT_EQ(model.schemas.at(1)->status & 0xFFFFF000u, 0x20000u);
  EXPECT_EQ(model.linkbases.at(0)->status & 0xFFFFF000u, 0x20000u);
  const std::vector<std::string> lines = messages_of(messages);
  auto has = [&lines](const std::string& part) {
    for (const std::string& line : lines)
      if (line.find(part) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(has(" accessing schema: https://unseeded.example/x.xsd :: ")) << ::testing::PrintToString(lines);
  EXPECT_TRUE(has(" accessing linkbase: " + local("missing_lab.xml") + " :: ")) << ::testing::PrintToString(lines);
  EXPECT_FALSE(fs::exists(cache / "unseeded.example" / "x.xsd"));
  // A cache path that leaves the cache is refused and counts as failed.
  put(local("b.xsd"), schema("http://b.example", import("http://h/../../escape.xsd") + element("Two")));
  EXPECT_EQ(model.load_taxonomy(local("b.xsd").c_str(), nullptr, nullptr, 0), 1);
  EXPECT_FALSE(fs::exists(root / "user" / "Quorvane" / "escape.xsd"));
}

TEST_F(TaxonomyLoad, BaseSchemasNamedByLocatorsAreNeverFetched) {
  put(local("a.xsd"), schema("http://a.example", label_ref("a_lab.xml") + element("One")));
  put(local("a_lab.xml"), label_linkbase("http://www.xbrl.org/2003/xbrl-instance-2003-12-31.xsd#xbrli_item"));
  xbrl_model model;
  class log messages;
  EXPECT_EQ(model.load_taxonomy(local("a.xsd").c_str(), &messages, nullptr, 0), 0);
  ASSERT_EQ(model.schemas.count(), 2);
  EXPECT_EQ(model.schemas.at(1)->status, 0x10000u);
  EXPECT_TRUE(messages_of(messages).empty()) << ::testing::PrintToString(messages_of(messages));
}

TEST_F(TaxonomyLoad, StartingLocations) {
  put(local("a.xsd"), schema("http://a.example", element("One")));
  {
    xbrl_model model;
    EXPECT_EQ(model.load_taxonomy(nullptr, nullptr, nullptr, 0), TREE_ERROR_NO_LOCATION);
    EXPECT_EQ(model.load_taxonomy("", nullptr, nullptr, 0), TREE_ERROR_NO_LOCATION);
  }
  {
    // A relative location is taken from the folder of the last document.
    xbrl_model model;
    std::snprintf(model.source_folder, sizeof model.source_folder, "%s/", (root / "tax").c_str());
    EXPECT_EQ(model.load_taxonomy("a.xsd", nullptr, nullptr, 0), 0);
    EXPECT_EQ(model.get_concept_count(), 1);
  }
  {
    // The schema reference stands for an empty location.
    xbrl_model model;
    std::snprintf(model.schema_reference, sizeof model.schema_reference, "%s", local("a.xsd").c_str());
    EXPECT_EQ(model.load_taxonomy(nullptr, nullptr, nullptr, 0), 0);
    EXPECT_EQ(model.get_concept_count(), 1);
  }
  {
    // A starting schema that cannot be read ends the load with its error.
    xbrl_model model;
    class log messages;
    EXPECT_LT(model.load_taxonomy(local("none.xsd").c_str(), &messages, nullptr, 0), 0);
    EXPECT_EQ(model.schemas.at(0)->status & 0xFFFFF000u, 0x20000u);
  }
  {
    xbrl_model model;
    const std::string long_location = "/" + std::string(4200, 'a') + ".xsd";
    EXPECT_LT(model.load_taxonomy(long_location.c_str(), nullptr, nullptr, 0), 0);
    const std::string over_entry = "/" + std::string(320, 'a') + ".xsd";
    EXPECT_EQ(model.load_taxonomy(over_entry.c_str(), nullptr, nullptr, 0), ERROR_OVERFLOW);
  }
}

TEST_F(TaxonomyLoad, KnownNamespacesAddTheirSchemas) {
  put(local("a.xsd"), schema("http://a.example", element("One")));
  seed("xbrl.sec.gov/dei/2022/dei-2022.xsd", schema("http://xbrl.sec.gov/dei/2022", element("EntityName")));
  seed("ns.example/n.xsd", schema("http://ns.example/n.xsd", element("N")));
  xbrl_model model;
  const struct {
    const char* prefix;
    const char* uri;
  } known[] = {{"dei", "http://xbrl.sec.gov/dei/2022"},     // well-known, names its schema
               {"n", "https://ns.example/n.xsd"},           // an address of a schema
               {"o", "http://other.example/ns"},            // neither
               {"neg", "http://www.xbrl.org/2009/role/negated"}};  // never adds one
  for (const auto& k : known) {
    nsd_entry_s entry{};
    std::snprintf(entry.prefix, sizeof entry.prefix, "%s", k.prefix);
    std::snprintf(entry.uri, sizeof entry.uri, "%s", k.uri);
    ASSERT_GE(model.add_namespace_entry(&entry), 0);
  }
  EXPECT_EQ(model.load_taxonomy(local("a.xsd").c_str(), nullptr, nullptr, 0), 0);
  ASSERT_EQ(model.schemas.count(), 3);
  EXPECT_STREQ(model.schemas.at(1)->url, "https://xbrl.sec.gov/dei/2022/dei-2022.xsd");
  EXPECT_STREQ(model.schemas.at(1)->prefix, "dei");
  EXPECT_STREQ(model.schemas.at(2)->url, "https://ns.example/n.xsd");
  EXPECT_EQ(model.get_concept_count(), 3);
}

TEST(TaxonomySkipNamespaces, Table) {
  const struct {
    const char* uri;
    int skipped;
  } cases[] = {
      {"http://www.xbrl.org/2009/role/negated", 1},
      {"https://www.xbrl.org/2009/utr", 1},
      {"http://www.xbrl.org/2009/utr/x", 0},
      {"http://xbrl.sec.gov/rr-pre/2012-01-31", 1},
      {"http://XBRL.SEC.GOV/dei-std/2020-01-31/x", 1},
      {"http://xbrl.fasb.org/srt-types/2019-01-31", 1},
      {"https://www.ferc.gov/form/2022-01-01/ferc", 1},
      {"http://xbrl.sec.gov/dei/2022", 0},
      {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(xbrl_model::load_taxonomy_is_skip_namespace(c.uri), c.skipped) << c.uri;
  char out[4096];
  EXPECT_EQ(xbrl_model::load_taxonomy_namespace_to_schema_uri("http://xbrl.sec.gov/dei/2022", out), 0);
  EXPECT_STREQ(out, "https://xbrl.sec.gov/dei/2022/dei-2022.xsd");
  EXPECT_EQ(xbrl_model::load_taxonomy_namespace_to_schema_uri("http://unknown.example/ns", out), ERROR_EOD);
  EXPECT_STREQ(out, "http://unknown.example/ns");
}

// ---- The default taxonomy table ----

std::string table(const std::vector<std::vector<std::string>>& rows) {
  std::string out = "<?xml version=\"1.0\"?>\n<xds>\n<s cols=\"5\" rows=\"" + std::to_string(rows.size()) + "\">\n";
  for (const auto& row : rows) {
    out += "<r>";
    for (size_t i = 0; i < 5; ++i) out += "<c>" + (i < row.size() ? row[i] : std::string()) + "</c>";
    out += "</r>\n";
  }
  return out + "</s>\n</xds>\n";
}

const std::vector<std::vector<std::string>> fixture_rows = {
    {"A fixture table"},
    {"Nickname", "Prefix", "Schema", "Namespace", "Kind"},
    {"Fix 2022", "fx", "https://stub.example/fx/fx.xsd", "http://stub.example/fx", "Base"},
    {"", "dei", "https://stub.example/dei/dei.xsd", "http://stub.example/dei", "import"},
    {"", "", "https://stub.example/none.xsd"},  // no prefix: skipped
    {"Other", "oth", "https://stub.example/oth.xsd"},
    {"", "zz", "https://stub.example/zz.xsd"}};

TEST_F(TaxonomyLoad, DefaultTableRowsAndLookUps) {
  xbrl_model model;
  EXPECT_EQ(static_cast<uint32_t>(model.load_default_taxonomy_table()) & 0xFFFF0000u, 0xC7000000u);  // no file
  put(root / "program" / "XBRL" / "XM" / "XBRL Default Taxonomies Table.xds", table(fixture_rows));
  ASSERT_EQ(model.load_default_taxonomy_table(), 0);
  ASSERT_EQ(model.default_taxonomies.count(), 4);
  EXPECT_STREQ(model.get_string(static_cast<int>(model.default_taxonomies.at(1)->prefix)), "dei");
  EXPECT_EQ(model.default_taxonomies.at(1)->nickname, 0u);
  EXPECT_EQ(model.default_taxonomies.at(0)->dtt_flags, static_cast<uint32_t>('b'));
  EXPECT_EQ(model.default_taxonomies.at(1)->dtt_flags, static_cast<uint32_t>('i'));
  EXPECT_EQ(model.default_taxonomies.at(2)->namespace_url, 0u);
  EXPECT_EQ(model.default_taxonomies.at(2)->dtt_flags, 0u);

  const struct {
    const char* nickname;
    int row;
  } nicknames[] = {{"Fix 2022", 0},          {"Fix 2022-(with dei)", 0}, {"Fix-(with dei) 2022", 0},
                   {"Fix 2022-(with dei", 0}, {"fix 2022", ERROR_EOD},    {"Other", 2},
                   {"Fix", ERROR_EOD},        {"", ERROR_EOD}};
  for (const auto& n : nicknames) EXPECT_EQ(model.find_taxonomy_nickname(n.nickname), n.row) << n.nickname;
  const struct {
    int row;
    const char* prefix;
    int found;
  } prefixes[] = {{0, "fx", 0}, {0, "dei", 1}, {0, "oth", ERROR_EOD}, {2, "zz", 3}, {2, "dei", ERROR_EOD}};
  for (const auto& p : prefixes) EXPECT_EQ(model.find_taxonomy_dtt_prefix(p.row, p.prefix), p.found) << p.prefix;

  // The header must be in the first nine rows; the table is left as it was.
  std::vector<std::vector<std::string>> late(9, std::vector<std::string>{"x"});
  late.insert(late.end(), fixture_rows.begin() + 1, fixture_rows.end());
  put(root / "program" / "XBRL" / "XM" / "XBRL Default Taxonomies Table.xds", table(late));
  EXPECT_EQ(model.load_default_taxonomy_table(), ERROR_RESOURCE);
  EXPECT_EQ(model.default_taxonomies.count(), 4);
  // The program folder itself is the second place.
  fs::remove(root / "program" / "XBRL" / "XM" / "XBRL Default Taxonomies Table.xds");
  put(root / "program" / "XBRL Default Taxonomies Table.xds", table(fixture_rows));
  EXPECT_EQ(model.load_default_taxonomy_table(), 0);
}

TEST_F(TaxonomyLoad, NicknameLoadsItsGroup) {
  put(root / "program" / "XBRL" / "XM" / "XBRL Default Taxonomies Table.xds", table(fixture_rows));
  seed("stub.example/fx/fx.xsd", schema("http://stub.example/fx", element("Fx")));
  seed("stub.example/dei/dei.xsd", schema("http://stub.example/dei", element("EntityName")));
  xbrl_model model;
  std::snprintf(model.schema_reference, sizeof model.schema_reference, "nickname: Fix 2022-(with dei)");
  // The QJK prefixes: the nickname's own, one of its group, the log's
  // custom prefix and one the group lacks.
  ASSERT_EQ(model.set_qjk_state(new xm_qjk_state_s(), [](xm_qjk_state_s* state) { delete state; }), 0);
  std::strcpy(model.get_qjk_state()->custom_prefix, "cst");
  for (const char* prefix : {"fx", "dei", "cst", "oth"}) {
    nsd_entry_s entry{};
    std::strcpy(entry.prefix, prefix);
    ASSERT_GE(model.prefixes.append(entry, "ptm"), 0);
  }
  class log messages;
  EXPECT_EQ(model.load_taxonomy(nullptr, &messages, nullptr, 0), 1);
  EXPECT_EQ(messages_of(messages), std::vector<std::string>{"Error: Unable to import default taxonomy based on prefix 'oth'"});
  EXPECT_EQ(model.get_concept_count(), 2);
  EXPECT_GE(model.find_namespace_by_prefix("fx"), 0);
  EXPECT_GE(model.find_namespace_by_prefix("dei"), 0);

  xbrl_model unknown;
  std::snprintf(unknown.schema_reference, sizeof unknown.schema_reference, "nickname: Nothing");
  class log missing;
  EXPECT_EQ(unknown.load_taxonomy(nullptr, &missing, nullptr, 0), ERROR_EXIT);
  EXPECT_EQ(messages_of(missing), std::vector<std::string>{"Error: unable to load taxonomy based on nickname 'Nothing'"});
}

TEST_F(TaxonomyLoad, ShippedTableLoads) {
  const fs::path shipped = fs::path(XBRL_SOURCE_FOLDER) / "tables" / "XBRL Default Taxonomies Table.xds";
  fs::create_directories(root / "program" / "XBRL" / "XM");
  fs::copy_file(shipped, root / "program" / "XBRL" / "XM" / "XBRL Default Taxonomies Table.xds");
  xbrl_model model;
  ASSERT_EQ(model.load_default_taxonomy_table(), 0);
  for (const char* nickname : {"US-GAAP 2022", "US-GAAP 2024", "SRT 2023", "DEI 2021", "IFRS 2023-03-23"})
    EXPECT_GE(model.find_taxonomy_nickname(nickname), 0) << nickname;
  const int gaap = model.find_taxonomy_nickname("US-GAAP 2022");
  const int dei = model.find_taxonomy_dtt_prefix(gaap, "dei");
  ASSERT_GT(dei, gaap);
  EXPECT_STREQ(model.get_string(static_cast<int>(model.default_taxonomies.at(dei)->schema_location)),
               "https://xbrl.sec.gov/dei/2022/dei-2022.xsd");
}

// ---- Base taxonomy types ----

TEST(TaxonomyBaseTypes, AddressesAndTexts) {
  const struct {
    const char* address;
    uint32_t code;
    const char* text;
  } cases[] = {
      {"https://xbrl.fasb.org/us-gaap/2023/elts/us-gaap-2023.xsd", 0x21000000u | 2023, "US-GAAP 2023"},
      {"http://xbrl.fasb.org/us-gaap/2023-01-31/x.xsd", 0x21000000u | 2023 | 0x400000 | (1 << 17) | (31 << 12),
       "US-GAAP 2023-01-31"},
      {"https://xbrl.sec.gov/dei/2021q4/dei-2021q4.xsd", 0x53000000u | 2021 | 0x800000 | (4 << 12), "DEI 2021Q4"},
      {"https://xbrl.fasb.org/srt/2022/elts/srt-2022.xsd", 0x31000000u | 2022, "SRT 2022"},
      {"http://xbrl.ifrs.org/taxonomy/2022-03-24/full_ifrs-cor_2022-03-24.xsd",
       0x11000000u | 2022 | 0x400000 | (3 << 17) | (24 << 12), "IFRS 2022-03-24"},
      {"https://xbrl.sec.gov/stpr/2022/stpr-2022.xsd", 0x57000000u | 2022, "SPTR 2022"},
      {"https://xbrl.fasb.org/us-gaap/2022/elts/us-types-2022.xsd", 0x39000000u | 2022, "2022"},
      {"https://eCollection.ferc.gov/taxonomy/form714/2022-01-01/x.xsd",
       0x04000000u | 2022 | 0x400000 | (1 << 17) | (1 << 12) | 0x5000, nullptr},
      {"https://x.ferc.gov.ferc.x/form6/a.xsd", 0x04003000u, "FERC Form 6"},
      {"https://x.ferc.x/form60/a.xsd", 0x04004000u, "FERC Form 60"},
      {"https://x.ferc.x/form 2/a.xsd", 0x04002000u, "FERC Form 2"},
      {"https://x.ferc.x/form1/a.xsd", 0x04001000u, "FERC Form 1"},
      {"https://x.ferc.x/a.xsd", 0x04000000u, "FERC"},
      {"https://x.example/sasb-2021-08-23.xsd", 0x11002000u | 2021 | 0x400000 | (8 << 17) | (23 << 12), nullptr},
      {"https://x.example/plain.xsd", 0, ""},
      {"2023/us-gaap", 0x21000000u, "US-GAAP"},  // the year counts only after the first character
  };
  for (const auto& c : cases) {
    EXPECT_EQ(xbrl_model::get_base_taxonomy_type(c.address), c.code) << c.address;
    if (c.text == nullptr) continue;
    char out[256] = "x";
    EXPECT_EQ(xbrl_model::base_type_to_string(c.code, out), 0);
    EXPECT_STREQ(out, c.text) << c.address;
  }
  char out[256];
  xbrl_model::base_type_to_string(0x21000000u | 1970, out);
  EXPECT_STREQ(out, "US-GAAP");
  xbrl_model::base_type_to_string(0x38000000u | 2020, out);
  EXPECT_STREQ(out, "2020");
  xbrl_model::base_type_to_string(0x04005000u, out);
  EXPECT_STREQ(out, "FERC Form 714 ");

  xbrl_model model;
  EXPECT_EQ(model.get_base_taxonomy_type(), static_cast<uint32_t>(ERROR_EOD));
  model.initialize_taxonomy_data();
  for (const char* url : {"/local/clx-20220630.xsd", "https://xbrl.sec.gov/dei/2022/dei-2022.xsd",
                          "https://xbrl.fasb.org/us-gaap/2022/elts/us-gaap-2022.xsd"}) {
    std::string location = url;
    model.schema_add(location.data(), nullptr);
  }
  EXPECT_EQ(model.scan_schemas("US-GAAP"), 2);
  EXPECT_EQ(model.scan_schemas("/local"), 0);
  EXPECT_EQ(model.scan_schemas("nowhere"), ERROR_EOD);
  EXPECT_EQ(model.get_base_taxonomy_type(), 0x21000000u | 2022);
}

}  // namespace
