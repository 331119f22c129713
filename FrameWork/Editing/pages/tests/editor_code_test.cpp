// The header and footer code the page-break dialog's OK reads from an
// editor: limits, markers, the coding check and the reduction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/Editing/editing/editing.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/user_interface.h"

namespace {

// Runs header and footer code through read_editor_code and checks the reduced text, the size limit
// and the error list. The fixture silences the user interface and resets its box count before each
// test, so the last box text can be examined. The errors vector is passed to successive calls
// within a test.
class EditorCode : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ui_set_quiet(true);
    platform::ui_reset_box_count();
  }
  editing tool;
  std::vector<std::string> errors;
};

TEST_F(EditorCode, MarkersLimitsAndTheReduction) {
  struct row {
    std::string code;
    const char* kept;
  } rows[] = {
      {"", "&nbsp;"},
      {EDITING_MIXED_CODE, "(mixed)"},
      {"<p>Page  one\n  of   ten</p>", "<p>Page one of ten</p>"},
      {"<p>one</p>\n\n  <p>two</p>", "<p>one</p><p>two</p>"},
      {"<b>bold</b>   text", "<b>bold</b> text"},
      // A whole document gives its BODY's content, nothing without a BODY.
      {"<html><head><title>x</title></head><body>\n<p>Footer</p>\n</body></html>", "<p>Footer</p>"},
      {"<!DOCTYPE html>\n<html><body><p>F</p></body></html>", "<p>F</p>"},
      {"<html><head><title>x</title></head></html>", "&nbsp;"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.code);
    std::string out;
    ASSERT_EQ(tool.read_editor_code(r.code.c_str(), 1, &out, &errors), 0);
    EXPECT_EQ(out, r.kept);
    EXPECT_TRUE(errors.empty());
  }
}

TEST_F(EditorCode, FourThousandNinetySixCharactersAreRefusedWith1094) {
  std::string out;
  // The two tags take 7 characters, so this text is 4095 long, the greatest length shown to be
  // accepted.
  const std::string fits = "<p>" + std::string(4095 - 7, 'x') + "</p>";
  EXPECT_EQ(tool.read_editor_code(fits.c_str(), 0, &out, &errors), 0);
  // This one is 4106 characters long. The reported excess of 11 is therefore counted from 4095,
  // not from the 4096 named in the message.
  const std::string over = "<p>" + std::string(4096 + 10 - 7, 'x') + "</p>";
  EXPECT_EQ(tool.read_editor_code(over.c_str(), 0, &out, &errors), ERROR_SOFT);
  EXPECT_NE(platform::ui_last_box_text().find("exceeds the maximum size of 4096 characters by 11 characters"),
            std::string::npos)
      << platform::ui_last_box_text();
}

TEST_F(EditorCode, CodingErrorsAreListedUnderTheEditorsTitle) {
  std::string out;
  for (int header : {0, 1}) {
    SCOPED_TRACE(header);
    // The vector is not cleared between the passes, so the title expected at index 0 on the second
    // pass requires the call to replace the earlier list.
    EXPECT_EQ(tool.read_editor_code("<p><b>bold</p></b>", header, &out, &errors), ERROR_SOFT);
    ASSERT_GE(errors.size(), 2u);
    EXPECT_EQ(errors[0], header ? "HTML Coding Error(s) in Header" : "HTML Coding Error(s) in Footer");
  }
}

}  // namespace
