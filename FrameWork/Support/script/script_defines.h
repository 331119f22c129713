// The define table (the SDK defines and the script's own #define names with
// their replacement texts) and the atom table that interns literal strings,
// both owned by one script object.
#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class xStringPool;

// One define: pool positions of its name and text (a negative position -p-1
// is place p of the compiled SDK image, read where it lies), the text's
// length in bytes, and where it was defined (file -1 and line -1 for an SDK
// define).
struct sl_define_s {
  int32_t name;
  int32_t text;
  int32_t text_length;
  int32_t file;
  int32_t line;
};

// One atom: the literal's pool position and the place it came from (the
// statement index and the column); a place occurs at most once.
struct sl_atom_s {
  int32_t position;
  int32_t key1;
  int32_t key2;
};

// The state of both tables inside a script object.
struct sl_define_atom_s {
  // One page, as the literal pool: a script's own defines (the SDK's lie in
  // the program) rarely fill it, and it grows by pages (doubling its step)
  // when they do. Their rows start empty and grow as they are added.
  static constexpr int DEFINE_POOL_SIZE = 0x1000;
  static constexpr int ATOM_INDEX_SIZE = 256;
  // One page: most scripts' literals fit, and the pool grows by pages
  // (doubling its step) for those that do not, so that a small script's
  // start clears no more of the block than it writes.
  static constexpr int LITERAL_POOL_SIZE = 0x1000;

  sl_define_atom_s();
  ~sl_define_atom_s();
  sl_define_atom_s(const sl_define_atom_s&) = delete;
  sl_define_atom_s& operator=(const sl_define_atom_s&) = delete;

  std::unique_ptr<xStringPool> define_pool;  // "s:dam"
  // The table is the SDK image's rows (image_count of them, all in the
  // sorted prefix, never copied) merged with the defines below: the first
  // merged_at.size() of those lie in the sorted prefix at the table indexes
  // merged_at holds (ascending); the rest follow the prefix in the order
  // they were added.
  std::vector<sl_define_s> defines;
  std::vector<int32_t> merged_at;
  int32_t image_count = 0;
  int32_t sorted_count = 0;  // the sorted prefix: image rows and merged defines
  int32_t sdk_count = 0;
  bool defines_ready = false;
  // The loader asks for the start entries at load start; they are copied in
  // when the table is first used (a script that never reads it never pays
  // for them), and sorted then if a sort was asked meanwhile.
  enum : uint8_t { START_DONE, START_PENDING, START_PENDING_SORTED };
  uint8_t start = START_DONE;

  std::unique_ptr<xStringPool> literal_pool;  // "s:slm"
  std::vector<sl_atom_s> atoms;
  std::unordered_map<uint64_t, int32_t> atom_places;  // key pair to entry
  bool atoms_ready = false;
};
