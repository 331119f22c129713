// The AES programming interface: key and cipher records, block and padded
// operations, and the whole-job encrypt and decrypt.
#include "FrameWork/Support/filetypes/aes.h"

#include <cstring>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/filetypes/aes_detail.h"

using namespace aes_detail;

namespace {

// Implements AES jobs as layered calls: whole jobs build a cipher record and a key record on the
// stack, then hand them to the padded or plain block operations, which check them and run the
// primitives from aes_detail. The key record fixes the direction, and its schedule has to match
// the operation, except that one-bit CFB deciphering takes either kind. Results are counts, in
// bits below and in bytes at the whole-job level, while negative values are error codes. Records
// are read but not changed by the block operations, so each call starts again from the record's
// IV.
bool good_key(const aes_key_s* key) { return key && (key->rounds == 10 || key->rounds == 12 || key->rounds == 14); }

// The ECB or CBC blocks of one call; the IV is the record's, never written back.
void run_blocks(const aes_cipher_s* cipher, const aes_key_s* key, bool decrypting, const unsigned char* in,
                unsigned char* out, size_t blocks) {
  // Anything but ECB is run as CBC here, so callers have to turn CFB1 away or route it to cfb1
  // first. They also have to match decrypting to the key's direction, because round_keys holds
  // only one of the two schedules.
  if (cipher->mode == AES_MODE_ECB) {
    decrypting ? ecb_decrypt(key->round_keys, key->rounds, in, out, blocks)
               : ecb_encrypt(key->round_keys, key->rounds, in, out, blocks);
  } else {
    decrypting ? cbc_decrypt(key->round_keys, key->rounds, cipher->iv, in, out, blocks)
               : cbc_encrypt(key->round_keys, key->rounds, cipher->iv, in, out, blocks);
  }
}

// Shared body of the two padded encryptions, which differ only in the fill byte. It always adds 1
// to 16 bytes, so the output needs room for 16 * (length / 16 + 1) bytes: 32 for an input of 16.
int padded(const aes_cipher_s* cipher, const aes_key_s* key, const void* input, unsigned long length, void* output,
           bool rfc2040) {
  if (!cipher || !good_key(key) || key->direction != 0) return ERROR_PARAMETER;
  if (cipher->mode != AES_MODE_ECB && cipher->mode != AES_MODE_CBC) return ERROR_PARAMETER;
  // Empty input yields 0 and writes nothing, not even a block of padding.
  if (!input || !output || length == 0) return 0;
  size_t whole = length / 16, rest = length % 16;
  unsigned char last[16];
  std::memcpy(last, static_cast<const unsigned char*>(input) + 16 * whole, rest);
  // For 20 bytes, whole is 1, rest is 4 and pad is 12, so last holds 4 data bytes and 12 fill
  // bytes. When rest is 0 the pad is 16 and the extra block is all fill.
  unsigned char pad = static_cast<unsigned char>(16 - rest);
  std::memset(last + rest, rfc2040 ? pad : 0, pad);
  unsigned char* out = static_cast<unsigned char*>(output);
  run_blocks(cipher, key, false, static_cast<const unsigned char*>(input), out, whole);
  // The last block chains on from the one before it.
  aes_cipher_s next = *cipher;
  // This reads cipher text just written, so it has to follow the run over the whole blocks. With
  // no whole block the record's own IV stays in place, and ECB has no use for one.
  if (whole && cipher->mode == AES_MODE_CBC) std::memcpy(next.iv, out + 16 * (whole - 1), 16);
  run_blocks(&next, key, false, last, out + 16 * whole, 1);
  return int((whole + 1) * 128);
}

}  // namespace

// The low bits of an error give the position of the bad argument, while a null record gives the
// bare code. The record is not touched until all the checks have passed.
int aes::setup_key(const void* key, int key_bits, int direction, aes_key_s* record) {
  if (!key) return ERROR_PARAMETER | 1;
  if (key_bits != 128 && key_bits != 192 && key_bits != 256) return ERROR_PARAMETER | 2;
  if (direction != 0 && direction != 1) return ERROR_PARAMETER | 3;
  if (!record) return ERROR_PARAMETER;
  // Clearing first leaves the unused tail of key_material zero for keys shorter than 32 bytes.
  std::memset(record, 0, sizeof *record);
  std::memcpy(record->key_material, key, size_t(key_bits / 8));
  record->key_length = key_bits;
  record->direction = direction;
  const unsigned char* bytes = record->key_material;
  // The encryption schedule is built for both directions, because CFB1 enciphers its register even
  // when deciphering data.
  record->rounds = setup_enc(record->enc_round_keys, bytes, key_bits);
  if (direction == 0)
    std::memcpy(record->round_keys, record->enc_round_keys, sizeof record->round_keys);
  else
    setup_dec(record->round_keys, bytes, key_bits);
  return 0;
}

int aes::setup_cipher(unsigned char mode, const void* iv, aes_cipher_s* cipher) {
  // Mode is checked before anything is written, so a refused call leaves the record as it was.
  if (mode < AES_MODE_ECB || mode > AES_MODE_CFB1) return ERROR_PARAMETER | 1;
  if (!cipher) return ERROR_PARAMETER;
  cipher->mode = mode;
  if (iv)
    std::memcpy(cipher->iv, iv, 16);
  else
    std::memset(cipher->iv, 0, 16);
  return 0;
}

// Bits beyond the last whole block are ignored: 300 bits make 2 blocks and the result is 256.
int aes::block_encrypt(const aes_cipher_s* cipher, const aes_key_s* key, const void* input, unsigned long input_bits,
                       void* output) {
  if (!cipher || !good_key(key) || key->direction != 0) return ERROR_PARAMETER;
  if (cipher->mode < AES_MODE_ECB || cipher->mode > AES_MODE_CFB1) return ERROR_PARAMETER;
  size_t blocks = input_bits / 128;
  if (!input || !output || blocks == 0) return 0;
  unsigned char* out = static_cast<unsigned char*>(output);
  // CFB1 passes out as both feedback and data and never reads input, though a null input still
  // ends the call with 0 above.
  if (cipher->mode == AES_MODE_CFB1)
    cfb1(key->enc_round_keys, key->rounds, cipher->iv, out, out, blocks, false);
  else
    run_blocks(cipher, key, false, static_cast<const unsigned char*>(input), out, blocks);
  return int(blocks * 128);
}

int aes::block_decrypt(const aes_cipher_s* cipher, const aes_key_s* key, const void* input, unsigned long input_bits,
                       void* output) {
  if (!cipher || !good_key(key)) return ERROR_PARAMETER;
  if (cipher->mode < AES_MODE_ECB || cipher->mode > AES_MODE_CFB1) return ERROR_PARAMETER;
  // ECB and CBC need the decryption schedule in round_keys. CFB1 works from enc_round_keys, which
  // a key record of either direction carries.
  if (cipher->mode != AES_MODE_CFB1 && key->direction != 1) return ERROR_PARAMETER;
  size_t blocks = input_bits / 128;
  if (!input || !output || blocks == 0) return 0;
  const unsigned char* in = static_cast<const unsigned char*>(input);
  unsigned char* out = static_cast<unsigned char*>(output);
  if (cipher->mode == AES_MODE_CFB1)
    cfb1(key->enc_round_keys, key->rounds, cipher->iv, in, out, blocks, true);
  else
    run_blocks(cipher, key, true, in, out, blocks);
  return int(blocks * 128);
}

int aes::padded_encrypt(const aes_cipher_s* cipher, const aes_key_s* key, const void* input, unsigned long length,
                        void* output) {
  return padded(cipher, key, input, length, output, true);
}

int aes::padded_encrypt_zero(const aes_cipher_s* cipher, const aes_key_s* key, const void* input,
                             unsigned long length, void* output) {
  return padded(cipher, key, input, length, output, false);
}

int aes::padded_decrypt(const aes_cipher_s* cipher, const aes_key_s* key, const void* input, unsigned long length,
                        void* output) {
  if (!cipher || !good_key(key) || key->direction != 1) return ERROR_PARAMETER;
  if (cipher->mode != AES_MODE_ECB && cipher->mode != AES_MODE_CBC) return ERROR_PARAMETER;
  if (!input || !output || length == 0) return 0;
  if (length < 16) return ERROR_CONDITION;  // no block to hold the padding
  // Bytes after the last whole block take no part, and the padding is looked for at the end of
  // that block.
  size_t blocks = length / 16;
  unsigned char* out = static_cast<unsigned char*>(output);
  run_blocks(cipher, key, true, static_cast<const unsigned char*>(input), out, blocks);
  unsigned char pad = out[16 * blocks - 1];
  // The bound keeps the loop below inside the last block. Out already holds the deciphered blocks
  // when either pad check fails.
  if (pad > 16) return ERROR_CONDITION;
  for (unsigned i = 1; i <= pad; i++)
    if (out[16 * blocks - i] != pad) return ERROR_CONDITION;
  // Two blocks ending in twelve bytes of value 12 give (32 - 12) * 8 = 160 bits, the 20 bytes that
  // went in.
  return int((16 * blocks - pad) * 8);
}

namespace {

int prepare(const void* key, unsigned long key_bits, unsigned char mode, const void* iv, int direction,
            aes_cipher_s* cipher, aes_key_s* record) {
  int result = aes::setup_cipher(mode, iv, cipher);
  if (result < 0) return result;
  if (!key) return ERROR_PARAMETER | 1;
  // Checked here as an unsigned long, before the narrowing to int: where long has 64 bits,
  // 4294967424 would otherwise shrink to 128 and pass.
  if (key_bits != 128 && key_bits != 192 && key_bits != 256) return ERROR_PARAMETER | 2;
  return aes::setup_key(key, int(key_bits), direction, record);
}

// Error codes go through undivided, since dividing would turn them into other numbers.
int to_bytes(int bits) { return bits < 0 ? bits : bits / 8; }

}  // namespace

int aes::encrypt(const void* key, unsigned long key_bits, const void* input, unsigned long length, void* output,
                 unsigned char mode, const void* iv, int padding) {
  aes_cipher_s cipher;
  aes_key_s record;
  int result = prepare(key, key_bits, mode, iv, 0, &cipher, &record);
  if (result < 0) return result;
  if (mode != AES_MODE_CFB1) {
    if (padding == AES_PAD_RFC2040) return to_bytes(padded_encrypt(&cipher, &record, input, length, output));
    // The block operation counts in bits, hence length * 8. With no padding a partial last block
    // is not written: 20 bytes in give 16 out.
    if (padding == AES_PAD_NOPADDING) return to_bytes(block_encrypt(&cipher, &record, input, length * 8, output));
    return to_bytes(padded_encrypt_zero(&cipher, &record, input, length, output));
  }
  // The null check has to come before the copy below, ahead of the one in block_encrypt.
  if (!input || !output) return 0;
  unsigned char* out = static_cast<unsigned char*>(output);
  if (out != input) std::memmove(out, input, length);
  unsigned long total = length;
  if (padding != AES_PAD_NOPADDING) {
    // Same sizing as the padded block modes: 20 bytes grow to 32, and 16 also grow to 32. The fill
    // is zeros for every padding choice other than AES_PAD_NOPADDING.
    total = (length / 16 + 1) * 16;
    std::memset(out + length, 0, total - length);
  }
  return to_bytes(block_encrypt(&cipher, &record, out, total * 8, out));
}

int aes::decrypt(const void* key, unsigned long key_bits, const void* input, unsigned long length, void* output,
                 unsigned char mode, const void* iv, int padding) {
  aes_cipher_s cipher;
  aes_key_s record;
  int result = prepare(key, key_bits, mode, iv, 1, &cipher, &record);
  if (result < 0) return result;
  if (mode != AES_MODE_CFB1) {
    if (padding == AES_PAD_RFC2040) return to_bytes(padded_decrypt(&cipher, &record, input, length, output));
    // Zero fill is not stripped, so the count covers whole blocks and the caller has to know the
    // real length.
    return to_bytes(block_decrypt(&cipher, &record, input, length * 8, output));
  }
  if (!input || !output) return 0;
  if (output != input) std::memmove(output, input, length);
  // The cipher-text bits come from the output's copy, which the operation
  // reads before it overwrites each byte.
  return to_bytes(block_decrypt(&cipher, &record, output, length * 8, output));
}
