// The help text on the first page: nine pieces, each followed by a run of spaces that, under word
// wrap at the label's width, pushes the next piece onto a line of its own. 778 characters.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

struct THelpPiece {
  std::string_view Text;
  std::size_t SpacesAfter;
};

inline constexpr std::array<THelpPiece, 9> kHelpPieces{{
    {"Введите название функции, номер seem, записи  (rec), смещения (offset), и ,бит (bit) в "
     "котором нужно установить значение, указываемое в параметре [Включение функции].",
     74},
    {"Например, если необходимо ввести строку  seem 0032_0001; offset 43; bit0 то указываем "
     "программе",
     18},
    {"Seem: [0032]", 39},
    {"Rec: [0001]", 37},
    {"Offset: [43]", 44},
    {"Bit: [0]", 114},
    {"Этой  функцией включается  активация пункта \"Загрузка JAVA приложений\".", 26},
    {"1-функция включена;", 13},
    {"0-функция выключена", 0},
}};

namespace help_text_detail {

// Characters of UTF-8 text: every byte that does not continue a character starts one.
constexpr std::size_t CharacterCount(std::string_view text) {
  std::size_t count = 0;
  for (const char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0U) != 0x80U) ++count;
  }
  return count;
}

constexpr std::size_t HelpTextLength() {
  std::size_t length = 0;
  for (const THelpPiece& piece : kHelpPieces) {
    length += CharacterCount(piece.Text) + piece.SpacesAfter;
  }
  return length;
}

static_assert(HelpTextLength() == 778, "the help text has 778 characters");

}  // namespace help_text_detail

// The whole help text, UTF-8.
inline std::string HelpText() {
  std::string text;
  for (const THelpPiece& piece : kHelpPieces) {
    text += piece.Text;
    text.append(piece.SpacesAfter, ' ');
  }
  return text;
}
