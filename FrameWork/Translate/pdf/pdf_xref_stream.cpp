// Cross-reference streams, read into cross-reference entries and trailer
// records with their Prev chain, and object streams, unpacked into the
// object table.
#include <algorithm>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "FrameWork/Support/core/crc.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/input_stream.h"
#include "FrameWork/Translate/pdf/pdf_syntax.h"
#include "FrameWork/Translate/pdf/pdf_to_objects.h"

namespace {

// Both halves go through uint32_t, because a negative generation would otherwise be sign-extended
// over the number in the upper half. Number 5 with generation 2 packs to 0x0000000500000002.
uint64_t pack_key(int32_t number, int32_t generation) { return (uint64_t(uint32_t(number)) << 32) | uint32_t(generation); }

// Reads a big-endian field of 1 to 4 bytes; false for any other width.
bool read_field(const unsigned char* at, int width, uint32_t* value) {
  // The caller's variable is written only on success, so a default set beforehand survives a field
  // of width 0.
  uint32_t out = 0;
  if (width < 1 || width > 4) return false;
  if (crc::read_le_int(width, at, &out) < 0) return false;
  *value = uint32_t(out);
  return true;
}

}  // namespace

// Takes its starting point from trailer.startxref and returns 0 or a negative code. It parses one
// object at each offset and passes it to process_object_xrefstream_object, which reports the next
// offset through xref_chain_next.
int pdf_to_objects::load_xref_from_offset() {
  // The chain of Prev offsets is followed here, one stream after another,
  // and ends at an offset already read.
  std::unordered_set<int32_t> visited;
  const int first_offset = trailer.startxref;
  int offset = first_offset;
  int result = 0;
  for (;;) {
    // A chain such as 900, 400, 900 stops at the third step. That is not an error: result still
    // holds the success of the stream before it.
    if (!visited.insert(offset).second) break;
    if (offset < 0 || offset >= file_size || input->set_position(offset) < 0) {
      log_error(6011);
      result = ERROR_SYNTAX;
      break;
    }
    trailer.startxref = offset;
    // The next object parsed will take this index. If parsing adds nothing, the count stays equal
    // to it and the test below rejects the offset.
    const int index = object_count();
    pending_count = 0;
    nesting = 0;
    // One call of load_object can return with the object still open, so it is repeated until
    // PDF_IN_OBJECT clears or an error comes back.
    do {
      if ((result = load_object()) < 0) break;
    } while (flags & PDF_IN_OBJECT);
    if (result < 0) break;
    if (index >= object_count()) {
      log_error(6011);
      result = ERROR_SYNTAX;
      break;
    }
    xref_chain_next = 0;
    // While this is set, the callee hands its Prev offset back instead of calling this method
    // again, so a long chain does not deepen the call stack.
    in_xref_chain = true;
    result = process_object_xrefstream_object(index);
    in_xref_chain = false;
    // Zero stands for no older stream, which is why a Prev of 0 also ends the chain.
    if (result < 0 || xref_chain_next == 0) break;
    offset = xref_chain_next;
  }
  // Reached on success and failure alike, since the loop is left only by break; the caller finds
  // startxref as it was.
  trailer.startxref = first_offset;
  return result < 0 ? result : 0;
}

// Returns 0 without touching the trailer when Type is absent, is not a name or is not XRef, so 0
// does not prove that entries were read. Works both inside a chain and on its own; the two cases
// part in step 12.
int pdf_to_objects::process_object_xrefstream_object(int index) {
  // Step 1.
  if (obj(index)->kind != PDF_STREAM) {
    log_error(6011);
    return ERROR_SYNTAX;
  }
  // Step 2.
  int size = -1, type = -1, root = -1, prev = -1, filter = -1, parameters = -1, widths = -1, index_array = -1,
      encrypt = -1, id = -1, info = -1;
  // An index of -1 marks a key that was not found; the tests below rely on it.
  lookup_value(index, "Size", &size, false);
  lookup_value(index, "Type", &type, false);
  lookup_value(index, "Root", &root, false);
  lookup_value(index, "Prev", &prev, false);
  lookup_value(index, "Filter", &filter, false);
  lookup_value(index, "DecodeParms", &parameters, false);
  lookup_value(index, "W", &widths, false);
  lookup_value(index, "Index", &index_array, false);
  lookup_value(index, "Encrypt", &encrypt, false);
  lookup_value(index, "ID", &id, false);
  // The document information, which a classic trailer gives too.
  lookup_value(index, "Info", &info, false);
  // Root and Info are left out on purpose: their number and generation are copied from the value
  // as it stands in the dictionary.
  for (int* value : {&size, &type, &prev, &filter, &parameters, &widths, &id})
    if (*value >= 0) *value = resolved(*value);
  // With -1 the reader falls back to one subsection running from 0 for Size entries.
  if (index_array >= 0 && obj(index_array)->kind != PDF_ARRAY) index_array = -1;
  // Step 3.
  if (type < 0 || obj(type)->kind != PDF_NAME) return 0;
  char name[PDF_WORD_SIZE];
  copy_key_name(type, name, sizeof(name));
  if (std::strcmp(name, "XRef") != 0) return 0;
  // Step 4.
  if (root >= 0) {
    trailer.root_number = obj(root)->number;
    trailer.root_generation = obj(root)->generation;
    flags |= PDF_TRAILER_READ;
  }
  if (info >= 0 && obj(info)->kind == PDF_REFERENCE) {
    trailer.info_number = obj(info)->number;
    trailer.info_generation = obj(info)->generation;
  }
  // ID and Encrypt are kept as indexes into the object table, unlike Root and Info, which are kept
  // as number and generation.
  if (id >= 0) trailer.id = id;
  if (encrypt >= 0) trailer.encrypt = encrypt;
  // Step 5: every byte up to endstream, never decrypted.
  if (const int result = load_stream_bytes(index); result < 0) return result;
  mem_object decoded;
  const char* bytes = data_of(index);
  const int length = obj(index)->value.data.data_length;
  if (const int result = decode_stream_bytes(index, bytes, length, filter, parameters, &decoded); result < 0)
    return result;
  // Step 6.
  if (widths < 0) {
    log_error(6012);
    return ERROR_SYNTAX;
  }
  if (obj(widths)->kind != PDF_ARRAY) return 0;
  // Missing or non-integer elements keep width 0, so an array [1 2] gives 1, 2, 0.
  int w[3] = {0, 0, 0};
  for (int n = 0; n < 3 && n < obj(widths)->child_count; n++) {
    const pdf_obj_s* element = obj(resolved(obj(widths)->children[n]));
    if (element->kind == PDF_INTEGER) w[n] = element->value.integer;
  }
  // Step 7.
  if (size < 0 || obj(size)->kind != PDF_INTEGER) {
    log_error(6012);
    return ERROR_SYNTAX;
  }
  trailer.size = obj(size)->value.integer;
  // Steps 8 and 9.
  if (const int result = read_xref_stream_entries(index, static_cast<const char*>(decoded.acd.pointer),
                                                  decoded.acd.used, w, index_array, obj(size)->value.integer);
      result < 0)
    return result;
  // Step 10.
  xref_chain_next = 0;
  if (prev >= 0) {
    if (obj(prev)->kind != PDF_INTEGER) return 0;
    trailer.prev = obj(prev)->value.integer;
  } else {
    trailer.prev = 0;
  }
  // Step 11.
  trailer.section_position = obj(index)->position;
  // Comes after prev and section_position are set, so that the record stored describes this stream
  // completely.
  if (const int result = store_trailer(); result < 0) return result;
  // Step 12: the older stream; within a chain the caller reads it next.
  if (prev < 0 || trailer.prev == 0) return 0;
  if (in_xref_chain) {
    xref_chain_next = trailer.prev;
    return 0;
  }
  // Outside a chain, startxref is borrowed to pass Prev to load_xref_from_offset. That method
  // restores only the value it was given, which is Prev, so the original has to be put back here.
  // The nested call sets in_xref_chain, so the recursion goes no deeper than this.
  const int saved = trailer.startxref;
  trailer.startxref = trailer.prev;
  const int result = load_xref_from_offset();
  trailer.startxref = saved;
  return result;
}

// The entries of a decoded cross-reference stream, subsection by
// subsection; reading stops where the decoded bytes end.
int pdf_to_objects::read_xref_stream_entries(int stream, const char* data, int length, const int* widths,
                                             int index_array, int size) {
  (void)stream;
  // Pairs of first number and count, held in 64 bits so that their sum cannot overflow. An Index
  // of [0 3 10 2] gives (0,3) and (10,2), that is numbers 0 to 2 and 10 to 11; an odd last element
  // is ignored.
  std::vector<std::pair<int64_t, int64_t>> sections;
  if (index_array >= 0) {
    const int count = obj(index_array)->child_count;
    for (int n = 0; n + 1 < count; n += 2) {
      const pdf_obj_s* first = obj(resolved(obj(index_array)->children[n]));
      const pdf_obj_s* number = obj(resolved(obj(index_array)->children[n + 1]));
      // Copies of the packed fields: they are read, never bound.
      const int64_t from = first->kind == PDF_INTEGER ? int64_t(first->value.integer) : 0;
      const int64_t count = number->kind == PDF_INTEGER ? int64_t(number->value.integer) : size;
      sections.emplace_back(from, count);
    }
  } else {
    sections.emplace_back(0, size);
  }
  // The sorted view must cover the entries already present before search_xref_view is used on
  // them. Entries appended below are outside it until the next rebuild, so sorted is fixed here.
  if (const int result = rebuild_xref_view(0); result < 0) return result;
  const int sorted = xref_table.acd.index_used[0];
  // The entries added since the view was sorted, for the test of an entry
  // already present; subsections that do not overlap (the usual case)
  // cannot list a number twice, and need no such test.
  std::unordered_set<uint64_t> added;
  // A copy is sorted because the decoded bytes follow the order of sections, which must stay as
  // listed.
  std::vector<std::pair<int64_t, int64_t>> ordered = sections;
  std::sort(ordered.begin(), ordered.end());
  // Numbers outside 0 to INT32_MAX wrap, so they take the test too.
  bool overlapping = !ordered.empty() && (ordered.front().first < 0 || ordered.back().first > INT32_MAX);
  // The last number is first + count - 1, so a sum of exactly INT32_MAX + 1 still fits.
  for (const auto& [first, count] : ordered)
    if (count < 0 || first + count > int64_t(INT32_MAX) + 1) overlapping = true;
  // After sorting, comparing neighbours is enough. (0,5) and (3,2) overlap because 3 is less than
  // 0 + 5; (0,3) and (10,2) do not.
  for (size_t n = 1; n < ordered.size(); n++)
    if (ordered[n].first < ordered[n - 1].first + ordered[n - 1].second) overlapping = true;
  const int64_t entry_size =
      int64_t(std::max(widths[0], 0)) + int64_t(std::max(widths[1], 0)) + int64_t(std::max(widths[2], 0));
  // With no bytes per entry the position would not advance, and the end-of-data test could not
  // stop the loop.
  if (entry_size <= 0) return 0;
  const auto* bytes = reinterpret_cast<const unsigned char*>(data);
  int64_t at = 0;
  for (const auto& [first, count] : sections) {
    for (int64_t k = 0; k < count; k++, at += entry_size) {
      // A partial last entry is dropped: with 4-byte entries and 10 bytes, the third would need
      // bytes 8 to 11. The view is rebuilt so that the entries already added can be found.
      if (at + entry_size > length) return rebuild_xref_view(0);
      const unsigned char* entry = bytes + at;
      uint32_t type = 1, field2 = 0, field3 = 0;
      // A type field of width 0 means type 1. Skipping with continue still advances at by a whole
      // entry, so the following entries stay aligned.
      if (widths[0] != 0 && !read_field(entry, widths[0], &type)) continue;
      if (!read_field(entry + std::max(widths[0], 0), widths[1], &field2)) continue;
      if (!(widths[2] == 0 && type == 1) &&
          !read_field(entry + std::max(widths[0], 0) + std::max(widths[1], 0), widths[2], &field3))
        continue;
      const int32_t number = int32_t(uint32_t(first + k));
      // For type 2 the third field is a position inside an object stream, not a generation; such
      // objects have generation 0.
      const int32_t generation = type == 2 ? 0 : int32_t(field3);
      // The entry already present wins. Streams are read from newest to oldest, so an older one
      // cannot replace a newer entry with the same number and generation. The set covers entries
      // added in this call, the view those from before it.
      if ((overlapping && added.count(pack_key(number, generation))) ||
          (sorted > 0 && search_xref_view(number, generation, sorted) >= 0))
        continue;
      if (type > 2) {
        log_error(6018);
        continue;
      }
      // Room is made before the slot past the last entry is addressed, and used grows only once
      // the slot is filled.
      if (const int result = test_realloc_ind(1); result < 0) return result;
      pdf_iobj_s* e = iobj(xref_count());
      e->number = number;
      if (type == 0) {
        // In a free entry this field is the number of the next free object, not a byte position.
        e->offset = int32_t(field2);
        e->generation = int32_t(field3);
        e->free = 1;
      } else if (type == 1) {
        e->offset = int32_t(field2);
        e->generation = int32_t(field3);
      } else {
        // A compressed object has no file offset of its own: it is found through the number of its
        // object stream and its place in it.
        e->stream_number = int32_t(field2);
        e->stream_index = int32_t(field3);
      }
      xref_table.acd.used++;
      if (overlapping) added.insert(pack_key(number, generation));
    }
  }
  return rebuild_xref_view(0);
}

// A negative only_number unpacks every member; otherwise only pairs with that number are loaded,
// and the decoded bytes are kept for later requests. As with cross-reference streams, a stream of
// another Type returns 0 and is left alone.
int pdf_to_objects::process_object_stream_object(int index, int only_number) {
  // Step 1.
  if (obj(index)->kind != PDF_STREAM) {
    log_error(6011);
    return ERROR_SYNTAX;
  }
  // Step 2.
  int length = -1, type = -1, count = -1, filter = -1, parameters = -1, first = -1;
  lookup_value(index, "Length", &length, false);
  lookup_value(index, "Type", &type, false);
  lookup_value(index, "N", &count, false);
  lookup_value(index, "Filter", &filter, false);
  lookup_value(index, "DecodeParms", &parameters, false);
  lookup_value(index, "First", &first, false);
  for (int* value : {&length, &type, &count, &filter, &parameters, &first})
    if (*value >= 0) *value = resolved(*value);
  // Step 3.
  if (type < 0 || obj(type)->kind != PDF_NAME) return 0;
  char name[PDF_WORD_SIZE];
  copy_key_name(type, name, sizeof(name));
  if (std::strcmp(name, "ObjStm") != 0) return 0;
  // Declared at function level because decoded_bytes may point into it until the last member has
  // been parsed.
  mem_object decoded;
  const char* decoded_bytes = nullptr;
  int decoded_length = 0;
  // Objects asked for one at a time come from a few streams' kept bytes.
  unpacked_object_stream* kept = only_number >= 0 ? find_unpacked(index) : nullptr;
  if (kept) {
    decoded_bytes = kept->bytes.data();
    decoded_length = int(kept->bytes.size());
  } else {
    if (const int result = load_stream_bytes(index); result < 0) return result;
    // Step 4.
    const int stored = obj(index)->value.data.data_length;
    // Length may not exceed the bytes actually found in the file, since it decides how many are
    // handed on.
    if (length < 0 || obj(length)->kind != PDF_INTEGER || obj(length)->value.integer < 0 ||
        obj(length)->value.integer > stored) {
      log_error(6012);
      return ERROR_SYNTAX;
    }
    int byte_count = obj(length)->value.integer;
    // Step 5.
    char* bytes = static_cast<char*>(data_heap.acd.pointer) + obj(index)->value.data.data_offset;
    if ((flags & PDF_DECRYPTABLE) && !(obj(index)->flags & PDF_OF_DECRYPTED)) {
      // A non-negative result is the length of the plain data, which replaces the encrypted length
      // for decoding.
      const int plain = decrypt_data(index, bytes, byte_count);
      if (plain < 0) return plain;
      byte_count = plain;
      if (obj(index)->flags & PDF_OF_DECRYPTED) obj(index)->value.data.data_length = byte_count;
    } else if (obj(index)->flags & PDF_OF_DECRYPTED) {
      byte_count = stored;
    }
    // Step 6.
    if (const int result = decode_stream_bytes(index, bytes, byte_count, filter, parameters, &decoded); result < 0)
      return result;
    decoded_bytes = static_cast<const char*>(decoded.acd.pointer);
    decoded_length = decoded.acd.used;
    if (only_number >= 0) {
      kept = keep_unpacked(index, decoded_bytes, decoded_length);
      // Reading moves to the kept copy; decoded_length stays right because the copy has the same
      // size.
      decoded_bytes = kept->bytes.data();
    }
  }
  // Step 7: N and First must fit the decoded bytes.
  if (count < 0 || obj(count)->kind != PDF_INTEGER || first < 0 || obj(first)->kind != PDF_INTEGER) {
    log_error(6012);
    return ERROR_SYNTAX;
  }
  const int pairs = obj(count)->value.integer;
  const int first_offset = obj(first)->value.integer;
  // The limit on pairs is loose but bounds the reserve below by the size of the table: with First
  // at 10, at most 6 pairs pass.
  if (pairs < 0 || first_offset < 0 || first_offset > decoded_length || pairs > first_offset / 2 + 1) {
    log_error(6012);
    return ERROR_SYNTAX;
  }
  // Step 8: the pairs of numbers and offsets, read from the decoded bytes.
  iStream unpacked;
  unpacked.set_silent();
  if (decoded_length > 0) unpacked.give_pointer(decoded_bytes, decoded_length);
  // The ordinary parser reads from input, so the decoded bytes are put in its place and the same
  // word and object routines serve both.
  iStream* saved_input = input;
  const int saved_container = container;
  const int saved_position = char_position;
  input = &unpacked;
  char_position = 0;
  // Every return from here on must go through this function: input points at a local stream that
  // is gone once the method ends.
  auto restore = [&](int result) {
    input = saved_input;
    container = saved_container;
    char_position = saved_position;
    flags &= ~PDF_IN_OBJECT;
    current_object = 0;
    pending_count = 0;
    return result;
  };
  // An empty stream is valid only when it promises no objects.
  if (decoded_length == 0) return restore(pairs == 0 ? 0 : ERROR_EOD);
  std::vector<std::pair<int32_t, int32_t>> read_table;
  // A kept table is reused only if it holds as many pairs as N asks for; otherwise it is parsed
  // again.
  const bool table_kept = kept && kept->members_read && int(kept->members.size()) == pairs;
  if (!table_kept) {
    read_table.reserve(size_t(pairs));
    char word[PDF_WORD_SIZE];
    for (int n = 0; n < pairs; n++) {
      if (const int result = get_next_word(word); result < 0) return restore(result);
      const int32_t number = pdf_syntax::word_to_int(word);
      if (const int result = get_next_word(word); result < 0) return restore(result);
      // The words 11 0 12 57 give the pairs (11,0) and (12,57).
      read_table.emplace_back(number, pdf_syntax::word_to_int(word));
    }
    get_next_word(word);
    if (kept) {
      kept->members = read_table;
      kept->members_read = true;
    }
  }
  const std::vector<std::pair<int32_t, int32_t>>& table = table_kept ? kept->members : read_table;
  // Steps 9 and 10.
  container = obj(index)->number;
  for (const auto& [number, offset] : table) {
    if (only_number >= 0 && number != only_number) continue;
    // Members carry no "number generation obj" header of their own, so the two pending integers
    // are filled in as if one had just been read, with generation 0, before
    // process_indirect_object uses them.
    pending_number = number;
    pending_generation = 0;
    pending_count = 2;
    object_start = 0;
    flags &= ~PDF_IN_OBJECT;
    if (const int result = process_indirect_object(); result < 0) return restore(result);
    // Offsets count from First, so First 20 and offset 57 lead to byte 77. The sum is made in 64
    // bits to keep a huge offset from wrapping past the test.
    const int64_t at = int64_t(first_offset) + offset;
    if (offset < 0 || at > decoded_length) return restore(ERROR_SYNTAX);
    unpacked.set_position(int(at));
    nesting = 0;
    if (const int result = load_object(); result < 0) return restore(result);
    // No endobj follows a member, so the object is closed here before the next one starts.
    current_object = 0;
    flags &= ~PDF_IN_OBJECT;
  }
  // Step 11.
  return restore(0);
}

// A hit also renews last_use, so a lookup affects which stream keep_unpacked drops next. Returns
// null when the stream is not kept.
pdf_to_objects::unpacked_object_stream* pdf_to_objects::find_unpacked(int stream) {
  for (unpacked_object_stream& kept : unpacked_streams)
    if (kept.stream == stream) {
      kept.last_use = ++unpacked_clock;
      return &kept;
    }
  return nullptr;
}

// Keeps a stream's decoded bytes, the least recently used ones leaving
// first when more than PDF_KEPT_STREAMS streams or PDF_KEPT_STREAM_BYTES
// bytes would be kept; the newest stays whatever its size.
pdf_to_objects::unpacked_object_stream* pdf_to_objects::keep_unpacked(int stream, const char* bytes, int length) {
  // The new stream is counted before it is added, so room is made first.
  int64_t held = length;
  for (const unpacked_object_stream& kept : unpacked_streams) held += int64_t(kept.bytes.size());
  // The test for empty comes first: a stream larger than the byte limit on its own evicts all the
  // others and is then kept.
  while (!unpacked_streams.empty() &&
         (unpacked_streams.size() >= size_t(PDF_KEPT_STREAMS) || held > PDF_KEPT_STREAM_BYTES)) {
    // The clock rises with each lookup hit and each insertion, so the smallest last_use is the
    // stream unused for longest.
    auto oldest = std::min_element(unpacked_streams.begin(), unpacked_streams.end(),
                                   [](const auto& a, const auto& b) { return a.last_use < b.last_use; });
    held -= int64_t(oldest->bytes.size());
    unpacked_streams.erase(oldest);
  }
  unpacked_object_stream& kept = unpacked_streams.emplace_back();
  kept.stream = stream;
  kept.last_use = ++unpacked_clock;
  // The bytes are copied because the caller's decoding buffer is gone when its method returns.
  kept.bytes.assign(bytes, bytes + length);
  return &kept;
}
