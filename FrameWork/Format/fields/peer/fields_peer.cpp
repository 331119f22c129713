// The field tool for the peer checks: "numbers STYLE FROM TO" prints the
// number text of each value in a Sequence style; "starts STYLE" reads start
// texts, one a line, from the standard input and prints the counter each one
// sets in a group of that style; "toc IN OUT" puts an
// Auto-TOC field of every level at the start of the body and rebuilds it;
// "update IN OUT" runs the global update twice and writes the document
// after the first and second run (OUT.1, OUT.2).
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "FrameWork/Format/fields/html_field.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/documents/tests/document_text.h"
#include "Platform/file_save.h"
#include "Platform/user_interface.h"

namespace {

std::string parameter_text;
void params(const char* text) {
  parameter_text = text;
  format::app()->c_function_params = parameter_text.data();
}

bool read_file(const char* name, std::string* out) {
  std::ifstream in(name, std::ios::binary);
  if (!in) return false;
  std::stringstream buffer;
  buffer << in.rdbuf();
  *out = buffer.str();
  return true;
}

// The document's text as the source had it: lines joined by the source's
// line ending, with the final one when the source ended with one.
bool save(mapped_data& document, const std::string& source, const std::string& name) {
  const bool crlf = source.find("\r\n") != std::string::npos;
  std::string text;
  for (char c : document_text(document)) {
    if (c == '\n' && crlf) text += '\r';
    text += c;
  }
  if (!source.empty() && source.back() == '\n' && (text.empty() || text.back() != '\n')) text += crlf ? "\r\n" : "\n";
  return platform::save_whole_file(name.c_str(), text.data(), text.size());
}

int numbers(const char* style, int from, int to) {
  const int code = html_field::sequence_get_type(style);
  for (long long value = from; value <= to; ++value) {  // to may be INT_MAX
    std::string text;
    html_field::sequence_create_string(code, static_cast<int>(value), &text);
    std::printf("%lld\t%s\n", value, text.c_str());
  }
  return 0;
}

int starts(const char* style) {
  const int code = html_field::sequence_get_type(style);
  char line[256];
  while (std::fgets(line, sizeof line, stdin)) {
    line[std::strcspn(line, "\r\n")] = 0;
    fld_seq_group_s group{};
    group.style = code;
    html_field::sequence_next(&group, 1, line);
    std::printf("%s\t%d\n", line, group.level[0]);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  platform::ui_set_quiet(true);
  format::keep_app_record(support::app());
  const std::string mode = argv[1];
  if (mode == "numbers" && argc == 5)
    return numbers(argv[2], static_cast<int>(std::atoll(argv[3])), static_cast<int>(std::atoll(argv[4])));
  if (mode == "starts" && argc == 3) return starts(argv[2]);
  if (argc != 4) return 2;
  std::string source;
  if (!read_file(argv[2], &source)) return 3;
  mapped_data document;
  edit_data_exchange exchange;
  uint64_t flags = MD_MAP_KEEP_TABS;
  if (document.map_string(source.c_str(), &flags, nullptr) != 0) return 3;
  document.current_name = argv[2];
  if (exchange.setup_from_mapped_data(&document) != 0) return 3;
  exchange.select_mode = 0;
  if (mode == "toc") {
    // The field goes after the body's start tag (or at the start).
    const std::string text = document_text(document);
    size_t body = text.find("<body");
    if (body == std::string::npos) body = text.find("<BODY");
    size_t at = body == std::string::npos ? 0 : text.find('>', body) + 1;
    int line = 0;
    size_t line_start = 0;
    for (size_t i = 0; i < at; ++i)
      if (text[i] == '\n') {
        ++line;
        line_start = i + 1;
      }
    const int column = static_cast<int>(at - line_start);
    md_segment_s segment{};
    segment.region = {column, line, column, line};
    char field_text[] = "<!-- Field: Auto-TOC; Level: 1,2,3,4,5,6 -->\r<!-- Field: /Auto-TOC -->";
    segment.text = field_text;
    segment.flags = MD_SEGMENT_CR;
    if (exchange.write_segment(&segment) < 0) return 4;
    html_field tool;
    params("NoQuery: true");
    char error[256] = {};
    const int rc = tool.update_field_auto_toc(&exchange, column + 1, line, nullptr, error);
    if (rc < 0) {
      std::fprintf(stderr, "%08X %s\n", static_cast<unsigned>(rc), error);
      return 4;
    }
    return save(document, source, argv[3]) ? 0 : 3;
  }
  if (mode == "update") {
    for (int run = 1; run <= 2; ++run) {
      params("NoQuery: true; UpdateAll: true");
      html_field tool;
      if (const int rc = tool.update_fields(&exchange, nullptr); rc < 0) {
        std::fprintf(stderr, "update %d: %08X\n", run, static_cast<unsigned>(rc));
        return 4;
      }
      if (!save(document, source, std::string(argv[3]) + "." + std::to_string(run))) return 3;
    }
    return 0;
  }
  return 2;
}
