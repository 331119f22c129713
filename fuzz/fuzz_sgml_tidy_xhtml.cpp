// Hostile documents through the tidy and then the XHTML conversion, under
// the option bits of the first two bytes: the conversion's result must be
// well-formed XML with its namespaces declared (libxml2 reads it without an
// error) and must keep the text: every letter and digit of the tidied
// document's text items appears in the result's text as often.
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/structure/sgml_tools.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

namespace {

std::string pool_text(xStringPool& pool) {
  if (pool.get_pool_size() == 0) return "";
  pool.terminate();
  return pool.get_string_pointer(0);
}

bool alnum(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The letters and digits of a document's text items, as the tools read it.
std::string text_letters(mapped_data* document) {
  sgml_access access;
  if (access.setup(document, -1, -1, -1, -1) < 0) return "";
  char* buffer = access.get_item_buffer();
  std::string out;
  // The head's text, titles, style sheets and scripts are not body text.
  bool body = false, hidden = false;
  while (access.parse.next_item(buffer, access.get_item_buffer_size()) == 0) {
    const uint32_t token = access.element.data.element;
    if (access.parse.item_type == SPI_TYPE_TAG) {
      if (!body && token == 0x10000011u) {
        out.clear();
        body = true;
      }
      const uint32_t open = (token & 0x0FFFFFFFu) | 0x10000000u;
      const uint32_t kind = token & 0xF0000000u;
      if ((kind == 0x10000000u || kind == 0x20000000u) &&
          (open == 0x10000076u || open == 0x10000069u || open == 0x10000061u))
        hidden = kind == 0x10000000u;
      continue;
    }
    if (hidden || access.parse.item_type != SPI_TYPE_TEXT) continue;
    for (int i = 0; i < access.parse.item_length; ++i)
      if (alnum(buffer[i])) out += buffer[i];
  }
  return out;
}

void collect_letters(xmlNode* node, std::string* out) {
  for (; node; node = node->next) {
    if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
      for (const xmlChar* c = node->content; c && *c; ++c)
        if (alnum(static_cast<char>(*c))) *out += static_cast<char>(*c);
    }
    collect_letters(node->children, out);
  }
}

// Every letter and digit of `part` is in `whole` as often: text before the
// body and the head's style sheets may change places, none may go.
bool is_kept(const std::string& part, const std::string& whole) {
  int count[256] = {};
  for (char c : whole) ++count[static_cast<unsigned char>(c)];
  for (char c : part)
    if (--count[static_cast<unsigned char>(c)] < 0) return false;
  return true;
}

void quiet_errors(void*, const char*, ...) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3 || size > 24 * 1024) return 0;
  platform::ui_set_quiet(true);
  xmlSetGenericErrorFunc(nullptr, quiet_errors);
  const uint32_t tidy_options = data[0];
  // Header choice from the second byte: XHTML, Inline XBRL, or none.
  const uint32_t header = data[1] % 3 == 0 ? 0 : data[1] % 3 == 1 ? HTX_IXBRL_NAMESPACE : HTX_NO_HEADER;
  const uint32_t xhtml_options = (data[1] & 0x7u) | ((data[1] & 0x30u) << 8) | header;
  const std::string html(reinterpret_cast<const char*>(data + 2), size - 2);
  if (html.find('\0') != std::string::npos) return 0;

  // The tidy.
  mapped_data source;
  uint64_t flags = MD_MAP_KEEP_TABS;
  if (source.map_string(html.c_str(), &flags, nullptr) < 0) return 0;
  sgml_tools tidy;
  tidy.flags |= ST_SILENT;
  class log tidy_log;
  tidy.set_log(&tidy_log);
  xStringPool tidied;
  const int tidy_result = tidy.code_tidy_html(&source, &tidied, tidy_options);
  require(tidy_result >= 0 || (static_cast<uint32_t>(tidy_result) & 0x80000000u));
  std::string text = pool_text(tidied);
  if (tidy_result < 0 || text.empty() || text.find('\0') != std::string::npos) return 0;

  // The conversion of the tidied code.
  mapped_data document;
  flags = MD_MAP_KEEP_TABS;
  if (document.map_string(text.c_str(), &flags, nullptr) < 0) return 0;
  sgml_tools tools;
  tools.flags |= ST_SILENT;
  class log messages;
  tools.set_log(&messages);
  xStringPool pool;
  const int result = tools.make_xhtml(&document, &pool, nullptr, xhtml_options);
  require(result >= 0 || (static_cast<uint32_t>(result) & 0x80000000u));
  if (result < 0) return 0;
  std::string xhtml = pool_text(pool);
  // Without a header the body content is read inside a body of its own.
  if (header == HTX_NO_HEADER)
    xhtml = "<html xmlns=\"http://www.w3.org/1999/xhtml\"><body>" + xhtml + "</body></html>";
  xmlDoc* parsed = xmlReadMemory(xhtml.data(), static_cast<int>(xhtml.size()), "fuzz.xhtml", nullptr,
                                 XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_HUGE);
  if (!parsed) {
    const xmlError* error = xmlGetLastError();
    std::fprintf(stderr, "not well formed: %s\n%.2000s\n", error && error->message ? error->message : "?",
                 xhtml.c_str());
  }
  require(parsed != nullptr);
  std::string out;
  collect_letters(xmlDocGetRootElement(parsed), &out);
  xmlFreeDoc(parsed);
  // The EDGAR revision marks are markup to the conversion, not text.
  std::string marked = text;
  if (xhtml_options & (HTX_REMOVE_EDGAR_TAGS | HTX_UPDATE_EDGAR_R_TAGS)) {
    for (const char* mark : {"&ltR&gt", "&lt/R&gt"})
      for (size_t at; (at = marked.find(mark)) != std::string::npos;) marked.erase(at, std::strlen(mark));
  }
  // After a comment that never ends nothing is text to the conversion, as to a
  // browser, while the text reader above still reads items there.
  const size_t comment = marked.rfind("<!--");
  if (comment != std::string::npos && marked.find("-->", comment + 4) == std::string::npos) return 0;
  mapped_data unmarked;
  flags = MD_MAP_KEEP_TABS;
  if (unmarked.map_string(marked.c_str(), &flags, nullptr) < 0) return 0;
  const std::string in = text_letters(&unmarked);
  if (!is_kept(in, out)) std::fprintf(stderr, "text lost:\n%s\n%s\n", in.c_str(), out.c_str());
  require(is_kept(in, out));
  return 0;
}
