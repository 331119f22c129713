// Hostile tag texts: the attribute parser, look-ups, entities, text
// collection and tag removal must stay in their buffers and end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FrameWork/Support/strings/xstring.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  // Without a NUL, find gives npos and substr keeps the whole text.
  text = text.substr(0, text.find('\0'));

  // The attribute parser takes a writable buffer, so it gets its own copy and the later calls
  // still read the input unchanged.
  std::string copy = text;
  xString::sgml_attrib_s attributes[6];
  int count = xString::sgml_get_attributes(copy.data(), attributes, 6);
  if (count > 5) abort();  // at most count - 2 valued ones and one without a value
  char value[8];
  xString::sgml_get_attribute(attributes, "a", value, sizeof value);
  uint32_t number = 0;
  xString::sgml_get_attribute(attributes, "b", &number);
  xString::sgml_find_attribute_by_value(attributes, "*x?", 0);

  // The buffers are this small so that ordinary names already exceed them. The last argument of
  // sgml_get_element follows the parity of the input's length.
  char name[8], prefix[4], local[4];
  xString::sgml_get_element(text.c_str(), name, sizeof name, static_cast<int>(size & 1));
  xString::sgml_get_qname_parts(text.c_str(), prefix, local, sizeof prefix, sizeof local);
  xString::sgml_get_element_case(text.c_str());
  char16_t character = 0;
  xString::sgml_char_entity_to_value(text.c_str(), &character);

  char result[32];
  xString::sgml_remove_tags(text.c_str(), result, sizeof result);
  if (std::strlen(result) >= sizeof result) abort();

  // The scanner also holds a writable pointer, and this copy must live until the collection is
  // done.
  std::string scanned = text;
  char word[64], space[16], collected[32];
  next_word_s scanner{};
  scanner.data = scanned.data();
  scanner.word = word;
  scanner.word_size = sizeof word;
  scanner.space = space;
  scanner.space_size = sizeof space;
  scanner.flags = NW_OPTION_SGML;
  // The flags byte is also the text's first character: a text starting with "<" is collected with
  // flags 0x3C. An empty input has no byte to read, hence the size test.
  int flags = size > 0 ? data[0] : 0;
  xString::sgml_collect_text(&scanner, collected, sizeof collected, flags, nullptr);
  if (std::strlen(collected) >= sizeof collected) abort();
  return 0;
}
