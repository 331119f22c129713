// The taxonomy loader over small fixture sets in a folder of their own: the
// cache path of web addresses, the work lists (imports, cycles, linkbases
// read once, schemas found by locators), offline failures, load and import
// modes, namespace seeding, the default taxonomy table with nicknames and
// prefix groups, and base taxonomy types. Every web file comes from a cache
// seeded by the test, and the proxies point at a closed port, so nothing
// reaches the network.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/script/sgml_function_codes.h"
#include "FrameWork/SGML/structure/mime_data.h"
#include "FrameWork/SGML/structure/rss_data.h"
#include "FrameWork/SGML/script/tests/sgml_call_record.h"
#include "FrameWork/SGML/xbrl/tests/xbrl_test_support.h"
#include "FrameWork/SGML/xbrl/xbrl_model.h"
#include "FrameWork/SGML/xbrl/xbrl_qjk.h"
#include "FrameWork/SGML/xbrl/xbrl_xml_base.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/json.h"
#include "FrameWork/Support/files/tests/local_test_server.h"

namespace fs = std::filesystem;

using xbrl_test::messages_of;

namespace {

// The value does not fit a positive int, so the cast turns it into a negative one, matching the
// loader's int result. Failures that end a load are negative, while positive results count the
// references that failed.
constexpr int TREE_ERROR_NO_LOCATION = static_cast<int>(0xC6000001u);

std::string schema(const std::string& target, const std::string& body) {
  return "<?xml version=\"1.0\"?>\n<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
         "xmlns:xbrli=\"http://www.xbrl.org/2003/instance\" xmlns:link=\"http://www.xbrl.org/2003/linkbase\" "
         "xmlns:xlink=\"http://www.w3.org/1999/xlink\" targetNamespace=\"" +
         target + "\">\n" + body + "</xs:schema>\n";
}
// The id is the name with x_ in front. Locators in the linkbases rely on that: d.xsd#x_Four points
// at element("Four").
std::string element(const std::string& name) {
  return "<xs:element id=\"x_" + name + "\" name=\"" + name +
         "\" type=\"xbrli:monetaryItemType\" substitutionGroup=\"xbrli:item\" xbrli:periodType=\"instant\"/>\n";
}
// The namespace is the same for every import and matches none of the schemas imported, so in these
// tests the location alone leads to the file.
std::string import(const std::string& location) {
  return "<xs:import namespace=\"http://any.example\" schemaLocation=\"" + location + "\"/>\n";
}
// Each call yields a complete annotation, so the result can be repeated or mixed with imports in a
// body. Giving the same href twice produces two separate references to one file.
std::string label_ref(const std::string& href) {
  return "<xs:annotation><xs:appinfo><link:linkbaseRef xlink:type=\"simple\" xlink:href=\"" + href +
         "\" xlink:role=\"http://www.xbrl.org/2003/role/labelLinkbaseRef\" "
         "xlink:arcrole=\"http://www.w3.org/1999/xlink/properties/linkbase\"/></xs:appinfo></xs:annotation>\n";
}
// The arc joins locator l1 to label r1, which gives the concept one label. The part of the
// locator's address before the # is what makes the loader find a further schema.
// XmlBaseGuidesLocations searches this text for the opening tags with their trailing blank, so the
// tags must keep that form.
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

// The loader finds its folders through the application record, which the whole process shares. The
// fixture points that record at a temporary root for the length of one test and then puts the old
// paths back. Tests built on it must therefore not run at the same time in one process.
class TaxonomyLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() /
           (std::string("cadrel_taxonomy_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that ended before TearDown may have left files behind. They are cleared first, since
    // an old cache entry would let a fetch succeed that the test expects to fail.
    fs::remove_all(root);
    fs::create_directories(root / "user");
    fs::create_directories(root / "program");
    dll_control_s* record = support::app();
    // The old paths are copied before the record is overwritten below; TearDown has no other
    // source for them.
    saved_user = record->uad_path;
    saved_program = record->app_path;
    std::snprintf(record->uad_path, sizeof record->uad_path, "%s/", (root / "user").c_str());
    std::snprintf(record->app_path, sizeof record->app_path, "%s/", (root / "program").c_str());
    // An unseeded fetch meets a closed port at once.
    setenv("http_proxy", "http://127.0.0.1:1", 1);
    setenv("https_proxy", "http://127.0.0.1:1", 1);
    // The folder has to match the one the loader forms from the user path. If the two differed,
    // seeded files would not be found and the loads would turn to the closed port.
    cache = root / "user" / "Quorvane" / "Taxonomy Cache";
  }
  // The record is restored before the root is removed, so it never names a folder that is already
  // gone.
  void TearDown() override {
    dll_control_s* record = support::app();
    std::snprintf(record->uad_path, sizeof record->uad_path, "%s", saved_user.c_str());
    std::snprintf(record->app_path, sizeof record->app_path, "%s", saved_program.c_str());
    fs::remove_all(root);
  }
  // Binary mode keeps line ends and sizes exactly as given, which the download bounds and the
  // settings file depend on. The stream is a temporary that closes at the end of its statement, so
  // the file is complete when the caller goes on.
  static void put(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
  // The name is host and path without a scheme, because http and https addresses share one cache
  // entry.
  void seed(const std::string& host_and_path, const std::string& text) { put(cache / host_and_path, text); }
  std::string local(const std::string& name) { return (root / "tax" / name).string(); }

  fs::path root, cache;
  std::string saved_user, saved_program;
};

// The addresses that succeed all lead to one of these four files, so the lookups are answered from
// the cache and need no server.
TEST_F(TaxonomyLoad, CachePaths) {
  seed("host.example/x/y.xsd", "y");
  seed("h/a/c.xsd", "c");
  seed("h/x.xsd", "x");
  seed("h/sp ace.xsd", "s");
  const std::string base = cache.string() + "/";
  const int refused = static_cast<int>(0x854000A1u);
  // Three outcomes are told apart. A web address gives a path below the cache, with the user part,
  // fragment and doubled slashes removed, the host in lower case and %20 decoded. An address of
  // another kind gives ERROR_EOD. A web address that names no file or would climb out of its
  // host's folder is refused: in a/../../x.xsd the first .. undoes a and the second would leave
  // the host. Dots written as %2e count as dots, and an encoded slash or backslash is refused.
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
    // The buffer starts as x, so finding it empty after a failure shows that the function cleared
    // it and did not just leave it alone.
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
  // Only the sign is checked, since the test is about the failure and what it leaves on disk, not
  // about its exact code.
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
  // The five concepts are One, Two, Three, ThreeB and Four, one for each schema that is read. The
  // skipped base schema adds none.
  EXPECT_EQ(model.get_concept_count(), 5);
  EXPECT_EQ(model.get_label_count(), 1);
  EXPECT_EQ(model.get_control_flags() & 0xF0, 0x10u);
  std::vector<std::pair<std::string, uint32_t>> schemas;
  for (int i = 0; i < model.schemas.count(); ++i) schemas.push_back({model.schemas.at(i)->url, model.schemas.at(i)->status});
  // Entries stand in the order of discovery: the start, its three imports as written, then c2 once
  // c has been read, and d last, because its locator is seen only after the linkbase is loaded.
  // The import of a by b adds no entry. The base schema keeps its place in the list with a status
  // of its own, so it is remembered and not tried again.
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
  // Neither call above may add an entry: the first finds its schema already listed, the second is
  // turned away before it is listed.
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
  // The result counts the failures: one import and one linkbase. A failed reference does not stop
  // the load, so the concept of the starting schema is still there.
  EXPECT_EQ(model.load_taxonomy(local("a.xsd").c_str(), &messages, nullptr, 0), 2);
  EXPECT_EQ(model.get_concept_count(), 1);
  ASSERT_EQ(model.schemas.count(), 2);
  // The mask drops the low twelve bits of the status, so the check covers just the upper part and
  // holds whatever the lower part contains.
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
  // A result of 0 is the proof that nothing was fetched: the base schema is not seeded, so an
  // attempt would have met the closed port and been counted. The entry gets the same status as a
  // base schema that is named by an import.
  EXPECT_EQ(model.load_taxonomy(local("a.xsd").c_str(), &messages, nullptr, 0), 0);
  ASSERT_EQ(model.schemas.count(), 2);
  EXPECT_EQ(model.schemas.at(1)->status, 0x10000u);
  EXPECT_TRUE(messages_of(messages).empty()) << ::testing::PrintToString(messages_of(messages));
}

// Each block has a model of its own, because source_folder and schema_reference stay in the model
// and would otherwise decide the next case.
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
    // Without its starting schema a load has nothing to go on with, so the error itself is
    // returned. For an import the same failure would only raise the count.
    EXPECT_LT(model.load_taxonomy(local("none.xsd").c_str(), &messages, nullptr, 0), 0);
    EXPECT_EQ(model.schemas.at(0)->status & 0xFFFFF000u, 0x20000u);
  }
  {
    xbrl_model model;
    // The first path has 4205 characters and only has to fail. The second has 325, and there the
    // exact code matters: a path too long for its place must be reported as an overflow, not
    // shortened into the name of another file.
    const std::string long_location = "/" + std::string(4200, 'a') + ".xsd";
    EXPECT_LT(model.load_taxonomy(long_location.c_str(), nullptr, nullptr, 0), 0);
    const std::string over_entry = "/" + std::string(320, 'a') + ".xsd";
    EXPECT_EQ(model.load_taxonomy(over_entry.c_str(), nullptr, nullptr, 0), ERROR_OVERFLOW);
  }
}

// The names of the model's concepts in table order.
std::vector<std::string> concept_names(xbrl_model& model) {
  std::vector<std::string> names;
  for (int i = 0; i < model.get_concept_count(); ++i) {
    xm_concept_p_s one{};
    // A concept that cannot be read or has no name is left out, so the list can be shorter than
    // the count. The names are copied and stay valid after the model changes.
    if (model.get_concept(i, &one) >= 0 && one.name) names.push_back(one.name);
  }
  return names;
}

// The search is for a part of a line, so callers need not know the system's error text that
// follows the address.
bool logged(class log& messages, const std::string& part) {
  for (const std::string& line : messages_of(messages))
    if (line.find(part) != std::string::npos) return true;
  return false;
}

// What counts is where the referring document came from. One read from the web may lead only to
// the web, however the local file is written, while a local one may lead to both. The same rule is
// then tried on an instance's schema reference, on its further references and on a JSON report.
TEST_F(TaxonomyLoad, WebSchemasReachOnlyTheWeb) {
  // Local files a hostile server would like to read.
  put(local("secret1.xsd"), schema("http://s1.example", element("SecretOne")));
  put(local("secret2.xsd"), schema("http://s2.example", element("SecretTwo")));
  put(local("secret_lab.xml"), label_linkbase(local("secret3.xsd") + "#x_SecretThree"));
  put(local("secret3.xsd"), schema("http://s3.example", element("SecretThree")));
  put(local("secret4.xsd"), schema("http://s4.example", element("SecretFour")));
  const std::string file_url = "file://" + local("secret1.xsd");
  // The web schema: the local ones by a file address, an absolute path and a
  // linkbase reference; its web siblings by a relative location and a
  // network-path reference; a web linkbase whose locator names a local file.
  seed("w.example/t/a.xsd",
       schema("http://w.example/a", import(file_url) + import(local("secret2.xsd")) + label_ref(local("secret_lab.xml")) +
                                        import("b.xsd") + import("//w.example/t/c.xsd") + label_ref("a_lab.xml") +
                                        element("WebOne")));
  // These siblings are seeded under host and path, so both the relative location and the reference
  // starting with two slashes have to resolve to the web host to be found.
  seed("w.example/t/b.xsd", schema("http://w.example/b", element("WebTwo")));
  seed("w.example/t/c.xsd", schema("http://w.example/c", element("WebThree")));
  seed("w.example/t/a_lab.xml", label_linkbase(local("secret4.xsd") + "#x_SecretFour"));
  xbrl_model model;
  class log messages;
  // Four refusals, each counted once.
  EXPECT_EQ(model.load_taxonomy("http://w.example/t/a.xsd", &messages, nullptr, 0), 4)
      << ::testing::PrintToString(messages_of(messages));
  // The list is in alphabetical order because the names are sorted before the comparison; a new
  // entry has to be put in its sorted place.
  const std::vector<std::string> expected = {"WebOne", "WebThree", "WebTwo"};
  std::vector<std::string> names = concept_names(model);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, expected);
  // The third local schema is missing from this list on purpose. Only the local linkbase names it,
  // and that linkbase is refused before it is read, so no reference to it ever arises.
  for (const std::string& refused : {file_url, local("secret2.xsd"), local("secret_lab.xml"), local("secret4.xsd")})
    EXPECT_TRUE(logged(messages, "Error 0x85400005 refusing reference: " + refused + " :: "))
        << refused << ::testing::PrintToString(messages_of(messages));

  // A local schema reaches local files and the web alike.
  put(local("own.xsd"), schema("http://own.example", import(local("secret2.xsd")) + import("http://w.example/t/b.xsd") +
                                                       element("Own")));
  xbrl_model own;
  // The result is 0 although secret2.xsd is among the imports: the file refused above is accepted
  // when a local schema asks for it.
  EXPECT_EQ(own.load_taxonomy(local("own.xsd").c_str(), nullptr, nullptr, 0), 0);
  names = concept_names(own);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Own", "SecretTwo", "WebTwo"}));

  // A web instance's own schema reference follows the same rule.
  xbrl_model instance;
  // Setting the source by hand makes the model count as one read from the web without fetching an
  // instance.
  std::snprintf(instance.source_file, sizeof instance.source_file, "%s", "http://w.example/t/i.xml");
  std::snprintf(instance.source_folder, sizeof instance.source_folder, "%s", "http://w.example/t/");
  std::snprintf(instance.schema_reference, sizeof instance.schema_reference, "%s", local("secret1.xsd").c_str());
  class log instance_messages;
  // Here the refused reference is the starting schema, so the refusal comes back as the result and
  // is not counted as 1.
  EXPECT_EQ(instance.load_taxonomy(nullptr, &instance_messages, nullptr, 0), static_cast<int>(0x85400005u));
  EXPECT_EQ(instance.get_concept_count(), 0);
  EXPECT_TRUE(logged(instance_messages, "refusing reference: " + local("secret1.xsd")));
  // The same model then gets a relative reference, which is joined to its web folder and finds the
  // seeded b.xsd. The earlier refusal must not linger.
  std::snprintf(instance.schema_reference, sizeof instance.schema_reference, "%s", "b.xsd");
  EXPECT_EQ(instance.load_taxonomy(nullptr, nullptr, nullptr, 0), 0);
  EXPECT_EQ(concept_names(instance), (std::vector<std::string>{"WebTwo"}));

  // So do the further schema and linkbase references a web instance gives.
  // (The instance is loaded first, as a script does: a taxonomy load
  // starts the instance data of a model that has none.)
  xbrl_model further;
  {
    const std::string text = "<?xml version=\"1.0\"?>\n<xbrl xmlns=\"http://www.xbrl.org/2003/instance\">\n"
                             "<link:schemaRef href=\"b.xsd\"/><link:schemaRef href=\"" + local("secret2.xsd") +
                             "\"/><link:schemaRef href=\"c.xsd\"/><link:linkbaseRef href=\"" + local("secret_lab.xml") +
                             "\"/>\n</xbrl>\n";
    mapped_data document;
    ASSERT_EQ(document.map_string(text.c_str(), nullptr, nullptr), 0);
    ASSERT_EQ(further.load_xbrl(&document, nullptr, nullptr), 0);
  }
  // The instance came from memory, so its web address is filled in afterwards, but before
  // load_taxonomy, which judges and resolves the references by it.
  std::snprintf(further.source_file, sizeof further.source_file, "%s", "http://w.example/t/i.xml");
  std::snprintf(further.source_folder, sizeof further.source_folder, "%s", "http://w.example/t/");
  class log further_messages;
  // Any result that is not negative will do; the names and messages below show which references
  // were followed and which were refused.
  EXPECT_GE(further.load_taxonomy(nullptr, &further_messages, nullptr, 0), 0);
  names = concept_names(further);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"WebThree", "WebTwo"}));
  for (const std::string& refused : {local("secret2.xsd"), local("secret_lab.xml")})
    EXPECT_TRUE(logged(further_messages, "Error 0x85400005 refusing reference: " + refused + " :: "))
        << refused << ::testing::PrintToString(messages_of(further_messages));

  // An xBRL-JSON report read from the web: its taxonomy reference too.
  for (const auto& [reference, result] : {std::pair<std::string, int>{local("secret1.xsd"), static_cast<int>(0x85400005u)},
                                          std::pair<std::string, int>{"b.xsd", 0}}) {
    SCOPED_TRACE(reference);
    json parser;
    const std::string report = R"({"documentInfo": {"documentType": "https://xbrl.org/2021/xbrl-json", )"
                               R"("namespaces": {}, "taxonomy": [")" + reference + R"("]}, "facts": {}})";
    ASSERT_GE(parser.load_string(report.c_str()), 0);
    xbrl_model web_report;
    // Only the source file is set here, not the folder. The relative b.xsd still finds its seeded
    // neighbour, so the folder has to come from the report's own address.
    std::snprintf(web_report.source_file, sizeof web_report.source_file, "%s", "http://w.example/t/r.json");
    ASSERT_GE(web_report.load_json_xbrl(&parser, nullptr, nullptr), 0);
    EXPECT_EQ(web_report.load_taxonomy(nullptr, nullptr, nullptr, 0), result);
    // A refused taxonomy leaves the model without concepts, while b.xsd brings exactly one.
    EXPECT_EQ(web_report.get_concept_count(), result ? 0 : 1);
  }
}

// A base names a document: the folder it gives is up to its last '/', dot
// segments removed, never above a root.
TEST(XmlBase, FoldersFromBases) {
  // Null and empty bases return the folder untouched, even without a closing slash. Otherwise the
  // text after the last slash names a document and is dropped: base/base/base adds just
  // base/base/. From an absolute folder, surplus .. segments stop at the root. A relative folder
  // keeps those it cannot resolve: t/ with ../../x/ uses one step to leave t and becomes ../x/. A
  // base with its own scheme or host replaces what it overrides.
  const struct {
    const char* folder;
    const char* base;
    const char* result;
  } cases[] = {
      {"/t/", nullptr, "/t/"},
      {"/t", "", "/t"},
      {"/t/", "./base/", "/t/base/"},
      {"/t", "base/", "/t/base/"},
      {"/t/", "./base", "/t/"},
      {"/t/", "base/base/base", "/t/base/base/"},
      {"/t/a/b/", "../../", "/t/"},
      {"/t/", "../../../", "/"},
      {"t/", "../../x/", "../x/"},
      {"http://h/t/", "../u/", "http://h/u/"},
      {"http://h/t/", "//g/x/", "http://g/x/"},
      {"http://h/t/", "https://k", "https://k/"},
      {"http://h/t/", "file:///etc/", "file:///etc/"},
      {"http://h/t/", "/etc/", "/etc/"},
      {"C:\\t\\", "b/", "C:/t/b/"},
      {"/t/", "b/#part", "/t/b/"},
  };
  // The null base is printed as a word because streaming a null character pointer is undefined.
  for (const auto& c : cases)
    EXPECT_EQ(xm_xml_base::folder_with_base(c.folder, c.base), c.result) << c.folder << " + " << (c.base ? c.base : "null");
}

// Relative locations resolve against the xml:base of every element on the
// way (schema annotation, application information, the reference itself;
// linkbase, extended link, locator). The decoys lie where a base left out
// would lead.
TEST_F(TaxonomyLoad, XmlBaseGuidesLocations) {
  const std::string label_role = "xlink:role=\"http://www.xbrl.org/2003/role/labelLinkbaseRef\" "
                                 "xlink:arcrole=\"http://www.w3.org/1999/xlink/properties/linkbase\"";
  // The annotation and the application information each add base/, giving base/base/. The
  // reference's own ./named has no closing slash, so it names a document and changes nothing: the
  // linkbase is base/base/lab.xml. For the import, more/x/../ comes down to more/, which gives
  // more/e.xsd.
  put(local("s.xsd"),
      schema("http://s.example",
             "<xs:annotation xml:base=\"base/\"><xs:appinfo xml:base=\"base/\"><link:linkbaseRef "
             "xlink:type=\"simple\" xlink:href=\"lab.xml\" xml:base=\"./named\" " + label_role +
                 "/></xs:appinfo></xs:annotation>\n"
                 "<xs:import namespace=\"http://e.example\" schemaLocation=\"e.xsd\" xml:base=\"more/x/../\"/>\n" +
                 element("One")));
  std::string linkbase = label_linkbase("d.xsd#x_Four");
  // The offsets 15, 16 and 10 are the lengths of the searched tags with their blank, so each
  // attribute lands right behind the tag name. Starting from base/base/, the linkbase's ../../
  // returns to the top folder, the extended link goes down to sub/deeper/ and the locator goes
  // back up to sub/, where d.xsd lies.
  linkbase.replace(linkbase.find("<link:linkbase ") + 15, 0, "xml:base=\"../../\" ");
  linkbase.replace(linkbase.find("<link:labelLink ") + 16, 0, "xml:base=\"sub/deeper/\" ");
  linkbase.replace(linkbase.find("<link:loc ") + 10, 0, "xml:base=\"../\" ");
  put(local("base/base/lab.xml"), linkbase);
  put(local("sub/d.xsd"), schema("http://d.example", element("Four")));
  put(local("more/e.xsd"), schema("http://e.example", element("Five")));
  // Reading a wrong file cannot go unnoticed. These linkbases name a schema that does not exist,
  // which would raise the result above 0, and the wrong schemas would add a concept called Decoy.
  for (const char* decoy : {"lab.xml", "base/lab.xml", "named/lab.xml"}) put(local(decoy), label_linkbase("no.xsd#x_No"));
  for (const char* decoy : {"d.xsd", "base/base/d.xsd", "sub/deeper/d.xsd"})
    put(local(decoy), schema("http://no.example", element("Decoy")));

  xbrl_model model;
  class log messages;
  ASSERT_EQ(model.load_taxonomy(local("s.xsd").c_str(), &messages, nullptr, 0), 0)
      << ::testing::PrintToString(messages_of(messages));
  std::vector<std::string> names = concept_names(model);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Five", "Four", "One"})) << ::testing::PrintToString(messages_of(messages));
  EXPECT_EQ(model.get_label_count(), 1);

  // A web document's base does not lead it to local files.
  seed("w.example/t/x.xsd",
       schema("http://w.example/x", "<xs:import namespace=\"http://e.example\" schemaLocation=\"e.xsd\" xml:base=\"file://" +
                                        local("more/") + "\"/>\n<xs:import namespace=\"http://y.example\" "
                                        "schemaLocation=\"y.xsd\" xml:base=\"../u/\"/>\n" + element("WebX")));
  seed("w.example/u/y.xsd", schema("http://w.example/y", element("WebY")));
  xbrl_model web;
  class log web_messages;
  // The single failure is the import whose base is a file address. The other one climbs from t to
  // u on the same host and is allowed, since the rule is applied to the address after the base has
  // been worked in.
  EXPECT_EQ(web.load_taxonomy("http://w.example/t/x.xsd", &web_messages, nullptr, 0), 1)
      << ::testing::PrintToString(messages_of(web_messages));
  names = concept_names(web);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"WebX", "WebY"}));
  EXPECT_TRUE(logged(web_messages, "refusing reference: file://" + local("more/e.xsd")))
      << ::testing::PrintToString(messages_of(web_messages));
}

// The taxonomy server of these tests over a folder of its own.
class taxonomy_server : public local_test_server {
 public:
  // The files folder is created before the start, because the script is given it as its root.
  taxonomy_server() : local_test_server("taxonomy", "") {
    std::filesystem::create_directories(folder / "files");
    start("python3", "taxonomy_test_server.py",
          {"--root", (folder / "files").string(), "--log", (folder / "requests.log").string()},
          "FrameWork/SGML/xbrl/tests");
  }
  // Names are plain file names: unlike the fixture's put, this one creates no folders. Writing an
  // existing name replaces the content, which the revalidation test uses to change a file behind
  // the cache.
  void put(const std::string& name, const std::string& text) {
    std::ofstream(folder / "files" / name, std::ios::binary) << text;
  }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + "/" + path; }
  // The cache folder of this server carries the port in its name, so tests have to ask for it here
  // and cannot use a fixed one.
  std::string host_folder() const { return "127.0.0.1:" + std::to_string(port); }
  // Every request so far, one line each: "GET path inm=... ims=...".
  std::vector<std::string> requests() const {
    std::vector<std::string> lines;
    std::ifstream in(folder / "requests.log");
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

class TaxonomyDownloads : public TaxonomyLoad {
 protected:
  // The base SetUp must run first, since it creates the root that the settings file is written
  // into. The name of the settings file is then changed, so that the loader reads this test's
  // settings and not those of the process.
  void SetUp() override {
    TaxonomyLoad::SetUp();
    dll_control_s* record = support::app();
    saved_ini = record->ini_name;
    std::snprintf(record->ini_name, sizeof record->ini_name, "%s", "taxonomy_test.ini");
  }
  // The name is put back before the base class removes the root together with the settings file in
  // it.
  void TearDown() override {
    dll_control_s* record = support::app();
    std::snprintf(record->ini_name, sizeof record->ini_name, "%s", saved_ini.c_str());
    TaxonomyLoad::TearDown();
  }
  // The settings' "Application Control" section, whole.
  void settings(const std::string& lines) {
    put(root / "user" / "Quorvane" / "taxonomy_test.ini", "[Application Control]\r\n" + lines);
  }
  // The download bounds for one address: a server that drips (a byte every
  // 0.1 s) meets a deadline of 2 s; any other download gets one that no
  // loaded machine reaches, so that only the stall can time out.
  void bounds_for(const std::string& path) {
    const bool stalls = path.find("drip/") != std::string::npos;
    settings("Taxonomy File Limit=" + std::to_string(file_limit) + "\r\nTaxonomy Download Time Limit=" +
             (stalls ? "2" : "120") + "\r\n");
  }
  // A file that is missing reads as an empty text, which makes the comparisons fail without
  // stopping the test.
  static std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::string saved_ini;
  int64_t file_limit = 0;
};

TEST_F(TaxonomyDownloads, RefusedAndPartialDownloadsLeaveNothing) {
  taxonomy_server server;
  ASSERT_TRUE(server.ready());
  file_limit = 1000;
  // At 2000 bytes the first file is twice the limit. The second has 300, well within it, but at
  // one byte every 0.1 seconds it needs about 30 seconds and so runs past the 2 second deadline.
  server.put("big.xsd", std::string(2000, 'b'));
  server.put("small.xsd", std::string(300, 's'));
  // Both codes carry a system error number in their low 16 bits: 0xDF is 223 and 0x2EE2 is 12002.
  // The casts give the negative values that the loader returns.
  const int too_large = static_cast<int>(0x854000DFu);  // Windows' file too large
  const int timed_out = static_cast<int>(0x85402EE2u);  // 12002, the time-out
  const struct {
    const char* path;
    int result;
  } cases[] = {
      {"big.xsd", too_large},         // announced past the bound
      {"stream/big.xsd", too_large},  // found past it while it comes
      {"drip/small.xsd", timed_out},  // a byte every 0.1 s: past the whole download's deadline
      {"small.xsd", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    char out[4096] = {};
    bounds_for(c.path);
    // The steady clock is not moved by changes of the system time. Ten seconds lies between the
    // deadline of 2 and the 30 that the slow file would take, so the check shows that the deadline
    // ended the download.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(xbrl_model::load_taxonomy_get_cache_file(server.url(c.path).c_str(), out), c.result);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    const fs::path cached = cache / server.host_folder() / c.path;
    EXPECT_EQ(fs::exists(cached), c.result == 0);
    if (c.result == 0) {
      EXPECT_EQ(read(cached), std::string(300, 's'));
      // The server's ETag is kept in a second file beside the copy, with #validators added to its
      // name. Later conditional requests need it, so it must be written together with the copy.
      EXPECT_NE(read(cached.string() + "#validators").find("ETag: \""), std::string::npos);
    }
  }
  // A body cut short is never cached, and its folder goes with it.
  char out[4096] = {};
  bounds_for("cut/small.xsd");
  EXPECT_LT(xbrl_model::load_taxonomy_get_cache_file(server.url("cut/small.xsd").c_str(), out), 0);
  EXPECT_FALSE(fs::exists(cache / server.host_folder() / "cut"));
  // A taxonomy whose server drips ends with the starting schema's error.
  xbrl_model model;
  class log messages;
  // The bounds are set again because the call before left the time limit at 120 seconds, and the
  // slow download would then run to its end.
  bounds_for("drip/small.xsd");
  EXPECT_EQ(model.load_taxonomy(server.url("drip/small.xsd").c_str(), &messages, nullptr, 0), timed_out);
}

// An instance loaded from the web meets the bounds of the taxonomy's own
// downloads (the same settings) and keeps its address as its source.
TEST_F(TaxonomyDownloads, WebInstancesAreFetchedWithinTheSameBounds) {
  taxonomy_server server;
  ASSERT_TRUE(server.ready());
  file_limit = 1000;
  const std::string instance =
      "<?xml version=\"1.0\"?>\n<xbrl xmlns=\"http://www.xbrl.org/2003/instance\">\n"
      "<context id=\"c\"><entity><identifier scheme=\"s\">1</identifier></entity>"
      "<period><instant>2022-06-30</instant></period></context>\n</xbrl>\n";
  server.put("i.xml", instance);
  // Blanks after the closing tag are allowed in XML, so the large file is just as valid as the
  // small one and can fail on its size alone.
  server.put("big.xml", instance + std::string(2000, ' '));
  const int too_large = static_cast<int>(0x854000DFu);
  const int timed_out = static_cast<int>(0x85402EE2u);
  const struct {
    const char* path;
    int result;
  } cases[] = {
      {"big.xml", too_large},
      {"stream/big.xml", too_large},
      {"drip/i.xml", timed_out},
      {"i.xml", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    xbrl_model model;
    class log messages;
    bounds_for(c.path);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(model.load_xbrl(server.url(c.path).c_str(), &messages, nullptr, 0x18), c.result);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    // A refused instance must leave nothing half loaded: no context on failure, one when the whole
    // document was read.
    EXPECT_EQ(model.get_context_count(), c.result == 0 ? 1 : 0);
    if (c.result == 0) {
      EXPECT_EQ(std::string(model.source_file), server.url(c.path));
    }
  }
  // An xBRL-JSON report from the web meets the same bounds.
  server.put("r.json", R"({"documentInfo": {"documentType": "https://xbrl.org/2021/xbrl-json", "namespaces": {}}, )"
                       R"("facts": {}})");
  server.put("big.json", "{\"documentInfo\": {}, \"pad\": \"" + std::string(2000, 'p') + "\"}");
  for (const auto& [path, result] : {std::pair<std::string, int>{"r.json", 0}, {"big.json", too_large},
                                     {"drip/r.json", timed_out}}) {
    SCOPED_TRACE(path);
    xbrl_model report;
    bounds_for(path);
    const int got = report.load_json_xbrl(server.url(path).c_str(), nullptr, nullptr);
    // Success may be reported as a positive number, so anything from 0 up is treated as 0, while a
    // failure has to match its exact code.
    EXPECT_EQ(got < 0 ? got : 0, result);
    if (result == 0) {
      EXPECT_EQ(std::string(report.source_file), server.url(path));
    }
  }
  // Nothing of an instance enters the taxonomy cache.
  EXPECT_FALSE(fs::exists(cache / server.host_folder()));
}

// An Inline XBRL document and a transaction log named by a web address are
// fetched within the same bounds; a loaded document keeps its address.
TEST_F(TaxonomyDownloads, WebInlineDocumentsAndLogsAreFetchedWithinTheSameBounds) {
  taxonomy_server server;
  ASSERT_TRUE(server.ready());
  file_limit = 2000;
  const std::string inline_document =
      "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:ix=\"http://www.xbrl.org/2013/inlineXBRL\" "
      "xmlns:xbrli=\"http://www.xbrl.org/2003/instance\">\n<head><title>T</title></head><body>\n"
      "<div style=\"display:none\"><ix:header><ix:resources><xbrli:context id=\"c\"><xbrli:entity>"
      "<xbrli:identifier scheme=\"s\">1</xbrli:identifier></xbrli:entity><xbrli:period><xbrli:instant>2022-06-30"
      "</xbrli:instant></xbrli:period></xbrli:context></ix:resources></ix:header></div>\n"
      "<p><ix:nonNumeric name=\"dei:A\" contextRef=\"c\">text</ix:nonNumeric></p>\n</body></html>\n";
  // The document holds one fact and one context, which lets the fact count tell a full load from a
  // refused one. The larger copy differs only in the blanks at its end.
  server.put("i.htm", inline_document);
  server.put("big.htm", inline_document + std::string(3000, ' '));
  server.put("log.txt", std::string(3000, 'x') + "\n");
  const int too_large = static_cast<int>(0x854000DFu);
  const int timed_out = static_cast<int>(0x85402EE2u);
  const struct {
    const char* path;
    int result;
  } cases[] = {
      {"big.htm", too_large},
      {"stream/big.htm", too_large},
      {"drip/i.htm", timed_out},
      {"cut/i.htm", -1},
      {"i.htm", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    xbrl_model model;
    class log messages;
    uint32_t flags = 0;
    bounds_for(c.path);
    const auto start = std::chrono::steady_clock::now();
    const int got = model.load_ixbrl(server.url(c.path).c_str(), 0, &messages, nullptr, 0, &flags);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    // In the table, -1 stands for any failure. A connection that breaks off has no fixed code
    // here, while the size and time limits do.
    if (c.result == -1) {
      EXPECT_LT(got, 0);
    } else {
      EXPECT_EQ(got, c.result);
    }
    EXPECT_EQ(model.get_fact_count(), c.result == 0 ? 1 : 0);
    if (c.result == 0) {
      EXPECT_EQ(std::string(model.source_file), server.url(c.path));
    }
  }
  // A transaction log from the web meets the same bounds.
  for (const auto& [path, result] :
       {std::pair<std::string, int>{"log.txt", too_large}, {"stream/log.txt", too_large}, {"drip/i.htm", timed_out}}) {
    SCOPED_TRACE(path);
    xbrl_model model;
    class log messages;
    bounds_for(path);
    // Nothing in the slow case depends on the content being a log: the deadline passes before the
    // document is complete, so the inline document can be reused.
    EXPECT_EQ(model.load_transaction_log(server.url(path).c_str(), &messages, nullptr, 0), result);
  }
  // The script functions that name a document by its address: iXBRL and
  // VTQ Objects and transaction logs; past the size no object is made and
  // the refusal is the last error.
  sgml::script_register();
  script s;
  for (const auto& [code, path, result] :
       {std::tuple<uint32_t, std::string, int>{sgml_fn::iXBRLCreateObject, "big.htm", too_large},
        {sgml_fn::iXBRLCreateObject, "drip/i.htm", timed_out},
        {sgml_fn::VTQMapFile, "big.htm", too_large},
        {sgml_fn::VTQMapFile, "drip/i.htm", timed_out},
        {sgml_fn::XBRLLoadTransactionLog, "log.txt", too_large},
        {sgml_fn::iXBRLCreateObject, "i.htm", 0},
        {sgml_fn::VTQMapFile, "i.htm", 0}}) {
    SCOPED_TRACE(path + " by " + std::to_string(code));
    call_record call(s);
    call.text(server.url(path));
    bounds_for(path);
    // The call itself returns 0 even when the document is refused. A script sees the failure by
    // the null handle and the code in last_error_code, so both are checked.
    EXPECT_EQ(call.run(code), 0);
    if (result < 0) {
      EXPECT_EQ(call.handle_result(), nullptr);
      EXPECT_EQ(s.last_error_code, result);
    } else {
      ASSERT_NE(call.handle_result(), nullptr);
      // A created object belongs to the script until it is released; a result of 0 shows that the
      // handle was a live one.
      EXPECT_EQ(s.release_object(call.handle_result()), 0);
    }
  }
  // Nothing of a document enters the taxonomy cache.
  EXPECT_FALSE(fs::exists(cache / server.host_folder()));
}

// The SGML readers' documents named by a web address (an SGML Object's
// file, a feed, a message) meet the same bounds.
TEST_F(TaxonomyDownloads, WebDocumentsOfTheSgmlReadersAreFetchedWithinTheSameBounds) {
  taxonomy_server server;
  ASSERT_TRUE(server.ready());
  file_limit = 2000;
  const std::string feed =
      "<?xml version=\"1.0\"?>\n<rss version=\"2.0\"><channel><title>F</title>"
      "<item><title>One</title></item></channel></rss>\n";
  const std::string message = "From: a@example.com\r\nSubject: S\r\n\r\nBody\r\n";
  server.put("f.xml", feed);
  server.put("big.xml", feed + std::string(3000, ' '));
  server.put("m.eml", message);
  server.put("big.eml", message + std::string(3000, 'x') + "\r\n");
  const int too_large = static_cast<int>(0x854000DFu);
  const int timed_out = static_cast<int>(0x85402EE2u);
  for (const auto& [path, result] : {std::pair<std::string, int>{"big.xml", too_large},
                                     {"stream/big.xml", too_large}, {"drip/f.xml", timed_out}, {"f.xml", 0}}) {
    SCOPED_TRACE(path);
    // One call covers both readers of this pass, since they use the same path. In the slow case
    // each may use up its 2 seconds, about 4 in all, which still fits the 10 allowed below.
    bounds_for(path);
    const auto start = std::chrono::steady_clock::now();
    rss_data reader;
    EXPECT_EQ(reader.load_feed_file(server.url(path).c_str(), 0), result);
    // The feed has one item, so the count shows that a refused feed leaves the reader empty.
    EXPECT_EQ(reader.items.size(), result == 0 ? 1u : 0u);
    sgml_access access;
    const int set = access.set_file(server.url(path).c_str(), 0xFFFFFFFFu);
    // set_file may also report success with a positive number, which is brought down to 0 before
    // the comparison.
    EXPECT_EQ(set < 0 ? set : 0, result);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  }
  for (const auto& [path, result] :
       {std::pair<std::string, int>{"big.eml", too_large}, {"drip/m.eml", timed_out}, {"m.eml", 0}}) {
    SCOPED_TRACE(path);
    mime_data mime;
    bounds_for(path);
    const int got = mime.map_file(server.url(path).c_str());
    // The message reader's failures carry its severe bit.
    EXPECT_EQ(got < 0 ? got : 0, result);
  }
  EXPECT_FALSE(fs::exists(cache / server.host_folder()));
}

TEST_F(TaxonomyDownloads, CachedFilesAreRevalidatedWhenTheSettingsAsk) {
  taxonomy_server server;
  ASSERT_TRUE(server.ready());
  server.put("r.xsd", "first");
  const fs::path cached = cache / server.host_folder() / "r.xsd";
  char out[4096] = {};
  // The first call has no copy to use, so it makes the one request that the count below expects;
  // the second call must not add another.
  ASSERT_EQ(xbrl_model::load_taxonomy_get_cache_file(server.url("r.xsd").c_str(), out), 0);
  EXPECT_EQ(read(cached), "first");
  // Without the setting the copy is used as it is: no request.
  server.put("r.xsd", "second");
  ASSERT_EQ(xbrl_model::load_taxonomy_get_cache_file(server.url("r.xsd").c_str(), out), 0);
  EXPECT_EQ(read(cached), "first");
  EXPECT_EQ(server.requests().size(), 1u);
  // With it, a conditional request: the changed file replaces the copy,
  // an unchanged one answers 304 and the copy stays.
  settings("Taxonomy Cache Revalidate=1\r\n");
  // The file has changed, so the server sends it again, and the following call finds it unchanged.
  // Both calls ask the server, which brings the requests to three: the plain one first, then two
  // conditional ones.
  ASSERT_EQ(xbrl_model::load_taxonomy_get_cache_file(server.url("r.xsd").c_str(), out), 0);
  EXPECT_EQ(read(cached), "second");
  ASSERT_EQ(xbrl_model::load_taxonomy_get_cache_file(server.url("r.xsd").c_str(), out), 0);
  EXPECT_EQ(read(cached), "second");
  const std::vector<std::string> requests = server.requests();
  ASSERT_EQ(requests.size(), 3u);
  // Both validators are checked: the ETag appears as a quoted value after inm=, and ims= ends the
  // line, so a position after it that is not the end means a date was sent.
  EXPECT_NE(requests[1].find("inm=\"" ), std::string::npos) << requests[1];
  EXPECT_NE(requests[1].find("ims=") + 4, requests[1].size()) << requests[1];
  EXPECT_NE(requests[2].find("inm=\""), std::string::npos) << requests[2];
  // A server gone: the copy still serves.
  server.put("r.xsd", "third");
  fs::remove(server.folder / "files" / "r.xsd");
  // The setting still asks for revalidation, but the file can no longer be had. The call has to
  // succeed with the old copy, since a missing answer says nothing against it. The text third is
  // never served.
  ASSERT_EQ(xbrl_model::load_taxonomy_get_cache_file(server.url("r.xsd").c_str(), out), 0);
  EXPECT_EQ(read(cached), "second");
}

TEST_F(TaxonomyDownloads, TheCacheKeepsToItsSizeByLeastRecentUse) {
  taxonomy_server server;
  ASSERT_TRUE(server.ready());
  // Two files of 1000 bytes fit within 2500, a third does not, and removing a single one is enough
  // to get below the limit again.
  settings("Taxonomy Cache Limit=2500\r\n");
  for (const char* name : {"a.xsd", "b.xsd", "c.xsd"}) server.put(name, std::string(1000, name[0]));
  char out[4096] = {};
  const fs::path folder = cache / server.host_folder();
  ASSERT_EQ(xbrl_model::load_taxonomy_get_cache_file(server.url("a.xsd").c_str(), out), 0);
  ASSERT_EQ(xbrl_model::load_taxonomy_get_cache_file(server.url("b.xsd").c_str(), out), 0);
  // a is used again, so b is the one used longest ago when c comes.
  ASSERT_EQ(xbrl_model::load_taxonomy_get_cache_file(server.url("a.xsd").c_str(), out), 0);
  ASSERT_EQ(xbrl_model::load_taxonomy_get_cache_file(server.url("c.xsd").c_str(), out), 0);
  EXPECT_TRUE(fs::exists(folder / "a.xsd"));
  EXPECT_FALSE(fs::exists(folder / "b.xsd"));
  // The validators go together with their copy. If they stayed behind, they would describe a file
  // that is no longer there.
  EXPECT_FALSE(fs::exists(folder / "b.xsd#validators"));
  EXPECT_TRUE(fs::exists(folder / "c.xsd"));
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
  // The entries are added before the load, because the loader turns the model's namespaces into
  // further schemas when it starts. Each entry is cleared first, so fields not set here are zero.
  for (const auto& k : known) {
    nsd_entry_s entry{};
    std::snprintf(entry.prefix, sizeof entry.prefix, "%s", k.prefix);
    std::snprintf(entry.uri, sizeof entry.uri, "%s", k.uri);
    ASSERT_GE(model.add_namespace_entry(&entry), 0);
  }
  EXPECT_EQ(model.load_taxonomy(local("a.xsd").c_str(), nullptr, nullptr, 0), 0);
  // Beside the starting schema only two of the four namespaces lead to a schema. The DEI one is
  // translated to its known schema address, and the one ending in .xsd is used as the address
  // itself. The prefix of the namespace is carried over to the schema's entry.
  ASSERT_EQ(model.schemas.count(), 3);
  EXPECT_STREQ(model.schemas.at(1)->url, "https://xbrl.sec.gov/dei/2022/dei-2022.xsd");
  EXPECT_STREQ(model.schemas.at(1)->prefix, "dei");
  EXPECT_STREQ(model.schemas.at(2)->url, "https://ns.example/n.xsd");
  EXPECT_EQ(model.get_concept_count(), 3);
}

TEST(TaxonomySkipNamespaces, Table) {
  // The scheme and the case of the host make no difference. Some entries must match to the end, so
  // utr is skipped and utr/x is not, while dei-std is skipped with more text behind its date. An
  // empty name is not skipped.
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
  // For an unknown namespace the input is still copied to the output, so a caller must go by the
  // result and not by whether the text is filled.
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

// A row without a nickname belongs to the nearest nickname above it. The title, the header and the
// row without a prefix are not stored, so the stored rows are fx 0, dei 1, oth 2 and zz 3. The
// tests below use these numbers.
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
  // Only the upper half of the result is compared, since the lower half may vary with the system.
  EXPECT_EQ(static_cast<uint32_t>(model.load_default_taxonomy_table()) & 0xFFFF0000u, 0xC7000000u);  // no file
  put(root / "program" / "XBRL" / "XM" / "XBRL Default Taxonomies Table.xds", table(fixture_rows));
  ASSERT_EQ(model.load_default_taxonomy_table(), 0);
  ASSERT_EQ(model.default_taxonomies.count(), 4);
  EXPECT_STREQ(model.get_string(static_cast<int>(model.default_taxonomies.at(1)->prefix)), "dei");
  EXPECT_EQ(model.default_taxonomies.at(1)->nickname, 0u);
  // The flag is the first letter of the Kind cell in lower case: Base gives b, import gives i, and
  // an empty cell gives 0.
  EXPECT_EQ(model.default_taxonomies.at(0)->dtt_flags, static_cast<uint32_t>('b'));
  EXPECT_EQ(model.default_taxonomies.at(1)->dtt_flags, static_cast<uint32_t>('i'));
  EXPECT_EQ(model.default_taxonomies.at(2)->namespace_url, 0u);
  EXPECT_EQ(model.default_taxonomies.at(2)->dtt_flags, 0u);

  // A part starting with -(with is cut out before the search, up to the closing bracket or,
  // without one, to the end: Fix-(with dei) 2022 becomes Fix 2022. What remains must equal a
  // nickname exactly, including its letter case, so neither fix 2022 nor Fix is found.
  const struct {
    const char* nickname;
    int row;
  } nicknames[] = {{"Fix 2022", 0},          {"Fix 2022-(with dei)", 0}, {"Fix-(with dei) 2022", 0},
                   {"Fix 2022-(with dei", 0}, {"fix 2022", ERROR_EOD},    {"Other", 2},
                   {"Fix", ERROR_EOD},        {"", ERROR_EOD}};
  for (const auto& n : nicknames) EXPECT_EQ(model.find_taxonomy_nickname(n.nickname), n.row) << n.nickname;
  // The search starts at the given row and ends before the next nickname. From row 0 it finds dei
  // in row 1 but not oth, whose row 2 opens a group of its own; from row 2 it finds zz but not
  // dei, which lies above.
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
  // The text after the word nickname is looked up in the table, and the part in brackets is
  // ignored. Both schemas are seeded, so the group can be loaded without a server.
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
  // Of the four prefixes, fx is the nickname's own, dei is found in its group and cst is passed
  // over as the custom prefix. That leaves oth, which is in the table but under another nickname,
  // as the one failure counted.
  EXPECT_EQ(model.load_taxonomy(nullptr, &messages, nullptr, 0), 1);
  EXPECT_EQ(messages_of(messages), std::vector<std::string>{"Error: Unable to import default taxonomy based on prefix 'oth'"});
  EXPECT_EQ(model.get_concept_count(), 2);
  EXPECT_GE(model.find_namespace_by_prefix("fx"), 0);
  EXPECT_GE(model.find_namespace_by_prefix("dei"), 0);

  xbrl_model unknown;
  std::snprintf(unknown.schema_reference, sizeof unknown.schema_reference, "nickname: Nothing");
  class log missing;
  // An unknown nickname leaves no starting schema, so the load ends with an error and is not
  // counted as one failure.
  EXPECT_EQ(unknown.load_taxonomy(nullptr, &missing, nullptr, 0), ERROR_EXIT);
  EXPECT_EQ(messages_of(missing), std::vector<std::string>{"Error: unable to load taxonomy based on nickname 'Nothing'"});
}

TEST_F(TaxonomyLoad, ShippedTableLoads) {
  const fs::path shipped = fs::path(XBRL_SOURCE_FOLDER) / "tables" / "XBRL Default Taxonomies Table.xds";
  // copy_file does not create folders, so the target folder has to exist first. The copy puts the
  // real table where the loader looks for it under the test's program folder.
  fs::create_directories(root / "program" / "XBRL" / "XM");
  fs::copy_file(shipped, root / "program" / "XBRL" / "XM" / "XBRL Default Taxonomies Table.xds");
  xbrl_model model;
  ASSERT_EQ(model.load_default_taxonomy_table(), 0);
  for (const char* nickname : {"US-GAAP 2022", "US-GAAP 2024", "SRT 2023", "DEI 2021", "IFRS 2023-03-23"})
    EXPECT_GE(model.find_taxonomy_nickname(nickname), 0) << nickname;
  const int gaap = model.find_taxonomy_nickname("US-GAAP 2022");
  const int dei = model.find_taxonomy_dtt_prefix(gaap, "dei");
  // The DEI row must come after its nickname row, because a group is searched downwards from
  // there.
  ASSERT_GT(dei, gaap);
  EXPECT_STREQ(model.get_string(static_cast<int>(model.default_taxonomies.at(dei)->schema_location)),
               "https://xbrl.sec.gov/dei/2022/dei-2022.xsd");
}

// ---- Base taxonomy types ----

TEST(TaxonomyBaseTypes, AddressesAndTexts) {
  // In the dated codes the year takes the low twelve bits, the day starts at bit 12 and the month
  // at bit 17, and 0x400000 marks a full date. So 2023-01-31 adds 2023, 31 << 12 and 1 << 17. A
  // quarter sets 0x800000 instead and puts its number at bit 12, as 2021q4 does with 4 << 12. A
  // null text means that only the code is checked.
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
    // The buffer is filled beforehand, so the code 0 has to overwrite it to give an empty text.
    char out[256] = "x";
    EXPECT_EQ(xbrl_model::base_type_to_string(c.code, out), 0);
    EXPECT_STREQ(out, c.text) << c.address;
  }
  char out[256];
  // The year 1970 is left out of the text, so a year in the code does not always appear in the
  // name.
  xbrl_model::base_type_to_string(0x21000000u | 1970, out);
  EXPECT_STREQ(out, "US-GAAP");
  xbrl_model::base_type_to_string(0x38000000u | 2020, out);
  EXPECT_STREQ(out, "2020");
  xbrl_model::base_type_to_string(0x04005000u, out);
  EXPECT_STREQ(out, "FERC Form 714 ");

  xbrl_model model;
  // A model without taxonomy data has no base type. The function returns an unsigned value, so a
  // caller must compare it with ERROR_EOD cast in the same way and cannot test for a negative
  // number.
  EXPECT_EQ(model.get_base_taxonomy_type(), static_cast<uint32_t>(ERROR_EOD));
  model.initialize_taxonomy_data();
  for (const char* url : {"/local/clx-20220630.xsd", "https://xbrl.sec.gov/dei/2022/dei-2022.xsd",
                          "https://xbrl.fasb.org/us-gaap/2022/elts/us-gaap-2022.xsd"}) {
    // schema_add takes a pointer to writable characters, so the literal is first copied into a
    // string.
    std::string location = url;
    model.schema_add(location.data(), nullptr);
  }
  // The scan returns the index of the first schema whose address contains the text. Case is
  // ignored, and a match at the very start counts, as /local shows.
  EXPECT_EQ(model.scan_schemas("US-GAAP"), 2);
  EXPECT_EQ(model.scan_schemas("/local"), 0);
  EXPECT_EQ(model.scan_schemas("nowhere"), ERROR_EOD);
  // The DEI schema comes before the US-GAAP one, yet the answer is US-GAAP 2022, so the order of
  // the schemas alone does not decide the base type.
  EXPECT_EQ(model.get_base_taxonomy_type(), 0x21000000u | 2022);
}

}  // namespace
