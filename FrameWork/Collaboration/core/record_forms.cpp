// The shared parts of the task and notification forms.
#include "FrameWork/Collaboration/core/record_forms.h"

#include <cstring>

#include "FrameWork/Collaboration/core/collab_strings.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/strings/csv_string.h"
#include "FrameWork/Support/strings/date_format.h"
#include "FrameWork/Support/strings/xstring_pcdata.h"
#include "FrameWork/Support/strings/xstring_resource.h"

namespace record_forms {

namespace {

constexpr int FIELD_BUFFER_SIZE = 4096;
constexpr int DS_DATE_AT_TIME = 0x03000000;

// Folds ASCII letters only and ignores the locale, so bytes above 127 in a template are compared
// exactly.
char fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool matches_at(const std::string& text, size_t at, const char* name, size_t length) {
  if (at + length > text.size()) return false;
  for (size_t i = 0; i < length; ++i)
    if (fold(text[at + i]) != fold(name[i])) return false;
  return true;
}

// Copies the text in one pass and goes on behind each match in the source, so a value that
// contains its own placeholder name cannot make this pass loop.
void replace_all(std::string& text, const char* name, const std::string& value) {
  const size_t length = std::strlen(name);
  // An empty name would match everywhere without moving the position on, and the loop would never
  // end.
  if (length == 0) return;
  std::string result;
  size_t at = 0;
  bool any = false;
  while (at < text.size()) {
    if (matches_at(text, at, name, length)) {
      result += value;
      at += length;
      any = true;
    } else {
      result += text[at++];
    }
  }
  if (any) text.swap(result);
}

}  // namespace

// Offset 0 stands for an empty field, which is why no real text may be stored there. The result
// points into the area, so it lasts no longer than the record does.
const char* field_text(const char* area, int32_t offset) {
  if (offset <= 0 || offset >= CM_TEXT_AREA_SIZE) return "";
  return area + offset;
}

area_pool::area_pool(char* area, start how) {
  if (how == RESTART) {
    std::memset(area, 0, CM_TEXT_AREA_SIZE);
    pool_.set_pool_pointer(area, 0, CM_TEXT_AREA_SIZE);
    // Takes up bytes 0 to 2 with its NUL, so that no later text can get offset 0.
    pool_.put_string("--");
    // Makes offset 0 read as "". The second dash stays at position 1 on purpose: clearing it too
    // would put a pair of NULs at the front, and a later RESUME would take the area for an empty
    // one.
    area[0] = 0;
    return;
  }
  // Empty texts are never put, so stored texts are parted by single NULs and the first pair marks
  // their end. The scan stops one byte early because it also reads the byte behind.
  int used = 0;
  while (used < CM_TEXT_AREA_SIZE - 1 && !(area[used] == 0 && area[used + 1] == 0)) ++used;
  pool_.set_pool_pointer(area, used, CM_TEXT_AREA_SIZE);
}

int area_pool::put(const char* text, int length) {
  if (text == nullptr) return 0;
  if (length < 0) length = static_cast<int>(std::strlen(text));
  if (length == 0) return 0;
  // Counts the closing NUL and tests the room first, so a text that is too long leaves the earlier
  // ones as they were.
  if (pool_.test_pool_realloc(length + 1) != 0) return ERROR_OVERFLOW;
  int offset = 0;
  if (const int r = pool_.put_string(text, length, &offset); r < 0) return r;
  return offset;
}

int parse(const char* text, char* area, int32_t* offsets, const int* order, int count) {
  // Clears the offsets up front, so after a failure midway the fields not yet reached read as ""
  // and not as stale positions.
  for (int i = 0; i < count; ++i) offsets[order[i]] = 0;
  area_pool pool(area, area_pool::RESTART);
  csvString reader;
  reader.set_record(text != nullptr ? text : "");
  thread_local std::vector<char> field(FIELD_BUFFER_SIZE);
  reader.get_field(field.data(), FIELD_BUFFER_SIZE);  // the version: any is accepted
  for (int i = 0; i < count; ++i) {
    field[0] = 0;
    // A record with too few fields is accepted and the rest stay empty. With the fields "Plan", ""
    // and "High", the offsets become 3, 0 and 8.
    if (reader.get_field(field.data(), FIELD_BUFFER_SIZE) < 0) field[0] = 0;
    const int offset = pool.put(field.data());
    if (offset < 0) return offset;
    offsets[order[i]] = offset;
  }
  return 0;
}

// Expects out to hold a terminated text, empty if nothing goes before the record, with room for
// what is added, since no size is passed.
void write(const char* area, const int32_t* offsets, const int* order, int count, char* out) {
  int position = static_cast<int>(std::strlen(out));
  const int start = position;
  // The version field opens the record even behind a key.
  csvString::append_field("v1.0", out + start, nullptr, 0, 0);
  position = start + static_cast<int>(std::strlen(out + start));
  for (int i = 0; i < count; ++i) {
    // The CSV writer counts from the start of the record while position counts from the start of
    // out, hence the conversion both ways. With a 3-byte key in front, position 7 is 4 to the
    // writer.
    int at = position - start;
    csvString::append_field(field_text(area, offsets[order[i]]), out + start, &at, 0, 0);
    position = start + at;
  }
}

std::string fill(std::string text, const std::vector<placeholder>& values) {
  for (const placeholder& each : values) {
    // Raw is for values that are already markup. Escaping "&nbsp;" would show its letters on the
    // page.
    if (each.raw) {
      replace_all(text, each.name, each.value);
    } else {
      replace_all(text, each.name, as_html(each.value.c_str(), xString::PCDATA_CR_TO_BR |
                                                                   xString::PCDATA_LEADING_SPACES |
                                                                   xString::PCDATA_BACKSLASH_ESCAPES));
    }
  }
  return text;
}

std::string as_html(const char* value, int options) {
  if (value == nullptr || value[0] == 0) return "&nbsp;";
  char out[FIELD_BUFFER_SIZE];
  int position = 0;
  out[0] = 0;
  xString::append_string_as_pcdata(value, out, &position, FIELD_BUFFER_SIZE, options);
  return out;
}

std::string template_source(const cm_template_s* request) {
  if (request != nullptr && request->template_text != nullptr && request->template_text[0] != 0)
    return request->template_text;
  collab_strings::register_tables();
  // Starts out empty, so a lookup that writes nothing yields an empty template.
  char entry[FIELD_BUFFER_SIZE] = {};
  xString::get_string_4k(collab_strings::module(), collab_strings::TASK_ROW_TEMPLATE, entry, 1);
  return entry;
}

std::string iso_now() {
  char text[64] = {};
  date::date_to_string(text, date::DS_ISO_8601);
  return text;
}

std::string date_at_time_now() {
  char text[64] = {};
  date::date_to_string(text, DS_DATE_AT_TIME);
  return text;
}

}  // namespace record_forms
