// AutoFormat's reflow against a real peer: the plain paragraphs of five
// pages of the Python documentation (tests/data/reformat/), each formatted
// alone at 72 columns without justification, break their lines where
// Python's textwrap (greedy filling to 72 columns, words never broken)
// breaks them, with the words in order. (`par 72` is no such peer: it
// evens out the line lengths and keeps a word that ends every line, such
// as "issue.", as a common suffix.)
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/Format/reformat/reformat.h"
#include "FrameWork/Format/reformat/tests/reformat_fixture.h"
#include "FrameWork/Support/filetypes/tests/peer_tools.h"
#include "Platform/user_interface.h"

namespace {

using reformat_test::document_fixture;
using reformat_test::text_lines;

// Blocks of lines between blank lines that hold plain prose only: no
// markup, no indent, a capital first and a full stop last.
std::vector<text_lines> plain_paragraphs(const std::string& name) {
  std::ifstream in(std::string(CADREL_TEST_DATA) + "/reformat/" + name);
  std::vector<text_lines> out;
  text_lines block;
  auto plain = [](const std::string& line) {
    if (line.empty() || line.size() > 79 || line[0] == ' ') return false;
    for (char c : line)
      if (!(std::isalnum(static_cast<unsigned char>(c)) || std::string(" ,.;'\"()?!-").find(c) != std::string::npos))
        return false;
    return true;
  };
  auto finish = [&] {
    bool keep = block.size() >= 2 && std::isupper(static_cast<unsigned char>(block[0][0])) && block.back().back() == '.';
    for (const std::string& line : block) keep = keep && plain(line);
    if (keep) out.push_back(block);
    block.clear();
  };
  std::string line;
  while (std::getline(in, line)) {
    if (line.find_first_not_of(' ') == std::string::npos)
      finish();
    else
      block.push_back(line);
  }
  finish();
  return out;
}

text_lines output_lines(reformat* engine) {
  text_lines out;
  const int size = engine->output_pool.get_pool_size();
  std::string text = size > 0 ? std::string(engine->output_pool.get_string_pointer(0), static_cast<size_t>(size)) : "";
  std::stringstream lines(text);
  std::string line;
  while (std::getline(lines, line, '\r'))
    if (!line.empty()) out.push_back(line);
  return out;
}

const char TEXTWRAP[] =
    "import sys, textwrap\n"
    "text = ' '.join(sys.stdin.read().split())\n"
    "print('\\n'.join(textwrap.wrap(text, 72, break_long_words=False, break_on_hyphens=False)))\n";

TEST(ReformatReflowPeer, ParagraphsBreakWhereGreedyFillingBreaksThem) {
  if (!peer::have("python3")) GTEST_SKIP() << "python3 is not installed";
  platform::ui_set_quiet(true);
  int compared = 0;
  for (const char* name :
       {"appetite.rst.txt", "interpreter.rst.txt", "whatnow.rst.txt", "bugs.rst.txt", "floatingpoint.rst.txt"}) {
    for (const text_lines& block : plain_paragraphs(name)) {
      std::string input;
      for (const std::string& line : block) input += line + "\n";
      const std::optional<std::string> expected_text = peer::python(TEXTWRAP, input);
      ASSERT_TRUE(expected_text.has_value());
      text_lines expected;
      std::stringstream lines(*expected_text);
      for (std::string line; std::getline(lines, line);)
        if (!line.empty()) expected.push_back(line);

      text_lines text = {""};
      text.insert(text.end(), block.begin(), block.end());
      text.push_back("");
      document_fixture doc(text);
      reformat::options_set_default(reformat::remembered_options());
      rt_options_s* options = reformat::remembered_options();
      options->reflow_right_margin = 72;
      options->full_justify = 0;
      options->add_edgar_tags = 0;
      reformat engine;
      ASSERT_EQ(engine.auto_format(&doc.exchange, RT_NO_DIALOG | RT_NO_LOG | RT_NO_WRITE_BACK), 0);
      // Only blocks the passes take as one paragraph are compared.
      if (engine.elements.size() != 1 || engine.elements[0].type != RT_PARAGRAPH) continue;
      EXPECT_EQ(output_lines(&engine), expected) << name << ": " << block[0];
      ++compared;
    }
  }
  EXPECT_GE(compared, 10);
}

}  // namespace
