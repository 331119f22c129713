// Memory descriptors: every growable table keeps its elements in one block
// described by a mem_acd_s and changes it only through the operations of
// mem, which grow it in whole pages and report failures with its names.
#pragma once
#include <cstddef>
#include <cstdint>

#include "Platform/win_types.h"

class mutex;

constexpr uint32_t MEM_ACD_SIZE = 384;
constexpr uint32_t MEM_ACD_TAG = 0xF0000000u;
constexpr int MEM_PAGE = 4096;
constexpr int MEM_INDEX_COUNT = 8;
// Bytes a description text from mem::get_error_string may take.
constexpr int MEM_ERROR_TEXT_SIZE = 256;
// Pass as the size to mem::get_error_string to leave the size out.
constexpr int MEM_NO_SIZE = -3;

// flags of a descriptor
constexpr int MEM_KIND_MASK = 0x0000000F;
constexpr int MEM_KIND_GLOBAL = 0;
constexpr int MEM_KIND_LOCAL = 2;
constexpr int MEM_EXACT_SIZE = 0x00000010;
constexpr int MEM_NO_ZERO_FILL = 0x00000020;
constexpr int MEM_STAY_UNLOCKED = 0x00000040;
constexpr int MEM_SILENT = 0x00000100;
constexpr int MEM_AUTO_STEP = 0x00001000;
constexpr int MEM_GROW_COUNTER_MASK = 0x00FF0000;
constexpr int MEM_GROW_FAILED = 0x01000000;

struct mem_acd_s {
  uint32_t acd_size;
  uint32_t acd_tag;
  int32_t flags;
  int32_t element_size;
  int32_t lock_count;
  int32_t reserved_0;
  mutex* lock;
  char id_name[16];
  char class_name[16];
  void* handle;
  void* pointer;
  int32_t used;
  int32_t allocated;
  int32_t growth_step;
  int32_t reserved_1;
  void* slot_handle;
  int32_t* slots;
  int32_t free_slot_count;
  int32_t slot_capacity;
  void* index_handles[MEM_INDEX_COUNT];
  int32_t* index_arrays[MEM_INDEX_COUNT];
  int32_t index_used[MEM_INDEX_COUNT];
  int32_t index_capacity[MEM_INDEX_COUNT];
  int32_t index_reserved[MEM_INDEX_COUNT];
  void* list_handle;
  void* list_records;
  int32_t list_capacity;
  int32_t list_head;
  int32_t list_tail;
  int32_t list_current;
  int32_t list_ordinal;
  int32_t reserved_2;
};

static_assert(sizeof(mem_acd_s) == MEM_ACD_SIZE, "a descriptor's size is its stamp");

namespace mem {

// Setting up and allocating.
int alloc(mem_acd_s* acd, int element_size, const char* id_name, const char* class_name, int count, int keep);
int alloc(mem_acd_s* acd);
int is_valid_struct(const mem_acd_s* acd);
inline int is_allocated(const mem_acd_s* acd) { return acd && acd->handle ? 1 : 0; }  // hot: inline
int global_size(const void* handle);

// Growing and locking.
int realloc(mem_acd_s* acd, int count);
int lock(mem_acd_s* acd);
int unlock(mem_acd_s* acd);
int release(mem_acd_s* acd);
int reset(mem_acd_s* acd, int mode);
int clone(mem_acd_s* source, mem_acd_s* target);

// Free slots.
int create_slot_array(mem_acd_s* acd);
int add_slot(mem_acd_s* acd, int element);
int get_slot(mem_acd_s* acd, int* element);
int is_in_slot_table(mem_acd_s* acd, int element);
int get_slot_array_size(mem_acd_s* acd);

// Index arrays 0 to 7.
int create_index_array(mem_acd_s* acd, int index, int capacity);
int realloc_index_array(mem_acd_s* acd, int index, int count);
int fill_index_array(mem_acd_s* acd, int index);
int swap_index(mem_acd_s* acd, int first, int second);
int release_index(mem_acd_s* acd, int index);
int set_index_array(mem_acd_s* acd, void* handle, int* array, int capacity, int used, int index);

// Diagnostics. `text` must hold MEM_ERROR_TEXT_SIZE bytes.
int get_error_string(const mem_acd_s* acd, const char* operation, char* text, int size);
int heap_check(const char* where);
int add_request(mem_acd_s* acd);
int remove_request(mem_acd_s* acd);
int swap_request_handles(void* old_handle, void* new_handle);
int delete_request_table();
int dump_open_requests(const char* heading);

// Threaded lists: elements linked into doubly linked threads through a
// table of 16-byte list records, walked from one remembered position.
int list_create_new_thread(mem_acd_s* acd, const void* data, int* element);
int list_insert_item(mem_acd_s* acd, int ordinal, int* element);
int list_insert_item(mem_acd_s* acd, const void* data, int ordinal, int* element);
int list_delete_item(mem_acd_s* acd, int ordinal, int* new_current);
int list_delete_thread(mem_acd_s* acd, int element);
int list_get_thread_count(mem_acd_s* acd, int element);
// `elements` must hold `capacity` entries (-1: as many as the thread has).
int list_get_thread_index_array(mem_acd_s* acd, int* elements, int element, int capacity = -1);
int list_find_item(mem_acd_s* acd, int ordinal, int* element);
int list_find_item(mem_acd_s* acd, int ordinal, void* data);
int list_first_item(mem_acd_s* acd, int* element);
int list_first_item(mem_acd_s* acd, void* data);
int list_last_item(mem_acd_s* acd, int* element);
int list_last_item(mem_acd_s* acd, void* data);
int list_next_item(mem_acd_s* acd, int* element);
int list_next_item(mem_acd_s* acd, void* data);
int list_previous_item(mem_acd_s* acd, int* element);
int list_previous_item(mem_acd_s* acd, void* data);
int list_get_index(mem_acd_s* acd, int* element, int* ordinal);
int list_set_index(mem_acd_s* acd, int element);
int list_reset_positioning(mem_acd_s* acd);
int list_is_empty(mem_acd_s* acd);
int list_get_record_count(mem_acd_s* acd);

// Descriptor files: the raw element data, or the object form that carries
// the whole descriptor with its companions. Path forms open and close the
// file; handle forms work at the current position.
int read_data_from_file(mem_acd_s* acd, const char* path);
int read_data_from_file(mem_acd_s* acd, HANDLE file);
int write_data_to_file(mem_acd_s* acd, const char* path);
int write_data_to_file(mem_acd_s* acd, HANDLE file);
int read_object_from_file(mem_acd_s* acd, const char* path);
int read_object_from_file(mem_acd_s* acd, HANDLE file);
int write_object_to_file(mem_acd_s* acd, const char* path);
int write_object_to_file(mem_acd_s* acd, HANDLE file);

}  // namespace mem

// One list record per element.
struct mem_list_record_s {
  int32_t next;
  int32_t previous;
  int32_t reserved_0;
  int32_t reserved_1;
};
static_assert(sizeof(mem_list_record_s) == 16, "a list record is 16 bytes");
