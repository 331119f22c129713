// Character references and character data: text written as HTML and XML
// character data, character data read back (checked against Python's
// html.unescape), single references, and the escaping and quoting tests.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/dtd_predef_tables.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

// Hex keeps line breaks and bytes above 0x7F out of the files exchanged with Python, which hold
// one input per line.
std::string hex(const std::string& bytes) {
  std::string out;
  char two[3];
  // The loop variable is unsigned because a negative char would widen to a value such as ffffffe9,
  // and the buffer would keep only its first two digits, "ff".
  for (unsigned char c : bytes) {
    std::snprintf(two, sizeof two, "%02x", c);
    out += two;
  }
  return out;
}

TEST(CharacterData, WrittenAsHtmlAndXml) {
  sgml_element e;
  struct write_case { const char* text; int utf8; const char* html; const char* xml; };
  // The byte 0x80 shows how the writers differ: HTML takes it as the Windows-1252 euro sign, while
  // XML writes the byte's own number, 128.
  const write_case cases[] = {
      {"x < y & z", 0, "x &lt; y &amp; z", "x &lt; y &amp; z"},
      {"caf\xE9", 0, "caf&eacute;", "caf&#233;"},
      {"caf\xC3\xA9", 1, "caf&eacute;", "caf&#233;"},
      {"\"q\" 'a'", 0, "\"q\" 'a'", "\"q\" 'a'"},
      {"a\tb", 0, "a&#9;b", "a&#9;b"},
      {"\x80", 0, "&euro;", "&#128;"},
      {"\xF0\x9F\x98\x80", 1, "&#128512;", "&#128512;"},
  };
  for (const write_case& c : cases) {
    char out[256];
    // The HTML writer returns the length written, the XML writer 0, so the two results cannot be
    // tested alike.
    EXPECT_EQ(e.string_to_html_pcdata(c.text, out, sizeof out, c.utf8), static_cast<int>(std::strlen(c.html)));
    EXPECT_STREQ(out, c.html) << c.text;
    EXPECT_EQ(sgml_element::string_to_xml_pcdata(c.text, out, sizeof out, c.utf8), 0);
    EXPECT_STREQ(out, c.xml) << c.text;
  }
  // Broken UTF-8: data for HTML, a syntax error at its position for XML.
  char out[64];
  // 0xC3 opens a two-byte sequence but "(" cannot continue it, so the byte is written as a single
  // character: 2 + 8 + 1 = 11.
  EXPECT_EQ(e.string_to_html_pcdata("ab\xC3(", out, sizeof out, 1), 11);
  EXPECT_STREQ(out, "ab&Atilde;(");
  // The position of the bad byte, 2, is carried in the low bits of the error code, so comparing
  // the result with plain ERROR_SYNTAX would miss it.
  EXPECT_EQ(sgml_element::string_to_xml_pcdata("ab\xC3(", out, sizeof out, 1),
            static_cast<int>(static_cast<uint32_t>(ERROR_SYNTAX) | 2u));
  EXPECT_STREQ(out, "ab");
  // 16-bit text, a surrogate pair as one character.
  EXPECT_EQ(e.string_to_html_pcdata(u"\u00E9<\U0001F600", out, sizeof out), 21);
  EXPECT_STREQ(out, "&eacute;&lt;&#128512;");
  EXPECT_EQ(sgml_element::string_to_xml_pcdata(u"\u00E9&", out, sizeof out), 0);
  EXPECT_STREQ(out, "&#233;&amp;");
  // XML elements write the five names only.
  e.xml = 1;
  // The flag changes the same method's output: "&#233;" and "&amp;" make 6 + 5 = 11.
  EXPECT_EQ(e.string_to_html_pcdata("\xE9&", out, sizeof out, 0), 11);
  EXPECT_STREQ(out, "&#233;&amp;");
}

TEST(CharacterData, FullBuffers) {
  sgml_element e;
  char out[10];
  EXPECT_EQ(e.string_to_html_pcdata("abcdef", out, sizeof out, 0), ERROR_OVERFLOW);
  EXPECT_STREQ(out, "ab");  // eight bytes kept in reserve
  EXPECT_EQ(sgml_element::string_to_xml_pcdata("abcdef", out, sizeof out, 0), ERROR_OVERFLOW);
  EXPECT_STREQ(out, "ab");
  char longer[12];
  // The reserve alone would still let a character start here, since 12 - 8 = 4 and only three are
  // written. The ten characters of this name are longer than the reserve, so they need a check of
  // their own, and no part of the name is written.
  EXPECT_EQ(e.string_to_html_pcdata(u"abc\u03D1", longer, sizeof longer), ERROR_OVERFLOW);  // "&thetasym;" does not fit
  EXPECT_STREQ(longer, "abc");
  // Reading back stops two short of the size: eight of 10 here, two of 4 below, where the size
  // counts 16-bit units.
  EXPECT_EQ(e.pcdata_to_string("abcdefghij", out, sizeof out), ERROR_OVERFLOW);
  EXPECT_STREQ(out, "abcdefgh");
  char16_t wide[4];
  EXPECT_EQ(e.pcdata_to_string("abcd", wide, 4), ERROR_OVERFLOW);
  EXPECT_EQ(std::u16string(wide), u"ab");
}

TEST(CharacterData, ReadBack) {
  sgml_element e;
  struct read_case { const char* data; const char* text; const char* ascii; int unknown; };
  // Text is decoded once, so "&amp;lt;" gives "&lt;" and not "<". The literal "\x80" "5" is split
  // because the 5 would otherwise join the hex escape.
  const read_case cases[] = {
      {"AT&T;x", "AT&T;x", "AT&T;x", 0},
      {"&amp;lt;", "&lt;", "&lt;", 0},
      {"&#8364;5", "\x80" "5", "(euro)5", 0},
      {"&#8734;", "?", "?", 1},
      {"&#x1F600;", "?", "?", 1},
      {"&abcdefghijklmnop;", "&abcdefghijklmnop;", "&abcdefghijklmnop;", 0},  // ";" out of reach
      {"&a&amp;", "&a&", "&a&", 0},
      {"&trade; &hellip;", "\x99 \x85", "(TM) ...", 0},
      {"&eacute", "&eacute", "&eacute", 0},
  };
  for (const read_case& c : cases) {
    char out[64];
    // The result is 1 where a character had to become "?". References left as they stand do not
    // count.
    EXPECT_EQ(e.pcdata_to_string(c.data, out, sizeof out), c.unknown) << c.data;
    EXPECT_STREQ(out, c.text) << c.data;
    EXPECT_EQ(e.pcdata_to_ascii_string(c.data, out, sizeof out), c.unknown) << c.data;
    EXPECT_STREQ(out, c.ascii) << c.data;
  }
  char16_t wide[32];
  // The character that became "?" in 8-bit text fits here as a surrogate pair, so nothing is
  // counted as lost.
  EXPECT_EQ(e.pcdata_to_string("&eacute;&#x1F600;&x", wide, 32), 0);
  EXPECT_EQ(std::u16string(wide), u"\u00E9\U0001F600&x");
  // An XML element knows only the five names.
  e.xml = 1;
  char out[32];
  EXPECT_EQ(e.pcdata_to_string("&eacute;&apos;", out, sizeof out), 0);
  EXPECT_STREQ(out, "&eacute;'");
}

TEST(CharacterData, SingleReferences) {
  sgml_element e;
  uint32_t value = 0;
  EXPECT_EQ(e.char_entity_to_value("&eacute;", &value), 233);
  EXPECT_EQ(e.char_entity_to_value("&nosuch;", &value), ERROR_SYNTAX);
  // A failed lookup still sets the output, to a question mark.
  EXPECT_EQ(value, static_cast<uint32_t>('?'));
  char16_t unit = 0;
  // One 16-bit unit cannot hold this character. The full code comes back only as the result, and
  // the unit gets 0xD800, which is not the first half of the real pair, 0xD83D.
  EXPECT_EQ(e.char_entity_to_value("&#x1F600;", &unit), 0x1F600);
  EXPECT_EQ(unit, 0xD800);
  unsigned short small = 0;
  // Here success is 0 and the code is only in the output, whereas the calls above returned the
  // code itself.
  EXPECT_EQ(e.char_entity_to_value("&#65;", &small), 0);
  EXPECT_EQ(small, 65);
  // 16777216 is 0x1000000, one more than 24 bits hold. The reference is well formed, so the error
  // differs from the syntax error above.
  EXPECT_EQ(e.char_entity_to_value("&#16777216;", &value), ERROR_SOFT);
  char text[64];
  // A quote is always escaped here, although the character data writers leave it as it is.
  e.value_to_char_entity('"', text);
  EXPECT_STREQ(text, "&quot;");
  e.value_to_char_entity(0xE9, text);
  EXPECT_STREQ(text, "&eacute;");
  e.xml = 1;
  e.value_to_char_entity(0xE9, text);
  EXPECT_STREQ(text, "&#233;");
  e.value_to_char_entity('\'', text);
  EXPECT_STREQ(text, "&apos;");
}

TEST(CharacterData, EscapingAndQuotingTests) {
  // The last field is the quote character found in the text, not the one to put around it: "it's"
  // reports 0x27. Empty text needs quoting but reports 0.
  struct quote_case { const char* text; int required; int quote; };
  const quote_case cases[] = {{"abc-1.2", 0, 0}, {"a b", 1, 0}, {"", 1, 0}, {"it's", 1, 0x27},
                              {"say \"x\"", 1, 0x22}, {"'\"", 1, 0x27}, {"ns:x_y", 0, 0}};
  for (const quote_case& c : cases) {
    // Starting from -1 shows that a 0 was really written by the call.
    int quote = -1;
    EXPECT_EQ(sgml_element::is_quoting_required(c.text, &quote), c.required) << c.text;
    EXPECT_EQ(quote, c.quote) << c.text;
  }
  EXPECT_EQ(sgml_element::is_cdata_required("a>b"), 1);
  EXPECT_EQ(sgml_element::is_cdata_required("a'b\""), 0);
  EXPECT_EQ(sgml_element::is_cdata_required(u"x&"), 1);
}

// Every named entity of the table and numeric references across the ranges
// read back as Python's html.unescape reads them (in Windows-1252, "?" for
// characters it cannot carry).
TEST(CharacterData, ReadBackAgreesWithPython) {
  if (std::system("python3 -c 'import html' >/dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
  std::vector<std::string> inputs;
  // The letters on both sides show that a reference takes nothing from the text around it.
  for (int i = 0; i < predef_char_entities_count; ++i)
    inputs.push_back(std::string("x") + predef_char_entities[i].name + "y");
  // The values lie in ASCII, in Latin-1, in Windows-1252 only (0x20AC), and outside both (0x3042,
  // which must read back as "?").
  for (uint32_t v : {0x20u, 0x41u, 0x7Eu, 0xA0u, 0xE9u, 0xFFu, 0x100u, 0x152u, 0x2013u, 0x20ACu, 0x2122u, 0x221Eu,
                     0x3042u, 0xFFFDu, 0x1F600u}) {
    inputs.push_back("&#" + std::to_string(v) + ";");
    char hex_ref[16];
    std::snprintf(hex_ref, sizeof hex_ref, "&#x%X;", v);
    inputs.push_back(hex_ref);
  }
  for (const char* text : {"AT&T;x", "&amp;lt;", "a & b", "&&amp;", "&;", "&#;", "&#x;", "tail &"})
    inputs.push_back(text);

  const std::string dir = ::testing::TempDir();
  const std::string in_path = dir + "/sgml_pcdata_in.txt", out_path = dir + "/sgml_pcdata_out.txt";
  {
    // The inner block closes the file, so all of it is written before Python opens it.
    std::ofstream in(in_path, std::ios::binary);
    for (const std::string& s : inputs) in << hex(s) << "\n";
  }
  // Decoding as Latin-1 turns each byte into one character, and errors='replace' gives the same
  // "?" that pcdata_to_string writes.
  const std::string command =
      "python3 -c \"import html,sys\n"
      "out=open(sys.argv[2],'w')\n"
      "for line in open(sys.argv[1]):\n"
      "  s=bytes.fromhex(line.strip()).decode('latin-1')\n"
      "  out.write(html.unescape(s).encode('cp1252',errors='replace').hex()+'\\n')\n\" " +
      in_path + " " + out_path;
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream expected_file(out_path);
  sgml_element e;
  for (const std::string& input : inputs) {
    std::string expected;
    // Line n of the output belongs to input n, so a missing line ends the test.
    ASSERT_TRUE(std::getline(expected_file, expected)) << input;
    char out[256];
    // A positive result only counts replaced characters; a negative one is a failure.
    ASSERT_GE(e.pcdata_to_string(input.c_str(), out, sizeof out), 0) << input;
    EXPECT_EQ(hex(out), expected) << input;
  }
}

}  // namespace
