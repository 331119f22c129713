// What the update engine needs of Include-Text fields: their parameters,
// the date and size stamp that tells whether the file changed, and the
// rebuild of one field. The loaders by file type come with the Include-Text
// commands; until then a rebuilt field keeps its present content.
#include <cstdio>
#include <cstring>

#include "FrameWork/Format/fields/html_field.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/strings/date_format.h"

namespace {

constexpr int STAMP_FORMAT = 0x05010028;

struct include_word_s {
  const char* word;
  int32_t fld_include_s::*flag;
};
constexpr include_word_s include_words[] = {{"EmptyContent", &fld_include_s::empty_content},
                                             {"InhibitUpdate", &fld_include_s::inhibit_update}};

}  // namespace

int html_field::include_text_load(fld_include_s* record) {
  // 1-2.
  if (field.get_parameter(static_cast<int>(SGML_FIELD_PROP_FILE), record->file, sizeof record->file) < 0 ||
      !record->file[0]) {
    append_field_error("\"Name\" Parameter Missing");
    return ERROR_SYNTAX;
  }
  if (const int rc = resolve_filename(record->file, record->path, sizeof record->path); rc < 0) return rc;
  // 3.
  field.get_parameter(static_cast<int>(SGML_FIELD_PROP_DATE), record->date, sizeof record->date);
  int size = 0;
  record->has_size = field.get_parameter(static_cast<int>(SGML_FIELD_PROP_SIZE), &size) >= 0 ? 1 : 0;
  record->size = static_cast<uint32_t>(size);
  field.get_parameter(static_cast<int>(SGML_FIELD_PROP_OPTIONS), record->options, sizeof record->options);
  for (const include_word_s& w : include_words) record->*w.flag = sgml_field::is_option_on(record->options, w.word);
  field.get_parameter(static_cast<int>(SGML_FIELD_PROP_NAME), record->name, sizeof record->name);
  return 0;
}

int html_field::include_text_set(fld_include_s* record, int stamp) {
  // The other parameters stay; the stamp is refreshed or dropped.
  field.set_parameter(static_cast<int>(SGML_FIELD_PROP_FILE), record->file);
  field.delete_parameter(static_cast<int>(SGML_FIELD_PROP_DATE));
  field.delete_parameter(static_cast<int>(SGML_FIELD_PROP_SIZE));
  FILETIME written{};
  if (stamp && file::get_modified_time(record->path, &written) >= 0) {
    char text[64] = {};
    date::file_time_to_string(written, text, STAMP_FORMAT);
    uint64_t size = 0;
    file::get_size(record->path, &size);
    field.set_parameter(static_cast<int>(SGML_FIELD_PROP_DATE), text);
    field.set_parameter(static_cast<int>(SGML_FIELD_PROP_SIZE), static_cast<int>(size));
  }
  return 0;
}

int html_field::include_text_check_file(fld_include_s* record) {
  if (std::strcmp(record->file, "~application") == 0) return 0;
  FILETIME written{};
  if (const int rc = file::get_modified_time(record->path, &written); rc < 0) return rc;
  char text[64] = {};
  date::file_time_to_string(written, text, STAMP_FORMAT);
  uint64_t size = 0;
  if (const int rc = file::get_size(record->path, &size); rc < 0) return rc;
  return std::strcmp(text, record->date) == 0 && record->has_size && record->size == size ? 1 : 0;
}

int html_field::include_text_load_file(fld_include_s* record) {
  if (record->empty_content) return 0;
  // No loader yet: the field's present content stands.
  return field.get_field_content(field.start_x, field.start_y, &content);
}

int html_field::update_field_include_text(edit_area_s* area) {
  // 1-2.
  fld_include_s record{};
  if (const int rc = include_text_load(&record); rc < 0) return rc;
  edit_area_s close{};
  if (const int rc = find_close(&close, "Include-Text"); rc < 0) return rc;
  area->end_x = close.end_x;
  area->end_y = close.end_y;
  // 3. The present content is read before the field is rebuilt.
  xStringPool present("html_field");
  if (const int rc = field.get_field_content(field.start_x, field.start_y, &present); IsSevere(rc)) return rc;
  include_text_set(&record, 1);
  char opening[8192];
  if (const int rc = field.field_to_string(opening, sizeof opening); rc < 0) return rc;
  content.append_string(opening);
  content.append_string("\r");
  // 4.
  std::string body;
  if (!record.empty_content && present.get_pool_size() > 0)
    body.assign(present.get_string_pointer(0), static_cast<size_t>(present.get_pool_size()));
  // 5.
  while (!body.empty() && (body.back() == ' ' || body.back() == '\t' || body.back() == '\r' || body.back() == '\n'))
    body.pop_back();
  while (!body.empty() && (body.front() == '\r' || body.front() == '\n')) body.erase(body.begin());
  if (!body.empty()) {
    content.append_string(body.c_str(), static_cast<int>(body.size()));
    content.append_string("\r");
  }
  content.append_string("<!-- Field: /Include-Text -->");
  return 0;
}
