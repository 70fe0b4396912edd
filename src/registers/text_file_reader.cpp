/*
 * Reads a file one byte at a time from a stream opened in binary mode, so line endings arrive
 * untranslated. SkipLine rests on ReadChars and throws when no line feed is left.
 */
#include "registers/text_file_reader.h"

namespace qmt {

TextFileReader::TextFileReader(const std::string& path) : file_(path, std::ios::binary) {
  if (!file_) throw TextFileError("cannot open " + path);
}

std::string TextFileReader::ReadChars(int16_t n) {
  std::string text;
  for (int i = 0; i < n; ++i) {
    const std::ifstream::int_type c = file_.get();
    if (c == std::ifstream::traits_type::eof()) throw TextFileError("read past the end of the file");
    text += std::ifstream::traits_type::to_char_type(c);
  }
  return text;
}

void TextFileReader::SkipLine() {
  while (ReadChars(1) != "\n") {
  }
}

bool TextFileReader::AtEnd() { return file_.peek() == std::ifstream::traits_type::eof(); }

}  // namespace qmt
