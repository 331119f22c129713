// Cutting a piece out of a string and aligning a line between two columns
// (left, right, centre, justified, or a number on its last digit), always
// within the caller's buffer size.
#pragma once
#include <cstdint>

struct mem_acd_s;

// Alignment types, as scripts see them.
constexpr int QUAD_NONE = 0;
constexpr int QUAD_LEFT = 1;
constexpr int QUAD_RIGHT = 2;
constexpr int QUAD_CENTER = 3;
constexpr int QUAD_JUSTIFY = 4;
constexpr int QUAD_ALIGN = 5;

namespace xString {

// Entry of a position array for a space the alignment inserted.
constexpr uint32_t ALIGN_INSERTED = 0x40000000;

// Copies the characters from start up to (not including) end, stopping at
// the text's NUL, into out (size characters with the NUL). An empty out
// when start is not below end. The number of characters copied;
// ERROR_OVERFLOW when out held only size - 1 of them (still ended);
// ERROR_RANGE for a start below 0 or beyond the text; ERROR_PARAMETER for
// null texts or a size below 1.
int extract_string(const char* text, char* out, int start, int end, int size);
int extract_string(const char16_t* text, char16_t* out, int start, int end, int size);

// Aligns the part of the line from column start up to column end in place
// by type; positions (one 32-bit entry per character, may be null) move
// with their characters and inserted spaces get ALIGN_INSERTED. No NUL is
// written: a line shorter than end lies in a zero-filled buffer. size is
// the buffer's size (of the line and of positions): nothing is read or
// written at or past index size - 1, and an alignment that would reach it
// leaves the line as it was with ERROR_OVERFLOW. 0; ERROR_RANGE for a
// start below 0; ERROR_PARAMETER for a null line or a size below 1.
int align_string(int start, int end, int type, char* line, uint32_t* positions, int size);

// Aligns every line of text (lines end at a CR) between indent and width:
// indent blanks, then the line aligned by type, trailing blanks dropped,
// and the line's CR. With text_block the result (NUL-terminated) and, with
// position_block, its positions go to those blocks; without text_block the
// result is copied back over text and positions, whose buffers must hold
// it. 0; ERROR_PARAMETER for a null text, a width below the indent or above
// 1,048,575; the memory layer's error.
int align_buffer(int indent, int width, int type, char* text, uint32_t* positions, mem_acd_s* text_block,
                 mem_acd_s* position_block);

}  // namespace xString
