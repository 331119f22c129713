// The recycling tables behind the work buffers: one memory descriptor of
// 16-byte entries per table, each entry a block and its kind and lent bit.
// Blocks are made once, then only marked lent or free.
#include "FrameWork/Support/core/work_buffers.h"

#include <cstring>
#include <string>

#include "FrameWork/Support/core/locks.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/work_buffers_detail.h"
#include "Platform/global_memory.h"

namespace work_buffer_detail {

namespace {

struct buffer_entry {
  void* block;
  uint32_t flags;
  uint32_t reserved;
};
static_assert(sizeof(buffer_entry) == 16, "a table entry is 16 bytes");

constexpr uint32_t ENTRY_LENT = 1;

struct buffer_table {
  const char* id_name;
  mutex lock;
  mem_acd_s acd;
};

buffer_table& table(table_id id) {
  static buffer_table tables[TABLE_COUNT] = {{"LBC", {}, {}}, {"BBC", {}, {}}, {"SBBC", {}, {}},
                                             {"SBBC", {}, {}}, {"SMBC", {}, {}}};
  return tables[id];
}

buffer_entry* entries(buffer_table& t) { return static_cast<buffer_entry*>(t.acd.pointer); }

// Step 2 of taking a block: the table is set up on first use.
bool table_ready(buffer_table& t, const char* class_name) {
  if (!t.acd.handle && mem::alloc(&t.acd, sizeof(buffer_entry), t.id_name, "mapped_data", 256, 0) < 0) return false;
  if (!entries(t)) {
    std::string name = std::string(class_name) + "::" + class_name;
    mb::internal(name.c_str(), 1, -1);
    return false;
  }
  return true;
}

// Step 4: a new block entered at the end of the table as lent.
void* new_block(buffer_table& t, uint32_t kind, size_t bytes, const char* class_name, int box, int32_t* slot) {
  if (t.acd.used + 2 >= t.acd.allocated && mem::realloc(&t.acd, 0) < 0) return nullptr;
  void* block = platform::global_alloc(bytes, true);
  if (!block) {
    std::string name = std::string(class_name) + "::" + class_name;
    mb::memory(name.c_str(), box);
    return nullptr;
  }
  int n = t.acd.used++;
  entries(t)[n] = buffer_entry{block, kind | ENTRY_LENT, 0};
  *slot = n;
  return block;
}

}  // namespace

mutex& table_lock(table_id id) { return table(id).lock; }

void* take_block(table_id id, uint32_t kind, size_t bytes, const char* class_name, int box, int32_t* slot) {
  *slot = -1;
  buffer_table& t = table(id);
  auto_mutex hold(&t.lock);
  if (!table_ready(t, class_name)) return nullptr;
  // Step 3: the first free block of the kind.
  buffer_entry* list = entries(t);
  for (int n = 0; n < t.acd.used; n++) {
    if ((list[n].flags & ENTRY_LENT) || (list[n].flags & ~ENTRY_LENT) != kind) continue;
    list[n].flags |= ENTRY_LENT;
    *slot = n;
    return list[n].block;
  }
  return new_block(t, kind, bytes, class_name, box, slot);
}

void give_back(table_id id, int32_t slot, const char* class_name) {
  if (slot < 0) return;
  buffer_table& t = table(id);
  auto_mutex hold(&t.lock);
  std::string name = std::string(class_name) + "::~" + class_name;
  if (!t.acd.handle) {
    mb::internal(name.c_str(), 1, -1);
    return;
  }
  if (!entries(t) || slot >= t.acd.used) {
    mb::internal(name.c_str(), 2, -1);
    return;
  }
  entries(t)[slot].flags &= ~ENTRY_LENT;
}

void release_tables() {
  for (int id = 0; id < TABLE_COUNT; id++) {
    buffer_table& t = table(static_cast<table_id>(id));
    auto_mutex hold(&t.lock);
    for (int n = 0; entries(t) && n < t.acd.used; n++) platform::global_free(entries(t)[n].block);
    mem::release(&t.acd);
  }
}

}  // namespace work_buffer_detail

using namespace work_buffer_detail;

namespace {

template <class buffer>
void lend_single(buffer* b, table_id id, uint32_t kind, size_t bytes, const char* class_name) {
  b->slot = -1;
  b->text = nullptr;
  b->cached_line = -1;
  b->cached_length = 0;
  b->cached_reserved = 0;
  b->text = static_cast<decltype(b->text)>(take_block(id, kind, bytes, class_name, 1, &b->slot));
  if (b->text) b->text[0] = 0;
}

template <class buffer>
void return_single(buffer* b, table_id id, const char* class_name) {
  give_back(id, b->slot, class_name);
  b->slot = -1;
  b->cached_line = -1;
  b->cached_length = 0;
  b->cached_reserved = 0;
}

template <class buffer>
void lend_line(buffer* b, uint32_t text_kind, size_t text_bytes, const char* class_name) {
  b->slot = b->attribute_slot = -1;
  b->text = nullptr;
  b->attributes = nullptr;
  b->cached_line = -1;
  b->cached_length = 0;
  b->cached_reserved = 0;
  auto_mutex hold(&table_lock(LBC));
  b->text = static_cast<decltype(b->text)>(take_block(LBC, text_kind, text_bytes, class_name, 1, &b->slot));
  b->attributes = static_cast<uint32_t*>(
      take_block(LBC, KIND_ATTRIBUTES, ATTRIBUTE_BLOCK_SIZE, class_name, 2, &b->attribute_slot));
  if (b->text) b->text[0] = 0;
  if (b->attributes) b->attributes[0] = 0;
}

template <class buffer>
void return_line(buffer* b, const char* class_name) {
  auto_mutex hold(&table_lock(LBC));
  give_back(LBC, b->slot, class_name);
  give_back(LBC, b->attribute_slot, class_name);
  b->slot = b->attribute_slot = -1;
  b->cached_line = -1;
  b->cached_length = 0;
  b->cached_reserved = 0;
}

}  // namespace

small_buffer::small_buffer() { lend_single(this, SMBC, KIND_CHARACTERS, SMALL_BUFFER_SIZE, "small_buffer"); }
small_buffer::~small_buffer() { return_single(this, SMBC, "small_buffer"); }
void small_buffer::clear() {
  if (text) memset(text, 0, SMALL_BUFFER_SIZE);
}

text_buffer::text_buffer() { lend_single(this, LBC, KIND_CHARACTERS, TEXT_BUFFER_SIZE, "text_buffer"); }
text_buffer::~text_buffer() { return_single(this, LBC, "text_buffer"); }
void text_buffer::clear() {
  if (text) memset(text, 0, TEXT_BUFFER_SIZE);
}

text_unicode::text_unicode() {
  lend_single(this, LBC, KIND_WIDE, size_t(TEXT_UNICODE_CHARS) * sizeof(wchar16), "text_unicode");
}
text_unicode::~text_unicode() { return_single(this, LBC, "text_unicode"); }
void text_unicode::clear() {
  if (text) memset(text, 0, size_t(TEXT_UNICODE_CHARS) * sizeof(wchar16));
}

big_buffer::big_buffer() { lend_single(this, BBC, KIND_CHARACTERS, BIG_BUFFER_SIZE, "big_buffer"); }
big_buffer::~big_buffer() { return_single(this, BBC, "big_buffer"); }
void big_buffer::clear() {
  if (text) memset(text, 0, BIG_BUFFER_SIZE);
}

super_buffer::super_buffer() { lend_single(this, SBBC, KIND_CHARACTERS, SUPER_BUFFER_SIZE, "super_buffer"); }
super_buffer::~super_buffer() { return_single(this, SBBC, "super_buffer"); }
void super_buffer::clear() {
  if (text) memset(text, 0, SUPER_BUFFER_SIZE);
}

mega_buffer::mega_buffer() { lend_single(this, MEGA, KIND_CHARACTERS, MEGA_BUFFER_SIZE, "mega_buffer"); }
mega_buffer::~mega_buffer() { return_single(this, MEGA, "mega_buffer"); }
void mega_buffer::clear() {
  if (text) memset(text, 0, MEGA_BUFFER_SIZE);
}

line_buffer::line_buffer() { lend_line(this, KIND_CHARACTERS, TEXT_BUFFER_SIZE, "line_buffer"); }
line_buffer::~line_buffer() { return_line(this, "line_buffer"); }
void line_buffer::clear() {
  if (text) memset(text, 0, TEXT_BUFFER_SIZE);
  if (attributes) memset(attributes, 0, ATTRIBUTE_BLOCK_SIZE);
}

line_unicode::line_unicode() {
  lend_line(this, KIND_WIDE, size_t(TEXT_UNICODE_CHARS) * sizeof(wchar16), "line_unicode");
}
line_unicode::~line_unicode() { return_line(this, "line_unicode"); }
void line_unicode::clear() {
  if (text) memset(text, 0, size_t(TEXT_UNICODE_CHARS) * sizeof(wchar16));
  if (attributes) memset(attributes, 0, ATTRIBUTE_BLOCK_SIZE);
}

namespace support {
void release_work_buffers() { release_tables(); }
}  // namespace support
