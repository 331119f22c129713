// A document and an element table built by hand for the writer tests: lines
// are added with their attributes, elements are laid over them as the block
// passes would, and the output pool is read back with "\n" for its CR line
// ends.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Format/reformat/reformat.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"

class ReformatWriterFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ui_set_quiet(true);
    ASSERT_EQ(document.map_new(MD_MAP_SILENT, 0, 0), 0);
    engine.set_mapped_data(&document);
    engine.first_line = 0;
    engine.average_right_margin = 80;
    // The text options as built in.
    engine.options.add_edgar_tags = 1;
    engine.options.character_set_mode = 0;
    engine.options.convert_white_text = 1;
    engine.options.capital_character_flag = 1;
    engine.options.reflow_right_margin = 80;
    engine.options.full_justify = 1;
    engine.options.single_line_paragraph = 1;
    engine.options.indent_level_calculation = 1;
  }

  // Empties the document, the tables, the output and the messages.
  void restart() {
    engine.output_pool.reset();
    engine.message_pool.reset();
    engine.lines.clear();
    engine.elements.clear();
    engine.messages.clear();
    engine.message_count = engine.line_count = engine.element_count = 0;
    engine.revision_open = engine.output_line = engine.unrecognised_blocks = 0;
    document.map_clear_contents();
  }

  // A line of UTF-16 text; attributes one per character (empty: plain).
  void add_line(const std::u16string& text, std::vector<uint32_t> attributes = {}) {
    if (attributes.empty()) attributes.assign(text.size(), 0x40000000u);
    attributes.push_back(0);
    const int at = document.get_total_lines();
    ASSERT_EQ(document.insert_line(at, text.c_str(), attributes.data()), 0);
    rt_line_s record{};
    record.element = -1;
    record.type_letter = '-';
    record.blk = text.find_first_not_of(u' ') == std::u16string::npos ? 1 : 0;
    size_t first = text.find_first_not_of(u' ');
    record.l_m = first == std::u16string::npos ? 0 : static_cast<int>(first);
    record.r_m = static_cast<int>(text.find_last_not_of(u' ') + 1);
    engine.lines.push_back(record);
    engine.line_count = static_cast<int>(engine.lines.size());
  }
  void add_line(const std::string& text) { add_line(std::u16string(text.begin(), text.end())); }
  void add_lines(const std::vector<std::string>& texts) {
    for (const std::string& text : texts) add_line(text);
  }

  // An element over lines first..last; blank lines after it are lettered "S"
  // as the passes mark them.
  int add_element(int type, int first, int last, rt_element_s values = {}, int blanks_after = 0) {
    static const char letters[] = "uPHtTRBS";
    values.type = type;
    values.first_line = first;
    values.last_line = last;
    const int index = static_cast<int>(engine.elements.size());
    for (int line = first; line <= last; ++line) {
      engine.lines[static_cast<size_t>(line)].element = index;
      engine.lines[static_cast<size_t>(line)].type_letter = type >= 0 && type <= 7 ? letters[type] : 'u';
      if (engine.lines[static_cast<size_t>(line)].flags & 0x10000000u) values.flags |= RT_ELEMENT_REVISED;
    }
    for (int line = last + 1; line <= last + blanks_after; ++line) engine.lines[static_cast<size_t>(line)].type_letter = 'S';
    engine.elements.push_back(values);
    engine.element_count = static_cast<int>(engine.elements.size());
    return index;
  }

  // A paragraph reflowed to the margin with the indents given.
  int add_paragraph(int first, int last, int margin, int first_indent = 0, int body_indent = 0, uint32_t flags = 0,
                    int blanks = 0) {
    rt_element_s values{};
    values.first_indent = first_indent;
    values.body_indent = body_indent;
    values.value_4 = margin;
    values.value_5 = blanks;
    values.flags = flags;
    return add_element(RT_PARAGRAPH, first, last, values, blanks);
  }

  std::string output() {
    const int size = engine.output_pool.get_pool_size();
    std::string text = size > 0 ? std::string(engine.output_pool.get_string_pointer(0), static_cast<size_t>(size)) : "";
    for (char& c : text)
      if (c == '\r') c = '\n';
    return text;
  }

  std::string message(int n) {
    const char* text = engine.message_pool.get_string_pointer(engine.messages[static_cast<size_t>(n)].message);
    return text ? text : "";
  }

  mapped_data document;
  reformat engine;
};
