// The display object store of the compose object: records kept in three
// pools of fixed slots, addressed through the object index table, copied in
// and out under the compose mutex, and brought up to date with the pending
// shift when read.
#include <cstddef>
#include <cstring>

#include "FrameWork/PageControl/layout/compose.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

constexpr int NO_FIELD = -1;

// What the store knows of one kind: its pool and size, the line fields
// (the first is mirrored in the key), the y fields a vertical shift moves
// and where the record keeps its flow key.
struct record_kind {
  int pool;  // 1 ODM_A (128), 2 ODM_B (72), 3 ODM_C (232); 0 none
  int line_fields[3];
  int y_fields[3];
  int flow_key;
  int extent_y, extent_height;  // the y extent widening the changed range
};

constexpr int POOL_SLOT_SIZES[4] = {0, 128, 72, 232};

constexpr record_kind TEXT_RUN_KIND = {1,
                                       {offsetof(ro_box_s, s_line), offsetof(ro_box_s, e_line), NO_FIELD},
                                       {offsetof(ro_box_s, a_y), NO_FIELD, NO_FIELD},
                                       offsetof(ro_box_s, flow_key),
                                       offsetof(ro_box_s, a_y),
                                       offsetof(ro_box_s, height)};
constexpr record_kind DISPLAY_KIND = {1,
                                      {offsetof(ro_display_s, s_line), offsetof(ro_display_s, e_line),
                                       offsetof(ro_display_s, e_line2)},
                                      {offsetof(ro_display_s, a_y), NO_FIELD, NO_FIELD},
                                      offsetof(ro_display_s, flow_key),
                                      offsetof(ro_display_s, a_y),
                                      offsetof(ro_display_s, height)};
constexpr record_kind BORDER_KIND = {2,
                                     {offsetof(ro_border_s, s_line), offsetof(ro_border_s, e_line), NO_FIELD},
                                     {offsetof(ro_border_s, y), NO_FIELD, NO_FIELD},
                                     offsetof(ro_border_s, flow_key),
                                     offsetof(ro_border_s, y),
                                     offsetof(ro_border_s, height)};
constexpr record_kind BOX_KIND = {3,
                                  {offsetof(box_state_s, s_y), offsetof(box_state_s, e_y), NO_FIELD},
                                  {offsetof(box_state_s, margin.y), offsetof(box_state_s, border.y),
                                   offsetof(box_state_s, content.y)},
                                  offsetof(box_state_s, flow_key),
                                  NO_FIELD,
                                  NO_FIELD};
// A hidden box is not on the page: a shift moves its lines, never its y.
constexpr record_kind HIDDEN_BOX_KIND = {3,
                                         {offsetof(box_state_s, s_y), offsetof(box_state_s, e_y), NO_FIELD},
                                         {NO_FIELD, NO_FIELD, NO_FIELD},
                                         NO_FIELD,
                                         NO_FIELD,
                                         NO_FIELD};
constexpr record_kind COLUMN_KIND = {1,
                                     {offsetof(table_column_s, line_reference), NO_FIELD, NO_FIELD},
                                     {NO_FIELD, NO_FIELD, NO_FIELD},
                                     NO_FIELD,
                                     NO_FIELD,
                                     NO_FIELD};
constexpr record_kind SPECIAL_KIND = {1,
                                      {offsetof(ro_special_s, s_line), offsetof(ro_special_s, e_line), NO_FIELD},
                                      {NO_FIELD, NO_FIELD, NO_FIELD},
                                      NO_FIELD,
                                      NO_FIELD,
                                      NO_FIELD};

// The kind of a type word; null for the kinds that keep no record.
const record_kind* kind_of(uint32_t type) {
  switch (type & RO_KIND_MASK) {
    case RO_TEXT_RUN:
      return &TEXT_RUN_KIND;
    case RO_IMAGE:
    case RO_LIST_MARKER:
    case RO_RULE:
    case RO_FORM_CONTROL:
    case RO_IFRAME:
    case RO_EMBED:
      return &DISPLAY_KIND;
    case RO_BORDER:
      return &BORDER_KIND;
    case RO_BOX:
      return &BOX_KIND;
    case RO_HIDDEN_BOX:
      return &HIDDEN_BOX_KIND;
    case RO_TABLE_COLUMN:
      return &COLUMN_KIND;
    case RO_SPECIAL_A:
    case RO_SPECIAL_B:
    case RO_SPECIAL_C:
      return &SPECIAL_KIND;
    default:
      return nullptr;
  }
}

int32_t read_i32(const void* record, int offset) {
  int32_t value;
  std::memcpy(&value, static_cast<const uint8_t*>(record) + offset, sizeof value);
  return value;
}

void add_i32(void* record, int offset, int32_t delta) {
  int32_t value = read_i32(record, offset);
  value = static_cast<int32_t>(static_cast<uint32_t>(value) + static_cast<uint32_t>(delta));
  std::memcpy(static_cast<uint8_t*>(record) + offset, &value, sizeof value);
}

int16_t read_i16(const void* record, int offset) {
  int16_t value;
  std::memcpy(&value, static_cast<const uint8_t*>(record) + offset, sizeof value);
  return value;
}

ro_header_s header_of(const void* record) {
  ro_header_s header;
  std::memcpy(&header, record, sizeof header);
  return header;
}

uint32_t key_line(uint32_t key) { return key & OX_KEY_LINE_MASK; }
int key_bias(uint32_t key) { return static_cast<int>(key >> OX_KEY_BIAS_SHIFT); }

// A record fits its kind's slot and holds at least its header.
bool size_fits(const ro_header_s& header, const record_kind& kind) {
  return header.size >= RO_HEADER_SIZE && header.size <= static_cast<uint32_t>(POOL_SLOT_SIZES[kind.pool]);
}

}  // namespace

compose::compose() {
  entries.push_back(ox_entry_s{});
  for (int pool = 1; pool < 4; pool++) pools[pool].slot_size = POOL_SLOT_SIZES[pool];
  construct_parser_members();
}

void compose::clear_store() {
  // The workers move and rewrite records: the shift ends and the clean-up
  // stops before they go.
  dop_shift_task_wait();
  stop_cleanup();
  // No stamp in the document may name an index once the store is empty.
  // (The document's lock is taken before the store's, as a compose does.)
  unstamp_document();
  auto_mutex hold(&lock);
  entries.assign(1, ox_entry_s{});
  free_indices.clear();
  for (int pool = 1; pool < 4; pool++) pools[pool].bytes.clear(), pools[pool].free_slots.clear();
  biases = {};
  ra_table.clear();
  ra_free.clear();
  active.clear();
  sorted_total = active_total = 0;
  ranges.clear();
  image_texts.clear();
  pass_list.clear();
  changed_any = false;
}

uint8_t* compose::slot_bytes(int pool, int32_t slot) {
  return pools[pool].bytes.data() + static_cast<size_t>(slot) * pools[pool].slot_size;
}

int compose::take_index(int32_t* index) {
  if (!free_indices.empty()) {
    *index = free_indices.back();
    free_indices.pop_back();
  } else {
    if (object_count() >= OX_MAX_INDEX) return ERROR_CONDITION;
    entries.push_back(ox_entry_s{});
    *index = object_count();
  }
  entries[static_cast<size_t>(*index)] = ox_entry_s{};
  return 0;
}

// Copies a new record into a slot of its pool and fills its index entry.
int compose::store_new_record(int32_t index, const void* buffer, int32_t same_link) {
  const ro_header_s header = header_of(buffer);
  const record_kind* kind = kind_of(header.type);
  ox_entry_s& entry = entries[static_cast<size_t>(index)];
  entry.same_link = same_link;
  if (kind == nullptr) {
    entry.state = OX_UNKNOWN_KIND;
    return ERROR_CONDITION;
  }
  object_pool& pool = pools[kind->pool];
  int32_t slot;
  if (!pool.free_slots.empty()) {
    slot = pool.free_slots.back();
    pool.free_slots.pop_back();
  } else {
    slot = static_cast<int32_t>(pool.bytes.size() / pool.slot_size);
    pool.bytes.resize(pool.bytes.size() + pool.slot_size, 0);
  }
  uint8_t* bytes = slot_bytes(kind->pool, slot);
  std::memset(bytes, 0, pool.slot_size);
  std::memcpy(bytes, buffer, header.size);
  std::memcpy(bytes + offsetof(ro_header_s, ox), &index, sizeof index);
  entry.state = OX_STORED | kind->pool;
  entry.slot = slot;
  entry.size = static_cast<int32_t>(header.size);
  entry.key = static_cast<uint32_t>(read_i32(buffer, kind->line_fields[0])) & OX_KEY_LINE_MASK;
  return 0;
}

int compose::add_object(void* buffer, int32_t same_link) {
  if (buffer == nullptr) return ERROR_CONDITION;
  auto_mutex hold(&lock);
  ro_header_s header = header_of(buffer);
  if (header.size < RO_HEADER_SIZE) return ERROR_CONDITION;
  const record_kind* kind = kind_of(header.type);
  if (kind != nullptr && !size_fits(header, *kind)) return ERROR_CONDITION;
  int32_t index = header.ox;
  if (index == 0) {
    int result = take_index(&index);
    if (result < 0) return result;
  } else if (index < 0 || index > object_count() || entries[static_cast<size_t>(index)].state != OX_RESERVED) {
    return ERROR_CONDITION;
  }
  std::memcpy(static_cast<uint8_t*>(buffer) + offsetof(ro_header_s, ox), &index, sizeof index);
  return store_new_record(index, buffer, same_link);
}

int compose::insert_object(void* buffer) {
  auto_mutex hold(&lock);
  int result = add_object(buffer, 0);
  if (result < 0) return result;
  record_pass_write(header_of(buffer).ox, buffer);
  return 0;
}

int compose::reserve_object(int32_t* index, int32_t same_link) {
  if (index == nullptr) return ERROR_CONDITION;
  auto_mutex hold(&lock);
  int result = take_index(index);
  if (result < 0) return result;
  ox_entry_s& entry = entries[static_cast<size_t>(*index)];
  entry.state = OX_RESERVED;
  entry.same_link = same_link;
  return *index;
}

void compose::record_pass_write(int32_t index, const void* record) {
  if ((state_flags & COMPOSE_PASS_RECORDING) == 0) return;
  pass_list.push_back(index);
  note_changed_range(record);
  entries[static_cast<size_t>(index)].key |= OX_KEY_PASS_WRITTEN;
}

void compose::pending_shift_for(int32_t index, uint32_t key, int32_t* line_delta, int32_t* y_delta,
                                int32_t* flow_key) const {
  *line_delta = *y_delta = 0;
  *flow_key = 0;
  if (!shift_running() || index <= shift_progress.load(std::memory_order_acquire)) return;
  if (static_cast<int32_t>(key_line(key)) < shift_threshold || (key & OX_KEY_PASS_WRITTEN) != 0) return;
  *line_delta = shift_line_delta;
  *y_delta = shift_y_delta;
  *flow_key = shift_flow_key;
}

int compose::get_object(int32_t index, void* buffer) {
  if (buffer == nullptr) return ERROR_CONDITION;
  auto_mutex hold(&lock);
  // 1. to 3. The index, the pending shift and the state.
  if (index < 0 || index > object_count()) return ERROR_CONDITION;
  const ox_entry_s entry = entries[static_cast<size_t>(index)];
  int32_t line_delta, y_delta, flow_key;
  pending_shift_for(index, entry.key, &line_delta, &y_delta, &flow_key);
  const int32_t pending_line = line_delta;
  if (entry.state == OX_UNKNOWN_KIND) return ERROR_EOD;
  const int pool = entry.state & OX_POOL_MASK;
  if ((entry.state & OX_STORED) == 0 || pool < 1 || pool > 3 || entry.size <= 0) return ERROR_CONDITION;
  // 4. The copy, never more than the caller's buffer holds.
  if (header_of(buffer).size < static_cast<uint32_t>(entry.size)) return ERROR_CONDITION;
  std::memcpy(buffer, slot_bytes(pool, entry.slot), static_cast<size_t>(entry.size));
  // 5. and 6. A bias the record still lags by.
  const int bias = key_bias(entry.key);
  if (bias != 0) {
    line_delta += biases[static_cast<size_t>(bias)].line_delta;
    y_delta += biases[static_cast<size_t>(bias)].y_delta;
    flow_key = biases[static_cast<size_t>(bias)].flow_key;
  }
  if (line_delta == 0 && y_delta == 0) return 0;
  // 7. The kind's fields moved.
  const record_kind* kind = kind_of(header_of(buffer).type);
  if (kind == nullptr) return ERROR_CONDITION;
  for (int field : kind->line_fields)
    if (field != NO_FIELD) add_i32(buffer, field, line_delta);
  if (kind->flow_key != NO_FIELD && read_i16(buffer, kind->flow_key) == flow_key)
    for (int field : kind->y_fields)
      if (field != NO_FIELD) add_i32(buffer, field, y_delta);
  // 8. The store and the key must agree.
  const uint32_t expected = (key_line(entry.key) + static_cast<uint32_t>(pending_line)) & OX_KEY_LINE_MASK;
  if ((static_cast<uint32_t>(read_i32(buffer, kind->line_fields[0])) & OX_KEY_LINE_MASK) != expected)
    return ERROR_CONDITION;
  // 9. Caught up for good once no shift runs.
  if (!shift_running() && bias != 0) return put_object(buffer);
  return 0;
}

int compose::put_object(const void* buffer) {
  if (buffer == nullptr) return ERROR_CONDITION;
  auto_mutex hold(&lock);
  const ro_header_s header = header_of(buffer);
  // 1. The index.
  const int32_t index = header.ox & OX_LINK_INDEX_MASK;
  if (index < 1 || index > object_count()) return ERROR_CONDITION;
  ox_entry_s& entry = entries[static_cast<size_t>(index)];
  const record_kind* kind = kind_of(header.type);
  // 2. A reserved index gets its record now; otherwise it is copied over its slot.
  if (entry.state == OX_RESERVED) {
    // Never more than the record's own kind holds: a kind without a record
    // is marked from its header alone.
    if (kind != nullptr && !size_fits(header, *kind)) return ERROR_CONDITION;
    const uint32_t length = kind != nullptr ? header.size : RO_HEADER_SIZE;
    std::vector<uint8_t> copy(static_cast<const uint8_t*>(buffer), static_cast<const uint8_t*>(buffer) + length);
    ro_header_s fixed = header;
    fixed.ox = index;
    std::memcpy(copy.data(), &fixed, sizeof fixed);
    if (add_object(copy.data(), entry.same_link) < 0) return ERROR_CONDITION;
    // A reserved box written for the first time is the pass's too.
    record_pass_write(index, copy.data());
    return 0;
  }
  if (entry.state == OX_UNKNOWN_KIND) return ERROR_CONDITION;
  const int pool = entry.state & OX_POOL_MASK;
  if ((entry.state & OX_STORED) == 0 || pool < 1 || pool > 3) return ERROR_CONDITION;
  if (kind == nullptr || kind->pool != pool || !size_fits(header, *kind)) return ERROR_CONDITION;
  // 4. A bias released.
  const int bias = key_bias(entry.key);
  if (bias != 0) {
    shift_bias_s& held = biases[static_cast<size_t>(bias)];
    if (held.use_count <= 0) return ERROR_CONDITION;
    if (--held.use_count == 0) held = shift_bias_s{};
  }
  uint8_t* bytes = slot_bytes(pool, entry.slot);
  std::memset(bytes, 0, pools[pool].slot_size);
  std::memcpy(bytes, buffer, header.size);
  std::memcpy(bytes + offsetof(ro_header_s, ox), &index, sizeof index);
  entry.size = static_cast<int32_t>(header.size);
  // 3. and 5. The key follows the record's first line field.
  const uint32_t line = static_cast<uint32_t>(read_i32(buffer, kind->line_fields[0])) & OX_KEY_LINE_MASK;
  entry.key = line | (entry.key & OX_KEY_PASS_WRITTEN);
  // 6. The pass's record.
  record_pass_write(index, buffer);
  return 0;
}

int compose::get_object_header(int32_t index, ro_header_s* out) {
  if (out == nullptr) return ERROR_PARAMETER;
  auto_mutex hold(&lock);
  if (index < 0 || index > object_count()) return ERROR_PARAMETER;
  const ox_entry_s& entry = entries[static_cast<size_t>(index)];
  if (entry.state == OX_UNKNOWN_KIND) return ERROR_EOD;
  const int pool = entry.state & OX_POOL_MASK;
  if ((entry.state & OX_STORED) == 0 || pool < 1 || pool > 3) return ERROR_CONDITION;
  *out = header_of(slot_bytes(pool, entry.slot));
  return 0;
}

int compose::release_object(int32_t index) {
  auto_mutex hold(&lock);
  if (index < 1 || index > object_count()) return 0;
  ox_entry_s& entry = entries[static_cast<size_t>(index)];
  const int pool = entry.state & OX_POOL_MASK;
  if (entry.state == OX_UNKNOWN_KIND || (entry.state & OX_STORED) == 0 || pool < 1 || pool > 3) return 0;
  std::memset(slot_bytes(pool, entry.slot), 0, pools[pool].slot_size);
  pools[pool].free_slots.push_back(entry.slot);
  free_indices.push_back(index);
  entry = ox_entry_s{};
  return 0;
}

int compose::free_object(int32_t index) {
  auto_mutex hold(&lock);
  if (index >= 1 && index <= object_count()) {
    const int bias = key_bias(entries[static_cast<size_t>(index)].key);
    if (bias != 0) {
      shift_bias_s& held = biases[static_cast<size_t>(bias)];
      if (held.use_count <= 0) return ERROR_CONDITION;
      if (--held.use_count == 0) held = shift_bias_s{};
    }
  }
  return release_object(index);
}

void compose::note_changed_range(const void* record) {
  if (record == nullptr) return;
  const record_kind* kind = kind_of(header_of(record).type);
  if (kind == nullptr || kind->extent_y == NO_FIELD) return;
  const int32_t y = read_i32(record, kind->extent_y), height = read_i32(record, kind->extent_height);
  auto_mutex hold(&lock);
  if (!changed_any || y < changed_low) changed_low = y;
  if (!changed_any || y + height > changed_high) changed_high = y + height;
  changed_any = true;
}

void compose::begin_shift(int32_t threshold_line, int32_t line_delta, int32_t y_delta, int32_t flow_key) {
  auto_mutex hold(&lock);
  shift_threshold = threshold_line;
  shift_line_delta = line_delta;
  shift_y_delta = y_delta;
  shift_flow_key = flow_key;
  shift_progress.store(0, std::memory_order_release);
  shift_flags.store(SHIFT_RUNNING, std::memory_order_release);
}

void compose::end_shift() {
  auto_mutex hold(&lock);
  shift_flags.store(0, std::memory_order_release);
  shift_line_delta = shift_y_delta = 0;
}

int compose::take_shift_bias() {
  auto_mutex hold(&lock);
  for (int bias = 1; bias < SHIFT_BIAS_COUNT; bias++) {
    shift_bias_s& entry = biases[static_cast<size_t>(bias)];
    if (entry.use_count != 0) continue;
    entry = {0, shift_line_delta, shift_y_delta, shift_flow_key};
    return bias;
  }
  return 0;
}

int compose::shift_key(int32_t index, int bias) {
  auto_mutex hold(&lock);
  if (index < 1 || index > object_count() || bias < 1 || bias >= SHIFT_BIAS_COUNT) return ERROR_CONDITION;
  ox_entry_s& entry = entries[static_cast<size_t>(index)];
  if ((entry.state & OX_STORED) == 0 || entry.state == OX_UNKNOWN_KIND || key_bias(entry.key) != 0)
    return ERROR_CONDITION;
  shift_bias_s& held = biases[static_cast<size_t>(bias)];
  const uint32_t line = (key_line(entry.key) + static_cast<uint32_t>(held.line_delta)) & OX_KEY_LINE_MASK;
  entry.key = line | (entry.key & OX_KEY_PASS_WRITTEN) | (static_cast<uint32_t>(bias) << OX_KEY_BIAS_SHIFT);
  ++held.use_count;
  return 0;
}
