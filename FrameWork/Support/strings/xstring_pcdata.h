// Plain text written as SGML/HTML character data (PCDATA), and character data
// read back as Windows-1252 or UTF-8 text with its entities resolved.
#pragma once

namespace xString {

// Flags of append_string_as_pcdata.
constexpr int PCDATA_CR_TO_BR = 0x001;          // CR becomes "<BR>"
constexpr int PCDATA_BR_XHTML = 0x002;          // ... written "<br />"
constexpr int PCDATA_DROP_CONTROLS = 0x004;     // controls other than TAB dropped
constexpr int PCDATA_LEADING_SPACES = 0x008;    // leading spaces as &nbsp;
constexpr int PCDATA_NUMERIC_FORMS = 0x010;     // &#160; and Windows-1252 references
constexpr int PCDATA_PASS_MARKUP = 0x020;       // & < > and " copied as they are
constexpr int PCDATA_PASS_LINE_ENDS = 0x040;    // CR and LF copied
constexpr int PCDATA_BACKSLASH_ESCAPES = 0x080; // \n dropped, \r a line break
constexpr int PCDATA_QUOTE_ENTITY = 0x100;      // " becomes &quot;
constexpr int PCDATA_SOURCE_UTF_8 = 0x200;      // multibyte forms as references

// Appends source to destination at *position (the destination's length when
// null) as character data; size 0 means 4096, and at most size source bytes
// are read. 0, or ERROR_OVERFLOW with the destination ended at the position.
int append_string_as_pcdata(const char* source, char* destination, int* position, int size, int flags);

// Append character data as text, resolving the numeric entities and &amp;,
// &lt; and &gt;; size 0 means 4096. The text form writes Windows-1252, the
// UTF form UTF-8. 0, ERROR_OVERFLOW, or ERROR_SOFT ORed with the number of
// entities that had no rendering (each stands as "?").
int append_pcdata_as_text(const char* source, char* destination, int* position, int size);
int append_pcdata_as_utf(const char* source, char* destination, int* position, int size);

}  // namespace xString
