// Lists of texts laid out when the program is compiled as one block of
// characters and the offsets into it. An array of `const char*` needs one
// relocation per text when the program is loaded, and so a private copy of
// every page it lies on; a packed list needs none.
//
//   constexpr const char* list_rows[] = {"one", "two", ""};  // compile time only
//   constexpr auto list = CADREL_PACKED_TEXTS(list_rows);      // list[1] is "two"
//
// Code that takes the texts as `const char* const*` asks for the pointers
// with `packed_text_pointers<list>()`: they are made on that first call.
// Many lists go into one block with CADREL_PACKED_TEXT_LISTS(a, b, ...);
// list n is then `packed_list_pointers<lists>(n)`. Texts by number, rows of
// `id_text_row` in ascending order, pack with CADREL_PACKED_ID_TEXTS(rows)
// and are found with `find(id)`.
#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

template <size_t COUNT, size_t BYTES>
struct packed_texts {
  std::array<char, BYTES> text{};
  std::array<uint32_t, COUNT> at{};

  constexpr const char* operator[](size_t index) const { return text.data() + at[index]; }
  static constexpr size_t size() { return COUNT; }
};

namespace packed_texts_detail {

// `texts`: an array of `const char*`, built-in or std::array.
template <typename LIST>
constexpr size_t bytes_of(const LIST& texts) {
  size_t bytes = 0;
  for (const char* text : texts) bytes += std::string_view(text).size() + 1;
  return bytes;
}

template <size_t N, size_t BYTES, typename LIST>
constexpr packed_texts<N, BYTES> pack(const LIST& texts) {
  packed_texts<N, BYTES> packed;
  size_t at = 0;
  for (size_t n = 0; n < N; ++n) {
    packed.at[n] = static_cast<uint32_t>(at);
    for (char c : std::string_view(texts[n])) packed.text[at++] = c;
    packed.text[at++] = 0;
  }
  return packed;
}

}  // namespace packed_texts_detail

// Several lists in one block: the texts of all of them in order, and where
// each list begins.
template <size_t LISTS, size_t COUNT, size_t BYTES>
struct packed_text_lists {
  packed_texts<COUNT, BYTES> texts;
  std::array<uint32_t, LISTS + 1> first{};

  static constexpr size_t size() { return LISTS; }
};

namespace packed_texts_detail {

template <size_t... N>
constexpr size_t list_count([[maybe_unused]] const char* const (&... lists)[N]) {
  return sizeof...(N);
}

template <size_t... N>
constexpr size_t text_count([[maybe_unused]] const char* const (&... lists)[N]) {
  return (N + ... + 0);
}

template <size_t... N>
constexpr size_t bytes_of_lists(const char* const (&... lists)[N]) {
  return (bytes_of(lists) + ... + 0);
}

template <size_t LISTS, size_t COUNT, size_t BYTES, size_t... N>
constexpr packed_text_lists<LISTS, COUNT, BYTES> pack_lists(const char* const (&... lists)[N]) {
  packed_text_lists<LISTS, COUNT, BYTES> packed;
  size_t at = 0, text = 0, list = 0;
  auto add = [&](const char* const* texts, size_t count) {
    packed.first[list++] = static_cast<uint32_t>(text);
    for (size_t n = 0; n < count; ++n, ++text) {
      packed.texts.at[text] = static_cast<uint32_t>(at);
      for (char c : std::string_view(texts[n])) packed.texts.text[at++] = c;
      packed.texts.text[at++] = 0;
    }
  };
  (add(lists, N), ...);
  packed.first[list] = static_cast<uint32_t>(text);
  return packed;
}

}  // namespace packed_texts_detail

#define CADREL_PACKED_TEXT_LISTS(...)                                                                  \
  (packed_texts_detail::pack_lists<packed_texts_detail::list_count(__VA_ARGS__),                     \
                                   packed_texts_detail::text_count(__VA_ARGS__),                     \
                                   packed_texts_detail::bytes_of_lists(__VA_ARGS__)>(__VA_ARGS__))

#define CADREL_PACKED_TEXTS(texts) \
  (packed_texts_detail::pack<std::size(texts), packed_texts_detail::bytes_of(texts)>(texts))

// One row of a table of texts by number.
struct id_text_row {
  int id;
  const char* text;
};

template <size_t COUNT, size_t BYTES>
struct packed_id_texts {
  std::array<int32_t, COUNT> ids{};
  packed_texts<COUNT, BYTES> texts;

  // The text of an id, or null.
  const char* find(int id) const {
    const auto at = std::lower_bound(ids.begin(), ids.end(), id);
    return at != ids.end() && *at == id ? texts[size_t(at - ids.begin())] : nullptr;
  }
};

namespace packed_texts_detail {

template <size_t N>
constexpr size_t bytes_of_rows(const id_text_row (&rows)[N]) {
  size_t bytes = 0;
  for (const id_text_row& row : rows) bytes += std::string_view(row.text).size() + 1;
  return bytes;
}

// Rows out of order stop the build: the look-up bisects.
template <size_t N, size_t BYTES>
constexpr packed_id_texts<N, BYTES> pack_rows(const id_text_row (&rows)[N]) {
  packed_id_texts<N, BYTES> packed;
  size_t at = 0;
  for (size_t n = 0; n < N; ++n) {
    if (n > 0 && rows[n].id <= rows[n - 1].id) throw "text ids out of order";
    packed.ids[n] = rows[n].id;
    packed.texts.at[n] = static_cast<uint32_t>(at);
    for (char c : std::string_view(rows[n].text)) packed.texts.text[at++] = c;
    packed.texts.text[at++] = 0;
  }
  return packed;
}

}  // namespace packed_texts_detail

#define CADREL_PACKED_ID_TEXTS(rows) \
  (packed_texts_detail::pack_rows<std::size(rows), packed_texts_detail::bytes_of_rows(rows)>(rows))

// The texts of a packed list as an array of pointers, made on first use.
// The array is filled by code, not initialised: an initialiser the compiler
// could work out would put the pointers back among the relocated data.
template <const auto& PACKED>
const char* const* packed_text_pointers() {
  static std::array<const char*, PACKED.size()> pointers;
  static const bool made = [] {
    for (size_t n = 0; n < pointers.size(); ++n) pointers[n] = PACKED[n];
    return true;
  }();
  (void)made;
  return pointers.data();
}

// List n of a block of lists as an array of pointers (all of the block's
// pointers are made on the first call), or null for a number out of range.
template <const auto& PACKED>
const char* const* packed_list_pointers(size_t list) {
  if (list >= PACKED.size()) return nullptr;
  static std::array<const char*, PACKED.texts.size()> pointers;
  static const bool made = [] {
    for (size_t n = 0; n < pointers.size(); ++n) pointers[n] = PACKED.texts[n];
    return true;
  }();
  (void)made;
  return pointers.data() + PACKED.first[list];
}
