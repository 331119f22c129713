// The records of the series and class library as they lie in memory and in
// "scdata.bin": trusts, their series and the classes of each series, with
// the file's 12-byte header of three counts. Relations are by key: a series
// names its trust by the trust's name, a class its series by the series ID.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>

static_assert(std::endian::native == std::endian::little, "the library file is read and written as it lies in memory");

constexpr int SC_SRO_SLOTS = 13;

struct sc_trust_s {
  char name[256];
  int32_t deleted;
  // Clear text in memory; in the file bytes 260..323 hold the encoded CIK
  // and byte 324 its encoded length, bytes 325..388 and 389 the same for
  // the CCC.
  char cik[65];
  char ccc[65];
  char padding[2];
};

struct sc_series_s {
  char trust_name[256];
  int32_t deleted;
  char name[151];
  char id[11];
  char fye[6];
  int32_t sros[SC_SRO_SLOTS];  // indexes into the SRO list; the first -1 ends it
};

struct sc_class_s {
  char series_id[12];
  int32_t deleted;
  int32_t selected;
  char name[151];
  char id[11];
  char ticker[34];
};

static_assert(sizeof(sc_trust_s) == 392 && offsetof(sc_trust_s, cik) == 260 && offsetof(sc_trust_s, ccc) == 325);
static_assert(sizeof(sc_series_s) == 480 && offsetof(sc_series_s, id) == 411 && offsetof(sc_series_s, sros) == 428);
static_assert(sizeof(sc_class_s) == 216 && offsetof(sc_class_s, name) == 20 && offsetof(sc_class_s, ticker) == 182);

namespace sc_records {

constexpr size_t HEADER_SIZE = 12;
constexpr size_t TRUST_SIZE = sizeof(sc_trust_s);
constexpr size_t SERIES_SIZE = sizeof(sc_series_s);
constexpr size_t OLD_SERIES_SIZE = 428;  // before format 7: no SRO indexes
constexpr size_t CLASS_SIZE = sizeof(sc_class_s);
// The protected fields of a trust in the file: 64 bytes of encoded text
// and the encoded length after them.
constexpr size_t PROTECTED_ROOM = 64;
// The longest clear text whose encoding fits that room.
constexpr size_t PROTECTED_TEXT_LIMIT = 60;

// The size of a series record in a file of this format byte.
inline size_t series_size(int format) { return format >= 7 ? SERIES_SIZE : OLD_SERIES_SIZE; }

// Copies `text` into a field of `size` bytes, cut to size - 1 and ended.
void set_text(char* field, size_t size, const std::string& text);
template <size_t N>
void set_text(char (&field)[N], const std::string& text) {
  set_text(field, N, text);
}

}  // namespace sc_records
