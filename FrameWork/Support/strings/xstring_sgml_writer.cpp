// The tag writer: one start, end or empty tag assembled from an element
// name, attributes and a style attribute, values written as PCDATA.
#include <cstdio>
#include <cstring>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_case.h"
#include "FrameWork/Support/strings/xstring_pcdata.h"
#include "FrameWork/Support/strings/xstring_pvalue.h"
#include "FrameWork/Support/strings/xstring_sgml_tag.h"

namespace xString {

namespace {

// Copies the pieces into the pool as one text when its length plus extra
// stays below the pool's size; null when it does not fit.
const char* pool_copy(sgml_writer_s* w, const char* first, const char* second, int extra) {
  size_t a = std::strlen(first), b = second ? std::strlen(second) : 0;
  long long need = static_cast<long long>(a + b) + extra + (second ? 1 : 0);
  if (w->pool_used < 0 || w->pool_used + need >= w->pool_size) return nullptr;
  char* at = w->pool + w->pool_used;
  std::memcpy(at, first, a);
  if (second) {
    at[a] = ':';
    std::memcpy(at + a + 1, second, b);
    a += b + 1;
  }
  at[a] = 0;
  w->pool_used += static_cast<int>(a + 1);
  return at;
}

// Appends a plain text at *length within size.
bool put(char* tag, int* length, int size, const char* text) {
  size_t n = std::strlen(text);
  if (*length + static_cast<long long>(n) >= size) return false;
  std::memcpy(tag + *length, text, n + 1);
  *length += static_cast<int>(n);
  return true;
}

// A name in the writer's case: 0 as given, 1 lower, else upper.
bool put_name(char* tag, int* length, int size, const char* name, uint32_t name_case) {
  char scratch[256];
  std::snprintf(scratch, sizeof scratch, "%s", name);
  if (name_case == 1) make_lower_case(scratch);
  else if (name_case != 0) make_upper_case(scratch);
  return put(tag, length, size, scratch);
}

int put_pcdata(char* tag, int* length, int size, const char* value) {
  if (value == tag) return mb::internal("xString::append_string", 1, -1), ERROR_CONDITION;
  return append_string_as_pcdata(value ? value : "", tag, length, size, PCDATA_QUOTE_ENTITY);
}

int put_element(const sgml_writer_s* w, char* tag, int* length, int size) {
  const char* element = w->element ? w->element : "";
  bool ok = put(tag, length, size, "<");
  if (w->prefix && w->prefix[0]) {
    bool end = element[0] == '/';
    ok = ok && (!end || put(tag, length, size, "/")) && put(tag, length, size, w->prefix) &&
         put(tag, length, size, ":");
    if (end) ++element;
  }
  return ok && put_name(tag, length, size, element, w->name_case) ? 0 : ERROR_OVERFLOW;
}

int put_style(const sgml_writer_s* w, char* tag, int* length, int size) {
  if (!w->style_text && !w->style[0][0]) return 0;
  if (!put(tag, length, size, w->name_case == 1 ? " style=\"" : " STYLE=\"")) return ERROR_OVERFLOW;
  if (w->style_text) {
    int result = put_pcdata(tag, length, size, w->style_text);
    if (result) return result;
  } else {
    for (int i = 0; i < SGML_DEFAULT_ATTRIBUTES && w->style[i][0]; ++i) {
      if ((i && !put(tag, length, size, "; ")) || !put_name(tag, length, size, w->style[i][0], w->style_case) ||
          !put(tag, length, size, ": "))
        return ERROR_OVERFLOW;
      int result = put_pcdata(tag, length, size, w->style[i][1]);
      if (result) return result;
    }
  }
  return put(tag, length, size, "\"") ? 0 : ERROR_OVERFLOW;
}

}  // namespace

int sgml_reset(sgml_writer_s* writer, const char* element) {
  if (writer == nullptr) return ERROR_PARAMETER;
  writer->element = nullptr;
  if (writer->attributes == nullptr) {
    writer->attributes = writer->builtin_attributes;
    writer->capacity = SGML_DEFAULT_ATTRIBUTES;
  }
  if (writer->capacity > 0)
    std::memset(writer->attributes, 0, sizeof(writer->attributes[0]) * static_cast<size_t>(writer->capacity));
  writer->count = 0;
  writer->empty = 0;
  writer->pool_used = 0;
  writer->overflow = 0;
  if (element == nullptr || element[0] == 0) return 0;
  if (writer->pool == nullptr) {
    writer->element = element;
    return 0;
  }
  writer->element = pool_copy(writer, element, nullptr, 1);
  return writer->element ? 0 : ERROR_OVERFLOW;
}

int sgml_add_attribute(sgml_writer_s* writer, const char* name, const char* value, const char* prefix) {
  if (writer == nullptr || name == nullptr || writer->attributes == nullptr) return ERROR_PARAMETER;
  if (writer->count + 1 >= writer->capacity) {
    writer->overflow = 1;
    return ERROR_OVERFLOW;
  }
  const char* stored_name = name;
  const char* stored_value = value;
  if (writer->pool) {
    bool prefixed = prefix && prefix[0];
    stored_name = pool_copy(writer, prefixed ? prefix : name, prefixed ? name : nullptr, 2);
    if (stored_name == nullptr) return ERROR_OVERFLOW;
    stored_value = pool_copy(writer, value ? value : "", nullptr, 2);
    if (stored_value == nullptr) return ERROR_OVERFLOW;  // the name stays in the pool, uncounted
  }
  writer->attributes[writer->count][0] = stored_name;
  writer->attributes[writer->count][1] = stored_value;
  ++writer->count;
  return 0;
}

namespace {

int add_formatted(sgml_writer_s* writer, const char* name, const char* format, unsigned value, const char* prefix) {
  if (writer == nullptr) return ERROR_PARAMETER;
  if (writer->pool == nullptr) return ERROR_CONTEXT;  // the number text needs a home
  char text[16];
  std::snprintf(text, sizeof text, format, value);
  return sgml_add_attribute(writer, name, text, prefix);
}

}  // namespace

int sgml_add_attribute(sgml_writer_s* writer, const char* name, int value, const char* prefix) {
  if (writer == nullptr) return ERROR_PARAMETER;
  if (writer->pool == nullptr) return ERROR_CONTEXT;
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  return sgml_add_attribute(writer, name, text, prefix);
}

int sgml_add_attribute(sgml_writer_s* writer, const char* name, unsigned short value, const char* prefix) {
  return add_formatted(writer, name, writer && writer->hex_plain ? "%x" : "0x%04x", value, prefix);
}

int sgml_add_attribute(sgml_writer_s* writer, const char* name, uint32_t value, const char* prefix) {
  return add_formatted(writer, name, writer && writer->hex_plain ? "%x" : "0x%08x", value, prefix);
}

int sgml_add_attribute_as_pvalue(sgml_writer_s* writer, const char* name, uint32_t value, const char* prefix) {
  char text[32];
  int result = pvalue_to_string(value, text);
  if (result) return result;
  return sgml_add_attribute(writer, name, text, prefix);
}

int sgml_create_tag(sgml_writer_s* writer, char* tag, int size) {
  if (writer == nullptr || tag == nullptr || size <= 0) return ERROR_PARAMETER;
  tag[0] = 0;
  int length = 0;
  // Every piece is measured: names as well as values must fit the buffer.
  int result = put_element(writer, tag, &length, size);
  if (result) return result;
  for (int i = 0; writer->attributes && i < writer->count && writer->attributes[i][0]; ++i) {
    if (writer->attributes[i][0] == tag) return mb::internal("xString::append_string", 1, -1), ERROR_CONDITION;
    if (!put(tag, &length, size, " ") || !put_name(tag, &length, size, writer->attributes[i][0], writer->name_case) ||
        !put(tag, &length, size, "=\""))
      return ERROR_OVERFLOW;
    result = put_pcdata(tag, &length, size, writer->attributes[i][1]);
    if (result) return result;
    if (!put(tag, &length, size, "\"")) return ERROR_OVERFLOW;
  }
  result = put_style(writer, tag, &length, size);
  if (result) return result;
  if ((writer->empty && !put(tag, &length, size, "/")) || !put(tag, &length, size, ">")) return ERROR_OVERFLOW;
  return 0;
}

}  // namespace xString
