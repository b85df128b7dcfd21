/*
 * Turns keyed clips into bone and slot poses at a given time. Animation::finish() sorts the key
 * lists and settles the duration, and has to run before sampling because keyBefore() searches by
 * halving. Animation::sample() then goes through the timelines and calls sampleKeys() for each
 * channel that has keys; the three overloads share sampleWith(), which finds the two keys around
 * the time and blends them with the earlier key's ease.
 */
#include "engine/skeleton/animation.h"

#include <algorithm>

#include "engine/skeleton/skeleton_data.h"

namespace seven {

// Input outside 0..1 is clamped first. At t = 0.5, EaseIn gives 0.25, EaseOut 0.75 and EaseInOut
// 0.5. Stepped stays at 0, so the earlier key's value holds until the next key takes over.
float applyEase(Ease ease, float t) {
    t = clamp01(t);
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::Stepped:
        return 0.0f;
    case Ease::EaseIn:
        return t * t;
    case Ease::EaseOut:
        return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::EaseInOut:
        return t * t * (3.0f - 2.0f * t);
    }
    return t;
}

// The match is exact, including case, and `out` is left untouched when the name is unknown.
bool easeFromName(const std::string& name, Ease& out) {
    static const std::pair<const char*, Ease> names[] = {{"linear", Ease::Linear},
                                                         {"stepped", Ease::Stepped},
                                                         {"easeIn", Ease::EaseIn},
                                                         {"easeOut", Ease::EaseOut},
                                                         {"easeInOut", Ease::EaseInOut}};
    for (const auto& [n, e] : names)
        if (name == n) {
            out = e;
            return true;
        }
    return false;
}

namespace {

// Index of the last key at or before `time` (keys sorted); -1 when time is before the first.
template <class K> int keyBefore(const std::vector<K>& keys, float time) {
    // upper_bound finds the first key later than `time`, and the key before it is the answer. For
    // keys at 0, 1, 1, 2 and time 1 that is index 2, so the later of two equal keys wins.
    auto it =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const K& k) { return t < k.time; });
    return static_cast<int>(it - keys.begin()) - 1;
}

// For keys 10 at time 0 (EaseIn) and 20 at time 2, time 1 gives t = 0.5, eased to 0.25, and so
// 12.5. Outside the keys the nearest end value is returned without easing.
template <class K, class V, class Lerp>
V sampleWith(const std::vector<K>& keys, float time, V fallback, Lerp lerpFn) {
    if (keys.empty()) return fallback;
    int i = keyBefore(keys, time);
    if (i < 0) return keys.front().value;
    if (i + 1 >= static_cast<int>(keys.size())) return keys.back().value;
    const K& a = keys[static_cast<std::size_t>(i)];
    const K& b = keys[static_cast<std::size_t>(i) + 1];
    float span = b.time - a.time;
    // Sorted keys give a span above zero here, since a.time <= time < b.time; the test keeps a
    // zero span out of the division.
    float t = span > 0.0f ? (time - a.time) / span : 1.0f;
    return lerpFn(a.value, b.value, applyEase(a.ease, t));
}

} // namespace

float sampleKeys(const std::vector<FloatKey>& keys, float time, float fallback) {
    return sampleWith(keys, time, fallback, [](float a, float b, float t) { return lerp(a, b, t); });
}
Vec2 sampleKeys(const std::vector<Vec2Key>& keys, float time, Vec2 fallback) {
    return sampleWith(keys, time, fallback, [](Vec2 a, Vec2 b, float t) { return a + (b - a) * t; });
}
Color sampleKeys(const std::vector<ColorKey>& keys, float time, Color fallback) {
    return sampleWith(keys, time, fallback, [](Color a, Color b, float t) { return Color::lerp(a, b, t); });
}

// Keyed channels are computed from the setup pose and replace what the output held; channels
// without keys keep it. This lets a clip on a higher track override only the channels it keys.
void Animation::sample(const SkeletonData& data, float time, std::vector<BonePose>& bonesOut,
                       std::vector<SlotPose>& slotsOut) const {
    for (const BoneTimeline& tl : bones) {
        // Skips timelines still at the default -1 and bones past the end of the caller's list,
        // which may be shorter than the skeleton's. data.bones must be at least as long as
        // bonesOut.
        if (tl.bone < 0 || tl.bone >= static_cast<int>(bonesOut.size())) continue;
        const BonePose& setup = data.bones[static_cast<std::size_t>(tl.bone)].setup;
        BonePose& p = bonesOut[static_cast<std::size_t>(tl.bone)];
        // A setup rotation of 30 with a sampled key of 15 gives 45, whatever angle a lower track
        // had set.
        if (!tl.rotate.empty()) p.rotation = setup.rotation + sampleKeys(tl.rotate, time, 0.0f);
        if (!tl.translate.empty()) {
            Vec2 d = sampleKeys(tl.translate, time, Vec2{});
            p.x = setup.x + d.x;
            p.y = setup.y + d.y;
        }
        if (!tl.scale.empty()) {
            Vec2 s = sampleKeys(tl.scale, time, Vec2{1.0f, 1.0f});
            p.scaleX = setup.scaleX * s.x;
            p.scaleY = setup.scaleY * s.y;
        }
    }
    for (const SlotTimeline& tl : slots) {
        if (tl.slot < 0 || tl.slot >= static_cast<int>(slotsOut.size())) continue;
        SlotPose& p = slotsOut[static_cast<std::size_t>(tl.slot)];
        if (!tl.attachment.empty()) {
            int i = keyBefore(tl.attachment, time);
            // Attachments switch without blending. Before the first key the index is -1 and is
            // raised to 0, so the first key's attachment already shows.
            const AttachmentKey& k = tl.attachment[static_cast<std::size_t>(std::max(i, 0))];
            // The pose points into the clip's own key, so the clip must outlive the pose and its
            // keys must not change meanwhile.
            p.attachment = k.name.empty() ? nullptr : &k.name;
        }
        // Unlike bone channels, a colour key is the final colour and is not combined with the
        // setup colour.
        if (!tl.color.empty()) p.color = sampleKeys(tl.color, time, p.color);
    }
}

void Animation::finish() {
    auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
    float last = 0.0f;
    // Reads only the last key, so each list must be sorted before it is passed here.
    auto note = [&](const auto& keys) {
        if (!keys.empty()) last = std::max(last, keys.back().time);
    };
    for (auto& tl : bones) {
        // A stable sort keeps keys of equal time in their given order, which decides which of them
        // keyBefore() picks.
        std::stable_sort(tl.rotate.begin(), tl.rotate.end(), byTime);
        std::stable_sort(tl.translate.begin(), tl.translate.end(), byTime);
        std::stable_sort(tl.scale.begin(), tl.scale.end(), byTime);
        note(tl.rotate);
        note(tl.translate);
        note(tl.scale);
    }
    for (auto& tl : slots) {
        std::stable_sort(tl.attachment.begin(), tl.attachment.end(), byTime);
        std::stable_sort(tl.color.begin(), tl.color.end(), byTime);
        note(tl.attachment);
        note(tl.color);
    }
    std::stable_sort(events.begin(), events.end(), byTime);
    note(events);
    // The duration can only grow: 2.0 with a last key at 1.5 stays 2.0, while a last key at 2.5
    // raises it to 2.5.
    duration = std::max(duration, last);
}

} // namespace seven
