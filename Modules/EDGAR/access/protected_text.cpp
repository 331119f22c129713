// The "enc:" form of protected values (see protected_text.h).
#include "Modules/EDGAR/access/protected_text.h"

#include <cstdint>
#include <vector>

#include "FrameWork/Support/filetypes/pass_hash.h"
#include "FrameWork/Support/strings/encoding.h"

namespace edgar_protect {

namespace {
// The encodings take lengths as int: longer secrets are refused.
constexpr size_t MAX_SECRET = 1 << 20;

void wipe_bytes(std::vector<unsigned char>* bytes) {
  volatile unsigned char* p = bytes->data();
  for (size_t i = 0; i < bytes->size(); ++i) p[i] = 0;
}
}  // namespace

void wipe_text(std::string* text) {
  volatile char* p = text->data();
  for (size_t i = 0; i < text->size(); ++i) p[i] = 0;
  text->clear();
}

bool protect_text(const std::string& plain, std::string* base64) {
  if (plain.size() > MAX_SECRET) return false;
  std::vector<unsigned char> encoded(plain.size() + 32);
  std::vector<unsigned char> input(plain.begin(), plain.end());
  input.resize(encoded.size());
  int length = static_cast<int>(plain.size());
  const int result = pass_hash::encode(input.data(), &length, encoded.data(), nullptr);
  wipe_bytes(&input);
  if (result < 0 || length <= 0 || static_cast<size_t>(length) > encoded.size()) return false;
  std::vector<char> text(static_cast<size_t>(length) / 3 * 4 + 16);
  if (encoding::base64_encode_line(encoded.data(), text.data(), length, 0) < 0) return false;
  base64->assign(text.data());
  while (!base64->empty() && (base64->back() == '\n' || base64->back() == '\r')) base64->pop_back();
  return true;
}

bool unprotect_text(const std::string& base64, std::string* plain) {
  if (base64.size() > MAX_SECRET) return false;
  std::vector<unsigned char> bytes(base64.size() / 4 * 3 + 8);
  int count = 0;
  if (encoding::base64_decode_line(base64.c_str(), bytes.data(), &count) < 0 || count < 4) return false;
  std::vector<unsigned char> decoded(static_cast<size_t>(count) + 16);
  int length = count;
  const int result = pass_hash::decode(bytes.data(), &length, decoded.data(), nullptr);
  if (result < 0 || length < 0 || static_cast<size_t>(length) > decoded.size()) {
    wipe_bytes(&decoded);
    return false;
  }
  plain->assign(reinterpret_cast<const char*>(decoded.data()), static_cast<size_t>(length));
  wipe_bytes(&decoded);
  return true;
}

}  // namespace edgar_protect
