// Where the clean-up writes: every conversion that writes files besides its
// output, run through the front end into a watched folder, leaves nothing
// but the output and its pictures under the image folder, and no temporary
// file behind.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/box_answers.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Support/script/script_hooks.h"
#include "FrameWork/Translate/exchange/html_to_html.h"
#include "FrameWork/Translate/exchange/translate.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// A 4 by 4 RGB picture and a 1 by 1 GIF.
const unsigned char destination_png[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00,
    0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x04, 0x08, 0x02, 0x00, 0x00, 0x00, 0x26, 0x93, 0x09, 0x29, 0x00,
    0x00, 0x00, 0x29, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x0D, 0xC7, 0x31, 0x01, 0x00, 0x00, 0x0C, 0xC2,
    0x30, 0x84, 0x55, 0x18, 0x67, 0x45, 0x21, 0x70, 0xCB, 0x97, 0x24, 0x12, 0x1B, 0x17, 0x13, 0x04, 0x8B,
    0xE3, 0x53, 0xA9, 0xAD, 0xEB, 0x67, 0x32, 0x3B, 0x37, 0x0F, 0xA7, 0x63, 0x13, 0x41, 0x36, 0x1D, 0x49,
    0x3F, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
const unsigned char destination_gif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00,
                                         0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x21, 0xF9, 0x04, 0x01, 0x00, 0x00, 0x00,
                                         0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02,
                                         0x44, 0x01, 0x00, 0x3B};
// The same PNG as Word inlines it in a picture's fallback.
const char* const destination_png_data =
    "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAQAAAAECAIAAAAmkwkpAAAAKUlEQVR4nA3HMQEAAAzCMIRVGGdFIXDLlyQSGxcTBIvjU6mt62cyOzcPp2MTQTYdST8AAAAASUVORK5CYII=";

// The body lands inside an open paragraph that is closed right after it, so callers pass inline
// content such as text, images or conditional blocks.
std::string destination_word(const std::string& body) {
  return "<HTML><HEAD><META NAME=ProgId CONTENT=Word.Document><META NAME=Generator CONTENT=\"Microsoft Word 15\">"
         "</HEAD><BODY LANG=EN-US><DIV CLASS=WordSection1><P CLASS=MsoNormal>" +
         body + "</P></DIV></BODY></HTML>";
}

// Gives one picture twice, as a VML shape and as the img fallback tied to it by the id i1. The
// word_inline case passes a file name for the first and a data URL for the second, and expects a
// single picture file from the pair.
std::string destination_vml(const std::string& vml_src, const std::string& img_src) {
  return "<!--[if gte vml 1]><v:shape id=\"i1\" type=\"#_x0000_t75\" style='width:30pt;height:20pt'>"
         "<v:imagedata src=\"" + vml_src + "\" o:title=\"\"/></v:shape><![endif]--><![if !vml]>"
         "<img width=40 height=27 src=\"" + img_src + "\" alt=\"pic\" v:shapes=\"i1\"><![endif]>";
}

// ShapeID, the shape's id and v:shapes all have to stay o1 to tie the link to its picture. The
// moniker goes in unescaped, so it must hold no double quote. SetUp creates neither x.emz nor
// x.gif, and the case that uses this expects no pictures.
std::string destination_link(const std::string& moniker) {
  return "<!--[if gte vml 1]><v:shape id=\"o1\" style='width:300pt;height:100pt'><v:imagedata src=\"x.emz\"/>"
         "</v:shape><![endif]--><![if !vml]><img src=\"x.gif\" v:shapes=\"o1\"><![endif]>"
         "<!--[if gte mso 9]><xml><o:OLEObject Type=\"Link\" ProgID=\"Excel.Sheet.12\" ShapeID=\"o1\" Moniker=\"" +
         moniker + "\"></o:OLEObject></xml><![endif]-->";
}

// Encodes the bytes as one unbroken base64 line for the image part of the archive case.
std::string destination_base64(const unsigned char* data, size_t size) {
  static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t at = 0; at < size; at += 3) {
    // Three bytes fill 24 bits, taken out as four 6-bit digits. Bytes missing from the last group
    // count as zero and their digits become '='. The single byte 0x4D gives n = 0x4D0000, digits
    // 19 and 16, hence "TQ==".
    uint32_t n = static_cast<uint32_t>(data[at]) << 16;
    if (at + 1 < size) n |= static_cast<uint32_t>(data[at + 1]) << 8;
    if (at + 2 < size) n |= data[at + 2];
    out += digits[(n >> 18) & 63];
    out += digits[(n >> 12) & 63];
    out += at + 1 < size ? digits[(n >> 6) & 63] : '=';
    out += at + 2 < size ? digits[n & 63] : '=';
  }
  // The line break puts the boundary that the caller appends at the start of its own line, as MIME
  // requires.
  return out + "\r\n";
}

// The front end's Excel conversion, as a workbook of one sheet: writes the
// temporary page the clean-up names and reads back.
std::string destination_converted_page;
int destination_workbook(const char* workbook, const char* html, progress*) {
  // Recorded before the existence check, so the path is known even when the workbook is not found.
  // The test compares its folder with tmp at the end.
  destination_converted_page = html;
  if (!fs::exists(workbook)) return ERROR_FILE | 2;
  // The unnamed stream is closed at the end of this statement, so the whole page is on disk before
  // the caller reads it. Its two by two table matches the range R1C1:R2C2 of the linked case.
  std::ofstream(html, std::ios::binary)
      << "<HTML><BODY>\r<!-- Field: Set; Name: Worksheet; Value: Sheet1 -->\r<TABLE>"
         "<TR><TD>r0c0</TD><TD>r0c1</TD></TR><TR><TD>r1c0</TD><TD>r1c1</TD></TR></TABLE></BODY></HTML>\r";
  return 0;
}

// Every file under `root`, relative to it.
std::set<std::string> destination_files(const fs::path& root) {
  std::set<std::string> files;
  std::error_code error;
  // With the error code overloads a root that cannot be opened yields an empty set instead of an
  // exception, and an error midway ends the walk with what was gathered.
  for (auto it = fs::recursive_directory_iterator(root, error); !error && it != fs::recursive_directory_iterator();
       it.increment(error))
    if (!it->is_directory()) files.insert(it->path().lexically_relative(root).generic_string());
  return files;
}

// The watched folder: the sources in "in", the outputs in "out", the
// application's temporary folder in "tmp", all three under one parent.
struct hth_destination : ::testing::Test {
  fs::path parent = test_support::scratch_folder("hth_destination_");
  std::string kept_tmp_path;
  std::string kept_tmpdir;
  // Tells an unset TMPDIR from one set to an empty string, so TearDown can remove the variable
  // rather than leave it empty.
  bool had_tmpdir = false;
  html_to_html::workbook_converter_f kept_converter = nullptr;

  void SetUp() override {
    // Starts from an empty tree, whatever an earlier run left under the same path.
    fs::remove_all(parent);
    for (const char* folder : {"in", "out", "tmp"}) fs::create_directories(parent / folder);
    write("in/a.png", destination_png, sizeof destination_png);
    write("in/b.gif", destination_gif, sizeof destination_gif);
    // destination_workbook only checks that this file exists, so its text need not be a real
    // workbook.
    std::ofstream(parent / "in/book.xlsx") << "workbook";
    // Temporary files and extraction folders go under the parent too.
    dll_control_s* record = support::app();
    // Copied into a string first, because the next statement overwrites the record's own buffer.
    kept_tmp_path = record->tmp_path;
    std::snprintf(record->tmp_path, sizeof record->tmp_path, "%s/", (parent / "tmp").c_str());
    if (!record->tmp_base[0]) std::strcpy(record->tmp_base, "hth");
    if (const char* tmpdir = std::getenv("TMPDIR")) {
      had_tmpdir = true;
      kept_tmpdir = tmpdir;
    }
    // The parent path was fixed when the fixture was constructed, so redirecting TMPDIR here does
    // not move the watched folder.
    setenv("TMPDIR", (parent / "tmp").c_str(), 1);
    // The converter is a static shared by the whole process. It is saved before being replaced so
    // that TearDown can put it back for other tests.
    kept_converter = html_to_html::workbook_converter;
    html_to_html::workbook_converter = destination_workbook;
    translate::initialize_conversion_list();
    *translate::pre_process_hook() = sl_hook_s{};
    *translate::post_process_hook() = sl_hook_s{};
    test_boxes::box_texts().clear();
    mb::set_dialog_runner(test_boxes::answer_box<1>);
  }
  void TearDown() override {
    std::snprintf(support::app()->tmp_path, sizeof support::app()->tmp_path, "%s", kept_tmp_path.c_str());
    if (had_tmpdir)
      setenv("TMPDIR", kept_tmpdir.c_str(), 1);
    else
      unsetenv("TMPDIR");
    html_to_html::workbook_converter = kept_converter;
    mb::set_dialog_runner(nullptr);
    // With an error code, a folder that cannot be deleted does not throw out of TearDown.
    std::error_code left;
    fs::remove_all(parent, left);
  }
  // The name is relative to the watched folder. The size is passed along because the picture bytes
  // contain zeros, which would end a C string early.
  void write(const char* name, const unsigned char* data, size_t size) const {
    std::ofstream(parent / name, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<long>(size));
  }
  // Both paths are relative to the watched folder, and the target is always HTML. The return value
  // is that of translate_file, which the test requires to be 0.
  int convert(const std::string& source, const std::string& destination, uint32_t from, const char* name) const {
    translate object;
    object.flags = 0;
    translate_select_s select{};
    std::snprintf(select.source, sizeof select.source, "%s", (parent / source).c_str());
    std::snprintf(select.destination, sizeof select.destination, "%s", (parent / destination).c_str());
    select.source_format = from;
    select.destination_format = FT_HTML;
    // The formats alone do not settle the conversion: HTMLtoHTML and HTMLtoTidy both go from
    // FT_HTML to FT_HTML, so it is looked up by name.
    select.conversion = translate::xlcl_find_by_name(name);
    return object.translate_file(&select, nullptr);
  }
};

// Lists the tree before and after each conversion and sorts every new file into output, picture or
// stray. Only files still present afterwards are seen; one created and deleted during the
// conversion passes.
TEST_F(hth_destination, NothingIsWrittenOutsideTheOutputAndItsPictures) {
  // The page names a.png relatively, and the archive gives both parts a Content-Location in the
  // same folder. The final line break lets the next boundary start a line.
  const std::string archive_page = "<html><head><title>P</title></head><body><p>Before</p>\r\n"
                                   "<p><img src=\"a.png\" width=\"4\" height=\"4\" alt=\"A\"></p></body></html>\r\n";
  struct writing_case {
    const char* name;
    std::string source;  // the text of in/<name>.htm, or of in/<name>.mht
    uint32_t format;
    const char* conversion;
    // Counts new names only. All cases share one out folder, so a picture overwriting an earlier
    // case's file would not be counted.
    size_t pictures;  // the files the output's picture folder gains
  };
  const writing_case cases[] = {
      {"word", destination_word("x<img width=4 height=4 src=\"a.png\"><img src=\"b.gif\">y"), FT_HTML, "HTMLtoHTML", 2},
      {"word_inline", destination_word("x" + destination_vml("a.png", destination_png_data) + "y"), FT_HTML,
       "HTMLtoHTML", 1},
      {"word_link", destination_word("x" + destination_link("book.xlsx!Sheet1!R1C1:R2C2") + "y"), FT_HTML,
       "HTMLtoHTML", 0},
      {"page", "<HTML><BODY><P>x<IMG SRC=\"a.png\" ALT=\"a\">y<IMG SRC=\"b.gif\"></P></BODY></HTML>", FT_HTML,
       "HTMLtoHTML", 2},
      {"sheet",
       "<HTML><HEAD><META NAME=ProgId CONTENT=Excel.Sheet><META NAME=Generator CONTENT=\"Microsoft Excel 15\"></HEAD>"
       "<BODY><TABLE><TR><TD>1</TD><TD><IMG SRC=\"a.png\"></TD></TR></TABLE></BODY></HTML>",
       FT_HTML, "HTMLtoHTML", 1},
      {"formavex",
       "<HTML><HEAD><!-- Generated by Formavex 9 --><TITLE>f</TITLE></HEAD><BODY><DIV><P>x<IMG SRC=\"b.gif\">y</P>"
       "</DIV></BODY></HTML>",
       FT_HTML, "HTMLtoHTML", 1},
      {"tidy", "<HTML><BODY><P>x<IMG SRC=\"a.png\">y</P></BODY></HTML>", FT_HTML, "HTMLtoTidy", 0},
      {"archive",
       "MIME-Version: 1.0\r\nContent-Type: multipart/related; boundary=\"b1\"; type=\"text/html\"\r\n\r\n"
       "--b1\r\nContent-Type: text/html; charset=\"us-ascii\"\r\nContent-Transfer-Encoding: 7bit\r\n"
       "Content-Location: file:///C:/manual/page.html\r\n\r\n" + archive_page +
           "--b1\r\nContent-Type: image/png\r\nContent-Transfer-Encoding: base64\r\n"
           "Content-Location: file:///C:/manual/a.png\r\n\r\n" +
           destination_base64(destination_png, sizeof destination_png) + "--b1--\r\n",
       FT_MHT, "MHTtoHTML", 1},
  };
  for (const writing_case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string source = std::string("in/") + c.name + (c.format == FT_MHT ? ".mht" : ".htm");
    std::ofstream(parent / source, std::ios::binary) << c.source;
    // Taken after the source is written, so neither it nor the results of earlier cases count as
    // new.
    const std::set<std::string> before = destination_files(parent);
    const std::string output = std::string("out/") + c.name + ".htm";
    // A failure here ends the whole test, including the remaining cases and the final check of the
    // temporary page.
    ASSERT_EQ(convert(source, output, c.format, c.conversion), 0);
    std::vector<std::string> outside;
    size_t pictures = 0;
    for (const std::string& file : destination_files(parent)) {
      if (before.count(file)) continue;
      if (file == output) continue;
      // rfind at position 0 is a prefix test, and 13 is the length of "out/graphics/". So
      // "out/graphics/a.png" counts as a picture, while "out/graphics/x/a.png" has a further slash
      // and is reported as stray.
      if (file.rfind("out/graphics/", 0) == 0 && file.find('/', 13) == std::string::npos) {
        ++pictures;
        continue;
      }
      outside.push_back(file);
    }
    // Comparing with an empty list rather than checking a count makes a failure print the stray
    // names.
    EXPECT_EQ(outside, std::vector<std::string>{});
    EXPECT_EQ(pictures, c.pictures);
    // What the conversion read is as it was.
    for (const std::string& file : before) EXPECT_TRUE(fs::exists(parent / file)) << file;
    std::ifstream written(parent / output, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("OMITTED"), std::string::npos) << text;
  }
  // The linked range went through a temporary page of the temporary folder.
  EXPECT_EQ(fs::path(destination_converted_page).lexically_normal().parent_path(), (parent / "tmp").lexically_normal());
}

}  // namespace
