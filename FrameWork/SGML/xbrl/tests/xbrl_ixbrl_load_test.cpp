// Inline XBRL loaded into the model: a fact's value after its format, sign
// and scale, values that are not numbers, continuation chains, append mode,
// and the counts of a real 10-K.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "FrameWork/SGML/ixbrl/ixbrl_support.h"
#include "FrameWork/SGML/xbrl/xbrl_model.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/process.h"
#include "Platform/user_interface.h"

namespace {

// Loads small inline XBRL documents into a model and checks the facts that come out. The load
// helper puts this head before a body, maps the string and passes it to the model; the tests then
// read facts back by index and search the messages. The head supplies one schema reference, the
// context "c" and the unit "u", so a body can refer to these without declaring them. Two
// parameterized suites cover single values and continuation chains, and plain tests cover nesting
// depth, append mode and a real filing.
const char* const head =
    "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:ix=\"http://www.xbrl.org/2013/inlineXBRL\" "
    "xmlns:ixt=\"http://www.xbrl.org/inlineXBRL/transformation/2020-02-12\" "
    "xmlns:xbrli=\"http://www.xbrl.org/2003/instance\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
    "xmlns:link=\"http://www.xbrl.org/2003/linkbase\">\n<head><title>T</title></head><body>\n"
    "<div style=\"display:none\"><ix:header><ix:references><link:schemaRef xlink:type=\"simple\" "
    "xlink:href=\"a.xsd\"/></ix:references><ix:resources><xbrli:context id=\"c\"><xbrli:entity>"
    "<xbrli:identifier scheme=\"s\">1</xbrli:identifier></xbrli:entity><xbrli:period><xbrli:instant>2022-06-30"
    "</xbrli:instant></xbrli:period></xbrli:context><xbrli:unit id=\"u\"><xbrli:measure>iso4217:USD"
    "</xbrli:measure></xbrli:unit></ix:resources></ix:header></div>\n";

class IxbrlLoad : public ::testing::Test {
 protected:
  void SetUp() override { platform::ui_set_quiet(true); }

  // Returns the result of the load, so a test can expect an error as well as 0. Each call maps a
  // new document and replaces text; earlier documents stay in the list, so in append mode the
  // first one still exists while the second is loaded.
  int load(const std::string& body, int append = 0) {
    documents.emplace_back(new mapped_data);
    text = std::string(head) + body + "\n</body></html>\n";
    uint64_t f = MD_MAP_KEEP_TABS;
    EXPECT_EQ(documents.back()->map_string(text.c_str(), &f, nullptr), 0);
    uint32_t flags = 0;
    return model.load_ixbrl(documents.back().get(), &messages, nullptr, append, &flags);
  }
  xm_fact_p_s fact(int index) {
    xm_fact_p_s out{};
    EXPECT_EQ(model.get_fact(index, &out), 0);
    return out;
  }
  // Counts messages, not occurrences: a message holding the part twice counts once. The fixture
  // does not empty the messages between loads, so a test that loads more than once may count those
  // of earlier loads too.
  int count_message(const std::string& part) {
    int n = 0;
    for (int i = 0; i < messages.total; ++i) n += std::string(messages.get_message_pointer(i)).find(part) != std::string::npos;
    return n;
  }

  std::string text;
  std::vector<std::unique_ptr<mapped_data>> documents;
  log messages;
  // Members are destroyed in reverse order, so the model goes first, before the messages, the
  // documents and the text it was loaded from.
  xbrl_model model;
};

// The attributes go into the tag as they are, so a caller writes complete name="value" pairs.
// Context and unit are the ones declared in head.
std::string number(const std::string& attributes, const std::string& value) {
  return "<p><ix:nonFraction name=\"us-gaap:A\" contextRef=\"c\" unitRef=\"u\" " + attributes + ">" + value +
         "</ix:nonFraction></p>";
}

struct value_case {
  // Becomes the last part of the test's name, so it must be unique in the suite and made of
  // letters, digits and underscores.
  const char* name;
  std::string body;
  const char* data;
  uint32_t attributes;
  const char* message;
};

class IxbrlLoadValues : public IxbrlLoad, public ::testing::WithParamInterface<value_case> {};

TEST_P(IxbrlLoadValues, FactValueAfterFormatSignAndScale) {
  const value_case& c = GetParam();
  ASSERT_EQ(load(c.body), 0);
  ASSERT_EQ(model.get_fact_count(), 1);
  const xm_fact_p_s f = fact(0);
  EXPECT_STREQ(f.data, c.data);
  EXPECT_EQ(f.attributes, c.attributes);
  // An empty message means no check at all, not that the log must be empty.
  if (c.message[0]) {
    EXPECT_EQ(count_message(c.message), 1) << c.message;
  }
}

// Sign and scale work on the number: 1.5 with scale 3 is 1500, 150 with scale -2 is 1.5, and a
// minus on 0 leaves plain 0. Scale 25 brings a warning and is not applied in full, as 1 ends up
// with twenty zeros. Text that is no number keeps its form, so "n/a" gets neither sign nor scale.
// With a format, 1,234.50 loses its comma and last zero before the sign makes it -1234.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, IxbrlLoadValues,
    ::testing::Values(
        value_case{"plain", number("", " 1234 "), "1234", 0, ""},
        value_case{"sign", number("sign=\"-\"", "1234"), "-1234", 0, ""},
        value_case{"grouped_without_format", number("", "1,234"), "1,234", 0x100000FFu, "Should it have a transform?"},
        value_case{"sign_of_zero", number("sign=\"-\"", "0"), "0", 0, ""},
        value_case{"scale_3", number("scale=\"3\"", "1.5"), "1500", 0, ""},
        value_case{"scale_minus_2", number("scale=\"-2\"", "150"), "1.5", 0, ""},
        value_case{"scale_25", number("scale=\"25\"", "1"), "100000000000000000000", 0,
                   "Warning: Excessive scale value 25"},
        value_case{"not_a_number", number("sign=\"-\" scale=\"3\"", "n/a"), "n/a", 0x100000FFu,
                   "Error: Syntax error in fact: 'n/a'. Should it have a transform? "},
        value_case{"formatted", number("format=\"ixt:num-dot-decimal\" sign=\"-\"", "1,234.50"), "-1234.5", 0, ""},
        // A format that only warns: the number stands; a text fact counts it as an error.
        value_case{"warned_number", number("format=\"ixt:num-dot-decimal\"", "1 234"), "1234", 0,
                   "Warning: Fact formatting issue ('ixt:num-dot-decimal'), number should be contiguous"},
        value_case{"warned_text",
                   "<p><ix:nonNumeric name=\"dei:A\" contextRef=\"c\" format=\"ixt:num-dot-decimal\">1 234"
                   "</ix:nonNumeric></p>",
                   "1234", 0x10000001u, "Error: Fact transform error ('ixt:num-dot-decimal'), number should be contiguous"}),
    [](const auto& info) { return std::string(info.param.name); });

// The continuation k2 stands before k1 in the document, yet the text follows the links: one, then
// k1's two, then k2's three. A continuedAt that names no continuation ends the chain there and
// leaves the fact's own text.
TEST_F(IxbrlLoad, ContinuationsAppendInChainOrderAndMissingOnesKeepTheText) {
  ASSERT_EQ(load("<p><ix:nonNumeric name=\"dei:T\" contextRef=\"c\" continuedAt=\"k1\">one</ix:nonNumeric>"
                 "<ix:nonNumeric name=\"dei:U\" contextRef=\"c\" continuedAt=\"none\">alone</ix:nonNumeric>"
                 "<ix:nonNumeric name=\"dei:V\">no context</ix:nonNumeric></p>"
                 "<ix:continuation id=\"k2\">three</ix:continuation>"
                 "<ix:continuation id=\"k1\" continuedAt=\"k2\">two</ix:continuation>"),
            0);
  // Three facts are in the body, but the one without a contextRef is not loaded.
  ASSERT_EQ(model.get_fact_count(), 2);
  EXPECT_STREQ(fact(0).raw_data, "onetwothree");
  EXPECT_STREQ(fact(1).raw_data, "alone");
  EXPECT_STREQ(fact(0).element, "dei:T");
  EXPECT_STREQ(fact(0).concept_, "T");
  EXPECT_EQ(model.get_context_count(), 1);
  EXPECT_EQ(model.get_unit_count(), 1);
  EXPECT_STREQ(model.schema_reference, "a.xsd");
}

// Chains of every shape: shared tails, a cycle entered at two places, and one
// continued through a hundred thousand continuations, each on its own line.
struct chain_case {
  const char* name;
  std::string body;
  // The expected raw text of each fact in document order. Its size is also the expected number of
  // facts.
  std::vector<std::string> raw;
};

class IxbrlLoadChains : public IxbrlLoad, public ::testing::WithParamInterface<chain_case> {};

TEST_P(IxbrlLoadChains, EachFactTakesItsChainToTheFirstRepeat) {
  const chain_case& c = GetParam();
  ASSERT_EQ(load(c.body), 0);
  ASSERT_EQ(model.get_fact_count(), static_cast<int>(c.raw.size()));
  for (size_t i = 0; i < c.raw.size(); ++i) EXPECT_EQ(std::string(fact(static_cast<int>(i)).raw_data), c.raw[i]) << i;
}

std::string text_fact(const char* name, const char* continued_at, const char* text) {
  return std::string("<p><ix:nonNumeric name=\"dei:") + name + "\" contextRef=\"c\" continuedAt=\"" + continued_at +
         "\">" + text + "</ix:nonNumeric></p>\n";
}

// An empty next leaves out continuedAt, which makes this the last link of its chain.
std::string continuation(const std::string& id, const std::string& next, const std::string& text) {
  return "<ix:continuation id=\"" + id + "\"" + (next.empty() ? "" : " continuedAt=\"" + next + "\"") + ">" + text +
         "</ix:continuation>\n";
}

// Links k0 to k99999 in one chain, so the expected text is "start", "w0", "w1" and so on to
// "w99999". A walk that called itself once per link would go a hundred thousand calls deep here.
chain_case long_chain() {
  constexpr int n = 100000;
  chain_case c{"hundred_thousand_continuations", text_fact("T", "k0", "start"), {"start"}};
  // A reference into the vector: raw must not grow while the loop runs, or it would dangle.
  std::string& expected = c.raw[0];
  for (int i = 0; i < n; ++i) {
    const std::string word = "w" + std::to_string(i);
    c.body += continuation("k" + std::to_string(i), i + 1 < n ? "k" + std::to_string(i + 1) : "", word);
    expected += word;
  }
  return c;
}

// In shared_tail both facts pass through t1 and t2 and both get "tu", so a continuation used by
// one fact has to remain available to the next. In the cycle A goes k1, k2 and stops when k1 comes
// round again, giving A12; B enters at k2 and gives B21. Repeats are therefore tracked per fact.
// When an id occurs twice, the first one in the document counts.
INSTANTIATE_TEST_SUITE_P(
    Shapes, IxbrlLoadChains,
    ::testing::Values(
        chain_case{"shared_tail",
                   text_fact("A", "a1", "A") + text_fact("B", "b1", "B") + continuation("a1", "t1", "a") +
                       continuation("b1", "t1", "b") + continuation("t1", "t2", "t") + continuation("t2", "", "u"),
                   {"Aatu", "Bbtu"}},
        chain_case{"cycle_entered_twice",
                   text_fact("A", "k1", "A") + text_fact("B", "k2", "B") + continuation("k1", "k2", "1") +
                       continuation("k2", "k1", "2"),
                   {"A12", "B21"}},
        chain_case{"repeated_id_takes_the_first",
                   text_fact("A", "k1", "A") + continuation("k1", "", "first") + continuation("k1", "", "second"),
                   {"Afirst"}},
        long_chain()),
    [](const auto& info) { return std::string(info.param.name); });

// Opens all facts before closing any, each with its number as text. Depth 3 puts "0 ", "1 " and "2
// " inside N0, "1 " and "2 " inside N1, and "2 " inside N2.
std::string nested_facts(int depth) {
  std::string open, close;
  for (int i = 0; i < depth; ++i) {
    open += "<ix:nonNumeric name=\"dei:N" + std::to_string(i) + "\" contextRef=\"c\">" + std::to_string(i) + " ";
    close += "</ix:nonNumeric>";
  }
  return "<div>" + open + close + "</div>";
}

// Each fact keeps the text below it, so the depth of facts inside facts is
// capped: up to the cap every fact holds its whole inside, past it the
// document is refused before anything is copied.
TEST_F(IxbrlLoad, NestedFactsLoadToTheDepthCapAndAreRefusedPastIt) {
  ASSERT_EQ(load(nested_facts(IX_MAX_CONTENT_DEPTH)), 0);
  ASSERT_EQ(model.get_fact_count(), IX_MAX_CONTENT_DEPTH);
  std::string inside;
  // Goes from the innermost fact outward, so the expected text grows by one number at the front
  // each time. Facts are found by concept name, which leaves their order in the model open.
  for (int i = IX_MAX_CONTENT_DEPTH; i-- > 0;) {
    inside = std::to_string(i) + " " + inside;
    bool found = false;
    for (int k = 0; k < model.get_fact_count(); ++k) {
      const xm_fact_p_s f = fact(k);
      if (std::string(f.concept_) != "N" + std::to_string(i)) continue;
      found = true;
      // The expected text ends in a space that the loaded value does not have, so the last
      // character is cut off: "1 2 " is compared as "1 2".
      EXPECT_EQ(std::string(f.data), inside.substr(0, inside.size() - 1)) << i;
    }
    EXPECT_TRUE(found) << i;
  }
  for (const int depth : {IX_MAX_CONTENT_DEPTH + 1, 10000}) {
    EXPECT_EQ(load(nested_facts(depth)), ERROR_OVERFLOW) << depth;
    EXPECT_GE(count_message("nested more than"), 1) << depth;
  }
}

// Depth is nesting, not count: many facts side by side, and facts inside a
// fact that was closed long before, stay well within the cap.
TEST_F(IxbrlLoad, FactsSideBySideDoNotCountAsNested) {
  std::string body = "<div>";
  for (int i = 0; i < 3 * IX_MAX_CONTENT_DEPTH; ++i)
    body += "<ix:nonNumeric name=\"dei:S\" contextRef=\"c\"><b>" + nested_facts(2) + "</b></ix:nonNumeric>\n";
  ASSERT_EQ(load(body + "</div>"), 0);
  // Each of the 3 * IX_MAX_CONTENT_DEPTH rounds adds one outer fact with two nested inside it,
  // three in all, hence the factor 9.
  EXPECT_EQ(model.get_fact_count(), 9 * IX_MAX_CONTENT_DEPTH);
}

TEST_F(IxbrlLoad, UnclosedFactsCountAsOpenToTheEnd) {
  std::string body;
  // The closing p does not close the fact, so every round starts inside all the facts before it.
  // The last one is then one level past the cap.
  for (int i = 0; i < IX_MAX_CONTENT_DEPTH + 1; ++i) body += "<p><ix:nonNumeric name=\"dei:U\" contextRef=\"c\"><b>x</b></p>\n";
  EXPECT_EQ(load(body), ERROR_OVERFLOW);
}

TEST_F(IxbrlLoad, AppendModeAddsTheSecondDocument) {
  ASSERT_EQ(load(number("", "1")), 0);
  const int namespaces = model.namespaces.count();
  std::string second = number("", "2");
  ASSERT_EQ(load(second, 1), 0);
  EXPECT_EQ(model.get_fact_count(), 2);
  // Namespaces are added again and not merged, so loading the same head twice doubles their
  // number.
  EXPECT_EQ(model.namespaces.count(), 2 * namespaces);
  // Without append the model starts over: the two facts from before are gone and only the new one
  // remains.
  ASSERT_EQ(load(number("", "3"), 0), 0);
  EXPECT_EQ(model.get_fact_count(), 1);
}

// Loaded from a private copy of the filing: a map of the shared file itself
// is refused while any other process holds it open for writing or unshared.
TEST_F(IxbrlLoad, CloroxTenKFactsEqualLxml) {
  const std::string data = CADREL_TEST_DATA;
  // The process id in the name keeps test processes running at the same time from using each
  // other's copy.
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("cadrel_ixbrl_load_" + std::to_string(platform::current_process_id()) + ".htm");
  std::filesystem::copy_file(data + "/ixbrl/clorox-2022-10-K/clx-20220630_d2.htm", path,
                             std::filesystem::copy_options::overwrite_existing);
  // Removes the copy when the test ends, also when a failed ASSERT returns early.
  struct removed {
    std::filesystem::path file;
    ~removed() { std::filesystem::remove(file); }
  } copy{path};
  uint32_t flags = 0;
  ASSERT_EQ(model.load_ixbrl(path.string().c_str(), MD_MAP_READ_ONLY, nullptr, nullptr, 0, &flags), 0);
  // lxml: 1628 nonFraction and 141 nonNumeric, every one with a name and a contextRef.
  EXPECT_EQ(model.get_fact_count(), 1628 + 141);
  // The facts count even though the model holds none of the contexts or units they refer to.
  EXPECT_EQ(model.get_context_count(), 0);
  EXPECT_EQ(model.get_unit_count(), 0);
  EXPECT_TRUE(flags & 0x1);
}

}  // namespace
