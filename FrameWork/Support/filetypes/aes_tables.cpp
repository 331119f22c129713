// AES by tables: the S-boxes and round tables built once from the field
// arithmetic, the key schedules, and the block modes for processors
// without the AES instructions.
#include <cstring>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/filetypes/aes_detail.h"

namespace aes_detail {
namespace {

// Provides AES in portable code, and is also where the block modes choose between tables and
// instructions. The tables are computed on first use and then shared read-only by the key
// schedules and the block functions. Both paths take schedules made here, so the word layout has
// to stay in step with the instruction code. Deciphering uses the equivalent inverse cipher, which
// works only with the reversed and transformed schedule from setup_dec. Each mode keeps its
// chaining state in local buffers, leaving the caller's IV unchanged.
struct tables_s {
  unsigned char sbox[256], inv_sbox[256];
  uint32_t te[4][256], td[4][256];

  // Shift-and-add multiplication in the AES field. A bit shifted out of the top is folded back as
  // 0x1B: times(0x80, 2) is 0x1B.
  static unsigned char times(unsigned char a, unsigned char b) {
    unsigned char product = 0;
    for (; b; b >>= 1) {
      if (b & 1) product ^= a;
      a = static_cast<unsigned char>((a << 1) ^ ((a & 0x80) ? 0x1B : 0));
    }
    return product;
  }
  static uint32_t ror8(uint32_t w) { return (w >> 8) | (w << 24); }

  tables_s() {
    // The S-box: the multiplicative inverse followed by the affine map.
    for (int x = 0; x < 256; x++) {
      // Zero has no inverse and keeps 0, so the inner loop is skipped for it and sbox[0] becomes
      // 0x63.
      unsigned char inverse = 0;
      for (int y = 1; y < 256 && x; y++)
        if (times(static_cast<unsigned char>(x), static_cast<unsigned char>(y)) == 1) {
          inverse = static_cast<unsigned char>(y);
          break;
        }
      // The affine map XORs the inverse with its rotations left by 1 to 4 bits. For x = 1 the
      // inverse is 1, the XOR gives 0x1F, and 0x63 turns that into 0x7C.
      unsigned char s = inverse;
      for (int shift = 1; shift <= 4; shift++)
        s ^= static_cast<unsigned char>((inverse << shift) | (inverse >> (8 - shift)));
      s ^= 0x63;
      sbox[x] = s;
      inv_sbox[s] = static_cast<unsigned char>(x);
    }
    // A second loop is needed because inv_sbox is filled out of order and is complete only after
    // the first one ends.
    for (int x = 0; x < 256; x++) {
      unsigned char s = sbox[x], i = inv_sbox[x];
      // One entry joins the S-box with a MixColumns column of 2, 1, 1, 3. For x = 0, s is 0x63 and
      // e is 0xC66363A5.
      uint32_t e = uint32_t(times(s, 2)) << 24 | uint32_t(s) << 16 | uint32_t(s) << 8 | times(s, 3);
      uint32_t d = uint32_t(times(i, 14)) << 24 | uint32_t(times(i, 9)) << 16 | uint32_t(times(i, 13)) << 8 |
                   times(i, 11);
      // Table k is table 0 rotated right by k bytes, one for each row of the state: te[1][0] is
      // 0xA5C66363.
      for (int k = 0; k < 4; k++) {
        te[k][x] = e;
        td[k][x] = d;
        e = ror8(e);
        d = ror8(d);
      }
    }
  }
};

// A function-local static is built on the first call, and the language makes concurrent first
// callers wait for it.
const tables_s& tables() {
  static const tables_s t;
  return t;
}

inline uint32_t get32(const unsigned char* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
inline void put32(unsigned char* p, uint32_t v) {
  p[0] = static_cast<unsigned char>(v >> 24);
  p[1] = static_cast<unsigned char>(v >> 16);
  p[2] = static_cast<unsigned char>(v >> 8);
  p[3] = static_cast<unsigned char>(v);
}

uint32_t sub_word(uint32_t w) {
  const unsigned char* s = tables().sbox;
  return uint32_t(s[w >> 24]) << 24 | uint32_t(s[(w >> 16) & 0xFF]) << 16 | uint32_t(s[(w >> 8) & 0xFF]) << 8 |
         s[w & 0xFF];
}

// All of in is read into words before out is written, so both may be the same block, as
// cbc_encrypt relies on.
void encrypt_block(const uint32_t* rk, int rounds, const unsigned char* in, unsigned char* out) {
  const tables_s& t = tables();
  uint32_t s0 = get32(in) ^ rk[0], s1 = get32(in + 4) ^ rk[1], s2 = get32(in + 8) ^ rk[2],
           s3 = get32(in + 12) ^ rk[3];
  for (int r = 1; r < rounds; r++) {
    rk += 4;
    // ShiftRows lies in the choice of columns: the four bytes come from s0, s1, s2 and s3, and
    // each following line starts one column later.
    uint32_t t0 = t.te[0][s0 >> 24] ^ t.te[1][(s1 >> 16) & 0xFF] ^ t.te[2][(s2 >> 8) & 0xFF] ^ t.te[3][s3 & 0xFF] ^ rk[0];
    uint32_t t1 = t.te[0][s1 >> 24] ^ t.te[1][(s2 >> 16) & 0xFF] ^ t.te[2][(s3 >> 8) & 0xFF] ^ t.te[3][s0 & 0xFF] ^ rk[1];
    uint32_t t2 = t.te[0][s2 >> 24] ^ t.te[1][(s3 >> 16) & 0xFF] ^ t.te[2][(s0 >> 8) & 0xFF] ^ t.te[3][s1 & 0xFF] ^ rk[2];
    uint32_t t3 = t.te[0][s3 >> 24] ^ t.te[1][(s0 >> 16) & 0xFF] ^ t.te[2][(s1 >> 8) & 0xFF] ^ t.te[3][s2 & 0xFF] ^ rk[3];
    // Assigned only after all four are computed, since each of them reads all four old columns.
    s0 = t0, s1 = t1, s2 = t2, s3 = t3;
  }
  rk += 4;
  const unsigned char* s = t.sbox;
  // The last round has no MixColumns, so it uses the bare S-box instead of the round tables.
  auto last = [&](uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t k) {
    return (uint32_t(s[a >> 24]) << 24 | uint32_t(s[(b >> 16) & 0xFF]) << 16 | uint32_t(s[(c >> 8) & 0xFF]) << 8 |
            s[d & 0xFF]) ^ k;
  };
  put32(out, last(s0, s1, s2, s3, rk[0]));
  put32(out + 4, last(s1, s2, s3, s0, rk[1]));
  put32(out + 8, last(s2, s3, s0, s1, rk[2]));
  put32(out + 12, last(s3, s0, s1, s2, rk[3]));
}

// Same shape as encrypt_block, but rk has to come from setup_dec.
void decrypt_block(const uint32_t* rk, int rounds, const unsigned char* in, unsigned char* out) {
  const tables_s& t = tables();
  uint32_t s0 = get32(in) ^ rk[0], s1 = get32(in + 4) ^ rk[1], s2 = get32(in + 8) ^ rk[2],
           s3 = get32(in + 12) ^ rk[3];
  for (int r = 1; r < rounds; r++) {
    rk += 4;
    // The columns are taken in the opposite order, s0, s3, s2, s1, which undoes ShiftRows.
    uint32_t t0 = t.td[0][s0 >> 24] ^ t.td[1][(s3 >> 16) & 0xFF] ^ t.td[2][(s2 >> 8) & 0xFF] ^ t.td[3][s1 & 0xFF] ^ rk[0];
    uint32_t t1 = t.td[0][s1 >> 24] ^ t.td[1][(s0 >> 16) & 0xFF] ^ t.td[2][(s3 >> 8) & 0xFF] ^ t.td[3][s2 & 0xFF] ^ rk[1];
    uint32_t t2 = t.td[0][s2 >> 24] ^ t.td[1][(s1 >> 16) & 0xFF] ^ t.td[2][(s0 >> 8) & 0xFF] ^ t.td[3][s3 & 0xFF] ^ rk[2];
    uint32_t t3 = t.td[0][s3 >> 24] ^ t.td[1][(s2 >> 16) & 0xFF] ^ t.td[2][(s1 >> 8) & 0xFF] ^ t.td[3][s0 & 0xFF] ^ rk[3];
    s0 = t0, s1 = t1, s2 = t2, s3 = t3;
  }
  rk += 4;
  const unsigned char* s = t.inv_sbox;
  auto last = [&](uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t k) {
    return (uint32_t(s[a >> 24]) << 24 | uint32_t(s[(b >> 16) & 0xFF]) << 16 | uint32_t(s[(c >> 8) & 0xFF]) << 8 |
            s[d & 0xFF]) ^ k;
  };
  put32(out, last(s0, s3, s2, s1, rk[0]));
  put32(out + 4, last(s1, s0, s3, s2, rk[1]));
  put32(out + 8, last(s2, s1, s0, s3, rk[2]));
  put32(out + 12, last(s3, s2, s1, s0, rk[3]));
}

}  // namespace

// The caller's array needs 44, 52 or 60 words for the three key lengths. The round count returned
// is what the block functions expect alongside the schedule.
int setup_enc(uint32_t* w, const unsigned char* key, int key_bits) {
  if (key_bits != 128 && key_bits != 192 && key_bits != 256) return ERROR_PARAMETER;
  // A 128-bit key gives nk = 4, 10 rounds and 44 words, and a 256-bit key gives 8, 14 and 60.
  int nk = key_bits / 32, rounds = nk + 6, total = 4 * (rounds + 1);
  for (int i = 0; i < nk; i++) w[i] = get32(key + 4 * i);
  uint32_t rcon = 0x01;
  for (int i = nk; i < total; i++) {
    uint32_t temp = w[i - 1];
    if (i % nk == 0) {
      // The word is rotated left by one byte, substituted, and then has the round constant XORed
      // into its top byte.
      temp = sub_word((temp << 8) | (temp >> 24)) ^ (rcon << 24);
      // rcon may grow past eight bits: after 0x80 comes 0x11B, then 0x236. The shift by 24 drops
      // the excess, leaving 0x1B and 0x36.
      rcon = (rcon << 1) ^ ((rcon & 0x80) ? 0x1B : 0);
    } else if (nk > 6 && i % nk == 4) {
      // Reached only with 256-bit keys, halfway through each group of eight words: i = 12, 20 and
      // so on. There is no rotation or constant here.
      temp = sub_word(temp);
    }
    w[i] = w[i - nk] ^ temp;
  }
  return rounds;
}

int setup_dec(uint32_t* dw, const unsigned char* key, int key_bits) {
  uint32_t w[60];
  int rounds = setup_enc(w, key, key_bits);
  if (rounds < 0) return rounds;
  const tables_s& t = tables();
  for (int r = 0; r <= rounds; r++)
    for (int c = 0; c < 4; c++) {
      // Round keys are taken in reverse: with 10 rounds, r = 1 reads encryption round 9. The first
      // and last are copied as they are, because no InvMixColumns step borders them.
      uint32_t v = w[4 * (rounds - r) + c];
      if (r > 0 && r < rounds)  // InvMixColumns: the tables hold the inverse S-box, so undo it first
        v = t.td[0][t.sbox[v >> 24]] ^ t.td[1][t.sbox[(v >> 16) & 0xFF]] ^ t.td[2][t.sbox[(v >> 8) & 0xFF]] ^
            t.td[3][t.sbox[v & 0xFF]];
      dw[4 * r + c] = v;
    }
  return rounds;
}

void ecb_encrypt(const uint32_t* schedule, int rounds, const unsigned char* in, unsigned char* out, size_t blocks) {
  // Asked on every call, so allow_instructions takes effect from the next operation. The same
  // schedule serves either path.
  if (has_instructions()) return ni_ecb_encrypt(schedule, rounds, in, out, blocks);
  for (size_t b = 0; b < blocks; b++) encrypt_block(schedule, rounds, in + 16 * b, out + 16 * b);
}

void ecb_decrypt(const uint32_t* schedule, int rounds, const unsigned char* in, unsigned char* out, size_t blocks) {
  if (has_instructions()) return ni_ecb_decrypt(schedule, rounds, in, out, blocks);
  for (size_t b = 0; b < blocks; b++) decrypt_block(schedule, rounds, in + 16 * b, out + 16 * b);
}

void cbc_encrypt(const uint32_t* schedule, int rounds, const unsigned char* iv, const unsigned char* in,
                 unsigned char* out, size_t blocks) {
  if (has_instructions()) return ni_cbc_encrypt(schedule, rounds, iv, in, out, blocks);
  unsigned char chain[16];
  std::memcpy(chain, iv, 16);
  for (size_t b = 0; b < blocks; b++) {
    // chain holds the IV or the last cipher block, takes in the plain text, and is then enciphered
    // in place to become the next link.
    for (int k = 0; k < 16; k++) chain[k] ^= in[16 * b + k];
    encrypt_block(schedule, rounds, chain, chain);
    std::memcpy(out + 16 * b, chain, 16);
  }
}

void cbc_decrypt(const uint32_t* schedule, int rounds, const unsigned char* iv, const unsigned char* in,
                 unsigned char* out, size_t blocks) {
  if (has_instructions()) return ni_cbc_decrypt(schedule, rounds, iv, in, out, blocks);
  unsigned char chain[16], next[16], plain[16];
  std::memcpy(chain, iv, 16);
  for (size_t b = 0; b < blocks; b++) {
    std::memcpy(next, in + 16 * b, 16);  // in and out may be one buffer
    decrypt_block(schedule, rounds, next, plain);
    // Works from the saved copies, so overwriting in through a shared buffer does no harm.
    for (int k = 0; k < 16; k++) out[16 * b + k] = plain[k] ^ chain[k];
    std::memcpy(chain, next, 16);
  }
}

void cfb1(const uint32_t* schedule, int rounds, const unsigned char* iv, const unsigned char* feedback,
          unsigned char* data, size_t blocks, bool decrypting) {
  if (has_instructions()) return ni_cfb1(schedule, rounds, iv, feedback, data, blocks, decrypting);
  unsigned char reg[16], enciphered[16];
  std::memcpy(reg, iv, 16);
  for (size_t byte = 0; byte < 16 * blocks; byte++) {
    // Saved before the loop alters data[byte], which may be the same byte as feedback[byte].
    unsigned char source = decrypting ? feedback[byte] : 0;
    for (int bit = 7; bit >= 0; bit--) {
      encrypt_block(schedule, rounds, reg, enciphered);
      // Only the top bit of the enciphered register is used, and the rest is thrown away.
      unsigned char key_bit = enciphered[0] >> 7;
      data[byte] ^= static_cast<unsigned char>(key_bit << bit);
      // When enciphering, data[byte] has just received the key bit, so this reads cipher text.
      // When deciphering it comes from the saved source.
      unsigned char cipher_bit = ((decrypting ? source : data[byte]) >> bit) & 1;
      // Moves the register left by one bit. Going upwards, each byte takes the top bit of its
      // neighbour before that neighbour shifts, and the cipher-text bit then enters at the end of
      // reg[15].
      for (int k = 0; k < 15; k++) reg[k] = static_cast<unsigned char>((reg[k] << 1) | (reg[k + 1] >> 7));
      reg[15] = static_cast<unsigned char>((reg[15] << 1) | cipher_bit);
    }
  }
}

}  // namespace aes_detail
