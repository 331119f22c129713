// Crunched script files: the 52-byte header, zlib compression and the RC4
// layer, and the crunch request that compiles a script and packs its
// aggregate code. Everything that reads a crunched file treats it as hostile.
#include "FrameWork/Support/script/script_crunch.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/filetypes/rc4.h"
#include "FrameWork/Support/filetypes/zlib_wrapper.h"
#include "FrameWork/Support/strings/xstring_hex.h"

namespace {

constexpr char KEY_SECTION[] = "Script Crunching";
constexpr char KEY_NAME[] = "Cipher Key";
// zlib never expands more than about 1032 to 1; a header claiming more than
// that is damaged, and must not make us reserve gigabytes.
constexpr uint64_t MAX_EXPANSION = 1032;

uint32_t read_u32(const unsigned char* at) {
  return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

void write_u32(unsigned char* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}

// Replaces a pool's text by bytes (binary allowed).
int replace_text(xStringPool* pool, const void* data, int length) {
  if (pool->get_pool_size() > 0) {
    int result = pool->reset();
    if (result < 0) return result;
  }
  if (length == 0) return pool->is_pool_allocated() ? 0 : pool->init_pool(64);
  int result = pool->append_string(static_cast<const char*>(data), length);
  return result < 0 ? result : 0;
}

// The built-in key, assembled at run time so that it is not one plain run of
// bytes in the program image.
void built_in_key(unsigned char key[SL_CRUNCH_KEY_SIZE]) {
  static const unsigned char seed[SL_CRUNCH_KEY_SIZE] = {0x3A, 0x91, 0x5C, 0xE7, 0x08, 0x6D, 0xB2, 0x4F,
                                                         0xC3, 0x17, 0x7E, 0xA9, 0x25, 0xD0, 0x68, 0x9B};
  for (int i = 0; i < SL_CRUNCH_KEY_SIZE; ++i)
    key[i] = static_cast<unsigned char>((seed[i] ^ (0x5A + 13 * i)) + i * 7);
}

}  // namespace

bool sl_is_crunched(const void* data, size_t size) {
  if (!data || size < size_t(SL_CRUNCH_MARKER_LENGTH) + 1) return false;
  const char* text = static_cast<const char*>(data);
  return std::memcmp(text, SL_CRUNCH_MARKER, SL_CRUNCH_MARKER_LENGTH) == 0 && text[SL_CRUNCH_MARKER_LENGTH] == 0;
}

void sl_crunch_key(unsigned char key[SL_CRUNCH_KEY_SIZE]) {
  if (!ini::get_hex_key(KEY_SECTION, KEY_NAME, key, SL_CRUNCH_KEY_SIZE)) built_in_key(key);
}

int sl_crunch_pack(const char* plain, int length, xStringPool* out) {
  if (!out || length < 0 || (!plain && length)) return ERROR_PARAMETER;
  int64_t bound = zlib::compress_bound(length);
  if (bound > INT32_MAX - SL_CRUNCH_HEADER_SIZE) return ERROR_MEMORY;
  int room = int(bound);
  std::vector<unsigned char> image;
  try {
    image.resize(SL_CRUNCH_HEADER_SIZE + room);
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  unsigned char* data = image.data() + SL_CRUNCH_HEADER_SIZE;
  int result = zlib::compress(data, &room, plain ? plain : "", length, 6);
  if (result < 0) return result;
  unsigned char key[SL_CRUNCH_KEY_SIZE];
  sl_crunch_key(key);
  rc4::encrypt(key, SL_CRUNCH_KEY_SIZE, data, size_t(room), data);
  std::memcpy(image.data(), SL_CRUNCH_MARKER, SL_CRUNCH_MARKER_LENGTH);
  write_u32(&image[SL_CRUNCH_AT_VERSION], SL_CRUNCH_VERSION);
  write_u32(&image[SL_CRUNCH_AT_PLAIN_LENGTH], uint32_t(length));
  write_u32(&image[SL_CRUNCH_AT_DATA_LENGTH], uint32_t(room));
  write_u32(&image[SL_CRUNCH_AT_DATA_OFFSET], SL_CRUNCH_HEADER_SIZE);
  return replace_text(out, image.data(), SL_CRUNCH_HEADER_SIZE + room);
}

int sl_crunch_unpack(const char* image, int size, xStringPool* out) {
  if (!out || !image || size < 0) return ERROR_PARAMETER;
  if (!sl_is_crunched(image, size_t(size)) || size < SL_CRUNCH_HEADER_SIZE) return ZLIB_DATA_DAMAGED;
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(image);
  uint64_t plain = read_u32(bytes + SL_CRUNCH_AT_PLAIN_LENGTH);
  uint64_t length = read_u32(bytes + SL_CRUNCH_AT_DATA_LENGTH);
  uint64_t offset = read_u32(bytes + SL_CRUNCH_AT_DATA_OFFSET);
  if (offset < SL_CRUNCH_HEADER_SIZE || offset + length > uint64_t(size) || plain > length * MAX_EXPANSION + 64 ||
      plain >= 0x7FFFFFF0)
    return ZLIB_DATA_DAMAGED;
  std::vector<unsigned char> data(bytes + offset, bytes + offset + length);
  std::unique_ptr<unsigned char[]> text(new (std::nothrow) unsigned char[plain + 1]);
  if (!text) return ERROR_MEMORY;
  unsigned char key[SL_CRUNCH_KEY_SIZE];
  sl_crunch_key(key);
  rc4::encrypt(key, SL_CRUNCH_KEY_SIZE, data.data(), data.size(), data.data());
  int produced = int(plain);
  int result = zlib::uncompress(text.get(), &produced, data.data(), int(length));
  if (result < 0) return result;
  return replace_text(out, text.get(), produced);
}

// ---- The crunch request ----

int script::crunch_code(sl_crunch_s* request) {
  if (!request || !request->source || !request->output) return ERROR_PARAMETER;
  // 1. Compile without running.
  script compiler;
  sl_run_s run{};
  std::snprintf(run.run_name, sizeof run.run_name, "%s", "CadrelIDE");
  run.file_name = request->file_name;
  run.source = request->source;
  run.compile_only = 1;
  int result = compiler.run(&run);
  // 2. The compile log goes to the caller whatever the outcome.
  if (request->flags & SL_CRUNCH_WANT_LOG) request->error_log = compiler.take_error_log();
  // 3.
  if (result < 0) return result;
  // 4. The aggregate code, into a pool of our own when it is to be packed.
  xStringPool aggregate("cx:crunch");
  bool pack = request->flags & SL_CRUNCH_ENCRYPT;
  xStringPool* target = pack ? &aggregate : request->output;
  result = compiler.write_aggregate_code(target, 0);
  if (result < 0) return result;
  // 5. Signing.
  if (request->flags & SL_CRUNCH_SIGN) {
    result = script_sign(target, static_cast<const char*>(request->signing_data));
    if (result < 0) return result;
  }
  // 6. Packing.
  if (!pack) return 0;
  return sl_crunch_pack(aggregate.get_string_pointer(0), aggregate.get_pool_size(), request->output);
}

int script::crunch_code(const char* source_path, const char* destination_path) {
  if (!source_path || !destination_path) return ERROR_PARAMETER;
  xStringPool source("cx:crunch");
  int result = source.append_from_file(source_path);
  if (result < 0) return result | SL_CRUNCH_SOURCE_FLAG;
  xStringPool output("cx:crunch");
  sl_crunch_s request{&source, &output, source_path, nullptr, nullptr, 0};
  result = crunch_code(&request);
  if (result < 0) return result;
  result = output.write_to_file(destination_path);
  return result < 0 ? result | SL_CRUNCH_DESTINATION_FLAG : 0;
}

int script::uncrunch_code(xStringPool* pool) {
  if (!pool) return ERROR_PARAMETER;
  int size = pool->get_pool_size();
  const char* text = size > 0 ? pool->get_string_pointer(0) : nullptr;
  if (!text || !sl_is_crunched(text, size_t(size))) return 0;
  xStringPool plain("cx:sp");
  int result = sl_crunch_unpack(text, size, &plain);
  if (result < 0) return result;
  result = replace_text(pool, plain.get_string_pointer(0), plain.get_pool_size());
  return result < 0 ? result : 1;
}

// The run's own copy of a crunched source: the loader reads that one.
int script::uncrunch_source(xStringPool* source_pool) {
  const char* text = source_pool->get_string_pointer(0);
  int size = source_pool->get_pool_size();
  if (!sl_is_crunched(text, size_t(size))) return 0;
  auto plain = std::make_unique<xStringPool>("cx:sp");
  int result = sl_crunch_unpack(text, size, plain.get());
  if (result < 0) {
    set_extended_error_data("[Crunched script cannot be decoded]");
    log_error(-1, -1, result);
    return result | ERROR_REPORTED;
  }
  owned_source = std::move(plain);
  source = owned_source.get();
  run_flags |= RF_OWNS_SOURCE | RF_CRUNCHED;
  return 0;
}
