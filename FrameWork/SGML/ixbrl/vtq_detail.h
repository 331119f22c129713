// Helpers shared by the VTQ sources of this folder: the unique-id draws and
// the Base64 forms of the code texts.
#pragma once
#include <cstdint>
#include <string>

namespace vtq_detail {

// A 64-bit number from six 15-bit draws of the process's generator, never 0.
uint64_t unique_number();
void seed_unique_numbers(uint32_t seed);

// Standard Base64 with "=" fill, and its reverse into bytes; false for a
// character outside the alphabet or a cut group.
std::string base64_encode(const std::string& bytes);
bool base64_decode(const std::string& text, std::string* bytes);

// ASCII tests that never consult the locale.
inline bool is_ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
inline bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }
inline bool is_ascii_alnum(char c) { return is_ascii_letter(c) || is_ascii_digit(c); }
// Space between the words of a summary or log line.
inline bool is_word_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == '\b'; }

void replace_all(std::string& text, const char* from, const char* to);

// Copies into a buffer of size bytes, cut to size - 1 characters.
void copy_cut(const std::string& text, char* output, size_t size);

}  // namespace vtq_detail
