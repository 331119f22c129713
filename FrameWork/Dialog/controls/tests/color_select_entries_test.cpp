// The colour select control's entries without a window: the shared recent
// table (its first fill, the eight entries that change, the refusals), the
// standard table's texts, and choosing by colour, code and text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FrameWork/Dialog/controls/color_select.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

class ColorSelectEntries : public ::testing::Test {
 protected:
  // Every test starts from a process where no control was made yet.
  void SetUp() override { std::memset(color_select::recent_colors(), 0, sizeof(csc_color_s) * 16); }
  void TearDown() override { std::memset(color_select::recent_colors(), 0, sizeof(csc_color_s) * 16); }
};

TEST_F(ColorSelectEntries, TheFirstControlFillsTheRecentColoursFromTheHtmlColours) {
  color_select first;
  const csc_color_s* recent = color_select::recent_colors();
  EXPECT_STREQ(recent[0].name, "Black");
  EXPECT_STREQ(recent[3].description, "HTML Red (#FF0000)");
  EXPECT_EQ(recent[3].color, 0x0000FFu);
  EXPECT_STREQ(recent[15].name, "Aqua");
  EXPECT_EQ(recent[15].color, 0xFFFF00u);
  // The control took its copy into entries 50 to 65.
  EXPECT_EQ(std::memcmp(&first.entries[50], recent, sizeof(csc_color_s) * 16), 0);
}

TEST_F(ColorSelectEntries, AddingChangesOnlyTheFirstEightEntries) {
  color_select::fill_recent_colors();
  // Black (entry 0) and White (entry 7) are among the first eight: left alone.
  EXPECT_EQ(color_select::add_to_history(0x000000, "x"), 1);
  EXPECT_EQ(color_select::add_to_history(0xFFFFFF, nullptr), 1);
  // Silver is entry 8, not among the first eight: it is added again.
  EXPECT_EQ(color_select::add_to_history(0xC0C0C0, nullptr), 2);
  const csc_color_s* recent = color_select::recent_colors();
  EXPECT_EQ(recent[0].color, 0xC0C0C0u);
  EXPECT_STREQ(recent[0].name, "");
  EXPECT_STREQ(recent[0].description, "Recent (#C0C0C0)");
  EXPECT_STREQ(recent[1].name, "Black");
  EXPECT_STREQ(recent[7].name, "Yellow");  // White dropped off the end of the eight
  for (int i = 8; i < 16; ++i) EXPECT_STRNE(recent[i].description, "") << i;
  EXPECT_STREQ(recent[8].name, "Silver");
  EXPECT_STREQ(recent[15].name, "Aqua");
  // The description is the given name cut to the field; red comes first in the text.
  std::string long_name(80, 'n');
  EXPECT_EQ(color_select::add_to_history(0x123456, long_name.c_str()), 2);
  EXPECT_EQ(std::strlen(recent[0].description), 47u);
  EXPECT_EQ(color_select::add_to_history(0x123456, nullptr), 1);
  EXPECT_EQ(color_select::add_to_history(0x0A0B0C, ""), 2);
  EXPECT_STREQ(recent[0].description, "Recent (#0C0B0A)");
}

TEST_F(ColorSelectEntries, AColourWithATopByteIsRefused) {
  for (uint32_t c : {0x01000000u, 0x87000000u, 0xFE000000u, 0xFF000000u, 0xFD808080u})
    EXPECT_EQ(color_select::add_to_history(c, nullptr), ERROR_RANGE) << std::hex << c;
  EXPECT_EQ(color_select::recent_colors()[0].description[0], 0);
}

TEST_F(ColorSelectEntries, AColourAddedBeforeAnyControlKeepsTheHtmlColoursOut) {
  // Black is added even though the empty table's entries read as colour 0.
  EXPECT_EQ(color_select::add_to_history(0x000000, "Ink"), 2);
  color_select made;
  const csc_color_s* recent = color_select::recent_colors();
  EXPECT_STREQ(recent[0].description, "Ink");
  EXPECT_EQ(recent[1].description[0], 0);
  EXPECT_EQ(recent[8].description[0], 0);
  EXPECT_STREQ(made.entries[50].description, "Ink");
}

TEST_F(ColorSelectEntries, StandardTextsAreKeptAsUsersKnowThem) {
  const csc_color_s* standard = color_select::standard_colors();
  EXPECT_STREQ(standard[1].description, "MS Brown (#993300");
  EXPECT_EQ(standard[1].color, 0x003399u);
  EXPECT_STREQ(standard[8].description, "MS Dark Red (web: Maroon, 800000)");
  EXPECT_STREQ(standard[13].description, "MS Blue (web, Blue, #0000FF)");
  EXPECT_STREQ(standard[24].description, "MS Pink (web: Fuchsia #FF00FF");
  EXPECT_STREQ(standard[39].name, "White");
  for (int i = 0; i < 40; ++i) EXPECT_NE(standard[i].description[0], 0) << i;
}

TEST_F(ColorSelectEntries, FixedSlotsAndSections) {
  color_select s;
  EXPECT_EQ(s.entries[0].color, CSC_AUTOMATIC);
  EXPECT_STREQ(s.entries[0].name, "(auto)");
  EXPECT_STREQ(s.entries[0].description, "Automatic/Default Color");
  EXPECT_EQ(s.entries[1].description[0], 0);
  EXPECT_EQ(s.entries[2].color, CSC_TRANSPARENT);
  EXPECT_STREQ(s.entries[2].description, "Enter RGB Custom Color");
  EXPECT_STREQ(s.entries[5].name, "Black");
  EXPECT_STREQ(s.entries[44].name, "White");
  EXPECT_EQ(s.selected_entry(), nullptr);
  EXPECT_EQ(s.content_height(), 243);
  s.enable_mixed();
  EXPECT_EQ(s.entries[1].color, CSC_MIXED);
  EXPECT_STREQ(s.entries[1].name, "(mixed)");
  EXPECT_STREQ(s.entries[1].description, "Mixed Settings");
  EXPECT_EQ(s.content_height(), 243);
}

TEST_F(ColorSelectEntries, AutoStatesRewriteTheAutomaticEntry) {
  color_select s;
  struct {
    int state;
    uint32_t color;
    const char *name, *description;
    int height;
  } cases[] = {{1, CSC_TRANSPARENT, "(clear)", "Transparent", 243},
               {3, CSC_AUTOMATIC, "(default)", "Default Color", 243},
               {2, CSC_AUTOMATIC, "(default)", "Default Color", 217},
               {2, CSC_AUTOMATIC, "(default)", "Default Color", 217},
               {0, CSC_AUTOMATIC, "(auto)", "Automatic/Default Color", 243}};
  for (const auto& k : cases) {
    s.selected = 7;
    EXPECT_EQ(s.set_auto_state(k.state, 0x123456), 0);
    EXPECT_EQ(s.entries[0].color, k.color) << k.state;
    EXPECT_STREQ(s.entries[0].name, k.name);
    EXPECT_STREQ(s.entries[0].description, k.description);
    EXPECT_EQ(s.content_height(), k.height) << k.state;
    EXPECT_EQ(s.selected, -1);
    EXPECT_EQ(s.automatic_color, 0x123456u);
  }
  EXPECT_EQ(s.set_auto_state(4, 0), ERROR_PARAMETER | 1);
  EXPECT_EQ(s.set_select(3, 0), ERROR_PARAMETER | 1);
}

TEST_F(ColorSelectEntries, SelectingByColourAndCode) {
  color_select s;
  EXPECT_EQ(s.select_color(0x800000), 0);  // Navy, standard colour 5
  EXPECT_EQ(s.selected, 10);
  // Only among the recent colours (Lime is standard too; take one that is not).
  EXPECT_EQ(color_select::add_to_history(0x010203, nullptr), 2);
  color_select t;
  EXPECT_EQ(t.select_color(0x010203), 0);
  EXPECT_EQ(t.selected, color_select::CUSTOM);
  EXPECT_EQ(t.entries[2].color, 0x010203u);
  EXPECT_STREQ(t.entries[2].description, "(custom)");
  // Codes: automatic for 0xFE and 0xFF, mixed only once enabled, others none.
  EXPECT_EQ(t.select_color(0xFE123456), 0);
  EXPECT_EQ(t.selected, 0);
  EXPECT_EQ(t.select_color(0xFFFFFFFF), 0);
  EXPECT_EQ(t.selected, 0);
  EXPECT_EQ(t.select_color(0xFD000000), ERROR_EOD);
  t.enable_mixed();
  EXPECT_EQ(t.select_color(0xFD000000), 0);
  EXPECT_EQ(t.selected, 1);
  EXPECT_EQ(t.select_color(0x87000000), ERROR_EOD);
  EXPECT_EQ(t.selected, 1);
  // A custom entry emptied by a caller takes nothing.
  t.entries[2].description[0] = 0;
  EXPECT_EQ(t.select_color(0x0A0A0B), ERROR_EOD);
}

TEST_F(ColorSelectEntries, SelectingByText) {
  color_select s;
  s.enable_mixed();
  struct {
    const char* text;
    int result;
    int selected;
  } cases[] = {
      {"(Default Color)", 0, 0}, {"(DEFAULT", 0, 0},   {"", 0, 0},          {"(mixed)", 0, 1},
      {"Navy", 0, 10},           {"navy", 0, 10},      {"#FF6600", 0, 14},  {"#ff6600 ! important", 0, 14},
      {"rgb(0,0,128)", 0, 10},   {"NAVY  !x", 0, 10},  {"!", 0, 0},         {"Nonesuch", ERROR_EOD, -1},
      {"#12", ERROR_SOFT, -1},   {"#GG0000", ERROR_SOFT, -1}, {"(auto)", 0, 0}, {"(clear", ERROR_EOD, -1},
  };
  for (const auto& k : cases) {
    s.selected = -1;
    EXPECT_EQ(s.select_text(k.text), k.result) << k.text;
    EXPECT_EQ(s.selected, k.selected) << k.text;
  }
  // A broken functional form gives the reader's own error.
  s.selected = -1;
  EXPECT_LT(s.select_text("x(1,2"), 0);
  EXPECT_EQ(s.selected, -1);
  // A custom hex colour lands in the custom entry.
  EXPECT_EQ(s.select_text("#010101"), 0);
  EXPECT_EQ(s.selected, 2);
  // 255 characters are too many; 254 are read.
  std::string long_text(255, 'a');
  EXPECT_EQ(s.select_text(long_text.c_str()), ERROR_OVERFLOW);
  long_text.pop_back();
  EXPECT_EQ(s.select_text(long_text.c_str()), ERROR_EOD);
  EXPECT_EQ(s.select_text(nullptr), ERROR_PARAMETER | 2);
}

}  // namespace
