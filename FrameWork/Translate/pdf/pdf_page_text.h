// A page's text in reading words: the text pieces of a page record joined
// in their output order, with a space where the glyphs leave a gap as wide
// as a word space and a line end where the baseline changes. Search, copy
// and the text peers read pages through it.
#pragma once
#include <string>

class pdf_page_image;

// The gap between two glyphs of one line that counts as a word space, as a
// fraction of the font size (an em): kerning stays well below it, the
// narrowest justified word space of common text faces above it.
constexpr double PDF_TEXT_WORD_GAP = 0.15;
// A glyph whose baseline lies further than this (in ems) from the previous
// glyph's, or that starts further back than one em, begins a new line.
constexpr double PDF_TEXT_LINE_SHIFT = 0.5;

// Appends the text of the record's text entries (kinds 0 and 1) to `out`
// as UTF-16: two-byte text as it is, one-byte text read as Windows-1252,
// codes below 32 that no code table turned into characters as U+FFFD.
// Lines end with "\n". Returns the number of characters appended.
int pdf_page_text(pdf_page_image& page, std::u16string& out);
