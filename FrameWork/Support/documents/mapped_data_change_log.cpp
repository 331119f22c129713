// The ring of a document's recent change positions. When the ring is full
// its two oldest spans become one, at the earlier of their positions, so an
// old count still gets an answer: an earlier position than the true one,
// which only makes a reader redo more.
#include "FrameWork/Support/documents/mapped_data_change_log.h"

#include <atomic>

namespace {

// Each log counts in a range of its own.
std::atomic<uint64_t> next_log_base{uint64_t{1} << 32};

bool position_earlier(int line_a, int column_a, int line_b, int column_b) {
  return line_a < line_b || (line_a == line_b && column_a < column_b);
}

}  // namespace

md_change_log::md_change_log() {
  changes = floor = next_log_base.fetch_add(uint64_t{1} << 32);
}

void md_change_log::push(int line, int column) {
  if (line < 0) line = 0;
  if (column < 0) column = 0;
  ++changes;
  if (used == RING_SIZE) {
    span_s& first = ring[oldest];
    oldest = (oldest + 1) % RING_SIZE;
    --used;
    span_s& second = ring[oldest];
    second.first = first.first;
    if (position_earlier(first.line, first.column, second.line, second.column)) {
      second.line = first.line;
      second.column = first.column;
    }
  }
  ring[(oldest + used) % RING_SIZE] = {changes, changes, line, column};
  ++used;
}

void md_change_log::note(int line, int column) {
  if (group_depth > 0) return;
  push(line, column);
}

void md_change_log::open_group(int line, int column) {
  if (group_depth++ == 0) push(line, column);
}

void md_change_log::close_group() {
  if (group_depth > 0) --group_depth;
}

void md_change_log::forget() {
  ++changes;
  floor = changes;
  used = 0;
  oldest = 0;
}

int md_change_log::earliest_since(uint64_t since, int* line, int* column) const {
  if (since < floor || since > changes) return -1;
  if (since == changes) return 0;
  bool found = false;
  int best_line = 0, best_column = 0;
  for (size_t k = 0; k < used; ++k) {
    const span_s& span = ring[(oldest + k) % RING_SIZE];
    if (span.last <= since) continue;
    if (!found || position_earlier(span.line, span.column, best_line, best_column)) {
      best_line = span.line;
      best_column = span.column;
      found = true;
    }
  }
  // Every change after the floor is in some span; none found means the
  // ring lost track (it cannot, but a wrong "nothing" would be worse).
  if (!found) return -1;
  if (line) *line = best_line;
  if (column) *column = best_column;
  return 1;
}
