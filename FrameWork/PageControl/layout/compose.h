// The compose object of one document: the page layout's store of display
// objects (records copied in and out by object index, with the pending
// shift applied on every read) and the render-area table of painted objects.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "FrameWork/PageControl/layout/display_records.h"
#include "FrameWork/Support/core/locks.h"

class compose_view;
class mapped_data;

// Index entry states.
constexpr int32_t OX_POOL_MASK = 0x7;
constexpr int32_t OX_STORED = 0x10000000;
constexpr int32_t OX_RESERVED = 0x40000000;
constexpr int32_t OX_UNKNOWN_KIND = -1;
// Index keys.
constexpr uint32_t OX_KEY_LINE_MASK = 0x003FFFFFu;
constexpr uint32_t OX_KEY_PASS_WRITTEN = 0x00800000u;
constexpr int OX_KEY_BIAS_SHIFT = 24;
// Same-position links.
constexpr int32_t OX_LINK_INDEX_MASK = 0x007FFFFF;
constexpr int32_t OX_MAX_INDEX = 0x007FFFFF;

// Shift flags, polled by other threads.
constexpr uint32_t SHIFT_RUNNING = 0x1;
constexpr uint32_t SHIFT_STOP = 0x10000;
// Compose state and phase flags the store reads.
constexpr uint32_t COMPOSE_PASS_RECORDING = 0x20000000u;
constexpr uint32_t COMPOSE_MRT_RESET = 0x40000000u;
constexpr uint32_t COMPOSE_INCREMENTAL = 0x40000u;
// Compose option: marked borders sort after everything else.
constexpr uint32_t COMPOSE_BORDERS_LAST = 0x10000000u;

constexpr int COMPOSE_VIEW_SLOTS = 4;
constexpr int SHIFT_BIAS_COUNT = 256;

struct ox_entry_s {
  int32_t state;
  int32_t same_link;
  int32_t slot;
  int32_t size;
  uint32_t key;
};

struct shift_bias_s {
  int32_t use_count;
  int32_t line_delta;
  int32_t y_delta;
  int32_t flow_key;
};

class compose {
 public:
  compose();
  compose(const compose&) = delete;
  compose& operator=(const compose&) = delete;

  // Records. `buffer` starts with a record header; its size field says how
  // many bytes it holds.
  int get_object(int32_t index, void* buffer);
  int put_object(const void* buffer);
  int insert_object(void* buffer);
  int add_object(void* buffer, int32_t same_link);
  int reserve_object(int32_t* index, int32_t same_link);
  int get_object_header(int32_t index, ro_header_s* out);
  int release_object(int32_t index);
  int free_object(int32_t index);
  void note_changed_range(const void* record);
  // Lists the headers of the objects anchored at a document position, at
  // most *count of them; *count answers the number found.
  int get_objects_at_position(ro_header_s* out, int32_t* count, int32_t position, int32_t line);
  // The highest index in use and the number of free indices.
  int32_t object_count() const { return static_cast<int32_t>(entries.size()) - 1; }
  int32_t free_object_count() const { return static_cast<int32_t>(free_indices.size()); }
  // Empties both stores (a full recompose).
  void clear_store();

  // The render-area table.
  int ra_put_entry(const ra_entry_s* entry, int32_t* index);
  int ra_remove_entry(int32_t index);
  int ra_get_active(int32_t position, ra_entry_s* out);
  int get_live_object(int32_t* position, ra_entry_s* out, bool backward);
  int find_display_index(int32_t y);
  int find_object_at_point(int32_t position, int32_t line, int32_t* out_position, ra_entry_s* out);
  int build_active_index();
  int collect_ranges_from(int32_t minimum_height);
  // 1 when a sorts after b, else -1: ties keep their order.
  int ra_compare(const ra_entry_s& a, const ra_entry_s& b) const;
  int32_t ra_count() const { return static_cast<int32_t>(ra_table.size()); }
  int32_t active_count() const { return active_total; }
  int32_t sorted_count() const { return sorted_total; }
  const std::vector<ra_range_s>& range_list() const { return ranges; }

  // The shift worker's side: the running shift and the bias table.
  void begin_shift(int32_t threshold_line, int32_t line_delta, int32_t y_delta, int32_t flow_key);
  void set_shift_progress(int32_t index) { shift_progress.store(index, std::memory_order_release); }
  void end_shift();
  bool shift_running() const { return (shift_flags.load(std::memory_order_acquire) & SHIFT_RUNNING) != 0; }
  // Takes a free bias number holding the running shift's deltas; 0 when all
  // are in use.
  int take_shift_bias();
  // Moves one index key past the running shift: its line by the line delta
  // and the record left lagging by bias `bias`, caught up when next read or
  // written. 0xC8000000 for a bad index, a record without a key or a key
  // that already lags.
  int shift_key(int32_t index, int bias);
  const shift_bias_s& shift_bias(int bias) const { return biases[static_cast<size_t>(bias & 0xFF)]; }
  const ox_entry_s& index_entry(int32_t index) const { return entries[static_cast<size_t>(index)]; }

  // Walks the box thread and reports every broken link, parent chain and
  // count through the debug output: 0, or 0x81000000 when errors were found
  // (also shown as "%d Thread Errors"); a severe read error ends it at once.
  int check_object_thread();
  // Where the debug texts go, one line each: the diagnostic file unless set.
  std::function<void(const std::string&)> debug_output;
  // The box thread starts at the first box, or at the document-start box.
  int32_t first_box_ox = 0;
  // The document laid out; not owned.
  mapped_data* document = nullptr;
  int32_t document_start_ox = 1;

  // The views attached to this document's layout (at most four).
  int attach_view(compose_view* view);
  void detach_view(compose_view* view);

  // Changed y range since the last window update.
  int32_t changed_low = 0, changed_high = 0;
  bool changed_any = false;
  uint32_t state_flags = 0;
  uint32_t phase_flags = 0;
  uint32_t options = 0;
  std::vector<int32_t> pass_list;

  mutex lock;

 private:
  struct object_pool {
    uint32_t slot_size = 0;
    std::vector<uint8_t> bytes;
    std::vector<int32_t> free_slots;
  };

  int take_index(int32_t* index);
  int store_new_record(int32_t index, const void* buffer, int32_t same_link);
  void record_pass_write(int32_t index, const void* record);
  void pending_shift_for(int32_t index, uint32_t key, int32_t* line_delta, int32_t* y_delta, int32_t* flow_key) const;
  void apply_ra_shift(int32_t slot, ra_entry_s* entry) const;
  void reset_view_regions(const char* caller);
  uint8_t* slot_bytes(int pool, int32_t slot);

  std::vector<ox_entry_s> entries;
  std::vector<int32_t> free_indices;
  std::array<object_pool, 4> pools;

  std::atomic<uint32_t> shift_flags{0};
  std::atomic<int32_t> shift_progress{0};
  int32_t shift_threshold = 0, shift_line_delta = 0, shift_y_delta = 0, shift_flow_key = 0;
  std::array<shift_bias_s, SHIFT_BIAS_COUNT> biases{};

  std::vector<ra_entry_s> ra_table;
  std::vector<int32_t> ra_free;
  std::vector<int32_t> active;
  int32_t sorted_total = 0, active_total = 0;
  std::vector<ra_range_s> ranges;

  std::array<compose_view*, COMPOSE_VIEW_SLOTS> views{};

  // The document line last read for its anchors.
  int32_t anchor_line = -1;
  mapped_data* anchor_document = nullptr;
  std::vector<char> anchor_text;
  std::vector<uint32_t> anchor_attributes;
  int32_t anchor_size = 0;
};
