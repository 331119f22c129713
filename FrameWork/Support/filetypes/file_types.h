// The media types of the system's file-type codes, as the HTTP uploads
// announce them (the file-type library owns the full table of types).
#pragma once

namespace file_types {

constexpr int FT_TYPE_MASK = 0x0000FFFF;
constexpr int FT_TYPE_CLASS_MASK = 0xF000;
constexpr int FT_TYPE_TEXT = 0x1000;

// Writes the media type of the type code into output (64 bytes): the
// type's own, else "text/plain" for the text class and
// "application/octet-stream" for every other. 0.
int file_type_to_mime(int file_type, char* output);

}  // namespace file_types
