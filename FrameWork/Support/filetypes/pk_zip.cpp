// pk_zip: the record-walking indexer, extraction with CRC-32 and size
// checks, and the writer of stored and deflated entries.
#include "FrameWork/Support/filetypes/pk_zip.h"

#include <zlib.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Support/core/crc.h"
#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/strings/date.h"
#include "FrameWork/Support/strings/date_zone.h"
#include "FrameWork/Support/strings/xstring_ascii.h"
#include "Platform/win_error.h"

int (*pk_zip::progress_hook)(progress* window, int percent, const char* file) = nullptr;

namespace {

constexpr int DESCRIPTOR_BLOCK = 32768;
constexpr int DATA_BLOCK = 32768;
constexpr int DEFLATE_OUT = 40960;
constexpr uint64_t LIMIT_32 = 0xFFFFFFFFu;

const char* const INDEX_REASONS[] = {
    "",
    "No matching header signature. ",
    "Bad section index. ",
    "Bad index entry. ",
    "Position index out of range. ",
    "Stream marker not found. ",
    "Entry name leaves the archive folder. ",
};

uint16_t le16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t le32(const unsigned char* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint64_t le64(const unsigned char* p) { return uint64_t(le32(p)) | uint64_t(le32(p + 4)) << 32; }
void put16(unsigned char* p, uint32_t v) { p[0] = uint8_t(v), p[1] = uint8_t(v >> 8); }
void put32(unsigned char* p, uint32_t v) { put16(p, v), put16(p + 2, v >> 16); }

bool severe(int result) { return result < 0 && uint32_t(result) >= 0xC0000000u; }

// Reads count bytes at a position; the bytes that came, or a severe error.
int read_at(HANDLE input, void* buffer, int count, uint64_t position, int* done) {
  *done = 0;
  int result = file::read(input, buffer, count, done, position);
  if (severe(result)) return result;
  return 0;
}

}  // namespace

// The records of an archive are read through one window that moves forward
// with the walk: the headers of small entries lie close together, so most
// come from memory instead of one positioned read each.
struct pk_zip_reader_s {
  static constexpr int WINDOW = 64 * 1024;
  HANDLE input;
  std::vector<unsigned char> window;
  uint64_t start = 0;
  size_t length = 0;

  explicit pk_zip_reader_s(HANDLE file) : input(file) {}

  // As read_at: the bytes that came, or a severe error.
  int read(void* buffer, int count, uint64_t position, int* done) {
    *done = 0;
    if (count <= 0) return 0;
    if (position >= start && position - start + uint64_t(count) <= length) {
      std::memcpy(buffer, window.data() + (position - start), size_t(count));
      *done = count;
      return 0;
    }
    if (count > WINDOW) return read_at(input, buffer, count, position, done);
    window.resize(WINDOW);
    int got = 0;
    int result = read_at(input, window.data(), WINDOW, position, &got);
    start = position;
    length = size_t(std::max(got, 0));
    if (result < 0) {
      length = 0;
      return result;
    }
    *done = std::min(count, int(length));
    std::memcpy(buffer, window.data(), size_t(*done));
    return 0;
  }
};

namespace {

// A name that would leave the folder it is extracted to.
bool climbs_out(const std::string& name) {
  if (name.empty()) return false;
  if (name[0] == '/' || name[0] == '\\') return true;
  if (name.size() >= 2 && name[1] == ':' && ((name[0] | 0x20) >= 'a' && (name[0] | 0x20) <= 'z')) return true;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    if (name.compare(start, end - start, "..") == 0) return true;
    start = end + 1;
  }
  return false;
}

// The zip64 sizes of a local header's extra field, when it has one.
bool zip64_extra(const std::vector<unsigned char>& extra, bool want_plain, bool want_packed, uint64_t* plain,
                 uint64_t* packed) {
  for (size_t at = 0; at + 4 <= extra.size();) {
    uint16_t id = le16(&extra[at]), size = le16(&extra[at + 2]);
    if (at + 4 + size > extra.size()) break;
    if (id == 0x0001) {
      size_t field = at + 4, end = at + 4 + size;
      if (want_plain && field + 8 <= end) *plain = le64(&extra[field]), field += 8;
      if (want_packed && field + 8 <= end) *packed = le64(&extra[field]);
      return true;
    }
    at += 4 + size;
  }
  return false;
}

// A file's last-write time as MS-DOS date and time words in the local time
// of that moment (its own daylight saving); 0 when it cannot be read.
void dos_time(const char* path, uint16_t* date_word, uint16_t* time_word) {
  *date_word = *time_word = 0;
  FILETIME utc, local;
  SYSTEMTIME st;
  if (file::get_modified_time(path, &utc) < 0) return;
  if (date::utc_to_local_time(&utc, &local) < 0) local = utc;
  if (date::filetime_to_systemtime(&local, &st) < 0 || st.wYear < 1980 || st.wYear > 2107) return;
  *date_word = uint16_t((st.wYear - 1980) << 9 | st.wMonth << 5 | st.wDay);
  *time_word = uint16_t(st.wHour << 11 | st.wMinute << 5 | st.wSecond / 2);
}

}  // namespace

pk_zip::pk_zip() : handle(INVALID_HANDLE_VALUE), last_header_offset(-1), progress_window(nullptr), owner_mark(0) {
  archive_name[0] = 0;
  base_folder[0] = 0;
  last_error[0] = 0;
  std::memset(&entries, 0, sizeof entries);
}

pk_zip::~pk_zip() {
  close_index();
  if (mem::is_allocated(&entries)) mem::release(&entries);
}

pk_zip_entry_s* pk_zip::entry(int index) {
  if (index < 0 || index >= entries.used || !entries.pointer) return nullptr;
  return static_cast<pk_zip_entry_s*>(entries.pointer) + index;
}

int pk_zip::prepare_table() {
  if (!mem::is_allocated(&entries)) {
    int result = mem::alloc(&entries, int(sizeof(pk_zip_entry_s)), "(default)", "(default)", 32, 0);
    if (result < 0) return result;
    entries.used = 0;
  }
  if (names.get_pool_size() == 0) {
    int offset = 0;
    int result = names.put_string("--", 2, &offset);
    if (result < 0) return result;
  }
  return 0;
}

int pk_zip::add_entry(pk_zip_entry_s** added) {
  if (entries.used + 2 >= entries.allocated) {
    int result = mem::realloc(&entries, 0);
    if (result < 0) return result;
  }
  pk_zip_entry_s* e = static_cast<pk_zip_entry_s*>(entries.pointer) + entries.used;
  std::memset(e, 0, sizeof *e);
  entries.used++;
  *added = e;
  return 0;
}

int pk_zip::store_name(const char* text, int length, int32_t* offset) {
  int at = 0;
  int result = names.put_string(text, length, &at);
  if (result < 0) return result;
  *offset = at;
  return 0;
}

int pk_zip::normalize_pointers() {
  if (names.get_pool_size() == 0 || !entries.pointer) return 0;
  for (int i = 0; i < entries.used; i++) {
    pk_zip_entry_s* e = static_cast<pk_zip_entry_s*>(entries.pointer) + i;
    e->name = names.get_string_pointer(int(e->name_offset));
  }
  pointed_names = names.get_string_pointer(0);
  pointed_entries = entries.used;
  return 0;
}

int pk_zip::fail_index(int reason, int64_t position) {
  std::snprintf(last_error, sizeof last_error, "%sFail at offset %" PRId64 ", indexed %d files", INDEX_REASONS[reason],
                position, entries.used);
  normalize_pointers();
  return ERROR_SYNTAX | reason;
}

// Reading.

int pk_zip::index_file(const char* name) {
  close_index();
  if (!name) return ERROR_PARAMETER;
  int result = 0;
  HANDLE opened = file::open(name, 48, &result);
  if (opened == INVALID_HANDLE_VALUE) return result < 0 ? result : ERROR_FILE;
  std::snprintf(archive_name, sizeof archive_name, "%s", name);
  result = index_file(opened);
  if (result < 0) {
    file::close(opened);
    archive_name[0] = 0;
    entries.used = 0;
    return result;
  }
  handle = opened;
  return 0;
}

int pk_zip::index_file(HANDLE input) {
  entry_size_limit = 0;
  int result = prepare_table();
  if (result < 0) return result;
  entries.used = 0;
  last_error[0] = 0;
  uint64_t size = 0;
  result = file::get_size(input, &size, 0);
  if (result < 0) return result;
  uint64_t position = 0;
  bool wide_descriptor = false;
  pk_zip_reader_s reader(input);
  while (position < size) {
    unsigned char sig[4];
    int done = 0;
    if ((result = reader.read(sig, 4, position, &done)) < 0) return result;
    if (done < 4) break;
    if (sig[0] != 'P' || sig[1] != 'K') return fail_index(position == 0 ? 1 : 2, int64_t(position));
    last_header_offset = int64_t(position);
    uint16_t kind = le16(sig + 2);
    if (kind == 0x0403) {
      size_t before = size_t(entries.used);
      result = index_local_header(&reader, size, &position);
      if (result < 0) return result;
      if (result == 1) break;  // the archive ends inside this record
      if (size_t(entries.used) > before) wide_descriptor = entry(entries.used - 1)->flags & 0x80000000u;
    } else if (kind == 0x0201) {
      unsigned char header[46];
      if ((result = reader.read(header, 46, position, &done)) < 0) return result;
      if (done < 46) break;
      position += 46 + uint64_t(le16(header + 28)) + le16(header + 30) + le16(header + 32);
    } else if (kind == 0x0605) {
      break;
    } else if (kind == 0x0807) {
      unsigned char descriptor[24];
      int length = wide_descriptor ? 24 : 16;
      if ((result = reader.read(descriptor, length, position, &done)) < 0) return result;
      if (done < length) break;
      position += uint64_t(length);
      if (entries.used > 0) {
        pk_zip_entry_s* last = entry(entries.used - 1);
        uint64_t packed = wide_descriptor ? le64(descriptor + 8) : le32(descriptor + 8);
        uint64_t plain = wide_descriptor ? le64(descriptor + 16) : le32(descriptor + 12);
        if (packed > LIMIT_32 || plain > LIMIT_32) return ERROR_OVERFLOW;
        last->compressed_size = uint32_t(packed);
        last->uncompressed_size = uint32_t(plain);
        // A streamed entry's header carries CRC 0; its check value is here.
        if (last->flags & 0x0008) last->crc32 = le32(descriptor + 4);
      }
    } else {
      return fail_index(2, int64_t(position));  // ZIP64 records, signatures and the like
    }
  }
  for (int i = 0; i < entries.used; i++) entry(i)->flags &= 0x0000FFFFu;
  normalize_pointers();
  return 0;
}

// One local header and its data; 1 when the archive ends inside it. The
// entry's flags carry 0x80000000 while indexing when its descriptor holds
// 64-bit sizes.
int pk_zip::index_local_header(pk_zip_reader_s* input, uint64_t archive_size, uint64_t* position) {
  unsigned char h[30];
  int done = 0;
  int result = input->read(h, 30, *position, &done);
  if (result < 0) return result;
  if (done < 30) return 1;
  if (h[0] != 'P' || h[1] != 'K') return fail_index(3, int64_t(*position));
  uint32_t flags = le16(h + 6);
  uint32_t packed32 = le32(h + 18), plain32 = le32(h + 22);
  uint16_t name_length = le16(h + 26), extra_length = le16(h + 28);
  if (name_length >= 4095) return fail_index(4, int64_t(*position + 30));
  std::string name(name_length, '\0');
  if ((result = input->read(name.data(), name_length, *position + 30, &done)) < 0) return result;
  if (done < name_length) return 1;
  std::replace(name.begin(), name.end(), '\\', '/');
  if (climbs_out(name)) return fail_index(PK_ZIP_CLIMBING_NAME, int64_t(*position));
  std::vector<unsigned char> extra(extra_length);
  if (extra_length && (result = input->read(extra.data(), extra_length, *position + 30 + name_length, &done)) < 0)
    return result;
  extra.resize(size_t(done > 0 ? done : 0));
  uint64_t packed = packed32, plain = plain32;
  bool zip64 = zip64_extra(extra, plain32 == LIMIT_32, packed32 == LIMIT_32, &plain, &packed);
  if (packed > LIMIT_32 - 1 || plain > LIMIT_32 - 1) return ERROR_OVERFLOW;  // beyond what this reader keeps

  pk_zip_entry_s* e = nullptr;
  int32_t offset = 0;
  if ((result = store_name(name.c_str(), int(name.size()), &offset)) < 0) return result;
  if ((result = add_entry(&e)) < 0) return result;
  e->name_offset = offset;
  e->method = le16(h + 8);
  e->crc32 = le32(h + 14);
  e->compressed_size = uint32_t(packed);
  e->uncompressed_size = uint32_t(plain);
  e->offset = *position + 30 + name_length + extra_length;
  e->flags = flags | (zip64 ? 0x80000000u : 0);
  uint16_t date_word = le16(h + 12), time_word = le16(h + 10);
  if (date_word) date::ms_dos_to_filetime(date_word, time_word, &e->modified);

  bool has_descriptor = flags & 0x0008;
  if (!has_descriptor || packed != 0) {
    // The sizes are in the header (an empty file without a descriptor has 0).
    *position = e->offset + packed;
    return 0;
  }
  if (!name.empty() && name.back() == '/') {
    *position = e->offset;
    return 0;
  }
  uint64_t distance = 0;
  bool found = false;
  result = find_descriptor(input->input, archive_size, e->offset, zip64, &distance, &found);
  e = entry(entries.used - 1);  // the table may have moved
  if (result < 0) return result;
  if (!found) {
    // The data runs to the end of the archive; indexing ends with this entry.
    uint64_t rest = archive_size - std::min(archive_size, e->offset);
    if (rest > LIMIT_32) return ERROR_OVERFLOW;
    e->compressed_size = uint32_t(rest);
    return 1;
  }
  e->compressed_size = uint32_t(std::min(distance, LIMIT_32));
  *position = e->offset + distance;
  return 0;
}

// Looks for the data descriptor after an entry's data: the signature
// PK 7 8 followed by a compressed size equal to its distance from the data.
int pk_zip::find_descriptor(HANDLE input, uint64_t archive_size, uint64_t start, bool wide, uint64_t* distance,
                            bool* found) {
  *found = false;
  const int length = wide ? 24 : 16;
  std::vector<unsigned char> block(DESCRIPTOR_BLOCK);
  uint64_t skipped = 0;
  for (;;) {
    int done = 0;
    int result = read_at(input, block.data(), DESCRIPTOR_BLOCK, start + skipped, &done);
    if (result < 0) return result;
    for (int i = 0; i + length <= done; i++) {
      if (block[i] != 0x50 || block[i + 1] != 0x4B || block[i + 2] != 0x07 || block[i + 3] != 0x08) continue;
      uint64_t claimed = wide ? le64(&block[i + 8]) : le32(&block[i + 8]);
      if (claimed == skipped + uint64_t(i)) {
        *distance = claimed;
        *found = true;
        return 0;
      }
    }
    if (start + skipped + uint64_t(done) >= archive_size) return 0;
    if (done <= length) return fail_index(5, int64_t(start + skipped));
    skipped += uint64_t(done - (length - 1));
  }
}

int pk_zip::find_entry(const char* name) {
  if (!name) return ERROR_EOD;
  std::string wanted(name);
  std::replace(wanted.begin(), wanted.end(), '\\', '/');
  normalize_pointers();
  for (int i = 0; i < entries.used; i++) {
    const char* have = entry(i)->name;
    if (have && xString::detail::equal_no_case(have, wanted.c_str())) return i;
  }
  return ERROR_EOD;
}

uint64_t pk_zip::limit_setting(const char* key, uint64_t fallback) {
  char text[32] = {};
  if (ini::get_single_entry(nullptr, "Application Control", key, text, sizeof text) < 0 || !text[0]) return fallback;
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text, &end, 10);
  return end == text ? fallback : value;
}

uint64_t pk_zip::extract_size_limit() {
  // A memory block holds at most 2 GB less a page.
  return std::min<uint64_t>(limit_setting("Extract Size Limit", DEFAULT_EXTRACT_LIMIT), 0x7FFFF000u);
}

int pk_zip::extract_file(int index, mem_acd_s* destination) {
  pk_zip_entry_s* e = entry(index);
  if (!e) return ERROR_RANGE;
  if (!destination) return ERROR_PARAMETER;
  if (e->flags & 0x0001) return ERROR_FUNCTION_NOT_SUPPORTED;  // encrypted
  if (e->method != 0 && e->method != 8) return ERROR_FUNCTION_NOT_SUPPORTED;
  uint32_t plain = e->uncompressed_size, packed = e->compressed_size;
  // Sizes that cannot be true are refused before anything is allocated.
  if (e->method == 0 ? plain != packed : uint64_t(plain) > uint64_t(packed) * MAX_EXPANSION + 8) return ERROR_SYNTAX;
  if (entry_size_limit == 0) entry_size_limit = extract_size_limit();
  if (plain > entry_size_limit) return ERROR_OVERFLOW;
  uint64_t archive_size = 0;
  if (file::get_size(handle, &archive_size, 0) >= 0 && e->offset + packed > archive_size) return ERROR_EOD;

  int result;
  if (mem::is_allocated(destination)) {
    mem::reset(destination, 0);
    if (destination->allocated < int(plain) && (result = mem::realloc(destination, -int(std::max(plain, 1u)))) < 0)
      return result;
  } else {
    if ((result = mem::alloc(destination, 1, "dd", "pk_zip", int(std::max(plain, 1u)), 0)) < 0) return result;
  }
  destination->used = 0;
  if (plain == 0) return e->crc32 == 0 ? 0 : ERROR_SYNTAX;

  std::vector<unsigned char> data;
  try {
    data.resize(packed);
  } catch (...) {
    return ERROR_MEMORY;
  }
  int done = 0;
  result = file::read(handle, data.data(), int(packed), &done, e->offset);
  if (result < 0) return result == ERROR_EOD ? ERROR_EOD : result;
  if (e->method == 0)
    std::memcpy(destination->pointer, data.data(), plain);
  else if ((result = extract_file_deflate(data.data(), packed, destination, plain)) < 0)
    return result;
  crc table;
  uint32_t check = 0;
  table.make_crc(destination->pointer, &check, plain);
  if (check != e->crc32) return ERROR_SYNTAX;
  destination->used = int(plain);
  return 0;
}

// Raw deflate data into exactly `expected` bytes: more or fewer, or data
// that does not end, is damage.
int pk_zip::extract_file_deflate(const unsigned char* data, uint32_t length, mem_acd_s* destination,
                                 uint32_t expected) {
  z_stream s{};
  if (inflateInit2(&s, -15) != Z_OK) return ERROR_SYNTAX;
  unsigned char spare;
  s.next_in = const_cast<unsigned char*>(data);
  s.avail_in = length;
  s.next_out = static_cast<unsigned char*>(destination->pointer);
  s.avail_out = expected;
  int z = inflate(&s, Z_FINISH);
  if (z == Z_BUF_ERROR && s.avail_out == 0) {  // full: one byte more means too much
    s.next_out = &spare;
    s.avail_out = 1;
    z = inflate(&s, Z_FINISH);
    if (s.avail_out == 0) z = Z_DATA_ERROR;
  }
  uLong produced = s.total_out;
  inflateEnd(&s);
  if (z == Z_NEED_DICT) return ERROR_EOD;
  if (z != Z_STREAM_END || produced != expected) return ERROR_SYNTAX;
  return 0;
}

int pk_zip::close_index() {
  if (handle != INVALID_HANDLE_VALUE) file::close(handle);
  handle = INVALID_HANDLE_VALUE;
  archive_name[0] = 0;
  entries.used = 0;
  return 0;
}

// Writing.

int pk_zip::add_file(const char* source_path, const char* folder, int compress, int defer) {
  if (!source_path || !*source_path) return ERROR_PARAMETER;
  int result = prepare_table();
  if (result < 0) return result;
  uint64_t size = 0;
  if ((result = file::get_size(source_path, &size)) < 0) return result;
  if (size > LIMIT_32) return ERROR_OVERFLOW;
  int32_t name_offset = 0, folder_offset = 0;
  if ((result = store_name(source_path, -1, &name_offset)) < 0) return result;
  if (folder && *folder) {
    std::string text(folder);
    if (text.find_first_of("\\/") == std::string::npos) text += '/';
    if ((result = store_name(text.c_str(), int(text.size()), &folder_offset)) < 0) return result;
  }
  pk_zip_entry_s* e = nullptr;
  if ((result = add_entry(&e)) < 0) return result;
  e->name_offset = name_offset;
  e->folder_offset = folder_offset;
  e->method = compress == 1 ? 8 : 0;
  if (!defer) {
    // The names move only when their pool grows: then every entry is
    // pointed again, else only the new one needs its pointer.
    if (pointed_names != nullptr && names.get_string_pointer(0) == pointed_names &&
        pointed_entries == entries.used - 1) {
      e->name = names.get_string_pointer(int(name_offset));
      pointed_entries = entries.used;
    } else {
      normalize_pointers();
    }
  }
  return 0;
}

int pk_zip::add_file_wrapup() { return normalize_pointers(); }

int pk_zip::write_zip(const char* output_name) {
  if (!output_name) return ERROR_PARAMETER;
  // An archive written over one of its own entries is refused, the file kept.
  if (mem::is_allocated(&entries)) {
    normalize_pointers();
    for (int i = 0; i < entries.used; i++) {
      const pk_zip_entry_s* e = entry(i);
      if (e->method & PK_ZIP_SKIP) continue;
      std::error_code ignored;
      if (std::filesystem::equivalent(std::string(base_folder) + e->name, output_name, ignored))
        return ERROR_FILE | ERROR_CT_WINDOWS | ERROR_DT_DESTINATION | int(win_error::file_exists);
    }
  }
  int result = 0;
  HANDLE output = file::create(output_name, 0x20001, &result);
  if (output == INVALID_HANDLE_VALUE) return result < 0 ? result : ERROR_FILE;
  return file::finish(output, write_zip(output));
}

namespace {

// The name inside the archive: the folder joined to the source's file-name
// part, with '/' between the parts.
std::string stored_name(const char* source, const char* folder) {
  char file_name[4096] = "";
  file::get_filename(source, file_name, sizeof file_name);
  std::string name = folder ? folder : "";
  if (!name.empty() && name.back() != '/' && name.back() != '\\') name += '/';
  name += file_name;
  std::replace(name.begin(), name.end(), '\\', '/');
  return name;
}

void local_header(unsigned char* h, uint32_t method, uint16_t time_word, uint16_t date_word, uint32_t crc,
                  uint32_t packed, uint32_t plain, size_t name_length) {
  std::memset(h, 0, 30);
  put32(h, 0x04034B50);
  put16(h + 4, 10);
  put16(h + 8, method & 0xFF);
  put16(h + 10, time_word);
  put16(h + 12, date_word);
  put32(h + 14, crc);
  put32(h + 18, packed);
  put32(h + 22, plain);
  put16(h + 26, uint32_t(name_length));
}

}  // namespace

// One deflate stream, reset between entries, and buffers that are not
// cleared: setting up zlib's window and tables for every small file cost
// more than compressing it.
// The archive goes out through a buffer of about a megabyte, so that a small
// entry costs no system call of its own; a local header still in the buffer
// gets its sizes and CRC there, one already written is rewritten in place.
struct pk_zip_writer_s {
  static constexpr size_t FLUSH_AT = 1 << 20;
  std::unique_ptr<unsigned char[]> in{new unsigned char[DATA_BLOCK]};
  std::unique_ptr<unsigned char[]> out{new unsigned char[DEFLATE_OUT]};
  z_stream stream{};
  bool ready = false;
  HANDLE output = INVALID_HANDLE_VALUE;
  std::vector<unsigned char> pending;
  uint64_t flushed = 0;  // the archive position of pending[0]

  ~pk_zip_writer_s() {
    if (ready) deflateEnd(&stream);
  }
  uint64_t position() const { return flushed + pending.size(); }
  int flush() {
    if (pending.empty()) return 0;
    int result = file::write(output, pending.data(), int(pending.size()));
    if (result < 0) return result;
    flushed += pending.size();
    pending.clear();
    return 0;
  }
  int put(const void* bytes, size_t count) {
    const unsigned char* at = static_cast<const unsigned char*>(bytes);
    pending.insert(pending.end(), at, at + count);
    return pending.size() >= FLUSH_AT ? flush() : 0;
  }
  // Bytes written earlier at `at` replaced by `count` new ones.
  int patch(uint64_t at, const void* bytes, size_t count) {
    if (at >= flushed) {
      std::memcpy(pending.data() + (at - flushed), bytes, count);
      return 0;
    }
    int result = file::write(output, bytes, int(count), at);
    return result < 0 ? result : file::set_position_end(output);
  }
  // The stream for a new entry: 0, or ERROR_SYNTAX when zlib refuses.
  int start() {
    if (ready) return deflateReset(&stream) == Z_OK ? 0 : ERROR_SYNTAX;
    stream = z_stream{};
    if (deflateInit2(&stream, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return ERROR_SYNTAX;
    ready = true;
    return 0;
  }
};

int pk_zip::write_zip(HANDLE output) {
  if (!mem::is_allocated(&entries)) return 0;
  normalize_pointers();
  pk_zip_writer_s writer;
  writer.output = output;
  int result = file::get_position(output, &writer.flushed);
  if (result < 0) return result;
  // What the central directory repeats of each written entry, read once.
  struct written_entry {
    pk_zip_entry_s* e;
    std::string name;
    uint16_t date_word, time_word;
    uint32_t attributes;
  };
  std::vector<written_entry> written;
  int total = entries.used;
  for (int i = 0; i < total; i++) {
    pk_zip_entry_s* e = entry(i);
    if (e->method & PK_ZIP_SKIP) continue;
    std::string source = std::string(base_folder) + e->name;
    written_entry w{e, stored_name(e->name, e->folder_offset ? names.get_string_pointer(int(e->folder_offset)) : ""), 0,
                    0, 0};
    dos_time(source.c_str(), &w.date_word, &w.time_word);
    if (file::get_file_attributes(source.c_str(), &w.attributes) < 0) w.attributes = 0;
    if (progress_hook && progress_window) progress_hook(progress_window, total ? i * 100 / total : 0, e->name);
    if ((result = write_entry(&writer, e, source.c_str(), w.name.c_str(), w.date_word, w.time_word)) < 0)
      return result;
    written.push_back(std::move(w));
  }
  uint64_t directory_start = writer.position();
  uint32_t directory_size = 0;
  for (const written_entry& w : written) {
    const pk_zip_entry_s* e = w.e;
    unsigned char h[46] = {};
    put32(h, 0x02014B50);
    put16(h + 4, 10);
    put16(h + 6, 10);
    put16(h + 10, e->method & 0xFF);
    put16(h + 12, w.time_word);
    put16(h + 14, w.date_word);
    put32(h + 16, e->crc32);
    put32(h + 20, e->compressed_size);
    put32(h + 24, e->uncompressed_size);
    put16(h + 28, uint32_t(w.name.size()));
    put32(h + 38, w.attributes);
    put32(h + 42, uint32_t(e->offset));
    if ((result = writer.put(h, 46)) < 0) return result;
    if ((result = writer.put(w.name.data(), w.name.size())) < 0) return result;
    directory_size += uint32_t(46 + w.name.size());
  }
  size_t count = written.size();
  if (count > 0xFFFF || directory_start > LIMIT_32 || directory_start + directory_size > LIMIT_32)
    return ERROR_OVERFLOW;
  unsigned char end[22] = {};
  put32(end, 0x06054B50);
  put16(end + 8, uint32_t(count));
  put16(end + 10, uint32_t(count));
  put32(end + 12, directory_size);
  put32(end + 16, uint32_t(directory_start));
  if ((result = writer.put(end, 22)) < 0) return result;
  return writer.flush();
}

// The local header goes out first with the sizes and CRC unknown, and is
// rewritten in place once the data has been encoded.
int pk_zip::write_entry(pk_zip_writer_s* writer, pk_zip_entry_s* e, const char* source,
                        const char* name, uint16_t date_word, uint16_t time_word) {
  uint64_t header_at = writer->position();
  if (header_at > LIMIT_32) return ERROR_OVERFLOW;
  int result = 0;
  size_t name_length = std::strlen(name);
  if (name_length > 0xFFFF) return ERROR_OVERFLOW;
  unsigned char h[30];
  local_header(h, e->method, time_word, date_word, 0, 0, 0, name_length);
  if ((result = writer->put(h, 30)) < 0) return result;
  if ((result = writer->put(name, name_length)) < 0) return result;
  uint32_t packed = 0, crc_value = 0, plain = 0;
  if ((result = write_encoded_file(writer, source, e->method & 0xFF, &packed, &crc_value, &plain)) < 0)
    return result;
  local_header(h, e->method, time_word, date_word, crc_value, packed, plain, name_length);
  if ((result = writer->patch(header_at, h, 30)) < 0) return result;
  e->compressed_size = packed;
  e->uncompressed_size = plain;
  e->offset = header_at;
  e->crc32 = crc_value;
  return 0;
}

int pk_zip::write_encoded_file(pk_zip_writer_s* writer, const char* source, uint32_t method,
                               uint32_t* compressed, uint32_t* crc_out, uint32_t* plain_out) {
  if (method != 0 && method != 8) return ERROR_FUNCTION_NOT_SUPPORTED;
  int result = 0;
  HANDLE input = file::open(source, 48, &result);
  if (input == INVALID_HANDLE_VALUE) return (result < 0 ? result : ERROR_FILE) | ERROR_DT_SOURCE;
  unsigned char* in = writer->in.get();
  unsigned char* out = writer->out.get();
  crc table;
  uint32_t reg;
  crc::start_crc(&reg);
  uint64_t plain = 0, packed = 0;
  bool deflating = method == 8;
  if (deflating && (result = writer->start()) < 0) {
    file::close(input);
    return result;
  }
  z_stream& s = writer->stream;
  auto write_out = [&](const unsigned char* bytes, size_t count) {
    if (!count) return 0;
    int r = writer->put(bytes, count);
    packed += count;
    return severe(r) ? (r | ERROR_DT_DESTINATION) : r;
  };
  for (bool ended = false; !ended && result >= 0;) {
    int done = 0;
    int r = file::read(input, in, DATA_BLOCK, &done);
    if (r < 0 && r != ERROR_EOD) {
      result = r | ERROR_DT_SOURCE;
      break;
    }
    ended = done < DATA_BLOCK;
    table.add_to_crc(&reg, in, size_t(done));
    plain += uint64_t(done);
    if (!deflating) {
      result = write_out(in, size_t(done));
      continue;
    }
    s.next_in = in;
    s.avail_in = uInt(done);
    int flush = ended ? Z_FINISH : Z_NO_FLUSH;
    int z;
    do {
      s.next_out = out;
      s.avail_out = DEFLATE_OUT;
      z = deflate(&s, flush);
      if (z == Z_STREAM_ERROR) result = ERROR_SYNTAX;
      if (result >= 0) result = write_out(out, DEFLATE_OUT - s.avail_out);
    } while (result >= 0 && (s.avail_out == 0 || (flush == Z_FINISH && z != Z_STREAM_END)));
  }
  file::close(input);
  if (result < 0) return result;
  if (plain > LIMIT_32 || packed > LIMIT_32) return ERROR_OVERFLOW;
  crc::finish_crc(&reg);
  *compressed = uint32_t(packed);
  *plain_out = uint32_t(plain);
  *crc_out = reg;
  return 0;
}

int pk_zip::dump_list() {
  normalize_pointers();
  support::adm_printf("pk_zip dump()");
  support::adm_printf("\tNo. Name --------------------------  --flags- -offset-   c_size   o_size   Full Name");
  for (int i = 0; i < entries.used; i++) {
    pk_zip_entry_s* e = entry(i);
    char file_name[4096] = "";
    if (e->name) file::get_filename(e->name, file_name, sizeof file_name);
    support::adm_printf("\t%3d %-32s %08X %08X  %8d %8d  %s", i, file_name, e->method, uint32_t(e->offset),
                        int(e->compressed_size), int(e->uncompressed_size), e->name ? e->name : "");
  }
  return 0;
}
