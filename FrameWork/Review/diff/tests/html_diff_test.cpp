// html_diff: operations and the three outputs on the edge cases of the
// comparison, the shortest edit script against a reference distance, and
// cancelling.
#include "FrameWork/Review/diff/html_diff.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <random>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/progress.h"

namespace {

// The four switches stand in the order the case table gives them by position: {1, 0, 0, 0} turns
// spacing on and {0, 0, 0, 1} turns tags on, so swapping two fields would silently change what the
// cases test. An empty {} leaves all four off.
struct diff_options_s {
  int spacing = 0, case_changes = 0, entities = 0, tags = 0;
};

void apply(html_diff& diff, const diff_options_s& options) {
  diff.quiet = 1;
  diff.detect_spacing_changes = options.spacing;
  diff.detect_case_changes = options.case_changes;
  diff.compare_entities = options.entities;
  diff.compare_tags = options.tags;
}

// The operations as one line that can be compared with a literal. The ends be and re lie one past
// the last word, so the differences are word counts. A run of white space counts as a word too:
// "one two" inserted whole reads I0/3. A kind that is neither delete nor insert is written as R.
std::string operations_text(const html_diff& diff) {
  std::string out;
  for (const html_diff_operation_s& op : diff.operations()) {
    if (!out.empty()) out += ' ';
    out += op.kind == html_diff::OP_DELETE ? "D" : op.kind == html_diff::OP_INSERT ? "I" : "R";
    out += std::to_string(op.be - op.bs) + "/" + std::to_string(op.re - op.rs);
  }
  return out;
}

struct edge_case_s {
  const char* name;
  const char* base;
  const char* revised;
  diff_options_s options;
  const char* operations;  // kind and base/revised word counts
  const char* marked;      // mode 3, without the final CR LF
  const char* applied;     // mode 1, without the final CR LF
};

// Trace of "new words around a moved word": the base words are a, b, c, d with a space between
// each pair. R1/1 turns b into q, the space and c match, and I0/4 then adds space, b, space, r
// before the last space and d. With spacing on, the space belongs to the word before it, hence "a
// " and "a  " as a single R1/1.
const edge_case_s kEdgeCases[] = {
    {"identical", "<P>a b c</P>", "<P>a b c</P>", {}, "", "<P>a b c</P>", "<P>a b c</P>"},
    {"empty base", "", "one two", {}, "I0/3", "<INS>one two</INS>", "one two"},
    {"empty revised", "one two", "", {}, "D3/0", "<DEL>one two</DEL>", ""},
    {"insert of two words", "a b c", "a x b c", {}, "I0/2", "a<INS> x</INS> b c", "a x b c"},
    {"replace", "a b c", "a y c", {}, "R1/1", "a <DEL>b</DEL><INS>y</INS> c", "a y c"},
    {"tag inserted", "<P>a</P>", "<P>a<BR></P>", {}, "I0/1", "<P>a<INS><BR></INS></P>", "<P>a<BR></P>"},
    {"tag deleted", "<P>a<BR></P>", "<P>a</P>", {}, "D1/0", "<P>a<DEL><BR></DEL></P>", "<P>a</P>"},
    {"insert at the end", "one two", "one two three", {}, "I0/2", "one two<INS> three</INS>", "one two three"},
    {"two spaces, default", "a b", "a  b", {}, "", "a b", "a b"},
    {"line break for a space, default", "a b", "a\nb", {}, "", "a b", "a b"},
    {"two spaces, spacing on", "a b", "a  b", {1, 0, 0, 0}, "R1/1", "<DEL>a </DEL><INS>a  </INS>b",
     "a  b"},
    {"attribute change, default", "<P CLASS=\"x\">a</P>", "<P CLASS=\"y\">a</P>", {}, "",
     "<P CLASS=\"x\">a</P>", "<P CLASS=\"x\">a</P>"},
    {"attribute change, tags on", "<P CLASS=\"x\">a</P>", "<P CLASS=\"y\">a</P>", {0, 0, 0, 1}, "R1/1",
     "<DEL><P CLASS=\"x\"></DEL><INS><P CLASS=\"y\"></INS>a</P>", "<P CLASS=\"y\">a</P>"},
    {"svg attribute change, default", "<svg width=\"1\"><path d=\"M0\"/></svg>",
     "<svg width=\"2\"><path d=\"M1\"/></svg>", {}, "", "<svg width=\"1\"><path d=\"M0\"/></svg>",
     "<svg width=\"1\"><path d=\"M0\"/></svg>"},
    {"svg element change", "<svg><path/></svg>", "<svg><rect/></svg>", {}, "R1/1",
     "<svg><DEL><path/></DEL><INS><rect/></INS></svg>", "<svg><rect/></svg>"},
    {"case change, default", "Word", "WORD", {}, "", "Word", "Word"},
    {"case change, case on", "Word", "WORD", {0, 1, 0, 0}, "R1/1", "<DEL>Word</DEL><INS>WORD</INS>", "WORD"},
    {"ampersand entity, default", "a &amp; b", "a & b", {}, "", "a &amp; b", "a &amp; b"},
    {"nbsp entity counts as space", "a&nbsp;b", "a b", {}, "", "a&nbsp;b", "a&nbsp;b"},
    {"ampersand entity, entities on", "a &amp; b", "a & b", {0, 0, 1, 0}, "R1/1",
     "a <DEL>&amp;</DEL><INS>&</INS> b", "a & b"},
    {"new words around a moved word", "a b c d", "a q c b r d", {}, "R1/1 I0/4",
     "a <DEL>b</DEL><INS>q</INS> c<INS> b r</INS> d", "a q c b r d"},
    {"bold absorbed", "<P>one two</P>", "<P>one <B>two</B></P>", {}, "", "<P>one two</P>", "<P>one two</P>"},
};

class html_diff_edges : public ::testing::TestWithParam<edge_case_s> {};

// One build serves all three outputs, and the same string receives each of them, so a
// create_output that appended to it would fail here. The texts in the table have no line end,
// while the output closes with CR LF, even for an empty text.
TEST_P(html_diff_edges, OperationsAndOutputs) {
  const edge_case_s& c = GetParam();
  html_diff diff;
  apply(diff, c.options);
  ASSERT_EQ(diff.build_differences(c.base, c.revised), 0);
  EXPECT_EQ(operations_text(diff), c.operations);
  std::string out;
  ASSERT_EQ(diff.create_output(html_diff::OUTPUT_MARKED, &out), 0);
  EXPECT_EQ(out, std::string(c.marked) + "\r\n");
  ASSERT_EQ(diff.create_output(html_diff::OUTPUT_APPLIED, &out), 0);
  EXPECT_EQ(out, std::string(c.applied) + "\r\n");
  ASSERT_EQ(diff.create_output(html_diff::OUTPUT_BASE, &out), 0);
  EXPECT_EQ(out, std::string(c.base) + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(, html_diff_edges, ::testing::ValuesIn(kEdgeCases),
                         [](const ::testing::TestParamInfo<edge_case_s>& info) {
                           // gtest accepts only letters, digits and underscores in a test name and
                           // wants each name unique: "replace" stays, "two spaces, default"
                           // becomes two_spaces__default. Two cases whose names differ only in
                           // punctuation would collide.
                           std::string name;
                           for (const char* p = info.param.name; *p; p++)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

// Structure mode: table and list tags are words of their own, other block
// tags join the structure word before them and white space between two
// structure words is no word; text still counts.
TEST(html_diff, StructureModeComparesTheStructure) {
  // Counts are in structure words: a second cell adds its opening tag, b and its closing tag,
  // hence I0/3. COLSPAN=2 and START=3 make a tag a different word although compare_tags is not set
  // here, whereas P against DIV after a TD gives no operation.
  struct structure_case_s {
    const char* base;
    const char* revised;
    const char* operations;
  } const cases[] = {
      {"<TABLE><TR><TD>a</TD></TR></TABLE>", "<TABLE><TR><TD>b</TD></TR></TABLE>", "R1/1"},
      {"<TABLE> <TR><TD>a</TD></TR></TABLE>", "<TABLE><TR><TD>a</TD></TR></TABLE>", ""},
      {"<TABLE><TR><TD><P>a</TD></TR></TABLE>", "<TABLE><TR><TD><DIV>a</TD></TR></TABLE>", ""},
      {"<TABLE><TR><TD>a</TD></TR></TABLE>", "<TABLE><TR><TD>a</TD><TD>b</TD></TR></TABLE>", "I0/3"},
      {"<TABLE><TR><TD>a</TD></TR></TABLE>", "<TABLE><TR><TD COLSPAN=2>a</TD></TR></TABLE>", "R1/1"},
      {"<OL><LI>a</OL>", "<OL START=3><LI>a</OL>", "R1/1"},
  };
  for (const structure_case_s& c : cases) {
    html_diff diff;
    diff.quiet = 1;
    diff.structure_mode = 1;
    ASSERT_EQ(diff.build_differences(c.base, c.revised), 0);
    EXPECT_EQ(operations_text(diff), c.operations) << c.base << " | " << c.revised;
    std::string out;
    ASSERT_EQ(diff.create_output(html_diff::OUTPUT_APPLIED, &out), 0);
    // With no operation the applied output must be the base byte for byte, so the blank after
    // TABLE and the P tag stay although the revised side differs there.
    if (!*c.operations) { EXPECT_EQ(out, std::string(c.base) + "\r\n"); }
  }
}

// No word in common: one replace of all the words, not a silent success.
TEST(html_diff, NoWordInCommonIsOneReplace) {
  html_diff diff;
  diff.quiet = 1;
  ASSERT_EQ(diff.build_differences("alpha", "beta"), 0);
  EXPECT_EQ(operations_text(diff), "R1/1");
  std::string out;
  ASSERT_EQ(diff.create_output(html_diff::OUTPUT_MARKED, &out), 0);
  EXPECT_EQ(out, "<DEL>alpha</DEL><INS>beta</INS>\r\n");
}

// The three refusals share one string, and its text is checked after the last of them, so a
// failing call must leave the caller's string as it was.
TEST(html_diff, OutputErrors) {
  html_diff diff;
  diff.quiet = 1;
  std::string out = "kept";
  EXPECT_EQ(diff.create_output(html_diff::OUTPUT_MARKED, &out), ERROR_EOD);
  // A result has to exist before the mode checks, or the calls below could be refused for its
  // absence as the one above is. Modes 0 and 4 lie just below the applied mode (1) and just above
  // the marked one (3).
  ASSERT_EQ(diff.build_differences("a", "b"), 0);
  EXPECT_EQ(diff.create_output(0, &out), ERROR_PARAMETER);
  EXPECT_EQ(diff.create_output(4, &out), ERROR_PARAMETER);
  EXPECT_EQ(out, "kept");
}

// A progress whose user pressed Cancel.
class cancelled_progress : public progress {
 public:
  // The value reported is ignored, so the very first report already cancels.
  int update(int) override { return ERROR_CANCEL; }
};

TEST(html_diff, CancelEndsWithoutResult) {
  html_diff diff;
  diff.quiet = 1;
  cancelled_progress cancel;
  std::string base, revised;
  // Each position divisible by 7 takes the word three places on: position 7 holds w10, which also
  // stands at position 10, and w7 is gone. Every revised word thus occurs in the base.
  for (int i = 0; i < 200; i++) {
    base += "w" + std::to_string(i) + " ";
    // Words moved rather than new ones, so that the search has work to do.
    revised += "w" + std::to_string(i % 7 ? i : (i + 3) % 200) + " ";
  }
  // A search that never asked the progress, or dropped its answer, would return 0 here. After the
  // cancel no partial list of operations may be left.
  EXPECT_EQ(diff.build_differences(base.c_str(), revised.c_str(), &cancel), ERROR_CANCEL);
  EXPECT_TRUE(diff.operations().empty());
}

// Pathological and broken inputs: each compares to a shortest script and
// the applied output reads as the revised words.
TEST(html_diff, BadInputsCompareWithoutFault) {
  auto repeat = [](const std::string& piece, int count) {
    std::string out;
    for (int i = 0; i < count; i++) out += piece;
    return out;
  };
  struct bad_case_s {
    const char* name;
    std::string base, revised;
    // Insertions plus deletions, so a replaced word counts 2. One more "a " is a letter and a
    // space, also 2. The shifted text loses "a " at its start and gains it at its end, which makes
    // 4. The 64 KB words differ in their last character only, so a comparison that stopped early
    // would find 0.
    int distance;
  } const cases[] = {
      {"all words equal, one more", repeat("a ", 3000), repeat("a ", 3001), 2},
      {"alternating words shifted", repeat("a b ", 2000), "b " + repeat("a b ", 1999) + "a ", 4},
      {"64 KB word changed", "x " + std::string(65536, 'w') + " y", "x " + std::string(65535, 'w') + "v y", 2},
      {"unclosed tag", "<P>one <B two", "<P>one <B three", 2},
      {"unclosed INS and DEL", "<INS>a <DEL>b", "<INS>a <DEL>c", 2},
      // A comment is a bare tag like any other: its text does not count.
      {"unclosed comment", "a <!-- b", "a <!-- c", 0},
  };
  for (const bad_case_s& c : cases) {
    html_diff diff;
    diff.quiet = 1;
    ASSERT_EQ(diff.build_differences(c.base.c_str(), c.revised.c_str()), 0) << c.name;
    EXPECT_EQ(diff.distance(), c.distance) << c.name;
    std::string out;
    ASSERT_EQ(diff.create_output(html_diff::OUTPUT_APPLIED, &out), 0) << c.name;
    // The applied output is checked by comparing it with the revised text again, not byte by byte,
    // because differences that do not count keep the base's text. The revised side gets the CR LF
    // that the output ends with.
    html_diff again;
    again.quiet = 1;
    ASSERT_EQ(again.build_differences(out.c_str(), (c.revised + "\r\n").c_str()), 0) << c.name;
    EXPECT_EQ(again.distance(), 0) << c.name;
  }
}

// Reference: insertions plus deletions of the longest common subsequence.
int reference_distance(const std::vector<int>& a, const std::vector<int>& b) {
  // Cell j of row is the longest common subsequence of the part of a already taken, from its end,
  // and b from j on. The extra last cell is never written and stays 0, the value for an empty rest
  // of b.
  std::vector<int> row(b.size() + 1, 0), next(b.size() + 1, 0);
  for (size_t i = a.size(); i-- > 0;) {
    // j runs downwards because next[j + 1] must already belong to the current i, while row still
    // holds the values for i + 1.
    for (size_t j = b.size(); j-- > 0;) next[j] = a[i] == b[j] ? row[j + 1] + 1 : std::max(row[j], next[j + 1]);
    std::swap(row, next);
  }
  // Words in the common subsequence are kept on both sides, hence twice its length is taken off.
  // For a = {0, 1} and b = {1} it is 1, and 2 + 1 - 2 leaves one deletion. If a is empty, the
  // result is the size of b.
  return static_cast<int>(a.size() + b.size()) - 2 * row[0];
}

// Symbols 0, 2, 1 give "a c b", with no blank at either end; no symbols give an empty text. A
// symbol must stay below 26 to be a letter.
std::string words_of(const std::vector<int>& symbols) {
  std::string text;
  for (size_t i = 0; i < symbols.size(); i++) {
    if (i) text += ' ';
    text += static_cast<char>('a' + symbols[i]);
  }
  return text;
}

// Every word here is a letter and every gap one space: the words are the
// letters and the spaces, so the space runs take part like any word.
TEST(html_diff, ScriptIsShortestAndOutputsRebuildBothSides) {
  // The fixed seed gives the same 300 pairs on each run, so a failure can be repeated. Plain
  // remainders are used since the standard distributions may draw differently from one library to
  // another.
  std::mt19937 random(142);
  for (int round = 0; round < 300; round++) {
    // One to five letters for up to 29 words a side: repeats are frequent, so many scripts compete
    // for the shortest. A length of 0 is possible, which covers empty sides.
    const int alphabet = 1 + static_cast<int>(random() % 5);
    std::vector<int> a(random() % 30), b(random() % 30);
    for (int& s : a) s = static_cast<int>(random() % alphabet);
    for (int& s : b) s = static_cast<int>(random() % alphabet);
    const std::string base = words_of(a), revised = words_of(b);
    html_diff diff;
    diff.quiet = 1;
    ASSERT_EQ(diff.build_differences(base.c_str(), revised.c_str()), 0) << base << " | " << revised;
    // The reference works on the words html_diff itself cut, so it checks the search and not the
    // tokenizer. The first character is enough to tell words apart only because each is a single
    // letter or a space.
    std::vector<int> base_words, revised_words;
    for (const html_diff_word_s& w : diff.base_words()) base_words.push_back(diff.word_text(w)[0]);
    for (const html_diff_word_s& w : diff.revised_words()) revised_words.push_back(diff.word_text(w)[0]);
    EXPECT_EQ(diff.distance(), reference_distance(base_words, revised_words)) << base << " | " << revised;
    std::string out;
    ASSERT_EQ(diff.create_output(html_diff::OUTPUT_APPLIED, &out), 0);
    // Exact equality can be asked here because the texts have no differences that are ignored:
    // lower-case letters, single spaces, no tags or entities.
    EXPECT_EQ(out, revised + "\r\n") << base << " | " << revised;
    ASSERT_EQ(diff.create_output(html_diff::OUTPUT_BASE, &out), 0);
    EXPECT_EQ(out, base + "\r\n");
  }
}

}  // namespace
