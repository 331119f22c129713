// vtq_data_type: turns the text of a table cell or a tagged run into the
// lexical form of an XBRL data type. Here the step every conversion starts
// with: the text without its HTML code.
#pragma once

class vtq_data_type {
 public:
  // Copies the text into the buffer (size bytes, terminator included)
  // without its tags: one blank wherever white space stood before an item,
  // a "br" tag (any case) a carriage return, a no-break space entity a
  // blank, a Devanagari digit entity (U+0966 to U+096F) its ASCII digit;
  // other items, other entities included, as written. 0, or the append's
  // ERROR_OVERFLOW when the buffer is full (it then holds what fitted).
  static int clean_out_html_code(const char* text, char* buffer, int size);
};
