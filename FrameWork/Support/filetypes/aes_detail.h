// Inside the AES code: the block primitives over a key schedule, with the
// AES instructions where the processor has them and tables otherwise.
#pragma once
#include <cstddef>
#include <cstdint>

namespace aes_detail {

// Key schedules as FIPS-197 words (most significant byte first); they
// return Nr, or a negative code for a bad length.
int setup_enc(uint32_t* schedule, const unsigned char* key, int key_bits);
int setup_dec(uint32_t* schedule, const unsigned char* key, int key_bits);

// Blocks through the cipher with an encryption schedule, or the equivalent
// inverse cipher with a decryption schedule.
void ecb_encrypt(const uint32_t* schedule, int rounds, const unsigned char* in, unsigned char* out, size_t blocks);
void ecb_decrypt(const uint32_t* schedule, int rounds, const unsigned char* in, unsigned char* out, size_t blocks);
void cbc_encrypt(const uint32_t* schedule, int rounds, const unsigned char* iv, const unsigned char* in,
                 unsigned char* out, size_t blocks);
void cbc_decrypt(const uint32_t* schedule, int rounds, const unsigned char* iv, const unsigned char* in,
                 unsigned char* out, size_t blocks);
// One-bit CFB over whole blocks; `feedback` gives the cipher-text bits
// (the output itself when enciphering).
void cfb1(const uint32_t* schedule, int rounds, const unsigned char* iv, const unsigned char* feedback,
          unsigned char* data, size_t blocks, bool decrypting);

// The instruction forms, used when has_instructions() says so. Tests and
// benchmarks switch them off to run the tables.
bool has_instructions();
void allow_instructions(bool allowed);
void ni_ecb_encrypt(const uint32_t* schedule, int rounds, const unsigned char* in, unsigned char* out, size_t blocks);
void ni_ecb_decrypt(const uint32_t* schedule, int rounds, const unsigned char* in, unsigned char* out, size_t blocks);
void ni_cbc_encrypt(const uint32_t* schedule, int rounds, const unsigned char* iv, const unsigned char* in,
                    unsigned char* out, size_t blocks);
void ni_cbc_decrypt(const uint32_t* schedule, int rounds, const unsigned char* iv, const unsigned char* in,
                    unsigned char* out, size_t blocks);
void ni_cfb1(const uint32_t* schedule, int rounds, const unsigned char* iv, const unsigned char* feedback,
             unsigned char* data, size_t blocks, bool decrypting);

}  // namespace aes_detail
