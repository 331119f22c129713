// Fuzzes the plain-text RTF reader of rich edit controls: any bytes give a
// text, never a read past the input; the text written back as RTF reads as
// the same text (line ends as CR LF).
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/win/rich_text.h"
#include "fuzz/fuzz_require.h"

using namespace win::detail;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<char> copy(data, data + size);
  std::string_view rtf(copy.data(), copy.size());
  std::u16string text = text_of_rtf(rtf);
  // The writer knows CR LF only as a pair; lone CR or LF come back as pairs.
  std::u16string normal;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r' || text[i] == u'\n') {
      if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      normal += u"\r\n";
    } else {
      normal += text[i];
    }
  }
  require(text_of_rtf(rtf_of_text(normal)) == normal);
  return 0;
}
