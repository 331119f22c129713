// encoding: binary data as text and back: Base64 and Base32 (RFC 4648),
// uuencoding and quoted-printable escapes, in line, buffer and file forms.
#pragma once
#include <cstdint>

#include "FrameWork/Support/core/mem.h"
#include "Platform/win_types.h"

class xStringPool;
class progress;

namespace encoding {

// Bytes per encoded Base64 line (60 characters) and per file block.
constexpr int BASE64_LINE_BYTES = 45;
constexpr int BASE64_FILE_BLOCK = 8190;

int base64_encode_line(const uint8_t* bytes, char* text, int count, int line_end);
int base64_encode_buffer(const uint8_t* bytes, xStringPool* pool, int count, int indent,
                         progress* progress);
int base64_encode_file(HANDLE input, HANDLE output, int indent);
int base64_encode_file(const char* input_name, const char* output_name, int indent);
int base64_encode_stream(HANDLE input, xStringPool* pool);
int base64_encode_stream(const char* input_name, xStringPool* pool);

// `bytes` must hold three bytes per started group of four characters.
int base64_decode_line(const char* text, uint8_t* bytes, int* count);
int base64_decode_buffer(const char* text, mem_acd_s* acd, int length);
int base64_decode_file(HANDLE input, HANDLE output);
int base64_decode_file(const char* input_name, const char* output_name);

int base32_encode(const uint8_t* bytes, int count, char* text, int size);
int base32_encode_buffer(const uint8_t* bytes, int count, xStringPool* pool);
int base32_decode(const char* text, uint8_t* bytes, int size);
int base32_decode_buffer(const char* text, mem_acd_s* acd);
int base32_char_to_val(char c);
int base32_val_to_char(int value);

int uu_decode_line(const char* line, uint8_t* bytes, int* count);
// `file_name`, when given, must hold 260 bytes.
int uu_decode_image(const char* text, mem_acd_s* acd, char* file_name);
int uu_decode_file(const char* input_name, const char* output_name);

// `output` null rewrites `text` in place.
int decode_quoted_print(char* text, char* output);

}  // namespace encoding
