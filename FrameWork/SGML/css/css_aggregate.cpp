// Folding the declarations of a selection into one text per property for
// the CSS property dialogs: the common value, "(default)" where no element
// sets the property, "(mixed)" where they differ; or values preset.
#include <cstring>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/css/css_aggregate.h"
#include "FrameWork/SGML/css/css_palette.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

constexpr int value_buffer_size = 1024;
// Properties the pass toward a declaration leaves out (break-after,
// break-before, break-inside).
constexpr int first_break_property = 97, last_break_property = 99;

bool same_text_no_case(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    char x = *a, y = *b;
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return *a == *b;
}

bool is_marker(const css_aggregate_s* aggregate, const char* value) {
  return value && (value == aggregate->default_marker || value == aggregate->mixed_marker);
}

// A copy of the text at the end of the pool; null when it does not fit.
char* pool_add(css_aggregate_s* aggregate, const char* text) {
  const size_t length = std::strlen(text) + 1;
  if (aggregate->pool_used < 0 || aggregate->pool_used > CSS_AGGREGATE_POOL_SIZE) return nullptr;
  if (length > static_cast<size_t>(CSS_AGGREGATE_POOL_SIZE - aggregate->pool_used)) return nullptr;
  char* copy = aggregate->pool_buffer + aggregate->pool_used;
  std::memcpy(copy, text, length);
  aggregate->pool_used += static_cast<int32_t>(length);
  return copy;
}

// Reuses the property's own text when the new one fits in it; a full pool
// leaves the property as it was.
void store_text(css_aggregate_s* aggregate, css_property_s* property, const char* text) {
  if (property->value && !is_marker(aggregate, property->value) && std::strlen(property->value) >= std::strlen(text)) {
    const size_t old_length = std::strlen(property->value), length = std::strlen(text);
    std::memmove(property->value, text, length + 1);
    std::memset(property->value + length, 0, old_length - length + 1);
    return;
  }
  if (char* copy = pool_add(aggregate, text)) property->value = copy;
}

void fold_aggregate(css_aggregate_s* aggregate, css_property_s* property, const char* text) {
  char* value = property->value;
  if (value == aggregate->mixed_marker && value) return;
  if (value && value == aggregate->default_marker && !*text) return;
  if (value && !(property->flags & CSS_PROPERTY_PRESET)) {
    if (!same_text_no_case(value, text)) {
      property->flags |= CSS_PROPERTY_MIXED;
      property->value = aggregate->mixed_marker;
    }
    return;
  }
  if (value) {
    // A preset gives way to the first value seen.
    property->flags &= ~CSS_PROPERTY_PRESET;
    store_text(aggregate, property, text);
    return;
  }
  if (!*text) {
    property->value = aggregate->default_marker;
    return;
  }
  store_text(aggregate, property, text);
}

int aggregate_pass(sgml_element* element, css_aggregate_s* aggregate, bool skip_breaks) {
  if (!element || !aggregate) return ERROR_PARAMETER;
  dtd* vocabulary = element->sgml_dtd;
  char buffer[value_buffer_size];
  for (int i = 0; i < CSS_AGGREGATE_PROPERTIES; ++i) {
    if (skip_breaks && i >= first_break_property && i <= last_break_property) continue;
    buffer[0] = 0;
    uint32_t token = 0;
    if (vocabulary && vocabulary->property_to_token(css_aggregate_property_names[i], &token) >= 0 && token) {
      if (element->get_parameter(token, buffer, value_buffer_size) < 0) buffer[0] = 0;
      buffer[value_buffer_size - 1] = 0;
    }
    css::aggregate_value(aggregate, &aggregate->properties[i], buffer);
  }
  return 0;
}

}  // namespace

int css::aggregate_init_heap(css_aggregate_s* aggregate) {
  if (!aggregate) return ERROR_PARAMETER;
  aggregate->pool_used = 0;
  aggregate->default_marker = pool_add(aggregate, "(default)");
  aggregate->mixed_marker = pool_add(aggregate, "(mixed)");
  return 0;
}

int css::aggregate_value(css_aggregate_s* aggregate, css_property_s* property, const char* text) {
  if (!aggregate || !property) return ERROR_PARAMETER;
  if (!text) text = "";
  if (aggregate->mode & CSS_AGGREGATE_SET_MODE) {
    if (!*text) return 0;
    property->flags |= CSS_PROPERTY_PRESET;
    store_text(aggregate, property, text);
    return 0;
  }
  fold_aggregate(aggregate, property, text);
  return 0;
}

int css::aggregate_declaration(sgml_element* element, css_aggregate_s* aggregate) {
  return aggregate_pass(element, aggregate, false);
}

int css::aggregate_to_declaration(sgml_element* element, css_aggregate_s* aggregate) {
  return aggregate_pass(element, aggregate, true);
}
