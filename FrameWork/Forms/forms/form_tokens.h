// The element, attribute and CSS property tokens the form tools look for,
// found by name in the built-in token tables.
#pragma once
#include <cstdint>

namespace form_tokens {


// The start-tag token of an element, 0 when the name is unknown.
uint32_t element(const char* name);
// The end-tag token of an element.
uint32_t end_of(uint32_t start_token);
uint32_t attribute(const char* name);
uint32_t css_property(const char* name);
// The element number of a token, without its kind bits.
constexpr uint32_t number_of(uint32_t token) { return token & 0x000FFFFFu; }
constexpr bool is_start(uint32_t token) { return (token & 0xF0000000u) == 0x10000000u; }
constexpr bool is_end(uint32_t token) { return (token & 0xF0000000u) == 0x20000000u; }

}  // namespace form_tokens
