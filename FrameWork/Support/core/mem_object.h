// mem_object: one memory descriptor owned as an object, so that a class can
// hold a table as a member and count how often it grew; the descriptor comes
// first, so the object's address is its descriptor's address.
#pragma once
#include <cstdint>

#include "FrameWork/Support/core/mem.h"

class mem_object {
 public:
  mem_object();
  ~mem_object();
  mem_object(const mem_object&) = delete;
  mem_object& operator=(const mem_object&) = delete;

  static mem_object* new_mem_object(const char* id_name, const char* class_name);
  static void delete_mem_object(mem_object* object);

  operator mem_acd_s*() { return &acd; }

  // Keeps flags and a lock pointer set beforehand.
  int alloc(int element_size, const char* id_name, const char* class_name, int count);
  int alloc();
  int realloc(int count);
  int realloc_index_array(int index, int count);
  // Room for `count` more elements (0: two); a negative count resizes to
  // exactly -count. The block's address goes to *address.
  int auto_realloc(void** address, int count);
  void* get_pointer() { return acd.pointer; }
  int heap_check(const char* where);
  int get_heap_status();
  int dump_short_stats();

  int lock() { return mem::lock(&acd); }
  int unlock() { return mem::unlock(&acd); }
  int release() { return mem::release(&acd); }
  int reset(int mode) { return mem::reset(&acd, mode); }
  int clone(mem_acd_s* target) { return mem::clone(&acd, target); }
  int is_allocated() { return mem::is_allocated(&acd); }

  int create_slot_array() { return mem::create_slot_array(&acd); }
  int add_slot(int element) { return mem::add_slot(&acd, element); }
  int get_slot(int* element) { return mem::get_slot(&acd, element); }
  int is_in_slot_table(int element) { return mem::is_in_slot_table(&acd, element); }
  int get_slot_array_size() { return mem::get_slot_array_size(&acd); }

  int create_index_array(int index, int capacity) { return mem::create_index_array(&acd, index, capacity); }
  int set_index_array(void* handle, int* array, int capacity, int used, int index) {
    return mem::set_index_array(&acd, handle, array, capacity, used, index);
  }
  int fill_index_array(int index) { return mem::fill_index_array(&acd, index); }
  int release_index(int index) { return mem::release_index(&acd, index); }
  int swap_index(int first, int second) { return mem::swap_index(&acd, first, second); }

  int list_create_new_thread(const void* data, int* element) { return mem::list_create_new_thread(&acd, data, element); }
  int list_delete_thread(int element) { return mem::list_delete_thread(&acd, element); }
  int list_get_thread_count(int element) { return mem::list_get_thread_count(&acd, element); }
  int list_get_thread_index_array(int* elements, int element, int capacity = -1) {
    return mem::list_get_thread_index_array(&acd, elements, element, capacity);
  }
  int list_delete_item(int ordinal, int* new_current) { return mem::list_delete_item(&acd, ordinal, new_current); }
  int list_insert_item(int ordinal, int* element) { return mem::list_insert_item(&acd, ordinal, element); }
  int list_insert_item(const void* data, int ordinal, int* element) {
    return mem::list_insert_item(&acd, data, ordinal, element);
  }
  int list_find_item(int ordinal, int* element) { return mem::list_find_item(&acd, ordinal, element); }
  int list_find_item(int ordinal, void* data) { return mem::list_find_item(&acd, ordinal, data); }
  int list_first_item(int* element) { return mem::list_first_item(&acd, element); }
  int list_first_item(void* data) { return mem::list_first_item(&acd, data); }
  int list_last_item(int* element) { return mem::list_last_item(&acd, element); }
  int list_last_item(void* data) { return mem::list_last_item(&acd, data); }
  int list_next_item(int* element) { return mem::list_next_item(&acd, element); }
  int list_next_item(void* data) { return mem::list_next_item(&acd, data); }
  int list_previous_item(int* element) { return mem::list_previous_item(&acd, element); }
  int list_previous_item(void* data) { return mem::list_previous_item(&acd, data); }
  int list_get_index(int* element, int* ordinal) { return mem::list_get_index(&acd, element, ordinal); }
  int list_is_empty() { return mem::list_is_empty(&acd); }
  int list_reset_positioning() { return mem::list_reset_positioning(&acd); }
  int list_set_index(int element) { return mem::list_set_index(&acd, element); }
  int list_get_record_count() { return mem::list_get_record_count(&acd); }

  int read_data_from_file(const char* path) { return mem::read_data_from_file(&acd, path); }
  int read_data_from_file(HANDLE file) { return mem::read_data_from_file(&acd, file); }
  int read_object_from_file(const char* path) { return mem::read_object_from_file(&acd, path); }
  int read_object_from_file(HANDLE file) { return mem::read_object_from_file(&acd, file); }
  int write_data_to_file(const char* path) { return mem::write_data_to_file(&acd, path); }
  int write_data_to_file(HANDLE file) { return mem::write_data_to_file(&acd, file); }
  int write_object_to_file(const char* path) { return mem::write_object_to_file(&acd, path); }
  int write_object_to_file(HANDLE file) { return mem::write_object_to_file(&acd, file); }

  mem_acd_s acd;
  int32_t realloc_count;
  int32_t index_realloc_count;
};

// Holds a descriptor's address; its one operation gives it back.
class fast_mem_acd {
 public:
  explicit fast_mem_acd(mem_acd_s* acd) : held(acd) {}
  operator mem_acd_s*() const { return held; }

 private:
  mem_acd_s* held;
};
