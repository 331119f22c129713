// The validator's name and object reference tables: the names a document
// defines (ID and NAME values) and the objects it refers to, with their
// strings in one pool. Each run has a table of its own; the run-wide table
// collects every document of a project or script run.
#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "FrameWork/Support/core/string_pool.h"

struct hv_name_space_s {
  char* file;  // into the table's pool
  char* name;
  int32_t character, line;
  uint32_t element;
  uint32_t attribute;
  uint16_t flags;  // 1 first definition, 17 a second one of the same name
  uint16_t reserved[3];
};

constexpr uint16_t HV_NAME_FIRST = 1, HV_NAME_DUPLICATE = 17;

struct hv_object_s {
  char* target;  // into the table's pool
  char* base;
  int32_t character, line;
  uint32_t element;
  uint32_t attribute;
  uint32_t file_type;
  uint32_t flags;
  uint32_t error;
  uint32_t reserved;
};

constexpr int HV_TARGET_OUT_SIZE = 4096;
constexpr uint32_t HV_OBJECT_FROM_ATTRIBUTE = 0x1000000u, HV_OBJECT_FROM_BACKGROUND = 0x2000000u;

struct hv_reference_s {
  std::vector<hv_name_space_s> names;
  std::vector<hv_object_s> objects;
  // The first record of each target, for look-ups from the start: a run's
  // table holds every link of every document, and a search through it for
  // each link would grow with the square of the run. Rebuilt after a sort.
  std::unordered_map<std::string, int> first_object;
  bool first_object_stale = false;
  // Moves on whenever the records are reordered or dropped, so that an index
  // kept beside the table (the link check's records by file) is made again.
  uint32_t object_order = 0;
  std::vector<hv_object_s> third;  // kept empty
  xStringPool pool{"ht:hxi"};
  bool initialized = false;
};

namespace hv_reference {

// The process-wide run-wide table (a null table in the operations below).
hv_reference_s* run_wide();
// Holds the run-wide table for a sequence of operations (they may lock it
// again meanwhile).
std::unique_lock<std::recursive_mutex> lock_run_wide();

int initialize(hv_reference_s* table);
int destroy(hv_reference_s* table);
// Room for size bytes (the string pointers of all three tables follow a
// growing pool), then the text stored when given.
int add_string_to_pool(hv_reference_s* table, const char* text, int size, char** out);
// The index of the new record, or an error code.
int name_space_add(hv_reference_s* table, const char* name, uint32_t attribute, const char* file, int character,
                   int line, uint32_t element);
int name_space_find(hv_reference_s* table, const char* name, int* start);
// Records sorted by file, then by name, in byte order.
int name_space_sort(hv_reference_s* table);
// The first record with this file and name: exactly, or both without
// regard to case; ERROR_EOD when none.
int name_space_composite_find(hv_reference_s* table, const char* file, const char* name);
int name_space_composite_equivalent(hv_reference_s* table, const char* file, const char* name);
int object_add(hv_reference_s* table, const char* target, uint32_t token, bool background, const char* base,
               int character, int line, uint32_t element);
int object_find(hv_reference_s* table, const char* target, int* start);
int object_sort(hv_reference_s* table);
// The first record from start whose file part equals the target's.
int object_find_by_name_only(const char* target, hv_reference_s* table, int ignore_case, int start);
// A record from start with this base (of the file type class asked, or any
// with -1) whose file every record refers to from the same base: its index
// ORed with 0x81000000, its target to out (HV_TARGET_OUT_SIZE bytes) when
// given; 0 when none.
int check_only_source_for_object(const char* base, hv_reference_s* table, int ignore_case, int start, char* out,
                                 int type_class);
// Each distinct file part (the text before the first "#") once, over a
// table sorted by target; a null buffer resets the cursor.
int get_next_unique_object(char* buffer, hv_reference_s* table, int size);
int get_object_record(int index, hv_object_s* out, hv_reference_s* table);

}  // namespace hv_reference
