// The reflow against real peers, over the plain paragraphs of pages of the
// Python documentation (tests/data/reformat/, with their licence): with both
// indents 0, margin 72 and justification off, lines break where greedy
// filling (Python's textwrap) breaks them; against `par 72`, which evens out
// its lines instead of filling them, the words and their order are the same,
// no line is longer and there are never more lines; justified, every line
// but the last is exactly 72 columns.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/Format/preformat/preformat.h"
#include "FrameWork/Format/preformat/tests/preformat_fixture.h"
#include "FrameWork/Support/filetypes/tests/peer_tools.h"

namespace preformat_test {
namespace {


// Blocks between blank lines of plain prose: no markup, no indent.
std::vector<text_lines> plain_paragraphs(const std::string& name) {
  std::ifstream in(std::string(CADREL_TEST_DATA) + "/reformat/" + name);
  std::vector<text_lines> out;
  text_lines block;
  auto plain = [](const std::string& line) {
    if (line.empty() || line[0] == ' ') return false;
    for (char c : line)
      if (!(std::isalnum(static_cast<unsigned char>(c)) || std::string(" ,.;:'\"()?!-").find(c) != std::string::npos))
        return false;
    return true;
  };
  auto finish = [&] {
    bool keep = !block.empty();
    for (const std::string& line : block) keep = keep && plain(line);
    if (keep) out.push_back(block);
    block.clear();
  };
  for (std::string line; std::getline(in, line);) {
    if (line.find_first_not_of(' ') == std::string::npos)
      finish();
    else
      block.push_back(line);
  }
  finish();
  return out;
}

std::string word_text_of(const text_lines& lines) {
  std::string out;
  for (const std::string& line : lines) {
    std::stringstream words(line);
    for (std::string word; words >> word;) out += word + " ";
  }
  return out;
}

text_lines reflowed(const text_lines& block, int justify) {
  document_fixture doc(block);
  preformat tool;
  tool.props.first_indent = 0;
  tool.props.left_indent = 0;
  tool.props.reflow_width = 72;
  tool.props.full_justify = justify;
  EXPECT_EQ(tool.reflow_custom(&doc.exchange, PF_CMD_AS_SPECIFIED), 0);
  return doc.all();
}

// Paragraphs in, paragraphs out, separated by empty lines.
const char TEXTWRAP[] =
    "import sys, textwrap\n"
    "out = []\n"
    "for block in sys.stdin.read().split('\\n\\n'):\n"
    "    if block.strip():\n"
    "        out.append('\\n'.join(textwrap.wrap(' '.join(block.split()), 72, break_long_words=False,\n"
    "                                           break_on_hyphens=False)))\n"
    "print('\\n\\n'.join(out))\n";

const char* const pages[] = {"appetite.rst.txt", "interpreter.rst.txt", "whatnow.rst.txt", "bugs.rst.txt",
                             "floatingpoint.rst.txt", "controlflow.rst.txt", "unicode.rst.txt"};

std::vector<text_lines> all_paragraphs() {
  std::vector<text_lines> out;
  for (const char* name : pages)
    for (text_lines& block : plain_paragraphs(name)) out.push_back(std::move(block));
  return out;
}

// A peer's output split at its empty lines.
std::vector<text_lines> blocks_of(const std::string& text) {
  std::vector<text_lines> out(1);
  std::stringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty())
      out.back().push_back(line);
    else if (!out.back().empty())
      out.emplace_back();
  }
  if (out.back().empty()) out.pop_back();
  return out;
}

TEST(PreformatReflowPeer, RaggedParagraphsFillLikeTextwrapAndNeverLoseToPar) {
  platform::ui_set_quiet(true);
  if (!peer::have("python3")) GTEST_SKIP() << "python3 is not installed";
  const std::vector<text_lines> paragraphs = all_paragraphs();
  ASSERT_GE(paragraphs.size(), 20u);
  std::string input;
  for (const text_lines& block : paragraphs) {
    for (const std::string& line : block) input += line + "\n";
    input += "\n";
  }
  const std::optional<std::string> greedy = peer::python(TEXTWRAP, input);
  ASSERT_TRUE(greedy.has_value());
  const std::vector<text_lines> filled = blocks_of(*greedy);
  ASSERT_EQ(filled.size(), paragraphs.size());
  std::vector<text_lines> evened;
  if (peer::have("par")) {
    const std::optional<std::string> par = peer::run("par 72", input);
    ASSERT_TRUE(par.has_value());
    evened = blocks_of(*par);
    ASSERT_EQ(evened.size(), paragraphs.size());
  }
  int against_par = 0, same_as_par = 0;
  for (size_t i = 0; i < paragraphs.size(); ++i) {
    const text_lines& block = paragraphs[i];
    const text_lines ours = reflowed(block, 0);
    EXPECT_EQ(ours, filled[i]) << block[0];
    for (const std::string& line : ours) EXPECT_LE(line.size(), 72u) << line;
    // par keeps a word that ends every line (such as "issue.") as a suffix
    // and moves it; those paragraphs say nothing of the breaking.
    if (evened.empty() || word_text_of(evened[i]) != word_text_of(block)) continue;
    ++against_par;
    EXPECT_EQ(word_text_of(ours), word_text_of(evened[i])) << block[0];
    EXPECT_LE(ours.size(), evened[i].size()) << block[0];
    if (ours == evened[i]) ++same_as_par;
  }
  if (!evened.empty()) {
    EXPECT_GT(same_as_par, against_par / 2);
  }
  std::printf("%zu paragraphs; %d compared with par 72, %d broken as it breaks them\n", paragraphs.size(),
              against_par, same_as_par);
}

TEST(PreformatReflowPeer, JustifiedParagraphsFillEveryLineButTheLast) {
  platform::ui_set_quiet(true);
  int compared = 0;
  for (const text_lines& block : all_paragraphs()) {
    const text_lines ragged = reflowed(block, 0);
    const text_lines justified = reflowed(block, 1);
    ASSERT_EQ(justified.size(), ragged.size()) << block[0];
    for (size_t i = 0; i + 1 < justified.size(); ++i) EXPECT_EQ(justified[i].size(), 72u) << justified[i];
    EXPECT_EQ(justified.back(), ragged.back());
    EXPECT_EQ(word_text_of(justified), word_text_of(block));
    ++compared;
  }
  EXPECT_GE(compared, 20);
}

}  // namespace
}  // namespace preformat_test
