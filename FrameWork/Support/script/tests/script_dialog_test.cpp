// Dialog definitions in scripts: the template built from a definition, and
// the errors and warnings of bad definitions with the lines they name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/tests/script_resources_fixture.h"

namespace {

using lines = std::vector<std::string>;

// The expected template, written field by field.
struct template_bytes {
  std::vector<uint8_t> bytes;
  // Low byte first, and bits above 16 are dropped, so a coordinate of -10 is passed as 0xFFF6.
  // Returning the object lets a test chain the calls in the order the fields stand in the
  // template.
  template_bytes& u16(uint32_t v) {
    bytes.push_back(static_cast<uint8_t>(v));
    bytes.push_back(static_cast<uint8_t>(v >> 8));
    return *this;
  }
  // Low word first: 0x80C00040 becomes the bytes 40 00 C0 80.
  template_bytes& u32(uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
  // One 16-bit unit per character and a zero unit at the end. The loop variable is unsigned so
  // that a byte above 0x7F is not sign-extended. An empty string gives a single zero word, which
  // is also how an absent menu or class is written.
  template_bytes& text(const std::string& t) {
    for (unsigned char c : t) u16(c);
    return u16(0);
  }
  // Pads from the start of these bytes, not from the place of the template in the resource data.
  // The two agree because a template itself starts at a multiple of 4.
  template_bytes& align() {
    while (bytes.size() % 4) bytes.push_back(0);
    return *this;
  }
};

class ScriptDialog : public ScriptResourcesFixture {};

TEST_F(ScriptDialog, BuildsTheTemplateOfHeaderStatementsAndControls) {
  ASSERT_EQ(section("IDD_ONE DIALOG 10, -10, 200, 100\n"
                    "FONT 8, \"MS Shell Dlg\"\n"
                    "STYLE WS_POPUP | WS_CAPTION | not WS_VISIBLE\n"
                    "caption \"Say \\\"hi\\\"\\t\\x41\\101\"\n"
                    "Begin\n"
                    "  pushbutton \"OK\", IDOK, 10, 10, 50, 14\n"
                    "\n"
                    "  control \"\", 100, \"DataControl\", WS_BORDER, 0, 0, 100, 50\n"
                    "  control \"x\", 101, \"\", 0, 0, 0, 1, 1\n"
                    "  ltext \"Name\", -1, 1, 2, 3, 4, SS_NOPREFIX | not WS_VISIBLE, WS_EX_CLIENTEDGE\n"
                    "  edittext - 1, 5, 6, 7, 8\n"
                    "END\n"),
            0)
      << ::testing::PrintToString(messages());
  EXPECT_EQ(messages(), lines{});
  template_bytes want;
  // WS_POPUP and WS_CAPTION give 0x80C00000, and the FONT statement adds DS_SETFONT, 0x40,
  // although STYLE comes after it. Then follow the extended style, the control count and the
  // position. The count is 4 for five control statements, since the one with an empty class is
  // left out.
  want.u32(0x80C00040).u32(0).u16(4).u16(10).u16(0xFFF6).u16(200).u16(100);
  // Menu and window class are empty. The caption precedes the font here whatever the order of the
  // statements. Both \x41 and \101 stand for "A".
  want.text("").text("").text("Say \"hi\"\tAA").u16(8).text("MS Shell Dlg").align();
  // A control starts on a multiple of 4: style, extended style, position and size, id, class, text
  // and a zero count of creation data. The style is WS_CHILD, WS_VISIBLE and WS_TABSTOP, none of
  // which the script states; IDOK resolves to 1.
  want.u32(0x50010000).u32(0).u16(10).u16(10).u16(50).u16(14).u16(1).text("button").text("OK").u16(0).align();
  // The general control statement adds child and visible to the given WS_BORDER but no tab stop.
  // The class "DataControl" is written under the name "data_control".
  want.u32(0x50800000).u32(0).u16(0).u16(0).u16(100).u16(50).u16(100).text("data_control").text("").u16(0).align();
  // The classless control is checked but not written.
  want.u32(0x40000080).u32(0x200).u16(1).u16(2).u16(3).u16(4).u16(0xFFFF).text("static").text("Name").u16(0).align();
  // An edit field gets WS_BORDER and WS_TABSTOP by default. Its id, written "- 1" with a blank, is
  // -1 like that of the label before it, and the empty message list above shows that repeating -1
  // is no duplicate.
  want.u32(0x50810000).u32(0).u16(5).u16(6).u16(7).u16(8).u16(0xFFFF).text("edit").text("").u16(0).align();
  EXPECT_EQ(bytes_of("IDD_ONE"), want.bytes);
  sl_resource_s entry = {};
  ASSERT_GE(s.find_resource("IDD_ONE", &entry), 0);
  EXPECT_EQ(entry.type, SL_RESOURCE_DIALOG);
  // The 32-bit fields need this alignment within the resource data.
  EXPECT_EQ(entry.offset % 4, 0u);
}

TEST_F(ScriptDialog, DefinedNamesStandForIdsAndTemplatesStartAligned) {
  // The image leaves the write position at 3, so the dialog that follows has to be moved up to 4.
  ASSERT_EQ(section("IDB_X bitmap\nbegin compact\n414243\nend\n"
                    "#define IDC_NAME 200\n"
                    "IDD_TWO dialogex 0, 0, 10, 10, 7\n"
                    "{\n"
                    "  control \"T\", IDC_NAME, WC_EDIT, 0x10 | 4, 0, 0, 1, 1\n"
                    "}\n"),
            0)
      << ::testing::PrintToString(messages());
  sl_resource_s entry = {};
  ASSERT_GE(s.find_resource("IDD_TWO", &entry), 0);
  EXPECT_EQ(entry.offset, 4u);  // after the three image bytes
  std::vector<uint8_t> data = bytes_of("IDD_TWO");
  // Keeps the iterator arithmetic below within the data: 24 bytes of header and at least 24 for a
  // control with empty texts.
  ASSERT_GE(data.size(), 48u);
  template_bytes control;
  // The style is 0x10 | 4 with WS_CHILD and WS_VISIBLE added. The id is the value of the #define,
  // 200, and the unquoted WC_EDIT yields the class "Edit".
  control.u32(0x50000014).u32(0).u16(0).u16(0).u16(1).u16(1).u16(200).text("Edit").text("T").u16(0).align();
  // The header is skipped: 18 bytes of fixed fields and three zero words for menu, class and
  // caption make 24. With no FONT statement nothing follows them, and 24 needs no padding.
  EXPECT_EQ(std::vector<uint8_t>(data.begin() + 24, data.end()), control.bytes);
}

TEST_F(ScriptDialog, AFailedDefinitionNamesNoPlacePastTheData) {
  // The three image bytes leave the write position off a multiple of 4; the
  // dialog's fault comes after its header.
  EXPECT_LT(section("IDB_X bitmap\nbegin compact\n414243\nend\n"
                    "D dialog 0, 0, 10, 10\nstyle BS_PUSHBUTTON\nbegin\nend\n"),
            0);
  sl_resource_s entry = {};
  ASSERT_GE(s.find_resource("D", &entry), 0);
  // The entry of the failed dialog stays in the table, so its extent must still lie within the
  // bytes written. The sum is taken in 64 bits so that a large offset cannot wrap round and pass.
  EXPECT_LE(uint64_t(entry.offset) + entry.length, s.preprocess.resource_write);
}

TEST_F(ScriptDialog, RepeatedStatementsWarnAndTheLastOneCounts) {
  ASSERT_EQ(section("IDD_ONE dialog 0, 0, 10, 10\n"
                    "characteristics 1\n"
                    "caption \"One\"\n"
                    "caption \"Two\"\n"
                    "characteristics 2\n"
                    "language 9, 1\n"
                    "begin\nend\n"),
            0);
  EXPECT_EQ(messages(), (lines{"Warning 2025 line 5: [CAPTION] Duplicate declaration.",
                               "Warning 2025 line 6: [CHARACTERISTICS] Duplicate declaration."}));
  template_bytes want;
  // Without a STYLE statement the style is 0, with no defaults added. The characteristics and
  // language values are accepted but do not show in the template.
  want.u32(0).u32(0).u16(0).u16(0).u16(0).u16(10).u16(10).text("").text("").text("Two").align();
  EXPECT_EQ(bytes_of("IDD_ONE"), want.bytes);
}

// Each definition holds one fault; the section starts on line 2.
TEST_F(ScriptDialog, BadDefinitionsLogTheirFieldAndMessage) {
  // Positions and sizes are probed just past their limits: 32768 for a dialog position, 65536 for
  // a control height. A dialog position may be negative, as the first test shows, while -5 as a
  // control position is a syntax error. A long unknown word is quoted by its first 30 characters
  // and an ellipsis.
  struct bad_case {
    const char* definition;
    const char* logged;
  } cases[] = {
      {"D dialog 0, 0, 10, 10\nstyle BS_PUSHBUTTON\nbegin\nend\n",
       "Error 2017 line 3: ['BS_PUSHBUTTON'] Unknown or undefined style or term name."},
      {"D dialog 0, 0, 10, 10\nstyle WS_POPUP WS_CAPTION\nbegin\nend\n",
       "Error 2009 line 3: [Style] Invalid operator for style."},
      {"D dialog 0, 0, 10, 10\nexstyle WS_POPUP\nbegin\nend\n",
       "Error 2017 line 3: ['WS_POPUP'] Unknown or undefined style or term name."},
      {"D dialog 0, 0, -10, 10\nbegin\nend\n",
       "Error 2015 line 2: [Dialog CX Position (width)] Negative value not allowed."},
      {"D dialog 32768, 0, 10, 10\nbegin\nend\n", "Error 2016 line 2: [Dialog X Position] Value out of range."},
      {"D dialog 0, 1x, 10, 10\nbegin\nend\n", "Error 2006 line 2: [Dialog Y Position] Syntax error in resource field."},
      {"D dialog 0, 0, 10, 10 extra\nbegin\nend\n", "Error 2005 line 2: Extraneous data on resource line."},
      {"D dialog 0, 0, 10\nbegin\nend\n",
       "Error 2003 line 2: [Dialog CY Position (height)] Expected resource field missing."},
      {"D dialog 0, 0, 10, 10\ncaption \"a\" \"b\"\nbegin\nend\n", "Error 2005 line 3: Extraneous data on resource line."},
      {"D dialog 0, 0, 10, 10\ncaption Title\nbegin\nend\n",
       "Error 2010 line 3: [Caption] Expected string constant for resource or predefined constant."},
      {"D dialog 0, 0, 10, 10\nclass \"0123456789012345678901234567890123456789012345678901234567890123\"\nbegin\nend\n",
       "Error 2011 line 3: [Class] String constant overflow for resource."},
      {"D dialog 0, 0, 10, 10\ncaption \"\\400\"\nbegin\nend\n",
       "Error 1115 line 3: [Octal Code '400' > 255] Syntax error in string/character literal octal value."},
      {"D dialog 0, 0, 10, 10\ncaption \"\\x4\"\nbegin\nend\n",
       "Error 1116 line 3: [Hex Code '4'] Syntax error in string/character literal hex value."},
      {"D dialog 0, 0, 10, 10\ncaption \"\\q\"\nbegin\nend\n",
       "Error 1117 line 3: [Bad Code 'q'] Syntax error in string/character literal escape value."},
      {"D dialog 0, 0, 10, 10\nfont 40000\nbegin\nend\n", "Error 2016 line 3: [Point Size] Value out of range."},
      {"D dialog 0, 0, 10, 10\nfont 8, \"Face\", 70000\nbegin\nend\n",
       "Error 2016 line 3: [Font Weight] Value out of range."},
      {"D dialog 0, 0, 10, 10\nwibblewibblewibblewibblewibblewibble\nbegin\nend\n",
       "Error 2004 line 3: [wibblewibblewibblewibblewibble...] Unknown resource field or term."},
      {"D dialog 0, 0, 10, 10\npushbutton \"OK\", 1, 0, 0, 1, 1\nbegin\nend\n",
       "Error 2008 line 3: [pushbutton] Style term out of context in resource field."},
      {"D dialog 0, 0, 10, 10\nbegin\ncaption \"x\"\nend\n",
       "Error 2008 line 4: [caption] Style term out of context in resource field."},
      {"D dialog 0, 0, 10, 10\nbegin\npushbutton \"OK\", IDOK, 10, 10, 50, 14, BS_DEFPUSHBUTTON\nend\n",
       "Error 2019 line 4: ['BS_DEFPUSHBUTTON'] Conflicting flags in resource (change statement against style)."},
      {"D dialog 0, 0, 10, 10\nbegin\ncheckbox \"C\", 5, 0, 0, 1, 1, 0x2\nend\n",
       "Error 2019 line 4: ['0x2'] Conflicting flags in resource (change statement against style)."},
      {"D dialog 0, 0, 10, 10\nbegin\nltext \"A\", 100, 0, 0, 1, 1\nltext \"B\", 100, 0, 0, 1, 1\nend\n",
       "Error 2018 line 5: [ID 100 defined at 4] Duplicate control ID."},
      {"D dialog 0, 0, 10, 10\nbegin\nltext \"A\", IDNOPE, 0, 0, 1, 1\nend\n",
       "Error 2012 line 4: ['IDNOPE'] Unable to locate resource (check spelling)."},
      {"D dialog 0, 0, 10, 10\nbegin\nltext \"A\", 70000, 0, 0, 1, 1\nend\n",
       "Error 2016 line 4: [Control ID] Value out of range."},
      {"D dialog 0, 0, 10, 10\nbegin\nltext \"A\", 1, -5, 0, 1, 1\nend\n",
       "Error 2006 line 4: [Control X Position] Syntax error in resource field."},
      {"D dialog 0, 0, 10, 10\nbegin\nltext \"A\", 1, 0, 0, 1, 65536\nend\n",
       "Error 2016 line 4: [Control CY Position (height)] Value out of range."},
      {"D dialog 0, 0, 10, 10\nbegin\ncontrol \"A\", 1, NoSuchClass, 0, 0, 0, 1, 1\nend\n",
       "Error 2010 line 4: [Class] Expected string constant for resource or predefined constant."},
      {"D dialog 0, 0, 10, 10\nbegin\ncontrol \"A\", 1, \"Edit\", 0, 0, 0, 1, 1, 0, 9\nend\n",
       "Error 2005 line 4: Extraneous data on resource line."},
      {"D dialog 0, 0, 10, 10\nbegin\nend\nD dialog 0, 0, 10, 10\nbegin\nend\n",
       "Error 2013 line 5: ['D'] Duplicate resource name."},
      {"D dialog 0, 0, 10, 10\nbegin\ndialog\nend\n",
       "Error 2008 line 4: [dialog] Style term out of context in resource field."},
  };
  for (const bad_case& c : cases) {
    SCOPED_TRACE(c.definition);
    // A new script for each case, since nearly all of them define the name "D" and would otherwise
    // collide as duplicates. It also keeps the messages of one case out of the next.
    resource_script one(folder.path(""));
    int result = one.section(c.definition);
    EXPECT_LT(result, 0);
    // The bit tells callers that the error has been logged, so that it is not reported a second
    // time.
    EXPECT_TRUE(result & ERROR_REPORTED);
    // Comparing the whole list also proves that one fault brings no further errors or warnings in
    // its wake.
    EXPECT_EQ(one.messages(), lines{c.logged});
  }
}

TEST_F(ScriptDialog, ADefinitionCutShortEndsWithItsFile) {
  put("dialogs.cxr", "D dialog 0, 0, 10, 10\nbegin\nltext \"A\", 1, 0, 0, 1, 1\n");
  // The script goes on after the include, but the definition may not continue there: the error
  // names the last line of the included file.
  EXPECT_LT(load("#include \"dialogs.cxr\"\nint x;\n"), 0);
  lines logged = messages();
  ASSERT_FALSE(logged.empty());
  // Looks at the last message alone, so earlier entries in the log do not matter here.
  EXPECT_EQ(logged.back(), "Error 2001 line 3 in file 'dialogs.cxr': [Unexpected End of File] Expected resource "
                           "statement or component (such as definition, name or type).");
}

TEST_F(ScriptDialog, DirectivesBetweenTheLinesAreCarriedOut) {
  ASSERT_EQ(section("D dialog 0, 0, 10, 10\n"
                    "begin\n"
                    "#define IDC_ONE 300\n"
                    "#ifdef NOT_DEFINED\n"
                    "  ltext \"Left out\", 1, 0, 0, 1, 1\n"
                    "#else\n"
                    "  ltext \"Kept\", IDC_ONE, 0, 0, 1, 1\n"
                    "#endif\n"
                    "end\n"),
            0)
      << ::testing::PrintToString(messages());
  std::vector<uint8_t> data = bytes_of("D");
  // The header takes 24 bytes. The one control takes 18 for its fixed fields, 14 for "static", 10
  // for "Kept" and 2 for the creation data count, which makes 44. The label in the skipped branch
  // would add to this.
  ASSERT_EQ(data.size(), 24u + 44u);
  // The count follows the two 32-bit styles; this is its low byte.
  EXPECT_EQ(data[8], 1);                      // one control
  // Within a control the id follows 8 bytes of styles and 8 of position and size. Low byte first,
  // 300 is 0x2C and 0x01.
  EXPECT_EQ(data[24 + 16] | data[24 + 17] << 8, 300);  // its id
}

TEST_F(ScriptDialog, ADefinitionEndsWithItsSection) {
  EXPECT_LT(load("#beginresource\nD dialog 0, 0, 10, 10\nbegin\n#endresource\nint x;\n"), 0);
  EXPECT_EQ(messages(), lines{"Error 2001 line 4: [Unexpected End of File] Expected resource statement or component "
                              "(such as definition, name or type)."});
}

TEST_F(ScriptDialog, ADefinitionCutShortAtTheEndOfTheScript) {
  EXPECT_LT(load("#beginresource\nD dialog 0, 0, 10, 10\nbegin\n"), 0);
  lines logged = messages();
  ASSERT_FALSE(logged.empty());
  // With no closing directive either, the message is a different one from that of a section closed
  // too early, and it names the last line, 3.
  EXPECT_EQ(logged.back(), "Error 2003 line 3: Expected resource field missing.");
}

}  // namespace
