// The block tool over paragraphs of more attributed elements than one block's
// table of stored values holds: every command that reads such a paragraph
// refuses with ERROR_OVERFLOW and leaves the document as it was, whatever
// else the command covers; a paragraph just under the limit is converted
// with every attribute kept.
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/Format/block/block.h"
#include "FrameWork/Format/block/block_tokens.h"
#include "FrameWork/Format/block/tests/block_test_support.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "Platform/key_state.h"

namespace {

// The largest number of distinct attributed spans inside one attributed span
// that one paragraph's table holds.
constexpr int SPANS_THAT_FIT_ONE_BLOCK = 126;

// A paragraph of `count` spans, each with a title of its own when
// `distinct`, inside a span with a language.
std::string atom_limit_paragraph(int count, bool distinct) {
  std::string html = "<p><span lang=\"fr\">(a) ";
  for (int i = 0; i < count; ++i)
    html += "<span title=\"t" + std::to_string(distinct ? i : 0) + "\">w" + std::to_string(i) + "</span> ";
  return html + "z</span></p>\n";
}

int atom_limit_count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

class BlockAtomLimit : public page_driver::pages_test {
 protected:
  void SetUp() override {
    pages_test::SetUp();
    saved = format::block_format();
    saved_table = format::block_to_table_settings();
    block::set_format_defaults(&format::block_format());
    format::block_to_table_settings().repeat = 1;
    platform::release_all_keys();
  }
  void TearDown() override {
    format::block_format() = saved;
    format::block_to_table_settings() = saved_table;
    pages_test::TearDown();
  }
  block_testing::document_fixture doc;
  html_format_s saved{};
  btt_settings_s saved_table{};
};

// The commands, each over the document as the row leaves it (caret or
// selection set). The roll commands share the reflow's path; they are left
// out, as they keep a level for the process that other tests start from.
enum class atom_limit_command { flush, hang, one_paragraph, to_table };

int run_atom_limit_command(atom_limit_command which, edit_data_exchange* exchange, block& tool) {
  switch (which) {
    case atom_limit_command::flush: return tool.reflow_custom(exchange, 16076);
    case atom_limit_command::hang: return tool.reflow_custom(exchange, 16072);
    case atom_limit_command::one_paragraph: {
      if (const int set_up = tool.setup_sgml_stuff(exchange); set_up < 0) return set_up;
      html_set_s set{};
      for (const html_set_s& layout : format::block_format().layouts)
        if (layout.key == 16076) set = layout;
      xStringPool pool("reflow one");
      if (const int opened = exchange->transaction_open(0); opened < 0) return opened;
      const int result = tool.reflow_paragraph(&pool, &set, 0, 1);
      exchange->transaction_close();
      return result;
    }
    case atom_limit_command::to_table: return tool.block_to_table(exchange);
  }
  return ERROR_PARAMETER;
}

TEST_F(BlockAtomLimit, AParagraphWhoseAttributesDoNotFitIsRefusedWithTheDocumentUnchanged) {
  struct row {
    const char* name;
    atom_limit_command which;
    bool both_paragraphs;  // a selection over a fitting paragraph and the row's
  } commands[] = {
      {"flush at the caret", atom_limit_command::flush, false},
      {"hang at the caret", atom_limit_command::hang, false},
      {"one paragraph", atom_limit_command::one_paragraph, false},
      {"to table at the caret", atom_limit_command::to_table, false},
      {"flush over two", atom_limit_command::flush, true},
      {"hang over two", atom_limit_command::hang, true},
      {"to table over two", atom_limit_command::to_table, true},
  };
  struct paragraph {
    int spans;
    bool distinct, fits;
  } paragraphs[] = {{SPANS_THAT_FIT_ONE_BLOCK, true, true}, {SPANS_THAT_FIT_ONE_BLOCK + 1, true, false},
                    {400, true, false},           {400, false, true}};
  const std::string fitting = atom_limit_paragraph(3, true);
  for (const row& c : commands)
    for (const paragraph& p : paragraphs) {
      SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(p.spans) + (p.distinct ? " distinct" : " alike"));
      // The row's paragraph first, so that a selection's later paragraph is
      // converted before it is read.
      const std::string tested = atom_limit_paragraph(p.spans, p.distinct);
      const std::string html = c.both_paragraphs ? tested + "\n" + fitting : tested;
      doc.load(html.c_str());
      if (c.both_paragraphs)
        doc.select(0, 0, 0, 3);
      else
        doc.caret(5, 0);
      block tool;
      const int result = run_atom_limit_command(c.which, &doc.exchange, tool);
      const std::string after = doc.text();
      if (!p.fits) {
        EXPECT_EQ(result, ERROR_OVERFLOW);
        EXPECT_TRUE(after == html) << after.substr(0, 300);
        continue;
      }
      EXPECT_EQ(result, 0);
      EXPECT_TRUE(after != html) << "unchanged";
      const std::string lowered = block_testing::lowered(after);
      // Every word keeps its title: a distinct one in the tag just before
      // it, or the one title of spans alike, which may be written as one.
      if (!p.distinct) {
        const size_t open = lowered.find("title=\"t0\"");
        ASSERT_NE(open, std::string::npos);
        std::string kept = lowered.substr(open, lowered.find("</", open) - open) + " ";
        for (char& k : kept) k = k == '>' || k == '\n' ? ' ' : k;
        for (int i : {0, p.spans / 2, p.spans - 1})
          EXPECT_NE(kept.find(" w" + std::to_string(i) + " "), std::string::npos) << i;
      } else {
        EXPECT_EQ(atom_limit_count(lowered, "title=\""), p.spans + (c.both_paragraphs ? 3 : 0));
        for (int i : {0, p.spans / 2, p.spans - 1}) {
          const std::string word = ">w" + std::to_string(i) + "<";
          const size_t at = lowered.find(word);
          ASSERT_NE(at, std::string::npos) << word;
          const size_t title = lowered.rfind("title=\"t", at);
          const std::string expected = "title=\"t" + std::to_string(i) + "\"";
          ASSERT_NE(title, std::string::npos) << word;
          EXPECT_EQ(lowered.compare(title, expected.size(), expected), 0) << lowered.substr(title, 80);
          EXPECT_GT(lowered.find('<', title), at) << word;
        }
      }
      EXPECT_GE(atom_limit_count(lowered, "lang=\"fr\""), 1);
    }
}

// A tool kept from command to command: a refused paragraph does not make
// the next command refuse a paragraph that fits.
TEST_F(BlockAtomLimit, ARefusalEndsWithItsCommand) {
  using c = atom_limit_command;
  for (atom_limit_command which : {c::flush, c::one_paragraph, c::to_table}) {
    SCOPED_TRACE(static_cast<int>(which));
    block tool;
    const std::string refused = atom_limit_paragraph(SPANS_THAT_FIT_ONE_BLOCK + 1, true);
    doc.load(refused.c_str());
    doc.caret(5, 0);
    EXPECT_EQ(run_atom_limit_command(which, &doc.exchange, tool), ERROR_OVERFLOW);
    const std::string fits = atom_limit_paragraph(3, true);
    doc.load(fits.c_str());
    doc.caret(5, 0);
    EXPECT_EQ(run_atom_limit_command(which, &doc.exchange, tool), 0);
    EXPECT_NE(doc.text(), fits);
  }
}

}  // namespace
