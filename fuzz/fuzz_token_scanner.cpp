// Fuzz target for the token scanner: arbitrary bytes through next_word in
// its 8-bit and UTF-16 forms. The first bytes choose options, buffer sizes,
// peeking, a stop position and a refill that hands out further pieces.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_next_word.h"

namespace {

constexpr uint32_t option_bits[] = {
    NW_OPTION_PROGRAM, NW_OPTION_SGML, NW_OPTION_TAG_ENCAPSULATE, NW_OPTION_OBJECT_NOTATION,
    NW_OPTION_PROGRAM_GROUP, WP_PROGRAM_AUGMENTED_QUOTES, WP_PROGRAM_DASHES_IN_NAMES, 0,
};

// The pieces of text, each in its own exactly-sized block so that a read past
// a terminator is caught; the first is the data, the others refill it.
template <typename T>
struct pieces {
  std::vector<std::unique_ptr<T[]>> blocks;
  size_t next = 1;
};

template <typename T>
pieces<T> cut(const uint8_t* bytes, size_t size, bool refills) {
  std::vector<T> units;
  for (size_t i = 0; i + sizeof(T) <= size; i += sizeof(T)) {
    T unit;
    std::memcpy(&unit, bytes + i, sizeof(T));
    units.push_back(unit);
  }
  pieces<T> result;
  std::vector<T> current;
  auto flush = [&] {
    // make_unique value-initialises, so an empty piece is just its terminator
    // (an empty vector's data() may be null, which memcpy must never get).
    auto block = std::make_unique<T[]>(current.size() + 1);
    std::copy(current.begin(), current.end(), block.get());
    result.blocks.push_back(std::move(block));
    current.clear();
  };
  for (T unit : units) {
    // A NUL ends a piece; without refills the first piece is the whole text.
    if (unit == 0) {
      flush();
      if (!refills) break;
    } else {
      current.push_back(unit);
    }
  }
  if (result.blocks.empty() || !current.empty()) flush();
  return result;
}

template <typename C, typename T>
int refill_next(C* cursor) {
  auto* all = static_cast<pieces<T>*>(cursor->owner);
  if (all->next >= all->blocks.size()) return all->next++ == all->blocks.size() + 3 ? ERROR_FILE_IO : 0;
  cursor->data = all->blocks[all->next++].get();
  cursor->position = 0;
  return 0;
}

template <typename C, typename T>
void run(const uint8_t* control, const uint8_t* bytes, size_t size) {
  uint32_t options = 0;
  for (int bit = 0; bit < 8; ++bit) {
    if (control[0] & (1u << bit)) options |= option_bits[bit];
  }
  const int word_size = control[1] % 9 == 0 ? 0 : control[1] % 40 + 1;
  const bool refills = control[2] & 1;
  const bool peeks = control[2] & 2;
  const bool line_mode = control[2] & 4;
  const int space_size = (control[2] >> 3) % 8;
  const int stop = control[3] % 4 == 0 ? control[3] / 4 : 0;

  pieces<T> text = cut<T>(bytes, size, refills);
  const int word_capacity = word_size == 0 ? xString::NW_DEFAULT_WORD_SIZE : word_size;
  auto word = std::make_unique_for_overwrite<T[]>(static_cast<size_t>(word_capacity));
  auto space = std::make_unique<T[]>(static_cast<size_t>(space_size) + 1);

  C cursor{};
  cursor.flags = options;
  cursor.data = text.blocks[0].get();
  cursor.word = word.get();
  cursor.word_size = word_size;
  cursor.space = space_size > 0 ? space.get() : nullptr;
  cursor.space_size = space_size;
  cursor.stop_position = stop;
  cursor.line_mode = line_mode;
  cursor.owner = &text;
  if (refills) cursor.refill = refill_next<C, T>;

  // Every token consumes at least one character, so the calls are bounded.
  const size_t most_calls = 4 * (size + 8);
  for (size_t call = 0; call < most_calls; ++call) {
    const int peek = peeks && (call % 3 == 0);
    const int r = xString::next_word(&cursor, peek);
    if (r < 0) return;
    if (peek != 0) continue;  // a peek leaves the word alone
    size_t stored = 0;
    while (word[stored] != 0) {
      ++stored;
      if (stored >= static_cast<size_t>(cursor.word_size)) abort();
    }
    if (r != cursor.length) abort();
    if (space_size > 0 && cursor.space_count < 0) abort();
  }
  abort();  // the scanner failed to reach the end of data
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 5) return 0;
  const uint8_t* control = data;
  const bool wide = control[4] & 1;
  if (wide) {
    run<next_word_w, char16_t>(control, data + 5, size - 5);
  } else {
    run<next_word_s, char>(control, data + 5, size - 5);
  }
  char text[4] = {0, 0, 0, 0};
  std::memcpy(text, data + 5, size - 5 < 3 ? size - 5 : 3);
  char out[32];
  xString::is_program_operator_3(text);
  xString::operator_to_type_string(static_cast<uint32_t>(xString::is_program_operator_2(text)), out);
  return 0;
}
