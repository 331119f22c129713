// Reading the object table by index: dictionary and array lookups that
// follow references, value readers, rectangles and matrices, a stream's
// data through its filter chain, and the page-tree, page and resource
// records.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Translate/pdf/pdf_syntax.h"
#include "FrameWork/Translate/pdf/pdf_to_objects.h"

namespace {

bool is_hex_white_space(char c) { return c == 0 || c == 9 || c == 10 || c == 12 || c == 13 || c == 32; }

int32_t truncate_to_int(double value) {
  if (!(value == value)) return 0;
  if (value >= 2147483647.0) return INT32_MAX;
  if (value <= -2147483648.0) return INT32_MIN;
  return int32_t(value);
}

}  // namespace

int pdf_to_objects::follow(int* index) {
  if (obj(*index)->kind != PDF_REFERENCE) return 0;
  return find_reference(obj(*index)->number, obj(*index)->generation, index);
}

int pdf_to_objects::resolved(int index) {
  if (obj(index)->kind != PDF_REFERENCE) return index;
  // A reference parsed on request is resolved the first time it is read.
  if (parsing_on_request && obj(index)->value.integer == 0) {
    int target = 0;
    if (find_reference(obj(index)->number, obj(index)->generation, &target) >= 0) obj(index)->value.integer = target;
  }
  return obj(index)->value.integer;
}

// The value of the first name key equal to `key` in a dictionary or
// stream; ERROR_EOD when there is none.
int pdf_to_objects::lookup_value(int index, const char* key, int* out, bool follow_reference) {
  const pdf_obj_s* entry = obj(index);
  if (entry->kind != PDF_DICTIONARY && entry->kind != PDF_STREAM) return ERROR_EOD;
  const size_t key_length = std::strlen(key);
  const int32_t* pairs = entry->children;
  for (int n = 0; n < entry->child_count; n++) {
    const pdf_obj_s* name = obj(pairs[2 * n]);
    if (name->kind != PDF_NAME || size_t(name->value.data.data_length) != key_length) continue;
    if (key_length > 0 && std::memcmp(heap() + name->value.data.data_offset, key, key_length) != 0) continue;
    int value = pairs[2 * n + 1];
    if (follow_reference)
      if (const int result = follow(&value); result < 0) return result;
    *out = value;
    return 0;
  }
  return ERROR_EOD;
}

int pdf_to_objects::load_stream_bytes(int index) {
  const auto found = stream_bytes_in_file.find(index);
  if (found == stream_bytes_in_file.end()) return 0;
  const int start = found->second;
  stream_bytes_in_file.erase(found);
  // The heap grows as a parse on request grows it, and is counted alike.
  requested_parse_count++;
  // Read between whole objects, as a parse on request is, from the file
  // whatever input a reader has put in its place.
  iStream* saved_input = input;
  const int saved_position = char_position;
  input = file_input;
  int offset = 0, length = 0;
  const int result = copy_stream_bytes(start, &offset, &length);
  input = saved_input;
  char_position = saved_position;
  if (result < 0) return result;
  obj(index)->value.data.data_offset = offset;
  obj(index)->value.data.data_length = length;
  return 0;
}

int pdf_to_objects::load_reachable(int index) {
  if (!parsing_on_request || index <= 0 || index >= object_count()) return 0;
  // Indexes only: every lookup below may move the table.
  std::vector<int32_t> pending{index};
  while (!pending.empty()) {
    int at = pending.back();
    pending.pop_back();
    if (at <= 0 || at >= object_count()) continue;
    if (reachable_loaded.size() < size_t(object_count())) reachable_loaded.resize(size_t(object_count()), false);
    if (reachable_loaded[size_t(at)]) continue;
    reachable_loaded[size_t(at)] = true;
    const uint8_t kind = obj(at)->kind;
    if (kind == PDF_REFERENCE) {
      if (const int target = resolved(at); target > 0) pending.push_back(target);
      continue;
    }
    if (kind != PDF_ARRAY && kind != PDF_DICTIONARY && kind != PDF_STREAM) continue;
    if (kind == PDF_STREAM)
      if (const int result = load_stream_bytes(at); result < 0) return result;
    const int count = obj(at)->child_count;
    if (kind == PDF_ARRAY) {
      for (int n = count - 1; n >= 0; n--) pending.push_back(obj(at)->children[n]);
      continue;
    }
    for (int n = count - 1; n >= 0; n--) {
      const pdf_obj_s* key = obj(obj(at)->children[2 * n]);
      if (key->kind == PDF_NAME && key->value.data.data_length == 6 &&
          std::memcmp(heap() + key->value.data.data_offset, "Parent", 6) == 0)
        continue;
      pending.push_back(obj(at)->children[2 * n + 1]);
    }
  }
  return 0;
}

int pdf_to_objects::find_name_in_dictionary(int index, const char* key, int* out) {
  return lookup_value(index, key, out, true);
}

int pdf_to_objects::find_name_in_dictionary(int index, const char* key, int* out, int kind) {
  *out = -1;
  int value = -1;
  if (const int result = lookup_value(index, key, &value, true); result < 0) return result;
  if (obj(value)->kind != kind) return ERROR_EOD;
  *out = value;
  return 0;
}

int pdf_to_objects::get_array_value(int index, int element, int* out) {
  const pdf_obj_s* entry = obj(index);
  if (entry->kind != PDF_ARRAY || element < 0 || element >= entry->child_count) return ERROR_EOD;
  int value = entry->children[element];
  if (const int result = follow(&value); result < 0) return result;
  *out = value;
  return 0;
}

int pdf_to_objects::get_array_value(int index, int element, int* out, int kind) {
  *out = -1;
  int value = -1;
  if (const int result = get_array_value(index, element, &value); result < 0) return result;
  if (obj(value)->kind != kind) return ERROR_EOD;
  *out = value;
  return 0;
}

int pdf_to_objects::get_name_obj_name(int index, char* buffer, int size) {
  if (size > 0) buffer[0] = 0;
  const pdf_obj_s* entry = obj(index);
  if (entry->kind != PDF_NAME || size <= 0) return ERROR_EOD;
  const int length = entry->value.data.data_length;
  const int copied = std::min(length, size - 1);
  if (copied > 0) std::memcpy(buffer, data_of(index), size_t(copied));
  buffer[copied] = 0;
  return copied < length ? ERROR_OVERFLOW : 0;
}

int pdf_to_objects::get_string_obj_value(int index, char* buffer, int size) {
  if (size > 0) buffer[0] = 0;
  const pdf_obj_s* entry = obj(index);
  if (entry->kind != PDF_STRING || size <= 0) return ERROR_EOD;
  const int length = entry->value.data.data_length;
  const char* text = data_of(index);
  if (!(entry->flags & PDF_OF_HEX)) {
    const int copied = std::min(length, size - 1);
    if (copied > 0) std::memcpy(buffer, text, size_t(copied));
    buffer[copied] = 0;
    return copied < length ? ERROR_OVERFLOW : length;
  }
  // Hex digits pair up into bytes; white space is skipped and an odd last
  // digit is completed with 0.
  int written = 0;
  int high = -1;
  for (int n = 0; n < length; n++) {
    if (is_hex_white_space(text[n])) continue;
    const int digit = pdf_syntax::hex_value(uint8_t(text[n]));
    if (digit < 0) return ERROR_SYNTAX;
    if (high < 0) {
      high = digit;
      continue;
    }
    if (written >= size) return ERROR_OVERFLOW;
    buffer[written++] = char(high * 16 + digit);
    high = -1;
  }
  if (high >= 0) {
    if (written >= size) return ERROR_OVERFLOW;
    buffer[written++] = char(high * 16);
  }
  return written;
}

int pdf_to_objects::get_number_obj_value(int index, int* out) {
  if (obj(index)->kind != PDF_INTEGER) return ERROR_EOD;
  *out = obj(index)->value.integer;
  return 0;
}

int pdf_to_objects::get_number_obj_value(int index, double* out) {
  if (obj(index)->kind != PDF_REAL) return ERROR_EOD;
  *out = obj(index)->value.real;
  return 0;
}

int pdf_to_objects::get_number_obj_value_auto(int index, double* out) {
  *out = 0;
  if (obj(index)->kind == PDF_INTEGER) {
    *out = obj(index)->value.integer;
    return 0;
  }
  if (obj(index)->kind == PDF_REAL) {
    *out = obj(index)->value.real;
    return 0;
  }
  return ERROR_EOD;
}

int pdf_to_objects::get_boolean_obj_value(int index, bool* out) {
  if (obj(index)->kind != PDF_BOOLEAN) return ERROR_EOD;
  *out = obj(index)->value.integer != 0;
  return 0;
}

namespace {

// Reads `count` numbers of an array into doubles; the array must have
// exactly that many.
template <typename Store>
int read_number_array(pdf_to_objects* store, int index, int count, Store put) {
  const pdf_obj_s* entry = store->obj(index);
  if (entry->kind != PDF_ARRAY) return ERROR_EOD;
  if (entry->child_count != count) return ERROR_SYNTAX;
  for (int n = 0; n < count; n++) {
    int element = 0;
    if (const int result = store->get_array_value(index, n, &element); result < 0) return result;
    double value = 0;
    if (store->get_number_obj_value_auto(element, &value) < 0) return ERROR_SYNTAX;
    put(n, value);
  }
  return 0;
}

}  // namespace

int pdf_to_objects::get_rect_obj(int index, win::RECT* out) {
  return read_number_array(this, index, 4, [out](int n, double v) {
    const int32_t value = truncate_to_int(v);
    if (n == 0) out->left = value;
    else if (n == 1) out->bottom = value;
    else if (n == 2) out->right = value;
    else out->top = value;
  });
}

int pdf_to_objects::get_rect_obj(int index, pdf_rectf_s* out) {
  return read_number_array(this, index, 4, [out](int n, double v) {
    double* fields[] = {&out->left, &out->bottom, &out->right, &out->top};
    *fields[n] = v;
  });
}

int pdf_to_objects::get_matrix_obj(int index, pdf_matrix_s* out) {
  return read_number_array(this, index, 6, [out](int n, double v) {
    double* fields[] = {&out->a, &out->b, &out->c, &out->d, &out->e, &out->f};
    *fields[n] = v;
  });
}

// The text of a name entry, cut to the buffer; empty for other kinds.
int pdf_to_objects::copy_key_name(int index, char* buffer, int size) {
  const int result = get_name_obj_name(index, buffer, size);
  return result == ERROR_OVERFLOW ? 0 : result;
}

// Runs a stream's bytes through its filter chain into `out`: `filter` is the
// Filter value's index (or -1), `parameters` the DecodeParms value's (or -1).
int pdf_to_objects::decode_stream_bytes(int stream, const char* data, int length, int filter, int parameters,
                                        mem_object* out) {
  auto ensure_out = [out](int count) {
    if (!out->is_allocated()) {
      out->acd.flags |= MEM_SILENT;
      if (const int result = out->alloc(1, "OBJSTM", "PDF", std::max(count + 1, 1)); result < 0) return result;
    }
    if (out->acd.allocated < count + 1) return out->realloc(count + 1 - out->acd.allocated);
    return 0;
  };
  if (filter < 0) {
    if (const int result = ensure_out(length); result < 0) return result;
    if (length > 0) std::memcpy(out->acd.pointer, data, size_t(length));
    out->acd.used = length;
  } else if (obj(filter)->kind == PDF_NAME) {
    char name[PDF_WORD_SIZE];
    copy_key_name(filter, name, sizeof(name));
    if (const int result = process_filtered_data(name, parameters, data, length, out, stream); result < 0)
      return result;
  } else if (obj(filter)->kind == PDF_ARRAY) {
    const int steps = obj(filter)->child_count;
    if (parameters >= 0 && (obj(parameters)->kind != PDF_ARRAY || obj(parameters)->child_count != steps)) {
      log_error(6013);
      return ERROR_FUNCTION_NOT_SUPPORTED;
    }
    mem_object temporary;
    temporary.acd.flags |= MEM_SILENT | MEM_NO_ZERO_FILL;
    if (const int result = temporary.alloc(1, "Temp", "PDF", std::max(length, 1)); result < 0) return result;
    if (length > 0) std::memcpy(temporary.acd.pointer, data, size_t(length));
    temporary.acd.used = length;
    for (int step = 0; step < steps; step++) {
      int element = resolved(obj(filter)->children[step]);
      char name[PDF_WORD_SIZE] = "";
      copy_key_name(element, name, sizeof(name));
      int step_parameters = -1;
      if (parameters >= 0) step_parameters = resolved(obj(parameters)->children[step]);
      const int result = process_filtered_data(name, step_parameters, static_cast<const char*>(temporary.acd.pointer),
                                               temporary.acd.used, out, stream);
      if (result < 0) return result;
      if (step + 1 == steps) break;
      if (temporary.acd.allocated < out->acd.used) {
        if (const int grown = temporary.realloc(out->acd.used - temporary.acd.allocated + 1); grown < 0)
          return grown;
      }
      if (out->acd.used > 0) std::memcpy(temporary.acd.pointer, out->acd.pointer, size_t(out->acd.used));
      temporary.acd.used = out->acd.used;
    }
    if (steps == 0) {
      if (const int result = ensure_out(length); result < 0) return result;
      if (length > 0) std::memcpy(out->acd.pointer, data, size_t(length));
      out->acd.used = length;
    }
  } else {
    if (const int result = ensure_out(0); result < 0) return result;
    out->acd.used = 0;
  }
  return 0;
}

int pdf_to_objects::get_stream_obj_data(int index, mem_object* out) {
  // Step 1.
  if (obj(index)->kind != PDF_STREAM) {
    log_error(6011);
    return ERROR_SYNTAX;
  }
  if (const int result = load_stream_bytes(index); result < 0) return result;
  // Step 2.
  int length_value = -1, filter = -1, parameters = -1, external = -1;
  lookup_value(index, "Length", &length_value, false);
  lookup_value(index, "Filter", &filter, false);
  lookup_value(index, "DecodeParms", &parameters, false);
  lookup_value(index, "F", &external, false);
  if (obj(index)->child_count == 0 || length_value < 0) {
    log_error(6012);
    return ERROR_SYNTAX;
  }
  // Step 3: the declared length; a stream decrypted by an earlier read keeps
  // its plain length in its entry.
  const int stored = obj(index)->value.data.data_length;
  int count = stored;
  const bool decrypted = (obj(index)->flags & PDF_OF_DECRYPTED) != 0;
  if (!decrypted) {
    const int length_entry = resolved(length_value);
    if (obj(length_entry)->kind == PDF_INTEGER && obj(length_entry)->value.integer >= 0) {
      count = obj(length_entry)->value.integer;
    } else {
      log_error(6012);
    }
    if (count > stored) {
      log_error(6012);
      return ERROR_SYNTAX;
    }
  }
  // Step 4.
  if (external >= 0) {
    log_error(6013);
    return ERROR_FUNCTION_NOT_SUPPORTED;
  }
  // Step 5.
  char* bytes = static_cast<char*>(data_heap.acd.pointer) + obj(index)->value.data.data_offset;
  if ((flags & PDF_DECRYPTABLE) && !decrypted) {
    const int plain = decrypt_data(index, bytes, count);
    if (plain < 0) return plain;
    count = plain;
    if (obj(index)->flags & PDF_OF_DECRYPTED) obj(index)->value.data.data_length = count;
  }
  // Steps 6 to 9.
  if (parameters >= 0) parameters = resolved(parameters);
  if (filter >= 0) filter = resolved(filter);
  if (const int result = decode_stream_bytes(index, bytes, count, filter, parameters, out); result < 0) return result;
  // Step 10: a zero byte behind the data.
  if (out->acd.allocated < out->acd.used + 1)
    if (const int result = out->realloc(1); result < 0) return result;
  static_cast<char*>(out->acd.pointer)[out->acd.used] = 0;
  return 0;
}

int pdf_to_objects::read_page_tree_obj(int index, pdf_ptree_s* out) {
  *out = pdf_ptree_s{0, 0, 0, 0};
  if (obj(index)->kind != PDF_DICTIONARY) return ERROR_EOD;
  int value = 0;
  if (const int result = find_name_in_dictionary(index, "Type", &value); result < 0) return result;
  out->type = value;
  char name[PDF_WORD_SIZE];
  copy_key_name(value, name, sizeof(name));
  if (std::strcmp(name, "Pages") != 0) return ERROR_SYNTAX;
  out->kids = -1;
  if (const int result = find_name_in_dictionary(index, "Kids", &value); result < 0) return result;
  if (obj(value)->kind != PDF_ARRAY) return ERROR_EOD;
  out->kids = value;
  out->count = -1;
  if (const int result = find_name_in_dictionary(index, "Count", &value); result < 0) return result;
  if (obj(value)->kind != PDF_INTEGER) return ERROR_EOD;
  out->count = value;
  out->parent = -1;
  if (find_name_in_dictionary(index, "Parent", &value) >= 0 && obj(value)->kind == PDF_DICTIONARY)
    out->parent = value;
  return 0;
}

namespace {

constexpr uint32_t kind_bit(int kind) { return 1u << kind; }
constexpr uint32_t NUMBER = kind_bit(PDF_INTEGER) | kind_bit(PDF_REAL);

struct page_key {
  const char* key;
  int field;
  uint32_t kinds;
};

// The page dictionary's keys, in the order of the record's fields.
const page_key page_keys[] = {
    {"Type", 0, kind_bit(PDF_NAME)},
    {"Parent", 1, kind_bit(PDF_DICTIONARY)},
    {"LastModified", 2, kind_bit(PDF_STRING)},
    {"Resources", 3, kind_bit(PDF_DICTIONARY)},
    {"MediaBox", 4, kind_bit(PDF_ARRAY)},
    {"CropBox", 5, kind_bit(PDF_ARRAY)},
    {"BleedBox", 6, kind_bit(PDF_ARRAY)},
    {"TrimBox", 7, kind_bit(PDF_ARRAY)},
    {"ArtBox", 8, kind_bit(PDF_ARRAY)},
    {"BoxColorInfo", 9, kind_bit(PDF_DICTIONARY)},
    {"Contents", 10, kind_bit(PDF_ARRAY) | kind_bit(PDF_STREAM)},
    {"Rotate", 11, kind_bit(PDF_INTEGER)},
    {"Group", 12, kind_bit(PDF_DICTIONARY)},
    {"Thumb", 13, kind_bit(PDF_STREAM)},
    {"B", 14, kind_bit(PDF_ARRAY)},
    {"Dur", 15, NUMBER},
    {"Trans", 16, kind_bit(PDF_DICTIONARY)},
    {"Annots", 17, kind_bit(PDF_ARRAY)},
    {"AA", 18, kind_bit(PDF_DICTIONARY)},
    {"Metadata", 19, kind_bit(PDF_STREAM)},
    {"PieceInfo", 20, kind_bit(PDF_DICTIONARY)},
    {"StructParents", 21, kind_bit(PDF_INTEGER)},
    {"ID", 22, kind_bit(PDF_STRING)},
    {"PZ", 23, NUMBER},
    {"SeparationInfo", 24, kind_bit(PDF_DICTIONARY)},
    {"Tabs", 25, kind_bit(PDF_NAME)},
    {"TemplateInstantiated", 26, kind_bit(PDF_NAME)},
    {"PresSteps", 27, kind_bit(PDF_DICTIONARY)},
    {"UserUnit", 28, NUMBER},
    {"VP", 29, kind_bit(PDF_DICTIONARY)},
};

// The inherited keys, in the order they are filled.
const int inherited_fields[] = {3, 4, 5, 11};

}  // namespace

int pdf_to_objects::read_page_obj(int index, pdf_page_s* out) {
  int32_t* fields = reinterpret_cast<int32_t*>(out);
  std::fill(fields, fields + 44, -1);
  if (obj(index)->kind != PDF_DICTIONARY) return ERROR_EOD;
  int value = 0;
  if (const int result = find_name_in_dictionary(index, "Type", &value); result < 0) return result;
  out->type = value;
  char name[PDF_WORD_SIZE];
  copy_key_name(value, name, sizeof(name));
  if (std::strcmp(name, "Page") != 0) return ERROR_SYNTAX;
  // Step 3: every named pair in dictionary order.
  const int pairs = obj(index)->child_count;
  for (int n = 0; n < pairs; n++) {
    const int key = obj(index)->children[2 * n];
    if (obj(key)->kind != PDF_NAME) continue;
    copy_key_name(key, name, sizeof(name));
    int target = obj(index)->children[2 * n + 1];
    if (const int result = follow(&target); result < 0) return result;
    for (const page_key& k : page_keys) {
      if (std::strcmp(k.key, name) != 0) continue;
      if (k.kinds & kind_bit(obj(target)->kind)) fields[k.field] = target;
      break;
    }
  }
  // Step 4: inheritance up the Parent chain, which ends at a node already
  // visited.
  for (const int field : inherited_fields) {
    const page_key& k = page_keys[field];
    std::unordered_set<int> visited{index};
    int node = index;
    while (fields[field] == -1) {
      int parent = 0;
      if (find_name_in_dictionary(node, "Parent", &parent) < 0 || obj(parent)->kind != PDF_DICTIONARY) break;
      if (!visited.insert(parent).second) break;
      int inherited = 0;
      if (find_name_in_dictionary(parent, k.key, &inherited) >= 0 && (k.kinds & kind_bit(obj(inherited)->kind)))
        fields[field] = inherited;
      node = parent;
    }
  }
  return 0;
}

int pdf_to_objects::read_resource_obj(int index, pdf_resources_s* out) {
  int32_t* fields = reinterpret_cast<int32_t*>(out);
  std::fill(fields, fields + 8, -1);
  if (obj(index)->kind != PDF_DICTIONARY) return ERROR_EOD;
  const char* keys[] = {"ExtGState", "ColorSpace", "Pattern", "Shading", "XObject", "Font", "ProcSet", "Properties"};
  for (int n = 0; n < 8; n++) {
    int value = 0;
    if (find_name_in_dictionary(index, keys[n], &value) < 0) continue;
    const int wanted = n == 6 ? PDF_ARRAY : PDF_DICTIONARY;
    if (obj(value)->kind == wanted) fields[n] = value;
  }
  return 0;
}
