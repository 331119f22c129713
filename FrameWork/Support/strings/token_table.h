// gtm: a sorted table from names to 32-bit tokens (with three free words per
// entry), searched by bisection by name or, through a token index, by token.
// The script engine's name table, the entity tables and the PDF glyph tables
// sit on it.
#pragma once
#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/packed_texts.h"
#include "FrameWork/Support/core/string_pool.h"

// One row of a static name list; a list ends with a row whose name is "".
struct gtm_s_entry_s {
  const char* name;
  uint32_t token;
};

// A static name list put in case-sensitive name order when the program is
// compiled (rows of equal names keep their order), still ended by the empty
// row. A list kept in this order joins a table without a sort.
template <size_t N>
constexpr std::array<gtm_s_entry_s, N> gtm_sorted_list(const gtm_s_entry_s (&rows)[N]) {
  static_assert(N >= 1, "a name list ends with an empty row");
  std::array<size_t, N - 1> order{};
  for (size_t n = 0; n + 1 < N; ++n) order[n] = n;
  std::sort(order.begin(), order.end(), [&rows](size_t a, size_t b) {
    const std::string_view first(rows[a].name), second(rows[b].name);
    return first < second || (first == second && a < b);
  });
  std::array<gtm_s_entry_s, N> sorted{};
  for (size_t n = 0; n + 1 < N; ++n) sorted[n] = rows[order[n]];
  sorted[N - 1] = rows[N - 1];
  return sorted;
}

// One entry of a table sorted in advance: its name's offset in the names
// laid out one after another, and its token.
struct gtm_sorted_entry_s {
  int32_t name;
  uint32_t token;
};

// One entry as the table keeps and hands it out.
struct gtm_entry_s {
  char* name;  // in the table's pool; a pool position while filling
  uint32_t token;
  uint32_t data1;
  uint32_t data2;
  uint32_t data3;
};

class gtm {
 public:
  // State bits.
  static constexpr uint32_t GTM_FILLING = 0x1;
  static constexpr uint32_t GTM_SORTED_WITH_CASE = 0x2;
  static constexpr uint32_t GTM_TOKEN_INDEX = 0x1000;
  // The entries are read where a sorted image lies (load_image).
  static constexpr uint32_t GTM_IMAGE = 0x2000;
  // The entries' names are read where the rows handed to load_rows lie.
  static constexpr uint32_t GTM_NAMES_OUTSIDE = 0x4000;
  // Sort mode bit: compare with case.
  static constexpr int GTM_SORT_CASE = 0x2;

  gtm();
  ~gtm();
  gtm(const gtm&) = delete;
  gtm& operator=(const gtm&) = delete;

  // Sets up the entry array (0: one page of entries) and, for a nonzero
  // size, the name pool. Once only, before the first addition.
  int alloc(int capacity, int pool_size);
  int get_item_count() const;
  // Empties the table and keeps its memory.
  int reset();

  int add_entry(const char* name, uint32_t token, uint32_t data1 = 0, uint32_t data2 = 0, uint32_t data3 = 0);
  int add_list(const gtm_s_entry_s* list);
  // GTM_SORT_CASE in mode sorts case-sensitively, else without case.
  int sort(int mode);
  int create_token_index();
  // Fills an empty table with entries sorted in advance, as add_list, a
  // sort with case and create_token_index would leave them: `names` holds
  // the names one after another, each ended by a NUL (`size` bytes with the
  // last NUL); `sorted` the entries in case-sensitive name order and
  // `token_order` their positions in token order.
  int load_sorted(const char* names, int size, const gtm_sorted_entry_s* sorted, int count,
                  const int32_t* token_order);
  // A table sorted in advance as load_sorted and load_image take it.
  struct sorted_image_s {
    const char* names;
    int size;
    const gtm_sorted_entry_s* sorted;
    int count;
    const int32_t* token_order;
    // Each sorted entry's gtm_name_hash, in the same order, or null when
    // the image was made without them.
    const uint32_t* name_hashes = nullptr;
  };
  // As load_sorted, but the table reads the image where it lies (which must
  // outlive the table) instead of copying it; the first addition, sort or
  // index copies it in as load_sorted would have.
  int load_image(const char* names, int size, const gtm_sorted_entry_s* sorted, int count,
                 const int32_t* token_order);
  // As load_image, for an image whose entries were found in range when the
  // program was compiled (static_assert(gtm_image_in_range(image))): the
  // start reads none of them.
  int load_checked_image(const sorted_image_s& checked);

  // Fills an empty table with count rows already in case-sensitive name
  // order (ERROR_PARAMETER otherwise), as add_list and a sort with case
  // would leave them, but reading each name where it lies (the names must
  // outlive the table; the first addition copies them in). The token index
  // is made by create_token_index or the first look-up by token.
  int load_rows(const gtm_s_entry_s* rows, int count);

  // Look-ups need a sorted table. Positions are in name order.
  int get_entry_by_index(int position, gtm_entry_s* out);
  int string_to_index(const char* name, int* position);
  int string_to_token(const char* name, uint32_t* token);
  int string_to_entry(const char* name, gtm_entry_s* out);
  int token_to_index(uint32_t token, int* position);
  // out must hold the longest name; the entry's position on success.
  int token_to_string(uint32_t token, char* out);

  // Diagnostic listings (written only in diagnostic mode).
  int dump();
  int dump_indexed();

  static int sort_with_case(const void* first, const void* second);
  static int sort_no_case(const void* first, const void* second);
  static int sort_tokens(void* table, const void* first, const void* second);

  // True when look-ups by token would first have to make the token index.
  bool token_index_missing() const { return !(state & GTM_TOKEN_INDEX); }

  // Probes a bisection makes at most (0 until the first sort).
  int get_search_steps() const { return steps; }

 private:
  gtm_entry_s* entries() const;
  bool has_entries() const;
  gtm_entry_s entry_at(int position) const;
  int32_t token_order_at(int at) const;
  int copy_image_in();
  int copy_names_in();
  int empty_room_for(int count);
  int make_room(int next_count);
  void names_to_positions();
  void positions_to_names();
  int start_filling();

  mem_acd_s array{};
  sorted_image_s image{};
  int32_t steps = 0;
  xStringPool pool;
  uint32_t state = 0;
};

// Whether every entry of an image names a place inside its names and every
// token-order position an entry (as load_image requires of each entry).
constexpr bool gtm_image_in_range(const gtm::sorted_image_s& image) {
  if (image.names == nullptr || image.sorted == nullptr || image.token_order == nullptr || image.size < 1 ||
      image.count < 0 || image.names[image.size - 1] != 0)
    return false;
  for (int i = 0; i < image.count; ++i)
    if (image.sorted[i].name < 0 || image.sorted[i].name >= image.size || image.token_order[i] < 0 ||
        image.token_order[i] >= image.count)
      return false;
  return true;
}

// The bytes of a static name list's names laid out one after another, each
// ended by a NUL: the size of its image's name text.
template <size_t N>
constexpr int gtm_image_names_size(const gtm_s_entry_s (&rows)[N]) {
  int size = 0;
  for (size_t n = 0; n + 1 < N; ++n) size += static_cast<int>(std::string_view(rows[n].name).size()) + 1;
  return size;
}

// A name's hash (32-bit FNV-1a), the one the script engine's name table
// finds extension names by; an image carries it for each of its names.
constexpr uint32_t gtm_name_hash(std::string_view name) {
  uint32_t hash = 2166136261u;
  for (char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  return hash;
}

// A static name list made when the program is compiled into the sorted
// image gtm::load_image reads where it lies: the names in list order, the
// entries in case-sensitive name order (rows of equal names in list order)
// and the token index, exactly as add_list, a sort with case and
// create_token_index would leave the table. The image holds no pointers,
// so the loader has nothing of it to relocate. Made as
//   constexpr auto image = gtm_make_image<gtm_image_names_size(rows)>(rows);
template <int NamesSize, size_t N>
struct gtm_image_s {
  static constexpr int COUNT = static_cast<int>(N) - 1;
  std::array<char, size_t(NamesSize)> names{};
  std::array<gtm_sorted_entry_s, N - 1> sorted{};
  std::array<int32_t, N - 1> token_order{};
  // Each entry's name's gtm_name_hash, in the entries' (name) order.
  std::array<uint32_t, N - 1> name_hashes{};
  constexpr gtm::sorted_image_s view() const {
    return gtm::sorted_image_s{names.data(), NamesSize, sorted.data(), COUNT, token_order.data(), name_hashes.data()};
  }
};

template <int NamesSize, size_t N>
constexpr gtm_image_s<NamesSize, N> gtm_make_image(const gtm_s_entry_s (&rows)[N]) {
  static_assert(N >= 1, "a name list ends with an empty row");
  gtm_image_s<NamesSize, N> image;
  std::array<int32_t, N - 1> offsets{};
  int at = 0;
  for (size_t n = 0; n + 1 < N; ++n) {
    offsets[n] = at;
    for (char c : std::string_view(rows[n].name)) image.names[size_t(at++)] = c;
    image.names[size_t(at++)] = 0;
  }
  std::array<int32_t, N - 1> order{};
  for (size_t n = 0; n + 1 < N; ++n) order[n] = static_cast<int32_t>(n);
  std::sort(order.begin(), order.end(), [&rows](int32_t a, int32_t b) {
    const std::string_view first(rows[a].name), second(rows[b].name);
    return first < second || (first == second && a < b);
  });
  for (size_t n = 0; n + 1 < N; ++n) {
    image.sorted[n] = gtm_sorted_entry_s{offsets[size_t(order[n])], rows[order[n]].token};
    image.name_hashes[n] = gtm_name_hash(rows[order[n]].name);
  }
  // The token index as create_token_index sorts it: the positions in name
  // order, by token.
  for (size_t n = 0; n + 1 < N; ++n) image.token_order[n] = static_cast<int32_t>(n);
  std::sort(image.token_order.begin(), image.token_order.end(), [&image](int32_t a, int32_t b) {
    return image.sorted[size_t(a)].token < image.sorted[size_t(b)].token;
  });
  return image;
}

// A static name list (a built-in array of rows ended by "") made, when the
// program is compiled, into the forms a script group hands over: its image,
// which the name table reads where it lies (no pointers for the loader to
// write at each start) with its names' hashes (so that the table is built
// without reading a name), and its rows in name order as gtm_sorted_list
// leaves them, made on the first call of rows() for callers that walk them.
template <const auto& ROWS>
struct gtm_compiled_names {
  static constexpr auto sorted = gtm_sorted_list(ROWS);
  static constexpr auto image = gtm_make_image<gtm_image_names_size(ROWS)>(ROWS);
  static constexpr gtm::sorted_image_s view = image.view();
  static const gtm_s_entry_s* rows() { return packed_rows<sorted, &gtm_s_entry_s::name>::rows(); }
};
