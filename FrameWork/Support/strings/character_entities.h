// Reading and writing SGML, HTML and XML character entities: named and
// numeric references to code points, code points to entities, and the
// escaping of text as element content (PCDATA) or attribute text (CDATA).
#pragma once
#include <cstdint>
#include <string_view>

namespace character_entities {

// Entity flags.
constexpr uint32_t CE_XML_ONLY = 0x1;         // only amp, lt, gt, quot, apos
constexpr uint32_t CE_HTML_4_ONLY = 0x2;      // names from the HTML 4 table only
constexpr uint32_t CE_HEX_CHARACTERS = 0x10;  // numeric entities in hexadecimal
// string_to_pcdata only.
constexpr uint32_t CE_PASS_MARKUP = 0x10000;     // leave & < > and quotes alone
constexpr uint32_t CE_SOURCE_UTF_8 = 0x20000;    // the text is UTF-8
constexpr uint32_t CE_ESCAPE_QUOTES = 0x40000;   // write &quot; and &apos;
constexpr uint32_t CE_BYTES_AS_CODES = 0x80000;  // high bytes are code points

// Room that value_to_entity may need, terminator included.
constexpr int CE_MAX_ENTITY_SIZE = 48;

// Builds the look-up indexes; safe to call from any thread, any number of
// times. Returns 0.
int initialize();

// Resolves the entity at text (which starts at '&'). Returns the code point
// (0 or more) with the code and the entity's length stored, or ERROR_SYNTAX
// / ERROR_SOFT (value above 0xFFFFFF) with '?' stored. For a named entity
// above U+FFFF the stored code is U+D800; the result is the whole code.
int entity_to_dchar(const char* text, uint32_t* code, int xml_only, int* length);
// As entity_to_dchar for a reference read where it lies: the text ends
// after its size (or at a 0 before it), as though a 0 followed it there.
int entity_to_dchar(std::string_view text, uint32_t* code, int xml_only, int* length);
// As entity_to_dchar; a code one unit cannot carry is stored as 31.
int entity_to_wchar(const char* text, char16_t* unit, int xml_only, int* length);

// Writes the code as an entity (CE_MAX_ENTITY_SIZE bytes of room); returns
// its length.
int value_to_entity(uint32_t code, char* output, uint32_t flags);

// Decode the entities of a whole text. Size 0 means 256. Result: characters
// written, ORed with ERROR_OVERFLOW when the output filled; the count (when
// given) grows for each unresolved '&', each character the output cannot
// carry and each raw quote, apostrophe, '<' or '>'.
int entities_to_string(const char* text, char* output, int output_size = 0, int* count = nullptr);
int entities_to_string(const char* text, char16_t* output, int output_size = 0, int* count = nullptr);
int entities_to_string_xml(const char* text, char16_t* output, int output_size = 0, int* count = nullptr);
int cdata_to_string(const char* text, char* output, int output_size = 0, int* count = nullptr, int xml_only = 0);

// Escape text for attribute values: length written, or ERROR_OVERFLOW.
int string_to_cdata(const char* text, char* output, int output_size = 0);
// Escape text for element content: 0, the count of characters without a
// form ORed with ERROR_SYNTAX, or ERROR_OVERFLOW.
int string_to_pcdata(const char* text, char* output, int output_size = 0, uint32_t flags = 0);

}  // namespace character_entities
