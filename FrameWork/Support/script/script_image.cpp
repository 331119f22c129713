// Bitmap and icon definitions in a script's resource section: the bytes of
// a named image file, or hexadecimal data written between "begin" and "end",
// kept unchanged in the resource data area; and the compact text form that
// writes any stored resource back out.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/files/file_uri.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/strings/xstring_ascii.h"
#include "FrameWork/Support/strings/xstring_hex.h"
#include "Platform/file_handle.h"
#include "Platform/win_error.h"

namespace {

constexpr int DUMP_BYTES_PER_LINE = 64;


bool is_data_blank(char c) { return c == 8 || c == 9 || c == 10 || c == 12 || c == 13 || c == 32; }

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The next word of the line: its length, 0 at the end, -1 when too long.
int next_image_word(script* owner, sl_resource_reader_s* reader) {
  int result = owner->process_resources_next_term(&reader->scan);
  if (result == ERROR_EOD) {
    reader->scan.word[0] = 0;
    return 0;
  }
  return result < 0 ? -1 : result;
}

bool is_absolute(const char* name) {
  bool letter = (name[0] >= 'a' && name[0] <= 'z') || (name[0] >= 'A' && name[0] <= 'Z');
  if (letter && name[1] == ':' && (name[2] == '\\' || name[2] == '/')) return true;
  if (name[0] == '/' || name[0] == '\\' || file::is_path_unc(name)) return true;
  return file::get_uri_scheme(name, nullptr) != URI_SCHEME_NONE;
}

// ---- In-script data ----

// The bytes of a quoted data word: hexadecimal bytes between blanks, each
// optionally with "0x". 0, or the failing message id negated.
int decode_quoted(const char* word, int length, std::vector<uint8_t>* bytes, const char** why) {
  for (int at = 1; at < length - 1;) {
    while (at < length - 1 && is_data_blank(word[at])) at++;
    if (at >= length - 1) break;
    int start = at;
    while (at < length - 1 && !is_data_blank(word[at])) at++;
    int digits = start;
    if (at - start > 2 && word[start] == '0' && (word[start + 1] == 'x' || word[start + 1] == 'X')) digits += 2;
    int value = 0;
    bool good = digits < at;
    for (int n = digits; good && n < at; n++) {
      int digit = hex_value(word[n]);
      good = digit >= 0 && (value = value * 16 + digit) <= 255;
    }
    if (!good) {
      *why = "Error in Encoding";
      return -SL_RES_M_SYNTAX;
    }
    if (static_cast<int>(bytes->size()) >= SL_IMAGE_LINE_BYTES) {
      *why = "Encoded Field Too Large";
      return -SL_RES_M_TOO_LARGE;
    }
    bytes->push_back(static_cast<uint8_t>(value));
  }
  return 0;
}

int decode_compact(const char* word, int length, std::vector<uint8_t>* bytes, const char** why) {
  if (length / 2 > SL_IMAGE_LINE_BYTES) {
    *why = "Encoded Field Too Large";
    return -SL_RES_M_TOO_LARGE;
  }
  bytes->resize(SL_IMAGE_LINE_BYTES);
  int result = xString::hex_to_buffer(word, length, bytes->data(), SL_IMAGE_LINE_BYTES);
  // A lone last digit makes no byte: it is as bad as any other digit.
  if (result < 0 || length % 2 != 0) {
    *why = result == ERROR_OVERFLOW ? "Encoded Field Too Large" : "Error in Encoding";
    return result == ERROR_OVERFLOW ? -SL_RES_M_TOO_LARGE : -SL_RES_M_SYNTAX;
  }
  bytes->resize(static_cast<size_t>(result));
  return 0;
}

// The begin line: "begin" or "{", optionally "compact".
int read_begin(script* owner, sl_resource_reader_s* reader, bool* compact) {
  int line = reader->statement;
  int result = next_image_word(owner, reader);
  if (result <= 0 || !(xString::detail::equal_no_case(reader->scan.word, "begin") || std::strcmp(reader->scan.word, "{") == 0))
    return owner->resource_log_error(line, SL_RES_M_BEGIN, "");
  result = next_image_word(owner, reader);
  *compact = result > 0 && xString::detail::equal_no_case(reader->scan.word, "compact");
  if (*compact) result = next_image_word(owner, reader);
  if (result != 0) return owner->resource_log_error(line, SL_RES_M_BEGIN, "Extraneous Data");
  return 0;
}

// One data line: its bytes appended to the data area; 1 at the end line.
int read_data_line(script* owner, sl_resource_reader_s* reader, bool compact) {
  int line = reader->statement;
  int length = next_image_word(owner, reader);
  if (length < 0) return owner->resource_log_error(line, SL_RES_M_TOO_LARGE, "Encoded Field Too Large");
  const char* word = reader->scan.word;
  if (xString::detail::equal_no_case(word, "end") || std::strcmp(word, "}") == 0) return 1;
  std::vector<uint8_t> bytes;
  const char* why = "";
  int result = 0;
  if (compact) {
    result = decode_compact(word, length, &bytes, &why);
  } else if (length < 2 || word[0] != '\'' || word[length - 1] != '\'') {
    why = "Missing Quote";
    result = -SL_RES_M_SYNTAX;
  } else {
    result = decode_quoted(word, length, &bytes, &why);
  }
  if (result < 0) return owner->resource_log_error(line, -result, why);
  if (next_image_word(owner, reader) != 0) return owner->resource_log_error(line, SL_RES_M_UNKNOWN, "Extraneous Data");
  return owner->process_resources_put_data(bytes.data(), static_cast<uint32_t>(bytes.size()), nullptr);
}

}  // namespace

// ---- The two forms ----

namespace {

int load_in_script(script* owner, sl_resource_reader_s* reader, int entry) {
  // The begin, data and end lines carry the data mark: the stored bytes
  // stand for them when the script is written out again.
  int result = owner->resource_next_line(reader);
  if (result < 0) return result;
  owner->program.epm.at(reader->statement)->word |= SEP_RESOURCE_DATA;
  bool compact = false;
  result = read_begin(owner, reader, &compact);
  if (result < 0) return result;
  uint32_t start = owner->preprocess.resource_write;
  for (;;) {
    result = owner->resource_next_line(reader);
    if (result < 0) return result;
    owner->program.epm.at(reader->statement)->word |= SEP_RESOURCE_DATA;
    result = read_data_line(owner, reader, compact);
    if (result < 0) return result;
    if (result == 1) break;
  }
  auto* entries = static_cast<sl_resource_s*>(owner->preprocess.resources.get_pointer());
  entries[entry].length = owner->preprocess.resource_write - start;
  return reader->statement + 1;
}

// The file's path: as written when absolute, else beside the source file
// that holds the line.
int image_path(script* owner, const sl_resource_reader_s& reader, const char* name, char* path) {
  std::string written = name;
  for (char& c : written)
    if (c == '\\') c = '/';
  if (is_absolute(written.c_str())) {
    std::snprintf(path, SL_IMAGE_NAME_SIZE, "%s", written.c_str());
    return 0;
  }
  const sl_file_s* source = owner->program.efm.at(reader.file);
  char folder[SL_IMAGE_NAME_SIZE] = "";
  if (source == nullptr || file::get_path(source->path, folder, sizeof folder) < 0) return ERROR_PARAMETER;
  if (folder[0] == 0) return ERROR_PARAMETER;
  return file::add_paths(folder, written.c_str(), path, SL_IMAGE_NAME_SIZE) < 0 ? ERROR_PARAMETER : 0;
}

int load_file(script* owner, sl_resource_reader_s* reader, const char* name, int entry) {
  int line = reader->statement;
  char path[SL_IMAGE_NAME_SIZE];
  if (image_path(owner, *reader, name, path) < 0) return owner->resource_log_error(line, SL_RES_M_ACCESS, "");
  int code = 0;
  HANDLE handle = file::open(path, file::FO_READ | file::FO_NO_ERROR_REPORT, &code);
  char text[32];
  // A device, FIFO or socket is no image file.
  if (handle != INVALID_HANDLE_VALUE && !platform::file_is_regular(handle)) {
    code = ERROR_FILE_EXTERNAL | static_cast<int>(win_error::get_last() & 0xFFFF);
    file::close(handle);
    handle = INVALID_HANDLE_VALUE;
  }
  if (handle == INVALID_HANDLE_VALUE) {
    std::snprintf(text, sizeof text, "Code 0x%08X", static_cast<uint32_t>(code));
    return owner->resource_log_error(line, SL_RES_M_ACCESS, text);
  }
  uint32_t size = 0;
  int result = file::get_size(handle, &size);
  std::vector<uint8_t> bytes;
  if (result >= 0 && size > 0 && size < 0x7FFFFFFF) {
    bytes.resize(size + 1);  // the data keeps a zero byte after it
    int done = 0;
    result = file::read(handle, bytes.data(), static_cast<int>(size), &done);
    if (result >= 0 && static_cast<uint32_t>(done) != size) result = ERROR_EOD;
  }
  file::close(handle);
  if (result >= 0 && size == 0) return owner->resource_log_error(line, SL_RES_M_CONTENT, "");
  if (result < 0 || size >= 0x7FFFFFFF) {
    std::snprintf(text, sizeof text, "Code 0x%08X", static_cast<uint32_t>(result < 0 ? result : ERROR_OVERFLOW));
    return owner->resource_log_error(line, SL_RES_M_CONTENT, text);
  }
  result = owner->process_resources_put_data(bytes.data(), size + 1, nullptr);
  if (result < 0) return result;
  auto* entries = static_cast<sl_resource_s*>(owner->preprocess.resources.get_pointer());
  entries[entry].length = size;
  return line + 1;
}

}  // namespace

int script::load_image_resource(int line, uint32_t type) {
  sl_statement_s* header = program.epm.at(line);
  if (header == nullptr) return ERROR_PARAMETER;
  int result = process_resources_init();
  if (result < 0) return result;
  sl_resource_reader_s reader;
  reader.header = line;
  reader.file = header->file;
  result = resource_read_line(&reader, line);
  if (result < 0) return result;
  // The name, unique among the script's resources.
  sl_resource_s entry = {};
  int length = next_image_word(this, &reader);
  if (length < 0 || length >= static_cast<int>(sizeof entry.name)) return resource_log_error(line, SL_RES_M_TOO_LARGE, "");
  std::memcpy(entry.name, reader.scan.word, size_t(length) + 1);
  if (find_resource(entry.name, nullptr) >= 0) {
    if (extended_error_text[0] == 0) set_extended_error_data("['%s']", entry.name);
    return resource_log_error(line, SL_RES_M_DUPLICATE_NAME, "");
  }
  if (next_image_word(this, &reader) <= 0 ||
      !(xString::detail::equal_no_case(reader.scan.word, "bitmap") || xString::detail::equal_no_case(reader.scan.word, "icon")))
    return resource_log_error(line, SL_RES_M_EXPECTED, "");
  // An optional quoted file name, alone.
  length = next_image_word(this, &reader);
  char name[SL_IMAGE_NAME_SIZE] = "";
  if (length != 0) {
    if (length < 0 || reader.scan.word[0] != '"' || file::get_filename_from_quotes(reader.scan.word, name) < 0)
      return resource_log_error(line, SL_RES_M_TOO_LARGE, "");
    if (next_image_word(this, &reader) != 0) return resource_log_error(line, SL_RES_M_EXTRA, "");
  }
  entry.type = type;
  entry.line = line;
  entry.offset = preprocess.resource_write;
  int index = process_resources_add_entry(&entry);
  if (index < 0) return index;
  return length != 0 ? load_file(this, &reader, name, index) : load_in_script(this, &reader, index);
}

// ---- The compact text form ----

int script::resource_item_hex_dump(const char* name, xStringPool* pool) {
  if (pool == nullptr) return ERROR_PARAMETER;
  sl_resource_s entry = {};
  if (name == nullptr || find_resource(name, &entry) < 0) return ERROR_EOD;
  static const char* const words[] = {"\tbitmap", "\tdialog", "\ticon"};
  if (entry.type < 1 || entry.type > 3) return ERROR_CONTEXT;
  const auto* data = static_cast<const uint8_t*>(preprocess.resource_data.get_pointer());
  std::string text = std::string(entry.name) + words[entry.type - 1];
  int result = pool->append_string(text.c_str());
  if (result >= 0) result = pool->append_string_line_ending();
  if (result >= 0) result = pool->append_string("begin compact");
  if (result >= 0) result = pool->append_string_line_ending();
  static const char digits[] = "0123456789ABCDEF";
  for (uint32_t at = 0; result >= 0 && at < entry.length; at += DUMP_BYTES_PER_LINE) {
    std::string line;
    for (uint32_t n = at; n < entry.length && n < at + DUMP_BYTES_PER_LINE; n++) {
      line += digits[data[entry.offset + n] >> 4];
      line += digits[data[entry.offset + n] & 0xF];
    }
    result = pool->append_string(line.c_str(), static_cast<int>(line.size()));
    if (result >= 0) result = pool->append_string_line_ending();
  }
  if (result >= 0) result = pool->append_string("end");
  if (result >= 0) result = pool->append_string_line_ending();
  return result < 0 ? result : 0;
}
