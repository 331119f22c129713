// VTQ structure files: named groups, each followed by its items, one CSV
// record a line, read into an array of fixed records and written back.
#include <cstring>
#include <string>

#include "FrameWork/SGML/ixbrl/vtq_data.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/csv_string.h"

namespace {

constexpr int growth_step = 100;
constexpr const char* line_end = "\r\n";

// A text field into the pool: -1 when it is missing, or when empty and
// only_when_set.
int read_text_field(csvString& reader, std::string& field, xStringPool* pool, bool only_when_set, int32_t* word) {
  *word = -1;
  // The buffer is the one load_structure_file has grown to the line's length plus 2, so a field
  // taken out of that line fits.
  const int rc = reader.get_field(field.data(), static_cast<int>(field.size()));
  // A field that cannot be read is no error: the word stays -1 and the record is still built. Only
  // a failure of the pool is passed up.
  if (rc < 0) return 0;
  // Group lines pass only_when_set, so their empty fields stay -1. For items an empty field is put
  // into the pool and gets an offset of its own.
  if (only_when_set && !field[0]) return 0;
  int offset = 0;
  if (const int put = pool->put_string(field.c_str(), -1, &offset); put < 0) return put;
  *word = offset;
  return 0;
}

// A missing or unreadable number counts as 0, so short lines still load. Each call takes the
// reader's next field, which makes the order of calls the order of the columns.
int32_t read_number_field(csvString& reader) {
  int32_t value = 0;
  if (reader.get_field(&value) < 0) value = 0;
  return value;
}

// Reads four texts and then two numbers. The first text goes to group on a group line and to name
// on an item line. A group therefore keeps name at -1, and save_structure_file tells the two apart
// by that alone.
int read_record(const std::string& line, bool group, int32_t current_group, std::string& field, xStringPool* pool,
                vtq_structure_s* record) {
  csvString reader;
  reader.set_record(line.c_str());
  record->group = record->name = record->text_a = record->text_b = record->text_c = -1;
  int32_t* texts[] = {group ? &record->group : &record->name, &record->text_a, &record->text_b, &record->text_c};
  // An item carries the pool offset of its group's name, taken from the last group line read.
  if (!group) record->group = current_group;
  for (int32_t* word : texts)
    if (const int rc = read_text_field(reader, field, pool, group, word); rc < 0) return rc;
  record->value = read_number_field(reader);
  record->flags = read_number_field(reader);
  return 0;
}

// Turns both a negative offset and a failed lookup into an empty string, so the result can go
// straight to strlen and append_field.
const char* pool_text(xStringPool* pool, int32_t offset) {
  const char* text = offset >= 0 ? pool->get_string_pointer(offset) : nullptr;
  return text ? text : "";
}

}  // namespace

// Replaces the array's records but adds to the pool, which is not cleared, so loading again into
// the same pool keeps the earlier strings. An error part way leaves the records read so far in the
// array.
int vtq_support::load_structure_file(const char* path, mem_object* array, xStringPool* pool) {
  if (!path || !array || !pool) return ERROR_PARAMETER;
  if (!array->is_allocated()) {
    if (const int rc = array->alloc(sizeof(vtq_structure_s), "XBRL", "Tree", 0); rc < 0) return rc;
    array->acd.growth_step = growth_step;
  }
  // Reset before the file is opened, so a file that cannot be mapped leaves an empty array and not
  // the previous file's records.
  array->acd.used = 0;
  mapped_data document;
  if (const int rc = document.map_file(path, MD_MAP_READ_ONLY | MD_MAP_SILENT); rc < 0) return rc;
  std::string line, field;
  int32_t current_group = -1;
  bool have_group = false;
  for (int index = 0; index < document.get_total_lines(); ++index) {
    int size = 0;
    document.get_native_data_size(index, &size, nullptr);
    // read_line is given no buffer size, so the room is made beforehand: three times the native
    // size plus 16, which for a 10-byte line is 46. The string is cut back to its real length
    // afterwards.
    line.assign(static_cast<size_t>(size) * 3 + 16, '\0');
    if (const int rc = document.read_line(index, line.data(), nullptr); rc < 0) {
      mb::internal("vtq_support::load_structure_file", 1, rc);
      return rc;
    }
    line.resize(std::strlen(line.c_str()));
    if (line.empty() || line[0] == '#') continue;
    // The field buffer is shared by the lines and only grows, which saves an allocation for each
    // one.
    if (field.size() < line.size() + 2) field.assign(line.size() + 2, '\0');
    // Decided before the brackets are stripped, since afterwards nothing in the text marks a
    // group. The line <G1,Alpha> is then read as G1,Alpha.
    const bool group = line[0] == '<';
    if (group) {
      std::string plain;
      for (char c : line)
        if (c != '<' && c != '>') plain += c;
      line = plain;
    } else if (!have_group) {
      // Items ahead of the first group line have no group to belong to and are skipped.
      continue;
    }
    void* pointer = array->acd.pointer;
    // Keeps at least two free slots before a record is stored. The store below fetches acd.pointer
    // again and does not use the local copy, because growing may move the block.
    if (array->acd.allocated - array->acd.used < 2) {
      if (const int rc = array->auto_realloc(&pointer, 2); rc < 0) return rc;
    }
    vtq_structure_s record{};
    if (const int rc = read_record(line, group, current_group, field, pool, &record); rc < 0) return rc;
    if (group) {
      // Later items take this offset as their group until the next group line.
      current_group = record.group;
      have_group = true;
    } else if (record.name < 0) {
      continue;
    }
    static_cast<vtq_structure_s*>(array->acd.pointer)[array->acd.used++] = record;
  }
  return 0;
}

// Builds the whole text in memory and writes it at the end, so a field that fails to append
// returns before the file is touched. An array that was never allocated gives a file with just the
// two comment lines, which the loader skips.
int vtq_support::save_structure_file(const char* path, mem_object* array, xStringPool* pool) {
  if (!path || !array || !pool) return ERROR_PARAMETER;
  xStringPool text;
  std::string out = std::string("# VTQ Structure File") + line_end + "# " + line_end;
  const vtq_structure_s* records = static_cast<const vtq_structure_s*>(array->acd.pointer);
  const int count = array->is_allocated() ? array->acd.used : 0;
  for (int i = 0; i < count; ++i) {
    const vtq_structure_s& r = records[i];
    if (r.flags & VTQ_STRUCTURE_NOT_SAVED) continue;
    const bool group = r.name < 0;
    const int32_t texts[] = {group ? r.group : r.name, r.text_a, r.text_b, r.text_c};
    // Worst case for the record: each text doubled, in case every character needs escaping, plus 3
    // for two quotes and a separator, and 64 for the two numbers. Texts of 4, 0, 0 and 0
    // characters need 64 + 11 + 9 = 84.
    size_t need = 64;
    for (int32_t t : texts) need += 2 * std::strlen(pool_text(pool, t)) + 3;
    std::string record(need, '\0');
    int position = 0;
    // position is carried from call to call, the numbers included, so the fields follow one
    // another in the same order as read_record takes them.
    for (int32_t t : texts) {
      const int rc = csvString::append_field(pool_text(pool, t), record.data(), &position,
                                             static_cast<int>(record.size()), CSV_APF_QUOTE_AS_REQUIRED);
      if (rc < 0) return rc;
    }
    for (int32_t number : {r.value, r.flags}) {
      const int rc = csvString::append_field(number, record.data(), &position, static_cast<int>(record.size()),
                                             CSV_APF_QUOTE_AS_REQUIRED);
      if (rc < 0) return rc;
    }
    record.resize(std::strlen(record.c_str()));
    // The brackets go around the finished CSV record, outside any quoting, because the loader
    // looks for "<" as the line's first character.
    out += group ? "<" + record + ">" : record;
    out += line_end;
  }
  if (const int rc = text.append_string(out.c_str(), static_cast<int>(out.size())); rc < 0) return rc;
  return text.write_to_file(path);
}
