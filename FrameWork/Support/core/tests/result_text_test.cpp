// Result codes as text: class names and descriptions in both forms, the
// Windows, internet and remote-service texts, and codes written as tokens.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/result_text.h"
#include "FrameWork/Support/core/result_text_data.h"
#include "FrameWork/Support/core/string_table.h"
#include "FrameWork/Support/strings/xstring_integer.h"
#include "Platform/win_error.h"

namespace {

std::string formatted(int code, int short_form) {
  char out[support::RESULT_TEXT_SIZE];
  std::memset(out, 'z', sizeof out);
  EXPECT_EQ(support::translate_formatted_error_code(code, out, short_form), 0);
  return out;
}

std::string windows(int code, int bare) {
  char out[support::WINDOWS_ERROR_TEXT_SIZE];
  EXPECT_EQ(support::translate_windows_error(code, out, bare), 0);
  return out;
}

TEST(ResultTextTest, CodesInShortAndLongForm) {
  struct {
    uint32_t code;
    const char* short_text;
    const char* long_text;
  } cases[] = {
      {0, "ERROR_NONE 00000000 (0)", "ERROR_NONE (No Error Reported) 00000000 (0)"},
      {0x20000000, "[Unknown Code] 20000000 (0)", "[Unknown Code] 20000000 (0)"},
      {0x00000005, "ERROR_NONE 00000005 (5)", "ERROR_NONE (No Error Reported) 00000005 (5)"},
      {0xFFFFFFFF, "End of Data (-1)", "End of Data (-1)"},
      {0x9F000000, "[Unknown Code] 9F000000 (0)", "[Unknown Code] 9F000000 (0)"},
      {0x80000001, "ERROR_SOFT 80000001 (1)", "ERROR_SOFT (Unclassified) 80000001 (1)"},
      {0x81000000, "ERROR_EOD 81000000 (0)", "ERROR_EOD (End of Data) 81000000 (0)"},
      {0x82001000, "ERROR_CANCEL ERROR_CANCEL_USER 82001000 (4096)",
       "ERROR_CANCEL (Operation was Cancelled) ERROR_CANCEL_USER (user) 82001000 (4096)"},
      {0x82101000, "ERROR_CANCEL_AUTO ERROR_CANCEL_USER 82101000 (4096)",
       "ERROR_CANCEL_AUTO (Non-Elective) ERROR_CANCEL_USER (user) 82101000 (4096)"},
      {0x82002000, "ERROR_CANCEL ERROR_CANCEL_SELECT_MODE 82002000 (8192)",
       "ERROR_CANCEL (Operation was Cancelled) ERROR_CANCEL_SELECT_MODE (bad select) 82002000 (8192)"},
      {0x82003000, "ERROR_CANCEL ERROR_CANCEL_CONTEXT 82003000 (12288)",
       "ERROR_CANCEL (Operation was Cancelled) ERROR_CANCEL_CONTEXT (invalid state) 82003000 (12288)"},
      {0x82104000, "ERROR_CANCEL_AUTO ERROR_CANCEL_PARAMETER 82104000 (16384)",
       "ERROR_CANCEL_AUTO (Non-Elective) ERROR_CANCEL_PARAMETER (bad parameter) 82104000 (16384)"},
      {0x82005000, "ERROR_CANCEL 82005000 (20480)", "ERROR_CANCEL (Operation was Cancelled) 82005000 (20480)"},
      {0x83000000, "ERROR_OVERFLOW 83000000 (0)", "ERROR_OVERFLOW (Value or String Overflow) 83000000 (0)"},
      {0x84000007, "ERROR_SYNTAX 84000007 (7)", "ERROR_SYNTAX (Value or String Syntax Error) 84000007 (7)"},
      {0x85100002, "ERROR_FILE _DT_SOURCE 85100002 (2)",
       "ERROR_FILE _DT_SOURCE (API Error. The system cannot find the file specified.) 85100002 (2)"},
      {0x85300000, "ERROR_FILE _DT_SOURCE _DT_DESTINATION 85300000 (0)",
       "ERROR_FILE _DT_SOURCE _DT_DESTINATION (API Error. Unkwown Error) 85300000 (0)"},
      {0x86000000, "ERROR_FUNCTION_NOT_SUPPORTED 86000000 (0)", "ERROR_FUNCTION_NOT_SUPPORTED 86000000 (0)"},
      {0x87000000, "ERROR_RANGE 87000000 (0)", "ERROR_RANGE (User Parameter) 87000000 (0)"},
      {0x88000000, "ERROR_REMOTE 88000000 (0)", "ERROR_REMOTE (Remote Device or Connection) 88000000 (0)"},
      {0x89000000, "ERROR_EXIT 89000000 (0)", "ERROR_EXIT (Request to Stop) 89000000 (0)"},
      {0x8A000000, "ERROR_CONTEXT 8A000000 (0)", "ERROR_CONTEXT (Request was Out of Context) 8A000000 (0)"},
      {0x8B000000, "ERROR_TIME_OUT 8B000000 (0)", "ERROR_TIME_OUT (Did Not Complete in Time) 8B000000 (0)"},
      {0xC0000000, "ERROR_FATAL C0000000 (0)", "ERROR_FATAL (General Fatal Error) C0000000 (0)"},
      {0xC1000000, "ERROR_MEMORY C1000000 (0)", "ERROR_MEMORY (Memory Request) C1000000 (0)"},
      {0xC2000005, "ERROR_FILE_IO C2000005 (5)", "ERROR_FILE_IO (Read/Write/Position) C2000005 (5)"},
      {0xC3200070, "ERROR_FILE_INTERNAL _DT_DESTINATION C3200070 (112)",
       "ERROR_FILE_INTERNAL _DT_DESTINATION (Temp/Internal File. There is not enough space on the disk.) "
       "C3200070 (112)"},
      {0xC4000020, "ERROR_FILE_EXTERNAL C4000020 (32)",
       "ERROR_FILE_EXTERNAL (User File. The application cannot access the file because it is being used by "
       "another process or computer.) C4000020 (32)"},
      {0xC5000000, "ERROR_WINDOWS_API C5000000 (0)", "ERROR_WINDOWS_API (GDI/API. Unkwown Error) C5000000 (0)"},
      {0xC54001C2, "ERROR_WINDOWS_API C54001C2 (450)", "ERROR_WINDOWS_API (GDI/API. Windows code 450) C54001C2 (450)"},
      {0xC6000001, "ERROR_PARAMETER C6000001 (1)", "ERROR_PARAMETER (Internal Parameter) C6000001 (1)"},
      {0xC7000000, "ERROR_RESOURCE C7000000 (0)", "ERROR_RESOURCE (Internal) C7000000 (0)"},
      {0xC8000000, "ERROR_CONDITION C8000000 (0)", "ERROR_CONDITION (Internal) C8000000 (0)"},
      {0xC9000000, "[Unknown Code] C9000000 (0)", "[Unknown Code] C9000000 (0)"},
      // The low 16 bits only, as an unsigned number.
      {0x8412FFFF, "ERROR_SYNTAX 8412FFFF (65535)", "ERROR_SYNTAX (Value or String Syntax Error) 8412FFFF (65535)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.short_text);
    EXPECT_EQ(formatted(static_cast<int>(c.code), 1), c.short_text);
    EXPECT_EQ(formatted(static_cast<int>(c.code), 0), c.long_text);
  }
  EXPECT_EQ(support::translate_formatted_error_code(0, nullptr, 0), ERROR_PARAMETER);
}

TEST(ResultTextTest, WindowsInternetAndRemoteTexts) {
  struct {
    uint32_t code;
    int bare;
    const char* text;
  } cases[] = {
      {0xC5000002, 0, "The system cannot find the file specified. (code 2)"},
      {0xC5000005, 1, "Access is denied (insufficient rights)."},
      {0xC5000000, 0, "Unknown error (code 0)"},
      {0xC5000000, 1, "Unknown error"},
      {0xC5000023, 0, "Windows code 35"},     // no entry inside the table's range
      {0xC50001C2, 0, "Windows code 450"},    // outside every range
      {0xC5002EE2, 0, "The operation timed out. (code 12002)"},
      {0xC5002EE7, 1, "The server name or address could not be resolved."},
      {0xC5002EE0, 0, "Windows code 12000"},
      {0xC5004EEC, 1, "Session Timed Out"},  // file-cloud code 20204
      {0x83000005, 0, "Operation resulted in an overflow"},
      // Remote-service codes: 0x8880 in the top 16 bits.
      {0x88800005, 0, "Access is denied (insufficient rights). (code 5)"},
      {0x88804EED, 1, "Session Number Invalid"},
      {0x88804EF2, 0, "Remote cloud code 20210"},
      {0x88800200, 0, "Remote cloud code 512"},
      {0x88800023, 0, "Remote cloud code 35"},  // in range, but without a text
      // Only the low 15 bits count.
      {0xC5008002, 1, "The system cannot find the file specified."},
      // Numbers the platform gives beyond the table: a link loop, a timeout.
      {0xC5000781, 0,
       "The file name cannot be resolved: its symbolic links loop or are nested too deeply. (code 1921)"},
      {0xC50005B4, 1, "The operation did not finish in the time allowed."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(windows(static_cast<int>(c.code), c.bare), c.text);
  }
}

// Every Windows number that a system failure is mapped to has a text.
TEST(ResultTextTest, EveryMappedSystemErrorHasAText) {
  for (int error : {ENOENT, ENOTDIR, EACCES, EPERM, EBADF, ENOMEM, EBUSY, ETXTBSY, EEXIST, ENOSPC, EINVAL, ESRCH,
                    ENAMETOOLONG, EXDEV, ETIMEDOUT, EISDIR, EROFS, EPIPE, ELOOP, EDOM}) {
    const uint32_t number = win_error::from_errno(error);
    SCOPED_TRACE(number);
    EXPECT_EQ(windows(static_cast<int>(0xC5000000u | number), 1).rfind("Windows code", 0), std::string::npos);
    EXPECT_NE(support::result_text::system_error_text(static_cast<int>(number)), nullptr);
  }
}

TEST(ResultTextTest, ErrorTextsAreInTheStringTable) {
  // Every present text is at most 255 characters, so a 256-byte read keeps it whole.
  int present = 0;
  for (int id = 8000; id <= 9006; ++id) {
    if (const char* text = support::load_string(id)) {
      ++present;
      EXPECT_LT(std::strlen(text), 256u) << id;
      EXPECT_GT(std::strlen(text), 0u) << id;
    }
  }
  EXPECT_EQ(present, 375);
  EXPECT_STREQ(support::load_string(9000), "No Error");
  EXPECT_EQ(support::load_string(8035), nullptr);
  EXPECT_NE(support::load_string(7001), nullptr);  // the message entries are still found
}

TEST(ResultTextTest, CodesWrittenAsTokens) {
  struct {
    const char* text;
    int result;
    uint32_t code;
  } cases[] = {
      {"ERROR_FILE | ERROR_DT_SOURCE | 0x25", 0, 0x85100025},
      {"ERROR_FILE | BOGUS", ERROR_SYNTAX | 13, 0x85000000},
      {"BOGUS | ERROR_EOD | ALSO_BOGUS", ERROR_SYNTAX | 0, 0x81000000},
      {"ERROR_CANCEL|4096", 0, 0x82001000},
      {"ERROR_REMOTE ERROR_REPORTED 5", 0, 0x88800005},
      {"0xFFFFFFFF", 0, 0xFFFFFFFF},
      {"0x100000000", ERROR_SYNTAX | 0, 0},  // above 32 bits
      {"error_file", ERROR_SYNTAX | 0, 0},   // names match with case
      // The scanner cuts "-1" into the operator "-", an unknown word, and 1.
      {"ERROR_EOD | -1", ERROR_SYNTAX | 12, 0x81000001},
      {"", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    int code = 77;
    EXPECT_EQ(support::translate_error_tokens(c.text, &code), c.result);
    EXPECT_EQ(static_cast<uint32_t>(code), c.code);
  }
  int code = 0;
  EXPECT_EQ(support::translate_error_tokens(nullptr, &code), ERROR_PARAMETER);
  EXPECT_EQ(support::translate_error_tokens("ERROR_EOD", nullptr), ERROR_PARAMETER);
}

TEST(ResultTextTest, NumbersInText) {
  struct {
    const char* text;
    int result;
    unsigned long long value;
  } cases[] = {
      {"0", 0, 0},
      {"4096", 0, 4096},
      {"0x1F", 0, 31},
      {"0XfF", 0, 255},
      {"-2", 0, ~0ull - 1},
      {" 1", 0, 1},
      {"18446744073709551615", 0, ~0ull},
      {"18446744073709551616", ERROR_OVERFLOW, 0},
      {"0x10000000000000000", ERROR_OVERFLOW, 0x1000000000000000ull},
      {"", ERROR_EOD, 0},
      {"12a", ERROR_SYNTAX, 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    unsigned long long value = 9;
    EXPECT_EQ(xString::text_to_int(c.text, &value), c.result);
    EXPECT_EQ(value, c.value);
  }
  EXPECT_EQ(xString::text_to_int(nullptr, static_cast<unsigned long long*>(nullptr)), ERROR_SYNTAX);
}

}  // namespace
