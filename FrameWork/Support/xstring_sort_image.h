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

}  // namespace xString
