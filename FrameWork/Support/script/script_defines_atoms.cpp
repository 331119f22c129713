// The atom table of a script: each string literal stored once in the
// literal pool, keyed by its place in the source (statement and column), so
// that every pass over the same statement finds the same pool position.
#include <cstdint>
#include <new>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_defines.h"
#include "FrameWork/Support/core/string_pool.h"

namespace {

// Run by both atom_add overloads and by literal_pool before they touch the tables. atoms_ready is
// set last, so a failed reserve leaves it false and the next call retries with the pool already
// made.
int prepare_atoms(sl_define_atom_s* state) {
  if (state->atoms_ready) return 0;
  if (!state->literal_pool) {
    state->literal_pool = std::make_unique<xStringPool>("s:slm");
    int result = state->literal_pool->init_pool(sl_define_atom_s::LITERAL_POOL_SIZE);
    if (result < 0) return result;
  }
  try {
    state->atoms.reserve(sl_define_atom_s::ATOM_INDEX_SIZE);
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  state->atoms_ready = true;
  return 0;
}

// Both keys pass through uint32_t so that a negative key2 cannot sign-extend over the half of
// key1: place(2, 5) is 0x0000000200000005, and place(2, -1) is 0x00000002FFFFFFFF.
uint64_t place(int key1, int key2) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(key1)) << 32) | static_cast<uint32_t>(key2);
}

// The map gives an index into atoms, not a pool position. With nothing added yet the map is empty
// and the answer is ERROR_EOD, which callers tell from a position by its sign.
int find_atom(const sl_define_atom_s* state, int key1, int key2) {
  auto found = state->atom_places.find(place(key1, key2));
  if (found == state->atom_places.end()) return ERROR_EOD;
  return state->atoms[found->second].position;
}

// The key pair must not be in the map yet; the callers make sure with find_atom.
int append_atom(sl_define_atom_s* state, int position, int key1, int key2) {
  try {
    state->atoms.push_back({position, key1, key2});
    state->atom_places.emplace(place(key1, key2), static_cast<int32_t>(state->atoms.size() - 1));
  } catch (const std::bad_alloc&) {
    // If the map insertion threw, atoms is one entry longer and that entry is dropped, keeping
    // both the same size. If push_back itself threw, the sizes are equal and nothing is undone.
    if (state->atoms.size() > state->atom_places.size()) state->atoms.pop_back();
    return ERROR_MEMORY;
  }
  return position;
}

// A literal written with its double quotes is stored without them.
template <typename C>
void unquote(const C*& text, int& length) {
  // The last character is dropped without being looked at: a quoted abc of length 5 becomes 3
  // characters, and a lone quote becomes length 0.
  if (length > 0 && text[0] == C('"')) {
    text += 1;
    length = length >= 2 ? length - 2 : 0;
  }
}

}  // namespace

int script::atom_add(const char* text, int length, int key1, int key2) {
  if (text == nullptr) return ERROR_PARAMETER;
  sl_define_atom_s* state = defines_atoms.get();
  int result = prepare_atoms(state);
  if (result < 0) return result;
  int position = find_atom(state, key1, key2);
  // The place alone decides: a second call with the same keys gets the first position, and its
  // text is not compared.
  if (position >= 0) return position;
  // A negative length means null-terminated text. It is resolved before unquote, which leaves any
  // length below 1 alone.
  if (length < 0) length = static_cast<int>(std::char_traits<char>::length(text));
  unquote(text, length);
  result = state->literal_pool->put_string(text, length, &position);
  if (result < 0) return result;
  return append_atom(state, position, key1, key2);
}

// Lengths count char16_t units here. Narrow and wide literals share one pool and one set of keys,
// so a position does not tell which kind it holds.
int script::atom_add(const char16_t* text, int length, int key1, int key2) {
  if (text == nullptr) return ERROR_PARAMETER;
  sl_define_atom_s* state = defines_atoms.get();
  int result = prepare_atoms(state);
  if (result < 0) return result;
  int position = find_atom(state, key1, key2);
  if (position >= 0) return position;
  if (length < 0) length = static_cast<int>(std::char_traits<char16_t>::length(text));
  unquote(text, length);
  result = state->literal_pool->put_w_string(text, length, &position);
  if (result < 0) return result;
  return append_atom(state, position, key1, key2);
}

int script::atom_find(int key1, int key2) { return find_atom(defines_atoms.get(), key1, key2); }

// Unlike literal_pool, this does not create the pool: before the first literal it returns null.
char* script::atom_get_string_pointer(int position) {
  xStringPool* pool = defines_atoms->literal_pool.get();
  if (pool == nullptr || position < 0 || position > pool->get_pool_size()) return nullptr;
  return pool->get_string_pointer(position);
}

char16_t* script::atom_get_wstring_pointer(int position) {
  xStringPool* pool = defines_atoms->literal_pool.get();
  if (pool == nullptr || position < 0 || position > pool->get_pool_size()) return nullptr;
  return pool->get_w_string_pointer(position);
}

xStringPool* script::literal_pool() {
  sl_define_atom_s* state = defines_atoms.get();
  if (prepare_atoms(state) < 0) return nullptr;
  return state->literal_pool.get();
}
