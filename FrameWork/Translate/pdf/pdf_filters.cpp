// The stream filters: one filter step by name, the ASCIIHex, ASCII85,
// Flate, run-length, DCT and Crypt decoders and the PNG row predictors.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "FrameWork/JPEG/codec/jpeg_codec.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/filetypes/zlib_wrapper.h"
#include "FrameWork/Translate/pdf/pdf_filter_output.h"
#include "FrameWork/Translate/pdf/pdf_syntax.h"
#include "FrameWork/Translate/pdf/pdf_to_objects.h"

// The block keeps a larger allocation it already has, so a block used again is only emptied. On
// failure the negative code of alloc or realloc comes back and `used` is left as it was.
int pdf_output::start(mem_object* out, const char* tag, int64_t estimate) {
  // A length of zero or less still asks for one byte.
  estimate = std::clamp<int64_t>(estimate, 1, PDF_MAX_DECODED_BYTES);
  // Every filter writes each byte it counts: the block is never cleared.
  out->acd.flags |= MEM_NO_ZERO_FILL;
  if (!out->is_allocated()) {
    out->acd.flags |= MEM_SILENT;
    if (const int result = out->alloc(1, tag, "PDF", int(estimate)); result < 0) return result;
  } else if (out->acd.allocated < estimate) {
    // realloc takes the growth, not the new size: a block of 100 bytes with an estimate of 250
    // passes 150.
    if (const int result = out->realloc(int(estimate - out->acd.allocated)); result < 0) return result;
  }
  out->acd.used = 0;
  return 0;
}

// Only `allocated` changes here, while the caller advances `used` after writing. Take
// out->acd.pointer again after this call, since growing may move the block.
int pdf_output::reserve(mem_object* out, int64_t more) {
  const int64_t wanted = int64_t(out->acd.used) + more;
  if (wanted > PDF_MAX_DECODED_BYTES) return ERROR_OVERFLOW;
  if (wanted <= out->acd.allocated) return 0;
  // Grow by at least the block's size, so that appending stays linear.
  const int64_t step = std::max<int64_t>(wanted - out->acd.allocated, out->acd.allocated);
  // With 1000 bytes allocated and 1010 wanted the step is 1000, not 10, so the block doubles.
  return out->realloc(int(std::min<int64_t>(step, PDF_MAX_DECODED_BYTES)));
}

namespace {

// The abbreviation is null for a filter without a short form, so it must be tested before it is
// compared.
struct filter_name {
  const char* full;
  const char* abbreviation;
};

// The order must match filter_names: find_filter casts the index of the matching entry straight to
// this type. UNKNOWN stays last, behind the indices of the table.
enum filter_step { HEX, A85, LZW, FLATE, RLE, CCF, JBIG2, DCT, JPX, CRYPT, UNKNOWN };

// In the order they are compared.
const filter_name filter_names[] = {
    {"ASCIIHexDecode", "AHx"}, {"ASCII85Decode", "A85"}, {"LZWDecode", "LZW"},      {"FlateDecode", "Fl"},
    {"RunLengthDecode", "RL"}, {"CCITTFaxDecode", "CCF"}, {"JBIG2Decode", nullptr}, {"DCTDecode", "DCT"},
    {"JPXDecode", nullptr},    {"Crypt", nullptr},
};

filter_step find_filter(const char* name) {
  for (int n = 0; n < int(sizeof(filter_names) / sizeof(filter_names[0])); n++) {
    if (std::strcmp(name, filter_names[n].full) == 0) return filter_step(n);
    if (filter_names[n].abbreviation && std::strcmp(name, filter_names[n].abbreviation) == 0) return filter_step(n);
  }
  return UNKNOWN;
}

}  // namespace

// Runs one filter step and answers 0 or a negative code. A negative `stream` means there is no
// object to flag. The failure paths differ: an LZW decoding error and bad crypt parameters return
// directly, a Flate decoding error is logged without marking the stream, and the rest go through
// the last line, which logs and marks.
int pdf_to_objects::process_filtered_data(const char* filter, int parameters, const char* data, int length,
                                          mem_object* out, int stream) {
  // A null DecodeParms (as in an array of them) means no parameters.
  if (parameters >= 0 && obj(parameters)->kind == PDF_NULL) parameters = -1;
  auto failed = [&](int result, bool mark) {
    if (mark && stream >= 0) obj(stream)->flags |= PDF_OF_FILTER_FAILED;
    log_error(6013);
    return result;
  };
  int result = 0;
  switch (find_filter(filter)) {
    case HEX: result = process_filter_hex(data, length, out); break;
    case A85: result = process_filter_a85(data, length, out); break;
    case LZW:
      result = process_filter_lzw(data, length, out, parameters);
      // Returned before the predictor runs, so that rows are not rebuilt from a failed decode. A
      // failure of the predictor itself still reaches the common exit below.
      if (result < 0) return result;
      result = process_png_filter(out, parameters);
      break;
    case FLATE:
      result = process_filter_flate(data, length, out);
      if (result < 0) return failed(result, false);
      result = process_png_filter(out, parameters);
      break;
    case RLE: result = process_filter_rle(data, length, out); break;
    case CCF: result = process_filter_ccf(data, length, out, parameters); break;
    case JBIG2: result = ERROR_FUNCTION_NOT_SUPPORTED; break;
    case DCT:
      // Set before decoding, so the flag stands even when the decoder fails.
      if (stream >= 0) obj(stream)->flags |= PDF_OF_DCT;
      result = decompress_jfif(data, static_cast<unsigned long>(length), &out->acd);
      break;
    case JPX:
      if (stream >= 0) obj(stream)->flags |= PDF_OF_JPX;
      result = ERROR_FUNCTION_NOT_SUPPORTED;
      break;
    case CRYPT: {
      const int crypt_filter = process_crypt_filter_params(parameters);
      if (crypt_filter < 0) {
        log_error(6022);
        return crypt_filter;
      }
      if ((result = pdf_output::start(out, "FLTCrypt", length)) < 0) break;
      // Goes in as the input's length and comes back as the number of decrypted bytes. `used`
      // takes it on success only, so a failed decryption leaves the block empty.
      int plain = length;
      result = decrypt_data_using_cf(crypt_filter, stream, const_cast<char*>(data), &plain,
                                     static_cast<char*>(out->acd.pointer));
      if (result >= 0) out->acd.used = plain;
      break;
    }
    case UNKNOWN: result = ERROR_FUNCTION_NOT_SUPPORTED; break;
  }
  return result < 0 ? failed(result, true) : 0;
}

int pdf_to_objects::process_filter_hex(const char* data, int length, mem_object* out) {
  // Two digits make one byte and a lone last digit one more: five digits need 5 / 2 + 1 = 3 bytes.
  if (const int result = pdf_output::start(out, "AHxDec", int64_t(length) / 2 + 1); result < 0) return result;
  auto* target = static_cast<unsigned char*>(out->acd.pointer);
  int written = 0;
  // The first digit of a pair while it waits for the second. -1 means none is waiting, because 0
  // is a valid digit.
  int high = -1;
  for (int n = 0; n < length && data[n] != '>'; n++) {
    const int digit = pdf_syntax::hex_value(uint8_t(data[n]));
    // A skipped character does not break a pair: "4 1" still gives 0x41.
    if (digit < 0) continue;
    if (high < 0) {
      high = digit;
      continue;
    }
    target[written++] = uint8_t(high * 16 + digit);
    high = -1;
  }
  // A lone last digit counts as if a 0 followed: "7>" gives 0x70.
  if (high >= 0) target[written++] = uint8_t(high * 16);
  out->acd.used = written;
  return 0;
}

int pdf_to_objects::process_filter_a85(const char* data, int length, mem_object* out) {
  if (const int result = pdf_output::start(out, "a85Dec", length); result < 0) return result;
  uint32_t group = 0;
  int digits = 0;
  // Appends bytes to the block. The pointer is read after reserve, which may have moved the block.
  auto put = [out](const unsigned char* bytes, int count) {
    if (const int result = pdf_output::reserve(out, count); result < 0) return result;
    std::memcpy(static_cast<char*>(out->acd.pointer) + out->acd.used, bytes, size_t(count));
    out->acd.used += count;
    return 0;
  };
  for (int n = 0; n < length && data[n] != '~'; n++) {
    const char c = data[n];
    // Stands for four zero bytes, but only between groups. Inside a group it falls through to the
    // range test, which skips it because 'z' lies above 'u'.
    if (c == 'z' && digits == 0) {
      const unsigned char zeros[4] = {0, 0, 0, 0};
      if (const int result = put(zeros, 4); result < 0) return result;
      continue;
    }
    if (c < '!' || c > 'u') continue;
    group = group * 85 + uint32_t(c - '!');
    if (++digits < 5) continue;
    const unsigned char bytes[4] = {uint8_t(group >> 24), uint8_t(group >> 16), uint8_t(group >> 8), uint8_t(group)};
    if (const int result = put(bytes, 4); result < 0) return result;
    group = 0;
    digits = 0;
  }
  // A short last group of n digits gives n - 1 bytes; a single digit left over gives none.
  if (digits >= 2) {
    const int kept = digits - 1;
    // Padding with the highest digit, 84, keeps the leading bytes right when the rest is cut off.
    // "5l" has the digits 20 and 75: padded with 84 the top byte is 0x41, while padding with 0
    // would give 0x40.
    for (; digits < 5; digits++) group = group * 85 + 84;
    const unsigned char bytes[4] = {uint8_t(group >> 24), uint8_t(group >> 16), uint8_t(group >> 8), uint8_t(group)};
    if (const int result = put(bytes, kept); result < 0) return result;
  }
  return 0;
}

// Inflates straight into the output block, growing it whenever it is full. Truncated input is not
// an error: the bytes inflated so far are kept and the result is 0.
int pdf_to_objects::process_filter_flate(const char* data, int length, mem_object* out) {
  if (const int result = pdf_output::start(out, "FLTDec", length); result < 0) return result;
  if (length <= 0) return ERROR_EOD;
  zlib_ctrl_s control{};
  control.next_in = reinterpret_cast<unsigned char*>(const_cast<char*>(data));
  control.avail_in = uint32_t(length);
  if (const int result = zlib::start_uncompress(&control); result < 0) {
    zlib::cleanup_control(&control);
    return result;
  }
  int result = 0;
  for (;;) {
    // Worked out afresh on each pass, since reserve may have moved the block.
    control.next_out = static_cast<unsigned char*>(out->acd.pointer) + control.total_out;
    control.avail_out = uint32_t(out->acd.allocated - int(control.total_out));
    // Noted before the step, which itself uses up input. An error in a step that still had input
    // is a real one; an error in a step that started without any only means the data ended early.
    const bool input_left = control.avail_in > 0;
    const int step = zlib::uncompress_chunk(&control);
    if (step < 0) {
      // Input used up before the stream's end: what was inflated stands.
      if (!input_left) break;
      result = step;
      break;
    }
    if (step == 1) break;
    if (step == 2) {
      result = ERROR_EOD;
      break;
    }
    // Must come before the test for used-up input: with the output full, inflated bytes may still
    // be pending although avail_in is 0.
    if (control.avail_out == 0) {
      // reserve counts from `used`, so it has to be current first.
      out->acd.used = int(control.total_out);
      if ((result = pdf_output::reserve(out, std::max(length, 4096))) < 0) break;
      continue;
    }
    if (control.avail_in == 0) break;
  }
  // Set on failure too, so the block's length covers what was inflated before the error.
  out->acd.used = int(control.total_out);
  zlib::finish_uncompress(&control);
  zlib::cleanup_control(&control);
  return result;
}

// A length byte below 128 copies the next run + 1 bytes, one above 128 repeats the next byte 257 -
// run times, and 128 ends the data. So 2 copies three bytes, 255 repeats twice and 129 repeats 128
// times. Data that stops early ends the output without an error.
int pdf_to_objects::process_filter_rle(const char* data, int length, mem_object* out) {
  if (const int result = pdf_output::start(out, "RLEDec", length); result < 0) return result;
  const auto* in = reinterpret_cast<const unsigned char*>(data);
  int n = 0;
  while (n < length) {
    const int run = in[n++];
    if (run == 128) break;
    if (run < 128) {
      // Cut at the input left, which may be 0 when the length byte was the last one.
      const int count = std::min(run + 1, length - n);
      if (const int result = pdf_output::reserve(out, count); result < 0) return result;
      std::memcpy(static_cast<char*>(out->acd.pointer) + out->acd.used, in + n, size_t(count));
      out->acd.used += count;
      n += count;
      if (count < run + 1) break;
      continue;
    }
    if (n >= length) break;
    const int count = 257 - run;
    if (const int result = pdf_output::reserve(out, count); result < 0) return result;
    std::memset(static_cast<char*>(out->acd.pointer) + out->acd.used, in[n++], size_t(count));
    out->acd.used += count;
  }
  return 0;
}

int pdf_to_objects::process_filter_jbig2(const char*, int, mem_object*, int) { return ERROR_FUNCTION_NOT_SUPPORTED; }

// Picks the neighbour nearest to left + up - upper_left. Ties go to left, then up, and that order
// must stay or rows decode differently. For 10, 20 and 15 the estimate is 15, the distances are 5,
// 5 and 0, and upper_left wins.
int pdf_to_objects::process_png_filter_paeth(int left, int up, int upper_left) {
  const int p = left + up - upper_left;
  const int pa = std::abs(p - left), pb = std::abs(p - up), pc = std::abs(p - upper_left);
  if (pa <= pb && pa <= pc) return left;
  return pb <= pc ? up : upper_left;
}

// An integer entry of a parameters dictionary, or the default.
static int integer_parameter(pdf_to_objects* store, int parameters, const char* key, int fallback) {
  int value = -1;
  if (store->find_name_in_dictionary(parameters, key, &value, PDF_INTEGER) < 0) return fallback;
  return store->obj(value)->value.integer;
}

// Undoes the row prediction within the block itself. Predictors other than 1 and 2 are treated
// alike, because each row's own type byte selects the formula.
int pdf_to_objects::process_png_filter(mem_object* decoded, int parameters) {
  // Steps 1 and 2.
  if (parameters < 0) return 0;
  if (obj(parameters)->kind != PDF_DICTIONARY) return ERROR_FUNCTION_NOT_SUPPORTED;
  const int predictor = integer_parameter(this, parameters, "Predictor", 1);
  if (predictor == 1) return 0;
  if (predictor == 2) return ERROR_FUNCTION_NOT_SUPPORTED;
  // Step 3, in 64 bits; below 8 bits per component the byte distance is 1.
  const int64_t colors = integer_parameter(this, parameters, "Colors", 1);
  const int64_t bits = integer_parameter(this, parameters, "BitsPerComponent", 8);
  const int64_t columns = integer_parameter(this, parameters, "Columns", 1);
  if (colors < 1 || bits < 1 || columns < 1 || colors > 256 || bits > 32) return ERROR_FUNCTION_NOT_SUPPORTED;
  // The distance to the same component of the pixel on the left: 3 for three 8-bit components.
  // With 1 bit, bits / 8 is 0 and the maximum lifts it to 1.
  const int64_t pixel_bytes = std::max<int64_t>(1, colors * (bits / 8));
  // Rounded up to whole bytes: 3 components of 8 bits over 5 columns give 15, and the stride with
  // the type byte is 16.
  const int64_t row_bytes = (colors * bits * columns + 7) / 8;
  const int64_t stride = row_bytes + 1;
  // Step 4: whole rows only.
  const int64_t rows = decoded->acd.used / stride;
  auto* block = static_cast<unsigned char*>(decoded->acd.pointer);
  // Steps 5 and 6: each row in place, its type byte dropped; a row is
  // written no further than it has been read, and the row above stays.
  for (int64_t r = 0; r < rows; r++) {
    // With a stride of 16 and rows of 15 bytes, row 2 is read from offset 32 and written from
    // offset 30, so writing stays behind reading.
    const unsigned char* source = block + r * stride;
    const int type = source[0];
    unsigned char* row = block + r * row_bytes;
    const unsigned char* above = r > 0 ? block + (r - 1) * row_bytes : nullptr;
    for (int64_t i = 0; i < row_bytes; i++) {
      const int x = source[1 + i];
      // The neighbours come from bytes already decoded, not from the coded input. Those left of
      // the first pixel or above the first row count as 0.
      const int a = i >= pixel_bytes ? row[i - pixel_bytes] : 0;
      const int b = above ? above[i] : 0;
      const int c = above && i >= pixel_bytes ? above[i - pixel_bytes] : 0;
      int value = x;
      switch (type) {
        case 1: value = x + a; break;
        case 2: value = x + b; break;
        // The sum is halved as an int, before any cut to a byte: 200 and 101 give 150.
        case 3: value = x + (a + b) / 2; break;
        case 4: value = x + process_png_filter_paeth(a, b, c); break;
        default: break;
      }
      // Sums wrap modulo 256: 250 + 10 is stored as 4.
      row[i] = uint8_t(value);
    }
  }
  decoded->acd.used = int(rows * row_bytes);
  return 0;
}

// Answers what process_file_encryption_cf_dict_find gives for the named crypt filter, or a
// negative code. Type may be absent, but a different value is a syntax error.
int pdf_to_objects::process_crypt_filter_params(int parameters) {
  if (parameters < 0) return ERROR_SYNTAX;
  if (obj(parameters)->kind != PDF_DICTIONARY) return ERROR_FUNCTION_NOT_SUPPORTED;
  char name[PDF_WORD_SIZE];
  int value = -1;
  if (find_name_in_dictionary(parameters, "Type", &value, PDF_NAME) >= 0) {
    copy_key_name(value, name, sizeof(name));
    if (std::strcmp(name, "CryptFilterDecodeParms") != 0) return ERROR_SYNTAX;
  }
  // The name looked up when the dictionary has no Name entry.
  std::strcpy(name, "Identity");
  if (find_name_in_dictionary(parameters, "Name", &value, PDF_NAME) >= 0) copy_key_name(value, name, sizeof(name));
  const int found = process_file_encryption_cf_dict_find(name);
  return found < 0 ? ERROR_FUNCTION_NOT_SUPPORTED : found;
}
