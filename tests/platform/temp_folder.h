// A fresh folder under the build tree for one test, removed with its contents
// afterwards.
#pragma once
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace velka::test {

class TempFolder {
 public:
  TempFolder() {
    std::filesystem::create_directories(VELKA_BINARY_DIR "/test-tmp");
    std::string pattern = VELKA_BINARY_DIR "/test-tmp/dosXXXXXX";
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TempFolder() {
    if (!path_.empty()) std::filesystem::remove_all(path_);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& relative) const { return path_ + "/" + relative; }

  // Writes a file (making its folders) with the given contents.
  void Write(const std::string& relative, const std::string& contents = "x") const {
    const std::filesystem::path file = path_ + "/" + relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << contents;
  }
  std::string Read(const std::string& relative) const {
    std::ifstream in(path_ + "/" + relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool Has(const std::string& relative) const { return std::filesystem::exists(path_ + "/" + relative); }

 private:
  std::string path_;
};

}  // namespace velka::test
