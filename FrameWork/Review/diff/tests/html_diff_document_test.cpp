// html_diff on a real page and a mutated copy of it: the edit script is as
// short as an independent search finds, both outputs rebuild their side,
// the applied output reads as the revised words, the base output is the base,
// and memory stays within a fixed multiple of the input.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/Review/diff/html_diff.h"

// Allocation counters of this test program: bytes in use and their peak.
namespace {
std::atomic<long long> bytes_in_use{0}, peak_bytes{0};
}

void* operator new(size_t size) {
  auto* block = static_cast<size_t*>(std::malloc(size + sizeof(max_align_t)));
  if (!block) throw std::bad_alloc();
  *block = size;
  const long long now = bytes_in_use += static_cast<long long>(size);
  long long peak = peak_bytes.load();
  while (now > peak && !peak_bytes.compare_exchange_weak(peak, now)) {
  }
  return reinterpret_cast<char*>(block) + sizeof(max_align_t);
}
void* operator new[](size_t size) { return operator new(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  try {
    return operator new(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return operator new(size, std::nothrow); }
void operator delete(void* pointer) noexcept {
  if (!pointer) return;
  auto* block = reinterpret_cast<size_t*>(static_cast<char*>(pointer) - sizeof(max_align_t));
  bytes_in_use -= static_cast<long long>(*block);
  std::free(block);
}
void operator delete[](void* pointer) noexcept { operator delete(pointer); }
void operator delete(void* pointer, size_t) noexcept { operator delete(pointer); }
void operator delete[](void* pointer, size_t) noexcept { operator delete(pointer); }

namespace {

std::string read_page() {
  std::ifstream in(QVXDIFF_TEST_DATA "/html.parser.html", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// At every step-th blank outside the markup: a word replaced, deleted or
// inserted in turn.
std::string mutate(const std::string& text, int step) {
  std::string out;
  int blanks = 0, turn = 0;
  bool in_tag = false;
  for (size_t i = 0; i < text.size(); i++) {
    out += text[i];
    if (text[i] == '<') in_tag = true;
    if (text[i] == '>') in_tag = false;
    if (in_tag || text[i] != ' ' || ++blanks % step) continue;
    switch (turn++ % 3) {
      case 0:
        out += "changed ";
        while (i + 1 < text.size() && text[i + 1] != ' ' && text[i + 1] != '<') i++;
        break;
      case 1:
        while (i + 1 < text.size() && text[i + 1] != ' ' && text[i + 1] != '<') i++;
        break;
      default:
        out += "added ";
    }
  }
  return out;
}

// The edit distance by the plain forward search (one V array, no middle
// snake): the reference the linear-space search must equal.
int reference_distance(const html_diff& diff) {
  std::vector<std::string> a, b;
  for (const html_diff_word_s& w : diff.base_words()) a.push_back(diff.word_text(w));
  for (const html_diff_word_s& w : diff.revised_words()) b.push_back(diff.word_text(w));
  const int n = static_cast<int>(a.size()), m = static_cast<int>(b.size());
  std::vector<int> v(static_cast<size_t>(2 * (n + m) + 3), 0);
  const int offset = n + m + 1;
  for (int d = 0; d <= n + m; d++) {
    for (int k = -d; k <= d; k += 2) {
      int x = (k == -d || (k != d && v[k - 1 + offset] < v[k + 1 + offset])) ? v[k + 1 + offset]
                                                                              : v[k - 1 + offset] + 1;
      int y = x - k;
      while (x < n && y < m && a[x] == b[y]) x++, y++;
      v[k + offset] = x;
      if (x >= n && y >= m) return d;
    }
  }
  return -1;
}

// The word texts, a run of white-space words as one.
std::vector<std::string> texts_of(const html_diff& diff, const std::vector<html_diff_word_s>& words) {
  std::vector<std::string> texts;
  for (const html_diff_word_s& word : words) {
    std::string text = diff.word_text(word);
    if (text == " " && !texts.empty() && texts.back() == " ") continue;
    texts.push_back(std::move(text));
  }
  return texts;
}

std::string with_line_ends(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); i++) {
    if (text[i] == '\r') continue;
    if (text[i] == '\n') out += '\r';
    out += text[i];
  }
  if (out.size() < 2 || out.compare(out.size() - 2, 2, "\r\n") != 0) out += "\r\n";
  return out;
}

TEST(html_diff_document, PageAgainstMutatedCopy) {
  const std::string base = read_page();
  ASSERT_GT(base.size(), 10000u);
  for (const int step : {7, 40, 300}) {
    const std::string revised = mutate(base, step);
    html_diff diff;
    diff.quiet = 1;
    ASSERT_EQ(diff.build_differences(base.c_str(), revised.c_str()), 0);
    EXPECT_EQ(diff.distance(), reference_distance(diff)) << "step " << step;
    std::string out;
    ASSERT_EQ(diff.create_output(html_diff::OUTPUT_APPLIED, &out), 0);
    // Read again, the applied output holds the revised words (spacing,
    // attributes and absorbed tags that do not count stay the base's; the
    // tokenizer may cut one run of white space in two).
    html_diff again;
    again.quiet = 1;
    ASSERT_EQ(again.build_differences(out.c_str(), with_line_ends(revised).c_str()), 0);
    EXPECT_EQ(texts_of(again, again.base_words()), texts_of(again, again.revised_words())) << "step " << step;
    ASSERT_EQ(diff.create_output(html_diff::OUTPUT_BASE, &out), 0);
    EXPECT_TRUE(out == with_line_ends(base)) << "step " << step;
  }
}

// A pair of about 2 MB with about one word in a hundred changed.
TEST(html_diff_document, MemoryStaysLinear) {
  const std::string page = read_page();
  std::string base;
  while (base.size() < 2000000) base += page;
  const std::string revised = mutate(base, 100);
  const long long input = static_cast<long long>(base.size() + revised.size());
  const long long before = bytes_in_use.load();
  peak_bytes = before;
  {
    html_diff diff;
    diff.quiet = 1;
    ASSERT_EQ(diff.build_differences(base.c_str(), revised.c_str()), 0);
    EXPECT_GT(diff.distance(), 0);
    std::string out;
    ASSERT_EQ(diff.create_output(html_diff::OUTPUT_MARKED, &out), 0);
  }
  const long long used = peak_bytes.load() - before;
  EXPECT_LT(used, 40 * input) << "peak " << used << " for " << input << " input bytes";
  RecordProperty("peak_bytes", std::to_string(used));
  RecordProperty("input_bytes", std::to_string(input));
}

}  // namespace
