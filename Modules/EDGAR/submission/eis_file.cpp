// Compressed projects (".eis"): the chunked zlib form of a project's text,
// read back into a pool or a file and written from a pool or in place over
// a saved file. A chunk is C and U (32 bits, big-endian) and C bytes of a
// zlib stream whose plain text is U bytes, at most 60000 when we write it.
#include <atomic>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <system_error>
#include <thread>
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
#include "Platform/system_info.h"

namespace {

constexpr int EIS_CHUNK_TEXT = 60000;
constexpr int EIS_READ_BUFFER = 2097152;    // the most compressed data a chunk may hold
constexpr int EIS_INFLATE_BUFFER = 2097151; // the most plain text a chunk may give
constexpr int EIS_CHUNKS_A_WORKER = 4;      // chunks each thread takes in one batch
constexpr int EIS_MOST_WORKERS = 8;        // threads compressing side by side at most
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

// How many threads work on chunks side by side.
int eis_workers() {
  const int processors = platform::logical_processor_count();
  return processors < 1 ? 1 : processors > EIS_MOST_WORKERS ? EIS_MOST_WORKERS : processors;
}

// Runs job(i) for every i below count on up to `workers` threads, this one
// among them; every thread is joined before it returns. Where no thread can
// be made, this one does the jobs left.
template <typename Job>
void eis_each(int count, int workers, const Job& job) {
  std::atomic<int> next{0};
  const auto work = [&] {
    for (int i = next.fetch_add(1); i < count; i = next.fetch_add(1)) job(i);
  };
  std::vector<std::thread> threads;
  for (int i = 1; i < workers && i < count; ++i) {
    try {
      threads.emplace_back(work);
    } catch (const std::system_error&) {
      break;
    }
  }
  work();
  for (std::thread& thread : threads) thread.join();
}

// Steps 3 and 4 of the reader: chunk by chunk until fewer than four bytes
// are left. A chunk whose lengths pass the buffers is refused unread. The
// chunks are read a batch at a time, inflated side by side and added to the
// pool in order; a failure ends the text after the chunks before it.
int read_chunks(HANDLE source, xStringPool* pool, eis_progress& shown, uint64_t size) {
  struct slot_s {
    std::vector<unsigned char> packed;
    uint32_t compressed = 0;
    std::unique_ptr<unsigned char[]> plain;  // untouched room costs no memory
    int produced = 0;
    int result = 0;
  };
  const int workers = eis_workers();
  std::vector<slot_s> slots;
  try {
    slots.resize(size_t(workers) * 2);
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  uint64_t consumed = 0;
  for (;;) {
    // Reads the batch; `ending` is what the reader answers after it.
    int count = 0, ending = 1;
    while (count < int(slots.size())) {
      slot_s& slot = slots[size_t(count)];
      unsigned char word[4];
      int result = file::read(source, word, 4);
      if (result == ERROR_EOD) {
        ending = 0;
        break;
      }
      if (result < 0) {
        ending = result;
        break;
      }
      const uint32_t compressed = read_be32(word);
      if ((result = file::read(source, word, 4)) < 0) {
        ending = result;
        break;
      }
      const uint32_t text_length = read_be32(word);
      if (compressed > uint32_t(EIS_READ_BUFFER) || text_length > uint32_t(EIS_INFLATE_BUFFER)) {
        ending = ERROR_EOD;
        break;
      }
      if ((result = shown.update(consumed + 8, size)) < 0) {
        ending = result;
        break;
      }
      try {
        if (slot.packed.size() < compressed) slot.packed.resize(compressed);
      } catch (const std::bad_alloc&) {
        ending = ERROR_MEMORY;
        break;
      }
      if (!slot.plain && !(slot.plain = std::unique_ptr<unsigned char[]>(new_buffer(EIS_INFLATE_BUFFER)))) {
        ending = ERROR_MEMORY;
        break;
      }
      if (compressed > 0 && (result = file::read(source, slot.packed.data(), int(compressed))) < 0) {
        ending = result;
        break;
      }
      slot.compressed = compressed;
      consumed += uint64_t(compressed) + 8;
      ++count;
    }
    eis_each(count, workers, [&slots](int i) {
      slot_s& slot = slots[size_t(i)];
      slot.produced = EIS_INFLATE_BUFFER;
      slot.result = zlib::uncompress(slot.plain.get(), &slot.produced, slot.packed.data(), int(slot.compressed));
    });
    for (int i = 0; i < count; ++i) {
      const slot_s& slot = slots[size_t(i)];
      if (slot.result < 0) return slot.result;
      int result = 0;
      if (slot.produced > 0 &&
          (result = pool->append_string(reinterpret_cast<char*>(slot.plain.get()), slot.produced)) < 0)
        return result;
    }
    if (ending != 1) return ending;
    if ((ending = shown.update(consumed, size)) < 0) return ending;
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

// A batch of chunks compressed side by side: each chunk is a zlib stream of
// its own, so the chunks come out byte for byte as one thread makes them,
// and they are written in order once the whole batch is done. A chunk's
// room is zlib's bound for its text, so no chunk needs a second try.
class eis_chunk_batch {
 public:
  // False when the memory cannot be had.
  bool prepare() {
    workers_ = eis_workers();
    try {
      const size_t room = size_t(zlib::compress_bound(EIS_CHUNK_TEXT));
      chunks_.resize(size_t(workers_) * EIS_CHUNKS_A_WORKER);
      for (chunk_s& chunk : chunks_) chunk.packed.resize(room);
    } catch (const std::bad_alloc&) {
      return false;
    }
    return true;
  }
  // The most text one batch takes.
  int capacity() const { return int(chunks_.size()) * EIS_CHUNK_TEXT; }

  // Compresses `length` bytes of text (at most the capacity) into chunks
  // of EIS_CHUNK_TEXT bytes; the first chunk's error, if any.
  int compress(const char* text, int length) {
    count_ = 0;
    for (int start = 0; start < length && count_ < int(chunks_.size()); start += EIS_CHUNK_TEXT, ++count_) {
      chunk_s& chunk = chunks_[size_t(count_)];
      chunk.text = text + start;
      chunk.length = length - start < EIS_CHUNK_TEXT ? length - start : EIS_CHUNK_TEXT;
    }
    eis_each(count_, workers_, [this](int i) {
      chunk_s& chunk = chunks_[size_t(i)];
      int size = int(chunk.packed.size());
      const int result = zlib::compress(chunk.packed.data(), &size, chunk.text, chunk.length, EIS_LEVEL);
      chunk.result = result < 0 ? result : size;
    });
    for (int i = 0; i < count_; ++i)
      if (chunks_[size_t(i)].result < 0) return chunks_[size_t(i)].result;
    return 0;
  }

  int count() const { return count_; }
  const unsigned char* packed(int i) const { return chunks_[size_t(i)].packed.data(); }
  int packed_size(int i) const { return chunks_[size_t(i)].result; }
  int plain_length(int i) const { return chunks_[size_t(i)].length; }

 private:
  struct chunk_s {
    const char* text = nullptr;
    int length = 0;
    std::vector<unsigned char> packed;
    int result = 0;  // the compressed size, or the error
  };

  std::vector<chunk_s> chunks_;
  int workers_ = 1;
  int count_ = 0;
};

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
  eis_chunk_batch batch;
  if (!batch.prepare()) {
    zlib::free();
    return ERROR_MEMORY;
  }
  if ((result = block->alloc(1, "Com File", "EIS", total > 0 ? total : 1)) < 0) {
    zlib::free();
    return result;
  }
  block->acd.used = 0;
  for (int start = 0; start < total && result >= 0; start += batch.capacity()) {
    if (given && (result = given->update(int(int64_t(start) * 100 / total))) < 0) break;
    const int length = total - start < batch.capacity() ? total - start : batch.capacity();
    if ((result = batch.compress(text + start, length)) < 0) break;
    for (int i = 0; i < batch.count(); ++i) {
      const int used = block->acd.used;
      const int packed = batch.packed_size(i);
      if (int64_t(used) + 8 + packed > block->acd.allocated &&
          (result = block->realloc(-(used + 8 + packed + EIS_OUTPUT_STEP))) < 0)
        break;
      unsigned char* out = static_cast<unsigned char*>(block->acd.pointer) + used;
      write_be32(out, uint32_t(packed));
      write_be32(out + 4, uint32_t(batch.plain_length(i)));
      std::memcpy(out + 8, batch.packed(i), size_t(packed));
      block->acd.used = used + 8 + packed;
    }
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
  eis_chunk_batch batch;
  const bool ready = batch.prepare();
  std::unique_ptr<unsigned char[]> text(ready ? new_buffer(batch.capacity()) : nullptr);
  std::unique_ptr<unsigned char[]> packed(new_buffer(EIS_INFLATE_BUFFER));
  result = text && packed ? file::set_position(file, 0) : ERROR_MEMORY;
  uint64_t done = 0;
  while (result >= 0 && done < length) {
    const uint64_t left = length - done;
    const int count = left < uint64_t(batch.capacity()) ? int(left) : batch.capacity();
    if (given && (result = given->update(int(done * 100 / length))) < 0) break;
    if ((result = file::read(file, text.get(), count)) < 0) break;
    if ((result = batch.compress(reinterpret_cast<const char*>(text.get()), count)) < 0) break;
    for (int i = 0; i < batch.count() && result >= 0; ++i) {
      write_be32(packed.get(), uint32_t(batch.packed_size(i)));
      write_be32(packed.get() + 4, uint32_t(batch.plain_length(i)));
      std::memcpy(packed.get() + 8, batch.packed(i), size_t(batch.packed_size(i)));
      result = file::write(temporary, packed.get(), batch.packed_size(i) + 8);
    }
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
