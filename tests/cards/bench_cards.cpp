// Shuffle and deal of one deck and of two decks: build the deck(s), seed,
// shuffle, deal every card off the top into another pile.
#include <benchmark/benchmark.h>

#include "cards/CardPile.h"
#include "cards/DeckGenerators.h"

namespace {

void shuffleAndDeal(benchmark::State& state) {
  const int decks = static_cast<int>(state.range(0));
  int number = 1;
  for (auto _ : state) {
    CardPile deck;
    for (int i = 0; i < decks; ++i) deck.addDeck();
    set_CS_seed64(number);
    deck.shuffle();
    CardPile dealt;
    while (CardPtr card = deck.dealTopCard()) dealt.addCard(card);
    benchmark::DoNotOptimize(dealt.topCard().get());
    number = number % 1000000 + 1;
  }
  state.SetItemsProcessed(state.iterations() * 52 * decks);
}

}  // namespace

BENCHMARK(shuffleAndDeal)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
