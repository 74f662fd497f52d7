// Conversions between the hexadecimal field texts, bytes and their eight bits.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// Eight slots, slot k standing for bit k of a byte (slot 0 the least significant). A slot may
// hold any small integer; only its lowest bit counts when the byte is formed again.
using TBitVector = std::array<std::int32_t, 8>;

// The value of a hexadecimal field: the text is padded with "0" in front to four characters and
// its first four characters are read as hexadecimal digits (either case); later characters play
// no part. A character that is not a hexadecimal digit counts as 0. Result 0 to 65535.
std::int32_t HexFieldToInt(std::string_view text);

// The low eight bits of a non-negative value, one per slot; higher bits are dropped.
TBitVector ByteToBits(std::int32_t value);

// ByteToBits(HexFieldToInt(text)).
TBitVector HexFieldToBits(std::string_view text);

// The byte, 0 to 255, formed by the lowest bit of each slot.
std::int32_t BitsToByte(const TBitVector& bits);
