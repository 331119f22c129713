// The well-known namespace table: the list files and the built-in list, the
// look-ups by URI, schema location, prefix and taxonomy year, and a real
// filing's and the conformance suite's namespaces resolving to their rows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/xbrl/xbrl_dts.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"

namespace {

namespace fs = std::filesystem;

// Points the program folder and the user's application-data folder at two
// fresh temporary folders, and releases the table around each test.
class NamespaceFolders : public ::testing::Test {
 protected:
  // The table and both path fields are process-wide, so the old paths are saved before they are
  // overwritten. The release comes last, so a table that an earlier test loaded is dropped and the
  // next look-up reads from the new folders.
  void SetUp() override {
    const char* tmp = std::getenv("TMPDIR");
    // The seed and the test's name go into the folder name, so the tests of one run do not share a
    // folder. What an earlier run left under the same name is removed next.
    root = fs::path(tmp ? tmp : "/tmp") / ("wk_ns_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                           "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root / "program");
    fs::create_directories(root / "appdata");
    dll_control_s* app = support::app();
    saved_program = app->app_path;
    saved_user = app->uad_path;
    set_field(app->app_path, (root / "program").string() + "/");
    set_field(app->uad_path, (root / "appdata").string() + "/");
    xbrl_dts::release_wk_namespaces();
  }
  // The release comes first here, so no rows read from the temporary lists outlive the test. The
  // saved paths go back before the folder they pointed away from is deleted.
  void TearDown() override {
    xbrl_dts::release_wk_namespaces();
    dll_control_s* app = support::app();
    set_field(app->app_path, saved_program);
    set_field(app->uad_path, saved_user);
    fs::remove_all(root);
  }
  // The field must be APP_PATH_SIZE bytes long, since all of it is cleared. At most one byte less
  // is copied, so the text keeps its closing null and a longer path is cut without notice.
  static void set_field(char* field, const std::string& text) {
    std::memset(field, 0, APP_PATH_SIZE);
    std::strncpy(field, text.c_str(), APP_PATH_SIZE - 1);
  }
  // Binary mode keeps the line ends as the cases spell them: "\r\n" in one list and no final line
  // break in another are part of what is tested.
  void write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  fs::path program_list(const char* name) { return root / "program" / "XBRL" / name; }
  fs::path user_ext() { return root / "appdata" / "Quorvane" / "XBRL" / "namespaces_ext.csv"; }

  fs::path root;
  std::string saved_program, saved_user;
};

// A failed look-up answers "(none)", which keeps it apart from a record that exists with an empty
// URI, where the look-up returns 0 and the text is "".
std::string uri_of(uint32_t token) {
  char text[256];
  return xbrl_dts::namespace_to_uri(token, text) == 0 ? text : "(none)";
}

// 64 bytes are enough for the longest prefix these tests expect, 62 characters, with its closing
// null.
std::string prefix_of(uint32_t token) {
  char text[64];
  return xbrl_dts::namespace_to_def_token(token, text) == 0 ? text : "(none)";
}

// Each case names up to two list files and a check. The check does the loading itself, after the
// loop has put just those files in place.
TEST_F(NamespaceFolders, EdgeList) {
  struct edge_case {
    const char* name;
    const char* program_list;  // null: no file
    const char* user_list;
    std::function<void()> check;
  };
  const edge_case cases[] = {
      {"no files: the built-in list", nullptr, nullptr,
       [] {
         ASSERT_EQ(xbrl_dts::load_wk_namespaces(), 0);
         EXPECT_EQ(xbrl_dts::wk_mem.used, 377);
         // A token is 0x60000000 with the record's ID in the low bits. In the built-in list the ID
         // is the row's position counted from 1, so row index 7 has token 0x60000008, which is
         // "xbrli".
         for (int i = 0; i < xbrl_dts::wk_mem.used; ++i)
           ASSERT_EQ(xbrl_dts::wk_list[i].token, 0x60000000u | static_cast<uint32_t>(i + 1));
         EXPECT_EQ(prefix_of(0x60000008u), "xbrli");
         EXPECT_EQ(prefix_of(0x60000009u), "xbrll");
         EXPECT_EQ(prefix_of(0x600000A2u), "ix");
         // IDs 162 and 163 share the prefix "ix", so a prefix alone does not tell two versions
         // apart; the URI does.
         EXPECT_EQ(prefix_of(0x600000A3u), "ix");
         EXPECT_EQ(uri_of(0x600000A3u), "http://www.xbrl.org/2013/inlineXBRL");
         char text[256];
         EXPECT_EQ(xbrl_dts::namespace_to_description(0x60000008u, text), 0);
         EXPECT_STREQ(text, "XBRL Instance (2003)");
         EXPECT_EQ(xbrl_dts::namespace_to_description(0x60000000u | 341, text), 0);
         EXPECT_STREQ(text, "Filing Fees Disclosure (2024Q2)");
         EXPECT_EQ(xbrl_dts::namespace_to_description(0x60000000u | 30, text), 0);
         EXPECT_STREQ(text, "Country 2008");
       }},
      {"only the user's extension file", nullptr,
       "title,,,,\r\n2001,my,http://example.com/my,http://example.com/my.xsd,Mine\r\n",
       [] {
         ASSERT_EQ(xbrl_dts::load_wk_namespaces(), 0);
         // One list file is enough to keep the built-in list out: the table holds the single row
         // of the user's file and "xbrli" is unknown.
         ASSERT_EQ(xbrl_dts::wk_mem.used, 1);
         // The ID comes from the first column and not from the row's position: 2001 is 0x7D1,
         // though the record stands at index 0.
         EXPECT_EQ(xbrl_dts::wk_list[0].token, 0x600007D1u);
         EXPECT_EQ(xbrl_dts::is_namespace_prefix_known("xbrli"), ERROR_EOD);
         uint32_t token = 0;
         EXPECT_EQ(xbrl_dts::uri_to_namespace("http://example.com/my", &token), 0);
         EXPECT_EQ(token, 0x600007D1u);
       }},
      {"bad and zero IDs and long prefixes skipped, the earlier duplicate wins",
       "# title\n0,zero,http://z,,\nabc,letters,http://a,,\n4294967297,big,http://b,,\n"
       "7,first,http://first,,\n7,second,http://second,,\n"
       "8,ppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppp,http://long,,\n"
       "9,pppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppp,http://max,,\n"
       "#,,,,\n\n10,\"q,uoted\",\"http://x,y\"",
       nullptr,
       [] {
         ASSERT_EQ(xbrl_dts::load_wk_namespaces(), 0);
         // The four records are both rows of ID 7, then 9 and 10. A duplicate is therefore stored,
         // and the look-up by token stops at the first. 4294967297 is 2^32 + 1 and would turn into
         // ID 1 if it were cut to 32 bits instead of being refused.
         EXPECT_EQ(xbrl_dts::wk_mem.used, 4);
         EXPECT_EQ(prefix_of(0x60000007u), "first");
         EXPECT_EQ(uri_of(0x60000007u), "http://first");
         // A prefix of 62 characters is kept whole, while the longer one of ID 8 costs its record,
         // as the missing URI below shows.
         EXPECT_EQ(prefix_of(0x60000009u).size(), 62u);
         EXPECT_EQ(uri_of(0x60000008u), "(none)");
         // The unterminated last line is taken, its quoted fields whole.
         EXPECT_EQ(prefix_of(0x6000000Au), "q,uoted");
         EXPECT_EQ(uri_of(0x6000000Au), "http://x,y");
         EXPECT_EQ(xbrl_dts::is_namespace_prefix_known("zero"), ERROR_EOD);
         EXPECT_EQ(xbrl_dts::is_namespace_prefix_known("big"), ERROR_EOD);
       }},
      {"a file without a final line break does not glue onto the next", "title\n5,a,http://a,,",
       "title\n6,b,http://b,,\n",
       [] {
         ASSERT_EQ(xbrl_dts::load_wk_namespaces(), 0);
         // The second file's "title" line has no number in its ID column and adds no record, so
         // the count is 2 and not 3.
         EXPECT_EQ(xbrl_dts::wk_mem.used, 2);
         EXPECT_EQ(uri_of(0x60000005u), "http://a");
         // The user file's title line is a record line here: only the
         // joined text's first line is a title.
         EXPECT_EQ(uri_of(0x60000006u), "http://b");
       }},
  };
  for (const edge_case& c : cases) {
    SCOPED_TRACE(c.name);
    // The table is released and both list folders are deleted before each case. Otherwise the load
    // would keep the previous case's rows, or find a list that this case says is absent.
    xbrl_dts::release_wk_namespaces();
    fs::remove_all(root / "program" / "XBRL");
    fs::remove_all(root / "appdata" / "Quorvane");
    if (c.program_list) write(program_list("namespaces.csv"), c.program_list);
    if (c.user_list) write(user_ext(), c.user_list);
    c.check();
  }
}

TEST_F(NamespaceFolders, LookUpsOfTheBuiltInList) {
  uint32_t token = 0;
  // The XBRL 2.1 XLink namespace answers as the linkbase namespace.
  EXPECT_EQ(uri_of(0x600000A5u), "http://www.xbrl.org/2003/XLink");
  EXPECT_EQ(xbrl_dts::uri_to_namespace("http://www.xbrl.org/2003/XLink", &token), 0);
  EXPECT_EQ(token, 0x60000009u);
  // The token starts at 5 to show that a miss sets it to 0. The URI differs from the real one only
  // in its last capital letter, so the comparison heeds case.
  token = 5;
  EXPECT_EQ(xbrl_dts::uri_to_namespace("http://www.xbrl.org/2003/instancE", &token), ERROR_EOD);
  EXPECT_EQ(token, 0u);

  // Record 1 is empty, record 2 only has its prefix, ° records no schema.
  char text[256] = "x";
  // The buffer holds "x" beforehand, so the empty text afterwards shows that a miss clears it.
  EXPECT_EQ(xbrl_dts::namespace_to_file(0x60000001u, text), ERROR_EOD);
  EXPECT_STREQ(text, "");
  // An empty URI still counts as an answer and returns 0, whereas an empty schema or prefix
  // returns ERROR_EOD. Callers of the URI look-up must test the text as well as the result.
  EXPECT_EQ(xbrl_dts::namespace_to_uri(0x60000001u, text), 0);
  EXPECT_STREQ(text, "");
  EXPECT_EQ(xbrl_dts::namespace_to_def_token(0x60000001u, text), ERROR_EOD);
  EXPECT_EQ(xbrl_dts::namespace_to_def_token(0x60000002u, text), 0);
  EXPECT_STREQ(text, "xmlns");
  EXPECT_EQ(xbrl_dts::namespace_to_file(0x60000003u, text), ERROR_EOD);  // xs°
  EXPECT_EQ(xbrl_dts::namespace_to_file(0x60000008u, text), 0);
  EXPECT_STREQ(text, "http://www.xbrl.org/2003/xbrl-instance-2003-12-31.xsd");
  // The list has 377 records, so 378 is the first ID past its end.
  EXPECT_EQ(xbrl_dts::namespace_to_uri(0x60000000u | 378, text), ERROR_EOD);
  // A short buffer cuts the text.
  EXPECT_EQ(xbrl_dts::namespace_to_uri(0x60000008u, text, 8), 0);
  EXPECT_STREQ(text, "http://");

  // Schema locations in either web scheme.
  struct file_case {
    const char* location;
    int result;
    uint32_t token;
  };
  const file_case files[] = {
      {"https://xbrl.sec.gov/dei/2022/dei-2022.xsd", 0, 0x60000000u | 247},
      {"http://xbrl.sec.gov/dei/2022/dei-2022.xsd", 0, 0x60000000u | 247},
      {"https://www.xbrl.org/2003/xbrl-instance-2003-12-31.xsd", 0, 0x60000008u},
      {"www.xbrl.org/2003/xbrl-instance-2003-12-31.xsd", ERROR_EOD, 77},
      {"http://example.com/nothing.xsd", ERROR_EOD, 77},
  };
  for (const file_case& c : files) {
    // The preset 77 is still there after a miss: file_to_namespace leaves the token alone, unlike
    // uri_to_namespace, which sets it to 0. A location without any scheme is a miss too.
    token = 77;
    EXPECT_EQ(xbrl_dts::file_to_namespace(c.location, &token), c.result) << c.location;
    EXPECT_EQ(token, c.token) << c.location;
  }
  token = 77;
  // An empty part matches the very first record, although that record has no schema location of
  // its own.
  EXPECT_EQ(xbrl_dts::partial_file_to_namespace("", &token), 0);
  EXPECT_EQ(token, 0x60000001u);
  EXPECT_EQ(xbrl_dts::partial_file_to_namespace("us-gaap-2022.xsd", &token), 0);
  EXPECT_EQ(token, 0x60000000u | 254);

  // Taxonomy years: special prefixes without case, others as given.
  struct year_case {
    // There is one look-up function for each taxonomy year, named by its last two digits, so each
    // row of the table carries the function it calls.
    int (*lookup)(const char*, uint32_t*);
    const char* prefix;
    int result;
    uint32_t id;
  };
  const year_case years[] = {
      {&xbrl_dts::nstkn_to_namespace_14, "dei", 0, 134},
      {&xbrl_dts::nstkn_to_namespace_14, "DEI", ERROR_EOD, 0},
      {&xbrl_dts::nstkn_to_namespace_14, "Country", 0, 117},
      {&xbrl_dts::nstkn_to_namespace_13, "currency", 0, 104},
      {&xbrl_dts::nstkn_to_namespace_09, "us-gaap", 0, 66},
      {&xbrl_dts::nstkn_to_namespace_18, "SRT", 0, 189},
      {&xbrl_dts::nstkn_to_namespace_21, "dei", 0, 242},
      {&xbrl_dts::nstkn_to_namespace_22, "Grants", 0, 303},
      {&xbrl_dts::nstkn_to_namespace_22, "MI", 0, 306},
      {&xbrl_dts::nstkn_to_namespace_22, "uas", 0, 307},
      {&xbrl_dts::nstkn_to_namespace_22, "us-gaap-supplement", 0, 266},
      {&xbrl_dts::nstkn_to_namespace_25, "spac", 0, 376},
      {&xbrl_dts::nstkn_to_namespace_26, "dei", ERROR_EOD, 0},
  };
  for (const year_case& c : years) {
    // These look-ups clear the token on a miss: a row with ID 0 expects 0 and not the preset 77.
    // "dei" is found for 2014 but "DEI" is not, while "Country" and "SRT" are found in any case.
    token = 77;
    EXPECT_EQ(c.lookup(c.prefix, &token), c.result) << c.prefix;
    EXPECT_EQ(token, c.id ? 0x60000000u | c.id : 0u) << c.prefix;
  }
  // 300 characters is far longer than any prefix the list accepts, and the answer is the ordinary
  // "not found".
  const std::string long_prefix(300, 'p');
  EXPECT_EQ(xbrl_dts::nstkn_to_namespace_24(long_prefix.c_str(), &token), ERROR_EOD);

  // After a release the next look-up loads again.
  xbrl_dts::release_wk_namespaces();
  EXPECT_EQ(xbrl_dts::wk_list, nullptr);
  EXPECT_EQ(xbrl_dts::is_namespace_prefix_known("dei"), 0);
  EXPECT_EQ(xbrl_dts::is_namespace_prefix_known("DEI"), ERROR_EOD);
}

TEST_F(NamespaceFolders, BuiltInRowsAreDistinctAndNamed) {
  ASSERT_EQ(xbrl_dts::load_wk_namespaces(), 0);
  std::set<std::string> uris;
  // The first two rows are left out because neither has a URI, and two empty strings would count
  // as a repeat.
  for (int i = 2; i < xbrl_dts::wk_mem.used; ++i) {
    const std::string uri = xbrl_dts::wk_pool->get_string_pointer(xbrl_dts::wk_list[i].uri);
    EXPECT_TRUE(uris.insert(uri).second) << "row " << i + 1 << " repeats " << uri;
  }
  // The prefixes that stand twice in one version.
  for (auto [a, b] : {std::pair{14, 15}, {16, 17}, {26, 27}, {46, 50}}) {
    // Both rows of a pair answer the same prefix with different URIs, so code that goes from a
    // prefix to a row has to choose between them.
    EXPECT_EQ(prefix_of(0x60000000u | a), prefix_of(0x60000000u | b));
    EXPECT_NE(uri_of(0x60000000u | a), uri_of(0x60000000u | b));
  }
}

TEST_F(NamespaceFolders, TheDtdHookAnswersFromTheTable) {
  // The hook is a process-wide pointer through which the DTD code reaches this table. It is set
  // back to null at the end, so that later tests do not depend on it.
  dtd::set_known_namespace_hook(&xbrl_dts::known_namespace_uri);
  const char* uri = nullptr;
  EXPECT_EQ(dtd::known_namespace_uri(0x60000000u | 153, &uri), 0);
  EXPECT_STREQ(uri, "http://fasb.org/us-gaap/2016-01-31");
  // An ID past the end answers ERROR_RANGE through the hook, whereas namespace_to_uri answers
  // ERROR_EOD for one.
  EXPECT_EQ(dtd::known_namespace_uri(0x60000000u | 999, &uri), ERROR_RANGE);
  dtd::set_known_namespace_hook(nullptr);
}

// Every namespace and schema location of a real filing and of the XBRL 2.1
// conformance suite that the list holds resolves back to its row.
TEST_F(NamespaceFolders, RealDocumentsResolveToTheirRows) {
  const fs::path data = CADREL_TEST_DATA;
  const fs::path folders[] = {data / "ixbrl" / "clorox-2022-10-K", data / "xbrl-conf-2014-12-10" / "Common"};
  // Sets, so a URI or location that many documents repeat is checked and counted once.
  std::set<std::string> namespaces, locations;
  // Only prefixed declarations in double quotes are collected; a default xmlns="..." does not
  // match. The import pattern takes the tag bare or with the prefix xs: or xsd:.
  const std::regex xmlns_attr("xmlns:[A-Za-z0-9_.-]+=\"([^\"]*)\"");
  const std::regex import_tag("<(?:xsd?:)?import[^>]*>");
  const std::regex ns_attr("namespace=\"([^\"]*)\"");
  const std::regex location_attr("schemaLocation=\"([^\"]*)\"");
  int files = 0;
  for (const fs::path& folder : folders) {
    ASSERT_TRUE(fs::is_directory(folder)) << folder << " is not here";
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      if (!entry.is_regular_file()) continue;
      const std::string ext = entry.path().extension().string();
      if (ext != ".xml" && ext != ".xsd" && ext != ".htm" && ext != ".xbrl") continue;
      std::ifstream in(entry.path(), std::ios::binary);
      const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      ++files;
      for (std::sregex_iterator m(text.begin(), text.end(), xmlns_attr), end; m != end; ++m)
        namespaces.insert((*m)[1]);
      for (std::sregex_iterator m(text.begin(), text.end(), import_tag), end; m != end; ++m) {
        const std::string tag = m->str();
        std::smatch part;
        // The two attributes are searched for separately within the tag, so their order does not
        // matter and either may be absent.
        if (std::regex_search(tag, part, ns_attr)) namespaces.insert(part[1]);
        if (std::regex_search(tag, part, location_attr)) locations.insert(part[1]);
      }
    }
  }
  // Without a minimum the loops below would pass on an empty set of documents.
  ASSERT_GT(files, 100);
  ASSERT_EQ(xbrl_dts::load_wk_namespaces(), 0);
  int resolved = 0;
  for (const std::string& uri : namespaces) {
    for (int i = 0; i < xbrl_dts::wk_mem.used; ++i) {
      // A URI that the table does not hold is passed over without a failure, since documents also
      // declare namespaces of their own. The break counts each URI once, at its first row.
      if (uri != xbrl_dts::wk_pool->get_string_pointer(xbrl_dts::wk_list[i].uri)) continue;
      uint32_t token = 0;
      EXPECT_EQ(xbrl_dts::uri_to_namespace(uri.c_str(), &token), 0) << uri;
      const uint32_t expected = uri == "http://www.xbrl.org/2003/XLink" ? 0x60000009u : xbrl_dts::wk_list[i].token;
      EXPECT_EQ(token, expected) << uri;
      ++resolved;
      break;
    }
  }
  int located = 0;
  for (const std::string& location : locations) {
    for (int i = 0; i < xbrl_dts::wk_mem.used; ++i) {
      const std::string schema = xbrl_dts::wk_pool->get_string_pointer(xbrl_dts::wk_list[i].schema);
      // A row without a schema would otherwise match an empty schemaLocation.
      if (schema.empty()) continue;
      std::string other = location;
      if (other.rfind("https://", 0) == 0) other = "http://" + other.substr(8);
      else if (other.rfind("http://", 0) == 0) other = "https://" + other.substr(7);
      if (location != schema && other != schema) continue;
      for (const std::string& form : {location, other}) {
        uint32_t token = 0;
        EXPECT_EQ(xbrl_dts::file_to_namespace(form.c_str(), &token), 0) << form;
        EXPECT_EQ(token, xbrl_dts::wk_list[i].token) << form;
      }
      ++located;
      break;
    }
  }
  // The filing's US GAAP, SRT, DEI, country and DTR rows and the suite's
  // XBRL 2.1 and dimension rows at least.
  EXPECT_GE(resolved, 14);
  // The lower bounds make sure that enough names matched for the checks above to mean something.
  EXPECT_GE(located, 8);
}

}  // namespace
