// Bitmap and icon definitions in scripts: bytes from files beside the
// defining source or from in-script data, their errors, and the compact
// text form that writes them back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/tests/script_resources_fixture.h"

namespace {

using lines = std::vector<std::string>;
using bytes = std::vector<uint8_t>;

class ScriptImage : public ScriptResourcesFixture {};

TEST_F(ScriptImage, FilesAreReadBesideTheSourceThatNamesThem) {
  put("art/one.bmp", "BM\x01\x02");
  put("inc/two.ico", "IC");
  put("inc/icons.cxr", "IDI_TWO icon \"two.ico\"\n");
  ASSERT_EQ(load("#beginresource\nIDB_ONE bitmap \"art/one.bmp\"\n"
                 "IDB_ABS BITMAP \"" + folder.path("art\\one.bmp") + "\"\n#endresource\n"
                 "#include \"inc/icons.cxr\"\nint x;\n"),
            0)
      << ::testing::PrintToString(messages());
  EXPECT_EQ(bytes_of("IDB_ONE"), (bytes{'B', 'M', 1, 2}));
  EXPECT_EQ(bytes_of("IDB_ABS"), (bytes{'B', 'M', 1, 2}));
  EXPECT_EQ(bytes_of("IDI_TWO"), (bytes{'I', 'C'}));
  sl_resource_s entry = {};
  ASSERT_GE(s.find_resource("IDI_TWO", &entry), 0);
  EXPECT_EQ(entry.type, SL_RESOURCE_ICON);
}

TEST_F(ScriptImage, InScriptDataInCompactAndQuotedForms) {
  std::string digits;
  for (int n = 0; n < 64; n++) digits += "A5";
  ASSERT_EQ(section("IDB_C bitmap\nbegin compact\n" + digits + "\n\n0102\nend\n"
                    "IDI_Q icon\n{\n'0x41 42 ff'\n''\n'\t0X7 '\n}\n"),
            0)
      << ::testing::PrintToString(messages());
  bytes want(64, 0xA5);
  want.push_back(1);
  want.push_back(2);
  EXPECT_EQ(bytes_of("IDB_C"), want);
  EXPECT_EQ(bytes_of("IDI_Q"), (bytes{0x41, 0x42, 0xFF, 0x07}));
}

TEST_F(ScriptImage, BadImagesLogTheirCause) {
  put("empty.ico", "");
  std::string too_many(2 * 4097, '0');
  struct bad_case {
    std::string definition;
    std::string logged;
  } cases[] = {
      {"I icon \"empty.ico\"\n", "Error 2022 line 2: Error is content of referenced resource data."},
      {"I icon \"missing.ico\"\n", "Error 2021 line 2: [Code 0x85400002] Error accessing referenced resource data."},
      {"I icon \"a.ico\" more\n", "Error 2005 line 2: Extraneous data on resource line."},
      {"I icon a.ico\n", "Error 2002 line 2: Resource field or name too large."},
      {"I bitmap\nbegin quoted\n'01'\nend\n", "Error 2023 line 3: [Extraneous Data] Expected begin or '{' statment."},
      {"I bitmap\nstart\n'01'\nend\n", "Error 2023 line 3: Expected begin or '{' statment."},
      {"I bitmap\nbegin\n'41 100'\nend\n", "Error 2006 line 4: [Error in Encoding] Syntax error in resource field."},
      {"I bitmap\nbegin\n'0x'\nend\n", "Error 2006 line 4: [Error in Encoding] Syntax error in resource field."},
      {"I bitmap\nbegin\n41 42\nend\n", "Error 2006 line 4: [Missing Quote] Syntax error in resource field."},
      {"I bitmap\nbegin\n'41' '42'\nend\n", "Error 2004 line 4: [Extraneous Data] Unknown resource field or term."},
      {"I bitmap\nbegin compact\n414\nend\n", "Error 2006 line 4: [Error in Encoding] Syntax error in resource field."},
      {"I bitmap\nbegin compact\n41G2\nend\n", "Error 2006 line 4: [Error in Encoding] Syntax error in resource field."},
      {"I bitmap\nbegin compact\n" + too_many + "\nend\n",
       "Error 2002 line 4: [Encoded Field Too Large] Resource field or name too large."},
      {"I bitmap\nbegin\nend\nI icon\nbegin\nend\n", "Error 2013 line 5: ['I'] Duplicate resource name."},
      {"N123456789012345678901234567890123456789012345678901234567890123 bitmap\nbegin\nend\n",
       "Error 2002 line 2: Resource field or name too large."},
  };
  for (const bad_case& c : cases) {
    SCOPED_TRACE(c.definition);
    resource_script one(folder.path(""));
    int result = one.section(c.definition);
    EXPECT_LT(result, 0);
    EXPECT_EQ(one.messages(), lines{c.logged});
  }
}

TEST_F(ScriptImage, QuotedLinesHoldAtMostOneBlockOfBytes) {
  std::string quoted = "'";
  for (int n = 0; n < 4097; n++) quoted += "1 ";
  // The scanner's words stop at 1023 bytes: a long line fails either way,
  // never past its buffers.
  EXPECT_LT(section("I bitmap\nbegin\n" + quoted + "'\nend\n"), 0);
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_NE(messages()[0].find("Resource field or name too large."), std::string::npos);
}

TEST_F(ScriptImage, TheCompactFormWritesSixtyFourBytesALine) {
  std::string data = "'";
  for (int n = 0; n < 100; n++) data += " " + std::to_string(n % 10);
  ASSERT_EQ(section("IDB_H bitmap\nbegin\n" + data + "'\nend\n"), 0);
  xStringPool out{"out"};
  out.pool_flags |= xStringPool::POOL_CRLF;
  ASSERT_EQ(s.resource_item_hex_dump("IDB_H", &out), 0);
  std::string digits;
  for (int n = 0; n < 100; n++) digits += "0" + std::to_string(n % 10);
  EXPECT_EQ(std::string(out.get_string_pointer(0)), "IDB_H\tbitmap\r\nbegin compact\r\n" + digits.substr(0, 128) +
                                                         "\r\n" + digits.substr(128) + "\r\nend\r\n");
  EXPECT_EQ(s.resource_item_hex_dump("idb_h", &out), ERROR_EOD);
  EXPECT_EQ(s.resource_item_hex_dump("IDB_H", nullptr), ERROR_PARAMETER);
  sl_resource_s odd = {"ODD", 7, 0, 0, 0};
  ASSERT_GE(s.process_resources_add_entry(&odd), 0);
  EXPECT_EQ(s.resource_item_hex_dump("ODD", &out), ERROR_CONTEXT);
}

TEST_F(ScriptImage, ADialogIsDumpedAsItsTemplateBytes) {
  ASSERT_EQ(section("D dialog 1, 2, 3, 4\nbegin\nend\n"), 0);
  xStringPool out{"out"};
  out.pool_flags |= xStringPool::POOL_LF;
  ASSERT_EQ(s.resource_item_hex_dump("D", &out), 0);
  EXPECT_EQ(std::string(out.get_string_pointer(0)),
            "D\tdialog\nbegin compact\n000000000000000000000100020003000400000000000000\nend\n");
}

// The aggregate text of a script stands for its images by their bytes, and
// loads back to the same bytes.
TEST_F(ScriptImage, AggregateCodeCarriesImagesAndLoadsBack) {
  put("one.bmp", std::string("\x00\xFF\x10", 3));
  ASSERT_EQ(load("#beginresource\nIDB_F bitmap \"one.bmp\"\nIDI_D icon\nbegin\n'01 02'\nend\n#endresource\n"
                 "int main() { return 0; }\n"),
            0)
      << ::testing::PrintToString(messages());
  xStringPool out{"out"};
  ASSERT_EQ(s.write_aggregate_code(&out, 0), 0);
  std::string text = out.get_string_pointer(0);
  EXPECT_EQ(text, "#beginresource\rIDB_F\tbitmap\rbegin compact\r00FF10\rend\rIDI_D\ticon\rbegin compact\r0102\rend\r"
                  "#endresource\rint main(){return 0;}\r");
  resource_script again(folder.path("again"));
  std::string crlf;
  for (char c : text) crlf += c == '\r' ? '\n' : c;
  ASSERT_EQ(again.load(crlf), 0) << ::testing::PrintToString(again.messages());
  EXPECT_EQ(again.bytes_of("IDB_F"), (bytes{0x00, 0xFF, 0x10}));
  EXPECT_EQ(again.bytes_of("IDI_D"), (bytes{1, 2}));
}

}  // namespace
