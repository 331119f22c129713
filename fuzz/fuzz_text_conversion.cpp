// Fuzzes the UTF-8, UTF-16 and Windows-1252 converters: outputs stay within
// the sizes given and are terminated, inputs are never read past their
// count, and the round trips keep what each form can carry.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_require.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/unicode.h"

namespace {

// Each high half must be followed at once by a low half, and the pair is skipped as one. A high
// half at the very end meets the terminator, which is below 0xDC00, and gives false.
bool lone_surrogate_free(const char16_t* text) {
  for (; *text; ++text) {
    if (*text >= 0xD800 && *text <= 0xDBFF) {
      if (text[1] < 0xDC00 || text[1] > 0xDFFF) return false;
      ++text;
    } else if (*text >= 0xDC00 && *text <= 0xDFFF) {
      return false;
    }
  }
  return true;
}

size_t wide_length(const char16_t* text) {
  size_t n = 0;
  while (text[n]) ++n;
  return n;
}

// Expects text to be terminated at size, as the uncounted calls rely on it, and out_size to be at
// least 1.
void check_utf_8(const char* text, size_t size, int out_size) {
  // Counted form over an unterminated copy: ASan catches any over-read.
  std::vector<char> raw(text, text + size);
  raw.reserve(1);  // a real (non-null) block even for an empty text
  std::vector<char16_t> counted(out_size);
  int result = unicode::utf_8_to_unicode(raw.data(), static_cast<int>(size), counted.data(), out_size);
  // The counted form may fill two units fewer than the buffer holds, the terminated form below one
  // fewer: with out_size 10 the most is 8 here and 9 there. A buffer of 1 allows only 0.
  require(result == ERROR_OVERFLOW || (result >= 0 && result <= (out_size < 2 ? 0 : out_size - 2)));
  unicode::check_as_utf_8_compliant(raw.data(), static_cast<int>(size));

  std::vector<char16_t> wide(out_size);
  result = unicode::utf_8_to_unicode(text, wide.data(), out_size);
  require(result == ERROR_OVERFLOW || (result >= 0 && result < out_size));
  require(wide_length(wide.data()) < static_cast<size_t>(out_size));
  require(lone_surrogate_free(wide.data()));

  // Decoded text encodes to strict UTF-8 and decodes back unchanged.
  int utf8_size = unicode::get_utf_8_size(wide.data()) + 1;
  // The decoded text has at most out_size - 1 units and a unit needs at most 3 bytes: for out_size
  // 10 that is 27 bytes and the terminator, under the 40 allowed.
  require(utf8_size <= 4 * out_size);
  std::vector<char> utf8(utf8_size);
  // The buffer has no spare byte, so the size query and the encoder must agree exactly.
  require(unicode::unicode_to_utf_8(wide.data(), utf8.data(), utf8_size) == utf8_size - 1);
  require(unicode::check_as_utf_8_compliant(utf8.data()) >= 0);
  std::vector<char16_t> again(out_size);
  require(unicode::utf_8_to_unicode(utf8.data(), again.data(), out_size) >= 0);
  require(std::memcmp(wide.data(), again.data(), (wide_length(wide.data()) + 1) * sizeof(char16_t)) == 0);

  std::vector<char> ansi(out_size);
  result = unicode::utf_8_to_ansi(const_cast<char*>(text), ansi.data(), out_size, '?');
  require(std::strlen(ansi.data()) < static_cast<size_t>(out_size));
  // A null output converts in the buffer itself, so the copy includes the terminator and the
  // result must not outgrow the input. The entity form is tried the same way further down.
  std::vector<char> in_place(text, text + size + 1);
  unicode::utf_8_to_ansi(in_place.data(), nullptr, 0, 0);
  require(std::strlen(in_place.data()) <= size);

  std::vector<char> entities(out_size);
  unicode::utf_8_to_entities(const_cast<char*>(text), entities.data(), out_size, out_size & 1);
  require(std::strlen(entities.data()) < static_cast<size_t>(out_size));
  std::vector<char> grown(text, text + size + 1);
  unicode::utf_8_to_entities(grown.data(), nullptr, 0, 0);
  require(std::strlen(grown.data()) <= size);

  // At least 2 bytes, as the bound below takes 2 from the size and would otherwise go negative and
  // refuse a result of 0.
  std::vector<char> back(out_size < 2 ? 2 : out_size);
  int count = 0;
  result = unicode::entities_to_utf_8(text, back.data(), static_cast<int>(back.size()), &count);
  require(result == ERROR_OVERFLOW || (result >= 0 && result <= static_cast<int>(back.size()) - 2));

  unicode::is_unicode(text);
  unicode::get_unicode_signature(raw.data(), static_cast<int>(size));
  int position = 0;
  uint32_t value = 0;
  unicode::decode_utf_8_sequence(text, &position, &value);
  require(position >= 0 && static_cast<size_t>(position) <= size);
}

void check_ansi(const char* text, size_t size, int out_size) {
  std::vector<char16_t> wide(out_size);
  int result = unicode::map_ansi_to_unicode(text, wide.data(), out_size);
  std::vector<char> narrow(out_size);
  unicode::unicode_map_to_ansi(wide.data(), narrow.data(), out_size);
  // The loop reads narrow up to size, so it depends on a hard error being returned whenever the
  // text does not fit in out_size; a soft one still leaves the full text to compare.
  if (result >= 0 || GetErrorClass(result) == ERROR_SOFT) {
    // The round trip keeps every byte but the five without a character.
    for (size_t i = 0; i < size; ++i) {
      unsigned char b = static_cast<unsigned char>(text[i]);
      bool unmapped = b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
      require(static_cast<unsigned char>(narrow[i]) == (unmapped ? 0x1F : b));
    }
  }
  std::vector<char> utf8(out_size < 2 ? 2 : out_size);
  result = unicode::ansi_to_utf_8(text, utf8.data(), static_cast<int>(utf8.size()), '?');
  require(result == ERROR_OVERFLOW || (result >= 0 && result <= static_cast<int>(utf8.size()) - 2));
  require(unicode::check_as_utf_8_compliant(utf8.data()) >= 0);

  std::vector<char16_t> plain(out_size);
  unicode::ansi_to_unicode(text, plain.data(), out_size);
  std::vector<char> narrowed(out_size);
  unicode::unicode_to_ansi(plain.data(), narrowed.data(), out_size);
  std::vector<char> jis(out_size);
  require(unicode::unicode_to_jsis208(wide.data(), jis.data(), out_size) != ERROR_PARAMETER);
  require(std::strlen(jis.data()) < static_cast<size_t>(out_size));

  // Picks an encoding number from -1 to 32: 'A' is 65, 65 % 34 is 31, so 30 is used.
  int encoding = static_cast<unsigned char>(text[0]) % 34 - 1;
  std::vector<char> decoded(out_size);
  charencoding::decode(text, decoded.data(), out_size, encoding);
  std::vector<char16_t> decoded_wide(out_size);
  charencoding::decode(text, decoded_wide.data(), out_size, encoding);
  require(lone_surrogate_free(decoded_wide.data()));
  charencoding::decode_utf_8(text, decoded.data(), out_size, encoding);
}

void check_utf_16(const uint8_t* data, size_t size, int out_size) {
  // One unit more than the data, for the terminator; 7 bytes give 3 units and the last byte is
  // ignored. A zero unit inside the data ends the text earlier.
  std::vector<char16_t> wide(size / 2 + 1);
  std::memcpy(wide.data(), data, size / 2 * 2);
  wide[size / 2] = 0;
  std::vector<char> utf8(out_size);
  int result = unicode::unicode_to_utf_8(wide.data(), utf8.data(), out_size, out_size & 1);
  require(result == ERROR_OVERFLOW || (result >= 0 && result < out_size));
  require(unicode::check_as_utf_8_compliant(utf8.data()) >= 0);
  // An odd out_size passes 1 as the last argument above, and lone surrogates or an overflow lose
  // text, so the whole round trip is demanded only when none of these holds.
  if (!(out_size & 1) && lone_surrogate_free(wide.data()) && result >= 0) {
    // Well-formed UTF-16 survives the trip through UTF-8 whole.
    std::vector<char16_t> back(wide.size() + 1);
    require(unicode::utf_8_to_unicode(utf8.data(), back.data(), static_cast<int>(back.size())) >= 0);
    require(std::memcmp(back.data(), wide.data(), (wide_length(wide.data()) + 1) * sizeof(char16_t)) == 0);
  }
  std::vector<char> ansi(out_size);
  unicode::unicode_map_to_ansi(wide.data(), ansi.data(), out_size);
  require(std::strlen(ansi.data()) < static_cast<size_t>(out_size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // Gives 1 to 96, so even short inputs can meet an overflow, or a buffer with room for the
  // terminator alone.
  int out_size = 1 + data[0] % 96;
  ++data;
  --size;
  std::vector<char> text(reinterpret_cast<const char*>(data), reinterpret_cast<const char*>(data) + size);
  text.push_back(0);
  // The 8-bit checks see the text up to its first zero byte, while the UTF-16 check gets the
  // remaining bytes whole, zeros included.
  size_t length = std::strlen(text.data());
  check_utf_8(text.data(), length, out_size);
  if (length) check_ansi(text.data(), length, out_size);
  check_utf_16(data, size, out_size);
  return 0;
}
