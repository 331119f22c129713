// Tags read from text and written back: names and prefixes, values and
// their quoting, flags, empty-element marks, refused values left out, bad
// tag texts, and the cleaning steps.
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

// Each test reads tag text into one element's parameter slots, writes the slots back, and checks
// both the text and the raw slots. The fixture binds the element to a DTD object that every test
// shares with it by pointer, so a change to the DTD's flags takes effect on the next read or write
// without binding again. Name lists are loaded before the binding, and tests that need the
// attribute map or the style property names load those themselves. A new read replaces what the
// element held, so anything to be compared later must be copied first.
class Tags : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(d.load_fixed_token_list(&d.elements, predef_elements), 0);
    ASSERT_EQ(d.load_fixed_token_list(&d.attributes, predef_attributes), 0);
    ASSERT_EQ(e.set_dtd(&d), 0);
  }
  // A failed read is reported but does not stop the write, so the returned text may then come from
  // whatever the element still holds.
  std::string round(const char* text, int expected_rc = 0) {
    EXPECT_EQ(e.string_to_element(text), expected_rc) << text;
    char out[8192];
    int rc = e.element_to_string(out, sizeof out);
    // Positive codes pass because the writer returns 1, not an error, when it had to put a
    // placeholder for a name.
    EXPECT_GE(rc, 0) << text;
    return out;
  }
  // Declared before the element so that it is destroyed after it; the element keeps a pointer to
  // it.
  dtd d;
  sgml_element e;
};

TEST_F(Tags, ReadAndWrittenBack) {
  struct tag_case { uint32_t dtd_flags; const char* text; const char* written; };
  const tag_case cases[] = {
      {0, "<P>", "<P>"},
      {0, "  < p >", "<P>"},
      {1, "<P CLASS=intro>", "<p class=\"intro\">"},
      {0x100, "<x:TD class=a>", "<x:TD CLASS=a>"},
      {0, "</TD>", "</TD>"},
      {0, "</x:TD>", "</x:TD>"},
      {0, "<A HREF='it\"s'>", "<A HREF='it\"s'>"},              // only double quotes: single
      {0, "<A HREF=\"it's\">", "<A HREF=\"it's\">"},             // only single quotes: double
      {0, "<A TITLE=\"a&quot;b'c\">", "<A TITLE=\"a&quot;b&apos;c\">"},  // both: escaped
      {0x100, "<A TITLE=\"two words\">", "<A TITLE=\"two words\">"},    // specials force quotes
      {0x100, "<A TITLE=\"\">", "<A TITLE=\"\">"},
      {0x200, "<A TITLE=x>", "<A TITLE='x'>"},
      {0, "<INPUT CHECKED>", "<INPUT CHECKED>"},
      {0x1000, "<INPUT CHECKED>", "<INPUT CHECKED=\"CHECKED\" />"},
      {0, "<IMG BORDER=2.5 ALT=x>", "<IMG ALT=\"x\">"},           // refused value left out
      {0, "<IMG SRC=a.gif/>", "<IMG SRC=\"a.gif\">"},
      {0, "<BLINKY data-x=1 CLASS=c>", "<BLINKY data-x=\"1\" CLASS=\"c\">"},
      {0, "<A HREF=\"open", "<A HREF=\"open\">"},                 // an unclosed quote runs to the end
      {0, "<TD WIDTH=50%>", "<TD WIDTH=\"50%\">"},
  };
  for (const tag_case& c : cases) {
    // The flags are replaced rather than added to, so no case inherits the quoting or letter case
    // of the one before.
    d.dtd_flags = c.dtd_flags;
    EXPECT_EQ(round(c.text), c.written) << c.text;
  }
}

TEST_F(Tags, PrefixesAndUnknownNamesAreKeptAsText) {
  ASSERT_EQ(e.string_to_element("<x:TD class=a>"), 0);
  // The prefix does not change the element token; it is held apart as a string of the element.
  EXPECT_EQ(e.data.element, 0x1000006Fu);
  ASSERT_TRUE(sgml_is_heap_string(e.data.name_space));
  EXPECT_STREQ(e.get_string_pointer(e.data.name_space), "x");
  ASSERT_EQ(e.data.parameter_count, 1);
  EXPECT_EQ(uint32_t{e.data.parameters[0].token}, 0x30000081u);
  EXPECT_STREQ(e.get_string_pointer(e.data.parameters[0].value), "a");
  ASSERT_EQ(e.string_to_element("<blinky data-x=1>"), 0);
  // For a name the DTD lacks, the element word refers to stored text instead of a token, and the
  // spelling is kept as read.
  EXPECT_STREQ(e.get_string_pointer(e.data.element), "blinky");
  EXPECT_EQ(uint32_t{e.data.parameters[0].flags} & SGML_PARAM_UNKNOWN_NAME, SGML_PARAM_UNKNOWN_NAME);
  // This bit belongs to the element's parse flags; the same number in dtd_flags has a different
  // effect, the full form of minimised attributes and the mark on empty elements.
  e.set_parse_flags(0x1000);
  char out[256];
  ASSERT_EQ(e.element_to_string(out, sizeof out), 0);
  EXPECT_STREQ(out, "<blinky>") << "unknown parameters left out on request";
}

// Reading what was written gives the same slots again.
TEST_F(Tags, WrittenTextReadsBackToTheSameSlots) {
  const char* tags[] = {"<TD ALIGN=char WIDTH=\"12%\" BGCOLOR=#FF0000 NOWRAP TITLE=\"a 'b' &quot;c&quot;\">",
                        "<IMG SRC=x.png ALT=\"\" BORDER=0 ALIGN=middle COORDS=\"1,2,3\">",
                        "<OL TYPE=a START=3 CLASS=\"x&amp;y\">"};
  for (uint32_t flags : {0u, 1u, 0x100u, 0x1000u, 0x200u}) {
    d.dtd_flags = flags;
    for (const char* tag : tags) {
      ASSERT_EQ(e.string_to_element(tag), 0) << tag;
      sgml_element first;
      first.set_dtd(&d);
      // The copy must be taken before the written text is read, since that read overwrites the
      // slots of e.
      first.copy_in_element_data(&e);
      char out[8192];
      ASSERT_GE(e.element_to_string(out, sizeof out), 0);
      ASSERT_EQ(e.string_to_element(out), 0) << out;
      ASSERT_EQ(e.get_parameter_count(), first.get_parameter_count()) << out;
      for (int i = 0; i < e.data.parameter_count; ++i) {
        char a[512], b[512];
        first.pv_to_string(first.data.parameters[i].value, a, sizeof a, first.data.parameters[i].token);
        // Values are compared as text, each converted by the element that owns it, because a value
        // word can refer to a string held in its own element.
        e.pv_to_string(e.data.parameters[i].value, b, sizeof b, e.data.parameters[i].token);
        EXPECT_EQ(uint32_t{first.data.parameters[i].token}, uint32_t{e.data.parameters[i].token}) << out;
        EXPECT_STREQ(a, b) << out;
      }
    }
  }
}

TEST_F(Tags, BadTagTexts) {
  EXPECT_EQ(e.string_to_element("P>"), ERROR_EOD);
  EXPECT_EQ(e.string_to_element(""), ERROR_EOD);
  EXPECT_EQ(e.string_to_element(nullptr), ERROR_EOD);
  EXPECT_EQ(e.string_to_element("<!DOCTYPE html>"), ERROR_CANCEL);
  EXPECT_EQ(e.string_to_element("<?xml version=\"1.0\"?>"), ERROR_CANCEL);
  EXPECT_EQ(e.string_to_element(("<" + std::string(4094, 'a') + ">").c_str()), ERROR_OVERFLOW);
  // The longest name accepted: 4093 characters pass and 4094 overflow.
  EXPECT_EQ(e.string_to_element(("<" + std::string(4093, 'a') + ">").c_str()), 0);
  EXPECT_EQ(e.string_to_element(("<A " + std::string(4094, 'b') + "=1>").c_str()), ERROR_OVERFLOW);
  EXPECT_EQ(e.string_to_element(("<A HREF=\"" + std::string(4094, 'c') + "\">").c_str()), ERROR_OVERFLOW);
  EXPECT_EQ(e.string_to_element("<A HREF"), 0) << "a tag without \">\" ends with the text";
  EXPECT_EQ(e.get_parameter_count(), 1);
}

TEST_F(Tags, InvalidNamesAreMarked) {
  // With no element name set, the writer still gives a complete tag with a placeholder and returns
  // 1.
  e.reset(0);
  char out[256];
  EXPECT_EQ(e.element_to_string(out, sizeof out), 1);
  EXPECT_STREQ(out, "<!invalid>");
  e.set_element(0x10000001u, 0x60000099u);  // a namespace the DTD cannot name
  EXPECT_EQ(e.element_to_string(out, sizeof out), 1);
  EXPECT_STREQ(out, "<!invalid:A>");
}

TEST_F(Tags, EmptyElementMarks) {
  d.dtd_flags = 0x1000 | 1;
  EXPECT_EQ(round("<BR>"), "<br />");
  EXPECT_EQ(round("<P>"), "<p>");
  // P read from text gets no mark, as the check above shows; here the second argument of reset
  // asks for it.
  e.reset(0x10000055u, 1);
  char out[64];
  e.element_to_string(out, sizeof out);
  EXPECT_STREQ(out, "<p />");
}

TEST_F(Tags, SmallBuffersGiveTheOverflow) {
  ASSERT_EQ(e.string_to_element("<A HREF=\"abcdefghij\">"), 0);
  // Room for seven characters and the terminator, so the cut text is exactly "<A HREF" and still
  // ends properly.
  char out[8];
  EXPECT_EQ(e.element_to_string(out, sizeof out), ERROR_OVERFLOW);
  EXPECT_STREQ(out, "<A HREF");
  // Each value stays under the limit for a single value, but together they hold 9000 characters,
  // so the tag is too long although the 20000-byte buffer has room.
  ASSERT_EQ(e.string_to_element(("<A TITLE=\"" + std::string(4000, 't') + "\" ALT=\"" + std::string(4000, 'u') +
                                 "\" CLASS=\"" + std::string(1000, 'v') + "\">").c_str()),
            0);
  // It must start as an empty string, because appending looks for the end of the existing text.
  char text[20000] = "";
  EXPECT_EQ(e.element_append_to_string(text, sizeof text), ERROR_OVERFLOW) << "more than 8,192 characters";
}

TEST_F(Tags, DtdIsKnownByItsStamp) {
  dtd other;
  other.size_stamp = 0;
  EXPECT_EQ(e.set_dtd(&other), ERROR_CONDITION);
  EXPECT_EQ(e.set_dtd(nullptr), ERROR_CONDITION);
  // A refused DTD leaves the earlier binding in place.
  EXPECT_EQ(e.sgml_dtd, &d);
  d.dtd_type = 80;
  // Binding the same DTD again is what brings the element's xml field in line with the changed
  // type.
  EXPECT_EQ(e.set_dtd(&d), 0);
  EXPECT_EQ(e.xml, 1);
}

TEST_F(Tags, Cleaning) {
  ASSERT_EQ(d.load_element_atrribute_list(predef_eal_html401_strict, predef_eal_html401_strict_count), 0);
  ASSERT_EQ(e.string_to_element("<A HREF=x ALIGN=left NAME=n>"), 0);
  EXPECT_EQ(e.check_attribute_context(), 1);
  // ALIGN keeps its slot and is only marked; the writer then skips it.
  EXPECT_EQ(uint32_t{e.data.parameters[1].flags} & SGML_PARAM_NOT_ALLOWED, SGML_PARAM_NOT_ALLOWED);
  char out[256];
  e.element_to_string(out, sizeof out);
  EXPECT_STREQ(out, "<A HREF=\"x\" NAME=\"n\">");
  EXPECT_EQ(e.normalize_errors(), 1);
  // ARTICLE came with HTML 5: the HTML 4.01 map has no entry for it.
  ASSERT_EQ(e.string_to_element("<ARTICLE CLASS=c>"), 0);
  EXPECT_EQ(e.check_attribute_context(), ERROR_EOD) << "no entry for ARTICLE";
  // Without a map entry nothing is marked, so an element unknown to the map keeps its attributes.
  EXPECT_EQ(uint32_t{e.data.parameters[0].flags}, 0u);

  ASSERT_EQ(e.string_to_element("<TD ID=i CLASS=c ALIGN=left TITLE=t NOWRAP>"), 0);
  // Style properties share the slots with attributes: five attributes and two properties make
  // seven. The scrubs below remove one, then two (ALIGN and NOWRAP), leaving the four that the
  // last scrub takes.
  e.add_parameter(0x70000016u, 1u);
  e.add_parameter(0x700001F5u, 1u);
  EXPECT_EQ(e.scrub_parameters(0x200), 1) << "vendor properties only";
  EXPECT_EQ(e.scrub_parameters(0x2), 2);
  // Loaded before writing so that the remaining property can be written by name inside STYLE.
  ASSERT_EQ(d.load_fixed_token_list(&d.properties, predef_css_properties), 0);
  e.element_to_string(out, sizeof out);
  EXPECT_STREQ(out, "<TD ID=\"i\" CLASS=\"c\" TITLE=\"t\" STYLE=\"background-color: 0.01\">");
  EXPECT_EQ(e.scrub_parameters(0x101), 4);
  EXPECT_EQ(e.get_parameter_count(), 0);
}

}  // namespace
