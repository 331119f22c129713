// Document-bound scanning: the token scanner run over a whole mapped_data
// document line by line, with a CR standing for each line break.
#pragma once
#include <cstdint>

#include "FrameWork/Support/strings/xstring_next_word.h"

// A scanner cursor bound to a document: fill it as for xString::next_word,
// set `document`, set `line` to the first line and read that line into
// `data` (a buffer of NW_ITEM_DATA_SIZE characters) before the first call.
struct next_item_s : next_word_s {
  int32_t line;
};
struct next_item_w : next_word_w {
  int32_t line;
};

namespace xString {

// The characters a document-bound cursor's data buffer holds.
constexpr int32_t NW_ITEM_DATA_SIZE = 0xFFFFF;
// The line flag of a line that goes on in the next line record.
constexpr uint16_t NW_LINE_CONTINUES = 0x200;

// The next token of the document: the scanner's results with peek 0;
// ERROR_EOD after the last line; 0x83000001 for a line too long for the
// data buffer; a failed line read's result unchanged.
int next_word(next_item_s* cursor);
int next_word(next_item_w* cursor);

// The refill routine that lets one token (a tag, a comment) run across
// lines: installed through append_document, append_line and refill.
// 0, ERROR_OVERFLOW for a line too long, or a line read's error.
int next_word_append(next_word_s* cursor);
int next_word_append(next_word_w* cursor);

}  // namespace xString
