/*
 * Runs a camera shot in stages: the trigger swaps the driving camera for the shot camera, a tween
 * sequence narrows and widens the lens, and its completion starts a glide that Update carries on
 * until HandBack swaps the cameras back. The flag fired_ gates the start and the aiming, while
 * followDriving gates the glide. The driving camera, the car and the chase settings are looked up
 * through LevelManager at each use, so their absence is dealt with on the spot.
 */
#include "vehicle/CinematicCamera.h"

#include <algorithm>

#include "level/LevelManager.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tweens.h"
#include "platform/vehicle/ChaseCamera.h"

namespace st {

ST_COMPONENT(CinematicCamera) {
    t.Field("timeToLand", &CinematicCamera::timeToLand);
    t.Field("Camera", &CinematicCamera::Camera);
    t.Field("followDriving", &CinematicCamera::followDriving);
    t.Method("ResetCamera", &CinematicCamera::ResetCamera);
}

namespace {
GameObject* drivingCamera() {
    LevelManager* lm = LevelManager::instance.get();
    return lm ? lm->DrivingCamera.get() : nullptr;
}
}  // namespace

void CinematicCamera::Awake() {
    if (GameObject* cam = Camera.get())
        cam->SetActive(false);
    else
        Log::Warning("CinematicCamera on \"" + gameObject().path() + "\": no Camera object set; the shot is skipped");
}

void CinematicCamera::OnTriggerEnter(Collider&) {
    // Every collider of a car reports on its own, and others may follow during the shot:
    // the first one starts it, nothing restarts it.
    if (fired_) return;
    GameObject* cam = Camera.get();
    if (!cam) return;
    fired_ = true;

    cam->SetActive(true);
    if (GameObject* driving = drivingCamera()) driving->SetActive(false);

    // The st:: prefix is needed because the member named Camera hides the component type inside
    // this class.
    st::Camera* lens = cam->GetComponent<st::Camera>();
    if (!lens) {
        Log::Warning("CinematicCamera on \"" + gameObject().path() + "\": \"" + cam->path() +
                     "\" has no Camera component; gliding back without the zoom");
        ResetCamera();
        return;
    }
    // Each zoom leg gets half the time: 4 seconds give 2 s down to 10 degrees and 2 s up to 40. A
    // negative timeToLand counts as zero.
    const float half = std::max(0.0f, timeToLand) * 0.5f;
    Ref<CinematicCamera> self = this;
    auto shot = Tweens::NewSequence();
    shot.SetLink(*this);
    shot.Append(Tweens::To(*lens, &st::Camera::fieldOfView, kZoomInFov, half));
    shot.Append(Tweens::To(*lens, &st::Camera::fieldOfView, kZoomOutFov, half));
    // The completion runs long after this call returns, so it goes through a Ref and checks it
    // before use.
    shot.OnComplete([self] {
        if (CinematicCamera* c = self.get()) c->ResetCamera();
    });
}

void CinematicCamera::ResetCamera() { followDriving = true; }

void CinematicCamera::Update() {
    if (!followDriving) return;
    GameObject* driving = drivingCamera();
    GameObject* cam = Camera.get();
    if (!driving || !cam) {
        if (!driving && !warnedNoDriving_)
            Log::Warning("CinematicCamera on \"" + gameObject().path() +
                         "\": no driving camera to glide back to; ending the shot where it is");
        warnedNoDriving_ = true;
        HandBack(driving);
        return;
    }
    Transform& t = cam->transform();
    const Vec3 goal = GlideGoal(*driving);
    // The camera covers this share of the remaining distance each frame: at 0.016 s it is 25 *
    // 0.016 = 0.4. From 0.04 s on the clamp holds it at 1, so a slow frame lands on the goal
    // instead of overshooting.
    const float k = std::clamp(kGlideRate * Time::smoothDeltaTime(), 0.0f, 1.0f);
    t.SetPosition(glm::mix(t.position(), goal, k));
    if (glm::distance(t.position(), goal) < kHandBackDistance) HandBack(driving);
}

Vec3 CinematicCamera::GlideGoal(const GameObject& driving) const {
    LevelManager* lm = LevelManager::instance.get();
    const Transform* car = lm ? lm->PlayerTransform.get() : nullptr;
    const ChaseCamera* chase = lm ? lm->mainCamera.get() : nullptr;
    if (!car || !chase) return driving.transform().position();
    // Only the horizontal heading counts, so a car on a slope does not raise or lower the goal. A
    // car pointing straight up or down has none, and the fixed direction avoids normalizing a zero
    // vector. With distance 6 and height 2, a car at (0, 0, 10) facing +z gives (0, 2, 4).
    Vec3 back = -car->forward();
    back.y = 0;
    back = glm::length(back) > 1e-3f ? glm::normalize(back) : Vec3(0, 0, -1);
    return car->position() + back * chase->distance + Vec3(0, chase->height, 0);
}

// The shot follows the car with its aim, so a zoom never loses it.
void CinematicCamera::LateUpdate() {
    GameObject* cam = Camera.get();
    LevelManager* lm = LevelManager::instance.get();
    const Transform* car = lm ? lm->PlayerTransform.get() : nullptr;
    if (!fired_ || !cam || !car || !cam->activeInHierarchy()) return;
    Transform& t = cam->transform();
    const Vec3 focus = car->position() + Vec3(0, kAimHeight, 0);
    if (glm::length(focus - t.position()) > 1e-3f) t.LookAt(focus);
}

void CinematicCamera::HandBack(GameObject* driving) {
    // Cleared first, so an Update that still runs before the object is gone does not hand back
    // again.
    followDriving = false;
    if (GameObject* cam = Camera.get()) cam->SetActive(false);
    if (driving) driving->SetActive(true);
    if (Runtime* rt = Runtime::current()) rt->Destroy(&gameObject());
}

}  // namespace st
