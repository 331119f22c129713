// The load sequence: the cross-reference data found from startxref at the
// end of the file, classic tables and trailers, the objects parsed at their
// offsets, references resolved through sorted views, revisions settled,
// decryption set up and object streams unpacked.
#include <algorithm>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/filetypes/zlib_wrapper.h"
#include "FrameWork/Support/files/input_stream.h"
#include "FrameWork/Support/ui/progress.h"
#include "FrameWork/Translate/pdf/pdf_syntax.h"
#include "FrameWork/Translate/pdf/pdf_to_objects.h"

namespace {

bool is_digits(const char* word) {
  if (!*word) return false;
  for (const char* p = word; *p; p++)
    if (*p < '0' || *p > '9') return false;
  return true;
}

int compare_u32(int32_t a, int32_t b) {
  const uint32_t x = uint32_t(a), y = uint32_t(b);
  return x < y ? -1 : x > y ? 1 : 0;
}

// Sorts a view that starts out in table order as std::stable_sort would,
// in one pass when the table is already in order: the sorted run at the
// front is kept, only the rest is sorted and then merged into it. Tables
// are mostly written in number order, and most rebuilds add a few entries.
template <typename Less>
void sort_view_stably(int32_t* view, int count, Less less) {
  int32_t* end = view + count;
  int32_t* unsorted = std::is_sorted_until(view, end, less);
  if (unsorted == end) return;
  std::stable_sort(unsorted, end, less);
  std::inplace_merge(view, unsorted, end, less);
}

constexpr const char* STARTXREF = "startxref";
constexpr int STARTXREF_LENGTH = 9;

}  // namespace

int pdf_to_objects::sort_objects(int first, int second, pdf_to_objects* store) {
  const pdf_obj_s* a = store->obj(first);
  const pdf_obj_s* b = store->obj(second);
  if (int c = compare_u32(a->number, b->number)) return c;
  if (int c = compare_u32(a->generation, b->generation)) return c;
  if (a->kind == PDF_SEARCH_KEY || b->kind == PDF_SEARCH_KEY) return 0;
  return a->kind < b->kind ? -1 : a->kind > b->kind ? 1 : 0;
}

int pdf_to_objects::sort_ind_objects(int first, int second, pdf_to_objects* store) {
  const pdf_iobj_s* a = store->iobj(first);
  const pdf_iobj_s* b = store->iobj(second);
  if (a->superseded != b->superseded) return a->superseded < b->superseded ? -1 : 1;
  if (int c = compare_u32(a->number, b->number)) return c;
  if (int c = compare_u32(a->generation, b->generation)) return c;
  if (a->stream_number == -1 || b->stream_number == -1) return 0;
  return compare_u32(a->stream_number, b->stream_number);
}

int pdf_to_objects::sort_ind_obj_by_num(int first, int second, pdf_to_objects* store) {
  const pdf_iobj_s* a = store->iobj(first);
  const pdf_iobj_s* b = store->iobj(second);
  if (int c = compare_u32(a->number, b->number)) return c;
  if (int c = compare_u32(a->generation, b->generation)) return c;
  if (a->stream_number == -1 || b->stream_number == -1) return 0;
  return compare_u32(a->stream_number, b->stream_number);
}

int pdf_to_objects::rebuild_object_view() {
  if (const int result = test_realloc_obj(1); result < 0) return result;
  if (const int result = object_table.fill_index_array(0); result < 0) return result;
  int32_t* view = object_table.acd.index_arrays[0];
  sort_view_stably(view, object_table.acd.index_used[0],
                   [this](int32_t a, int32_t b) { return sort_objects(a, b, this) < 0; });
  return 0;
}

int pdf_to_objects::rebuild_xref_view(int view_number) {
  if (const int result = test_realloc_ind(1); result < 0) return result;
  if (const int result = xref_table.fill_index_array(view_number); result < 0) return result;
  int32_t* view = xref_table.acd.index_arrays[view_number];
  auto* compare = view_number == 0 ? sort_ind_objects : sort_ind_obj_by_num;
  sort_view_stably(view, xref_table.acd.index_used[view_number],
                   [this, compare](int32_t a, int32_t b) { return compare(a, b, this) < 0; });
  return 0;
}

// The entry of the current revisions for a number and generation among the
// first view_length indexes of the cross-reference view, or -1.
int pdf_to_objects::search_xref_view(int number, int generation, int view_length) {
  if (!xref_table.is_allocated() || !xref_table.acd.index_arrays[0]) return -1;
  const int32_t* view = xref_table.acd.index_arrays[0];
  view_length = std::min(view_length, xref_table.acd.index_used[0]);
  const int32_t* found = std::lower_bound(view, view + view_length, 0, [&](int32_t entry, int) {
    const pdf_iobj_s* e = iobj(entry);
    if (e->superseded != 0) return false;
    if (int c = compare_u32(e->number, number)) return c < 0;
    return compare_u32(e->generation, generation) < 0;
  });
  if (found == view + view_length) return -1;
  const pdf_iobj_s* e = iobj(*found);
  return e->superseded == 0 && e->number == number && e->generation == generation ? *found : -1;
}

int pdf_to_objects::find_reference(int number, int generation, int* index) {
  auto_mutex guard(&lock);
  *index = 0;
  int wanted_container = -1;
  int wanted_offset = 0;
  const int found = search_xref_view(number, generation, INT32_MAX);
  if (found >= 0) {
    wanted_container = iobj(found)->stream_number;
    wanted_offset = iobj(found)->offset;
  }
  if (!object_table.is_allocated() || !object_table.acd.index_arrays[0]) return 0;
  if (parsing_on_request && found >= 0) {
    if (const int result = parse_on_request(found); IsSevere(result)) return result;
  }
  const int32_t* view = object_table.acd.index_arrays[0];
  const int length = object_table.acd.index_used[0];
  const int32_t* at = std::lower_bound(view, view + length, 0, [&](int32_t entry, int) {
    const pdf_obj_s* e = obj(entry);
    if (int c = compare_u32(e->number, number)) return c < 0;
    return compare_u32(e->generation, generation) < 0;
  });
  for (; at != view + length; ++at) {
    const pdf_obj_s* e = obj(*at);
    if (e->number != number || e->generation != generation) break;
    if (e->kind == PDF_REFERENCE) continue;
    if (wanted_container >= 0 && e->container != wanted_container) continue;
    if (wanted_offset == 0 || (e->position >= wanted_offset - 3 && e->position <= wanted_offset + 3)) {
      *index = *at;
      break;
    }
  }
  if (parsing_on_request) {
    // The entries parsed on request follow those of the view, in the order
    // a view over all of them would give.
    const int requested = find_requested(number, generation, wanted_container, wanted_offset);
    if (requested > 0 && (*index == 0 || obj(requested)->kind < obj(*index)->kind)) *index = requested;
  }
  return 0;
}

int pdf_to_objects::has_indirect(int number, int generation, int sorted_count) {
  if (search_xref_view(number, generation, sorted_count) >= 0) return 1;
  for (int n = std::max(sorted_count, 0); n < xref_count(); n++) {
    const pdf_iobj_s* e = iobj(n);
    if (e->number == number && e->generation == generation) return 1;
  }
  return 0;
}

int pdf_to_objects::update_progress(int percent) {
  if (!progress_window || percent == progress_reported) return 0;
  progress_reported = percent;
  progress_percent = percent;
  const int result = progress_window->update(percent);
  return result < 0 ? result : 0;
}

// Resolves every reference; the percentages run from base over span.
int pdf_to_objects::resolve_references(int base, int span) {
  const int count = object_count();
  for (int n = 0; n < count; n++) {
    if (obj(n)->kind != PDF_REFERENCE) continue;
    int target = 0;
    if (const int result = find_reference(obj(n)->number, obj(n)->generation, &target); result < 0) return result;
    obj(n)->value.integer = target;
    if (const int result = update_progress(base + int(int64_t(n) * span / count)); result < 0) return result;
  }
  return 0;
}

int pdf_to_objects::load() {
  // Step 1.
  if (!input) {
    mb::internal("pdf_to_objects::load", 1, -1);
    return ERROR_PARAMETER;
  }
  // Step 2.
  int size = 0;
  input->get_size(&size);
  file_size = size > 0 ? size : 1;
  char_position = 0;
  auto new_phase = [this](const char* text) {
    if (!progress_window) return;
    progress_window->set_phase(-1);
    progress_window->set_submessage("%s", text);
    progress_percent = progress_reported = 0;
  };
  if (progress_window) {
    int phases = 0;
    progress_window->get_phase_data(nullptr, &phases);
    progress_window->set_number_of_phases(phases + 3);
  }
  new_phase("Discovering Objects...");
  // Step 3: entry 0, the target of every reference that finds nothing.
  if (const int result = test_realloc_obj(1); result < 0) return result;
  start_next_object();
  entry_position = 0;
  // Step 4: the header comment.
  if (load_object() < 0 || !(flags & PDF_HEADER_SEEN)) return ERROR_SYNTAX;
  // Steps 5 and 6.
  if (const int result = find_and_load_trailers(); result < 0) return result;
  // An encrypted file is read whole: every string is decrypted at load.
  const bool on_demand = load_on_demand && trailer.encrypt <= 0;
  if (!on_demand)
    if (const int result = discover_objects(); result < 0) return result;
  // Step 7.
  new_phase("Processing References...");
  if (const int result = rebuild_object_view(); result < 0) return result;
  if (const int result = rebuild_xref_view(0); result < 0) return result;
  if (const int result = resolve_references(0, 100); result < 0) return result;
  if (on_demand) {
    parsing_on_request = true;
    file_input = input;
    if (const int result = process_file_edits(); result < 0) return result;
    if (flags & PDF_TRAILER_READ) return 0;
    log_error(6002);
    return ERROR_SYNTAX;
  }
  // Step 8.
  if (const int result = process_file_edits(); result < 0) return result;
  if (const int result = process_file_encryption(); result < 0) return result;
  // Step 9.
  new_phase("Unstreaming Objects...");
  if (object_count() < xref_count())
    if (const int result = test_realloc_obj(xref_count() - object_count()); result < 0) return result;
  zlib::load();
  for (int n = 0; n < object_count(); n++) {
    if (obj(n)->kind != PDF_STREAM) continue;
    const int result = process_object_stream_object(n);
    if (IsSevere(result)) return result;
    if (const int cancelled = update_progress(int(int64_t(n) * 50 / object_count())); cancelled < 0)
      return cancelled;
  }
  zlib::free();
  // Step 10.
  if (const int result = rebuild_object_view(); result < 0) return result;
  if (const int result = rebuild_xref_view(0); result < 0) return result;
  if (const int result = resolve_references(50, 50); result < 0) return result;
  // Step 11.
  if (flags & PDF_TRAILER_READ) return 0;
  log_error(6002);
  return ERROR_SYNTAX;
}

// Parses one whole object definition at every offset the cross-reference
// entries list; an offset shared by several entries is parsed once.
int pdf_to_objects::discover_objects() {
  std::unordered_set<int32_t> parsed;
  for (int n = 0; n < xref_count(); n++) {
    const pdf_iobj_s* e = iobj(n);
    if (e->free || e->offset == 0) continue;
    const int offset = e->offset;
    if (!parsed.insert(offset).second) continue;
    if (offset < 0 || offset >= file_size) return ERROR_SYNTAX;
    if (input->set_position(offset) < 0) return ERROR_SYNTAX;
    entry_position = offset;
    pending_count = 0;
    nesting = 0;
    do {
      if (const int result = load_object(); result < 0) return result;
    } while (flags & PDF_IN_OBJECT);
    if (const int result = update_progress(int(int64_t(n) * 100 / xref_count())); result < 0) return result;
  }
  return 0;
}

// One object definition at an offset (from "N G obj" to its end), parsed
// once however many entries list the offset.
int pdf_to_objects::parse_definition_at(int offset) {
  if (!requested_offsets.insert(offset).second) return 0;
  if (offset <= 0 || offset >= file_size) return 0;
  if (input->set_position(offset) < 0) return 0;
  entry_position = offset;
  pending_count = 0;
  nesting = 0;
  container = 0;
  do {
    if (const int result = load_object(); result < 0) return result;
  } while (flags & PDF_IN_OBJECT);
  flags &= ~PDF_IN_OBJECT;
  current_object = 0;
  return 0;
}

// Parses what a cross-reference entry lists when it has not been parsed
// yet: the definition at its offset, or the whole object stream holding it
// (the stream itself found the same way). The new entries join the object
// view; their references are resolved when followed.
int pdf_to_objects::parse_on_request(int xref_entry) {
  const pdf_iobj_s entry = *iobj(xref_entry);
  if (entry.free) return 0;
  // Every lookup comes here: an entry already read costs one test.
  if (size_t(xref_entry) >= requested_entries.size()) requested_entries.resize(size_t(xref_count()), false);
  if (requested_entries[size_t(xref_entry)]) return 0;
  requested_entries[size_t(xref_entry)] = true;
  // Requests come after the load or between whole objects, so the input's
  // position is left where the parse ends (moving back would read the
  // file's window again).
  const int saved_current = current_object, saved_container = container, saved_nesting = nesting;
  const uint8_t saved_pending = pending_count;
  const uint32_t saved_in_object = flags & PDF_IN_OBJECT;
  int result = 0;
  if (entry.offset > 0 && entry.stream_number <= 0) {
    result = parse_definition_at(entry.offset);
    if (result >= 0) result = index_requested_objects();
  } else if (entry.stream_number > 0) {
    // Only the object asked for is read from the stream.
    int stream = 0;
    result = find_reference(entry.stream_number, 0, &stream);
    if (result >= 0 && stream > 0 && obj(stream)->kind == PDF_STREAM) {
      zlib::load();
      result = process_object_stream_object(stream, entry.number);
      zlib::free();
      if (!IsSevere(result)) result = index_requested_objects();
    }
  }
  current_object = saved_current;
  container = saved_container;
  nesting = saved_nesting;
  pending_count = saved_pending;
  flags = (flags & ~PDF_IN_OBJECT) | saved_in_object;
  return result;
}

namespace {
uint64_t requested_key(int32_t number, int32_t generation) {
  return (uint64_t(uint32_t(number)) << 32) | uint32_t(generation);
}
}  // namespace

// Lists the entries parsed since the last call under their number and
// generation.
int pdf_to_objects::index_requested_objects() {
  const int count = object_count();
  if (count > std::max<int>(requested_indexed, object_table.acd.index_used[0])) requested_parse_count++;
  // References are never what a lookup takes, and the children of one
  // object share its number: one map lookup serves a run of them.
  std::vector<int32_t>* run = nullptr;
  uint64_t run_key = 0;
  for (int n = std::max<int>(requested_indexed, object_table.acd.index_used[0]); n < count; n++) {
    const pdf_obj_s* e = obj(n);
    if (e->kind == PDF_REFERENCE) continue;
    const uint64_t key = requested_key(e->number, e->generation);
    if (!run || key != run_key) run = &requested_objects[key], run_key = key;
    run->push_back(n);
  }
  requested_indexed = count;
  return 0;
}

// The entry find_reference would take among those parsed on request: the
// lowest kind, then the first in the table; 0 for none.
int pdf_to_objects::find_requested(int number, int generation, int wanted_container, int wanted_offset) {
  const auto found = requested_objects.find(requested_key(number, generation));
  if (found == requested_objects.end()) return 0;
  int best = 0;
  for (const int32_t n : found->second) {
    const pdf_obj_s* e = obj(n);
    if (e->kind == PDF_REFERENCE) continue;
    if (wanted_container >= 0 && e->container != wanted_container) continue;
    if (wanted_offset != 0 && (e->position < wanted_offset - 3 || e->position > wanted_offset + 3)) continue;
    if (best == 0 || e->kind < obj(best)->kind) best = n;
  }
  return best;
}

// The three words of the end-of-file marker: 1 when they follow.
int pdf_to_objects::read_eof_marker() {
  char word[PDF_WORD_SIZE];
  if (get_next_word(word) < 0 || std::strcmp(word, "%") != 0) return 0;
  if (get_next_word(word) < 0 || std::strcmp(word, "%") != 0) return 0;
  if (get_next_word(word) < 0 || std::strcmp(word, "EOF") != 0) return 0;
  return 1;
}

int pdf_to_objects::find_and_load_trailers() {
  // Step 1: the last startxref, read backwards from the end.
  const int lowest = 6;
  int found = -1;
  {
    std::vector<char> chunk;
    int end = file_size;
    constexpr int CHUNK = 65536;
    while (end > lowest && found < 0) {
      const int start = std::max(lowest, end - CHUNK);
      // Overlap by the keyword's length so that a keyword across two chunks
      // is seen.
      const int stop = std::min(file_size, end + STARTXREF_LENGTH - 1);
      chunk.resize(size_t(stop - start));
      if (input->set_position(start) < 0) return ERROR_SYNTAX;
      int got = 0;
      while (got < stop - start) {
        const char* span = nullptr;
        const int available = input->get_span(&span);
        if (available <= 0) break;
        const int take = std::min(available, stop - start - got);
        std::memcpy(chunk.data() + got, span, size_t(take));
        input->skip(take);
        got += take;
      }
      for (int n = got - STARTXREF_LENGTH; n >= 0; n--)
        if (std::memcmp(chunk.data() + n, STARTXREF, STARTXREF_LENGTH) == 0) {
          found = start + n;
          break;
        }
      end = start;
    }
  }
  if (found < 0) return ERROR_SYNTAX;
  // Step 2.
  char word[PDF_WORD_SIZE];
  input->set_position(found);
  if (get_next_word(word) < 0 || std::strcmp(word, STARTXREF) != 0) {
    log_error(6005);
    return ERROR_SYNTAX;
  }
  if (get_next_word(word) < 0) {
    log_error(6005);
    return ERROR_SYNTAX;
  }
  const int offset = pdf_syntax::word_to_int(word);
  // Step 3.
  if (!read_eof_marker()) {
    log_error(6001);
    return 0;
  }
  if (offset < 0 || offset >= file_size) {
    log_error(6005);
    return ERROR_SYNTAX;
  }
  // Step 4.
  input->set_position(offset);
  if (get_next_word(word) < 0 || std::strcmp(word, "xref") != 0) {
    if ((flags & PDF_TRAILER_READ) || version_major * 10 + version_minor < 15) log_error(6045);
    trailer.startxref = offset;
    return load_xref_from_offset();
  }
  // Step 5: the table and its trailer.
  input->set_position(offset);
  if (const int result = load_object(); result < 0) return result;
  if (const int result = load_object(); IsSevere(result)) return result;
  // Step 6: older revisions, ending at an offset already read.
  std::unordered_set<int32_t> visited;
  int previous = trailer.prev;
  while (previous != 0) {
    if (!visited.insert(previous).second) break;
    if (previous < 0 || previous >= file_size) break;
    input->set_position(previous);
    if (get_next_word(word) < 0) break;
    if (std::strcmp(word, "xref") != 0) {
      // An older revision kept in a cross-reference stream follows its own
      // Prev chain.
      trailer.startxref = previous;
      return load_xref_from_offset();
    }
    input->set_position(previous);
    if (const int result = load_object(); result < 0) return result;
    if (const int result = load_object(); IsSevere(result)) return result;
    const int next = trailer.prev;
    if (next == previous) break;
    previous = next;
  }
  return 0;
}

int pdf_to_objects::process_xref() {
  // Step 1.
  int after = 0;
  input->get_position(&after);
  xref_position = after - 4;
  char word[PDF_WORD_SIZE];
  for (;;) {
    // Step 2: one subsection header.
    int before = 0;
    input->get_position(&before);
    int result = get_next_word(word);
    if (result < 0) return result;
    if (!is_digits(word)) return input->set_position(before) < 0 ? ERROR_SYNTAX : 0;
    const int first = pdf_syntax::word_to_int(word);
    if ((result = get_next_word(word)) < 0) return result;
    if (!is_digits(word)) return input->set_position(before) < 0 ? ERROR_SYNTAX : 0;
    const int count = pdf_syntax::word_to_int(word);
    if (count == 0) continue;
    int entries = 0;
    input->get_position(&entries);
    if ((result = get_next_word(word)) < 0) return result;
    if (std::strlen(word) != 10) return input->set_position(before) < 0 ? ERROR_SYNTAX : 0;
    input->set_position(entries);
    // Room for the entries the rest of the file can hold (six bytes each at
    // the least), not for what the count claims.
    const int64_t room = std::min<int64_t>(count, (int64_t(file_size) - entries) / 6 + 1);
    if ((result = test_realloc_ind(int(room))) < 0) return result;
    for (int k = 0; k < count; k++) {
      char offset_word[PDF_WORD_SIZE], generation_word[PDF_WORD_SIZE];
      if ((result = get_next_word(offset_word)) < 0) return result;
      if ((result = get_next_word(generation_word)) < 0) return result;
      if ((result = get_next_word(word)) < 0) return result;
      if ((result = test_realloc_ind(1)) < 0) return result;
      pdf_iobj_s* e = iobj(xref_count());
      e->offset = pdf_syntax::word_to_int(offset_word);
      e->generation = pdf_syntax::word_to_int(generation_word);
      e->free = word[0] == 'f' ? 1 : 0;
      e->number = int32_t(uint32_t(first) + uint32_t(k));
      e->section_position = xref_position;
      xref_table.acd.used++;
    }
  }
}

// One value of a trailer key that the record keeps.
int pdf_to_objects::read_trailer_value(const char* key) {
  char word[PDF_WORD_SIZE];
  int result = 0;
  if (std::strcmp(key, "Size") == 0 || std::strcmp(key, "Prev") == 0 || std::strcmp(key, "XRefStm") == 0) {
    if ((result = get_next_word(word)) < 0) return result;
    if (key[0] == 'S') trailer.size = pdf_syntax::word_to_int(word);
    else if (key[0] == 'P') trailer.prev = pdf_syntax::word_to_int(word);
    else {
      trailer.xref_stm = pdf_syntax::word_to_int(word);
      trailer.xref_stm_present = 1;
    }
    return 0;
  }
  if (std::strcmp(key, "Root") == 0 || std::strcmp(key, "Info") == 0) {
    char number[PDF_WORD_SIZE], generation[PDF_WORD_SIZE];
    int before = 0;
    input->get_position(&before);
    if ((result = get_next_word(number)) < 0) return result;
    if (!is_digits(number)) {
      // A direct value where a reference belongs is read as a value, so
      // that the rest of the trailer still reads.
      log_error(6004);
      input->set_position(before);
      return load_object();
    }
    if ((result = get_next_word(generation)) < 0 || (result = get_next_word(word)) < 0) return result;
    if (key[0] == 'R') {
      trailer.root_number = pdf_syntax::word_to_int(number);
      trailer.root_generation = pdf_syntax::word_to_int(generation);
    } else {
      trailer.info_number = pdf_syntax::word_to_int(number);
      trailer.info_generation = pdf_syntax::word_to_int(generation);
    }
    if (std::strcmp(word, "R") != 0) log_error(6004);
    return 0;
  }
  if (std::strcmp(key, "Encrypt") == 0) trailer.encrypt = object_count();
  else if (std::strcmp(key, "ID") == 0) trailer.id = object_count();
  else log_error(6042);
  return load_object();
}

int pdf_to_objects::process_trailer() {
  // Step 1.
  trailer.encrypt = -1;
  trailer.id = -1;
  char word[PDF_WORD_SIZE];
  int result = get_next_word(word);
  if (result < 0) return result;
  if (std::strcmp(word, "<<") != 0) {
    log_error(6003);
    return ERROR_SYNTAX;
  }
  // Step 2.
  for (;;) {
    if ((result = get_next_word(word)) < 0) return result;
    if (std::strcmp(word, ">>") == 0) break;
    if (std::strcmp(word, "/") != 0) {
      log_error(6004);
      continue;
    }
    if ((result = get_next_word(word)) < 0) return result;
    result = read_trailer_value(word);
    if (result == PDF_CLOSE_DICTIONARY) break;
    if (result < 0) return result;
  }
  // Step 3.
  if ((result = get_next_word(word)) < 0 || std::strcmp(word, STARTXREF) != 0) {
    log_error(6005);
    return ERROR_SYNTAX;
  }
  if ((result = get_next_word(word)) < 0) return result;
  trailer.startxref = pdf_syntax::word_to_int(word);
  flags |= PDF_TRAILER_READ;
  // Step 4.
  if (!read_eof_marker()) {
    log_error(6001);
    return 0;
  }
  // Step 5.
  trailer.section_position = xref_position;
  return store_trailer();
}

int pdf_to_objects::store_trailer() {
  if (!trailer_table.is_allocated()) {
    trailer_table.acd.flags |= MEM_SILENT;
    if (const int result = trailer_table.alloc(sizeof(pdf_trailer_s), "TRLR", "PDF", 10); result < 0) return result;
  }
  if (const int result = trailer_table.auto_realloc(nullptr, 1); result < 0) return result;
  static_cast<pdf_trailer_s*>(trailer_table.acd.pointer)[trailer_table.acd.used++] = trailer;
  return 0;
}

int pdf_to_objects::process_xreftrailer() {
  char word[PDF_WORD_SIZE];
  if (get_next_word(word) >= 0) trailer.startxref = pdf_syntax::word_to_int(word);
  if (!read_eof_marker()) log_error(6001);
  return 0;
}

int pdf_to_objects::process_file_edits() {
  if (!trailer_table.is_allocated() || trailer_table.acd.used < 2) return 0;
  const int records = trailer_table.acd.used;
  auto* stored = static_cast<pdf_trailer_s*>(trailer_table.acd.pointer);
  // Step 1: the chain of revisions, newest first.
  std::vector<int32_t> chain;
  int at = stored[0].startxref;
  while (at != 0) {
    if (int(chain.size()) == records) {
      log_error(6020);
      break;
    }
    int member = -1;
    for (int n = 0; n < records; n++)
      if (stored[n].section_position >= at - 2 && stored[n].section_position <= at + 2) {
        member = n;
        break;
      }
    if (member < 0) {
      log_error(6019);
      break;
    }
    chain.push_back(member);
    at = stored[member].prev;
  }
  // Step 2.
  if (const int result = trailer_table.fill_index_array(0); result < 0) return result;
  std::copy(chain.begin(), chain.end(), trailer_table.acd.index_arrays[0]);
  trailer_table.acd.index_used[0] = int(chain.size());
  trailer = stored[chain.empty() ? 0 : chain[0]];
  // Step 3: the newest revision's entry of each number stays current.
  if (const int result = rebuild_xref_view(1); result < 0) return result;
  const int32_t* view = xref_table.acd.index_arrays[1];
  const int view_length = xref_table.acd.index_used[1];
  for (auto member = chain.rbegin(); member != chain.rend(); ++member) {
    const int section = stored[*member].section_position;
    for (int n = 0; n < xref_count(); n++) {
      if (iobj(n)->section_position != section) continue;
      const int number = iobj(n)->number, generation = iobj(n)->generation;
      const int32_t* first = std::lower_bound(view, view + view_length, 0, [&](int32_t entry, int) {
        const pdf_iobj_s* e = iobj(entry);
        if (int c = compare_u32(e->number, number)) return c < 0;
        return compare_u32(e->generation, generation) < 0;
      });
      for (; first != view + view_length; ++first) {
        pdf_iobj_s* e = iobj(*first);
        if (e->number != number || e->generation != generation) break;
        e->superseded = 1;
      }
      iobj(n)->superseded = 0;
    }
  }
  // Step 4.
  if (const int result = rebuild_xref_view(0); result < 0) return result;
  return resolve_references(0, 100);
}
