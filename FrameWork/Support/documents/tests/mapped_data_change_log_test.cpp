// Where a document says its text changed since a count: the exact position
// for each kind of change, and, over a long run of random edits with undo
// and redo, that the text before the answered position is always the text
// that was there at the count.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/documents/tests/mapped_data_model.h"

namespace {

void change_log_load(mapped_data* md, const char* text) {
  ASSERT_EQ(md->map_new(MD_MAP_UNDO | MD_MAP_SILENT, 0, 0), 0);
  uint64_t word = 0;
  ASSERT_EQ(md->map_string(text, &word, nullptr), 0);
}

int change_log_write(mapped_data* md, int sc, int sl, int ec, int el, const char* text) {
  md_segment_s segment{};
  segment.region = {sc, sl, ec, el};
  segment.text = const_cast<char*>(text);
  return md->write_segment(&segment);
}

// The text as a reader walks it: every line followed by its break.
std::string flat(mapped_data* md) {
  std::string out;
  for (const std::string& line : md_model::read_all(md)) out += line + '\n';
  return out;
}

size_t offset_of(const std::string& text, int line, int column) {
  size_t at = 0;
  for (int l = 0; l < line && at < text.size(); ++l) {
    const size_t end = text.find('\n', at);
    at = end == std::string::npos ? text.size() : end + 1;
  }
  return at + static_cast<size_t>(column);
}

TEST(MappedDataChangeLog, EachKindOfChangeGivesItsPosition) {
  struct change_case {
    const char* name;
    int (*change)(mapped_data* md);
    int column, line;
  };
  const change_case cases[] = {
      {"replace inside a line", [](mapped_data* md) { return change_log_write(md, 2, 1, 4, 1, "XY"); }, 2, 1},
      {"insert with breaks", [](mapped_data* md) { return change_log_write(md, 3, 0, 3, 0, "a\nb\nc"); }, 3, 0},
      {"delete across lines", [](mapped_data* md) { return change_log_write(md, 1, 1, 2, 2, ""); }, 1, 1},
      {"append at the end", [](mapped_data* md) { return change_log_write(md, 0, 3, 0, 3, "tail"); }, 5, 2},
      {"line insert", [](mapped_data* md) { return md->insert_line(2, "new"); }, 0, 2},
      {"line delete", [](mapped_data* md) { return md->delete_lines(1, 2); }, 0, 1},
      {"line write", [](mapped_data* md) { return md->write_line(2, "other", nullptr); }, 0, 2},
      {"undo of a mid-line write",
       [](mapped_data* md) {
         // The count is taken after the write: only the undo counts.
         return md->undo(1, nullptr);
       },
       4, 1},
  };
  for (const change_case& c : cases) {
    SCOPED_TRACE(c.name);
    mapped_data md;
    change_log_load(&md, "first\nsecond\nthird");
    if (std::string(c.name).rfind("undo", 0) == 0) ASSERT_EQ(change_log_write(&md, 4, 1, 5, 1, "ZZZ"), 0);
    const uint64_t before = md.get_text_change_count();
    int column = -1, line = -1;
    EXPECT_EQ(md.get_earliest_change_since(before, &column, &line), 0) << "nothing changed yet";
    ASSERT_GE(c.change(&md), 0);
    EXPECT_GT(md.get_text_change_count(), before);
    ASSERT_EQ(md.get_earliest_change_since(before, &column, &line), 1);
    EXPECT_EQ(column, c.column);
    EXPECT_EQ(line, c.line);
  }
}

TEST(MappedDataChangeLog, RedoGivesTheWritesStartAndASegmentWriteCountsOnce) {
  mapped_data md;
  change_log_load(&md, "0123456789\nabc");
  ASSERT_EQ(change_log_write(&md, 6, 0, 8, 0, "--\n--\n"), 0);
  ASSERT_EQ(md.undo(1, nullptr), 0);
  const uint64_t before = md.get_text_change_count();
  ASSERT_EQ(md.redo(1, nullptr, nullptr), 0);
  EXPECT_EQ(md.get_text_change_count(), before + 1) << "line inserts and writes inside one segment write";
  int column = -1, line = -1;
  ASSERT_EQ(md.get_earliest_change_since(before, &column, &line), 1);
  EXPECT_EQ(column, 6);
  EXPECT_EQ(line, 0);
}

TEST(MappedDataChangeLog, UnknownAfterRemappingAndForOtherDocuments) {
  mapped_data md, other;
  change_log_load(&md, "one\ntwo");
  change_log_load(&other, "one\ntwo");
  const uint64_t kept = md.get_text_change_count();
  EXPECT_EQ(other.get_earliest_change_since(kept, nullptr, nullptr), -1);
  EXPECT_EQ(md.get_earliest_change_since(kept + 1, nullptr, nullptr), -1) << "a count not yet given";
  uint64_t word = 0;
  ASSERT_EQ(md.map_string("one\ntwo", &word, nullptr), 0);
  EXPECT_EQ(md.get_earliest_change_since(kept, nullptr, nullptr), -1);
  EXPECT_EQ(md.get_earliest_change_since(md.get_text_change_count(), nullptr, nullptr), 0);
}

// Many more changes than the log keeps one by one, of every kind: for each
// kept count, the text before the answered position equals the text then,
// and a count after the document was loaded is never unknown.
TEST(MappedDataChangeLog, TextBeforeTheAnswerIsUnchangedOverRandomEdits) {
  mapped_data md;
  change_log_load(&md, "<html>\n<table><tr><td>a</td></tr></table>\n\n<p>text</p>\nlast");
  std::mt19937 random(138);
  const md_model::chooser choose = [&](uint32_t limit) {
    return limit == 0 ? 0u : static_cast<uint32_t>(random() % limit);
  };
  struct snapshot {
    uint64_t count;
    std::string text;
  };
  std::vector<snapshot> kept{{md.get_text_change_count(), flat(&md)}};
  for (int step = 0; step < 600; ++step) {
    const md_model::lines now = md_model::read_all(&md);
    const int line_count = static_cast<int>(now.size());
    const uint32_t kind = choose(10);
    if (kind < 5 && line_count > 0) {
      const int sl = static_cast<int>(choose(static_cast<uint32_t>(line_count)));
      const int el = sl + static_cast<int>(choose(static_cast<uint32_t>(std::min(line_count - sl, 3))));
      int sc = static_cast<int>(choose(static_cast<uint32_t>(now[size_t(sl)].size() + 1)));
      int ec = static_cast<int>(choose(static_cast<uint32_t>(now[size_t(el)].size() + 1)));
      if (el == sl && ec < sc) std::swap(sc, ec);
      ASSERT_GE(change_log_write(&md, sc, sl, ec, el, md_model::make_text(choose).c_str()), 0) << "step " << step;
    } else if (kind == 5) {
      ASSERT_EQ(md.insert_line(static_cast<int>(choose(static_cast<uint32_t>(line_count + 1))), "ins"), 0);
    } else if (kind == 6 && line_count > 1) {
      ASSERT_EQ(md.delete_lines(static_cast<int>(choose(static_cast<uint32_t>(line_count - 1))), 1), 0);
    } else if (kind == 7 && line_count > 0) {
      ASSERT_EQ(md.write_line(static_cast<int>(choose(static_cast<uint32_t>(line_count))), "rewritten", nullptr), 0);
    } else if (kind == 8) {
      md.undo(1, nullptr);
    } else {
      md.redo(1, nullptr, nullptr);
    }
    const std::string text = flat(&md);
    for (const snapshot& s : kept) {
      int column = -1, line = -1;
      const int answer = md.get_earliest_change_since(s.count, &column, &line);
      ASSERT_GE(answer, 0) << "step " << step << ": a count since loading answered unknown";
      if (answer == 0) {
        ASSERT_EQ(text, s.text) << "step " << step << ": nothing changed, says the document";
        continue;
      }
      const size_t at = offset_of(text, line, column);
      ASSERT_EQ(text.substr(0, at), s.text.substr(0, at))
          << "step " << step << ": text before (" << column << ", " << line << ") changed";
    }
    kept.push_back({md.get_text_change_count(), text});
    if (kept.size() > 40) kept.erase(kept.begin() + 1);  // the first count stays: the oldest answer
  }
}

}  // namespace
