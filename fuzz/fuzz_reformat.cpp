// The reformatting engine over hostile text: the first bytes choose
// AutoFormat or DaruZovu to HTML, the options and a selection; the rest is
// the document. Whatever the input, the run ends with a code, the output is
// at most eight times the input plus a constant, every placed message lies
// inside the output, and one undo gives the document back byte for byte.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Format/reformat/reformat.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

namespace {

constexpr size_t CONTROL_BYTES = 6;
constexpr size_t OUTPUT_CONSTANT = 4096;

std::vector<std::string> document_lines(mapped_data* document) {
  std::vector<std::string> out;
  std::vector<char> buffer(1 << 20);
  for (int i = 0; i < document->get_total_lines(); ++i) {
    int length = 0;
    if (document->read_line(i, buffer.data(), &length) < 0) length = 0;
    out.emplace_back(buffer.data(), static_cast<size_t>(length));
  }
  return out;
}

void set_options(const uint8_t* control) {
  rt_options_s* o = reformat::remembered_options();
  reformat::options_set_default(o);
  o->scope = (control[0] & 0x02) ? RT_SCOPE_SELECTION : RT_SCOPE_ENTIRE;
  o->add_edgar_tags = control[1] & 1;
  o->character_set_mode = (control[1] >> 1) % 3;
  o->convert_white_text = (control[1] >> 3) & 1;
  o->capital_character_flag = (control[1] >> 4) & 0x07;
  o->reflow_right_margin = control[2] < 32 ? 0 : 40 + control[2] % 217;
  o->full_justify = control[3] & 1;
  o->single_line_paragraph = (control[3] >> 1) & 1;
  o->indent_level_calculation = (control[3] >> 2) & 1;
}

// The output's lines (CR ends) and the messages placed on them.
void check_output(reformat* engine, size_t input_size) {
  const int size = engine->output_pool.get_pool_size();
  require(size >= 0 && static_cast<size_t>(size) <= 8 * input_size + OUTPUT_CONSTANT);
  std::vector<int> lengths;
  int length = 0;
  const char* text = size > 0 ? engine->output_pool.get_string_pointer(0) : "";
  for (int i = 0; i < size; ++i) {
    if (text[i] == '\r') {
      lengths.push_back(length);
      length = 0;
    } else {
      ++length;
    }
  }
  lengths.push_back(length);
  for (const log_entry_s& entry : engine->messages) {
    if (entry.sy < 0) {
      require(entry.sx == -1);
      continue;
    }
    require(static_cast<size_t>(entry.sy) < lengths.size());
    require(entry.sx >= 0 && entry.sx <= lengths[static_cast<size_t>(entry.sy)]);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < CONTROL_BYTES) return 0;
  static const bool quiet = [] {
    platform::ui_set_quiet(true);
    return true;
  }();
  (void)quiet;
  const bool html = data[0] & 0x01;
  const bool write_back = data[0] & 0x04;
  set_options(data);
  const std::string text(reinterpret_cast<const char*>(data + CONTROL_BYTES), size - CONTROL_BYTES);
  // Lines inserted one by one into a new document that keeps undo.
  mapped_data document;
  if (document.map_new(MD_MAP_SILENT | MD_MAP_UNDO, 0, 0) != 0) return 0;
  size_t start = 0;
  for (int line = 0; start <= text.size() && line < 20000; ++line) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    if (document.insert_line(line, text.substr(start, end - start).c_str()) != 0) break;
    start = end + 1;
  }
  const std::vector<std::string> before = document_lines(&document);
  edit_data_exchange exchange;
  if (exchange.setup_from_mapped_data(&document) != 0) return 0;
  if (data[0] & 0x02) {
    const int lines = document.get_total_lines() + 1;
    const int first = data[4] % lines, last = first + data[5] % lines;
    exchange.set_select(data[4] % 7, first, data[5] % 5, last, (data[0] & 0x08) ? 2 : 1, 0);
  }
  reformat engine;
  const int run_flags = RT_NO_DIALOG | RT_NO_LOG | (write_back ? 0 : RT_NO_WRITE_BACK);
  const int result = html ? engine.auto_code_html(&exchange, run_flags) : engine.auto_format(&exchange, run_flags);
  check_output(&engine, text.size());
  if (result < 0 || !write_back) {
    require(document_lines(&document) == before);
  } else if (document_lines(&document) != before) {
    require(document.undo(1, nullptr) == 0);
    require(document_lines(&document) == before);
  }
  return 0;
}
