// LZW coding: a bit writer with GIF sub-block framing, the encoder with a
// hashed string table, and the decoder, which writes each string back to
// front straight into its place.
#include "FrameWork/Support/filetypes/lzwcom.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"

namespace {

constexpr int TABLE_SIZE = 4098;  // codes 0 to 4097
constexpr int MAX_WIDTH = 12;

// Writes bytes into the request's output, growing its block or keeping to
// its capacity, and frames them in sub-blocks when asked.
class byte_writer {
 public:
  byte_writer(lzw_cs* r, bool framed) : request(r), framed(framed) {}

  int put(unsigned char byte) {
    if (framed && position - length_at == 256) {
      request->output[length_at] = 255;  // a full sub-block
      length_at = position;
      int result = room(position + 1);
      if (result < 0) return result;
      request->output[position++] = 0;
    }
    int result = room(position + 1);
    if (result < 0) return result;
    request->output[position++] = byte;
    return 0;
  }
  int begin_frame() {  // byte 1 is the first sub-block's length byte
    int result = room(2);
    if (result < 0) return result;
    length_at = 1;
    request->output[1] = 0;
    position = 2;
    return 0;
  }
  int room(uint64_t bytes) {
    if (mem_acd_s* block = request->output_block) {
      if (bytes + 2 >= uint64_t(block->allocated)) {
        if (bytes > 0x7FFFFF00u) return ERROR_OVERFLOW;
        int64_t grown = std::max<int64_t>(int64_t(bytes) * 2, 4096);
        if (grown > 0x7FFFFF00) grown = 0x7FFFFF00;
        int result = mem::realloc(block, -int(grown));
        if (result < 0) return result;
        request->output = static_cast<unsigned char*>(block->pointer);
      }
      block->used = int(bytes);
      return 0;
    }
    return bytes <= request->output_capacity ? 0 : ERROR_OVERFLOW;
  }

  lzw_cs* request;
  bool framed;
  uint64_t position = 0;  // next byte
  uint64_t length_at = 0;
};

// Packs values least significant bit first over the byte writer.
class bit_writer {
 public:
  explicit bit_writer(byte_writer* bytes) : out(bytes) {}
  int write(uint32_t value, int width) {
    buffer |= uint64_t(value & ((1u << width) - 1)) << count;
    count += width;
    bits += uint64_t(width);
    while (count >= 8) {
      int result = out->put(static_cast<unsigned char>(buffer));
      if (result < 0) return result;
      buffer >>= 8;
      count -= 8;
    }
    return 0;
  }
  int flush() { return count ? out->put(static_cast<unsigned char>(buffer)) : 0; }
  // Makes room for `values` more values of `width` bits, so that as many
  // write_reserved calls need no checks of their own (unframed output only).
  int reserve(uint64_t values, int width) {
    return out->room(out->position + (uint64_t(count) + values * uint64_t(width)) / 8);
  }
  void write_reserved(uint32_t value, int width) {
    buffer |= uint64_t(value & ((1u << width) - 1)) << count;
    count += width;
    bits += uint64_t(width);
    while (count >= 8) {
      out->request->output[out->position++] = static_cast<unsigned char>(buffer);
      buffer >>= 8;
      count -= 8;
    }
  }

  byte_writer* out;
  uint64_t buffer = 0;
  int count = 0;
  uint64_t bits = 0;
};

// Reads values least significant bit first; a value that the input's end
// cuts off is not read.
class bit_reader {
 public:
  bit_reader(const unsigned char* data, uint32_t length) : data(data), total(uint64_t(length) * 8) {}
  bool read(int width, uint32_t* value) {
    if (position + uint64_t(width) > total) return false;
    if (position + 64 <= total) {
      // Away from the end: the value lies within the eight bytes from its
      // first, read as one little-endian word.
      const unsigned char* at = data + (position >> 3);
      uint64_t word = 0;
      if constexpr (std::endian::native == std::endian::little)
        std::memcpy(&word, at, sizeof word);
      else
        for (int k = 7; k >= 0; --k) word = word << 8 | at[k];
      *value = uint32_t(word >> (position & 7)) & ((1u << width) - 1);
      position += uint64_t(width);
      return true;
    }
    uint32_t v = 0;
    for (int got = 0; got < width;) {
      uint64_t byte = position >> 3;
      int shift = int(position & 7);
      int take = std::min(8 - shift, width - got);
      v |= uint32_t((data[byte] >> shift) & ((1u << take) - 1)) << got;
      got += take;
      position += uint64_t(take);
    }
    *value = v;
    return true;
  }
  const unsigned char* data;
  uint64_t total;
  uint64_t position = 0;
};

bool bad_request(const lzw_cs* r) {
  return !r || !r->input || (!r->output && !r->output_block) || r->code_size < 1 || r->code_size > 11;
}

int prepare_output(lzw_cs* r) {
  if (!r->output_block) return r->output_capacity ? 0 : ERROR_PARAMETER;
  if (!mem::is_allocated(r->output_block)) {
    int result = mem::alloc(r->output_block, 1, "LZW", "lzwcom", 4096, 0);
    if (result < 0) return result;
  }
  r->output = static_cast<unsigned char*>(r->output_block->pointer);
  return 0;
}

// The encoder's string table: (prefix, symbol) -> code, open addressing.
class string_table {
 public:
  string_table() : keys(SLOTS), codes(SLOTS) { clear(); }
  void clear() { std::fill(keys.begin(), keys.end(), EMPTY); }
  int find(uint32_t prefix, uint32_t symbol) const {
    uint32_t key = prefix << 12 | symbol;
    for (uint32_t slot = hash(key);; slot = (slot + 1) & (SLOTS - 1)) {
      if (keys[slot] == EMPTY) return -1;
      if (keys[slot] == key) return codes[slot];
    }
  }
  void store(uint32_t prefix, uint32_t symbol, int code) {
    uint32_t key = prefix << 12 | symbol;
    uint32_t slot = hash(key);
    while (keys[slot] != EMPTY) slot = (slot + 1) & (SLOTS - 1);
    keys[slot] = key;
    codes[slot] = uint16_t(code);
  }

 private:
  static constexpr uint32_t SLOTS = 16384;
  static constexpr uint32_t EMPTY = 0xFFFFFFFFu;
  static uint32_t hash(uint32_t key) { return (key * 2654435761u) >> 18; }
  std::vector<uint32_t> keys;
  std::vector<uint16_t> codes;
};

}  // namespace

int lzwcom::compress(lzw_cs* r) {
  if (bad_request(r)) return ERROR_PARAMETER;
  if (r->mode != LZW_MODE_GIF) return ERROR_FUNCTION_NOT_SUPPORTED;
  int result = prepare_output(r);
  if (result < 0) return result;
  const int code_size = int(r->code_size);
  const uint32_t clear = 1u << code_size, end = clear + 1;
  bit_reader input(r->input, r->input_length);
  uint32_t symbol = 0;
  if (!input.read(code_size, &symbol)) return ERROR_EOD;
  std::unique_ptr<string_table> table(new (std::nothrow) string_table);
  if (!table) return ERROR_MEMORY;

  byte_writer bytes(r, true);
  if ((result = bytes.room(1)) < 0) return result;
  r->output[0] = static_cast<unsigned char>(code_size);
  bytes.position = 1;
  if ((result = bytes.begin_frame()) < 0) return result;
  bit_writer bits(&bytes);
  int width = code_size + 1;
  uint32_t next = clear + 2;
  auto reset = [&] {
    table->clear();
    next = clear + 2;
    width = code_size + 1;
  };
  if ((result = bits.write(clear, width)) < 0) return result;
  uint32_t prefix = symbol;
  while (input.read(code_size, &symbol)) {
    int found = table->find(prefix, symbol);
    if (found >= 4096) {
      if ((result = bits.write(prefix, width)) < 0 || (result = bits.write(clear, width)) < 0) return result;
      reset();
    } else if (found >= 0) {
      prefix = uint32_t(found);
      continue;
    } else {
      if ((result = bits.write(prefix, width)) < 0) return result;
      if (next <= 4097) {
        table->store(prefix, symbol, int(next));
        if ((next >> width) != 0 && width < MAX_WIDTH) width++;
        next++;
      }
      if (next == TABLE_SIZE) {
        if ((result = bits.write(clear, width)) < 0) return result;
        reset();
      }
    }
    prefix = symbol;
  }
  if ((result = bits.write(prefix, width)) < 0 || (result = bits.write(end, width)) < 0) return result;
  if ((result = bits.flush()) < 0) return result;
  // The last sub-block's length byte counts the bytes after it up to the
  // byte at the output bit position (a full block stops at 255).
  uint64_t bit_position = bits.count ? (bytes.position - 1) * 8 + uint64_t(bits.count) : bytes.position * 8;
  uint64_t count = bit_position / 8 - bytes.length_at;
  if (count > 255) {
    count = 255;
    bit_position = (bytes.length_at + 255) * 8;
  }
  if (bytes.length_at + count >= bytes.position) {  // the byte at the bit position, zero
    if ((result = bytes.room(bytes.length_at + count + 1)) < 0) return result;
    r->output[bytes.length_at + count] = 0;
  }
  r->output[bytes.length_at] = static_cast<unsigned char>(count);
  r->bits_out = uint32_t(bit_position);
  if (r->output_block) r->output_block->used = int(bit_position / 8 + 1);
  return 0;
}

namespace {

// The decoder's input: codes least significant bit first from a 64-bit
// buffer refilled a word at a time; a code that the input's end cuts off is
// not read.
class code_reader {
 public:
  code_reader(const unsigned char* data, uint32_t length) : data(data), length(length) {}
  bool read(int width, uint32_t* code) {
    if (count < width) {
      refill();
      if (count < width) return false;
    }
    *code = uint32_t(buffer) & ((1u << width) - 1);
    buffer >>= width;
    count -= width;
    return true;
  }

 private:
  void refill() {
    if (at + 8 <= length) {
      uint64_t word = 0;
      if constexpr (std::endian::native == std::endian::little)
        std::memcpy(&word, data + at, sizeof word);
      else
        for (int k = 7; k >= 0; --k) word = word << 8 | data[at + k];
      buffer |= word << count;
      at += uint32_t(63 - count) >> 3;
      count |= 56;
      return;
    }
    while (count <= 56 && at < length) {
      buffer |= uint64_t(data[at++]) << count;
      count += 8;
    }
  }
  const unsigned char* data;
  uint32_t length;
  uint32_t at = 0;
  uint64_t buffer = 0;
  int count = 0;
};

// Where decoded strings go. Byte symbols (a code size of 8) are written
// straight into the request's output; other sizes are kept as 16-bit
// symbols and packed at their width when the stream ends.
class byte_symbols {
 public:
  explicit byte_symbols(lzw_cs* r) : bytes(r, false) {}
  // Room for n more symbols at the end: their first place, or null with the
  // error in *result.
  unsigned char* room(uint32_t n, int* result) {
    *result = bytes.room(bytes.position + n);
    return *result < 0 ? nullptr : bytes.request->output + bytes.position;
  }
  void commit(uint32_t n) { bytes.position += n; }
  int finish(lzw_cs* r) {
    r->bits_out = uint32_t(bytes.position * 8);
    if (r->output_block) r->output_block->used = int(bytes.position);
    return 0;
  }

 private:
  byte_writer bytes;
};

class packed_symbols {
 public:
  packed_symbols(lzw_cs* r, int width) : bytes(r, false), bits(&bytes), width(width), symbols(CHUNK + 4098) {}
  uint16_t* room(uint32_t n, int* result) {
    *result = 0;
    // Strings gather in a small buffer that is packed whenever it fills.
    if (used + n > CHUNK && (*result = pack()) < 0) return nullptr;
    return symbols.data() + used;
  }
  void commit(uint32_t n) { used += n; }
  int finish(lzw_cs* r) {
    int result = pack();
    if (result < 0 || (result = bits.flush()) < 0) return result;
    r->bits_out = uint32_t(bits.bits);
    if (r->output_block) r->output_block->used = int((bits.bits + 7) / 8);
    return 0;
  }

 private:
  static constexpr size_t CHUNK = 65536;
  int pack() {
    int result = bits.reserve(used, width);
    if (result < 0) return result;
    for (size_t i = 0; i < used; ++i) bits.write_reserved(symbols[i], width);
    used = 0;
    return 0;
  }
  byte_writer bytes;
  bit_writer bits;
  int width;
  size_t used = 0;
  std::vector<uint16_t> symbols;
};

// The decoder over either output. Each table entry knows its string's
// length and first symbol, so a string is written back to front straight
// into its place.
template <typename Output>
int decode_codes(lzw_cs* r, Output& out) {
  const int code_size = int(r->code_size);
  const uint32_t clear = 1u << code_size, end = clear + 1;
  struct entry {
    uint16_t prefix;
    uint16_t last;
    uint16_t first;
    uint16_t length;
  };
  std::vector<entry> table(TABLE_SIZE);
  for (uint32_t s = 0; s < clear; ++s) table[s] = {0, uint16_t(s), uint16_t(s), 1};
  code_reader input(r->input, r->input_length);
  uint32_t next = clear + 2, code = 0, previous = 0;
  int width = code_size + 1, result = 0;
  // A fresh table (at the start and after each clear code): its first code
  // must be a root symbol, written out as it is.
  for (;;) {
    next = clear + 2;
    width = code_size + 1;
    if (!input.read(width, &code)) return ERROR_EOD;
    if (code == end) return out.finish(r);
    if (code == clear) continue;
    if (code > clear) return ERROR_SYNTAX;  // no string defined yet
    auto* place = out.room(1, &result);
    if (!place) return result;
    *place = static_cast<std::remove_reference_t<decltype(*place)>>(code);
    out.commit(1);
    previous = code;
    // Each further code: its string (a code not yet in the table is the
    // previous string plus that string's first symbol), then the previous
    // string plus this string's first symbol joins the table, widening the
    // codes as it fills.
    for (;;) {
      if (!input.read(width, &code)) return out.finish(r);
      if (code == end) return out.finish(r);
      if (code == clear) break;
      uint32_t first;
      if (code < next) {
        const entry& e = table[code];
        const uint32_t n = e.length;
        place = out.room(n, &result);
        if (!place) return result;
        uint32_t walk = code;
        for (uint32_t i = n; i-- > 0;) {
          place[i] = static_cast<std::remove_reference_t<decltype(*place)>>(table[walk].last);
          walk = table[walk].prefix;
        }
        out.commit(n);
        first = e.first;
      } else {
        // Only the next code may be missing from the table: a code past it
        // ends the data there.
        if (code > next) return out.finish(r);
        const entry& e = table[previous];
        const uint32_t n = uint32_t(e.length) + 1;
        place = out.room(n, &result);
        if (!place) return result;
        uint32_t walk = previous;
        for (uint32_t i = n - 1; i-- > 0;) {
          place[i] = static_cast<std::remove_reference_t<decltype(*place)>>(table[walk].last);
          walk = table[walk].prefix;
        }
        place[n - 1] = static_cast<std::remove_reference_t<decltype(*place)>>(e.first);
        out.commit(n);
        first = e.first;
      }
      if (next < TABLE_SIZE) {
        table[next] = {uint16_t(previous), uint16_t(first), table[previous].first,
                       uint16_t(table[previous].length + 1)};
        next++;
        if ((next >> width) != 0 && width < MAX_WIDTH) width++;
      }
      previous = code;
    }
  }
}

}  // namespace

int lzwcom::decompress(lzw_cs* r) {
  if (bad_request(r)) return ERROR_PARAMETER;
  if (r->mode != LZW_MODE_CODES) return ERROR_FUNCTION_NOT_SUPPORTED;
  int result = prepare_output(r);
  if (result < 0) return result;
  if (r->input_length == 0) return ERROR_EOD;
  if (r->code_size == 8) {
    byte_symbols out(r);
    return decode_codes(r, out);
  }
  packed_symbols out(r, int(r->code_size));
  return decode_codes(r, out);
}
