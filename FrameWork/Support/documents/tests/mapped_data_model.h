// The model-based driver of a document: random edits (inserts, deletes and
// replacements holding every kind of line end, form feeds, tabs and long
// lines) go through transactions, segment writes and an edit exchange, and
// the document's lines are compared with a plain list of strings after each
// step; then every step is undone and redone, comparing again. The unit test
// and the fuzz target both drive it.
#pragma once
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"

namespace md_model {

using lines = std::vector<std::string>;

// The document's lines as 8-bit text.
inline lines read_all(mapped_data* md) {
  lines out;
  // One buffer for every comparison: clearing megabytes for each one was
  // most of a fuzz run's time.
  thread_local std::vector<char> text(MD_MAX_LINE_LENGTH * 3 + 8);
  for (int i = 0; i < md->line_count; ++i) {
    int length = 0;
    if (md->read_line(i, text.data(), nullptr, &length) < 0) out.push_back("<read error>");
    else out.emplace_back(text.data());
  }
  return out;
}

// The model's version of a segment write.
inline void apply(lines* model, int start_column, int start_line, int end_column, int end_line,
                  const std::string& text) {
  const std::string head = (*model)[size_t(start_line)].substr(0, size_t(start_column));
  const std::string tail = (*model)[size_t(end_line)].substr(size_t(end_column));
  lines parts(1);
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      if (i + 1 < text.size() && text[i + 1] == (c == '\r' ? '\n' : '\r')) ++i;
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  parts.front() = head + parts.front();
  parts.back() += tail;
  model->erase(model->begin() + start_line, model->begin() + end_line + 1);
  model->insert(model->begin() + start_line, parts.begin(), parts.end());
}

// A source of choices: the fuzzer's bytes or a random generator.
using chooser = std::function<uint32_t(uint32_t limit)>;

inline std::string make_text(const chooser& choose) {
  static const char* const pieces[] = {"a", "b", "xyz", " ", "\t", "\f", "\r", "\n", "\r\n", "\n\r", "\r\r", "\n\n"};
  std::string text;
  const uint32_t count = choose(6);
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t kind = choose(14);
    if (kind < 12) text += pieces[kind];
    else if (kind == 12) text += std::string(600 + choose(900), 'L');  // past the split length
  }
  return text;
}

struct driver {
  mapped_data* md;
  edit_data_exchange* edx;  // may be null
  lines model;
  std::string failure;

  bool compare(const char* when, int step) {
    if (!failure.empty()) return false;
    const lines now = read_all(md);
    if (now == model) return true;
    failure = std::string(when) + " step " + std::to_string(step) + ": " + std::to_string(now.size()) + " lines, model " +
              std::to_string(model.size());
    for (size_t i = 0; i < std::min(now.size(), model.size()); ++i)
      if (now[i] != model[i]) {
        failure += "; first difference at line " + std::to_string(i) + ": \"" + now[i].substr(0, 60) + "\" vs \"" +
                   model[i].substr(0, 60) + "\"";
        break;
      }
    return false;
  }

  // A step of one to four writes handed over as one run, from the last to
  // the first (those holding breaks the exchange writes on their own).
  bool run_step(const chooser& choose, int number) {
    std::vector<std::string> texts;
    std::vector<md_line_write_s> writes;
    const uint32_t count = 1 + choose(4);
    for (uint32_t w = 0; w < count; ++w) {
      const int line = writes.empty() ? int(choose(uint32_t(model.size()))) : int(choose(uint32_t(writes.back().region.start_y + 1)));
      const int room = !writes.empty() && line == writes.back().region.start_y ? writes.back().region.start_x
                                                                                  : int(model[size_t(line)].size());
      const int sc = int(choose(uint32_t(room + 1)));
      const int ec = sc + int(choose(uint32_t(room - sc + 1)));
      texts.push_back(make_text(choose));
      writes.push_back({{sc, line, ec, line}, nullptr, uint32_t(texts.back().size()), 0, 0});
    }
    for (size_t w = 0; w < writes.size(); ++w) writes[w].text = texts[w].c_str();
    if (const int r = edx->write_line_run(writes.data(), writes.size()); r < 0) {
      failure = "write_line_run failed with " + std::to_string(r);
      return false;
    }
    edx->transaction_close();
    for (size_t w = 0; w < writes.size(); ++w) {
      const edit_area_s& a = writes[w].region;
      apply(&model, a.start_x, a.start_y, a.end_x, a.end_y, texts[w]);
    }
    return compare("run", number);
  }

  // One edit step: a transaction holding one to three writes.
  bool step(const chooser& choose, int number) {
    if (edx != nullptr && choose(4) == 0) return run_step(choose, number);
    const bool through_exchange = edx != nullptr && choose(3) == 0;
    md_change_s change{};
    if (!through_exchange && md->transaction_open(nullptr, &change) < 0) {
      failure = "transaction_open failed";
      return false;
    }
    const uint32_t writes = 1 + choose(3);
    for (uint32_t w = 0; w < writes; ++w) {
      const int lines_now = int(model.size());
      int sl = int(choose(uint32_t(lines_now)));
      int el = sl + int(choose(uint32_t(std::min(lines_now - sl, 3))));
      int sc = int(choose(uint32_t(model[size_t(sl)].size() + 1)));
      int ec = int(choose(uint32_t(model[size_t(el)].size() + 1)));
      if (el == sl && ec < sc) std::swap(sc, ec);
      const std::string text = make_text(choose);
      int r = 0;
      if (through_exchange) {
        edx->set_segment(sl, el, sc, ec);
        edx->segment.text = const_cast<char*>(text.c_str());
        r = edx->write_segment();
      } else {
        md_segment_s segment{};
        segment.region = {sc, sl, ec, el};
        segment.text = const_cast<char*>(text.c_str());
        r = md->write_segment(&segment);
      }
      if (r < 0) {
        failure = "write_segment failed with " + std::to_string(r);
        return false;
      }
      apply(&model, sc, sl, ec, el, text);
    }
    if (through_exchange) edx->transaction_close();
    else md->transaction_close();
    return compare("edit", number);
  }
};

// Runs `steps` edit steps from the document's current text, then undoes and
// redoes all of them. Returns an empty text or what went wrong.
inline std::string run(mapped_data* md, edit_data_exchange* edx, const chooser& choose, int steps) {
  driver d{md, edx, read_all(md), {}};
  std::vector<lines> history{d.model};
  for (int i = 0; i < steps && d.failure.empty(); ++i) {
    if (!d.step(choose, i)) break;
    history.push_back(d.model);
  }
  if (!d.failure.empty()) return d.failure;
  const int done = int(history.size()) - 1;
  for (int i = done; i > 0; --i) {
    if (md->undo(1, nullptr) < 0) return "undo failed at step " + std::to_string(i);
    d.model = history[size_t(i - 1)];
    if (!d.compare("undo", i)) return d.failure;
  }
  if (done > 0 && md->undo(1, nullptr) != int(0x81000000)) return "undo past the first step did not answer ERROR_EOD";
  for (int i = 1; i <= done; ++i) {
    if (md->redo(1, nullptr, nullptr) < 0) return "redo failed at step " + std::to_string(i);
    d.model = history[size_t(i)];
    if (!d.compare("redo", i)) return d.failure;
  }
  return "";
}

}  // namespace md_model
