// Ciphers for scripts: AES and RC4 over script buffers, the reversible
// password encoding in its Base64 text form, and time-based one-time
// passwords (RFC 6238).
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/totp.h"
#include "FrameWork/Support/filetypes/aes.h"
#include "FrameWork/Support/filetypes/pass_hash.h"
#include "FrameWork/Support/filetypes/rc4.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_array_args.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/strings/date_parse.h"
#include "FrameWork/Support/strings/encoding.h"

namespace {

constexpr int BAD_KEY = ERROR_RANGE | 1;
constexpr int SOURCE_TOO_SMALL = ERROR_RANGE | 2;
constexpr int DESTINATION_TOO_SMALL = ERROR_RANGE | 3;
constexpr int BAD_IV = ERROR_RANGE | 5;
constexpr int WORK_BUFFER = 0x200000;
constexpr int PASSWORD_LIMIT = 2097119;
constexpr int ALGORITHM_SIZE = 32;
constexpr int TIME_SIZE = 256;
constexpr int STACK_SECRET = 2048;

void wipe(void* data, size_t size) {
  volatile unsigned char* bytes = static_cast<volatile unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) bytes[i] = 0;
}

// A key, a source or an IV as the read pointer gives it.
struct buffer_s {
  const unsigned char* data = nullptr;
  int size = 0;
  bool text = false;  // arrived in a string slot
  int length = 0;     // the key length: text without its NUL, else the size
};

// What the cipher writes for length bytes in a mode and padding.
int64_t encrypted_size(int64_t length, int mode, int padding) {
  if (padding == AES_PAD_NOPADDING) return length;
  if (mode == AES_MODE_CFB1 || padding == AES_PAD_ZEROFILL || padding == AES_PAD_RFC2040)
    return (length / 16 + 1) * 16;
  return length;
}

}  // namespace

// Reads a buffer parameter and tells whether it arrived as text: a string
// value or variable (its length without the NUL) or a char or byte array
// (its whole size).
static int read_buffer(script* self, sp_call_s* call, int* n, buffer_s* out) {
  int slot = *n;
  out->text = self->get_parameter_base_type(call, slot) == VP_BASE_ASTRING;
  int axes = 0;
  bool array = array_args::variable_slot(call, slot) != nullptr && self->is_parameter_array(call, slot, &axes) > 0;
  int size = 0;
  const void* data = self->get_parameter_read_pointer(call, n, &size);
  if (data == nullptr) return size < 0 ? size : SP_ERROR_MISSING;
  out->data = static_cast<const unsigned char*>(data);
  out->size = size;
  out->length = out->text && !array ? static_cast<int>(strnlen(static_cast<const char*>(data), size_t(size))) : size;
  return 0;
}

int script::decrypt_as_aes(sp_call_s* call) { return aes_buffers(call, false); }

int script::encrypt_as_aes(sp_call_s* call) { return aes_buffers(call, true); }

int script::aes_buffers(sp_call_s* call, bool encrypt) {
  int n = 0;
  buffer_s key, source, iv;
  int result = read_buffer(this, call, &n, &key);
  if (result < 0 || (result = read_buffer(this, call, &n, &source)) < 0) return result;
  int capacity = 0;
  void* destination = get_parameter_write_pointer(call, &n, &capacity);
  if (destination == nullptr) return capacity < 0 ? capacity : SP_ERROR_TYPE;
  int mode = AES_MODE_CBC, length = 0, padding = AES_PAD_ZEROFILL;
  if ((result = get_optional_parameter(call, &n, &mode)) < 0) return result;
  bool have_iv = get_parameter_base_type(call, n) == VP_BASE_ASTRING;
  if (have_iv && (result = read_buffer(this, call, &n, &iv)) < 0) return result;
  bool have_length = !is_last_parameter(call, n);
  if ((result = get_optional_parameter(call, &n, &length)) < 0) return result;
  if ((result = get_optional_parameter(call, &n, &padding)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;

  // Every check runs; the last code set is kept.
  int code = 0;
  unsigned char material[32] = {};
  int key_bytes = 0;
  if (key.text) {
    key_bytes = key.length < 16 ? 16 : key.length < 24 ? 24 : 32;
    std::memcpy(material, key.data, size_t(std::min(key.length, 32)));
  } else if (key.size == 16 || key.size == 24 || key.size == 32) {
    key_bytes = key.size;
    std::memcpy(material, key.data, size_t(key.size));
  } else {
    code = BAD_KEY;
  }
  if (have_iv && iv.size != 16) code = BAD_IV;
  if (!key.text && key.size == 0) code = BAD_KEY;
  if (!have_length) {
    length = std::min(source.size, capacity);
  } else if (capacity < length) {
    code = DESTINATION_TOO_SMALL;
  } else if (source.size < length) {
    code = SOURCE_TOO_SMALL;
  }
  if (length < 0) code = SOURCE_TOO_SMALL;
  // Nothing is written past the destination: room for the padded output
  // is checked before enciphering.
  if (encrypt && length >= 0 && encrypted_size(length, mode, padding) > capacity) code = DESTINATION_TOO_SMALL;
  if (code < 0) {
    wipe(material, sizeof material);
    set_last_error(code);
    return set_return_value(call, static_cast<uint32_t>(code));
  }
  const void* vector = have_iv ? iv.data : nullptr;
  unsigned long bits = static_cast<unsigned long>(key_bytes) * 8;
  int made = encrypt ? aes::encrypt(material, bits, source.data, static_cast<unsigned long>(length), destination,
                                    static_cast<unsigned char>(mode), vector, padding)
                     : aes::decrypt(material, bits, source.data, static_cast<unsigned long>(length), destination,
                                    static_cast<unsigned char>(mode), vector, padding);
  wipe(material, sizeof material);
  return set_return_value(call, static_cast<uint32_t>(made));
}

int script::encrypt_as_rc4(sp_call_s* call) {
  int n = 0;
  buffer_s key, source;
  int result = read_buffer(this, call, &n, &key);
  if (result < 0 || (result = read_buffer(this, call, &n, &source)) < 0) return result;
  int capacity = 0;
  void* destination = get_parameter_write_pointer(call, &n, &capacity);
  if (destination == nullptr) return capacity < 0 ? capacity : SP_ERROR_TYPE;
  bool have_length = !is_last_parameter(call, n);
  int length = 0;
  if ((result = get_optional_parameter(call, &n, &length)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  int code = 0;
  if (key.length == 0) {
    code = BAD_KEY;
  } else if (!have_length) {
    length = std::min(source.size, capacity);
  } else if (capacity < source.size) {
    code = DESTINATION_TOO_SMALL;
  } else if (length > source.size || length < 0) {
    code = SOURCE_TOO_SMALL;
  } else if (length > capacity) {
    code = DESTINATION_TOO_SMALL;
  }
  if (code < 0) {
    set_last_error(code);
    return set_return_value(call, static_cast<uint32_t>(code));
  }
  int outcome = rc4::encrypt(key.data, key.length, source.data, static_cast<size_t>(length), destination);
  if (outcome < 0) {
    set_last_error(outcome);
    return set_return_value(call, static_cast<uint32_t>(outcome));
  }
  return set_return_value(call, 0u);
}

// ---- Password encoding ----

int script::encrypt_settings_string(sp_call_s* call) { return password_encoding(call, true); }

int script::encode_password(sp_call_s* call) { return password_encoding(call, false); }

int script::password_encoding(sp_call_s* call, bool wipe_buffers) {
  int n = 0, error = 0;
  char* text = get_parameter_as_astring(call, &n, &error);
  if (text == nullptr) return error;
  int result = check_last_parameter(call, n);
  if (result < 0) return result;
  int length = static_cast<int>(std::strlen(text));
  if (int64_t(length) * 3 / 4 >= PASSWORD_LIMIT) {
    set_last_error(ERROR_OVERFLOW);
    return set_return_value(call, "");
  }
  std::vector<unsigned char> encoded(WORK_BUFFER, 0);
  std::vector<char> line(WORK_BUFFER * 4 / 3 + 8, 0);
  std::vector<unsigned char> input(text, text + length);
  int count = length;
  int outcome = pass_hash::encode(input.data(), &count, encoded.data(), nullptr);
  if (outcome >= 0) outcome = encoding::base64_encode_line(encoded.data(), line.data(), count, 0);
  if (outcome < 0) set_last_error(outcome);
  result = set_return_value(call, outcome < 0 ? "" : line.data());
  if (!input.empty()) wipe(input.data(), input.size());
  if (wipe_buffers) {
    wipe(encoded.data(), encoded.size());
    wipe(line.data(), line.size());
  }
  return result;
}

int script::decode_password(sp_call_s* call) {
  int n = 0, error = 0;
  char* text = get_parameter_as_astring(call, &n, &error);
  if (text == nullptr) return error;
  int result = check_last_parameter(call, n);
  if (result < 0) return result;
  if (int64_t(std::strlen(text)) * 3 / 4 >= PASSWORD_LIMIT) {
    set_last_error(ERROR_OVERFLOW);
    return set_return_value(call, "");
  }
  // A decoded password is never handed back: the text is only checked.
  char decoded[257] = {};
  int outcome = pass_hash::decode_from_base64(text, decoded, nullptr, sizeof decoded);
  wipe(decoded, sizeof decoded);
  if (outcome < 0) set_last_error(outcome);
  return set_return_value(call, "");
}

// ---- One-time passwords ----

int script::generate_totp(sp_call_s* call) {
  int n = 0;
  bool text_secret = get_parameter_base_type(call, 0) == VP_BASE_ASTRING &&
                     !(array_args::variable_slot(call, 0) != nullptr && is_parameter_array(call, 0, nullptr) > 0);
  buffer_s secret;
  int result = read_buffer(this, call, &n, &secret);
  if (result < 0) return result;
  char algorithm[ALGORITHM_SIZE] = "SHA1", time_text[TIME_SIZE] = "";
  int digits = 6, period = 30;
  if ((result = get_optional_parameter(call, &n, algorithm, ALGORITHM_SIZE)) < 0) return result;
  if ((result = get_optional_parameter(call, &n, time_text, TIME_SIZE)) < 0) return result;
  if ((result = get_optional_parameter(call, &n, &digits)) < 0) return result;
  if ((result = get_optional_parameter(call, &n, &period)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  auto fail = [&](int code) {
    set_last_error(code);
    return set_return_value(call, static_cast<uint32_t>(code));
  };
  std::vector<unsigned char> key;
  if (text_secret) {
    key.assign(size_t(secret.length) * 5 / 8 + 8, 0);
    int decoded = encoding::base32_decode(reinterpret_cast<const char*>(secret.data), key.data(),
                                          static_cast<int>(key.size()));
    if (decoded < 0) return fail(decoded | 0xFE7);
    key.resize(size_t(decoded));
  } else {
    key.assign(secret.data, secret.data + secret.size);
  }
  // A period of 0 would divide by zero.
  if (period <= 0) return fail(ERROR_RANGE);
  std::u16string hash;
  for (const char* c = algorithm[0] ? algorithm : "SHA1"; *c; ++c) hash += static_cast<char16_t>(*c);
  unsigned char count = static_cast<unsigned char>(std::clamp(digits, 0, 8));
  int code = 0;
  if (time_text[0] == 0) {
    code = totp::generate(key.data(), static_cast<int>(key.size()), static_cast<uint32_t>(period), count,
                          hash.c_str());
  } else {
    // The time is taken as UTC; a text that is no date is the parser's code.
    SYSTEMTIME moment{};
    int parsed = date::string_to_date(time_text, &moment, 0, nullptr);
    if (parsed < 0) return fail(parsed);
    code = totp::generate(key.data(), static_cast<int>(key.size()), &moment, static_cast<uint32_t>(period), count,
                          hash.c_str());
  }
  wipe(key.data(), key.size());
  if (code < 0) return fail(code);
  return set_return_value(call, code);
}
