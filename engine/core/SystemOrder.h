#pragma once
// The place of each engine system in every phase of the frame. Within a phase the
// world calls its systems in this order, whichever was made first; docs/engine.md
// shows where each phase falls in the frame.
//
// Only the relative order of systems that share a phase matters:
//   scene activation  SceneLoader, then the game's systems
//   input             Input polls, UiSystem routes the pointers, AudioSystem moves
//                     the audio clock, SoundManager fades on it, AdsPackage
//   fixed step        PhysicsSystem (bodies, triggers), then RoutineScheduler
//                     (routines waiting for a fixed step see the stepped bodies)
//   routines          RoutineScheduler, then IntervalStreams
//   render            UiSystem lays out, then AudioSystem applies positions
//   end of frame      RoutineScheduler
// Systems without a place of their own (a game's, a test's) come after every
// engine system, in the order they were made.

namespace nh {

enum class SystemOrder : int {
    Services,  // systems that take no part in the frame (preferences, screen, application)
    SceneLoader,
    Input,
    UiSystem,
    AudioSystem,
    SoundManager,
    AdsPackage,
    PhysicsSystem,
    RoutineScheduler,
    IntervalStreams,
    TweenSystem,
    JobManager,
    BehaviourTreeSystem,
    Game,
};

}  // namespace nh
