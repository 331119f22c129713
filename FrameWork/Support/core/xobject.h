// xObject: objects attached to characters of a text document. A character's
// attribute word with the top bit set refers to a record here; each record
// keeps what lay beneath it (its link) and where its reference was last seen.
#pragma once
#include <cstdint>

#include "FrameWork/Support/core/mem_object.h"
#include "Platform/win_types.h"

class mapped_data;

// An attribute or link with this bit refers to record (value & XOBJECT_RECORD_MASK).
constexpr uint32_t XOBJECT_REFERENCE = 0x80000000u;
constexpr uint32_t XOBJECT_RECORD_MASK = 0x7FFFFFu;
// The plain attribute of an unattributed character.
constexpr uint32_t XOBJECT_PLAIN_ATTRIBUTE = 0x40000000u;
// The type of a log-entry object, which the dump describes.
constexpr uint32_t XOBJECT_LOG_ENTRY = 0x10000001u;

struct object_entry_s {
  uint32_t ra_link;
  uint32_t o_type;
  uint32_t o_offset;
  uint32_t o_size;
  uint32_t column;
  uint32_t line;
};
static_assert(sizeof(object_entry_s) == 24, "records are 24 bytes in the object file");

// The head every object begins with; the caller's fields follow.
struct object_head_s {
  uint32_t c_size;  // bytes of the object, these words included
  uint32_t d_size;  // bytes of separate data behind it
  uint32_t type;
};

class xObject {
 public:
  xObject();
  ~xObject();
  xObject(const xObject&) = delete;
  xObject& operator=(const xObject&) = delete;

  int object_initialize(int records, int bytes);
  // The new record's number, or an error.
  int add_object(const void* object, const void* data, uint32_t link);
  int get_object(uint32_t record, void* object, void* data);
  int get_object_link(uint32_t record, uint32_t* link);
  int set_object_link(uint32_t record, uint32_t link);
  int get_object_type(uint32_t record, int* type);
  int get_object_entry(uint32_t record, object_entry_s* entry);
  int synchronize_reference_positions(mapped_data* document, int first_line, int end_line);
  int normalize_attributes(uint32_t* attributes);
  int read_from_file(const char* path);
  int read_from_file(HANDLE file);
  int write_to_file(const char* path);
  int write_to_file(HANDLE file);
  int object_dump();

  int record_count() const { return records.acd.used; }

 private:
  // The record a number (or reference) names; null after reporting one that
  // is out of range.
  object_entry_s* entry_for(uint32_t record, const char* operation);
  // The record's object and data inside the data store, or null.
  const unsigned char* stored_object(const object_entry_s* entry) const;
  // The first plain value beneath a value; ERROR_EOD for a reference out of
  // range or a chain that comes back on itself.
  int resolve(uint32_t value, uint32_t* plain) const;
  int stamp_chain(uint32_t value, uint32_t line, uint32_t column);
  void take_address();

  mem_object records;
  mem_object data;
  object_entry_s* first;
  uint32_t further;
};
