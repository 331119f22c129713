// The quick pass over the TABLE tags before a position (get_context's way
// to the outermost open table), resumed from the points it kept on earlier
// passes while the document's text before them is unchanged: a table
// command on a document written on one long line no longer reads the text
// from the document's start for each table.
#include "FrameWork/SGML/structure/html_table_map_tag_scan.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "FrameWork/Support/documents/kept_by_document.h"
#include "FrameWork/Support/documents/mapped_data.h"

namespace {

// A place the pass stood at between tags: the "<" at (x, y), and the TABLE
// start tags open before it, outermost first.
struct scan_point_s {
  int32_t x, y;
  std::vector<std::pair<int32_t, int32_t>> open;
};

// The points kept for one document, in document order, and the document's
// change count they hold for.
struct table_tag_scan_points {
  const mapped_data* document = nullptr;
  uint64_t count = 0;
  std::vector<scan_point_s> points;
};

// A point is kept at the start tag of each outermost table and after about
// this much text since the last one, so that a pass resumes near any
// position; past the most points kept, every second one goes.
constexpr int64_t POINT_SPACING = 32 * 1024;
constexpr size_t MOST_POINTS = 4096;

// The points of the last few documents passed over, process-wide: a table
// command makes a map of its own, and the points must outlive it. Points of
// a document that is gone are only looked at for a document at the same
// place, whose change count then answers "unknown".
kept_by_document<table_tag_scan_points, 4>& kept_points() {
  static kept_by_document<table_tag_scan_points, 4> kept;
  return kept;
}

bool before_or_at(int ax, int ay, int bx, int by) { return ay < by || (ay == by && ax <= bx); }

// Whether a character goes on a tag's name.
inline bool is_name_character(char c) {
  const char lower = static_cast<char>(c | 0x20);
  return (lower >= 'a' && lower <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == ':' || c == '_' || c == '.';
}

// Drops the points the document's changes since their count may have made
// wrong: those past the earliest change (text before a point must be as it
// was), or all of them when the document cannot tell.
void check_points(mapped_data* document, table_tag_scan_points* points) {
  if (points->document != document) {
    points->points.clear();
  } else if (!points->points.empty()) {
    int column = 0, line = 0;
    const int changed = document->get_earliest_change_since(points->count, &column, &line);
    if (changed < 0) {
      points->points.clear();
    } else if (changed > 0) {
      auto& list = points->points;
      list.erase(std::find_if(list.begin(), list.end(),
                              [&](const scan_point_s& p) { return !before_or_at(p.x, p.y, column, line); }),
                 list.end());
    }
  }
  points->document = document;
  points->count = document->get_text_change_count();
}

// Puts the points found by one pass among the kept ones, in order.
void merge_points(table_tag_scan_points* points, std::vector<scan_point_s>* found) {
  if (found->empty()) return;
  auto& list = points->points;
  const auto later = [](const scan_point_s& a, const scan_point_s& b) {
    return a.y < b.y || (a.y == b.y && a.x < b.x);
  };
  const auto same = [](const scan_point_s& a, const scan_point_s& b) {
    return a.x == b.x && a.y == b.y;
  };
  try {
    for (auto& p : *found) list.push_back(std::move(p));
    std::stable_sort(list.begin(), list.end(), later);
    list.erase(std::unique(list.begin(), list.end(), same), list.end());
    if (list.size() > MOST_POINTS) {
      size_t kept = 0;
      for (size_t k = 0; k < list.size(); k += 2) list[kept++] = std::move(list[k]);
      list.resize(kept);
    }
  } catch (const std::bad_alloc&) {
    list.clear();
  }
}

// One pass over the text before the position that counts the TABLE start
// and end tags, passing over comments, declarations and quoted attribute
// values; `points` are checked against the document's changes, used and
// added to.
int pass_table_tags(mapped_data* document, int x, int y, int* tx, int* ty, table_tag_scan_points* points) {
  enum { text, open, bang, bang_dash, comment, declaration, start_name, end_name, in_tag, quoted } state = text;
  std::vector<std::pair<int, int>> open_tables;
  // The pass starts at the last point kept at or before the position; the
  // pass is in text there, with the tables open that the point lists.
  int from_x = 0, from_y = 0;
  if (points) {
    check_points(document, points);
    const auto& list = points->points;
    auto it = std::upper_bound(list.begin(), list.end(), std::make_pair(y, x),
                               [](const std::pair<int, int>& at, const scan_point_s& p) {
                                 return at.first < p.y || (at.first == p.y && at.second < p.x);
                               });
    if (it != list.begin()) {
      --it;
      from_x = it->x;
      from_y = it->y;
      open_tables = it->open;
    }
  }
  std::vector<scan_point_s> found;
  int64_t at_bytes = 0, last_point_bytes = 0;
  // Lines are read where the document holds them; a line buffer only for
  // those it does not (made at the first, not cleared: each line read
  // fills what the scan looks at).
  std::unique_ptr<char[]> line;
  char name[12] = {};
  int name_length = 0, dashes = 0, comment_chars = 0, tag_x = 0, tag_y = 0;
  char quote = 0;
  const int lines = document->get_total_lines();
  for (int ly = from_y; ly <= y && ly < lines + 1; ++ly) {
    int length = 0;
    const char* at = "";
    if (ly < lines) {
      const int in_place = document->read_line_in_place(ly, &at, &length);
      if (in_place < 0) return -1;
      if (in_place == 0) {
        if (!line) line.reset(new (std::nothrow) char[static_cast<size_t>(document->max_line_length) + 16]);
        if (!line || document->read_line(ly, line.get(), &length) < 0) return -1;
        at = line.get();
      }
    }
    for (int lx = ly == from_y ? std::min(from_x, length) : 0; lx <= length; ++lx) {
      // Inside a tag, the names and spaces up to the next quote or bracket
      // are passed over at once.
      if (state == in_tag && lx < length) {
        static const auto stops = [] {
          std::array<bool, 256> table{};
          for (unsigned char c : {'"', '\'', '>', '<'}) table[c] = true;
          return table;
        }();
        while (lx < length && !stops[static_cast<unsigned char>(at[lx])]) ++lx;
      }
      // A tag's name is read at once up to its first other character.
      if ((state == start_name || state == end_name) && lx < length) {
        for (char c = at[lx]; is_name_character(c); c = at[lx]) {
          if (name_length < static_cast<int>(sizeof name) - 1) name[name_length] = static_cast<char>(c | 0x20);
          ++name_length;
          if (++lx == length) break;
        }
      }
      // Text and quoted values are passed over a search at a time.
      if ((state == text || state == quoted) && lx < length) {
        const void* hit = std::memchr(at + lx, state == text ? '<' : quote, static_cast<size_t>(length - lx));
        // A quoted value that runs past its line's end: the tokenizer may
        // end it, and the tag, elsewhere than this pass would.
        if (state == quoted && !hit) return -1;
        const int end = hit ? static_cast<int>(static_cast<const char*>(hit) - at) : length;
        // Markup inside a quoted value: the value may be unclosed, and the
        // tokenizer may end the tag where this pass would not.
        if (state == quoted && (std::memchr(at + lx, '<', static_cast<size_t>(end - lx)) ||
                                std::memchr(at + lx, '>', static_cast<size_t>(end - lx))))
          return -1;
        lx = end;
        // Between tags, where a pass may start again.
        if (state == text && points && lx < length && at_bytes + lx - last_point_bytes >= POINT_SPACING &&
            before_or_at(lx, ly, x, y)) {
          try {
            found.push_back({lx, ly, open_tables});
          } catch (const std::bad_alloc&) {
          }
          last_point_bytes = at_bytes + lx;
        }
      }
      const bool past = ly > y || (ly == y && lx > x);
      if (past && state != open && state != start_name && state != end_name) goto done;
      // The line's end reads as a space.
      const char c = lx < length ? at[lx] : '\n';
      switch (state) {
        case text:
          if (c == '<') {
            state = open;
            tag_x = lx;
            tag_y = ly;
          }
          break;
        case open:
          if (c == '!') {
            state = bang;
          } else if (c == '?') {
            state = declaration;
          } else if (c == '/') {
            state = end_name;
            name_length = 0;
          } else if ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') {
            state = start_name;
            name[0] = static_cast<char>(c | 0x20);
            name_length = 1;
          } else {
            state = c == '<' ? open : text;
            tag_x = lx;
            tag_y = ly;
          }
          break;
        case bang:
          if (c == '[') return -1;
          state = c == '-' ? bang_dash : c == '>' ? text : declaration;
          break;
        case bang_dash:
          state = c == '-' ? comment : c == '>' ? text : declaration;
          dashes = 0;
          comment_chars = 0;
          break;
        case comment:
          // "<!-->" and "<!--->": the tokenizer may end the comment there,
          // where this pass would read on; only a full scan can tell.
          if (c == '>' && comment_chars < 2 && dashes == comment_chars) return -1;
          if (c == '>' && dashes >= 2) state = text;
          dashes = c == '-' ? dashes + 1 : 0;
          ++comment_chars;
          break;
        case declaration:
          if (c == '>') state = text;
          break;
        case start_name:
        case end_name: {
          if (is_name_character(c)) {
            if (name_length < static_cast<int>(sizeof name) - 1) name[name_length] = static_cast<char>(c | 0x20);
            ++name_length;
            break;
          }
          const auto named = [&](const char* word, int size) {
            return name_length == size && std::memcmp(name, word, static_cast<size_t>(size)) == 0;
          };
          const bool is_table = named("table", 5);
          const bool before = tag_y < y || (tag_y == y && tag_x < x);
          if (state == start_name) {
            if (named("script", 6) || named("style", 5) || named("textarea", 8) || named("xmp", 3) ||
                named("plaintext", 9) || named("listing", 7))
              return -1;
            // A table's part outside every table: the tokenizer opens what
            // it implies, and a table after it may not stay open where it
            // would alone.
            if (open_tables.empty() && before &&
                (named("td", 2) || named("th", 2) || named("tr", 2) || named("tbody", 5) || named("thead", 5) ||
                 named("tfoot", 5) || named("caption", 7) || named("col", 3) || named("colgroup", 8)))
              return -1;
            if (is_table && (before || (tag_y == y && tag_x == x))) {
              // An outermost table's start tag: a pass may start again there.
              if (points && open_tables.empty()) {
                try {
                  found.push_back({tag_x, tag_y, {}});
                } catch (const std::bad_alloc&) {
                }
                last_point_bytes = at_bytes + lx;
              }
              open_tables.emplace_back(tag_x, tag_y);
            }
          } else if (is_table && before) {
            // An end tag whose name runs on into other than a space or its
            // end may not read as an end tag at all.
            if (open_tables.empty() || (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '>')) return -1;
            open_tables.pop_back();
          }
          if (past) goto done;
          state = in_tag;
          [[fallthrough]];
        }
        case in_tag:
          if (c == '"' || c == '\'') {
            quote = c;
            state = quoted;
          } else if (c == '>') {
            state = text;
          } else if (c == '<') {
            return -1;
          }
          break;
        case quoted:
          if (c == quote) state = in_tag;
          break;
      }
    }
    at_bytes += length + 1;
  }
done:
  if (points) merge_points(points, &found);
  if (open_tables.empty()) return 0;
  *tx = open_tables.front().first;
  *ty = open_tables.front().second;
  return 1;
}

}  // namespace

namespace tmap {

// The document's kept points go into the pass and come back after it.
int outermost_table_by_tags(mapped_data* document, int x, int y, int* tx, int* ty) {
  table_tag_scan_points kept = kept_points().take(document);
  const int result = pass_table_tags(document, x, y, tx, ty, &kept);
  kept_points().put(std::move(kept));
  return result;
}

}  // namespace tmap

