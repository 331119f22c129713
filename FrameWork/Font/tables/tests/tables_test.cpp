// The colour table and the font table without their dialogs.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "FrameWork/Font/tables/color_table.h"
#include "FrameWork/Font/tables/font_table.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/filetypes/tests/peer_tools.h"

namespace {

// Walks consecutive string ids from `first` and stops at the first missing or empty text, so a gap
// in the ids is what ends a set. A text that fails to parse is reported with its id but still
// pushed, which keeps list indexes in step with ids. EXPECT is used because gtest's ASSERT macros
// need a function returning void.
std::vector<act_ent_s> colour_list(int first) {
  std::vector<act_ent_s> list;
  for (int id = first;; ++id) {
    const char* text = color_table::library_string(id);
    if (!text || !*text) return list;
    act_ent_s entry;
    EXPECT_EQ(color_palette::parse_color(text, &entry), 0) << id;
    list.push_back(entry);
  }
}

TEST(ColorTable, DefaultsAreTheSixteenBasicColours) {
  color_table table;
  ASSERT_EQ(table.reset_to_defaults(), 0);
  ASSERT_EQ(table.get_count(), 16);
  EXPECT_STREQ(table.get_entry(0)->name, "Aqua");
  EXPECT_STREQ(table.get_entry(0)->value, "#00FFFF");
  EXPECT_STREQ(table.get_entry(15)->name, "Yellow");
  EXPECT_STREQ(table.get_entry(15)->value, "#FFFF00");
  for (int i = 0; i < 16; ++i) EXPECT_EQ(table.get_entry(i)->standard, 1) << i;
  // Resetting again keeps the count: each default replaces itself.
  ASSERT_EQ(table.reset_to_defaults(), 0);
  EXPECT_EQ(table.get_count(), 16);
  EXPECT_STREQ(color_table::library_string(2030), "Standard Web Colors");
  EXPECT_STREQ(color_table::library_string(2032), "Web Safe Colors");
}

TEST(ColorTable, NamesAreKeysWithoutCaseAndRemovedEntriesStayBehind) {
  color_table table;
  ASSERT_EQ(table.reset_to_defaults(), 0);
  // "red" meets the default "Red", so the entry is replaced in place: the count stays 16, and the
  // spelling, the value and the standard flag are all taken from the new call.
  ASSERT_EQ(table.add_item("red", "#FE0000", 0), 0);
  EXPECT_EQ(table.get_count(), 16);
  const int red = table.find_item("RED");
  // Stops the test on a negative index before it is passed to get_entry and mark_removed.
  ASSERT_GE(red, 0);
  EXPECT_STREQ(table.get_entry(red)->name, "red");
  EXPECT_STREQ(table.get_entry(red)->value, "#FE0000");
  EXPECT_EQ(table.get_entry(red)->standard, 0);

  table.mark_removed(red);
  // The removed entry keeps its index and no longer takes part in the name lookup. The new "Red"
  // is therefore appended at index 16, and the count of 17 includes the removed one.
  ASSERT_EQ(table.add_item("Red", "#FF0000", 1), 0);
  EXPECT_EQ(table.get_count(), 17);
  EXPECT_EQ(table.find_item("red"), 16);
  EXPECT_EQ(table.get_entry(red)->removed, 1);

  // Names and values are cut to their 64-byte fields.
  std::string long_name(100, 'n');
  ASSERT_EQ(table.add_item(long_name.c_str(), "#000001", 0), 0);
  // Of the 100 characters 63 stay, as the last byte of the field is the NUL. The index is 17
  // because the removed entry still counts.
  EXPECT_EQ(std::strlen(table.get_entry(17)->name), 63u);
  ASSERT_EQ(table.clear(), 0);
  EXPECT_EQ(table.get_count(), 0);
}

TEST(ColorTable, NamelessColoursAreKeyedByTheirValue) {
  // Every web-safe colour is kept (all 216), a repeated value replaces its
  // own entry.
  color_table table;
  // The web-safe set runs through six steps for each channel, blue fastest: index 1 is one blue
  // step, index 6 one green step, and 5*36 + 5*6 + 5 = 215 is white.
  std::vector<act_ent_s> web_safe = colour_list(color_table::SOURCE_SETS[2]);
  ASSERT_EQ(web_safe.size(), 216u);
  for (const act_ent_s& entry : web_safe) ASSERT_EQ(table.add_item(&entry), 0);
  EXPECT_EQ(table.get_count(), 216);
  EXPECT_STREQ(table.get_entry(0)->value, "#000000");
  EXPECT_STREQ(table.get_entry(1)->value, "#000033");
  EXPECT_STREQ(table.get_entry(6)->value, "#003300");
  EXPECT_STREQ(table.get_entry(215)->value, "#FFFFFF");
  EXPECT_EQ(table.get_entry(215)->standard, 0);
  // With an empty name the value is the key, and it too is compared without case: "#ffffff" finds
  // "#FFFFFF", so nothing is added.
  ASSERT_EQ(table.add_item("", "#ffffff", 0), 0);
  EXPECT_EQ(table.get_count(), 216);
  // The table grows past its first 300 entries.
  for (int i = 0; i < 200; ++i) {
    char name[16];
    // The 200 names differ while the value is the same, which shows that a named colour is keyed
    // by its name alone: 216 + 200 = 416 entries, the last at index 415.
    std::snprintf(name, sizeof name, "c%d", i);
    ASSERT_EQ(table.add_item(name, "#123456", 0), 0);
  }
  EXPECT_EQ(table.get_count(), 416);
  EXPECT_STREQ(table.get_entry(415)->name, "c199");
}

TEST(ColorTable, SourceSetsHoldTheBasicAndX11Colours) {
  std::vector<act_ent_s> basic = colour_list(color_table::SOURCE_SETS[0]);
  std::vector<act_ent_s> defaults = colour_list(color_table::DEFAULT_COLORS);
  ASSERT_EQ(basic.size(), 16u);
  ASSERT_EQ(defaults.size(), 16u);
  for (size_t i = 0; i < 16; ++i) EXPECT_STREQ(basic[i].name, defaults[i].name);

  std::vector<act_ent_s> x11 = colour_list(color_table::SOURCE_SETS[1]);
  ASSERT_EQ(x11.size(), 140u);
  EXPECT_STREQ(x11.front().name, "AliceBlue");
  EXPECT_STREQ(x11.back().name, "YellowGreen");
  std::map<std::string, std::string> ours;
  for (const act_ent_s& entry : x11) {
    EXPECT_EQ(entry.standard, 1) << entry.name;
    // The keys are lowered because the CSS names they are looked up against are in lower case.
    std::string lower = entry.name;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    ours[lower] = entry.value;
  }
  // CSS spells these greys both ways. These are the spellings the set must hold, and "lightgrey"
  // is the one here written with an e.
  for (const char* kept : {"darkgray", "darkslategray", "dimgray", "gray", "lightgrey", "lightslategray", "slategray"})
    EXPECT_EQ(ours.count(kept), 1u) << kept;

  // The values are put in upper case to match the table's. Error output is discarded, so a missing
  // python or module gives an empty text and the test is skipped instead of failing.
  std::string peer = peer::output(
      "/usr/bin/python3 -c 'import webcolors\n"
      "for n, v in sorted(webcolors.CSS3_NAMES_TO_HEX.items()): print(n, v.upper())' 2>/dev/null");
  if (peer.empty()) GTEST_SKIP() << "python3-webcolors is not installed";
  int compared = 0;
  char name[64], value[16];
  // Reads one "name value" pair per line; the widths 63 and 15 leave room for the NUL in the two
  // buffers.
  for (const char* at = peer.c_str(); std::sscanf(at, "%63s %15s", name, value) == 2;) {
    at = std::strchr(at, '\n');
    // Names known only to the peer are passed over, so it may list more colours. The final count
    // of 140 catches one of ours that the peer lacks.
    if (ours.count(name)) {
      EXPECT_EQ(ours[name], value) << name;
      ++compared;
    }
    if (!at) break;
    ++at;
  }
  EXPECT_EQ(compared, 140);
}

class FontTableTest : public ::testing::Test {
 protected:
  // gtest builds a new fixture for each test, so each starts with the nine defaults at indexes 0
  // to 8 and its first added group gets index 9.
  void SetUp() override { ASSERT_EQ(table.reset_to_defaults(), 0); }
  font_table table;
};

TEST_F(FontTableTest, DefaultsAndNamesWithoutCase) {
  ASSERT_EQ(table.get_count(), 9);
  EXPECT_STREQ(table.get_entry(0)->name, "Arial, Helvetica, Sans-Serif");
  EXPECT_STREQ(table.get_entry(8)->name, "Wingdings 3");
  ASSERT_EQ(table.add_item("Arial", 0), 9);
  // add_item returns the index of the new group, or -1 when the name is already there in another
  // case.
  EXPECT_EQ(table.add_item("arial", 0), -1);
  EXPECT_EQ(table.find_item("ARIAL"), 9);
  // A removed group's place is taken by the next new one.
  ASSERT_EQ(table.remove_item("Arial"), 0);
  EXPECT_EQ(table.get_entry(9)->removed, 1);
  EXPECT_STREQ(table.get_entry(9)->name, "");
  EXPECT_EQ(table.find_item("Arial"), -1);
  ASSERT_EQ(table.add_item("arial", 2), 9);
  EXPECT_EQ(table.get_entry(9)->removed, 0);
  EXPECT_EQ(table.get_entry(9)->charset, 2);
  // The count is 10 and not 11, since the name, charset and removed flag were written over the old
  // place.
  EXPECT_EQ(table.get_count(), 10);
  ASSERT_EQ(table.update_item("Arial Black", 9), 0);
  EXPECT_EQ(table.find_item("arial black"), 9);
}

TEST_F(FontTableTest, AppendingAFontToAGroup) {
  ASSERT_EQ(table.add_item("Arial, Helvetica", 0), 9);
  EXPECT_EQ(table.append_item("Verdana", nullptr, 9), 0);
  EXPECT_STREQ(table.get_entry(9)->name, "Arial, Helvetica, Verdana");
  // A font already in the group is refused without regard to case, and the group's text is left as
  // it was.
  EXPECT_EQ(table.append_item("helvetica", nullptr, 9), ERROR_SOFT);
  EXPECT_STREQ(table.get_entry(9)->name, "Arial, Helvetica, Verdana");

  struct row {
    const char* font;
    int index;
    int result;
  } rows[] = {
      {"verdana", 9, 0}, {"Courier", 9, ERROR_SOFT}, {"Symbol", 3, 0}, {"Arial", 3, ERROR_EOD},
      {"Sans-Serif", 0, 0}, {"Helvetica,", 0, ERROR_SOFT},
  };
  for (const row& r : rows) EXPECT_EQ(table.find_item_in_group(r.font, r.index), r.result) << r.font;

  // A group may not pass 255 characters.
  std::string font(240, 'f');
  ASSERT_EQ(table.add_item(font.c_str(), 0), 10);
  EXPECT_EQ(table.append_item("0123456789012", nullptr, 10), 0);  // 240 + 2 + 13 = 255
  EXPECT_EQ(std::strlen(table.get_entry(10)->name), 255u);
  // Even one more letter needs the separator as well: 255 + 2 + 1 = 258.
  EXPECT_EQ(table.append_item("x", nullptr, 10), ERROR_EOD);
}

// The texts of a serial list up to its closing empty text.
std::vector<std::string> serial(const char* buffer, int size) {
  std::vector<std::string> texts;
  for (int at = 0; at < size && buffer[at];) {
    texts.emplace_back(buffer + at);
    at += static_cast<int>(texts.back().size()) + 1;
  }
  return texts;
}

TEST_F(FontTableTest, SerialListFromTheApplicationsTableOrTheDefaults) {
  dll_control_s* record = support::app();
  // The application record is shared by the whole process, and later it points at a local table,
  // so the old pointer is put back at the end.
  void* kept = record->font_table;
  record->font_table = nullptr;
  char buffer[4096];
  std::memset(buffer, 'x', sizeof buffer);
  // The second argument is a set of bits: 1 puts "(default)" first, 2 adds "(mixed)". With 3 and
  // no application table, the two texts and the nine defaults make 11.
  ASSERT_EQ(font_table::get_serial_font_list(buffer, 3, sizeof buffer), 0);
  std::vector<std::string> texts = serial(buffer, sizeof buffer);
  ASSERT_EQ(texts.size(), 11u);
  EXPECT_EQ(texts[0], "(default)");
  EXPECT_EQ(texts[1], "(mixed)");
  EXPECT_EQ(texts[2], "Arial, Helvetica, Sans-Serif");
  EXPECT_EQ(texts[10], "Wingdings 3");

  font_table application;
  ASSERT_EQ(application.add_item("Georgia, Serif", 0), 0);
  ASSERT_EQ(application.add_item("Removed", 0), 1);
  ASSERT_EQ(application.add_item("Tahoma", 0), 2);
  // The removed group must not appear in the list, although it keeps its index in the table.
  ASSERT_EQ(application.remove_item(1), 0);
  record->font_table = &application;
  ASSERT_EQ(font_table::get_serial_font_list(buffer, 2, sizeof buffer), 0);
  EXPECT_EQ(serial(buffer, sizeof buffer), (std::vector<std::string>{"(mixed)", "Georgia, Serif", "Tahoma"}));

  // A small buffer is cut and still ends with the closing empty text.
  std::memset(buffer, 'x', sizeof buffer);
  // "(default)" and its NUL fill bytes 0 to 9. "Georgia, Serif" needs 15 bytes, so it is left out
  // whole, bytes 10 and 11 are zero, and byte 12 shows that nothing is written past the given
  // size.
  ASSERT_EQ(font_table::get_serial_font_list(buffer, 1, 12), 0);
  EXPECT_EQ(serial(buffer, 12), (std::vector<std::string>{"(default)"}));
  EXPECT_EQ(buffer[10], 0);
  EXPECT_EQ(buffer[11], 0);
  EXPECT_EQ(buffer[12], 'x');
  record->font_table = kept;
}

}  // namespace
