// Descriptor files: the raw element data of a descriptor, and the object
// form (marker "OH", a 284-byte header, then the elements, free slots,
// index arrays and list records) that reloads a table as it was written.
#include <cstring>
#include <vector>

#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/mem_detail.h"
#include "FrameWork/Support/core/result_codes.h"

using namespace mem_detail;

namespace {

// This is the first word of the header and is compared on reading. build_header and parse_header
// share its fixed offsets, the last field being four bytes at 280, so a change to one must be made
// in the other.
constexpr int HEADER_SIZE = 284;
constexpr int OPEN_READ = 16;
constexpr int CREATE_WRITE = 0x20001;
// The most memory one descriptor read from a file may claim: a guard
// against headers whose capacities are out of all proportion.
constexpr int64_t LARGEST_READ = 0x40000000;

// The two characters fill the low 16 bits: "OH" is 0x4F and 0x48, giving 0xBB094F48. Going through
// uint8_t keeps a character above 127 from being sign-extended into the upper bytes.
uint32_t marker(const char* two) {
  return 0xBB090000u + uint32_t(uint8_t(two[0])) * 256u + uint32_t(uint8_t(two[1]));
}

// The lowest byte goes first whatever the machine's own order, so the marker 0xBB094F48 is stored
// as 48 4F 09 BB. get32 reverses this.
void put32(unsigned char* at, uint32_t value) {
  for (int n = 0; n < 4; n++) at[n] = static_cast<unsigned char>(value >> (8 * n));
}

uint32_t get32(const unsigned char* at) {
  return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

// Negative values are written as their 32-bit pattern: FF FF FF FF comes back as -1, which the
// list positions use for none.
int32_t get_int(const unsigned char* at) { return static_cast<int32_t>(get32(at)); }

int write_delimiter(HANDLE file, const char* two) {
  unsigned char bytes[4];
  put32(bytes, marker(two));
  return file::write(file, bytes, 4);
}

// A marker that does not match gives ERROR_SYNTAX with the two expected characters in the low
// bits, such as 0x4D4D for "MM", so the result tells which part was being looked for. A failed
// read is passed on as it is.
int check_delimiter(HANDLE file, const char* two) {
  unsigned char bytes[4];
  int result = file::read(file, bytes, 4);
  if (result < 0) return result;
  if (get32(bytes) != marker(two)) return ERROR_SYNTAX | (uint8_t(two[0]) * 256 + uint8_t(two[1]));
  return 0;
}

// The block's address for a write or read, locking it when needed.
class block_access {
 public:
  // Callers must test `result` before using pointer(), which stays null when the lock fails. They
  // create this object after the descriptor's guard, so the unlock happens while the guard is
  // still held.
  explicit block_access(mem_acd_s* acd) : acd(acd) {
    if (!acd->pointer) {
      result = mem::lock(acd);
      locked_here = result == 0;
    }
  }
  // A lock that was already there belongs to the caller and is left alone.
  ~block_access() {
    if (locked_here) mem::unlock(acd);
  }
  char* pointer() const { return static_cast<char*>(acd->pointer); }
  int result = 0;

 private:
  mem_acd_s* acd;
  bool locked_here = false;
};

// Everything is cleared first, so the gaps between the fields, such as bytes 56 to 63, are written
// as zeros. No addresses go into the file, since they would mean nothing when it is read back.
void build_header(const mem_acd_s* acd, unsigned char* header) {
  memset(header, 0, HEADER_SIZE);
  put32(header + 0, HEADER_SIZE);
  put32(header + 4, acd->acd_tag);
  put32(header + 8, uint32_t(acd->flags));
  put32(header + 12, uint32_t(acd->element_size));
  put32(header + 16, uint32_t(acd->lock_count));
  memcpy(header + 24, acd->id_name, 16);
  memcpy(header + 40, acd->class_name, 16);
  put32(header + 64, uint32_t(acd->used));
  put32(header + 68, uint32_t(acd->allocated));
  put32(header + 72, uint32_t(acd->growth_step));
  put32(header + 76, uint32_t(acd->reserved_1));
  put32(header + 88, uint32_t(acd->free_slot_count));
  put32(header + 92, uint32_t(acd->slot_capacity));
  // Three runs of eight words: the used counts from 160, the capacities from 192 and the reserved
  // values from 224, up to byte 255.
  for (int n = 0; n < MEM_INDEX_COUNT; n++) {
    put32(header + 160 + 4 * n, uint32_t(acd->index_used[n]));
    put32(header + 192 + 4 * n, uint32_t(acd->index_capacity[n]));
    put32(header + 224 + 4 * n, uint32_t(acd->index_reserved[n]));
  }
  // Records are written for every element in use, so the capacity read back
  // must hold them all.
  int32_t list_capacity = acd->list_handle && acd->list_capacity < acd->used ? acd->used : acd->list_capacity;
  // With 12 elements in use and room for 10 records, 12 is stored. header_consistent would refuse
  // a non-zero capacity below the used count.
  put32(header + 264, uint32_t(list_capacity));
  put32(header + 268, uint32_t(acd->list_head));
  put32(header + 272, uint32_t(acd->list_tail));
  put32(header + 276, uint32_t(acd->list_current));
  put32(header + 280, uint32_t(acd->list_ordinal));
}

// Exactly `count` words are written, but those at or past `available` stay zero, so the array is
// not read beyond its end and the part still has the length the header implies.
int write_words(HANDLE file, const int32_t* words, int64_t count, int64_t available) {
  std::vector<unsigned char> bytes(size_t(count) * 4, 0);
  for (int64_t n = 0; n < count && n < available; n++) put32(bytes.data() + 4 * n, uint32_t(words[n]));
  return file::write(file, bytes.data(), static_cast<int>(bytes.size()));
}

// The parts follow in a fixed order: "OH" and the header, "MM", "SA", "I0" to "I7", then "LA".
// read_parts expects the same order. Here a handle decides whether a companion is written, while
// the reader goes by its capacity, so a companion that exists needs a non-zero capacity.
int write_parts(mem_acd_s* acd, HANDLE file) {
  unsigned char header[HEADER_SIZE];
  build_header(acd, header);
  int result;
  if ((result = write_delimiter(file, "OH")) < 0 || (result = file::write(file, header, HEADER_SIZE)) < 0) return result;
  // A descriptor without an element size has no "MM" part at all. With one, the marker is written
  // even when no elements are in use, and the block must be lockable.
  if (acd->element_size != 0) {
    block_access block(acd);
    if (block.result < 0) return block.result;
    if ((result = write_delimiter(file, "MM")) < 0) return result;
    int64_t bytes = int64_t(acd->used) * acd->element_size;
    if (bytes > 0 && (result = file::write(file, block.pointer(), static_cast<int>(bytes))) < 0) return result;
  }
  // Just the free entries are written. The full capacity is in the header, and the reader restores
  // the unused rest as zeros.
  if (acd->slot_handle) {
    if ((result = write_delimiter(file, "SA")) < 0) return result;
    if ((result = write_words(file, acd->slots, acd->free_slot_count, acd->slot_capacity)) < 0) return result;
  }
  for (int n = 0; n < MEM_INDEX_COUNT; n++) {
    if (!acd->index_handles[n]) continue;
    char name[3] = {'I', static_cast<char>('0' + n), 0};
    if ((result = write_delimiter(file, name)) < 0) return result;
    // Each used index entry takes two words in the file. With 3 used and a capacity of 4, six
    // words are written: four from the array and two zeros.
    int64_t words = 2 * int64_t(acd->index_used[n]);
    if ((result = write_words(file, acd->index_arrays[n], words, acd->index_capacity[n])) < 0) return result;
  }
  if (acd->list_handle) {
    if ((result = write_delimiter(file, "LA")) < 0) return result;
    // One record of four words is written for each element in use. With 12 elements and 10
    // records, 48 words go out and the last 8 are zero.
    std::vector<int32_t> words(size_t(acd->used) * 4, 0);
    int64_t kept = acd->used < acd->list_capacity ? acd->used : acd->list_capacity;
    if (kept > 0) memcpy(words.data(), acd->list_records, size_t(kept) * 16);
    if ((result = write_words(file, words.data(), int64_t(words.size()), int64_t(words.size()))) < 0) return result;
  }
  return 0;
}

// The header's words, read before anything is trusted.
struct object_header {
  uint32_t tag;
  int32_t flags, element_size, used, allocated, growth_step, reserved;
  char id_name[16], class_name[16];
  int32_t free_slot_count, slot_capacity;
  int32_t index_used[MEM_INDEX_COUNT], index_capacity[MEM_INDEX_COUNT], index_reserved[MEM_INDEX_COUNT];
  int32_t list_capacity, list_head, list_tail, list_current, list_ordinal;
};

// Offsets mirror build_header. The stored lock count at offset 16 is not taken over, because the
// reader sets up its own lock.
object_header parse_header(const unsigned char* h) {
  object_header o{};
  o.tag = get32(h + 4);
  o.flags = get_int(h + 8);
  o.element_size = get_int(h + 12);
  memcpy(o.id_name, h + 24, 16);
  memcpy(o.class_name, h + 40, 16);
  // The names may fill all 16 bytes in the file, so the last byte is forced to zero to end them as
  // strings.
  o.id_name[15] = o.class_name[15] = 0;
  o.used = get_int(h + 64);
  o.allocated = get_int(h + 68);
  o.growth_step = get_int(h + 72);
  o.reserved = get_int(h + 76);
  o.free_slot_count = get_int(h + 88);
  o.slot_capacity = get_int(h + 92);
  for (int n = 0; n < MEM_INDEX_COUNT; n++) {
    o.index_used[n] = get_int(h + 160 + 4 * n);
    o.index_capacity[n] = get_int(h + 192 + 4 * n);
    o.index_reserved[n] = get_int(h + 224 + 4 * n);
  }
  o.list_capacity = get_int(h + 264);
  o.list_head = get_int(h + 268);
  o.list_tail = get_int(h + 272);
  o.list_current = get_int(h + 276);
  o.list_ordinal = get_int(h + 280);
  return o;
}

// Accepts -1 for no position, or the number of an element in use.
bool position_ok(int32_t element, int32_t used) { return element >= -1 && element < used; }

// Counts must fit what they count into, and the memory asked for must stay
// within reason: a header is never trusted.
bool header_consistent(const object_header& o) {
  // Global blocks alone can be rebuilt here, as read_parts fills in both a handle and a pointer. A
  // zero element size is allowed, but then the element counts must be zero too.
  if ((o.flags & MEM_KIND_MASK) != MEM_KIND_GLOBAL || o.element_size < 0 || o.growth_step < 0) return false;
  if (o.used < 0 || o.allocated < 0 || o.used > o.allocated) return false;
  if (o.element_size == 0 && (o.used != 0 || o.allocated != 0)) return false;
  if (o.free_slot_count < 0 || o.slot_capacity < 0 || o.free_slot_count > o.slot_capacity) return false;
  // The sum covers the capacities, not the used counts, because it is the capacities that get
  // allocated. It is kept in 64 bits so that extreme counts cannot wrap round and pass the limit.
  int64_t memory = int64_t(o.allocated) * o.element_size + int64_t(o.slot_capacity) * 4;
  for (int n = 0; n < MEM_INDEX_COUNT; n++) {
    if (o.index_used[n] < 0 || o.index_capacity[n] < 0 || o.index_used[n] > o.index_capacity[n]) return false;
    memory += int64_t(o.index_capacity[n]) * 4;
  }
  // A zero capacity means there is no list and leaves the used count unrestricted. Otherwise there
  // must be a record for each element in use.
  if (o.list_capacity < 0 || (o.list_capacity > 0 && o.used > o.list_capacity)) return false;
  memory += int64_t(o.list_capacity) * 16;
  // The growth step is limited as well, since a later realloc multiplies it by the element size to
  // get the size it asks for.
  if (memory > LARGEST_READ || int64_t(o.growth_step) * o.element_size > LARGEST_READ) return false;
  return position_ok(o.list_head, o.used) && position_ok(o.list_tail, o.used) &&
         position_ok(o.list_current, o.used) && o.list_ordinal >= -1 && o.list_ordinal < (o.used > 0 ? o.used : 1);
}

// Bytes the parts after the header take, by the header's counts.
int64_t bytes_needed(const object_header& o) {
  // Each part costs four bytes for its marker plus its used content. Ten elements of 8 bytes and 3
  // free slots need 84 + 16 = 100 bytes. Capacities decide whether a part is present but add
  // nothing to its length.
  int64_t bytes = 0;
  if (o.element_size != 0) bytes += 4 + int64_t(o.used) * o.element_size;
  if (o.slot_capacity != 0) bytes += 4 + int64_t(o.free_slot_count) * 4;
  for (int n = 0; n < MEM_INDEX_COUNT; n++)
    if (o.index_capacity[n] != 0) bytes += 4 + int64_t(o.index_used[n]) * 8;
  if (o.list_capacity != 0) bytes += 4 + int64_t(o.used) * 16;
  return bytes;
}

// The companions' counts and capacities are left at zero on purpose. read_parts sets them as the
// memory for each part appears, so a reading that stops early does not leave a capacity without an
// array. The size stamp is this build's own, not one from the file.
void fill_descriptor(mem_acd_s* acd, const object_header& o) {
  memset(acd, 0, sizeof(*acd));
  acd->acd_size = MEM_ACD_SIZE;
  acd->acd_tag = o.tag;
  acd->flags = o.flags;
  acd->element_size = o.element_size;
  memcpy(acd->id_name, o.id_name, 16);
  memcpy(acd->class_name, o.class_name, 16);
  acd->used = o.used;
  acd->allocated = o.allocated;
  acd->growth_step = o.growth_step;
  acd->reserved_1 = o.reserved;
  acd->list_head = o.list_head;
  acd->list_tail = o.list_tail;
  acd->list_current = o.list_current;
  acd->list_ordinal = o.list_ordinal;
}

// Reads `count` words, keeping the first `kept` of them; each must be an
// element number below `limit` (or, for list links, -1 as well).
int read_words(HANDLE file, int32_t* target, int64_t count, int64_t kept, int32_t lowest, int32_t limit) {
  // All `count` words are consumed even when fewer are kept, which leaves the file at the next
  // marker. Words past `kept` are neither checked nor stored.
  std::vector<unsigned char> bytes(size_t(count) * 4);
  if (count == 0) return 0;
  int result = file::read(file, bytes.data(), static_cast<int>(bytes.size()));
  if (result < 0) return result;
  for (int64_t n = 0; n < count && n < kept; n++) {
    int32_t word = get_int(bytes.data() + 4 * n);
    // The words before a bad one are already in `target`, so after a failure the caller must not
    // rely on its contents.
    if (word < lowest || word >= limit) return ERROR_SYNTAX;
    target[n] = word;
  }
  return 0;
}

// At least one byte is requested, so a null result can mean failure and not an empty array. The
// address returned serves as both the handle and the array pointer.
int32_t* new_companion(mem_acd_s* acd, int64_t entries, int64_t entry_size, int box) {
  int64_t bytes = entries * entry_size;
  void* block = alloc_companion(bytes > 0 ? bytes : 1);
  if (!block) memory_box(acd, "read_object_from_file", box, static_cast<int>(bytes));
  return static_cast<int32_t*>(block);
}

// Steps 4 to 7: the elements and the companions, each after its marker.
int read_parts(mem_acd_s* acd, const object_header& o, HANDLE file) {
  // Memory is entered in the descriptor as soon as it is allocated. When a later part fails, the
  // partly filled descriptor goes back to the caller, and release can free what it holds.
  int result;
  if (o.element_size != 0) {
    if ((result = check_delimiter(file, "MM")) < 0) return result;
    // The block is made directly, not through alloc, so that the capacity stays exactly as stored.
    // The elements past the used ones are zero.
    void* block = alloc_companion(int64_t(o.allocated) * o.element_size);
    if (!block) {
      memory_box(acd, "read_object_from_file", 1001, o.allocated);
      return memory_error();
    }
    // This matches what alloc leaves for a global block that stays locked: handle and pointer set,
    // with one lock held.
    acd->handle = acd->pointer = block;
    acd->lock_count = 1;
    int64_t bytes = int64_t(o.used) * o.element_size;
    if (bytes > 0 && (result = file::read(file, block, static_cast<int>(bytes))) < 0) return result;
  }
  if (o.slot_capacity != 0) {
    int32_t* slots = new_companion(acd, o.slot_capacity, 4, 1002);
    if (!slots) return ERROR_MEMORY;
    acd->slot_handle = acd->slots = slots;
    acd->slot_capacity = o.slot_capacity;
    if ((result = check_delimiter(file, "SA")) < 0) return result;
    if ((result = read_words(file, slots, o.free_slot_count, o.free_slot_count, 0, o.used)) < 0) return result;
    // The count is set after the words have passed their check, so slots naming elements outside
    // the used range are not offered for reuse. Until then the array counts as empty.
    acd->free_slot_count = o.free_slot_count;
  }
  for (int n = 0; n < MEM_INDEX_COUNT; n++) {
    if (o.index_capacity[n] == 0) continue;
    char name[3] = {'I', static_cast<char>('0' + n), 0};
    if ((result = check_delimiter(file, name)) < 0) return result;
    int32_t* array = new_companion(acd, o.index_capacity[n], 4, 1004);
    if (!array) return ERROR_MEMORY;
    acd->index_handles[n] = acd->index_arrays[n] = array;
    acd->index_capacity[n] = o.index_capacity[n];
    acd->index_reserved[n] = o.index_reserved[n];
    int64_t words = 2 * int64_t(o.index_used[n]);
    // With 3 used and a capacity of 4, six words are read and four kept. The used entries are all
    // among those kept, because the header check ensures that the used count does not exceed the
    // capacity.
    int64_t kept = words < o.index_capacity[n] ? words : o.index_capacity[n];
    // The used entries are element numbers; the words after them are not.
    if ((result = read_words(file, array, words, kept, INT32_MIN, INT32_MAX)) < 0) return result;
    // The bounds given to read_words were wide open, so the used entries are checked here against
    // the elements. The used count is set after that.
    for (int k = 0; k < o.index_used[n]; k++)
      if (array[k] < 0 || array[k] >= o.used) return ERROR_SYNTAX;
    acd->index_used[n] = o.index_used[n];
  }
  if (o.list_capacity != 0) {
    int32_t* records = new_companion(acd, o.list_capacity, 16, 1006);
    if (!records) return ERROR_MEMORY;
    acd->list_handle = acd->list_records = records;
    acd->list_capacity = o.list_capacity;
    if ((result = check_delimiter(file, "LA")) < 0) return result;
    // Each record word must be -1 or an element in use, the reserved words included. If one is
    // not, the records stored so far are zeroed, so no half-read links remain; the array itself
    // stays for release.
    if ((result = read_words(file, records, int64_t(o.used) * 4, int64_t(o.used) * 4, -1, o.used)) < 0) {
      memset(records, 0, size_t(o.list_capacity) * 16);
      return result;
    }
  }
  return 0;
}

// What is left of the file after the current position; -1 when the file
// cannot tell (a pipe), where short reads still end the reading.
int64_t bytes_left(HANDLE file) {
  // A position past the end counts as unknown too, since the unsigned difference would wrap to a
  // huge number. The caller skips its length check on -1.
  uint64_t size = 0, position = 0;
  if (!file::get_size_and_position(file, &size, &position) || position > size) return -1;
  return int64_t(size - position);
}

// Opens the file, runs `operation` on it and closes it whatever the outcome. A file that cannot be
// opened gives ERROR_FILE_EXTERNAL with the low 16 bits of the platform result.
int with_file(const char* path, bool write, mem_acd_s* acd, int (*operation)(mem_acd_s*, HANDLE)) {
  int result = 0;
  HANDLE file = write ? file::create(path, CREATE_WRITE, &result) : file::open(path, OPEN_READ, &result);
  if (file == INVALID_HANDLE_VALUE) return ERROR_FILE_EXTERNAL | (result & 0xFFFF);
  result = operation(acd, file);
  if (write) {
    // finish receives the outcome of the writing and has the last word on it. Positive results are
    // reduced to 0.
    result = file::finish(file, result);
    return result < 0 ? result : 0;
  }
  // An error from the reading takes precedence over one from closing, which is returned when the
  // reading itself succeeded.
  int closed = file::close(file, 0);
  return result < 0 ? result : closed;
}

}  // namespace

namespace mem {

int write_object_to_file(mem_acd_s* acd, HANDLE file) {
  if (refuse_null(acd, "write_object_to_file")) return ERROR_PARAMETER;
  acd_lock guard(acd);
  // An unstamped descriptor has not been set up by alloc or the reader, so it is refused before
  // anything is written.
  if (acd->acd_size != MEM_ACD_SIZE) return fail("write_object_to_file", 1, ERROR_PARAMETER | 1);
  return write_parts(acd, file);
}

int read_object_from_file(mem_acd_s* acd, HANDLE file) {
  if (refuse_null(acd, "read_object_from_file")) return ERROR_PARAMETER;
  acd_lock guard(acd);
  // Filling the descriptor would overwrite these addresses and lose the block. The descriptor must
  // therefore be zeroed or released beforehand, not merely reset.
  if (acd->handle || acd->pointer) return fail("read_object_from_file", 1, ERROR_PARAMETER | 1);
  int result = check_delimiter(file, "OH");
  if (result < 0) return result;
  unsigned char header[HEADER_SIZE];
  // The size word is read on its own first, so a header of another length is refused before the
  // remaining 280 bytes are read by the wrong layout.
  if ((result = file::read(file, header, 4)) < 0) return result;
  if (get32(header) != HEADER_SIZE) return fail("read_object_from_file", 2, ERROR_PARAMETER | 1);
  if ((result = file::read(file, header + 4, HEADER_SIZE - 4)) < 0) return result;
  object_header o = parse_header(header);
  if (!header_consistent(o)) return fail("read_object_from_file", 3, ERROR_PARAMETER | 1);
  int64_t left = bytes_left(file);
  // A truncated file is turned down before memory is claimed for it, with the descriptor still
  // untouched. When the length is unknown, the test is passed over.
  if (left >= 0 && bytes_needed(o) > left) return ERROR_EOD;
  // This wipes the descriptor's lock pointer as well; the guard above keeps its own copy and
  // unlocks that.
  fill_descriptor(acd, o);
  return read_parts(acd, o, file);
}

int write_object_to_file(mem_acd_s* acd, const char* path) {
  // The lambda captures nothing, so it converts to the plain function pointer that with_file
  // takes, and its HANDLE argument selects the handle form.
  return with_file(path, true, acd, [](mem_acd_s* a, HANDLE f) { return write_object_to_file(a, f); });
}

int read_object_from_file(mem_acd_s* acd, const char* path) {
  return with_file(path, false, acd, [](mem_acd_s* a, HANDLE f) { return read_object_from_file(a, f); });
}

// Writes the bytes of the used elements with no header or marker, so the file does not record
// their size or count. An empty table writes nothing and succeeds, although the path form has
// created the file by then.
int write_data_to_file(mem_acd_s* acd, HANDLE file) {
  if (refuse_null(acd, "write_data_to_file")) return ERROR_PARAMETER;
  acd_lock guard(acd);
  int64_t bytes = int64_t(acd->used) * acd->element_size;
  if (bytes <= 0) return 0;
  // file::write takes its length as an int, so larger data is refused before the narrowing.
  if (bytes > INT32_MAX) return ERROR_OVERFLOW;
  block_access block(acd);
  if (block.result < 0) return block.result;
  return file::write(file, block.pointer(), static_cast<int>(bytes));
}

int read_data_from_file(mem_acd_s* acd, HANDLE file) {
  if (refuse_null(acd, "read_data_from_file")) return ERROR_PARAMETER;
  acd_lock guard(acd);
  uint32_t size = 0;
  int result = file::get_size(file, &size);
  if (result < 0) return result;
  // The margin keeps the counts below, up to the file size plus 3, within an int.
  if (size > uint32_t(INT32_MAX) - 4) return ERROR_OVERFLOW;
  // An empty descriptor becomes a table of single bytes. This wipes its previous settings, lock
  // pointer included, while the guard goes on holding the mutex it took.
  if (!acd->handle && !acd->pointer) {
    if ((result = alloc(acd, 1, nullptr, nullptr, static_cast<int>(size) + 1, 0)) < 0) return result;
  }
  // One element more than the whole ones in the file, which makes room for a partial last one: 95
  // bytes in elements of 10 give 9 + 1 = 10.
  int n = acd->element_size < 2 ? static_cast<int>(size) + 1 : static_cast<int>(size / uint32_t(acd->element_size)) + 1;
  // The need is counted on top of the elements in use, with two to spare. A 100-byte file in a new
  // table needs 103 of 4096 bytes and does not grow it; one of 4095 bytes needs 4098 and does.
  if (int64_t(acd->used) + n + 2 > acd->allocated && (result = realloc(acd, n + 2)) < 0) return result;
  // The file is read from the block's start: it replaces the elements.
  if (int64_t(acd->allocated) * acd->element_size < int64_t(size)) return ERROR_OVERFLOW;
  block_access block(acd);
  if (block.result < 0) return block.result;
  if (size > 0 && (result = file::read(file, block.pointer(), static_cast<int>(size))) < 0) return result;
  // Whole elements alone are counted: 95 bytes in elements of 10 make 9, and the last 5 bytes lie
  // in the block past the used part. The count is set after the read has succeeded.
  acd->used = static_cast<int32_t>(size / uint32_t(acd->element_size));
  return 0;
}

int write_data_to_file(mem_acd_s* acd, const char* path) {
  return with_file(path, true, acd, [](mem_acd_s* a, HANDLE f) { return write_data_to_file(a, f); });
}

int read_data_from_file(mem_acd_s* acd, const char* path) {
  return with_file(path, false, acd, [](mem_acd_s* a, HANDLE f) { return read_data_from_file(a, f); });
}

}  // namespace mem
