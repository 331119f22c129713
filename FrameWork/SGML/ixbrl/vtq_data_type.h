// vtq_data_type: turns the text of a table cell or a tagged run into the
// lexical form of an XBRL data type: "true" or "false" for booleans, ISO
// dates and durations, plain decimal numbers, XHTML for text blocks.
#pragma once
#include <cstdint>

#include "FrameWork/Support/core/message_log.h"

// Data-type classes of vtq_conform_s::data_class.
constexpr uint32_t VTQ_CLASS_UNKNOWN = 0;
constexpr uint32_t VTQ_CLASS_BOOLEAN = 1;
constexpr uint32_t VTQ_CLASS_DATE = 2;
constexpr uint32_t VTQ_CLASS_MODEL_RULES = 3;
constexpr uint32_t VTQ_CLASS_NUMERIC = 4;
constexpr uint32_t VTQ_CLASS_STRING = 5;
constexpr uint32_t VTQ_CLASS_TEXT_BLOCK = 6;

// The room a caller gives conform_to_data_type for the value.
constexpr int VTQ_VALUE_SIZE = 4194304;

// Options in, results out of one conversion. A record reused for further
// texts of the same type keeps its class and skips the classification.
struct vtq_conform_s {
  uint32_t data_class;  // 0: classified by the call and kept here
  uint32_t numeric;     // 1 when the class is numeric
  uint32_t text_block;  // 1 when the class is text block
  int32_t scale;        // power of ten a numeric value is multiplied by
  uint32_t fact_flag;   // copied from the fact by the instance model; not read here
  int32_t nil;          // 1 when the text stands for a nil value
  int32_t format;       // format index of the rule that gave the value, 0 none
  int32_t adjusted;     // a duration read with a unit word, a percent divided by 100
  char message[256];    // what a data-type rule of the model said when it refused
  uint32_t decimals;    // -2 for a percent value
  class log* log;       // warnings and errors, or null
  log_entry_s entry;    // position and severity of the fact's messages
};

class vtq_data_type {
 public:
  // The data type's qualified name, the fact's text (HTML allowed), the
  // value buffer (VTQ_VALUE_SIZE bytes) and the record (null: a zeroed
  // local one). 1 with a value (or the nil flag and an empty value); 0 for
  // a type of no class or a text a model rule refused (its message in the
  // record); ERROR_SYNTAX for a numeric text that cannot be read; another
  // negative code when the name does not split or cleaning fails.
  static int conform_to_data_type(const char* data_type, const char* text, char* value, vtq_conform_s* record);
  // The class of a data type by its local name, VTQ_CLASS_UNKNOWN for none.
  static uint32_t classify_data_type(const char* local_name);
  // Writes the fragment as XHTML into the buffer (size bytes); 0 or the
  // converter's error. Until the HTML structure tools' converter serves
  // fragments, the fragment is copied as given.
  static int make_xhtml_code(const char* fragment, char* buffer, int size);
  // Copies the text into the buffer (size bytes, terminator included)
  // without its tags: one blank wherever white space stood before an item,
  // a "br" tag (any case) a carriage return, a no-break space entity a
  // blank, a Devanagari digit entity (U+0966 to U+096F) its ASCII digit;
  // other items, other entities included, as written. 0, or the append's
  // ERROR_OVERFLOW when the buffer is full (it then holds what fitted).
  static int clean_out_html_code(const char* text, char* buffer, int size);
};
