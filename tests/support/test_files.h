#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace testing_support {

// A file of tests/fixtures by name.
inline std::string Fixture(const std::string& name) { return std::string(QMT_FIXTURES_DIR) + "/" + name; }

// A whole file's bytes as they stand, CR and LF included; empty when it cannot be read.
inline std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

}  // namespace testing_support
