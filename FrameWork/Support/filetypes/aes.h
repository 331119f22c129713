// AES (FIPS-197) with 128-, 192- and 256-bit keys in ECB, CBC and one-bit
// CFB, with RFC 2040, zero-fill or no padding. The block operations count
// in bits, the padded ones take bytes and return bits, and encrypt/decrypt
// take key lengths in bits and return bytes.
#pragma once
#include <cstdint>

constexpr unsigned char AES_MODE_ECB = 1;
constexpr unsigned char AES_MODE_CBC = 2;
constexpr unsigned char AES_MODE_CFB1 = 3;
constexpr int AES_PAD_ZEROFILL = 0;
constexpr int AES_PAD_RFC2040 = 1;
constexpr int AES_PAD_NOPADDING = 2;

struct aes_key_s {
  unsigned char key_material[32];
  int32_t key_length;  // bits
  int32_t direction;   // 0 encryption, 1 decryption
  int32_t rounds;
  uint32_t round_keys[60];      // the direction's schedule
  uint32_t enc_round_keys[60];  // always the encryption schedule
};

struct aes_cipher_s {
  unsigned char mode;
  unsigned char iv[16];
};

class aes {
 public:
  // Whole jobs: bytes written (encrypt) or plain bytes (decrypt), or an
  // error. A null IV means zeros.
  static int encrypt(const void* key, unsigned long key_bits, const void* input, unsigned long length, void* output,
                     unsigned char mode, const void* iv, int padding);
  static int decrypt(const void* key, unsigned long key_bits, const void* input, unsigned long length, void* output,
                     unsigned char mode, const void* iv, int padding);

  static int setup_key(const void* key, int key_bits, int direction, aes_key_s* record);
  static int setup_cipher(unsigned char mode, const void* iv, aes_cipher_s* cipher);

  // Whole 16-byte blocks only; bits processed. In CFB1 the output holds the
  // data already and is worked on in place.
  static int block_encrypt(const aes_cipher_s* cipher, const aes_key_s* key, const void* input,
                           unsigned long input_bits, void* output);
  static int block_decrypt(const aes_cipher_s* cipher, const aes_key_s* key, const void* input,
                           unsigned long input_bits, void* output);
  // ECB and CBC with padding; bits written, or plain bits after the padding
  // is removed (ERROR_CONDITION for a bad pad or fewer than 16 bytes).
  static int padded_encrypt(const aes_cipher_s* cipher, const aes_key_s* key, const void* input,
                            unsigned long length, void* output);
  static int padded_encrypt_zero(const aes_cipher_s* cipher, const aes_key_s* key, const void* input,
                                 unsigned long length, void* output);
  static int padded_decrypt(const aes_cipher_s* cipher, const aes_key_s* key, const void* input,
                            unsigned long length, void* output);
};
