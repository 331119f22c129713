// Object records: a store of 24-byte records and a byte store of objects and
// their data, appended only, so record numbers stay valid for the store's
// life; references are followed through record links with a bound, so a
// damaged store (a link back to itself) ends in an error, never a hang.
#include "FrameWork/Support/core/xobject.h"

#include <cstring>
#include <string>

#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/core/mapped_data_seam.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/work_buffers.h"

namespace {

constexpr int RECORD_SIZE = sizeof(object_entry_s);
constexpr uint32_t HEAD_SIZE = sizeof(object_head_s);
// Bytes of a log entry that the dump reads.
constexpr uint32_t LOG_FLAGS = 16, LOG_START_X = 24, LOG_START_Y = 28, LOG_END_X = 32, LOG_END_Y = 36,
                   LOG_TEXT = 812;

bool is_reference(uint32_t value) { return (value & XOBJECT_REFERENCE) != 0; }

// Objects lie end to end whatever their size, so one may start at an offset that is not a multiple
// of four. Copying the bytes avoids an unaligned 32-bit read.
uint32_t word_at(const unsigned char* bytes, uint32_t offset) {
  uint32_t value;
  memcpy(&value, bytes + offset, 4);
  return value;
}

}  // namespace

xObject::xObject() : first(nullptr), further(0) {}

xObject::~xObject() {
  data.release();
  records.release();
}

// first caches the address of the record store for entry_for, resolve and stamp_chain. It has to
// be taken again after each alloc, realloc or read of records, or they would index the block held
// before.
void xObject::take_address() { first = static_cast<object_entry_s*>(records.get_pointer()); }

int xObject::object_initialize(int record_count, int bytes) {
  if (record_count < 0 || bytes < 0) return ERROR_PARAMETER;
  int result = records.alloc(RECORD_SIZE, "OIM", "xObject", record_count);
  if (result >= 0) result = data.alloc(1, "ODM", "xObject", bytes);
  take_address();
  return result < 0 ? result : 0;
}

// Masks the value, so a plain number and a reference reach the same record: 5 and 0x80000005 both
// give record 5. The pointer leads into the store and holds only until add_object grows it.
object_entry_s* xObject::entry_for(uint32_t record, const char* operation) {
  uint32_t number = record & XOBJECT_RECORD_MASK;
  if (!first || number >= static_cast<uint32_t>(records.acd.used)) {
    mb::internal((std::string("xObject::") + operation).c_str(), 1, -1);
    return nullptr;
  }
  return first + number;
}

const unsigned char* xObject::stored_object(const object_entry_s* entry) const {
  const unsigned char* bytes = static_cast<const unsigned char*>(data.acd.pointer);
  // The sum is made in 64 bits, so a damaged offset near the 32-bit limit cannot wrap round to a
  // small end. With 100 bytes used, offset 80 and size 24 end at 104 and give null.
  uint64_t end = uint64_t(entry->o_offset) + entry->o_size;
  if (!bytes || entry->o_size < HEAD_SIZE || end > static_cast<uint64_t>(data.acd.used)) return nullptr;
  const unsigned char* object = bytes + entry->o_offset;
  // The head must account for exactly the bytes the record holds.
  if (uint64_t(word_at(object, 0)) + word_at(object, 4) != entry->o_size || word_at(object, 0) < HEAD_SIZE)
    return nullptr;
  return object;
}

// Packs the object and its separate data into one run of the byte store and describes it in a new
// record. An object of c_size 16 with d_size 8 takes 24 bytes, and its data starts 16 bytes into
// the run. The head's two sizes decide how much is read from the caller.
int xObject::add_object(const void* object, const void* extra, uint32_t link) {
  if (!object) return ERROR_PARAMETER;
  object_head_s head;
  memcpy(&head, object, HEAD_SIZE);
  uint64_t size = uint64_t(head.c_size) + head.d_size;
  if (head.c_size < HEAD_SIZE || size > 0x7FFFFF00u || (head.d_size && !extra)) return ERROR_PARAMETER;
  // 1. A first object sets the stores up.
  if (!records.is_allocated()) {
    int result = object_initialize(0, 0);
    if (result < 0) return result;
  }
  // Record numbers must fit the mask: the highest one handed out is 0x7FFFFE. The byte limit keeps
  // offsets and the used count within a signed 32-bit value.
  if (uint64_t(data.acd.used) + size >= 0x7FFFFF00u || records.acd.used >= int(XOBJECT_RECORD_MASK)) return ERROR_OVERFLOW;
  // 2. Records grow one step early.
  if (records.acd.used + 2 >= records.acd.allocated) {
    int result = records.realloc(0);
    take_address();
    if (result < 0) return result;
  }
  // 3. The record.
  int number = records.acd.used++;
  object_entry_s& entry = first[number];
  // o_offset is the used count before this object is added, so it must be read before that count
  // moves on below.
  entry = object_entry_s{link, head.type, static_cast<uint32_t>(data.acd.used), static_cast<uint32_t>(size), 0, 0};
  // 4. Room for the object and its data.
  if (uint64_t(data.acd.used) + size + 2 >= uint64_t(data.acd.allocated)) {
    int result = data.realloc(static_cast<int>(size));
    if (result < 0) return result;
  }
  // 5. The object, then its data.
  unsigned char* target = static_cast<unsigned char*>(data.get_pointer()) + data.acd.used;
  memcpy(target, object, head.c_size);
  if (head.d_size) memcpy(target + head.c_size, extra, head.d_size);
  data.acd.used += static_cast<int32_t>(size);
  return number;
}

// The caller's areas must be large enough, since the stored head decides the copy lengths;
// get_object_entry gives their sum as o_size. A null extra leaves the separate data out.
int xObject::get_object(uint32_t record, void* object, void* extra) {
  object_entry_s* entry = entry_for(record, "get_object");
  if (!entry) return ERROR_PARAMETER | 1;
  if (!object) return ERROR_PARAMETER;
  const unsigned char* stored = stored_object(entry);
  if (!stored) return ERROR_CONDITION;
  uint32_t c_size = word_at(stored, 0), d_size = word_at(stored, 4);
  memcpy(object, stored, c_size);
  if (extra && d_size) memcpy(extra, stored + c_size, d_size);
  return 0;
}

int xObject::get_object_link(uint32_t record, uint32_t* link) {
  object_entry_s* entry = entry_for(record, "get_object_link");
  if (!entry) return ERROR_PARAMETER | 1;
  if (!link) return ERROR_PARAMETER;
  *link = entry->ra_link;
  return 0;
}

// The link is stored as given. One that closes a loop is caught later, when resolve or stamp_chain
// walks the chain.
int xObject::set_object_link(uint32_t record, uint32_t link) {
  object_entry_s* entry = entry_for(record, "set_object_link");
  if (!entry) return ERROR_PARAMETER | 1;
  entry->ra_link = link;
  return 0;
}

int xObject::get_object_type(uint32_t record, int* type) {
  object_entry_s* entry = entry_for(record, "get_object_type");
  if (!entry) return ERROR_PARAMETER | 1;
  if (!type) return ERROR_PARAMETER;
  *type = static_cast<int>(entry->o_type);
  return 0;
}

int xObject::get_object_entry(uint32_t record, object_entry_s* out) {
  object_entry_s* entry = entry_for(record, "get_object_entry");
  if (!entry) return ERROR_PARAMETER | 1;
  if (!out) return ERROR_PARAMETER;
  *out = *entry;
  return 0;
}

// ---- References in attribute words ----

int xObject::resolve(uint32_t value, uint32_t* plain) const {
  uint32_t used = static_cast<uint32_t>(records.acd.used);
  // A chain longer than the store has records must come back on itself.
  for (uint32_t steps = 0; is_reference(value); steps++) {
    uint32_t number = value & XOBJECT_RECORD_MASK;
    // With 3 records used, a sound chain ends by the third step. Two records linked to each other
    // keep the loop going until steps reaches 4, which is over 3 and returns ERROR_EOD.
    if (number >= used || steps > used) return ERROR_EOD;
    value = first[number].ra_link;
  }
  *plain = value;
  return 0;
}

// Rewrites a zero-ended list in place, replacing each reference by the plain value under its
// chain. A chain that ends in 0 becomes XOBJECT_PLAIN_ATTRIBUTE, because a 0 word would cut the
// list short for the next reader. On ERROR_EOD the words before the bad one are already replaced.
int xObject::normalize_attributes(uint32_t* attributes) {
  if (!attributes) return ERROR_PARAMETER;
  for (; *attributes; ++attributes) {
    if (!is_reference(*attributes)) continue;
    uint32_t plain = 0;
    if (resolve(*attributes, &plain) < 0) return ERROR_EOD;
    *attributes = plain ? plain : XOBJECT_PLAIN_ATTRIBUTE;
  }
  return 0;
}

// Gives every record on the chain the same position, since they all lie beneath one character.
int xObject::stamp_chain(uint32_t value, uint32_t line, uint32_t column) {
  uint32_t used = static_cast<uint32_t>(records.acd.used);
  for (uint32_t steps = 0; is_reference(value); steps++) {
    uint32_t number = value & XOBJECT_RECORD_MASK;
    if (number >= used || steps > used) {
      mb::internal("xObject::synchronize_reference_positions", 1, -1);
      return ERROR_CONDITION;
    }
    first[number].line = line;
    first[number].column = column;
    value = first[number].ra_link;
  }
  return 0;
}

int xObject::synchronize_reference_positions(mapped_data* document, int first_line, int end_line) {
  if (!document) return ERROR_PARAMETER;
  if (first_line == -1) first_line = 0;
  if (end_line == -1) end_line = mapped_data_seam::line_count(document);
  if (first_line < 0 || end_line > mapped_data_seam::line_count(document)) return ERROR_PARAMETER;
  line_buffer buffer;
  if (!buffer.text || !buffer.attributes) return ERROR_MEMORY;
  for (int line = first_line; line < end_line; line++) {
    int length = 0;
    // A line that cannot be read is passed over, and its records keep the positions they had.
    if (mapped_data_seam::read_line(document, line, buffer.text, buffer.attributes, &length) < 0) continue;
    for (int column = 0; column < length; column++) {
      int result = stamp_chain(buffer.attributes[column], static_cast<uint32_t>(line), static_cast<uint32_t>(column));
      if (result < 0) return result;
    }
  }
  return 0;
}

// ---- Files ----

int xObject::write_to_file(HANDLE file) {
  // The path form relies on this code to tell an empty store from a failed write.
  if (!records.is_allocated()) return ERROR_EOD;
  int result = records.write_object_to_file(file);
  if (result >= 0) result = data.write_object_to_file(file);
  return result < 0 ? result : 0;
}

int xObject::read_from_file(HANDLE file) {
  // Records come first, then data, in the order write_to_file puts them.
  int result = records.read_object_from_file(file);
  if (result >= 0) result = data.read_object_from_file(file);
  take_address();
  if (result < 0) return result;
  // first steps through the block in units of object_entry_s, so a file whose records have another
  // size cannot be used.
  if (records.acd.element_size != RECORD_SIZE || data.acd.element_size != 1) return ERROR_CONDITION;
  return 0;
}

int xObject::write_to_file(const char* path) {
  if (!path) return ERROR_PARAMETER;
  int result = 0;
  HANDLE file = file::create(path, 0x20001, &result);
  if (file == INVALID_HANDLE_VALUE) return result;
  result = write_to_file(file);
  // An empty store writes an empty file, and says so.
  if (result == ERROR_EOD) {
    const int closed = file::close(file);
    return closed < 0 ? closed : result;
  }
  return file::finish(file, result);
}

int xObject::read_from_file(const char* path) {
  if (!path) return ERROR_PARAMETER;
  int result = 0;
  HANDLE file = file::open(path, 16, &result);
  if (file == INVALID_HANDLE_VALUE) return result;
  result = read_from_file(file);
  file::close(file);
  return result;
}

// ---- Diagnostic dump ----

int xObject::object_dump() {
  support::adm_printf("\t--Index-  ra_link   o_type o_offset o_size   c_size d_size   o_type - Data");
  for (int n = 0; n < records.acd.used && first; n++) {
    const object_entry_s& entry = first[n];
    const unsigned char* stored = stored_object(&entry);
    uint32_t c_size = stored ? word_at(stored, 0) : 0, d_size = stored ? word_at(stored, 4) : 0;
    uint32_t type = stored ? word_at(stored, 8) : 0;
    std::string description = "Unknown";
    // The size test covers the fixed words too, as their offsets all lie below LOG_TEXT.
    if (stored && type == XOBJECT_LOG_ENTRY && c_size > LOG_TEXT) {
      char text[160];
      snprintf(text, sizeof(text), "Log entry: s_x=%d, s_y=%d, e_x=%d, e_y=%d, flags=%08X : ",
               static_cast<int>(word_at(stored, LOG_START_X)), static_cast<int>(word_at(stored, LOG_START_Y)),
               static_cast<int>(word_at(stored, LOG_END_X)), static_cast<int>(word_at(stored, LOG_END_Y)),
               word_at(stored, LOG_FLAGS));
      const char* entry_text = reinterpret_cast<const char*>(stored + LOG_TEXT);
      // The text may lack its end zero, so the search for it stops with the object: c_size 900
      // allows at most 88 characters.
      description = std::string(text) + std::string(entry_text, strnlen(entry_text, c_size - LOG_TEXT));
    }
    support::adm_printf("\t%08X %08X %08X    %5d  %5d - %6d %6d %08X - %s", n, entry.ra_link, entry.o_type,
                        entry.o_offset, entry.o_size, c_size, d_size, type, description.c_str());
  }
  return 0;
}
