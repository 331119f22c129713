// The option sets: the defaults, the section "Text/Code View" written and
// read back (also through a settings file), what reading ignores, the choice
// of a set by file type and the refused index.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/app_settings.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/TextEdit/options/textview_base.h"
#include "FrameWork/TextEdit/options/tv_options.h"
#include "Platform/user_interface.h"

namespace {

// Gives the text the options write as a string of its own, since the pool and its buffer end with
// this function. The length comes from the pool.
std::string written(tv_options& options) {
  xStringPool pool("test");
  EXPECT_EQ(options.get_parameters(&pool), 0);
  return std::string(pool.get_string_pointer(0), static_cast<size_t>(pool.get_pool_size()));
}

// Compares every byte of the record, including what lies behind the end of a name. Two sets that
// print alike can still differ here, so expected records need their text fields cleared first.
bool same_set(const tv_option_set_s& a, const tv_option_set_s& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Runs with EDGAR mode on or off in the stand-by record.
struct edgar_mode {
  // The flags are saved before the bit is changed, as the initializer runs ahead of the body.
  explicit edgar_mode(bool on) : saved(textview::app()->flags) {
    if (on) textview::app()->flags |= textview::APP_EDGAR_MODE;
    else textview::app()->flags &= ~textview::APP_EDGAR_MODE;
  }
  // Puts back the whole flags word, so other flags changed during the object's life are undone
  // too.
  ~edgar_mode() { textview::app()->flags = saved; }
  uint64_t saved;
};

TEST(TvOptionDefaults, TheNineSets) {
  struct row {
    const char* name;
    int code, enable_tabs, tab, first, next, back_fill, indent, side_bar, numbers, revisions, spelling, colour, skip;
  } rows[] = {
      {"Default", 0x1000, 0, 8, 4, 4, 0, 0, 1, 1, 1, 1, 1, 0},
      {"HTML", 6401, 1, 8, 2, 2, 0, 1, 1, 1, 1, 1, 1, 1},
      {"Program/Script", 0x6000, 1, 8, 4, 2, 1, 1, 1, 1, 1, 0, 1, 3},
      {"XML", 0x2000, 1, 8, 4, 4, 0, 1, 0, 1, 1, 0, 1, 2},
      {"Acceptance Message", 6913, 1, 8, 4, 2, 1, 1, 1, 1, 1, 0, 0, 0},
      {"Log/Info File", 6406, 1, 8, 4, 2, 1, 1, 1, 1, 1, 0, 0, 0},
      {"CSS File", 6405, 1, 8, 4, 2, 1, 1, 1, 1, 1, 0, 0, 0},
      {"SASS File", 6407, 1, 8, 4, 2, 1, 1, 1, 1, 1, 0, 0, 0},
      {"SCSS File", 6408, 1, 8, 4, 2, 1, 1, 1, 1, 1, 0, 0, 0},
  };
  // EDGAR mode creates only the first six rows; the CSS, SASS and SCSS sets exist only without it.
  for (bool edgar : {false, true}) {
    edgar_mode mode(edgar);
    tv_options options;
    // Slot 7 is unused in EDGAR mode, so this name survives there unless set_defaults clears the
    // slots it does not fill.
    std::strcpy(options.sets[7].name, "left over");
    ASSERT_EQ(options.set_defaults(), 0);
    const int created = edgar ? 6 : 9;
    EXPECT_EQ(tv_option_sets::count(options.sets), created);
    for (int i = 0; i < created; ++i) {
      const row& r = rows[i];
      const tv_option_set_s& s = options.sets[i];
      SCOPED_TRACE(r.name);
      EXPECT_STREQ(s.name, r.name);
      EXPECT_EQ(s.file_type_code, r.code);
      EXPECT_EQ(s.enable_tabs, r.enable_tabs);
      EXPECT_EQ(s.tab_spacing, r.tab);
      EXPECT_EQ(s.first_shift_tab, r.first);
      EXPECT_EQ(s.subsequent_tabs, r.next);
      EXPECT_EQ(s.back_fill_tabs, r.back_fill);
      EXPECT_EQ(s.auto_block_indent, r.indent);
      EXPECT_EQ(s.display_side_bar_on_open, r.side_bar);
      EXPECT_EQ(s.show_line_numbers, r.numbers);
      EXPECT_EQ(s.show_revision_markings, r.revisions);
      EXPECT_EQ(s.show_spelling_errors, r.spelling);
      EXPECT_EQ(s.color_code_tags, r.colour);
      EXPECT_EQ(s.move_word_skip_mode, r.skip);
      EXPECT_STREQ(s.edit_font_name, "Courier New");
      EXPECT_EQ(static_cast<uint32_t>(s.edit_font_size), 0x80000320u);
      // XML is the one default set with this switch off.
      EXPECT_EQ(s.copy_post_ascii_as_html_code, r.code == 0x2000 ? 0 : 1);
      // A sum of 0 checks several switches in one line; a failure does not tell which of them was
      // on.
      EXPECT_EQ(s.copy_post_html_code + s.copy_post_rtf + s.copy_post_print_image_ansi, 0);
      EXPECT_EQ(s.show_display_guides + s.show_spaces_and_tabs + s.show_line_endings, 0);
      EXPECT_EQ(s.display_caret_highlighting + s.proof_options + s.proof_extended_options, 0);
      EXPECT_STREQ(s.extension_override, "");
    }
    // An empty name marks an unused slot.
    for (int i = created; i < TV_OPTION_SET_COUNT; ++i) EXPECT_EQ(options.sets[i].name[0], 0) << i;
    EXPECT_STREQ(options.print_options[0].font_name, "Courier New");
    // 0x2BC is 700, so the second size is 7 points in the same hundredths as the 8 point fonts.
    EXPECT_EQ(static_cast<uint32_t>(options.print_options[1].second_size), 0x800002BCu);
    EXPECT_EQ(options.print_options[1].words[1], 3);
  }
}

TEST(TvOptionText, TheDefaultSetIsWrittenByteForByte) {
  edgar_mode mode(false);
  tv_options options;
  options.set_defaults();
  const std::string whole = written(options);
  const size_t print_section = whole.find("\r\n[Text Print]\r\n");
  ASSERT_NE(print_section, std::string::npos);
  // The printing section is cut off first, so that the line count and the check of the last line
  // see the option sets alone.
  const std::string text = whole.substr(0, print_section);
  const std::string first_set =
      "\r\n[Text/Code View]\r\n"
      "Name=Default\r\n--File Type Code=0x00001000\r\n--File Extension Override=\r\n--Enable Tabs=0\r\n"
      "--Tab Spacing=8\r\n--First Shift Tab=4\r\n--Subsequent Tabs=4\r\n--Back Fill Tabs=0\r\n"
      "--Auto Block Indent=0\r\n--Display Side Bar on Open=1\r\n--Show Line Numbers=1\r\n"
      "--Show Revision Markings=1\r\n--Show Display Guides=0\r\n--Display Caret Highlighting=0\r\n"
      "--Show Spaces and Tabs=0\r\n--Show Line Endings=0\r\n--Show Spelling Errors=1\r\n--Color Code Tags=1\r\n"
      "--Move Word Skip Mode=0\r\n--Edit Font Name=Courier New\r\n--Edit Font Size=0x80000320\r\n"
      "--Copy-Post HTML Code=0\r\n--Copy-Post ASCII as HTML Code=1\r\n--Copy-Post RTF=0\r\n"
      "--Copy-Post Print Image ANSI=0\r\n--Proof Options=0\r\n--Proof Extended Options=0\r\n"
      "Name=HTML\r\n--File Type Code=0x00001901\r\n";
  EXPECT_EQ(text.substr(0, first_set.size()), first_set);
  // 2 heading lines and 27 per set, and nothing after the ninth set.
  size_t lines = 0;
  // Each search starts two characters on, past the line end just found, so every line end counts
  // once.
  for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++lines;
  // A set is its "Name" line and 26 keys, so nine sets and the heading give 245 lines. One more
  // would mean that an empty slot was written.
  EXPECT_EQ(lines, 2u + 9u * 27u);
  // The last key with its line end is 28 characters long.
  EXPECT_EQ(text.substr(text.size() - 28), "--Proof Extended Options=0\r\n");
  EXPECT_NE(text.find("Name=SCSS File\r\n--File Type Code=0x00001908\r\n"), std::string::npos);
  // The printing options follow in their own section.
  EXPECT_EQ(whole.substr(print_section),
            "\r\n[Text Print]\r\nText Font Name=Courier New\r\nText Font Size=0x80000320\r\n"
            "Text as EDGAR Flag=1\r\nText Revision Mode=3\r\nText Table Font Size=0x800002BC\r\n"
            "Text Eject on Page Tag Flag=1\r\nText Hide EDGAR Tags Flag=0\r\nText Page Break Before Tag Flag=0\r\n"
            "Code Font Name=Courier New\r\nCode Font Point Size=0x80000320\r\n"
            "Code Print Keywords as Color Code=1\r\nCode Wrap Long Lines Tag Flag=1\r\n");

  // A pool of item records takes nothing.
  xStringPool items("items");
  ASSERT_GE(items.item_initialize_pool(4), 0);
  // The answer is still 0: a pool of this kind is passed over and is not an error.
  EXPECT_EQ(options.get_parameters(&items), 0);
  EXPECT_EQ(items.item_get_count(), 0);
}

TEST(TvOptionText, ReadBackEqualAlsoThroughTheSettingsFile) {
  edgar_mode mode(false);
  // The shared object is used because the settings table holds the address of what is registered.
  // A local object would leave a dangling entry after the test.
  tv_options& options = tv_option_sets::settings();
  options.set_defaults();
  // Every field away from its default, so that a key read into the wrong
  // field shows.
  tv_option_set_s& odd = options.sets[2];
  std::strcpy(odd.extension_override, ".cx .ms");
  int32_t* numbers[] = {&odd.enable_tabs, &odd.tab_spacing, &odd.first_shift_tab, &odd.subsequent_tabs,
                        &odd.back_fill_tabs, &odd.auto_block_indent, &odd.display_side_bar_on_open,
                        &odd.show_line_numbers, &odd.show_revision_markings, &odd.show_display_guides,
                        &odd.show_spaces_and_tabs, &odd.show_line_endings, &odd.show_spelling_errors,
                        &odd.display_caret_highlighting, &odd.color_code_tags, &odd.move_word_skip_mode,
                        &odd.copy_post_html_code, &odd.copy_post_ascii_as_html_code, &odd.copy_post_rtf,
                        &odd.copy_post_print_image_ansi, &odd.proof_options, &odd.proof_extended_options};
  // Numbers run from 100 for enable_tabs to 121 for proof_extended_options. As no two are equal,
  // two swapped keys cannot hide each other.
  for (size_t i = 0; i < sizeof numbers / sizeof numbers[0]; ++i) *numbers[i] = 100 + static_cast<int32_t>(i);
  odd.edit_font_size = static_cast<int32_t>(0x80000352u);
  std::strcpy(odd.edit_font_name, "DejaVu Sans Mono");
  // A full copy, since the shared sets are wiped further down and must be compared with what they
  // held.
  tv_options saved = options;
  const std::string text = written(options);

  // This object never gets the defaults, so any equality with the saved sets comes from the text.
  tv_options reread;
  ASSERT_EQ(reread.set_parameters(text.c_str()), 0);
  for (int i = 0; i < TV_OPTION_SET_COUNT; ++i) EXPECT_TRUE(same_set(reread.sets[i], saved.sets[i])) << i;
  EXPECT_EQ(std::memcmp(reread.print_options, saved.print_options, sizeof saved.print_options), 0);

  // Through the application settings: collected, written to a file, read
  // back from it and distributed.
  bool registered = false;
  for (int slot = 0; slot < app_settings::SETTINGS_TABLE_SIZE; ++slot)
    if (app_settings::get_dll_settings_class(slot) == &options) registered = true;
  // Registers only if no slot holds this object yet, which avoids a second entry when something
  // else in the process has done it.
  if (!registered) ASSERT_GE(app_settings::register_dll(&options), 0);
  xStringPool collected("AppSettings");
  ASSERT_GE(app_settings::collect_dll_settings(&collected), 0);
  const std::string file = ::testing::TempDir() + "tv_options_settings.ini";
  // Binary mode, so that no platform alters the line ends written by the pool.
  FILE* out = std::fopen(file.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  std::fwrite(collected.get_string_pointer(0), 1, static_cast<size_t>(collected.get_pool_size()), out);
  std::fclose(out);
  // Without the wipe the comparison below would pass even if nothing were read from the file.
  for (tv_option_set_s& set : options.sets) set = tv_option_set_s{};
  xStringPool loaded("AppSettings");
  ASSERT_GE(loaded.append_from_file(file.c_str(), -1, -1), 0);
  ASSERT_GE(app_settings::distribute_dll_settings(&loaded), 0);
  for (int i = 0; i < TV_OPTION_SET_COUNT; ++i) EXPECT_TRUE(same_set(options.sets[i], saved.sets[i])) << i;
  std::remove(file.c_str());
  options.set_defaults();
}

TEST(TvOptionText, WhatReadingIgnoresAndKeeps) {
  edgar_mode mode(false);
  tv_options options;
  options.set_defaults();
  const tv_options before = options;
  // A missing section changes nothing and answers the search's code.
  EXPECT_LT(options.set_parameters("[Other]\r\nName=X\r\n"), 0);
  // A null text is refused with a negative code in the same way.
  EXPECT_LT(options.set_parameters(nullptr), 0);
  for (int i = 0; i < TV_OPTION_SET_COUNT; ++i) EXPECT_TRUE(same_set(options.sets[i], before.sets[i]));

  // Keys before the first "Name" and unknown keys are ignored; a partial
  // set keeps its other fields; the second "Name" fills set 1; keys are
  // found without case and a value beginning with "0x" is hexadecimal.
  const char* text =
      "[Text/Code View]\r\n"
      "--Tab Spacing=31\r\n"
      "Name=Plain\r\n"
      "--tab spacing=0x10\r\n"
      "--Unknown Key=5\r\n"
      "Name=Web\r\n"
      "--FILE TYPE CODE=0x00001905\r\n"
      "--Proof Options=7\r\n--Proof Extended Options=9\r\n"
      "[Next]\r\n--Tab Spacing=3\r\n";
  // Neither the 31 before the first "Name" nor the 3 in the following section may reach a set.
  ASSERT_EQ(options.set_parameters(text), 0);
  // The expected sets start as the old ones, so every field the text does not name has to be
  // unchanged.
  tv_option_set_s expected0 = before.sets[0], expected1 = before.sets[1];
  // "Plain" is shorter than "Default": copying it alone would leave the final "t" behind its end,
  // and same_set would see it. The reader has to clear the rest of the field likewise.
  std::memset(expected0.name, 0, sizeof expected0.name);
  std::strcpy(expected0.name, "Plain");
  // 0x10 is 16; read as decimal it would not give this value.
  expected0.tab_spacing = 16;
  std::memset(expected1.name, 0, sizeof expected1.name);
  std::strcpy(expected1.name, "Web");
  // 0x1905 is 6405, the code of the CSS set.
  expected1.file_type_code = 6405;
  expected1.proof_options = 7;
  expected1.proof_extended_options = 9;
  EXPECT_TRUE(same_set(options.sets[0], expected0));
  EXPECT_TRUE(same_set(options.sets[1], expected1));
  for (int i = 2; i < TV_OPTION_SET_COUNT; ++i) EXPECT_TRUE(same_set(options.sets[i], before.sets[i])) << i;
}

TEST(TvOptionText, ThePrintingOptionsTravelInTheirOwnSection) {
  tv_options options;
  options.set_defaults();
  const tv_options before = options;
  // Without "Text/Code View" nothing is read, the printing options included.
  EXPECT_LT(options.set_parameters("[Text Print]\r\nCode Font Name=DejaVu Sans Mono\r\n"), 0);
  EXPECT_EQ(std::memcmp(options.print_options, before.print_options, sizeof before.print_options), 0);
  // Sizes read as hexadecimal with or without "0x", switches as decimal,
  // names cut to 31 characters, keys without case, other keys ignored.
  const std::string face(40, 'f');
  const std::string text = "[Text/Code View]\r\n[Text Print]\r\ncode font name=" + face +
                           "\r\nText Font Size=800003E8\r\nText Table Font Size=0x80000258\r\n"
                           "Text Revision Mode=4\r\nCode Wrap Long Lines Tag Flag=0\r\nText Bogus=9\r\n";
  // An empty "Text/Code View" section is enough for success and for the printing section to be
  // read.
  ASSERT_EQ(options.set_parameters(text.c_str()), 0);
  EXPECT_EQ(std::string(options.print_options[0].font_name), std::string(31, 'f'));
  // 800003E8 has no "0x" and is still read as hexadecimal: 0x3E8 is 1000, or 10 points.
  EXPECT_EQ(static_cast<uint32_t>(options.print_options[1].font_size), 0x800003E8u);
  EXPECT_EQ(static_cast<uint32_t>(options.print_options[1].second_size), 0x80000258u);
  // Entry 1 holds the "Text" keys and entry 0 the "Code" keys. words[1] is therefore the revision
  // mode here and the wrapping of long lines in the next check.
  EXPECT_EQ(options.print_options[1].words[1], 4);
  EXPECT_EQ(options.print_options[0].words[1], 0);
  EXPECT_EQ(options.print_options[0].words[0], 1) << "not named: kept";
  for (int i = 0; i < TV_OPTION_SET_COUNT; ++i) EXPECT_TRUE(same_set(options.sets[i], before.sets[i])) << i;
}

TEST(TvOptionText, BadInputIsCutClampedOrIgnored) {
  edgar_mode mode(false);
  tv_options options;
  options.set_defaults();
  std::string text = "[Text/Code View]\r\n";
  // 10,000 sets: the 49th and later are ignored.
  for (int i = 0; i < 10000; ++i) text += "Name=set " + std::to_string(i) + "\r\n--Tab Spacing=" + std::to_string(i) + "\r\n";
  // Too many sets are no error: the answer stays 0.
  ASSERT_EQ(options.set_parameters(text.c_str()), 0);
  // Each set's number equals its slot, so a shift by one would show. Index 47 is the last of the
  // 48 slots.
  EXPECT_STREQ(options.sets[47].name, "set 47");
  EXPECT_EQ(options.sets[47].tab_spacing, 47);
  EXPECT_EQ(tv_option_sets::count(options.sets), 48);
  EXPECT_EQ(written(options).find("set 48"), std::string::npos);

  const std::string long_name(500, 'n');
  const std::string long_font(500, 'f');
  std::string odd = "[Text/Code View]\r\nName=" + long_name +
                    "\r\n--Tab Spacing=-5\r\n--First Shift Tab=99999999999999999999\r\n"
                    "--Subsequent Tabs=-99999999999999999999\r\n--Edit Font Size=0x1234567890ABCDEF\r\n"
                    "--Edit Font Name=" + long_font + "\r\n"
                    "--File Extension Override=" + long_font + "\r\n"
                    "Name=\xC3\x28\xFF\xFE bytes\r\n--Enable Tabs=junk\r\n";
  // Read over the 48 sets from above. Only slots 0 and 1 are named, so the others keep what they
  // had.
  ASSERT_EQ(options.set_parameters(odd.c_str()), 0);
  // 31 characters are kept, and for the font name and the extensions 63; what follows is dropped
  // without an error.
  EXPECT_EQ(std::string(options.sets[0].name), long_name.substr(0, 31));
  EXPECT_EQ(options.sets[0].tab_spacing, -5);
  // Decimal values stop at the limits of 32 bits and do not wrap round.
  EXPECT_EQ(options.sets[0].first_shift_tab, INT32_MAX);
  EXPECT_EQ(options.sets[0].subsequent_tabs, INT32_MIN);
  // Hexadecimal values are not clamped but keep their low 32 bits: 0x1234567890ABCDEF becomes
  // 0x90ABCDEF.
  EXPECT_EQ(static_cast<uint32_t>(options.sets[0].edit_font_size), 0x90ABCDEFu);
  EXPECT_EQ(std::string(options.sets[0].edit_font_name), long_font.substr(0, 63));
  EXPECT_EQ(std::string(options.sets[0].extension_override), long_font.substr(0, 63));
  // These bytes are not valid UTF-8, and they pass through unchanged.
  EXPECT_STREQ(options.sets[1].name, "\xC3\x28\xFF\xFE bytes");
  // The HTML default had left a 1 here, so the 0 shows that "junk" was read as a number and not
  // skipped.
  EXPECT_EQ(options.sets[1].enable_tabs, 0);
  // What was read is written back as it was read.
  tv_options again;
  // All 48 slots are named by now, so the round trip covers a full table as well as the cut and
  // clamped values.
  ASSERT_EQ(again.set_parameters(written(options).c_str()), 0);
  for (int i = 0; i < TV_OPTION_SET_COUNT; ++i) EXPECT_TRUE(same_set(again.sets[i], options.sets[i])) << i;
}

TEST(TvOptionChoice, ASetForEachFileType) {
  edgar_mode mode(false);
  tv_options& options = tv_option_sets::settings();
  // The shared object is changed below, so a full copy is taken to be put back at the end.
  const tv_options saved = options;
  options.set_defaults();
  // A tenth set of the HTML code: the lower index wins.
  options.sets[9] = options.sets[1];
  // The type code is the same as in slot 1, so only the name can tell which of the two was chosen.
  std::strcpy(options.sets[9].name, "Second HTML");
  // Without a set of its own, a type falls back to its family, the top hexadecimal digit: 26630 is
  // 0x6806 and goes to 0x6000, 0x2345 goes to 0x2000. 11041 is 0x2B21, yet it belongs to HTML and
  // not to XML.
  struct row {
    int type;
    const char* set;
  } rows[] = {
      {26630, "Program/Script"},  // by family 0x6000
      {6401, "HTML"},
      {11041, "HTML"},
      {6405, "CSS File"},
      {6913, "Acceptance Message"},
      {0x2000, "XML"},
      {0x2345, "XML"},
      {10497, "XML"},       // no set of its own: its family's
      {0x5123, "Default"},  // an unknown family
      {0, "Default"},       // the empty sets beyond the list claim nothing
      {-1, "Default"},
  };
  for (const row& r : rows)
    EXPECT_STREQ(options.sets[tv_options::find_option_set(r.type, "ignored.txt")].name, r.set) << r.type;

  // A project type takes 10497's set.
  options.sets[10] = options.sets[0];
  std::strcpy(options.sets[10].name, "Projects");
  options.sets[10].file_type_code = 10497;
  // The same type chose XML above. A set with the exact code now wins over the family's, though it
  // stands at a higher index.
  EXPECT_EQ(tv_options::find_option_set(10497, nullptr), 10);
  int project_type = 0;
  // Looks for the first other project type from 0x2900 to 0x29FF; 10497 is 0x2901 and is left out,
  // having been checked already.
  for (int type = 0x2900; type < 0x2A00 && project_type == 0; ++type)
    if (type != 10497 && file_types::is_type_project(static_cast<unsigned long>(type))) project_type = type;
  // If the range holds no other project type, this check is skipped.
  if (project_type != 0) EXPECT_EQ(tv_options::find_option_set(project_type, nullptr), 10) << project_type;
  options = saved;
}

TEST(TvOptionChoice, TheIndexOfACopiedSet) {
  tv_options& options = tv_option_sets::settings();
  options.set_defaults();
  tv_option_set_s out{};
  // 0 is success, and the set is copied into the caller's record.
  EXPECT_EQ(tv_options::get_option_set(2, &out), 0);
  EXPECT_STREQ(out.name, "Program/Script");
  // Refused indexes raise a message box, which quiet mode keeps from waiting for a user while it
  // is still counted.
  platform::ui_set_quiet(true);
  // 48 is the first index past the end, so 47 is the last that is valid.
  for (int index : {48, 1000, -1}) {
    const uint64_t boxes = platform::ui_box_count();
    // As an int the code is negative; the cast allows comparison with its hexadecimal form.
    EXPECT_EQ(static_cast<uint32_t>(tv_options::get_option_set(index, &out)), 0xC6000001u) << index;
    EXPECT_EQ(platform::ui_box_count(), boxes + 1);
  }
  platform::ui_set_quiet(false);
  // The refused calls left the record alone, so it still holds set 2 from the first call.
  EXPECT_STREQ(out.name, "Program/Script");
}

}  // namespace
