#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace seven::synth {
namespace {

using nlohmann::json;

constexpr double kPi = 3.14159265358979323846;
constexpr double kMaxSeconds = 60.0;
constexpr double kMinAttack = 0.0005;     // shorter attacks click
constexpr std::size_t kControlEvery = 16; // samples between updates of slow parameters
// Seconds of voice that one clip may take to render, summed over its voices (past the clip's end
// a voice is cut unless the clip loops). The longest music of the game takes about a tenth of
// this; a recipe of thousands of long repeated notes would otherwise hold a worker for minutes.
constexpr double kMaxVoiceSeconds = 2400.0;

struct BadDescription : std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum class Wave { Sine, Square, Saw, Triangle, Noise };

} // namespace

// One note of one instrument, fully resolved. Times in seconds, frequencies in Hz.
struct Voice {
    Wave wave = Wave::Sine;
    double freq = 440.0;
    double freqEnd = 0.0;   // 0: no sweep
    double sweepTime = 0.0; // 0: the sweep lasts the whole voice
    double vibratoRate = 0.0;
    double vibratoDepth = 0.0; // semitones
    double duty = 0.5;
    double start = 0.0;
    double duration = 0.2; // held time, before the release
    double attack = 0.005;
    double decay = 0.05;
    double sustain = 0.7;
    double release = 0.1;
    double gain = 0.5;
    double pan = 0.0;
    double lowpass = 0.0;    // 0: off
    double lowpassEnd = 0.0; // 0: the cutoff stays put
    double highpass = 0.0;   // 0: off
    double detune = 0.0;     // cents; non-zero adds a second, detuned oscillator
    double amRate = 0.0;
    double amDepth = 0.0;
    double hold = 0.0; // noise: new random value this many times a second; 0: white
    int repeat = 1;
    double every = 0.0;
    std::uint32_t seed = 1;

    double length() const { return duration + release; }
};

namespace {

std::string quoted(const std::string& s) {
    return "\"" + s + "\"";
}

// Reads an optional number in [lo, hi]; absent keys keep `value`.
void readNumber(const json& j, const char* key, double& value, double lo, double hi, const std::string& ctx) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (!it->is_number()) throw BadDescription(ctx + quoted(key) + " is not a number");
    double v = it->get<double>();
    if (!std::isfinite(v) || v < lo || v > hi) {
        std::ostringstream os;
        os << ctx << quoted(key) << " is " << v << ", outside [" << lo << ", " << hi << "]";
        throw BadDescription(os.str());
    }
    value = v;
}

// Reads an optional whole number in [lo, hi] into an int field: a fraction (2.5) would be cut
// silently, and a number past the range (1e10, inf) cannot be converted at all.
void readWhole(const json& j, const char* key, double& value, double lo, double hi, const std::string& ctx) {
    double v = value;
    readNumber(j, key, v, lo, hi, ctx);
    if (v != std::floor(v)) {
        std::ostringstream os;
        os << ctx << quoted(key) << " is " << v << ", not a whole number";
        throw BadDescription(os.str());
    }
    value = v;
}

// Note names: letter, optional '#' or 'b', octave ("A4" is 440 Hz, "C4" middle C).
bool noteFrequency(const std::string& name, double& hz) {
    static const int kOffsets[7] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G from C
    if (name.size() < 2) return false;
    char letter = name[0];
    if (letter < 'A' || letter > 'G') return false;
    int semis = kOffsets[letter - 'A'];
    std::size_t i = 1;
    if (name[i] == '#')
        semis += 1, ++i;
    else if (name[i] == 'b')
        semis -= 1, ++i;
    if (i >= name.size()) return false;
    int octave = 0;
    bool negative = false;
    if (name[i] == '-') negative = true, ++i;
    if (i >= name.size()) return false;
    for (; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return false;
        octave = octave * 10 + (name[i] - '0');
    }
    if (negative) octave = -octave;
    int midi = (octave + 1) * 12 + semis;
    hz = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
    return true;
}

// Voice keys (every one optional):
//   "wave": "sine" | "square" | "saw" | "triangle" | "noise"
//   "freq": Hz, or "note": "A4";   "freqEnd": Hz at the end of an exponential sweep,
//   "sweepTime": seconds the sweep takes (default: the whole voice)
//   "vibratoRate": Hz, "vibratoDepth": semitones;  "duty": pulse width of "square" (0.5)
//   "start": seconds from the clip start; "duration": seconds held before the release
//   "attack", "decay", "release": seconds; "sustain": level 0..1
//   "gain": 0..2; "pan": -1 (left) .. 1 (right), stereo clips only
//   "lowpass": cutoff Hz, "lowpassEnd": cutoff Hz reached at the voice's end; "highpass": cutoff Hz
//   "detune": cents of a second oscillator; "amRate": Hz, "amDepth": 0..1 tremolo
//   "hold": Hz at which "noise" takes a new value (crackle); "repeat": count, "every": seconds
//   "seed": noise seed
void readVoice(const json& j, Voice& v, const std::string& ctx) {
    if (!j.is_object()) throw BadDescription(ctx + "is not an object");
    if (auto it = j.find("wave"); it != j.end()) {
        static const std::map<std::string, Wave> kWaves{{"sine", Wave::Sine},
                                                        {"square", Wave::Square},
                                                        {"saw", Wave::Saw},
                                                        {"triangle", Wave::Triangle},
                                                        {"noise", Wave::Noise}};
        if (!it->is_string()) throw BadDescription(ctx + "\"wave\" is not a text");
        auto w = kWaves.find(it->get<std::string>());
        if (w == kWaves.end()) throw BadDescription(ctx + "unknown wave " + quoted(it->get<std::string>()));
        v.wave = w->second;
    }
    if (auto it = j.find("note"); it != j.end()) {
        if (!it->is_string() || !noteFrequency(it->get<std::string>(), v.freq))
            throw BadDescription(ctx + "\"note\" is not a note name like \"A4\"");
    }
    readNumber(j, "freq", v.freq, 1.0, 20000.0, ctx);
    readNumber(j, "freqEnd", v.freqEnd, 0.0, 20000.0, ctx);
    readNumber(j, "sweepTime", v.sweepTime, 0.0, kMaxSeconds, ctx);
    readNumber(j, "vibratoRate", v.vibratoRate, 0.0, 100.0, ctx);
    readNumber(j, "vibratoDepth", v.vibratoDepth, 0.0, 12.0, ctx);
    readNumber(j, "duty", v.duty, 0.01, 0.99, ctx);
    readNumber(j, "start", v.start, 0.0, kMaxSeconds, ctx);
    readNumber(j, "duration", v.duration, 0.0, kMaxSeconds, ctx);
    readNumber(j, "attack", v.attack, 0.0, kMaxSeconds, ctx);
    readNumber(j, "decay", v.decay, 0.0, kMaxSeconds, ctx);
    readNumber(j, "sustain", v.sustain, 0.0, 1.0, ctx);
    readNumber(j, "release", v.release, 0.0, kMaxSeconds, ctx);
    readNumber(j, "gain", v.gain, 0.0, 2.0, ctx);
    readNumber(j, "pan", v.pan, -1.0, 1.0, ctx);
    readNumber(j, "lowpass", v.lowpass, 0.0, 20000.0, ctx);
    readNumber(j, "lowpassEnd", v.lowpassEnd, 0.0, 20000.0, ctx);
    readNumber(j, "highpass", v.highpass, 0.0, 20000.0, ctx);
    readNumber(j, "detune", v.detune, -1200.0, 1200.0, ctx);
    readNumber(j, "amRate", v.amRate, 0.0, 1000.0, ctx);
    readNumber(j, "amDepth", v.amDepth, 0.0, 1.0, ctx);
    readNumber(j, "hold", v.hold, 0.0, 44100.0, ctx);
    double repeat = v.repeat, seed = v.seed;
    readWhole(j, "repeat", repeat, 1.0, 256.0, ctx);
    readNumber(j, "every", v.every, 0.0, kMaxSeconds, ctx);
    readWhole(j, "seed", seed, 0.0, 4294967295.0, ctx);
    v.repeat = static_cast<int>(repeat);
    v.seed = static_cast<std::uint32_t>(seed);
}

// Sample frames in `seconds`, rounded to the nearest or (`up`) the next whole frame: the one
// place time becomes a count. Negative and NaN times give 0; times past `limit` seconds give the
// frames of `limit`, so the conversion always has a value.
std::size_t framesIn(double seconds, double limit, bool up = false) {
    if (!(seconds > 0.0)) return 0;
    const double frames = std::min(seconds, limit) * kSampleRate;
    return static_cast<std::size_t>(up ? std::ceil(frames) : std::round(frames));
}

// One-pole low-pass; the high-pass is the input minus a low-pass.
struct OnePole {
    double y = 0.0;
    double step(double x, double a) { return y += a * (x - y); }
};
double poleCoefficient(double cutoff) {
    return 1.0 - std::exp(-2.0 * kPi * cutoff / kSampleRate);
}

// Removes the step of a discontinuous wave at a phase wrap (band-limits saw and square).
double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

struct Noise {
    std::uint32_t state;
    // The seed is hashed first: neighbouring seeds would otherwise start alike.
    explicit Noise(std::uint32_t seed) {
        std::uint32_t z = seed + 0x9E3779B9u;
        z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
        z = (z ^ (z >> 13)) * 0xC2B2AE35u;
        state = (z ^ (z >> 16)) | 1u;
    }
    double next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state) / 2147483647.5 - 1.0;
    }
};

double oscillator(Wave w, double phase, double dt, double duty) {
    switch (w) {
    case Wave::Sine:
        return std::sin(2.0 * kPi * phase);
    case Wave::Saw:
        return 2.0 * phase - 1.0 - polyBlep(phase, dt);
    case Wave::Square: {
        double v = phase < duty ? 1.0 : -1.0;
        v += polyBlep(phase, dt);
        v -= polyBlep(std::fmod(phase + 1.0 - duty, 1.0), dt);
        return v;
    }
    case Wave::Triangle:
        return 4.0 * std::abs(phase - 0.5) - 1.0;
    case Wave::Noise:
        return 0.0;
    }
    return 0.0;
}

double envelope(const Voice& v, double t) {
    double attack = std::max(v.attack, kMinAttack);
    auto held = [&](double u) {
        if (u < attack) return u / attack;
        u -= attack;
        if (u < v.decay) {
            double x = 1.0 - u / v.decay;
            return v.sustain + (1.0 - v.sustain) * x * x;
        }
        return v.sustain;
    };
    if (t < v.duration) return held(t);
    if (v.release <= 0.0) return 0.0;
    double x = 1.0 - (t - v.duration) / v.release;
    return x > 0.0 ? held(v.duration) * x * x : 0.0;
}

// One voice played from its start, a sample at a time. It keeps the oscillators' and filters'
// state between calls, so a voice can be rendered in pieces (a stream) with the same values as
// in one go.
struct VoiceRun {
    VoiceRun(const Voice& voice, int channels) : v(&voice), noise(voice.seed) {
        // Held and released for at most twice kMaxSeconds (readVoice's bounds); the limit only guards.
        count = framesIn(v->length(), 2.0 * kMaxSeconds, true);
        sweepTime = v->sweepTime > 0.0 ? v->sweepTime : std::max(v->length(), 1e-3);
        sweepRatio = v->freqEnd > 0.0 ? v->freqEnd / v->freq : 1.0;
        detuneRatio = std::pow(2.0, v->detune / 1200.0);
        const double lowEnd = v->lowpassEnd > 0.0 ? v->lowpassEnd : v->lowpass;
        lowSweeps = v->lowpass > 0.0 && lowEnd != v->lowpass;
        lowRatio = v->lowpass > 0.0 ? lowEnd / v->lowpass : 1.0;
        hpA = v->highpass > 0.0 ? poleCoefficient(v->highpass) : 0.0;
        lpA = v->lowpass > 0.0 ? poleCoefficient(v->lowpass) : 0.0;
        // Equal-power pan.
        const double angle = (v->pan + 1.0) * kPi / 4.0;
        gainL = channels == 2 ? std::cos(angle) * std::sqrt(2.0) : 1.0;
        gainR = channels == 2 ? std::sin(angle) * std::sqrt(2.0) : 1.0;
    }

    /// The voice's next sample (mono, before the pan); `i` counts the samples taken.
    double next() {
        const double sr = kSampleRate;
        const double t = i / sr;
        // Pitch, cutoff and tremolo change slowly: work them out at a control rate.
        if (i % kControlEvery == 0) {
            double f = v->freq;
            if (sweepRatio != 1.0) f *= std::pow(sweepRatio, std::min(t / sweepTime, 1.0));
            if (v->vibratoDepth > 0.0 && v->vibratoRate > 0.0)
                f *= std::exp2(v->vibratoDepth / 12.0 * std::sin(2.0 * kPi * v->vibratoRate * t));
            dt = std::min(f / sr, 0.5);
            if (lowSweeps)
                lpA = poleCoefficient(v->lowpass * std::pow(lowRatio, std::min(t / v->length(), 1.0)));
            if (v->amDepth > 0.0)
                tremolo = 1.0 - v->amDepth * 0.5 * (1.0 + std::sin(2.0 * kPi * v->amRate * t));
        }

        double s;
        if (v->wave == Wave::Noise) {
            if (v->hold > 0.0) {
                holdPhase += v->hold / sr;
                if (holdPhase >= 1.0) {
                    holdPhase -= std::floor(holdPhase);
                    held = noise.next();
                }
                s = held;
            } else {
                s = noise.next();
            }
        } else {
            s = oscillator(v->wave, phase, dt, v->duty);
            phase += dt;
            phase -= std::floor(phase);
            if (v->detune != 0.0) {
                const double dt2 = std::min(dt * detuneRatio, 0.5);
                s = 0.5 * (s + oscillator(v->wave, phase2, dt2, v->duty));
                phase2 += dt2;
                phase2 -= std::floor(phase2);
            }
        }
        if (v->highpass > 0.0) s -= hp.step(s, hpA);
        if (v->lowpass > 0.0) s = lp2.step(lp1.step(s, lpA), lpA);
        s *= envelope(*v, t) * v->gain * tremolo;
        ++i;
        return s;
    }

    /// Adds the next sample into one interleaved frame of `channels` values.
    void mixInto(float* frame, int channels) {
        const double s = next();
        if (channels == 2) {
            frame[0] += static_cast<float>(s * gainL);
            frame[1] += static_cast<float>(s * gainR);
        } else {
            frame[0] += static_cast<float>(s);
        }
    }

    const Voice* v;
    std::size_t count = 0; // samples the voice lasts
    std::size_t i = 0;     // samples taken
    double sweepTime, sweepRatio, detuneRatio, lowRatio, hpA, lpA, gainL, gainR;
    bool lowSweeps;
    double phase = 0.0, phase2 = 0.25, holdPhase = 1.0, held = 0.0;
    Noise noise;
    OnePole lp1, lp2, hp;
    double dt = 0.0, tremolo = 1.0;
};

// Mixes one voice into `mix` (interleaved floats). With `wrap`, samples past the end of the
// clip continue at its start so that a looping clip has no seam.
void renderVoice(const Voice& v, std::vector<float>& mix, int channels, std::size_t frames, bool wrap) {
    // A voice starts at most kMaxSeconds plus 255 repeats of kMaxSeconds in (readVoice's bounds).
    const std::size_t first = framesIn(v.start, 256.0 * kMaxSeconds);
    VoiceRun run(v, channels);
    for (std::size_t i = 0; i < run.count; ++i) {
        std::size_t at = first + i;
        if (at >= frames) {
            if (!wrap || frames == 0) break;
            at %= frames;
        }
        run.mixInto(&mix[static_cast<std::size_t>(channels) * at], channels);
    }
}

void expandRepeats(const Voice& v, std::vector<Voice>& out) {
    for (int k = 0; k < v.repeat; ++k) {
        Voice c = v;
        c.start = v.start + k * v.every;
        c.seed = v.seed + static_cast<std::uint32_t>(k) * 7919u;
        out.push_back(c);
    }
}

// Music keys:
//   "tempo": beats per minute; "stepsPerBeat": pattern steps per beat (4);
//   "steps": loop length in steps; "swing": 0..0.5, odd steps come that fraction of a step late
//   "instruments": { name: voice keys, ... }  (the note's start, length and pitch come from the track)
//   "tracks": [ { "instrument": name, "pattern": text or list of texts, "gain": 0..2,
//                 "transpose": semitones, "legato": 0.05..1 (held part of each note's steps) } ]
// Pattern tokens, one per step, separated by spaces ("|" bar lines are ignored):
//   "D4" a note, "D4+F#4+A4" a chord, "-" holds the previous note a step longer, "." rest,
//   "x" the instrument's own pitch (drums), "X" the same accented, "o" the same soft.
// A pattern shorter than the loop repeats.
void readMusic(const json& m, std::vector<Voice>& out, double& loopSeconds, int seedBase) {
    if (!m.is_object()) throw BadDescription("\"music\" is not an object");
    double tempo = 120.0, stepsPerBeat = 4.0, steps = 16.0, swing = 0.0;
    readNumber(m, "tempo", tempo, 20.0, 400.0, "music: ");
    readNumber(m, "stepsPerBeat", stepsPerBeat, 1.0, 16.0, "music: ");
    readWhole(m, "steps", steps, 1.0, 4096.0, "music: ");
    readNumber(m, "swing", swing, 0.0, 0.5, "music: ");
    const double stepSeconds = 60.0 / tempo / stepsPerBeat;
    const int stepCount = static_cast<int>(steps);
    loopSeconds = stepCount * stepSeconds;
    if (loopSeconds > kMaxSeconds) throw BadDescription("music: the loop is longer than 60 s");

    std::map<std::string, Voice> instruments;
    auto ins = m.find("instruments");
    if (ins == m.end() || !ins->is_object()) throw BadDescription("music: \"instruments\" is missing");
    for (auto& [name, desc] : ins->items()) {
        Voice v;
        readVoice(desc, v, "instrument " + quoted(name) + ": ");
        instruments[name] = v;
    }
    auto tracks = m.find("tracks");
    if (tracks == m.end() || !tracks->is_array()) throw BadDescription("music: \"tracks\" is missing");

    int trackIndex = 0;
    for (const auto& tr : *tracks) {
        const std::string ctx = "track " + std::to_string(trackIndex) + ": ";
        if (!tr.is_object()) throw BadDescription(ctx + "is not an object");
        auto in = tr.find("instrument");
        if (in == tr.end() || !in->is_string() || !instruments.count(in->get<std::string>()))
            throw BadDescription(ctx + "names no instrument of \"instruments\"");
        const Voice& base = instruments[in->get<std::string>()];
        double gain = 1.0, transpose = 0.0, legato = 0.9;
        readNumber(tr, "gain", gain, 0.0, 2.0, ctx);
        readNumber(tr, "transpose", transpose, -48.0, 48.0, ctx);
        readNumber(tr, "legato", legato, 0.05, 1.0, ctx);

        std::string text;
        auto pat = tr.find("pattern");
        if (pat != tr.end() && pat->is_string()) {
            text = pat->get<std::string>();
        } else if (pat != tr.end() && pat->is_array()) {
            for (const auto& line : *pat) {
                if (!line.is_string()) throw BadDescription(ctx + "\"pattern\" holds a non-text line");
                text += line.get<std::string>() + " ";
            }
        } else {
            throw BadDescription(ctx + "\"pattern\" is missing");
        }
        std::vector<std::string> tokens;
        std::istringstream is(text);
        for (std::string tok; is >> tok;)
            if (tok != "|") tokens.push_back(tok);
        if (tokens.empty()) throw BadDescription(ctx + "\"pattern\" is empty");

        // Notes are collected first so that "-" can lengthen the ones just begun.
        struct Pending {
            double freq, gain;
            int step, length;
        };
        std::vector<Pending> notes;
        std::size_t chordBegin = 0;
        bool lastWasNote = false;
        for (int s = 0; s < stepCount; ++s) {
            const std::string& tok = tokens[static_cast<std::size_t>(s) % tokens.size()];
            if (tok == "-") {
                if (lastWasNote)
                    for (std::size_t k = chordBegin; k < notes.size(); ++k)
                        notes[k].length += 1;
                continue;
            }
            lastWasNote = false;
            if (tok == ".") continue;
            chordBegin = notes.size();
            if (tok == "x" || tok == "X" || tok == "o") {
                double accent = tok == "X" ? 1.0 : tok == "x" ? 0.75 : 0.4;
                notes.push_back({base.freq * std::exp2(transpose / 12.0), accent, s, 1});
            } else {
                std::istringstream chord(tok);
                for (std::string n; std::getline(chord, n, '+');) {
                    double hz = 0.0;
                    if (!noteFrequency(n, hz)) throw BadDescription(ctx + "bad pattern token " + quoted(tok));
                    notes.push_back({hz * std::exp2(transpose / 12.0), 1.0, s, 1});
                }
            }
            lastWasNote = true;
        }
        for (const Pending& n : notes) {
            Voice v = base;
            const double late = (n.step % 2 == 1) ? swing * stepSeconds : 0.0;
            v.start = n.step * stepSeconds + late;
            v.duration = n.length * stepSeconds * legato;
            // A sweep keeps its ratio when the note changes the pitch.
            if (base.freqEnd > 0.0) v.freqEnd = base.freqEnd * n.freq / base.freq;
            v.freq = n.freq;
            v.gain = base.gain * gain * n.gain;
            v.seed = base.seed + static_cast<std::uint32_t>(seedBase + trackIndex * 100003 + n.step * 31);
            expandRepeats(v, out);
        }
        ++trackIndex;
    }
}

// Clip keys:
//   "channels": 1 or 2; "gain": master gain (1); "length": seconds (default: until the last
//   voice or the music loop ends); "loop": voices past the end wrap to the start (seamless loops;
//   on by default for music); "normalize": scale so the loudest sample is this fraction of full
//   scale; "voices": [ voice keys, ... ]; "music": sequencer keys (see readMusic).
// A mix louder than full scale is scaled down rather than clipped.
// Reads and checks a description into a recipe; throws BadDescription (or a JSON error).
Recipe readChecked(const json& d) {
    if (!d.is_object()) throw BadDescription("the description is not a JSON object");
    double channels = 1.0, gain = 1.0, length = 0.0, normalize = 0.0;
    readWhole(d, "channels", channels, 1.0, 2.0, "");
    readNumber(d, "gain", gain, 0.0, 4.0, "");
    readNumber(d, "length", length, 0.0, kMaxSeconds, "");
    readNumber(d, "normalize", normalize, 0.0, 1.0, "");

    auto voices = std::make_shared<std::vector<Voice>>();
    if (auto it = d.find("voices"); it != d.end()) {
        if (!it->is_array()) throw BadDescription("\"voices\" is not a list");
        int index = 0;
        for (const auto& vj : *it) {
            Voice v;
            v.seed = static_cast<std::uint32_t>(index + 1);
            readVoice(vj, v, "voice " + std::to_string(index) + ": ");
            expandRepeats(v, *voices);
            ++index;
        }
    }
    double musicSeconds = 0.0;
    bool wrap = false;
    if (auto it = d.find("music"); it != d.end()) {
        readMusic(*it, *voices, musicSeconds, 1000);
        wrap = true;
    }
    if (auto it = d.find("loop"); it != d.end()) {
        if (!it->is_boolean()) throw BadDescription("\"loop\" is not true or false");
        wrap = it->get<bool>();
    }
    if (voices->empty()) throw BadDescription("there are no voices and no music");

    if (length <= 0.0) length = musicSeconds;
    if (length <= 0.0)
        for (const Voice& v : *voices)
            length = std::max(length, v.start + v.length());
    if (length <= 0.0) throw BadDescription("the clip has no length");
    if (length > kMaxSeconds) throw BadDescription("the clip is longer than 60 s");
    double voiceSeconds = 0.0;
    for (const Voice& v : *voices)
        voiceSeconds += wrap ? v.length() : std::clamp(length - v.start, 0.0, v.length());
    if (voiceSeconds > kMaxVoiceSeconds) {
        std::ostringstream os;
        os << "the voices add up to " << voiceSeconds << " s of sound, more than " << kMaxVoiceSeconds
           << " s";
        throw BadDescription(os.str());
    }

    Recipe r;
    r.channels = static_cast<int>(channels);
    r.seconds = length;
    r.gain = gain;
    r.normalize = normalize;
    r.voiceSeconds = voiceSeconds;
    r.wrap = wrap;
    r.voices = std::move(voices);
    return r;
}

} // namespace

// A mix louder than full scale is scaled down rather than clipped.
Pcm render(const Recipe& r) {
    const std::size_t frames = r.frames();
    if (!r.voices) return silence(r.seconds, r.channels);
    const int ch = r.channels;
    std::vector<float> mix(frames * static_cast<std::size_t>(ch), 0.0f);
    for (const Voice& v : *r.voices)
        renderVoice(v, mix, ch, frames, r.wrap);

    float peak = 0.0f;
    for (float& s : mix) {
        s *= static_cast<float>(r.gain);
        peak = std::max(peak, std::abs(s));
    }
    const float scale = scaleFor(r, peak);

    Pcm pcm;
    pcm.channels = ch;
    pcm.samples.resize(mix.size());
    for (std::size_t i = 0; i < mix.size(); ++i) {
        // A NaN would pass the clamp, and its conversion to an integer has no defined value.
        float s = std::isfinite(mix[i]) ? std::clamp(mix[i] * scale, -1.0f, 1.0f) : 0.0f;
        pcm.samples[i] = static_cast<std::int16_t>(std::lround(s * 32767.0f));
    }
    return pcm;
}

float scaleFor(const Recipe& r, float peak) {
    if (r.normalize > 0.0 && peak > 0.0f) return static_cast<float>(r.normalize) / peak;
    if (peak > 0.98f) return 0.98f / peak;
    return 1.0f;
}

// A stream plays voice instances: voice v of lap j starts at frame j * frames + its start. A
// clip that wraps also plays the last lap's tails at its start, as render() folds them in, so
// the instances begin one or two laps before frame 0.
struct Stream::Impl {
    struct Active {
        std::size_t voice;
        std::int64_t start, end; // stream frames
        VoiceRun run;
    };

    Recipe recipe;
    bool loop = false;
    float scale = 1.0f;
    std::int64_t frames = 0;
    std::vector<std::size_t> order;  // voices by start frame
    std::vector<std::int64_t> first; // each voice's start frame within a lap
    std::int64_t lap = 0;            // the next instance to begin: lap and place in order
    std::size_t next = 0;
    std::vector<Active> active; // by voice, then later start first: render()'s sum order
    std::int64_t pos = 0;
    std::vector<float> scratch;

    // Begins every instance that starts before frame `b`; the first piece also catches up the
    // tails of the lap before, which began before frame 0.
    void begin(std::int64_t a, std::int64_t b) {
        const auto& voices = *recipe.voices;
        while (!order.empty() && (loop || lap <= 0)) {
            const std::size_t vi = order[next];
            const std::int64_t start = lap * frames + first[vi];
            if (start >= b) break;
            const std::int64_t lapEnd = (lap + 1) * frames;
            if (++next == order.size()) {
                next = 0;
                ++lap;
            }
            Active act{vi, start, 0, VoiceRun(voices[vi], recipe.channels)};
            const std::int64_t count = static_cast<std::int64_t>(act.run.count);
            act.end = recipe.wrap ? start + count : std::min(start + count, lapEnd);
            if (act.end <= a) continue;
            while (start + static_cast<std::int64_t>(act.run.i) < a)
                act.run.next();
            auto at = std::find_if(active.begin(), active.end(), [&](const Active& o) {
                return o.voice > vi || (o.voice == vi && o.start < start);
            });
            active.insert(at, std::move(act));
        }
    }
};

Stream::Stream(Recipe recipe, bool loop, float scale) : impl_(std::make_unique<Impl>()) {
    Impl& m = *impl_;
    m.recipe = std::move(recipe);
    m.loop = loop;
    m.scale = scale;
    m.frames = static_cast<std::int64_t>(m.recipe.frames());
    if (!m.recipe.voices || m.frames == 0) return;
    const auto& voices = *m.recipe.voices;
    std::int64_t longest = 0;
    m.first.assign(voices.size(), 0);
    for (std::size_t v = 0; v < voices.size(); ++v) {
        std::int64_t f = static_cast<std::int64_t>(framesIn(voices[v].start, 256.0 * kMaxSeconds));
        const std::int64_t count =
            static_cast<std::int64_t>(framesIn(voices[v].length(), 2.0 * kMaxSeconds, true));
        // A wrapped clip folds a voice that starts past its end back to the start; without
        // the wrap that voice is never heard.
        if (m.recipe.wrap)
            f %= m.frames;
        else if (f >= m.frames)
            continue;
        m.first[v] = f;
        longest = std::max(longest, f + count);
        m.order.push_back(v);
    }
    std::stable_sort(m.order.begin(), m.order.end(),
                     [&](std::size_t x, std::size_t y) { return m.first[x] < m.first[y]; });
    m.lap = m.recipe.wrap ? -(longest / m.frames + 1) : 0;
}

Stream::~Stream() = default;

std::size_t Stream::mix(float* out, std::size_t count) {
    Impl& m = *impl_;
    const int ch = m.recipe.channels;
    std::fill(out, out + count * static_cast<std::size_t>(ch), 0.0f);
    const std::int64_t a = m.pos;
    std::int64_t b = a + static_cast<std::int64_t>(count);
    if (!m.loop) b = std::min(b, m.frames);
    if (b <= a) return 0;
    if (m.recipe.voices && m.frames > 0) {
        m.begin(a, b);
        for (auto& act : m.active) {
            const std::int64_t to = std::min(act.end, b);
            for (std::int64_t p = act.start + static_cast<std::int64_t>(act.run.i); p < to; ++p)
                act.run.mixInto(out + static_cast<std::size_t>(p - a) * static_cast<std::size_t>(ch), ch);
        }
        m.active.erase(std::remove_if(m.active.begin(), m.active.end(),
                                      [](const Impl::Active& act) {
                                          return act.start + static_cast<std::int64_t>(act.run.i) >= act.end;
                                      }),
                       m.active.end());
    }
    const std::size_t made = static_cast<std::size_t>(b - a);
    const float gain = static_cast<float>(m.recipe.gain);
    for (std::size_t i = 0; i < made * static_cast<std::size_t>(ch); ++i)
        out[i] *= gain;
    m.pos = b;
    return made;
}

std::size_t Stream::render(std::int16_t* out, std::size_t count) {
    Impl& m = *impl_;
    const std::size_t values = count * static_cast<std::size_t>(m.recipe.channels);
    m.scratch.resize(values);
    const std::size_t made = mix(m.scratch.data(), count);
    for (std::size_t i = 0; i < values; ++i) {
        const float s = std::clamp(m.scratch[i] * m.scale, -1.0f, 1.0f);
        out[i] = static_cast<std::int16_t>(std::lround(s * 32767.0f));
    }
    return made;
}

std::uint64_t Stream::position() const {
    return static_cast<std::uint64_t>(impl_->pos);
}

bool Stream::ended() const {
    return !impl_->loop && impl_->pos >= impl_->frames;
}

int Stream::channels() const {
    return impl_->recipe.channels;
}

float mixPeak(const Recipe& recipe) {
    constexpr std::size_t kPiece = 4096;
    Stream s(recipe, false, 1.0f);
    std::vector<float> buf(kPiece * static_cast<std::size_t>(recipe.channels));
    float peak = 0.0f;
    while (!s.ended()) {
        const std::size_t made = s.mix(buf.data(), kPiece);
        if (made == 0) break;
        for (std::size_t i = 0; i < made * static_cast<std::size_t>(recipe.channels); ++i)
            peak = std::max(peak, std::abs(buf[i]));
    }
    return peak;
}

namespace {
void logBroken(const std::string& where, const std::string& problem) {
    log::warning("Sound " + where + ": " + problem + "; using a short silence");
}

} // namespace

int Pcm::peak() const {
    int p = 0;
    for (std::int16_t s : samples)
        p = std::max(p, std::abs(static_cast<int>(s)));
    return p;
}

Pcm silence(double seconds, int channels) {
    Pcm p;
    p.channels = std::clamp(channels, 1, 2);
    p.samples.assign(framesIn(seconds, kMaxSeconds) * static_cast<std::size_t>(p.channels), 0);
    return p;
}

std::size_t Recipe::frames() const {
    return framesIn(seconds, kMaxSeconds);
}

Recipe silentRecipe(double seconds) {
    Recipe r;
    r.seconds = seconds;
    return r;
}

Recipe read(const json& description, const std::string& where, std::string* problem) {
    std::string why;
    try {
        return readChecked(description);
    } catch (const BadDescription& e) {
        why = e.what();
    } catch (const json::exception& e) {
        why = e.what();
    }
    if (problem)
        *problem = why;
    else
        logBroken(where, why);
    return silentRecipe(kFallbackSeconds);
}

Recipe readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        logBroken(path, "the file cannot be read");
        return silentRecipe(kFallbackSeconds);
    }
    std::stringstream buf;
    buf << in.rdbuf();
    json d = json::parse(buf.str(), nullptr, false);
    if (d.is_discarded()) {
        logBroken(path, "the file is not valid JSON");
        return silentRecipe(kFallbackSeconds);
    }
    Recipe r = read(d, path);
    r.text = buf.str();
    return r;
}

Pcm render(const json& description, const std::string& where) {
    return render(read(description, where));
}

Pcm renderFile(const std::string& path) {
    return render(readFile(path));
}

bool writeWav(const Pcm& pcm, const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    auto u32 = [&](std::uint32_t v) {
        unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                              static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
        std::fwrite(b, 1, 4, f);
    };
    auto u16 = [&](std::uint16_t v) {
        unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
        std::fwrite(b, 1, 2, f);
    };
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(pcm.samples.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    u32(36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16);
    u16(1);
    u16(static_cast<std::uint16_t>(pcm.channels));
    u32(kSampleRate);
    u32(static_cast<std::uint32_t>(kSampleRate * pcm.channels * 2));
    u16(static_cast<std::uint16_t>(pcm.channels * 2));
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(dataBytes);
    for (std::int16_t s : pcm.samples)
        u16(static_cast<std::uint16_t>(s));
    return std::fclose(f) == 0;
}

} // namespace seven::synth
