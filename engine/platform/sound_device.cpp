#include "engine/platform/sound_device.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>

namespace seven::platform::sound {
namespace {

constexpr int kFirstChannelCount = 32;

struct DeviceChunk {
    Mix_Chunk* chunk = nullptr;
    Uint8* buffer = nullptr; // the samples; Mix_QuickLoad_RAW does not own them
};

bool g_open = false;
bool g_audioStarted = false;
std::vector<bool> g_reserved;
std::vector<bool> g_streaming; // channels given a stream by playStream

// A stream sounds through a channel that loops a short silent chunk: the channel's effect
// replaces the silence with the stream's samples, before the channel's volume is applied.
// So a stream pauses, holds and stops like any other channel.
Mix_Chunk* g_silence = nullptr;
Uint8* g_silenceBuffer = nullptr;
int g_rate = 0;
Uint16 g_format = 0;
int g_channels = 0;

struct StreamTap {
    Pull pull;
    void* user;
    SDL_AudioStream* convert; // nullptr when the device takes 44100 Hz 16-bit stereo as it is
    std::vector<std::int16_t> buffer;
};

void tapEffect(int, void* stream, int len, void* udata) {
    auto* tap = static_cast<StreamTap*>(udata);
    if (!tap->convert) {
        tap->pull(tap->user, static_cast<std::int16_t*>(stream), static_cast<std::size_t>(len) / 4);
        return;
    }
    constexpr std::size_t kFrames = 1024;
    tap->buffer.resize(kFrames * 2);
    while (SDL_AudioStreamAvailable(tap->convert) < len) {
        tap->pull(tap->user, tap->buffer.data(), kFrames);
        if (SDL_AudioStreamPut(tap->convert, tap->buffer.data(), static_cast<int>(kFrames * 4)) != 0) break;
    }
    const int got = SDL_AudioStreamGet(tap->convert, stream, len);
    if (got < len)
        std::memset(static_cast<Uint8*>(stream) + std::max(got, 0), 0,
                    static_cast<std::size_t>(len - std::max(got, 0)));
}

void tapDone(int, void* udata) {
    auto* tap = static_cast<StreamTap*>(udata);
    if (tap->convert) SDL_FreeAudioStream(tap->convert);
    delete tap;
}

bool validChannel(int channel) {
    return g_open && channel >= 0 && channel < static_cast<int>(g_reserved.size());
}

} // namespace

bool open(std::string& error) {
    if (g_open) return true;
    if (!g_audioStarted) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = SDL_GetError();
            return false;
        }
        g_audioStarted = true;
    }
    // The audio subsystem stays up when the mixer fails: stopping it waits for SDL's device
    // watcher, which sleeps in 100 ms steps, and the process gains nothing from it.
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        error = Mix_GetError();
        return false;
    }
    Mix_AllocateChannels(kFirstChannelCount);
    g_reserved.assign(kFirstChannelCount, false);
    g_streaming.assign(kFirstChannelCount, false);
    Mix_QuerySpec(&g_rate, &g_format, &g_channels);
    // A few milliseconds of silence; zero bytes are silence in every signed format.
    constexpr Uint32 kSilenceBytes = 4096;
    g_silenceBuffer = static_cast<Uint8*>(SDL_calloc(kSilenceBytes, 1));
    g_silence = g_silenceBuffer ? Mix_QuickLoad_RAW(g_silenceBuffer, kSilenceBytes) : nullptr;
    g_open = true;
    return true;
}

void close() {
    if (!g_open) return;
    Mix_HaltChannel(-1);
    if (g_silence) Mix_FreeChunk(g_silence);
    SDL_free(g_silenceBuffer);
    g_silence = nullptr;
    g_silenceBuffer = nullptr;
    g_streaming.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_audioStarted = false;
    g_reserved.clear();
    g_open = false;
}

bool isOpen() {
    return g_open;
}

void* makeChunk(const std::int16_t* samples, std::size_t count, int channels, int rate) {
    if (!g_open || count == 0) return nullptr;
    int devRate = 0, devChannels = 0;
    Uint16 devFormat = 0;
    if (!Mix_QuerySpec(&devRate, &devFormat, &devChannels)) return nullptr;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(channels), rate, devFormat,
                          static_cast<Uint8>(devChannels), devRate) < 0)
        return nullptr;
    const std::size_t bytes = count * sizeof(std::int16_t);
    cvt.len = static_cast<int>(bytes);
    cvt.buf = static_cast<Uint8*>(SDL_malloc(bytes * static_cast<std::size_t>(std::max(cvt.len_mult, 1))));
    if (!cvt.buf) return nullptr;
    std::memcpy(cvt.buf, samples, bytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        SDL_free(cvt.buf);
        return nullptr;
    }
    const Uint32 outBytes = static_cast<Uint32>(cvt.needed ? cvt.len_cvt : cvt.len);
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(cvt.buf, outBytes);
    if (!chunk) {
        SDL_free(cvt.buf);
        return nullptr;
    }
    return new DeviceChunk{chunk, cvt.buf};
}

void freeChunk(void* chunk) {
    auto* c = static_cast<DeviceChunk*>(chunk);
    if (!c) return;
    // Mix_FreeChunk halts the channels that still play it before it goes.
    Mix_FreeChunk(c->chunk);
    SDL_free(c->buffer);
    delete c;
}

int reserveChannel() {
    if (!g_open) return -1;
    auto it = std::find(g_reserved.begin(), g_reserved.end(), false);
    if (it == g_reserved.end()) {
        const std::size_t grown = g_reserved.size() * 2;
        Mix_AllocateChannels(static_cast<int>(grown));
        g_reserved.resize(grown, false);
        g_streaming.resize(grown, false);
        it = std::find(g_reserved.begin(), g_reserved.end(), false);
    }
    *it = true;
    return static_cast<int>(it - g_reserved.begin());
}

void releaseChannel(int channel) {
    if (!validChannel(channel)) return;
    Mix_HaltChannel(channel);
    g_reserved[static_cast<std::size_t>(channel)] = false;
    g_streaming[static_cast<std::size_t>(channel)] = false;
}

void play(int channel, void* chunk, bool loop, float volume) {
    auto* c = static_cast<DeviceChunk*>(chunk);
    if (!validChannel(channel) || !c) return;
    Mix_Volume(channel, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f));
    g_streaming[static_cast<std::size_t>(channel)] = false;
    Mix_PlayChannel(channel, c->chunk, loop ? -1 : 0);
}

void playStream(int channel, Pull pull, void* user, float volume) {
    if (!validChannel(channel)) return;
    // Whatever happens, the channel no longer pulls from what it played before.
    stop(channel);
    if (!pull || !g_silence) return;
    auto* tap = new StreamTap{pull, user, nullptr, {}};
    if (g_rate != 44100 || g_format != AUDIO_S16SYS || g_channels != 2) {
        tap->convert =
            SDL_NewAudioStream(AUDIO_S16SYS, 2, 44100, g_format, static_cast<Uint8>(g_channels), g_rate);
        if (!tap->convert) {
            delete tap;
            return;
        }
    }
    Mix_Volume(channel, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f));
    // The tap is registered after the start (a start drops the channel's effects), so the
    // very first device buffer may be silence.
    Mix_PlayChannel(channel, g_silence, -1);
    if (!Mix_RegisterEffect(channel, tapEffect, tapDone, tap)) {
        tapDone(channel, tap);
        Mix_HaltChannel(channel);
        return;
    }
    g_streaming[static_cast<std::size_t>(channel)] = true;
}

bool playingStream(int channel) {
    return validChannel(channel) && g_streaming[static_cast<std::size_t>(channel)] && Mix_Playing(channel) &&
           Mix_GetChunk(channel) == g_silence;
}

void stop(int channel) {
    if (!validChannel(channel)) return;
    Mix_HaltChannel(channel);
    g_streaming[static_cast<std::size_t>(channel)] = false;
}

void holdAll(bool held) {
    if (!isOpen()) return;
    if (held)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

bool playing(int channel, const void* chunk) {
    auto* c = static_cast<const DeviceChunk*>(chunk);
    return validChannel(channel) && c && Mix_Playing(channel) && Mix_GetChunk(channel) == c->chunk;
}

} // namespace seven::platform::sound
