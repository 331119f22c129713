// The taxonomy DTD object: concept names with and without prefixes, locator
// labels, typed dimensions, the substitution-group words, the EXT record of
// compiled DTDs and the check of a compiled taxonomy against its year.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "FrameWork/SGML/core/dtd_compiled.h"
#include "FrameWork/SGML/xbrl/xbrl_dts.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"

namespace {

// Builds taxonomy objects by hand, without reading a schema, and checks how names, locator labels
// and typed dimensions are looked up in them. Helpers add namespaces and elements straight to the
// token tables and sort them, as the look-ups expect. Later tests write such an object to a
// compiled file, check the bytes of its extension record, change single words and load it again.
// The last test fills the tables with chosen concepts to see when a compiled taxonomy counts as
// out of date for its year.
constexpr uint32_t NS_US_GAAP = 0x60000110u;
constexpr uint32_t NS_IFRS = 0x60000120u;
// The value the schema loader also gives to the extension namespace, so hand-built and loaded
// taxonomies agree on it.
constexpr uint32_t NS_EXT = 0x60008000u;
constexpr uint32_t NS_OTHER = 0x600001F4u;

// A failing ASSERT inside this helper leaves only the helper, so the calling test runs on and then
// fails at its own look-ups too.
void add_namespace(dtd& d, const char* prefix, uint32_t token) {
  token_entry_s entry{};
  entry.name = prefix;
  entry.token = token;
  ASSERT_GE(d.add_token_to_entry(&d.namespaces, &entry), 0);
}

// Adds one element and returns the token made for it. Tests must compare with this return value
// and never with a fixed number, because the counter runs on through all tests of the process.
uint32_t add_element(dtd& d, const char* name, uint32_t name_space) {
  static uint32_t next = 0;
  token_entry_s entry{};
  entry.name = name;
  // The counter is cut to 15 bits, so tokens run from 0x10008000 to 0x1000FFFF and would repeat
  // after 32768 elements.
  entry.token = 0x10008000u + (next++ & 0x7FFF);
  entry.name_space = name_space;
  EXPECT_GE(d.add_token_to_entry(&d.elements, &entry), 0);
  // The table is put back in order after every addition, so a look-up may follow at once.
  d.sort_token_list(&d.elements);
  return entry.token;
}

// A small DTS: us-gaap, ifrs-full and an extension "abc", with a RangeAxis
// in two namespaces so that the unprefixed look-up has to choose.
struct small_dts {
  xbrl_dts dts;
  uint32_t assets = 0, revenue = 0, range_ifrs = 0, range_other = 0, ext_revenue = 0;
  small_dts() {
    dts.default_xsd();  // as the first load does: names keep their case
    add_namespace(dts, "us-gaap", NS_US_GAAP);
    add_namespace(dts, "ifrs-full", NS_IFRS);
    add_namespace(dts, "abc", NS_EXT);
    add_namespace(dts, "other", NS_OTHER);
    assets = add_element(dts, "Assets", NS_US_GAAP);
    revenue = add_element(dts, "Revenue", NS_US_GAAP);
    // The one from the plain namespace is added before the ifrs-full one, so simply taking the
    // first added would give the wrong answer.
    range_other = add_element(dts, "RangeAxis", NS_OTHER);
    range_ifrs = add_element(dts, "RangeAxis", NS_IFRS);
    ext_revenue = add_element(dts, "Revenue", NS_EXT);
  }
};

TEST(XbrlDts, ElementNamesResolveThroughPrefixes) {
  small_dts s;
  // At 256 characters this is one more than the longest prefix of interest; dropping one character
  // below gives exactly 255. Both must end in a plain "not found".
  const std::string long_prefix(256, 'p');
  const struct {
    const char* custom;
    std::string name;
    uint32_t token;  // 0: ERROR_EOD
  } cases[] = {
      {"", "us-gaap:Assets", s.assets},
      {"", "abc:Revenue", s.ext_revenue},
      {"abc", "custom:Revenue", s.ext_revenue},
      {"", "custom:Revenue", 0},          // no entry named custom
      {"abc", "customs:Revenue", 0},      // only the exact prefix is replaced
      {"", "RangeAxis", s.range_ifrs},    // ifrs-full wins over the list order
      {"", "Assets", s.assets},           // by name alone
      {"", "nope:Assets", 0},
      {"", "us-gaap:Nothing", 0},
      {"", long_prefix + ":Assets", 0},   // a prefix past 255 characters
      {"", long_prefix.substr(1) + ":Assets", 0},
  };
  for (const auto& c : cases) {
    // All cases share one object, so the custom prefix is written each time, also when it is
    // empty, to clear what the previous case set.
    std::strcpy(s.dts.custom_prefix, c.custom);
    // The starting value is no element's token, so a look-up that reports success without storing
    // anything is noticed.
    uint32_t token = 0xDEADu;
    const int rc = s.dts.element_to_token(c.name.c_str(), &token);
    if (c.token) {
      EXPECT_GE(rc, 0) << c.name;
      EXPECT_EQ(token, c.token) << c.name;
    } else {
      EXPECT_EQ(rc, ERROR_EOD) << c.name;
    }
  }
}

// The preference for ifrs-full must not become a requirement: where that namespace is absent, the
// search by bare name still has to find the axis.
TEST(XbrlDts, RangeAxisWithoutIfrsIsFoundByName) {
  xbrl_dts dts;
  add_namespace(dts, "other", NS_OTHER);
  const uint32_t range = add_element(dts, "RangeAxis", NS_OTHER);
  uint32_t token = 0;
  EXPECT_GE(dts.element_to_token("RangeAxis", &token), 0);
  EXPECT_EQ(token, range);
}

TEST(XbrlDts, TokenToElementQualifiesNames) {
  small_dts s;
  char name[DTD_NAME_BUFFER];
  int length = 0;
  ASSERT_GE(s.dts.token_to_element(s.assets, name, &length), 0);
  EXPECT_STREQ(name, "us-gaap:Assets");
  // The length covers the whole qualified name: 7 for "us-gaap", 1 for the colon and 6 for
  // "Assets" make 14. The argument may be left out, as the next calls do.
  EXPECT_EQ(length, 14);
  s.dts.qualify_names = 0;
  ASSERT_GE(s.dts.token_to_element(s.assets, name), 0);
  EXPECT_STREQ(name, "Assets");
  // The helper hands out tokens from 0x10008000 upwards, so this one belongs to no element here.
  EXPECT_LT(s.dts.token_to_element(0x10007FFEu, name), 0);
  // Through the base class, as the DTD engine calls it.
  s.dts.qualify_names = 1;
  // The call through a base pointer must reach the derived version, otherwise the name would come
  // back without its prefix.
  dtd* base = &s.dts;
  ASSERT_GE(base->token_to_element(s.ext_revenue, name), 0);
  EXPECT_STREQ(name, "abc:Revenue");
}

TEST(XbrlDts, LocatorLabels) {
  small_dts s;
  // This element has its underscore in its own name and no namespace. The label tried below
  // carries an extra "Table" in the middle and must still lead to it.
  const uint32_t securities = add_element(s.dts, "ffd_Securities424iNa", 0);
  const uint32_t sales = add_element(s.dts, "SalesLoad", NS_OTHER);
  add_namespace(s.dts, "oef", 0x60000150u);
  // The label below shortens "Load" to "Ld" inside the name, and the full name has to be found
  // from it within the same namespace.
  const uint32_t with_sales = add_element(s.dts, "WithSalesLoadMember", 0x60000150u);
  const std::string long_prefix = std::string(63, 'q') + "_Assets";
  const struct {
    std::string label;
    uint32_t token;       // 0: ERROR_EOD
    uint32_t name_space;  // what the namespace output reports
  } cases[] = {
      {"us-gaap_Assets", s.assets, NS_US_GAAP},
      {"us-gaap:Assets", s.assets, TOKEN_ANY_NAMESPACE},  // a name as it stands
      {"x_Assets", s.assets, TOKEN_ANY_NAMESPACE},        // unknown prefix: the part after it
      {long_prefix, s.assets, TOKEN_ANY_NAMESPACE},       // 63 characters: not a prefix
      {"other_SalesLoad", sales, NS_OTHER},
      {"NoUnderscore", 0, TOKEN_ANY_NAMESPACE},
      {"us-gaap_Missing", 0, TOKEN_ANY_NAMESPACE},
      {"ffd_Securities424iTableNa", securities, TOKEN_ANY_NAMESPACE},
      {"oef_WithSalesLdMember", with_sales, 0x60000150u},
  };
  for (const auto& c : cases) {
    uint32_t token = 0, name_space = 0;
    const int rc = s.dts.xlink_element_to_token(c.label.c_str(), &token, &name_space);
    if (c.token) {
      EXPECT_GE(rc, 0) << c.label;
      EXPECT_EQ(token, c.token) << c.label;
    } else {
      EXPECT_EQ(rc, ERROR_EOD) << c.label;
    }
    // Checked for failures as well: the output starts at 0 and must be set to "any namespace" even
    // when nothing is found. "us-gaap_Missing" shows that a known prefix alone is not reported,
    // only one under which the element was found.
    EXPECT_EQ(name_space, c.name_space) << c.label;
  }
}

TEST(XbrlDts, SubstitutionGroupsAndTypes) {
  // Only the group bits count. 0x1FFF has every lower bit set and is still an item, 0x0FFF has no
  // group at all, and 0x5000 lies past the last known group. Unknown groups give a word, not an
  // error.
  const struct {
    uint32_t flags;
    const char* group;
  } groups[] = {{0x3000, "xbrldt:hypercubeItem"}, {0x1FFF, "xbrli:item"}, {0x4000, "xbrli:tuple"},
                {0x0FFF, "Unknown"},             {0x5000, "Unknown"}};
  for (const auto& g : groups) {
    char out[64];
    EXPECT_EQ(xbrl_dts::get_xbrlitem_sub(g.flags, out), 0);
    EXPECT_STREQ(out, g.group) << std::hex << g.flags;
  }
  uint32_t flags = 0;
  // The name is given in capitals, so the comparison has to ignore case.
  EXPECT_EQ(xbrl_dts::xbrlitem_sub_to_flags("XBRLDT:DIMENSIONITEM", &flags), 0);
  EXPECT_EQ(flags & XBRL_FLAG_GROUP_MASK, 0x2000u);

  // Starts with an old type code of 5 beside an unrelated higher bit. The call must clear the code
  // and leave that bit alone, so 0x20005 becomes 0x20000.
  flags = 0x20005u;
  EXPECT_EQ(xbrl_dts::xbrlitem_type_to_flags("URIDate", &flags), 0);
  EXPECT_EQ(flags, 0x20000u);  // 254 is never kept
  EXPECT_EQ(xbrl_dts::xbrlitem_type_to_flags("xbrli:monetaryItemType", &flags), 0);
  char type[128];
  EXPECT_EQ(xbrl_dts::get_xbrlitem_type(flags, type), 0);
  EXPECT_STREQ(type, "xbrli:monetaryItemType");
}

// A DTS with typed dimensions; `count` of them.
void add_typed_dimensions(xbrl_dts& dts, int count, uint32_t* first_dimension, uint32_t* domain) {
  // Must come before any name is added, since it sets how names are treated, including that they
  // keep their case.
  dts.default_xsd();
  add_namespace(dts, "abc", NS_EXT);
  *domain = add_element(dts, "LoanIdDomain", NS_EXT);
  for (int i = 0; i < count; ++i) {
    const std::string name = "TypedAxis" + std::to_string(i);
    const uint32_t token = add_element(dts, name.c_str(), NS_EXT);
    if (i == 0) *first_dimension = token;
    // A typed dimension is recorded twice: as a flag in its row of properties and as an entry in
    // the list of definitions. The two have to agree, as the look-up treats a flag without a
    // definition as an internal error.
    token_user_s row{static_cast<int32_t>(token), 0, XBRL_FLAG_TYPED_DIMENSION | 0x2000u, "id", nullptr, 0};
    ASSERT_GE(dts.add_token_user_data(&row), 0);
    ASSERT_EQ(dts.add_typed_def(token, "#abc_LoanIdDomain"), 0);
    dts.typed_defs.back().domain = *domain;  // as process_typed_def leaves it
    dts.typed_defs.back().domain_namespace = NS_EXT;
  }
  // The rows are sorted once after the last one is added. Whoever adds another row afterwards has
  // to sort again before looking anything up.
  dts.sort_token_user_data();
}

TEST(XbrlDts, TypedDimensions) {
  xbrl_dts dts;
  uint32_t dimension = 0, domain = 0;
  add_typed_dimensions(dts, 2, &dimension, &domain);
  const uint32_t plain = add_element(dts, "PlainAxis", NS_EXT);
  token_user_s row{static_cast<int32_t>(plain), 0, 0x2000u, "p", nullptr, 0};
  ASSERT_GE(dts.add_token_user_data(&row), 0);
  dts.sort_token_user_data();

  EXPECT_EQ(dts.is_typed_dimension("abc:TypedAxis0"), 1);
  EXPECT_EQ(dts.is_typed_dimension(dimension), 1);
  EXPECT_EQ(dts.is_typed_dimension("abc:PlainAxis"), 0);
  // An unknown name gives 0, the same answer as a known but ordinary dimension, so callers cannot
  // tell the two apart here. The domain look-up further down does report an error for it.
  EXPECT_EQ(dts.is_typed_dimension("abc:Unknown"), 0);

  uint32_t found_domain = 0, found_namespace = 0;
  char name[DTD_NAME_BUFFER] = "stale";
  EXPECT_EQ(dts.get_typed_dimension_element("abc:TypedAxis0", &found_domain, &found_namespace, name), 0);
  EXPECT_EQ(found_domain, domain);
  EXPECT_EQ(found_namespace, NS_EXT);
  EXPECT_STREQ(name, "abc:LoanIdDomain");
  // Every output is optional, which allows a call made only for its result code.
  EXPECT_EQ(dts.get_typed_dimension_element(dimension, nullptr, nullptr, nullptr), 0);

  std::strcpy(name, "stale");
  EXPECT_EQ(dts.get_typed_dimension_element(plain, &found_domain, nullptr, name), ERROR_EOD);
  // The name buffer is emptied on failure, so a caller that ignores the result does not go on with
  // the previous name.
  EXPECT_STREQ(name, "");
  EXPECT_EQ(dts.get_typed_dimension_element("abc:Unknown", nullptr, nullptr, nullptr), ERROR_EOD);

  // Bit 30 set but no definition: an internal error.
  dts.typed_defs.clear();
  // The row still carries the flag after the list is cleared, which is just the disagreement that
  // this code reports.
  EXPECT_EQ(dts.get_typed_dimension_element(dimension, nullptr, nullptr, nullptr), ERROR_CONDITION);
}

TEST(XbrlDts, AttachedToADocumentAndFreedWithIt) {
  mapped_data document;
  // The first call creates the object and also installs the function that frees it. A second call
  // must succeed without replacing the object, since others may already hold the pointer.
  ASSERT_EQ(xbrl_dts::set_edit_file_dtd(&document), 0);
  ASSERT_NE(document.document_dtd, nullptr);
  void* first = document.document_dtd;
  // The document keeps an untyped pointer. It has to be cast back to the base class first, and
  // only from there can the check for the derived type be made.
  EXPECT_NE(dynamic_cast<xbrl_dts*>(static_cast<dtd*>(first)), nullptr);
  EXPECT_EQ(xbrl_dts::set_edit_file_dtd(&document), 0);  // already has one
  EXPECT_EQ(document.document_dtd, first);
  ASSERT_NE(document.dtd_release, nullptr);
  document.dtd_release(&document);
  EXPECT_EQ(document.document_dtd, nullptr);
}

TEST(XbrlDts, DimensionInstanceNamespaceInAnyDtd) {
  dtd plain;
  // Works on a plain DTD with nothing loaded: the call itself has to bring both the namespace and
  // its elements, with the fixed token 0x60000007.
  ASSERT_GE(xbrl_dts::add_xbrl_dimns_to_dtd(&plain), 0);
  uint32_t token = 0;
  EXPECT_EQ(plain.namespace_to_token("xbrldi", &token), 0);
  EXPECT_EQ(token, 0x60000007u);
  EXPECT_GE(plain.element_to_token("explicitMember", &token, 0x60000007u), 0);
}

// Fixture for compiled files. It names one file per test and offers raw access to its bytes, so
// that a test can check the layout or alter one word and load the result.
class XbrlDtsCompiled : public ::testing::Test {
 protected:
  void SetUp() override {
    path = (std::filesystem::temp_directory_path() /
            ("cadrel_dts_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".cdtd"))
               .string();
  }
  void TearDown() override { std::filesystem::remove(path); }
  std::string bytes() {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void put(const std::string& data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
  }
  static uint32_t word(const std::string& data, size_t at) {
    uint32_t value = 0;
    // Words are stored low byte first and are put together by hand, so the test does not depend on
    // the machine's byte order. The step through unsigned char keeps a byte such as 0xFF from
    // spreading its sign over the upper bits.
    for (int b = 0; b < 4; ++b) value |= static_cast<uint32_t>(static_cast<unsigned char>(data[at + b])) << (8 * b);
    return value;
  }
  static void set_word(std::string& data, size_t at, uint32_t value) {
    for (int b = 0; b < 4; ++b) data[at + b] = static_cast<char>(value >> (8 * b));
  }
  std::string path;
};

TEST_F(XbrlDtsCompiled, TypedDefinitionsRoundTrip) {
  xbrl_dts written;
  uint32_t dimension = 0, domain = 0;
  add_typed_dimensions(written, 3, &dimension, &domain);
  ASSERT_EQ(written.write_compiled_to_file(path.c_str(), "xbrl"), 0);
  const std::string data = bytes();
  ASSERT_GT(data.size(), 156u);
  // The record stands at the end of the file: a header of 120 bytes, then three rows of three
  // 4-byte words, 3 * 12 = 36. The size check above keeps this unsigned subtraction from wrapping
  // round.
  const size_t ext = data.size() - 120 - 36;
  EXPECT_EQ(std::string(data.data() + ext + 8, 3), "EXT");
  EXPECT_EQ(word(data, ext + 56), DTD_RECORD_EXTENSION);
  // The header holds the row count at offset 60, the version word at 64 and the stamp at 68. All
  // bytes from 72 to the end of the header must be zero.
  EXPECT_EQ(word(data, ext + 60), 3u);
  EXPECT_EQ(word(data, ext + 64), 256u);
  EXPECT_EQ(word(data, ext + 68), 0x4B10D750u);
  for (size_t at = ext + 72; at < ext + 120; ++at) EXPECT_EQ(data[at], 0) << at;
  // Each row holds the dimension, its domain and the domain's namespace, in that order. The
  // reference text such as "#abc_LoanIdDomain" is not among them, so only resolved definitions are
  // of use after loading.
  EXPECT_EQ(word(data, ext + 120), dimension);
  EXPECT_EQ(word(data, ext + 124), domain);
  EXPECT_EQ(word(data, ext + 128), NS_EXT);

  xbrl_dts read;
  ASSERT_EQ(read.load_compiled_from_file(path.c_str(), "xbrl"), 0);
  ASSERT_EQ(read.typed_defs.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(read.typed_defs[i].dimension, written.typed_defs[i].dimension);
    EXPECT_EQ(read.typed_defs[i].domain, written.typed_defs[i].domain);
    EXPECT_EQ(read.typed_defs[i].domain_namespace, written.typed_defs[i].domain_namespace);
  }
  // Looks the last dimension up by name, which needs the names, the property rows and the
  // definitions all to have come back together.
  EXPECT_EQ(read.is_typed_dimension("abc:TypedAxis2"), 1);
}

TEST_F(XbrlDtsCompiled, NoTypedDefinitionsNoRecord) {
  xbrl_dts written;
  add_namespace(written, "abc", NS_EXT);
  add_element(written, "Revenue", NS_EXT);
  ASSERT_EQ(written.write_compiled_to_file(path.c_str(), "xbrl"), 0);
  const std::string data = bytes();
  // Searches the whole file, so no name used in this test may contain these three capital letters.
  EXPECT_EQ(data.find("EXT"), std::string::npos);
  xbrl_dts read;
  EXPECT_EQ(read.load_compiled_from_file(path.c_str(), "xbrl"), 0);
  EXPECT_TRUE(read.typed_defs.empty());
}

TEST_F(XbrlDtsCompiled, CraftedRecordsAreRefused) {
  xbrl_dts written;
  uint32_t dimension = 0, domain = 0;
  add_typed_dimensions(written, 3, &dimension, &domain);
  ASSERT_EQ(written.write_compiled_to_file(path.c_str(), "xbrl"), 0);
  const std::string good = bytes();
  const size_t ext = good.size() - 120 - 36;
  // Offsets count from the start of the record header. Three rows take 36 bytes, so a count of 4
  // asks for 48 and runs past the end, and 0xFFFFFFFF rows of 12 bytes need more than 32 bits to
  // measure. The last entry writes back the true count, to show that patching alone does no harm.
  const struct {
    const char* what;
    size_t at;
    uint32_t value;
    bool ok;
  } cases[] = {
      {"version word 255", 64, 255, false},
      {"wrong stamp", 68, 0x4B10D751u, false},
      {"count past the file", 60, 4, false},
      {"huge count", 60, 0xFFFFFFFFu, false},
      {"as written", 60, 3, true},
  };
  for (const auto& c : cases) {
    std::string data = good;
    set_word(data, ext + c.at, c.value);
    put(data);
    xbrl_dts read;
    const int rc = read.load_compiled_from_file(path.c_str(), "xbrl");
    if (c.ok) {
      EXPECT_EQ(rc, 0) << c.what;
    } else {
      EXPECT_LT(rc, 0) << c.what;
    }
    // A wrong version or stamp must give this particular code. For the bad counts any negative
    // result will do.
    if (c.at == 64 || c.at == 68) {
      EXPECT_EQ(rc, ERROR_CONDITION) << c.what;
    }
  }
}

TEST(XbrlDts, StaleCheckOfCompiledTaxonomies) {
  struct namespace_names {
    const char* prefix;
    uint32_t token;
  };
  // All eight namespaces are present in every case, even without elements, so the verdict can
  // depend only on which concepts exist.
  const namespace_names known_namespaces[] = {
      {"ecd", 0x60000200u}, {"dei", 0x60000201u}, {"ifrs-full", 0x60000202u}, {"us-gaap", 0x60000203u},
      {"srt-supplement", 0x60000204u}, {"oef", 0x60000205u}, {"vip", 0x60000206u}, {"rxp", 0x60000207u}};
  // A taxonomy is out of date when a family has concepts but lacks a marker expected for that
  // year. In year 16, ecd:PvpTable alone fails and passes once ecd:TradingArrAxis is there. In
  // year 15, an ifrs-full concept spares us-gaap its marker. Years 14 and 18 pass with concepts
  // that fail in 15 and 17, and an empty list passes too.
  const struct {
    uint32_t year;
    std::vector<std::string> names;
    int expected;
  } cases[] = {
      {15, {"ecd:PeoFlag", "ecd:PvpTable", "dei:DocumentFinStmtErrorCorrectionFlag"}, XBRL_DTD_OUT_OF_DATE},
      {15, {"ecd:PvpTable", "dei:DocumentFinStmtErrorCorrectionFlag"}, 0},
      {15, {"ecd:PvpTable"}, XBRL_DTD_OUT_OF_DATE},
      {15, {"dei:DocumentFinStmtErrorCorrectionFlag"}, XBRL_DTD_OUT_OF_DATE},
      {15, {"ifrs-full:Cash", "us-gaap:Cash"}, 0},
      {15, {}, 0},
      {15, {"us-gaap:Cash"}, XBRL_DTD_OUT_OF_DATE},
      {15, {"us-gaap:Cash", "srt-supplement:CryptoAssetAxis"}, 0},
      {16, {"ecd:PvpTable"}, XBRL_DTD_OUT_OF_DATE},
      {16, {"ecd:PvpTable", "ecd:TradingArrAxis"}, 0},
      {16, {"ecd:PvpTable", "ecd:TradingArrAxis", "oef:AccountantChngDate", "ecd:AnnualReturn1990"},
       XBRL_DTD_OUT_OF_DATE},
      {16, {"oef:AccountantChngDate"}, 0},
      {17, {"vip:ProspectusTable"}, XBRL_DTD_OUT_OF_DATE},
      {17, {"vip:ProspectusTable", "vip:IndexLinkedOptionOverviewCreditsAreBasedInPartOnIndexPerformanceTextBlock"},
       0},
      {17, {"oef:HoldingsTable"}, XBRL_DTD_OUT_OF_DATE},
      {17, {"oef:HoldingsTable", "oef:AccmVal"}, 0},
      {17, {"rxp:PaymentTypeAxis"}, XBRL_DTD_OUT_OF_DATE},
      {17, {"rxp:PaymentTypeAxis", "rxp:AccmVal"}, 0},
      {14, {"ecd:PeoFlag"}, 0},
      {18, {"vip:ProspectusTable"}, 0},
  };
  for (const auto& c : cases) {
    xbrl_dts dts;
    for (const auto& ns : known_namespaces) add_namespace(dts, ns.prefix, ns.token);
    for (const std::string& qualified : c.names) {
      const size_t colon = qualified.find(':');
      const std::string prefix = qualified.substr(0, colon);
      uint32_t token = 0;
      // Turns the prefix into its token, which works only because the namespaces were added first.
      // The element is then stored under its bare name.
      ASSERT_EQ(dts.namespace_to_token(prefix.c_str(), &token), 0);
      add_element(dts, qualified.substr(colon + 1).c_str(), token);
    }
    // The year is set by hand, since nothing is loaded here that could supply it, and it decides
    // which markers the check looks for.
    dts.set_year_code(c.year);
    std::string what = std::to_string(c.year);
    for (const std::string& name : c.names) what += " " + name;
    EXPECT_EQ(dts.load_check_compilied_dtd(), c.expected) << what;
  }
}

}  // namespace
