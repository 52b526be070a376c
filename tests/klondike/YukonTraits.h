#pragma once
// What the tests expect of each game of the Yukon family, for typed tests
// that run once per game.
#include <gtest/gtest.h>

#include <vector>

#include "games/klondike/DoubleYukon.h"
#include "games/klondike/RussianSolitaire.h"
#include "games/klondike/Yukon.h"
#include "tests/klondike/YukonFixture.h"

namespace yukontest {

template <class G>
struct GameTraits;

template <>
struct GameTraits<Yukon> {
  static constexpr const char* name = "Yukon";
  static constexpr const char* layout = "Yukon";
  static constexpr const char* help = "yukon.html";
  static constexpr int winningScore = 52;
  static constexpr int countsForConfirm = 5;
  static constexpr int decks = 1;
  static constexpr BuildRule rule = BuildRule::AlternateColours;
  // Where the win test starts looking for a deal its solver wins (the
  // first it wins quickly; the two-deck deals before it take long to give
  // up on).
  static constexpr unsigned firstSeed = 1;
  static std::vector<int> pileSizes() { return {1, 6, 7, 8, 9, 10, 11}; }
};

template <>
struct GameTraits<RussianSolitaire> : GameTraits<Yukon> {
  static constexpr const char* name = "Russian Solitaire";
  static constexpr const char* layout = "RussianSolitaire";
  static constexpr const char* help = "russian.html";
  static constexpr BuildRule rule = BuildRule::SameSuit;
};

template <>
struct GameTraits<DoubleYukon> {
  static constexpr const char* name = "Double Yukon";
  static constexpr const char* layout = "DoubleYukon";
  static constexpr const char* help = "dbl_yukon.html";
  static constexpr int winningScore = 104;
  static constexpr int countsForConfirm = 8;
  static constexpr int decks = 2;
  static constexpr BuildRule rule = BuildRule::AlternateColours;
  static constexpr unsigned firstSeed = 5;
  static std::vector<int> pileSizes() { return {5, 7, 8, 9, 10, 11, 12, 13, 14, 15}; }
};

template <class G>
class YukonFamily : public YukonTest {
 protected:
  using Game = G;
  using Traits = GameTraits<G>;
  G* openGame() { return this->template open<G>(); }
};

using YukonGames = ::testing::Types<Yukon, RussianSolitaire, DoubleYukon>;

class GameNames {
 public:
  template <class G>
  static std::string GetName(int) {
    std::string name = GameTraits<G>::layout;
    return name;
  }
};

}  // namespace yukontest
