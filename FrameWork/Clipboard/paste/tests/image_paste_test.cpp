// Pictures pasted into HTML documents: the image file each conversion
// writes (checked with pngcheck, gifsicle, djpeg and ImageMagick when they
// are installed), the IMG tag inserted or rewritten at the caret, and the
// refusals of the places where no picture goes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "FrameWork/Clipboard/paste/tests/html_paste_support.h"
#include "FrameWork/Clipboard/paste/tests/shell_commands.h"
#include "FrameWork/Clipboard/offers/offers_detail.h"
#include "FrameWork/Support/core/tests/test_files.h"
#include "Platform/user_interface.h"
#include "Platform/win/clipboard.h"
#include "Platform/win/tests/global_block.h"

using win_testing::block_with;

namespace {

// A packed 24-bit DIB, bottom-up, of a small picture with distinct pixels.
std::string packed_dib(int width, int height) {
  // Rows of a DIB are padded to a multiple of four bytes. Five pixels take 15 bytes, and (15 + 3)
  // with the low two bits cleared is 16; two pixels take 6 and become 8.
  const int stride = (width * 3 + 3) & ~3;
  // The 40-byte header and the padded rows start as zeros, so the header fields not set below,
  // compression among them, stay 0. For 5 by 3 pixels the block has 40 + 48 = 88 bytes.
  std::string dib(40 + static_cast<size_t>(stride) * height, '\0');
  // Writes the lowest byte first, as the format demands, whatever the byte order of the machine.
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) dib[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  put32(0, 40);
  put32(4, static_cast<uint32_t>(width));
  // A positive height means that the first row in memory is the bottom one.
  put32(8, static_cast<uint32_t>(height));
  // Planes and bits per pixel are 16-bit fields; both values fit the low byte, and the high bytes
  // are already 0.
  dib[12] = 1;
  dib[14] = 24;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Bytes go in the order blue, green, red. For x = 4 and y = 2 in the 5 by 3 picture the
      // pixel starts at 40 + 32 + 12 = 84 and holds 160, 120, 120. Blue changes with x and green
      // with y, so no two pixels are alike; from x = 7 on blue would no longer fit a byte.
      const size_t at = 40 + static_cast<size_t>(stride) * y + 3 * x;
      dib[at] = static_cast<char>(x * 40);
      dib[at + 1] = static_cast<char>(y * 60);
      dib[at + 2] = static_cast<char>(200 - x * 20);
    }
  return dib;
}

// The same picture as a BMP file, for ImageMagick.
std::string bmp_file(const std::string& dib) {
  std::string header(14, '\0');
  header[0] = 'B';
  header[1] = 'M';
  // The pixels begin after the 14-byte file header and the 40-byte DIB header, hence 54, as a
  // 24-bit picture has no palette here. The 88-byte DIB makes a file of 102 bytes.
  const uint32_t size = static_cast<uint32_t>(14 + dib.size()), offset = 54;
  for (int i = 0; i < 4; ++i) header[2 + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
  for (int i = 0; i < 4; ++i) header[10 + i] = static_cast<char>((offset >> (8 * i)) & 0xFF);
  return header + dib;
}


// Gives each test an empty folder, with a graphics subfolder, and default image settings. The
// paste takes the file name, path and description from these module-wide settings and not from its
// arguments, so a test that needs another name calls use_image before it pastes.
class ImagePaste : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ui_set_quiet(true);
    ASSERT_EQ(clipboard::register_formats(), 0);
    // The process id keeps test programs that run at the same time out of each other's folders.
    folder_ = std::filesystem::temp_directory_path() / ("image_paste_" + std::to_string(getpid()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_ / "graphics");
    use_image("graphics", "chart.png", "A chart");
  }
  void TearDown() override {
    // The settings outlive the test, so they go back to their initial values.
    clip::option_copies() = clip::paste_option_copies{};
    std::filesystem::remove_all(folder_);
    platform::ui_set_quiet(false);
  }
  // What Paste Special leaves in the module's image-insertion settings.
  void use_image(const char* sub_path, const char* name, const char* description) {
    eii_options_s& eii = clip::option_copies().eii;
    // Cleared first, so that nothing of an earlier name, path or description remains.
    eii = eii_options_s{};
    std::snprintf(eii.image_sub_path, sizeof eii.image_sub_path, "%s", sub_path);
    std::snprintf(eii.image_base_filename, sizeof eii.image_base_filename, "%s", name);
    // The subfolder is stored above exactly as given, backslashes included, while the full path on
    // disk is built with slashes. SrcIsTheSubfolderWithSlashesAndTheFileName relies on that
    // difference.
    std::string folder = sub_path[0] ? std::string(sub_path) + "/" : "";
    for (char& c : folder)
      if (c == '\\') c = '/';
    std::snprintf(clip::eii_full_path(&eii), clip::EII_FULL_PATH_SIZE, "%s", (folder_ / (folder + name)).c_str());
    std::snprintf(clip::eii_description(&eii), clip::EII_DESCRIPTION_SIZE, "%s", description);
    clip::option_copies().eii_state = 2;
  }
  std::string image_path(const char* relative) const { return (folder_ / relative).string(); }
  // Posts a single format without a control record. That is enough for paste_html_image, which is
  // told the conversion by its type argument; the dispatcher tests use post_image_object instead.
  static void post(unsigned format, const std::string& bytes) {
    clipboard writer;
    ASSERT_EQ(writer.create_new(nullptr), 0);
    writer.set_clipboard_data(format, block_with(bytes));
    writer.close();
  }
  std::filesystem::path folder_;
};

TEST_F(ImagePaste, DibBecomesEachImageTypeAndAnImgTagAtTheCaret) {
  const std::string dib = packed_dib(5, 3);
  test_files::write_file(folder_ / "source.bmp", bmp_file(dib));
  const struct {
    int type;
    const char* name;
    const char* check;  // a command that must succeed on the file
    // The picture has 15 pixels and so at most 15 colours, which fits the 256 of a GIF, so the GIF
    // can be compared exactly like the PNG. JPEG changes pixel values and is only checked for
    // being readable.
    bool lossless;
  } rows[] = {
      {11050, "chart.png", "pngcheck -q", true},
      {11048, "chart.gif", "gifsicle --info", true},
      {11049, "chart.jpg", "djpeg -outfile /dev/null", false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    post(win::CF_DIB, dib);
    use_image("graphics", r.name, "A chart");
    paste_test::page doc("<p>Hello</p>", image_path("page.htm").c_str());
    doc.caret(5, 0);
    html_paste paste;
    ASSERT_EQ(paste.paste_html_image(&doc.exchange, r.type, nullptr, nullptr), 0);
    EXPECT_EQ(doc.text(), std::string("<p>He<img src=\"graphics/") + r.name + "\" alt=\"A chart\" />llo</p>");
    // The caret ends up just behind the new tag. The length is taken from the same text without
    // the file name, plus the length of that name.
    EXPECT_EQ(doc.exchange.caret_column, static_cast<int>(std::strlen("<p>He<img src=\"graphics/\" alt=\"A chart\" />")) +
                                             static_cast<int>(std::strlen(r.name)));
    const std::string written = image_path((std::string("graphics/") + r.name).c_str());
    ASSERT_TRUE(std::filesystem::exists(written));
    std::string tool = r.check;
    // The first word of the command is the tool. Without it the check is skipped, and the row
    // still covers the tag and the existence of the file.
    if (paste_shell::tool_present(tool.substr(0, tool.find(' ')))) EXPECT_EQ(paste_shell::quiet(tool + " " + written), 0);
    // The AE metric counts the pixels that differ, so "0" means an identical picture.
    if (r.lossless && paste_shell::tool_present("compare"))
      EXPECT_EQ(paste_shell::output("compare -metric AE " + (folder_ / "source.bmp").string() + " " + written + " null:"), "0");
  }
}

TEST_F(ImagePaste, SrcIsTheSubfolderWithSlashesAndTheFileName) {
  const struct {
    const char* sub_path;
    const char* expected;
  } rows[] = {
      {"graphics", "graphics/chart.png"},
      {"", "chart.png"},
      {"graphics\\small", "graphics/small/chart.png"},
  };
  // The deeper folder is made here, since use_image only composes paths.
  std::filesystem::create_directories(folder_ / "graphics/small");
  for (const auto& r : rows) {
    SCOPED_TRACE(r.sub_path);
    post(win::CF_DIB, packed_dib(2, 2));
    use_image(r.sub_path, "chart.png", "");
    paste_test::page doc("<p></p>", image_path("page.htm").c_str());
    doc.caret(3, 0);
    html_paste paste;
    char written[4096];
    // Filled with a letter so that the two NULs checked below, one ending the name and one ending
    // the list, can only have been written by the paste.
    std::memset(written, 'x', sizeof written);
    ASSERT_EQ(paste.paste_html_image(&doc.exchange, 11050, written, nullptr), 0);
    EXPECT_STREQ(written, r.expected);
    EXPECT_EQ(written[std::strlen(r.expected) + 1], '\0');  // a list of one name
    EXPECT_NE(doc.text().find(std::string("src=\"") + r.expected + "\""), std::string::npos) << doc.text();
  }
}

TEST_F(ImagePaste, TheCaretDecidesWhereTheTagGoes) {
  const struct {
    const char* name;
    // In this document 1 is inside the P tag, 3 is the boundary just before the IMG and 8 is
    // inside the IMG. The boundary inserts a second tag, which also takes over the width and class
    // of the one behind it.
    int column;
    int result;
    const char* text;
  } rows[] = {
      {"inside an IMG: rewritten, other attributes kept", 8, 0,
       "<p><img width=\"20\" class=\"x\" src=\"graphics/chart.png\" alt=\"A chart\" /></p>"},
      {"at the start of an IMG: a new one before it", 3, 0,
       "<p><img width=\"20\" class=\"x\" src=\"graphics/chart.png\" alt=\"A chart\" /><img width=\"20\" class=\"x\" "
       "src=\"old.gif\"></p>"},
      {"inside a P tag: refused", 1, ERROR_CANCEL, "<p><img width=\"20\" class=\"x\" src=\"old.gif\"></p>"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    post(win::CF_DIB, packed_dib(2, 2));
    paste_test::page doc("<p><img width=\"20\" class=\"x\" src=\"old.gif\"></p>", image_path("page.htm").c_str());
    doc.caret(r.column, 0);
    platform::ui_reset_box_count();
    html_paste paste;
    EXPECT_EQ(paste.paste_html_image(&doc.exchange, 11050, nullptr, nullptr), r.result);
    EXPECT_EQ(doc.text(), r.text);
    // The refusal has to tell the user what to do; the document is compared above in either case.
    if (r.result < 0) EXPECT_NE(platform::ui_last_box_text().find("Move the caret to a valid position"), std::string::npos);
  }
}

TEST_F(ImagePaste, ALinearSelectionIsRefused) {
  post(win::CF_DIB, packed_dib(2, 2));
  paste_test::page doc("<p>Hello</p>", image_path("page.htm").c_str());
  // Columns 3 to 5 select "He", in linear mode.
  doc.exchange.set_select(3, 0, 5, 0, 1, 0);
  html_paste paste;
  EXPECT_EQ(paste.paste_html_image(&doc.exchange, 11050, nullptr, nullptr), ERROR_CANCEL);
  EXPECT_NE(platform::ui_last_box_text().find("Deselect prior to pasting image."), std::string::npos);
  // The refusal comes before the conversion, so no image file is left behind.
  EXPECT_FALSE(std::filesystem::exists(image_path("graphics/chart.png")));
}

TEST_F(ImagePaste, NativeDataIsWrittenByteForByte) {
  const std::string gif = "GIF89a\x02\x00\x02\x00 not decoded at all \x01\x02\x03";
  post(clipboard::registered_id(CBF_GIF), gif);
  use_image("graphics", "native.gif", "");
  paste_test::page doc("<p></p>", image_path("page.htm").c_str());
  doc.caret(3, 0);
  html_paste paste;
  ASSERT_EQ(paste.paste_html_image(&doc.exchange, 11051, nullptr, nullptr), 0);
  EXPECT_EQ(test_files::read_file(folder_ / "graphics/native.gif"), gif);
  // Data that already has the wanted format is written directly, without the temporary file that a
  // conversion makes.
  EXPECT_TRUE(paste.temporary_image_name().empty());
}

// One paste object is used twice, because the temporary file belongs to the object: a second
// conversion replaces the first one's file and deletes it.
TEST_F(ImagePaste, OnlyTheLastConversionKeepsItsTemporaryFile) {
  paste_test::page doc("<p></p>", image_path("page.htm").c_str());
  html_paste paste;
  post(win::CF_DIB, packed_dib(2, 2));
  doc.caret(3, 0);
  ASSERT_EQ(paste.paste_html_image(&doc.exchange, 11050, nullptr, nullptr), 0);
  // Copied into a string of its own, as the next paste gives the object another name.
  const std::string first = paste.temporary_image_name();
  ASSERT_FALSE(first.empty());
  EXPECT_TRUE(std::filesystem::exists(first));
  use_image("graphics", "second.gif", "");
  // Inserting moved the caret behind the first tag. Column 3 is now the start of that tag, where a
  // further picture is accepted.
  doc.caret(3, 0);
  ASSERT_EQ(paste.paste_html_image(&doc.exchange, 11048, nullptr, nullptr), 0);
  const std::string second = paste.temporary_image_name();
  EXPECT_NE(second, first);
  EXPECT_FALSE(std::filesystem::exists(first));
  EXPECT_TRUE(std::filesystem::exists(second));
}

TEST_F(ImagePaste, BrokenPicturesFailWithoutTouchingTheDocument) {
  const struct {
    const char* name;
    // A function, so that the id of a registered format is looked up when the row runs.
    unsigned (*format)();
    std::string bytes;
    int type;
  } rows[] = {
      {"a DIB header claiming a huge picture", [] { return static_cast<unsigned>(win::CF_DIB); },
       [] {
         std::string d = packed_dib(2, 2);
         // The width field becomes 7F 7F 7F 00, which is 8,355,711 pixels, or about 25 MB for a
         // single row, while the block has only 56 bytes.
         d[4] = d[5] = d[6] = 0x7F;
         return d;
       }(),
       11050},
      {"a DIB of negative width", [] { return static_cast<unsigned>(win::CF_DIB); },
       [] {
         std::string d = packed_dib(2, 2);
         // Setting the highest byte turns the width 2 into FF000002, which as a signed number is
         // -16,777,214.
         d[7] = static_cast<char>(0xFF);
         return d;
       }(),
       11050},
      {"a truncated PNG", [] { return clipboard::registered_id(CBF_PNG); }, std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
       11065},
      {"a truncated GIF", [] { return clipboard::registered_id(CBF_GIF); }, std::string("GIF89a\x10\x00"), 11053},
      {"a truncated JPEG", [] { return clipboard::registered_id(CBF_JPG); }, std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10),
       11056},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    post(r.format(), r.bytes);
    paste_test::page doc("<p></p>", image_path("page.htm").c_str());
    doc.caret(3, 0);
    html_paste paste;
    // Only the sign is checked, as the rows may fail with different codes.
    EXPECT_LT(paste.paste_html_image(&doc.exchange, r.type, nullptr, nullptr), 0);
    EXPECT_EQ(doc.text(), "<p></p>");
  }
}

// An image object as the family's copy leaves it: the control record with
// the image's reference and the copied document, and the tag as text.
void post_image_object(const char* reference, const char* source_document, const char* tag) {
  clipboard writer;
  ASSERT_EQ(writer.create_new(nullptr), 0);
  cb_control_s record{};
  // Fills in the operation and the document copied from. The reference goes into the first string,
  // separate from the tag, so the paste can judge it without parsing the text.
  clipboard::setup_control(&record, CB_OP_IMAGE, source_document);
  record.strings[0] = const_cast<char*>(reference);
  ASSERT_GE(writer.post_control(&record), 0);
  ASSERT_GE(writer.post_ansi(tag), 0);
  writer.close();
}

TEST_F(ImagePaste, CopiedImageObjectsKeepTheirRelativeReferenceInTheirFolder) {
  // The test does not create these folders; what matters is whether the paths of the two documents
  // share one.
  const std::string folder_a = image_path("a/"), folder_b = image_path("b/");
  const char tag[] = "<img src=\"graphics/x.png\" width=\"4\">";
  const struct {
    const char* name;
    std::string document;
    // A relative reference is resolved against the document's folder, so "graphics/x.png" copied
    // from folder a would mean another file in folder b. A rooted one does not depend on the
    // folder and is accepted there.
    const char* reference;
    int result;
    const char* message;
  } rows[] = {
      {"another document of the same folder", folder_a + "other.htm", "graphics/x.png", 0, nullptr},
      {"a document of another folder", folder_b + "page.htm", "graphics/x.png", ERROR_CANCEL,
       "Cannot copy link across different paths."},
      {"a rooted reference goes anywhere", folder_b + "page.htm", "/pictures/x.png", 0, nullptr},
      {"an untitled document", "", "graphics/x.png", ERROR_CANCEL, "File must be saved to a folder"},
      {"no reference", folder_a + "other.htm", "", ERROR_CANCEL, "issue with the object on the clipboard (1)"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    // The source document is the same in each row, so the outcome depends on the target document
    // and the reference alone.
    post_image_object(r.reference, (folder_a + "copied.htm").c_str(), tag);
    paste_test::page doc("<p>ab</p>", r.document.c_str());
    doc.caret(4, 0);
    platform::ui_reset_box_count();
    html_paste paste;
    const int result = paste.paste_qvx_dispatch(&doc.exchange);
    EXPECT_EQ(result, r.result);
    // A refusal shows its message and leaves the text alone. A success puts in the copied tag
    // character for character, width included, with no alt or closing slash added.
    if (r.message) {
      EXPECT_NE(platform::ui_last_box_text().find(r.message), std::string::npos) << platform::ui_last_box_text();
      EXPECT_EQ(doc.text(), "<p>ab</p>");
    } else {
      EXPECT_EQ(doc.text(), std::string("<p>a") + tag + "b</p>");
    }
  }
}

}  // namespace
