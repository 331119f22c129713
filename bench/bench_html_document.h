// The generated HTML document of the markup benchmarks: paragraphs with
// entities and bold words, financial tables with links and attributes, and
// page breaks, the same bytes on every run.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

namespace bench_html {

// A small deterministic generator, so every run scans the same document.
struct generator {
  // Must not start at zero: shifts and exclusive-ors of zero stay zero, and every draw would then
  // be 0.
  uint64_t state = 0x9E3779B97F4A7C15ull;
  // A xorshift step: three shift-and-xor rounds change the 64-bit state, and its low 32 bits are
  // the draw. Adding or removing a call anywhere shifts all later draws and so changes the rest of
  // the document.
  uint32_t next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<uint32_t>(state);
  }
  // N comes from the array's type, so the index stays within the list when words are added or
  // removed.
  template <size_t N>
  const char* pick(const char* const (&list)[N]) { return list[next() % N]; }
};

inline const char* const words[] = {"revenue", "total",  "quarter", "net",     "income",  "Company", "assets",
                             "the",     "and",    "of",      "expense", "deferred", "tax",    "operating",
                             "cash",    "equity", "shares",  "fiscal",  "year",     "ended",  "December"};
inline const char* const entities[] = {"&amp;", "&nbsp;", "&mdash;", "&#160;", "&eacute;", "&lt;", "&gt;", "&#8212;"};

inline void paragraph(generator& g, std::string& out) {
  out += "<p class=\"body\" style=\"margin-left:12pt\">";
  // 20 to 79 words.
  const int n = 20 + static_cast<int>(g.next() % 60);
  for (int i = 0; i < n; ++i) {
    out += g.pick(words);
    // One draw decides what follows the word: 0 an entity, 1 a comma, 2 a bold word, and 3 to 15
    // nothing, so 13 words in 16 stay plain.
    const uint32_t r = g.next() % 16;
    if (r == 0) {
      out += ' ';
      out += g.pick(entities);
    } else if (r == 1) {
      out += ", ";
    } else if (r == 2) {
      out += " <b>";
      out += g.pick(words);
      out += "</b>";
    }
    out += ' ';
  }
  out += ".</p>\n";
}

inline void table(generator& g, std::string& out) {
  out += "<table class=\"financial\" border=\"0\" cellpadding=\"2\" cellspacing=\"0\" width=\"100%\">\n";
  // 5 to 29 rows, each with a link cell and four amounts.
  const int rows = 5 + static_cast<int>(g.next() % 25);
  char amount[64];
  for (int r = 0; r < rows; ++r) {
    out += r % 2 ? "<tr class=\"odd\" valign=\"bottom\">" : "<tr class=\"even\" valign=\"bottom\">";
    out += "<td align=\"left\"><a href=\"/filings/doc?id=";
    out += std::to_string(g.next() % 100000);
    out += "&amp;view=full\" title=\"";
    out += g.pick(words);
    out += "\">";
    out += g.pick(words);
    out += ' ';
    out += g.pick(words);
    out += "</a> ..........</td>";
    for (int c = 0; c < 4; ++c) {
      // The padding keeps the shape of an amount: draws of 12, 5 and 7 print as 12,005.07. The
      // longest cell takes 47 characters and its terminator, which fits the 64 of the buffer.
      std::snprintf(amount, sizeof(amount), "<td align=\"right\" nowrap>$&nbsp;%u,%03u.%02u</td>", g.next() % 999,
                    g.next() % 1000, g.next() % 100);
      out += amount;
    }
    out += "</tr>\n";
  }
  out += "</table>\n";
}

// The generator is local and starts from its fixed state, so equal targets give equal documents.
inline std::string make_document(size_t target) {
  generator g;
  std::string out =
      "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n<html lang=\"en\">\n<head>\n"
      "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">\n"
      "<title>Annual report</title>\n<style type=\"text/css\">td { font-size: 10pt }</style>\n</head>\n<body>\n";
  // The size is tested before a piece is added, so the result passes the target by up to one piece
  // and the closing tags. A target of 0 gives the head and the closing tags alone.
  while (out.size() < target) {
    // Of ten values, 0 to 3 give a paragraph, 4 to 8 a table and 9 a page break.
    const uint32_t kind = g.next() % 10;
    if (kind < 4) {
      paragraph(g, out);
    } else if (kind < 9) {
      table(g, out);
    } else {
      out += "<!-- page break -->\n<hr noshade size=\"1\"><br clear=\"all\">\n<img src=\"logo.gif\" alt=\"logo\">\n";
    }
  }
  out += "</body>\n</html>\n";
  return out;
}

}  // namespace bench_html
