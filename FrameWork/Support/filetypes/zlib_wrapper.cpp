// The zlib wrapper: buffer, file and streaming forms over the zlib library.
#include "FrameWork/Support/filetypes/zlib_wrapper.h"

#include <zlib.h>

#include <climits>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_object.h"

namespace {

// Turns zlib calls on memory, open handles or a caller's control record into the system's result
// codes. The buffer forms keep zlib's own status number inside the code, so -5 becomes 0x80000005,
// while the file and streaming forms fold library failures into ERROR_SYNTAX. A streaming control
// must be started before it is stepped; each step copies its fields into a heap-held z_stream,
// runs zlib and copies them back on success. The file forms loop over 64 KiB blocks, refilling
// input when it is used up and writing output after each call.
constexpr int library_failure(int status) { return ERROR_SOFT | -status; }
// Z_DATA_ERROR is -3, so this ties the public constant 0x80000003 to zlib's numbering at compile
// time.
static_assert(library_failure(Z_DATA_ERROR) == ZLIB_DATA_DAMAGED);

// Blocks of the file forms; larger than the classic 4,096 bytes because the
// library's per-call overhead dominates small blocks.
constexpr int FILE_BLOCK = 64 * 1024;

}  // namespace

// Buffer forms.

int zlib::compress(void* destination, int* destination_size, const void* source, int source_size, int level) {
  // Negative sizes must be stopped here, since the casts below would turn them into huge unsigned
  // lengths. A null source is accepted when its size is 0.
  if (!destination || !destination_size || *destination_size < 0 || source_size < 0 || (!source && source_size))
    return library_failure(Z_STREAM_ERROR);
  uLongf room = uLongf(*destination_size);
  // zlib gets a real pointer even for a null source; no byte is read through it, as the size is
  // then 0.
  int z = compress2(static_cast<Bytef*>(destination), &room, static_cast<const Bytef*>(source ? source : ""),
                    uLong(source_size), level);
  if (z == Z_OK || z == Z_BUF_ERROR) *destination_size = int(room);  // on a short destination: what came so far
  return z < 0 ? library_failure(z) : 0;
}

// The result is 64 bits wide because the bound for a source near INT_MAX is larger than an int can
// hold.
int64_t zlib::compress_bound(int source_size) {
  return source_size < 0 ? 0 : int64_t(compressBound(uLong(source_size)));
}

int zlib::uncompress(void* destination, int* destination_size, const void* source, int source_size) {
  // Unlike compress, a null destination is allowed when its size is 0.
  if (!destination_size || *destination_size < 0 || source_size < 0 || (!source && source_size) ||
      (!destination && *destination_size))
    return library_failure(Z_STREAM_ERROR);
  unsigned char empty = 0;
  uLongf room = uLongf(*destination_size);
  // uncompress2 overwrites this with the bytes it used. The value is dropped, so data after the
  // end of the stream goes unnoticed.
  uLong consumed = uLong(source_size);
  // uncompress2 reports truncated input and a preset dictionary as corrupt
  // data, and a short destination as Z_BUF_ERROR with what came so far.
  int z = uncompress2(destination ? static_cast<Bytef*>(destination) : &empty, &room,
                      static_cast<const Bytef*>(source ? source : &empty), &consumed);
  // For other failures, such as corrupt data, the caller's size keeps its input value.
  if (z == Z_OK || z == Z_BUF_ERROR) *destination_size = int(room);
  return z < 0 ? library_failure(z) : 0;
}

// Streaming forms.

namespace {

z_stream* stream_of(zlib_ctrl_s* control) { return static_cast<z_stream*>(control->stream); }

// Copied before each step because the caller moves the pointers and refills the counts between
// calls.
void to_stream(const zlib_ctrl_s* control, z_stream* s) {
  s->next_in = control->next_in;
  s->avail_in = control->avail_in;
  // The totals come from the control, so a control started again without being zeroed goes on
  // counting from its old values.
  s->total_in = control->total_in;
  s->next_out = control->next_out;
  s->avail_out = control->avail_out;
  s->total_out = control->total_out;
}

void from_stream(zlib_ctrl_s* control, const z_stream* s) {
  control->next_in = s->next_in;
  control->avail_in = s->avail_in;
  // The control holds 32-bit totals, so they wrap at 4 GiB.
  control->total_in = uint32_t(s->total_in);
  control->next_out = s->next_out;
  control->avail_out = s->avail_out;
  control->total_out = uint32_t(s->total_out);
}

z_stream* new_stream(zlib_ctrl_s* control) {
  if (control->stream) {
    // A state still open on this control is ended first: one state at a time.
    zlib::cleanup_control(control);
  }
  // Value initialisation zeroes the allocator fields, which tells zlib to use its own. A failed
  // allocation leaves null, which the callers report as ERROR_MEMORY.
  z_stream* s = new (std::nothrow) z_stream{};
  control->stream = s;
  return s;
}

// Frees just the record. The state zlib hangs on it must be ended first, or its memory is lost;
// after a failed init there is none.
void drop_stream(zlib_ctrl_s* control) {
  delete stream_of(control);
  control->stream = nullptr;
}

// One library step on the control: mirrored in, run, mirrored back unless
// the library failed.
int step(zlib_ctrl_s* control, uint32_t flag, int (*run)(z_stream*, int), int flush) {
  // The flag keeps a deflate step off an inflate state and the reverse, and refuses a control
  // whose state was finished.
  if (!control || !control->stream || !(control->flags & flag)) return ERROR_SYNTAX;
  z_stream* s = stream_of(control);
  to_stream(control, s);
  int z = run(s, flush);
  // Returning before the copy back is what leaves the caller's fields unchanged. Z_BUF_ERROR is
  // negative too, so a step without progress fails; 1 (stream end) and 2 (dictionary needed) pass
  // through.
  if (z < 0) return ERROR_SYNTAX;
  from_stream(control, s);
  return z;
}

}  // namespace

int zlib::start_compress(zlib_ctrl_s* control) {
  if (!control) return ERROR_SYNTAX;
  z_stream* s = new_stream(control);
  if (!s) return ERROR_MEMORY;
  to_stream(control, s);
  // 15 is the largest window, with a zlib header and checksum around the data.
  if (deflateInit2(s, control->level, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    drop_stream(control);
    return ERROR_SYNTAX;
  }
  // Set only once the init has succeeded, so the finish and cleanup calls never end a state that
  // was not built.
  control->flags |= ZLIB_CTRL_DEFLATE;
  return 0;
}

// deflate may hold input back without output, so an empty result is normal until
// compress_remainder flushes it.
int zlib::compress_chunk(zlib_ctrl_s* control) {
  int z = step(control, ZLIB_CTRL_DEFLATE, deflate, Z_NO_FLUSH);
  return z < 0 ? z : 0;
}

// Repeat with fresh output space while a call fills its buffer. Both "more to come" and "stream
// complete" come back as 0.
int zlib::compress_remainder(zlib_ctrl_s* control) {
  int z = step(control, ZLIB_CTRL_DEFLATE, deflate, Z_FINISH);
  return z < 0 ? z : 0;
}

// Ends zlib's state but keeps the record for cleanup_control to delete. Clearing the flag makes a
// second call do nothing.
int zlib::finish_compress(zlib_ctrl_s* control) {
  if (control && (control->flags & ZLIB_CTRL_DEFLATE) && control->stream) deflateEnd(stream_of(control));
  if (control) control->flags &= ~ZLIB_CTRL_DEFLATE;
  return 0;
}

int zlib::start_uncompress(zlib_ctrl_s* control) {
  if (!control) return ERROR_SYNTAX;
  z_stream* s = new_stream(control);
  if (!s) return ERROR_MEMORY;
  to_stream(control, s);
  if (inflateInit2(s, 15) != Z_OK) {
    drop_stream(control);
    return ERROR_SYNTAX;
  }
  control->flags |= ZLIB_CTRL_INFLATE;
  return 0;
}

int zlib::start_uncompress_noheader(zlib_ctrl_s* control, const void* data, uint32_t length) {
  if (!control) return ERROR_SYNTAX;
  z_stream* s = new_stream(control);
  if (!s) return ERROR_MEMORY;
  // The cast only fits the field's type; inflate does not write to its input. The bytes are not
  // copied, so they must stay alive until they have been consumed.
  control->next_in = static_cast<unsigned char*>(const_cast<void*>(data));
  control->avail_in = data ? length : 0;
  to_stream(control, s);
  // Negative window bits select raw deflate, with no header read and no checksum tested.
  if (inflateInit2(s, -15) != Z_OK) {
    drop_stream(control);
    return ERROR_SYNTAX;
  }
  control->flags |= ZLIB_CTRL_INFLATE;
  return 0;
}

int zlib::uncompress_chunk(zlib_ctrl_s* control) { return step(control, ZLIB_CTRL_INFLATE, inflate, Z_NO_FLUSH); }

// Unlike uncompress_chunk, this hides the end of the stream: 1 and 2 are returned as 0.
int zlib::uncompress_remainder(zlib_ctrl_s* control) {
  int z = step(control, ZLIB_CTRL_INFLATE, inflate, Z_FINISH);
  return z < 0 ? z : 0;
}

int zlib::finish_uncompress(zlib_ctrl_s* control) {
  if (control && (control->flags & ZLIB_CTRL_INFLATE) && control->stream) inflateEnd(stream_of(control));
  if (control) control->flags &= ~ZLIB_CTRL_INFLATE;
  return 0;
}

int zlib::cleanup_control(zlib_ctrl_s* control) {
  if (!control) return 0;
  // Both states are ended before the record is deleted, because zlib reaches its memory through
  // the record.
  if (control->flags & ZLIB_CTRL_INFLATE) finish_uncompress(control);
  if (control->flags & ZLIB_CTRL_DEFLATE) finish_compress(control);
  drop_stream(control);
  return 0;
}

// File forms.

namespace {

// Reads up to one block, from position when given (else from where the
// file stands); a short read (ERROR_EOD) only marks the end.
int read_block(HANDLE input, unsigned char* block, uInt* got, bool* ended, uint64_t position = file::CURRENT_POSITION) {
  int done = 0;
  int result = file::read(input, block, FILE_BLOCK, &done, position);
  if (result < 0 && result != ERROR_EOD) return result;
  *got = uInt(done > 0 ? done : 0);
  // A file of exactly 65,536 bytes fills the first block and leaves this unset; the next read gets
  // 0 bytes and sets it.
  if (done < FILE_BLOCK) *ended = true;
  return 0;
}

int write_block(HANDLE output, const unsigned char* block, uInt count) {
  return count ? file::write(output, block, int(count)) : 0;
}

// The zlib stream record and its state, ended on every path.
struct library_state {
  z_stream s{};
  // open is set after a successful init, so an early return before that ends nothing.
  bool inflating = false, open = false;
  ~library_state() {
    if (open) inflating ? inflateEnd(&s) : deflateEnd(&s);
  }
};

}  // namespace

int zlib::compress(HANDLE input, HANDLE output, int level) {
  // One 128 KiB allocation serves as input block and output block, half each.
  std::unique_ptr<unsigned char[]> scratch(new (std::nothrow) unsigned char[2 * FILE_BLOCK]);
  if (!scratch) return ERROR_MEMORY;
  unsigned char* in = scratch.get();
  unsigned char* out = scratch.get() + FILE_BLOCK;
  bool ended = false;
  uInt got = 0;
  int result = read_block(input, in, &got, &ended);
  if (result < 0) return result;
  library_state state;
  if (deflateInit2(&state.s, level, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return ERROR_SYNTAX;
  state.open = true;
  state.s.next_in = in;
  state.s.avail_in = got;
  for (;;) {
    // Refilling waits until the block is used up, since a read overwrites it from the start.
    if (state.s.avail_in == 0 && !ended) {
      result = read_block(input, in, &got, &ended);
      if (result < 0) return result;
      state.s.next_in = in;
      state.s.avail_in = got;
    }
    // Z_FINISH waits until the last input is consumed. A short file therefore takes one pass
    // without flushing and at least one to finish.
    int flush = (ended && state.s.avail_in == 0) ? Z_FINISH : Z_NO_FLUSH;
    state.s.next_out = out;
    state.s.avail_out = FILE_BLOCK;
    int z = deflate(&state.s, flush);
    // Z_BUF_ERROR means just that nothing moved this time; the next pass brings new input or
    // output space.
    if (z < 0 && z != Z_BUF_ERROR) return ERROR_SYNTAX;
    result = write_block(output, out, FILE_BLOCK - state.s.avail_out);
    if (result < 0) return result;
    if (z == Z_STREAM_END) return 0;
  }
}

int zlib::uncompress(HANDLE input, HANDLE output) {
  std::unique_ptr<unsigned char[]> scratch(new (std::nothrow) unsigned char[2 * FILE_BLOCK]);
  if (!scratch) return ERROR_MEMORY;
  unsigned char* in = scratch.get();
  unsigned char* out = scratch.get() + FILE_BLOCK;
  // Always from the start of the file; the first block's head tells gzip
  // from zlib.
  bool ended = false;
  uInt got = 0;
  int result = read_block(input, in, &got, &ended, uint64_t(0));
  if (result < 0) return result;
  // The count is tested first, so a file of one byte or none is never judged by leftover memory.
  bool gzip = got >= 2 && in[0] == 0x1F && in[1] == 0x8B;
  library_state state;
  state.inflating = true;
  // Adding 16 to the window bits makes zlib expect a gzip header and trailer: 15 + 16 = 31.
  if (inflateInit2(&state.s, gzip ? 31 : 15) != Z_OK) return ERROR_SYNTAX;
  state.open = true;
  state.s.next_in = in;
  state.s.avail_in = got;
  for (;;) {
    if (state.s.avail_in == 0 && !ended) {
      result = read_block(input, in, &got, &ended);
      if (result < 0) return result;
      state.s.next_in = in;
      state.s.avail_in = got;
    }
    state.s.next_out = out;
    state.s.avail_out = FILE_BLOCK;
    int z = inflate(&state.s, Z_NO_FLUSH);
    // Written before the status is judged, so what was decoded ahead of the damage still reaches
    // the output.
    int written = write_block(output, out, FILE_BLOCK - state.s.avail_out);
    if (z < 0 && z != Z_BUF_ERROR) return ERROR_SYNTAX;  // corrupt data, or a dictionary asked for
    if (written < 0) return written;
    if (z == Z_NEED_DICT) return ERROR_SYNTAX;
    // Output space is fresh on each pass, so lack of progress here can only mean missing input,
    // and no more is coming.
    if (z == Z_BUF_ERROR && state.s.avail_in == 0 && ended) return ERROR_SYNTAX;  // truncated
    if (z != Z_STREAM_END) continue;
    if (!gzip) return 0;  // what follows a zlib stream is ignored
    // gzip: every further member is decoded, as gzip does; anything that is
    // not a member ends the input.
    if (state.s.avail_in == 0 && !ended) {
      result = read_block(input, in, &got, &ended);
      if (result < 0) return result;
      state.s.next_in = in;
      state.s.avail_in = got;
    }
    // Zero padding after the last member, for example, ends the call with success.
    if (state.s.avail_in == 0 || state.s.next_in[0] != 0x1F) return 0;
    // The reset keeps next_in and avail_in, so the next member continues from the unread rest of
    // the block.
    if (inflateReset(&state.s) != Z_OK) return ERROR_SYNTAX;
  }
}

int zlib::uncompress(const char* input_name, const char* output_name) {
  file_object source, target;
  int result = 0;
  source.open(input_name, 48, &result, nullptr);
  // The flag tells the caller which of the two files failed; ERROR_FILE fills in when the open
  // gave no code of its own.
  if (result < 0 || !source.is_file_open()) return (result < 0 ? result : ERROR_FILE) | ERROR_DT_SOURCE;
  target.create(output_name, 0, &result, nullptr);
  if (result < 0 || !target.is_file_open()) {
    source.close();
    return (result < 0 ? result : ERROR_FILE) | ERROR_DT_DESTINATION;
  }
  result = uncompress(source.handle, target.handle);
  source.close();
  if (result < 0) {
    target.delete_file();  // drops the unfinished save: the old file stays
    return result;
  }
  // Closing can fail as well, and that failure then replaces the success of the decoding.
  const int closed = target.close();
  return closed < 0 ? closed : result;
}
