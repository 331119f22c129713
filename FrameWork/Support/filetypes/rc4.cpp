// RC4, the published algorithm.
#include "FrameWork/Support/filetypes/rc4.h"

#include "FrameWork/Support/core/result_codes.h"

int rc4::init(rc4_context_s* context, const void* key, int key_length) {
  if (!context || !key || key_length <= 0) return ERROR_PARAMETER;
  const unsigned char* k = static_cast<const unsigned char*>(key);
  for (int n = 0; n < 256; n++) context->s[n] = static_cast<unsigned char>(n);
  unsigned char j = 0;
  for (int n = 0; n < 256; n++) {
    j = static_cast<unsigned char>(j + context->s[n] + k[n % key_length]);
    unsigned char t = context->s[n];
    context->s[n] = context->s[j];
    context->s[j] = t;
  }
  context->i = context->j = 0;
  context->ready = 1;
  return 0;
}

int rc4::finish(rc4_context_s* context, const void* input, void* output, size_t length) {
  if (!context || (length && (!input || !output))) return ERROR_PARAMETER;
  if (context->ready != 1) return ERROR_CONDITION;
  const unsigned char* in = static_cast<const unsigned char*>(input);
  unsigned char* out = static_cast<unsigned char*>(output);
  unsigned char* s = context->s;
  unsigned char i = static_cast<unsigned char>(context->i), j = static_cast<unsigned char>(context->j);
  for (size_t n = 0; n < length; n++) {
    i = static_cast<unsigned char>(i + 1);
    unsigned char si = s[i];
    j = static_cast<unsigned char>(j + si);
    unsigned char sj = s[j];
    s[i] = sj;
    s[j] = si;
    out[n] = in[n] ^ s[static_cast<unsigned char>(si + sj)];
  }
  context->i = i;
  context->j = j;
  return 0;
}

int rc4::encrypt(const void* key, int key_length, const void* input, size_t length, void* output) {
  rc4_context_s context;
  int result = init(&context, key, key_length);
  if (result < 0) return result;
  return finish(&context, input, output, length);
}
