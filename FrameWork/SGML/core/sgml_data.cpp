// The element data record: its heap (strings, words, arrays, colours and
// error texts addressed by position), its parameter slots, their growth into
// memory objects, and packing into one block and back.
#include "FrameWork/SGML/core/sgml_data.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_copy.h"

namespace {

// The counts are 16 bits wide: a slot array never grows past this.
constexpr int max_slots = 65535;

// The top five bits of a word name its kind, so the tests here mask with 0xF8000000 and leave the
// payload bits out of the comparison.
bool is_error_word(uint32_t word) { return (word & 0xF8000000u) == SGML_HEAP_ERROR; }
// Two kinds of colour word share the top bits 0x28000000. With bit 0x02000000 set the word holds a
// heap position, without it the colour value itself.
bool is_color_text_word(uint32_t word) { return (word & 0xF8000000u) == 0x28000000u && (word & 0x02000000u); }

}  // namespace

// A record starts on the fixed arrays own_slots and own_heap and moves to memory objects only when
// these fill up. A byte copy of the record would still point at the first one's storage, so copies
// go through sgml_data_copy.
sgml_data::sgml_data() {
  data.parameters = own_slots;
  data.heap = own_heap;
  data.parameter_slots = SGML_DATA_FIRST_SLOTS;
  data.heap_size = SGML_DATA_FIRST_HEAP;
}

sgml_data::~sgml_data() { data_release(&data); }

// A packed record is one block: a 64 byte header, 22 bytes for each slot, then the heap. Its
// pointers are worked out again on each call because packing stores them as null and the block may
// have been moved since. With 3 slots the slots start at byte 64 and the heap at 64 + 66 = 130.
int sgml_data::init_pointers(sgml_data_s* record) {
  if (record->flags & SGML_DATA_PACKED) {
    unsigned char* base = reinterpret_cast<unsigned char*>(record);
    record->parameters = reinterpret_cast<sgml_parameter_s*>(base + 64);
    record->heap = base + 64 + 22 * record->parameter_count;
  }
  return 0;
}

// Empties the record but keeps its storage, grown or not, for the next use. The low four flag bits
// survive and the rest are dropped.
int sgml_data::clear_data(sgml_data_s* record) {
  init_pointers(record);
  record->element = 0;
  record->name_space = 0;
  // Only what was set: most records cleared hold a tag's few slots or none.
  if (record->parameter_count > 0)
    std::memset(record->parameters, 0, sizeof(sgml_parameter_s) * record->parameter_count);
  if (record->heap_last_position > 0) std::memset(record->heap, 0, record->heap_last_position);
  record->parameter_count = 0;
  record->heap_last_position = 0;
  record->flags &= 0x000F;
  return 0;
}

// A packed record owns no memory objects, as its slots and heap lie in its own block. For others
// the parameters and heap pointers are not reset, so this belongs at the end of a record's life.
int sgml_data::data_release(sgml_data_s* record) {
  if (record->flags & SGML_DATA_PACKED) return 0;
  delete record->parameter_memory;
  delete record->heap_memory;
  record->parameter_memory = nullptr;
  record->heap_memory = nullptr;
  return 0;
}

// ---- Heap ----

int sgml_data::expand_heap_size(sgml_data_s* record, int bytes) {
  // A packed heap has a fixed place in its block and cannot grow.
  if (record->flags & SGML_DATA_PACKED) return ERROR_OVERFLOW;
  if (bytes < 0) return ERROR_PARAMETER;
  // The sum is taken in 64 bits so that a too large request is refused instead of wrapping. The
  // extra 8192 bytes spare later additions a growth each: a heap of 1000 bytes asked for 100 more
  // aims at 9292.
  const int64_t wanted = int64_t(record->heap_size) + bytes + 8192;
  if (wanted > INT32_MAX) return ERROR_OVERFLOW;
  if (!record->heap_memory) {
    mem_object* memory = new mem_object();
    int rc = memory->alloc(1, "hpm", "sgml_data", bytes + 8192 + record->heap_size);
    if (rc < 0) {
      delete memory;
      return rc;
    }
    // The first growth leaves the starting array behind, which is not freed here, and copies its
    // full size. Later growths are left to the memory object.
    std::memcpy(memory->get_pointer(), record->heap, record->heap_size);
    record->heap_memory = memory;
  } else {
    // The argument is the whole new size, negated, not the increase.
    int rc = record->heap_memory->realloc(-static_cast<int>(wanted));
    if (rc < 0) return rc;
  }
  // Address and size are read back because the block may have moved. Pointers into the heap taken
  // before a growth must be fetched again; positions stay valid.
  mem_acd_s* acd = *record->heap_memory;
  record->heap = static_cast<unsigned char*>(acd->pointer);
  record->heap_size = acd->allocated;
  return 0;
}

// An unpacked record answers 1 without trying to grow. Packing sets heap_size to the bytes in use,
// so a freshly packed record has room for nothing more.
int sgml_data::can_expand_heap_size(int bytes) {
  if (!(data.flags & SGML_DATA_PACKED)) return 1;
  return data.heap_last_position + bytes <= data.heap_size ? 1 : 0;
}

// Reserves bytes at the end of the heap and returns their position, not a pointer, since positions
// outlast growth. The reserved bytes are not cleared; the caller fills them.
int sgml_data::get_next_heap_position(sgml_data_s* record, int bytes) {
  init_pointers(record);
  if (bytes < 0) return ERROR_PARAMETER;
  const int position = record->heap_last_position;
  // A position has to fit the position bits of a word, so the heap is limited by that field and
  // not just by memory.
  if (int64_t(position) + bytes > SGML_HEAP_LAST_POSITION) return ERROR_OVERFLOW;
  // The test with >= leaves at least one byte free behind a reservation: 10 bytes at position 90
  // of a 100 byte heap already cause growth.
  if (bytes > 0 && position + bytes >= record->heap_size) {
    int rc = expand_heap_size(record, bytes);
    if (rc < 0) return rc;
  }
  record->heap_last_position = position + bytes;
  return position;
}

// The word returned is the bare position, without kind bits; callers such as put_array add their
// own. The source bytes should not lie in this record's heap, which may move before they are
// copied.
int sgml_data::put_data(sgml_data_s* record, const unsigned char* bytes, int count, uint32_t* word) {
  if (count < 0 || (count > 0 && !bytes)) return ERROR_PARAMETER;
  int position = get_next_heap_position(record, count);
  if (position < 0) return ERROR_OVERFLOW;
  if (count) std::memcpy(record->heap + position, bytes, count);
  if (word) *word = static_cast<uint32_t>(position);
  return 0;
}

// A null text is stored as an empty string and takes one byte. A negative length means the text is
// measured; any other length is trusted, so the text must have that many bytes.
int sgml_data::put_string(sgml_data_s* record, const char* text, uint32_t* word, int length) {
  if (!text) text = "";
  if (length < 0) length = static_cast<int>(std::strlen(text));
  int position = get_next_heap_position(record, length + 1);
  if (position < 0) return ERROR_OVERFLOW;
  std::memcpy(record->heap + position, text, length);
  record->heap[position + length] = 0;
  if (word) *word = SGML_HEAP_STRING | static_cast<uint32_t>(position);
  return 0;
}

// Running out of room is not reported by the return value, which is 0 either way. Callers have to
// compare the word with SGML_HEAP_OVERFLOW_MARK, as put_color does.
int sgml_data::put_pvalue(sgml_data_s* record, uint32_t value, uint32_t* word) {
  int position = get_next_heap_position(record, 4);
  if (position < 0) {
    if (word) *word = SGML_HEAP_OVERFLOW_MARK;
    return 0;
  }
  // Copied bytewise because heap positions are not aligned: after the string "ab" the next one is
  // 3.
  std::memcpy(record->heap + position, &value, 4);
  if (word) *word = static_cast<uint32_t>(position);
  return 0;
}

// On failure the value is still set, to a fixed marker, so a caller that ignores the result does
// not read an unset variable.
int sgml_data::get_pvalue(sgml_data_s* record, uint32_t word, uint32_t* value) {
  init_pointers(record);
  const int64_t position = word & SGML_HEAP_POSITION_MASK;
  // The whole word must lie in the heap in use.
  if (position + 4 > record->heap_last_position) {
    if (value) *value = 0xD83FFFFFu;
    return ERROR_RANGE;
  }
  if (value) std::memcpy(value, record->heap + position, 4);
  return 0;
}

int sgml_data::put_array(sgml_data_s* record, const uint32_t* values, uint32_t* word, int count) {
  if (!values) return ERROR_PARAMETER;
  // A negative count means the list ends at its first zero. The search stops at eight entries,
  // which the next check refuses.
  if (count < 0) {
    count = 0;
    while (count < 8 && values[count]) ++count;
  }
  if (count >= 8) return ERROR_OVERFLOW;
  uint32_t position = 0;
  if (put_data(record, reinterpret_cast<const unsigned char*>(values), count * 4, &position) < 0) return ERROR_OVERFLOW;
  // The count sits in bits 22 to 24, above the position, which is why seven values are the limit.
  // Three values at position 100 give 0x00C00064 together with the array kind.
  if (word) *word = SGML_HEAP_ARRAY | (static_cast<uint32_t>(count) << 22) | position;
  return 0;
}

void* sgml_data::get_heap_pointer(sgml_data_s* record, uint32_t word) {
  return get_heap_pointer(record, static_cast<int>(word & SGML_HEAP_POSITION_MASK));
}

// A position equal to the end of the used heap is accepted, but there is nothing to read there.
// The pointer holds only until the heap grows.
void* sgml_data::get_heap_pointer(sgml_data_s* record, int position) {
  init_pointers(record);
  if (position < 0 || position > record->heap_last_position) return nullptr;
  return record->heap + position;
}

int sgml_data::put_color(sgml_data_s* record, uint32_t rgb, const char* text, uint32_t* word) {
  uint32_t stored = 0;
  put_pvalue(record, rgb, &stored);
  // The text must directly follow the four value bytes, because one position serves both: with the
  // value at 40 the text starts at 44. If the value found no room, the text is not stored either.
  if (stored != SGML_HEAP_OVERFLOW_MARK && text) {
    int length = static_cast<int>(std::strlen(text));
    int position = get_next_heap_position(record, length + 1);
    // Without room the word is still marked as one with text.
    if (position >= 0) std::memcpy(record->heap + position, text, length + 1);
  }
  if (word) *word = stored | SGML_HEAP_COLOR_TEXT;
  return 0;
}

// Reads three forms: the fixed word for transparent, a value with text in the heap, and a value
// held in the word itself. Other words give ERROR_EOD. The text buffer must hold 256 bytes, the
// limit used for stored texts.
int sgml_data::get_rgb_color(sgml_data_s* record, uint32_t word, uint32_t* rgb, char* text) {
  if (text) text[0] = 0;
  if (word == 0x38000001u) {
    if (rgb) *rgb = 0xFF000000u;
    if (text) std::strcpy(text, "Transparent");
    return 0;
  }
  if ((word & 0xF8000000u) != 0x28000000u) return ERROR_EOD;
  if (word & 0x02000000u) {
    uint32_t value = 0;
    if (get_pvalue(record, word, &value) < 0) return ERROR_CONDITION;
    if (rgb) *rgb = value & 0x00FFFFFFu;
    if (text) {
      const char* stored = get_string_pointer(record, word);
      if (!stored) return ERROR_CONDITION;
      xString::copy_and_truncate(stored, text, 256);
    }
    return 0;
  }
  uint32_t value = word & 0x03FFFFFFu;
  if (rgb) *rgb = value;
  // Red is the lowest byte, so the value 0x0000FF is written as "#FF0000". The eight bytes are the
  // sign, six digits and the terminator.
  if (text) std::snprintf(text, 8, "#%02X%02X%02X", value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
  return 0;
}

const char* sgml_data::get_string_pointer(sgml_data_s* record, uint32_t word) {
  if (word >= 0xFFFFFFF0u) return nullptr;
  int64_t position = word & SGML_HEAP_POSITION_MASK;
  if (is_error_word(word)) {
    // Error code 17 gets a constant text, as an overflow may have left no room to store one. It is
    // tested before the position, so it also works when all position bits are set, which otherwise
    // means an error without text.
    if (((word >> 22) & 0x1F) == 17) return "[overflow]";
    if (position == SGML_HEAP_POSITION_MASK) return nullptr;
  } else if (is_color_text_word(word)) {
    position += 4;  // the RGB value comes first
  } else if ((word & 0xF8000000u) != SGML_HEAP_STRING) {
    return nullptr;
  }
  init_pointers(record);
  // The text and its terminator must lie in the heap in use.
  if (position >= record->heap_last_position ||
      !std::memchr(record->heap + position, 0, record->heap_last_position - position)) {
    mb::internal("sgml_element::get_string_pointer", 1, -1);
    return nullptr;
  }
  return reinterpret_cast<const char*>(record->heap + position);
}

namespace {
// Lets get_string tell a word that is no text at all (ERROR_EOD) from a text word whose text
// cannot be read (ERROR_CONDITION).
bool holds_text(uint32_t word) {
  if (word >= 0xFFFFFFF0u) return false;
  return is_error_word(word) || is_color_text_word(word) || (word & 0xF8000000u) == SGML_HEAP_STRING;
}
}  // namespace

// The buffer is emptied first, so it holds a valid string on failure too.
int sgml_data::get_string(sgml_data_s* record, uint32_t word, char* buffer, int size) {
  if (!buffer) return ERROR_PARAMETER;
  buffer[0] = 0;
  if (!holds_text(word) || (is_error_word(word) && (word & SGML_HEAP_POSITION_MASK) == SGML_HEAP_POSITION_MASK &&
                            ((word >> 22) & 0x1F) != 17))
    return ERROR_EOD;
  const char* text = get_string_pointer(record, word);
  if (!text) return ERROR_CONDITION;
  return xString::copy_and_truncate(text, buffer, size);
}

int sgml_data::get_string_length(sgml_data_s* record, uint32_t word) {
  const char* text = get_string_pointer(record, word);
  return text ? static_cast<int>(std::strlen(text)) : ERROR_CONDITION;
}

// Moves the end of the used heap without touching its bytes. Words that point past a lowered end
// are then refused by the readers. Two bytes stay in reserve: a heap of 100 allows at most 98.
int sgml_data::set_heap_last_position(sgml_data_s* record, int position) {
  if (position < 0 || int64_t(position) + 2 > record->heap_size) return ERROR_RANGE;
  record->heap_last_position = position;
  return 0;
}

// ---- Parameters ----

int sgml_data::expand_parameter_list(sgml_data_s* record, int slots) {
  if (record->flags & SGML_DATA_PACKED) return ERROR_OVERFLOW;
  if (slots < 0) return ERROR_PARAMETER;
  // Zero asks for the default step: 96 slots when leaving the starting array, then 8192 more each
  // time. Any other number is the total wanted, not an addition.
  int wanted = slots ? slots : (record->parameter_memory ? record->parameter_slots + 8192 : 96);
  if (wanted > max_slots) wanted = max_slots;
  // Having enough slots already is success, except at the limit, where a caller that needs more
  // must be told.
  if (wanted <= record->parameter_slots) return record->parameter_slots >= max_slots ? ERROR_OVERFLOW : 0;
  if (!record->parameter_memory) {
    mem_object* memory = new mem_object();
    int rc = memory->alloc(sizeof(sgml_parameter_s), "plm", "sgml_data", wanted);
    if (rc < 0) {
      delete memory;
      return rc;
    }
    std::memcpy(memory->get_pointer(), record->parameters, sizeof(sgml_parameter_s) * record->parameter_slots);
    record->parameter_memory = memory;
  } else {
    int rc = record->parameter_memory->realloc(-wanted);
    if (rc < 0) return rc;
  }
  mem_acd_s* acd = *record->parameter_memory;
  record->parameters = static_cast<sgml_parameter_s*>(acd->pointer);
  // Capped before the cast, since 65536 would become 0 in the 16 bit field.
  record->parameter_slots = static_cast<uint16_t>(acd->allocated > max_slots ? max_slots : acd->allocated);
  return 0;
}

namespace {

// A new slot at the end, growing first so that one spare slot remains.
int new_last_slot(sgml_data_s* record) {
  if (record->parameter_count + 1 >= record->parameter_slots) {
    if (record->parameter_count + 1 >= max_slots) return ERROR_OVERFLOW;
    int rc = sgml_data::expand_parameter_list(record, 0);
    if (rc < 0) return rc;
    // expand_parameter_list can return 0 without growing when the list already has the size it
    // aims for, so the slot is checked again before it is taken.
    if (record->parameter_count + 1 > record->parameter_slots) return ERROR_OVERFLOW;
  }
  int index = record->parameter_count++;
  std::memset(&record->parameters[index], 0, sizeof(sgml_parameter_s));
  return index;
}

bool is_live(const sgml_parameter_s& slot) { return slot.token && !(slot.flags & SGML_PARAM_DELETED); }

}  // namespace

// Takes the first empty or reusable slot before adding one, so slot order need not be the order of
// adding. The slot comes back with token 0 and would be handed out again by the next call until
// the caller sets a token.
int sgml_data::get_parameter_slot(sgml_data_s* record) {
  init_pointers(record);
  for (int i = 0; i < record->parameter_count; ++i) {
    sgml_parameter_s& slot = record->parameters[i];
    if (!slot.token || (slot.flags & 0x30) == 0x10) {
      std::memset(&slot, 0, sizeof slot);
      return i;
    }
  }
  return new_last_slot(record);
}

// Skips the search for gaps, so the new parameter is behind all present ones.
int sgml_data::get_parameter_last_slot(sgml_data_s* record) {
  init_pointers(record);
  return new_last_slot(record);
}

int sgml_data::add_parameter(sgml_data_s* record, uint32_t token) { return add_parameter(record, token, 0, 0); }

int sgml_data::add_parameter(sgml_data_s* record, uint32_t token, uint32_t value) {
  return add_parameter(record, token, 0, value);
}

// Does not look for an existing parameter with this token, so duplicates can arise;
// normalize_duplicates removes them. The result is the slot's index.
int sgml_data::add_parameter(sgml_data_s* record, uint32_t token, uint32_t name_space, uint32_t value) {
  int index = get_parameter_slot(record);
  if (index < 0) return ERROR_OVERFLOW;
  sgml_parameter_s& slot = record->parameters[index];
  slot.token = token;
  slot.value = value;
  slot.name_space = name_space;
  return index;
}

// Both texts go to the heap and the name's string word becomes the token. If a later step fails,
// the texts already stored stay in the heap.
int sgml_data::add_parameter(sgml_data_s* record, const char* name, const char* value) {
  uint32_t name_word = 0, value_word = 0;
  int rc = put_string(record, name, &name_word);
  if (rc < 0) return rc;
  rc = put_string(record, value, &value_word);
  if (rc < 0) return rc;
  return add_parameter(record, name_word, 0, value_word);
}

// Returns the first live match; a name_space of 0 matches any.
int sgml_data::find_parameter(sgml_data_s* record, uint32_t token, uint32_t name_space) {
  init_pointers(record);
  for (int i = 0; i < record->parameter_count; ++i) {
    const sgml_parameter_s& slot = record->parameters[i];
    if (is_live(slot) && slot.token == token && (!name_space || slot.name_space == name_space)) return i;
  }
  return ERROR_EOD;
}

// A slot may hold its name as a token or as heap text, so both are tried. Without a lookup, or
// when it does not know the name, just the texts are compared, with case. An unreadable stored
// name ends the search with ERROR_CONDITION.
int sgml_data::find_parameter(sgml_data_s* record, const char* name, dtd* lookup) {
  if (!name) return ERROR_PARAMETER;
  init_pointers(record);
  uint32_t token = 0;
  if (lookup && lookup->attribute_to_token_scoped(name, &token, record->name_space) < 0) token = 0;
  for (int i = 0; i < record->parameter_count; ++i) {
    const sgml_parameter_s& slot = record->parameters[i];
    if (!is_live(slot)) continue;
    if (token && slot.token == token) return i;
    if (sgml_is_heap_string(slot.token)) {
      const char* stored = get_string_pointer(record, slot.token);
      if (!stored) return ERROR_CONDITION;
      if (std::strcmp(stored, name) == 0) return i;
    }
  }
  return ERROR_EOD;
}

int sgml_data::is_parameter_present(uint32_t token) { return find_parameter(&data, token, 0) >= 0 ? 1 : 0; }

// Marks the first match only. Slot count, indexes and heap texts stay as they are, so a loop over
// indexes is not disturbed.
int sgml_data::delete_parameter(sgml_data_s* record, uint32_t token, uint32_t name_space) {
  int index = find_parameter(record, token, name_space);
  if (index < 0) return index;
  record->parameters[index].flags |= SGML_PARAM_DELETED;
  return 0;
}

// Kind 0 empties slots and heap and keeps the element and its name space. Otherwise the top four
// bits select the slots: 0x20000000 marks each token from 0x20000000 to 0x2FFFFFFF.
int sgml_data::delete_parameters(sgml_data_s* record, uint32_t kind) {
  init_pointers(record);
  if (kind == 0) {
    uint32_t element = record->element, name_space = record->name_space;
    clear_data(record);
    record->element = element;
    record->name_space = name_space;
    return 0;
  }
  for (int i = 0; i < record->parameter_count; ++i) {
    sgml_parameter_s& slot = record->parameters[i];
    if ((slot.token & 0xF0000000u) == (kind & 0xF0000000u)) slot.flags |= SGML_PARAM_DELETED;
  }
  return 0;
}

int sgml_data::is_parameter_deleted(sgml_data_s* record, int index) {
  init_pointers(record);
  if (index < 0 || index >= record->parameter_count) return 1;
  return is_live(record->parameters[index]) ? 0 : 1;
}

// Counts live slots, while the field parameter_count also includes empty and deleted ones. A
// nonzero flag leaves out the empty tag marker.
int sgml_data::get_parameter_count(sgml_data_s* record, int flag) {
  init_pointers(record);
  int count = 0;
  for (int i = 0; i < record->parameter_count; ++i) {
    const sgml_parameter_s& slot = record->parameters[i];
    if (is_live(slot) && !(flag && slot.token == SGML_EMPTY_TAG_MARKER)) ++count;
  }
  return count;
}

int sgml_data::has_parameters(sgml_data_s* record) { return get_parameter_count(record, 0) > 0 ? 1 : 0; }

int sgml_data::normalize_duplicates(sgml_data_s* record) {
  init_pointers(record);
  int deleted = 0;
  for (int i = 0; i < record->parameter_count; ++i) {
    if (!is_live(record->parameters[i])) continue;
    int held = i;
    for (int j = i + 1; j < record->parameter_count; ++j) {
      sgml_parameter_s& later = record->parameters[j];
      // The last duplicate wins. For tokens A B A A the first slot is marked, then the third, and
      // the fourth stays, giving 2. Name spaces are not compared, and names stored as separate
      // heap texts differ in position, so they do not match here.
      if (is_live(later) && later.token == record->parameters[held].token) {
        record->parameters[held].flags |= SGML_PARAM_DELETED;
        ++deleted;
        held = j;
      }
    }
  }
  return deleted;
}

// ---- Copying ----

int sgml_data::sgml_data_copy(sgml_data_s* source, sgml_data_s* target, int mode) {
  // Null stands for this object's own record on either side. Mode 0 packs, modes 1 and 2 copy into
  // a working record, and others return 0 with nothing copied.
  if (!source) source = &data;
  if (!target) target = &data;
  if (source == target) {
    mb::internal("sgml_element::sgml_data_copy", 1, -1);
    return ERROR_PARAMETER;
  }
  init_pointers(source);
  if (mode == 0) {
    // The target is treated as raw memory and must have room for header, slots and heap: 2 slots
    // and 30 heap bytes take 64 + 44 + 30 = 138. Whatever it held before is overwritten, not
    // released. Deleted slots are packed too.
    const int slots_bytes = 22 * source->parameter_count;
    std::memcpy(target, source, 64);
    unsigned char* base = reinterpret_cast<unsigned char*>(target);
    std::memmove(base + 64, source->parameters, slots_bytes);
    std::memmove(base + 64 + slots_bytes, source->heap, source->heap_last_position);
    target->flags |= SGML_DATA_PACKED;
    target->parameter_slots = source->parameter_count;
    target->heap_size = source->heap_last_position;
    target->parameters = nullptr;
    target->heap = nullptr;
    // The header copy brought the source's memory objects along; the source still owns them.
    target->parameter_memory = nullptr;
    target->heap_memory = nullptr;
    return get_required_size(target);
  }
  if (mode != 1 && mode != 2) return 0;
  if (target->flags & SGML_DATA_PACKED) return ERROR_OVERFLOW;
  if (source->parameter_count >= target->parameter_slots) {
    int rc = expand_parameter_list(target, source->parameter_count + 1);
    if (rc < 0) return rc;
  }
  if (source->heap_last_position >= target->heap_size) {
    int rc = expand_heap_size(target, source->heap_last_position - target->heap_size + 1);
    if (rc < 0) return rc;
  }
  // Kept before the count is replaced, so that slots left from a longer former list are cleared
  // below.
  const int former_count = target->parameter_count;
  target->element = source->element;
  target->name_space = source->name_space;
  target->flags = source->flags & 0xF000;
  int copied = 0;
  for (int i = 0; i < source->parameter_count; ++i)
    if (is_live(source->parameters[i])) target->parameters[copied++] = source->parameters[i];
  // The count stays the source's; the slots behind the live ones are empty.
  const int end = former_count > source->parameter_count ? former_count : source->parameter_count;
  // With 5 source slots, 2 of them deleted, and 8 former ones, slots 0 to 2 are filled and 3 to 7
  // cleared. The count becomes 5, and get_parameter_slot can reuse the two empty ones.
  if (copied < end) std::memset(&target->parameters[copied], 0, 22 * (end - copied));
  target->parameter_count = source->parameter_count;
  // The heap is copied whole, with the texts of deleted parameters, so that the positions in the
  // copied slots stay right.
  std::memcpy(target->heap, source->heap, source->heap_last_position);
  target->heap_last_position = source->heap_last_position;
  return 0;
}

int sgml_data::copy_in_element_data(sgml_data* source) {
  return sgml_data_copy(source ? &source->data : &data, &data, 1);
}
