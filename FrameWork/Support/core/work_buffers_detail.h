// The recycling tables behind the work buffers, shared by the buffers and
// their tab tools (which exchange blocks under the "LBC" table's lock).
#pragma once
#include <cstddef>
#include <cstdint>

class mutex;

namespace work_buffer_detail {

enum table_id { LBC, BBC, SBBC, MEGA, SMBC, TABLE_COUNT };

// Kinds of block in an entry's flags word.
constexpr uint32_t KIND_CHARACTERS = 2;
constexpr uint32_t KIND_WIDE = 4;
constexpr uint32_t KIND_ATTRIBUTES = 8;
constexpr size_t ATTRIBUTE_BLOCK_SIZE = 4194304;

mutex& table_lock(table_id id);
// A block of the kind lent to the caller, its entry number in *slot; null
// (slot -1) after a report when none can be had.
void* take_block(table_id id, uint32_t kind, size_t bytes, const char* class_name, int box, int32_t* slot);
void give_back(table_id id, int32_t slot, const char* class_name);
void release_tables();

}  // namespace work_buffer_detail
