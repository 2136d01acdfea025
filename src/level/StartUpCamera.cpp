/*
 * Runs the picture and sound steps of the start countdown and passes control to the level manager.
 * Each number step plays its sound and lets FlyThrough tween its image across the screen; the go
 * step grows its graphic and then hides the panel. StartGame clears the black image and, once that
 * is done, calls the level manager to switch the camera and start play. The steps do not call one
 * another, so their order comes from whoever calls them.
 */
#include "level/StartUpCamera.h"

#include "audio_env/SoundManager.h"
#include "level/LevelManager.h"
#include "platform/core/Log.h"
#include "platform/data/TypeRegistry.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace st {

Ref<StartUpCamera> StartUpCamera::instance;

ST_COMPONENT(StartUpCamera) {
    t.Field("threeImage", &StartUpCamera::threeImage);
    t.Field("twoImage", &StartUpCamera::twoImage);
    t.Field("oneImage", &StartUpCamera::oneImage);
    t.Field("goImage", &StartUpCamera::goImage);
    t.Field("StartCountDownPanel", &StartUpCamera::StartCountDownPanel);
    t.Method("PlaySoundThree", &StartUpCamera::PlaySoundThree);
    t.Method("PlaySoundTwo", &StartUpCamera::PlaySoundTwo);
    t.Method("PlaySoundOne", &StartUpCamera::PlaySoundOne);
    t.Method("PlayGoSound", &StartUpCamera::PlayGoSound);
    t.Method("StartGame", &StartUpCamera::StartGame);
    t.Method("DOFade", &StartUpCamera::DOFade);
    t.Method("DisableStartCountDown", &StartUpCamera::DisableStartCountDown);
}

namespace {
SoundManager* sounds() { return SoundManager::instance.get(); }
std::string where(const Component& c) { return "StartUpCamera on \"" + c.gameObject().path() + "\""; }
}  // namespace

// The last component to wake takes over the shared reference.
void StartUpCamera::Awake() { instance = this; }

void StartUpCamera::OnDestroy() {
    // Only the current holder clears the reference, so destroying an older component leaves a
    // newer one registered.
    if (instance == this) instance = nullptr;
}

// The callers play their sound first, so an unset image costs the picture and not the sound. The
// field name is passed only for the warning.
void StartUpCamera::FlyThrough(const Ref<RectTransform>& image, const Vec2& exit, const char* field) {
    RectTransform* r = image.get();
    if (!r) {
        Log::Warning(where(*this) + ": " + field + " is not set; the step plays its sound only");
        return;
    }
    // The number is shown for its own step only: parked at its exit it would still peek in
    // at the screen's edge (on wider or taller screens than the canvas' own shape) while the
    // player drives.
    r->gameObject().SetActive(true);
    // The callback runs about a second later, so it keeps a Ref to the object and not the raw
    // pointer r.
    Ref<GameObject> shown = &r->gameObject();
    // Appended tweens follow each other: 0.5 s to the centre, 0.5 s to the exit, then the image is
    // hidden at 1 s. No start position is set, so the first move begins where the image stands.
    Tweens::NewSequence()
        .Append(Tweens::AnchorPos(*r, Vec2(0, 0), 0.5f))
        .Append(Tweens::AnchorPos(*r, exit, 0.5f))
        .AppendCallback([shown] { SetActive(shown, false); })
        .SetLink(*this);
}

void StartUpCamera::PlaySoundThree() {
    if (SoundManager* s = sounds()) s->PlayThreeSound();
    FlyThrough(threeImage, Vec2(-1000, 0), "threeImage");  // leaves to the left
}

void StartUpCamera::PlaySoundTwo() {
    if (SoundManager* s = sounds()) s->PlayTwoSound();
    FlyThrough(twoImage, Vec2(1000, 0), "twoImage");  // to the right
}

void StartUpCamera::PlaySoundOne() {
    if (SoundManager* s = sounds()) s->PlayOneSound();
    FlyThrough(oneImage, Vec2(0, 800), "oneImage");  // upward
}

void StartUpCamera::PlayGoSound() {
    if (SoundManager* s = sounds()) s->PlayGoSound();
    RectTransform* go = goImage.get();
    if (!go) {
        Log::Warning(where(*this) + ": goImage is not set; the countdown panel goes at once");
        // With no graphic there is no tween whose end could hide the panel, so it is hidden
        // directly.
        DisableStartCountDown();
        return;
    }
    Text* text = go->gameObject().GetComponentInChildren<Text>(true);
    Ref<StartUpCamera> self = this;
    // The component is looked up again when the tween ends, since it may have been destroyed in
    // the meantime.
    auto done = [self] {
        if (StartUpCamera* s = self.get()) s->DisableStartCountDown();
    };
    Sequence seq = Tweens::NewSequence();
    seq.Append(Tweens::Scale(go->transform(), Vec3(2, 2, 2), 0.5f));
    // Growth and fade run together for 0.5 s. The panel is hidden by exactly one completion: the
    // fade's when there is a text, otherwise the whole sequence's.
    if (text) {
        seq.Join(Tweens::Fade(*text, 0, 0.5f).OnComplete(done));
    } else {
        Log::Warning(where(*this) + ": goImage has no text to fade; the panel goes when it has grown");
        seq.OnComplete(done);
    }
    seq.SetLink(*this);
}

void StartUpCamera::StartGame() {
    LevelManager* lm = LevelManager::instance.get();
    Image* black = lm ? lm->blackFade.get() : nullptr;
    // A missing level manager ends the step, because there is nothing to hand over to. A missing
    // black image only skips the fade further down.
    if (!lm) {
        Log::Warning(where(*this) + ": no LevelManager in the scene; play cannot start from the countdown");
        return;
    }
    // Both callbacks fire after the fade, so they hold a Ref and check it again before calling the
    // manager.
    Ref<LevelManager> level = lm;
    auto driving = [level] {
        if (LevelManager* m = level.get()) m->SetDrivingCamera();
    };
    auto play = [level] {
        if (LevelManager* m = level.get()) m->StartGame();
    };
    if (!black) {
        // Nothing to fade: hand over at once, in the same order.
        driving();
        play();
        return;
    }
    // The joined fades cover the same 0.125 s, one carrying the camera switch and the other the
    // start of play.
    Tweens::NewSequence()
        .Append(Tweens::Fade(*black, 0, 0.125f).OnComplete(driving))
        .Join(Tweens::Fade(*black, 0, 0.125f).OnComplete(play))
        .SetLink(*this);
}

void StartUpCamera::DOFade() {
    LevelManager* lm = LevelManager::instance.get();
    Image* black = lm ? lm->blackFade.get() : nullptr;
    // Returns without a warning, unlike StartGame, since only the fade is lost here.
    if (!black) return;
    Tweens::NewSequence()
        .Append(Tweens::Fade(*black, 0, 0.25f))
        .Append(Tweens::Fade(*black, 0, 0.25f))
        .SetLink(*this);
}

void StartUpCamera::DisableStartCountDown() {
    if (GameObject* p = StartCountDownPanel.get()) p->SetActive(false);
}

}  // namespace st
