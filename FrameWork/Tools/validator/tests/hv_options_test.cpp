// The validator options: the first-use values, the run-flag word laid over
// them, and the "HTML Validate" keys written and read back.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Tools/validator/hv_options.h"

namespace {

// The DTD is compared with the process default and not with a number, since that is where the
// first-use value comes from.
TEST(HvOptions, FirstUseValues) {
  const hv_options_s o = hv_options::defaults();
  EXPECT_EQ(o.check_mode, 1);
  EXPECT_EQ(o.dtd_mode, dtd::get_default_html());
  // The names serve the failure message, which would otherwise show two bare numbers.
  const struct {
    const char* name;
    int32_t value, expected;
  } fields[] = {{"fatal only", o.fatal_errors_only, 0},     {"xml", o.xml_conventions, 0},
                {"unique names", o.unique_names, 1},        {"entities", o.character_entities, 1},
                {"w3c names", o.w3c_names, 0},              {"nesting", o.tag_nesting, 1},
                {"uncommon font", o.uncommon_font_on_names, 0}, {"links", o.external_links, 1},
                {"obsolete", o.obsolete_items, 0},          {"quoting", o.value_quoting, 1},
                {"css conflicts", o.css_conflicts, 0},      {"xhtml empty", o.xhtml_empty_syntax, 1},
                {"best practices", o.best_practices, 0},    {"symbol font", o.symbol_font, 0},
                {"ignore empty css", o.ignore_empty_css, 0}, {"ignore unknown css", o.ignore_unknown_css, 0},
                {"link timeout", o.link_timeout_ms, 10000}, {"link size limit", o.link_size_limit_kb, 65536}};
  for (const auto& f : fields) EXPECT_EQ(f.value, f.expected) << f.name;
  EXPECT_STREQ(o.dtd_name, "");
}

// One switch bit or DTD number in the low bits is enough to replace the whole set: switches whose
// bits are clear become 0 and do not keep their earlier value.
TEST(HvOptions, RunFlagsReplaceEverySwitch) {
  hv_options_s base = hv_options::defaults();
  // Differs from the default 0, so a case that wrongly kept the base value would show up in the
  // best column.
  base.best_practices = 1;
  // Bits 0 to 22 clear (bit 24 alone): the options stand.
  hv_options_s o = base;
  hv_options::apply_run_flags(&o, HV_RUN_FRAGMENT | HV_RUN_XBRL_FACT);
  EXPECT_EQ(std::memcmp(&o, &base, sizeof o), 0);
  // The low bits carry the DTD mode: 3 gives mode 3, and 6 combined with two switches gives mode
  // 6. Without a number the mode becomes 0. Quoting alone gives 1, quoting together with XML gives
  // 2.
  const struct {
    uint32_t flags;
    int32_t dtd, xml, nesting, quoting, best, ignore_empty;
  } cases[] = {
      {3, 3, 0, 0, 0, 0, 0},
      {HV_RUN_QUOTING, 0, 0, 0, 1, 0, 0},
      {HV_RUN_QUOTING | HV_RUN_XML, 0, 1, 0, 2, 0, 0},
      {6 | HV_RUN_TAG_NESTING | HV_RUN_BEST_PRACTICES, 6, 0, 1, 0, 1, 0},
      {HV_RUN_IGNORE_EMPTY_CSS, 0, 0, 0, 0, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    // Start again from the base, so that no case sees the result of the one before.
    o = base;
    hv_options::apply_run_flags(&o, c.flags);
    EXPECT_EQ(o.dtd_mode, c.dtd);
    EXPECT_EQ(o.xml_conventions, c.xml);
    EXPECT_EQ(o.tag_nesting, c.nesting);
    EXPECT_EQ(o.value_quoting, c.quoting);
    EXPECT_EQ(o.best_practices, c.best);
    EXPECT_EQ(o.ignore_empty_css, c.ignore_empty);
    // Both are 1 in the defaults and no case sets a bit for them, so 0 proves that they were
    // replaced.
    EXPECT_EQ(o.unique_names, 0);
    EXPECT_EQ(o.external_links, 0);
  }
}

class HvOptionsSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's settings file.
    folder = std::filesystem::temp_directory_path() / ("hv_options_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    profile = (folder / "settings.ini").string();
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  // Reads the profile as plain text, so the key names are checked without read_settings; an
  // unreadable file gives an empty string.
  std::string file_text() const {
    std::ifstream in(profile);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::filesystem::path folder;
  std::string profile;
};

// Most values differ from the defaults, so a key that was not written or not read back would leave
// a visible difference in the final comparison.
TEST_F(HvOptionsSettings, KeysRoundTrip) {
  hv_options_s written = hv_options::defaults();
  written.check_mode = 3;
  written.fatal_errors_only = 1;
  written.dtd_mode = 5;
  std::snprintf(written.dtd_name, sizeof written.dtd_name, "%s", "Custom DTD");
  written.xml_conventions = 1;
  written.w3c_names = 1;
  written.external_links = 0;
  written.value_quoting = 2;
  written.symbol_font = 1;
  written.ignore_unknown_css = 1;
  written.link_timeout_ms = 2500;
  // 0 has to survive as a value of its own and must not come back as the default 65536.
  written.link_size_limit_kb = 0;
  written.xhtml_empty_syntax = 0;  // no key: read back as the default
  ASSERT_EQ(hv_options::write_settings(profile.c_str(), written), 0);
  const std::string text = file_text();
  for (const char* line : {"[HTML Validate]", "Error Check Level=3", "Display Fatal Errors Only=1", "DTD Mode=5",
                           "DTD Name=Custom DTD", "Use XML Conventions=1", "Test Namespace Unique Names=1",
                           "Check Character Entities=1", "W3C Compliant Names=1", "Check Tag Nesting=1",
                           "Warn Uncommon Font on Names=0", "Text External URL Links=0",
                           "Warn of Obsolete/Deprecated Items=0", "Value Quote Mode=2", "Check CSS Conflicts=0",
                           "Best Practices Check=0", "Symbol Font Check=1", "Ignore Empty CSS Properties=0",
                           "Ignore Unknown CSS Properties=1", "Link Timeout=2500", "Link Size Limit=0"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
  hv_options_s read = hv_options::defaults();
  ASSERT_EQ(hv_options::read_settings(profile.c_str(), &read), 0);
  // This field has no key, so the expectation is moved to the default that read starts with.
  written.xhtml_empty_syntax = 1;
  // Compares the whole structure, including the bytes of dtd_name behind its terminator.
  EXPECT_EQ(std::memcmp(&read, &written, sizeof read), 0);
}

TEST_F(HvOptionsSettings, MissingKeysKeepDefaultsAndDtdModeZeroTakesTheProcessDefault) {
  {
    std::ofstream out(profile);
    // Two zeros with different meanings: for the DTD mode 0 stands for no choice and gives way to
    // the process default, for tag nesting it is a real value and replaces the default 1.
    out << "[HTML Validate]\r\nDTD Mode=0\r\nCheck Tag Nesting=0\r\n";
  }
  hv_options_s read = hv_options::defaults();
  ASSERT_EQ(hv_options::read_settings(profile.c_str(), &read), 0);
  EXPECT_EQ(read.dtd_mode, dtd::get_default_html());
  EXPECT_EQ(read.tag_nesting, 0);
  EXPECT_EQ(read.unique_names, 1);
  EXPECT_EQ(read.check_mode, 1);
  // A null profile name is answered with an error code.
  EXPECT_EQ(hv_options::read_settings(nullptr, &read), ERROR_PARAMETER);
}

}  // namespace
