// meta_to_html: one metafile and a slide series as a page, picture names,
// the text of the text records with its joins and escapes, the fallback
// set, the missing base path, and metafiles that are not sound.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/box_answers.h"
#include "FrameWork/Translate/conversion/meta_to_html.h"
#include "Platform/file_system.h"
#include "Platform/module_path.h"
#include "Platform/process.h"
#include "Platform/win/gdi.h"
#include "Platform/win/metafile.h"

namespace {

// One text record to be recorded: the position and text of a TextOut call. wide picks TextOutW
// over TextOutA. The 8-bit form passes the bytes of text on unchanged, so "\xe9" reaches the
// record as that one byte.
struct mth_text_s {
  int x, y;
  std::string text;
  bool wide;
};

// A metafile recorded by the layer with the given text records.
void mth_record(const std::string& name, const std::vector<mth_text_s>& texts) {
  // The frame is in hundredths of a millimetre, as CreateEnhMetaFile takes it: 100 mm by 50 mm.
  win::RECT frame{0, 0, 10000, 5000};
  // The ASSERT below leaves only this helper, since a fatal gtest failure returns from the
  // function it stands in. The calling test runs on and then fails on the file that was not made.
  win::HDC dc = win::CreateEnhMetaFileA(nullptr, name.c_str(), &frame, nullptr);
  ASSERT_NE(dc, nullptr);
  win::Rectangle(dc, 5, 5, 300, 100);
  for (const mth_text_s& t : texts) {
    if (t.wide) {
      // Each char is widened by itself, with no decoding. Where char is signed, a byte from 0x80
      // up would be sign-extended (0xE9 to 0xFFE9), so wide records must hold ASCII only.
      std::u16string wide(t.text.begin(), t.text.end());
      win::TextOutW(dc, t.x, t.y, wide.c_str(), static_cast<int>(wide.size()));
    } else {
      win::TextOutA(dc, t.x, t.y, t.text.c_str(), static_cast<int>(t.text.size()));
    }
  }
  // Closing completes the file on disk. The handle it returns is freed at once, because the tests
  // read the file by its name; deleting the handle of a disk metafile leaves the file in place.
  win::HENHMETAFILE made = win::CloseEnhMetaFile(dc);
  ASSERT_NE(made, nullptr);
  win::DeleteEnhMetaFile(made);
}

// A file that cannot be opened gives an empty string, the same as an empty file. The tests for
// refused input rely on this when they expect html to be "".
std::string mth_read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The search moves on by one character after each hit, so overlapping hits count too: "aa" is
// found three times in "aaaa".
size_t mth_count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The options that the tests start from and change one at a time. Fields not set here are zero.
// The width of 600 and quality of 75 differ from the 670 and 100 that the fallback set brings, so
// a test can tell which set was used.
mth_options_s mth_defaults() {
  mth_options_s o{};
  o.add_page_breaks = 1;
  o.include_html_header = 1;
  o.create_images = 1;
  o.image_type = 0x3006;
  std::snprintf(o.image_sub_path, sizeof o.image_sub_path, "%s", "graphics");
  std::snprintf(o.image_base_filename, sizeof o.image_base_filename, "%s", "image_001");
  o.image_width = 600;
  o.image_quality = 75;
  o.create_text = 1;
  o.text_font_size = 0x40000064u;
  std::snprintf(o.text_font_color, sizeof o.text_font_color, "%s", "White");
  return o;
}

// Gives each test an empty folder of its own and a dialog runner that answers message boxes
// without showing them. Tests put their metafiles in the folder, call convert, and look at the
// page, the pictures under graphics/ and the options left in used.
class MetaToHtml : public ::testing::Test {
 protected:
  void SetUp() override {
    // The name must fit in 63 characters, or snprintf cuts off the closing slash and the paths
    // built from folder no longer point inside it. The longest test name here has 43 letters: 9
    // for "mth_test_", 7 for a seven-digit process id, 1 for the underscore, 43, and 1 for the
    // slash make 61.
    char name[64];
    std::snprintf(name, sizeof name, "mth_test_%u_%s/", platform::current_process_id(),
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    folder = platform::temp_folder() + name;
    // A folder of the same name can be left by a stopped run whose process id has come round
    // again. Its Slide files would otherwise join a series and change the counts.
    remove_tree(folder);
    platform::fs_make_directory(folder.c_str());
    // The list of box texts is shared by all tests in the process, so it is emptied here; the
    // tests check its exact size.
    test_boxes::box_texts().clear();
    mb::set_dialog_runner(test_boxes::answer_box<1>);
  }
  void TearDown() override {
    mb::set_dialog_runner(nullptr);
    remove_tree(folder);
  }
  // Removes the files in graphics/, then that folder, then the files beside it and the folder
  // itself, since a folder must be empty before it can be removed. It goes no deeper than this, so
  // a test that makes another subfolder has to remove it itself. The path must end in a slash.
  static void remove_tree(const std::string& path) {
    std::vector<std::string> names;
    if (platform::fs_regular_file_names((path + "graphics/").c_str(), &names))
      for (const std::string& n : names) std::remove((path + "graphics/" + n).c_str());
    platform::fs_remove_directory((path + "graphics/").c_str());
    names.clear();
    if (platform::fs_regular_file_names(path.c_str(), &names))
      for (const std::string& n : names) std::remove((path + n).c_str());
    platform::fs_remove_directory(path.c_str());
  }
  // Runs one conversion into out.htm and reads the page back, whatever the result was, so after a
  // refusal html shows whether anything was written. The base path is the page's own path, and the
  // tests find the pictures in graphics/ beside it.
  int convert(const std::string& source, const mth_options_s& options, std::string* html, uint32_t flags = 0) {
    meta_to_html converter;
    converter.base_path = folder + "out.htm";
    converter.options = options;
    converter.flags = flags;
    const int result = converter.stream_to_html(source.c_str(), (folder + "out.htm").c_str());
    *html = mth_read(folder + "out.htm");
    // The converter can replace its options while it runs, so they are kept for tests that check
    // which values were applied.
    used = converter.options;
    return result;
  }
  std::string folder;
  mth_options_s used{};
};

TEST_F(MetaToHtml, OneMetafileGivesAFramedPictureAndItsText) {
  mth_record(folder + "one.emf", {{10, 10, "Hello", true}});
  std::string html;
  ASSERT_EQ(convert(folder + "one.emf", mth_defaults(), &html), 0);
  EXPECT_EQ(html.rfind("<HTML>", 0), 0u);
  const size_t picture = html.find("<IMG SRC=\"graphics/image_001.jpg\" ALT=\"\">");
  const size_t text = html.find(">Hello</P>");
  ASSERT_NE(picture, std::string::npos) << html;
  ASSERT_NE(text, std::string::npos) << html;
  EXPECT_LT(picture, text);
  // Page breaks are switched on in the defaults, yet a single metafile gets none.
  EXPECT_EQ(mth_count(html, "Field: Page"), 0u);
  EXPECT_NE(html.find("</BODY>\r\n</HTML>\r\n"), std::string::npos);
  // A JPEG file, which ImageMagick's identify decodes where it is installed.
  const std::string jpeg = mth_read(folder + "graphics/image_001.jpg");
  ASSERT_GT(jpeg.size(), 2u);
  EXPECT_EQ(jpeg.substr(0, 2), "\xFF\xD8");
  if (std::system("command -v identify >/dev/null 2>&1") == 0)
    EXPECT_EQ(std::system(("identify '" + folder + "graphics/image_001.jpg' >/dev/null 2>&1").c_str()), 0);
}

TEST_F(MetaToHtml, ASlideSeriesConvertsInNameOrderWithBreaks) {
  // Recorded from 3 down to 1, so that creation order cannot pass for name order.
  for (int i = 3; i >= 1; --i) mth_record(folder + "Slide" + std::to_string(i) + ".emf", {{10, 10, "S" + std::to_string(i), true}});
  mth_record(folder + "Other1.emf", {{10, 10, "not this", true}});
  std::string html;
  // The conversion starts from the middle slide, yet the whole series must come out. The value 1
  // in the series bits takes all matching files; the value 2, used in a later test, asks first.
  ASSERT_EQ(convert(folder + "Slide2.emf", mth_defaults(), &html, 1u << MTH_SERIES_SHIFT), 0);
  const size_t s1 = html.find(">S1<"), s2 = html.find(">S2<"), s3 = html.find(">S3<");
  ASSERT_NE(s1, std::string::npos);
  ASSERT_NE(s2, std::string::npos);
  ASSERT_NE(s3, std::string::npos);
  EXPECT_LT(s1, s2);
  EXPECT_LT(s2, s3);
  EXPECT_EQ(html.find("not this"), std::string::npos);
  // One break follows each slide, the last one included: the first lies between S1 and S2, and the
  // last comes after S3.
  EXPECT_EQ(mth_count(html, "Field: Page"), 3u);
  const size_t first_break = html.find("Field: Page");
  EXPECT_GT(first_break, s1);
  EXPECT_LT(first_break, s2);
  EXPECT_GT(html.rfind("Field: Page"), s3);
  for (const char* name : {"image_001.jpg", "image_002.jpg", "image_003.jpg"})
    EXPECT_NE(html.find(name), std::string::npos) << name;
}

// The question's hint and kind, beside the text the box stand-in keeps.
std::string& mth_box_hint() {
  static std::string hint;
  return hint;
}
// Starts at -1, so the check for 2 fails if no box was ever shown.
int mth_box_kind = -1;
int mth_answer_with_hint(mb::mb_control_s* box) {
  mth_box_hint() = box->hint ? box->hint : "";
  mth_box_kind = box->button_kind;
  return test_boxes::answer_box<1>(box);
}

TEST_F(MetaToHtml, ASeriesAskedForConvertsOneFileOnNo) {
  for (int i = 1; i <= 2; ++i) mth_record(folder + "Slide" + std::to_string(i) + ".emf", {{10, 10, "S" + std::to_string(i), true}});
  // The answer has to be queued before convert runs, and the runner set here replaces the one from
  // SetUp; TearDown clears it again.
  test_boxes::box_answers() = {mb::IDNO};
  mb::set_dialog_runner(mth_answer_with_hint);
  std::string html;
  // Answering No is not a cancel: the conversion still succeeds, with just the file that was
  // named.
  ASSERT_EQ(convert(folder + "Slide2.emf", mth_defaults(), &html, 2u << MTH_SERIES_SHIFT), 0);
  ASSERT_EQ(test_boxes::box_texts().size(), 1u);
  EXPECT_EQ(test_boxes::box_texts()[0], "The folder contains 2 matching files, convert all the files?");
  EXPECT_EQ(mth_box_hint(),
            "Selecting \"No\" will convert the single file (slide) while selecting \"Yes\" will convert all matching "
            "sequenced files.");
  EXPECT_EQ(mth_box_kind, 2);  // Yes and No
  EXPECT_EQ(html.find(">S1<"), std::string::npos);
  EXPECT_NE(html.find(">S2<"), std::string::npos);
}

TEST_F(MetaToHtml, PictureNamesNumberFromTheBaseName) {
  for (int i = 1; i <= 2; ++i) mth_record(folder + "Slide" + std::to_string(i) + ".emf", {{10, 10, "x", true}});
  mth_options_s o = mth_defaults();
  // A base name without digits gets a three-digit number from 001, giving shot001 and shot002. The
  // default image_001 already ends in a number and is counted up from there, to image_002 and
  // image_003.
  std::snprintf(o.image_base_filename, sizeof o.image_base_filename, "%s", "shot");
  std::string html;
  ASSERT_EQ(convert(folder + "Slide1.emf", o, &html, 1u << MTH_SERIES_SHIFT), 0);
  EXPECT_NE(html.find("graphics/shot001.jpg"), std::string::npos) << html;
  EXPECT_NE(html.find("graphics/shot002.jpg"), std::string::npos);
}

TEST_F(MetaToHtml, TextRecordsJoinAndEscape) {
  // An empty expected text means that only the absence of a space is checked. Records join with a
  // space when they lie on different lines (y 10 and 60) or far apart on one line (x 10 and 900),
  // and without one when close (x 10 and 20). The byte 0xE9 is 233, hence caf&#233;.
  const struct {
    const char* name;
    std::vector<mth_text_s> texts;
    const char* expected;
  } cases[] = {
      {"two lines", {{10, 10, "A&B", true}, {10, 60, "C", true}}, "A&amp;B C"},
      {"one line, close together", {{10, 10, "AB", true}, {20, 10, "CD", true}}, ""},
      {"one line, far apart", {{10, 10, "AB", true}, {900, 10, "CD", true}}, "AB CD"},
      {"a less-than sign", {{10, 10, "a<b", true}}, "a&lt;b"},
      {"an 8-bit record with e acute", {{10, 10, "caf\xe9", false}}, "caf&#233;"},
      {"an 8-bit record with markup", {{10, 10, "x>y&z", false}}, "x&gt;y&amp;z"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    mth_record(folder + "t.emf", c.texts);
    meta_to_html converter;
    // The text pass is called directly, without a base path or options, and leaves its result in
    // converter.text, already escaped for HTML.
    ASSERT_EQ(converter.meta_to_text_segment((folder + "t.emf").c_str()), 0);
    if (c.expected[0])
      EXPECT_EQ(converter.text, c.expected);
    else
      EXPECT_EQ(converter.text.find(' '), std::string::npos) << converter.text;
  }
}

TEST_F(MetaToHtml, WithoutPicturesAndTextTheFallbackSetApplies) {
  mth_record(folder + "one.emf", {{10, 10, "Hello", true}});
  mth_options_s o = mth_defaults();
  // With both outputs off there would be nothing to write, so the converter turns to its fallback
  // set: pictures and text both appear, and the width of 100 and quality of 75 asked for here give
  // way to 670 and 100.
  o.create_images = 0;
  o.create_text = 0;
  o.image_width = 100;
  std::string html;
  ASSERT_EQ(convert(folder + "one.emf", o, &html), 0);
  EXPECT_EQ(used.image_width, 670);
  EXPECT_EQ(used.image_quality, 100);
  EXPECT_NE(html.find("<IMG"), std::string::npos);
  EXPECT_NE(html.find(">Hello</P>"), std::string::npos);
}

TEST_F(MetaToHtml, TextPastTheBufferIsCutWithOneWarning) {
  std::vector<mth_text_s> texts;
  // 600 records of 4000 characters make 2,400,000, which must stay above MTH_TEXT_LIMIT for the
  // cut to happen. If the limit is raised, these numbers have to grow with it.
  const std::string line(4000, 'w');
  for (int i = 0; i < 600; ++i) texts.push_back({10, 10 + 20 * i, line, false});
  mth_record(folder + "long.emf", texts);
  // The word class is needed because the C library's function log hides the class name. The log is
  // declared before the converter, so it outlives the converter that points to it.
  class log messages;
  meta_to_html converter;
  converter.base_path = folder + "out.htm";
  converter.options = mth_defaults();
  // Text stays on, so turning off the pictures alone does not bring in the fallback set.
  converter.options.create_images = 0;
  converter.message_log = &messages;
  ASSERT_EQ(converter.stream_to_html((folder + "long.emf").c_str(), (folder + "out.htm").c_str()), 0);
  EXPECT_EQ(converter.text.size(), MTH_TEXT_LIMIT);
  // Many records lie past the limit, but the warning is given once and not for each of them.
  EXPECT_EQ(messages.get_message_count(LOG_WARNING), 1);
  // The 4096 leaves room for the page's markup around the text.
  EXPECT_LT(mth_read(folder + "out.htm").size(), MTH_TEXT_LIMIT + 4096);
}

// A slide that LibreOffice exported as an enhanced and as a placeable
// Windows metafile: the text of its two lines, in reading order.
TEST_F(MetaToHtml, LibreOfficeMetafilesGiveTheSlidesText) {
  for (const char* file : {"libreoffice_slide.emf", "libreoffice_slide.wmf"}) {
    SCOPED_TRACE(file);
    meta_to_html converter;
    ASSERT_EQ(converter.meta_to_text_segment((std::string(CADREL_TEST_DATA) + "/metafiles/" + file).c_str()), 0);
    EXPECT_EQ(converter.text, "Seed title &amp; text Second line caf&#233;");
  }
}

// The characters of a text as code points written in UTF-8, white space
// left out and the entities HTML and SVG writers use decoded, so that our
// page's text and a peer's SVG compare character for character.
std::string mthp_plain(const std::string& text) {
  std::string out;
  // Writes one code point as one to three bytes, dropping ASCII white space. For 0xE9 the two-byte
  // branch gives 0xC0 | 3 and 0x80 | 0x29, that is C3 A9.
  auto put = [&out](unsigned long c) {
    if (c < 0x80) {
      if (!std::isspace(static_cast<int>(c))) out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  };
  for (size_t n = 0; n < text.size(); ++n) {
    // An ampersand starts an entity only if a semicolon follows within ten characters; otherwise
    // it is an ordinary character, as in "Tom & Jerry".
    const size_t end = text[n] == '&' ? text.find(';', n) : std::string::npos;
    if (end == std::string::npos || end - n > 10) {
      const unsigned char c = static_cast<unsigned char>(text[n]);
      // The number of continuation bytes the lead byte promises. If one is missing or is not of
      // the form 10xxxxxx, follow drops to 0, which also ends the loop, and the byte is taken as
      // Latin-1. A lone E9 at the end of "caf" promises two, finds none, and becomes C3 A9, just
      // as &#233; does.
      size_t follow = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC2 ? 1 : 0;
      for (size_t k = 1; k <= follow; ++k)
        if (n + k >= text.size() || (static_cast<unsigned char>(text[n + k]) & 0xC0) != 0x80) follow = 0;
      if (c >= 0x80 && follow) {  // UTF-8 already
        out.append(text, n, follow + 1);
        // The loop's own ++n steps over the remaining byte.
        n += follow;
      } else {  // wmf2svg writes a Windows metafile's Latin-1 bytes as they are
        put(c);
      }
      continue;
    }
    const std::string name = text.substr(n + 1, end - n - 1);
    // Named and numeric entities become their character, &#xE9; and &#233; alike. An unknown name
    // is kept as it was written, so it shows up as a difference and is not lost.
    if (name == "amp") put('&');
    else if (name == "lt") put('<');
    else if (name == "gt") put('>');
    else if (name == "quot") put('"');
    else if (name == "apos") put('\'');
    else if (name.size() > 1 && name[0] == '#')
      put(name[1] == 'x' ? std::strtoul(name.c_str() + 2, nullptr, 16) : std::strtoul(name.c_str() + 1, nullptr, 10));
    else
      out += "&" + name + ";";
    n = end;
  }
  return out;
}

// The text elements of an SVG in document order (wmf2svg writes one element
// a character, emf2svg one a run, in CDATA).
std::string mthp_svg_text(const std::string& svg) {
  std::string out;
  // Takes the content between each start tag and the next </text>. An element cut off at the end
  // of the file stops the search, and what was gathered before it still counts.
  for (size_t at = svg.find("<text"); at != std::string::npos; at = svg.find("<text", at + 1)) {
    const size_t open_end = svg.find('>', at);
    const size_t close = svg.find("</text>", open_end);
    if (open_end == std::string::npos || close == std::string::npos) break;
    std::string body = svg.substr(open_end + 1, close - open_end - 1);
    // The CDATA opening is 9 characters and its closing 3, hence the 12. Inside CDATA an ampersand
    // stands for itself, so it is written as &amp; here to come through the entity decoding in
    // mthp_plain as one plain character.
    if (body.compare(0, 9, "<![CDATA[") == 0 && body.size() >= 12) {
      for (char c : body.substr(9, body.size() - 12)) out += c == '&' ? std::string("&amp;") : std::string(1, c);
    } else {
      out += body;
    }
  }
  return mthp_plain(out);
}

bool mthp_have(const char* tool) {
  return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Metafiles from LibreOffice (a slide, a page with a table, a Calc sheet),
// from Inkscape and from the layer's own recorder: the text the converter
// finds is the text of the peers' SVG text elements, in reading order, and
// the picture it writes decodes.
TEST_F(MetaToHtml, RealMetafilesGiveThePeersTextAndPictures) {
  // Each peer covers one kind of metafile. With only one installed the files of the other kind are
  // passed over, and the test is skipped only when both are missing.
  const bool emf_peer = mthp_have("emf2svg-conv"), wmf_peer = mthp_have("wmf2svg"), identify = mthp_have("identify");
  if (!emf_peer && !wmf_peer) GTEST_SKIP() << "neither emf2svg-conv nor wmf2svg is installed";
  // ASCII in the 8-bit records: emf2svg drops the characters past ASCII of
  // those (ours are Windows-1252, as the table test above shows).
  mth_record(folder + "recorded.emf", {{10, 10, "Recorded title", true},
                                       {10, 60, "Tom & Jerry <3>", true},
                                       {10, 110, "Left", false},
                                       {900, 110, "right", false}});
  const std::string data = std::string(CADREL_TEST_DATA) + "/metafiles/";
  const std::string files[] = {data + "libreoffice_slide.emf",  data + "libreoffice_slide.wmf",
                               data + "libreoffice_table.emf",  data + "libreoffice_table.wmf",
                               data + "libreoffice_sheet.emf",  data + "libreoffice_sheet.wmf",
                               data + "inkscape_text.emf",      data + "inkscape_text.wmf",
                               folder + "recorded.emf"};
  int compared = 0;
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    const bool wmf = file.compare(file.size() - 4, 4, ".wmf") == 0;
    if (!(wmf ? wmf_peer : emf_peer)) continue;
    const std::string svg = folder + "peer.svg";
    const std::string command = wmf ? "wmf2svg -o '" + svg + "' '" + file + "'"
                                    : "emf2svg-conv -i '" + file + "' -o '" + svg + "'";
    // The SVG of the file before is removed first, so a peer that writes nothing leads to an empty
    // text and a failure, not to a comparison with old text.
    std::remove(svg.c_str());
    ASSERT_EQ(std::system((command + " >/dev/null 2>&1").c_str()), 0);
    const std::string expected = mthp_svg_text(mth_read(svg));
    ASSERT_FALSE(expected.empty());
    meta_to_html reader;
    ASSERT_EQ(reader.meta_to_text_segment(file.c_str()), 0);
    // White space is left out on both sides, because the peers split text into elements in their
    // own ways. The spaces that join records are checked in TextRecordsJoinAndEscape instead.
    EXPECT_EQ(mthp_plain(reader.text), expected) << reader.text;
    std::string html;
    ASSERT_EQ(convert(file, mth_defaults(), &html), 0);
    // The page must hold the text exactly as the text pass gave it, escapes included, so it is not
    // escaped a second time.
    EXPECT_NE(html.find(reader.text), std::string::npos);
    const std::string picture = folder + "graphics/image_001.jpg";
    EXPECT_EQ(mth_read(picture).substr(0, 2), "\xFF\xD8");
    if (identify) EXPECT_EQ(std::system(("identify '" + picture + "' >/dev/null 2>&1").c_str()), 0);
    // All the files use the same picture name, so a picture left here could hide that the next
    // conversion wrote none.
    std::remove(picture.c_str());
    ++compared;
  }
  EXPECT_GT(compared, 0);
}

TEST_F(MetaToHtml, WithoutABasePathItRefuses) {
  meta_to_html converter;
  converter.options = mth_defaults();
  // Neither file exists, and none is needed: the missing base path is refused with ERROR_CONTEXT.
  EXPECT_EQ(converter.stream_to_html("x.emf", "y.htm"), ERROR_CONTEXT);
  ASSERT_EQ(test_boxes::box_texts().size(), 1u);
  EXPECT_EQ(test_boxes::box_texts()[0],
            "A base path is required to use this function. Save the window/file or provide a destination file.");
  // Silent mode gives the same error but shows no box, so the count stays at 1.
  converter.flags = MTH_SILENT;
  EXPECT_EQ(converter.stream_to_html("x.emf", "y.htm"), ERROR_CONTEXT);
  EXPECT_EQ(test_boxes::box_texts().size(), 1u);
}

TEST_F(MetaToHtml, UnsoundMetafilesGiveTheirErrorsAndNoPage) {
  // 88 bytes is the length of the basic EMF header, and the record size at offset 4 is 0x58, also
  // 88, so the header record is whole. The signature " EMF" stands at offset 40. Only the file's
  // byte count at offset 48 is out of line: 65535 against 88.
  std::string emf_head(88, '\0');
  emf_head[0] = 1;  // EMR_HEADER, then a size far past the file
  emf_head[4] = 0x58;
  emf_head[40] = ' ';
  emf_head[41] = 'E';
  emf_head[42] = 'M';
  emf_head[43] = 'F';
  emf_head[48] = static_cast<char>(0xFF);
  emf_head[49] = static_cast<char>(0xFF);
  // The Windows metafile case passes its length of 6 to std::string, since its last two bytes are
  // zero and a plain C string would end after four.
  const struct {
    const char* name;
    const char* file;
    std::string bytes;
    bool refused;  // else read as far as its records go, with no text
  } cases[] = {
      {"not a metafile", "junk.emf", "this is not a metafile at all", true},
      {"an empty file", "empty.emf", "", true},
      {"a header whose byte count runs past the file", "sizes.emf", emf_head, false},
      {"a Windows metafile cut short", "short.wmf", std::string("\xd7\xcd\xc6\x9a\0\0", 6), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    { std::ofstream(folder + c.file, std::ios::binary) << c.bytes; }
    // The stream above is a temporary that closes at the end of its statement, so the bytes are on
    // disk before the converter opens the file.
    meta_to_html converter;
    const int result = converter.meta_to_text_segment((folder + c.file).c_str());
    EXPECT_TRUE(converter.text.empty());
    // For a file that is not refused, only the empty text is checked; its result code is left
    // open.
    if (!c.refused) continue;
    EXPECT_LT(result, 0);
    std::string html;
    mth_options_s o = mth_defaults();
    // With pictures off and text on, the error has to come through the page conversion from
    // reading the text, and no page may be left behind.
    o.create_images = 0;
    EXPECT_LT(convert(folder + c.file, o, &html), 0);
    EXPECT_EQ(html, "");
  }
}

}  // namespace
