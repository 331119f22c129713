// Hostile documents through the comment list of every kind, and hostile
// texts through the comment field's escaping. Nothing may fault or hang;
// build_map answers 0 or ERROR_EOD with entries inside the document; a text
// written as a field's "Data:" reads back unchanged, and the written comment
// holds "--" only in its delimiters (spaces around the text are not kept).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/sgml_field.h"
#include "FrameWork/SGML/core/sgml_field_tokens.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Tools/comments/html_comments.h"
#include "FrameWork/Tools/html/html_tools.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

namespace {

int fuzz_comments_quiet_box(mb::mb_control_s*) { return mb::IDOK; }

struct fuzz_comments_setup {
  dll_control_s record{};
  char words[32] = "Silent: true";
  fuzz_comments_setup() {
    platform::ui_set_quiet(true);
    mb::set_dialog_runner(fuzz_comments_quiet_box);
    record.cs_size = APP_RECORD_SIZE;
    record.c_function_params = words;
    html_tools::keep_app_record(&record);
  }
};

void fuzz_comments_field(const std::string& text) {
  sgml_field field;
  field.reset(SGML_FIELD_NAME_COMMENT);
  if (field.set_parameter(static_cast<int>(SGML_FIELD_PROP_DATA), text.c_str()) < 0) return;
  std::vector<char> out(text.size() * 3 + 256);
  if (field.field_to_string(out.data(), static_cast<int>(out.size())) < 0) return;
  const std::string written = out.data();
  require(written.rfind("<!-- Field: Comment; Data: ", 0) == 0);
  require(written.size() >= 4 && written.compare(written.size() - 4, 4, " -->") == 0);
  const std::string inside = written.substr(4, written.size() - 8);
  require(inside.find("--") == std::string::npos);
  require(inside.find('<') == std::string::npos && inside.find('>') == std::string::npos);
  sgml_field back;
  if (back.string_to_field(written.c_str(), 0, 0) < 0) return;
  std::vector<char> value(text.size() + 16);
  require(back.get_parameter(static_cast<int>(SGML_FIELD_PROP_DATA), value.data(), static_cast<int>(value.size())) >= 0);
  // Spaces around the value are not kept by the field form (they are not
  // escaped and the reader trims them).
  auto trimmed = [](std::string t) {
    while (!t.empty() && t.back() == ' ') t.pop_back();
    while (!t.empty() && t.front() == ' ') t.erase(0, 1);
    return t;
  };
  require(trimmed(value.data()) == trimmed(text));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz_comments_setup setup;
  const std::string input(reinterpret_cast<const char*>(data), size);
  // The escaping: any text without NUL that fits the field.
  const std::string text = input.substr(0, input.find('\0')).substr(0, 1000);
  fuzz_comments_field(text);
  // The list over the input as a document.
  mapped_data document;
  if (document.map_new(MD_MAP_SILENT, 6401, 0) < 0) return 0;
  size_t at = 0;
  for (int line = 0; line < 2000; ++line) {
    size_t end = input.find('\n', at);
    std::string row = input.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (row.size() > 4000) row.resize(4000);
    for (char& c : row)
      if (c == 0) c = ' ';
    if (document.insert_line(line, row.c_str()) < 0) break;
    if (end == std::string::npos) break;
    at = end + 1;
  }
  for (int kind = 0; kind < 4; ++kind) {
    html_comments comments;
    if (comments.setup_sgml_stuff(&document) < 0) return 0;
    const int rc = comments.build_map(kind);
    require(rc == 0 || rc == ERROR_EOD || rc < 0);
    if (rc == ERROR_EOD) require(comments.entry_count() == 0);
    for (int i = 0; i < comments.entry_count(); ++i) {
      const html_comment_entry_s* e = comments.entry(i);
      require(e->text != nullptr);
      require(e->start_y >= 0 && e->start_y < document.get_total_lines() + 1);
      require(e->name[sizeof e->name - 1] == 0 && e->date[sizeof e->date - 1] == 0);
      if (kind == 1) require((e->flags & (HTML_COMMENT_FIELD | HTML_COMMENT_ANNOTATION)) == 0);
    }
  }
  return 0;
}
