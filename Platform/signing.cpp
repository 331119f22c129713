// Code signatures over OpenSSL's PKCS #7 interface. Results carry the detail
// numbers the Windows crypto functions give for the same failures, so that a
// script sees the codes the system documents.
#include "Platform/signing.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs7.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

namespace platform {

namespace {

// Windows detail numbers of the failures.
constexpr uint32_t DETAIL_FILE_NOT_FOUND = 2;
constexpr uint32_t DETAIL_NOT_FOUND = 0x80092004;   // CRYPT_E_NOT_FOUND
constexpr uint32_t DETAIL_BAD_SIGNATURE = 0x80090006;  // NTE_BAD_SIGNATURE
constexpr uint32_t DETAIL_ASN1 = 0x8009310B;        // CRYPT_E_ASN1_BADTAG
constexpr uint32_t DETAIL_NO_MEMORY = 0x8007000E;   // E_OUTOFMEMORY

struct bio_free {
  void operator()(BIO* b) const { BIO_free(b); }
};
struct x509_free {
  void operator()(X509* x) const { X509_free(x); }
};
struct key_free {
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct pkcs7_free {
  void operator()(PKCS7* p) const { PKCS7_free(p); }
};
using bio_ptr = std::unique_ptr<BIO, bio_free>;
using x509_ptr = std::unique_ptr<X509, x509_free>;
using key_ptr = std::unique_ptr<EVP_PKEY, key_free>;
using pkcs7_ptr = std::unique_ptr<PKCS7, pkcs7_free>;

int code(uint32_t kind, uint32_t detail) { return static_cast<int>(kind | detail); }

// A certificate is valid at a time when it lies inside its validity period.
bool valid_at(X509* cert, time_t when) {
  return X509_cmp_time(X509_get0_notBefore(cert), &when) < 0 && X509_cmp_time(X509_get0_notAfter(cert), &when) > 0;
}

bool allows_code_signing(X509* cert) {
  return (X509_get_extension_flags(cert) & EXFLAG_XKUSAGE) && (X509_get_extended_key_usage(cert) & XKU_CODE_SIGN);
}

// One store entry: a PEM file holding the certificate and its private key.
bool read_entry(const std::string& path, x509_ptr* cert, key_ptr* key) {
  bio_ptr in(BIO_new_file(path.c_str(), "r"));
  if (!in) return false;
  cert->reset(PEM_read_bio_X509(in.get(), nullptr, nullptr, nullptr));
  if (!*cert || BIO_reset(in.get()) != 0) return false;
  // A key under a pass phrase is not asked for: such an entry cannot sign.
  static const char no_phrase[] = "";
  key->reset(PEM_read_bio_PrivateKey(in.get(), nullptr, nullptr, const_cast<char*>(no_phrase)));
  return static_cast<bool>(*key);
}

// The signature of data by one certificate, or false when its key cannot sign.
bool sign_with(X509* cert, EVP_PKEY* key, const void* data, size_t length, std::vector<unsigned char>* out) {
  if (X509_check_private_key(cert, key) != 1) return false;
  bio_ptr content(BIO_new_mem_buf(data, static_cast<int>(length)));
  if (!content) return false;
  const int flags = PKCS7_DETACHED | PKCS7_BINARY | PKCS7_NOATTR | PKCS7_PARTIAL;
  pkcs7_ptr p7(PKCS7_sign(nullptr, nullptr, nullptr, nullptr, flags));
  if (!p7 || !PKCS7_sign_add_signer(p7.get(), cert, key, EVP_sha256(), flags)) return false;
  if (PKCS7_final(p7.get(), content.get(), flags) != 1) return false;
  int size = i2d_PKCS7(p7.get(), nullptr);
  if (size <= 0) return false;
  out->resize(static_cast<size_t>(size));
  unsigned char* at = out->data();
  return i2d_PKCS7(p7.get(), &at) == size;
}

struct store_free {
  void operator()(X509_STORE* s) const { X509_STORE_free(s); }
};
struct store_context_free {
  void operator()(X509_STORE_CTX* c) const { X509_STORE_CTX_free(c); }
};

// Every certificate of a PEM file into the store (keys and other blocks
// are passed over).
void add_pem_certificates(X509_STORE* store, const std::string& path) {
  bio_ptr in(BIO_new_file(path.c_str(), "r"));
  if (!in) return;
  while (X509* cert = PEM_read_bio_X509(in.get(), nullptr, nullptr, nullptr)) {
    X509_STORE_add_cert(store, cert);  // a second copy of one certificate is no failure
    X509_free(cert);
  }
  ERR_clear_error();
}

// The trust store: the system's CAs and the named files and folders.
std::unique_ptr<X509_STORE, store_free> trust_store(const std::vector<std::string>& locations) {
  std::unique_ptr<X509_STORE, store_free> store(X509_STORE_new());
  if (!store) return store;
  X509_STORE_set_default_paths(store.get());
  for (const std::string& location : locations) {
    std::error_code failure;
    if (!std::filesystem::is_directory(location, failure)) {
      add_pem_certificates(store.get(), location);
      continue;
    }
    std::filesystem::directory_iterator walk(location, failure);
    if (failure) continue;
    for (const auto& entry : walk)
      if (entry.path().extension() == ".pem") add_pem_certificates(store.get(), entry.path().string());
  }
  ERR_clear_error();
  return store;
}

// The signer's chain, built with the certificates the signature carries,
// checked at the signing time so that a later expiry changes nothing.
bool chain_trusted(X509* signer, STACK_OF(X509) * carried, int64_t signing_time,
                   const std::vector<std::string>& locations) {
  auto store = trust_store(locations);
  std::unique_ptr<X509_STORE_CTX, store_context_free> context(X509_STORE_CTX_new());
  if (!store || !context || X509_STORE_CTX_init(context.get(), store.get(), signer, carried) != 1) return false;
  X509_VERIFY_PARAM* param = X509_STORE_CTX_get0_param(context.get());
  X509_VERIFY_PARAM_set_time(param, static_cast<time_t>(signing_time));
  // A trusted certificate need not be a self-signed root: one named in the
  // store ends the chain.
  X509_VERIFY_PARAM_set_flags(param, X509_V_FLAG_PARTIAL_CHAIN);
  const bool trusted = X509_verify_cert(context.get()) == 1;
  ERR_clear_error();
  return trusted;
}

}  // namespace

int code_sign(const char* store_folder, const void* data, size_t length, std::vector<unsigned char>* signature) {
  if (!store_folder || !signature || (!data && length) || length > 0x7FFFFFFF)
    return code(SIGNING_OPERATION, 87);
  std::error_code failure;
  std::filesystem::directory_iterator walk(store_folder, failure);
  if (failure) return code(SIGNING_STORE, DETAIL_FILE_NOT_FOUND);
  std::vector<std::string> entries;
  for (const auto& entry : walk)
    if (entry.path().extension() == ".pem") entries.push_back(entry.path().string());
  std::sort(entries.begin(), entries.end());
  time_t now = std::time(nullptr);
  for (const std::string& path : entries) {
    x509_ptr cert;
    key_ptr key;
    if (!read_entry(path, &cert, &key) || !allows_code_signing(cert.get()) || !valid_at(cert.get(), now)) continue;
    if (sign_with(cert.get(), key.get(), data, length, signature)) {
      ERR_clear_error();
      return 0;
    }
  }
  ERR_clear_error();
  return code(SIGNING_CERTIFICATE, DETAIL_NOT_FOUND);
}

int code_verify(const void* data, size_t length, const unsigned char* signature, size_t signature_length,
                int64_t signing_time, const unsigned char* serial, size_t serial_length,
                const std::vector<std::string>* trusted) {
  if ((!data && length) || !signature || signature_length == 0 || signature_length > 0x7FFFFFFF ||
      length > 0x7FFFFFFF)
    return code(SIGNING_OPERATION, DETAIL_ASN1);
  const unsigned char* at = signature;
  pkcs7_ptr p7(d2i_PKCS7(nullptr, &at, static_cast<long>(signature_length)));
  if (!p7 || !PKCS7_type_is_signed(p7.get())) {
    ERR_clear_error();
    return code(SIGNING_OPERATION, DETAIL_ASN1);
  }
  bio_ptr content(BIO_new_mem_buf(data ? data : "", static_cast<int>(length)));
  if (!content) return code(SIGNING_OPERATION, DETAIL_NO_MEMORY);
  // Like the platform's detached-message check, the signature is checked
  // with the certificate it carries; the certificate's chain is not.
  int ok = PKCS7_verify(p7.get(), nullptr, nullptr, content.get(), nullptr, PKCS7_NOVERIFY | PKCS7_BINARY);
  ERR_clear_error();
  if (ok != 1) return code(SIGNING_OPERATION, DETAIL_BAD_SIGNATURE);
  STACK_OF(X509)* signers = PKCS7_get0_signers(p7.get(), nullptr, 0);
  if (!signers || sk_X509_num(signers) < 1) {
    sk_X509_free(signers);
    return code(SIGNING_OPERATION, DETAIL_BAD_SIGNATURE);
  }
  X509* signer = sk_X509_value(signers, 0);
  int result = 0;
  if (!valid_at(signer, static_cast<time_t>(signing_time))) result = static_cast<int>(SIGNING_CERT_EXPIRED);
  if (result == 0 && serial) {
    const ASN1_INTEGER* own = X509_get0_serialNumber(signer);
    size_t own_length = static_cast<size_t>(ASN1_STRING_length(own));
    if (serial_length < own_length || std::memcmp(ASN1_STRING_get0_data(own), serial, own_length) != 0)
      result = static_cast<int>(SIGNING_SERIAL_MISMATCH);
  }
  if (result == 0 && trusted) {
    STACK_OF(X509)* carried = p7->d.sign ? p7->d.sign->cert : nullptr;
    if (!chain_trusted(signer, carried, signing_time, *trusted)) result = static_cast<int>(SIGNING_UNTRUSTED);
  }
  sk_X509_free(signers);
  return result;
}

}  // namespace platform
