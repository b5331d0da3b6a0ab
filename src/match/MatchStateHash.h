#pragma once
#include <cstdint>

class Ingame;

/// A hash of where a match stands, bit for bit over the floats: the clock (game time, frame
/// count, the HUD's elapsed stage time), the match state, every runner's position, rotation,
/// state and alive flag (the player's runner first, then the AI runners in the order they were
/// registered) and the dragon's state and rotation. Two runs that print the same hash ended in
/// the same state; any difference in the outcome changes it.
uint64_t MatchStateHash(const Ingame& match);
