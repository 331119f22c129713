// The HTML walk reads tags for their element names only and goes on from
// the item that ended a word; this compares it with a walk that reads every
// tag whole and starts each word afresh from where the last one ended:
// every raw word, its range, markup flag, entity lengths and character
// places, and every mistake, over manual pages and awkward rows, from the
// document's start and from carets.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/Support/core/tests/test_files.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Tools/spell/spell_check.h"
#include "FrameWork/Tools/spell/tests/spell_test_support.h"

namespace {

// A run whose tokenizer decodes every attribute and which reads each word
// from its start position.
class whole_reading_run : public spell_check {
 public:
  // Call this after reset, when the run has its document. setup_html comes first because the
  // tokenizer behind html is touched only once that has succeeded; a negative result is handed
  // back with the tokenizer left alone.
  int read_whole() {
    resume_allowed = false;
    const int rc = setup_html();
    if (rc >= 0) html->parse.set_tag_names_only(0);
    return rc;
  }
};

// Splits at line feeds and drops one carriage return from each end, so "a\r\nb\n" gives "a" and
// "b". The final line feed adds no empty line.
std::vector<std::string> html_lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// One line per word (or mistake) with all that the walk gives of it.
std::string walk_record(spell_check& run, bool mistakes) {
  std::ostringstream out;
  // The limit ends a walk that never gets past some word. Such a record has no "end" line.
  for (int guard = 0; guard < 1000000; ++guard) {
    const int rc = mistakes ? run.get_next_mistake() : run.get_next_word();
    if (rc != 0) {
      // The closing code is part of the record, so two walks that find the same words but stop for
      // different reasons still differ.
      out << "end " << rc << "\n";
      break;
    }
    out << run.range.start_line << ":" << run.range.start_column << "-" << run.range.end_line << ":"
        << run.range.end_column << (run.flags.markup ? " markup" : "") << " [" << run.word << "]";
    if (!mistakes) {
      for (const auto& [y, x] : run.raw_places) out << " " << y << "." << x;
      // Zero entries are left out. The stream is set back to decimal because hex would otherwise
      // stay on and change how the following positions are written.
      for (uint32_t entity : run.entities)
        if (entity) out << " e" << std::hex << entity << std::dec;
    }
    out << "\n";
  }
  return out.str();
}

struct reading_start_s {
  int column, line;  // line -1: the whole document
};

void expect_same_walks(const std::vector<std::string>& lines, const std::string& label,
                       const std::vector<reading_start_s>& starts) {
  // For each start, words and mistakes are compared separately. Record 0 comes from the ordinary
  // walk and record 1 from the whole reading.
  for (const reading_start_s& start : starts) {
    for (bool mistakes : {false, true}) {
      std::string records[2];
      for (int whole = 0; whole < 2; ++whole) {
        // Document, run and exchange are new in every pass, so neither walk can profit from what
        // the other has already read.
        mapped_data document;
        spell_test::fill(document, lines, true);
        whole_reading_run run;
        edit_data_exchange exchange;
        if (start.line < 0) {
          ASSERT_EQ(run.reset(&document, 0, 0x7FFFFFFF), 0) << label;
        } else {
          ASSERT_GE(exchange.setup_from_mapped_data(&document), 0);
          exchange.caret_column = start.column;
          exchange.caret_line = start.line;
          ASSERT_EQ(run.reset(&exchange), 0) << label;
        }
        if (whole) {
          ASSERT_GE(run.read_whole(), 0);
        }
        records[whole] = walk_record(run, mistakes);
      }
      // Two empty records would be equal and prove nothing. The text " [" is written only in front
      // of a word, so each start must have at least one word and one mistake after it; keep this
      // in mind when adding a row.
      EXPECT_NE(records[1].find(" ["), std::string::npos)
          << label << " from " << start.line << ":" << start.column << (mistakes ? " (mistakes)" : " (words)")
          << ": none found";
      EXPECT_EQ(records[0], records[1]) << label << " from " << start.line << ":" << start.column
                                        << (mistakes ? " (mistakes)" : " (words)");
    }
  }
}

class spell_html_reading : public ::testing::Test {
 protected:
  spell_test::dictionary_folder dictionaries;
};

TEST_F(spell_html_reading, AwkwardRowsGiveTheSameWords) {
  // This fixture has no SetUp and the options are static, so each test sets them itself.
  spell_check::opt_flags = SPELL_DEFAULT_OPTIONS;
  // Each row is one document and its strings are the lines. Some leave a tag, quote or comment
  // open at the end of a line, because the walk has to carry that state into the next one.
  const std::vector<std::string> rows[] = {
      {"<p class=\"a b\" id=x>The c<b class=x>at</b>t s&eacute;t &amp; AT&amp;T (hte) &#233;t&#xE9;</p>"},
      {"<a href=\"x.html\" title=\"a > b teh < d\">lnk</a>ed aftr"},
      {"<a title=\"runs over", "two lines\" href=x>wrd</a>s here", "<p>next</p>"},
      {"<img src='x.gif' alt=\"it's teh\"/>wrd<br/>splt<br />tw<hr noshade>o"},
      {"<a href=\"never closed>text and mroe", "<b>bold</b> next lne"},
      {"<p <b>brokn<a href=\"open", "<i>&#169;&x y& tehx"},
      {"wo<!-- a comment <b>with tgs</b> -->rd tehx <!--x-->end <!-- unclosed <b>x", "mroe"},
      {"<![CDATA[ raw <stuff> & mroe ]]>txt<?xml version=\"1.0\" encoding='utf-8'?>x"},
      {"<script type=\"text/javascript\">if (a < b && c > d) { x = \"<p>\"; }</script>",
       "<style media=screen>p > b { color: red }</style>wrds"},
      {"caf\xC3\xA9 na\xC3\xAFve <span title=\"\xE2\x80\x9Cquoted\xE2\x80\x9D\">\xE2\x80\x94</span> r\xE9sum\xE9"},
      {"<a onclick=\"f('<', '>')\" style='a:\"b\"'>q</a><a style=\"x\" '>'>r</a>",
       "<a href='x' / title=y>s</a><a/ href=x>t<a href=x//>u"},
      {"<TABLE", "  border=1", "  width=\"100%\"", ">", "<tr><td nowrap valign=top>cel</td></tr></TABLE>"},
  };
  for (const auto& lines : rows) {
    const int last = static_cast<int>(lines.size()) - 1;
    // The carets are meant to land in awkward places too. In the first row column 5 is inside an
    // attribute name and column 14 is the blank after its value, while in the row that starts with
    // "<TABLE" column 14 lies beyond the end of the line. For a row of one line, the last start
    // repeats the second.
    const std::vector<reading_start_s> starts = {{0, -1}, {0, 0}, {5, 0}, {14, 0}, {0, last}};
    expect_same_walks(lines, lines.front(), starts);
  }
}

TEST_F(spell_html_reading, ManualPagesGiveTheSameWords) {
  spell_check::opt_flags = SPELL_DEFAULT_OPTIONS;
  const std::filesystem::path data(CADREL_TEST_DATA);
  int pages = 0;
  for (const char* folder : {"manuals", "spell/peers"}) {
    for (const auto& entry : std::filesystem::directory_iterator(data / folder)) {
      if (entry.path().extension() != ".html") continue;
      const std::vector<std::string> lines = html_lines_of(test_files::read_file(entry.path()));
      // Catches a page that was read as empty or nearly so, and makes sure that the middle line is
      // well inside the document.
      ASSERT_GT(lines.size(), 10u) << entry.path();
      const int middle = static_cast<int>(lines.size()) / 2;
      expect_same_walks(lines, entry.path().filename().string(), {{0, -1}, {7, middle}});
      ++pages;
    }
  }
  // Without this the test would pass with nothing compared if the folders held no .html files.
  EXPECT_GE(pages, 5);
}

}  // namespace
