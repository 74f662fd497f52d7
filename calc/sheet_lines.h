// Lines shared by the read and the write request: a quoted decimal number confirmed with OK.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// `label: "<number>" [OK]`, the number in plain decimal.
inline std::string FieldLine(std::string_view label, std::int32_t number) {
  return std::string(label) + ": \"" + std::to_string(number) + "\" [OK]";
}

inline std::string OpcodeLine(std::int32_t operation) {
  return FieldLine("Opcode", operation);
}
