// Grammar-driven tables for the layout: each input byte is an instruction
// that writes a piece of a document (a table with its width, spacing and
// border, a row, a cell with its spans and width, text, a block, end tags,
// or a repeat of the next instruction), so that the fuzzer reaches deep
// nesting, 17 nested tables, hundreds of columns and long row spans, which
// random bytes seldom spell. The document is then composed; the object
// thread must check clean.
#include <cstdint>
#include <string>

#include "fuzz_page_layout.h"

namespace {

// The documents stay small enough for many runs a second.
constexpr size_t FUZZ_TABLES_MAX_DOCUMENT = 64 * 1024;

// Values the attributes take, the edges among them.
const char* const widths[] = {"", " WIDTH=\"100%\"", " WIDTH=\"50%\"", " WIDTH=\"5000\"", " WIDTH=\"0\"",
                              " WIDTH=\"-40\"", " WIDTH=\"150%\"", " STYLE=\"width: 99999px\""};
const char* const spans[] = {"", " COLSPAN=\"3\"", " COLSPAN=\"0\"", " COLSPAN=\"200\"", " ROWSPAN=\"40\"",
                             " ROWSPAN=\"2\" COLSPAN=\"2\"", " ROWSPAN=\"0\"", " COLSPAN=\"128\""};
const char* const table_attributes[] = {"", " BORDER=\"1\"", " CELLSPACING=\"4\" CELLPADDING=\"6\"",
                                        " STYLE=\"border-collapse: collapse\"", " ALIGN=\"center\"",
                                        " ALIGN=\"right\" BORDER=\"9999\"", " STYLE=\"float: left\"",
                                        " CELLPADDING=\"-5\""};
const char* const texts[] = {"x", "a few words of text", "averyveryveryverylongunbrokenword", "&nbsp;",
                             "<IMG WIDTH=\"300\" HEIGHT=\"20\">", "<BR>", "<B>bold</B>", "<P>para</P>"};

// Writes one instruction's markup; `at` moves past the bytes it used.
void instruction(const uint8_t* data, size_t size, size_t* at, std::string* out, int repeat_depth) {
  // One piece a line, as written markup mostly is; the document target
  // has the long lines.
  if (!out->empty() && out->back() != '\n') *out += '\n';
  const uint8_t op = data[(*at)++];
  const uint8_t arg = *at < size ? data[*at] : 0;
  switch (op % 12) {
    case 0: *out += std::string("<TABLE") + widths[arg % 8] + table_attributes[(arg >> 3) % 8] + ">"; ++*at; break;
    case 1: *out += "<TR>"; break;
    case 2: *out += std::string("<TD") + spans[arg % 8] + widths[(arg >> 3) % 8] + ">"; ++*at; break;
    case 3: *out += "</TD>"; break;
    case 4: *out += "</TR>"; break;
    case 5: *out += "</TABLE>"; break;
    case 6: *out += texts[arg % 8]; ++*at; break;
    case 7: *out += std::string("<DIV") + widths[arg % 8] + ">"; ++*at; break;
    case 8: *out += "</DIV>"; break;
    case 9: *out += arg & 1 ? "<TH>" : "<CAPTION>c</CAPTION>"; ++*at; break;
    case 10: *out += arg & 1 ? "<TBODY>" : "</TBODY>"; ++*at; break;
    default: {
      // Repeat the next instruction: 17 times, 40, 600 or a count of its own.
      static const int counts[] = {17, 40, 600, 2, 3, 16, 129, 513};
      ++*at;
      const size_t next = *at;
      if (next >= size || repeat_depth > 1) break;
      size_t after = next;
      const int times = counts[arg % 8];
      for (int i = 0; i < times && out->size() < FUZZ_TABLES_MAX_DOCUMENT; ++i) {
        after = next;
        instruction(data, size, &after, out, repeat_depth + 1);
      }
      *at = after;
      break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::ui_set_quiet(true);
  if (size > 4096) return 0;
  static fuzz_page_layout::harness* layout = new fuzz_page_layout::harness();
  std::string html = "<HTML><BODY>";
  for (size_t at = 0; at < size && html.size() < FUZZ_TABLES_MAX_DOCUMENT;) instruction(data, size, &at, &html, 0);
  const int result = layout->compose_document(html);
  if (result == -1 || !layout->object) return 0;
  if (result < 0) require(layout->stopped_on_purpose());
  require(layout->thread_checks_clean());
  require(layout->object->object_count() <= 8 * static_cast<long>(html.size()) + 64);
  layout->close();
  return 0;
}
