// The consistency check of the display object store: the box thread, the
// render objects of each box, borders, parent chains and the count of
// objects reached against the index table.
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "FrameWork/PageControl/layout/compose.h"
#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/xstring_hex.h"

namespace {

// Walks the stored boxes from the first one along their forward links and tests what hangs on each
// box: its stamp in the document, border, render objects, columns and parents. Records found on
// the way are marked in hits, and check_counts compares their total with the index table.
// Inconsistencies are printed and counted while the walk goes on where it can, but a severe read
// error ends it. check_object_thread takes the locks and flushes pending stamps first, since the
// checks compare the store with the document.
constexpr int PARENT_STEPS = 100;
constexpr uint32_t CHECK_ANCHOR_FLAG = 0x80000000u;
// The low 23 bits of an attribute word hold the object index; the top bit tells whether the word
// carries one.
constexpr uint32_t CHECK_ANCHOR_INDEX_MASK = 0x007FFFFFu;

// Tests for the two top bits: 0xC0000001 is severe, while 0x80000001 is negative as an int but an
// ordinary failure.
bool is_severe(int result) { return static_cast<uint32_t>(result) >= 0xC0000000u; }

// check_object_thread fills this struct by position, so a field added or moved here must be
// matched in that initializer.
struct thread_check {
  compose& store;
  // Times each object was reached, indexed directly by object index.
  std::vector<int> hits;
  int visited = 0;
  int errors = 0;
  int severe = 0;
  // The attribute words of the document line read last.
  int32_t attributes_line = -1, line_size = -1;
  std::vector<uint32_t> attributes;

  void say(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    store.debug_line(line);
  }
  // Formats with fewer than four conversions ignore the remaining numbers. The finished text goes
  // through "%s" so that it is not read as a format again.
  void fault(const char* format, int a, int b = 0, int c = 0, int d = 0) {
    char line[512];
    std::snprintf(line, sizeof line, format, a, b, c, d);
    say("%s", line);
    ++errors;
  }
  // Counts an object reached; the root is not among them.
  void reach(int32_t ox) {
    // Damaged links can hold any number, so an index outside the table is ignored rather than
    // written past hits.
    if (ox < 1 || ox >= static_cast<int32_t>(hits.size())) return;
    ++hits[static_cast<size_t>(ox)];
    // A second visit counts again, so an object shared by two chains upsets the total as well as
    // its own hit count.
    if (ox != 1) ++visited;
  }
  // Reads a record, noting a severe failure; false when it failed.
  bool read(int32_t ox, void* buffer) {
    int result = store.get_object(ox, buffer);
    // Keeps the first severe code, which walk stops on and check_object_thread returns.
    if (result < 0 && is_severe(result) && severe == 0) severe = result;
    return result >= 0;
  }

  // The attribute words of a document line; false when it cannot be read.
  bool load_line(int32_t line) {
    // Failures are remembered as well: a failed line leaves line_size at -1 and gives false again
    // without another read, while an empty line has size 0 and gives true.
    if (line == attributes_line) return !attributes.empty() || line_size == 0;
    // The line read last is kept: boxes of one line follow each other.
    attributes_line = line;
    attributes.clear();
    line_size = -1;
    int size = 0, attribute_count = 0, length = 0;
    if (store.document->get_native_data_size(line, &size, &attribute_count) < 0) return false;
    std::vector<char> text(static_cast<size_t>(size) + 16, 0);
    attributes.assign(static_cast<size_t>(size) + 1, 0);
    if (store.document->read_line(line, text.data(), attributes.data(), &length) < 0) {
      attributes.clear();
      return false;
    }
    // Drops the spare word, so that the vector's size equals the line's length and column tests
    // can rely on it.
    attributes.resize(static_cast<size_t>(size));
    line_size = size;
    return true;
  }

  // The box's source start must name it through the attribute word there
  // and the same-position links that follow it. A start past the end of its
  // line is stamped on the first character of a following line, as the
  // compose stamps it; a start with no character at or after it (a document
  // of empty lines) has nowhere to carry a stamp and is left unstamped.
  void check_file_reference(const box_state_s& box) {
    mapped_data* document = store.document;
    if (document == nullptr) return;
    bool anchored = false;
    int32_t line = box.s_y, column = box.s_x;
    const int32_t lines = document->get_total_lines();
    if (line >= 0 && line < lines && column >= 0) {
      // A box at column 12 of a line with 12 characters is looked up at column 0 of the next line,
      // and empty lines are passed over in the same way.
      while (load_line(line) && column >= line_size) {
        column = 0;
        if (++line >= lines) return;
      }
      if (column < static_cast<int32_t>(attributes.size()))
        anchored = (attributes[static_cast<size_t>(column)] & CHECK_ANCHOR_FLAG) != 0;
    }
    if (!anchored) {
      fault("\tNo File Reference ox=%d  %d/%d", box.ox, box.s_x, box.s_y);
      xString::hex_dump_under_title("\t", reinterpret_cast<const char*>(attributes.data()),
                                    static_cast<int>(attributes.size() * sizeof(uint32_t)), xString::HD_16_TEXT,
                                    [this](const std::string& line) {
                                      say("%s", line.c_str());
                                      return 0;
                                    });
      return;
    }
    int32_t ox = static_cast<int32_t>(attributes[static_cast<size_t>(column)] & CHECK_ANCHOR_INDEX_MASK);
    // Boxes that start at the same character share one stamp and are chained through same_link.
    // The step limit ends a chain that runs in a circle.
    for (int steps = 0; ox >= 1 && ox <= store.object_count() && steps <= store.object_count(); steps++) {
      if (ox == box.ox) return;
      const int32_t link = store.index_entry(ox).same_link;
      if ((static_cast<uint32_t>(link) & CHECK_ANCHOR_FLAG) == 0) break;
      ox = link & OX_LINK_INDEX_MASK;
    }
    fault("\tBad File Reference ox=%d  %d/%d", box.ox, box.s_x, box.s_y);
  }

  // Climbs from the box's parent to the root, object 1, which must turn up within PARENT_STEPS
  // parents; a deeper or circular chain is reported as a loop.
  void check_parent_chain(const box_state_s& box) {
    if (box.ox == 1) return;
    if (box.p_ox < 1) {
      fault("\tNo Parent Thread bo.ox=%d", box.ox);
      return;
    }
    int32_t parent = box.p_ox;
    for (int step = 0; step < PARENT_STEPS; step++) {
      if (parent == 1) return;
      box_state_s up{};
      up.size = BOX_STATE_SIZE;
      if (parent < 1 || store.get_object(parent, &up) < 0) {
        fault("\tParent Thread Stopped bo.ox=%d, at p_ox=%d", box.ox, parent);
        return;
      }
      parent = up.p_ox;
    }
    fault("\tParent Thread Loop Error bo.ox=%d", box.ox);
  }

  void check_render_objects(const box_state_s& box) {
    int32_t previous = -1, ox = box.r_ox;
    int steps = 0;
    // steps bounds the loop by the number of objects, so a circular chain cannot keep it running.
    while (ox >= 1 && steps++ <= store.object_count()) {
      ro_box_s ro{};
      ro.size = RO_BOX_SIZE;
      if (!read(ox, &ro)) {
        fault("\tRO Forward Error ox=%d, n_ox=%d, actual=%d, parent=%d", previous, ox, -1, box.ox);
        break;
      }
      reach(ox);
      if (ro.p_ox != box.ox) fault("\tRO Parent Link Error r_ox=%d, p_ox=%d, actual %d", ox, ro.p_ox, box.ox);
      // The first render object must hold exactly -1 as its back link, the value that line_finish
      // and list_marker_open store when a box has no earlier one.
      if (ro.l_ox != previous) fault("\tRO Backward Error ox=%d, l_ox=%d, actual=%d, parent=%d", ox, ro.l_ox, previous, box.ox);
      count_linked(ro);
      previous = ox;
      ox = ro.n_ox;
    }
    // previous is now the last object read. A box without render objects passes with any ro_last
    // below 1.
    if (box.ro_last != previous && !(previous == -1 && box.ro_last < 1))
      fault("\tBlock ro_last incorrect b_ox=%d, r_ox=%d, bo.ro_last=%d", box.ox, previous, box.ro_last);
  }

  // Display records of images and the special items of controls, frames
  // and objects count as reached.
  void count_linked(const ro_box_s& ro) {
    const uint32_t kind = ro.type & RO_KIND_MASK;
    if (ro.link < 1) return;
    // For these kinds the link names a single record, and reading its header is enough to show
    // that it exists. For other kinds it heads a chain of special items.
    if (kind == RO_IMAGE || kind == RO_TEXT_RUN || kind == RO_LIST_MARKER || kind == RO_RULE) {
      ro_header_s header{};
      if (store.get_object_header(ro.link, &header) == 0) reach(ro.link);
      return;
    }
    int32_t item = ro.link;
    for (int steps = 0; item >= 1 && steps <= store.object_count(); steps++) {
      ro_special_s special{};
      special.size = RO_SPECIAL_SIZE;
      if (!read(item, &special)) break;
      reach(item);
      item = special.n_ox;
    }
  }

  void count_columns(const box_state_s& box) {
    int32_t column = box.first_column;
    for (int steps = 0; column >= 1 && steps <= store.object_count(); steps++) {
      table_column_s record{};
      record.size = TABLE_COLUMN_SIZE;
      if (!read(column, &record)) break;
      reach(column);
      column = record.n_ox;
    }
  }

  void check_border(const box_state_s& box) {
    if (box.b_ox < 1) return;
    ro_border_s border{};
    border.size = RO_BORDER_SIZE;
    if (!read(box.b_ox, &border)) return;
    reach(box.b_ox);
    if (border.p_ox != box.ox) fault("\tBorder Object Parent Reference error, p_ox=%d, actual=%d", border.p_ox, box.ox);
  }

  void walk() {
    int32_t ox = store.first_box_ox >= 1 ? store.first_box_ox : store.document_start_ox, previous = -1;
    while (ox >= 1 && severe == 0) {
      // More visits than there are objects means that some were reached repeatedly, so the walk
      // cannot be trusted to end by itself.
      if (visited > store.object_count()) {
        fault("\tObject Size Error ox=%d", ox);
        return;
      }
      if (ox <= store.object_count() && (store.index_entry(ox).state & OX_RESERVED) != 0 &&
          store.index_entry(ox).state != OX_UNKNOWN_KIND) {
        fault("Error, reserved bit set record %d", ox);
        say("-- STOPPED --");
        return;
      }
      box_state_s box{};
      box.size = BOX_STATE_SIZE;
      if (!read(ox, &box)) {
        if (previous >= 1) fault("\tBO Forward Error ox=%d, n_ox=%d, actual=%d, parent=%d", previous, ox, -1, 0);
        return;
      }
      // This must come before reach, which marks the box. A mark already set means that the box
      // thread has come back to a record used earlier.
      if (hits[static_cast<size_t>(ox)] != 0) {
        fault("\tObject Size Error ox=%d", ox);
        return;
      }
      reach(ox);
      if (box.l_ox != previous && !(previous == -1 && box.l_ox < 1))
        fault("\tBO Backward Error ox=%d, l_ox=%d, actual=%d, parent=%d", box.ox, box.l_ox, previous, box.p_ox);
      // The stamp is checked before the objects hanging on the box, and a fault in one check does
      // not keep the others from running.
      check_file_reference(box);
      check_border(box);
      check_render_objects(box);
      count_columns(box);
      check_parent_chain(box);
      previous = ox;
      ox = box.n_ox;
    }
  }

  void check_counts() {
    const int table = static_cast<int>(hits.size()), free_count = store.free_object_count();
    // The 2 stands for indexes 0 and 1, which visited leaves out. With a table of 10 and 1 free
    // object, 7 visits give 7 + 2 = 10 - 1.
    if (visited + 2 == table - free_count) return;
    fault("\tTotal Object Count Error: Counted %d Actual %d (%d - %d)", visited + 2, table - free_count, table,
          free_count);
    for (int32_t ox = 2; ox < table; ox++) {
      const ox_entry_s& entry = store.index_entry(ox);
      // Passes over objects reached exactly once and blank entries. What remains was either not
      // reached or reached more than once.
      if (hits[static_cast<size_t>(ox)] == 1 || (entry.size == 0 && entry.state == 0)) continue;
      char line[160];
      std::snprintf(line, sizeof line, "\tObject Cross Map Error ox %d, hits %d : size %3d flags %08X", ox,
                    hits[static_cast<size_t>(ox)], entry.size, static_cast<uint32_t>(entry.state));
      say("%s", line);
    }
  }
};

}  // namespace

void compose::debug_line(const char* line) const {
  if (debug_output)
    debug_output(line);
  else
    support::adm_message(line);
}

// Returns 0 when the store is consistent, the severe code when a flush or read failed badly, and
// ERROR_EOD after showing the number of faults.
int compose::check_object_thread() {
  // The document's lock before the store's, in the order a compose takes them.
  struct document_hold {
    mapped_data* held;
    // Remembers the document only when its lock was obtained, so the destructor does not release a
    // lock that was not taken.
    explicit document_hold(mapped_data* document) : held(document && document->mutex_lock() >= 0 ? document : nullptr) {}
    ~document_hold() {
      if (held) held->mutex_unlock();
    }
  } document_held(document);
  // Declared after the document's hold and therefore released before it.
  auto_mutex hold(&lock);
  // The boxes' stamps are read from the document.
  const int flushed = stamp_flush();
  if (IsSevere(flushed)) return flushed;
  thread_check check{*this, {}, 0, 0, 0, -1, -1, {}};
  check.say("check_object_thread - START *********");
  // One more than the object count, so that the highest index is a valid position.
  check.hits.assign(static_cast<size_t>(object_count()) + 1, 0);
  check.walk();
  // After a severe error the walk is incomplete, and comparing counts would report objects it
  // never got to.
  if (check.severe != 0) return check.severe;
  check.check_counts();
  check.say("\tcheck_object_thread - END, %d errors", check.errors);
  if (check.errors == 0) return 0;
  char text[64];
  std::snprintf(text, sizeof text, "%d Thread Errors", check.errors);
  mb::ok(text, "I");
  return ERROR_EOD;
}
