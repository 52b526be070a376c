#pragma once
// The two deck generators that make every deal reproducible from its number.
#include <cstdint>

constexpr std::uint64_t CS_MODULUS = 2147483399ULL;
constexpr std::uint64_t CS_MAX_SEED = 2147483647ULL;

void set_CS_seed64(int seed);
int CS_rand64int(int lo, int hi);
void set_CS_seed(int seed);
int CS_randint(int lo, int hi);

// The generators' states, for tests.
std::uint64_t CS_seed64_state();
std::int32_t CS_seed_state();

// A new deal's game number, 1 to 1,000,000, from the C library's random().
int newGameNumber();
