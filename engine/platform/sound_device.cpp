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
    g_open = true;
    return true;
}

void close() {
    if (!g_open) return;
    Mix_HaltChannel(-1);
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
        it = std::find(g_reserved.begin(), g_reserved.end(), false);
    }
    *it = true;
    return static_cast<int>(it - g_reserved.begin());
}

void releaseChannel(int channel) {
    if (!validChannel(channel)) return;
    Mix_HaltChannel(channel);
    g_reserved[static_cast<std::size_t>(channel)] = false;
}

void play(int channel, void* chunk, bool loop, float volume) {
    auto* c = static_cast<DeviceChunk*>(chunk);
    if (!validChannel(channel) || !c) return;
    Mix_Volume(channel, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f));
    Mix_PlayChannel(channel, c->chunk, loop ? -1 : 0);
}

void stop(int channel) {
    if (validChannel(channel)) Mix_HaltChannel(channel);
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
