// The comments of a document, found by a quick pass from its top and kept
// with the document's change count: a later question resumes the pass
// where it stopped, and a change drops only what it may have made wrong.
//
// The pass steps from markup to markup as the tokenizer reads it, so that a
// "<!--" the tokenizer takes for something else opens no comment: one in a
// tag (a quoted or bare value, an attribute name), in a CDATA section, a
// declaration or a processing instruction, or in a PHP or ERB container.
// Text and character references never hold a "<", so between markup only
// the next "<" is looked for. Script and style text is read as markup like
// any other text, so a "<!--" there opens a comment, as it does for the
// tokenizer.
#include "FrameWork/SGML/core/sgml_comment_spans.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "FrameWork/SGML/core/sgml_ascii.h"
#include "FrameWork/Support/documents/kept_by_document.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/xstring_char_class.h"

namespace {

// A place in the text: line first, so that places compare in text order.
struct place_s {
  int y = 0, x = 0;
  bool operator<(const place_s& other) const { return y < other.y || (y == other.y && x < other.x); }
  bool operator<=(const place_s& other) const { return !(other < *this); }
};

// Beyond every place: what was read to the end of the data.
constexpr place_s END_OF_DATA{INT_MAX, INT_MAX};

// A closed comment: its "<" and the ">" of its "-->".
struct span_s {
  place_s start, end;
};

// Markup whose item ends before the place that decided where it ends (a
// tag cut back to its name at a "<" or at the end of the data, a comment or
// a container never closed): text changed up to `decided` may make it read
// otherwise, though the change lies after the item.
struct reach_s {
  place_s start, decided;
};

// What a search for a closing text may know: that none follows a place.
enum closer_e { DOUBLE_QUOTE, SINGLE_QUOTE, GREATER, COMMENT_CLOSE, CDATA_CLOSE, CLOSERS };

// A line start in the text between markup is kept every this many lines,
// and in a long line a place between markup every this many characters:
// after a change, the pass starts again from the last one before it. A
// document written as one long line (an inline XBRL filing) would else be
// read again from its top after every change.
constexpr int MARK_EVERY = 32;
constexpr int MARK_EVERY_CHARACTERS = 1024;

// What the pass knows of one document at its change count: the comments
// that start before `scanned`, in order (`scanned` lies between markup),
// line starts between markup before it, the markup read ahead of its end,
// and, for each closer, a place from which on it was looked for in vain.
struct document_spans_s {
  const mapped_data* document = nullptr;
  uint64_t count = 0;
  std::vector<span_s> spans;
  std::vector<place_s> marks;
  std::vector<reach_s> reaches;
  place_s scanned;
  bool absent[CLOSERS] = {};
  place_s absent_from[CLOSERS];
};

// The comments of the document each thread asked about last, and those of
// the last few documents asked about before, process-wide: a command makes
// its own tokenizers, and what was found must outlive them. A thread keeps
// its document's entry for itself while it asks about that document, so
// that its questions take no lock but the document's own and none is held
// while the document is read; asking about another it puts the entry back.
kept_by_document<document_spans_s, 4>& kept_spans() {
  static kept_by_document<document_spans_s, 4> kept;
  return kept;
}

thread_local document_spans_s this_threads_spans;

// Drops what the document's changes since the kept count may have made
// wrong, or everything when the document cannot tell. The text before the
// earliest change is as it was; what was read from there on, and markup
// read ahead over it, is read again from the last place between markup
// before them.
void check_spans(mapped_data* document, document_spans_s* spans) {
  const uint64_t count = document->get_text_change_count();
  // Counts of different documents never meet.
  if (spans->document == document && spans->count == count) return;
  int column = 0, line = 0;
  const int changed =
      spans->document == document ? document->get_earliest_change_since(spans->count, &column, &line) : -1;
  if (changed < 0) {
    *spans = {};
  } else if (changed > 0) {
    const place_s at{line, column};
    place_s cut = at;
    for (const reach_s& r : spans->reaches)
      if (at <= r.decided && r.start < cut) cut = r.start;
    // The last place between markup before the cut.
    place_s from;
    auto& marks = spans->marks;
    marks.erase(std::lower_bound(marks.begin(), marks.end(), cut), marks.end());
    if (!marks.empty()) from = marks.back();
    auto& list = spans->spans;
    list.erase(std::find_if(list.begin(), list.end(), [&](const span_s& s) { return cut <= s.end; }), list.end());
    if (!list.empty() && from < place_s{list.back().end.y, list.back().end.x + 1})
      from = {list.back().end.y, list.back().end.x + 1};
    auto& reaches = spans->reaches;
    reaches.erase(std::find_if(reaches.begin(), reaches.end(), [&](const reach_s& r) { return from <= r.start; }),
                  reaches.end());
    if (from < spans->scanned) spans->scanned = from;
    for (bool& absent : spans->absent) absent = false;
  }
  spans->document = document;
  spans->count = count;
}

// Lines where the document holds them; a line buffer only for those it
// does not.
class line_reader {
 public:
  explicit line_reader(mapped_data* document) : document_(document), lines_(document->get_total_lines()) {}
  int lines() const { return lines_; }
  bool read(int y, const char** text, int* length) {
    *text = "";
    *length = 0;
    const int in_place = document_->read_line_in_place(y, text, length);
    if (in_place < 0) return false;
    if (in_place > 0) return true;
    if (!buffer_) buffer_.reset(new (std::nothrow) char[static_cast<size_t>(document_->max_line_length) + 16]);
    if (!buffer_ || document_->read_line(y, buffer_.get(), length) < 0) return false;
    *text = buffer_.get();
    return true;
  }

 private:
  mapped_data* document_;
  int lines_;
  std::unique_ptr<char[]> buffer_;
};

constexpr int END = -1;

// The characters of the document from a place as the tokenizer reads them:
// a line's end is a carriage return, the last line's the end of the data.
class cursor {
 public:
  explicit cursor(mapped_data* document) : reader_(document) {}
  int lines() const { return reader_.lines(); }
  bool failed() const { return failed_; }
  place_s where() const { return at_; }
  const char* text() const { return text_; }
  int length() const { return length_; }

  bool seek(place_s place) {
    if (place.y == loaded_ && loaded_ >= 0) {
      at_ = {place.y, std::min(place.x, length_)};
      return true;
    }
    at_ = place;
    return load();
  }
  // To the end of the data.
  bool to_end() { return seek({reader_.lines() - 1, INT_MAX}); }
  int get() const {
    if (at_.x < length_) return static_cast<unsigned char>(text_[at_.x]);
    return at_.y < reader_.lines() - 1 ? '\r' : END;
  }
  // Past the character at the cursor; false when a line cannot be read.
  bool next() {
    if (at_.x < length_) {
      ++at_.x;
      return true;
    }
    if (at_.y >= reader_.lines() - 1) return true;
    at_ = {at_.y + 1, 0};
    return load();
  }
  // Past the characters from the cursor on that `keep` takes (a line's end
  // reads as a carriage return); false when a line cannot be read.
  template <class Keep>
  bool skip_while(Keep keep) {
    while (true) {
      while (at_.x < length_ && keep(static_cast<unsigned char>(text_[at_.x]))) ++at_.x;
      if (at_.x < length_ || at_.y >= reader_.lines() - 1 || !keep('\r')) return true;
      at_ = {at_.y + 1, 0};
      if (!load()) return false;
    }
  }
  // To the next `byte` (no line end reads as one) from the cursor on: true
  // when found; false at the end of the data, or when a line cannot be read.
  bool find(char byte) {
    while (true) {
      if (at_.x < length_) {
        if (const void* hit = std::memchr(text_ + at_.x, byte, static_cast<size_t>(length_ - at_.x))) {
          at_.x = static_cast<int>(static_cast<const char*>(hit) - text_);
          return true;
        }
      }
      if (at_.y >= reader_.lines() - 1) {
        at_.x = length_;
        return false;
      }
      at_ = {at_.y + 1, 0};
      if (!load()) return false;
    }
  }

 private:
  bool load() {
    text_ = "";
    length_ = 0;
    loaded_ = -1;
    if (at_.y < 0 || at_.y >= reader_.lines()) {
      at_.x = 0;
      return true;
    }
    if (!reader_.read(at_.y, &text_, &length_)) {
      failed_ = true;
      return false;
    }
    loaded_ = at_.y;
    if (at_.x > length_) at_.x = length_;
    return true;
  }

  line_reader reader_;
  place_s at_;
  const char* text_ = "";
  int length_ = 0;
  int loaded_ = -1;  // the line text_ holds
  bool failed_ = false;
};

bool is_space(int c) { return c != END && xString::is_word_space(static_cast<char16_t>(c)) != 0; }

bool is_name_char(int c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == ':' || c == '_';
}

bool equal_no_case(const std::string& a, const char* b) {
  const size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    const char x = a[i] >= 'a' && a[i] <= 'z' ? static_cast<char>(a[i] - 32) : a[i];
    const char y = b[i] >= 'a' && b[i] <= 'z' ? static_cast<char>(b[i] - 32) : b[i];
    if (x != y) return false;
  }
  return true;
}

// One markup item read from its "<": where the next item starts, the
// furthest place its end depended on, and the ">" of a closed comment.
struct item_s {
  place_s end, decided;
  bool comment = false;
  place_s close;
};

// Reads markup items as the tokenizer does, far enough to know where each
// ends. False when a line cannot be read.
class markup_reader {
 public:
  markup_reader(cursor* at, document_spans_s* spans) : c_(*at), spans_(*spans) {}

  bool read(place_s start, item_s* item) {
    item_ = item;
    *item = {};
    if (!c_.seek(start) || !c_.next()) return false;
    // White space after "<" stays in the item (which blanks they are does
    // not change where it ends).
    size_t blanks = 0;
    for (; is_space(c_.get()); ++blanks)
      if (!c_.next()) return false;
    int ch = c_.get();
    if (ch == END) return to_end();
    if (ch != '!' && ch != '?' && ch != '%') return tag();
    std::string head = "<";
    head.append(blanks, ' ');
    const bool server = ch == '%';
    // "<!" and "<?" take two more characters, "<%" one.
    for (int i = 0; i < (server ? 2 : 3); ++i) {
      ch = c_.get();
      if (ch == END) return to_end();
      head += static_cast<char>(ch);
      last_ = c_.where();
      if (!c_.next()) return false;
      if (i > 0 && ch == '>' && !server) return ends_here();
    }
    if (server) return container('%', head.back());
    if (head == "<!--") return comment(start);
    return declaration(&head);
  }

 private:
  bool to_end() {
    item_->end = c_.where();
    item_->decided = END_OF_DATA;
    return true;
  }
  bool ends_here() {
    item_->end = item_->decided = c_.where();
    return true;
  }
  // The item ends at `end`, though reading went on to `decided`.
  bool cut_to(place_s end, place_s decided) {
    item_->end = end;
    item_->decided = decided;
    return true;
  }

  // The next `byte` from the cursor on, unless it was looked for in vain
  // from an earlier place.
  bool find(closer_e closer, char byte, bool* found) {
    const place_s from = c_.where();
    *found = false;
    if (spans_.absent[closer] && spans_.absent_from[closer] <= from) return c_.to_end();
    *found = c_.find(byte);
    if (c_.failed()) return false;
    if (!*found && (!spans_.absent[closer] || from < spans_.absent_from[closer])) {
      spans_.absent[closer] = true;
      spans_.absent_from[closer] = from;
    }
    return true;
  }

  // The ">" of the first "-->" (or "]]>") whose first two characters lie at
  // or after the cursor, with them on its line; the cursor is left after it.
  bool find_close(closer_e closer, char doubled, bool* found) {
    const place_s from = c_.where();
    *found = false;
    if (spans_.absent[closer] && spans_.absent_from[closer] <= from) return c_.to_end();
    int first = from.x;  // where the two may start on the cursor's line
    while (true) {
      const char* text = c_.text();
      const int length = c_.length();
      for (int x = first + 2; x < length;) {
        const void* hit = std::memchr(text + x, '>', static_cast<size_t>(length - x));
        if (!hit) break;
        x = static_cast<int>(static_cast<const char*>(hit) - text);
        if (text[x - 1] == doubled && text[x - 2] == doubled) {
          if (!c_.seek({c_.where().y, x})) return false;
          item_->close = c_.where();
          *found = true;
          return c_.next();
        }
        ++x;
      }
      if (c_.where().y >= c_.lines() - 1) break;
      if (!c_.seek({c_.where().y + 1, 0})) return false;
      first = 0;
    }
    if (!spans_.absent[closer] || from < spans_.absent_from[closer]) spans_.absent_from[closer] = from;
    spans_.absent[closer] = true;
    return c_.to_end();
  }

  // "<!--" to the first "-->" after it (the dashes of "<!--" count, as the
  // tokenizer reads "<!-->" as a whole comment). A "<!--" never closed is
  // no comment: the tokenizer reads on after it.
  bool comment(place_s start) {
    const place_s text{start.y, start.x + 4};
    if (!c_.seek({start.y, start.x + 2})) return false;
    bool found = false;
    if (!find_close(COMMENT_CLOSE, '-', &found)) return false;
    if (!found) return cut_to(text, END_OF_DATA);
    item_->comment = true;
    return ends_here();
  }

  // A tag: its name, then its attributes to ">". A tag not closed before a
  // "<" that starts an attribute, or before the end of the data, is cut back
  // to its name, and reading goes on after the name.
  bool tag() {
    if (c_.get() == '/' && !c_.next()) return false;
    if (!c_.skip_while(is_name_char)) return false;
    const int ch = c_.get();
    if (ch == END) return to_end();
    // A character that belongs to no name starts the next item.
    if (!(is_space(ch) || ch == '>' || ch == '/')) return ends_here();
    const place_s after_name = c_.where();
    place_s cut;
    int closed = 0;
    if (!attributes(false, &closed, &cut)) return false;
    if (!closed) return cut_to(after_name, cut);
    return ends_here();
  }

  // Attributes up to their ">" (or "?" for a processing instruction), the
  // cursor left after it: *closed is that character, or 0 with *cut where
  // the tag was found unclosed (a "<" starting an attribute, or the end).
  bool attributes(bool instruction, int* closed, place_s* cut) {
    *closed = 0;
    auto skip = [&]() { return c_.skip_while(is_space); };
    auto unclosed = [&](place_s at) {
      *cut = at;
      return true;
    };
    while (true) {
      if (!skip()) return false;
      int ch = c_.get();
      if (ch == END) return unclosed(END_OF_DATA);
      if (ch == '>' || (instruction && ch == '?')) {
        *closed = ch;
        return c_.next();
      }
      if (ch == '<') return unclosed(c_.where());
      if (ch == '/') {
        if (!c_.next()) return false;
        if (c_.get() == END) return unclosed(END_OF_DATA);
        continue;
      }
      // The name: a "<" or a quote inside it is part of it.
      const place_s name = c_.where();
      if (!c_.skip_while([instruction](int n) {
            return !is_space(n) && n != '=' && n != '>' && n != '/' && !(instruction && n == '?');
          }))
        return false;
      const bool named = name < c_.where();
      ch = c_.get();
      if (ch == END) return unclosed(END_OF_DATA);
      if (!named && ch != '=') continue;
      if (!skip()) return false;
      if (c_.get() == END) return unclosed(END_OF_DATA);
      if (c_.get() != '=') continue;
      if (!c_.next() || !skip()) return false;
      ch = c_.get();
      if (ch == END) return unclosed(END_OF_DATA);
      if (ch == '"' || ch == '\'') {
        if (!c_.next()) return false;
        bool found = false;
        if (!find(ch == '"' ? DOUBLE_QUOTE : SINGLE_QUOTE, static_cast<char>(ch), &found)) return false;
        if (!found || !c_.next()) return found ? false : unclosed(END_OF_DATA);
        if (c_.get() == END) return unclosed(END_OF_DATA);
      } else {
        if (!c_.skip_while([](int n) { return !is_space(n) && n != '>'; })) return false;
        if (c_.get() == END) return unclosed(END_OF_DATA);
      }
    }
  }

  // "<!" or "<?" and its keyword: a CDATA section to "]]>", declarations
  // and other markup to ">", the XML declaration's pseudo-attributes to
  // "?>", PHP to its container's "?>".
  bool declaration(std::string* head) {
    // The keyword runs to white space, ">" or "[" (a "[" right after "<!"
    // is part of it), which is taken too.
    int separator = 0;
    auto ends_keyword = [&](size_t index) {
      const int c = static_cast<unsigned char>((*head)[index]);
      if (!sgml_ascii::ends_declaration_keyword(c, index)) return false;
      separator = c;
      return true;
    };
    bool done = false;
    for (size_t i = 2; i < head->size() && !done; ++i) done = ends_keyword(i);
    place_s separator_at = last_;
    while (!done) {
      const int ch = c_.get();
      if (ch == END) return to_end();
      // An overlong keyword ends here.
      if (head->size() > 256) return ends_here();
      *head += static_cast<char>(ch);
      separator_at = c_.where();
      if (!c_.next()) return false;
      done = ends_keyword(head->size() - 1);
    }
    const bool ended_by_close = separator == '>';
    const size_t keyword_end = separator == '[' ? head->size() : head->size() - 1;
    const std::string keyword = head->substr(1, keyword_end - 1);
    if (keyword == "?xml") {
      if (ended_by_close) return ends_here();
      int closed = 0;
      place_s cut;
      if (!attributes(true, &closed, &cut)) return false;
      if (!closed) return cut_to(separator_at, cut);
      if (closed == '>') return ends_here();
      // "?" then ">", or the item ends before what follows the "?".
      if (c_.get() == END) return to_end();
      if (c_.get() == '>' && !c_.next()) return false;
      return ends_here();
    }
    if (keyword == "![CDATA[") {
      bool found = false;
      if (!c_.seek({c_.where().y, c_.where().x - 2}) || !find_close(CDATA_CLOSE, ']', &found)) return false;
      // Not closed: the section runs to the end of the data.
      if (!found) return to_end();
      return ends_here();
    }
    if (equal_no_case(keyword, "?PHP") || keyword == "?xml-stylesheet") {
      if (ended_by_close) return ends_here();
      return container('?', static_cast<char>(separator));
    }
    // Declarations and other markup.
    if (ended_by_close || head->back() == '>') return ends_here();
    bool found = false;
    if (!find(GREATER, '>', &found)) return false;
    if (!found) return to_end();
    return c_.next() && ends_here();
  }

  // A PHP or ERB container to its "?>" or "%>". One never closed ends before
  // its first "<" or after its first ">", or at the end of the data.
  bool container(char close, char last) {
    place_s mark = END_OF_DATA;
    bool mark_is_open = false;
    while (true) {
      const int ch = c_.get();
      if (ch == END) break;
      if (mark.y == INT_MAX && (ch == '<' || ch == '>')) {
        mark = c_.where();
        mark_is_open = ch == '<';
      }
      if (!c_.next()) return false;
      if (last == close && ch == '>') return ends_here();
      last = static_cast<char>(ch);
    }
    if (mark.y == INT_MAX) return to_end();
    return cut_to(mark_is_open ? mark : place_s{mark.y, mark.x + 1}, END_OF_DATA);
  }

  cursor& c_;
  document_spans_s& spans_;
  item_s* item_ = nullptr;
  place_s last_;  // the place of the last character of the item's start
};

// The pass from where it stopped up to `until`: every markup item that
// starts before `until` is read (its end may lie beyond). False when a line
// cannot be read.
bool scan_to(mapped_data* document, document_spans_s* spans, place_s until) {
  cursor c(document);
  markup_reader markup(&c, spans);
  place_s at = spans->scanned;
  try {
    while (at < until && at.y < c.lines()) {
      if (!c.seek(at)) return false;
      const char* text = c.text();
      const int length = c.length();
      const int limit = at.y == until.y ? std::min(until.x, length) : length;
      const int from = std::min(at.x, length);
      const void* hit = from < limit ? std::memchr(text + from, '<', static_cast<size_t>(limit - from)) : nullptr;
      if (!hit) {
        if (at.y == until.y) {
          at = until;
        } else {
          at = {at.y + 1, 0};
          if (at.y % MARK_EVERY == 0 && (spans->marks.empty() || spans->marks.back() < at)) spans->marks.push_back(at);
        }
        continue;
      }
      const place_s start{at.y, static_cast<int>(static_cast<const char*>(hit) - text)};
      item_s item;
      if (!markup.read(start, &item)) return false;
      if (item.comment) spans->spans.push_back({start, item.close});
      if (item.end < item.decided) spans->reaches.push_back({start, item.decided});
      at = item.end;
      if (at.x >= MARK_EVERY_CHARACTERS) {
        const place_s last = spans->marks.empty() ? place_s{} : spans->marks.back();
        if (last < at && (last.y < at.y || at.x - last.x >= MARK_EVERY_CHARACTERS)) spans->marks.push_back(at);
      }
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (spans->scanned < at) spans->scanned = at;
  return true;
}

}  // namespace

namespace sgml_comment_spans {

bool inside_comment(mapped_data* document, int x, int y, int* start_x, int* start_y) {
  if (!document || x < 0 || y < 0) return false;
  document_spans_s& spans = this_threads_spans;
  if (spans.document != document) {
    if (spans.document) kept_spans().put(std::move(spans));
    spans = kept_spans().take(document);
  }
  check_spans(document, &spans);
  const place_s at{y, x};
  if (spans.scanned < at && !scan_to(document, &spans, at)) {
    spans = {};
    return false;
  }
  // The last comment that starts before the position.
  const auto after = std::upper_bound(spans.spans.begin(), spans.spans.end(), at,
                                      [](const place_s& p, const span_s& s) { return p <= s.start; });
  if (after == spans.spans.begin()) return false;
  const span_s& span = *(after - 1);
  if (!(span.start < at && at <= span.end)) return false;
  if (start_x) *start_x = span.start.x;
  if (start_y) *start_y = span.start.y;
  return true;
}

}  // namespace sgml_comment_spans
