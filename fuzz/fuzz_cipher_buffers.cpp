// Fuzzes the decoders of enciphered buffers: pass_hash::decode on any
// buffer and AES padded_decrypt (ECB and CBC) on any cipher text. Results
// are codes or lengths inside the buffer; nothing is written past it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "fuzz/fuzz_require.h"
#include "FrameWork/Support/filetypes/aes.h"
#include "FrameWork/Support/filetypes/pass_hash.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  std::vector<unsigned char> input(data, data + size), output(size + 32, 0xC3);
  int length = int(size);
  _hash_key key = {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}};
  int result = pass_hash::decode(input.data(), &length, output.data(), &key);
  if (result == 0) require(length >= 0 && length <= int(size) - 4);
  for (size_t i = size; i < output.size(); i++) require(output[i] == 0xC3);

  const unsigned char aes_key[32] = {7};
  aes_key_s record;
  aes_cipher_s cipher;
  aes::setup_key(aes_key, 128, 1, &record);
  for (unsigned char mode : {AES_MODE_ECB, AES_MODE_CBC}) {
    unsigned char iv[16] = {};
    for (size_t i = 0; i < 16 && i < size; i++) iv[i] = data[i];
    aes::setup_cipher(mode, iv, &cipher);
    std::vector<unsigned char> plain(size + 32, 0x3C);
    int bits = aes::padded_decrypt(&cipher, &record, data, (unsigned long)size, plain.data());
    if (bits >= 0) require(size_t(bits) / 8 <= size);
    for (size_t i = size / 16 * 16; i < plain.size(); i++) require(plain[i] == 0x3C);
  }
  return 0;
}
