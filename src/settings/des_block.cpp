// Single-block DES as in FIPS 46-3. It works on one byte per bit: the block and key are spread into
// cells of 0 or 1 (most significant bit first, bit 1 of the standard is cell 0), every permutation is a
// lookup in the standard's 1-based table, and the result is packed back into bytes. The sixteen round
// keys are computed afresh on every call.
#include "settings/des_block.h"

#include <array>
#include <cstddef>

namespace cardsetup {
namespace {

using Bits64 = std::array<std::uint8_t, 64>;
using Bits56 = std::array<std::uint8_t, 56>;
using Bits48 = std::array<std::uint8_t, 48>;
using Bits32 = std::array<std::uint8_t, 32>;

// The initial permutation, applied to the spread block before the sixteen rounds. Its entries are
// 1-based cell numbers, as Permute expects.
constexpr std::array<std::uint8_t, 64> IP{
    58, 50, 42, 34, 26, 18, 10, 2, 60, 52, 44, 36, 28, 20, 12, 4,
    62, 54, 46, 38, 30, 22, 14, 6, 64, 56, 48, 40, 32, 24, 16, 8,
    57, 49, 41, 33, 25, 17, 9,  1, 59, 51, 43, 35, 27, 19, 11, 3,
    61, 53, 45, 37, 29, 21, 13, 5, 63, 55, 47, 39, 31, 23, 15, 7};

// The inverse of IP, applied to the swapped preoutput so that the result is back in the block's
// own cell order.
constexpr std::array<std::uint8_t, 64> IP_INVERSE{
    40, 8, 48, 16, 56, 24, 64, 32, 39, 7, 47, 15, 55, 23, 63, 31,
    38, 6, 46, 14, 54, 22, 62, 30, 37, 5, 45, 13, 53, 21, 61, 29,
    36, 4, 44, 12, 52, 20, 60, 28, 35, 3, 43, 11, 51, 19, 59, 27,
    34, 2, 42, 10, 50, 18, 58, 26, 33, 1, 41, 9,  49, 17, 57, 25};

// The expansion widens the 32 cells of R to 48 so that they can be XORed with a round key. Some
// cells appear twice.
constexpr std::array<std::uint8_t, 48> E{
    32, 1,  2,  3,  4,  5,  4,  5,  6,  7,  8,  9,  8,  9,  10, 11,
    12, 13, 12, 13, 14, 15, 16, 17, 16, 17, 18, 19, 20, 21, 20, 21,
    22, 23, 24, 25, 24, 25, 26, 27, 28, 29, 28, 29, 30, 31, 32, 1};

// Reorders the 32 cells coming out of the S-boxes; it is the last step of F.
constexpr std::array<std::uint8_t, 32> P{
    16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
    2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25};

// Picks 56 of the key's 64 cells, so the 8 cells it leaves out never affect the result.
constexpr std::array<std::uint8_t, 56> PC1{
    57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18,
    10, 2,  59, 51, 43, 35, 27, 19, 11, 3,  60, 52, 44, 36,
    63, 55, 47, 39, 31, 23, 15, 7,  62, 54, 46, 38, 30, 22,
    14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4};

// Takes 48 of the 56 rotated cells to form each round's key.
constexpr std::array<std::uint8_t, 48> PC2{
    14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10,
    23, 19, 12, 4,  26, 8,  16, 7,  27, 20, 13, 2,
    41, 52, 31, 37, 47, 55, 30, 40, 51, 45, 33, 48,
    44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};

// The rotations of each 28-cell half, one entry per round. They add up to 28, so after round 16
// both halves are back where PC1 put them.
constexpr std::array<std::uint8_t, 16> ROTATIONS{1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};

// S1-S8, each 4 rows of 16 columns.
constexpr std::uint8_t S[8][4][16] = {
    {{14, 4, 13, 1, 2, 15, 11, 8, 3, 10, 6, 12, 5, 9, 0, 7},
     {0, 15, 7, 4, 14, 2, 13, 1, 10, 6, 12, 11, 9, 5, 3, 8},
     {4, 1, 14, 8, 13, 6, 2, 11, 15, 12, 9, 7, 3, 10, 5, 0},
     {15, 12, 8, 2, 4, 9, 1, 7, 5, 11, 3, 14, 10, 0, 6, 13}},
    {{15, 1, 8, 14, 6, 11, 3, 4, 9, 7, 2, 13, 12, 0, 5, 10},
     {3, 13, 4, 7, 15, 2, 8, 14, 12, 0, 1, 10, 6, 9, 11, 5},
     {0, 14, 7, 11, 10, 4, 13, 1, 5, 8, 12, 6, 9, 3, 2, 15},
     {13, 8, 10, 1, 3, 15, 4, 2, 11, 6, 7, 12, 0, 5, 14, 9}},
    {{10, 0, 9, 14, 6, 3, 15, 5, 1, 13, 12, 7, 11, 4, 2, 8},
     {13, 7, 0, 9, 3, 4, 6, 10, 2, 8, 5, 14, 12, 11, 15, 1},
     {13, 6, 4, 9, 8, 15, 3, 0, 11, 1, 2, 12, 5, 10, 14, 7},
     {1, 10, 13, 0, 6, 9, 8, 7, 4, 15, 14, 3, 11, 5, 2, 12}},
    {{7, 13, 14, 3, 0, 6, 9, 10, 1, 2, 8, 5, 11, 12, 4, 15},
     {13, 8, 11, 5, 6, 15, 0, 3, 4, 7, 2, 12, 1, 10, 14, 9},
     {10, 6, 9, 0, 12, 11, 7, 13, 15, 1, 3, 14, 5, 2, 8, 4},
     {3, 15, 0, 6, 10, 1, 13, 8, 9, 4, 5, 11, 12, 7, 2, 14}},
    {{2, 12, 4, 1, 7, 10, 11, 6, 8, 5, 3, 15, 13, 0, 14, 9},
     {14, 11, 2, 12, 4, 7, 13, 1, 5, 0, 15, 10, 3, 9, 8, 6},
     {4, 2, 1, 11, 10, 13, 7, 8, 15, 9, 12, 5, 6, 3, 0, 14},
     {11, 8, 12, 7, 1, 14, 2, 13, 6, 15, 0, 9, 10, 4, 5, 3}},
    {{12, 1, 10, 15, 9, 2, 6, 8, 0, 13, 3, 4, 14, 7, 5, 11},
     {10, 15, 4, 2, 7, 12, 9, 5, 6, 1, 13, 14, 0, 11, 3, 8},
     {9, 14, 15, 5, 2, 8, 12, 3, 7, 0, 4, 10, 1, 13, 11, 6},
     {4, 3, 2, 12, 9, 5, 15, 10, 11, 14, 1, 7, 6, 0, 8, 13}},
    {{4, 11, 2, 14, 15, 0, 8, 13, 3, 12, 9, 7, 5, 10, 6, 1},
     {13, 0, 11, 7, 4, 9, 1, 10, 14, 3, 5, 12, 2, 15, 8, 6},
     {1, 4, 11, 13, 12, 3, 7, 14, 10, 15, 6, 8, 0, 5, 9, 2},
     {6, 11, 13, 8, 1, 4, 10, 7, 9, 5, 0, 15, 14, 2, 3, 12}},
    {{13, 2, 8, 4, 6, 15, 11, 1, 10, 9, 3, 14, 5, 0, 12, 7},
     {1, 15, 13, 8, 10, 3, 7, 4, 12, 5, 6, 11, 0, 14, 9, 2},
     {7, 11, 4, 1, 9, 12, 14, 2, 0, 6, 10, 13, 15, 3, 5, 8},
     {2, 1, 14, 7, 4, 10, 8, 13, 15, 12, 9, 0, 3, 5, 6, 11}}};

// out[i] = in[table[i] - 1]
template <std::size_t OutSize, std::size_t InSize>
std::array<std::uint8_t, OutSize> Permute(const std::array<std::uint8_t, InSize>& in,
                                          const std::array<std::uint8_t, OutSize>& table) {
  std::array<std::uint8_t, OutSize> out{};
  for (std::size_t i = 0; i < OutSize; ++i) {
    // Entries count from 1, so IP's first entry, 58, takes input cell 57.
    out[i] = in[table[i] - 1];
  }
  return out;
}

Bits64 Spread(const std::uint8_t* bytes) {
  Bits64 bits{};
  for (std::size_t i = 0; i < 64; ++i) {
    // Cell i is bit 7 - i % 8 of byte i / 8. For example, cell 9 is the second-highest bit of byte
    // 1. Eight bytes are read.
    bits[i] = (bytes[i / 8] >> (7 - i % 8)) & 1;
  }
  return bits;
}

void Pack(const Bits64& bits, std::uint8_t* bytes) {
  for (std::size_t i = 0; i < 8; ++i) {
    std::uint8_t b = 0;
    for (std::size_t j = 0; j < 8; ++j) {
      // Shifts the cells in most significant first, which undoes Spread.
      b = static_cast<std::uint8_t>((b << 1) | bits[i * 8 + j]);
    }
    bytes[i] = b;
  }
}

// Rotates cells [first, first + 28) left by n positions.
void RotateHalf(Bits56& cd, std::size_t first, int n) {
  for (int k = 0; k < n; ++k) {
    const std::uint8_t head = cd[first];
    // The shift stays inside one half, so rotating C (first 0) never moves a cell of D (first 28).
    for (std::size_t i = first; i < first + 27; ++i) {
      cd[i] = cd[i + 1];
    }
    cd[first + 27] = head;
  }
}

std::array<Bits48, 16> RoundKeys(const std::uint8_t* key) {
  Bits56 cd = Permute(Spread(key), PC1);
  std::array<Bits48, 16> keys{};
  for (std::size_t round = 0; round < 16; ++round) {
    // The rotations build up in cd from round to round; each round key comes from the running
    // total, not from PC1's result.
    RotateHalf(cd, 0, ROTATIONS[round]);
    RotateHalf(cd, 28, ROTATIONS[round]);
    keys[round] = Permute(cd, PC2);
  }
  return keys;
}

// The cipher function f(R, K).
Bits32 F(const Bits32& r, const Bits48& k) {
  Bits48 x = Permute(r, E);
  for (std::size_t i = 0; i < 48; ++i) {
    x[i] ^= k[i];
  }
  Bits32 s{};
  for (std::size_t box = 0; box < 8; ++box) {
    const std::uint8_t* b = &x[box * 6];
    // The outer cells of each 6-cell group choose the row and the middle four choose the column.
    // For example, cells 1,0,1,1,0,1 give row 3 and column 6.
    const int row = (b[0] << 1) | b[5];
    const int column = (b[1] << 3) | (b[2] << 2) | (b[3] << 1) | b[4];
    const std::uint8_t value = S[box][row][column];
    for (std::size_t j = 0; j < 4; ++j) {
      // Each S-box value (0 to 15) becomes four cells, most significant first.
      s[box * 4 + j] = (value >> (3 - j)) & 1;
    }
  }
  return Permute(s, P);
}

}  // namespace

// The block is changed in place, and block and key must each point to 8 bytes. DES_ENCRYPT uses
// the round keys in order; any other mode uses them in reverse order.
void DesBlock(std::uint8_t* block, const std::uint8_t* key, int mode) {
  const std::array<Bits48, 16> keys = RoundKeys(key);
  const Bits64 permuted = Permute(Spread(block), IP);

  Bits32 l{};
  Bits32 r{};
  // The first 32 permuted cells are L0 and the last 32 are R0.
  for (std::size_t i = 0; i < 32; ++i) {
    l[i] = permuted[i];
    r[i] = permuted[32 + i];
  }
  for (std::size_t round = 0; round < 16; ++round) {
    const Bits48& k = keys[mode == DES_ENCRYPT ? round : 15 - round];
    const Bits32 f = F(r, k);
    Bits32 next{};
    for (std::size_t i = 0; i < 32; ++i) {
      // This gives R_i = L_{i-1} XOR f(R_{i-1}, K_i); the next two lines then set L_i to the old
      // R.
      next[i] = l[i] ^ f[i];
    }
    l = r;
    r = next;
  }

  // Preoutput R16 L16: the halves of the last round are not exchanged.
  Bits64 preoutput{};
  for (std::size_t i = 0; i < 32; ++i) {
    preoutput[i] = r[i];
    preoutput[32 + i] = l[i];
  }
  // The packed result overwrites the input block.
  Pack(Permute(preoutput, IP_INVERSE), block);
}

}  // namespace cardsetup
