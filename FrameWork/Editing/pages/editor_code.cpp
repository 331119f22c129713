// The header or footer code the page-break dialog reads back from one of its
// editors on OK: the size limit, the "(mixed)" marker, the no-break space of
// an empty editor, the coding check and the reduction of the code to the
// part that belongs in a header or footer block.
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Editing/editing/editing.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

constexpr int EDITOR_CODE_LIMIT = 4096;

// HTML, HEAD and BODY tags, a DOCTYPE or an XML declaration.
bool is_document_level(sgml_access& access) {
  const char* item = access.get_item_buffer();
  if (item[0] == '<' && (item[1] == '!' || item[1] == '?')) {
    std::string head(item, strnlen(item, 9));
    for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return head.rfind("<!doctype", 0) == 0 || head.rfind("<?xml", 0) == 0;
  }
  char name[64] = "";
  access.element.token_to_element(access.element.data.element, name);
  std::string lower = name;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (!lower.empty() && lower[0] == '/') lower.erase(0, 1);
  return lower == "html" || lower == "head" || lower == "body";
}

bool is_body_start(sgml_access& access) {
  char name[64] = "";
  access.element.token_to_element(access.element.data.element, name);
  return (access.element.data.element & 0xF0000000u) == 0x10000000u && (name[0] == 'b' || name[0] == 'B') &&
         (std::strcmp(name + 1, "ody") == 0 || std::strcmp(name + 1, "ODY") == 0);
}

void add_collapsed(std::string* out, const char* text) {
  bool space = false;
  for (const char* c = text; *c; ++c) {
    if (std::isspace(static_cast<unsigned char>(*c))) {
      space = true;
      continue;
    }
    if (space && !out->empty()) *out += ' ';
    space = false;
    *out += *c;
  }
  if (space && !out->empty()) *out += ' ';
}

}  // namespace

int editing::reduce_editor_code(const char* code, std::string* out) {
  out->clear();
  sgml_access access;
  if (const int rc = access.set_string(code); rc < 0) return rc;
  access.parse.set_comment_mode(2);
  char* item = access.get_item_buffer();
  const int size = access.get_item_buffer_size();
  bool started = false, skipping = false;
  // What the last copied item was: 0 none, 1 text, inline or opening block
  // tag (a blank may follow), 2 closing block tag (nothing follows).
  int last = 0;
  while (access.parse.next_item(item, size) == 0) {
    const int type = access.parse.item_type;
    if (!started) {
      if (type == SPI_TYPE_SPACE) continue;
      started = true;
      if (type == SPI_TYPE_TAG && is_document_level(access)) {
        // A whole document: its BODY's content, or nothing without one.
        skipping = true;
      }
    }
    if (skipping) {
      if (type == SPI_TYPE_TAG && is_body_start(access)) skipping = false;
      continue;
    }
    if (type == SPI_TYPE_SPACE) {
      if (last == 1 && !out->empty() && out->back() != ' ') *out += ' ';
      continue;
    }
    if (type == SPI_TYPE_TAG) {
      if (is_document_level(access)) break;
      const uint32_t token = access.element.data.element;
      const bool closing = (token & 0xF0000000u) == 0x20000000u;
      const uint32_t start_code = (token & 0x0FFFFFFFu) | 0x10000000u;
      if (closing && !sgml_code::is_inline_element(start_code)) {
        while (!out->empty() && out->back() == ' ') out->pop_back();
        *out += item;
        last = 2;
      } else {
        *out += item;
        last = 1;
      }
      continue;
    }
    if (last == 2) {
      std::string text;
      add_collapsed(&text, item);
      while (!text.empty() && text.front() == ' ') text.erase(0, 1);
      *out += text;
    } else {
      add_collapsed(out, item);
    }
    last = 1;
  }
  while (!out->empty() && out->back() == ' ') out->pop_back();
  if (out->empty()) *out = parser.get_nbsp();
  return 0;
}

int editing::read_editor_code(const char* text, int header, std::string* out, std::vector<std::string>* errors) {
  errors->clear();
  const std::string code = text != nullptr ? text : "";
  if (static_cast<int>(code.size()) >= EDITOR_CODE_LIMIT) {
    say(editing_messages::CODE_TOO_LONG, EDITOR_CODE_LIMIT, static_cast<int>(code.size()) - (EDITOR_CODE_LIMIT - 1));
    return ERROR_SOFT;
  }
  if (code == EDITING_MIXED_CODE) {
    *out = "(mixed)";
    return 0;
  }
  if (code.empty()) {
    *out = parser.get_nbsp();
    return 0;
  }
  class log findings;
  sgml_code checker;
  if (const int rc = checker.check_code(code.c_str(), &findings, 0); IsSevere(rc)) return rc;
  char line[1024];
  for (int i = 0; findings.get_message(i, line, sizeof line) >= 0; ++i) errors->push_back(line);
  if (!errors->empty()) {
    errors->insert(errors->begin(), header ? "HTML Coding Error(s) in Header" : "HTML Coding Error(s) in Footer");
    return ERROR_SOFT;
  }
  return reduce_editor_code(code.c_str(), out);
}
