// Sort images: a text with every run of digits rewritten as a zero-padded
// number, so that a byte-wise comparison orders file9 before file10.
#pragma once

namespace xString {

// Writes the image of text into image (size bytes, 0 meaning 256): runs of
// digits become their value with at least `digits` digits, and the first of
// them is the byte 0xFF unless the number starts the image. ERROR_OVERFLOW
// (image cut and terminated) when it would reach the size. A null image
// builds it in a private 1024-byte buffer and copies it over the text.
int create_sort_image(char* text, char* image, int size, int digits);

// Trims a fixed-length image of `length` bytes: the last byte becomes a NUL,
// trailing blanks and NULs down to index 1 become NULs, and the NULs before
// the last character left become blanks. The used length (0 for a blank
// image or one whose only character is at index 0).
int normalize_string_image(char* image, int length);

// Copies text to out (null: in place) with every byte 0xA0 made a blank. 0.
int normalize_non_breaking_spaces(char* text, char* out);

// A section number such as 1.2.10 becomes the template %d.%d.%d and its
// values 1, 2, 10 and -1 (values holds eight entries; may be null). The
// template stops growing at 21 characters. The count of numbers; ERROR_EOD
// for a character other than digits and "." or when there was no number.
int create_section_number_template(const char* number, char* templ, int* values);

// Byte-wise order of unsigned bytes, a null text as an empty one: -1, 0, 1.
int compare_strings(const char* a, const char* b);

// Loose order: both texts are read word by word, each word keeping only its
// letters ("-", "\" and "/" become blanks); 0 when b's words begin a's,
// 1 when a runs out first, else the case-blind order of the first words
// that differ.
int compare_loose(const char* a, const char* b);

}  // namespace xString
