/*
 * Builds a list of the TrueType fonts found in the system's font folder and in the user's own,
 * each with family, style and path. Each folder is walked first, then its files are sorted and
 * read one by one. A file's header leads to its "name" table, and the US English family and style
 * records there become one entry. An entry is appended only after everything has been read and
 * converted, so a file that fails adds nothing.
 */
#include "FrameWork/Font/tables/font_file_list.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/strings/unicode.h"
#include "Platform/user_folders.h"

namespace {

constexpr int GROWTH_STEP = 20;

uint16_t be16(const unsigned char* at) { return static_cast<uint16_t>(at[0] << 8 | at[1]); }
uint32_t be32(const unsigned char* at) {
  return static_cast<uint32_t>(at[0]) << 24 | static_cast<uint32_t>(at[1]) << 16 | at[2] << 8 | at[3];
}

// An open font file: reads at a position, refusing anything past its end.
class font_file {
 public:
  explicit font_file(const char* path) {
    int result = 0;
    handle = file::open(path, file::FO_READ | file::FO_SHARE_READ | file::FO_NO_ERROR_REPORT, &result);
    if (handle == INVALID_HANDLE_VALUE) {
      // The error must not stay 0 when the open failed, because load_file learns of the failure
      // only through open_error().
      error = result < 0 ? result : ERROR_FILE;
      return;
    }
    uint32_t size32 = 0;
    uint64_t position = 0;
    if (!file::get_size_and_position(handle, &size, &position)) {
      file::get_size(handle, &size32);
      size = size32;
    }
  }
  ~font_file() {
    if (handle != INVALID_HANDLE_VALUE) file::close(handle);
  }
  font_file(const font_file&) = delete;
  font_file& operator=(const font_file&) = delete;

  int open_error() const { return error; }

  // `count` bytes at `position`, which must lie wholly within the file.
  bool read(uint64_t position, void* buffer, uint32_t count) {
    // The position is tested first, so the subtraction cannot wrap, and position plus count is
    // never formed, so it cannot overflow. In a file of 100 bytes, 8 bytes at 96 are refused, as
    // only 4 are left.
    if (position > size || count > size - position) return false;
    int done = 0;
    return file::read(handle, buffer, static_cast<int>(count), &done, static_cast<uint64_t>(position)) == 0 &&
           done == static_cast<int>(count);
  }

 private:
  HANDLE handle = INVALID_HANDLE_VALUE;
  uint64_t size = 0;
  int error = 0;
};

bool has_ttf_extension(const char* name) {
  size_t length = std::strlen(name);
  if (length < 4) return false;
  const char* dot = name + length - 4;
  // The bit 0x20 turns an upper-case letter into lower case, so ".TTF" matches too.
  return dot[0] == '.' && (dot[1] | 0x20) == 't' && (dot[2] | 0x20) == 't' && (dot[3] | 0x20) == 'f';
}

// A UTF-16 big-endian string as Windows-1252 text: a character the code
// page lacks becomes "?" (a surrogate pair one "?"). A text that does not
// fit the field fails, as the system's conversion does.
int utf16_to_field(const std::vector<unsigned char>& bytes, char* field, int size) {
  int used = 0;
  // Takes two bytes at a time, so an odd last byte is ignored.
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    char16_t unit = static_cast<char16_t>(bytes[i] << 8 | bytes[i + 1]);
    if (unit == 0) break;
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < bytes.size()) {
      char16_t low = static_cast<char16_t>(bytes[i + 2] << 8 | bytes[i + 3]);
      // Steps over the low half of a pair. The high half stays in unit, has no character in the
      // code page and gives the single "?".
      if (low >= 0xDC00 && low <= 0xDFFF) i += 2;
    }
    char byte = 0;
    if (unicode::unicode_char_to_ansi(unit, &byte) < 0) byte = '?';
    // Keeps one byte for the closing zero: a field of 4 bytes takes 3 characters, and a fourth
    // fails.
    if (used + 1 >= size) return ERROR_FILE;
    field[used++] = byte;
  }
  field[used] = 0;
  return 0;
}

// Copies up to the first zero byte. A text too long is cut to the field, where utf16_to_field
// would fail.
void bytes_to_field(const std::vector<unsigned char>& bytes, char* field, size_t size) {
  size_t length = 0;
  while (length < bytes.size() && bytes[length] && length + 1 < size) ++length;
  if (length) std::memcpy(field, bytes.data(), length);
  field[length] = 0;
}

}  // namespace

int font_file_list::init() { return allocate(sizeof(font_file_entry_s), "AFL", "List", 100); }

int font_file_list::realloc() {
  if (!is_allocated()) return ERROR_MEMORY;
  return make_room(GROWTH_STEP);
}

// Appends the file's entry. The small numbers added to ERROR_FILE tell which step failed. A file
// without a name table, or without both wanted names, answers 0 and adds nothing.
int font_file_list::load_file(const char* path) {
  if (!path) return ERROR_PARAMETER;
  font_file font(path);
  if (font.open_error()) return ERROR_FILE | (font.open_error() & 0xFFFF);
  unsigned char head[12];
  if (!font.read(0, head, sizeof head)) return ERROR_FILE | 1;
  // The file must start with version 1.0, the bytes 00 01 00 00, whose upper half is 1.
  if (be32(head) >> 16 != 1) return ERROR_FILE | 2;  // CFF outlines, collections
  const uint16_t tables = be16(head + 4);
  uint32_t name_offset = 0, name_length = 0;
  bool found = false;
  // The table records of 16 bytes follow the 12-byte header; offset and length of the table are at
  // bytes 8 and 12 of a record.
  for (uint16_t i = 0; i < tables && !found; ++i) {
    unsigned char record[16];
    if (!font.read(12 + 16ull * i, record, sizeof record)) return ERROR_FILE | 3;
    if ((record[0] | 0x20) == 'n' && (record[1] | 0x20) == 'a' && (record[2] | 0x20) == 'm' &&
        (record[3] | 0x20) == 'e') {
      name_offset = be32(record + 8);
      name_length = be32(record + 12);
      found = true;
    }
  }
  if (!found) return 0;
  unsigned char header[6];
  if (name_length < sizeof header || !font.read(name_offset, header, sizeof header)) return ERROR_FILE | 4;
  const uint16_t count = be16(header + 2);
  const uint32_t storage = be16(header + 4);
  struct wanted {
    uint16_t offset = 0, length = 0;
    bool found = false;
  } family, style;
  for (uint16_t i = 0; i < count && !(family.found && style.found); ++i) {
    unsigned char record[12];
    const uint64_t at = 6 + 12ull * i;
    // The record must end within the name table as well as within the file. The third record (i =
    // 2) starts at 6 + 24 = 30, so the table needs at least 42 bytes.
    if (at + sizeof record > name_length || !font.read(name_offset + at, record, sizeof record))
      return ERROR_FILE | 5;
    // 0x0409 is the language id of US English.
    if (be16(record + 4) != 0x0409) continue;
    const uint16_t id = be16(record + 6), length = be16(record + 8), offset = be16(record + 10);
    // Name id 1 is the family and 2 the style. An empty family is passed over, an empty style is
    // accepted, and the first match of each is kept.
    wanted* target = id == 1 && length ? &family : id == 2 ? &style : nullptr;
    if (!target || target->found) continue;
    target->offset = offset;
    target->length = length;
    target->found = true;
  }
  if (!family.found || !style.found) return 0;
  std::vector<unsigned char> names[2];
  const wanted* parts[2] = {&family, &style};
  for (int i = 0; i < 2; ++i) {
    if (parts[i]->length > STRING_MAX) return ERROR_FILE | 6;
    // Name offsets count from the string storage, which itself counts from the start of the name
    // table. The sum is made in 64 bits, so it cannot wrap before the range test.
    const uint64_t at = static_cast<uint64_t>(storage) + parts[i]->offset;
    if (at + parts[i]->length > name_length) return ERROR_FILE | 7;
    names[i].resize(parts[i]->length);
    if (parts[i]->length && !font.read(name_offset + at, names[i].data(), parts[i]->length)) return ERROR_FILE | 7;
  }
  int result = init();
  if (result < 0) return result;
  result = make_room(GROWTH_STEP);
  if (result < 0) return result;
  font_file_entry_s entry{};
  // The first byte of the family decides how both names are read: "Arial" as UTF-16 starts with 00
  // 41, as single bytes with 41.
  if (!names[0].empty() && names[0][0] != 0) {
    bytes_to_field(names[0], entry.family, sizeof entry.family);
    bytes_to_field(names[1], entry.style, sizeof entry.style);
  } else if (utf16_to_field(names[0], entry.family, sizeof entry.family) < 0 ||
             utf16_to_field(names[1], entry.style, sizeof entry.style) < 0) {
    return ERROR_FILE | 8;
  }
  // The entry was zeroed and its last byte is not written, so a path that is cut still ends in a
  // zero.
  std::strncpy(entry.path, path, sizeof entry.path - 1);
  *get_entry(append()) = entry;
  return 0;
}

int font_file_list::load_folder(const char* folder) {
  int result = init();
  if (result < 0) return result;
  // Linked folders are not entered, so a link back up cannot loop; files
  // are visited in name order within each folder.
  std::error_code error;
  std::filesystem::recursive_directory_iterator walk(
      folder, std::filesystem::directory_options::skip_permission_denied, error);
  std::vector<std::string> files;
  // A folder that cannot be opened sets the error, so the loop does not run and the folder counts
  // as empty.
  for (auto end = std::filesystem::recursive_directory_iterator(); !error && walk != end; walk.increment(error)) {
    const std::filesystem::directory_entry& entry = *walk;
    std::error_code kind;
    if (!entry.is_regular_file(kind)) continue;
    std::string path = entry.path().string();
    if (has_ttf_extension(path.c_str())) files.push_back(path);
  }
  std::sort(files.begin(), files.end());
  for (const std::string& path : files) {
    if (realloc() < 0) break;
    // A font that fails with a lesser error is skipped and the rest are still read; a severe one
    // ends the folder. Either way the fonts added so far stay and the answer is 0.
    if (IsSevere(load_file(path.c_str()))) break;
  }
  return 0;
}

int font_file_list::load() {
  int result = init();
  if (result < 0) return result;
  char folder[4096];
  result = file::get_font_path(folder);
  if (result < 0) return result;
  // The result is not looked at, so the user's folder is read whatever came of the first one.
  load_folder(folder);
  std::string user = platform::user_data_folder() + "/fonts";
  return load_folder(user.c_str());
}
