// A main for replaying a fuzz target's inputs without libFuzzer, so that a
// target can be run over its corpus by a compiler that has no libFuzzer
// (g++ with -fsanitize=address,undefined): each argument is a file, or a
// folder whose files are all run, one call of LLVMFuzzerTestOneInput each.
// A fault stops the run with the sanitizer's report; else it prints how
// many inputs ran. "-mutate=SECONDS" then keeps feeding blind mutations of
// those inputs (bytes flipped, inserted, repeated or cut; seeded, so a run
// repeats) for that long: no coverage guidance, only the sanitizers' eyes.
//   g++ -fsanitize=address,undefined -I. fuzz/fuzz_x.cpp fuzz/replay_main.cpp <libraries>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <cstdio>
#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

using input = std::vector<char>;

void replay_file(const std::filesystem::path& file, std::vector<input>* seen) {
  std::ifstream in(file, std::ios::binary);
  seen->emplace_back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(seen->back().data()), seen->back().size());
}

// One blind change of an input, bounded at 64 KiB.
void mutate(input& bytes, std::mt19937& random) {
  auto pick = [&](size_t n) { return n ? static_cast<size_t>(random() % n) : 0; };
  switch (random() % 5) {
    case 0:
      if (!bytes.empty()) bytes[pick(bytes.size())] ^= static_cast<char>(1u << (random() % 8));
      break;
    case 1: bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(pick(bytes.size() + 1)), static_cast<char>(random())); break;
    case 2:
      if (!bytes.empty()) {
        size_t from = pick(bytes.size()), n = 1 + pick(std::min<size_t>(bytes.size() - from, 256));
        input piece(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.begin() + static_cast<std::ptrdiff_t>(from + n));
        for (size_t times = 1 + pick(16); times > 0; --times)
          bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(pick(bytes.size() + 1)), piece.begin(), piece.end());
      }
      break;
    case 3:
      if (!bytes.empty()) bytes.resize(pick(bytes.size()));
      break;
    default: {
      static const char* const tokens[] = {"\r\n", "\n", "\0", "=", "[", "]", ";", "/", "\"", "\xff\xfe", "%s%n"};
      const char* token = tokens[pick(std::size(tokens))];
      bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(pick(bytes.size() + 1)), token, token + std::max<size_t>(std::strlen(token), 1));
    }
  }
  if (bytes.size() > 65536) bytes.resize(65536);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<input> seen;
  int seconds = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "-mutate=", 8) == 0) {
      seconds = std::atoi(argv[i] + 8);
      continue;
    }
    std::filesystem::path path(argv[i]);
    if (std::filesystem::is_directory(path)) {
      for (const auto& entry : std::filesystem::recursive_directory_iterator(path))
        if (entry.is_regular_file()) replay_file(entry.path(), &seen);
    } else {
      replay_file(path, &seen);
    }
  }
  std::printf("%zu inputs ran\n", seen.size());
  if (seconds <= 0 || seen.empty()) return 0;
  std::mt19937 random(110);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  long runs = 0;
  while (std::chrono::steady_clock::now() < end) {
    input bytes = seen[random() % seen.size()];
    for (int changes = 1 + static_cast<int>(random() % 8); changes > 0; --changes) mutate(bytes, random);
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ++runs;
  }
  std::printf("%ld mutated inputs ran\n", runs);
  return 0;
}
