// Tag pieces of markup text: qualified names, attributes and empty-element
// tags, and shortening texts for messages. Used by the small XML reader.
#pragma once

namespace xString {

// One attribute of a tag; both point into the caller's copy of the tag.
struct sgml_attrib_s {
  char* name;
  char* value;  // "" for an attribute written without a value
};

// 1 when the tag ends with "/>" (white space before the '>' allowed).
int sgml_is_empty_element(const char* tag);

// Splits "prefix:local" (an end tag "/prefix:local" keeps its '/' on the
// local name). 0, or ERROR_OVERFLOW when a part does not fit its size.
int sgml_get_qname_parts(const char* name, char* prefix, int prefix_size, char* local, int local_size);

// Splits the attributes of a tag in place: text is the tag after its name,
// up to and including its '>'. Names and values are cut with NUL bytes and
// quotes removed. The number read, or ERROR_OVERFLOW past max (the first max
// kept), ERROR_SYNTAX for an attribute without a name.
int sgml_get_attributes(char* text, sgml_attrib_s* attributes, int max, int* count);

// Index of the first attribute (other than exclude) with the name; with
// ignore_prefix the attribute's prefix up to ':' is not compared.
// ERROR_EOD when none.
int sgml_find_attribute(const sgml_attrib_s* attributes, int count, const char* name, int exclude,
                        int ignore_prefix);
// Index from start on of the first attribute whose value equals pattern, or
// matches it as a wildcard when it holds '*' or '?'. ERROR_RANGE for a
// negative start, ERROR_EOD when none.
int sgml_find_attribute_by_value(const sgml_attrib_s* attributes, int count, const char* pattern, int start);

}  // namespace xString
