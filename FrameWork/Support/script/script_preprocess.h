// The preprocessor's records: the reading state of one source file, the
// resource tables that resource sections fill, and the directive and pragma
// tables. The script object holds one sl_preprocess_s.
#pragma once
#include <cstdint>
#include <string>

#include "FrameWork/Support/core/mem_object.h"

class script;

// Limits of the reader.
constexpr int SL_PP_LINE_LIMIT = 0xFFFFF;          // characters of a (joined) line
constexpr int SL_PP_BINARY_SCAN = 32768;           // bytes checked for binary data
constexpr int SL_PP_IF_TERM_SIZE = 254;            // an #ifdef name has at most 253 characters
constexpr int SL_PP_DEFINE_NAME_MAX = 63;
constexpr int SL_PP_DEFINE_TEXT_MAX = 4095;
constexpr int SL_PP_PRAGMA_NAME_MAX = 29;
constexpr int SL_PP_PRAGMA_VALUE_MAX = 4094;
constexpr int SL_PP_RESOURCE_WORD_SIZE = 1024;  // the resource-term scanner's word
constexpr int SL_PP_RESOURCE_DATA_SIZE = 65536;

// The result of a directive or pragma that turns the rest of the script's
// code off (4000).
constexpr int SL_PP_CODE_DISABLE = static_cast<int>(0x80000FA0u);

// The blanks between a directive's or pragma's words.
inline bool sl_pp_is_blank(char c) { return c == ' ' || c == '\t'; }

// Results of remove_comments besides 0 (nothing removed, state 0).
constexpr int SL_PP_COMMENT_REMOVED = 1;
constexpr int SL_PP_IN_COMMENT = 2;   // the line ends inside a block comment
constexpr int SL_PP_CONTINUED = 4;    // the line ended with a backslash

// Resource kinds of sl_resource_s::type.
constexpr uint32_t SL_RESOURCE_BITMAP = 1;
constexpr uint32_t SL_RESOURCE_DIALOG = 2;
constexpr uint32_t SL_RESOURCE_ICON = 3;

// One resource of the "rim" table, in definition order.
struct sl_resource_s {
  char name[64];
  uint32_t type;
  int32_t line;    // statement map index of the header line
  uint32_t offset;  // in the resource data area
  uint32_t length;
};

// The reading state of one source file.
struct sl_include_reader_s {
  int file = 0;               // file-table index
  const char* text = nullptr;  // the file's pool text
  char* writable = nullptr;    // the same text, for writing cleaned lines back
  int size = 0;
  int position = 0;            // next byte to read
  int line = 0;                // line number of the next line, from 0
  int open_conditionals = 0;
  bool in_section = false;
  int section_line = -1;
  bool resource_file = false;
};

// A resource parser's scanner: the line being read (defines are replaced in
// it) and the current word.
struct sl_resource_scan_s {
  std::string line;
  size_t position = 0;
  char word[SL_PP_RESOURCE_WORD_SIZE] = {};
};

// The parsers that resource sections hand their definitions to: each gets
// the header line's statement number and answers the statement number after
// what it consumed, or an error code. Until one is set its kind ends the
// load with "not presently supported".
struct sl_resource_parsers_s {
  int (*dialog)(script* owner, int line) = nullptr;
  int (*image)(script* owner, int line, uint32_t kind) = nullptr;
};

// The preprocessor's part of a script object.
struct sl_preprocess_s {
  mem_object resources;  // "rim": sl_resource_s entries
  mem_object resource_data;  // "rdm": resource data bytes
  uint32_t resource_write = 0;  // write position in the data area
  bool trace_robust = false;

  // The process-wide parsers of resource definitions.
  static sl_resource_parsers_s parsers;
};

// Directive words (exact) and pragma names (any case); an index, or -1.
enum sl_directive {
  SL_DIRECTIVE_BEGINRESOURCE,
  SL_DIRECTIVE_DEFINE,
  SL_DIRECTIVE_ELIF,
  SL_DIRECTIVE_ELSE,
  SL_DIRECTIVE_ENDIF,
  SL_DIRECTIVE_ENDRESOURCE,
  SL_DIRECTIVE_IF,
  SL_DIRECTIVE_IFDEF,
  SL_DIRECTIVE_IFNDEF,
  SL_DIRECTIVE_INCLUDE,
  SL_DIRECTIVE_PRAGMA,
  SL_DIRECTIVE_RESOURCE,
  SL_DIRECTIVE_UNDEF,
};
enum sl_pragma {
  SL_PRAGMA_NOSDK,
  SL_PRAGMA_DISABLE,
  SL_PRAGMA_DEBUG,
  SL_PRAGMA_ALLOWBREAK,
  SL_PRAGMA_APPVERSION,
  SL_PRAGMA_SCRIPTVERSION,
  SL_PRAGMA_DEBUGTRACE,
  SL_PRAGMA_C,
};
int sl_find_directive(const char* word, int length);
int sl_find_pragma(const char* name);
