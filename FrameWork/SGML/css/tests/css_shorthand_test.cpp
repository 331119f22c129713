// Shorthand expansion: which longhands each shorthand stores and how its
// components are classified, and the failures that store nothing but the
// shorthand as an error value.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "FrameWork/SGML/css/tests/css_test_fixture.h"
#include "FrameWork/Support/strings/xstring_pvalue.h"

namespace {

using namespace css_test;

// Turns everything a declaration stored into one string, so a test compares names, values, order,
// error marks and font marks in a single step.
class Shorthands : public CssFixture {
 protected:
  // The live slots as "name=value" joined by "; ", values as the writer
  // shows them, "!" after a value that is an error, "*" after a slot
  // marked as set from a font shorthand.
  std::string slots() {
    std::string out;
    // Slots appear in the order in which they were stored, so the expected strings fix the order
    // of the longhands as well.
    for (int i = 0; i < e.data.parameter_count; ++i) {
      const sgml_parameter_s& p = e.data.parameters[i];
      // Dead slots remain inside parameter_count: a zero token or flag 0x10 marks a slot that must
      // not be shown.
      if (!p.token || (p.flags & 0x10)) continue;
      char name[256] = "", value[512] = "";
      e.sgml_dtd->token_to_property(p.token, name);
      // Must come before the next test: 0xFFFFFFFC masked with 0xF8000000 is 0xF8000000, so it
      // would otherwise be taken for text and its low bits for a heap position.
      if (p.value == 0xFFFFFFFCu) {
        std::snprintf(value, sizeof value, "(not specified)");
      } else if ((p.value & 0xF8000000u) == 0xD8000000u || (p.value & 0xF8000000u) == 0xF8000000u) {
        std::snprintf(value, sizeof value, "%s", heap_text(p.value).c_str());
      } else if ((p.value & 0xF8000000u) == 0x38000000u) {
        std::snprintf(value, sizeof value, "#%u", p.value & 0xFFFF);
      } else if ((p.value & 0xFE000000u) == 0x2A000000u) {
        uint32_t rgb = 0;
        sgml_data::get_rgb_color(&e.data, p.value, &rgb, value);
      } else if (xString::pvalue_to_string(p.value, value) < 0) {
        std::snprintf(value, sizeof value, "0x%08X", p.value);
      }
      if (!out.empty()) out += "; ";
      // Names come back in the DTD's own case; lowering them lets the table use plain CSS
      // spelling.
      for (char* c = name; *c; ++c) *c = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
      out += std::string(name) + "=" + value;
      if (p.flags & 1) out += "!";
      if (p.flags & 0x08000000u) out += "*";
    }
    return out;
  }
  // Reads one declaration into an emptied element and returns slots(). The call must return 0 even
  // when the shorthand is refused, because a refusal is stored as an error slot and not returned.
  std::string expand(const char* declaration) {
    // Clears the slots of the previous row, which would otherwise show up in this row's string.
    e.reset(0x10000055);
    EXPECT_EQ(e.css_string_to_declaration(declaration, nullptr, nullptr, 0), 0) << declaration;
    return slots();
  }
};

TEST_F(Shorthands, Longhands) {
  struct shorthand_case {
    const char* declaration;
    // A refused shorthand leaves one slot under its own name: the kind of error, where known the
    // offending component in quotes, then the whole value, and "!". So "border-left: 1px 2px"
    // gives "border-left=Duplicate Entry, '2px': 1px 2px!" and no longhand at all.
    const char* slots;
  };
  // With one value all four sides share it; with two, the first goes to top and bottom; with
  // three, left copies right, so "1px 2px 3px" gives left 2px. Colours for the sides are separated
  // by commas, not spaces. Parts left out of flex get defaults: "2" gives basis 0 and shrink 1,
  // "10px" gives grow 1 and shrink 1. The font shorthand also stores the longhands that were not
  // named, as "(not specified)".
  const shorthand_case cases[] = {
      {"margin: 1px 2px 3px",
       "margin-top=1px; margin-right=2px; margin-bottom=3px; margin-left=2px"},
      {"margin: 1px 2px 3px 4px 5px",
       "margin=Syntax Error, incorrect number of parameters: 1px 2px 3px 4px 5px!"},
      {"padding: 1px", "padding-top=1px; padding-right=1px; padding-bottom=1px; padding-left=1px"},
      {"inset: auto 2px", "top=#248; right=2px; bottom=#248; left=2px"},
      {"border-style: solid dotted dashed double groove",
       "border-top-style=#5; border-right-style=#3; border-bottom-style=#4; border-left-style=#6"},
      {"border-style: solid wiggly", "border-style=Invalid Keyword: solid wiggly!"},
      {"border-color: red, rgb(0,0,255)",
       "border-top-color=red; border-right-color=rgb(0,0,255); border-bottom-color=red; "
       "border-left-color=rgb(0,0,255)"},
      {"border-color: red blue", "border-color=Syntax Error: red blue!"},
      {"border-width: thin -1px", "border-width=Value Out of Range, 'cannot be negative': thin -1px!"},
      {"border-radius: 2px 4px",
       "border-top-left-radius=2px; border-top-right-radius=4px; border-bottom-right-radius=2px; "
       "border-bottom-left-radius=4px"},
      {"background: url(a.png) no-repeat center top",
       "background-image=a.png; background-position=center top; background-repeat=#1"},
      {"background: red blue", "background=Duplicate Entry, 'blue': red blue!"},
      {"background: inherit",
       "background-attachment=#250; background-color=#250; background-image=#250; background-position=inherit; "
       "background-repeat=#250"},
      {"border: 1px solid red",
       "border-top-color=red; border-right-color=red; border-bottom-color=red; border-left-color=red; "
       "border-top-style=#5; border-right-style=#5; border-bottom-style=#5; border-left-style=#5; "
       "border-top-width=1px; border-right-width=1px; border-bottom-width=1px; border-left-width=1px"},
      {"border-top: thick double", "border-top-style=#6; border-top-width=#4"},
      {"border-left: 1px 2px", "border-left=Duplicate Entry, '2px': 1px 2px!"},
      {"border-right: bogus", "border-right=Unknown CSS Shorthand Value, 'bogus': bogus!"},
      {"outline: red 1px solid", "outline-color=red; outline-style=#5; outline-width=1px"},
      {"font: italic bold 12pt/1.5 'Times New Roman', serif",
       "font-family=Times New Roman, serif*; font-size=12pt*; font-style=#2*; "
       "font-variant=(not specified)*; font-weight=#2*; line-height=1.5*"},
      // The family list reads as font-family reads it: a quoted name keeps
      // its quotes only when it holds a comma; case stays as written.
      {"font: bold 12pt 'A, b', Serif",
       "font-family='A, b', Serif*; font-size=12pt*; font-style=(not specified)*; "
       "font-variant=(not specified)*; font-weight=#2*"},
      {"font: 12pt/2 'It\\'s', \"A, \\\"B\\\"\", X",
       "font-family=It's, \"A, \\\"B\\\"\", X*; font-size=12pt*; font-style=(not specified)*; "
       "font-variant=(not specified)*; font-weight=(not specified)*; line-height=2*"},
      {"font: 12pt 'A, B",
       "font-family=A, B*; font-size=12pt*; font-style=(not specified)*; "
       "font-variant=(not specified)*; font-weight=(not specified)*"},
      {"font: 12pt 'A, B', serif !important",
       "font-family='A, B', serif !important*; font-size=12pt !important*; font-style=(not specified)*; "
       "font-variant=(not specified)*; font-weight=(not specified)*"},
      {"font: normal 10pt Arial",
       "font-family=Arial*; font-size=10pt*; font-style=#1*; font-variant=#1*; font-weight=#1*"},
      {"font: Arial", "font=Unknown CSS Shorthand Value, 'Arial': Arial!"},
      {"font: bold", "font=Value Required, 'font family': bold!"},
      {"font: 12pt", "font=Value Required, 'font family': 12pt!"},
      {"flex: auto", "flex-basis=#248; flex-grow=1; flex-shrink=1"},
      {"flex: 2", "flex-basis=0; flex-grow=2; flex-shrink=1"},
      {"flex: 10px", "flex-basis=10px; flex-grow=1; flex-shrink=1"},
      {"flex: none", "flex-basis=#248; flex-grow=0; flex-shrink=0"},
      {"flex: 1 2 3 4", "flex=Syntax Error: 1 2 3 4!"},
      {"flex: 1 -5px", "flex=Syntax Error, 'cannot be negative': 1 -5px!"},
      {"flex-flow: column wrap", "flex-direction=#3; flex-wrap=#2"},
      {"flex-flow: wrap nowrap", "flex-flow=Duplicate Entry, 'nowrap': wrap nowrap!"},
      {"gap: 4px 5%", "row-gap=4px; column-gap=5%"},
      {"grid-gap: 3px", "grid-row-gap=3px; grid-column-gap=3px"},
      {"pause: 1s 2s 3s", "pause=Syntax Error: 1s 2s 3s!"},
      {"pause: weak", "pause-before=#3; pause-after=#3"},
      {"text-decoration: underline overline red",
       "text-decoration-color=red; text-decoration-line=#5"},
      {"text-decoration: 2px", "text-decoration=Value Required: 2px!"},
      {"text-decoration: wavy underline 2px",
       "text-decoration-line=#1; text-decoration-style=#5; text-decoration-thickness=2px"},
      {"text-underline: dotted red skip-white-space after-edge",
       "text-underline-style=#3; text-underline-color=red; text-underline-mode=#2; text-underline-position=#3"},
      {"transition: width 1s 2s ease",
       "transition-property=#11; transition-duration=1s; transition-timing-function=#2; transition-delay=2s"},
      {"transition: width 1s ease 2s", "transition=Unknown CSS Shorthand Value, '2s': width 1s ease 2s!"},
      {"transition: opacity 1s", "transition=Unknown CSS Shorthand Value, 'opacity': opacity 1s!"},
      // "!important" after the components goes to every longhand.
      {"padding: 1px 2px !important",
       "padding-top=1px !important; padding-right=2px !important; padding-bottom=1px !important; "
       "padding-left=2px !important"},
      {"border-top: 0 !important", "border-top-width=0 !important"},
      // Without a rule of their own these stay text under their own name.
      {"list-style: square inside", "list-style=square inside"},
      {"text-overline: single", "text-overline=single"},
      {"text-line-through: single", "text-line-through=single"},
  };
  // EXPECT and not ASSERT, so one wrong expansion does not hide the rows after it.
  for (const shorthand_case& c : cases) EXPECT_EQ(expand(c.declaration), c.slots) << c.declaration;
}

TEST_F(Shorthands, SlotFormsAndMarks) {
  // Not specified: replaced in place with the address 1, appended otherwise.
  int slot = 0;
  // With the address of a real counter the value is appended as a new slot.
  EXPECT_EQ(css_validate::shorthand_not_specified(&e, token("Font-Variant"), &slot), 0);
  // This is the word that slots() prints as "(not specified)"; the flag checked next is the one it
  // prints as "*".
  EXPECT_EQ(uint32_t{e.data.parameters[0].value}, 0xFFFFFFFCu);
  EXPECT_EQ(uint32_t{e.data.parameters[0].flags}, 0x08000000u);
  // The pointer value 1 is a marker for "replace the property's slot" and is not the address of an
  // int, so it must not be dereferenced.
  EXPECT_EQ(css_validate::shorthand_not_specified(&e, token("Font-Variant"), reinterpret_cast<int*>(1)), 0);
  EXPECT_EQ(css_validate::shorthand_not_specified(&e, token("Font-Variant"), nullptr), 0);
  // One slot after three calls proves two things: the marker form replaced the first slot, and the
  // null form stored nothing.
  EXPECT_EQ(e.get_parameter_count(), 1);
  // The font shorthand marks the record, also when it is refused.
  e.reset(0x10000055);
  ASSERT_EQ(e.css_string_to_declaration("font: Arial", nullptr, nullptr, 0), 0);
  // This flag sits on the element's data and not on a slot, so it stays visible although "font:
  // Arial" produced only an error value.
  EXPECT_TRUE(e.data.flags & 0x0008);
  // Without a slot the longhands are only validated.
  e.reset(0x10000055);
  // A local array, because expand_shorthand() takes a pointer to writable text and a literal could
  // not be passed.
  char value[] = "1px 2px";
  EXPECT_EQ(css_validate::expand_shorthand(&e, token("Margin"), value, nullptr, nullptr), 0);
  EXPECT_EQ(e.get_parameter_count(), 0);
  // A value longer than the working copy is refused, not cut.
  std::string long_value(3000, 'a');
  char detail[512];
  // A valid slot pointer is given so that storing would be possible; the zero count afterwards
  // then shows that the refusal came first. fail(5) is 0x80000000 | (5 << 22), that is 0x81400000.
  EXPECT_EQ(css_validate::expand_shorthand(&e, token("Margin"), long_value.data(), &slot, detail), fail(5));
  EXPECT_EQ(e.get_parameter_count(), 0);
}

// Declarations that a tag rewrite must give back as they were read: the
// commas inside a function's parentheses and inside quoted names belong to
// the value and are not separators of a list.
TEST_F(Shorthands, WrittenBackUnchanged) {
  // Reading and writing are tested together here. "margin: 1px 2px" is held as four longhands and
  // must be folded back into two values; a background address is stored without its url() and
  // quotes, which the writer has to supply; and the font longhands that were not specified must
  // not appear in the output.
  const char* const declarations[] = {
      "clip: rect(1px, 20px, 30px, 2px)",
      "color: rgb(1, 2, 3)",
      "background: url('a,b.png')",
      "content: attr(title)",
      "content: counter(item, upper-roman)",
      "content: counters(item, '.')",
      "content: attr(data-a) ' ' attr(data-b)",
      "content: 'a;b'",
      "font-family: Arial, Helvetica, sans-serif",
      "font-family: 'A, B', serif",
      "font-family: Times New Roman, 'X, \\'Y\\'', serif",
      "content: 'a, b'",
      "width: calc(100% - 10px)",
      "transform: translate(1px, 2px) rotate(10deg)",
      "box-shadow: 1px 1px 2px rgba(0, 0, 0, 0.5)",
      "cursor: url('a.cur'), pointer",
      "cursor: url('a.cur') 4 8, url('b,c.cur'), auto",
      "margin: 1px 2px",
      "font: bold 12pt 'A, B', serif",
      "font: italic 10pt/1.5 'A, B', serif",
      "font: 12pt 'A, B'",
      "font: 12pt 'X, \\'Y\\'', 'A, B', serif",
  };
  for (const char* declaration : declarations) {
    e.reset(0x10000055);
    ASSERT_EQ(e.css_string_to_declaration(declaration, nullptr, nullptr, 0), 0) << declaration;
    // A new zero-filled buffer for each row, so no text of an earlier declaration can remain in
    // it.
    std::vector<char> out(4096);
    ASSERT_EQ(e.css_declaration_to_string(&e.data, out.data(), static_cast<int>(out.size())), 0) << declaration;
    // Property names come back in the DTD's own case.
    std::string written = out.data(), expected = declaration;
    // The list holds pointers so that the loop lowers the two strings themselves and not copies.
    // Since both sides are lowered, this test says nothing about case; FontFamilyFromShorthand
    // checks that for family names.
    for (std::string* text : {&written, &expected})
      for (char& c : *text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(written, expected);
  }
}

// The font shorthand hands its family list to font-family as written: a quoted
// name keeps its quotes when it holds a comma, and its case in any event.
TEST_F(Shorthands, FontFamilyFromShorthand) {
  struct font_case {
    const char* declaration;
    const char* family;
  };
  // Quotes stay on 'A, B' because its comma would otherwise split the name in two, while 'Times
  // New Roman' and 'MyFont' lose theirs. The kind of quote and the capitals stay as written, and
  // blanks around the slash before the line height make no difference.
  const font_case cases[] = {
      {"font: bold 12pt 'A, B', serif", "'A, B', serif"},
      {"font: 12pt/1.5 'A, B', serif", "'A, B', serif"},
      {"font: 12pt / 1.5 \"A, b\", Serif", "\"A, b\", Serif"},
      {"font: 12pt 'Times New Roman', serif", "Times New Roman, serif"},
      {"font: 12pt Arial, Helvetica, sans-serif", "Arial, Helvetica, sans-serif"},
      {"font: 12pt serif", "serif"},
      {"font: italic 12pt 'MyFont'", "MyFont"},
  };
  for (const font_case& c : cases) {
    e.reset(0x10000055);
    ASSERT_EQ(e.css_string_to_declaration(c.declaration, nullptr, nullptr, 0), 0) << c.declaration;
    std::vector<char> out(4096);
    ASSERT_EQ(e.css_declaration_to_string(&e.data, out.data(), static_cast<int>(out.size())), 0) << c.declaration;
    const std::string written = out.data();
    // Searches for the family list inside the whole written declaration, since size, style and
    // line height are not the subject here. Nothing is lowered, so a change of case fails.
    EXPECT_NE(written.find(c.family), std::string::npos) << c.declaration << " -> " << written;
  }
}

// Tests the splitters directly with no element or DTD. They differ in how they treat blanks, empty
// input and too many pieces, so one cannot simply stand in for another.
TEST(Splitting, Components) {
  struct split_case {
    const char* text;
    std::vector<std::string> parts;
  };
  // A leading blank gives an empty first part, and a run such as "\r\n" separates only once.
  // Quotes around a plain component are removed, but those inside url( ) are kept along with the
  // blanks. Empty text gives a count of 0.
  const split_case cases[] = {
      {" red", {"", "red"}},
      {"url( 'a b.png' ) no-repeat", {"url( 'a b.png' )", "no-repeat"}},
      {"'Times New Roman' serif", {"Times New Roman", "serif"}},
      {"rgb(1, 2, 3) rgba(1, 2)", {"rgb(1, 2, 3)", "rgba(1,", "2)"}},
      {"a\tb\r\nc", {"a", "b", "c"}},
      {"", {}},
  };
  for (const split_case& c : cases) {
    // The splitters get a writable copy, which stays in scope for as long as the parts are read.
    std::string text = c.text;
    char* parts[16];
    const int count = css_validate::shorthand_parse_values(text.data(), parts);
    // Entries from count onwards are not initialised, so a wrong count has to stop the test before
    // the loop reads them.
    ASSERT_EQ(count, static_cast<int>(c.parts.size())) << c.text;
    for (int i = 0; i < count; ++i) EXPECT_EQ(parts[i], c.parts[static_cast<size_t>(i)]) << c.text;
  }
  std::string fifteen, sixteen;
  // Ends in a blank, which must not count as a sixteenth component.
  for (int i = 0; i < 15; ++i) fifteen += "w ";
  sixteen = fifteen + "x";
  char* parts[16];
  EXPECT_EQ(css_validate::shorthand_parse_values(fifteen.data(), parts), 15);
  // Fifteen components is the limit although the array has room for sixteen. One more returns
  // 0x81000000, the same value as fail(4).
  EXPECT_EQ(css_validate::shorthand_parse_values(sixteen.data(), parts), static_cast<int>(0x81000000u));

  struct char_case {
    const char* text;
    char separator;
    int maximum;
    std::vector<std::string> parts;
  };
  // Separators inside parentheses, nested ones too, do not split, and blanks around a piece are
  // kept, as in " red". A trailing separator adds no piece and a leading one stays in the text.
  // When the maximum is reached the last piece takes the rest: "a / b / c" with 2 gives "a " and "
  // b / c".
  const char_case char_cases[] = {
      {"rgb(1,2,3), red", ',', 16, {"rgb(1,2,3)", " red"}},
      {"a(b(c),d),e", ',', 16, {"a(b(c),d)", "e"}},
      {"red,", ',', 16, {"red"}},
      {"a / b / c", '/', 2, {"a ", " b / c"}},
      {",a", ',', 16, {",a"}},
  };
  for (const char_case& c : char_cases) {
    std::string text = c.text;
    const int count = css_validate::split_on_char(text.data(), parts, c.maximum, c.separator);
    ASSERT_EQ(count, static_cast<int>(c.parts.size())) << c.text;
    for (int i = 0; i < count; ++i) EXPECT_EQ(parts[i], c.parts[static_cast<size_t>(i)]) << c.text;
  }
  std::string empty;
  // Empty text is -1 here, unlike the 0 from shorthand_parse_values(), so a caller has to check
  // for a negative count.
  EXPECT_EQ(css_validate::split_on_char(empty.data(), parts, 4, ','), -1);

  std::string tracks = "repeat(2, 1fr) [a b] 10px";
  // Both round and square brackets hold a piece together: "repeat(2, 1fr)" and "[a b]" each stay
  // whole despite their blanks.
  ASSERT_EQ(css_validate::split_on_spaces(tracks.data(), parts, 16), 3);
  EXPECT_STREQ(parts[0], "repeat(2, 1fr)");
  EXPECT_STREQ(parts[1], "[a b]");
  EXPECT_STREQ(parts[2], "10px");
  std::string run = "a   b";
  ASSERT_EQ(css_validate::split_on_spaces(run.data(), parts, 4), 2);
  // Only the last blank of a run is cut. Of the three blanks in "a   b" two stay on the first
  // piece, so a caller that needs a bare word must trim it.
  EXPECT_STREQ(parts[0], "a  ");
  std::string three = "a b c";
  // Too many pieces is a failure here, whereas split_on_char() leaves the remainder in its last
  // piece.
  EXPECT_EQ(css_validate::split_on_spaces(three.data(), parts, 2), -1);

  std::string slashes = " 1 / 2 /3";
  // This splitter does trim: the blanks around each slash and at the start of the text are gone
  // from the pieces.
  ASSERT_EQ(css_validate::shorthand_split_on_slash(slashes.data(), parts), 3);
  EXPECT_STREQ(parts[0], "1");
  EXPECT_STREQ(parts[1], "2");
  EXPECT_STREQ(parts[2], "3");

  char detail[600] = "";
  css_validate::shorthand_append_es(detail, "font size");
  css_validate::shorthand_append_es(detail, "bold");
  // Each item is put in quotes, and ", " is added only when the buffer already holds something.
  EXPECT_STREQ(detail, "'font size', 'bold'");
  std::string full(500, 'x');
  std::snprintf(detail, sizeof detail, "%s", full.c_str());
  // The item would bring the text to 500 + 14 = 514 characters. That would fit these 600 bytes,
  // but the function is not told the size and keeps a limit of its own. An item that does not fit
  // is left out whole and the text stays as it was.
  css_validate::shorthand_append_es(detail, "0123456789");
  EXPECT_EQ(std::string(detail), full);
}

}  // namespace
