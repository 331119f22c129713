// Insert points and splice strings: which open elements an insertion closes
// in each mode, the close and reopen texts, cell indentation, the text-indent
// flag, unsupported modes and texts that would overflow.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/html/html_file_scan.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"

namespace {

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

class InsertPoint : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ui_set_quiet(true);
    scan.set_control_flags(HFS_SILENT);
  }
  // Scans to (x, y) in the mode and gives the two texts upper-cased.
  int splice(const char* text, int x, int y, int mode, uint32_t flags = 0) {
    uint64_t map_flags = MD_MAP_KEEP_TABS;
    EXPECT_EQ(document.map_string(text, &map_flags, nullptr), 0);
    int rc = scan.find_insert_point(&document, x, y, mode);
    if (rc < 0) return rc;
    scan.set_control_flags(HFS_SILENT);
    close_text[0] = reopen_text[0] = 0;
    rc = scan.get_splice_strings(&area, close_text, reopen_text, flags);
    closing = upper(close_text);
    reopening = upper(reopen_text);
    return rc;
  }
  mapped_data document;
  html_file_scan scan;
  edit_area_s area{};
  char close_text[HFS_SPLICE_TEXT_SIZE];
  char reopen_text[HFS_SPLICE_TEXT_SIZE];
  std::string closing, reopening;
};

TEST_F(InsertPoint, ParagraphInBody) {
  ASSERT_EQ(splice("<html><body><p>some text", 20, 0, 0), 0);
  EXPECT_EQ(closing, "</P>\r\r");
  EXPECT_EQ(reopening, "\r<P>");
  EXPECT_EQ(area.start_x, 20);
  EXPECT_EQ(area.end_x, 20);
  EXPECT_EQ(scan.splice_state, 1);
}

struct mode_case {
  const char* html;
  int mode;
  const char* closing;
  const char* reopening;
};

TEST_F(InsertPoint, ModesChooseWhatStaysOpen) {
  const mode_case cases[] = {
      // Mode 1: the cell is a flow container and stays open.
      {"<table><tr><td><b>bold text", 1, "</B>\r\r", "\r<B>"},
      // Mode 0: everything up to the body closes.
      {"<body><table><tr><td><b>bold text", 0, "</B></TD></TR></TABLE>\r\r", "\r\r<TABLE>\r<TR>\r<TD><B>"},
      // Mode 3: table parts stay open.
      {"<body><table><tr><td><b>bold text", 3, "</B>\r\r", "\r<B>"},
      // No tag before the caret: nothing to close or reopen.
      {"plain text", 0, "", ""},
  };
  for (const mode_case& c : cases) {
    SCOPED_TRACE(c.html);
    ASSERT_EQ(splice(c.html, static_cast<int>(std::string(c.html).size()) - 2, 0, c.mode), 0);
    EXPECT_EQ(closing, c.closing);
    EXPECT_EQ(reopening, c.reopening);
  }
}

TEST_F(InsertPoint, CellsReopenIndentedByTheirColumn) {
  ASSERT_EQ(splice("<table>\r<tr>\r    <td><b>x", 9, 2, 3), 0);
  EXPECT_EQ(reopening, "\r<B>");
  ASSERT_EQ(splice("<body><table>\r<tr>\r    <td><b>x", 9, 2, 0), 0);
  EXPECT_EQ(reopening, "\r\r<TABLE>\r<TR>\r    <TD><B>");
  ASSERT_EQ(splice("<body><table>\r<tr>\r            <td><b>x", 17, 2, 0), 0);
  EXPECT_EQ(reopening, "\r\r<TABLE>\r<TR>\r<TD><B>");
}

TEST_F(InsertPoint, UnsupportedModeLeavesNoSplice) {
  ASSERT_EQ(splice("<p>text", 5, 0, 2), 0);
  EXPECT_EQ(closing, "");
  EXPECT_EQ(reopening, "");
  EXPECT_EQ(area.start_x, 5);
  EXPECT_EQ(scan.splice_state, -1);
}

TEST_F(InsertPoint, TextIndentDroppedOnRequest) {
  const char* page = "<body><p style=\"text-indent: 2em; color: red\">indented";
  ASSERT_EQ(splice(page, 50, 0, 0, HFS_TAG_NO_TEXT_INDENT), 0);
  EXPECT_EQ(reopening.find("TEXT-INDENT"), std::string::npos);
  EXPECT_NE(reopening.find("COLOR"), std::string::npos);
  ASSERT_EQ(splice(page, 50, 0, 0), 0);
  EXPECT_NE(reopening.find("TEXT-INDENT"), std::string::npos);
  // Raw tags come back as written.
  ASSERT_EQ(splice(page, 50, 0, 0, HFS_TAG_RAW), 0);
  EXPECT_EQ(reopen_text, std::string("\r<p style=\"text-indent: 2em; color: red\">"));
}

TEST_F(InsertPoint, FieldsCloseWithTheirEndMarker) {
  ASSERT_EQ(splice("<body><!-- Field: Sequence -->12", 32, 0, 0), 0);
  EXPECT_NE(closing.find("FIELD: /SEQUENCE"), std::string::npos);
  EXPECT_NE(reopening.find("FIELD: SEQUENCE"), std::string::npos);
}

TEST_F(InsertPoint, OverlongTextsOverflow) {
  std::string page = "<body>";
  for (int i = 0; i < 400; ++i) page += "<span>";
  page += "x";
  EXPECT_EQ(splice(page.c_str(), static_cast<int>(page.size()), 0, 0), ERROR_OVERFLOW);
  EXPECT_LT(std::string(close_text).size(), static_cast<size_t>(HFS_SPLICE_TEXT_SIZE));
  EXPECT_LT(std::string(reopen_text).size(), static_cast<size_t>(HFS_SPLICE_TEXT_SIZE));
}

TEST_F(InsertPoint, CaretPastTheDocumentIsRefused) {
  uint64_t map_flags = MD_MAP_KEEP_TABS;
  ASSERT_EQ(document.map_string("<p>x", &map_flags, nullptr), 0);
  ASSERT_EQ(scan.set_mapped_data(&document), 0);
  // The scan still runs, with the end left where it was.
  EXPECT_EQ(scan.find_insert_point(0, 40, 0), 0);
  EXPECT_EQ(scan.insert_area.start_y, 40);
  EXPECT_EQ(scan.stack_count(), 2);
}

}  // namespace
