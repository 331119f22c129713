// The rows of a built-in function group as the program holds them. A group
// writes its rows as {name, code, handler} in code order; held as such, each
// row's name and handler are addresses that the loader writes at every
// start of the program (a page of the table is a page copied, whether a
// script calls the group or not). Here the codes and the names are constant
// data without addresses (the names end to end in one text, found by their
// offsets), and a code's handler is found by a search compiled into code,
// the handlers' addresses taken there relative to the code.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <type_traits>
#include <vector>

template <const auto& Rows>
class sl_group_rows {
 public:
  using row_type = std::remove_cvref_t<decltype(Rows[0])>;
  using handler_type = decltype(row_type::handler);

  static constexpr int count = static_cast<int>(std::size(Rows));

  // The row at a place (0 to count - 1); its name is null where the row's
  // is.
  static row_type row(int index) {
    row_type built{};
    if (index < 0 || index >= count) return built;
    built.name = name_offsets[size_t(index)] < 0 ? nullptr : text.data() + name_offsets[size_t(index)];
    built.code = codes[size_t(index)];
    find(built.code, &built.handler);
    return built;
  }

  // Whether the group holds the code, and the handler of its first row
  // then (null for a code that its dispatcher answers itself).
  static bool find(uint32_t code, handler_type* handler) {
    if constexpr (distinct_count == 0) {
      return false;
    } else {
      return search<0, distinct_count>(code, handler);
    }
  }

 private:
  static constexpr size_t length_of(const char* name) {
    size_t length = 0;
    while (name[length] != 0) ++length;
    return length;
  }

  static constexpr size_t text_size() {
    size_t size = 1;
    for (const row_type& each : Rows)
      if (each.name != nullptr) size += length_of(each.name) + 1;
    return size;
  }

  // Rows sharing a code are one function under two names: they must be
  // neighbours with one handler, or the first row's handler would serve
  // the other row's name.
  static constexpr bool in_code_order() {
    for (size_t n = 1; n < std::size(Rows); ++n) {
      if (Rows[n].code < Rows[n - 1].code) return false;
      if (Rows[n].code == Rows[n - 1].code && Rows[n].handler != Rows[n - 1].handler) return false;
    }
    return true;
  }
  static_assert(in_code_order(), "a group's rows are in code order, and rows of one code have one handler");

  static constexpr size_t distinct() {
    size_t found = 0;
    for (size_t n = 0; n < std::size(Rows); ++n)
      if (n == 0 || Rows[n].code != Rows[n - 1].code) ++found;
    return found;
  }
  static constexpr size_t distinct_count = distinct();

  // The first row of each code, in code order.
  static constexpr std::array<uint16_t, distinct_count> firsts = [] {
    std::array<uint16_t, distinct_count> built{};
    size_t at = 0;
    for (size_t n = 0; n < std::size(Rows); ++n)
      if (n == 0 || Rows[n].code != Rows[n - 1].code) built[at++] = static_cast<uint16_t>(n);
    return built;
  }();
  static_assert(std::size(Rows) < 65536, "a group's rows are counted in 16 bits");

  static constexpr std::array<char, text_size()> text = [] {
    std::array<char, text_size()> built{};
    size_t at = 1;  // offset 0 is the empty name
    for (const row_type& each : Rows) {
      if (each.name == nullptr) continue;
      for (size_t k = 0; each.name[k] != 0; ++k) built[at++] = each.name[k];
      built[at++] = 0;
    }
    return built;
  }();

  static constexpr std::array<int32_t, std::size(Rows)> name_offsets = [] {
    std::array<int32_t, std::size(Rows)> built{};
    int32_t at = 1;
    for (size_t n = 0; n < std::size(Rows); ++n) {
      if (Rows[n].name == nullptr) {
        built[n] = -1;
        continue;
      }
      built[n] = at;
      at += static_cast<int32_t>(length_of(Rows[n].name) + 1);
    }
    return built;
  }();

  static constexpr std::array<uint32_t, std::size(Rows)> codes = [] {
    std::array<uint32_t, std::size(Rows)> built{};
    for (size_t n = 0; n < std::size(Rows); ++n) built[n] = Rows[n].code;
    return built;
  }();

  // A binary search over the distinct codes First..Last - 1, unrolled when
  // the program is compiled: each step compares with a constant, and each
  // end loads its handler's address from the code.
  template <size_t First, size_t Last>
  [[gnu::always_inline]] static inline bool search(uint32_t code, handler_type* handler) {
    if constexpr (Last - First == 1) {
      constexpr uint32_t wanted = Rows[firsts[First]].code;
      constexpr handler_type found = Rows[firsts[First]].handler;
      if (code != wanted) return false;
      *handler = found;
      return true;
    } else {
      constexpr size_t middle = (First + Last) / 2;
      constexpr uint32_t split = Rows[firsts[middle]].code;
      if (code < split) return search<First, middle>(code, handler);
      return search<middle, Last>(code, handler);
    }
  }
};

// Every row of a group in order, read through its row function (for
// listings and checks).
template <typename Row>
std::vector<Row> sl_all_rows(int count, Row (*row)(int)) {
  std::vector<Row> rows;
  rows.reserve(size_t(count > 0 ? count : 0));
  for (int n = 0; n < count; ++n) rows.push_back(row(n));
  return rows;
}
