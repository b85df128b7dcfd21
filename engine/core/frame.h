// The order of one frame. World::runFrame(dt) does exactly this, every frame:
//
//   inputs:  dt, the unscaled seconds since the last frame (1/60 headless); the device
//            events already pumped into the input layer; the time scale.
//   carries: game time, unscaled time, the physics accumulator, the sequence list,
//            pending starts, delayed removals and a pending scene load.
//   output:  the state of the scene after the frame; a picture when rendering is on.
//
//   1. Time: unscaled time += dt; frame time = dt * time scale; game time += frame time.
//   2. start() for behaviours that became active since their creation and have not started.
//   3. Physics steps: while the accumulator holds 0.02 s (at most 8 steps, the rest is dropped
//      after a stall): fixedUpdate() of every active behaviour, then one Box2D step, then the
//      trigger enter/leave notifications of that step (read after the step, never inside it).
//   4. start() for anything made during the physics steps.
//   5. update() of every active behaviour.
//   6. Timed sequences whose wait is over are resumed, in the order they were started
//      (startSequence calls, oldest first; an inner Seq goes with the sequence awaiting it),
//      whenever their current wait began. A sequence started during this step ran its first
//      step at once and is not resumed again before the next frame.
//   7. Delayed removals that are due.
//   8. lateUpdate() (cameras follow what moved this frame).
//   9. Rendering (when a renderer is attached and drawing is wanted this frame).
//  10. End of frame: removed objects are freed; a requested scene load takes effect (the old
//      scene's objects are deactivated and removed, the new one's created).
//
// Guarantees: objects made during a frame get awake/onEnable at once, and start before their
// first update; removal is visible at once (Refs test empty) but memory is freed at step 10,
// so pointers taken in this frame stay valid until the frame ends; changing the object tree
// while the world walks a list is safe (lists are walked by index and compacted at step 10).
#pragma once
