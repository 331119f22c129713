// Compressed projects (".eis"): the chunked zlib form of a project's text,
// read back into a pool or a file and written from a pool or in place over
// a saved file. A chunk is C and U (32 bits, big-endian) and C bytes of a
// zlib stream whose plain text is U bytes, at most 60000 when we write it.
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/output_stream.h"
#include "FrameWork/Support/filetypes/zlib_wrapper.h"
#include "FrameWork/Support/ui/progress.h"
#include "Modules/EDGAR/submission/edgar_strings.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Modules/EDGAR/submission/submission_xml.h"

namespace {

constexpr int EIS_CHUNK_TEXT = 60000;
constexpr int EIS_READ_BUFFER = 2097152;    // the most compressed data a chunk may hold
constexpr int EIS_INFLATE_BUFFER = 2097151; // the most plain text a chunk may give
constexpr int EIS_CHUNK_BUFFER = 28672;     // the memory writer's first chunk buffer
constexpr int EIS_OUTPUT_STEP = 80000;
constexpr int EIS_LEVEL = 6;
constexpr int EIS_MESSAGE_DAMAGED = 6005;

uint32_t read_be32(const unsigned char* bytes) {
  return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | uint32_t(bytes[3]);
}

void write_be32(unsigned char* bytes, uint32_t value) {
  bytes[0] = static_cast<unsigned char>(value >> 24);
  bytes[1] = static_cast<unsigned char>(value >> 16);
  bytes[2] = static_cast<unsigned char>(value >> 8);
  bytes[3] = static_cast<unsigned char>(value);
}

bool is_cancel(int code) { return (uint32_t(code) & 0xFF000000u) == uint32_t(ERROR_CANCEL); }

// The progress window the reader shows when the caller gives none.
class eis_progress {
 public:
  eis_progress(progress* given, int silent, const char* caption) : shown(given) {
    if (!shown && !silent) {
      own = std::make_unique<progress>();
      if (own->create(caption, 0, nullptr, nullptr) >= 0) shown = own.get();
    }
  }
  progress* get() const { return shown; }
  int update(uint64_t done, uint64_t total) {
    if (!shown || total == 0) return 0;
    int result = shown->update(static_cast<int>(done * 100 / total));
    return result < 0 ? result : 0;
  }

 private:
  std::unique_ptr<progress> own;
  progress* shown;
};

unsigned char* new_buffer(int size) { return new (std::nothrow) unsigned char[size]; }

// Steps 3 and 4 of the reader: chunk by chunk until fewer than four bytes
// are left. A chunk whose lengths pass the buffers is refused unread.
int read_chunks(HANDLE source, xStringPool* pool, eis_progress& shown, uint64_t size) {
  std::unique_ptr<unsigned char[]> plain(new_buffer(EIS_INFLATE_BUFFER));
  std::vector<unsigned char> packed;
  if (!plain) return ERROR_MEMORY;
  uint64_t consumed = 0;
  for (;;) {
    unsigned char word[4];
    int result = file::read(source, word, 4);
    if (result == ERROR_EOD) return 0;
    if (result < 0) return result;
    uint32_t compressed = read_be32(word);
    result = file::read(source, word, 4);
    if (result < 0) return result;
    uint32_t text_length = read_be32(word);
    if (compressed > uint32_t(EIS_READ_BUFFER) || text_length > uint32_t(EIS_INFLATE_BUFFER)) return ERROR_EOD;
    if ((result = shown.update(consumed + 8, size)) < 0) return result;
    try {
      if (packed.size() < compressed) packed.resize(compressed);
    } catch (const std::bad_alloc&) {
      return ERROR_MEMORY;
    }
    if (compressed > 0 && (result = file::read(source, packed.data(), int(compressed))) < 0) return result;
    int produced = EIS_INFLATE_BUFFER;
    result = zlib::uncompress(plain.get(), &produced, packed.data(), int(compressed));
    if (result < 0) return result;
    consumed += uint64_t(compressed) + 8;
    if ((result = shown.update(consumed, size)) < 0) return result;
    if (produced > 0 && (result = pool->append_string(reinterpret_cast<char*>(plain.get()), produced)) < 0)
      return result;
  }
}

// Writes the pool's whole text at the handle's position.
int write_pool(xStringPool& pool, HANDLE destination) {
  int length = pool.get_pool_size();
  if (length == 0) return 0;
  int result = file::write(destination, pool.get_string_pointer(0), length);
  return result < 0 ? result : 0;
}

// The file-name forms' open and create, with the codes of their failures.
int open_pair(const char* source, const char* destination, int silent, HANDLE* in, HANDLE* out, int open_error,
              int create_error) {
  int code = 0;
  *in = file::open(source, file::FO_READ | file::FO_NO_ERROR_REPORT, &code);
  if (*in == INVALID_HANDLE_VALUE) {
    if (!silent) file::report_open_file_error(source, code);
    return result_code(uint32_t(open_error) | (uint32_t(code) & 0xFFFFu));
  }
  *out = file::create(destination, file::FO_WRITE | file::FO_NO_ERROR_REPORT, &code);
  if (*out == INVALID_HANDLE_VALUE) {
    if (!silent) file::report_open_file_error(destination, code);
    file::close(*in);
    return result_code(uint32_t(create_error) | (uint32_t(code) & 0xFFFFu));
  }
  return 0;
}

// Compresses one chunk into `buffer`, growing it to three times its size
// once when zlib finds it too small; the compressed length, or the error.
int compress_chunk(std::vector<unsigned char>& buffer, const char* text, int length) {
  for (int attempt = 0;; ++attempt) {
    int size = static_cast<int>(buffer.size());
    int result = zlib::compress(buffer.data(), &size, text, length, EIS_LEVEL);
    if (result >= 0) return size;
    if (attempt > 0 || (uint32_t(result) & 0xFFFFFu) != 5) return result;
    try {
      buffer.resize(buffer.size() * 3);
    } catch (const std::bad_alloc&) {
      return ERROR_MEMORY;
    }
  }
}

}  // namespace

int qvxedgar::decompress_eis(HANDLE source, xStringPool* pool, progress* given, int silent) {
  if (!pool) return ERROR_PARAMETER;
  int result = zlib::load();
  if (result < 0) return result;
  uint32_t size = 0;
  file::get_size(source, &size);
  eis_progress shown(given, silent, "Opening EIS File...");
  if (shown.get()) shown.get()->set_message("Decompressing File");
  result = read_chunks(source, pool, shown, size ? size : 1);
  if (result < 0 && !is_cancel(result)) mb::ok(edgar_strings::instance(), EIS_MESSAGE_DAMAGED);
  zlib::free();
  return result;
}

int qvxedgar::decompress_eis(HANDLE source, HANDLE destination, progress* given, int silent) {
  xStringPool pool("EIS File");
  int result = decompress_eis(source, &pool, given, silent);
  return result < 0 ? result : write_pool(pool, destination);
}

int qvxedgar::decompress_eis(const char* source, const char* destination, progress* given, int silent) {
  HANDLE in = INVALID_HANDLE_VALUE, out = INVALID_HANDLE_VALUE;
  int result = open_pair(source, destination, silent, &in, &out, int(0xC4100000u), int(0xC4200000u));
  if (result < 0) return result;
  result = decompress_eis(in, out, given, silent);
  file::close(in);
  return file::finish(out, result);
}

int qvxedgar::sf_compress_file(xStringPool* pool, mem_object* block, progress* given) {
  if (!pool || !block) return ERROR_PARAMETER;
  if (given) {
    given->set_message("Compressing EIS...");
    given->set_submessage("%s", "");
    given->set_phase(-1);
  }
  int result = zlib::load();
  if (result < 0) return result;
  const int total = pool->get_pool_size();
  const char* text = total ? pool->get_string_pointer(0) : "";
  std::vector<unsigned char> chunk;
  try {
    chunk.resize(EIS_CHUNK_BUFFER);
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  if ((result = block->alloc(1, "Com File", "EIS", total > 0 ? total : 1)) < 0) return result;
  block->acd.used = 0;
  for (int start = 0; start < total; start += EIS_CHUNK_TEXT) {
    const int length = total - start < EIS_CHUNK_TEXT ? total - start : EIS_CHUNK_TEXT;
    const int used = block->acd.used;
    if (given && (result = given->update(int(int64_t(used) * 100 / total))) < 0) break;
    if (block->acd.allocated <= used + 8 + EIS_OUTPUT_STEP && (result = block->realloc(EIS_OUTPUT_STEP)) < 0) break;
    const int packed = compress_chunk(chunk, text + start, length);
    if (packed < 0) {
      result = packed;
      break;
    }
    if (int64_t(used) + 8 + packed > block->acd.allocated &&
        (result = block->realloc(-(used + 8 + packed + EIS_OUTPUT_STEP))) < 0)
      break;
    unsigned char* out = static_cast<unsigned char*>(block->acd.pointer) + used;
    write_be32(out, uint32_t(packed));
    write_be32(out + 4, uint32_t(length));
    std::memcpy(out + 8, chunk.data(), size_t(packed));
    block->acd.used = used + 8 + packed;
  }
  zlib::free();
  return result < 0 ? result : 0;
}

int qvxedgar::sf_compress_file(HANDLE file, uint64_t length, progress* given) {
  if (given) {
    given->set_message("Compressing EIS...");
    given->set_submessage("%s", "");
    given->set_phase(-1);
  }
  int result = zlib::load();
  if (result < 0) return result;
  char temporary_name[4096] = "";
  int code = 0;
  HANDLE temporary = file::create(temporary_name, file::FO_TEMP_FILE | file::FO_NO_ERROR_REPORT, &code);
  if (temporary == INVALID_HANDLE_VALUE) return code < 0 ? code : ERROR_FILE;
  std::unique_ptr<unsigned char[]> text(new_buffer(EIS_CHUNK_TEXT));
  std::unique_ptr<unsigned char[]> packed(new_buffer(EIS_INFLATE_BUFFER));
  result = text && packed ? file::set_position(file, 0) : ERROR_MEMORY;
  uint64_t done = 0;
  while (result >= 0 && done < length) {
    const int count = length - done < uint64_t(EIS_CHUNK_TEXT) ? int(length - done) : EIS_CHUNK_TEXT;
    if (given && (result = given->update(int(done * 100 / length))) < 0) break;
    if ((result = file::read(file, text.get(), count)) < 0) break;
    int size = EIS_INFLATE_BUFFER - 8;
    if ((result = zlib::compress(packed.get() + 8, &size, text.get(), count, EIS_LEVEL)) < 0) break;
    write_be32(packed.get(), uint32_t(size));
    write_be32(packed.get() + 4, uint32_t(count));
    if ((result = file::write(temporary, packed.get(), size + 8)) < 0) break;
    done += uint64_t(count);
  }
  // Copies the chunks back over the file, which then ends where they end.
  int position = 0;
  if (result >= 0) result = file::set_position(temporary, 0);
  if (result >= 0) result = file::set_position(file, 0);
  while (result >= 0) {
    int got = 0;
    int read = file::read(temporary, packed.get(), EIS_INFLATE_BUFFER, &got);
    if (read < 0 && read != ERROR_EOD) {
      result = read;
      break;
    }
    if (got > 0 && (result = file::write(file, packed.get(), got)) < 0) break;
    position += got;
    if (read == ERROR_EOD) break;
  }
  if (result >= 0) result = file::set_end_of_file(file, position);
  file::close(temporary);
  file::delete_file(temporary_name);
  zlib::free();
  return result < 0 ? result : 0;
}

int qvxedgar::sf_compress_file(qvxedgar_save_data_s* save) {
  if (!save || !save->stream) return ERROR_PARAMETER;
  int result = save->stream->flush();
  if (result < 0) return result;
  const HANDLE file = save->stream->get_file();
  if (file == INVALID_HANDLE_VALUE) return ERROR_PARAMETER;
  int length = 0;
  if ((result = save->stream->get_position(&length)) < 0) return result;
  return sf_compress_file(file, uint64_t(length), save->progress_window);
}
