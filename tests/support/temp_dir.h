/*
 * Each object creates a folder under the system temporary directory, named "zentak-test-" followed
 * by two std::random_device numbers, and removes it with everything in it when the object is
 * destroyed. UseAsRoots points paths::SetRoots at its "res" and "data" subfolders. Write and Read
 * are static helpers for whole files.
 */
#pragma once
// A fresh folder per test, removed afterwards; also points the program's folders at it.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "common/paths.h"

class TempDir {
 public:
  TempDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("zentak-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    // The error_code overload keeps the destructor from throwing when removal fails; such an error
    // is ignored.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  // Resource folder "res/", data folder "data/" below this folder.
  void UseAsRoots() {
    std::filesystem::create_directories(path_ / "res");
    std::filesystem::create_directories(path_ / "data");
    // The folders are created first, so the roots already exist when SetRoots receives them.
    paths::SetRoots(path_ / "res", path_ / "data");
  }

  static void Write(const std::filesystem::path& p, const std::string& content) {
    // Creating the parent folders lets a test write nested paths such as "data/a/b.txt" in one
    // call.
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
  }
  static std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    // Returns the bytes unchanged; a file that is missing or cannot be read gives an empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

 private:
  std::filesystem::path path_;
};
