// A compose test's whole-section helpers: a document composed through
// compose_section, its box thread, runs, render objects and lines read
// back, and the check that every text byte of the body lies in exactly one
// text run.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <strings.h>
#include <vector>

#include "FrameWork/PageControl/layout/tests/compose_fixture.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/core/sgml_parse.h"

namespace compose_test {

struct section_run {
  ro_box_s record;
  std::string text;
};

class SectionFixture : public LayoutFixture {
 protected:
  // The whole document as one section.
  int compose_document() {
    object->section_start_x = object->section_start_y = 0;
    object->section_end_x = 0;
    object->section_end_y = document.get_total_lines();
    return object->compose_section();
  }
  // Opens and composes the text; the thread must come out consistent and
  // the body's text must lie in the runs once each.
  void compose_html(const std::string& html, uint32_t options2 = 0) {
    ASSERT_EQ(open(html), 0);
    object->options2 = options2;
    ASSERT_EQ(compose_document(), 0);
    expect_consistent();
    expect_text_in_one_run();
  }
  void expect_consistent() {
    std::vector<std::string> report;
    object->debug_output = [&report](const std::string& line) { report.push_back(line); };
    EXPECT_EQ(object->check_object_thread(), 0) << ::testing::PrintToString(report);
    object->debug_output = nullptr;
  }
  std::vector<box_state_s> thread() {
    std::vector<box_state_s> boxes;
    for (int32_t ox = object->first_box_ox; ox >= 1 && boxes.size() < 2000000;) {
      box_state_s box{};
      box.size = BOX_STATE_SIZE;
      if (object->get_object(ox, &box) < 0) break;
      boxes.push_back(box);
      ox = box.n_ox;
    }
    return boxes;
  }
  std::vector<box_state_s> boxes_of(const char* name) {
    const uint32_t element = code(name);
    std::vector<box_state_s> out;
    for (const box_state_s& box : thread())
      if (box.element == element) out.push_back(box);
    return out;
  }
  // The render objects of every box along the thread (rules and images
  // read in the run record's size, which theirs share).
  std::vector<ro_box_s> render_objects() {
    std::vector<ro_box_s> out;
    for (const box_state_s& box : thread()) {
      for (int32_t ox = box.r_ox; ox >= 1;) {
        ro_box_s record{};
        record.size = RO_BOX_SIZE;
        if (object->get_object(ox, &record) < 0) break;
        out.push_back(record);
        ox = record.n_ox;
      }
    }
    return out;
  }
  std::vector<ro_box_s> records_of_kind(uint32_t kind) {
    std::vector<ro_box_s> out;
    for (const ro_box_s& record : render_objects())
      if ((record.type & RO_KIND_MASK) == kind) out.push_back(record);
    return out;
  }
  std::string line_text(int32_t line) {
    int size = 0, attribute_count = 0;
    if (document.get_native_data_size(line, &size, &attribute_count) < 0 || size < 0) return {};
    std::vector<char> text(static_cast<size_t>(size) + 16);
    if (document.read_line(line, text.data(), &size) < 0) return {};
    return std::string(text.data(), static_cast<size_t>(size));
  }
  std::string source(const ro_box_s& run) {
    if (run.s_line < 0 || run.s_line != run.e_line) return {};
    // Runs of one line follow each other: the line read last is kept.
    if (run.s_line != source_line) {
      source_text = line_text(run.s_line);
      source_line = run.s_line;
    }
    const std::string& text = source_text;
    const int size = static_cast<int>(text.size());
    const int from = std::clamp(run.s_pos, 0, size), to = std::clamp(run.e_pos, from, size);
    return text.substr(static_cast<size_t>(from), static_cast<size_t>(to - from));
  }
  std::vector<section_run> runs() {
    source_line = -1;
    std::vector<section_run> out;
    for (const ro_box_s& record : records_of_kind(RO_TEXT_RUN)) out.push_back({record, source(record)});
    return out;
  }
  // The text of each line by its top, runs in their order; a line of only
  // a marker (a line break) is empty.
  std::vector<std::string> lines() {
    std::map<int32_t, std::string> by_y;
    for (const section_run& run : runs()) {
      if (run.record.link >= 1) continue;
      if (run.text.empty() && (run.record.flags & RUN_MARKER) == 0) continue;
      std::string& line = by_y[run.record.a_y];
      if ((run.record.flags & RUN_MARKER) && run.text.empty()) continue;
      line += run.text;
      if ((run.record.flags & RUN_SPACE_AFTER) && !run.text.empty() && run.text.back() != ' ') line += ' ';
    }
    std::vector<std::string> out;
    for (auto& [y, text] : by_y) {
      while (!text.empty() && text.back() == ' ') text.pop_back();
      out.push_back(text);
    }
    return out;
  }

  int32_t source_line = -1;
  std::string source_text;

  // ---- Every text byte of the body in exactly one run ----

  // The text items of the body, read by a parser of the test's own: not
  // the content of SCRIPT, STYLE, TITLE or MAP, not what an inline
  // display: none hides, not text between the cells of a table.
  std::map<int32_t, std::vector<std::pair<int32_t, int32_t>>> body_text_items() {
    std::map<int32_t, std::vector<std::pair<int32_t, int32_t>>> out;
    sgml_access scan;
    if (scan.setup(&document, -1, -1, -1, -1) < 0) return out;
    scan.setup();
    std::vector<char> buffer(1 << 20);
    const uint32_t body = code("BODY"), script = code("SCRIPT"), style = code("STYLE"), title = code("TITLE"),
                   map = code("MAP"), table = code("TABLE"), td = code("TD"), th = code("TH"), tr = code("TR");
    bool in_body = false, body_tag = false, previous_lt = false;
    uint32_t skip = 0;
    int skip_depth = 0;
    std::vector<bool> cells;  // per open table: a cell is open
    {
      // Documents without a BODY tag are body from the start.
      sgml_access probe;
      probe.setup(&document, -1, -1, -1, -1);
      probe.setup();
      std::vector<char> b(1 << 20);
      while (probe.parse.next_item(b.data(), static_cast<int>(b.size())) == 0)
        if (probe.parse.item_type == SPI_TYPE_TAG && (probe.element.data.element & 0xF000FFFFu) == body) body_tag = true;
    }
    in_body = !body_tag;
    while (scan.parse.next_item(buffer.data(), static_cast<int>(buffer.size())) == 0) {
      sgml_parse& p = scan.parse;
      const bool unclosed = p.item_type == SPI_TYPE_TAG && (p.item_result & SPI_RC_NO_CLOSE_ERROR);
      if (p.item_type == SPI_TYPE_TAG && !unclosed) {
        const uint32_t token = scan.element.data.element;
        const uint32_t start = 0x10000000u | (token & 0xFFFFu);
        const bool is_start = (token & 0xF0000000u) == 0x10000000u, is_end = (token & 0xF0000000u) == 0x20000000u;
        const bool empty = (scan.element.data.flags & SGML_DATA_EMPTY_TAG) || sgml_code::is_self_contained_element(start) == 1;
        if (skip) {
          if (start == skip && is_start && !empty) ++skip_depth;
          if (start == skip && is_end && --skip_depth == 0) skip = 0;
          continue;
        }
        if (is_start && start == body) in_body = true;
        if (!is_start && !is_end) continue;
        if (is_start && (start == script || start == style || start == title || start == map)) {
          skip = start;
          skip_depth = 1;
          continue;
        }
        const std::string tag(buffer.data(), static_cast<size_t>(std::max(p.item_length, 0)));
        std::string folded;
        for (char c : tag)
          if (c != ' ' && c != '\t' && c != '\r' && c != '\n') folded += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        if (is_start && !empty && folded.find("display:none") != std::string::npos) {
          skip = start;
          skip_depth = 1;
          continue;
        }
        if (start == table) {
          if (is_start) cells.push_back(false);
          else if (!cells.empty()) cells.pop_back();
        } else if (!cells.empty() && (start == td || start == th)) {
          cells.back() = is_start;
        } else if (!cells.empty() && start == tr) {
          cells.back() = false;
        }
        continue;
      }
      // The revision mark pseudo tag "&lt/R&gt" reads as "&lt", "/R", "&gt".
      const bool after_lt = previous_lt;
      previous_lt = p.item_type == SPI_TYPE_CHAR && std::string(buffer.data()) == "&lt";
      if (after_lt && p.item_type == SPI_TYPE_TEXT && std::string(buffer.data()) == "/R") continue;
      if (skip || !in_body) continue;
      if (p.item_type != SPI_TYPE_TEXT && !unclosed) continue;
      if (!cells.empty() && !cells.back()) continue;
      if (p.item_start_y != p.item_end_y) continue;
      out[p.item_start_y].push_back({p.item_start_x, p.item_end_x});
    }
    return out;
  }
  // Problems found, at most a few listed.
  std::vector<std::string> text_coverage_problems() {
    std::map<int32_t, std::vector<uint8_t>> covered;
    std::map<int32_t, int32_t> sizes;
    auto line_size = [&](int32_t line) {
      auto found = sizes.find(line);
      if (found == sizes.end()) found = sizes.emplace(line, static_cast<int32_t>(line_text(line).size())).first;
      return found->second;
    };
    for (const section_run& run : runs()) {
      const ro_box_s& r = run.record;
      if (r.link >= 1 || r.s_line < 0 || r.e_line < r.s_line) continue;
      for (int32_t line = r.s_line; line <= r.e_line; ++line) {
        std::vector<uint8_t>& bytes = covered[line];
        const int32_t size = line_size(line);
        if (bytes.size() < static_cast<size_t>(size)) bytes.resize(static_cast<size_t>(size));
        const int32_t from = line == r.s_line ? std::max(r.s_pos, 0) : 0;
        const int32_t to = line == r.e_line ? std::min(r.e_pos, size) : size;
        for (int32_t x = from; x < to; ++x) ++bytes[static_cast<size_t>(x)];
      }
    }
    std::vector<std::string> problems;
    for (const auto& [line, items] : body_text_items()) {
      const std::vector<uint8_t>* bytes = covered.count(line) ? &covered[line] : nullptr;
      for (const auto& [from, to] : items)
        for (int32_t x = from; x < to; ++x) {
          const int count = bytes && static_cast<size_t>(x) < bytes->size() ? (*bytes)[static_cast<size_t>(x)] : 0;
          if (count == 1) continue;
          if (problems.size() < 8)
            problems.push_back("line " + std::to_string(line) + " column " + std::to_string(x) + ": " +
                               std::to_string(count) + " runs in \"" + line_text(line).substr(static_cast<size_t>(from), 40) + "\"");
          else if (problems.size() == 8)
            problems.push_back("...");
          break;
        }
    }
    return problems;
  }
  void expect_text_in_one_run() {
    const std::vector<std::string> problems = text_coverage_problems();
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
  }
};

}  // namespace compose_test
