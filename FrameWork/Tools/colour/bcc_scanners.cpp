// The scanners that fill the context slot table from the document's lines:
// EDGAR TABLE and R tags, and the block comments of C-like code. Both feed
// the same bookkeeping (`context_scan`), which pairs openings and closings
// with the slots already in the table and applies the end-of-scan rules.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <new>
#include <string_view>
#include <vector>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Tools/colour/bg_color_code.h"

namespace {

// The width of a closing delimiter left behind at a slot's old end: by the
// rescan of a context that started inside the edit, and by a context that
// spanned the edit and was closed inside it.
int started_inside_width(uint16_t type) {
  if (type & BCC_SCRIPT) return 9;
  if (type & BCC_R) return 4;
  return 8;
}
int spanned_width(uint16_t type) { return (type & BCC_R) ? 4 : 8; }

int type_slot(uint16_t type) {
  for (int bit = 4; bit < 16; ++bit)
    if (type & (1u << bit)) return bit - 4;
  return 0;
}

class context_scan {
 public:
  context_scan(bg_color_code& owner, bcc_upcontext_s* request) : owner(owner), request(request) {}

  // The contexts of the type listed as spanning the edit or ending inside it
  // are open when the scan starts.
  void take_listed(uint16_t type) {
    auto take = [&](int32_t* list, int count, bool spanning) {
      for (int k = 0; k < count; ++k) {
        const bcc_slot_s& s = owner.slots[static_cast<size_t>(list[k])];
        if (!(s.flags & type & BCC_TYPE_MASK) || (s.flags & BCC_STATE_MASK) == BCC_CLOSE_ONLY) continue;
        context& c = at(type);
        if (c.open && c.line >= s.start_line) continue;
        c = context{true, s.start_line, s.start_position, &list[k], spanning, s.end_line, s.end_position,
                    static_cast<uint16_t>(s.flags & BCC_STATE_MASK)};
      }
    };
    take(request->list_c, request->count_c, true);
    take(request->list_b, request->count_b, false);
  }

  bool is_open(uint16_t type) { return at(type).open; }

  // An opening tag from tag_start to tag_end; the context starts at `start`.
  int open(uint16_t type, int line, int start, int tag_start, int tag_end) {
    context& c = at(type);
    if (!c.open) {
      c = context{true, line, start, nullptr, false, 0, 0, 0};
      return 0;
    }
    const int index = insert(line);
    if (index < 0) return index;
    put(index, bcc_slot_s{tag_start, line, tag_end, line, static_cast<uint16_t>(type | BCC_OPEN_ONLY)});
    return 0;
  }

  // A closing delimiter from tag_start to `end` on the line; a region it
  // closes ends at `region_end` (-1: at `end`).
  int close(uint16_t type, int line, int tag_start, int end, int region_end = -1) {
    if (region_end < 0) region_end = end;
    context& c = at(type);
    if (c.open) {
      c.open = false;
      if (c.listed) return close_listed(type, c, line, region_end);
      if (c.line == line) return 0;  // one line: no slot
      const int index = insert(c.line);
      if (index < 0) return index;
      put(index, bcc_slot_s{c.position, c.line, region_end, line, type});
      return 0;
    }
    const int found = owner.eda_find_open_context(line, type);
    if (found >= 0) {
      bcc_slot_s& s = owner.slots[static_cast<size_t>(found)];
      s.end_line = line;
      s.end_position = region_end;
      s.flags = type;
      widen(line);
      return 0;
    }
    const int index = insert(line);
    if (index < 0) return index;
    put(index, bcc_slot_s{tag_start, line, end, line, static_cast<uint16_t>(type | BCC_CLOSE_ONLY)});
    return 0;
  }

  // Where the last close put the context's start: the line and position
  // of the opening it paired with (valid right after a close of an open
  // context).
  int opened_line(uint16_t type) { return at(type).line; }
  int opened_position(uint16_t type) { return at(type).position; }

  // A context whose opening and closing the tokenizer gave as one item.
  int store(const bcc_slot_s& slot) {
    if (slot.start_line == slot.end_line) return 0;  // one line: no slot
    const int index = insert(slot.start_line);
    if (index < 0) return index;
    put(index, slot);
    return 0;
  }

  // Slots written by a scanner run inside this one.
  void widen_to(int line) { widen(line); }

  // The end-of-scan rules; then the request covers every slot written.
  int finish(std::initializer_list<uint16_t> types) {
    uint16_t own = 0;
    for (uint16_t type : types) own = static_cast<uint16_t>(own | (type & ~BCC_HIDES_MARKUP));
    if (const int r = settle_list_a(own); r < 0) return r;
    for (uint16_t type : types) {
      context& c = at(type);
      if (!c.open || c.listed) continue;
      if (const int r = settle_open(type, c); r < 0) return r;
    }
    request->last_line = std::max(request->last_line, widest);
    return 0;
  }

 private:
  struct context {
    bool open = false;
    int line = 0, position = 0;
    // A listed slot taken as open: its entry in list B or C, which moves
    // with the table when slots are inserted.
    const int32_t* listed = nullptr;
    bool spanning = false;
    int old_end_line = 0, old_end_position = 0;
    uint16_t old_state = 0;
  };

  context& at(uint16_t type) { return contexts[static_cast<size_t>(type_slot(type))]; }

  void widen(int line) { widest = std::max(widest, line); }

  void put(int index, const bcc_slot_s& slot) {
    owner.slots[static_cast<size_t>(index)] = slot;
    widen(slot.end_line);
  }

  int insert(int line) { return owner.eda_find_insert_point(line, request); }

  int close_listed(uint16_t type, const context& c, int line, int end) {
    bcc_slot_s& s = owner.slots[static_cast<size_t>(*c.listed)];
    const uint16_t base = static_cast<uint16_t>(s.flags & BCC_TYPE_MASK & ~BCC_HIDES_MARKUP);
    s.end_line = line;
    s.end_position = end;
    s.flags = static_cast<uint16_t>(s.flags & BCC_TYPE_MASK);
    widen(line);
    if (!c.spanning || c.old_state != BCC_REGION) return 0;
    // The old closing delimiter, now behind the new one, closes something
    // else or stands alone.
    const int found = owner.eda_find_open_context(c.old_end_line, base);
    if (found >= 0) {
      bcc_slot_s& o = owner.slots[static_cast<size_t>(found)];
      o.end_line = c.old_end_line;
      o.end_position = c.old_end_position;
      o.flags = static_cast<uint16_t>(o.flags & BCC_TYPE_MASK);
      widen(c.old_end_line);
      return 0;
    }
    const int index = insert(c.old_end_line);
    if (index < 0) return index;
    put(index, bcc_slot_s{c.old_end_position, c.old_end_line, c.old_end_position + spanned_width(type),
                          c.old_end_line, static_cast<uint16_t>(type | BCC_CLOSE_ONLY)});
    return 0;
  }

  // A context that started inside the edit and that the rescan did not find
  // again: an open-only one goes, else its closing delimiter stays.
  // Slots of other types (a scanner run inside another) stay listed.
  int settle_list_a(uint16_t own) {
    std::vector<bcc_slot_s> left;
    int kept = 0;
    for (int k = 0; k < request->count_a; ++k) {
      bcc_slot_s& slot = owner.slots[static_cast<size_t>(request->list_a[k])];
      if (!(slot.flags & own & BCC_TYPE_MASK)) {
        request->list_a[kept++] = request->list_a[k];
        continue;
      }
      if (!(slot.flags & BCC_INVALID)) continue;
      if ((slot.flags & BCC_STATE_MASK) != BCC_OPEN_ONLY) left.push_back(slot);
      slot = bcc_slot_s{};
    }
    request->count_a = static_cast<uint8_t>(kept);
    for (const bcc_slot_s& old : left) {
      const uint16_t type = static_cast<uint16_t>(old.flags & BCC_TYPE_MASK);
      const int at_end = insert(old.end_line);
      if (at_end < 0) return at_end;
      put(at_end, bcc_slot_s{old.end_position, old.end_line, old.end_position + started_inside_width(type),
                             old.end_line, static_cast<uint16_t>(type | BCC_CLOSE_ONLY)});
    }
    return 0;
  }

  // An opening without its closing in the scan pairs with a later closing.
  int settle_open(uint16_t type, const context& c) {
    const int index = insert(c.line);
    if (index < 0) return index;
    put(index, bcc_slot_s{c.position, c.line, c.position, c.line, static_cast<uint16_t>(type | BCC_OPEN_ONLY)});
    const int found = owner.eda_find_close_context(c.line, type);
    bcc_slot_s& s = owner.slots[static_cast<size_t>(index)];
    if (found >= 0) {
      bcc_slot_s& f = owner.slots[static_cast<size_t>(found)];
      if ((f.flags & BCC_STATE_MASK) != BCC_REGION) {
        s.end_line = f.start_line;
        s.end_position = f.start_position;
        f = bcc_slot_s{};
      } else {
        s.end_line = f.end_line;
        s.end_position = f.end_position;
        f.end_line = f.start_line;
        f.end_position = f.start_position;
        f.flags = static_cast<uint16_t>((f.flags & BCC_TYPE_MASK) | BCC_OPEN_ONLY);
      }
      s.flags = type;
    } else {
      const int last_line = std::max(0, bcc_total_lines(owner.document) - 1);
      s.end_line = std::min(c.line + BCC_OPEN_ONLY_LINES, last_line);
      s.end_position = 0;
    }
    widen(s.end_line);
    return 0;
  }

  bg_color_code& owner;
  bcc_upcontext_s* request;
  std::array<context, 12> contexts{};
  int widest = 0;
};

// Reads one line; false past the end or on a read failure. The line's size
// and its text are read under one hold of the document's lock: an edit
// between them could make the line longer than the room made for it.
bool read_text(mapped_data* document, int line, std::vector<char>& buffer, std::string_view* text) {
  document->mutex_lock();
  int size = 0, attributes = 0;
  document->get_native_data_size(line, &size, &attributes);
  const size_t need = static_cast<size_t>(std::max(size, 0)) * 4 + 16;
  if (buffer.size() < need) buffer.resize(need);
  int length = 0;
  const int read = document->read_line(line, buffer.data(), &length);
  document->mutex_unlock();
  if (read < 0) return false;
  *text = std::string_view(buffer.data(), std::strlen(buffer.data()));
  return true;
}

bool equals_ignoring_case(std::string_view a, const char* b) {
  if (a.size() != std::strlen(b)) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != b[i]) return false;
  return true;
}

}  // namespace

int bg_color_code::update_eda_edgar(bcc_upcontext_s* request) {
  context_scan scan(*this, request);
  scan.take_listed(BCC_TABLE);
  scan.take_listed(BCC_R);
  std::vector<char> buffer;
  const int lines = bcc_total_lines(document);
  const int last = std::min(request->last_line, lines - 1);
  for (int line = std::max(0, request->first_line); line <= last; ++line) {
    if (run_flag.load(std::memory_order_relaxed) == 0) return ERROR_CANCEL;
    std::string_view text;
    if (!read_text(document, line, buffer, &text)) break;
    for (size_t i = text.find('<'); i != std::string_view::npos; i = text.find('<', i + 1)) {
      const size_t close = text.find('>', i + 1);
      if (close == std::string_view::npos || close - i - 1 > 32) continue;
      const std::string_view name = text.substr(i + 1, close - i - 1);
      const int start = static_cast<int>(i), end = static_cast<int>(close);
      int r = 0;
      if (equals_ignoring_case(name, "TABLE"))
        r = scan.open(BCC_TABLE, line, end + 1, start, end);
      else if (equals_ignoring_case(name, "R"))
        r = scan.open(BCC_R, line, end + 1, start, end);
      else if (equals_ignoring_case(name, "/TABLE"))
        r = scan.close(BCC_TABLE, line, start, end);
      else if (equals_ignoring_case(name, "/R"))
        r = scan.close(BCC_R, line, start, end);
      if (r < 0) return r;
    }
  }
  return scan.finish({BCC_TABLE, BCC_R});
}

int bg_color_code::update_eda_c_like(bcc_upcontext_s* request, int embedded) {
  constexpr uint16_t type = BCC_BLOCK_COMMENT | BCC_HIDES_MARKUP;
  context_scan scan(*this, request);
  scan.take_listed(type);
  std::vector<char> buffer;
  const int lines = bcc_total_lines(document);
  const int last = std::min(request->last_line, lines - 1);
  bool done = false;
  for (int line = std::max(0, request->first_line); line <= last && !done; ++line) {
    if (run_flag.load(std::memory_order_relaxed) == 0) return ERROR_CANCEL;
    std::string_view text;
    if (!read_text(document, line, buffer, &text)) break;
    size_t i = line == request->first_line ? static_cast<size_t>(std::max(0, request->first_position)) : 0;
    if (line == last && request->last_position >= 0)
      text = text.substr(0, std::min(text.size(), static_cast<size_t>(request->last_position) + 1));
    while (i < text.size()) {
      if (scan.is_open(type)) {
        const size_t end = text.find("*/", i);
        if (end == std::string_view::npos) break;
        if (const int r = scan.close(type, line, static_cast<int>(end), static_cast<int>(end + 1)); r < 0) return r;
        i = end + 2;
        continue;
      }
      const char c = text[i];
      if (embedded && (text.compare(i, 2, "?>") == 0 ||
                       (text.size() - i >= 9 && equals_ignoring_case(text.substr(i, 9), "</SCRIPT>")))) {
        done = true;
        break;
      }
      if (c == '"' || c == '\'') {
        size_t k = i + 1;
        while (k < text.size() && text[k] != c) k += text[k] == '\\' ? 2 : 1;
        i = k + 1;
        continue;
      }
      if (text.compare(i, 2, "//") == 0) {
        if (embedded && text.find("?>", i) != std::string_view::npos) done = true;
        break;
      }
      if (text.compare(i, 2, "/*") == 0) {
        if (const int r = scan.open(type, line, static_cast<int>(i), static_cast<int>(i), static_cast<int>(i + 1));
            r < 0)
          return r;
        i += 2;
        continue;
      }
      if (text.compare(i, 2, "*/") == 0) {
        if (const int r = scan.close(type, line, static_cast<int>(i), static_cast<int>(i + 1)); r < 0) return r;
        i += 2;
        continue;
      }
      ++i;
    }
  }
  return scan.finish({type});
}

namespace {

constexpr uint32_t SGML_SCRIPT_OPEN = 0x10000061u, SGML_SCRIPT_CLOSE = 0x20000061u;
constexpr uint32_t SGML_STYLE_OPEN = 0x10000069u, SGML_STYLE_CLOSE = 0x20000069u;

// Whether (line, x) lies past the request's end.
bool past_request(const bcc_upcontext_s* request, int line, int x) {
  if (line != request->last_line) return line > request->last_line;
  return request->last_position >= 0 && x > request->last_position;
}

}  // namespace

int bg_color_code::update_eda_sgml(bcc_upcontext_s* request) {
  if (document->document_dtd == nullptr) dtd::set_edit_file_dtd(document, 0, 0);
  if (!markup) {
    markup.reset(new (std::nothrow) sgml_access());
    if (!markup) return ERROR_MEMORY;
  }
  sgml_access& access = *markup;
  if (const int r = access.setup(document, -1, -1, -1, -1); r < 0) return r;
  sgml_parse& parse = access.parse;
  parse.set_comment_mode(2);  // a comment is one item, whatever it holds
  const int lines = bcc_total_lines(document);
  if (lines <= 0 || request->first_line >= lines) return 0;
  if (const int r = parse.set_parse_position(std::max(0, request->first_position), std::max(0, request->first_line));
      r < 0)
    return r;
  context_scan scan(*this, request);
  scan.take_listed(BCC_SCRIPT);
  scan.take_listed(BCC_STYLE);

  // The block comments of a script or PHP block, from (line, x) to the
  // position before (end_line, end_x); the run's slots widen this scan.
  auto embedded = [&](int line, int x, int end_line, int end_x) {
    if (line < request->first_line || (line == request->first_line && x < request->first_position)) {
      line = request->first_line;
      x = request->first_position;
    }
    if (end_line < line || (end_x <= 0 && end_line == line)) return 0;
    bcc_upcontext_s inner = *request;
    inner.first_line = line;
    inner.first_position = x;
    inner.last_line = end_x > 0 ? end_line : end_line - 1;
    inner.last_position = end_x > 0 ? end_x - 1 : -1;
    if (inner.last_line < inner.first_line) return 0;
    const int r = update_eda_c_like(&inner, 1);
    // The lists moved with the slots the run inserted.
    std::copy(std::begin(inner.list_a), std::end(inner.list_a), std::begin(request->list_a));
    std::copy(std::begin(inner.list_b), std::end(inner.list_b), std::begin(request->list_b));
    std::copy(std::begin(inner.list_c), std::end(inner.list_c), std::begin(request->list_c));
    request->count_a = inner.count_a;
    if (r >= 0) scan.widen_to(inner.last_line);
    return r;
  };

  std::vector<char> item(4096);
  while (true) {
    if (run_flag.load(std::memory_order_relaxed) == 0) return ERROR_CANCEL;
    const int rc = parse.next_item(item.data(), static_cast<int>(item.size()));
    if (rc < 0) {
      if (IsSevere(rc) && rc != ERROR_EOD) return rc;
      break;
    }
    if (past_request(request, parse.item_start_y, parse.item_start_x)) break;
    if (parse.item_type != SPI_TYPE_TAG) continue;
    const int sx = parse.item_start_x, sy = parse.item_start_y;
    const int ex = parse.item_end_x, ey = parse.item_end_y;  // after the item
    const int last_x = std::max(0, ex - 1);
    int r = 0;
    switch (access.element.data.element) {
      case TOKEN_MARKUP_PHP:
        if (sy == ey) break;
        r = scan.store(bcc_slot_s{sx, sy, last_x, ey, static_cast<uint16_t>(BCC_PHP | BCC_HIDES_MARKUP)});
        if (r >= 0) r = embedded(sy, sx + 2, ey, std::max(0, ex - 2));
        break;
      case TOKEN_MARKUP_COMMENT:
        r = scan.store(bcc_slot_s{sx, sy, last_x, ey, static_cast<uint16_t>(BCC_COMMENT | BCC_HIDES_MARKUP)});
        break;
      case SGML_SCRIPT_OPEN:
        r = scan.open(BCC_SCRIPT, ey, ex, sx, last_x);
        break;
      case SGML_STYLE_OPEN:
        r = scan.open(BCC_STYLE, ey, ex, sx, last_x);
        break;
      case SGML_SCRIPT_CLOSE: {
        const bool was_open = scan.is_open(BCC_SCRIPT);
        r = scan.close(BCC_SCRIPT, sy, sx, last_x, sx);
        if (r >= 0 && was_open)
          r = embedded(scan.opened_line(BCC_SCRIPT), scan.opened_position(BCC_SCRIPT), sy, sx);
        break;
      }
      case SGML_STYLE_CLOSE:
        r = scan.close(BCC_STYLE, sy, sx, last_x, sx);
        break;
      default:
        break;
    }
    if (r < 0) return r;
  }
  // A script still open when the scan ends (its closing lies further down
  // or is missing): its block comments in the scanned lines.
  if (scan.is_open(BCC_SCRIPT)) {
    if (const int r = embedded(scan.opened_line(BCC_SCRIPT), scan.opened_position(BCC_SCRIPT),
                               request->last_line + 1, 0);
        r < 0)
      return r;
  }
  return scan.finish({BCC_SCRIPT, BCC_STYLE});
}
