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

#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/files/output_stream.h"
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
  fs::path root;
  fs::path source;
  fs::path output;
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
  ~hth_img_folders() {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
  void write(const char* name, const unsigned char* data, size_t size) const {
    std::ofstream(source / name, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<long>(size));
  }
  std::string doc() const { return (source / "doc.htm").string(); }
  std::string destination() const { return (output / "doc.htm").string(); }
};

std::string hth_img_read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct hth_img_run {
  std::string output;
  std::string log_text;
  int result = 0;
};

hth_img_run hth_img_convert(const std::string& html, const hth_img_folders* folders,
                            const std::function<void(html_to_html&)>& setup = nullptr) {
  html_to_html converter;
  class log message_log;
  oStream stream;
  static char memory[1 << 18];
  EXPECT_EQ(stream.set_silent(), 0);
  EXPECT_EQ(stream.give_pointer(memory, sizeof memory), 0);
  translate_options::set_hth_defaults(&converter.options);
  converter.options.include_html_header = 0;
  converter.options.image_sub_path[0] = 0;  // beside the destination unless a test names a folder
  converter.output_stream = &stream;
  converter.message_log = &message_log;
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
  r.output.assign(memory, static_cast<size_t>(length));
  char text[1024];
  for (int i = 0; message_log.get_message(i, text, sizeof text) >= 0; ++i) r.log_text += std::string(text) + "\n";
  return r;
}

size_t hth_img_times(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(HthImages, OneSourceIsWrittenOnceAndBothTagsPointToIt) {
  hth_img_folders folders;
  const hth_img_run r =
      hth_img_convert("<HTML><BODY><P>x<IMG SRC=\"a.png\" WIDTH=\"4\">y<IMG SRC=\"a.png\"></P></BODY></HTML>", &folders);
  EXPECT_EQ(r.result, 0) << r.log_text;
  EXPECT_EQ(hth_img_times(r.output, "SRC=\"image_001.jpg\""), 2u) << r.output;
  EXPECT_NE(r.output.find("WIDTH=\"4\""), std::string::npos) << r.output;
  const std::string jpeg = hth_img_read(folders.output / "image_001.jpg");
  ASSERT_GE(jpeg.size(), 2u);
  EXPECT_EQ(static_cast<unsigned char>(jpeg[0]), 0xFF);
  EXPECT_EQ(static_cast<unsigned char>(jpeg[1]), 0xD8);
  EXPECT_FALSE(fs::exists(folders.output / "image_002.jpg"));
}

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
    if (c.taken) {
      fs::create_directories(folders.output / "pics");
      std::ofstream(folders.output / "pics" / c.taken) << "taken";
    }
    const hth_img_run r = hth_img_convert(std::string("<P><IMG SRC=\"") + c.src + "\"></P>", &folders, [](html_to_html& h) {
      std::snprintf(h.options.image_sub_path, sizeof h.options.image_sub_path, "%s", "pics");
      std::snprintf(h.options.image_base_filename, sizeof h.options.image_base_filename, "%s", "pic_001");
    });
    EXPECT_NE(r.output.find(std::string("SRC=\"") + c.expected + "\""), std::string::npos) << c.src << r.output;
    const std::string written = hth_img_read(folders.output / c.expected);
    EXPECT_FALSE(written.empty()) << c.expected;
    if (c.copied) {
      EXPECT_EQ(written, std::string(reinterpret_cast<const char*>(hth_img_gif), sizeof hth_img_gif)) << c.expected;
    }
    if (c.taken) {
      EXPECT_EQ(hth_img_read(folders.output / "pics" / c.taken), "taken");
    }
  }
}

TEST(HthImages, ConvertedJpegDecodesAtQuality75) {
  if (std::system("command -v identify >/dev/null 2>&1") != 0) GTEST_SKIP() << "identify (imagemagick) is missing";
  hth_img_folders folders;
  hth_img_convert("<P><IMG SRC=\"a.png\"></P>", &folders);
  const std::string target = (folders.output / "image_001.jpg").string();
  const std::string command = "identify -format %m:%Q:%wx%h '" + target + "' 2>/dev/null";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char line[128] = {};
  const size_t got = std::fread(line, 1, sizeof line - 1, pipe);
  ::pclose(pipe);
  EXPECT_EQ(std::string(line, got), "JPEG:75:4x4");
}

TEST(HthImages, ImagesThatCannotBeKept) {
  struct kept_case {
    const char* name;
    std::string src;
    bool with_folders;
    const char* in_output;
    const char* logged;
  };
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
    hth_img_folders folders;
    std::ofstream(folders.source / "bad.png") << "not a picture";
    ASSERT_EQ(::mkfifo((folders.source / "pipe.gif").c_str(), 0600), 0);
    const hth_img_run r = hth_img_convert("<P>a<IMG SRC=\"" + c.src + "\">b</P>", c.with_folders ? &folders : nullptr);
    EXPECT_EQ(r.result, 0) << c.name;
    EXPECT_NE(r.output.find(c.in_output), std::string::npos) << c.name << "\n" << r.output;
    EXPECT_NE(r.log_text.find(c.logged), std::string::npos) << c.name << "\n" << r.log_text;
    EXPECT_NE(r.output.find("a"), std::string::npos) << c.name;
    // Nothing is left behind under a name that holds no picture.
    EXPECT_FALSE(fs::exists(folders.output / "image_001.gif")) << c.name;
    EXPECT_FALSE(fs::exists(folders.output / "image_001.jpg")) << c.name;
  }
}

TEST(HthImages, AltTextIsConditioned) {
  hth_img_folders folders;
  const hth_img_run r = hth_img_convert("<P><IMG SRC=\"b.gif\" ALT=\"a/b\tc\" ALIGN=\"left\"></P>", &folders);
  EXPECT_NE(r.output.find("ALT=\"a|b?c\""), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("ALIGN=\"LEFT\""), std::string::npos) << r.output;
  char text[] = "x/y\tz\x7f\xc3";
  html_to_html::image_alt_text_condition(text);
  EXPECT_STREQ(text, "x|y?z??");
}

// A Word document around a body.
std::string hth_img_word(const std::string& body) {
  return "<HTML><HEAD><META NAME=ProgId CONTENT=Word.Document><META NAME=Generator CONTENT=\"Microsoft Word 15\">"
         "</HEAD><BODY LANG=EN-US><DIV CLASS=WordSection1><P CLASS=MsoNormal>" +
         body + "</P></DIV></BODY></HTML>";
}

// Word's picture: the VML in its conditional comment, then the IMG for
// readers without VML.
std::string hth_img_vml(const std::string& vml_src, const std::string& img_src, const char* alt = "pic") {
  return "<!--[if gte vml 1]><v:shape id=\"i1\" type=\"#_x0000_t75\" style='width:30pt;height:20pt'>"
         "<v:imagedata src=\"" + vml_src + "\" o:title=\"\"/></v:shape><![endif]--><![if !vml]>"
         "<img width=40 height=27 src=\"" + img_src + "\" alt=\"" + alt + "\" v:shapes=\"i1\"><![endif]>";
}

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
    EXPECT_NE(r.output.find(std::string("<IMG SRC=\"graphics/") + c.expected + "\" ALT=\"pic\" HEIGHT=\"27\" WIDTH=\"40\">"),
              std::string::npos)
        << c.name << "\n" << r.output << r.log_text;
    EXPECT_TRUE(fs::exists(folders.output / "graphics" / c.expected)) << c.name;
    EXPECT_EQ(hth_img_times(r.output, "<IMG"), 1u) << c.name;
  }
}

TEST(HthImages, InlineDataGoesThroughATemporaryFileThatIsDeleted) {
  html_to_html converter;
  ASSERT_EQ(converter.access.set_dtd(4), 0);
  const std::string html = hth_img_vml("a.png", hth_img_png_data) + "<P>after</P>";
  ASSERT_EQ(converter.access.set_string(html.c_str()), 0);
  converter.access.parse.set_comment_mode(2);
  ASSERT_EQ(converter.access.parse.next_item(converter.access.get_item_buffer(), converter.access.get_item_buffer_size()), 0);
  auto object = std::make_unique<hth_ms_object_s>();
  ASSERT_EQ(converter.ms_aggregate_properties(&converter.access, object.get()), 0);
  EXPECT_STREQ(object->vml_source, "a.png");
  EXPECT_STREQ(object->alt_text, "pic");
  EXPECT_EQ(object->embedded_kind, 2u);
  const std::string temporary = object->image_source;
  EXPECT_EQ(hth_img_read(temporary), std::string(reinterpret_cast<const char*>(hth_img_png), sizeof hth_img_png));
  html_to_html::image_release_embeded_object(object.get());
  EXPECT_FALSE(fs::exists(temporary));
  EXPECT_EQ(object->image_source[0], 0);
  // The parser stands after the fallback's conditional.
  ASSERT_EQ(converter.access.parse.next_item(converter.access.get_item_buffer(), converter.access.get_item_buffer_size()), 0);
  EXPECT_STREQ(converter.access.get_item_buffer(), "<P>");
}

TEST(HthImages, VmlPropertiesAndMonikers) {
  struct vml_case {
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
  };
  for (const vml_case& c : cases) {
    auto object = std::make_unique<hth_ms_object_s>();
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
    for (const char ch : r.output)
      if (ch != '\r') one_line += ch == '\n' ? ' ' : ch;
    EXPECT_NE(one_line.find(c.in_output), std::string::npos) << c.name << "\n" << r.output;
    EXPECT_NE(r.log_text.find(c.logged), std::string::npos) << c.name << "\n" << r.log_text;
    EXPECT_EQ(r.output.find("<IMG"), std::string::npos) << c.name << "\n" << r.output;
  }
}

}  // namespace
