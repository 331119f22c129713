// XFDL form files: after the content-type line, Base64 lines over a run of
// blocks, each L (16 bits, big-endian), two unread bytes and L bytes of a
// zlib stream; the plain XFDL text is the blocks inflated one after another.
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/filetypes/zlib_wrapper.h"
#include "FrameWork/Support/strings/encoding.h"
#include "FrameWork/Support/ui/progress.h"
#include "Modules/EDGAR/submission/edgar_strings.h"
#include "Modules/EDGAR/submission/qvxedgar.h"

namespace {

constexpr int XFDL_INFLATE_BUFFER = 2097151;
constexpr int XFDL_BLOCK_HEADER = 4;
constexpr int XFDL_MESSAGE_DAMAGED = 6005;

// The whole file, from its start.
int read_whole_file(HANDLE source, std::string* text) {
  uint32_t size = 0;
  int result = file::get_size(source, &size);
  if (result < 0) return result;
  try {
    text->resize(size);
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  if (size == 0) return 0;
  int done = 0;
  result = file::read(source, text->data(), int(size), &done, uint32_t(0));
  if (result < 0 && result != ERROR_EOD) return result;
  text->resize(size_t(done));
  return 0;
}

// Step 3: the Base64 lines from line 1 on (CR, LF or CR LF end a line),
// decoded and joined.
int decode_lines(const std::string& text, std::vector<unsigned char>* bytes, progress* shown) {
  size_t at = text.find_first_of("\r\n");
  if (at == std::string::npos) return 0;
  std::string line;
  while (at < text.size()) {
    if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ++at;
    ++at;
    size_t end = text.find_first_of("\r\n", at);
    if (end == std::string::npos) end = text.size();
    line.assign(text, at, end - at);
    if (shown) {
      int result = shown->update(int(uint64_t(at) * 100 / text.size()));
      if (result < 0) return result;
    }
    const size_t before = bytes->size();
    try {
      bytes->resize(before + (line.size() + 3) / 4 * 3 + 3);
    } catch (const std::bad_alloc&) {
      return ERROR_MEMORY;
    }
    int count = 0;
    int result = encoding::base64_decode_line(line.c_str(), bytes->data() + before, &count);
    if (result < 0) return result;
    bytes->resize(before + size_t(count));
    at = end;
  }
  return 0;
}

// Step 5 for one block: its zlib stream inflated into the pool.
int inflate_block(const unsigned char* data, uint32_t length, unsigned char* out, xStringPool* pool) {
  zlib_ctrl_s control{};
  control.next_in = const_cast<unsigned char*>(data);
  control.avail_in = length;
  int result = zlib::start_uncompress(&control);
  if (result < 0) return result;
  for (;;) {
    control.next_out = out;
    control.avail_out = XFDL_INFLATE_BUFFER;
    const uint32_t input_before = control.avail_in;
    int status = zlib::uncompress_chunk(&control);
    if (status < 0) {
      result = status;
      break;
    }
    const int produced = XFDL_INFLATE_BUFFER - int(control.avail_out);
    if (produced > 0 && (result = pool->append_string(reinterpret_cast<char*>(out), produced)) < 0) break;
    // The stream ended, or its input is used up with nothing more held back.
    if (status == 1 || (control.avail_in == 0 && control.avail_out != 0)) break;
    // A stream that asks for a preset dictionary (2) cannot go on, and one
    // that neither takes input nor gives output would never end.
    if (status != 0 || (produced == 0 && control.avail_in == input_before)) {
      result = ERROR_SYNTAX;
      break;
    }
  }
  zlib::finish_uncompress(&control);
  zlib::cleanup_control(&control);
  return result < 0 ? result : 0;
}

// Steps 4 to 6: block after block until the next would start at or past
// the end. A block longer than what is left is given only what is left.
int inflate_blocks(const std::vector<unsigned char>& bytes, xStringPool* pool, progress* shown) {
  std::unique_ptr<unsigned char[]> out(new (std::nothrow) unsigned char[XFDL_INFLATE_BUFFER]);
  if (!out) return ERROR_MEMORY;
  size_t offset = 0;
  while (offset + XFDL_BLOCK_HEADER <= bytes.size()) {
    uint32_t length = uint32_t(bytes[offset]) << 8 | bytes[offset + 1];
    const size_t data = offset + XFDL_BLOCK_HEADER;
    const uint32_t available = uint32_t(bytes.size() - data);
    int result = inflate_block(bytes.data() + data, length < available ? length : available, out.get(), pool);
    if (result < 0) {
      if (result != ERROR_MEMORY) mb::ok(edgar_strings::instance(), XFDL_MESSAGE_DAMAGED);
      return result;
    }
    // Blocks follow without gaps: the next header starts right after the
    // L data bytes.
    offset = data + length;
    if (offset >= bytes.size()) break;
    if (shown && (result = shown->update(int(uint64_t(offset) * 100 / bytes.size()))) < 0) return result;
  }
  return 0;
}

}  // namespace

int qvxedgar::decompress_xfdl(HANDLE source, xStringPool* pool, progress* given) {
  if (!pool) return ERROR_PARAMETER;
  std::unique_ptr<progress> own;
  progress* shown = given;
  if (!shown) {
    own = std::make_unique<progress>();
    if (own->create("Opening XFDL File...", 0, nullptr, nullptr) >= 0) shown = own.get();
  }
  if (shown) {
    shown->set_number_of_phases(3);
    shown->set_message("Loading...");
  }
  std::string text;
  int result = read_whole_file(source, &text);
  if (result < 0) return result;
  if (shown) shown->set_message("Decoding...");
  std::vector<unsigned char> bytes;
  if ((result = decode_lines(text, &bytes, shown)) < 0) return result;
  std::string().swap(text);
  if ((result = zlib::load()) < 0) return result;
  if (shown) shown->set_message("Decompressing...");
  result = inflate_blocks(bytes, pool, shown);
  zlib::free();
  return result;
}

int qvxedgar::decompress_xfdl(HANDLE source, HANDLE destination, progress* given) {
  xStringPool pool("XFDL File");
  int result = decompress_xfdl(source, &pool, given);
  if (result < 0) return result;
  int length = pool.get_pool_size();
  if (length == 0) return 0;
  result = file::write(destination, pool.get_string_pointer(0), length);
  return result < 0 ? result : 0;
}

int qvxedgar::decompress_xfdl(const char* source, const char* destination, progress* given) {
  int code = 0;
  HANDLE in = file::open(source, file::FO_READ | file::FO_NO_ERROR_REPORT, &code);
  if (in == INVALID_HANDLE_VALUE) {
    file::report_open_file_error(source, code);
    return ERROR_FILE_EXTERNAL;
  }
  HANDLE out = file::create(destination, file::FO_WRITE | file::FO_NO_ERROR_REPORT, &code);
  if (out == INVALID_HANDLE_VALUE) {
    file::report_open_file_error(destination, code);
    file::close(in);
    return ERROR_FILE_EXTERNAL;
  }
  int result = decompress_xfdl(in, out, given);
  file::close(in);
  return file::finish(out, result);
}
