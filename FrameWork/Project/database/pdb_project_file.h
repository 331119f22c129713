// What the writer and the reader of the project file share: the codes of
// the project vocabulary, the names of the properties, the element-text
// escaping and the date form.
#pragma once
#include <cstdint>
#include <string>

#include "Platform/win_types.h"

namespace pdb_file {

// The module that holds the project file's messages and the version page.
HINSTANCE module();

// Elements and attributes of the project vocabulary.
constexpr uint32_t ELEMENT_ENTRY = 0x10000065;
constexpr uint32_t ELEMENT_GROUP = 0x10000066;
constexpr uint32_t ELEMENT_INFO = 0x10000067;
constexpr uint32_t ELEMENT_NAME = 0x10000068;
constexpr uint32_t ELEMENT_PROJECT = 0x10000069;
constexpr uint32_t ELEMENT_VALUE = 0x1000006E;
constexpr uint32_t END_TAG = 0x20000000;
constexpr uint32_t START_TAG = 0x10000000;
// The end tag's code of an element's start tag code.
constexpr uint32_t end_of(uint32_t start) { return (start & ~START_TAG) | END_TAG; }
constexpr uint32_t COMMENT = 0x40000001;
constexpr uint32_t DECLARATION = 0x40000002;
constexpr uint32_t DOCTYPE = 0x40000004;
constexpr uint32_t XML_DECLARATION = 0x40000065;
constexpr uint32_t ATTRIBUTE_NAME = 0x30000066;
constexpr uint32_t ATTRIBUTE_POS = 0x30000067;
constexpr uint32_t ATTRIBUTE_TYPE = 0x30000069;
constexpr uint32_t EMPTY_ELEMENT = 0x30000002;

// The ten project properties in the order of `properties`.
constexpr const char* PROPERTY_NAMES[10] = {"Name",        "Description", "Application", "Matter",   "Client-Name",
                                            "Client-ID",   "Agent-Name",  "Manager",     "Revision", "Comments"};

// Messages of the reader.
constexpr int MESSAGE_NOT_A_PROJECT = 2001;
constexpr int MESSAGE_CODING_ERRORS = 2002;

// Element text as the writer escapes it: & < > as entities, tab, CR, LF
// and bytes from 0x80 as decimal references, the other controls (31 among
// them) as the reference to 63.
std::string escape_text(const char* text);
// A time as "YYYY-MM-DDTHH:MM:SSZ" (UTC), a zero time as "(n/a)".
std::string date_text(FILETIME time);
// The time of such a text; false (time zero) when it does not convert,
// true with a zero time for "(n/a)".
bool parse_date(const char* text, FILETIME* time);

}  // namespace pdb_file
