// Loading a message string from a module's string table and cutting it into
// type, help, text and hint; the type picks the icon and whether the answer
// may be remembered.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/core/message_box_detail.h"
#include "FrameWork/Support/core/string_table.h"
#include "Platform/win_error.h"

namespace mb::detail {

namespace {

constexpr int PARSE_NOT_BOX_FORM = static_cast<int>(0x80000000u);
constexpr int PARSE_NOT_FOUND = static_cast<int>(0x80000002u);
constexpr int PARSE_BAD_FORMAT = static_cast<int>(0x80000003u);
constexpr size_t MAX_TEXT_FIELD = 512;

bool is_letter_or_digit(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// Type F: an icon file under the application folder. No icon can be drawn
// yet, but a missing file is still reported.
void check_icon_file(const char* type) {
  std::string path = support::app()->app_path;
  path += type[1] ? type + 2 : "";
  int result = 0;
  HANDLE handle = file::open(path.c_str(), 0, &result);
  if (handle == INVALID_HANDLE_VALUE) {
    mb::internal("mb_parse_message_icon", path.c_str(), 2, static_cast<int>(win_error::get_last()));
    return;
  }
  file::close(handle);
}

}  // namespace

void parse_message_icon(mb_control_s* box, const char* type) {
  box->icon_x = 12;
  box->icon_y = 14;
  box->remember = 0;
  box->type_letter = upper(type[0]);
  switch (box->type_letter) {
    case 'I': case 'N': case 'Q': case 'S': case 'X': case 'R':
      break;
    case 'F':
      check_icon_file(type);
      return;  // an icon file is never rememberable
    default:
      mb::internal("mb_parse_message_icon", 1, -1);
      return;
  }
  if (type[1] == 'D' || type[1] == 'd') box->remember = 1;
}

// The fields are cut in place in raw_text; the first three delimiters after
// the type end the type, help and text fields.
int parse_message(mb_control_s* box) {
  const char* entry = support::load_module_string(box->string_instance, box->string_id);
  if (!entry) {
    snprintf(box->text, sizeof(box->text), "-- Resource %d not found", box->string_id);
    return PARSE_NOT_FOUND;
  }
  snprintf(box->raw_text, sizeof(box->raw_text), "%s", entry);
  char delimiter = box->raw_text[0];
  if (is_letter_or_digit(delimiter)) return PARSE_NOT_BOX_FORM;
  char* fields[4] = {box->raw_text + 1, nullptr, nullptr, nullptr};
  int found = 1;
  for (char* at = box->raw_text + 1; delimiter && *at && found < 4; ++at) {
    if (*at != delimiter) continue;
    *at = 0;
    if (at[1]) fields[found] = at + 1;
    ++found;
  }
  char* help = fields[1];
  char* text = fields[2];
  if (!help || !text) {
    snprintf(box->text, sizeof(box->text), "-- Resource %d bad format (2)", box->string_id);
    return PARSE_BAD_FORMAT;
  }
  parse_message_icon(box, fields[0]);
  if (*help) box->help = help;
  if (strlen(text) > MAX_TEXT_FIELD)
    snprintf(box->text, sizeof(box->text), "-- Resource %d bad format (3)", box->string_id);
  else
    snprintf(box->text, sizeof(box->text), "%s", text);
  box->hint = fields[3];
  return 0;
}

}  // namespace mb::detail
