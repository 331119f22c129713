// The Standard security handler: the file key from the empty user password
// (revisions 2 to 4, RC4 of 40 to 128 bits and AESV2 crypt filters), the
// crypt filter table, and the decryption of strings at load time and of
// streams when they are read.
#include <algorithm>
#include <cstring>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/filetypes/aes.h"
#include "FrameWork/Support/filetypes/md5.h"
#include "FrameWork/Support/filetypes/rc4.h"
#include "FrameWork/Translate/pdf/pdf_syntax.h"
#include "FrameWork/Translate/pdf/pdf_to_objects.h"

namespace {

// The padding string that completes a password to 32 bytes.
const unsigned char password_padding[32] = {0x28, 0xBF, 0x4E, 0x5E, 0x4E, 0x75, 0x8A, 0x41, 0x64, 0x00, 0x4E,
                                            0x56, 0xFF, 0xFA, 0x01, 0x08, 0x2E, 0x2E, 0x00, 0xB6, 0xD0, 0x68,
                                            0x3E, 0x80, 0x2F, 0x0C, 0xA9, 0xFE, 0x64, 0x53, 0x69, 0x7A};

constexpr int MAX_ID_BYTES = 256;

}  // namespace

int pdf_to_objects::calculate_encryption_key(const char* password, unsigned char* key, const unsigned char* o_value,
                                             const unsigned char* p_value, int encrypt_metadata, int revision,
                                             int key_bits, const unsigned char* id, int id_length) {
  unsigned char padded[32];
  const size_t given = password ? std::min<size_t>(std::strlen(password), 32) : 0;
  if (given) std::memcpy(padded, password, given);
  std::memcpy(padded + given, password_padding, 32 - given);
  md5_context_s context;
  md5::init_code(&context);
  md5::update_code(&context, padded, 32);
  md5::update_code(&context, o_value, 32);
  md5::update_code(&context, p_value, 4);
  const unsigned char zeros[48] = {};
  if (id && id_length > 0)
    md5::update_code(&context, id, size_t(id_length));
  else
    md5::update_code(&context, zeros, sizeof(zeros));
  if (revision >= 4 && !encrypt_metadata) {
    const unsigned char all_ones[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    md5::update_code(&context, all_ones, 4);
  }
  unsigned char digest[16];
  md5::finish_code(&context, digest);
  // Never more than the digest holds.
  const int key_bytes = revision < 3 ? 5 : std::clamp(key_bits / 8, 1, 16);
  if (revision >= 3) {
    for (int n = 0; n < 50; n++) {
      md5_context_s again;
      md5::init_code(&again);
      md5::update_code(&again, digest, size_t(key_bytes));
      md5::finish_code(&again, digest);
    }
  }
  std::memcpy(key, digest, size_t(key_bytes));
  return key_bytes;
}

int pdf_to_objects::calculate_user_key(const unsigned char* key, int key_bits, int revision, unsigned char* out,
                                       const unsigned char* id, int id_length) {
  const int key_bytes = std::clamp(key_bits / 8, 1, 16);
  if (revision < 3) return rc4::encrypt(key, key_bytes, password_padding, 32, out);
  md5_context_s context;
  md5::init_code(&context);
  md5::update_code(&context, password_padding, 32);
  const unsigned char zeros[48] = {};
  if (id && id_length > 0)
    md5::update_code(&context, id, size_t(id_length));
  else
    md5::update_code(&context, zeros, sizeof(zeros));
  unsigned char value[16];
  md5::finish_code(&context, value);
  if (const int result = rc4::encrypt(key, key_bytes, value, 16, value); result < 0) return result;
  for (int pass = 1; pass <= 19; pass++) {
    unsigned char pass_key[16];
    for (int n = 0; n < key_bytes; n++) pass_key[n] = uint8_t(key[n] ^ pass);
    if (const int result = rc4::encrypt(pass_key, key_bytes, value, 16, value); result < 0) return result;
  }
  std::memcpy(out, value, 16);
  std::memset(out + 16, 0, 16);
  return 0;
}

namespace {

// The bytes of a string entry, hex strings decoded.
std::vector<unsigned char> string_bytes(pdf_to_objects* store, int index) {
  std::vector<unsigned char> bytes;
  const pdf_obj_s* entry = store->obj(index);
  if (entry->kind != PDF_STRING) return bytes;
  const char* text = store->data_of(index);
  const int length = entry->value.data.data_length;
  if (!(entry->flags & PDF_OF_HEX)) return std::vector<unsigned char>(text, text + length);
  int high = -1;
  for (int n = 0; n < length; n++) {
    const int digit = pdf_syntax::hex_value(uint8_t(text[n]));
    if (digit < 0) continue;
    if (high < 0) {
      high = digit;
      continue;
    }
    bytes.push_back(uint8_t(high * 16 + digit));
    high = -1;
  }
  if (high >= 0) bytes.push_back(uint8_t(high * 16));
  return bytes;
}

}  // namespace

int pdf_to_objects::process_file_encryption() {
  // Step 1.
  if (trailer.encrypt <= 0 || trailer.encrypt >= object_count()) return 0;
  flags |= PDF_ENCRYPTED;
  int dictionary = trailer.encrypt;
  if (const int result = follow(&dictionary); result < 0) return result;
  if (obj(dictionary)->kind != PDF_DICTIONARY) return 0;
  encrypt_dictionary = dictionary;
  // Step 2.
  int filter = -1;
  if (find_name_in_dictionary(dictionary, "Filter", &filter, PDF_NAME) < 0) return 0;
  char name[PDF_WORD_SIZE];
  copy_key_name(filter, name, sizeof(name));
  if (std::strcmp(name, "Standard") != 0) return 0;
  // Step 3.
  const int result = process_file_encryption_standard(dictionary);
  return result < 0 ? result : 0;
}

int pdf_to_objects::process_file_encryption_standard(int dictionary) {
  // Step 1.
  int v = -1, r = -1, o = -1, u = -1, p = -1, cf = -1, eff = -1, stmf = -1, strf = -1, length = -1, metadata = -1;
  find_name_in_dictionary(dictionary, "V", &v);
  find_name_in_dictionary(dictionary, "R", &r);
  find_name_in_dictionary(dictionary, "O", &o);
  find_name_in_dictionary(dictionary, "U", &u);
  find_name_in_dictionary(dictionary, "P", &p);
  find_name_in_dictionary(dictionary, "CF", &cf);
  find_name_in_dictionary(dictionary, "EFF", &eff);
  find_name_in_dictionary(dictionary, "StmF", &stmf);
  find_name_in_dictionary(dictionary, "StrF", &strf);
  find_name_in_dictionary(dictionary, "Length", &length);
  find_name_in_dictionary(dictionary, "EncryptMetadata", &metadata);
  if (o < 0 || u < 0 || r < 0 || p < 0 || obj(r)->kind != PDF_INTEGER || obj(p)->kind != PDF_INTEGER) return 0;
  // Step 2.
  if (v < 0 || obj(v)->kind != PDF_INTEGER) return 0;
  const int version = obj(v)->value.integer;
  const int revision = obj(r)->value.integer;
  // Versions 1, 2 and 4 with revisions 2 to 4 are what this handler can
  // open; others (AES-256 among them) stay closed.
  if (version != 1 && version != 2 && version != 4) return 0;
  if (revision < 2 || revision > 4) return 0;
  // Step 3.
  unsigned char o_value[32] = {}, u_value[32] = {};
  const auto o_bytes = string_bytes(this, o);
  const auto u_bytes = string_bytes(this, u);
  std::copy_n(o_bytes.begin(), std::min<size_t>(32, o_bytes.size()), o_value);
  std::copy_n(u_bytes.begin(), std::min<size_t>(32, u_bytes.size()), u_value);
  const bool encrypt_metadata = metadata < 0 || obj(metadata)->kind != PDF_BOOLEAN || obj(metadata)->value.integer;
  int key_bits = 40;
  if (version != 1 && length >= 0 && obj(length)->kind == PDF_INTEGER) key_bits = obj(length)->value.integer;
  // A key longer than the digest cannot be made.
  if (key_bits < 40 || key_bits > 128) return 0;
  // Step 4: the first string of the ID array.
  std::vector<unsigned char> id;
  if (trailer.id > 0 && trailer.id < object_count()) {
    int array = trailer.id;
    follow(&array);
    int first = -1;
    if (get_array_value(array, 0, &first, PDF_STRING) >= 0) id = string_bytes(this, first);
    if (id.size() > MAX_ID_BYTES) id.resize(MAX_ID_BYTES);
  }
  const uint32_t permissions = uint32_t(obj(p)->value.integer);
  const unsigned char p_value[4] = {uint8_t(permissions), uint8_t(permissions >> 8), uint8_t(permissions >> 16),
                                    uint8_t(permissions >> 24)};
  unsigned char key[16] = {};
  const int key_bytes = calculate_encryption_key("", key, o_value, p_value, encrypt_metadata, revision, key_bits,
                                                 id.data(), int(id.size()));
  // Step 5: the empty user password must open the file.
  unsigned char check[32];
  if (calculate_user_key(key, key_bytes * 8, revision, check, id.data(), int(id.size())) < 0) return 0;
  if (std::memcmp(check, u_value, revision < 3 ? 32 : 16) != 0) return 0;
  // Step 6.
  std::memcpy(file_key, key, size_t(key_bytes));
  file_key_bits = key_bytes * 8;
  key_ready = 1;
  // Step 7.
  if (version == 4) {
    std::strcpy(crypt_filters[0].name, "Identity");
    crypt_filters[0].method = PDF_CFM_IDENTITY;
    crypt_filters[0].key_bits = 0;
    crypt_filter_count = 1;
    if (cf >= 0 && obj(cf)->kind == PDF_DICTIONARY)
      if (const int result = process_file_encryption_cf_dict(cf); result < 0) return result;
    // A name that finds no filter leaves its kind of data encrypted.
    auto look_up = [this](int value, int32_t* filter, int32_t* known) {
      if (value < 0) return;
      char name[PDF_WORD_SIZE];
      const int found = obj(value)->kind == PDF_NAME && copy_key_name(value, name, sizeof(name)) >= 0
                            ? process_file_encryption_cf_dict_find(name)
                            : ERROR_EOD;
      if (found < 0) {
        if (known) *known = 0;
        return;
      }
      *filter = found;
    };
    look_up(stmf, &stream_filter, &stream_filter_known);
    look_up(strf, &string_filter, &string_filter_known);
    look_up(eff, &embedded_file_filter, nullptr);
  } else {
    std::strcpy(crypt_filters[0].name, "/STD/");
    crypt_filters[0].method = PDF_CFM_STANDARD;
    crypt_filters[0].key_bits = file_key_bits;
    crypt_filter_count = 1;
    stream_filter = string_filter = embedded_file_filter = 0;
  }
  // Step 8.
  this->encrypt_metadata = encrypt_metadata ? 1 : 0;
  flags |= PDF_DECRYPTABLE;
  return decrpt_all_strings();
}

int pdf_to_objects::process_file_encryption_cf_dict(int dictionary) {
  const int pairs = obj(dictionary)->child_count;
  for (int n = 0; n < pairs; n++) {
    const int key = obj(dictionary)->children[2 * n];
    if (obj(key)->kind != PDF_NAME) continue;
    char name[PDF_WORD_SIZE];
    copy_key_name(key, name, sizeof(name));
    if (std::strcmp(name, "Identity") == 0) continue;
    int value = obj(dictionary)->children[2 * n + 1];
    if (const int result = follow(&value); result < 0) return result;
    if (obj(value)->kind != PDF_DICTIONARY) continue;
    if (const int result = process_file_encryption_cf_dict(name, value); result < 0) return result;
  }
  return 0;
}

int pdf_to_objects::process_file_encryption_cf_dict(const char* name, int dictionary) {
  // Step 1.
  char kept[128];
  const size_t length = std::min<size_t>(std::strlen(name), sizeof(kept) - 1);
  std::memcpy(kept, name, length);
  kept[length] = 0;
  for (int n = 0; n < crypt_filter_count; n++)
    if (std::strcmp(crypt_filters[n].name, kept) == 0) return 0;
  if (crypt_filter_count >= PDF_MAX_CRYPT_FILTERS) return ERROR_EOD;
  // Step 2.
  int value = -1;
  char text[PDF_WORD_SIZE];
  if (find_name_in_dictionary(dictionary, "Type", &value) >= 0) {
    if (obj(value)->kind != PDF_NAME) return 0;
    copy_key_name(value, text, sizeof(text));
    if (std::strcmp(text, "CryptFilter") != 0) return 0;
  }
  pdf_crypt_filter_s filter{};
  std::memcpy(filter.name, kept, length + 1);
  // Steps 3 to 5.
  if (find_name_in_dictionary(dictionary, "CFM", &value, PDF_NAME) >= 0) {
    copy_key_name(value, text, sizeof(text));
    if (std::strcmp(text, "V2") == 0) filter.method = PDF_CFM_RC4;
    else if (std::strcmp(text, "AESV2") == 0) filter.method = PDF_CFM_AES;
  }
  if (find_name_in_dictionary(dictionary, "AuthEvent", &value, PDF_NAME) >= 0) {
    copy_key_name(value, text, sizeof(text));
    if (std::strcmp(text, "EFOpen") == 0) filter.auth_event = 1;
  }
  filter.key_bits = file_key_bits;
  if (find_name_in_dictionary(dictionary, "Length", &value, PDF_INTEGER) >= 0) {
    const int given = obj(value)->value.integer;
    if (given >= 5 && given <= 16) filter.key_bits = given * 8;
    else if (given != -1) filter.key_bits = given;
  }
  crypt_filters[crypt_filter_count++] = filter;
  return 0;
}

int pdf_to_objects::process_file_encryption_cf_dict_find(const char* name) {
  for (int n = 0; n < crypt_filter_count; n++)
    if (std::strcmp(crypt_filters[n].name, name) == 0) return n;
  if (std::strcmp(name, "Identity") != 0 || crypt_filter_count >= PDF_MAX_CRYPT_FILTERS) return ERROR_EOD;
  pdf_crypt_filter_s& added = crypt_filters[crypt_filter_count];
  added = pdf_crypt_filter_s{};
  std::strcpy(added.name, "Identity");
  added.method = PDF_CFM_IDENTITY;
  return crypt_filter_count++;
}

int pdf_to_objects::decrpt_all_strings() {
  // The ID array's strings and the O and U of the encryption dictionary are
  // never encrypted.
  std::vector<int> kept;
  if (trailer.id > 0 && trailer.id < object_count()) {
    int array = trailer.id;
    follow(&array);
    if (obj(array)->kind == PDF_ARRAY)
      for (int n = 0; n < obj(array)->child_count; n++) kept.push_back(resolved(obj(array)->children[n]));
  }
  if (encrypt_dictionary >= 0) {
    int value = -1;
    if (find_name_in_dictionary(encrypt_dictionary, "O", &value) >= 0) kept.push_back(value);
    if (find_name_in_dictionary(encrypt_dictionary, "U", &value) >= 0) kept.push_back(value);
  }
  const int count = object_count();
  for (int n = 0; n < count; n++) {
    pdf_obj_s* entry = obj(n);
    if (entry->kind != PDF_STRING || (entry->flags & PDF_OF_DECRYPTED)) continue;
    if (std::find(kept.begin(), kept.end(), n) != kept.end()) continue;
    char* bytes = static_cast<char*>(data_heap.acd.pointer) + entry->value.data.data_offset;
    // Hex strings carry their digits: the cipher bytes are what they spell.
    if (entry->flags & PDF_OF_HEX) {
      const auto decoded = string_bytes(this, n);
      if (!decoded.empty()) std::memcpy(bytes, decoded.data(), decoded.size());
      entry->value.data.data_length = int(decoded.size());
      entry->flags &= uint8_t(~PDF_OF_HEX);
    }
    const int plain = decrypt_data(n, bytes, entry->value.data.data_length);
    if (plain < 0) return plain;
  }
  return 0;
}

int pdf_to_objects::decrypt_data(int index, char* data, int length) {
  pdf_obj_s* entry = obj(index);
  // Step 1.
  if (entry->flags & PDF_OF_DECRYPTED) return length;
  if (entry->kind != PDF_STRING && entry->kind != PDF_STREAM) return length;
  const bool stream = entry->kind == PDF_STREAM;
  // Step 2: a Crypt filter step decrypts its own stream.
  if (stream) {
    int filter = -1;
    if (lookup_value(index, "Filter", &filter, false) >= 0) {
      filter = resolved(filter);
      auto is_crypt = [this](int name) {
        char text[PDF_WORD_SIZE];
        return obj(name)->kind == PDF_NAME && copy_key_name(name, text, sizeof(text)) >= 0 &&
               std::strcmp(text, "Crypt") == 0;
      };
      if (is_crypt(filter)) return length;
      if (obj(filter)->kind == PDF_ARRAY)
        for (int n = 0; n < obj(filter)->child_count; n++)
          if (is_crypt(resolved(obj(filter)->children[n]))) return length;
    }
  }
  // Cross-reference streams are never encrypted, nor metadata streams
  // when the dictionary says so.
  if (stream) {
    int type = -1;
    char text[PDF_WORD_SIZE] = "";
    if (lookup_value(index, "Type", &type, false) >= 0) copy_key_name(resolved(type), text, sizeof(text));
    if (std::strcmp(text, "XRef") == 0) return length;
    if (!encrypt_metadata && std::strcmp(text, "Metadata") == 0) return length;
  }
  // Step 3.
  if (stream ? !stream_filter_known : !string_filter_known) return length;
  int plain = length;
  const int result = decrypt_data_using_cf(stream ? stream_filter : string_filter, index, data, &plain, nullptr);
  if (result < 0) return result;
  entry = obj(index);
  if (!stream) entry->value.data.data_length = plain;
  entry->flags |= PDF_OF_DECRYPTED;
  return plain;
}

int pdf_to_objects::decrypt_data_using_cf(int filter, int index, char* data, int* length, char* output) {
  auto unchanged = [&]() {
    if (output && output != data && *length > 0) std::memmove(output, data, size_t(*length));
    return 0;
  };
  if (filter < 0 || filter >= crypt_filter_count) return unchanged();
  const pdf_crypt_filter_s& chosen = crypt_filters[filter];
  // Step 1.
  const int method = chosen.method;
  if (method == PDF_CFM_NONE || method == PDF_CFM_IDENTITY || !key_ready) return unchanged();
  const bool aes_method = method == PDF_CFM_AES;
  // Step 2: the object number of the record, or of the nearest indirect
  // object before a direct one.
  int number = 0, generation = 0;
  for (int n = index; n >= 0; n--) {
    const pdf_obj_s* e = obj(n);
    if (e->kind == PDF_REFERENCE || e->number == 0) continue;
    number = e->number;
    generation = e->generation;
    break;
  }
  if (number == 0) return unchanged();
  // Step 3: the object key.
  int key_bytes = std::clamp((chosen.key_bits > 0 ? chosen.key_bits : file_key_bits) / 8, 1, 16);
  key_bytes = std::min(key_bytes, std::max(file_key_bits / 8, 1));
  unsigned char material[16 + 5 + 4];
  std::memcpy(material, file_key, size_t(key_bytes));
  material[key_bytes] = uint8_t(number);
  material[key_bytes + 1] = uint8_t(number >> 8);
  material[key_bytes + 2] = uint8_t(number >> 16);
  material[key_bytes + 3] = uint8_t(generation);
  material[key_bytes + 4] = uint8_t(generation >> 8);
  int material_length = key_bytes + 5;
  if (aes_method) {
    std::memcpy(material + material_length, "sAlT", 4);
    material_length += 4;
  }
  unsigned char digest[16];
  md5_context_s context;
  md5::init_code(&context);
  md5::update_code(&context, material, size_t(material_length));
  md5::finish_code(&context, digest);
  const int object_key_bytes = std::min(key_bytes + 5, 16);
  char* target = output ? output : data;
  if (!aes_method) {
    // Step 4.
    if (*length > 0) rc4::encrypt(digest, object_key_bytes, data, size_t(*length), target);
    return 0;
  }
  // Step 5: the vector, then the cipher text; the padding goes.
  if (*length < 32) {
    if (*length < 16) return unchanged();
    *length = 0;
    return 0;
  }
  const int plain = aes::decrypt(digest, static_cast<unsigned long>(object_key_bytes * 8), data + 16,
                                 static_cast<unsigned long>(*length - 16), target, AES_MODE_CBC, data, AES_PAD_RFC2040);
  if (plain >= 0) *length = plain;
  return 0;
}
