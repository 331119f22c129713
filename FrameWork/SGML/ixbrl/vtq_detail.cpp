// The unique-id generator of VTQ codes and the Base64 and text helpers the
// VTQ sources share.
#include "FrameWork/SGML/ixbrl/vtq_detail.h"

#include <chrono>
#include <cstring>
#include <mutex>

#include "FrameWork/Support/strings/encoding.h"

namespace vtq_detail {

namespace {

// A linear congruential generator of 15-bit draws, seeded once per process
// from the monotonic millisecond tick unless a caller seeds it first.
struct draw_state {
  // Guards both seeded and state; next_draw takes no lock itself, so its caller must hold this
  // one.
  std::mutex lock;
  bool seeded = false;
  uint32_t state = 0;
};

// The local static is built on first use, so draws also work while other static objects are being
// initialised.
draw_state& draws() {
  static draw_state state;
  return state;
}

// The low 16 bits of the state are dropped. From state 1 the new state is 2745024, and the draw is
// 2745024 >> 16 = 41.
uint32_t next_draw(draw_state& s) {
  s.state = s.state * 214013u + 2531011u;
  return (s.state >> 16) & 0x7FFFu;
}

}  // namespace

// The same seed gives the same sequence of numbers afterwards, and it also stops unique_number
// from seeding by the clock.
void seed_unique_numbers(uint32_t seed) {
  draw_state& s = draws();
  std::lock_guard<std::mutex> hold(s.lock);
  s.state = seed;
  s.seeded = true;
}

uint64_t unique_number() {
  draw_state& s = draws();
  std::lock_guard<std::mutex> hold(s.lock);
  if (!s.seeded) {
    const auto tick = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    s.state = static_cast<uint32_t>(tick.count());
    s.seeded = true;
  }
  uint32_t halves[2];
  for (uint32_t& half : halves) {
    const uint32_t r1 = next_draw(s), r2 = next_draw(s), r3 = next_draw(s);
    // Only the two lowest bits of r1 survive the shift, which makes 2 + 15 + 15 = 32 bits.
    half = (r1 << 30) | (r2 << 15) | r3;
  }
  const uint64_t number = (static_cast<uint64_t>(halves[1]) << 32) | halves[0];
  // Zero is replaced by 1 to keep the promise that no number is 0.
  return number ? number : 1;
}

std::string base64_encode(const std::string& bytes) {
  // Four characters for each started group of three bytes, plus spare room: 4 bytes give 8 + 3 =
  // 11. The zero fill lets strlen find the end.
  std::string out((bytes.size() + 2) / 3 * 4 + 3, '\0');
  encoding::base64_encode_line(reinterpret_cast<const uint8_t*>(bytes.data()), out.data(),
                               static_cast<int>(bytes.size()), 0);
  out.resize(std::strlen(out.c_str()));
  return out;
}

bool base64_decode(const std::string& text, std::string* bytes) {
  bytes->assign(text.size() / 4 * 3 + 3, '\0');
  int count = 0;
  const int result =
      encoding::base64_decode_line(text.c_str(), reinterpret_cast<uint8_t*>(bytes->data()), &count);
  // After a failed decode the caller gets an empty string, not the part decoded so far.
  bytes->resize(result < 0 ? 0 : static_cast<size_t>(count));
  return result >= 0;
}

void replace_all(std::string& text, const char* from, const char* to) {
  const size_t from_length = std::strlen(from), to_length = std::strlen(to);
  // The search resumes behind the inserted text, so a replacement that contains from is not
  // replaced again. from must not be empty.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to_length))
    text.replace(at, from_length, to);
}

void copy_cut(const std::string& text, char* output, size_t size) {
  if (!output || size == 0) return;
  const size_t length = std::min(text.size(), size - 1);
  std::memcpy(output, text.data(), length);
  output[length] = 0;
}

}  // namespace vtq_detail
