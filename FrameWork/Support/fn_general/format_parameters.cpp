// The format engine shared by every function that takes a format and its
// values (ConsolePrint, AddMessage, WriteLine, the message boxes...): a
// printf-like syntax filled from the call's parameters, in an 8-bit and a
// UTF-16 form, writing into a caller's buffer of a given size.
//
// Widths and precisions are never handed to the C library as they are: the
// padding and the zeros they ask for are counted and written here, so a
// format such as "%2147483647d" costs what the output buffer holds and no
// more.
#include "FrameWork/Support/script/script.h"  // first: its log class before <cmath>
#include <algorithm>
#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/strings/xstring_number_format.h"

namespace {

// A conversion and what the engine adds to it must fit this many
// characters with the terminator.
constexpr int CONVERSION_SIZE = 32;
// Longest text a %s value may bring (with 10 to spare).
constexpr uint64_t STRING_VALUE_LIMIT = 0x1FFFFF;
// Widths and precisions saturate here: far beyond any output size.
constexpr uint64_t NUMBER_CAP = uint64_t(1) << 40;
// Precisions past these give only zeros, which are counted instead of
// printed: a double has at most 1074 decimals and 767 significant digits.
constexpr int FIXED_PRECISION_LIMIT = 1100;
constexpr int EXPONENT_PRECISION_LIMIT = 800;
constexpr int INTEGER_PRECISION_LIMIT = 64;
// Room for the text of a forced string conversion (as the call reader's).
constexpr size_t FORCED_TEXT_ROOM = FORCED_TEXT_LIMIT + 1;

// The letters that end a conversion.
bool is_conversion_letter(unsigned code) {
  switch (code) {
    case 'd': case 'i': case 'o': case 'x': case 'X': case 'u': case 'c': case 's':
    case 'f': case 'e': case 'E': case 'g': case 'G': case 'a': case 'A':
      return true;
    default:
      return false;
  }
}

// One conversion as the format wrote it, from its '%' to its letter.
struct conversion_s {
  bool left = false, plus = false, alternate = false, zero = false;
  bool has_precision = false;
  uint64_t width = 0, precision = 0;
  char letter = 0;
  bool digit_after_percent = false;  // accounting forms: a trailing space
  int decimals_before_letter = -1;   // ".N" right before the letter
  int length = 0;                    // characters from the '%' to the letter
};

// The output buffer: never written past size - 1 characters and always
// terminated. A piece that does not fit fills what room is left.
template <typename Ch>
class bounded_output {
 public:
  bounded_output(Ch* out, int size) : out_(out), limit_(static_cast<size_t>(size) - 1) { out_[0] = 0; }
  bool put(Ch c) {
    if (length_ == limit_) return false;
    out_[length_++] = c;
    out_[length_] = 0;
    return true;
  }
  bool repeat(Ch c, uint64_t count) {
    uint64_t room = limit_ - length_;
    uint64_t take = count < room ? count : room;
    std::fill_n(out_ + length_, take, c);
    length_ += take;
    out_[length_] = 0;
    return take == count;
  }
  template <typename In>
  bool text(const In* text, size_t count) {
    size_t room = limit_ - length_;
    size_t take = count < room ? count : room;
    if constexpr (sizeof(In) == sizeof(Ch))
      std::memcpy(out_ + length_, text, take * sizeof(Ch));
    else
      for (size_t i = 0; i < take; ++i) out_[length_ + i] = static_cast<Ch>(text[i]);
    length_ += take;
    out_[length_] = 0;
    return take == count;
  }
  size_t length() const { return length_; }

 private:
  Ch* out_;
  size_t limit_;
  size_t length_ = 0;
};

// A printed value before its width is applied: prefix (sign or 0x), zeros,
// head, zeros, tail. The zeros are counts so a huge precision costs nothing.
template <typename Ch>
struct piece_s {
  std::string prefix;
  uint64_t leading_zeros = 0;
  std::basic_string<Ch> head;
  uint64_t inner_zeros = 0;
  std::string tail;
  bool zero_pad = false;  // width filled with zeros after the prefix

  uint64_t size() const { return prefix.size() + leading_zeros + head.size() + inner_zeros + tail.size(); }
};

template <typename Ch>
std::basic_string<Ch> widen_ascii(const std::string& text) {
  return std::basic_string<Ch>(text.begin(), text.end());
}

// Writes the piece with the conversion's width; false when it did not fit.
template <typename Ch>
bool write_piece(bounded_output<Ch>* output, const piece_s<Ch>& piece, uint64_t width, bool left) {
  uint64_t size = piece.size();
  uint64_t pad = width > size ? width - size : 0;
  bool zeros = piece.zero_pad && !left;
  const uint64_t leading_zeros = piece.leading_zeros + (zeros ? pad : 0);
  if (!left && !zeros && !output->repeat(Ch(' '), pad)) return false;
  if (!output->text(piece.prefix.data(), piece.prefix.size())) return false;
  if (!output->repeat(Ch('0'), leading_zeros)) return false;
  if (!output->text(piece.head.data(), piece.head.size())) return false;
  if (!output->repeat(Ch('0'), piece.inner_zeros)) return false;
  if (!output->text(piece.tail.data(), piece.tail.size())) return false;
  return !left || output->repeat(Ch(' '), pad);
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
template <typename T>
std::string print_c(const std::string& pattern, T value) {
  char text[2048];
  int length = std::snprintf(text, sizeof text, pattern.c_str(), value);
  return length > 0 ? std::string(text, static_cast<size_t>(length) < sizeof text ? length : sizeof text - 1)
                    : std::string();
}
#pragma GCC diagnostic pop

std::string flag_text(const conversion_s& conversion, bool alternate) {
  std::string flags = "%";
  if (conversion.plus) flags += '+';
  if (alternate && conversion.alternate) flags += '#';
  return flags;
}

// d, i, u, o and x or X up to 32 bits, as C prints them, written straight
// into the output with the width: the sign or 0x, then the digits; the
// precision past its cap is added as zeros after the sign or 0x.
template <typename Ch>
bool write_integer(bounded_output<Ch>* output, const conversion_s& conversion, uint64_t value, uint64_t width,
                   bool left) {
  const char letter = conversion.letter;
  uint64_t precision = 1, extra = 0;
  if (conversion.has_precision) {
    precision = conversion.precision;
    if (precision > INTEGER_PRECISION_LIMIT) {
      extra = precision - INTEGER_PRECISION_LIMIT;
      precision = INTEGER_PRECISION_LIMIT;
    }
  }
  Ch prefix[2];
  size_t prefix_size = 0;
  unsigned base = 10;
  bool upper = false;
  switch (letter) {
    case 'd':
    case 'i':
      if (static_cast<int64_t>(value) < 0) {
        value = uint64_t(0) - value;
        prefix[prefix_size++] = Ch('-');
      } else if (conversion.plus) {
        prefix[prefix_size++] = Ch('+');
      }
      break;
    case 'u': break;
    case 'o':
      value = static_cast<uint32_t>(value);
      base = 8;
      break;
    default:
      base = 16;
      upper = letter == 'X';
      if (conversion.alternate && static_cast<uint32_t>(value) != 0) {
        prefix[prefix_size++] = Ch('0');
        prefix[prefix_size++] = Ch(upper ? 'X' : 'x');
      }
      value = static_cast<uint32_t>(value);
      break;
  }
  // The digits from the last, and the zeros the precision puts before them
  // ('#' with o makes the first digit a zero).
  // (Written from the end, each base by its own constant: a division by
  // a base read at run time cost a divide per digit.)
  const char* symbols = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  Ch text[64];
  Ch* const end = text + 64;
  Ch* first = end;
  if (base == 10)
    for (; value != 0; value /= 10) *--first = Ch('0' + value % 10);
  else if (base == 16)
    for (; value != 0; value >>= 4) *--first = Ch(symbols[value & 15]);
  else
    for (; value != 0; value >>= 3) *--first = Ch('0' + (value & 7));
  const size_t length = static_cast<size_t>(end - first);
  uint64_t zeros = precision > length ? precision - length : 0;
  if (letter == 'o' && conversion.alternate && zeros == 0) zeros = 1;
  // C ignores the zero flag when a precision is given.
  const uint64_t size = prefix_size + extra + zeros + length;
  const uint64_t pad = width > size ? width - size : 0;
  const bool zero_pad = conversion.zero && !conversion.has_precision && !left;
  // (Each part written only when there is one: most values have digits
  // alone.)
  if (pad != 0 && !left && !zero_pad && !output->repeat(Ch(' '), pad)) return false;
  if (prefix_size != 0 && !output->text(prefix, prefix_size)) return false;
  if (const uint64_t leading = extra + (zero_pad ? pad : 0) + zeros; leading != 0 && !output->repeat(Ch('0'), leading))
    return false;
  if (!output->text(first, length)) return false;
  return pad == 0 || !left || output->repeat(Ch(' '), pad);
}

// x or X of a value past 32 bits: the high half with the zero flag and the
// width less 8, then the low half in eight digits.
template <typename Ch>
piece_s<Ch> wide_hex_piece(const conversion_s& conversion, uint64_t value, uint64_t* width, bool* left) {
  const char* low_form = conversion.letter == 'x' ? "%08x" : "%08X";
  std::string high = print_c(std::string("%") + conversion.letter, static_cast<unsigned>(value >> 32));
  piece_s<Ch> piece;
  piece.head = widen_ascii<Ch>(high + print_c(low_form, static_cast<unsigned>(value)));
  piece.zero_pad = conversion.zero;
  *width = conversion.width >= 9 ? conversion.width : 0;
  *left = false;
  return piece;
}

// A finite value's text as C prints it for f, e, E, g and G without '#',
// written by the library's exact shortest-path conversion; false when the
// conversion asks for what it does not do.
bool float_text(const conversion_s& conversion, double value, uint64_t precision, std::string* text) {
  if (conversion.alternate || !std::isfinite(value)) return false;
  const char letter = conversion.letter;
  const std::chars_format form = letter == 'f' ? std::chars_format::fixed
                                 : letter == 'e' || letter == 'E' ? std::chars_format::scientific
                                                                  : std::chars_format::general;
  char buffer[2048];
  char* start = buffer + 1;  // room for a '+'
  const auto [end, failed] = std::to_chars(start, buffer + sizeof buffer, value, form, static_cast<int>(precision));
  if (failed != std::errc()) return false;
  if (conversion.plus && !std::signbit(value)) *--start = '+';
  if (letter == 'E' || letter == 'G')
    for (char* p = start; p != end; ++p)
      if (*p == 'e') *p = 'E';
  text->assign(start, end);
  return true;
}

template <typename Ch>
piece_s<Ch> float_piece(const conversion_s& conversion, double value) {
  uint64_t extra = 0;
  bool fixed = conversion.letter == 'f';
  bool general = conversion.letter == 'g' || conversion.letter == 'G';
  uint64_t capped = 6;
  if (conversion.has_precision) {
    uint64_t limit = fixed ? FIXED_PRECISION_LIMIT : EXPONENT_PRECISION_LIMIT;
    capped = conversion.precision;
    if (capped > limit) {
      // Past the limit only zeros follow; %g drops them unless '#' keeps them.
      if (!general || conversion.alternate) extra = capped - limit;
      capped = limit;
    }
  }
  std::string text;
  if (!float_text(conversion, value, capped, &text)) {
    std::string pattern = flag_text(conversion, true);
    if (conversion.has_precision) pattern += '.' + std::to_string(capped);
    text = print_c(pattern + conversion.letter, value);
  }
  bool finite = std::isfinite(value);
  if (!finite) extra = 0;
  size_t prefix = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
  size_t exponent = text.find_first_of("eE", prefix);
  if (!finite || exponent == std::string::npos) exponent = text.size();
  piece_s<Ch> piece;
  piece.prefix = text.substr(0, prefix);
  piece.head = widen_ascii<Ch>(text.substr(prefix, exponent - prefix));
  piece.inner_zeros = extra;
  piece.tail = text.substr(exponent);
  piece.zero_pad = conversion.zero && finite;
  return piece;
}

// The accounting forms: thousands commas, a negative value in parentheses
// (a) or after a '-' (A), a trailing space for a's columns.
int accounting_text(const conversion_s& conversion, bool is_integer, uint64_t bits, double real, std::string* out) {
  char number[512];
  bool negative;
  if (is_integer) {
    int64_t value = static_cast<int64_t>(bits);
    negative = value < 0;
    uint64_t magnitude = negative ? uint64_t(0) - bits : bits;
    std::snprintf(number, sizeof number, "%" PRIu64, magnitude);
  } else {
    negative = std::signbit(real) && real != 0;
    int decimals = conversion.decimals_before_letter >= 0 ? conversion.decimals_before_letter : 2;
    int length = std::snprintf(number, sizeof number, "%1.*f", decimals, std::fabs(real));
    if (length < 0 || static_cast<size_t>(length) >= sizeof number) return script::FORMAT_TYPE_MISMATCH;
  }
  // A value that is not finite has no digits to group: printed as it is.
  char grouped[sizeof number * 2];
  if (xString::number_with_comma(number, grouped) < 0) std::snprintf(grouped, sizeof grouped, "%s", number);
  if (negative) *out = conversion.letter == 'a' ? "(" + std::string(grouped) + ")" : "-" + std::string(grouped);
  else *out = grouped;
  if (!negative && conversion.letter == 'a' && conversion.digit_after_percent) *out += ' ';
  return 0;
}

template <typename Ch>
piece_s<Ch> text_piece(const conversion_s& conversion, const Ch* text, size_t length) {
  if (conversion.has_precision && conversion.precision < length) length = static_cast<size_t>(conversion.precision);
  piece_s<Ch> piece;
  piece.head.assign(text, length);
  return piece;
}

// A text conversion's value (%c, %s) written straight with its width: a
// piece would hold its text in strings of its own at every call.
template <typename Ch>
[[gnu::always_inline]] inline bool write_text(bounded_output<Ch>* output, const Ch* text, size_t length,
                                              uint64_t width, bool left) {
  // (One character without a width, the commonest: no fill and no copy.)
  if (length == 1 && width <= 1) return output->put(*text);
  const uint64_t pad = width > length ? width - length : 0;
  if (!left && !output->repeat(Ch(' '), pad)) return false;
  if (!output->text(text, length)) return false;
  return !left || output->repeat(Ch(' '), pad);
}

template <typename Ch>
size_t text_length(const Ch* text) {
  return text == nullptr ? 0 : std::char_traits<Ch>::length(text);
}

// Reads the conversion after the '%' at format[at]: 0 with *at on the
// character after the letter, or the failure with its extended error text.
template <typename Ch>
int read_conversion(script* s, const Ch* format, size_t* at, conversion_s* conversion) {
  size_t percent = *at;
  size_t p = percent + 1;
  bool in_precision = false;
  bool width_started = false;
  conversion->digit_after_percent = format[p] >= '0' && format[p] <= '9';
  for (;; ++p) {
    Ch c = format[p];
    int position = static_cast<int>(p);
    if (c == 0) {
      s->set_extended_error_data("[pos %d]", static_cast<int>(percent));
      return script::FORMAT_NO_TYPE;
    }
    if (p - percent + 1 >= CONVERSION_SIZE) {
      s->set_extended_error_data("[overflow at %d]", position);
      return script::FORMAT_BAD_SEQUENCE;
    }
    unsigned code = static_cast<unsigned>(c);
    char shown = code < 0x100 ? static_cast<char>(code) : '?';
    if (is_conversion_letter(code)) {
      conversion->letter = static_cast<char>(code);
      break;
    }
    if (c >= '0' && c <= '9') {
      uint64_t* number = in_precision ? &conversion->precision : &conversion->width;
      if (!in_precision && !width_started && c == '0') conversion->zero = true;
      if (!in_precision) width_started = true;
      *number = *number * 10 + static_cast<uint64_t>(c - '0');
      if (*number > NUMBER_CAP) *number = NUMBER_CAP;
      continue;
    }
    switch (code) {
      case '#': conversion->alternate = true; continue;
      case '+': conversion->plus = true; continue;
      case '-': conversion->left = true; continue;
      case '.':
        in_precision = true;
        conversion->has_precision = true;
        continue;
      case '%':
        s->set_extended_error_data("['%c' 0x%02X]", shown, code);
        return script::FORMAT_BAD_SEQUENCE;
      default:
        s->set_extended_error_data("['%c' 0x%02X at pos %d]", shown, code, position);
        return script::FORMAT_BAD_SEQUENCE;
    }
  }
  conversion->length = static_cast<int>(p - percent + 1);
  // ".N" right before the letter sets the decimals of the accounting forms.
  if (conversion->length >= 4 && format[p - 2] == '.' && format[p - 1] >= '0' && format[p - 1] <= '9') {
    conversion->decimals_before_letter = static_cast<int>(format[p - 1] - '0');
  }
  // What the engine adds to the conversion must fit as well.
  const char letter = conversion->letter;
  int added = letter == 'd' || letter == 'i' || letter == 'u' ? 3
              : letter == 'f' || letter == 'e' || letter == 'E' || letter == 'g' || letter == 'G' ? 1 : 0;
  if (conversion->length + added >= CONVERSION_SIZE) {
    s->set_extended_error_data("[overflow at %d]", static_cast<int>(p));
    return script::FORMAT_BAD_SEQUENCE;
  }
  *at = p + 1;
  return 0;
}

}  // namespace

// The engine for both text widths. Each conversion takes the next value,
// converted to the kind its letter asks for.
template <typename Ch>
int script::format_parameters_engine(const Ch* format, sp_call_s* call, int* n, Ch* out, int size) {
  if (format == nullptr || call == nullptr || n == nullptr || out == nullptr || size <= 0) return ERROR_PARAMETER;
  bounded_output<Ch> output(out, size);
  std::basic_string<Ch> forced;  // room for values converted to text
  for (size_t at = 0; format[at];) {
    if (format[at] != '%') {
      size_t run = at;
      while (format[run] && format[run] != '%') ++run;
      if (!output.text(format + at, run - at)) return FORMAT_TRUNCATED;
      at = run;
      continue;
    }
    if (format[at + 1] == '%') {
      if (!output.put(Ch('%'))) return FORMAT_TRUNCATED;
      at += 2;
      continue;
    }
    conversion_s conversion;
    int result = 0;
    // (A letter right after the '%', the commonest form, has nothing else
    // to read.)
    if (is_conversion_letter(static_cast<unsigned>(format[at + 1]))) {
      conversion.letter = static_cast<char>(format[at + 1]);
      conversion.length = 2;
      at += 2;
    } else if ((result = read_conversion(this, format, &at, &conversion)) < 0) {
      return result;
    }
    uint64_t width = conversion.width;
    bool left = conversion.left;
    // The integers (but x or X past 32 bits), the conversions most formats
    // hold, are written straight, without a piece.
    const char letter = conversion.letter;
    uint64_t integer = 0;
    if (letter == 'd' || letter == 'i' || letter == 'u' || letter == 'o' || letter == 'x' || letter == 'X') {
      if ((result = get_parameter_force(call, n, &integer)) < 0) return result;
      if ((letter != 'x' && letter != 'X') || integer <= 0xFFFFFFFFu) {
        if (!write_integer(&output, conversion, integer, width, left)) return FORMAT_TRUNCATED;
        continue;
      }
    }
    // So are the texts.
    if (letter == 'c') {
      uint32_t value = 0;
      if ((result = get_parameter_force(call, n, &value)) < 0) return result;
      const Ch character = sizeof(Ch) == 1 ? static_cast<Ch>(static_cast<unsigned char>(value))
                                           : static_cast<Ch>(static_cast<uint16_t>(value));
      if (!write_text(&output, &character, 1, width, left)) return FORMAT_TRUNCATED;
      continue;
    }
    if (letter == 's') {
      Ch* text = nullptr;
      bool own = sizeof(Ch) == 1 ? is_base_type_astring(call, *n) : is_base_type_wstring(call, *n);
      if (!own) {
        if (forced.empty()) forced.assign(FORCED_TEXT_ROOM, Ch(0));
        text = forced.data();
        text[0] = 0;
      }
      if ((result = get_parameter_force(call, n, &text)) < 0) return result;
      size_t length = text_length(text);
      if (length + 10 > STRING_VALUE_LIMIT) return FORMAT_TRUNCATED;
      static const Ch empty[1] = {0};
      if (conversion.has_precision && conversion.precision < length) length = size_t(conversion.precision);
      if (!write_text(&output, text ? text : empty, length, width, left)) return FORMAT_TRUNCATED;
      continue;
    }
    piece_s<Ch> piece;
    switch (letter) {
      case 'x':  // past 32 bits (the others are written above)
      case 'X':
        piece = wide_hex_piece<Ch>(conversion, integer, &width, &left);
        break;
      case 'a':
      case 'A': {
        bool is_integer = is_base_type_integer(call, *n);
        if (!is_integer && !is_base_type_float(call, *n)) {
          if (is_last_parameter(call, *n)) {
            uint64_t missing = 0;
            return get_parameter_force(call, n, &missing);
          }
          return FORMAT_TYPE_MISMATCH;
        }
        uint64_t bits = 0;
        double real = 0;
        if (is_integer) result = get_parameter_force(call, n, &bits);
        else result = get_parameter_force(call, n, &real);
        if (result < 0) return result;
        std::string text;
        if ((result = accounting_text(conversion, is_integer, bits, real, &text)) < 0) return result;
        // The ".N" that set the decimals is no precision of the text.
        if (conversion.decimals_before_letter >= 0) conversion.has_precision = false;
        piece = text_piece(conversion, widen_ascii<Ch>(text).c_str(), text.size());
        break;
      }
      default: {
        double value = 0;
        if ((result = get_parameter_force(call, n, &value)) < 0) return result;
        piece = float_piece<Ch>(conversion, value);
        break;
      }
    }
    if (!write_piece(&output, piece, width, left)) return FORMAT_TRUNCATED;
  }
  if (!is_last_parameter(call, *n)) {
    set_extended_error_data("[Parameter %d]", *n + 1);
    log_error(call->result.statement, FORMAT_EXTRA_PARAMETER);
  }
  return static_cast<int>(output.length());
}

int script::format_parameters_to_string(const char* format, sp_call_s* call, int* n, char* out, int size) {
  return format_parameters_engine(format, call, n, out, size);
}

int script::format_parameters_to_string(const wchar16* format, sp_call_s* call, int* n, wchar16* out, int size) {
  return format_parameters_engine(format, call, n, out, size);
}

int script::format_parameters_report_error(sp_call_s* call, int status) {
  if (status != FORMAT_TRUNCATED || call == nullptr) return status;
  log_error(call->result.statement, status);
  set_last_error(status);
  return 0;
}
