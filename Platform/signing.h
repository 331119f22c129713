// Detached code signatures (PKCS #7 signed data in DER, SHA-256 with RSA, the
// signer certificate included, no attributes) through OpenSSL. The signing
// certificates live as PEM files (certificate and private key) in a folder
// that stands for the user's personal certificate store.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Results: 0, or one of these ORed with a Windows-style detail.
constexpr uint32_t SIGNING_STORE = 0xC5200000;        // the store cannot be opened
constexpr uint32_t SIGNING_CERTIFICATE = 0xC5300000;  // no usable certificate
constexpr uint32_t SIGNING_OPERATION = 0xC5400000;    // signing or verifying failed
constexpr uint32_t SIGNING_CERT_EXPIRED = 0x80090328; // signer not valid at the signing time
constexpr uint32_t SIGNING_SERIAL_MISMATCH = 0x85000241;
// The signer's chain ends at no trusted certificate (CERT_E_UNTRUSTEDROOT).
constexpr uint32_t SIGNING_UNTRUSTED = 0xC54B0109;

// Signs data with the first certificate of the store folder (its "*.pem"
// files in name order) that allows code signing, is valid now and whose
// private key signs. The DER signature goes to *signature.
int code_sign(const char* store_folder, const void* data, size_t length, std::vector<unsigned char>* signature);

// Checks a detached signature over data: the signature itself, the signer's
// validity at signing_time (seconds since 1970, UTC), when serial is not
// null the signer certificate's serial number (big-endian bytes), and when
// trusted is not null the signer's chain at signing_time: it must end at a
// certificate of the system's CA store or of the PEM files named (a file,
// or a folder whose "*.pem" files count), else SIGNING_UNTRUSTED.
int code_verify(const void* data, size_t length, const unsigned char* signature, size_t signature_length,
                int64_t signing_time, const unsigned char* serial, size_t serial_length,
                const std::vector<std::string>* trusted = nullptr);

}  // namespace platform
