// The comments of a document, found by a quick pass from its top and kept
// with the document's change count: a later question resumes the pass
// where it stopped, and a change drops only what lies at or after it.
#include "FrameWork/SGML/core/sgml_comment_spans.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "FrameWork/Support/core/locks.h"
#include "FrameWork/Support/documents/mapped_data.h"

namespace {

// A place in the text: line first, so that places compare in text order.
struct place_s {
  int y = 0, x = 0;
  bool operator<(const place_s& other) const { return y < other.y || (y == other.y && x < other.x); }
  bool operator<=(const place_s& other) const { return !(other < *this); }
};

// A closed comment: its "<" and the ">" of its "-->".
struct span_s {
  place_s start, end;
};

// What the pass knows of one document at its change count: the comments
// that start before `scanned`, in order (`scanned` lies in no comment),
// and a place from which on no "-->" follows, once one was looked for in
// vain.
struct document_spans_s {
  const mapped_data* document = nullptr;
  uint64_t count = 0;
  std::vector<span_s> spans;
  place_s scanned;
  bool no_close = false;
  place_s no_close_from;
};

// The comments of the document each thread asked about last, and those of
// the last few documents asked about before, process-wide: a command makes
// its own tokenizers, and what was found must outlive them. A thread keeps
// its document's entry for itself while it asks about that document, so
// that its questions take no lock but the document's own and none is held
// while the document is read; asking about another it puts the entry back.
constexpr size_t KEPT_DOCUMENTS = 4;

struct kept_spans_s {
  mutex lock;
  std::vector<document_spans_s> recent;  // the most recent first
};

kept_spans_s& kept_spans() {
  static kept_spans_s kept;
  return kept;
}

thread_local document_spans_s this_threads_spans;

document_spans_s take_spans(const mapped_data* document) {
  kept_spans_s& kept = kept_spans();
  auto_mutex hold(&kept.lock);
  for (auto it = kept.recent.begin(); it != kept.recent.end(); ++it)
    if (it->document == document) {
      document_spans_s taken = std::move(*it);
      kept.recent.erase(it);
      return taken;
    }
  return {};
}

void put_spans(document_spans_s&& spans) {
  kept_spans_s& kept = kept_spans();
  auto_mutex hold(&kept.lock);
  try {
    const mapped_data* document = spans.document;
    kept.recent.erase(std::remove_if(kept.recent.begin(), kept.recent.end(),
                                     [&](const document_spans_s& s) { return s.document == document; }),
                      kept.recent.end());
    kept.recent.insert(kept.recent.begin(), std::move(spans));
    if (kept.recent.size() > KEPT_DOCUMENTS) kept.recent.pop_back();
  } catch (const std::bad_alloc&) {
  }
}

// Drops what the document's changes since the kept count may have made
// wrong: comments that reach the earliest change or lie after it (the text
// before a change is as it was), or everything when the document cannot
// tell.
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
    auto& list = spans->spans;
    const auto first_dropped = std::find_if(list.begin(), list.end(), [&](const span_s& s) { return at <= s.end; });
    if (first_dropped != list.end() && first_dropped->start < at) spans->scanned = first_dropped->start;
    list.erase(first_dropped, list.end());
    if (at < spans->scanned) spans->scanned = at;
    spans->no_close = false;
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

// The first "<!--" of the line that starts at or after `from` and before
// `limit`; -1 when none does.
int find_opening(const char* text, int length, int from, int limit) {
  for (int x = from; x < limit;) {
    const void* hit = std::memchr(text + x, '<', static_cast<size_t>(limit - x));
    if (!hit) return -1;
    x = static_cast<int>(static_cast<const char*>(hit) - text);
    if (x + 4 <= length && std::memcmp(text + x, "<!--", 4) == 0) return x;
    ++x;
  }
  return -1;
}

// The ">" of the first "-->" whose dashes start at or after `from` on the
// line; -1 when none. (The dashes of "<!--" count, as the tokenizer reads
// "<!-->" as a whole comment.)
int find_closing(const char* text, int length, int from) {
  for (int x = from + 2; x < length;) {
    const void* hit = std::memchr(text + x, '>', static_cast<size_t>(length - x));
    if (!hit) return -1;
    x = static_cast<int>(static_cast<const char*>(hit) - text);
    if (text[x - 1] == '-' && text[x - 2] == '-') return x;
    ++x;
  }
  return -1;
}

// The pass from where it stopped up to `until`: every comment that starts
// before `until` is found (its end may lie beyond). False when a line
// cannot be read.
bool scan_to(mapped_data* document, document_spans_s* spans, place_s until) {
  line_reader reader(document);
  place_s at = spans->scanned;
  while (at < until && at.y < reader.lines()) {
    const char* text = nullptr;
    int length = 0;
    if (!reader.read(at.y, &text, &length)) return false;
    const int limit = at.y == until.y ? std::min(until.x, length) : length;
    const int open = find_opening(text, length, std::min(at.x, length), limit);
    if (open < 0) {
      at = at.y == until.y ? until : place_s{at.y + 1, 0};
      continue;
    }
    const place_s start{at.y, open};
    // Its "-->", on this line or a later one.
    bool closed = false;
    if (!spans->no_close || start < spans->no_close_from) {
      int close = find_closing(text, length, open + 2);
      for (int y = at.y; close < 0 && ++y < reader.lines();) {
        if (!reader.read(y, &text, &length)) return false;
        close = find_closing(text, length, 0);
        if (close >= 0) at.y = y;
      }
      if (close >= 0) {
        try {
          spans->spans.push_back({start, {at.y, close}});
        } catch (const std::bad_alloc&) {
          return false;
        }
        at.x = close + 1;
        closed = true;
      } else {
        spans->no_close = true;
        spans->no_close_from = start;
      }
    }
    if (!closed) at = {start.y, open + 4};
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
    if (spans.document) put_spans(std::move(spans));
    spans = take_spans(document);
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
