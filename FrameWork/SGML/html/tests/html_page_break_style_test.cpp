// Header and footer styles: the 22-field text form, the default header and
// footer in a settings section, simple CSS as a page style, and merging and
// applying records edited for several breaks at once.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "FrameWork/SGML/html/html_page_break.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/strings/xstring_css.h"
#include "Platform/user_interface.h"

namespace {

// Twenty-two quoted fields with commas between them: the version comes first, and the form ends in
// four groups of two hex numbers and a text. The third field is the font size, 800003E8: 0x3E8 is
// 1000 hundredths of a point, or 10pt.
constexpr char DEFAULT_STYLE_TEXT[] =
    "\"v1.0\",\"Times New Roman, Times, Serif\",\"800003E8\",\"0\",\"0\",\"FFFFFFFF\",\"FFFFFFFF\",\"FFFFFFFF\","
    "\"FFFFFFFF\",\"\",\"00000000\",\"00000000\",\"\",\"00000000\",\"00000000\",\"\",\"00000000\",\"00000000\",\"\","
    "\"00000000\",\"00000000\",\"\"";

// Two styles are the same when every field is: their text forms agree.
bool same_style(const hpb_style_s& a, const hpb_style_s& b) {
  // Comparing texts and not bytes leaves out struct padding and whatever stands after the end of a
  // string in its array. Both buffers have the full text size, as the results of the two calls are
  // not looked at.
  char text_a[HPB_STYLE_TEXT_SIZE], text_b[HPB_STYLE_TEXT_SIZE];
  html_page_break::html_pba_style_to_string(&a, text_a, sizeof text_a);
  html_page_break::html_pba_style_to_string(&b, text_b, sizeof text_b);
  return std::strcmp(text_a, text_b) == 0;
}

TEST(PageBreakStyle, TextFormWritesAndReadsBack) {
  hpb_style_s style;
  ASSERT_EQ(html_page_break::html_pba_style_default(&style), 0);
  char text[HPB_STYLE_TEXT_SIZE];
  ASSERT_EQ(html_page_break::html_pba_style_to_string(&style, text, sizeof text), 0);
  EXPECT_STREQ(text, DEFAULT_STYLE_TEXT);
  hpb_style_s read{};
  ASSERT_EQ(html_page_break::html_pba_string_to_style(text, &read), 0);
  EXPECT_TRUE(same_style(read, style));
  // Quotes and commas in texts survive; the version compares without case.
  hpb_style_s odd = style;
  // The quote and the comma also delimit the fields, so the reader has to tell those in the name
  // from those between fields.
  std::snprintf(odd.font_family, sizeof odd.font_family, "%s", "\"Odd, Font\"");
  std::snprintf(odd.borders[2].color, sizeof odd.borders[2].color, "%s", "#FF0000");
  odd.borders[2].style = 0x38000004u;
  odd.bold = 1;
  ASSERT_EQ(html_page_break::html_pba_style_to_string(&odd, text, sizeof text), 0);
  text[1] = 'V';
  ASSERT_EQ(html_page_break::html_pba_string_to_style(text, &read), 0);
  EXPECT_TRUE(same_style(read, odd));
  char small[20];
  EXPECT_EQ(html_page_break::html_pba_style_to_string(&odd, small, sizeof small), ERROR_OVERFLOW);

  struct row {
    // The quoted version is six characters long. Adding 6 to the default text skips it and leaves
    // the comma, so the first row differs from a good text in its version alone.
    std::string text;
    int result;  // 1: any error
  } rows[] = {
      {std::string("\"V1.1\"") + (DEFAULT_STYLE_TEXT + 6), ERROR_SYNTAX},
      // Cut after the tenth field.
      {std::string(DEFAULT_STYLE_TEXT).substr(0, std::string(DEFAULT_STYLE_TEXT).find(",\"00000000\"")), 1},
      {"", 1},
  };
  for (const row& r : rows) {
    // Starts as a known style, so the comparison after the call shows that a failed read leaves
    // the target as it was, even when ten good fields came before the cut.
    hpb_style_s kept = odd;
    const int rc = html_page_break::html_pba_string_to_style(r.text.c_str(), &kept);
    if (r.result == 1) {
      EXPECT_LT(rc, 0) << r.text;
    } else {
      EXPECT_EQ(rc, r.result) << r.text;
    }
    EXPECT_TRUE(same_style(kept, odd)) << r.text;
  }
}

class PageBreakDefaults : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ui_set_quiet(true);
    // The name of the running test is part of the folder name, so the tests of this fixture do not
    // write to the same file.
    folder = std::filesystem::temp_directory_path() /
             ("hpb_defaults_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
    file = (folder / "breaks.ini").string();
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::filesystem::path folder;
  std::string file;
  html_page_break breaks;
};

TEST_F(PageBreakDefaults, WrittenDefaultsLoadBack) {
  char a[] = "Left \"quoted\"", c[] = "Page 1", free_text[] = "<p>free</p>";
  hpb_entry_s entry{};
  html_page_break::html_pba_group_default(&entry.footer);
  html_page_break::html_pba_group_default(&entry.header);
  entry.footer.format = HPB_FORMAT_LEFT_RIGHT;
  // The quotes in this text have to survive the file. text_b is not set here and loads back as an
  // empty string.
  entry.footer.text_a = a;
  entry.footer.text_c = c;
  entry.footer.space = 0x80000190u;
  entry.footer.style_default.italic = 1;
  entry.header.format = HPB_FORMAT_FREE;
  entry.header.text_free = free_text;
  entry.header.space = 0x800000C8u;
  ASSERT_EQ(breaks.html_pba_write(&entry, nullptr, file.c_str()), 0);

  hpb_entry_s loaded{};
  xStringPool pool;
  ASSERT_EQ(breaks.html_pba_load_default(&loaded, 0, &pool, "", file.c_str()), 0);
  EXPECT_EQ(loaded.footer.format, HPB_FORMAT_LEFT_RIGHT);
  EXPECT_STREQ(loaded.footer.text_a, "Left \"quoted\"");
  EXPECT_STREQ(loaded.footer.text_b, "");
  EXPECT_STREQ(loaded.footer.text_c, "Page 1");
  EXPECT_EQ(loaded.footer.space, 0x80000190u);
  EXPECT_TRUE(same_style(loaded.footer.style_default, entry.footer.style_default));
  EXPECT_EQ(loaded.header.format, HPB_FORMAT_FREE);
  EXPECT_STREQ(loaded.header.text_free, "<p>free</p>");
  EXPECT_EQ(loaded.header.space, 0x800000C8u);

  // Without a pool the texts go into the caller's buffers, cut to their sizes.
  char texts[8][16] = {};
  hpb_entry_s into{};
  char** slots[8] = {&into.footer.text_free, &into.footer.text_a, &into.footer.text_b, &into.footer.text_c,
                     &into.header.text_free, &into.header.text_a, &into.header.text_b, &into.header.text_c};
  for (int i = 0; i < 8; ++i) *slots[i] = texts[i];
  EXPECT_EQ(breaks.html_pba_load_default(&into, 0, nullptr, nullptr, file.c_str()), ERROR_PARAMETER);
  // The first size is for the free texts, the second for the cell texts. Five bytes hold four
  // characters and the end mark, which cuts the text to "Left"; 16 are enough for the eleven
  // characters of the free one. With neither pool nor sizes, the call before is refused.
  ASSERT_EQ(breaks.html_pba_load_default(&into, 0, nullptr, nullptr, file.c_str(), 16, 5), 0);
  EXPECT_STREQ(into.footer.text_a, "Left");
  EXPECT_STREQ(into.header.text_free, "<p>free</p>");
}

TEST_F(PageBreakDefaults, MissingKeysGiveDefaults) {
  {
    // The block ends the life of the stream, so the file is written and closed before it is
    // loaded.
    std::ofstream out(file);
    out << "[Page Break Default]\r\nFooter B (Center)=Only\r\nFooter Style=broken\r\n";
  }
  hpb_entry_s loaded{};
  // Set to something else beforehand, so the 0 checked below has to come from the load.
  loaded.header.format = 4;
  xStringPool pool;
  ASSERT_EQ(breaks.html_pba_load_default(&loaded, 0, &pool, nullptr, file.c_str()), 0);
  EXPECT_EQ(loaded.footer.format, 0);
  EXPECT_EQ(loaded.header.format, 0);
  EXPECT_EQ(loaded.footer.space, 0x80000258u);
  EXPECT_EQ(loaded.header.space, 0x80000258u);
  EXPECT_STREQ(loaded.footer.text_b, "Only");
  hpb_style_s expected;
  html_page_break::html_pba_style_default(&expected);
  // A style text that cannot be parsed gives the whole default style, and the load still succeeds.
  EXPECT_TRUE(same_style(loaded.footer.style_default, expected));
  EXPECT_EQ(loaded.footer.style_left.font_size, 0xFFFFFFFFu);
}

TEST(PageBreakStyle, SimpleCssBecomesAPageStyle) {
  struct row {
    const char* css;
    int result;
    const char* message;
  } rows[] = {
      {"color: red; padding-left: 4pt", ERROR_SYNTAX, "Unsupported properties 'color'"},
      {"padding-left: 4pt; font-weight: bold", 0, ""},
      {"text-align: center; margin-top: 2pt; margin-left: 1pt; padding-left: 4pt", ERROR_SYNTAX,
       "Unsupported properties 'text-align', 'margin-top', 'margin-left'"},
  };
  for (const row& r : rows) {
    xString::css_simple_s css;
    xString::css_properties_to_structure(r.css, &css, nullptr);
    hpb_style_s style;
    html_page_break::html_pba_style_default(&style);
    // Filled beforehand, so the empty message in the good row shows that the call cleared it.
    char message[256] = "junk";
    EXPECT_EQ(html_page_break::css_simple_to_page_style(&css, &style, message), r.result) << r.css;
    EXPECT_STREQ(message, r.message) << r.css;
    // The padding is set in the failing rows as well: an unsupported property is reported but does
    // not stop the others. 4pt is 400 hundredths, 0x190, under the 0x80000000 that marks a
    // measure.
    EXPECT_EQ(style.padding_left, 0x80000190u) << r.css;
  }
}

TEST(PageBreakStyle, MergingMarksWhatDiffers) {
  hpb_style_s merged, other;
  html_page_break::html_pba_style_default(&merged);
  html_page_break::html_pba_style_default(&other);
  // The same name in other letter case counts as a difference when styles are merged.
  std::snprintf(other.font_family, sizeof other.font_family, "%s", "times new roman, times, serif");
  other.borders[1].width = 0x80000064u;
  ASSERT_EQ(html_page_break::map_aggregate_style(&merged, &other), 0);
  EXPECT_STREQ(merged.font_family, "(mixed)");
  EXPECT_EQ(merged.font_size, 0x800003E8u);
  // FFFFFFFE marks numbers that differ, as "(mixed)" does for texts. It is not the FFFFFFFF that
  // the default style holds in its padding fields.
  EXPECT_EQ(merged.borders[1].width, 0xFFFFFFFEu);
  EXPECT_STREQ(merged.borders[1].color, "");

  struct row {
    const char *a, *b;
    // What a PageNo field shows is left out of the comparison: 3 and 17 agree there, but differ as
    // plain text. 0 stands for the same, ERROR_EOD for different.
    int result;
  } rows[] = {
      {"Page <!-- Field: Sequence; Name: PageNo -->3<!-- Field: /Sequence -->",
       "Page <!-- Field: Sequence; Name: PageNo -->17<!-- Field: /Sequence -->", 0},
      {"Page 3", "Page 17", ERROR_EOD},
      {"<b>x</b>", "<b>x</b>", 0},
      {"<b>x</b>", "<b>x</b> y", ERROR_EOD},
      {"", "", 0},
  };
  for (const row& r : rows) EXPECT_EQ(html_page_break::map_compare_html(r.a, r.b), r.result) << r.a << " | " << r.b;
}

TEST(PageBreakStyle, ApplyingKeepsWhatIsMixed) {
  platform::ui_set_quiet(true);
  html_page_break breaks;
  auto record = std::make_unique<hpb_entry_p_s>();
  xStringPool pool;
  ASSERT_EQ(hpb_text_area_pool(record.get(), &pool), 0);
  for (auto [slot, text] : {std::pair{&record->footer.text_a, "A1"}, std::pair{&record->footer.text_c, "C1"},
                            std::pair{&record->header.text_b, "H1"}})
    pool.put_string(text, -1, slot);
  breaks.read_break_correct_nulls(&pool, record.get());
  record->footer.format = HPB_FORMAT_LEFT_RIGHT;
  record->footer.space = 0x80000190u;
  record->header.format = HPB_FORMAT_CENTER;
  record->sequence = 7;

  char mixed[] = "(mixed)", replaced[] = "New";
  hpb_entry_s edited{};
  html_page_break::html_pba_group_default(&edited.footer);
  html_page_break::html_pba_group_default(&edited.header);
  // A layout of -2 means that the edited breaks differ in it, so the footer keeps its texts as a
  // whole: A1 stays although text_a says New. The space, marked FFFFFFFE, is kept too.
  edited.footer.format = -2;
  edited.footer.text_a = replaced;
  edited.footer.space = 0xFFFFFFFEu;
  edited.header.format = HPB_FORMAT_RIGHT;
  // With a layout given, the texts are judged one by one: "(mixed)" leaves H1 in place, while New
  // goes into the right cell. The style works the same way: the font stays and bold is set.
  edited.header.text_b = mixed;
  edited.header.text_c = replaced;
  std::snprintf(edited.header.style_default.font_family, 128, "%s", "(mixed)");
  edited.header.style_default.bold = 1;
  ASSERT_EQ(breaks.apply_to_break(record.get(), &edited), 0);
  EXPECT_EQ(record->footer.format, HPB_FORMAT_LEFT_RIGHT);
  EXPECT_STREQ(record->footer.text_a, "A1");
  EXPECT_STREQ(record->footer.text_c, "C1");
  EXPECT_EQ(record->footer.space, 0x80000190u);
  EXPECT_EQ(record->header.format, HPB_FORMAT_RIGHT);
  EXPECT_STREQ(record->header.text_b, "H1");
  EXPECT_STREQ(record->header.text_c, "New");
  EXPECT_STREQ(record->header.text_a, "");
  EXPECT_STREQ(record->header.style_default.font_family, "");
  EXPECT_EQ(record->header.style_default.bold, 1);
  // The edited record has sequence 0, so the 7 shows that applying does not touch the number of
  // the break itself.
  EXPECT_EQ(record->sequence, 7);
  EXPECT_STREQ(record->text_area, "--");
}

}  // namespace
