// The polish options: their defaults, the parameter keys over them, the
// column map's check, and named sections of the settings file (a missing
// section and values that do not read leave what was there).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "FrameWork/Format/tables/table.h"
#include "FrameWork/Format/tables/table_messages.h"
#include "FrameWork/Format/tables/table_polish.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/strings/xstring_pvalue.h"
#include "FrameWork/Translate/exchange/table_exchange.h"

namespace {

// Expected sizes are written as text and packed by string_to_pvalue, so no test depends on what
// the packed number looks like. A text that does not parse marks the test failed but lets it run
// on, with value starting from 0.
uint32_t measure(const char* text) {
  uint32_t value = 0;
  EXPECT_EQ(xString::string_to_pvalue(text, &value), 0) << text;
  return value;
}

// Each test gets a settings file of its own: SetUp points the shared application record's ini_name
// at it and TearDown puts the old name back. Tests run in one process share that record, so a name
// left behind would send a later test to a removed file.
class PolishOptions : public ::testing::Test {
 protected:
  void SetUp() override {
    // format::app() is read a few lines down, so the record is handed over first.
    format::keep_app_record(support::app());
    // The process id keeps runs going on at the same time apart. Tests within one process reuse
    // the name, which works because TearDown removes the folder.
    folder = std::filesystem::temp_directory_path() / ("polish_options_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    settings = (folder / "settings.ini").string();
    // The whole array is copied rather than the string in it, so TearDown restores it byte for
    // byte.
    std::memcpy(saved_ini_name, format::app()->ini_name, sizeof saved_ini_name);
    std::snprintf(format::app()->ini_name, sizeof format::app()->ini_name, "%s", settings.c_str());
  }
  void TearDown() override {
    std::memcpy(format::app()->ini_name, saved_ini_name, sizeof saved_ini_name);
    std::filesystem::remove_all(folder);
  }
  // The stream is a temporary: it truncates the file, and is flushed and closed at the end of the
  // statement, so a load on the next line reads the full text and nothing from an earlier call.
  void write_settings(const std::string& text) { std::ofstream(settings) << text; }
  // The struct starts zeroed, so a field the defaults do not write is the same in two results; the
  // memcmp in MissingSectionLeavesTheDefaults relies on that.
  static tec_html_wo_s defaults() {
    tec_html_wo_s o{};
    table::polish_options_default(&o);
    return o;
  }

  std::filesystem::path folder;
  std::string settings;
  // sizeof does not evaluate its operand, so the size can be taken from format::app() before SetUp
  // has handed over the record.
  char saved_ini_name[sizeof format::app()->ini_name] = {};
};

TEST_F(PolishOptions, Defaults) {
  tec_html_wo_s o;
  // A non-zero fill shows up any field the defaults forget; starting from zeroes, a forgotten
  // field and a cleared one would look the same.
  std::memset(&o, 0x5A, sizeof o);
  ASSERT_EQ(table::polish_options_default(&o), 0);
  EXPECT_EQ(o.table_width, measure("100%"));
  EXPECT_EQ(o.design_mode, 1);
  EXPECT_EQ(o.design_numeric_size, measure("10%"));
  EXPECT_EQ(o.design_space_size, measure("5%"));
  EXPECT_EQ(o.design_gutter_size, measure("1%"));
  EXPECT_EQ(o.nil_dash_mode, 4);
  EXPECT_EQ(o.nil_align_mode, 3);
  EXPECT_EQ(o.row_vertical_align, 3);
  EXPECT_EQ(o.column_mode, 2);
  EXPECT_EQ(o.rule_mode, 2);
  EXPECT_EQ(o.double_thickness, measure("2.5pt"));
  EXPECT_EQ(o.double_style, 1);
  EXPECT_EQ(o.skip_table_head, 1);
  EXPECT_STREQ(o.rule_color, "");
  EXPECT_STREQ(o.body_font_name, "Times New Roman, Times, Serif");
  EXPECT_EQ(o.body_font_size, measure("11pt"));
  EXPECT_EQ(o.head_font_size, measure("9pt"));
  // The words the defaults clear.
  const uint32_t* words = reinterpret_cast<const uint32_t*>(&o);
  // The index counts 4-byte words, so word 10 is bytes 40 to 43. One left unwritten would still
  // read 0x5A5A5A5A from the fill.
  for (int word : {10, 15, 17, 18, 19, 23, 25, 26, 28, 32, 56, 91, 92}) EXPECT_EQ(words[word], 0u) << word;
}

TEST_F(PolishOptions, ParameterKeys) {
  // The numbers are the fields expected after the text is applied to the options set in the loop.
  // In the first row "Defaults: true" brings back design mode 1 and 100%, and the ColumnMode key
  // then puts 0 over the default of 2.
  struct row {
    const char* text;
    int column_mode, equalize, percent_in_gutter, design_mode;
    uint32_t width;
  } rows[] = {
      {"Defaults: true; ColumnMode: Single", 0, 1, 1, 1, measure("100%")},
      {"ColumnEqualize: false", 1, 0, 0, 3, measure("80%")},
      {"ColumnPercentInGutter: true", 1, 1, 1, 3, measure("80%")},
      {"TableWidth: 7in; DesignMode: Tight", 1, 1, 0, 2, measure("7in")},
      {"ColumnMode: Bogus; TableWidth: wide", 1, 1, 0, 3, measure("80%")},  // unreadable values leave the field
  };
  for (const row& r : rows) {
    tec_html_wo_s o = defaults();
    // Column mode, gutter flag, design mode and width are all moved off their defaults, so a key
    // that wrongly reset the rest would be noticed.
    o.column_mode = 1;
    o.column_equalize = 1;
    o.percent_in_gutter = 0;
    o.design_mode = 3;
    o.table_width = measure("80%");
    ASSERT_EQ(table::polish_params_to_options(r.text, &o), 0);
    EXPECT_EQ(o.column_mode, r.column_mode) << r.text;
    EXPECT_EQ(o.column_equalize, r.equalize) << r.text;
    EXPECT_EQ(o.percent_in_gutter, r.percent_in_gutter) << r.text;
    EXPECT_EQ(o.design_mode, r.design_mode) << r.text;
    EXPECT_EQ(o.table_width, r.width) << r.text;
  }
  // This call takes the analysis options instead of the write options. Only two keys are given, so
  // the stub index 1 and tab mode 2 must come through untouched.
  polish_option_s analysis{3, 1, "ST", 2};
  ASSERT_EQ(table::polish_params_to_options("BodyIndex: 5; ColumnMap: S##T", &analysis), 0);
  EXPECT_EQ(analysis.body_index, 5);
  EXPECT_EQ(analysis.stub_index, 1);
  EXPECT_STREQ(analysis.column_map, "S##T");
  EXPECT_EQ(analysis.tab_mode, 2);
}

TEST(PolishColumnMap, Check) {
  // An accepted map is rewritten in place: "s#u" becomes "S##", raised to capitals with U turned
  // into '#'. Positions count from 1, so the X in "SXT" is reported at 2. A wrong length, such as
  // four letters for three columns or an empty map, sets neither bad nor position.
  struct row {
    const char* map;
    int columns;
    int result;
    const char* checked;
    char bad;
    int position;
  } rows[] = {
      {"ST#", 3, 0, "ST#", 0, 0},
      {"s#u", 3, 0, "S##", 0, 0},
      {"ST##", 3, table_messages::POLISH_MAP_COUNT, "ST##", 0, 0},
      {"SXT", 3, table_messages::POLISH_MAP_LETTER, nullptr, 'X', 2},
      {"", 3, table_messages::POLISH_MAP_COUNT, "", 0, 0},
  };
  for (const row& r : rows) {
    // The check writes into the map, so it gets a writable copy and not the literal.
    char map[POLISH_COLUMN_MAP_SIZE + 1];
    std::snprintf(map, sizeof map, "%s", r.map);
    char bad = 0;
    int position = 0;
    EXPECT_EQ(polish_check_column_map(map, r.columns, &bad, &position), r.result) << r.map;
    if (r.checked != nullptr) EXPECT_STREQ(map, r.checked) << r.map;
    EXPECT_EQ(bad, r.bad) << r.map;
    EXPECT_EQ(position, r.position) << r.map;
  }
}

TEST_F(PolishOptions, MissingSectionLeavesTheDefaults) {
  write_settings("[Table Polish - Other]\nTable Quality=1\n");
  tec_html_wo_s o = defaults();
  EXPECT_LT(table::polish_options_load(&o, nullptr), 0);
  const tec_html_wo_s fresh = defaults();
  // Comparing every byte shows that a failed load writes nothing at all, beyond the fields a test
  // might think to name.
  EXPECT_EQ(std::memcmp(&o, &fresh, sizeof o), 0);
  // A section without "Table Quality" is taken as missing too.
  write_settings("[Table Polish - Default]\nColumn Mode=0\n");
  EXPECT_LT(table::polish_options_load(&o, ""), 0);
  // The section does hold Column Mode=0, yet the default 2 stands: the section is refused before
  // its other keys are applied.
  EXPECT_EQ(o.column_mode, 2);
}

TEST_F(PolishOptions, NamedSectionsSaveAndLoad) {
  // The two sets depart from the defaults in different fields, so reading the wrong section cannot
  // pass.
  tec_html_wo_s wide = defaults(), tight = defaults();
  wide.table_width = measure("9.5in");
  wide.column_mode = 0;
  std::snprintf(wide.rule_color, sizeof wide.rule_color, "Navy");
  tight.design_mode = 2;
  tight.skip_table_head = 0;
  std::snprintf(tight.head_font_name, sizeof tight.head_font_name, "Arial");
  ASSERT_EQ(table::polish_options_save(&wide, "Wide"), 0);
  // A null name saves to the section that is loaded below as "Default".
  ASSERT_EQ(table::polish_options_save(&tight, nullptr), 0);

  tec_html_wo_s loaded = defaults();
  ASSERT_EQ(table::polish_options_load(&loaded, "Wide"), 0);
  EXPECT_EQ(loaded.table_width, measure("9.5in"));
  EXPECT_EQ(loaded.column_mode, 0);
  EXPECT_STREQ(loaded.rule_color, "Navy");
  EXPECT_EQ(loaded.design_mode, 1);
  // This loads over the Wide values on purpose; the 9.5in left by the first load has to give way
  // to the saved 100%.
  ASSERT_EQ(table::polish_options_load(&loaded, "Default"), 0);
  EXPECT_EQ(loaded.design_mode, 2);
  EXPECT_EQ(loaded.skip_table_head, 0);
  EXPECT_STREQ(loaded.head_font_name, "Arial");
  EXPECT_EQ(loaded.table_width, measure("100%"));
}

TEST_F(PolishOptions, GarbageInASection) {
  std::string long_name(300, 'F');
  // Table Quality is present though unreadable, which is enough for the section to count as found.
  // The bad width and the empty column mode leave their fields alone, and Design Mode after them
  // is still read.
  write_settings("[Table Polish - Default]\nTable Quality=x\nTable Width=wide\nColumn Mode=\nHead Font Name=" +
                 long_name + "\nDesign Mode=2\n");
  tec_html_wo_s o = defaults();
  ASSERT_EQ(table::polish_options_load(&o, nullptr), 0);
  EXPECT_EQ(o.table_width, measure("100%"));
  EXPECT_EQ(o.column_mode, 2);
  EXPECT_EQ(o.design_mode, 2);
  EXPECT_EQ(std::strlen(o.head_font_name), 63u);  // cut to its 64 bytes
  // A carriage return inside a name ends it, and the options save again.
  write_settings("[Table Polish - Default]\nTable Quality=0\nBody Font Name=Arial\r\x14junk\n");
  ASSERT_EQ(table::polish_options_load(&o, nullptr), 0);
  EXPECT_STREQ(o.body_font_name, "Arial");
  EXPECT_EQ(table::polish_options_save(&o, "Again"), 0);
  // Quotes and blanks at a name's ends come back as they were saved.
  for (const char* name : {"'Segoe UI'", "\"Arial\"", " Arial", "'"}) {
    std::snprintf(o.head_font_name, sizeof o.head_font_name, "%s", name);
    ASSERT_EQ(table::polish_options_save(&o, "Quoted"), 0);
    // Starting from fresh options means the name can only have come from the file. Each pass saves
    // to the same section, so it also has to replace the previous name.
    tec_html_wo_s back = defaults();
    ASSERT_EQ(table::polish_options_load(&back, "Quoted"), 0);
    EXPECT_STREQ(back.head_font_name, name);
  }
}

}  // namespace

namespace {

TEST_F(PolishOptions, FirstUseReadsTheDefaultSectionAndResetReadsItAgain) {
  // The flag outlives a single test, so it is cleared to make the next prepare a first use.
  polish_options_loaded() = false;
  write_settings("");
  // An empty file has no default section, and prepare still succeeds with the built-in defaults.
  ASSERT_EQ(polish_options_prepare(false), 0);
  EXPECT_EQ(polish_write_options().column_mode, 2);
  EXPECT_EQ(polish_options().tab_mode, 2);

  // Once loaded, the remembered options stay until a reset.
  polish_write_options().column_mode = 1;
  polish_options().tab_mode = 0;
  // Three different values tell the sources apart: 0 in the file, 1 remembered, 2 the built-in
  // default.
  write_settings("[Table Polish - Default]\nTable Quality=0\nColumn Mode=0\n");
  ASSERT_EQ(polish_options_prepare(false), 0);
  EXPECT_EQ(polish_write_options().column_mode, 1);
  ASSERT_EQ(polish_options_prepare(true), 0);
  EXPECT_EQ(polish_write_options().column_mode, 0);
  EXPECT_EQ(polish_options().tab_mode, 2);
  // The section has no Design Mode key, so after the reset this field comes from the defaults.
  EXPECT_EQ(polish_write_options().design_mode, 1);
  // Cleared again so that a later prepare does not keep options read from this test's file.
  polish_options_loaded() = false;
}

}  // namespace

namespace {

TEST(PolishDesignSizes, UnitsAgreeAndAreKnown) {
  // All three sizes must share one unit, and it must be an accepted one: 10% with 5pt fails as
  // mixed, while 2em, 1em and 1em agree but are still refused. An unreadable text gives the same
  // code as an unaccepted unit.
  struct row {
    const char* numeric;
    const char* between;
    const char* gutter;
    int result;
    const char* first;  // the numeric size as read, when accepted
  } rows[] = {
      {"10", "5", "1", 0, "10%"},                                   // bare numbers are percentages
      {"10%", "5%", "1%", 0, "10%"},
      {"0.5in", "0.2in", "0.1in", 0, "0.5in"},
      {"10%", "5pt", "1%", table_messages::POLISH_SAME_UNITS, nullptr},
      {"2em", "1em", "1em", table_messages::POLISH_UNIT_TYPE, nullptr},
      {"wide", "5%", "1%", table_messages::POLISH_UNIT_TYPE, nullptr},
  };
  for (const row& r : rows) {
    const char* texts[3] = {r.numeric, r.between, r.gutter};
    // Recognisable starting values, so that a refused set can be seen to leave the first size at
    // 1.
    uint32_t sizes[3] = {1, 2, 3};
    EXPECT_EQ(polish_check_design_sizes(texts, sizes), r.result) << r.numeric << r.between;
    if (r.first != nullptr)
      EXPECT_EQ(sizes[0], measure(r.first));
    else
      EXPECT_EQ(sizes[0], 1u);  // nothing set on a failure
  }
}

}  // namespace
