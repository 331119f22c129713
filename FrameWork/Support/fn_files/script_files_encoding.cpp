// Encoding, copying and compression for scripts: text as XML character data
// and back, strings and files as Base64, Base32 or uuencoding, file copies,
// zlib compression of files and run-length coding of arrays.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/files/file_copy.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/filetypes/rle.h"
#include "FrameWork/Support/filetypes/zlib_wrapper.h"
#include "FrameWork/Support/fn_files/script_files_detail.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_handles.h"
#include "FrameWork/Support/script/variable_pool.h"
#include "FrameWork/Support/strings/encoding.h"
#include "FrameWork/Support/strings/xstring_pcdata.h"

// The bytes of an object a coder reads or writes: a pool's text or a data
// object's block.
struct sl_object_bytes_s {
  xStringPool* pool = nullptr;
  mem_acd_s* block = nullptr;
};

namespace {

constexpr int PATH_BYTES = 4096;
constexpr int PCDATA_OUTPUT = 2097152;  // 2,097,151 bytes and the terminator
constexpr uint32_t MODE_MASK = 0x0000000F;
constexpr uint32_t NO_LINE_ENDINGS = 0x00010000;
constexpr uint32_t ENCODE_LINE_ENDINGS = 0x00020000;
constexpr int BASE64 = 0, UUENCODING = 1, BASE32 = 2;
constexpr int BAD_CODING = ERROR_RANGE | 1;
constexpr int NOT_AN_ENCODING_OBJECT = ERROR_FILE | 0x200006;
constexpr int MAX_INDENT = 31;
constexpr uint32_t DEFAULT_MARKER = 0xEEEEEEEE;
constexpr int FO_SHARED_READ = 0x30;

std::string without_line_endings(const std::string& text, bool escape) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      if (escape) out += "\\r";
      ++i;
      continue;
    }
    out += text[i];
  }
  return out;
}

// Room for size bytes in a data object's block; an object made without
// memory gets it now.
int reserve_block(mem_acd_s* block, int size) {
  int wanted = std::max(size, 1);
  if (mem::is_allocated(block)) return block->allocated < size ? mem::realloc(block, -wanted) : 0;
  char descriptor[sizeof block->id_name], tag[sizeof block->class_name];
  std::memcpy(descriptor, block->id_name, sizeof descriptor);
  std::memcpy(tag, block->class_name, sizeof tag);
  descriptor[sizeof descriptor - 1] = tag[sizeof tag - 1] = 0;
  block->flags |= MEM_SILENT;
  int result = mem::alloc(block, 1, descriptor, tag, wanted, 1);
  if (result >= 0) block->used = 0;
  return result;
}

void trim_trailing_space(char* text) {
  size_t length = std::strlen(text);
  while (length > 0 && std::strchr(" \t\n\r\b\f", text[length - 1]) != nullptr) text[--length] = 0;
}

}  // namespace

// ---- Shared steps ----

// A handle of a pool or data object for the coders: 0 with *data set; 0
// with the last error set (unknown handle or kind); ERROR_CONDITION after
// an internal report for an object that cannot be found.
int script::encoding_object(void* handle, const char* function, sl_object_bytes_s* data, bool* refused) {
  *refused = true;
  int kind = get_object_type(handle);
  if (handle == nullptr || kind < 0) {
    set_last_error(NOT_AN_ENCODING_OBJECT);
    return 0;
  }
  if (kind != SL_HANDLE_POOL && kind != SL_HANDLE_DATA) {
    set_last_error(NOT_AN_ENCODING_OBJECT);
    set_last_error("Inappropriate object type");
    return 0;
  }
  if (kind == SL_HANDLE_POOL) data->pool = find_pool_object(handle);
  else data->block = find_mem_object(handle);
  if (data->pool == nullptr && data->block == nullptr) {
    mb::internal(function, kind == SL_HANDLE_POOL ? 1 : 2, -1);
    return ERROR_CONDITION;
  }
  *refused = false;
  return 0;
}

// The common start of the text conversions: one ANSI text of any length.
int script::xml_text_conversion(sp_call_s* call, int (*convert)(const char*, char*, int*, int), int flags) {
  int n = 0, error = 0;
  char* text = get_parameter_as_astring(call, &n, &error);
  if (text == nullptr) return error;
  int result = check_last_parameter(call, n);
  if (result < 0) return result;
  std::vector<char> out(PCDATA_OUTPUT, 0);
  int position = 0;
  int outcome = convert != nullptr ? convert(text, out.data(), &position, PCDATA_OUTPUT)
                                   : xString::append_string_as_pcdata(text, out.data(), &position, PCDATA_OUTPUT, flags);
  if (outcome < 0) set_last_error(outcome);
  return set_return_value(call, out.data());
}

int script::ansi_text_to_xml(sp_call_s* call) { return xml_text_conversion(call, nullptr, 0); }

int script::xml_text_to_ansi(sp_call_s* call) { return xml_text_conversion(call, xString::append_pcdata_as_text, 0); }

int script::xml_text_to_utf(sp_call_s* call) { return xml_text_conversion(call, xString::append_pcdata_as_utf, 0); }

// ---- Strings ----

int script::encode_string(sp_call_s* call) {
  int n = 0, mode = 0, indent = 0, result = 0;
  const char* bytes = nullptr;
  int count = 0;
  void* handle = nullptr;
  bool by_handle = get_parameter_base_type(call, 0) == VP_BASE_HANDLE ||
                   (get_parameter_base_type(call, 0) == VP_BASE_INTEGER && call->parameter[0].integer_value == 0);
  if (by_handle) {
    if ((result = get_parameter(call, &n, &handle)) < 0) return result;
  } else {
    int error = 0;
    char* text = get_parameter_as_astring(call, &n, &error);
    if (text == nullptr) return error;
    bytes = text;
    count = static_cast<int>(std::strlen(text));
  }
  if ((result = get_optional_parameter(call, &n, &mode)) < 0) return result;
  if ((result = get_optional_parameter(call, &n, &indent)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (by_handle) {
    sl_object_bytes_s data;
    bool refused = false;
    if ((result = encoding_object(handle, "script::encode_string", &data, &refused)) < 0) return result;
    if (refused) return set_return_value(call, "");
    if (data.pool != nullptr) {
      count = data.pool->get_pool_size();
      bytes = count > 0 ? data.pool->get_string_pointer(0) : "";
    } else {
      count = data.block->used;
      bytes = static_cast<const char*>(data.block->pointer);
    }
  }
  int coding = static_cast<int>(static_cast<uint32_t>(mode) & MODE_MASK);
  if (coding != BASE64 && coding != BASE32) {
    set_last_error(BAD_CODING);
    return set_return_value(call, "");
  }
  xStringPool out;
  const auto* data = reinterpret_cast<const uint8_t*>(bytes);
  int outcome = coding == BASE64
                    ? encoding::base64_encode_buffer(data, &out, count, indent >= 1 && indent <= MAX_INDENT ? indent : 0,
                                                     nullptr)
                    : encoding::base32_encode_buffer(data, count, &out);
  if (outcome < 0) {
    set_last_error(outcome);
    return set_return_value(call, "");
  }
  int size = out.get_pool_size();
  std::string text(size > 0 ? out.get_string_pointer(0) : "", size_t(std::max(size, 0)));
  uint32_t flags = static_cast<uint32_t>(mode);
  if (flags & NO_LINE_ENDINGS) text = without_line_endings(text, false);
  else if (flags & ENCODE_LINE_ENDINGS) text = without_line_endings(text, true);
  return set_return_value(call, text.c_str());
}

int script::decode_string(sp_call_s* call) {
  int n = 0, mode = 0, error = 0, result = 0;
  char* text = get_parameter_as_astring(call, &n, &error);
  if (text == nullptr) return error;
  if ((result = get_optional_parameter(call, &n, &mode)) < 0) return result;
  void* handle = nullptr;
  if ((result = get_optional_parameter(call, &n, &handle)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  sl_object_bytes_s target;
  if (handle != nullptr) {
    bool refused = false;
    if ((result = encoding_object(handle, "script::decode_string", &target, &refused)) < 0) return result;
    if (refused) return set_return_value(call, "");
  }
  int coding = static_cast<int>(static_cast<uint32_t>(mode) & MODE_MASK);
  if (coding != BASE64 && coding != BASE32 && coding != UUENCODING) {
    set_last_error(BAD_CODING);
    return set_return_value(call, "");
  }
  mem_acd_s block{};
  int outcome = coding == BASE64   ? encoding::base64_decode_buffer(text, &block, -1)
                : coding == BASE32 ? encoding::base32_decode_buffer(text, &block)
                                   : encoding::uu_decode_image(text, &block, nullptr);
  std::string bytes;
  if (outcome >= 0 && mem::is_allocated(&block) && block.used > 0)
    bytes.assign(static_cast<const char*>(block.pointer), size_t(block.used));
  if (mem::is_allocated(&block)) mem::release(&block);
  if (outcome < 0) {
    set_last_error(outcome);
    return set_return_value(call, "");
  }
  if (target.pool != nullptr) {
    target.pool->reset();
    if (!bytes.empty() && (outcome = target.pool->append_string(bytes.data(), static_cast<int>(bytes.size()))) < 0)
      set_last_error(outcome);
    return set_return_value(call, "");
  }
  if (target.block != nullptr) {
    int size = static_cast<int>(bytes.size());
    if ((outcome = reserve_block(target.block, size)) < 0) {
      set_last_error(outcome);
      return set_return_value(call, "");
    }
    if (size > 0) std::memcpy(target.block->pointer, bytes.data(), bytes.size());
    target.block->used = size;
    return set_return_value(call, "");
  }
  size_t zero = bytes.find('\0');
  if (zero != std::string::npos) {
    set_last_error(ERROR_FUNCTION_NOT_SUPPORTED | static_cast<int>(zero));
    set_last_error("Warning, contains binary 0 byte(s) at %d", static_cast<int>(zero));
    bytes.resize(zero);
  }
  return set_return_value(call, bytes.c_str());
}

// ---- Files ----

// Source and destination names, the destination not empty (trimmed first
// when asked).
int script::file_pair_parameters(sp_call_s* call, int* n, char* source, char* destination, bool trim) {
  int result = get_parameter(call, n, source, PATH_BYTES);
  if (result < 0 || (result = get_parameter(call, n, destination, PATH_BYTES)) < 0) return result;
  if (trim) trim_trailing_space(destination);
  if (destination[0] == 0) {
    set_parameter_error(*n - 1, "expected ANSI data in string");
    return SP_ERROR_MISSING;
  }
  return 0;
}

int script::encode_file(sp_call_s* call) {
  char source[PATH_BYTES], destination[PATH_BYTES];
  int n = 0, mode = 0, indent = 0;
  int result = get_parameter(call, &n, source, PATH_BYTES);
  if (result < 0 || (result = get_parameter(call, &n, destination, PATH_BYTES)) < 0) return result;
  if ((result = get_optional_parameter(call, &n, &mode)) < 0) return result;
  if ((result = get_optional_parameter(call, &n, &indent)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if ((static_cast<uint32_t>(mode) & MODE_MASK) != BASE64) return file_code_result(call, BAD_CODING);
  int outcome = encoding::base64_encode_file(source, destination, indent > 0 ? std::min(indent, MAX_INDENT) : 0);
  return file_code_result(call, outcome < 0 ? outcome : 0);
}

int script::decode_file(sp_call_s* call) {
  char source[PATH_BYTES], destination[PATH_BYTES];
  int n = 0, mode = 0;
  int result = get_parameter(call, &n, source, PATH_BYTES);
  if (result < 0 || (result = get_parameter(call, &n, destination, PATH_BYTES)) < 0) return result;
  if ((result = get_optional_parameter(call, &n, &mode)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  int coding = static_cast<int>(static_cast<uint32_t>(mode) & MODE_MASK);
  int outcome = coding == BASE64       ? encoding::base64_decode_file(source, destination)
                : coding == UUENCODING ? encoding::uu_decode_file(source, destination)
                                       : BAD_CODING;
  if (outcome < 0) set_last_error(outcome);
  return set_return_value(call, static_cast<uint32_t>(outcome));
}

int script::copy_file(sp_call_s* call) {
  char source[PATH_BYTES], destination[PATH_BYTES];
  int n = 0;
  int result = file_pair_parameters(call, &n, source, destination, false);
  if (result < 0 || (result = check_last_parameter(call, n)) < 0) return result;
  return file_code_result(call, file::copy_file(source, destination));
}

int script::compress_file(sp_call_s* call) {
  char source[PATH_BYTES], destination[PATH_BYTES];
  int n = 0, level = 6;
  int result = file_pair_parameters(call, &n, source, destination, true);
  if (result < 0 || (result = get_optional_parameter(call, &n, &level)) < 0) return result;
  if (level != 0 && level != 1 && level != 6 && level != 9) {
    set_parameter_error(2, "Bad Compression Type");
    return SP_ERROR_RANGE;
  }
  if ((result = check_last_parameter(call, n)) < 0) return result;
  int code = 0;
  HANDLE input = file::open(source, FO_SHARED_READ, &code);
  if (input == INVALID_HANDLE_VALUE) return file_code_result(call, (code < 0 ? code : ERROR_FILE) | ERROR_DT_SOURCE);
  HANDLE output = file::create(destination, 0, &code);
  if (output == INVALID_HANDLE_VALUE) {
    file::close(input);
    return file_code_result(call, (code < 0 ? code : ERROR_FILE) | ERROR_DT_DESTINATION);
  }
  int outcome = zlib::compress(input, output, level);
  file::close(input);
  outcome = file::finish(output, outcome);
  // The compressor's answer is the last error, success included.
  set_last_error(outcome);
  return set_return_value(call, static_cast<uint32_t>(outcome));
}

int script::decompress_file(sp_call_s* call) {
  char source[PATH_BYTES], destination[PATH_BYTES];
  int n = 0;
  int result = file_pair_parameters(call, &n, source, destination, true);
  if (result < 0 || (result = check_last_parameter(call, n)) < 0) return result;
  int outcome = zlib::uncompress(source, destination);
  return file_code_result(call, outcome < 0 ? outcome : 0);
}

// ---- Run-length coding ----

int script::run_length_encode(sp_call_s* call) { return run_length_code(call, true); }

int script::run_length_decode(sp_call_s* call) { return run_length_code(call, false); }

namespace {

// Units of one width through the coder of that width. Encoding goes
// through a scratch area, so that output past the capacity is refused
// before anything is written.
template <typename Unit>
int code_units(const void* source, int count, void* destination, int capacity, uint32_t marker, bool encode) {
  const auto* in = static_cast<const Unit*>(source);
  auto* out = static_cast<Unit*>(destination);
  if (!encode) return rle::decompress_buffer(in, count, out, capacity, static_cast<Unit>(marker));
  std::vector<Unit> scratch(size_t(count) * 2 + 1);
  int made = rle::compress_buffer(in, count, scratch.data(), 0, static_cast<Unit>(marker));
  if (made < 0) return made;
  if (made > capacity) return ERROR_OVERFLOW;
  std::memcpy(out, scratch.data(), size_t(made) * sizeof(Unit));
  return made;
}

bool is_unit_type(int type) {
  switch (type) {
    case VP_TYPE_CHAR:
    case VP_TYPE_BYTE:
    case VP_TYPE_WCHAR:
    case VP_TYPE_SHORT:
    case VP_TYPE_WORD:
    case VP_TYPE_INT:
    case VP_TYPE_DWORD: return true;
    default: return false;
  }
}

}  // namespace

int script::run_length_code(sp_call_s* call, bool encode) {
  int n = 0;
  buffer_variable_s source_variable = describe_buffer(call, 0);
  int source_size = 0;
  const void* source = get_parameter_read_pointer(call, &n, &source_size);
  if (source == nullptr) return source_size < 0 ? source_size : SP_ERROR_MISSING;
  int destination_slot = n;
  buffer_variable_s destination_variable = describe_buffer(call, destination_slot);
  int capacity_bytes = 0;
  void* destination = get_parameter_write_pointer(call, &n, &capacity_bytes);
  if (destination == nullptr) return capacity_bytes < 0 ? capacity_bytes : SP_ERROR_TYPE;
  int marker_value = static_cast<int>(DEFAULT_MARKER);
  int result = get_optional_parameter(call, &n, &marker_value);
  uint32_t marker = static_cast<uint32_t>(marker_value);
  if (result < 0 || (result = check_last_parameter(call, n)) < 0) return result;

  // A string source counts as elements of 16 bytes.
  int source_width = source_variable.pool == nullptr ? 16 : source_variable.element_size;
  if (source_variable.pool != nullptr && source_variable.native_type == VP_TYPE_STRING) source_width = 16;
  int width = destination_variable.element_size;
  auto refuse = [&](const char* text) {
    set_last_error(ERROR_RANGE);
    set_last_error("%s", text);
    return set_return_value(call, 0);
  };
  if (source_width != width) return refuse("Type sizes must match");
  if (width != 1 && width != 2 && width != 4) return refuse("32-bit dword largest size supported");
  if (!is_unit_type(destination_variable.native_type)) return refuse("8, 16 or 32-bit sizes supported");
  int count = source_variable.axes > 0 ? source_size / width : 0;
  // A one-axis array counts the elements in use (what a coder left there,
  // or what the script filled).
  if (source_variable.whole_array && source_variable.axes == 1) {
    int used = source_variable.pool->array_get_axis_depth(source_variable.entry, 0);
    if (used > 0 && used < count) count = used;
  }
  int capacity = capacity_bytes / width;
  int made = 0;
  // A capacity of 0 means "no limit" to the coders: a destination without
  // room takes nothing.
  if (capacity == 0 && count > 0) made = ERROR_OVERFLOW;
  else if (count == 0) made = 0;
  else if (width == 1) made = code_units<uint8_t>(source, count, destination, capacity, marker, encode);
  else if (width == 2) made = code_units<uint16_t>(source, count, destination, capacity, marker, encode);
  else made = code_units<uint32_t>(source, count, destination, capacity, marker, encode);
  if (made < 0) {
    set_last_error(made);
    made = 0;
  }
  if (destination_variable.whole_array)
    destination_variable.pool->array_set_axis_depth(destination_variable.entry, 0, made);
  return set_return_value(call, made);
}
