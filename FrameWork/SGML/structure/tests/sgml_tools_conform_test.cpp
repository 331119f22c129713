// DTD conformance: fragments made whole documents of a DTD kind, old
// declarations replaced, unknown elements dropped, characters and entities
// in the DTD's forms, and the empty source.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/SGML/structure/sgml_tools.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "Platform/user_interface.h"

namespace {

// Gathers the result code, text and log messages of one conversion as plain values, so they
// outlive the tools and the log that conform() creates for it. The tests then compare whole texts
// and whole message lists. The pool receives the output and, when no text is passed, supplies the
// input too.
struct conformed {
  int result;
  std::string text;
  std::vector<std::string> messages;
};

conformed conform(int kind, uint32_t options, const char* text, xStringPool* given = nullptr) {
  sgml_tools tools;
  // The word `class` is needed because the C math function log hides the type's name.
  class log messages;
  tools.set_log(&messages);
  xStringPool own;
  xStringPool* pool = given ? given : &own;
  conformed out;
  out.result = tools.conform_code_to_dtd(pool, kind, options, text);
  pool->terminate();
  out.text = pool->get_pool_size() ? pool->get_string_pointer(0) : "";
  for (int i = 0;; ++i) {
    const char* m = messages.get_message_pointer(i);
    if (!m) break;
    out.messages.push_back(m);
  }
  return out;
}

TEST(Conform, DocumentsOfADtdKind) {
  platform::ui_set_quiet(true);
  // Option 1 adds the DOCTYPE, and a skeleton where the text has none; option 0 leaves a fragment
  // a fragment. Kind decides the spelling: byte A9 becomes &copy; under kind 3 but &#169; under
  // kind 6, and tags are upper case under 3 and 4, lower case under 6.
  struct row {
    int kind;
    uint32_t options;
    const char* text;
    const char* conformed;
    std::vector<std::string> messages;
  } rows[] = {
      {3, 1, "<p>one</p><p>two</p>",
       "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Final//EN\">\r<HTML>\r<HEAD>\r    <TITLE></TITLE>\r</HEAD>\r"
       "<BODY>\r\r<P>one</P><P>two</P>\r\r</BODY>\r</HTML>\r",
       {}},
      // The old DOCTYPE is replaced; a document with its HTML gets no skeleton.
      {6, 1, "<!DOCTYPE html><html><body><p align=center>x<blink2>y</blink2><br></p></body></html>",
       "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
       "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\r<html><body><p style=\"text-align: center\">xy"
       "<br /></p></body></html>",
       {"Unknown (HTML) tag removed: <blink2>", "Unknown (HTML) tag removed: </blink2>"}},
      {3, 0, "<P CLASS=x>\xA9 &eacute; &bogus; a & b</P>", "<P CLASS=\"x\">&copy; &eacute; ?char_error? a &amp; b</P>",
       {"Converted Character: 169", "Bad Character: &bogus;", "Converted Character: 38"}},
      {6, 0, "<p>\xA9 &nbsp;</p>", "<p>&#169; &#160;</p>", {"Converted Character: 169"}},
      // Presentational attributes become CSS, except in HTML 3.2, which has no STYLE.
      {4, 0, "<p align=center>x</p>", "<P STYLE=\"text-align: center\">x</P>", {}},
      {3, 0, "<p align=center>x</p>", "<P ALIGN=\"CENTER\">x</P>", {}},
  };
  for (const row& r : rows) {
    const conformed out = conform(r.kind, r.options, r.text);
    EXPECT_EQ(out.text, r.conformed) << r.text;
    EXPECT_EQ(out.messages, r.messages) << r.text;
  }
}

TEST(Conform, TheSourceMayBeThePool) {
  xStringPool pool;
  pool.append_string("<b>bold</b>");
  // With a null text the pool is read as the source and then holds the converted text in its
  // place.
  const conformed out = conform(3, 0, nullptr, &pool);
  EXPECT_EQ(out.result, 0);
  EXPECT_EQ(out.text, "<B>bold</B>");
  xStringPool empty;
  // Option 1 asks for a whole document, yet an empty source ends with ERROR_EOD and no skeleton is
  // written.
  const conformed nothing = conform(3, 1, nullptr, &empty);
  EXPECT_EQ(nothing.result, ERROR_EOD);
  EXPECT_EQ(nothing.text, "");
}

}  // namespace
