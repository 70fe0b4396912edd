#include "registers/text_file_reader.h"

namespace qmt {

TextFileReader::TextFileReader(const std::string& path) : file_(path, std::ios::binary) {
  if (!file_) throw TextFileError("cannot open " + path);
}

std::string TextFileReader::ReadChars(int16_t) { return {}; }
void TextFileReader::SkipLine() {}
bool TextFileReader::AtEnd() { return true; }

}  // namespace qmt
