// ds_attributes: reading, folding, layering and writing attribute strings.
#include "FrameWork/Support/documents/data_sheet_attributes.h"

#include <cstring>
#include <memory>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/csv_string.h"

namespace {

// Indexed by the DS_AF_ field numbers, so the order here must follow them: keys[2] is the "Name"
// of DS_AF_NAME.
const char* const keys[DS_ATTRIBUTE_FIELDS] = {"FieldTypeData", "NativeData", "Name",     "Description", "Tip",
                                               "Comment",       "Review",     "PrivateA", "PrivateB",    "Events"};

// Reads up to ten fields; `visit` gets each field read (null for one too
// long to keep) and returns a negative code to stop.
template <typename Visit>
int read_fields(const char* text, Visit visit) {
  csvString reader;
  reader.set_record(text);
  std::unique_ptr<char[]> field(new char[DS_ATTRIBUTE_FIELD_LIMIT + 2]);
  for (int i = 0; i < DS_ATTRIBUTE_FIELDS; ++i) {
    int result = reader.get_field(field.get(), DS_ATTRIBUTE_FIELD_LIMIT + 2);
    // An overflow only loses that one field, and reading goes on. The end of the record or another
    // failure ends the loop, and read_fields still returns 0, so a short record is no error.
    if (result == ERROR_EOD || (result < 0 && (result & ERROR_CLASS_MASK) != ERROR_OVERFLOW)) break;
    bool too_long = result < 0;
    int stop = visit(i, too_long ? nullptr : field.get(), too_long ? 0 : std::strlen(field.get()));
    if (stop < 0) return stop;
  }
  return 0;
}

}  // namespace

ds_attributes::ds_attributes() : size(sizeof(ds_attributes)), flags(0), field_offsets{} {}

const char* ds_attributes::field_key(int field) {
  return field >= 0 && field < DS_ATTRIBUTE_FIELDS ? keys[field] : nullptr;
}

void ds_attributes::start_pool(bool blank_first) {
  has_pool = true;
  // The count of 3 takes in the closing zero, so the first stored text lands at offset 3 and no
  // stored text can have offset 0.
  pool.assign("--", 3);
  if (blank_first) pool[0] = 0;
}

// Fields refer to texts by offset because appending may move the pool. A pointer from get_string
// is good only until the next store.
int ds_attributes::store(const char* text, size_t length, int* offset) {
  if (pool.size() + length + 1 > 0x7FFFFFFF) return ERROR_MEMORY;
  *offset = static_cast<int>(pool.size());
  pool.append(text, length);
  pool.push_back(0);
  return 0;
}

void ds_attributes::reset() {
  flags = 0;
  for (int32_t& o : field_offsets) o = 0;
  if (has_pool) {
    start_pool(false);
    mixed_offset = 0;
  }
}

// Appends the new text and points the field at it. The old text stays in the pool until the pool
// is started again, and null stores an empty text.
int ds_attributes::set_field(int field, const char* text) {
  if (field < 0 || field >= DS_ATTRIBUTE_FIELDS) return ERROR_PARAMETER;
  if (!has_pool) start_pool(true);
  if (text == nullptr) text = "";
  int offset = 0;
  int result = store(text, std::strlen(text), &offset);
  if (result < 0) return result;
  field_offsets[field] = offset;
  flags |= 1;
  return 0;
}

// Starts the pool afresh, so `text` must not point into it. "(mixed)" goes in first at offset 3,
// and the first field text follows at 3 + 7 + 1 = 11. The set then reads as unchanged.
int ds_attributes::set_attribute_string(const char* text) {
  if (text == nullptr) text = "";
  start_pool(true);
  int result = store("(mixed)", 7, &mixed_offset);
  if (result < 0) return result;
  flags = 0;
  for (int32_t& o : field_offsets) o = 0;
  return read_fields(text, [this](int i, const char* field, size_t length) {
    if (field == nullptr) return 0;  // too long: the slot stays empty
    return store(field, length, &field_offsets[i]);
  });
}

int ds_attributes::fold_in_attribute_string(const char* text) {
  if (!has_pool) {
    mb::internal("ds_attributes::fold_in_attribute_string", 1, -1);
    return ERROR_CONDITION;
  }
  if (text == nullptr) {
    mb::internal("csvString::get_field", 1, -1);
    text = "";
  }
  int read = 0;
  read_fields(text, [this, &read](int i, const char* field, size_t) {
    read = i + 1;
    const char* current = get_string(field_offsets[i]);
    // A field that differs is pointed at the shared "(mixed)" text. A too long field is compared
    // as if empty.
    if (std::strcmp(field != nullptr ? field : "", current) != 0) field_offsets[i] = mixed_offset;
    return 0;
  });
  // Fields past the end of a short record count as empty. With two fields read, fields 2 to 9
  // become mixed where this set holds text.
  for (int i = read; i < DS_ATTRIBUTE_FIELDS; ++i)
    if (get_string(field_offsets[i])[0] != 0) field_offsets[i] = mixed_offset;
  return 0;
}

int ds_attributes::layer_attributes(const ds_attributes* top) {
  if (top == nullptr) return ERROR_PARAMETER;
  if (!has_pool) start_pool(true);
  // Copy the top's texts first: `top` may be this set.
  std::string texts[DS_ATTRIBUTE_FIELDS];
  bool take[DS_ATTRIBUTE_FIELDS] = {};
  for (int i = 0; i < DS_ATTRIBUTE_FIELDS; ++i) {
    // Mixed is told by offset, not by text, so a field set to the literal "(mixed)" through
    // set_field is still copied. An empty field in `top` is copied too and clears the field here.
    if (top->field_offsets[i] == top->mixed_offset) continue;
    take[i] = true;
    texts[i] = top->get_string(top->field_offsets[i]);
  }
  for (int i = 0; i < DS_ATTRIBUTE_FIELDS; ++i) {
    if (!take[i]) continue;
    int result = store(texts[i].data(), texts[i].size(), &field_offsets[i]);
    if (result < 0) return result;
  }
  return 0;
}

// Does no bounds check, so the caller must provide the room. The text a"b with a separator is
// written as ,"a""b" and an empty text adds at most the comma.
int ds_attributes::write_csv_field(const char* text, char* buffer, int* position, int separator) {
  int at = *position;
  if (separator != 0) buffer[at++] = ',';
  if (text != nullptr && *text != 0) {
    buffer[at++] = '"';
    for (const char* c = text; *c; ++c) {
      if (*c == '"') buffer[at++] = '"';
      buffer[at++] = *c;
    }
    buffer[at++] = '"';
  }
  buffer[at] = 0;
  *position = at;
  return 0;
}

int ds_attributes::get_attribute_string(char* buffer, int size) {
  buffer[0] = 0;
  if (!has_pool || pool.empty()) return 0;
  // Worst case: every quote doubled, two quotes and a comma per field.
  size_t need = 1;
  for (int i = 0; i < DS_ATTRIBUTE_FIELDS; ++i) need += 2 * std::strlen(get_string(field_offsets[i])) + 3;
  if (size > 0 && need > static_cast<size_t>(size)) return ERROR_OVERFLOW;
  int at = 0;
  bool any = false;
  for (int i = 0; i < DS_ATTRIBUTE_FIELDS; ++i) {
    const char* text = pool.data() + field_offsets[i];
    any = any || *text != 0;
    write_csv_field(text, buffer, &at, i > 0);
  }
  if (!any) return ERROR_EOD;
  while (at > 0 && buffer[at - 1] == ',') buffer[--at] = 0;
  return 0;
}

const char* ds_attributes::get_string(int offset) const {
  if (offset <= 0 || !has_pool || static_cast<size_t>(offset) >= pool.size()) return "";
  return pool.data() + offset;
}

// Stores a text that belongs to no field; the caller keeps the offset and reads it back with
// get_string.
int ds_attributes::set_string(const char* text, int* offset) {
  if (!has_pool) start_pool(true);
  if (text == nullptr) text = "";
  int result = store(text, std::strlen(text), offset);
  if (result >= 0) flags |= 1;
  return result;
}
