// libcurl and OpenSSL, loaded on first use: the functions the platform layer
// calls are defined here and forward to the libraries opened by absolute
// path (their run-time names in the folder the build found them in). A
// program that never reaches the network or a signature never loads them,
// which keeps the console host's start-up short. The forwarders are hidden:
// the libraries' own calls into each other never land here, and the build
// links neither library, so a call without a forwarder fails to link.
#include <curl/curl.h>
#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/pem.h>
#include <openssl/pkcs7.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdarg>

#include "Platform/library.h"
#include "Platform/win_error.h"

namespace {

// Names the library that exports a function, not the section its forwarder stands in:
// ERR_get_error and X509_verify_cert_error_string are listed among the libssl forwarders yet use
// LIBRARY_CRYPTO, because libcrypto defines them. A value added here needs its own case in
// library(), where anything unlisted falls to libssl.
enum library_id { LIBRARY_CURL, LIBRARY_CRYPTO, LIBRARY_SSL };

// Opened locally: each library finds the others it needs through its own
// dependencies (libssl those of libcrypto), and nothing else sees them.
HMODULE open_library(const char* path) {
  uint32_t kept = win_error::get_last();  // a library that is missing shows as the call's failure
  HMODULE module = platform::load_library(path);
  // Put back after a success as well as after a failure. The load happens inside what looks to the
  // caller like an ordinary curl or OpenSSL call, so it must not replace an error the caller has
  // yet to read.
  win_error::set_last(kept);
  return module;
}

// Each case holds its handle in a static of its own, initialised when control first reaches the
// declaration, so asking for libcrypto does not open libcurl. C++ runs that initialisation once
// even when several threads arrive together; the others wait for it. A null handle is kept like
// any other, so a library that failed to open is not tried again in this process.
HMODULE library(library_id id) {
  // Each opened on its first use; one that cannot be opened stays null and
  // every call into it answers its failure value.
  switch (id) {
    case LIBRARY_CURL: {
      // Nothing here closes the handle. The forwarders keep pointers into the library in their own
      // statics, and those would dangle if it were unloaded.
      static const HMODULE curl = open_library(CADREL_LIBCURL_PATH);
      return curl;
    }
    case LIBRARY_CRYPTO: {
      // This has to be the same libcrypto that libssl depends on: an X509_STORE made through these
      // forwarders is handed to libssl by SSL_CTX_set1_cert_store, and ERR_get_error has to read
      // the queue that libssl's calls fill. The dynamic loader maps one file once however often it
      // is opened, so it does not matter which of the two is opened first.
      static const HMODULE crypto = open_library(CADREL_LIBCRYPTO_PATH);
      return crypto;
    }
    // LIBRARY_SSL arrives here. As a default rather than a named case, it makes each path through
    // the switch return, so no return is needed after it.
    default: {
      static const HMODULE ssl = open_library(CADREL_LIBSSL_PATH);
      return ssl;
    }
  }
}

// Finds one function by its exported name, opening the library if this is the first request for
// it. The macro passes #name, so a forwarder's name is written only once. The handle goes on as it
// is, null included, and callers test only the pointer they get back. They keep that pointer in a
// static, so a null is remembered too: without the library the first SSL_read answers -1, and so
// does each later one, with no new search.
void* symbol(library_id id, const char* name) { return platform::library_symbol(library(id), name); }

}  // namespace

#pragma GCC visibility push(hidden)

// One forwarding function: the library's own, found on its first call.
#define CADREL_FORWARD(id, result, name, params, args, failed)                        \
  extern "C" result name params {                                                     \
    static const auto real = reinterpret_cast<result(*) params>(symbol(id, #name));   \
    if (real == nullptr) return failed;                                               \
    return real args;                                                                 \
  }

// ---- libcurl ----

CADREL_FORWARD(LIBRARY_CURL, CURLcode, curl_global_init, (long flags), (flags), CURLE_FAILED_INIT)
CADREL_FORWARD(LIBRARY_CURL, CURL*, curl_easy_init, (void), (), nullptr)
CADREL_FORWARD(LIBRARY_CURL, void, curl_easy_cleanup, (CURL * curl), (curl), )
CADREL_FORWARD(LIBRARY_CURL, void, curl_easy_reset, (CURL * curl), (curl), )
CADREL_FORWARD(LIBRARY_CURL, CURLcode, curl_easy_perform, (CURL * curl), (curl), CURLE_FAILED_INIT)
CADREL_FORWARD(LIBRARY_CURL, CURLcode, curl_easy_pause, (CURL * curl, int bitmask), (curl, bitmask), CURLE_FAILED_INIT)
CADREL_FORWARD(LIBRARY_CURL, void, curl_free, (void* p), (p), )
CADREL_FORWARD(LIBRARY_CURL, CURLM*, curl_multi_init, (void), (), nullptr)
CADREL_FORWARD(LIBRARY_CURL, CURLMcode, curl_multi_add_handle, (CURLM * multi, CURL* easy), (multi, easy),
               CURLM_INTERNAL_ERROR)
CADREL_FORWARD(LIBRARY_CURL, CURLMcode, curl_multi_remove_handle, (CURLM * multi, CURL* easy), (multi, easy),
               CURLM_INTERNAL_ERROR)
CADREL_FORWARD(LIBRARY_CURL, CURLMcode, curl_multi_cleanup, (CURLM * multi), (multi), CURLM_INTERNAL_ERROR)
CADREL_FORWARD(LIBRARY_CURL, CURLMsg*, curl_multi_info_read, (CURLM * multi, int* left), (multi, left), nullptr)
CADREL_FORWARD(LIBRARY_CURL, CURLMcode, curl_multi_perform, (CURLM * multi, int* running), (multi, running),
               CURLM_INTERNAL_ERROR)
CADREL_FORWARD(LIBRARY_CURL, CURLMcode, curl_multi_poll,
               (CURLM * multi, struct curl_waitfd extra_fds[], unsigned int extra_nfds, int timeout_ms, int* numfds),
               (multi, extra_fds, extra_nfds, timeout_ms, numfds), CURLM_INTERNAL_ERROR)
CADREL_FORWARD(LIBRARY_CURL, CURLSH*, curl_share_init, (void), (), nullptr)
CADREL_FORWARD(LIBRARY_CURL, struct curl_slist*, curl_slist_append, (struct curl_slist * list, const char* data),
               (list, data), nullptr)
CADREL_FORWARD(LIBRARY_CURL, void, curl_slist_free_all, (struct curl_slist * list), (list), )
CADREL_FORWARD(LIBRARY_CURL, CURLU*, curl_url, (void), (), nullptr)
CADREL_FORWARD(LIBRARY_CURL, void, curl_url_cleanup, (CURLU * handle), (handle), )
CADREL_FORWARD(LIBRARY_CURL, CURLUcode, curl_url_get, (CURLU * handle, CURLUPart what, char** part, unsigned int flags),
               (handle, what, part, flags), CURLUE_OUT_OF_MEMORY)
CADREL_FORWARD(LIBRARY_CURL, CURLUcode, curl_url_set,
               (CURLU * handle, CURLUPart what, const char* part, unsigned int flags), (handle, what, part, flags),
               CURLUE_OUT_OF_MEMORY)

// The three functions with an option and one value of the option's type.
#undef curl_easy_setopt
#undef curl_easy_getinfo
#undef curl_share_setopt

extern "C" CURLcode curl_easy_setopt(CURL* curl, CURLoption option, ...) {
  using setopt_fn = CURLcode (*)(CURL*, CURLoption, ...);
  // Written out by hand because a variable argument list cannot be passed on as it stands, and
  // libcurl exports no form of this function that takes a va_list. The one value is read in its
  // own type and passed anew. The cast keeps the three dots, since a variadic function has to be
  // called through a variadic type.
  static const auto real = reinterpret_cast<setopt_fn>(symbol(LIBRARY_CURL, "curl_easy_setopt"));
  // Answered before va_start, so this path owes no va_end. When the library itself is missing,
  // curl_easy_init has already answered null for the same reason.
  if (real == nullptr) return CURLE_FAILED_INIT;
  va_list values;
  va_start(values, option);
  CURLcode result;
  // The option's number tells the type of its value, because curl numbers its options in blocks of
  // 10000 by type. CURLOPT_TIMEOUT is 13, below CURLOPTTYPE_OBJECTPOINT (10000), and is read as a
  // long; CURLOPT_URL is 10002 and goes on to the tests below. Reading a value as the wrong type
  // is undefined behaviour.
  if (option < CURLOPTTYPE_OBJECTPOINT) {
    // The caller has to pass a real long, 30L and not 30: va_arg converts nothing, it takes the
    // argument as if it had been passed with the type named.
    result = real(curl, option, va_arg(values, long));
  } else if (option >= CURLOPTTYPE_OFF_T && option < CURLOPTTYPE_BLOB) {
    // A branch of its own because curl_off_t is 64 bits wide even where long has 32.
    // CURLOPT_INFILESIZE_LARGE, number 30115, lands here, between 30000 and 40000.
    result = real(curl, option, va_arg(values, curl_off_t));
  } else {
    // What is left travels as a pointer: strings, lists and objects from 10000, callbacks from
    // 20000, curl_blob structures from 40000. CURLOPT_WRITEFUNCTION is 20011, so it fails both
    // tests above. Reading a callback as void* relies on function and data pointers having one
    // size and being passed alike, as dlsym does too.
    result = real(curl, option, va_arg(values, void*));
  }
  // The result waits in a variable so that va_end runs after each of the three branches; the
  // language requires it in the function that called va_start.
  va_end(values);
  return result;
}

// The info number needs no branches: whatever the type of the answer, the caller passes the
// address it goes to. A long* for CURLINFO_RESPONSE_CODE and a char** for CURLINFO_EFFECTIVE_URL
// are both read as void*, and libcurl chooses from the number what to write there.
extern "C" CURLcode curl_easy_getinfo(CURL* curl, CURLINFO info, ...) {
  using getinfo_fn = CURLcode (*)(CURL*, CURLINFO, ...);
  static const auto real = reinterpret_cast<getinfo_fn>(symbol(LIBRARY_CURL, "curl_easy_getinfo"));
  // Nothing is written through the caller's pointer on this path, so the variable behind it keeps
  // its earlier value. A caller has to test the code before using the answer.
  if (real == nullptr) return CURLE_FAILED_INIT;
  va_list values;
  va_start(values, info);
  CURLcode result = real(curl, info, va_arg(values, void*));  // always a place for the answer
  va_end(values);
  return result;
}

extern "C" CURLSHcode curl_share_setopt(CURLSH* share, CURLSHoption option, ...) {
  using share_fn = CURLSHcode (*)(CURLSH*, CURLSHoption, ...);
  static const auto real = reinterpret_cast<share_fn>(symbol(LIBRARY_CURL, "curl_share_setopt"));
  // CURLSHcode has no member for a failed start, so this one stands for the missing function; like
  // the easy calls' failure value, it differs from the OK code.
  if (real == nullptr) return CURLSHE_NOT_BUILT_IN;
  va_list values;
  va_start(values, option);
  CURLSHcode result;
  // These two options take an enumerator such as CURL_LOCK_DATA_DNS, which is promoted to int when
  // it passes through the dots, so va_arg must name int and not the enum. The others, the lock and
  // unlock callbacks and their user pointer, are pointers; read as int, one would lose its upper
  // half on a 64-bit machine.
  if (option == CURLSHOPT_SHARE || option == CURLSHOPT_UNSHARE)
    result = real(share, option, va_arg(values, int));  // a curl_lock_data
  else
    result = real(share, option, va_arg(values, void*));
  va_end(values);
  return result;
}

// ---- OpenSSL: libcrypto ----

CADREL_FORWARD(LIBRARY_CRYPTO, const unsigned char*, ASN1_STRING_get0_data, (const ASN1_STRING* x), (x), nullptr)
CADREL_FORWARD(LIBRARY_CRYPTO, int, ASN1_STRING_length, (const ASN1_STRING* x), (x), 0)
CADREL_FORWARD(LIBRARY_CRYPTO, long, BIO_ctrl, (BIO * bio, int cmd, long larg, void* parg), (bio, cmd, larg, parg), 0)
CADREL_FORWARD(LIBRARY_CRYPTO, int, BIO_free, (BIO * bio), (bio), 0)
CADREL_FORWARD(LIBRARY_CRYPTO, BIO*, BIO_new_file, (const char* filename, const char* mode), (filename, mode), nullptr)
CADREL_FORWARD(LIBRARY_CRYPTO, BIO*, BIO_new_mem_buf, (const void* buf, int len), (buf, len), nullptr)
CADREL_FORWARD(LIBRARY_CRYPTO, void, ERR_clear_error, (void), (), )
CADREL_FORWARD(LIBRARY_CRYPTO, void, EVP_PKEY_free, (EVP_PKEY * key), (key), )
CADREL_FORWARD(LIBRARY_CRYPTO, const EVP_MD*, EVP_md5, (void), (), nullptr)
CADREL_FORWARD(LIBRARY_CRYPTO, const EVP_MD*, EVP_sha1, (void), (), nullptr)
CADREL_FORWARD(LIBRARY_CRYPTO, const EVP_MD*, EVP_sha256, (void), (), nullptr)
CADREL_FORWARD(LIBRARY_CRYPTO, const EVP_MD*, EVP_sha384, (void), (), nullptr)
CADREL_FORWARD(LIBRARY_CRYPTO, const EVP_MD*, EVP_sha512, (void), (), nullptr)
CADREL_FORWARD(LIBRARY_CRYPTO, unsigned char*, HMAC,
               (const EVP_MD* md, const void* key, int key_len, const unsigned char* data, size_t data_len,
                unsigned char* out, unsigned int* out_len),
               (md, key, key_len, data, data_len, out, out_len), nullptr)
CADREL_FORWARD(LIBRARY_CRYPTO, int, OBJ_obj2nid, (const ASN1_OBJECT* o), (o), 0)
CADREL_FORWARD(LIBRARY_CRYPTO, void, OPENSSL_sk_free, (OPENSSL_STACK * stack), (stack), )
CADREL_FORWARD(LIBRARY_CRYPTO, int, OPENSSL_sk_num, (const OPENSSL_STACK* stack), (stack), -1)
CADREL_FORWARD(LIBRARY_CRYPTO, void*, OPENSSL_sk_value, (const OPENSSL_STACK* stack, int at), (stack, at), nullptr)
CADREL_FORWARD(LIBRARY_CRYPTO, EVP_PKEY*, PEM_read_bio_PrivateKey, (BIO * bio, EVP_PKEY** key, pem_password_cb* cb, void* u),
               (bio, key, cb, u), nullptr)
CADREL_FORWARD(LIBRARY_CRYPTO, X509*, PEM_read_bio_X509, (BIO * bio, X509** x, pem_password_cb* cb, void* u),
               (bio, x, cb, u), nullptr)
CADREL_FORWARD(LIBRARY_CRYPTO, int, PKCS7_final, (PKCS7 * p7, BIO* data, int flags), (p7, data, flags), 0)
CADREL_FORWARD(LIBRARY_CRYPTO, void, PKCS7_free, (PKCS7 * p7), (p7), )
CADREL_FORWARD(LIBRARY_CRYPTO, STACK_OF(X509)*, PKCS7_get0_signers, (PKCS7 * p7, STACK_OF(X509) * certs, int flags),
               (p7, certs, flags), nullptr)
CADREL_FORWARD(LIBRARY_CRYPTO, PKCS7*, PKCS7_sign,
               (X509 * cert, EVP_PKEY* key, STACK_OF(X509) * certs, BIO* data, int flags),
               (cert, key, certs, data, flags), nullptr)
CADREL_FORWARD(LIBRARY_CRYPTO, PKCS7_SIGNER_INFO*, PKCS7_sign_add_signer,
               (PKCS7 * p7, X509* cert, EVP_PKEY* key, const EVP_MD* md, int flags), (p7, cert, key, md, flags), nullptr)
CADREL_FORWARD(LIBRARY_CRYPTO, int, PKCS7_verify,
               (PKCS7 * p7, STACK_OF(X509) * certs, X509_STORE* store, BIO* indata, BIO* out, int flags),
               (p7, certs, store, indata, out, flags), 0)
CADREL_FORWARD(LIBRARY_CRYPTO, int, X509_STORE_load_locations, (X509_STORE * store, const char* file, const char* dir),
               (store, file, dir), 0)
CADREL_FORWARD(LIBRARY_CRYPTO, void, X509_STORE_CTX_free, (X509_STORE_CTX * context), (context), )
CADREL_FORWARD(LIBRARY_CRYPTO, X509_VERIFY_PARAM*, X509_STORE_CTX_get0_param, (const X509_STORE_CTX* context),
               (context), nullptr)
CADREL_FORWARD(LIBRARY_CRYPTO, int, X509_STORE_CTX_init,
               (X509_STORE_CTX * context, X509_STORE* store, X509* target, STACK_OF(X509) * chain),
               (context, store, target, chain), 0)
CADREL_FORWARD(LIBRARY_CRYPTO, X509_STORE_CTX*, X509_STORE_CTX_new, (void), (), nullptr)
CADREL_FORWARD(LIBRARY_CRYPTO, int, X509_STORE_add_cert, (X509_STORE * store, X509* x), (store, x), 0)
CADREL_FORWARD(LIBRARY_CRYPTO, void, X509_STORE_free, (X509_STORE * store), (store), )
CADREL_FORWARD(LIBRARY_CRYPTO, X509_STORE*, X509_STORE_new, (void), (), nullptr)
CADREL_FORWARD(LIBRARY_CRYPTO, int, X509_STORE_set_default_paths, (X509_STORE * store), (store), 0)
CADREL_FORWARD(LIBRARY_CRYPTO, int, X509_STORE_set_flags, (X509_STORE * store, unsigned long flags), (store, flags), 0)
CADREL_FORWARD(LIBRARY_CRYPTO, int, X509_VERIFY_PARAM_set_flags, (X509_VERIFY_PARAM * param, unsigned long flags),
               (param, flags), 0)
CADREL_FORWARD(LIBRARY_CRYPTO, void, X509_VERIFY_PARAM_set_time, (X509_VERIFY_PARAM * param, time_t t), (param, t), )
CADREL_FORWARD(LIBRARY_CRYPTO, int, X509_verify_cert, (X509_STORE_CTX * context), (context), -1)
CADREL_FORWARD(LIBRARY_CRYPTO, int, X509_check_private_key, (const X509* x, const EVP_PKEY* key), (x, key), 0)
CADREL_FORWARD(LIBRARY_CRYPTO, int, X509_cmp_time, (const ASN1_TIME* s, time_t* t), (s, t), 0)
CADREL_FORWARD(LIBRARY_CRYPTO, void, X509_free, (X509 * x), (x), )
CADREL_FORWARD(LIBRARY_CRYPTO, const ASN1_TIME*, X509_get0_notAfter, (const X509* x), (x), nullptr)
CADREL_FORWARD(LIBRARY_CRYPTO, const ASN1_TIME*, X509_get0_notBefore, (const X509* x), (x), nullptr)
CADREL_FORWARD(LIBRARY_CRYPTO, const ASN1_INTEGER*, X509_get0_serialNumber, (const X509* x), (x), nullptr)
CADREL_FORWARD(LIBRARY_CRYPTO, uint32_t, X509_get_extended_key_usage, (X509 * x), (x), 0)
CADREL_FORWARD(LIBRARY_CRYPTO, uint32_t, X509_get_extension_flags, (X509 * x), (x), 0)
CADREL_FORWARD(LIBRARY_CRYPTO, PKCS7*, d2i_PKCS7, (PKCS7 * *a, const unsigned char** in, long len), (a, in, len), nullptr)
CADREL_FORWARD(LIBRARY_CRYPTO, int, i2d_PKCS7, (const PKCS7* a, unsigned char** out), (a, out), -1)

// ---- OpenSSL: libssl ----

CADREL_FORWARD(LIBRARY_SSL, void, SSL_CTX_set1_cert_store, (SSL_CTX * context, X509_STORE* store), (context, store), )
CADREL_FORWARD(LIBRARY_SSL, const SSL_METHOD*, TLS_client_method, (void), (), nullptr)
CADREL_FORWARD(LIBRARY_SSL, SSL_CTX*, SSL_CTX_new, (const SSL_METHOD* method), (method), nullptr)
CADREL_FORWARD(LIBRARY_SSL, void, SSL_CTX_free, (SSL_CTX * context), (context), )
CADREL_FORWARD(LIBRARY_SSL, void, SSL_CTX_set_verify, (SSL_CTX * context, int mode, SSL_verify_cb callback),
               (context, mode, callback), )
CADREL_FORWARD(LIBRARY_SSL, int, SSL_CTX_set_default_verify_paths, (SSL_CTX * context), (context), 0)
CADREL_FORWARD(LIBRARY_SSL, int, SSL_CTX_load_verify_locations, (SSL_CTX * context, const char* file, const char* path),
               (context, file, path), 0)
CADREL_FORWARD(LIBRARY_SSL, long, SSL_CTX_ctrl, (SSL_CTX * context, int cmd, long larg, void* parg),
               (context, cmd, larg, parg), 0)
CADREL_FORWARD(LIBRARY_SSL, SSL*, SSL_new, (SSL_CTX * context), (context), nullptr)
CADREL_FORWARD(LIBRARY_SSL, void, SSL_free, (SSL * ssl), (ssl), )
CADREL_FORWARD(LIBRARY_SSL, int, SSL_set_fd, (SSL * ssl, int fd), (ssl, fd), 0)
CADREL_FORWARD(LIBRARY_SSL, long, SSL_ctrl, (SSL * ssl, int cmd, long larg, void* parg), (ssl, cmd, larg, parg), 0)
CADREL_FORWARD(LIBRARY_SSL, int, SSL_set1_host, (SSL * ssl, const char* host), (ssl, host), 0)
CADREL_FORWARD(LIBRARY_SSL, int, SSL_connect, (SSL * ssl), (ssl), -1)
CADREL_FORWARD(LIBRARY_SSL, int, SSL_read, (SSL * ssl, void* buffer, int size), (ssl, buffer, size), -1)
CADREL_FORWARD(LIBRARY_SSL, int, SSL_write, (SSL * ssl, const void* buffer, int size), (ssl, buffer, size), -1)
CADREL_FORWARD(LIBRARY_SSL, int, SSL_pending, (const SSL* ssl), (ssl), 0)
CADREL_FORWARD(LIBRARY_SSL, int, SSL_get_error, (const SSL* ssl, int result), (ssl, result), SSL_ERROR_SSL)
CADREL_FORWARD(LIBRARY_SSL, long, SSL_get_verify_result, (const SSL* ssl), (ssl), X509_V_ERR_UNSPECIFIED)
CADREL_FORWARD(LIBRARY_SSL, int, SSL_shutdown, (SSL * ssl), (ssl), -1)
CADREL_FORWARD(LIBRARY_CRYPTO, unsigned long, ERR_get_error, (void), (), 0)
CADREL_FORWARD(LIBRARY_CRYPTO, void, ERR_error_string_n, (unsigned long code, char* buffer, size_t size),
               (code, buffer, size), )
CADREL_FORWARD(LIBRARY_CRYPTO, const char*, X509_verify_cert_error_string, (long code), (code), "certificate error")

#pragma GCC visibility pop
