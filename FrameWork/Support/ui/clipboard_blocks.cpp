// The family's clipboard blocks: the control, exchange and delay-control
// headers (key lines after a signature, then optional raw data) written and
// read, the objects block, and the quick readers of a block's type.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/field_text.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_table.h"
#include "FrameWork/Support/ui/clipboard.h"
#include "FrameWork/Support/ui/clipboard_detail.h"
#include "Platform/win/clipboard.h"
#include "Platform/win/window.h"

namespace clipboard_detail {

namespace {

constexpr int BAD_BLOCK = static_cast<int>(0x80000002u);
constexpr size_t LONGEST_LINE = 1048574;

struct block_keys {
  const char* signature;
  const char* flags;
  const char* strings[4];
  const char* words[4];
  const char* data_size;
};

const block_keys control_keys = {"Quorvane Clipboard Control 1.0",
                                 "Control Flags",
                                 {"Control String A", "Control String B", "Control String C", "Control String D"},
                                 {"Control Word A", "Control Word B", "Control Word C", "Control Word D"},
                                 "Control Data Size"};
const block_keys exchange_keys = {"Quorvane Exchange Control 1.0",
                                  "Exchange Flags",
                                  {"Exchange String A", "Exchange String B", "Exchange String C", "Exchange String D"},
                                  {"Exchange Word A", "Exchange Word B", "Exchange Word C", "Exchange Word D"},
                                  "Exchange Data Size"};
const char delay_signature[] = "QVX Delay Control 1.0";

const block_keys& keys_of(block_kind kind) { return kind == BLOCK_EXCHANGE ? exchange_keys : control_keys; }

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\b'; }

// The key lines of a header, read from a block that may lack its NUL.
class line_reader {
 public:
  line_reader(const char* data, uint64_t size) : p_(data), end_(data + size) {}

  // The next line; false at the end of the header.
  bool next(std::string* key, std::string* value, bool* has_value) {
    while (p_ < end_ && *p_ && is_blank(*p_)) ++p_;
    if (p_ >= end_ || !*p_) return false;
    const char* start = p_;
    while (p_ < end_ && *p_ && *p_ != ':' && *p_ != '\r' && *p_ != '\n') ++p_;
    if (static_cast<size_t>(p_ - start) >= LONGEST_LINE) return false;
    key->assign(start, p_);
    value->clear();
    *has_value = p_ < end_ && *p_ == ':';
    if (!*has_value) return true;
    while (!key->empty() && is_blank(key->back())) key->pop_back();
    ++p_;
    while (p_ < end_ && (*p_ == ' ' || *p_ == '\t')) ++p_;
    start = p_;
    while (p_ < end_ && *p_ && *p_ != '\r' && *p_ != '\n') ++p_;
    if (static_cast<size_t>(p_ - start) >= LONGEST_LINE) return false;
    value->assign(start, p_);
    while (!value->empty() && is_blank(value->back())) value->pop_back();
    return true;
  }

  // Bytes after the header's NUL, or -1 when the block has no NUL.
  int64_t data_offset(const char* data) const {
    const char* nul = static_cast<const char*>(std::memchr(data, 0, static_cast<size_t>(end_ - data)));
    return nul ? nul + 1 - data : -1;
  }

 private:
  const char* p_;
  const char* end_;
};

// A hexadecimal value with an optional "0x"; false for any other character
// or a value beyond 32 bits.
bool hex_value(const std::string& text, uint32_t* value) {
  size_t i = text.size() > 1 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X') ? 2 : 0;
  if (i >= text.size()) return false;
  uint64_t v = 0;
  for (; i < text.size(); ++i) {
    char c = text[i];
    int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (d < 0) return false;
    v = v * 16 + static_cast<uint64_t>(d);
    if (v > 0xFFFFFFFFull) return false;
  }
  *value = static_cast<uint32_t>(v);
  return true;
}

void append_hex(std::string& text, const char* key, uint32_t value) {
  char number[16];
  std::snprintf(number, sizeof number, "0x%08X", value);
  text += key;
  text += number;
}

// "\r" + key + ":" + blanks up to the value's column.
std::string line_head(const char* key, int column) {
  std::string head = std::string("\r") + key + ":";
  head.append(std::max(1, column - static_cast<int>(std::strlen(key)) - 1), ' ');
  return head;
}

}  // namespace

std::string write_control_block(block_kind kind, const cb_control_s* record) {
  const block_keys& keys = keys_of(kind);
  std::string text = keys.signature;
  append_hex(text, "\rOperation Type:     ", record->type);
  text += "\rApplication Name:   " + std::string(record->app_name, strnlen(record->app_name, 256));
  text += "\rPlatform Code:      x64";
  if (record->source[0]) text += "\rBase Source File:   " + std::string(record->source, strnlen(record->source, 1024));
  // The exchange keys are one letter longer and keep the control lines' blanks.
  int shift = kind == BLOCK_EXCHANGE ? 1 : 0;
  append_hex(text, line_head(keys.flags, 20 + shift).c_str(), record->flags);
  for (int i = 0; i < 4; ++i)
    if (record->strings[i]) text += line_head(keys.strings[i], 20 + shift) + record->strings[i];
  for (int i = 0; i < 4; ++i)
    if (record->words[i]) append_hex(text, line_head(keys.words[i], 20 + shift).c_str(), record->words[i]);
  if (record->data_size) append_hex(text, line_head(keys.data_size, 20 + shift).c_str(), record->data_size);
  text += '\r';
  text += '\0';
  if (record->data_size > 0 && record->data)
    text.append(static_cast<const char*>(record->data), static_cast<size_t>(record->data_size));
  return text;
}

std::string write_delay_block(const cb_delaycon_s* record) {
  std::string text = delay_signature;
  append_hex(text, "\rOperation Type:     ", record->type);
  text += "\rApplication Name:   " + std::string(record->app_name, strnlen(record->app_name, 256));
  if (record->source[0]) text += "\rBase Source File:   " + std::string(record->source, strnlen(record->source, 1024));
  text += '\0';
  return text;
}

int read_control_block(block_kind kind, const char* data, uint64_t size, cb_control_s* record, const int32_t sizes[4]) {
  const block_keys& keys = keys_of(kind);
  line_reader lines(data, size);
  std::string key, value;
  bool has_value = false;
  if (!lines.next(&key, &value, &has_value) || key != keys.signature) return BAD_BLOCK;
  while (lines.next(&key, &value, &has_value)) {
    if (!has_value) continue;
    uint32_t number = 0;
    if (key == "Operation Type") {
      if (hex_value(value, &number) && number <= 255) record->type = static_cast<uint8_t>(number);
    } else if (key == "Application Name") {
      support::copy_to_field(record->app_name, sizeof record->app_name, value);
    } else if (key == "Platform Code") {
      support::copy_to_field(record->platform, sizeof record->platform, value);
    } else if (key == "Base Source File") {
      support::copy_to_field(record->source, sizeof record->source, value);
    } else if (key == keys.flags) {
      if (hex_value(value, &number)) record->flags = number;
    } else if (key == keys.data_size) {
      if (hex_value(value, &number)) record->data_size = static_cast<int32_t>(number);
    } else {
      for (int i = 0; i < 4; ++i) {
        if (key == keys.words[i] && hex_value(value, &number)) record->words[i] = number;
        if (key != keys.strings[i] || !record->strings[i]) continue;
        size_t room = sizes && sizes[i] > 0 ? static_cast<size_t>(sizes[i]) : CB_STRING_DEFAULT_SIZE;
        // Exchange strings are taken whole or not at all.
        if (kind == BLOCK_EXCHANGE && value.size() >= room) continue;
        support::copy_to_field(record->strings[i], room, value);
      }
    }
  }
  if (record->data_size != 0 && record->data) {
    int64_t offset = lines.data_offset(data);
    uint64_t wanted = static_cast<uint32_t>(record->data_size);
    if (offset < 0 || size - static_cast<uint64_t>(offset) < wanted) return BAD_BLOCK;
    std::memcpy(record->data, data + offset, wanted);
  }
  return 0;
}

int read_delay_block(const char* data, uint64_t size, cb_delaycon_s* record) {
  line_reader lines(data, size);
  std::string key, value;
  bool has_value = false;
  if (!lines.next(&key, &value, &has_value) || key != delay_signature) return BAD_BLOCK;
  while (lines.next(&key, &value, &has_value)) {
    if (!has_value) continue;
    uint32_t number = 0;
    if (key == "Operation Type") {
      if (hex_value(value, &number) && number <= 255) record->type = static_cast<uint8_t>(number);
    } else if (key == "Application Name") {
      support::copy_to_field(record->app_name, sizeof record->app_name, value);
    } else if (key == "Base Source File") {
      support::copy_to_field(record->source, sizeof record->source, value);
    }
  }
  return 0;
}

}  // namespace clipboard_detail

using namespace clipboard_detail;

namespace {

const char* format_name_of(block_kind kind) {
  return kind == BLOCK_EXCHANGE ? "clipboard::get_exchange"
         : kind == BLOCK_DELAY  ? "clipboard::get_delay_control"
                                : "clipboard::get_control";
}

// Places one block of bytes under a format; the post operations' failures.
int post_bytes(clipboard* object, unsigned format, const std::string& bytes, const char* name) {
  void* block = win::GlobalAlloc(win::GMEM_MOVEABLE, bytes.size());
  void* data = block ? win::GlobalLock(block) : nullptr;
  if (!data) {
    mb::memory(name, 1);
    if (block) win::GlobalFree(block);
    return ERROR_MEMORY;
  }
  std::memcpy(data, bytes.data(), bytes.size());
  win::GlobalUnlock(block);
  if (!object->set_clipboard_data(format, block)) {
    int error = static_cast<int>(win::GetLastError());
    mb::internal(name, 2, error);
    win::GlobalFree(block);
    return ERROR_WINDOWS_API | error;
  }
  return 0;
}

}  // namespace

int clipboard::setup_control(cb_control_s* record, int type, const char* source) {
  std::memset(record, 0, sizeof *record);
  record->type = static_cast<uint8_t>(type);
  std::snprintf(record->app_name, sizeof record->app_name, "%s", support::app()->app_name);
  if (source) std::snprintf(record->source, sizeof record->source, "%s", source);
  std::strcpy(record->platform, "x64");
  return 0;
}

int clipboard::setup_exchange(cb_exchange_s* record, int type, const char* source) {
  return setup_control(record, type, source);
}

int clipboard::setup_delay_control(cb_delaycon_s* record, int type, const char* source) {
  std::memset(record, 0, sizeof *record);
  record->type = static_cast<uint8_t>(type);
  std::snprintf(record->app_name, sizeof record->app_name, "%s", support::app()->app_name);
  if (source) std::snprintf(record->source, sizeof record->source, "%s", source);
  return 0;
}

int clipboard::check_control_platform(cb_control_s* record) {
  if (!record->platform[0]) std::strcpy(record->platform, "x86");
  if (std::strcmp(record->platform, "x64") == 0) return 0;
  mb::ok(support::base_module(), 7097);
  return ERROR_CANCEL | 0x100000;
}

int clipboard::get_object_description(int type, char* out) {
  out[0] = 0;
  if (type > 99) return 0;
  const char* text = support::load_string(1600 + type);
  if (!text) {
    mb::internal("xString::get_string", 1, 1600 + type);
    return 0;
  }
  std::snprintf(out, 256, "%s", text);
  return 0;
}

int clipboard::post_control(const cb_control_s* record) {
  return post_bytes(this, format_ids_[CBF_CONTROL], write_control_block(BLOCK_CONTROL, record),
                    "clipboard::post_control");
}

int clipboard::post_exchange(const cb_exchange_s* record) {
  return post_bytes(this, format_ids_[CBF_EXCHANGE], write_control_block(BLOCK_EXCHANGE, record),
                    "clipboard::post_exchange");
}

int clipboard::post_delay_control(const cb_delaycon_s* record) {
  return post_bytes(this, format_ids_[CBF_DELAY_CONTROL], write_delay_block(record), "clipboard::post_delay_control");
}

int clipboard::post_object_records(const cb_object_s* records, int count) {
  if (count < 0 || (count > 0 && !records)) return ERROR_PARAMETER;
  std::string bytes(reinterpret_cast<const char*>(records), static_cast<size_t>(count) * sizeof(cb_object_s));
  return post_bytes(this, format_ids_[CBF_OBJECTS], bytes, "clipboard::post_object_records");
}

namespace {

// Gets and locks a block for one of the readers; 0 with the bytes, or the
// reader's error (reported unless `quiet`).
int read_block(clipboard* object, unsigned format, const char* name, bool quiet, std::string* bytes) {
  if (!format || !clipboard::is_format_available(format)) return ERROR_SOFT;
  void* block = object->get_clipboard_data(format);
  if (!block) {
    int error = static_cast<int>(win::GetLastError());
    if (!quiet) mb::internal(name, 1, error);
    return ERROR_WINDOWS_API | error;
  }
  const char* data = static_cast<const char*>(win::GlobalLock(block));
  if (!data) {
    int error = static_cast<int>(win::GetLastError());
    if (!quiet) mb::internal(name, 3, error);
    return ERROR_WINDOWS_API | error;
  }
  bytes->assign(data, win::GlobalSize(block));
  win::GlobalUnlock(block);
  return 0;
}

// Opens a clipboard of its own (with the retries) and reads one block
// quietly, for the readers that only peek at a block's type or source.
int quick_read(unsigned format, const char* name, std::string* bytes) {
  clipboard object;
  int opened = object.open_existing(nullptr);
  if (opened < 0) return opened;
  return read_block(&object, format, name, true, bytes);
}

// A control or exchange block read quietly into `record`.
int quick_read_control(block_kind kind, unsigned format, const char* name, cb_control_s* record) {
  std::string bytes;
  int got = quick_read(format, name, &bytes);
  if (got < 0) return got;
  return read_control_block(kind, bytes.data(), bytes.size(), record, nullptr);
}

// A control or exchange record as a reader starts it: no type, no names.
void clear_control(cb_control_s* record) {
  record->type = CB_NO_TYPE;
  record->app_name[0] = record->source[0] = 0;
  record->flags = 0;
  std::memset(record->words, 0, sizeof record->words);
}

// The bytes of one of the family's blocks when the clipboard offers it,
// opening the clipboard first unless the caller holds it open.
int read_offered_block(clipboard* object, unsigned format, const char* name, std::string* bytes) {
  if (!clipboard::is_format_available(format)) return ERROR_SOFT;
  if (!object->is_clipboard_open()) {
    int opened = object->open_existing(nullptr);
    if (opened < 0) return opened;
  }
  return read_block(object, format, name, false, bytes);
}

}  // namespace

int clipboard::get_control(cb_control_s* record, const cb_ctrl_size_s* sizes) {
  std::string bytes;
  int got = read_offered_block(this, format_ids_[CBF_CONTROL], format_name_of(BLOCK_CONTROL), &bytes);
  if (got < 0) return got;
  clear_control(record);
  return read_control_block(BLOCK_CONTROL, bytes.data(), bytes.size(), record, sizes ? sizes->sizes : nullptr);
}

int clipboard::get_exchange(cb_exchange_s* record, int size_a, int size_b, int size_c, int size_d) {
  std::string bytes;
  int got = read_offered_block(this, format_ids_[CBF_EXCHANGE], format_name_of(BLOCK_EXCHANGE), &bytes);
  if (got < 0) return got;
  clear_control(record);
  const int32_t sizes[4] = {size_a, size_b, size_c, size_d};
  return read_control_block(BLOCK_EXCHANGE, bytes.data(), bytes.size(), record, sizes);
}

int clipboard::get_delay_control(cb_delaycon_s* record) {
  std::string bytes;
  int got = read_offered_block(this, format_ids_[CBF_DELAY_CONTROL], format_name_of(BLOCK_DELAY), &bytes);
  if (got < 0) return got;
  record->type = CB_NO_TYPE;
  record->app_name[0] = record->source[0] = 0;
  return read_delay_block(bytes.data(), bytes.size(), record);
}

int clipboard::get_control_type(int* data_size) {
  cb_control_s record{};
  int read = quick_read_control(BLOCK_CONTROL, registered_id(CBF_CONTROL), "clipboard::get_control", &record);
  if (read < 0) return read;
  if (data_size) *data_size = record.data_size;
  return record.type;
}

int clipboard::get_control_source(char* out, int size) {
  cb_control_s record{};
  int read = quick_read_control(BLOCK_CONTROL, registered_id(CBF_CONTROL), "clipboard::get_control", &record);
  if (read < 0) return read;
  if (out) support::copy_to_field(out, size > 0 ? static_cast<size_t>(size) : CB_STRING_DEFAULT_SIZE, record.source);
  return record.type;
}

int clipboard::get_exchange_type(int* data_size) {
  cb_exchange_s record{};
  int read = quick_read_control(BLOCK_EXCHANGE, registered_id(CBF_EXCHANGE), "clipboard::get_exchange", &record);
  if (read < 0) return read;
  if (data_size) *data_size = record.data_size;
  return record.type;
}

int clipboard::get_delay_control_type() {
  std::string bytes;
  int got = quick_read(registered_id(CBF_DELAY_CONTROL), "clipboard::get_delay_control", &bytes);
  if (got < 0) return got;
  cb_delaycon_s record{};
  int read = read_delay_block(bytes.data(), bytes.size(), &record);
  return read < 0 ? read : record.type;
}
