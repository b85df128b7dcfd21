/*
 * Plays clips on numbered tracks and writes the combined pose into a skeleton. setAnimation() puts
 * a new entry on a track and notes the clip it replaces, update() advances the clocks and fires
 * events, and apply() samples the tracks in rising order over the setup pose, blending the old
 * clip into the new while a mix runs. Entry times are kept unwrapped: wrapClipTime() folds them
 * for sampling, and fireEvents() needs the running total to tell one loop from the next.
 */
#include "engine/skeleton/animation_state.h"

#include <cmath>

#include "engine/core/log.h"

namespace seven {
namespace {

float wrapClipTime(const Animation* a, float time, bool loop) {
    if (!a || a->duration <= 0.0f) return 0.0f;
    if (loop) {
        float t = std::fmod(time, a->duration);
        return t < 0.0f ? t + a->duration : t;
    }
    return std::min(time, a->duration);
}

// Rotation is blended as a plain number, not the short way round: halfway from 350 to 10 is 180.
BonePose lerpPose(const BonePose& a, const BonePose& b, float t) {
    return {lerp(a.x, b.x, t), lerp(a.y, b.y, t), lerp(a.rotation, b.rotation, t),
            lerp(a.scaleX, b.scaleX, t), lerp(a.scaleY, b.scaleY, t)};
}

} // namespace

float TrackEntry::clipTime() const {
    return wrapClipTime(animation, time, loop);
}

// A looping entry counts its plays, so 3 seconds into a 2 second clip gives 1.5; a single play
// stops at 1. A missing or zero-length clip reports 1, as if finished.
float TrackEntry::normalizedTime() const {
    if (!animation || animation->duration <= 0.0f) return 1.0f;
    float n = time / animation->duration;
    return loop ? n : std::min(n, 1.0f);
}

// The share of the new clip: 0.05 seconds into a 0.2 second mix gives 0.25. Without a mix the new
// clip has full weight.
float TrackEntry::mixWeight() const {
    if (!hasFrom || mixDuration <= 0.0f) return 1.0f;
    return clamp01(mixTime / mixDuration);
}

// Null data is swapped for emptySkeletonData(), because the methods below use data_ without
// testing it.
AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data)
    : data_(data ? std::move(data) : emptySkeletonData()) {}

// An unknown name leaves the track as it was, so the clip playing there goes on.
TrackEntry* AnimationState::setAnimation(int track, std::string_view name, bool loop, float mixDuration) {
    const Animation* a = data_->findAnimation(name);
    if (!a) {
        log::warning("Skeleton \"" + data_->name + "\" has no animation \"" + std::string(name) + "\"");
        return nullptr;
    }
    return setAnimation(track, a, loop, mixDuration);
}

// The returned entry belongs to the track and is destroyed when the track is set again or cleared,
// so callers must not hold on to the pointer past that.
TrackEntry* AnimationState::setAnimation(int track, const Animation* animation, bool loop,
                                         float mixDuration) {
    if (!animation || track < 0) return nullptr;
    // Setting track 3 on an empty state also creates tracks 0 to 2 as null entries, which is why
    // the other methods test for null.
    if (static_cast<int>(tracks_.size()) <= track) tracks_.resize(static_cast<std::size_t>(track) + 1);
    auto next = std::make_unique<TrackEntry>();
    next->animation = animation;
    next->loop = loop;
    // A negative duration asks for defaultMix, while 0 switches at once with no blend.
    next->mixDuration = mixDuration < 0.0f ? defaultMix : mixDuration;
    if (const TrackEntry* prev = tracks_[static_cast<std::size_t>(track)].get();
        prev && prev->animation && next->mixDuration > 0.0f) {
        // The old entry's state is copied because the assignment below destroys it. Only one
        // outgoing clip is remembered: if that entry was itself still mixing, its own earlier clip
        // is dropped.
        next->hasFrom = true;
        next->fromAnimation = prev->animation;
        next->fromLoop = prev->loop;
        next->fromTime = prev->time;
        next->fromTimeScale = prev->timeScale;
    }
    tracks_[static_cast<std::size_t>(track)] = std::move(next);
    return tracks_[static_cast<std::size_t>(track)].get();
}

void AnimationState::clearTrack(int track) {
    if (track >= 0 && track < static_cast<int>(tracks_.size()))
        tracks_[static_cast<std::size_t>(track)].reset();
}

void AnimationState::clearTracks() {
    tracks_.clear();
}

TrackEntry* AnimationState::current(int track) {
    if (track < 0 || track >= static_cast<int>(tracks_.size())) return nullptr;
    return tracks_[static_cast<std::size_t>(track)].get();
}

const TrackEntry* AnimationState::current(int track) const {
    // The cast is sound because the other overload changes nothing.
    return const_cast<AnimationState*>(this)->current(track);
}

void AnimationState::update(float dt) {
    // Goes by index and reads the size anew each round, since a listener called from fireEvents()
    // may add or clear tracks.
    for (std::size_t t = 0; t < tracks_.size(); ++t) {
        TrackEntry* e = tracks_[t].get();
        if (!e || !e->animation) continue;
        float step = dt * timeScale;
        float before = e->time;
        e->time += step * e->timeScale;
        if (e->hasFrom) {
            e->fromTime += step * e->fromTimeScale;
            // The mix runs on the state's time scale but not on the entry's own, so slowing one
            // clip does not stretch its blend. The outgoing clip keeps moving at its old speed
            // meanwhile.
            e->mixTime += step;
            if (e->mixTime >= e->mixDuration) e->hasFrom = false;
        }
        // Has to stay the last use of the entry in this round, because a listener may replace or
        // clear the track and so destroy it.
        fireEvents(static_cast<int>(t), *e, before, e->time);
    }
}

void AnimationState::fireEvents(int track, const TrackEntry& e, float before, float after) {
    const Animation* a = e.animation;
    // Time that stands still or runs backwards fires nothing.
    if (!onEvent || a->events.empty() || after <= before) return;
    // After a listener returns, the entry may be gone, so only this address is compared and the
    // entry is not read again.
    const TrackEntry* self = &e;
    // An event fires when the clip's time passes it: before < T <= after, where T is the
    // event's time in this play of the clip. The very start of a clip counts as passing 0.
    const bool atStart = before <= 0.0f;
    const bool loops = e.loop && a->duration > 0.0f;
    const float d = a->duration;
    // A clip that does not loop keeps both at 0 and gets a single pass with no offset.
    long long first = 0, last = 0;
    if (loops) {
        // Starts one play early; the surplus is dropped by the `passed` test. With a 2 second clip
        // going from 3.9 to 4.1, plays 0 to 2 are tried, and an event at time 0 fires once, in
        // play 2, at 4.0.
        first = std::max(0LL, static_cast<long long>(std::floor(before / d)) - 1);
        last = static_cast<long long>(std::floor(after / d));
        // A frame longer than many loops fires the events of the last few only.
        if (last - first > 16) first = last - 16;
    }
    for (long long k = first; k <= last; ++k) {
        float offset = static_cast<float>(k) * d;
        for (const EventKey& ev : a->events) {
            float t = ev.time + offset;
            bool passed = (atStart ? t >= before : t > before) && t <= after;
            if (!passed) continue;
            onEvent(FiredEvent{track, &ev, a});
            if (current(track) != self) return; // the listener changed the track
        }
    }
}

void AnimationState::apply(Skeleton& skeleton) {
    const SkeletonData& sd = skeleton.data();
    bool any = false;
    for (const auto& e : tracks_)
        any = any || (e && e->animation);
    // With nothing playing, the skeleton keeps the pose it has and is not reset to the setup pose.
    if (!any) return;
    // The target skeleton may have been built from other data than data_, so only indexes present
    // in both are touched.
    const std::size_t nb = std::min(sd.bones.size(), data_->bones.size());
    const std::size_t ns = std::min(sd.slots.size(), data_->slots.size());
    bones_.resize(nb);
    slots_.resize(ns);
    // Starting from the setup pose on each call means that a channel no clip keys any more returns
    // to its setup value.
    for (std::size_t i = 0; i < nb; ++i)
        bones_[i] = data_->bones[i].setup;
    for (std::size_t i = 0; i < ns; ++i) {
        const SlotData& s = data_->slots[i];
        slots_[i] = {s.attachment.empty() ? nullptr : &s.attachment, s.color};
    }
    for (const auto& ep : tracks_) {
        if (!ep || !ep->animation) continue;
        const TrackEntry& e = *ep;
        float w = e.mixWeight();
        if (!e.hasFrom || !e.fromAnimation || w >= 1.0f) {
            e.animation->sample(*data_, e.clipTime(), bones_, slots_);
            continue;
        }
        // Both sides start from the pose of the tracks below. A channel that only one of the two
        // clips keys therefore fades to or from that pose, and one that neither keys stays
        // unchanged.
        fromBones_ = bones_;
        fromSlots_ = slots_;
        toBones_ = bones_;
        toSlots_ = slots_;
        e.fromAnimation->sample(*data_, wrapClipTime(e.fromAnimation, e.fromTime, e.fromLoop), fromBones_,
                                fromSlots_);
        e.animation->sample(*data_, e.clipTime(), toBones_, toSlots_);
        for (std::size_t i = 0; i < nb; ++i)
            bones_[i] = lerpPose(fromBones_[i], toBones_[i], w);
        for (std::size_t i = 0; i < ns; ++i) {
            slots_[i].color = Color::lerp(fromSlots_[i].color, toSlots_[i].color, w);
            // Names cannot be blended, so the old clip's attachment shows below half weight and
            // the new one's from 0.5 on.
            slots_[i].attachment = w < 0.5f ? fromSlots_[i].attachment : toSlots_[i].attachment;
        }
    }
    auto& bones = skeleton.bones();
    auto& slots = skeleton.slots();
    for (std::size_t i = 0; i < nb; ++i)
        bones[i].pose = bones_[i];
    for (std::size_t i = 0; i < ns; ++i) {
        slots[i].color = slots_[i].color;
        // A null pointer hides the slot; otherwise the name is copied only when it differs, which
        // spares a string assignment on frames without a change.
        const std::string* a = slots_[i].attachment;
        if (!a)
            slots[i].attachmentName.clear();
        else if (slots[i].attachmentName != *a)
            slots[i].attachmentName = *a;
    }
}

} // namespace seven
