// Reading the markup of a hypertext link control: the shown text and the
// links of its <a> tags.
#include "Platform/win/syslink_markup.h"

#include "Platform/win/controls.h"

namespace win::detail {

namespace {

char16_t lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

bool starts_with_no_case(const std::u16string& text, size_t at, const char16_t* word) {
  for (size_t i = 0; word[i]; ++i)
    if (at + i >= text.size() || lower(text[at + i]) != word[i]) return false;
  return true;
}

bool blank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// The attributes of an opening tag between "<a" and its ">": href and id,
// quoted with either quote or not at all; others are passed over.
void read_attributes(const std::u16string& markup, size_t i, size_t end, syslink_anchor* link) {
  const std::u16string& tag = markup;
  while (i < end) {
    while (i < end && blank(tag[i])) ++i;
    size_t name_start = i;
    while (i < end && !blank(tag[i]) && tag[i] != u'=') ++i;
    std::u16string name;
    for (size_t k = name_start; k < i && name.size() < 8; ++k) name += lower(tag[k]);
    while (i < end && blank(tag[i])) ++i;
    if (i >= end || tag[i] != u'=') {
      if (i == name_start) ++i;  // a stray character
      continue;
    }
    ++i;
    while (i < end && blank(tag[i])) ++i;
    std::u16string value;
    if (i < end && (tag[i] == u'"' || tag[i] == u'\'')) {
      char16_t quote = tag[i++];
      size_t close = i;
      while (close < end && tag[close] != quote) ++close;
      value = tag.substr(i, close - i);
      i = close + 1;
    } else {
      size_t stop = i;
      while (stop < end && !blank(tag[stop])) ++stop;
      value = tag.substr(i, stop - i);
      i = stop;
    }
    if (name == u"href") link->url = value.substr(0, L_MAX_URL_LENGTH - 1);
    if (name == u"id") link->id = value.substr(0, MAX_LINKID_TEXT - 1);
  }
}

}  // namespace

void parse_syslink_markup(const std::u16string& markup, std::u16string* shown, std::vector<syslink_anchor>* links) {
  shown->clear();
  links->clear();
  // Once no ">" follows, no later "<a" can open a link either: the search
  // is made once, not again for every "<a".
  bool closable = true;
  size_t i = 0;
  while (i < markup.size()) {
    size_t close = std::u16string::npos;
    bool opens = closable && starts_with_no_case(markup, i, u"<a") &&
                 (i + 2 < markup.size() && (markup[i + 2] == u'>' || blank(markup[i + 2])));
    if (opens) {
      close = markup.find(u'>', i);
      closable = close != std::u16string::npos;
    }
    if (close == std::u16string::npos) {
      *shown += markup[i++];
      continue;
    }
    syslink_anchor link;
    read_attributes(markup, i + 2, close, &link);
    link.begin = shown->size();
    i = close + 1;
    while (i < markup.size() && !starts_with_no_case(markup, i, u"</a>")) *shown += markup[i++];
    if (i < markup.size()) i += 4;
    link.end = shown->size();
    links->push_back(std::move(link));
  }
}


}  // namespace win::detail
