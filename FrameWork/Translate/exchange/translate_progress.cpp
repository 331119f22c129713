// The progress message each built-in conversion shows while it runs, by
// its conversion code.
#include <cstdint>

#include "FrameWork/Translate/exchange/translate_file_detail.h"

namespace {

struct conversion_message_s {
  uint32_t code;
  const char* text;
};

constexpr conversion_message_s CONVERSION_MESSAGES[] = {
    {0x11, "CSV to CSV"},          {0x12, "CSV to HTML"},           {0x13, "CSV to Print Image"},
    {0x21, "Word to Print Image"}, {0x22, "Word to Print Image"},   {0x24, "Word to Print Image"},
    {0x23, "Word to HTML"},        {0x31, "Meta to META"},          {0x41, "HTML to HTML"},
    {0x42, "HTML to HTML"},        {0x51, "MHT to HTML"},           {0x52, "MHT Extracted"},
    {0x61, "PDF to ASCII"},        {0x62, "PDF to ANSI"},           {0x64, "PDF to HTML"},
    {0x71, "RTF to ANSI"},         {0x72, "RTF to ASCII"},          {0x73, "RTF to UNICODE"},
    {0x81, "Excel to ANSI"},       {0x83, "Excel to HTML"},         {0x91, "PowerPoint to HTML"},
    {0xA1, "Text to HTML"},
};

}  // namespace

namespace translate_detail {

const char* conversion_message(uint32_t code) {
  for (const conversion_message_s& m : CONVERSION_MESSAGES)
    if (m.code == code) return m.text;
  return nullptr;
}

}  // namespace translate_detail
