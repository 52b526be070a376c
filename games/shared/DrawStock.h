#pragma once
// The stock of the games that turn one or three cards a click onto the waste
// and go through it again (Klondike, Double Klondike and Canfield): the Draw
// option with its pop-up, the stock click (Australian Patience's too, one
// card a click with no recycle), and the stock's hint with its recycle mark.
#include <functional>

class CardPileView;
class GameWindowController;
class QComboBox;

namespace drawstock {

// The Draw pop-up (item 0: one card a click, item 1: three): its items in
// the program's language, and its choice sent to `chosen` as an operation of
// the game.
void connectButton(GameWindowController& game, QComboBox* button, const std::function<void()>& chosen);
// "Draw" of the game's section, read while the settings file is open: 1, or
// 3 for anything else stored (0, a word, "nan"), shown in the pop-up.
int readDraw(const GameWindowController& game, QComboBox* button);
// The pop-up's choice into numDraw: 1 for item 0, else 3. The waste shows
// that many cards from its next redraw, and "Draw" is written at once.
// Nothing without a pop-up.
void chooseDraw(GameWindowController& game, QComboBox* button, int& numDraw);

// A click in `in`, when it is a click on the stock the game takes now (not
// won, no flight, no drag): `lock` runs first (what the first stock click
// of a deal locks); an empty stock is refilled from the waste, by `recycle`
// where the game gives one (it answers whether the click goes on), else by
// stockwaste::recycle; then up to numDraw cards are turned onto the waste
// (fewer when the stock runs out), one move when any card turned; the hint
// and the automatic moves follow.
void click(GameWindowController& game, CardPileView* in, int numDraw, const std::function<void()>& lock,
           const std::function<bool()>& recycle = nullptr);

// The stock's card count in its tool tip and its label; the recycle mark
// off while the stock and the waste are both empty (the stock redrawn as the
// mark goes), on otherwise.
void showHint(GameWindowController& game);

}  // namespace drawstock
