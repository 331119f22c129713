// A small document for the engine's tests: lines loaded into a new
// document, an exchange over it, and the engine run over a range.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/Format/reformat/reformat.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"

namespace reformat_test {

// Four lines of a paragraph: the first starts with a capital, the last ends
// a sentence, all score 100.
inline const std::string P1 = "The committee met on the first day of the month to talk about the";
inline const std::string P2 = "plans that were made for the coming year and the work that was to";
inline const std::string P3 = "be done by all of the members who had been asked to take part in";
inline const std::string P4 = "the effort, and they agreed on a date for the next meeting of all.";

using text_lines = std::vector<std::string>;

class document_fixture {
 public:
  explicit document_fixture(const text_lines& text) {
    document.map_new(MD_MAP_SILENT | MD_MAP_UNDO, 0, 0);
    for (size_t i = 0; i < text.size(); ++i) document.insert_line(static_cast<int>(i), text[i].c_str());
    exchange.setup_from_mapped_data(&document);
  }
  ~document_fixture() { document.map_close(); }
  text_lines all() {
    text_lines out;
    std::vector<char> buffer(1 << 20);
    for (int i = 0; i < document.get_total_lines(); ++i) {
      int length = 0;
      document.read_line(i, buffer.data(), &length);
      out.emplace_back(buffer.data(), static_cast<size_t>(length));
    }
    return out;
  }

  mapped_data document;
  edit_data_exchange exchange;
};

// The engine over every line of a document (the range's lines only, not
// the empty line after), with the options given.
inline int analyse(reformat* engine, mapped_data* document, const rt_options_s* options = nullptr) {
  engine->set_mapped_data(document);
  if (options != nullptr) engine->options = *options;
  engine->first_line = 0;
  engine->last_line = document->get_total_lines() - 1;
  return engine->build_element_table();
}

}  // namespace reformat_test
