// Checksum, digest and cipher speed against the peers on the same 16 MB:
// CRC-32 against zlib's crc32, MD5 and AES-128 (ECB, CBC, CFB1) and RC4
// against OpenSSL's EVP. Each pair runs side by side; compare bytes/s.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/provider.h>
#include <zlib.h>

#include <random>
#include <vector>

#include "FrameWork/Support/core/crc.h"
#include "FrameWork/Support/filetypes/aes.h"
#include "FrameWork/Support/filetypes/md5.h"
#include "FrameWork/Support/filetypes/rc4.h"

namespace {

// Runs each checksum, digest and cipher of the library and its zlib or OpenSSL counterpart over
// one shared buffer. The buffer is filled on the first call from a generator with a fixed seed, so
// both sides of a pair, and every run, work on the same bytes. Each benchmark reports the bytes it
// really processed, which is what makes the rates comparable even where a mode handles less data.
const std::vector<unsigned char>& data() {
  static const std::vector<unsigned char> bytes = [] {
    std::vector<unsigned char> v(16 << 20);
    std::mt19937 gen(1);
    for (auto& b : v) b = static_cast<unsigned char>(gen());
    return v;
  }();
  return bytes;
}

// Sixteen bytes, the 128 bits that AES-128 takes; the RC4 benchmarks use the same key.
const unsigned char KEY[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

void CrcOurs(benchmark::State& state) {
  data();  // made before the clock starts
  crc table;
  uint32_t value = 0;
  for (auto _ : state) table.make_crc(data().data(), &value, data().size());
  benchmark::DoNotOptimize(value);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data().size()));
}
void CrcZlib(benchmark::State& state) {
  uLong value = 0;
  for (auto _ : state) value = crc32(0, data().data(), uInt(data().size()));
  benchmark::DoNotOptimize(value);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data().size()));
}

void Md5Ours(benchmark::State& state) {
  unsigned char digest[16];
  for (auto _ : state) {
    // A new context for each iteration, taken through init, update and finish in that order, so
    // each pass is a complete digest of the buffer.
    md5_context_s context;
    md5::init_code(&context);
    md5::update_code(&context, data().data(), data().size());
    md5::finish_code(&context, digest);
  }
  benchmark::DoNotOptimize(digest);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data().size()));
}
void Md5OpenSsl(benchmark::State& state) {
  unsigned char digest[16];
  unsigned int n = 16;
  for (auto _ : state) EVP_Digest(data().data(), data().size(), digest, &n, EVP_md5(), nullptr);
  benchmark::DoNotOptimize(digest);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data().size()));
}

// Our AES over a given share of the data (CFB1 enciphers a block per bit).
void AesOurs(benchmark::State& state) {
  unsigned char mode = static_cast<unsigned char>(state.range(0));
  // CFB1 runs the block cipher once per bit, 128 times as often per byte as ECB. A 64th of the
  // data, 262,144 bytes, still means 2,097,152 block operations against 1,048,576 for ECB over the
  // full 16 MB.
  size_t length = mode == AES_MODE_CFB1 ? data().size() / 64 : data().size();
  std::vector<unsigned char> out(length + 16);
  for (auto _ : state)
    aes::encrypt(KEY, 128, data().data(), (unsigned long)length, out.data(), mode, nullptr, AES_PAD_NOPADDING);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(length));
}
void AesOpenSsl(benchmark::State& state) {
  unsigned char mode = static_cast<unsigned char>(state.range(0));
  size_t length = mode == AES_MODE_CFB1 ? data().size() / 64 : data().size();
  // Whatever is neither ECB nor CBC is taken as CFB1, which fits the three modes registered below.
  const EVP_CIPHER* cipher =
      mode == AES_MODE_ECB ? EVP_aes_128_ecb() : mode == AES_MODE_CBC ? EVP_aes_128_cbc() : EVP_aes_128_cfb1();
  std::vector<unsigned char> out(length + 32);
  unsigned char iv[16] = {};
  for (auto _ : state) {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(ctx, cipher, nullptr, KEY, iv);
    // Both lengths are multiples of 16, so without padding the update call writes all the output
    // and no final call is needed.
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    int n = 0;
    EVP_EncryptUpdate(ctx, out.data(), &n, data().data(), int(length));
    EVP_CIPHER_CTX_free(ctx);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(length));
}

void Rc4Ours(benchmark::State& state) {
  std::vector<unsigned char> out(data().size());
  for (auto _ : state) rc4::encrypt(KEY, 16, data().data(), data().size(), out.data());
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data().size()));
}
void Rc4OpenSsl(benchmark::State& state) {
  // OpenSSL 3 keeps RC4 in its legacy provider. Loading a provider explicitly stops the default
  // one from loading by itself, so that is loaded as well; the other benchmarks' algorithms come
  // from it.
  static OSSL_PROVIDER* legacy = OSSL_PROVIDER_load(nullptr, "legacy");
  static OSSL_PROVIDER* base = OSSL_PROVIDER_load(nullptr, "default");
  (void)base;
  EVP_CIPHER* cipher = legacy ? EVP_CIPHER_fetch(nullptr, "RC4", nullptr) : nullptr;
  if (!cipher) {
    state.SkipWithError("OpenSSL's legacy provider is not available");
    return;
  }
  std::vector<unsigned char> out(data().size());
  for (auto _ : state) {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    // Setting the key on a new context restarts the key stream in each iteration. RC4 takes no IV.
    EVP_EncryptInit_ex2(ctx, cipher, KEY, nullptr, nullptr);
    int n = 0;
    EVP_EncryptUpdate(ctx, out.data(), &n, data().data(), int(data().size()));
    EVP_CIPHER_CTX_free(ctx);
  }
  // A fetched cipher is owned by the caller, unlike the ones EVP_aes_128_ecb() and its kind
  // return.
  EVP_CIPHER_free(cipher);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data().size()));
}

}  // namespace

BENCHMARK(CrcOurs);
BENCHMARK(CrcZlib);
BENCHMARK(Md5Ours);
BENCHMARK(Md5OpenSsl);
// Each Arg becomes state.range(0), the mode. The OpenSSL benchmark lists the same three, so
// results pair up by argument.
BENCHMARK(AesOurs)->Arg(AES_MODE_ECB)->Arg(AES_MODE_CBC)->Arg(AES_MODE_CFB1);
BENCHMARK(AesOpenSsl)->Arg(AES_MODE_ECB)->Arg(AES_MODE_CBC)->Arg(AES_MODE_CFB1);
BENCHMARK(Rc4Ours);
BENCHMARK(Rc4OpenSsl);
BENCHMARK_MAIN();
