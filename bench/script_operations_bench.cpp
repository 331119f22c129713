// Speed of the loader's literal translators and of building one statement's
// operation list, which every compiled statement goes through once.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_literals.h"
#include "FrameWork/Support/core/string_pool.h"

namespace {

void BM_TranslateNumber(benchmark::State& state) {
  // The words mix a plain decimal, a hexadecimal, a leading zero, the largest unsigned 64-bit
  // value, a fraction and an exponent, so both the integer and the real result variable are
  // passed. The 6 below must match their number.
  const char* words[] = {"12", "0x1F", "013", "18446744073709551615", "12.1", "1.2E+5"};
  uint64_t integer = 0;
  double real = 0;
  int at = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(script_literal::translate_number(words[at], &integer, &real));
    at = (at + 1) % 6;
  }
}
BENCHMARK(BM_TranslateNumber);

void BM_TranslateTextWithEscapes(benchmark::State& state) {
  std::string inside;
  // The doubled backslashes leave the escapes untranslated in the text. One copy is 24 characters
  // long, so the 16 copies make 384 bytes of input.
  for (int n = 0; n < 16; ++n) inside += "plain text \\t\\x41\\101\\\" ";
  std::string text;
  char detail[script_literal::DETAIL_SIZE];
  for (auto _ : state) {
    script_literal::translate_text(inside.data(), static_cast<int>(inside.size()), &text, detail);
    benchmark::DoNotOptimize(text.data());
  }
  // Counts the bytes read, not the length of the translated text.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(inside.size()));
}
BENCHMARK(BM_TranslateTextWithEscapes);

// One loaded statement's terms copied back into the working arrays, then
// its list built again.
void BM_CreateOperationList(benchmark::State& state) {
  script object;
  xStringPool pool{"bench source"};
  std::string text = "int a, b, c, d, e, f;\na = b * (c + d) - e / f + (a << 2) * b % c;\n";
  pool.append_string(text.data(), static_cast<int>(text.size()));
  object.source = &pool;
  object.keyword_load();
  if (object.load() < 0) {
    state.SkipWithError("load failed");
    return;
  }
  sl_program_s& p = object.program;
  // Statement 0 is the declaration line, so index 1 is the assignment to be measured.
  const sl_statement_s* entry = p.epm.at(1);
  sl_term_s terms[SL_MAX_TERMS] = {};
  int count = 0;
  // The statement's terms lie one after another from first_term up to an SL_TERM_END term. The
  // count leaves that end term out, and the copy below takes count + 1 terms to bring it along.
  while (count < SL_MAX_TERMS && p.esm.at(entry->first_term + count) &&
         p.esm.at(entry->first_term + count)->type != SL_TERM_END)
    ++count;
  std::memcpy(terms, p.esm.at(entry->first_term), sizeof(sl_term_s) * static_cast<size_t>(count + 1));
  // As the parser leaves them: nothing folded yet.
  for (int n = 0; n <= count; ++n) terms[n].w_flags = 0, terms[n].w_orx = 0;
  for (auto _ : state) {
    // Building the list works on these terms in place, so each pass starts from the saved copy;
    // the small copy is part of the measured time.
    std::memcpy(p.terms, terms, sizeof(sl_term_s) * static_cast<size_t>(count + 1));
    benchmark::DoNotOptimize(object.create_operation_list());
  }
  // An item here is one term of the statement, without the end term.
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_CreateOperationList);

}  // namespace

BENCHMARK_MAIN();
