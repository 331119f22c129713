// The Office conversions through LibreOffice, end to end: a Word document
// and an Excel workbook made by LibreOffice itself from real documents (the
// Workiva by-laws, Debian's release table) are converted through
// translate_file, the HTML passes tidy without errors, the work folder is
// gone afterwards, and a Word document becomes a print image through RTF.
// Without LibreOffice the tests skip.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/box_answers.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Support/filetypes/tests/peer_tools.h"
#include "FrameWork/Support/script/script_hooks.h"
#include "FrameWork/Translate/conversion/conversion_options.h"
#include "FrameWork/Translate/exchange/translate.h"
#include "FrameWork/Translate/exchange/translate_options.h"
#include "Platform/module_path.h"
#include "Platform/office_documents.h"
#include "Platform/process.h"

namespace {

#define NEED_OFFICE()                                                                                         \
  if (!platform::office::available() || !peer::have("soffice"))                                               \
  GTEST_SKIP() << "LibreOffice (libreoffice-*-nogui, libreoffice-dev) is not installed, or its back end was not " \
                  "built"

// One document converted by LibreOffice's own command line, on a profile of
// its own in the folder: the file made, or "" when it failed.
std::string office_made(const peer::scratch_folder& folder, const std::string& source, const char* target,
                        const char* input_filter = nullptr) {
  std::string command = "soffice -env:UserInstallation=file://" + folder.path() +
                        "/profile --headless --norestore ";
  if (input_filter) command += std::string("--infilter='") + input_filter + "' ";
  command += std::string("--convert-to '") + target + "' --outdir '" + folder.path() + "' '" + source +
             "' >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return "";
  std::string leaf = std::filesystem::path(source).stem().string();
  std::string extension = target;
  extension = extension.substr(0, extension.find(':'));
  const std::string made = folder.file(leaf + "." + extension);
  return std::filesystem::exists(made) ? made : "";
}

// tidy's exit code: 0 clean, 1 warnings only, 2 errors; -1 without tidy.
int tidy_verdict(const std::string& file) {
  if (!peer::have("tidy")) return -1;
  const int status = std::system(("tidy -q -e '" + file + "' >'" + file + ".tidy' 2>&1").c_str());
  return WEXITSTATUS(status);
}

// The work folders this process's conversions left in the private
// temporary folder (tests in other processes make their own meanwhile).
int work_folders_left() {
  const std::string mine = "Import2-" + std::to_string(platform::current_process_id()) + "-";
  int count = 0;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(platform::temp_folder(), ignored))
    if (entry.path().filename().string().rfind(mine, 0) == 0) ++count;
  return count;
}

// The records of a print-image file that hold only a form feed: its page
// ends. Each record after the 148-byte header is its text's length, its
// word count and its data length (32-bit little-endian), then those.
int page_ends(const std::string& image) {
  auto u32 = [&](size_t at) {
    uint32_t v = 0;
    for (int b = 3; b >= 0; --b) v = v << 8 | uint8_t(image[at + size_t(b)]);
    return v;
  };
  int ends = 0;
  for (size_t at = 148; at + 12 <= image.size();) {
    const uint32_t length = u32(at), count = u32(at + 4), data = u32(at + 8);
    if (length == 1 && at + 13 <= image.size() && image[at + 12] == '\f') ++ends;
    const uint64_t next = uint64_t(at) + 12 + length + 4ull * count + data;
    if (length > image.size() || next > image.size()) break;
    at = size_t(next);
  }
  return ends;
}

struct office_conversions : ::testing::Test {
  void SetUp() override {
    translate::initialize_conversion_list();
    *translate::pre_process_hook() = sl_hook_s{};
    *translate::post_process_hook() = sl_hook_s{};
    test_boxes::box_texts().clear();
    mb::set_dialog_runner(test_boxes::answer_box<1>);
  }
  void TearDown() override { mb::set_dialog_runner(nullptr); }

  static int convert(const std::string& source, const std::string& destination, uint32_t from, uint32_t to,
                     uint32_t flags = 0) {
    translate object;
    object.flags = flags;
    translate_select_s select{};
    std::snprintf(select.source, sizeof select.source, "%s", source.c_str());
    std::snprintf(select.destination, sizeof select.destination, "%s", destination.c_str());
    select.source_format = from;
    select.destination_format = to;
    return object.translate_file(&select, nullptr);
  }
};

TEST_F(office_conversions, WordAndExcelDocumentsBecomeHtmlTidyAccepts) {
  NEED_OFFICE();
  peer::scratch_folder folder;
  const std::string bylaws = office_made(folder, CADREL_TEST_DATA "/ixbrl/workiva-2023-8-K/exhibit31abylawsofworkivai.htm",
                                         "doc:MS Word 97", "HTML (StarWriter)");
  const std::string releases = office_made(folder, CADREL_TEST_DATA "/distro-info/debian.csv", "xls:MS Excel 97");
  ASSERT_FALSE(bylaws.empty()) << "LibreOffice made no Word document";
  ASSERT_FALSE(releases.empty()) << "LibreOffice made no workbook";
  const struct {
    std::string source;
    uint32_t format;
    const char* holds;
  } rows[] = {
      {bylaws, FT_WORD, "BYLAWS"},
      {releases, FT_EXCEL, "bookworm"},
  };
  for (const auto& row : rows) {
    const std::string out = row.source + ".htm";
    ASSERT_EQ(convert(row.source, out, row.format, FT_HTML), 0) << row.source;
    const std::string html = peer::read_file(out);
    EXPECT_NE(html.find(row.holds), std::string::npos) << row.source;
    const int verdict = tidy_verdict(out);
    if (verdict >= 0) EXPECT_LT(verdict, 2) << peer::read_file(out + ".tidy");
  }
  EXPECT_EQ(work_folders_left(), 0);
  EXPECT_TRUE(test_boxes::box_texts().empty());
  // The workbook as a plain-text table, through the program's CSV.
  const std::string text = releases + ".txt";
  ASSERT_EQ(convert(releases, text, FT_EXCEL, FT_ANSI), 0);
  const std::string table = peer::read_file(text);
  EXPECT_NE(table.find("bookworm"), std::string::npos);
  EXPECT_NE(table.find("Buzz"), std::string::npos);
}

// A Word document linking a range of a workbook: the workbook goes through
// LibreOffice once, and the linked rows and columns of its sheet come back
// as a table before the paragraph.
TEST_F(office_conversions, LinkedWorkbookRangeBecomesATable) {
  NEED_OFFICE();
  peer::scratch_folder folder;
  const std::string releases = office_made(folder, CADREL_TEST_DATA "/distro-info/debian.csv", "xls:MS Excel 97");
  ASSERT_FALSE(releases.empty()) << "LibreOffice made no workbook";
  const std::string book = std::filesystem::path(releases).filename().string();
  const std::string sheet = std::filesystem::path(releases).stem().string();
  const std::string document =
      "<HTML><HEAD><META NAME=ProgId CONTENT=Word.Document></HEAD><BODY><P CLASS=MsoNormal>before"
      "<!--[if gte vml 1]><v:shape id=\"o1\" style='width:300pt;height:100pt'><v:imagedata src=\"x.emz\"/>"
      "</v:shape><![endif]--><![if !vml]><img src=\"x.gif\" v:shapes=\"o1\"><![endif]>"
      "<!--[if gte mso 9]><xml><o:OLEObject Type=\"Link\" ProgID=\"Excel.Sheet.8\" ShapeID=\"o1\" Moniker=\"" +
      book + "!" + sheet + "!R2C1:R3C2\"></o:OLEObject></xml><![endif]-->after</P></BODY></HTML>";
  const std::string source = folder.file("linked.htm"), out = folder.file("linked.out.htm");
  {
    std::FILE* file = std::fopen(source.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(document.data(), 1, document.size(), file);
    std::fclose(file);
  }
  translate object;
  object.flags = XLF_NO_MESSAGE_BOXES;
  ASSERT_EQ(object.html_to_html(source.c_str(), out.c_str(), 0, nullptr, nullptr), 0);
  const std::string html = peer::read_file(out);
  const size_t table = html.find("<table");
  ASSERT_NE(table, std::string::npos) << html;
  EXPECT_LT(table, html.find("beforeafter")) << html;
  for (const char* kept : {"1.1", "Buzz", "1.2", "Rex"}) EXPECT_NE(html.find(kept), std::string::npos) << kept << html;
  for (const char* dropped : {"codename", "buzz", "Hamm", "1993"})
    EXPECT_EQ(html.find(dropped), std::string::npos) << dropped << html;
  EXPECT_EQ(html.find("OMITTED"), std::string::npos) << html;
  EXPECT_EQ(work_folders_left(), 0);
}

// A Word document with a picture: the archive's clean-up places the picture
// in the output's picture folder as for a page converted alone, the page
// names it, and a file already there under that name is left as it was.
TEST_F(office_conversions, PicturesGoBesideTheResultNeverOverAFile) {
  NEED_OFFICE();
  const std::optional<std::string> png = peer::python(
      "import zlib, struct\n"
      "def chunk(kind, data):\n"
      "    c = kind + data\n"
      "    return struct.pack('>I', len(data)) + c + struct.pack('>I', zlib.crc32(c))\n"
      "rows = b''.join(b'\\x00' + bytes([30, 90, 200]) * 16 for _ in range(16))\n"
      "png = b'\\x89PNG\\r\\n\\x1a\\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', 16, 16, 8, 2, 0, 0, 0))\n"
      "png += chunk(b'IDAT', zlib.compress(rows)) + chunk(b'IEND', b'')\n"
      "print(png.hex(), end='')\n");
  ASSERT_TRUE(png.has_value());
  peer::scratch_folder folder;
  const std::string rtf = folder.file("picture.rtf");
  peer::write_file(rtf, "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}\\f0 Before the picture\\par"
                        "{\\pict\\pngblip\\picw16\\pich16\\picwgoal240\\pichgoal240 " + *png + "}\\par After\\par}");
  const std::string doc = office_made(folder, rtf, "doc:MS Word 97");
  ASSERT_FALSE(doc.empty());
  std::filesystem::create_directories(folder.file("out"));
  const std::string out = folder.file("out/picture.htm");
  ASSERT_EQ(convert(doc, out, FT_WORD, FT_HTML), 0);
  // The one picture the page names, and nothing else beside the result.
  const auto named_picture = [](const std::string& html) {
    const size_t at = html.find("<IMG SRC=\"");
    if (at == std::string::npos) return std::string();
    const size_t start = at + 10, end = html.find('"', start);
    return end == std::string::npos ? std::string() : html.substr(start, end - start);
  };
  const std::string picture = named_picture(peer::read_file(out));
  ASSERT_FALSE(picture.empty()) << peer::read_file(out);
  EXPECT_EQ(peer::read_file(out).find("OMITTED"), std::string::npos);
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.file("out")))
    if (entry.is_regular_file()) files.push_back(entry.path().lexically_relative(folder.file("out")).string());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{picture, "picture.htm"}));
  const std::string bytes = peer::read_file(folder.file("out/" + picture));
  ASSERT_GE(bytes.size(), 4u);
  EXPECT_TRUE(bytes.substr(1, 3) == "PNG" || bytes.substr(0, 2) == "\xFF\xD8" || bytes.substr(0, 3) == "GIF") << picture;
  // Again, with another file under the picture's name: it stays, and the
  // second page names a picture of its own.
  peer::write_file(folder.file("out/" + picture), "mine");
  ASSERT_EQ(convert(doc, folder.file("out/again.htm"), FT_WORD, FT_HTML), 0);
  const std::string again = named_picture(peer::read_file(folder.file("out/again.htm")));
  ASSERT_FALSE(again.empty());
  EXPECT_NE(again, picture);
  EXPECT_EQ(peer::read_file(folder.file("out/" + picture)), "mine");
  EXPECT_EQ(work_folders_left(), 0);
}

// RTF as LibreOffice writes it, from the same by-laws, through the RTF
// converter (it has no list entry: the text view calls it directly).
TEST_F(office_conversions, LibreOfficeRtfBecomesHtmlTidyAccepts) {
  if (!peer::have("soffice")) GTEST_SKIP() << "LibreOffice is not installed";
  peer::scratch_folder folder;
  const std::string rtf = office_made(folder, CADREL_TEST_DATA "/ixbrl/workiva-2023-8-K/exhibit31bbylawsofworkivai.htm",
                                      "rtf:Rich Text Format", "HTML (StarWriter)");
  ASSERT_FALSE(rtf.empty()) << "LibreOffice made no RTF";
  const std::string out = folder.file("bylaws.htm");
  translate object;
  ASSERT_EQ(object.rtf_to_html(rtf.c_str(), out.c_str(), nullptr), 0);
  EXPECT_NE(peer::read_file(out).find("BYLAWS"), std::string::npos);
  const int verdict = tidy_verdict(out);
  if (verdict >= 0) EXPECT_LT(verdict, 2) << peer::read_file(out + ".tidy");
}

// A Word document of several pages as a print image: Word saves RTF with
// its soft page breaks marked, the RTF converter writes the records (ANSI),
// every page ends with a form feed and no marker is left in the text.
TEST_F(office_conversions, WordDocumentBecomesAPrintImage) {
  NEED_OFFICE();
  peer::scratch_folder folder;
  const std::string bylaws = office_made(folder, CADREL_TEST_DATA "/ixbrl/workiva-2023-8-K/exhibit31abylawsofworkivai.htm",
                                         "doc:MS Word 97", "HTML (StarWriter)");
  ASSERT_FALSE(bylaws.empty()) << "LibreOffice made no Word document";
  const std::string out = folder.file("bylaws.txt");
  ASSERT_EQ(convert(bylaws, out, FT_WORD, FT_ANSI, XLF_NO_MESSAGE_BOXES), 0);
  const std::string image = peer::read_file(out);
  ASSERT_GT(image.size(), 148u);
  EXPECT_EQ(image.substr(4, 4), "QVX^");
  EXPECT_NE(image.find("BYLAWS"), std::string::npos);
  EXPECT_EQ(image.find("##soft-page##"), std::string::npos);
  const int form_feeds = page_ends(image);
  EXPECT_GT(form_feeds, 2);
  EXPECT_EQ(work_folders_left(), 0);
  EXPECT_TRUE(test_boxes::box_texts().empty());
  // Without the marks, Word's soft page breaks are not page ends.
  rpi_options_s stored{};
  translate_options::get_rpi_options(&stored);
  rpi_options_s unmarked = stored;
  unmarked.add_soft_page_breaks = 0;
  translate_options::set_rpi_options(&unmarked);
  const std::string plain = folder.file("plain.txt");
  const int converted = convert(bylaws, plain, FT_WORD, FT_ANSI, XLF_NO_MESSAGE_BOXES);
  translate_options::set_rpi_options(&stored);
  ASSERT_EQ(converted, 0);
  const int plain_feeds = page_ends(peer::read_file(plain));
  std::printf("form feeds: %d with soft page marks, %d without\n", form_feeds, plain_feeds);
  EXPECT_GT(form_feeds, plain_feeds);
}

// A presentation of three slides (a flat ODF file LibreOffice saves as
// PowerPoint 97): its slides' metafiles become one page with a picture and
// the text of each slide, in order, and no work folder stays.
TEST_F(office_conversions, PresentationSlidesBecomeOnePage) {
  NEED_OFFICE();
  peer::scratch_folder folder;
  std::string slides;
  for (const char* title : {"First slide title", "Second slide title", "Third slide title"})
    slides += std::string("<draw:page draw:name=\"p\" draw:master-page-name=\"Default\"><draw:frame "
                          "svg:x=\"2cm\" svg:y=\"2cm\" svg:width=\"20cm\" svg:height=\"3cm\"><draw:text-box>"
                          "<text:p>") + title + "</text:p></draw:text-box></draw:frame></draw:page>";
  const std::string flat = folder.file("deck.fodp");
  peer::write_file(flat,
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document "
                   "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                   "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
                   "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
                   "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
                   "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" office:version=\"1.2\" "
                   "office:mimetype=\"application/vnd.oasis.opendocument.presentation\"><office:master-styles>"
                   "<style:master-page style:name=\"Default\"/></office:master-styles><office:body>"
                   "<office:presentation>" + slides + "</office:presentation></office:body></office:document>");
  const std::string deck = office_made(folder, flat, "ppt:MS PowerPoint 97");
  ASSERT_FALSE(deck.empty()) << "LibreOffice did not write the presentation";
  const int before = work_folders_left();
  const std::string out = folder.file("out/deck.htm");
  std::filesystem::create_directories(folder.file("out"));
  ASSERT_EQ(convert(deck, out, FT_POWERPOINT, FT_HTML, XLF_NO_MESSAGE_BOXES), 0);
  const std::string html = peer::read_file(out);
  const size_t a = html.find("First slide title"), b = html.find("Second slide title"),
               c = html.find("Third slide title");
  ASSERT_NE(a, std::string::npos) << html.substr(0, 2000);
  ASSERT_NE(b, std::string::npos);
  ASSERT_NE(c, std::string::npos);
  EXPECT_LT(a, b);
  EXPECT_LT(b, c);
  for (const char* picture : {"image_001.jpg", "image_002.jpg", "image_003.jpg"})
    EXPECT_NE(html.find(picture), std::string::npos) << picture;
  EXPECT_EQ(work_folders_left(), before);
  EXPECT_TRUE(test_boxes::box_texts().empty());
}

}  // namespace
