#pragma once
// The game's one checksum for files it reads back: CRC-32 as zlib, PNG and gzip use it (reflected
// polynomial 0xEDB88320, all ones in and out), so "123456789" gives 0xCBF43926. Ghost files have
// always carried this one, so those already saved keep reading.

#include <cstdint>
#include <span>

namespace ts {

// The CRC-32 of `bytes`. A long input may be fed in pieces: pass the previous piece's result as
// `previous` (0 to begin), and the last call returns the CRC-32 of the whole.
uint32_t Crc32(std::span<const uint8_t> bytes, uint32_t previous = 0);

}  // namespace ts
