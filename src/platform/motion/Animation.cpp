/*
 * Plays a clip on its game object: while playing_ is set, Update advances the player by the frame
 * time, applies the clip and then fires its events. Play and Stop both call Begin on the player,
 * but only Play applies the clip.
 */
#include "platform/motion/Animation.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"

namespace st {

ST_COMPONENT(Animation) {
    t.Field("clip", &Animation::clip);
    t.Field("playAutomatically", &Animation::playAutomatically);
    t.Property("isPlaying", &Animation::isPlaying, &Animation::SetIsPlaying);
    t.Property("time", &Animation::time, &Animation::SetTime);
    t.Method("Play", &Animation::Play);
    t.Method("Stop", &Animation::Stop);
}

void Animation::SetIsPlaying(bool) { Log::Warning("Animation.isPlaying is read-only (use Play or Stop); ignored"); }
void Animation::SetTime(float) { Log::Warning("Animation.time is read-only; ignored"); }

void Animation::Awake() {
    ClipPlayer::ReportMissingTargets(clip, gameObject(), "Animation");
    // A Play made before Awake is kept going and not started over.
    if (playAutomatically && !playing_) Play();
}

void Animation::Play() {
    player_.Begin(clip, gameObject());
    player_.Apply(clip, gameObject());
    playing_ = true;
}

void Animation::Stop() {
    player_.Begin(clip, gameObject());
    playing_ = false;
}

void Animation::Update() {
    if (!playing_) return;
    player_.Advance(clip, Time::deltaTime());
    player_.Apply(clip, gameObject());
    // Read before the events fire, because a handler may call Play or Stop and change what the
    // player reports.
    const bool ended = player_.finished();
    player_.FireEvents(clip, gameObject());
    // An event may have restarted or stopped the clip; only the run that ended stops here.
    if (ended && player_.finished()) playing_ = false;
}

}  // namespace st
