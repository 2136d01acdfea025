#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Object.h"
#include "platform/tween/TweenCore.h"
#include "platform/tween/TweenPlayer.h"

namespace st {

// Owns and advances every tween of a Runtime (frame step 6). Game code uses the Tweens
// factory and the Tween / Sequence handles; this is the machinery underneath.
//
// Rules the game relies on:
// - A tween created before the advance of a frame (input, Update, routines, invocations)
//   advances in that frame; one created during the advance (in a tween callback) waits
//   for the next frame. Callbacks may create and kill tweens freely.
// - Scaled time by default: time scale 0 stops tweens. SetUpdate(true) uses real time.
// - A tween whose target (or link) is destroyed dies quietly: no callback, no value set.
//   A sequence dies so when its link dies, or when every tween in it has lost its target.
// - When a scene unloads, tweens tied only to its objects die with it, and so do tweens
//   tied to nothing (generic tweens without a target, delayed calls, callback-only
//   sequences): their callbacks usually capture objects of that scene. Give such a tween
//   SetLink(survivor) to keep it across loads.
// - Cores live in a pool: slots of finished tweens are reused, so steady play allocates
//   nothing. Killed slots are only reused after the advance that saw them die.
class TweenSystem final : public EngineSystem {
public:
    TweenSystem();
    ~TweenSystem() override;

    // The current Runtime's system, or null (no runtime, or one made without systems).
    static TweenSystem* Get();

    void AdvanceTweens(Runtime& rt) override;
    void SceneUnloading(Runtime& rt, Scene& scene) override;

    // A new top-level tween of `kind` on `target` (may be null), playing from the next advance.
    TweenId Create(const TweenKind* kind, Object* target, ObjectId owner, float durationSeconds);
    TweenId CreateSequence();

    // The core of a live tween (running or nested in a sequence), else null.
    TweenCore* Find(TweenId id) {
        if (id.generation == 0 || id.index >= used_) return nullptr;
        TweenCore& c = core(id.index);
        return Live(c, id) ? &c : nullptr;
    }
    const TweenCore* Find(TweenId id) const { return const_cast<TweenSystem*>(this)->Find(id); }
    // Whether a core found earlier still is that live tween (a callback may have killed it;
    // its slot is not reused before the advance ends, so the core itself stays readable).
    static bool Live(const TweenCore& c, TweenId id) {
        return c.generation == id.generation &&
               (c.state == TweenCore::State::Running || c.state == TweenCore::State::Nested);
    }

    // Kill: `complete` first plays it to its end with its callbacks. Tweens inside a sequence
    // are killed with their sequence only (a warning otherwise).
    void Kill(TweenId id, bool complete);
    void Complete(TweenId id);
    void Restart(TweenId id);
    // Every tween whose target, target's game object or link is `target`; the number killed.
    // Tweens on it inside sequences stop there while the rest of the sequence plays on.
    int KillTarget(ObjectId target, bool complete);
    int KillAll(bool complete);
    bool IsTweening(ObjectId target) const;
    // Live top-level tweens and sequences (nested ones not counted).
    size_t RunningCount() const;

    // Sequence building; false (with a log line) when the child cannot go in.
    bool Nest(TweenId sequence, TweenId child, int64_t atUs);
    bool AddCallback(TweenId sequence, int64_t atUs, std::function<void()> fn);
    bool AddInterval(TweenId sequence, int64_t atUs, int64_t lengthUs);  // atUs < 0: prepend

    // Used by the player.
    bool TiesAlive(const TweenCore& c) const;
    void KillQuiet(TweenId id);

private:
    bool TiedTo(const TweenCore& c, ObjectId target) const;
    bool TiedOutside(const TweenCore& c, const Scene& scene, bool& tied) const;
    TweenCore* Building(TweenId sequence, const char* what);
    void ReleaseDead();

    TweenCore& core(uint32_t index) { return chunks_[index >> kChunkBits][index & (kChunkSize - 1)]; }
    const TweenCore& core(uint32_t index) const { return chunks_[index >> kChunkBits][index & (kChunkSize - 1)]; }

    // Cores in fixed chunks: contiguous for the advance, and never moving while callbacks
    // hold them (a vector of cores would move when a callback makes a new tween).
    static constexpr uint32_t kChunkBits = 8;
    static constexpr uint32_t kChunkSize = 1u << kChunkBits;
    std::vector<std::unique_ptr<TweenCore[]>> chunks_;
    std::vector<std::unique_ptr<TweenCold[]>> coldChunks_;
    uint32_t used_ = 0;  // slots ever handed out
    std::vector<uint32_t> free_;
    std::vector<uint32_t> dead_;   // killed, released at the end of the next advance
    std::vector<TweenId> running_;
    std::vector<TweenId> pending_;  // created since the last advance began
    TweenPlayer player_;
};

}  // namespace st
