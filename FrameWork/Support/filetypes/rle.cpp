// Run-length coding, one algorithm over three unit widths.
#include "FrameWork/Support/filetypes/rle.h"

#include <cstddef>
#include <initializer_list>

#include "FrameWork/Support/core/result_codes.h"

namespace {

template <typename Unit>
int encode(const Unit* source, int count, Unit* destination, int capacity, Unit marker, uint64_t longest) {
  if (!source || !destination || count <= 0 || capacity < 0) return 0;
  uint64_t room = capacity ? uint64_t(capacity) : UINT64_MAX;
  uint64_t written = 0;
  auto put = [&](std::initializer_list<Unit> units) {
    if (written + units.size() > room) return false;
    for (Unit u : units) destination[written++] = u;
    return true;
  };
  for (int p = 0; p < count;) {
    Unit unit = source[p];
    uint64_t run = 1;
    while (p + int64_t(run) < count && run < longest && source[p + run] == unit) run++;
    if (run >= 3) {
      if (!put({marker, Unit(run), unit})) break;
      p += int(run);
    } else if (unit == marker) {
      if (!put({marker, Unit(run)})) break;
      p += int(run);
    } else {
      if (!put({unit})) break;
      p++;
    }
  }
  return int(written);
}

template <typename Unit>
int decode(const Unit* source, int count, Unit* destination, int capacity, Unit marker) {
  if (capacity < 0) return ERROR_PARAMETER;
  if (!source || !destination || count <= 0) return 0;
  uint64_t limit = capacity ? uint64_t(capacity) - 1 : 2147483646u;
  uint64_t written = 0;
  for (int q = 0; q < count;) {
    if (source[q] != marker) {
      if (written + 1 > limit) return ERROR_OVERFLOW;
      destination[written++] = source[q++];
      continue;
    }
    if (q + 1 >= count) return ERROR_SYNTAX;
    uint64_t n = source[q + 1];
    Unit value = marker;
    if (n > 2) {
      if (q + 2 >= count) return ERROR_SYNTAX;
      value = source[q + 2];
      q += 3;
    } else {
      q += 2;
    }
    if (written + n > limit) return ERROR_OVERFLOW;
    for (uint64_t i = 0; i < n; i++) destination[written++] = value;
  }
  return int(written);
}

}  // namespace

int rle::compress_buffer(const unsigned char* source, int count, unsigned char* destination, int capacity,
                         unsigned char marker) {
  return encode(source, count, destination, capacity, marker, 255);
}
int rle::compress_buffer(const unsigned short* source, int count, unsigned short* destination, int capacity,
                         unsigned short marker) {
  return encode(source, count, destination, capacity, marker, 65535);
}
int rle::compress_buffer(const uint32_t* source, int count, uint32_t* destination, int capacity, uint32_t marker) {
  return encode(source, count, destination, capacity, marker, UINT32_MAX);
}
int rle::decompress_buffer(const unsigned char* source, int count, unsigned char* destination, int capacity,
                           unsigned char marker) {
  return decode(source, count, destination, capacity, marker);
}
int rle::decompress_buffer(const unsigned short* source, int count, unsigned short* destination, int capacity,
                           unsigned short marker) {
  return decode(source, count, destination, capacity, marker);
}
int rle::decompress_buffer(const uint32_t* source, int count, uint32_t* destination, int capacity,
                           uint32_t marker) {
  return decode(source, count, destination, capacity, marker);
}
