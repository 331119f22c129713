// md_change_log: where a document's text changed lately. Readers that keep
// what they worked out from the text before some position (a scan's state
// there) ask whether any change since their count lies before it, instead
// of reading the document again from its start.
#pragma once
#include <cstddef>
#include <cstdint>

class md_change_log {
 public:
  md_change_log();

  // The count of changes so far; counts of different logs never meet, so a
  // count kept for one document means nothing to another.
  uint64_t count() const { return changes; }

  // One change, at or after (line, column) of the text as it now is. Inside
  // a group the group's position stands for it.
  void note(int line, int column);

  // A change made of several writes, none before (line, column): one count
  // for them all. Groups do not nest (an inner open is taken as part of the
  // outer group).
  void open_group(int line, int column);
  void close_group();

  // The text was replaced whole (mapped, cleared, closed): every earlier
  // count answers "unknown".
  void forget();

  // For a count this log gave: 1 with the earliest position changed since
  // then, in the text as it now is (text before it is as it was); 0 when
  // nothing changed since; -1 when the log cannot tell (a count from before
  // the last forget, or one it never gave).
  int earliest_since(uint64_t since, int* line, int* column) const;

  static constexpr size_t RING_SIZE = 16;

 private:
  // Changes first..last (counts after each), none before (line, column).
  struct span_s {
    uint64_t first, last;
    int32_t line, column;
  };
  void push(int line, int column);

  span_s ring[RING_SIZE] = {};
  size_t oldest = 0, used = 0;
  uint64_t changes = 0;
  uint64_t floor = 0;  // counts below this one are unknown
  int group_depth = 0;
};

// Holds a change group open for one scope.
class md_change_group {
 public:
  md_change_group(md_change_log* log, int line, int column) : held(log) { held->open_group(line, column); }
  ~md_change_group() { held->close_group(); }
  md_change_group(const md_change_group&) = delete;
  md_change_group& operator=(const md_change_group&) = delete;

 private:
  md_change_log* held;
};
