// Base64 (RFC 4648) in line, buffer, stream and file forms: 45 bytes to a
// 60-character line, CR LF line ends, strict decoding that says where it stopped.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/strings/encoding.h"
#include "FrameWork/Support/strings/encoding_detail.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/core/progress_seam.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"

namespace {

// Turns bytes into Base64 text and back, between memory, string pools and files. Encoding goes
// through base64_encode_line one piece at a time: the buffer form cuts the pieces from memory,
// while encode_blocks cuts them from a file and passes each finished line to a callback. Decoding
// comes down to decode_group, which decode_span repeats over a run of characters; its callers
// differ in how they find the lines and where the bytes go. Both lookup tables are constants, so
// no set-up call is needed.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int8_t kInvalid = -1;
// Both marks are negative to stay apart from the values 0 to 63, so decode_group can tell a pad by
// v < 0.
constexpr int8_t kPad = -2;

// The two characters of every 12 bits, so that three bytes take two
// look-ups rather than four; made when the program is compiled.
struct pair_table {
  char pair[4096][2];
  constexpr pair_table() : pair{} {
    for (int i = 0; i < 4096; ++i) {
      // The first character sits in the upper six bits: index 1238 is 19 * 64 + 22 and holds "TW".
      pair[i][0] = kAlphabet[i >> 6];
      pair[i][1] = kAlphabet[i & 63];
    }
  }
};
constexpr pair_table kPairs;

// Decoder table for the characters 32 to 127, made when the program is
// compiled rather than by a constructor at every start.
struct decode_table {
  int8_t value[96];
  constexpr decode_table() : value{} {
    for (int8_t& v : value) v = kInvalid;
    // The slot is the character code less 32, the same shift that char_value applies: 'A' is 65,
    // so slot 33 holds 0.
    for (int i = 0; i < 64; ++i) value[kAlphabet[i] - 32] = static_cast<int8_t>(i);
    value['=' - 32] = kPad;
  }
};
constexpr decode_table kTable;

int char_value(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  // CR, LF and the other control characters have no slot and are invalid, so line ends must be
  // gone before a run reaches the decoder.
  if (u < 32 || u > 127) return kInvalid;
  return kTable.value[u - 32];
}

// One group of four characters; `last` says whether it ends the text, the
// only place padding may stand.
int decode_group(const char* group, uint8_t* out, bool last, int* produced) {
  int v[4];
  for (int i = 0; i < 4; ++i) {
    v[i] = char_value(group[i]);
    if (v[i] == kInvalid) return ERROR_SYNTAX;
  }
  // Padding only at the end of the last group: data after it would be
  // silently corrupted otherwise.
  if (v[0] == kPad || v[1] == kPad || (v[2] == kPad && v[3] != kPad)) return ERROR_SYNTAX;
  if (v[3] == kPad && !last) return ERROR_SYNTAX;
  uint32_t bits = 0;
  // A pad adds six zero bits: "TQ==" gives 19, 16, 0, 0, the bits are 0x4D0000, and one byte
  // counts as produced.
  for (int i = 0; i < 4; ++i) bits = (bits << 6) | static_cast<uint32_t>(v[i] < 0 ? 0 : v[i]);
  // All three bytes are written even when padding leaves fewer that count, so out needs room for
  // three per group.
  out[0] = static_cast<uint8_t>(bits >> 16);
  out[1] = static_cast<uint8_t>(bits >> 8);
  out[2] = static_cast<uint8_t>(bits);
  *produced = 3 - (v[3] == kPad ? 1 : 0) - (v[2] == kPad ? 1 : 0);
  return 0;
}

// Decodes `length` characters; `final_part` false when more of the same
// line follows, so that a short group is not yet an error.
int decode_span(const char* text, size_t length, uint8_t* bytes, int* count, bool final_part) {
  int written = 0;
  size_t at = 0;
  for (; at + 4 <= length; at += 4) {
    int produced = 0;
    int result = decode_group(text + at, bytes + written, final_part && at + 4 == length, &produced);
    if (result < 0) {
      *count = written;
      return result;
    }
    written += produced;
  }
  *count = written;
  if (at < length) {
    for (; at < length; ++at)
      if (char_value(text[at]) == kInvalid) return ERROR_SYNTAX;
    return ERROR_EOD;
  }
  return 0;
}

int append_indent(xStringPool* pool, int indent) {
  // An indent outside 1 to 31 adds nothing and counts as success.
  if (indent < 1 || indent > 31) return 0;
  return pool->append_pad(indent);
}

}  // namespace

namespace encoding {

// text needs four characters for every three bytes begun, two more when line_end is 1, and one for
// the NUL: 45 bytes take 60 + 2 + 1 = 63. Null bytes or a negative count encode as empty, which
// still writes the line end and the NUL. When a text is encoded in pieces, every piece but the
// last must be a multiple of three, or padding lands in the middle.
int base64_encode_line(const uint8_t* bytes, char* text, int count, int line_end) {
  if (!text) return ERROR_PARAMETER;
  if (!bytes || count < 0) count = 0;
  char* out = text;
  int i = 0;
  for (; i + 3 <= count; i += 3) {
    // "Man" is 0x4D616E: the upper 12 bits, 0x4D6, look up "TW" and the lower 12, 0x16E, look up
    // "Fu".
    const uint32_t bits = uint32_t(bytes[i]) << 16 | uint32_t(bytes[i + 1]) << 8 | bytes[i + 2];
    std::memcpy(out, kPairs.pair[bits >> 12], 2);
    std::memcpy(out + 2, kPairs.pair[bits & 0xFFF], 2);
    out += 4;
  }
  // One or two bytes are left by now, so this runs at most once. A single 0x4D becomes 0x4D0000,
  // its first two characters are 19 and 16, and the text is "TQ==".
  for (; i < count; i += 3) {
    int left = count - i;
    uint32_t bits = static_cast<uint32_t>(bytes[i]) << 16;
    if (left > 1) bits |= static_cast<uint32_t>(bytes[i + 1]) << 8;
    if (left > 2) bits |= bytes[i + 2];
    *out++ = kAlphabet[(bits >> 18) & 63];
    *out++ = kAlphabet[(bits >> 12) & 63];
    *out++ = left > 1 ? kAlphabet[(bits >> 6) & 63] : '=';
    *out++ = left > 2 ? kAlphabet[bits & 63] : '=';
  }
  if (line_end == 1) {
    *out++ = '\r';
    *out++ = '\n';
  }
  *out = 0;
  return 0;
}

int base64_encode_buffer(const uint8_t* bytes, xStringPool* pool, int count, int indent,
                         progress* progress) {
  if (!pool) return ERROR_PARAMETER;
  // A count of -1 asks for the length of NUL-terminated text; any other count below 1 returns 0
  // with the pool untouched.
  if (count == -1) count = bytes ? static_cast<int>(std::strlen(reinterpret_cast<const char*>(bytes))) : 0;
  if (count <= 0 || !bytes) return 0;
  // Each 45 bytes become 62 characters with CR LF, a factor of about 1.38, so 1.4 plus 1,024
  // covers the text before any indent. The cap keeps the 64-bit figure within int.
  int room = static_cast<int>(std::min<int64_t>(1024 + int64_t(count) * 14 / 10, INT32_MAX / 2));
  int result = pool->test_pool_realloc(room);
  if (result < 0) return result;
  char line[BASE64_LINE_BYTES / 3 * 4 + 4];
  for (int done = 0; done < count; done += BASE64_LINE_BYTES) {
    // The figure is taken before the line is encoded, so it starts at 0 and stays below 100. In 32
    // bits, done * 100 would overflow at about 21 million bytes.
    if (progress) progress_seam::update(progress, static_cast<int>(int64_t(done) * 100 / count));
    if ((result = append_indent(pool, indent)) < 0) return result;
    base64_encode_line(bytes + done, line, std::min(BASE64_LINE_BYTES, count - done), 1);
    if ((result = pool->append_string(line)) < 0) return result;
  }
  return 0;
}

namespace {

// Reads blocks of 8,190 bytes and hands every 45-byte piece to `emit`;
// `block_done` follows each block, so that writers can batch a block's lines.
template <typename Emit, typename BlockDone>
int encode_blocks(HANDLE input, Emit emit, BlockDone block_done) {
  std::vector<uint8_t> block(BASE64_FILE_BLOCK);
  char line[BASE64_LINE_BYTES / 3 * 4 + 4];
  for (;;) {
    int done = 0;
    int result = file::read(input, block.data(), BASE64_FILE_BLOCK, &done);
    // ERROR_EOD may come with bytes, which still have to be encoded; the loop ends when a read
    // delivers none.
    if (result < 0 && result != ERROR_EOD) return result;
    if (done <= 0) return 0;
    // A full block is 182 lines of 45 bytes. The block size must stay a multiple of the line size,
    // or a short line would fall in the middle of the text.
    for (int at = 0; at < done; at += BASE64_LINE_BYTES) {
      base64_encode_line(block.data() + at, line, std::min(BASE64_LINE_BYTES, done - at), 1);
      if ((result = emit(line)) < 0) return result;
    }
    if ((result = block_done()) < 0) return result;
  }
}

int write_all(HANDLE output, const void* data, size_t size) {
  if (size == 0) return 0;
  int result = file::write(output, data, static_cast<int>(size));
  // The read loops here take ERROR_EOD as the end of the input, so a write that returns it is
  // reported as an I/O error instead.
  return result == ERROR_EOD ? ERROR_FILE_IO : result;
}

}  // namespace

int base64_encode_file(HANDLE input, HANDLE output, int indent) {
  if (input == INVALID_HANDLE_VALUE || output == INVALID_HANDLE_VALUE) return ERROR_PARAMETER;
  // Indents below 0 count as 0 and those above 31 as 31.
  std::string pad(static_cast<size_t>(std::clamp(indent, 0, 31)), ' ');
  std::string out;
  return encode_blocks(
      input,
      [&](const char* line) {
        out.append(pad);
        out.append(line);
        return 0;
      },
      [&] {
        int result = write_all(output, out.data(), out.size());
        out.clear();
        return result;
      });
}

int base64_encode_file(const char* input_name, const char* output_name, int indent) {
  if (!input_name || !output_name) return ERROR_PARAMETER;
  int error = 0;
  HANDLE input = file::open(input_name, 0, &error);
  if (input == INVALID_HANDLE_VALUE) return ERROR_FILE | (error & 0xFFFF);
  HANDLE output = file::create(output_name, 1, &error);
  if (output == INVALID_HANDLE_VALUE) {
    file::close(input);
    return ERROR_FILE | (error & 0xFFFF);
  }
  int result = base64_encode_file(input, output, indent);
  file::close(input);
  result = file::finish(output, result);
  return result < 0 ? result : 0;
}

int base64_encode_stream(HANDLE input, xStringPool* pool) {
  if (input == INVALID_HANDLE_VALUE || !pool) return ERROR_PARAMETER;
  // Two off the length leaves out the CR LF, so the pool receives one unbroken Base64 text.
  return encode_blocks(
      input, [&](const char* line) { return pool->append_string(line, static_cast<int>(std::strlen(line)) - 2); },
      [] { return 0; });
}

int base64_encode_stream(const char* input_name, xStringPool* pool) {
  if (!input_name || !pool) return ERROR_PARAMETER;
  int error = 0;
  HANDLE input = file::open(input_name, 0, &error);
  if (input == INVALID_HANDLE_VALUE) return ERROR_FILE | (error & 0xFFFF);
  int result = base64_encode_stream(input, pool);
  file::close(input);
  return result;
}

// bytes needs room for three bytes per four characters, pads included. White space is not skipped
// here, so a trailing CR LF gives ERROR_SYNTAX.
int base64_decode_line(const char* text, uint8_t* bytes, int* count) {
  if (count) *count = 0;
  if (!text || !bytes || !count) return ERROR_PARAMETER;
  return decode_span(text, std::strlen(text), bytes, count, true);
}

namespace {

int append_decoded_line(const char* line, mem_acd_s* acd) {
  while (encoding::detail::is_lead_space(*line)) ++line;
  size_t length = std::strlen(line);
  // Rounded up to whole groups: 60 characters need 45 bytes, 61 need 48.
  int needed = static_cast<int>((length + 3) / 4 * 3);
  if (acd->used + needed > acd->allocated) {
    int result = mem::realloc(acd, -(acd->used + needed + 50));
    if (result < 0) return result;
  }
  int count = 0;
  int result = decode_span(line, length, static_cast<uint8_t*>(acd->pointer) + acd->used, &count, true);
  // Advanced before the result is returned, so the groups decoded ahead of an error stay in the
  // block.
  acd->used += count;
  return result;
}

}  // namespace

int base64_decode_buffer(const char* text, mem_acd_s* acd, int length) {
  if (!text || !acd) return ERROR_PARAMETER;
  if (length < 0) length = static_cast<int>(std::strlen(text));
  int result = detail::prepare_block(acd, "DM", "BASE64", length + 50);
  if (result < 0) return result;
  int first_line = 0;
  while (first_line < length && text[first_line] != '\r' && text[first_line] != '\n') ++first_line;
  // Such a line does not fit the 256-byte buffer used below, so the whole text is decoded as one
  // run; a line end with more data behind it is then ERROR_SYNTAX.
  if (first_line > 255) {
    // One long line; line ends after it (a final newline) are not data.
    int end = length;
    while (end > 0 && detail::is_trailing_space(text[end - 1])) --end;
    int count = 0;
    result = decode_span(text, static_cast<size_t>(end), static_cast<uint8_t*>(acd->pointer), &count, true);
    acd->used = count;
    return result;
  }
  xStringPool reader("Decode");
  reader.set_pool_pointer(const_cast<char*>(text), length, length);
  reader.set_max_read_size(256);
  char line[256];
  for (;;) {
    int read = reader.read_line(line);
    if (read == ERROR_EOD) return 0;
    if (read < 0 && read != xStringPool::READ_LINE_FULL && read != xStringPool::READ_LINE_NO_END) return read;
    if ((result = append_decoded_line(line, acd)) < 0) return result;
    // Two pads can stand only at the end of the data, so whatever follows them is left unread. A
    // single pad does not stop the loop.
    if (std::strstr(line, "==") || read == xStringPool::READ_LINE_NO_END) return 0;
  }
}

namespace {

// Decodes the lines of a byte stream; the part of a long line that forms
// whole groups is decoded as it arrives so that no line is held whole.
class line_decoder {
 public:
  // The handle stays the caller's to close. Nothing is written on destruction, so finish must be
  // called or the bytes in pending_ are lost.
  explicit line_decoder(HANDLE output) : output_(output) {}

  int feed(const char* data, int size) {
    int i = 0;
    while (i < size) {
      if (data[i] == '\r' || data[i] == '\n') {
        int result = finish_line();
        if (result < 0) return result;
        ++i;
        continue;
      }
      // line_ is empty only at the start of a line: a partial flush leaves four to seven
      // characters in it, so a blank further on is kept and fails as invalid.
      if (line_.empty() && detail::is_lead_space(data[i])) {
        ++i;
        continue;
      }
      int end = i;
      while (end < size && data[end] != '\r' && data[end] != '\n') ++end;
      line_.append(data + i, static_cast<size_t>(end - i));
      i = end;
      if (line_.size() >= kChunk) {
        // The last whole group is held back because it may carry padding, which is refused while
        // final_part is false. Of 65,538 characters, 65,532 are decoded and 6 wait for the rest of
        // the line.
        int result = flush(line_.size() / 4 * 4 - 4, false);
        if (result < 0) return result;
      }
    }
    return 0;
  }

  int finish_line() {
    int result = flush(line_.size(), true);
    line_.clear();
    return result;
  }

  // Writes what the decoded lines left waiting; an earlier error stays
  // the result, with the bytes decoded before it written.
  int finish(int error = 0) {
    int result = error < 0 ? error : finish_line();
    int written = write_all(output_, pending_.data(), pending_.size());
    pending_.clear();
    return result < 0 ? result : written;
  }

 private:
  static constexpr size_t kChunk = 65536;

  int flush(size_t length, bool final_part) {
    if (length == 0) return 0;
    bytes_.resize(length / 4 * 3 + 10);
    int count = 0;
    int result = decode_span(line_.data(), length, bytes_.data(), &count, final_part);
    if (result < 0) return result;
    line_.erase(0, length);
    pending_.insert(pending_.end(), bytes_.begin(), bytes_.begin() + count);
    if (pending_.size() < kChunk) return 0;
    result = write_all(output_, pending_.data(), pending_.size());
    // Emptied even when the write failed, so that finish does not write the same bytes again.
    pending_.clear();
    return result;
  }

  HANDLE output_;
  std::string line_;
  std::vector<uint8_t> bytes_;
  std::vector<uint8_t> pending_;
};

}  // namespace

int base64_decode_file(HANDLE input, HANDLE output) {
  if (input == INVALID_HANDLE_VALUE || output == INVALID_HANDLE_VALUE) return ERROR_PARAMETER;
  line_decoder decoder(output);
  std::vector<char> block(BASE64_FILE_BLOCK * 8);
  for (;;) {
    int done = 0;
    int result = file::read(input, block.data(), static_cast<int>(block.size()), &done);
    if (result < 0 && result != ERROR_EOD) return decoder.finish(result);
    if (done <= 0) return decoder.finish();
    if ((result = decoder.feed(block.data(), done)) < 0) return decoder.finish(result);
  }
}

int base64_decode_file(const char* input_name, const char* output_name) {
  if (!input_name || !output_name) return ERROR_PARAMETER;
  int error = 0;
  HANDLE input = file::open(input_name, 0, &error);
  // ERROR_DT_SOURCE and ERROR_DT_DESTINATION tell the caller which of the two files could not be
  // opened.
  if (input == INVALID_HANDLE_VALUE) return ERROR_FILE | ERROR_DT_SOURCE | (error & 0xFFFF);
  HANDLE output = file::create(output_name, 1, &error);
  if (output == INVALID_HANDLE_VALUE) {
    file::close(input);
    return ERROR_FILE | ERROR_DT_DESTINATION | (error & 0xFFFF);
  }
  int result = base64_decode_file(input, output);
  file::close(input);
  result = file::finish(output, result);
  return result < 0 ? result : 0;
}

}  // namespace encoding
