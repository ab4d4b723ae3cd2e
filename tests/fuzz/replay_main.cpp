// Feeds files to a fuzz target as ordinary test runs: every argument is a
// file or a folder of files (missing folders are skipped). The sanitizers
// report memory faults; an input that takes longer or more memory than the
// fuzzing allows (a saved timeout or out-of-memory reproducer) fails too.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  std::vector<fs::path> fichiers;
  for (int i = 1; i < argc; ++i) {
    const fs::path p(argv[i]);
    if (fs::is_directory(p)) {
      for (const auto& e : fs::directory_iterator(p))
        if (e.is_regular_file() && e.path().filename().string()[0] != '.') fichiers.push_back(e.path());
    } else if (fs::is_regular_file(p)) {
      fichiers.push_back(p);
    }
  }
  std::sort(fichiers.begin(), fichiers.end());
  // A few kilobytes never justify seconds of work or a hundred megabytes
  // (growth of the peak, the application being loaded); the fuzzing
  // (run_fuzz.sh) stops at 5 s per input and 64 MB per allocation.
  constexpr double kSecondesMax = 5;
  constexpr long kMoMax = 100;
  auto pic = [] {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return r.ru_maxrss / 1024;
  };
  if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
  int echecs = 0;
  for (const fs::path& p : fichiers) {
    std::ifstream in(p, std::ios::binary);
    const std::vector<char> octets{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const long avant = pic();
    const auto debut = std::chrono::steady_clock::now();
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(octets.data()), octets.size());
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
    const long mo = pic() - avant;
    const bool trop = s > kSecondesMax || mo > kMoMax;
    std::fprintf(stderr, "%s%s (%zu bytes): %.2f s, +%ld MB\n", trop ? "TOO COSTLY: " : "", p.c_str(), octets.size(), s,
                 mo);
    echecs += trop;
  }
  std::fprintf(stderr, "%zu file(s) replayed\n", fichiers.size());
  return fichiers.empty() || echecs ? 1 : 0;
}
