#pragma once
// The match the benchmarks and the allocation test play: the bench arena course with a field
// of any size, the bot steering the player.
#include <cstdint>
#include <memory>

class HeadlessMatch;

namespace bench {

/// A match of `runners` runners (the AI spread over every kind, at most ten of a kind, so the
/// runner pools never grow) on the bench arena, chosen after `titleSeconds` on the title screen
/// and its course just come in: the cover about to open on the ready phase. Null when the arena
/// does not load.
std::unique_ptr<HeadlessMatch> LoadArenaMatch(int runners, uint64_t seed,
                                              float titleSeconds = 0.0f);

/// LoadArenaMatch played up to one second into the race: every runner placed, the start wall
/// down.
std::unique_ptr<HeadlessMatch> StartArenaMatch(int runners, uint64_t seed);

/// Whether the match has its result.
bool Finished(const HeadlessMatch& match);

}  // namespace bench
