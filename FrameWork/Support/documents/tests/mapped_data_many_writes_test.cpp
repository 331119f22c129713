// Many line writes inside one transaction, as a command that rewrites a
// whole document makes them: every line written shorter, longer, emptied,
// filled or kept at its length, some of them twice, the first, the longest
// and the last among them, on documents held in memory, read from a file
// into memory, read in blocks and kept in a working file. The lines read
// back as a plain list says, undo gives back the very text the document
// began with, redo the edited one, and undo again the first. A store that
// fails part-way leaves the lines written before it and undo the rest.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data_detail.h"
#include "FrameWork/Support/documents/tests/mapped_data_model.h"
#include "FrameWork/Support/documents/tests/mapped_data_scratch.h"

namespace {

using md_model::lines;

// The document's first text: short lines with a tab entity in them, empty
// lines, a line as long as a document reads whole and a last line without
// a break.
lines many_writes_start(int count) {
  lines out;
  for (int i = 0; i < count; ++i) {
    char line[96];
    if (i % 7 == 3) {
      out.emplace_back();
      continue;
    }
    std::snprintf(line, sizeof line, "<p>Item %06d&#9;Amount <b>%d</b> carried over</p>", i, i * 7);
    out.emplace_back(line);
  }
  out[size_t(count / 2)] = std::string(MD_MAX_LINE_LENGTH - 20, 'x') + "&#9;";
  out.back() = "last&#9;line";
  return out;
}

std::string many_writes_joined(const lines& all) {
  std::string text;
  for (size_t i = 0; i < all.size(); ++i) {
    text += all[i];
    if (i + 1 < all.size()) text += "\r\n";
  }
  return text;
}

// One write of a pass: the region of a line and its new text.
struct line_write {
  int start_column, line, end_column;
  std::string text;
};

// Pass 0 shrinks or empties, pass 1 grows or fills, pass 2 keeps lengths.
std::vector<line_write> many_writes_pass(const lines& now, int pass) {
  std::vector<line_write> out;
  for (int y = 0; y < int(now.size()); ++y) {
    const std::string& line = now[size_t(y)];
    const int length = int(line.size());
    const size_t tab = line.find("&#9;");
    switch ((y + pass) % 5) {
      case 0:  // the entity becomes one space
        if (tab != std::string::npos) out.push_back({int(tab), y, int(tab) + 4, " "});
        else out.push_back({0, y, 0, length == 0 ? "filled" : ""});
        break;
      case 1:  // longer, up to the longest line and no further
        out.push_back({length, y, length, length + 4 <= MD_MAX_LINE_LENGTH ? " end" : ""});
        break;
      case 2:  // the whole line emptied, or an empty one filled
        out.push_back({0, y, length, length == 0 ? "was empty" : ""});
        break;
      case 3:  // the same length
        if (length >= 3) out.push_back({1, y, 3, "PQ"});
        break;
      default:  // at the start, longer
        if (length + 3 <= MD_MAX_LINE_LENGTH) out.push_back({0, y, 0, "<i>"});
        break;
    }
  }
  return out;
}

// Writes a pass from the last line up, as replacements found first are
// made; the model follows. Returns the first failure.
int many_writes_apply(mapped_data* md, lines* model, const std::vector<line_write>& writes) {
  for (size_t k = writes.size(); k-- > 0;) {
    const line_write& w = writes[k];
    md_segment_s segment{};
    segment.region = {w.start_column, w.line, w.end_column, w.line};
    segment.text = const_cast<char*>(w.text.c_str());
    if (const int r = md->write_segment(&segment); r < 0) return r;
    md_model::apply(model, w.start_column, w.line, w.end_column, w.line, w.text);
  }
  return 0;
}

// The same pass handed to the document as one run (write_line_run), the
// writes the run leaves written on their own, as the edit exchange does.
int many_writes_apply_run(mapped_data* md, lines* model, const std::vector<line_write>& writes) {
  std::vector<md_line_write_s> run;
  run.reserve(writes.size());
  for (size_t k = writes.size(); k-- > 0;) {
    const line_write& w = writes[k];
    run.push_back({{w.start_column, w.line, w.end_column, w.line}, w.text.c_str(), uint32_t(w.text.size()), 0, 0});
  }
  auto follow = [&](size_t k) {
    const line_write& w = writes[writes.size() - 1 - k];
    md_model::apply(model, w.start_column, w.line, w.end_column, w.line, w.text);
  };
  for (size_t at = 0; at < run.size();) {
    size_t done = 0;
    const int r = md->write_line_run(run.data() + at, run.size() - at, &done);
    for (size_t k = at; k < at + done; ++k) follow(k);
    at += done;
    if (r < 0) return r;
    if (at == run.size()) break;
    md_segment_s segment{};
    segment.region = run[at].region;
    segment.text = const_cast<char*>(run[at].text);
    if (const int w = md->write_segment(&segment); w < 0) return w;
    follow(at++);
  }
  return 0;
}

int many_writes_apply(mapped_data* md, lines* model, const std::vector<line_write>& writes, bool as_run) {
  return as_run ? many_writes_apply_run(md, model, writes) : many_writes_apply(md, model, writes);
}

// "" when the document holds exactly `expected`, else where it first differs.
std::string many_writes_difference(mapped_data* md, const lines& expected) {
  const lines now = md_model::read_all(md);
  for (size_t i = 0; i < std::max(now.size(), expected.size()); ++i) {
    const std::string a = i < now.size() ? now[i] : "<none>";
    const std::string b = i < expected.size() ? expected[i] : "<none>";
    if (a != b)
      return "line " + std::to_string(i) + " of " + std::to_string(now.size()) + "/" +
             std::to_string(expected.size()) + ": \"" + a.substr(0, 80) + "\" (" + std::to_string(a.size()) +
             ") against \"" + b.substr(0, 80) + "\" (" + std::to_string(b.size()) + ")";
  }
  return "";
}

class MappedDataManyWrites : public mapped_data_scratch {
 protected:
  MappedDataManyWrites() : mapped_data_scratch("md_many_writes_") {}
  void TearDown() override {
    mapped_data::memory_working_limit = kept_limit;
    mapped_data_scratch::TearDown();
  }
  // Opens the text the named way; false with a failure noted when it cannot.
  void open_as(mapped_data* md, const std::string& kind, const std::string& text) {
    mapped_data::memory_working_limit = kept_limit;
    if (kind == "string") {
      ASSERT_EQ(md->map_new(MD_MAP_UNDO, 0, 0), 0);
      uint64_t word = 0;
      ASSERT_EQ(md->map_string(text.c_str(), &word, nullptr), 0);
      return;
    }
    if (kind == "working file") mapped_data::memory_working_limit = 0;
    md_detail::force_no_memory_image(kind == "file in memory" ? 0 : 1);
    md_map_control_s request{};
    std::snprintf(request.file_name, sizeof request.file_name, "%s", write_file(text).c_str());
    request.map_flags = MD_MAP_UNDO | MD_MAP_READ_ONLY;
    ASSERT_EQ(md->map_file(&request), 0);
  }
  const uint64_t kept_limit = mapped_data::memory_working_limit;
};

const char* const many_writes_kinds[] = {"string", "file in memory", "file in blocks", "working file"};

TEST_F(MappedDataManyWrites, UndoRedoUndoGivesBackEveryLineExactly) {
  const lines start = many_writes_start(3000);
  const std::string text = many_writes_joined(start);
  for (const bool as_run : {false, true})
  for (const char* kind : many_writes_kinds) {
    SCOPED_TRACE(std::string(kind) + (as_run ? ", as a run" : ", one by one"));
    mapped_data md;
    open_as(&md, kind, text);
    ASSERT_EQ(many_writes_difference(&md, start), "");
    lines model = start;
    md_change_s change{};
    ASSERT_EQ(md.transaction_open(nullptr, &change), 0);
    // Three passes: every line written up to three times in the one step.
    for (int pass = 0; pass < 3; ++pass)
      ASSERT_EQ(many_writes_apply(&md, &model, many_writes_pass(model, pass), as_run), 0);
    ASSERT_EQ(md.transaction_close(), 0);
    const lines edited = md_model::read_all(&md);
    ASSERT_EQ(many_writes_difference(&md, model), "");
    EXPECT_EQ(md.undo(1, nullptr), 0);
    EXPECT_EQ(many_writes_difference(&md, start), "");
    EXPECT_EQ(md.redo(1, nullptr, nullptr), 0);
    EXPECT_EQ(many_writes_difference(&md, edited), "");
    EXPECT_EQ(md.undo(1, nullptr), 0);
    EXPECT_EQ(many_writes_difference(&md, start), "");
    // Saved, the text is the text the document began with.
    const std::string saved = (folder / "saved.txt").string();
    ASSERT_EQ(md.save(saved.c_str(), 0, nullptr), 0);
    std::FILE* in = std::fopen(saved.c_str(), "rb");
    ASSERT_NE(in, nullptr);
    std::string bytes;
    char block[65536];
    for (size_t n; (n = std::fread(block, 1, sizeof block, in)) > 0;) bytes.append(block, n);
    std::fclose(in);
    EXPECT_TRUE(bytes == text || bytes == text + "\r\n") << bytes.size() << " bytes against " << text.size();
    md.close();
  }
}

TEST_F(MappedDataManyWrites, AStoreFailingPartWayKeepsWhatWentBeforeAndUndoTheRest) {
  const lines start = many_writes_start(800);
  const std::string text = many_writes_joined(start);
  for (const bool as_run : {false, true})
  for (const char* kind : many_writes_kinds) {
    for (const int fail_after : {0, 1, 250, 1400}) {
      SCOPED_TRACE(std::string(kind) + (as_run ? ", as a run" : ", one by one") + ", failing after " +
                   std::to_string(fail_after));
      mapped_data md;
      open_as(&md, kind, text);
      lines model = start;
      md_change_s change{};
      ASSERT_EQ(md.transaction_open(nullptr, &change), 0);
      md.store_failures_after = fail_after;
      int result = 0;
      for (int pass = 0; pass < 3 && result >= 0; ++pass)
        result = many_writes_apply(&md, &model, many_writes_pass(model, pass), as_run);
      md.store_failures_after = -1;
      EXPECT_LT(result, 0);
      md.transaction_close();
      // Every write before the failure is in place, the failed one is not.
      EXPECT_EQ(many_writes_difference(&md, model), "");
      if (fail_after == 0) {
        // Nothing was written: there is no step to undo.
        EXPECT_EQ(md.undo(1, nullptr), ERROR_EOD);
      } else {
        EXPECT_EQ(md.undo(1, nullptr), 0);
        EXPECT_EQ(many_writes_difference(&md, start), "");
        EXPECT_EQ(md.redo(1, nullptr, nullptr), 0);
        EXPECT_EQ(many_writes_difference(&md, model), "");
      }
      md.close();
    }
  }
}

}  // namespace
