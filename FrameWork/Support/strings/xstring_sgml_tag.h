// SGML tag strings: the attribute list of a tag, attribute look-ups, text
// up to the next tag, character entities, tag removal and a tag writer.
#pragma once
#include <cstdint>

#include "FrameWork/Support/strings/xstring_next_item.h"
#include "FrameWork/Support/strings/xstring_next_word.h"
#include "FrameWork/Support/strings/xstring_sgml.h"

class xStringPool;

namespace xString {

constexpr int SGML_DEFAULT_ATTRIBUTES = 48;

// Text-collection flags.
constexpr int SGML_CT_RAW_SPACE = 0x01;
constexpr int SGML_CT_TRANSLATE_ENTITIES = 0x02;
constexpr int SGML_CT_TRANSLATE_HTML_NAMES = 0x04;
constexpr int SGML_CT_TRANSLATE_TO_UTF = 0x10;

// Element-case answers.
constexpr int SGML_GET_CASE_UNKNOWN = 0;
constexpr int SGML_GET_CASE_MIXED = 1;
constexpr int SGML_GET_CASE_UPPER = 2;
constexpr int SGML_GET_CASE_LOWER = 3;

// The tag writer: zero it once, optionally give it a pool, then
// sgml_reset per tag.
struct sgml_writer_s {
  const char* prefix;
  const char* element;
  const char* (*attributes)[2];
  const char* builtin_attributes[SGML_DEFAULT_ATTRIBUTES][2];
  int count;
  int capacity;
  uint32_t empty;
  const char* style_text;
  const char* style[SGML_DEFAULT_ATTRIBUTES][2];
  char* pool;
  int pool_used;
  int pool_size;
  uint32_t hex_plain;
  uint32_t name_case;
  uint32_t style_case;
  int overflow;
};

// The element name of the tag from position 0; see the positional form.
int sgml_get_element(const char* tag, char* name, int size, int keep_prefix);
// SGML_GET_CASE_UNKNOWN, _MIXED, _UPPER or _LOWER for the element names
// (letters only) of all tags in the text.
int sgml_get_element_case(const char* text);

// Splits a qualified name at its last ':' (a leading '/' skipped). The
// local part's length without a prefix, 0 with one; ERROR_OVERFLOW (ORed
// with 2 after a prefix, with 1 for a prefix too long) when cut.
int sgml_get_qname_parts(const char* qname, char* prefix, char* local, int prefix_size, int local_size);

// Parses the tag in place into count entries (0 means 48), leaving a
// zeroed entry after the last. The number read; ERROR_EOD without '<';
// ERROR_OVERFLOW when full; ERROR_SYNTAX ORed with a position.
int sgml_get_attributes(char* tag, sgml_attrib_s* attributes, int count);
// Index of the named entry other than skip_index (names after their first
// ':' with local_only), or ERROR_EOD.
int sgml_find_attribute(const sgml_attrib_s* attributes, const char* name, int skip_index, int local_only);
// Index from start on of the entry whose value equals pattern (wildcards
// when it holds '*' or '?'); ERROR_RANGE, ERROR_EOD.
int sgml_find_attribute_by_value(const sgml_attrib_s* attributes, const char* pattern, int start);
// The named value (size 0 means 1,048,575); ERROR_OVERFLOW when cut,
// ERROR_EOD when absent. The number forms read decimal, or hexadecimal with
// an optional "0x"; ERROR_SYNTAX for a missing or empty value.
int sgml_get_attribute(const sgml_attrib_s* attributes, const char* name, char* value, int size);
int sgml_get_attribute(const sgml_attrib_s* attributes, const char* name, int* value);
int sgml_get_attribute(const sgml_attrib_s* attributes, const char* name, unsigned short* value);
int sgml_get_attribute(const sgml_attrib_s* attributes, const char* name, uint32_t* value);

// Collects the text from the scanner (set up in SGML mode) up to the next
// tag: its length, the count of undecodable entities in bad_entities. The
// first form reads a string, the second a document.
int sgml_collect_text(next_word_s* scanner, char* text, int size, int flags, int* bad_entities);
int sgml_collect_text(next_item_s* scanner, char* text, int size, int flags, int* bad_entities);
// One whole entity: &amp; &lt; &gt; or a numeric form up to 65,535. 0, or
// ERROR_SYNTAX with '?' stored.
int sgml_char_entity_to_value(const char* entity, char16_t* character);
// The text without its tags (entities kept). 0 or ERROR_OVERFLOW.
int sgml_remove_tags(const char* text, char* result, int size);

// The tag writer.
int sgml_reset(sgml_writer_s* writer, const char* element);
int sgml_add_attribute(sgml_writer_s* writer, const char* name, const char* value, const char* prefix = nullptr);
int sgml_add_attribute(sgml_writer_s* writer, const char* name, int value, const char* prefix = nullptr);
int sgml_add_attribute(sgml_writer_s* writer, const char* name, unsigned short value, const char* prefix = nullptr);
int sgml_add_attribute(sgml_writer_s* writer, const char* name, uint32_t value, const char* prefix = nullptr);
int sgml_add_attribute_as_pvalue(sgml_writer_s* writer, const char* name, uint32_t value,
                                 const char* prefix = nullptr);
int sgml_create_tag(sgml_writer_s* writer, char* tag, int size);
// Builds the writer's tag and appends it to the pool: flag 0x40000000 puts a
// line break before it, 0x80000000 one after it, the low 12 bits are the
// spaces of indentation (at most 510). 0 or the first error.
int sgml_write_tag(sgml_writer_s* writer, xStringPool* pool, unsigned long flags);

}  // namespace xString
