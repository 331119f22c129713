// The SDK defines that the engine brings to every script: the named
// constants of the whole system, kept as one text of "NAME TEXT" lines in
// byte order of the names, as the define table imports it.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

struct sl_sdk_define_row_s {
  const char* name;
  const char* text;  // null while the row's value is not settled
};

// The defines as the define table holds them once imported, made when the
// program is compiled: every row with a text as "NAME\0TEXT\0\n" (the text
// read line by line, each name cut at its blank and each text at its line
// end), and each define's name, text and text length in that image.
struct sl_sdk_define_place_s {
  int32_t name;
  int32_t text;
  int32_t text_length;
};

struct sl_sdk_define_image_s {
  const char* text;
  int size;
  const sl_sdk_define_place_s* places;
  int count;
  // For each byte b, how many places have names whose first byte (unsigned)
  // is below b: the names starting with b are places first_places[b] up to
  // first_places[b + 1] (257 entries, the last the count). A look-up reads
  // the names of its word's first byte alone, not a bisection's worth of
  // pages spread over the whole image.
  const int32_t* first_places;
  // Three bits of NAME_FILTER_BITS set for each name (name_filter_places):
  // a word with one of its bits clear is no name of the image, and its
  // look-up reads none of the image's pages, which a bisection over the
  // rows of a common first byte ("F", "S") spreads over some 60 KB.
  const uint64_t* name_filter;
};

namespace script_sdk_defines {

// Every name in byte order.
const sl_sdk_define_row_s* rows(int* count);
// The defines text: one line per row with a text, each ended by CR LF.
const char* text(int* size);
// The defines image, in row order.
const sl_sdk_define_image_s& image();

// Building the image at compile time. A row's name must hold no blank or
// line end and its text no line end, so that the text read line by line
// gives exactly one define per row; a row that breaks this stops the build.
constexpr bool name_end(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == '\b'; }
constexpr bool line_end(char c) { return c == '\r' || c == '\n' || c == '\f' || c == 0; }

template <size_t N>
constexpr size_t image_count(const sl_sdk_define_row_s (&rows)[N]) {
  size_t count = 0;
  for (const sl_sdk_define_row_s& row : rows) count += row.text != nullptr ? 1 : 0;
  return count;
}

template <size_t N>
constexpr size_t image_size(const sl_sdk_define_row_s (&rows)[N]) {
  size_t size = 0;
  for (const sl_sdk_define_row_s& row : rows) {
    if (row.text == nullptr) continue;
    const std::string_view name(row.name), text(row.text);
    if (name.empty()) throw "a define without a name";
    for (char c : name)
      if (name_end(c) || c == 0) throw "a define name with a blank or line end";
    for (char c : text)
      if (line_end(c)) throw "a define text with a line end";
    size += name.size() + text.size() + 3;
  }
  return size;
}

// One page of bits: about one word in sixty that is no define still has
// its three set, and is then searched as before.
inline constexpr uint32_t NAME_FILTER_BITS = 32768;

// The three bits of a name (NUL-ended), from one hash of its bytes mixed so
// that its three slices of 15 bits each spread over the whole filter.
struct name_filter_places_s {
  uint32_t bit[3];
};
constexpr name_filter_places_s name_filter_places(const char* name) {
  uint64_t hash = 14695981039346656037ull;
  for (; *name != 0; ++name) hash = (hash ^ static_cast<unsigned char>(*name)) * 1099511628211ull;
  hash ^= hash >> 29;
  hash *= 0xbf58476d1ce4e5b9ull;
  hash ^= hash >> 32;
  return {{uint32_t(hash) % NAME_FILTER_BITS, uint32_t(hash >> 15) % NAME_FILTER_BITS,
           uint32_t(hash >> 30) % NAME_FILTER_BITS}};
}

constexpr bool name_filter_holds(const uint64_t* filter, const char* name) {
  const name_filter_places_s places = name_filter_places(name);
  for (uint32_t bit : places.bit)
    if ((filter[bit / 64] >> (bit % 64) & 1) == 0) return false;
  return true;
}

// The filter first: every look-up reads it, and laid out where the image
// lies it leaves the constant data around the image as it was.
template <size_t SIZE, size_t COUNT>
struct image_parts_s {
  std::array<uint64_t, NAME_FILTER_BITS / 64> filter{};
  std::array<char, SIZE> text{};
  std::array<sl_sdk_define_place_s, COUNT> places{};
};

template <size_t SIZE, size_t COUNT, size_t N>
constexpr image_parts_s<SIZE, COUNT> make_image(const sl_sdk_define_row_s (&rows)[N]) {
  image_parts_s<SIZE, COUNT> image;
  size_t at = 0, place = 0;
  for (const sl_sdk_define_row_s& row : rows) {
    if (row.text == nullptr) continue;
    const std::string_view name(row.name), text(row.text);
    sl_sdk_define_place_s& made = image.places[place++];
    made.name = static_cast<int32_t>(at);
    for (char c : name) image.text[at++] = c;
    image.text[at++] = 0;
    made.text = static_cast<int32_t>(at);
    made.text_length = static_cast<int32_t>(text.size());
    for (char c : text) image.text[at++] = c;
    image.text[at++] = 0;
    image.text[at++] = '\n';
    const name_filter_places_s bits = name_filter_places(row.name);
    for (uint32_t bit : bits.bit) image.filter[bit / 64] |= uint64_t(1) << (bit % 64);
  }
  return image;
}

// The image's first_places, an array of its own: a look-up reads it
// whatever its word, the image's pages only for words that start as some
// define does.
template <size_t SIZE, size_t COUNT>
constexpr std::array<int32_t, 257> first_places(const image_parts_s<SIZE, COUNT>& image) {
  std::array<int32_t, 257> first{};
  // The rows are in byte order: each first byte's places follow the lower
  // ones' (a row out of that order stops the build).
  size_t below = 0;
  for (size_t byte = 0; byte < 256; ++byte) {
    first[byte] = static_cast<int32_t>(below);
    while (below < COUNT && static_cast<unsigned char>(image.text[size_t(image.places[below].name)]) == byte) ++below;
  }
  if (below != COUNT) throw "define rows out of byte order";
  first[256] = static_cast<int32_t>(COUNT);
  return first;
}

}  // namespace script_sdk_defines
