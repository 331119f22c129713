// The 27 known META keywords with their General Meta Entry captions, help
// texts and kinds ("Document Destribution" is the system's own text).
#include "FrameWork/Format/head/meta_keywords.h"

namespace {

const meta_keyword_s known_keywords[META_KEYWORD_COUNT] = {
    {"Author", "Document Author", 3701, 0},
    {"Classification", "Document Classification", 3702, 0},
    {"Copyright", "Document Copyright", 3703, 0},
    {"Date", "Document Date", 3704, 0},
    {"Description", "Document Description", 3705, 0},
    {"Distribution", "Document Destribution", 3706, 0},
    {"Generator", "Document Generator", 3707, 0},
    {"Identifier", "Document Identifier", 3708, 0},
    {"Keywords", "Search/Indexing Keywords", 3709, -1},
    {"Resource-Type", "Resource Type", 3710, 0},
    {"Revised", "Revision Information", 3711, 0},
    {"Robots", "Web Robots/Crawlers", 3712, 0},
    {"Title", "Extended Title", 3713, 0},
    {"Charset", "Character Set", 3714, 3},
    {"Content-Language", "Content Language Type", 3715, 0},
    {"Content-Script-Type", "Content Script Type", 3716, 0},
    {"Content-Style-Type", "Content Style Type", 3717, 1},
    {"Content-Type", "Content Type", 3718, 1},
    {"Expires", "Expires", 3719, 0},
    {"Page-Enter", "Page Enter", 3720, 0},
    {"Page-Exit", "Page Exit", 3721, 0},
    {"PICS-Label", "Platform-Independent Content Scheme", 3722, 0},
    {"Pragma", "Browser Pragma", 3723, 0},
    {"Refresh", "Refresh Page", 3724, 1},
    {"Set-Cookie", "Set Cookie", 3725, 1},
    {"Site-Enter", "Site Enter", 3726, 0},
    {"Site-Exit", "Site Exit", 3727, 0},
};

char fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c; }

bool same_keyword(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (fold(*a) != fold(*b)) return false;
  return *a == *b;
}

}  // namespace

int meta_keyword_index(const char* keyword) {
  if (keyword == nullptr) return -1;
  for (int i = 0; i < META_KEYWORD_COUNT; ++i)
    if (same_keyword(keyword, known_keywords[i].keyword)) return i;
  return -1;
}

const meta_keyword_s& meta_keyword(int index) { return known_keywords[index]; }
