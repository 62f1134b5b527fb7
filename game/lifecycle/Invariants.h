#pragma once
#include <string>
#include <vector>

namespace gunworks {

// What must hold of a running game after every tick, whatever the player did or a save held:
// - every stock (stone, coal, copper, iron, food, research points) is a number >= 0, and money a
//   finite number;
// - each count equals the length of its list: the buildings of each kind, the rivals, the notice
//   strip's queues;
// - the building map matches the buildings: each building stands on a cell of the map that holds its
//   kind, and the map holds each kind exactly as often as there are buildings of it;
// - every goods record on the market has a quantity of at least 1 and a price of 1..999;
// - the game speed is 0, 1 or 2;
// - the open order never has more units bought than it wanted (0 <= remaining <= ordered).
// Reads the managers through their instances; gives one line per broken rule, empty when all hold.
std::vector<std::string> CheckInvariants();

}  // namespace gunworks
