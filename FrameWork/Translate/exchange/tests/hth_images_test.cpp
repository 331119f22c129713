// Images through the clean-up converter: placed once beside the destination,
// converted or copied under the next free numbered name, the IMG rewritten,
// and the red note with its message where an image cannot be kept.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/output_stream.h"
#include "FrameWork/Support/strings/text_find.h"
#include "FrameWork/Translate/exchange/html_to_html.h"
#include "FrameWork/Translate/exchange/translate_options.h"

namespace {

namespace fs = std::filesystem;

// A 4 by 4 RGB picture.
const unsigned char hth_img_png[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00,
    0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x04, 0x08, 0x02, 0x00, 0x00, 0x00, 0x26, 0x93, 0x09, 0x29, 0x00,
    0x00, 0x00, 0x29, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x0D, 0xC7, 0x31, 0x01, 0x00, 0x00, 0x0C, 0xC2,
    0x30, 0x84, 0x55, 0x18, 0x67, 0x45, 0x21, 0x70, 0xCB, 0x97, 0x24, 0x12, 0x1B, 0x17, 0x13, 0x04, 0x8B,
    0xE3, 0x53, 0xA9, 0xAD, 0xEB, 0x67, 0x32, 0x3B, 0x37, 0x0F, 0xA7, 0x63, 0x13, 0x41, 0x36, 0x1D, 0x49,
    0x3F, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
// A 1 by 1 GIF.
const unsigned char hth_img_gif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00,
                                     0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x21, 0xF9, 0x04, 0x01, 0x00, 0x00, 0x00,
                                     0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02,
                                     0x44, 0x01, 0x00, 0x3B};

// A source folder with the pictures and an output folder, both removed after the test.
struct hth_img_folders {
  // Parent of both folders; removing it removes everything a test wrote.
  fs::path root;
  fs::path source;
  fs::path output;
  // The process id and the test name keep parallel runs apart. The name comes from the running
  // test, so an object can be built only inside a test body. Two objects in one test would share
  // the same root, and the second would wipe the first, hence the loops below build one per pass.
  // Clearing first drops leftovers of an aborted run with the same id.
  hth_img_folders() {
    root = fs::path(::testing::TempDir()) / ("hth_images_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    source = root / "in";
    output = root / "out";
    fs::create_directories(source);
    fs::create_directories(output);
    write("a.png", hth_img_png, sizeof hth_img_png);
    write("b.gif", hth_img_gif, sizeof hth_img_gif);
  }
  // Uses the overload that reports through an error code, since an exception leaving a destructor
  // would end the whole test program.
  ~hth_img_folders() {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
  // The temporary stream is closed at the end of the statement, so the file is complete when the
  // method returns. The source folder must exist already.
  void write(const char* name, const unsigned char* data, size_t size) const {
    std::ofstream(source / name, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<long>(size));
  }
  // This file is never created. The HTML is handed over as a string, and the path merely gives the
  // folder against which relative image sources are resolved.
  std::string doc() const { return (source / "doc.htm").string(); }
  std::string destination() const { return (output / "doc.htm").string(); }
};

// Reads the file in binary. A file that cannot be opened gives an empty string, so callers that
// need the file check the size or compare the contents.
std::string hth_img_read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Owns copies of the output and the log, and therefore stays valid when the next conversion reuses
// the static buffer.
struct hth_img_run {
  std::string output;
  std::string log_text;
  int result = 0;
};

// Runs one conversion in memory. Null folders leave the source and destination paths unset, which
// is how the tests reach the cases without a destination. The setup callback sees the converter
// after the defaults and paths are in place and just before the source text is set, so whatever it
// changes wins.
hth_img_run hth_img_convert(const std::string& html, const hth_img_folders* folders,
                            const std::function<void(html_to_html&)>& setup = nullptr) {
  html_to_html converter;
  class log message_log;
  oStream stream;
  static char memory[1 << 18];
  EXPECT_EQ(stream.set_silent(), 0);
  EXPECT_EQ(stream.give_pointer(memory, sizeof memory), 0);
  // Defaults are loaded first; loading them later would overwrite the two settings below.
  translate_options::set_hth_defaults(&converter.options);
  converter.options.include_html_header = 0;
  converter.options.image_sub_path[0] = 0;  // beside the destination unless a test names a folder
  converter.output_stream = &stream;
  converter.message_log = &message_log;
  // Declared outside the block because the converter receives bare pointers into these strings,
  // which must stay alive until stream_to_html returns.
  std::string doc, destination;
  if (folders) {
    doc = folders->doc();
    destination = folders->destination();
    converter.source_path = doc.c_str();
    converter.destination_path = destination.c_str();
  }
  if (setup) setup(converter);
  EXPECT_EQ(converter.access.set_dtd(4), 0);
  EXPECT_EQ(converter.access.set_string(html.c_str()), 0);
  hth_img_run r;
  r.result = converter.stream_to_html(nullptr);
  stream.flush();
  int length = 0;
  stream.get_position(&length);
  // Takes exactly the reported length, since bytes of an earlier run may follow in the shared
  // buffer.
  r.output.assign(memory, static_cast<size_t>(length));
  char text[1024];
  for (int i = 0; message_log.get_message(i, text, sizeof text) >= 0; ++i) r.log_text += std::string(text) + "\n";
  return r;
}

// Counts hits at every starting position, overlapping ones included. Most callers pass a tag
// opening such as "<IMG", which cannot overlap itself.
size_t hth_img_times(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The same picture is referenced twice, once with a WIDTH. Both tags must name one written file,
// and the attribute of the first must survive the rewriting of its source.
TEST(HthImages, OneSourceIsWrittenOnceAndBothTagsPointToIt) {
  hth_img_folders folders;
  const hth_img_run r =
      hth_img_convert("<HTML><BODY><P>x<IMG SRC=\"a.png\" WIDTH=\"4\">y<IMG SRC=\"a.png\"></P></BODY></HTML>", &folders);
  EXPECT_EQ(r.result, 0) << r.log_text;
  EXPECT_EQ(hth_img_times(r.output, "SRC=\"image_001.jpg\""), 2u) << r.output;
  EXPECT_NE(r.output.find("WIDTH=\"4\""), std::string::npos) << r.output;
  const std::string jpeg = hth_img_read(folders.output / "image_001.jpg");
  ASSERT_GE(jpeg.size(), 2u);
  // FF D8 opens every JPEG file, so the PNG was really converted and not just copied under a new
  // extension.
  EXPECT_EQ(static_cast<unsigned char>(jpeg[0]), 0xFF);
  EXPECT_EQ(static_cast<unsigned char>(jpeg[1]), 0xD8);
  // A second number would mean that the repeated source was placed again.
  EXPECT_FALSE(fs::exists(folders.output / "image_002.jpg"));
}

// Covers two rules together: a PNG is converted to JPEG while a GIF is copied, and a number
// already used in the folder is skipped.
TEST(HthImages, SubFolderNumberingAndCopies) {
  struct numbering_case {
    const char* src;
    const char* taken;     // a file already in the image folder, or null
    const char* expected;  // the file the IMG must point to, under "pics/"
    bool copied;           // byte for byte the source
  };
  const numbering_case cases[] = {
      {"a.png", nullptr, "pics/pic_001.jpg", false},
      {"a.png", "pic_001.jpg", "pics/pic_002.jpg", false},
      {"b.gif", nullptr, "pics/pic_001.gif", true},
      {"b.gif", "pic_001.gif", "pics/pic_002.gif", true},
  };
  for (const numbering_case& c : cases) {
    hth_img_folders folders;
    // The folder is made here only when a file must already be in it. In the other rows the
    // converter has to create it.
    if (c.taken) {
      fs::create_directories(folders.output / "pics");
      std::ofstream(folders.output / "pics" / c.taken) << "taken";
    }
    // The base name carries its own starting number. With "pic_001" the first file is pic_001, and
    // if that name is taken with the same extension the next is pic_002.
    const hth_img_run r = hth_img_convert(std::string("<P><IMG SRC=\"") + c.src + "\"></P>", &folders, [](html_to_html& h) {
      std::snprintf(h.options.image_sub_path, sizeof h.options.image_sub_path, "%s", "pics");
      std::snprintf(h.options.image_base_filename, sizeof h.options.image_base_filename, "%s", "pic_001");
    });
    EXPECT_NE(r.output.find(std::string("SRC=\"") + c.expected + "\""), std::string::npos) << c.src << r.output;
    const std::string written = hth_img_read(folders.output / c.expected);
    EXPECT_FALSE(written.empty()) << c.expected;
    // A copy must equal the source byte for byte. For a converted picture it is enough here that
    // the file has contents; the decoding has its own test.
    if (c.copied) {
      EXPECT_EQ(written, std::string(reinterpret_cast<const char*>(hth_img_gif), sizeof hth_img_gif)) << c.expected;
    }
    if (c.taken) {
      // The file that was there first must keep its text, so the converter may not overwrite it on
      // the way to a free number.
      EXPECT_EQ(hth_img_read(folders.output / "pics" / c.taken), "taken");
    }
  }
}

TEST(HthImages, ConvertedJpegDecodesAtQuality75) {
  // The shell returns a nonzero status when the tool is absent, and the test is then skipped
  // instead of failed.
  if (std::system("command -v identify >/dev/null 2>&1") != 0) GTEST_SKIP() << "identify (imagemagick) is missing";
  hth_img_folders folders;
  hth_img_convert("<P><IMG SRC=\"a.png\"></P>", &folders);
  const std::string target = (folders.output / "image_001.jpg").string();
  // The format prints type, quality and size without a line end, so the result can be compared as
  // a whole: "JPEG:75:4x4". Error text is discarded and would otherwise clutter the test output.
  const std::string command = "identify -format %m:%Q:%wx%h '" + target + "' 2>/dev/null";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char line[128] = {};
  const size_t got = std::fread(line, 1, sizeof line - 1, pipe);
  ::pclose(pipe);
  EXPECT_EQ(std::string(line, got), "JPEG:75:4x4");
}

TEST(HthImages, ImagesThatCannotBeKept) {
  // One row per reason for giving up. Rows expecting IMAGE OMITTED fail before there is a file to
  // read; rows expecting --ERROR-- have a resolved path whose copy or conversion fails, and the
  // tag stays.
  struct kept_case {
    const char* name;
    std::string src;
    bool with_folders;
    const char* in_output;
    const char* logged;
  };
  // The path is 4100 + 6 = 4106 characters long, enough to be reported as an overflow instead of
  // being looked up.
  const std::string long_src = std::string(4100, 'd') + "/x.png";
  const kept_case cases[] = {
      {"no destination", "a.png", false, "IMAGE OMITTED",
       "\"(no base path, a.png)\" not included in because the source path could not be resolved."},
      {"path overflow", long_src, true, "IMAGE OMITTED", "\"Path Overflow\" not included in because the source path"},
      {"no source", "", true, "IMAGE OMITTED", "\"(no source)\" not included in because the source path"},
      {"missing gif", "none.gif", true, "SRC=\"--ERROR--\"", "copying image file \"none.gif\" to \"image_001.gif\"."},
      {"missing png", "none.png", true, "SRC=\"--ERROR--\"", "translating image file \"none.png\" to \"image_001.jpg\"."},
      {"not a picture", "bad.png", true, "SRC=\"--ERROR--\"", "translating image file \"bad.png\""},
      {"a FIFO named like a picture", "pipe.gif", true, "SRC=\"--ERROR--\"", "copying image file \"pipe.gif\""},
  };
  for (const kept_case& c : cases) {
    // Built even for the row that does not pass it on, so that the checks for leftover files have
    // a folder to look in.
    hth_img_folders folders;
    std::ofstream(folders.source / "bad.png") << "not a picture";
    // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here.
    // A copy that opened it like a plain file would hang the test instead of failing.
    ASSERT_EQ(::mkfifo((folders.source / "pipe.gif").c_str(), 0600), 0);
    const hth_img_run r = hth_img_convert("<P>a<IMG SRC=\"" + c.src + "\">b</P>", c.with_folders ? &folders : nullptr);
    // An image that cannot be kept is reported in the log and the output, but it does not make the
    // conversion fail.
    EXPECT_EQ(r.result, 0) << c.name;
    EXPECT_NE(r.output.find(c.in_output), std::string::npos) << c.name << "\n" << r.output;
    EXPECT_NE(r.log_text.find(c.logged), std::string::npos) << c.name << "\n" << r.log_text;
    EXPECT_NE(r.output.find("a"), std::string::npos) << c.name;
    // Nothing is left behind under a name that holds no picture.
    EXPECT_FALSE(fs::exists(folders.output / "image_001.gif")) << c.name;
    EXPECT_FALSE(fs::exists(folders.output / "image_001.jpg")) << c.name;
  }
}

// Checks the same rule along two paths, through a whole conversion and by a direct call: a slash
// becomes a bar, and a tab becomes a question mark. The ALIGN value is also put into upper case on
// the way.
TEST(HthImages, AltTextIsConditioned) {
  hth_img_folders folders;
  const hth_img_run r = hth_img_convert("<P><IMG SRC=\"b.gif\" ALT=\"a/b\tc\" ALIGN=\"left\"></P>", &folders);
  EXPECT_NE(r.output.find("ALT=\"a|b?c\""), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("ALIGN=\"LEFT\""), std::string::npos) << r.output;
  // The array is writable because the text is changed in place. Control byte 0x7F and the
  // non-ASCII byte 0xC3 each become one question mark, so the seven characters stay seven.
  char text[] = "x/y\tz\x7f\xc3";
  html_to_html::image_alt_text_condition(text);
  EXPECT_STREQ(text, "x|y?z??");
}

// A Word document around a body.
std::string hth_img_word(const std::string& body) {
  // The body lands inside a single paragraph. A caller that needs two can pass "</P><P>" within
  // the body, since the opening and closing tags are plain text around it.
  return "<HTML><HEAD><META NAME=ProgId CONTENT=Word.Document><META NAME=Generator CONTENT=\"Microsoft Word 15\">"
         "</HEAD><BODY LANG=EN-US><DIV CLASS=WordSection1><P CLASS=MsoNormal>" +
         body + "</P></DIV></BODY></HTML>";
}

// Word's picture: the VML in its conditional comment, then the IMG for
// readers without VML.
std::string hth_img_vml(const std::string& vml_src, const std::string& img_src, const char* alt = "pic") {
  // Both sources are parameters, so a test can tell from the written file which one was used. The
  // sizes agree at 96 pixels per inch: 30pt is 40 pixels, and 20pt is 26.67, rounded to 27.
  return "<!--[if gte vml 1]><v:shape id=\"i1\" type=\"#_x0000_t75\" style='width:30pt;height:20pt'>"
         "<v:imagedata src=\"" + vml_src + "\" o:title=\"\"/></v:shape><![endif]--><![if !vml]>"
         "<img width=40 height=27 src=\"" + img_src + "\" alt=\"" + alt + "\" v:shapes=\"i1\"><![endif]>";
}

// Must decode to the bytes of hth_img_png, because the test of the temporary file compares the
// two.
const char* const hth_img_png_data =
    "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAQAAAAECAIAAAAmkwkpAAAAKUlEQVR4nA3HMQEAAAzCMIRVGGdFIXDLlyQSGxcTBIvjU6mt62cyOzcPp2MTQTYdST8AAAAASUVORK5CYII=";

TEST(HthImages, WordPicturesTakeTheirFallbackOrTheVmlSource) {
  struct picture_case {
    const char* name;
    std::string vml_src;
    std::string img_src;
    int use_mso_source;
    const char* expected;  // the file the IMG points to under "graphics/"
  };
  // The extension reveals the choice: the GIF fallback is copied as .gif, while the PNG named in
  // the VML is converted to .jpg. An empty fallback forces the VML source. "a%2Epng" must be
  // unescaped to "a.png" before the file can be found, and the inline data is itself a PNG, so it
  // ends as .jpg too.
  const picture_case cases[] = {
      {"fallback", "a.png", "b.gif", 0, "image_001.gif"},
      {"UseMSOSourceImage", "a.png", "b.gif", 1, "image_001.jpg"},
      {"fallback missing", "a.png", "", 0, "image_001.jpg"},
      {"escaped source", "a%2Epng", "", 0, "image_001.jpg"},
      {"inline data", "a.png", hth_img_png_data, 0, "image_001.jpg"},
  };
  for (const picture_case& c : cases) {
    hth_img_folders folders;
    const hth_img_run r = hth_img_convert(hth_img_word("x" + hth_img_vml(c.vml_src, c.img_src) + "y"), &folders,
                                          [&](html_to_html& h) {
                                            std::snprintf(h.options.image_sub_path, sizeof h.options.image_sub_path,
                                                          "%s", "graphics");
                                            h.options.use_mso_source_image = c.use_mso_source;
                                          });
    // The written size is that of the IMG, 40 by 27, not the points of the shape. The exact match
    // also shows that v:shapes is dropped from the tag.
    EXPECT_NE(r.output.find(std::string("<IMG SRC=\"graphics/") + c.expected + "\" ALT=\"pic\" HEIGHT=\"27\" WIDTH=\"40\">"),
              std::string::npos)
        << c.name << "\n" << r.output << r.log_text;
    EXPECT_TRUE(fs::exists(folders.output / "graphics" / c.expected)) << c.name;
    // The VML and its fallback describe one picture, so placing both would show it twice.
    EXPECT_EQ(hth_img_times(r.output, "<IMG"), 1u) << c.name;
  }
}

// Drives the parser and the collecting method by hand, without stream_to_html, because the
// temporary file would be gone after a whole conversion.
TEST(HthImages, InlineDataGoesThroughATemporaryFileThatIsDeleted) {
  html_to_html converter;
  ASSERT_EQ(converter.access.set_dtd(4), 0);
  const std::string html = hth_img_vml("a.png", hth_img_png_data) + "<P>after</P>";
  ASSERT_EQ(converter.access.set_string(html.c_str()), 0);
  converter.access.parse.set_comment_mode(2);
  // Reads the conditional comment as the first item; ms_aggregate_properties takes over from there
  // and reads on through the fallback.
  ASSERT_EQ(converter.access.parse.next_item(converter.access.get_item_buffer(), converter.access.get_item_buffer_size()), 0);
  auto object = std::make_unique<hth_ms_object_s>();
  ASSERT_EQ(converter.ms_aggregate_properties(&converter.access, object.get()), 0);
  EXPECT_STREQ(object->vml_source, "a.png");
  EXPECT_STREQ(object->alt_text, "pic");
  EXPECT_EQ(object->embedded_kind, 2u);
  // Copied before the release, which empties image_source in the object; the name is still needed
  // to check that the file has gone.
  const std::string temporary = object->image_source;
  EXPECT_EQ(hth_img_read(temporary), std::string(reinterpret_cast<const char*>(hth_img_png), sizeof hth_img_png));
  html_to_html::image_release_embeded_object(object.get());
  EXPECT_FALSE(fs::exists(temporary));
  EXPECT_EQ(object->image_source[0], 0);
  // The parser stands after the fallback's conditional.
  ASSERT_EQ(converter.access.parse.next_item(converter.access.get_item_buffer(), converter.access.get_item_buffer_size()), 0);
  // The collecting method must consume the whole fallback and nothing more. Stopping early would
  // leave the IMG to be placed again, and reading too far would lose the paragraph.
  EXPECT_STREQ(converter.access.get_item_buffer(), "<P>");
}

TEST(HthImages, VmlPropertiesAndMonikers) {
  struct vml_case {
    // Expected contents of the object for one piece of markup. An empty string or a zero means
    // that the property must stay unset.
    const char* text;
    const char* vml_source;
    const char* prog_id;
    const char* moniker_path;
    const char* moniker_file;
    const char* sheet;
    const char* location;
    uint32_t wrap_block;
    uint32_t width;
  };
  // Widths are kept in hundredths of a point, so 30pt gives 3000 and 1pt gives 100. A moniker is
  // split at its exclamation marks, and the first part again behind its last backslash. With
  // lower-case attribute names nothing is taken, not even the ProgID. A wrap block reads 1 at its
  // start tag and 2 at its end tag.
  const vml_case cases[] = {
      {"<!--[if gte vml 1]><v:shape style='width:30pt;height:20.5pt'><v:imagedata src=\"d_files/i.png\"/></v:shape>",
       "d_files/i.png", "", "", "", "", "", 0, 3000},
      {"<!--[if gte mso 9]><xml><o:OLEObject Type=\"Link\" ProgID=\"Excel.Sheet.8\" ShapeID=\"i1\" "
       "DrawAspect=\"Content\"><o:LinkType>EnhancedMetaFile</o:LinkType></o:OLEObject></xml>",
       "", "Excel.Sheet.8", "", "", "", "", 0, 0},
      {"<o:OLEObject ProgID=Excel.Sheet.12 Moniker=\"C:\\data\\book.xlsx!Sheet1!R2C1:R10C4\">", "",
       "Excel.Sheet.12", "C:\\data\\", "book.xlsx", "Sheet1", "R2C1:R10C4", 0, 0},
      {"<o:OLEObject progid=Excel.Sheet.12 moniker=\"book.xlsx\">", "", "", "", "", "", "", 0, 0},
      {"<o:wrapblock><v:shape style=\"width:1pt\">", "", "", "", "", "", "", 1, 100},
      {"</o:wrapblock>", "", "", "", "", "", "", 2, 0},
      {"<v:shape src = 'x.gif' style=\"width:\" =\"'\"<<a b=<", "x.gif", "", "", "", "", "", 0, 0},
      // Past 32 bits the measure stops at the largest word that is not "absent".
      {"<v:shape style='width:60000000pt;height:1pt'>", "", "", "", "", "", "", 0, 0xFFFFFFFEu},
  };
  for (const vml_case& c : cases) {
    // A new object for every row, so that no property of the row before can satisfy a check.
    auto object = std::make_unique<hth_ms_object_s>();
    // Malformed markup is no error either: the row with stray quotes and brackets still returns 0
    // and keeps the source it could read.
    EXPECT_EQ(html_to_html::ms_load_properties(c.text, object.get()), 0) << c.text;
    EXPECT_STREQ(object->vml_source, c.vml_source) << c.text;
    EXPECT_STREQ(object->prog_id, c.prog_id) << c.text;
    EXPECT_STREQ(object->moniker_path, c.moniker_path) << c.text;
    EXPECT_STREQ(object->moniker_file, c.moniker_file) << c.text;
    EXPECT_STREQ(object->sheet, c.sheet) << c.text;
    EXPECT_STREQ(object->location, c.location) << c.text;
    EXPECT_EQ(object->wrap_block, c.wrap_block) << c.text;
    EXPECT_EQ(object->width, c.width) << c.text;
  }
}

// Two ways for an object to end as a note instead of a picture: no destination to write beside,
// and a link to a workbook. In the second the note must spell out the moniker's parts, so a reader
// can find the source again.
TEST(HthImages, WordObjectsThatCannotBeKept) {
  struct omitted_case {
    const char* name;
    std::string body;
    bool with_folders;
    const char* in_output;
    const char* logged;
  };
  const omitted_case cases[] = {
      {"no destination", hth_img_vml("a.png", "b.gif"), false, "IMAGE OMITTED",
       "\"b.gif\" not included in because the target is untitled (no destination path)."},
      {"linked workbook",
       "<!--[if gte vml 1]><v:shape id=\"i1\"><v:imagedata src=\"x.emz\"/></v:shape><![endif]--><![if !vml]>"
       "<img src=\"x.gif\"><![endif]><!--[if gte mso 9]><xml><o:OLEObject Type=\"Link\" ProgID=\"Excel.Sheet.8\" "
       "Moniker=\"C:\\d\\book.xls!Sheet1!R2C1:R10C4\"></o:OLEObject></xml><![endif]-->",
       true,
       "OLE OBJECT OMITTED (ProgID: Excel.Sheet.8, Source Path: C:\\d\\, Source File: book.xls, Location/Sheet: "
       "Sheet1, Location/Sheet: R2C1:R10C4)",
       "\"Excel.Sheet.8\" not included in conversion."},
  };
  for (const omitted_case& c : cases) {
    hth_img_folders folders;
    const hth_img_run r = hth_img_convert(hth_img_word("x" + c.body + "y"), c.with_folders ? &folders : nullptr);
    std::string one_line;  // the writer may wrap the note
    // A CR is dropped and a LF becomes a blank, so a line wrapped with CR LF reads as if it had
    // one space there.
    for (const char ch : r.output)
      if (ch != '\r') one_line += ch == '\n' ? ' ' : ch;
    EXPECT_NE(one_line.find(c.in_output), std::string::npos) << c.name << "\n" << r.output;
    EXPECT_NE(r.log_text.find(c.logged), std::string::npos) << c.name << "\n" << r.log_text;
    // Neither the fallback nor the VML picture may be placed beside the note.
    EXPECT_EQ(r.output.find("<IMG"), std::string::npos) << c.name << "\n" << r.output;
  }
}

TEST(HthShapes, RotatedTextIsCollected) {
  struct rotated_case {
    const char* text;
    int result;
    const char* expected;
  };
  const std::string long_word(1100, 'w');
  // Kept in a named variable because a table row stores a bare pointer into it; a temporary string
  // would be gone before the loop runs.
  const std::string long_text = "<!--[if RotText]>" + long_word + "<![endif]-->";
  // Paragraph and DIV tags vanish, paragraphs and line ends turn into single blanks, and other
  // tags such as B and PRE stay. A block for readers other than the office program is skipped with
  // its contents. ERROR_SYNTAX + 1 stands for a condition that is cut off or too long,
  // ERROR_SYNTAX + 2 for a text without an end or, with 1100 characters, too large.
  const rotated_case cases[] = {
      {"<!--[if RotText]><div><p class=MsoNormal>Turned\r\ntext</p></div><![endif]-->", 0, "Turned text"},
      {"<!--[if RotText]><p>a</p> <P>b</P><![endif]-->", 0, "a b"},
      {"<!--[if RotText]><p><b>bold</b>\rend</p><![endif]-->", 0, "<b>bold</b> end"},
      {"<!--[if RotText]><![if !mso]><table><tr><td>fallback</td></tr></table><![endif]><p>kept</p><![endif]-->", 0,
       "kept"},
      {"<!--[if RotText]><pre>x</pre><![endif]-->", 0, "<pre>x</pre>"},
      {"<!--[if RotText", ERROR_SYNTAX + 1, ""},
      {"<!--[if RotText and a condition far too long]><p>x</p><![endif]-->", ERROR_SYNTAX + 1, ""},
      {"<!--[if RotText]><p>no end</p>", ERROR_SYNTAX + 2, ""},
      {long_text.c_str(), ERROR_SYNTAX + 2, ""},
  };
  for (const rotated_case& c : cases) {
    // Starts with old text to show that success replaces the string and does not append. After an
    // error the contents are not checked.
    std::string out = "old";
    EXPECT_EQ(html_to_html::ms_get_rotated_text(c.text, &out), c.result) << c.text;
    if (c.result == 0) EXPECT_EQ(out, c.expected) << c.text;
  }
  // The name must be followed by white space. "<v:shapes>" is therefore no match, and neither is
  // "<v:shape>", which has no attributes.
  EXPECT_EQ(html_to_html::ms_is_shape_tag("<v:shape id=x>"), 1);
  EXPECT_EQ(html_to_html::ms_is_shape_tag("<v:shapetype\tid=x>"), 1);
  EXPECT_EQ(html_to_html::ms_is_shape_tag("<v:shapes>"), 0);
  EXPECT_EQ(html_to_html::ms_is_shape_tag("<v:shape>"), 0);
}

// A text box: the shape, its rotated text, and the picture Word adds for
// readers that cannot turn text.
std::string hth_shape_box(const std::string& inside) {
  // The fallback picture follows the shape in its own conditional. The inside parameter holds the
  // rotated text in whatever state a test needs, well formed, doubled or malformed.
  return "<v:shape id=\"t1\" style='width:20pt;height:60pt'><v:textbox style='layout-flow:vertical'>" + inside +
         "</v:textbox></v:shape><![if !RotText]><img src=\"b.gif\" v:shapes=\"t1\"><![endif]>";
}

TEST(HthShapes, ShapesInTheBody) {
  struct shape_case {
    const char* name;
    std::string body;
    std::vector<std::string> in_output;
    std::vector<std::string> logged;
    // Number of IMG tags in the output, which shows whether the fallback picture was dropped or
    // used.
    size_t images;
  };
  // When rotated text is read, it is placed between line breaks and its fallback picture is
  // dropped, hence 0 images. When the text cannot be read, the fallback takes its place, hence 1.
  // With two rotated texts the first is kept and the second is logged as an error, without
  // bringing the picture back.
  const shape_case cases[] = {
      {"rotated text", hth_shape_box("<!--[if RotText]><p class=MsoNormal>Turned text</p><![endif]-->"),
       {"x<BR><BR>Turned text<BR><BR>y"}, {"Advisory: Rotated text placed inline at declaration."}, 0},
      {"picture", "<v:shape id=\"i1\" style='width:30pt;height:20pt'><v:imagedata src=\"a.png\" o:title=\"\"/></v:shape>",
       {"<IMG SRC=\"image_001.jpg\"", "x", "y"}, {}, 1},
      {"second rotated text", hth_shape_box("<!--[if RotText]><p>one</p><![endif]--><!--[if RotText]><p>two</p><![endif]-->"),
       {"one"}, {"Error: Error reading rotated text data.", "Advisory: Rotated text placed inline"}, 0},
      {"malformed rotated text", hth_shape_box("<!--[if RotText]><p>" + std::string(1100, 'w') + "</p><![endif]-->"),
       {"x", "y"}, {"Error: Error reading rotated text data."}, 1},
      {"plain image", "<img src=\"b.gif\">", {"x"}, {}, 1},
      {"prefixed attribute", "<v:shape id=\"t1\"></v:shape><img src=\"b.gif\" v:shapes=\"t1\">", {"x<IMG SRC=\"image_001.gif\">y"}, {}, 1},
      {"text inside", "<v:shape id=\"s\" style='width:30pt'><v:textbox>inner</v:textbox></v:shape>", {"xinner"}, {}, 0},
      {"a paragraph inside", "<v:shape id=\"s\" style='width:30pt'><v:textbox><P>inner</P></v:textbox></v:shape>",
       {"inner", "y"}, {"Error: Unexpected data or incorrectly structured data in MS Word shape."}, 0},
  };
  for (const shape_case& c : cases) {
    hth_img_folders folders;
    const hth_img_run r = hth_img_convert(hth_img_word("x" + c.body + "y"), &folders);
    std::string joined;  // the writer ends a line after each BR
    // Both line-end characters are dropped without a blank, so an expected string such as
    // "x<BR><BR>Turned text" matches across the writer's line ends.
    for (const char ch : r.output)
      if (ch != '\r' && ch != '\n') joined += ch;
    for (const std::string& part : c.in_output) EXPECT_NE(joined.find(part), std::string::npos) << c.name << "\n" << r.output;
    for (const std::string& part : c.logged) EXPECT_NE(r.log_text.find(part), std::string::npos) << c.name << "\n" << r.log_text << r.output;
    EXPECT_EQ(hth_img_times(r.output, "<IMG"), c.images) << c.name << "\n" << r.output;
    // No prefixed tag or attribute and no conditional may leak into the result, whichever way the
    // shape was handled.
    EXPECT_EQ(r.output.find("v:"), std::string::npos) << c.name << "\n" << r.output;
    EXPECT_EQ(r.output.find("RotText"), std::string::npos) << c.name << "\n" << r.output;
  }
}

// A picture Word wraps in a block of its own: its start comes with the
// picture's VML, its end in a comment of its own that places nothing.
TEST(HthShapes, WrapBlocksPlaceTheirPictureOnce) {
  // The .gif extension shows that the fallback was used. The closing comment holds no picture and
  // must yield neither a second IMG nor an omission note.
  hth_img_folders folders;
  const std::string body =
      "x<!--[if gte vml 1]><o:wrapblock><v:shape id=\"i1\" style='width:30pt;height:20pt'><v:imagedata "
      "src=\"a.png\" o:title=\"\"/></v:shape><![endif]--><![if !vml]><img width=40 height=27 src=\"b.gif\" "
      "v:shapes=\"i1\"><![endif]><!--[if gte vml 1]></o:wrapblock><![endif]-->y";
  const hth_img_run r = hth_img_convert(hth_img_word(body), &folders);
  EXPECT_EQ(hth_img_times(r.output, "<IMG"), 1u) << r.output;
  EXPECT_NE(r.output.find("x<IMG SRC=\"image_001.gif\""), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("wrapblock"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("OMITTED"), std::string::npos) << r.output;
}

// A stand-in for the front end's Excel conversion: a workbook of two sheets
// written as the conversion writes them, each with its "Worksheet" field,
// the first with its "TableWidths" field. Each cell reads "rYcX".
int hth_ole_calls = 0;
// Globals carry the settings because hth_ole_stand_in has no parameter for them. They outlive a
// test, so a test that changes one has to put it back.
bool hth_ole_fails = false;
int hth_ole_unmarked = 0;  // tables of a workbook written without sheet marks
// Path the converter chose for the intermediate HTML, remembered so that a test can check the file
// was deleted afterwards.
std::string hth_ole_last_html;

// Counts the call before anything can fail, so failed conversions are counted as well. Success
// means that the HTML file was written and 0 returned; a missing workbook fails just like a forced
// failure.
int hth_ole_stand_in(const char* workbook, const char* html, progress*) {
  ++hth_ole_calls;
  hth_ole_last_html = html;
  if (hth_ole_fails || !fs::exists(workbook)) return ERROR_FILE | 2;
  // Every unmarked table also holds a nested table in its last row. The nested one must not be
  // counted as a second sheet, or the case with a single table would be refused.
  if (hth_ole_unmarked) {
    std::string unmarked = "<HTML><BODY>";
    for (int table = 0; table < hth_ole_unmarked; ++table)
      unmarked += "<TABLE><TR><TD>r0c0</TD><TD>r0c1</TD></TR><TR><TD>r1c0</TD><TD>r1c1</TD></TR>"
                  "<TR><TD><TABLE><TR><TD>inner</TD></TR></TABLE></TD></TR></TABLE>";
    std::ofstream(html, std::ios::binary) << unmarked << "</BODY></HTML>";
    return 0;
  }
  // The widths belong to the five columns in order. The first sheet has 12 rows, more than any
  // selected range in the tests, so both the cut at the start and the cut at the end can be seen.
  std::string text = "<HTML><BODY>\r<!-- Field: Set; Name: Worksheet; Value: Sheet1 -->\r\r"
                     "<!-- Field: Set; Name: TableWidths; Value: 5000,6000,7000,8000,9000 -->\r<TABLE>";
  for (int row = 0; row < 12; ++row) {
    text += "<TR>";
    for (int column = 0; column < 5; ++column)
      text += "<TD>r" + std::to_string(row) + "c" + std::to_string(column) + "</TD>";
    text += "</TR>\r";
  }
  // The second sheet gives an import that reads past its own sheet something wrong to pick up.
  text += "</TABLE>\r<!-- Field: Set; Name: Worksheet; Value: Other -->\r<TABLE><TR><TD>other</TD></TR></TABLE></BODY></HTML>\r";
  std::ofstream(html, std::ios::binary) << text;
  return 0;
}

// The moniker is the one thing that varies between tests. The picture files named here are never
// created, so the link has to succeed through the workbook or end as a note.
std::string hth_ole_link(const std::string& moniker) {
  return "<!--[if gte vml 1]><v:shape id=\"o1\" style='width:300pt;height:100pt'><v:imagedata src=\"x.emz\"/>"
         "</v:shape><![endif]--><![if !vml]><img src=\"x.gif\" v:shapes=\"o1\"><![endif]>"
         "<!--[if gte mso 9]><xml><o:OLEObject Type=\"Link\" ProgID=\"Excel.Sheet.12\" ShapeID=\"o1\" Moniker=\"" +
         moniker + "\"></o:OLEObject></xml><![endif]-->";
}

TEST(HthOle, LinkedRangesBecomeTables) {
  struct link_case {
    const char* name;
    std::string moniker;
    std::vector<std::string> rows;  // the rows written, by their first cell
    const char* last_cell;          // the last column of each row
    const char* width;              // the first cell's width, or null for none
    int percentages;
  };
  // Locations count from 1 and cell texts from 0: R2C1:R10C4 selects r1c0 to r9c3, nine rows of
  // four cells. Width 5000 becomes 50px. As a percentage it is taken of the selected columns, 5000
  // of 26000, which gives 19. A1 notation is not understood as an area, so the whole sheet is
  // written, without widths.
  const link_case cases[] = {
      {"R1C1 area", "C:\\\\elsewhere\\\\book.xlsx!Sheet1!R2C1:R10C4",
       {"r1c0", "r2c0", "r3c0", "r4c0", "r5c0", "r6c0", "r7c0", "r8c0", "r9c0"}, "c3", "<td style=\"width: 50px\">r1c0", 0},
      {"percentages", "book.xlsx!Sheet1!R2C1:R3C4", {"r1c0", "r2c0"}, "c3", "<td style=\"width: 19%\">r1c0", 1},
      {"lower case", "book.xlsx!Sheet1!r3c2:r4c3", {"r2c1", "r3c1"}, "c2", "<td style=\"width: 60px\">r2c1", 0},
      {"A1 notation", "book.xlsx!Sheet1!A2:D10",
       {"r0c0", "r1c0", "r2c0", "r3c0", "r4c0", "r5c0", "r6c0", "r7c0", "r8c0", "r9c0", "r10c0", "r11c0"}, "c4", nullptr, 0},
  };
  // The converter is a static member shared by the whole program, so the old value is kept and put
  // back at the end. The checks are of the kind that carries on after a failure, so the restoring
  // line is still reached.
  html_to_html::workbook_converter_f kept = html_to_html::workbook_converter;
  html_to_html::workbook_converter = hth_ole_stand_in;
  for (const link_case& c : cases) {
    hth_img_folders folders;
    // The contents do not matter, since hth_ole_stand_in checks no more than that the file exists.
    std::ofstream(folders.source / "book.xlsx") << "workbook";
    hth_ole_calls = 0;
    // The same link stands in two paragraphs, which is why the counts below are doubled while the
    // number of conversions stays 1.
    const hth_img_run r =
        hth_img_convert(hth_img_word("x" + hth_ole_link(c.moniker) + "y</P><P>z" + hth_ole_link(c.moniker) + "w"),
                        &folders, [&](html_to_html& h) { h.options.table_widths_as_percentages = c.percentages; });
    EXPECT_EQ(hth_ole_calls, 1) << c.name;  // one conversion for both links
    EXPECT_FALSE(fs::exists(hth_ole_last_html)) << c.name;
    EXPECT_EQ(hth_img_times(r.output, "<table"), 2u) << c.name << "\n" << r.output;
    EXPECT_EQ(hth_img_times(r.output, "<tr"), 2 * c.rows.size()) << c.name << "\n" << r.output;
    // The angle brackets require the cell to hold this text and nothing else.
    for (const std::string& first : c.rows) EXPECT_EQ(hth_img_times(r.output, ">" + first + "<"), 2u) << c.name << first;
    // Cuts the row part from the first cell of the last row: "r9c0" gives "r9", to which column
    // names are added below.
    const std::string last_row = c.rows.back().substr(0, c.rows.back().find('c'));
    EXPECT_NE(r.output.find(last_row + c.last_cell), std::string::npos) << c.name << "\n" << r.output;
    // Names the cell just right of the range: for "r9" and "c3" this is "r9c4", which the sheet
    // has but the table must not show. The arithmetic handles one-digit columns.
    const std::string past = last_row + "c" + std::to_string(c.last_cell[1] - '0' + 1);
    EXPECT_EQ(r.output.find(past), std::string::npos) << c.name << "\n" << r.output;
    if (c.width) EXPECT_EQ(hth_img_times(r.output, c.width), 2u) << c.name << "\n" << r.output;
    else EXPECT_EQ(r.output.find("width"), std::string::npos) << c.name << "\n" << r.output;
    // The table stands before the paragraph that linked it; no note.
    EXPECT_LT(r.output.find("</table>"), r.output.find("xy")) << c.name << "\n" << r.output;
    EXPECT_EQ(r.output.find("OMITTED"), std::string::npos) << c.name << "\n" << r.log_text;
  }
  html_to_html::workbook_converter = kept;
}

// Every failure must end in the same way: a note and a message for each of the two links, and no
// table.
TEST(HthOle, LinksThatCannotBeImported) {
  struct failing_case {
    const char* name;
    std::string moniker;
    bool converter_fails;
    // A failed conversion is remembered too, so the second link does not start another. The file
    // with the .doc extension is turned down before any conversion, hence 0.
    int calls;
    int unmarked;
  };
  // The sheet name is looked up in the marks of the converted file. Without marks two tables
  // cannot be told apart, so the last row is refused even though the conversion itself succeeds.
  const failing_case cases[] = {
      {"missing sheet", "book.xlsx!Nowhere!R1C1:R2C2", false, 1, 0},
      {"missing workbook", "gone.xlsx!Sheet1!R1C1:R2C2", false, 1, 0},
      {"conversion fails", "book.xlsx!Sheet1!R1C1:R2C2", true, 1, 0},
      {"not a workbook", "book.doc!Sheet1!R1C1:R2C2", false, 0, 0},
      {"two sheets without marks", "book.xlsx!Sheet1!R1C1:R2C2", false, 1, 2},
  };
  html_to_html::workbook_converter_f kept = html_to_html::workbook_converter;
  html_to_html::workbook_converter = hth_ole_stand_in;
  for (const failing_case& c : cases) {
    hth_img_folders folders;
    std::ofstream(folders.source / "book.xlsx") << "workbook";
    hth_ole_calls = 0;
    hth_ole_fails = c.converter_fails;
    hth_ole_unmarked = c.unmarked;
    const hth_img_run r =
        hth_img_convert(hth_img_word("x" + hth_ole_link(c.moniker) + "y</P><P>z" + hth_ole_link(c.moniker) + "w"),
                        &folders);
    EXPECT_EQ(hth_ole_calls, c.calls) << c.name;
    EXPECT_EQ(hth_img_times(r.output, "OLE OBJECT OMITTED"), 2u) << c.name << "\n" << r.output;
    EXPECT_EQ(hth_img_times(r.log_text, "\"Excel.Sheet.12\" not included in conversion."), 2u) << c.name << "\n" << r.log_text;
    EXPECT_EQ(r.output.find("<table"), std::string::npos) << c.name << "\n" << r.output;
  }
  hth_ole_fails = false;
  // A workbook written without sheet marks and with one table is that sheet.
  hth_ole_unmarked = 1;
  hth_img_folders folders;
  std::ofstream(folders.source / "book.xlsx") << "workbook";
  // The requested sheet name matches nothing, yet the single table is accepted for it. R2C2:R2C2
  // is one cell, row 1 and column 1 counted from 0, so r1c1 is all that may be written.
  const hth_img_run r = hth_img_convert(hth_img_word("x" + hth_ole_link("book.xlsx!Any!R2C2:R2C2") + "y"), &folders);
  EXPECT_NE(r.output.find(">r1c1<"), std::string::npos) << r.output;
  EXPECT_EQ(hth_img_times(r.output, "<td"), 1u) << r.output;
  // Cleared together with the restored converter, so that tests running later find the initial
  // state.
  hth_ole_unmarked = 0;
  html_to_html::workbook_converter = kept;
}

TEST(HthOle, LocationsAndWidthFields) {
  struct select_case {
    const char* location;
    int result;
    // The order is first column, first row, last column, last row, all counted from 0 and
    // inclusive.
    edit_area_s area;
  };
  // R2C1:R10C4 becomes columns 0 to 3 and rows 1 to 9. Lower case is accepted, and one cell may be
  // both ends. Row 999999 is the largest that passes; 1000000 is refused. Also refused are row 0,
  // a single cell without a colon, trailing characters, A1 notation and an empty string.
  const select_case cases[] = {
      {"R2C1:R10C4", 0, {0, 1, 3, 9}},  {"r1c1:r1c1", 0, {0, 0, 0, 0}},
      {"R999999C2:R999999C3", 0, {1, 999998, 2, 999998}}, {"R1000000C1:R1C1", ERROR_SYNTAX, {}},
      {"A1:D10", ERROR_SYNTAX, {}},      {"R0C1:R2C2", ERROR_SYNTAX, {}},
      {"R1C1", ERROR_SYNTAX, {}},        {"R1C1:R2C2x", ERROR_SYNTAX, {}},
      {"", ERROR_SYNTAX, {}},
  };
  for (const select_case& c : cases) {
    // Preset to -1, which no expected area contains, so a member left unset by a successful call
    // is noticed.
    edit_area_s area{-1, -1, -1, -1};
    EXPECT_EQ(html_to_html::add_ole_translate_select(c.location, &area), c.result) << c.location;
    if (c.result != 0) continue;
    EXPECT_EQ(area.start_x, c.area.start_x) << c.location;
    EXPECT_EQ(area.start_y, c.area.start_y) << c.location;
    EXPECT_EQ(area.end_x, c.area.end_x) << c.location;
    EXPECT_EQ(area.end_y, c.area.end_y) << c.location;
  }
  std::string csv;
  // Finding the field is reported as ERROR_EOD and not as 0, so a caller must not treat this code
  // as a failure.
  EXPECT_EQ(html_to_html::add_ole_translate_table_widths("<!-- Field: Set; Name: TableWidths; Value: 1,2,3 -->", &csv),
            ERROR_EOD);
  EXPECT_EQ(csv, "1,2,3");
  // A field of another name empties the string, so the widths found before cannot pass for those
  // of this field.
  html_to_html::add_ole_translate_table_widths("<!-- Field: Set; Name: Worksheet; Value: 1,2 -->", &csv);
  EXPECT_EQ(csv, "");
}

}  // namespace
