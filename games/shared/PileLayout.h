#pragma once
// How the piles of the games of several families lie on the table: the card
// size of the open window with the fans that follow it, and the stock of
// the games dealt out whole.
class CardPileView;

// The card size of the open window: true when its layout and its card
// images were made for large cards. A size chosen in Options waits for the
// next opening, so a game lays out its piles by this answer, never by the
// size the settings hold.
bool largeCards();
// The step between the cards of a pile fanned to the right: 18 with large
// cards, 12 with small ones.
float sidewaysFanStep();
// The stock's fan once a deal is out: (0.5, 0.25), or (1.0, 0.5) with large
// cards.
void spreadStock(CardPileView* stock);

// The stock of a game that deals its decks out whole: it only holds them
// while they are dealt and never shows a card.
void hideDeckHolder(CardPileView* stock);
