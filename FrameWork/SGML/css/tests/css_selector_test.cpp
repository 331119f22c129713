// Selector components: the parts each selector gives (element, qualifier,
// text, token, relationship), the errors that empty a component, group
// chaining, comparisons and look-ups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/SGML/css/css_palette.h"
#include "FrameWork/SGML/css/tests/css_palette_fixture.h"
#include "FrameWork/Support/core/result_codes.h"

using css_test::PaletteFixture;

namespace {

// One expected part: element name ("*" universal, "" none), qualifier,
// qualifier text, relationship.
struct part_want {
  const char* element;
  // The numbers follow the selector's form, as the table in PartsOfValidSelectors shows: 0
  // nothing, 1 an id, 2 a class, 3 [name], 4 [name=value], 5 [name~=value], 6 [name|=value], 7 a
  // pseudo-class. An attribute test chained to an earlier one on the same element also carries
  // 0x80.
  int qualifier;
  const char* text;
  // How the part hangs on the one before it: 0 for the first part, 1 after white space, 2 after
  // '>', 3 after '+'.
  int relationship;
};

}  // namespace

// Each test works on its own palette with error reporting on, since the error tests read back what
// was recorded. The helpers turn the fixed parts array and the element names into values that can
// be compared directly.
class SelectorTest : public PaletteFixture {
 protected:
  void SetUp() override {
    PaletteFixture::SetUp();
    palette.enable_error_reporting();
    palette.set_sgml_access_class(nullptr);
  }
  // Cracks one component and copies out its used parts. A return of 0 is expected even for a
  // faulty selector: the fault shows as a recorded error and an empty result, not as a return
  // code.
  std::vector<css_sel_parts_s> crack(const char* text) {
    css_sel_parts_s parts[CSS_SELECTOR_PARTS];
    EXPECT_EQ(palette.crack_selector_component(text, parts), 0) << text;
    std::vector<css_sel_parts_s> out;
    // A zero element ends the list, so CSS_ELEMENT_NONE has to be non-zero or ".note" would come
    // back empty. The bound on i covers an array with no zero entry left.
    for (int i = 0; i < CSS_SELECTOR_PARTS && parts[i].element; ++i) out.push_back(parts[i]);
    return out;
  }
  uint32_t element_of(const char* name) {
    // "*" and "" are not element names, so both are settled before the look-up by name.
    if (!std::strcmp(name, "*")) return CSS_ELEMENT_UNIVERSAL;
    if (!*name) return CSS_ELEMENT_NONE;
    return element_token(palette, name);
  }
  css palette;
};

TEST_F(SelectorTest, PartsOfValidSelectors) {
  struct selector_case {
    const char* text;
    std::vector<part_want> parts;
  };
  // In "div > p + span em" the relationship sits on the later part: p has 2, span 3, em 1. A
  // second class opens a part of its own, so "p.a.b" gives p with "a" and then an element-less
  // part with "b", whereas "a[href][title]" repeats the element a.
  const selector_case cases[] = {
      {"p", {{"p", 0, "", 0}}},
      {"p.note", {{"p", 2, "note", 0}}},
      {".note", {{"", 2, "note", 0}}},
      {"*", {{"*", 0, "", 0}}},
      {"#main", {{"", 1, "main", 0}}},
      {"div > p + span em", {{"div", 0, "", 0}, {"p", 0, "", 2}, {"span", 0, "", 3}, {"em", 0, "", 1}}},
      {"p.a.b", {{"p", 2, "a", 0}, {"", 2, "b", 1}}},
      {"a:hover", {{"a", 7, "hover", 0}}},
      {"p:lang(en)", {{"p", 7, "lang(en)", 0}}},
      {"input[type=text]", {{"input", 4, "type=text", 0}}},
      {"a[rel~=x]", {{"a", 5, "rel~=x", 0}}},
      {"p[lang|=en]", {{"p", 6, "lang|=en", 0}}},
      {"a[href]", {{"a", 3, "href", 0}}},
      {"a[href][title]", {{"a", 3, "href", 0}, {"a", 3 | 0x80, "title", 0}}},
      {"ul li a.x", {{"ul", 0, "", 0}, {"li", 0, "", 1}, {"a", 2, "x", 1}}},
  };
  for (const selector_case& c : cases) {
    const std::vector<css_sel_parts_s> parts = crack(c.text);
    // Stops the test on a count mismatch, because the loop below indexes both lists with the same
    // i.
    ASSERT_EQ(parts.size(), c.parts.size()) << c.text;
    for (size_t i = 0; i < parts.size(); ++i) {
      SCOPED_TRACE(std::string(c.text) + " part " + std::to_string(i));
      EXPECT_EQ(parts[i].element, element_of(c.parts[i].element));
      EXPECT_EQ(parts[i].qualifier, c.parts[i].qualifier);
      // A part holds only an offset, so its text must be read through the palette that cracked it.
      EXPECT_STREQ(palette.get_text(parts[i].text_offset), c.parts[i].text);
      EXPECT_EQ(parts[i].relationship, c.parts[i].relationship);
    }
  }
  // No reset happens between rows, so this one check covers the whole table.
  EXPECT_EQ(palette.access->element.get_error_count(), 0);
}

TEST_F(SelectorTest, QualifierTokens) {
  // For an attribute the token comes from the name alone: "type=text" is kept as the part's text,
  // but the token is that of "type".
  EXPECT_EQ(crack("a:hover")[0].token, 8u);
  EXPECT_EQ(crack("p:lang(en)")[0].token, 9u);
  EXPECT_EQ(crack("input[type=text]")[0].token, attribute_token(palette, "type"));
  EXPECT_EQ(crack("a[href]")[0].token, attribute_token(palette, "href"));
}

TEST_F(SelectorTest, ErrorsEmptyTheComponent) {
  struct error_case {
    const char* text;
    int error;
    const char* message;
  };
  // Every row must yield exactly one error. '~' is no relationship here, so "a ~ b" fails on an
  // element called "~ b". The two complexity limits have separate numbers: 1537 for a long chain
  // of elements, 1531 for a long run of attribute tests on one element.
  const error_case cases[] = {
      {"p:lang", 1534, "There is a missing language specifier on pseudo-class/element: lang."},
      {"a:hover(x)", 1533, "Additional data is not allowed on pseudo-class/element: hover(x)."},
      {"a:unknown", 1532, "There is an unknown pseudo class/element: unknown."},
      {"a::before", 1532, "There is an unknown pseudo class/element: (not specified)."},
      {"a[href", 1530, "There is a syntax error in the attribute selector: href."},
      {"a[]", 1530, "There is a syntax error in the attribute selector: (not specified)."},
      {"a[nosuchattribute]", 1536, "There is an unknown attribute selector: nosuchattribute."},
      {"nosuchelement", 1535, "There is an unknown element: nosuchelement."},
      {"1p", 1535, "There is an unknown element: 1p."},
      {"a ~ b", 1535, "There is an unknown element: ~ b."},
      {"p p p p p p p p p p p p p p p p p", 1537, "The selector is too complex (max 16 parts)."},
      {"a[href][href][href][href][href][href][href][href][href][href][href][href][href][href][href][href][href]", 1531,
       "The selector is too complex (max 16 components)."},
  };
  for (const error_case& c : cases) {
    // Without the reset the errors of earlier rows would still be listed and the single-error
    // check would fail from the second row on.
    palette.reset_errors();
    EXPECT_TRUE(crack(c.text).empty()) << c.text;
    EXPECT_EQ(error_ids(palette), std::vector<int>{c.error}) << c.text;
    const std::vector<std::string> texts = error_texts(palette);
    ASSERT_EQ(texts.size(), 1u) << c.text;
    EXPECT_EQ(texts[0], c.message) << c.text;
  }
  // Sixteen parts are allowed.
  palette.reset_errors();
  EXPECT_EQ(crack("p p p p p p p p p p p p p p p p").size(), 16u);
  EXPECT_EQ(palette.access->element.get_error_count(), 0);
}

TEST_F(SelectorTest, GroupChainsComponentsInOrder) {
  std::string text = "h1, h2 { color: red }";
  ASSERT_EQ(palette.load_string(text.data(), nullptr), 0);
  ASSERT_EQ(palette.get_rule_count(), 1);
  // s_link is the entry to the rule's chain. Each get_selector_component() call returns the
  // component at index and moves index to the next one, with -1 after the last.
  int index = palette.get_rules()[0].s_link;
  std::vector<uint32_t> elements;
  while (index != -1) {
    css_selector_s* component = palette.get_selector_component(&index);
    // Guards the dereferences below and leaves the loop if the chain is broken.
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->rx, 0);
    elements.push_back(component->parts[0].element);
  }
  EXPECT_EQ(elements, (std::vector<uint32_t>{element_of("h1"), element_of("h2")}));
  EXPECT_EQ(palette.get_rules()[0].et, element_of("h1"));
}

TEST_F(SelectorTest, GroupPiecesTooLongOrEmptyAreNotStored) {
  // "p." and 127 times 'x' make 129 characters, just over what one piece may have.
  const std::string long_piece = "p." + std::string(127, 'x');  // 129 characters
  std::string text = "h1, , " + long_piece + ", h2 { color: red }";
  ASSERT_EQ(palette.load_string(text.data(), nullptr), 0);
  EXPECT_EQ(palette.get_selector_count(), 2);
  // Only the long piece is reported; the blank piece between the two commas is dropped silently.
  EXPECT_EQ(error_ids(palette), std::vector<int>{1526});
  EXPECT_EQ(error_texts(palette)[0], "The class/ID selector component is too large (max 127 characters).");
}

TEST_F(SelectorTest, ComponentWithErrorStaysButMatchesNothing) {
  std::string text = "p:lang, h1 { color: red }";
  ASSERT_EQ(palette.load_string(text.data(), nullptr), 0);
  ASSERT_EQ(palette.get_selector_count(), 2);
  // The faulty component keeps its place in the count, and its zero first element marks it as
  // having no parts.
  EXPECT_EQ(palette.selectors[0].parts[0].element, 0u);
  EXPECT_EQ(palette.get_rules()[0].et, 0u);
}

TEST_F(SelectorTest, Comparisons) {
  struct compare_case {
    const char* a;
    const char* b;
    int result;
  };
  // The result is 0 for equal and ERROR_EOD for different. The relationship is not compared, so
  // "div p" equals "div > p", but a different part count, as in "p" and "p em", makes a
  // difference.
  const compare_case cases[] = {
      {"div p", "div > p", 0},
      {"p.a", "p.b", ERROR_EOD},
      {"p.a", "p.a", 0},
      {"a:hover", "a:link", ERROR_EOD},
      {"h1", "h2", ERROR_EOD},
      {"p", "p em", ERROR_EOD},
  };
  for (const compare_case& c : cases) {
    // compare_selectors() takes the raw fixed arrays, so crack() with its trimmed vector is of no
    // use here.
    css_sel_parts_s a[CSS_SELECTOR_PARTS], b[CSS_SELECTOR_PARTS];
    palette.crack_selector_component(c.a, a);
    palette.crack_selector_component(c.b, b);
    EXPECT_EQ(palette.compare_selectors(a, b), c.result) << c.a << " / " << c.b;
  }
}

TEST_F(SelectorTest, ElementAndClassLookups) {
  // Selectors are numbered across rules: 0 is "div p.note", 1 is ".x" and 2 is "* .y".
  std::string text = "div p.note, .x { color: red } * .y { color: blue }";
  ASSERT_EQ(palette.load_string(text.data(), nullptr), 0);
  palette.normalize_selector_pointers();
  const uint32_t p = element_of("p"), div = element_of("div");
  // A match returns the index of the part within the selector, so 0 is a success and ERROR_EOD is
  // the miss.
  EXPECT_EQ(palette.find_selector_element_match(0, div), 0);
  EXPECT_EQ(palette.find_selector_element_match(0, p), ERROR_EOD);  // p carries a class
  EXPECT_EQ(palette.find_selector_class_match(0, p, "note"), 1);
  EXPECT_EQ(palette.find_selector_class_match(0, div, "note"), ERROR_EOD);
  // ".x" names no element and so matches a div; the next line shows that class names are compared
  // with case.
  EXPECT_EQ(palette.find_selector_class_match(1, div, "x"), 0);
  EXPECT_EQ(palette.find_selector_class_match(1, div, "X"), ERROR_EOD);
  // White space before a qualifier is passed over: "* .y" is one part.
  EXPECT_EQ(palette.find_selector_class_match(2, p, "y"), 0);
  // The buffer starts non-empty to prove that a failed look-up clears it.
  char name[16] = "z";
  EXPECT_EQ(palette.get_class_name(0, p, name), ERROR_EOD);
  EXPECT_STREQ(name, "");
}

TEST_F(SelectorTest, DumpCodes) {
  struct code_case {
    const char* text;
    const char* q_code;
    const char* relationship;
  };
  // For attributes the operator comes before the name: [type=text] gives "ATT=type", and a bare
  // [href] uses ':' in its place.
  const code_case cases[] = {
      {"p", "(none)", "None"},
      {"p.x", "Class", "None"},
      {"a[href]", "ATT:href", "None"},
      {"input[type=text]", "ATT=type", "None"},
      {"a:hover", "Pseudohover", "None"},
  };
  for (const code_case& c : cases) {
    const std::vector<css_sel_parts_s> parts = crack(c.text);
    ASSERT_FALSE(parts.empty()) << c.text;
    char q[300], r[32];
    palette.dump_get_q_code(&parts[0], q);
    css::dump_get_p_rel(&parts[0], r);
    EXPECT_STREQ(q, c.q_code) << c.text;
    EXPECT_STREQ(r, c.relationship) << c.text;
  }
  css_sel_parts_s bad{};
  // A relationship outside the known codes must give "ERROR" and not read past a table or leave
  // the buffer unset.
  bad.relationship = 9;
  char r[32];
  css::dump_get_p_rel(&bad, r);
  EXPECT_STREQ(r, "ERROR");
}
