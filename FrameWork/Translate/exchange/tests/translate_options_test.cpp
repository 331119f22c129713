// The stored option sets: defaults of every kind, the parameter-string
// parsers, section "Translate-Import" written and read back, the one-time
// upgrade, the pad-line bounds, the font-size bands' text and the compares.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Translate/exchange/translate_module.h"
#include "FrameWork/Translate/exchange/translate_options.h"

namespace {

// Every test starts from the reset sets and leaves them reset.
struct stored_sets : ::testing::Test {
  // The sets belong to the process-wide settings object. Resetting before and after keeps a test
  // independent of what ran earlier and keeps its changes from what runs later.
  void SetUp() override { translate_settings()->set_defaults(); }
  void TearDown() override { translate_settings()->set_defaults(); }

  // The whole settings text is the first string in the pool. The EXPECT does not stop the helper,
  // so the text is returned even when the code is wrong.
  static std::string settings_text() {
    xStringPool pool("test");
    EXPECT_EQ(translate_settings()->get_parameters(&pool), 0);
    return pool.get_string_pointer(0);
  }
  // Empty lines are kept, because the key order test counts positions from the start of the text.
  // The carriage return is dropped so that values compare without it.
  static std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
    return lines;
  }
  // The "=" is part of the match, so a key cannot match a longer key that starts with it. For
  // "Upgrade Flags", 13 characters, the first 14 are compared and the value starts at index 14.
  // "(absent)" tells a missing key from one with an empty value.
  static std::string value_of(const std::string& text, const std::string& key) {
    for (const std::string& line : lines_of(text))
      if (line.compare(0, key.size() + 1, key + "=") == 0) return line.substr(key.size() + 1);
    return "(absent)";
  }
  static std::string section(const std::string& entries) { return "[Translate-Import]\r\n" + entries; }
};

TEST_F(stored_sets, DefaultsOfEveryKind) {
  hth_options_s hth;
  translate_options::get_hth_options(&hth);
  EXPECT_EQ(hth.assume_utf8, 0);
  EXPECT_EQ(hth.translate_font_names, 1);
  EXPECT_STREQ(hth.image_sub_path, "graphics");
  EXPECT_STREQ(hth.image_base_filename, "image_001");
  EXPECT_EQ(hth.deltaview_revisions, 1);
  // Point sizes carry 0x80000000 over hundredths of a point: 0x258 is 600, so this is 6pt. The
  // parser test shows the same form, where 12pt becomes 0x4B0, or 1200.
  EXPECT_EQ(hth.para_spacing_value, 0x80000258u);
  EXPECT_EQ(hth.multiple_paragraphs_after, 1);
  EXPECT_EQ(hth.remove_blank_paragraphs, 0);
  EXPECT_EQ(hth.convert_typed_soft_hyphens, 1);
  // The first band ends at 13pt (0x514 is 1300) and has size 10pt (0x3E8 is 1000). The last begins
  // at 24pt and has 0 as its upper bound.
  EXPECT_EQ(hth.font_size_range.band[0].upper, 0x80000514u);
  EXPECT_EQ(hth.font_size_range.band[0].size, 0x800003E8u);
  EXPECT_EQ(hth.font_size_range.band[3].lower, 0x80000960u);
  EXPECT_EQ(hth.font_size_range.band[3].upper, 0u);
  EXPECT_EQ(hth.selected_area_only, 1);

  mth_options_s mth;
  translate_options::get_mth_options(&mth);
  EXPECT_EQ(mth.image_type, 12294u);
  EXPECT_EQ(mth.image_width, 600);
  EXPECT_EQ(mth.image_quality, 75);
  // Pixel sizes carry 0x40000000 over hundredths: 0x64 is 100, so this is 1px.
  EXPECT_EQ(mth.text_font_size, 0x40000064u);
  EXPECT_STREQ(mth.text_font_color, "White");
  EXPECT_STREQ(mth.text_font_family, "");

  tth_options_s tth;
  translate_options::get_tth_options(&tth);
  EXPECT_EQ(tth.tab_size, 8);
  // 0x320 is 800 and 0x44C is 1100. The settings text writes these two as "8pt" and "11pt".
  EXPECT_EQ(tth.preformatted_font_size, 0x80000320u);
  EXPECT_EQ(tth.simple_font_size, 0x8000044Cu);
  EXPECT_EQ(tth.preformatted_margin_left, 0u);
  EXPECT_EQ(tth.flags, 0u);

  rpi_options_s rpi;
  translate_options::get_rpi_options(&rpi);
  EXPECT_EQ(rpi.horizontal_scaling, 3);
  EXPECT_EQ(rpi.vertical_scaling, 3);
  EXPECT_EQ(rpi.right_align_to_decimal, 1);
  EXPECT_EQ(rpi.default_page_width, 0x6800EA60u);
  EXPECT_EQ(rpi.page_depth_pad_lines, 60);
  EXPECT_EQ(rpi.add_soft_page_breaks, 1);

  ppi_options_s ppi;
  translate_options::get_ppi_options(&ppi);
  EXPECT_EQ(ppi.horizontal_scaling, 3);
  EXPECT_EQ(ppi.vertical_scaling, 0);
  EXPECT_EQ(ppi.text_snap, 3);
  EXPECT_EQ(ppi.use_lexicon, 1);
  EXPECT_EQ(ppi.display_clipped, 0);
  EXPECT_EQ(ppi.reduce_leaders, 1);

  pth_options_s pth;
  translate_options::get_pth_options(&pth);
  EXPECT_EQ(pth.maximum_margin_size, 0xFFFFFFFFu);
  EXPECT_EQ(pth.maximum_indent_size, 0xFFFFFFFFu);
  EXPECT_EQ(pth.image_type, 12294u);
  EXPECT_EQ(pth.jpeg_quality, 75);
  EXPECT_EQ(pth.jpeg_dpi, 96);
  EXPECT_STREQ(pth.image_base_filename, "image_001");
  EXPECT_EQ(pth.preserve_background_colors, 1);
  EXPECT_EQ(pth.preserve_text_colors, 1);

  eii_options_s eii;
  translate_options::get_eii_options(&eii);
  EXPECT_STREQ(eii.image_sub_path, "graphics");
  EXPECT_STREQ(eii.image_base_filename, "image_001");
  EXPECT_EQ(eii.reserved, 0);
  EXPECT_EQ(eii.text[0], 0);
}

// The memory is filled with 0x5A first, so a field that still reads 0x5A5A5A5A was not written. A
// zero fill could not tell a skipped field from one whose default is 0. include_html_header
// reading 1 shows that the defaults did run.
TEST_F(stored_sets, DefaultsLeaveTheUntouchedFieldsAlone) {
  hth_options_s hth;
  std::memset(&hth, 0x5A, sizeof hth);
  translate_options::set_hth_defaults(&hth);
  EXPECT_EQ(hth.flags, 0x5A5A5A5Au);
  EXPECT_EQ(hth.default_dtd, 0x5A5A5A5Au);
  EXPECT_EQ(hth.reserved[6], 0x5A5A5A5Au);
  EXPECT_EQ(hth.include_html_header, 1);

  mth_options_s mth;
  std::memset(&mth, 0x5A, sizeof mth);
  translate_options::set_mth_defaults(&mth);
  EXPECT_EQ(mth.convert_single_file_only, 0x5A5A5A5A);
  EXPECT_EQ(mth.default_dtd, 0x5A5A5A5Au);

  // The reset keeps the RPI header choice.
  rpi_options_s rpi;
  translate_options::get_rpi_options(&rpi);
  rpi.insert_headers_and_footers = 1;
  // The scaling is changed along with the header choice as a control: it must return to 3, which
  // proves that the reset ran and spared only the choice.
  rpi.horizontal_scaling = 9;
  translate_options::set_rpi_options(&rpi);
  translate_settings()->set_defaults();
  translate_options::get_rpi_options(&rpi);
  EXPECT_EQ(rpi.insert_headers_and_footers, 1);
  EXPECT_EQ(rpi.horizontal_scaling, 3);
  // Since the reset spares this field, TearDown cannot undo it. It has to be stored as 0 by hand,
  // or later tests would see the choice still on.
  rpi.insert_headers_and_footers = 0;
  translate_options::set_rpi_options(&rpi);
}

TEST_F(stored_sets, ImageFolderIsEmptyForProgramsWithoutOne) {
  // The record stands in for a program whose flags carry 0x1000000. It has to be in place while
  // the defaults are computed, because that is when the image folder is chosen.
  dll_control_s* record = new dll_control_s{};
  record->cs_size = APP_RECORD_SIZE;
  record->flags = 0x1000000u;
  translate_module::keep_app(record);
  hth_options_s hth{};
  mth_options_s mth{};
  translate_options::set_hth_defaults(&hth);
  translate_options::set_mth_defaults(&mth);
  // The PTH defaults are reached through the reset of the stored sets, so they are read back
  // before the record is taken away.
  translate_settings()->set_defaults();
  pth_options_s pth;
  translate_options::get_pth_options(&pth);
  // The module lets go of the record before it is deleted, so it never holds a pointer to freed
  // memory.
  translate_module::keep_app(nullptr);
  delete record;
  EXPECT_STREQ(hth.image_sub_path, "");
  EXPECT_STREQ(mth.image_sub_path, "");
  EXPECT_STREQ(pth.image_sub_path, "");
  EXPECT_STREQ(pth.image_base_filename, "image_001");
}

TEST_F(stored_sets, TextParameterStringWithAndWithoutDefaults) {
  // Three fields are moved off their defaults, so the two calls below can be told apart: with
  // "Defaults:true" all three must go back, without it they must stay.
  tth_options_s changed;
  translate_options::set_tth_defaults(&changed);
  changed.tab_size = 2;
  changed.conversion_mode = 1;
  std::strcpy(changed.simple_font_name, "Arial");

  tth_options_s reset = changed;
  EXPECT_EQ(translate_options::set_tth_options("Defaults:true;TabSize:4", &reset), 0);
  tth_options_s expected;
  translate_options::set_tth_defaults(&expected);
  expected.tab_size = 4;
  // memcmp covers the whole set, so a change to a field that the string does not name would show
  // as well.
  EXPECT_EQ(std::memcmp(&reset, &expected, sizeof expected), 0);

  tth_options_s only = changed;
  EXPECT_EQ(translate_options::set_tth_options("TabSize:4", &only), 0);
  expected = changed;
  expected.tab_size = 4;
  EXPECT_EQ(std::memcmp(&only, &expected, sizeof expected), 0);

  // The stored set is not touched by either.
  tth_options_s stored;
  translate_options::get_tth_options(&stored);
  EXPECT_EQ(stored.tab_size, 8);
}

TEST_F(stored_sets, ParameterStringValueForms) {
  hth_options_s hth;
  translate_options::set_hth_defaults(&hth);
  // One string tries the value forms together: words and digits for switches, a plain number, a
  // measure, a name with a space in it, and a hexadecimal number. The blanks after colons and
  // semicolons must not end up in the values.
  translate_options::set_hth_options(
      "FillEmptyCells: false; ImportTitle: yes; RevisionMode: 3; ParaSpacingValue: 12pt; "
      "DefaultFontName: Liberation Serif; DefaultDTD: 0x20; MultipleParagraphsAfter: 0; RemoveBlankParagraphs: 1",
      &hth);
  EXPECT_EQ(hth.fill_empty_cells, 0);
  EXPECT_EQ(hth.import_title, 1);
  EXPECT_EQ(hth.revision_mode, 3);
  // 12pt is stored as 1200 hundredths, 0x4B0, under the point mark 0x80000000.
  EXPECT_EQ(hth.para_spacing_value, 0x800004B0u);
  EXPECT_STREQ(hth.default_font_name, "Liberation Serif");
  EXPECT_EQ(hth.default_dtd, 0x20u);
  EXPECT_EQ(hth.multiple_paragraphs_after, 0);
  EXPECT_EQ(hth.remove_blank_paragraphs, 1);

  mth_options_s mth;
  translate_options::set_mth_defaults(&mth);
  // 2px becomes 200 hundredths, 0xC8, under the pixel mark 0x40000000, and the decimal 12293 is
  // stored as it stands.
  translate_options::set_mth_options("ImageType: 12293; TextFontSize: 2px; TextFontColor: Navy; ImageWidth: 800", &mth);
  EXPECT_EQ(mth.image_type, 12293u);
  EXPECT_EQ(mth.text_font_size, 0x400000C8u);
  EXPECT_STREQ(mth.text_font_color, "Navy");
  EXPECT_EQ(mth.image_width, 800);

  // A value that is not a number leaves an int field alone; a long name is cut.
  tth_options_s tth;
  translate_options::set_tth_defaults(&tth);
  // Of the 100 characters the field keeps the first 63.
  const std::string long_name(100, 'n');
  translate_options::set_tth_options(("TabSize: wide; SimpleFontName: " + long_name).c_str(), &tth);
  EXPECT_EQ(tth.tab_size, 8);
  EXPECT_EQ(std::string(tth.simple_font_name), long_name.substr(0, 63));
}

TEST_F(stored_sets, SettingsRoundTripEverySetExactly) {
  // Every stored set away from its defaults, with the crossed paragraph keys
  // holding different values.
  hth_options_s hth;
  translate_options::get_hth_options(&hth);
  hth.multiple_paragraphs_after = 0;
  hth.remove_blank_paragraphs = 1;
  // 0x1F4 is 500, so this is 5pt against the default of 6pt.
  hth.para_spacing_value = 0x800001F4u;
  std::strcpy(hth.image_sub_path, "pictures");
  std::strcpy(hth.default_font_name, "Liberation Sans");
  hth.font_size_range.band[1].size = 0x80000546u;
  hth.add_soft_page_breaks = 0;
  translate_options::set_hth_options(&hth);
  mth_options_s mth;
  translate_options::get_mth_options(&mth);
  mth.image_type = 12293;
  mth.text_font_size = 0x80000190u;
  std::strcpy(mth.text_font_family, "DejaVu Sans");
  translate_options::set_mth_options(&mth);
  tth_options_s tth;
  translate_options::get_tth_options(&tth);
  tth.tab_size = 3;
  // The measures set here have the different high bytes 0x80, 0x68 and 0x40, so the text form has
  // to bring back the unit as well as the number.
  tth.preformatted_margin_top = 0x80000064u;
  tth.preformatted_margin_left = 0x6800C350u;
  tth.simple_font_size = 0x400004B0u;
  std::strcpy(tth.preformatted_class, "code");
  translate_options::set_tth_options(&tth);
  rpi_options_s rpi;
  translate_options::get_rpi_options(&rpi);
  rpi.page_depth_pad_lines = 150;
  rpi.default_page_width = 0x68013880u;
  translate_options::set_rpi_options(&rpi);
  ppi_options_s ppi;
  translate_options::get_ppi_options(&ppi);
  ppi.vertical_scaling = 2;
  ppi.text_snap = 1;
  translate_options::set_ppi_options(&ppi);
  pth_options_s pth;
  translate_options::get_pth_options(&pth);
  pth.maximum_margin_size = 0x68002710u;
  pth.jpeg_dpi = 150;
  std::strcpy(pth.image_base_filename, "page_01");
  translate_options::set_pth_options(&pth);
  // With bit 0 set, reading the text back does not run the one-time upgrade. At 0 the upgrade
  // would set the PPI vertical scaling to 0, and the 2 stored above would be lost.
  translate_options::upgrade_flags = 1;

  // The text is taken before the reset, so whatever matches after the read can only have come from
  // the text. A failed read ends the test here, since the compares would then only look at
  // defaults.
  const std::string text = settings_text();
  translate_settings()->set_defaults();
  ASSERT_EQ(translate_settings()->set_parameters(text.c_str()), 0);

  // Each compare sets the caller's copy against the stored set, and 0 means equal. The text set is
  // fetched and compared by bytes instead.
  EXPECT_EQ(translate_options::compare_hth_options(&hth), 0);
  EXPECT_EQ(translate_options::compare_mth_options(&mth), 0);
  EXPECT_EQ(translate_options::compare_rpi_options(&rpi), 0);
  EXPECT_EQ(translate_options::compare_ppi_options(&ppi), 0);
  EXPECT_EQ(translate_options::compare_pth_options(&pth), 0);
  tth_options_s tth_read;
  translate_options::get_tth_options(&tth_read);
  EXPECT_EQ(std::memcmp(&tth_read, &tth, sizeof tth), 0);
  // Writing the sets again must give the identical text, so a write and read cycle does not drift.
  EXPECT_EQ(settings_text(), text);

  // The keys cross the two paragraph fields.
  EXPECT_EQ(value_of(text, "HTH Remove Blank Paragraphs"), "0");
  // remove_blank_paragraphs is 1 and goes out under this key, while multiple_paragraphs_after is 0
  // and goes out under the other. The reader crosses them back, which is why the HTH compare above
  // finds no difference. Changing only one side would swap the two fields on every save and load.
  EXPECT_EQ(value_of(text, "HTH Multiple Paragraphs After"), "1");
}

TEST_F(stored_sets, SettingsKeyOrderAndValueForms) {
  const std::vector<std::string> lines = lines_of(settings_text());
  // The text begins with an empty line and the section header, followed by 97 keys. The keys
  // therefore sit at indexes 2 to 98. An ASSERT, because the lines below index the list.
  ASSERT_EQ(lines.size(), 2u + 97u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], "[Translate-Import]");
  EXPECT_EQ(lines[2], "Upgrade Flags=0");
  // Gives the index in the list of lines, or -1 for a missing key. The two neighbour checks below
  // also fail when both keys are missing, since -1 and 0 differ.
  auto position = [&](const std::string& key) {
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i].compare(0, key.size() + 1, key + "=") == 0) return static_cast<int>(i);
    return -1;
  };
  // The numbers fix where each group begins: HTH at 3, RPI at 43, MTH at 52, PPI at 66, PTH at 72
  // and TTH at 85, up to the last key at 98. A key added to one group moves all the groups after
  // it.
  EXPECT_EQ(position("HTH Assume UTF-8"), 3);
  EXPECT_EQ(position("HTH Add Soft Page Breaks"), position("HTH Remove Page Breaks") + 1);
  EXPECT_EQ(position("HTH Selected Area Only"), 42);
  EXPECT_EQ(position("RPI Horizontal Scaling"), 43);
  EXPECT_EQ(position("RPI Page Depth Pad Lines") + 1, position("RPI Insert Headers and Footers"));
  EXPECT_EQ(position("MTH Add Page Breaks"), 52);
  EXPECT_EQ(position("PPI Horizontal Scaling"), 66);
  EXPECT_EQ(position("PTH Export Off Page"), 72);
  EXPECT_EQ(position("TTH Text to HTML Mode"), 85);
  EXPECT_EQ(position("TTH Default DTD Type"), 98);

  const std::string text = settings_text();
  // Measures and image types are written as eight hexadecimal digits, so 12294 appears as
  // 0x00003006. The font sizes of the text set are written in points, and counts as plain
  // decimals. The size table has a "v1.0-4" head and then lower, upper and size for each of the
  // four bands.
  const struct {
    const char* key;
    const char* value;
  } forms[] = {
      {"HTH Para Spacing Value", "0x80000258"},
      {"RPI Default Page Width", "0x6800EA60"},
      {"MTH Image Type", "0x00003006"},
      {"MTH Font Size", "0x40000064"},
      {"PTH Image Type", "0x00003006"},
      {"HTH Size Range Table",
       "v1.0-4,0x00000000,0x80000514,0x800003E8,0x80000514,0x80000708,0x800004B0,0x80000708,0x80000960,"
       "0x80000708,0x80000960,0x00000000,0x80000960"},
      {"TTH Preformatted Font Size", "8pt"},
      {"TTH Simple Font Size", "11pt"},
      {"HTH Image Sub Path", "graphics"},
      {"MTH Font Color", "White"},
      {"PTH JPEG DPI", "96"},
      {"RPI Page Depth Pad Lines", "60"},
  };
  for (const auto& form : forms) EXPECT_EQ(value_of(text, form.key), form.value) << form.key;
}

TEST_F(stored_sets, PadLinesOutsideTheirBoundsBecomeSixty) {
  // Both ends of the range belong to it: 0 and 200 are kept, while -1 and 201 become 60.
  const struct {
    const char* value;
    int expected;
  } cases[] = {{"201", 60}, {"-1", 60}, {"200", 200}, {"0", 0}, {"35", 35}};
  for (const auto& c : cases) {
    // The flags are given as 1 so that the upgrade stays out of this read.
    translate_settings()->set_parameters(section(std::string("Upgrade Flags=1\r\nRPI Page Depth Pad Lines=") + c.value).c_str());
    rpi_options_s rpi;
    translate_options::get_rpi_options(&rpi);
    EXPECT_EQ(rpi.page_depth_pad_lines, c.expected) << c.value;
  }
}

TEST_F(stored_sets, UpgradeResetsPpiVerticalScalingOnce) {
  // First read with the flags at 0: the scaling goes to 0, saved as bit 0.
  translate_settings()->set_parameters(section("Upgrade Flags=0\r\nPPI Vertical Scaling=4\r\n").c_str());
  ppi_options_s ppi;
  translate_options::get_ppi_options(&ppi);
  EXPECT_EQ(ppi.vertical_scaling, 0);
  // The upgrade marks itself as done in the settings that are written next, so a user who sets the
  // scaling afterwards keeps it on the following read.
  EXPECT_EQ(value_of(settings_text(), "Upgrade Flags"), "1");
  // A later read with bit 0 set keeps a stored scaling.
  translate_settings()->set_parameters(section("Upgrade Flags=1\r\nPPI Vertical Scaling=4\r\n").c_str());
  translate_options::get_ppi_options(&ppi);
  EXPECT_EQ(ppi.vertical_scaling, 4);
}

TEST_F(stored_sets, SettingsReadingSkipsUnknownAndBadValues) {
  // Without its own section the reader answers ERROR_EOD and takes nothing, even though a known
  // key stands under the other header.
  EXPECT_EQ(translate_settings()->set_parameters("[Other]\r\nTTH Tab Stop Spacing=3\r\n"), ERROR_EOD);
  tth_options_s tth;
  translate_options::get_tth_options(&tth);
  EXPECT_EQ(tth.tab_size, 8);

  // Good and bad entries are mixed in one section, so a bad one must not stop the reading. The
  // lower-case keys show that case does not matter, and the unknown key is passed over.
  translate_settings()->set_parameters(section("upgrade flags=1\r\ntth tab stop spacing=5\r\nNo Such Key=1\r\n"
                                               "TTH Simple Font Size=huge\r\nMTH Image Type=zz\r\n"
                                               "PTH JPEG DPI=65636\r\nMTH Font Name=" +
                                               std::string(200, 'f') + "\r\n")
                                           .c_str());
  translate_options::get_tth_options(&tth);
  EXPECT_EQ(tth.tab_size, 5);
  // "huge" is no measure, so the size stays at 11pt. The image type below likewise keeps its
  // default after "zz".
  EXPECT_EQ(tth.simple_font_size, 0x8000044Cu);
  mth_options_s mth;
  translate_options::get_mth_options(&mth);
  EXPECT_EQ(mth.image_type, 12294u);
  // Of the 200 characters the field keeps the first 127.
  EXPECT_EQ(std::string(mth.text_font_family), std::string(127, 'f'));
  pth_options_s pth;
  translate_options::get_pth_options(&pth);
  // Only the low 16 bits of the number remain: 65636 - 65536 = 100.
  EXPECT_EQ(pth.jpeg_dpi, 100);
}

TEST_F(stored_sets, BadSizeRangeTextsKeepTheBands) {
  // A table needs the exact head "v1.0-4" and twelve numbers, three for each of four bands. The
  // rows break this one way at a time: another version, eleven numbers, a last value that is no
  // number, thirteen numbers, and a head alone.
  const char* bad[] = {
      "v1.1-4,0,0,0,0,0,0,0,0,0,0,0,0",
      "v1.0-4,0x0,0x0,0x0,0x0,0x0,0x0,0x0,0x0,0x0,0x0,0x0",
      "v1.0-4,1,2,3,4,5,6,7,8,9,10,11,x",
      "v1.0-4,1,2,3,4,5,6,7,8,9,10,11,12,13",
      "v1.0-4",
      "",
  };
  for (const char* text : bad) {
    hth_font_size_s bands;
    translate_options::set_default_fsr(&bands);
    // The copy shows that a refused text changes nothing. In the row ending in "x" eleven good
    // numbers come before the bad one, so the bands may only be written once the whole text has
    // been read.
    const hth_font_size_s before = bands;
    EXPECT_EQ(translate_options::string_to_fsr(text, &bands), ERROR_SYNTAX) << text;
    EXPECT_EQ(std::memcmp(&bands, &before, sizeof bands), 0) << text;
    // In the settings the other keys of the section still apply.
    translate_settings()->set_parameters(
        section(std::string("Upgrade Flags=1\r\nHTH Size Range Table=") + text + "\r\nHTH Import Title=1\r\n").c_str());
    hth_options_s hth;
    translate_options::get_hth_options(&hth);
    EXPECT_EQ(std::memcmp(&hth.font_size_range, &before, sizeof before), 0) << text;
    // The title key stands after the bad table, so finding it set shows that the reading went on
    // past the error.
    EXPECT_EQ(hth.import_title, 1);
  }
  hth_font_size_s bands{};
  // Decimal and hexadecimal numbers may be mixed. The first number goes to the first band's lower
  // bound and the twelfth to the last band's size.
  ASSERT_EQ(translate_options::string_to_fsr("v1.0-4,1,2,3,4,5,6,7,8,9,10,11,0x8000000C", &bands), 0);
  EXPECT_EQ(bands.band[0].lower, 1u);
  EXPECT_EQ(bands.band[3].size, 0x8000000Cu);
  // The written form has a fixed length: 6 characters of head and 12 times 11 for a comma and "0x"
  // with eight digits, 138 in all, or 139 with the terminator. FSR_TEXT_SIZE must not be less than
  // that.
  char text[FSR_TEXT_SIZE];
  translate_options::fsr_to_string(&bands, text);
  EXPECT_STREQ(text, "v1.0-4,0x00000001,0x00000002,0x00000003,0x00000004,0x00000005,0x00000006,0x00000007,"
                     "0x00000008,0x00000009,0x0000000A,0x0000000B,0x8000000C");
}

TEST_F(stored_sets, CompareAnswersSoftErrorAfterOneChange) {
  hth_options_s hth;
  translate_options::get_hth_options(&hth);
  EXPECT_EQ(translate_options::compare_hth_options(&hth), 0);
  // The offsets pick a number, a name, the band table and the flags word, so the compare is shown
  // to reach each kind of field.
  for (size_t offset : {offsetof(hth_options_s, assume_utf8), offsetof(hth_options_s, image_base_filename),
                        offsetof(hth_options_s, font_size_range), offsetof(hth_options_s, flags)}) {
    hth_options_s changed = hth;
    // Flipping the lowest bit changes the byte whatever it held, so the copy is sure to differ
    // from the stored set.
    reinterpret_cast<unsigned char*>(&changed)[offset] ^= 1;
    EXPECT_EQ(translate_options::compare_hth_options(&changed), static_cast<int>(0x80000000u)) << offset;
  }
  mth_options_s mth;
  translate_options::get_mth_options(&mth);
  // The get call fills a local copy, so this change leaves the stored set as it was and the two
  // now differ by one.
  mth.image_width += 1;
  EXPECT_EQ(translate_options::compare_mth_options(&mth), ERROR_SOFT);
  rpi_options_s rpi;
  translate_options::get_rpi_options(&rpi);
  EXPECT_EQ(translate_options::compare_rpi_options(&rpi), 0);
  rpi.revision_mode = 2;
  EXPECT_EQ(translate_options::compare_rpi_options(&rpi), ERROR_SOFT);
  ppi_options_s ppi;
  translate_options::get_ppi_options(&ppi);
  ppi.reduce_leaders = 0;
  EXPECT_EQ(translate_options::compare_ppi_options(&ppi), ERROR_SOFT);
  pth_options_s pth;
  translate_options::get_pth_options(&pth);
  EXPECT_EQ(translate_options::compare_pth_options(&pth), 0);
  pth.jpeg_dpi = 72;
  EXPECT_EQ(translate_options::compare_pth_options(&pth), ERROR_SOFT);
  eii_options_s eii;
  translate_options::get_eii_options(&eii);
  EXPECT_EQ(translate_options::compare_eii_options(&eii), 0);
  // The text is empty by default, so one character is enough to make a difference.
  eii.text[0] = 'x';
  EXPECT_EQ(translate_options::compare_eii_options(&eii), ERROR_SOFT);
}

int made_pages = 0;
// The address of a static object serves as the page: it is never null and nobody has to free it.
// The counter records how often the factory was really called.
void* make_test_page() {
  ++made_pages;
  static int page;
  return &page;
}

TEST_F(stored_sets, QueryPageOnlyForTheFirstPageOutsideTheWizard) {
  // The factory pointer is shared by the process, so it is saved here and put back at the end. The
  // test uses only EXPECT, which does not leave early, so the last line is reached after a failed
  // check too.
  const translate_query_page_factory installed = translate_dll_options::query_page_factory;
  translate_dll_options::query_page_factory = make_test_page;
  EXPECT_EQ(translate_settings()->get_query_page(1, 0, 0), nullptr);
  EXPECT_EQ(translate_settings()->get_query_page(0, 1, 0), nullptr);
  EXPECT_NE(translate_settings()->get_query_page(0, 2, 0), nullptr);
  // Three requests were made but only one page, so the two refused ones never reached the factory.
  EXPECT_EQ(made_pages, 1);
  // With no factory installed, a request that would otherwise be granted answers null.
  translate_dll_options::query_page_factory = nullptr;
  EXPECT_EQ(translate_settings()->get_query_page(0, 0, 0), nullptr);
  EXPECT_STREQ(translate_settings()->name, "Translate");
  translate_dll_options::query_page_factory = installed;
}

}  // namespace
