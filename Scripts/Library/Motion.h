#pragma once
// The player's "reduced motion" setting as the feedback code asks for it: when on, the
// obstacles do not shake, the hurt flash does not flash and the win panel rains no flowers.
// Off (the game as it always was) when no settings are kept in this world.
namespace game {

bool ReducedMotion();

}  // namespace game
