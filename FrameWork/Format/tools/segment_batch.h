// The writes of one command over many blocks gathered into few segment
// writes. A tool that rewrites block after block, from the last to the
// first, hands each block's region and new text here instead of writing it:
// neighbouring writes go to the document as one segment whose text carries
// the lines between them exactly as they are stored, so that the document's
// line table moves once instead of once per block. The caret and the
// selection end where the separate writes would have put them.
//
// A stretch between two writes joins them only when writing it again gives
// the same lines: ASCII text without tabs, form feeds, carriage returns or
// zero bytes, in lines without attributes or user flags and not cut from a
// longer line; a line wholly between them also carries the document's change
// mark already (written again it would take one the separate writes would
// not give it), and no line of either carries the mark of a saved change. Anything else (a new text with those characters or a line longer
// than the document holds, a region over a line of 16-bit units) is
// written on its own, as before, after the writes gathered so far.
//
// Writes that each stay inside one line (a region on one line, a text with
// no line break) need no stretch between them: where one could not be
// joined to the next that way, they are handed to the document together as
// a run of writes instead (edit_data_exchange::write_line_run), each the
// write it would be alone, until a write of another kind comes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "FrameWork/Support/core/thread_kept_room.h"
#include "FrameWork/Support/strings/text_find.h"

class edit_data_exchange;
class mapped_data;

class segment_batch {
 public:
  explicit segment_batch(edit_data_exchange* exchange);
  ~segment_batch() = default;
  segment_batch(const segment_batch&) = delete;
  segment_batch& operator=(const segment_batch&) = delete;

  // A block's new text over `region`. Regions come from the last to the
  // first, each ending at or before the start of the one before it. What
  // `write` returns is the write's result when it wrote at once, else 0;
  // `line_change` gets the number of lines the write adds to the document
  // (less those it takes away), written or still gathered. The text is
  // copied: it need not outlive the call.
  int write(const edit_area_s& region, std::string_view text, int* line_change = nullptr);
  // Room for about `bytes` of texts and the stored text between them, made
  // at once by a command that knows what it will hand over (else the room
  // grows as the texts come). Only a hint: nothing fails for it.
  void reserve(size_t bytes);
  // Writes what is gathered; 0 or the write's error.
  int flush();
  // The number of segment writes made so far (a run of writes counts once).
  int writes_made() const { return writes; }
  // Whether writes are joined at all (on unless turned off): with it off
  // every write goes to the document on its own, the way the joined
  // writes are checked against.
  static void set_joining(bool on);
  static bool joining();

 private:
  // A gathered write: its region and where it ends once written. Its text
  // lies in `joined`.
  struct held_write_s {
    edit_area_s region;
    int end_x, end_y;
    size_t text_from_end, text_size;  // its text in `joined`: bytes from its start to the end
  };
  // A write of a run: its region and its text in `run_texts` (terminated).
  struct run_write_s {
    edit_area_s region;
    size_t text_at, text_size;
  };
  // The gathered texts and the stored text between them, in the document's
  // order: each write comes before the ones gathered, so the text is built
  // from its end towards its start, in front of what is there.
  class back_text {
   public:
    back_text();
    ~back_text();
    back_text(const back_text&) = delete;
    back_text& operator=(const back_text&) = delete;
    bool put_in_front(std::string_view text);
    // Room for `bytes` more in front of what is there.
    bool make_room(size_t bytes);
    void clear() { front = room->size() - 1; }
    void drop_front(size_t n) { front += n; }
    char* data() { return room->data() + front; }  // NUL-terminated
    size_t size() const { return room->size() - 1 - front; }

   private:
    thread_kept_room<std::vector<char>, back_text> holder;
    std::vector<char>* room;
    size_t front = 0;
  };
  bool text_joins(std::string_view text, int* breaks, size_t* last_line) const;
  bool region_is_narrow(const edit_area_s& region) const;
  bool gap_text(const edit_area_s& from, const edit_area_s& to, std::string* out);
  int write_alone(const edit_area_s& region, char* text);
  bool held_in_lines() const;
  bool hold_as_run();
  bool add_to_run(const edit_area_s& region, std::string_view text);
  int flush_run();

  edit_data_exchange* exchange;
  mapped_data* document;
  std::vector<held_write_s> held;  // in the order given: the last block first
  std::vector<run_write_s> run;    // the same, while a run is held instead
  std::vector<char> run_texts;
  back_text joined;
  std::string gap;
  int writes = 0;
};
