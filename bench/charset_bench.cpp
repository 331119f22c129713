// Character-set translation of UTF-16 text to ASCII through the "UNICODE to
// ASCII" set. With CHARSET_BENCH_FILE naming a UTF-16LE file (as
// bench/charset_vs_iconv.sh writes it) the file's text is translated;
// otherwise a made text of about 10 MB: Western European prose with its
// accented letters, quotes, dashes and currency signs.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FrameWork/Font/charset/charset.h"

namespace {

std::u16string made_text() {
  const std::u16string sample =
      u"Caf\u00e9 cr\u00e8me \u2014 \u201cna\u00efve\u201d r\u00e9sum\u00e9 for 12 \u20ac, "
      u"Stra\u00dfe \u00fcber M\u00fcnchen; \u00bd price \u2122 \u00a9 2024\u2026 Plain words and numbers 0123456789.\r\n";
  std::u16string text;
  while (text.size() * 2 < 10'000'000) text += sample;
  return text;
}

std::u16string file_text(const char* name) {
  std::ifstream file(name, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::u16string text(bytes.size() / 2, u'\0');
  for (size_t i = 0; i < text.size(); ++i)
    text[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                    static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
  return text;
}

void BM_translate_wide_to_ascii(benchmark::State& state) {
  const char* name = std::getenv("CHARSET_BENCH_FILE");
  const std::u16string text = name ? file_text(name) : made_text();
  const int size = static_cast<int>(text.size() * 23 + 2);
  std::vector<char> out(static_cast<size_t>(size));
  charset translator;
  if (translator.set_font("UNICODE_to_ASCII", -1) < 0) {
    state.SkipWithError("no UNICODE_to_ASCII set");
    return;
  }
  for (auto _ : state) {
    translator.reset_error_data();
    int length = translator.translate_string(text.c_str(), out.data(), size);
    benchmark::DoNotOptimize(length);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size() * 2));
  if (const char* out_name = std::getenv("CHARSET_BENCH_OUT")) {
    translator.translate_string(text.c_str(), out.data(), size);
    std::ofstream(out_name, std::ios::binary) << out.data();
  }
}
BENCHMARK(BM_translate_wide_to_ascii)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
