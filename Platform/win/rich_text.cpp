// Plain-text RTF: writing a rich edit control's text as RTF and reading the
// text back out of RTF documents, whatever program wrote them.
#include "Platform/win/rich_text.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "Platform/win/window_detail.h"

namespace win::detail {

// Data shorter than five bytes just compares unequal, since substr clips to what is there, so
// empty input is simply not RTF.
bool looks_like_rtf(std::string_view data) { return data.substr(0, 5) == "{\\rtf"; }

namespace {

// A Windows-1252 byte for a UTF-16 unit, or -1 when the code page lacks it.
int ansi_byte(char16_t c) {
  std::string byte = wide_to_ansi(std::u16string(1, c));
  if (byte.size() != 1) return -1;
  // A question mark that did not come from a question mark is taken as the conversion's substitute
  // for a character the code page lacks.
  if (byte[0] == '?' && c != u'?') return -1;
  return static_cast<unsigned char>(byte[0]);
}

}  // namespace

std::string rtf_of_text(std::u16string_view text) {
  std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\\pard ";
  out.reserve(out.size() + text.size() + text.size() / 8 + 16);
  char escape[16];
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c == u'\r' || c == u'\n') {
      // CR LF counts as one break: the LF is stepped over here, or it would end a second, empty
      // paragraph.
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      out += "\\par\r\n";
    } else if (c == u'\t') {
      // The trailing space ends the control word and is swallowed by the reader. Without it, a
      // letter that follows would become part of the word.
      out += "\\tab ";
    } else if (c == u'\\' || c == u'{' || c == u'}') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x80) {
      out += static_cast<char>(c);
    } else if (int byte = ansi_byte(c); byte >= 0) {
      std::snprintf(escape, sizeof escape, "\\'%02x", byte);
      out += escape;
    } else {
      std::snprintf(escape, sizeof escape, "\\u%d?", static_cast<int>(static_cast<int16_t>(c)));
      out += escape;
    }
  }
  out += "\\par\r\n}";
  return out;
}

namespace {

constexpr size_t MAX_DEPTH = 1024;

// Destinations whose content is not text of the document.
bool skipped_destination(std::string_view word) {
  static const char* const names[] = {
      "fonttbl", "colortbl", "stylesheet", "info", "pict", "object", "header", "headerl", "headerr", "headerf",
      "footer", "footerl", "footerr", "footerf", "footnote", "listtable", "listoverridetable", "rsidtbl",
      "generator", "xmlnstbl", "themedata", "colorschememapping", "latentstyles", "datastore", "filetbl",
      "revtbl", "fldinst", "bkmkstart", "bkmkend", "nonshppict", "shpinst", "mmathPr", "pgdsctbl", "author",
      "operator", "title", "subject", "keywords", "comment", "doccomm", "template", "userprops", "wgrffmtfilter",
  };
  for (const char* name : names)
    if (word == name) return true;
  return false;
}

// Words that stand for one character.
int character_word(std::string_view word) {
  struct pair {
    const char* word;
    char16_t c;
  };
  static const pair words[] = {
      {"tab", u'\t'},       {"cell", u'\t'},      {"emdash", 0x2014},   {"endash", 0x2013},
      {"bullet", 0x2022},   {"lquote", 0x2018},   {"rquote", 0x2019},   {"ldblquote", 0x201C},
      {"rdblquote", 0x201D}, {"emspace", 0x2003}, {"enspace", 0x2002},  {"qmspace", 0x2005},
  };
  for (const pair& p : words)
    if (word == p.word) return p.c;
  return -1;
}

bool breaks_line(std::string_view word) {
  return word == "par" || word == "line" || word == "row" || word == "sect" || word == "page";
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Settings that belong to a group: the copy made on opening inherits them, and popping it at the
// closing brace brings the outer ones back.
struct group_state {
  bool skip = false;
  int uc = 1;  // fallback characters after \uN
};

// A single pass over the bytes, with at_ as the only read position and groups_ as the stack of
// open groups. An object serves for one read(), which moves the collected text out.
class rtf_reader {
 public:
  explicit rtf_reader(std::string_view rtf) : rtf_(rtf) {}

  std::u16string read() {
    // The caller has cut off the outer brace, so this entry stands for the document's own group
    // and top() has something to return from the start.
    groups_.push_back({});
    while (at_ < rtf_.size()) {
      char c = rtf_[at_++];
      if (c == '{') open_group();
      else if (c == '}') { if (!close_group()) break; }
      else if (c == '\\') control();
      else if (c == '\r' || c == '\n') continue;
      else character(ansi_to_wide(&c, 1)[0], true);
    }
    // The document's final paragraph mark is not part of its text.
    if (final_break_ && out_.size() >= 2 && out_.compare(out_.size() - 2, 2, u"\r\n") == 0) out_.resize(out_.size() - 2);
    return std::move(out_);
  }

 private:
  group_state& top() { return groups_.back(); }

  void open_group() {
    if (groups_.size() >= MAX_DEPTH) {
      // Groups past the limit are only counted, and close_group pays off that count first, so each
      // closing brace still meets its own opening one.
      ++overflow_;
      return;
    }
    // The copy carries skip along, which keeps groups nested in a font table or picture out of the
    // text too.
    groups_.push_back(groups_.back());
    group_start_ = true;
  }

  bool close_group() {
    if (overflow_ > 0) {
      --overflow_;
      return true;
    }
    if (groups_.size() <= 1) return false;  // the document's own group ends
    groups_.pop_back();
    return true;
  }

  // One character of the document; `counts_as_fallback` when it may be the
  // fallback of an earlier \uN.
  void character(char16_t c, bool counts_as_fallback) {
    group_start_ = false;
    if (counts_as_fallback && fallback_ > 0) {
      --fallback_;
      return;
    }
    if (top().skip) return;
    out_ += c;
    final_break_ = false;
  }

  void control() {
    if (at_ >= rtf_.size()) return;
    char c = rtf_[at_];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) {
      ++at_;
      control_symbol(c);
      return;
    }
    size_t start = at_;
    // A word is read for at most 32 letters.
    while (at_ < rtf_.size() && at_ - start < 32 && ((rtf_[at_] >= 'a' && rtf_[at_] <= 'z') || (rtf_[at_] >= 'A' && rtf_[at_] <= 'Z')))
      ++at_;
    std::string_view word = rtf_.substr(start, at_ - start);
    bool has_number = false, negative = false;
    int64_t number = 0;
    if (at_ < rtf_.size() && rtf_[at_] == '-') {
      negative = true;
      ++at_;
    }
    for (int digits = 0; at_ < rtf_.size() && rtf_[at_] >= '0' && rtf_[at_] <= '9'; ++at_, ++digits)
      if (digits < 10) number = number * 10 + (rtf_[at_] - '0'), has_number = true;
    if (negative) number = -number;
    // One space belongs to the control word as its delimiter; a second one is text.
    if (at_ < rtf_.size() && rtf_[at_] == ' ') ++at_;
    control_word(word, has_number, number);
  }

  void control_symbol(char c) {
    switch (c) {
      case '\\': case '{': case '}': character(static_cast<char16_t>(c), true); return;
      case '\'': {
        int high = at_ < rtf_.size() ? hex_value(rtf_[at_]) : -1;
        int low = at_ + 1 < rtf_.size() ? hex_value(rtf_[at_ + 1]) : -1;
        // The position moves only once both digits are known to be good. After a malformed escape
        // the characters behind the apostrophe are read as ordinary text.
        if (high < 0 || low < 0) return;
        at_ += 2;
        char byte = static_cast<char>(high * 16 + low);
        character(ansi_to_wide(&byte, 1)[0], true);
        return;
      }
      case '~': character(0xA0, true); return;
      case '_': character(0x2011, true); return;
      case '*':
        if (group_start_ || groups_.size() > 1) top().skip = true;
        return;
      case '\r': case '\n': line_break(); return;
      default: return;  // \- (optional hyphen), \: and the like
    }
  }

  void control_word(std::string_view word, bool has_number, int64_t number) {
    bool first_in_group = group_start_;
    group_start_ = false;
    // This comes before the tests for destinations and applies in skipped groups as well, because
    // braces inside binary data would upset the group count.
    if (word == "bin") {
      // Binary data: skipped, never past the end.
      size_t count = has_number && number > 0 ? static_cast<size_t>(number) : 0;
      at_ += std::min(count, rtf_.size() - at_);
      return;
    }
    // A destination word counts only right after its opening brace; elsewhere in a group the same
    // word is ignored like any unknown one.
    if (first_in_group && skipped_destination(word)) {
      top().skip = true;
      return;
    }
    if (word == "u" && has_number) {
      character(static_cast<char16_t>(static_cast<uint16_t>(static_cast<int16_t>(number))), false);
      fallback_ = top().skip ? 0 : top().uc;
      return;
    }
    if (word == "uc") {
      top().uc = static_cast<int>(std::clamp<int64_t>(has_number ? number : 1, 0, 16));
      return;
    }
    if (breaks_line(word)) {
      line_break();
      return;
    }
    if (int c = character_word(word); c >= 0) character(static_cast<char16_t>(c), false);
  }

  void line_break() {
    fallback_ = 0;
    if (top().skip) return;
    out_ += u"\r\n";
    final_break_ = true;
  }

  std::string_view rtf_;
  size_t at_ = 0;
  std::vector<group_state> groups_;
  size_t overflow_ = 0;  // groups opened past the depth limit
  bool group_start_ = false;
  int fallback_ = 0;
  bool final_break_ = false;
  std::u16string out_;
};

}  // namespace

std::u16string text_of_rtf(std::string_view rtf) {
  // Data without the RTF signature is taken as plain Windows-1252 text.
  if (!looks_like_rtf(rtf)) return ansi_to_wide(rtf.data(), rtf.size());
  // The outer brace opens the document's own group.
  return rtf_reader(rtf.substr(1)).read();
}

}  // namespace win::detail
