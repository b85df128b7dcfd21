// The sound device: SDL_mixer behind a small interface that names no SDL type.
// Everything here is a no-op (or reports "nothing") while the device is closed, so callers
// need no checks of their own. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace seven::platform::sound {

/// Opens the mixer for 44100 Hz 16-bit stereo output. False, with `error` set, when it cannot.
bool open(std::string& error);
/// Stops every channel and closes the mixer. Chunks must have been freed first.
void close();
/// True while the mixer is open.
bool isOpen();

/// Copies interleaved 16-bit samples (`count` values, `channels` 1 or 2, `rate` Hz) into the
/// device's format. The caller owns the result (freeChunk); nullptr when closed or on failure.
void* makeChunk(const std::int16_t* samples, std::size_t count, int channels, int rate);
/// Stops any channel playing the chunk and frees it. nullptr is ignored.
void freeChunk(void* chunk);

/// Reserves a mixer channel for one sound source (grows the channel count when needed).
/// -1 when closed.
int reserveChannel();
/// Stops the channel and gives it back.
void releaseChannel(int channel);

/// Starts `chunk` on `channel` from its beginning (restarting it), looping forever when `loop`.
/// `volume` is 0..1.
void play(int channel, void* chunk, bool loop, float volume);
/// Gives the next `frames` stereo frames of 16-bit samples at 44100 Hz to `out`; called on the
/// device's thread. Returns the frames that were sound (the rest it leaves silent).
using Pull = std::size_t (*)(void* user, std::int16_t* out, std::size_t frames);
/// Plays a stream on `channel` (replacing what it played): the device calls `pull(user, ...)`
/// on its own thread for the samples, converted to its format when it differs, until the
/// channel is stopped, released or given another sound; once that call returns, `pull` is
/// never called again. `volume` is 0..1.
void playStream(int channel, Pull pull, void* user, float volume);
/// True while `channel` plays a stream.
bool playingStream(int channel);
/// Stops the channel.
void stop(int channel);
/// True while `channel` is playing `chunk`.
bool playing(int channel, const void* chunk);
/// Holds (true) or resumes (false) every channel where it is; starts while held stay held.
void holdAll(bool held);

} // namespace seven::platform::sound
