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
// `id_text_row` (or a string table's entries) in ascending order, pack with
// CADREL_PACKED_ID_TEXTS(rows) and are found with `find(id)`; rows of a text
// and a code pack with CADREL_PACKED_CODE_TEXTS(rows). A table of rows with
// text members among others is `packed_rows<rows, &row::text...>`, whose
// rows() makes the table as written on its first call.
#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <type_traits>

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

// `rows`: rows of two members, a number and a text (id_text_row, or a
// string table's entries), whatever the members are named.
template <typename ROW, size_t N>
constexpr size_t bytes_of_rows(const ROW (&rows)[N]) {
  size_t bytes = 0;
  for (const ROW& row : rows) {
    const auto& [id, text] = row;
    (void)id;
    bytes += std::string_view(text).size() + 1;
  }
  return bytes;
}

// Rows out of order stop the build: the look-up bisects.
template <size_t N, size_t BYTES, typename ROW>
constexpr packed_id_texts<N, BYTES> pack_rows(const ROW (&rows)[N]) {
  packed_id_texts<N, BYTES> packed;
  size_t at = 0;
  for (size_t n = 0; n < N; ++n) {
    const auto& [id, text] = rows[n];
    if (n > 0 && id <= packed.ids[n - 1]) throw "text ids out of order";
    packed.ids[n] = id;
    packed.texts.at[n] = static_cast<uint32_t>(at);
    for (char c : std::string_view(text)) packed.texts.text[at++] = c;
    packed.texts.text[at++] = 0;
  }
  return packed;
}

}  // namespace packed_texts_detail

#define CADREL_PACKED_ID_TEXTS(rows) \
  (packed_texts_detail::pack_rows<std::size(rows), packed_texts_detail::bytes_of_rows(rows)>(rows))

// A table of rows of two members, a text and a code ({"FT_WORD", 0x...}),
// packed as the texts' block and the codes beside it: CADREL_PACKED_CODE_TEXTS.
template <typename CODE, size_t COUNT, size_t BYTES>
struct packed_code_texts {
  packed_texts<COUNT, BYTES> texts;
  std::array<CODE, COUNT> codes{};

  static constexpr size_t size() { return COUNT; }
  constexpr const char* text(size_t index) const { return texts[index]; }
  constexpr CODE code(size_t index) const { return codes[index]; }
};

namespace packed_texts_detail {

template <typename ROW, size_t N>
constexpr size_t bytes_of_code_rows(const ROW (&rows)[N]) {
  size_t bytes = 0;
  for (const ROW& row : rows) {
    const auto& [text, code] = row;
    (void)code;
    bytes += std::string_view(text).size() + 1;
  }
  return bytes;
}

// The code of a row, whatever its second member is named.
template <typename ROW>
constexpr auto code_of_row(const ROW& row) {
  const auto& [text, code] = row;
  (void)text;
  return code;
}

template <size_t N, size_t BYTES, typename ROW>
constexpr auto pack_code_rows(const ROW (&rows)[N]) {
  packed_code_texts<decltype(code_of_row(rows[0])), N, BYTES> packed;
  size_t at = 0;
  for (size_t n = 0; n < N; ++n) {
    const auto& [text, code] = rows[n];
    packed.texts.at[n] = static_cast<uint32_t>(at);
    for (char c : std::string_view(text)) packed.texts.text[at++] = c;
    packed.texts.text[at++] = 0;
    packed.codes[n] = code;
  }
  return packed;
}

}  // namespace packed_texts_detail

#define CADREL_PACKED_CODE_TEXTS(rows) \
  (packed_texts_detail::pack_code_rows<std::size(rows), packed_texts_detail::bytes_of_code_rows(rows)>(rows))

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

// A table of rows with text members, packed when the program is compiled:
// the texts go into one block and the rows are kept with those members null,
// so that neither holds a pointer for the loader to write at every start.
// rows() gives the table as written (null texts stay null), made on its
// first call; a program that never reads the table never makes it.
//
//   constexpr key_s key_rows[] = {{"Upgrade Flags", 1}, ...};  // compile time only
//   const key_s* keys() { return packed_rows<key_rows, &key_s::name>::rows(); }
template <const auto& ROWS, auto... TEXTS>
struct packed_rows {
  using row_type = std::remove_cvref_t<decltype(ROWS[0])>;
  static constexpr size_t COUNT = std::size(ROWS);
  static constexpr uint32_t NO_TEXT = UINT32_MAX;

  static constexpr size_t size() { return COUNT; }
  static const row_type* rows() {
    static std::array<row_type, COUNT> made;
    static const bool filled = [] {
      size_t slot = 0;
      for (size_t n = 0; n < COUNT; ++n) {
        made[n] = packed.bare[n];
        ((made[n].*TEXTS = text_at(packed.at[slot++])), ...);
      }
      return true;
    }();
    (void)filled;
    return made.data();
  }

 private:
  static constexpr size_t bytes() {
    size_t total = 1;
    for (const row_type& row : ROWS) ((total += row.*TEXTS ? std::string_view(row.*TEXTS).size() + 1 : 0), ...);
    return total;
  }
  struct layout_s {
    std::array<char, bytes()> text{};
    std::array<uint32_t, COUNT * sizeof...(TEXTS)> at{};
    std::array<row_type, COUNT> bare{};
  };
  static constexpr layout_s make() {
    layout_s layout;
    size_t at = 0, slot = 0;
    for (size_t n = 0; n < COUNT; ++n) {
      layout.bare[n] = ROWS[n];
      auto put = [&](auto member) {
        const char* text = ROWS[n].*member;
        layout.bare[n].*member = nullptr;
        if (!text) {
          layout.at[slot++] = NO_TEXT;
          return;
        }
        layout.at[slot++] = static_cast<uint32_t>(at);
        for (char c : std::string_view(text)) layout.text[at++] = c;
        layout.text[at++] = 0;
      };
      (put(TEXTS), ...);
    }
    return layout;
  }
  static constexpr layout_s packed = make();
  static const char* text_at(uint32_t at) { return at == NO_TEXT ? nullptr : packed.text.data() + at; }
};
