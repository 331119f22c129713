// The clipboard functions of group 2 on the window layer's in-process
// clipboard: round trips of every text format, CF_HTML and its parts, raw
// data, format codes, names and descriptions, and the script clipboard.
#include <string>

#include <gtest/gtest.h>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/fn_general/tests/script_functions_fixture.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_handles.h"
#include "FrameWork/Support/ui/clipboard.h"
#include "Platform/user_interface.h"
#include "Platform/win/clipboard.h"

namespace {

// Every test starts on an empty clipboard with the formats registered. The helpers look at it from
// two sides: read and write go through the script functions, while raw goes to the window layer
// directly and so shows the stored bytes, terminators included.
class ClipboardFunctions : public functions_test {
 public:
  void SetUp() override {
    platform::ui_set_quiet(true);
    clipboard::register_formats();
    // A local object is enough to empty the clipboard; the tests then make their own through the
    // script functions.
    clipboard emptier;
    ASSERT_EQ(emptier.create_new(nullptr), 0);
  }
  void TearDown() override { platform::ui_set_quiet(false); }
  // A fresh call record and no last error, as the engine gives each call.
  functions_test& fresh() {
    // Cleared by hand, so a last error found after the call was set by that call.
    s.last_error_code = 0;
    return start();
  }

  // What another program reads: the raw block of a format.
  static std::string raw(unsigned format) {
    // The marker text keeps a clipboard that cannot be opened apart from a format that is absent,
    // which gives an empty string.
    if (!win::OpenClipboard(nullptr)) return "(not open)";
    void* block = win::GetClipboardData(format);
    // The length comes from the block and not from a terminator, so zero bytes inside or at the
    // end stay in the string.
    std::string out = block ? std::string(static_cast<char*>(win::GlobalLock(block)), win::GlobalSize(block)) : "";
    // The block belongs to the clipboard: it is unlocked but never freed here.
    if (block) win::GlobalUnlock(block);
    win::CloseClipboard();
    return out;
  }
  std::string read(handler h) {
    fresh();
    EXPECT_EQ(run(h), 0);
    return text();
  }
  uint32_t write(handler h, const std::string& value) {
    // An integer 0 in the place of the handle means that no clipboard object is given.
    fresh().integer(0).astring(value);
    // EXPECT and not ASSERT, since a gtest ASSERT cannot be used in a function that returns a
    // value.
    EXPECT_EQ(run(h), 0);
    return code();
  }
};

// Each text is written and read back through the script, then its block is compared byte by byte.
// Text and UTF-8 are stored with their terminator: nine characters make a block of 10. RTF is
// stored without one, except that an empty RTF becomes a single zero byte and still reads back as
// empty.
TEST_F(ClipboardFunctions, TextFormatsRoundTrip) {
  struct Case {
    handler set, get;
    const char* code_name;
    std::string text, block;
  } cases[] = {
      {&script::clipboard_set_text, &script::clipboard_get_text, "CF_TEXT", "caf\xE9 text", std::string("caf\xE9 text\0", 10)},
      {&script::clipboard_set_utf, &script::clipboard_get_utf, "cf_utf", "caf\xC3\xA9", std::string("caf\xC3\xA9\0", 6)},
      {&script::clipboard_set_rtf, &script::clipboard_get_rtf, "cf_rtf", "{\\rtf1 x}", "{\\rtf1 x}"},
      {&script::clipboard_set_rtf, &script::clipboard_get_rtf, "cf_rtf", "", std::string(1, '\0')},
  };
  // Used only to turn the code names into format numbers.
  clipboard names;
  for (const Case& c : cases) {
    EXPECT_EQ(write(c.set, c.text), 0u) << c.code_name;
    EXPECT_EQ(read(c.get), c.text) << c.code_name;
    EXPECT_EQ(last_error(), 0u);
    EXPECT_EQ(raw(names.string_to_cf_type(c.code_name)), c.block) << c.code_name;
  }
}

TEST_F(ClipboardFunctions, UnicodeKeepsSurrogatePairs) {
  // Four UTF-16 units: one for each of the first two characters and a surrogate pair for the last.
  const char16_t wide[] = u"a\u00E9\U0001F600";
  fresh().integer(0).wstring(wide);
  ASSERT_EQ(run(&script::clipboard_set_unicode), 0);
  EXPECT_EQ(code(), 0u);
  fresh();
  ASSERT_EQ(run(&script::clipboard_get_unicode), 0);
  ASSERT_EQ(call->result.result_type, static_cast<uint32_t>(VP_BASE_WSTRING));
  // Nothing but the wide text was posted, so this text is converted from it. The 1 asks for UTF-8:
  // 1, 2 and 4 bytes. Converting each half of the pair alone would give six bytes for the last
  // character.
  fresh().integer(1);
  ASSERT_EQ(run(&script::clipboard_get_text), 0);
  EXPECT_EQ(text(), "a\xC3\xA9\xF0\x9F\x98\x80") << "the pair is one four-byte character";
}

TEST_F(ClipboardFunctions, WritersWithoutAHandleKeepOtherFormats) {
  // Both writes pass 0 for the handle. The HTML must survive the text written after it.
  EXPECT_EQ(write(&script::clipboard_set_html, "<b>x</b>"), 0u);
  EXPECT_EQ(write(&script::clipboard_set_text, "plain"), 0u);
  fresh();
  ASSERT_EQ(run(&script::clipboard_is_html_available), 0);
  EXPECT_EQ(number(), 1) << "a writer never empties the clipboard";
  // After ClipboardCreate the clipboard holds only what is posted to it.
  fresh();
  ASSERT_EQ(run(&script::clipboard_create), 0);
  void* created = handle_result();
  ASSERT_NE(created, nullptr);
  fresh().handle(created).astring("alone");
  ASSERT_EQ(run(&script::clipboard_set_text), 0);
  fresh();
  ASSERT_EQ(run(&script::clipboard_is_html_available), 0);
  EXPECT_EQ(number(), 0);
  // Releasing the object clears the script's clipboard pointer, but what was posted stays: the
  // read below finds it without a handle.
  s.release_object(created);
  EXPECT_EQ(s.script_clipboard, nullptr);
  EXPECT_EQ(read(&script::clipboard_get_text), "alone");
}

// A script has one clipboard object at a time. Opening again hands out the one it has, while
// creating is refused with a null handle as long as it exists.
TEST_F(ClipboardFunctions, ScriptClipboardCreateAndOpen) {
  fresh();
  ASSERT_EQ(run(&script::clipboard_open), 0);
  void* opened = handle_result();
  ASSERT_NE(opened, nullptr);
  fresh();
  ASSERT_EQ(run(&script::clipboard_open), 0);
  EXPECT_EQ(handle_result(), opened) << "a second open gives the same handle";
  fresh();
  ASSERT_EQ(run(&script::clipboard_create), 0);
  EXPECT_EQ(handle_result(), nullptr);
  EXPECT_EQ(last_error(), 0x8A000000u);
  // Readers use the script clipboard, which stays open.
  fresh().handle(opened);
  ASSERT_EQ(run(&script::clipboard_get_text), 0);
  ASSERT_NE(s.script_clipboard, nullptr);
  EXPECT_TRUE(s.script_clipboard->is_clipboard_open()) << "the script clipboard stays open between calls";
  s.release_object(opened);
  EXPECT_EQ(s.script_clipboard, nullptr);
}

TEST_F(ClipboardFunctions, BadHandlesAndParameters) {
  // The address of a local variable serves as a handle that is not null and names no object of the
  // script.
  int not_a_clipboard = 0;
  fresh().handle(&not_a_clipboard);
  ASSERT_EQ(run(&script::clipboard_get_text), 0);
  EXPECT_EQ(text(), "");
  EXPECT_EQ(last_error(), 0x80000006u);
  fresh().handle(&not_a_clipboard).astring("x");
  ASSERT_EQ(run(&script::clipboard_set_text), 0);
  // The writer returns the error class alone, while the last error adds the 6 for the bad handle.
  EXPECT_EQ(code(), 0x80000000u);
  EXPECT_EQ(last_error(), 0x80000006u);
  // A string where the handle belongs is a parameter error returned by the function itself, unlike
  // a handle of the right type that leads nowhere.
  fresh().astring("text first");
  EXPECT_EQ(run(&script::clipboard_set_text), SP_ERROR_TYPE);
  EXPECT_STREQ(s.extended_error_text, "Parameter 1, must be compatible HANDLE.");
  fresh();
  EXPECT_EQ(run(&script::clipboard_set_text), SP_ERROR_MISSING);
  // Here the clipboard is left out with 0 and the bad handle stands in the place of the text, so
  // it is looked up as a string pool and fails under another error class.
  fresh().integer(0).handle(&not_a_clipboard);
  ASSERT_EQ(run(&script::clipboard_set_text), 0);
  EXPECT_EQ(code(), 0x85000006u) << "a handle that is no pool of the script";
  fresh().integer(1);
  EXPECT_EQ(run(&script::clipboard_is_text_available), SP_ERROR_EXTRA);
}

TEST_F(ClipboardFunctions, HtmlIsBuiltWithItsHeaderAndReadByParts) {
  const std::string fragment = "<p>Hello</p>";
  EXPECT_EQ(write(&script::clipboard_set_html, fragment), 0u);
  std::string whole = read(&script::clipboard_get_html);
  // The header's first line takes 13 bytes, and the offset is written with nine digits. The header
  // as a whole is 151 bytes, which is why the markup is taken from substr(151) below.
  EXPECT_EQ(whole.find("StartHTML:000000151\r\n"), 13u);
  struct Case {
    int part;
    std::string expected;
    uint32_t error;
  } cases[] = {
      {2, fragment, 0},
      {3, fragment, 0},
      {1, whole.substr(151), 0},
      {4, "", 0x84000000u},
      {-1, "", 0x84000000u},
  };
  for (const Case& c : cases) {
    fresh().integer(c.part);
    ASSERT_EQ(run(&script::clipboard_get_html), 0);
    EXPECT_EQ(text(), c.expected) << c.part;
    EXPECT_EQ(last_error(), c.error) << c.part;
  }
  // A raw block goes as it is; a head and a tail replace the defaults.
  fresh().integer(0).astring("Version:1.0\r\n<b>").integer(1);
  ASSERT_EQ(run(&script::clipboard_set_html), 0);
  EXPECT_EQ(read(&script::clipboard_get_html), "Version:1.0\r\n<b>");
  // A string in that same third place is a head instead, and the fourth is the tail. They go
  // outside the fragment markers.
  fresh().integer(0).astring("F").astring("<head>").astring("<tail>");
  ASSERT_EQ(run(&script::clipboard_set_html), 0);
  whole = read(&script::clipboard_get_html);
  EXPECT_EQ(whole.substr(151), "\r\n<head><!--StartFragment-->\r\n\r\nF\r\n\r\n<!--EndFragment-->\r\n<tail>");
}

TEST_F(ClipboardFunctions, HtmlComponentsOfAnyText) {
  struct Case {
    std::string text;
    std::string cluster;
    uint32_t error;
  } cases[] = {
      {"<html>", "", 0x84000000u},
      {"StartHTML:10\r\nEndHTML:20\r\n<html>",
       "Version:\"\",StartHTML:\"10\",EndHTML:\"20\",StartFragment:\"-1\",EndFragment:\"-1\","
       "StartSelection:\"-1\",EndSelection:\"-1\",SourceURL:\"\"",
       0},
      {"Version:0.9\r\nStartHTML:-1\r\nEndHTML:5\r\n", "", 0x84000000u},
  };
  for (const Case& c : cases) {
    fresh().astring(c.text);
    ASSERT_EQ(run(&script::clipboard_get_html_components), 0);
    std::string got = cluster();
    // Carriage returns are taken out, so the expected text can be written without them.
    for (size_t at; (at = got.find('\r')) != std::string::npos;) got.erase(at, 1);
    EXPECT_EQ(got, c.cluster) << c.text;
    EXPECT_EQ(last_error(), c.error) << c.text;
  }
}

TEST_F(ClipboardFunctions, RawDataBytes) {
  struct Case {
    std::string data;
    // Empty data is stored as one zero byte, so its size is 1 and the format counts as present.
    std::string block;
  } cases[] = {{"", std::string(1, '\0')}, {"ab", "ab"}};
  for (const Case& c : cases) {
    fresh().integer(0).integer(0x0200).astring(c.data);
    ASSERT_EQ(run(&script::clipboard_set_data), 0);
    EXPECT_EQ(code(), 0u);
    EXPECT_EQ(raw(0x0200), c.block);
    fresh().integer(0x0200);
    ASSERT_EQ(run(&script::clipboard_get_format_size), 0);
    EXPECT_EQ(number(), static_cast<int64_t>(c.block.size()));
  }
  // A format that is not on the clipboard gives -1 with an error, which keeps it apart from any
  // real size.
  fresh().integer(0x0201);
  ASSERT_EQ(run(&script::clipboard_get_format_size), 0);
  EXPECT_EQ(number(), -1);
  EXPECT_EQ(last_error(), 0x8A000000u);
}

TEST_F(ClipboardFunctions, FormatCodesNamesAndDescriptions) {
  clipboard names;
  unsigned html = names.string_to_cf_type("cf_html");
  struct CodeCase {
    const char* name;
    // Codes are read without regard to case, and hexadecimal digits after cf_ give the number
    // directly: cf_00Ab is 0xAB. "HTML Format" is a name and not a code, so the result is an error
    // code in place of a format.
    uint32_t code;
  } codes[] = {{"cf_html", html}, {"cf_00Ab", 0xAB}, {"CF_TEXT", 1}, {"HTML Format", 0x84000000u}};
  for (const CodeCase& c : codes) {
    fresh().astring(c.name);
    ASSERT_EQ(run(&script::clipboard_get_format_code), 0);
    EXPECT_EQ(code(), c.code) << c.name;
  }
  struct TextCase {
    handler h;
    uint32_t format;
    const char* text;
    // For an unknown format the description is "Not Known" and the name is empty; both set the
    // same error.
    uint32_t error;
  } texts[] = {
      {&script::clipboard_get_format_name, 1, "ANSI Text", 0},
      {&script::clipboard_get_format_name, html, "HTML Format", 0},
      {&script::clipboard_get_format_desc, html, "HTML Structured Data", 0},
      {&script::clipboard_get_format_desc, 0x200, "Private Format (00000200)", 0},
      {&script::clipboard_get_format_desc, 0x99, "Not Known", 0x84000000u},
      {&script::clipboard_get_format_name, 0x99, "", 0x84000000u},
  };
  for (const TextCase& c : texts) {
    fresh().integer(c.format);
    ASSERT_EQ(run(c.h), 0);
    EXPECT_EQ(text(), c.text) << c.format;
    EXPECT_EQ(last_error(), c.error) << c.format;
  }
  // The format may also be given by its code name; one that is not known fails like an unknown
  // number.
  fresh().astring("no_such_code");
  ASSERT_EQ(run(&script::clipboard_get_format_name), 0);
  EXPECT_EQ(last_error(), 0x84000000u);
  fresh().astring("Cadrel Test Format");
  ASSERT_EQ(run(&script::clipboard_register_format), 0);
  // Registering a name again gives the number it already has, so the direct call shows what the
  // script should have got.
  EXPECT_EQ(code(), win::RegisterClipboardFormatA("Cadrel Test Format"));
}

TEST_F(ClipboardFunctions, FormatsPresentInPostingOrder) {
  fresh();
  ASSERT_EQ(run(&script::clipboard_get_formats), 0);
  EXPECT_EQ(cluster(), "");
  EXPECT_EQ(last_error(), 0x81000000u) << "an empty clipboard";
  EXPECT_EQ(write(&script::clipboard_set_utf, "u"), 0u);
  EXPECT_EQ(write(&script::clipboard_set_text, "t"), 0u);
  fresh();
  ASSERT_EQ(run(&script::clipboard_get_formats), 0);
  // Position 0 means the list opens with the format posted first; the text written after it only
  // has to follow somewhere.
  EXPECT_EQ(cluster().find("\"cf_utf\":\"QVS UTF-8\""), 0u) << cluster();
  EXPECT_NE(cluster().find("\"CF_TEXT\":\"ANSI Text\""), std::string::npos) << cluster();
}

}  // namespace
