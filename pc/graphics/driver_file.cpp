#include "pc/graphics/driver_file.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "pc/graphics/graphics.h"

namespace pc::gfx {
namespace {

constexpr std::size_t kLargestDriver = 64 * 1024;

bool same_name(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

int load_driver_file(std::string_view directory, std::string_view name) {
  namespace fs = std::filesystem;
  const fs::path dir = directory.empty() ? fs::path(".") : fs::path(directory);
  const std::string wanted = std::string(name) + ".BGI";

  // DOS names have no letter case; of several files that differ only in case, the
  // first in byte order is taken, so the choice does not depend on the directory order.
  std::error_code ec;
  std::vector<fs::path> found;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (same_name(it->path().filename().string(), wanted)) found.push_back(it->path());
  if (found.empty()) return dos::grFileNotFound;
  const fs::path file = *std::min_element(found.begin(), found.end());

  if (fs::is_directory(file, ec)) return dos::grIOerror;
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (f == nullptr) return dos::grIOerror;
  // One byte more than a driver may have tells a file that is too large.
  std::vector<unsigned char> bytes(kLargestDriver + 1);
  const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) return dos::grIOerror;
  if (got < 2 || bytes[0] != 'p' || bytes[1] != 'k') return dos::grInvalidDriver;
  if (got > kLargestDriver) return dos::grNoLoadMem;
  return dos::grOk;
}

}  // namespace pc::gfx
