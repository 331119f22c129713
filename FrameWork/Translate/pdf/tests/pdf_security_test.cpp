// The Standard security handler: files encrypted by qpdf with RC4 of 40 and
// 128 bits and with AESV2 open with the empty user password and read as qpdf
// reads them; a user password, another handler and hostile encryption
// dictionaries leave the file closed.
#include <gtest/gtest.h>

#include <cstring>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Translate/pdf/tests/pdf_test_support.h"

namespace {

std::string source_pdf() {
  return build_pdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                    "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R >>",
                    "<< /Length 45 >>\nstream\nBT /F1 12 Tf 72 712 Td (Secret words) Tj ET\n\nendstream",
                    "<< /Title (A plain title) /Author <414243> >>"},
                   "/Root 1 0 R /Info 5 0 R");
}

// The source encrypted by qpdf; the path of the file. The source's copy is
// named after the output too: CTest runs these tests at once, in one scratch
// folder, and a shared copy was rewritten under another test's qpdf.
std::string encrypted(const std::string& name, const std::string& options) {
  const std::string in = scratch_path(name + "_in.pdf"), out = scratch_path(name + ".pdf");
  write_file(in, source_pdf());
  std::system(("qpdf " + options + " " + in + " " + out + " 2>/dev/null").c_str());
  return out;
}

std::string info_string(pdf_fixture& f, const char* key) {
  int info = f.find(f.store.trailer.info_number, f.store.trailer.info_generation);
  int value = -1;
  if (f.store.find_name_in_dictionary(info, key, &value, PDF_STRING) < 0) return "(none)";
  char buffer[256];
  const int length = f.store.get_string_obj_value(value, buffer, sizeof(buffer));
  return length < 0 ? "(error)" : std::string(buffer, size_t(length));
}

}  // namespace

TEST(PdfSecurity, EmptyUserPasswordOpens) {
  if (!have_qpdf()) GTEST_SKIP() << "qpdf is not installed";
  struct {
    const char* name;
    const char* options;
  } cases[] = {
      {"rc4_40", "--allow-weak-crypto --encrypt \"\" o 40 --"},
      {"rc4_128", "--allow-weak-crypto --encrypt \"\" o 128 --use-aes=n --"},
      {"aes_128", "--encrypt \"\" o 128 --use-aes=y --"},
      {"aes_128_object_streams", "--encrypt \"\" o 128 --use-aes=y -- --object-streams=generate"},
      {"rc4_128_plain_metadata", "--allow-weak-crypto --encrypt \"\" o 128 --use-aes=n --cleartext-metadata --"},
  };
  for (const auto& c : cases) {
    const std::string path = encrypted(c.name, c.options);
    pdf_fixture f(read_file(path));
    ASSERT_EQ(f.load(), 0) << c.name;
    EXPECT_EQ(f.store.flags & (PDF_ENCRYPTED | PDF_DECRYPTABLE), PDF_ENCRYPTED | PDF_DECRYPTABLE) << c.name;
    EXPECT_EQ(info_string(f, "Title"), "A plain title") << c.name;
    EXPECT_EQ(info_string(f, "Author"), "ABC") << c.name;
    // Every stream as qpdf decrypts and decodes it.
    int status = 0;
    const std::string report =
        peer::output(std::string("python3 ") + CADREL_PDF_COMPARE + " " + CADREL_PDF_PEER + " " + path, &status);
    EXPECT_EQ(status, 0) << c.name << "\n" << report;
  }
}

TEST(PdfSecurity, StreamsReadTwiceDecryptOnce) {
  if (!have_qpdf()) GTEST_SKIP() << "qpdf is not installed";
  for (const char* options :
       {"--encrypt \"\" o 128 --use-aes=y --", "--allow-weak-crypto --encrypt \"\" o 40 --"}) {
    const std::string path = encrypted("twice", options);
    pdf_fixture f(read_file(path));
    ASSERT_EQ(f.load(), 0);
    int page = 0, contents = 0;
    for (int n = 0; n < f.store.object_count(); n++) {
      int type = -1;
      char name[32];
      if (f.store.find_name_in_dictionary(n, "Type", &type, PDF_NAME) >= 0 &&
          f.store.get_name_obj_name(type, name, sizeof(name)) >= 0 && std::strcmp(name, "Page") == 0)
        page = n;
    }
    ASSERT_EQ(f.store.find_name_in_dictionary(page, "Contents", &contents, PDF_STREAM), 0);
    const std::string first = f.decoded(contents);
    EXPECT_NE(first.find("Secret words"), std::string::npos) << options;
    EXPECT_EQ(f.decoded(contents), first) << options;
  }
}

TEST(PdfSecurity, ClosedFilesStayEncrypted) {
  if (!have_qpdf()) GTEST_SKIP() << "qpdf is not installed";
  // A user password.
  pdf_fixture user(read_file(encrypted("user", "--encrypt u o 128 --use-aes=y --")));
  ASSERT_EQ(user.load(), 0);
  EXPECT_EQ(user.store.flags & (PDF_ENCRYPTED | PDF_DECRYPTABLE), PDF_ENCRYPTED);
  EXPECT_EQ(user.store.is_decrypted(), 0);
  EXPECT_NE(info_string(user, "Title"), "A plain title");

  // The encryption dictionary rewritten: another handler, versions and
  // lengths the handler does not take, missing entries.
  const std::string rc4 = read_file(encrypted("hostile", "--allow-weak-crypto --encrypt \"\" o 128 --use-aes=n --"));
  struct {
    const char* name;
    const char* from;
    const char* to;
  } cases[] = {
      {"other handler", "/Filter /Standard", "/Filter /Standarx"},
      {"version 3", "/V 2", "/V 3"},
      {"version 9", "/V 2", "/V 9"},
      {"long key", "/Length 128", "/Length 999"},
      {"short key", "/Length 128", "/Length 008"},
      {"revision 6", "/R 3", "/R 6"},
      {"no owner entry", "/O ", "/Q "},
      {"P not a number", "/P -", "/P /"},
  };
  for (const auto& c : cases) {
    std::string bytes = rc4;
    const size_t at = bytes.find(c.from);
    if (at == std::string::npos) {
      ADD_FAILURE() << c.name << ": " << c.from << " not in the file";
      continue;
    }
    bytes.replace(at, std::strlen(c.from), c.to);
    pdf_fixture f(bytes);
    EXPECT_EQ(f.load(), 0) << c.name;
    EXPECT_EQ(f.store.flags & PDF_DECRYPTABLE, 0u) << c.name;
  }
}

TEST(PdfSecurity, CryptFilterTable) {
  pdf_fragment f("<< /StdCF << /CFM /AESV2 /Length 16 /AuthEvent /EFOpen >> /Mine << /CFM /V2 /Length 40 >> "
                 "/Identity << /CFM /V2 >> /Typed << /Type /Other /CFM /V2 >> /Plain 5 >>");
  ASSERT_EQ(f.parse_all(), 0);
  f.store.file_key_bits = 128;
  std::strcpy(f.store.crypt_filters[0].name, "Identity");
  ASSERT_EQ(f.store.process_file_encryption_cf_dict(1), 0);
  ASSERT_EQ(f.store.crypt_filter_count, 3);
  EXPECT_STREQ(f.store.crypt_filters[1].name, "StdCF");
  EXPECT_EQ(f.store.crypt_filters[1].method, PDF_CFM_AES);
  EXPECT_EQ(f.store.crypt_filters[1].key_bits, 128);
  EXPECT_EQ(f.store.crypt_filters[1].auth_event, 1);
  EXPECT_EQ(f.store.crypt_filters[2].method, PDF_CFM_RC4);
  EXPECT_EQ(f.store.crypt_filters[2].key_bits, 40);
  EXPECT_EQ(f.store.process_file_encryption_cf_dict_find("Mine"), 2);
  EXPECT_EQ(f.store.process_file_encryption_cf_dict_find("Identity"), 0);
  EXPECT_EQ(f.store.process_file_encryption_cf_dict_find("Nothing"), ERROR_EOD);
  // A full table refuses more filters.
  std::string many = "<< ";
  for (int n = 0; n < 20; n++) many += "/F" + std::to_string(n) + " << /CFM /V2 >> ";
  pdf_fragment g(many + ">>");
  ASSERT_EQ(g.parse_all(), 0);
  EXPECT_EQ(g.store.process_file_encryption_cf_dict(1), ERROR_EOD);
  EXPECT_EQ(g.store.crypt_filter_count, PDF_MAX_CRYPT_FILTERS);
}

TEST(PdfSecurity, KeyAlgorithms) {
  // Revision 2 with a 40-bit key: the key is the digest's first five bytes,
  // and the user value is RC4 of the padding string.
  unsigned char o_value[32], key[16], user[32];
  std::memset(o_value, 0x11, sizeof(o_value));
  const unsigned char p_value[4] = {0xFC, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(pdf_to_objects::calculate_encryption_key("", key, o_value, p_value, 1, 2, 40, nullptr, 0), 5);
  ASSERT_EQ(pdf_to_objects::calculate_user_key(key, 40, 2, user, nullptr, 0), 0);
  // A key length above 128 bits never reads past the digest.
  EXPECT_EQ(pdf_to_objects::calculate_encryption_key("", key, o_value, p_value, 1, 3, 4096, nullptr, 0), 16);
  EXPECT_EQ(pdf_to_objects::calculate_user_key(key, 4096, 3, user, nullptr, 0), 0);
}
