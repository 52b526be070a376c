// The two deck generators. Seeding fully determines every later draw, so a
// deal is the same card for card given its number.
#include "cards/DeckGenerators.h"

#include <cstdlib>

#include "cards/CardPile.h"

namespace {

std::uint64_t CS_seed64 = 0;
std::int32_t CS_seed = 0;

// One step of the 64-bit generator. After the first step the state is below
// 2^31, so the product never wraps again.
inline std::uint64_t step64(std::uint64_t x) {
  x *= 40692u;
  x |= 1u;
  return x % CS_MODULUS;
}

// lo + (r mod (hi - lo + 1)); callers always pass hi >= lo.
inline int reduce(int r, int lo, int hi) {
  const std::int64_t span = std::int64_t(hi) - lo + 1;
  if (span <= 0) return lo;
  return lo + static_cast<int>(r % span);
}

}  // namespace

void set_CS_seed64(int seed) {
  // Widened with its sign: -1 gives 2^64 - 1.
  std::uint64_t x = static_cast<std::uint64_t>(static_cast<std::int64_t>(seed));
  for (int i = 0; i < 10; ++i) x = step64(x);
  CS_seed64 = x;
}

int CS_rand64int(int lo, int hi) {
  CS_seed64 = step64(CS_seed64);
  return reduce(static_cast<int>(CS_seed64 >> 16), lo, hi);
}

void set_CS_seed(int seed) { CS_seed = seed; }

int CS_randint(int lo, int hi) {
  // 32-bit arithmetic that wraps around, then the low 31 bits.
  std::uint32_t s = static_cast<std::uint32_t>(CS_seed) * 214013u + 2531011u;
  s &= 0x7FFFFFFFu;
  CS_seed = static_cast<std::int32_t>(s);
  return reduce(static_cast<int>(s >> 16), lo, hi);
}

std::uint64_t CS_seed64_state() { return CS_seed64; }

std::int32_t CS_seed_state() { return CS_seed; }

int newGameNumber() {
  CardPile::initialize();  // random() is seeded from the clock on first use
  return static_cast<int>(random() % 1000000) + 1;
}
