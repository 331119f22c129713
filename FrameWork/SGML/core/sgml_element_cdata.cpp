// Character references and character data of an element: single references
// to values and back, plain 8-bit, UTF-8 or 16-bit text written as HTML or XML
// character data, character data read back as plain text, and the tests for
// escaping and quoting. XML elements know only the five predefined names.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/character_entities.h"
#include "FrameWork/Support/strings/unicode.h"

namespace {

// Stands in for a size of zero or less. The writers then assume 1,048,575 elements, so such a
// caller must own a buffer that holds the whole result.
constexpr int default_size = 0xFFFFF;
// A reference's ";" must come within this many characters of its "&".
constexpr int reference_reach = 15;

bool is_markup(unsigned c) { return c == '&' || c == '<' || c == '>'; }

// Appends text when it and a terminator fit into size bytes.
bool append(char* buffer, int& used, int size, const char* text) {
  const int length = static_cast<int>(std::strlen(text));
  // The extra 1 keeps used below size, which lets overflow() and the final terminator write at
  // buffer[used]. Nothing is copied on refusal, so a reference is written whole or not at all.
  if (used + length + 1 > size) return false;
  std::memcpy(buffer + used, text, static_cast<size_t>(length));
  used += length;
  return true;
}

// Ends the text at the last complete piece, so the caller gets a usable prefix along with the
// error.
int overflow(char* buffer, int used) {
  buffer[used] = 0;
  return ERROR_OVERFLOW;
}

// ASCII for the Windows-1252 bytes 0x80-0x9F.
const char* const ascii_substitutes[32] = {
    "(euro)", "?", ",", "f", ",,", "...", "+", "++", "^", "/oo", "S", "<", "OE", "?", "Z", "?",
    "?", "'", "'", "\"", "\"", "o", "-", "--", "~", "(TM)", "s", ">", "oe", "?", "z", "Y"};

// The length of a complete reference at text (which starts at "&"): its
// ";" within reach and no second "&" before it; 0 when incomplete.
int reference_length(const char* text) {
  // Index 0 is the "&" itself, so the longest accepted form has 16 characters. "&lt;" finds its
  // ";" at k = 3 and gives 4. In "&a&lt;" the second "&" gives 0, which leaves the first as plain
  // data and lets the second be tried by itself.
  for (int k = 1; k <= reference_reach && text[k]; ++k) {
    if (text[k] == '&') return 0;
    if (text[k] == ';') return k + 1;
  }
  return 0;
}

}  // namespace

// ---- Single references ----

int sgml_element::char_entity_to_value(const char* reference, uint32_t* value) {
  if (!reference) return ERROR_PARAMETER;
  uint32_t code = '?';
  int result = character_entities::entity_to_dchar(reference, &code, xml, nullptr);
  // A failed lookup still stores a printable character, for callers that look only at the value. A
  // null reference returns earlier and leaves *value untouched.
  if (value) *value = result < 0 ? '?' : static_cast<uint32_t>(result);
  return result;
}

int sgml_element::char_entity_to_value(const char* reference, char16_t* value) {
  uint32_t code = 0;
  int result = char_entity_to_value(reference, &code);
  // One 16-bit unit can't hold a code above 0xFFFF, so 0xD800 marks that case: 0x1F600 stores
  // 0xD800, while the return value still carries the full code. A failed lookup stores "?", and a
  // null reference stores 0.
  if (value) *value = result >= 0 && (code > 0xFFFF || (code >= 0xD800 && code <= 0xDFFF)) ? 0xD800 : static_cast<char16_t>(code);
  return result;
}

int sgml_element::char_entity_to_value(const char* reference, unsigned short* value) {
  char16_t unit = 0;
  int result = char_entity_to_value(reference, &unit);
  if (value) *value = unit;
  // Unlike the two overloads above, success is 0 here and not the character's code.
  return result < 0 ? result : 0;
}

// No size is passed, so text must have room for the longest reference; the callers here use
// CE_MAX_ENTITY_SIZE bytes.
int sgml_element::value_to_char_entity(uint32_t value, char* text) {
  if (!text) return ERROR_PARAMETER;
  return character_entities::value_to_entity(value, text, xml ? character_entities::CE_XML_ONLY : 0);
}

// ---- Tests ----

int sgml_element::is_cdata_required(const char* text) {
  for (const char* p = text ? text : ""; *p; ++p)
    if (is_markup(static_cast<unsigned char>(*p))) return 1;
  return 0;
}

int sgml_element::is_cdata_required(const char16_t* text) {
  for (const char16_t* p = text ? text : u""; *p; ++p)
    if (is_markup(*p)) return 1;
  return 0;
}

int sgml_element::is_quoting_required(const char* text, int* quote) {
  if (!text) text = "";
  int apostrophes = 0, quotes = 0, others = 0;
  cdata_count_special_chars(text, &apostrophes, &quotes, &others, nullptr);
  // Reports which quote character was found, with the apostrophe winning when both occur; 0 means
  // neither.
  if (quote) *quote = apostrophes ? 0x27 : quotes ? 0x22 : 0;
  // Empty text also needs quotes, since without them no value would be visible.
  return (!*text || apostrophes || quotes || others) ? 1 : 0;
}

// ---- Text to character data ----

int sgml_element::string_to_html_pcdata(const char* text, char* buffer, int size, int utf8) {
  if (!text || !buffer) return ERROR_PARAMETER;
  if (size <= 0) size = default_size;
  int used = 0;
  for (int i = 0; text[i];) {
    // Keeps eight bytes in reserve even for a plain character: with size 20, twelve characters fit
    // and a thirteenth overflows. References can be longer than the reserve, so append() checks
    // them again.
    if (used + 8 >= size) return overflow(buffer, used);
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c <= 0x7F && !is_markup(c)) {
      buffer[used++] = static_cast<char>(c);
      ++i;
      continue;
    }
    uint32_t value = c;
    // The decoder moves this copy, so a failed decode leaves i on the lead byte.
    int position = i;
    // A broken UTF-8 form is data: its lead byte stands for itself.
    if (utf8 && c >= 0xC0 && c <= 0xFD && unicode::decode_utf_8_sequence(text, &position, &value) >= 0) {
      i = position;
    } else {
      // Discards anything the failed decode may have left in value. Only one byte is passed over,
      // so the bytes after it are handled one by one.
      value = c;
      ++i;
    }
    char reference[character_entities::CE_MAX_ENTITY_SIZE];
    value_to_char_entity(value, reference);
    if (!append(buffer, used, size, reference)) return overflow(buffer, used);
  }
  buffer[used] = 0;
  // The HTML writers return the length written without the terminator, whereas the XML writers
  // return 0.
  return used;
}

int sgml_element::string_to_html_pcdata(const char16_t* text, char* buffer, int size) {
  if (!text || !buffer) return ERROR_PARAMETER;
  if (size <= 0) size = default_size;
  int used = 0;
  for (int i = 0; text[i]; ++i) {
    if (used + 8 >= size) return overflow(buffer, used);
    uint32_t value = text[i];
    if (value >= 0x20 && value <= 0x7F && !is_markup(value)) {
      buffer[used++] = static_cast<char>(value);
      continue;
    }
    // A surrogate pair is one character.
    if (value >= 0xD800 && value <= 0xDBFF && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      // For the pair 0xD83D 0xDE00 this is 0x10000 + 0xF400 + 0x200 = 0x1F600.
      value = 0x10000 + ((value - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      // Passes over the first half; the loop's own step then passes over the second.
      ++i;
    }
    char reference[character_entities::CE_MAX_ENTITY_SIZE];
    value_to_char_entity(value, reference);
    if (!append(buffer, used, size, reference)) return overflow(buffer, used);
  }
  buffer[used] = 0;
  return used;
}

int sgml_element::string_to_xml_pcdata(const char* text, char* buffer, int size, int utf8) {
  if (!text || !buffer) return ERROR_PARAMETER;
  if (size <= 0) size = default_size;
  int used = 0;
  for (int i = 0; text[i];) {
    if (used + 8 >= size) return overflow(buffer, used);
    const unsigned char c = static_cast<unsigned char>(text[i]);
    char piece[32];
    if (c == '&' || c == '<' || c == '>') {
      std::strcpy(piece, c == '&' ? "&amp;" : c == '<' ? "&lt;" : "&gt;");
      ++i;
    } else if (c < 0x20 || c >= 0x80) {
      uint32_t value = c;
      if (utf8 && c >= 0xC0 && c <= 0xFD) {
        int position = i;
        if (unicode::decode_utf_8_sequence(text, &position, &value) < 0) {
          buffer[used] = 0;
          // Unlike the HTML writer, broken UTF-8 stops the work here. The low 24 bits of the error
          // carry the byte index of the bad form, and the buffer keeps the text written before it.
          return static_cast<int>(static_cast<uint32_t>(ERROR_SYNTAX) | static_cast<uint32_t>(i & 0x00FFFFFF));
        }
        i = position;
      } else {
        ++i;
      }
      // Decimal references need no entity names, so the result doesn't depend on the element's xml
      // setting. A tab becomes "&#9;". The longest 32-bit value takes 13 characters, well within
      // piece.
      std::snprintf(piece, sizeof piece, "&#%u;", value);
    } else {
      piece[0] = static_cast<char>(c);
      piece[1] = 0;
      ++i;
    }
    if (!append(buffer, used, size, piece)) return overflow(buffer, used);
  }
  buffer[used] = 0;
  return 0;
}

int sgml_element::string_to_xml_pcdata(const char16_t* text, char* buffer, int size) {
  if (!text || !buffer) return ERROR_PARAMETER;
  if (size <= 0) size = default_size;
  int used = 0;
  for (int i = 0; text[i]; ++i) {
    if (used + 8 >= size) return overflow(buffer, used);
    const uint32_t c = text[i];
    char piece[32];
    if (c == '&' || c == '<' || c == '>') {
      std::strcpy(piece, c == '&' ? "&amp;" : c == '<' ? "&lt;" : "&gt;");
    } else if (c < 0x20 || c >= 0x80) {
      uint32_t value = c;
      if (c >= 0xD800 && c <= 0xDBFF && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
        value = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
        // Consumes the second unit of the pair, which would otherwise be written again as a
        // reference of its own.
        ++i;
      }
      std::snprintf(piece, sizeof piece, "&#%u;", value);
    } else {
      piece[0] = static_cast<char>(c);
      piece[1] = 0;
    }
    if (!append(buffer, used, size, piece)) return overflow(buffer, used);
  }
  buffer[used] = 0;
  return 0;
}

// ---- Character data to plain text ----

int sgml_element::pcdata_to_text(const char* data, char* buffer, int size, bool ascii) {
  if (!data || !buffer) return ERROR_PARAMETER;
  if (size <= 0) size = default_size;
  int used = 0, unknown = 0;
  auto put = [&](char c) {
    // Leaves room for the terminator and one spare byte, so size 10 takes eight characters.
    if (used + 2 >= size) return false;
    buffer[used++] = c;
    return true;
  };
  for (const char* p = data; *p;) {
    if (*p != '&') {
      if (!put(*p++)) return overflow(buffer, used);
      continue;
    }
    const int length = reference_length(p);
    uint32_t value = 0;
    // The copy ends right after the ";", so the lookup sees this reference alone. An incomplete or
    // unknown one loses nothing: its "&" is copied as data and scanning goes on with the next
    // character, so "AT&T" comes out unchanged.
    if (!length || char_entity_to_value(std::string(p, static_cast<size_t>(length)).c_str(), &value) < 0) {
      if (!put(*p++)) return overflow(buffer, used);
      continue;
    }
    p += length;
    // Small values become the byte of the same number, so 233 gives 0xE9. They skip the ASCII
    // substitution below, which serves only characters converted from above 255.
    if (value < 256) {
      if (!put(static_cast<char>(value))) return overflow(buffer, used);
      continue;
    }
    char byte = '?';
    // The range test must come first, because the cast would cut 0x10041 down to 0x41, an "A".
    if (value > 0xFFFF || unicode::unicode_char_to_ansi(static_cast<char16_t>(value), &byte) < 0 ||
        static_cast<unsigned char>(byte) < 0x80) {
      // Characters that Windows-1252 maps from above 255 all lie in 0x80-0x9F.
      byte = '?';
      ++unknown;
    }
    if (ascii && static_cast<unsigned char>(byte) >= 0x80 && static_cast<unsigned char>(byte) <= 0x9F) {
      // The table starts at byte 0x80, hence the subtraction: the euro sign converts to 0x80 and
      // is written as "(euro)". Characters go through put() singly, so an overflow can cut a
      // substitute short.
      for (const char* s = ascii_substitutes[static_cast<unsigned char>(byte) - 0x80]; *s; ++s)
        if (!put(*s)) return overflow(buffer, used);
      continue;
    }
    if (!put(byte)) return overflow(buffer, used);
  }
  buffer[used] = 0;
  // A positive result is a success that counts the characters replaced by "?".
  return unknown;
}

int sgml_element::pcdata_to_string(const char* data, char* buffer, int size) {
  return pcdata_to_text(data, buffer, size, false);
}

int sgml_element::pcdata_to_ascii_string(const char* data, char* buffer, int size) {
  return pcdata_to_text(data, buffer, size, true);
}

int sgml_element::pcdata_to_string(const char* data, char16_t* buffer, int size) {
  if (!data || !buffer) return ERROR_PARAMETER;
  if (size <= 0) size = default_size;
  int used = 0;
  for (const char* p = data; *p;) {
    if (used + 2 >= size) {
      buffer[used] = 0;
      return ERROR_OVERFLOW;
    }
    const int length = *p == '&' ? reference_length(p) : 0;
    uint32_t value = 0;
    if (length && char_entity_to_value(std::string(p, static_cast<size_t>(length)).c_str(), &value) >= 0) {
      // A character beyond one unit travels as a surrogate pair.
      char16_t units[2];
      const int count = unicode::unicode_to_utf_16(value, units);
      // A pair needs one more unit than the check at the top of the loop allows for. Testing
      // before the copy keeps half a pair out of the buffer.
      if (count == 2 && used + 3 >= size) {
        buffer[used] = 0;
        return ERROR_OVERFLOW;
      }
      for (int k = 0; k < count; ++k) buffer[used++] = units[k];
      p += length;
    } else {
      // The cast prevents sign extension where char is signed: byte 0xE9 becomes 0x00E9, not
      // 0xFFE9. Bytes are widened one by one, so UTF-8 sequences in data are not combined.
      buffer[used++] = static_cast<unsigned char>(*p++);
    }
  }
  buffer[used] = 0;
  return 0;
}
