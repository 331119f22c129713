// Coded tags nesting with the document's own inline elements: an element
// of the block (a link, an abbreviation) read as markup is paired with its
// end tag, and a coded element open around one end only is closed there
// and opened again on the other side, so that no two elements cross.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/html/html_style.h"
#include "FrameWork/SGML/html/html_style_detail.h"

namespace {

// Elements without an end tag.
bool nesting_is_void_element(const std::string& name) {
  static const char* const names[] = {"area", "base", "br", "col", "embed", "hr", "img", "input",
                                      "link", "meta", "param", "source", "track", "wbr"};
  return std::any_of(std::begin(names), std::end(names), [&](const char* n) { return name == n; });
}

}  // namespace

// The tags of the block's markup runs between `start` and `end`, each start
// tag paired with its end tag where the block holds both. Items follow one
// another: a comment runs to its "-->", a declaration or instruction to its
// ">", a tag to the first ">" outside its quotes.
void html_style::code_pair_markup(int start, int end, std::vector<hs_markup_item_s>* items) const {
  items->clear();
  struct open_s {
    std::string name;
    size_t item;
  };
  std::vector<open_s> open;
  const char* chars = text.data();
  const auto is_markup = [&](int k) { return k < end && (attributes[static_cast<size_t>(k)].flags & HSA_MARKUP); };
  for (int at = start; at < end;) {
    // Only a markup character '<' begins an item: the others, and all text,
    // are passed over, up to the next '<' at once.
    if (chars[at] != '<') {
      const void* next = std::memchr(chars + at, '<', static_cast<size_t>(end - at));
      if (!next) break;
      at = static_cast<int>(static_cast<const char*>(next) - chars);
    }
    if (!is_markup(at)) {
      ++at;
      continue;
    }
    int stop = at + 1;
    if (chars[at] == '<' && std::strncmp(chars + at, "<!--", 4) == 0) {
      const char* close = std::strstr(chars + at + 4, "-->");
      stop = close ? static_cast<int>(close - chars) + 3 : end;
    } else if (chars[at] == '<') {
      const bool declaration = chars[at + 1] == '!' || chars[at + 1] == '?';
      char quote = 0;
      while (stop < end && is_markup(stop) && (quote || chars[stop] != '>')) {
        if (!declaration && (chars[stop] == '"' || chars[stop] == '\''))
          quote = quote == chars[stop] ? 0 : quote ? quote : chars[stop];
        ++stop;
      }
      if (stop < end && chars[stop] == '>') ++stop;
      if (!declaration && chars[stop - 1] == '>') {
        const bool ending = chars[at + 1] == '/';
        int name_end = at + (ending ? 2 : 1);
        std::string name;
        while (name_end < stop && (std::isalnum(static_cast<unsigned char>(chars[name_end])) ||
                                   chars[name_end] == '-' || chars[name_end] == ':'))
          name += static_cast<char>(std::tolower(static_cast<unsigned char>(chars[name_end++])));
        const bool self_closed = chars[stop - 2] == '/';
        if (!name.empty() && ending) {
          for (size_t i = open.size(); i-- > 0;) {
            if (open[i].name != name) continue;
            hs_markup_item_s item;
            item.start = at;
            item.end = stop;
            item.partner = static_cast<int>(open[i].item);
            (*items)[open[i].item].partner = static_cast<int>(items->size());
            items->push_back(item);
            open.resize(i);
            break;
          }
        } else if (!name.empty() && !self_closed && !nesting_is_void_element(name)) {
          hs_markup_item_s item;
          item.start = at;
          item.end = stop;
          item.opening = true;
          open.push_back({name, items->size()});
          items->push_back(item);
        }
      }
    }
    at = std::max(stop, at + 1);
  }
  // A start tag whose end the block does not hold keeps partner -1: it
  // nests with nothing.
}

// Whether every character from `from` to `to` keeps each property `set`
// puts in force: then no coded element open at `from` is closed before `to`.
bool html_style::code_span_keeps(int from, int to, const hs_attribute_s& set) const {
  const uint8_t* wanted = hs::bytes(&set);
  for (int k = from; k < to; ++k) {
    const uint8_t* have = hs::bytes(&attributes[static_cast<size_t>(k)]);
    for (int b = 1; b < HS_ATTRIBUTE_BYTES; ++b)
      if (wanted[b] && have[b] != wanted[b]) return false;
  }
  return true;
}

// Closes the coded elements above `depth`, top first, keeping them (bottom
// first) in `closed` to be opened again.
int html_style::code_close_down_to(int depth, std::string* output, std::vector<hs_code_entry_s>* closed) {
  closed->clear();
  for (int k = code_depth - 1; k >= depth; --k) {
    access->element.clear_element(hs::closing(code_stack[k].element));
    if (const int rc = code_write_tag(output, hs::closing(code_stack[k].element)); rc < 0) return rc;
  }
  closed->assign(code_stack + depth, code_stack + code_depth);
  code_depth = depth;
  return 0;
}

// Opens the elements `code_close_down_to` closed again, then whatever else
// `in_force` holds that they no longer write.
int html_style::code_reopen_closed(const std::vector<hs_code_entry_s>& closed, hs_attribute_s* in_force,
                                   std::string* output) {
  for (const hs_code_entry_s& entry : closed) {
    if (code_depth >= 16) break;
    code_stack[code_depth] = entry;
    const int rc = code_reopen(code_depth, output);
    if (rc < 0) return rc;
    if (rc == 0) ++code_depth;
  }
  hs_attribute_s now = code_in_force();
  now.flags = in_force->flags;
  return code_open_sequence(&now, in_force, output);
}
