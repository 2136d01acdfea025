#include "bot/TrackBot.h"

#include <algorithm>
#include <cmath>

#include "bot/AttractMode.h"
#include "level/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/vehicle/DrivingButtons.h"
#include "platform/vehicle/VehicleController.h"
#include "track/ThorsHammer.h"
#include "track/TrackCentreLine.h"
#include "vehicle/CarManager.h"

namespace st {

ST_COMPONENT(TrackBot) {
    t.Field("drive", &TrackBot::drive);
    t.Field("brakeDecel", &TrackBot::brakeDecel);
    t.Field("pace", &TrackBot::pace);
    t.Field("timesHazards", &TrackBot::timesHazards);
    t.Field("s", &TrackBot::s);
    t.Field("respawns", &TrackBot::respawns);
    t.Field("progress", &TrackBot::progress);
    t.Field("reachedFinish", &TrackBot::reachedFinish);
    t.Field("rounds", &TrackBot::rounds);
    t.Order(-50);
}

namespace {
constexpr float kKmh = 3.6f;
}

bool& TrackBot::forced() {
    static bool on = false;
    return on;
}

bool TrackBot::active() const { return drive || forced() || AttractMode::playing(); }

TrackBot* TrackBot::instanceDriving() {
    Runtime* rt = Runtime::current();
    if (!rt) return nullptr;
    for (TrackBot* b : rt->FindObjectsOfType<TrackBot>())
        if (b->active()) return b;
    return nullptr;
}

TrackCentreLine* TrackBot::line() const {
    Runtime* rt = Runtime::current();
    return rt ? rt->FindObjectOfType<TrackCentreLine>() : nullptr;
}

float TrackBot::TargetSpeed(const TrackCentreLine& l, float v, bool& nitro) const {
    const float g = std::fabs(Physics::gravity().y);
    const float vms = v / kKmh;
    // Looking as far ahead as the car needs to slow down from its speed, each stretch's
    // speed sets how fast it may go here.
    const float reach = vms * vms / (2 * brakeDecel) + 20;
    // The stretches' speeds hold for the usual gravity; less of it holds the tyres less.
    const float grip = std::sqrt(std::clamp(g / 9.81f, 0.2f, 1.0f));
    float target = 1e4f;
    for (float x = 0; x <= reach; x += 2) {
        const TrackCentreLine::Sample a = l.At(s + x);
        const float vt = a.speed * grip / kKmh;
        target = std::min(target, std::sqrt(vt * vt + 2 * brakeDecel * x) * kKmh);
    }
    // Come to a stop before the road ends (unless it ends on open ground, to drive on over).
    if (!round_.comesRound())
        target = std::min(target, std::sqrt(2 * brakeDecel * std::max(0.0f, l.length() - s - 8)) * kKmh);
    nitro = false;
    for (const TrackCentreLine::Rush& r : l.rushes) {
        const float need = r.minSpeed(g);
        const float approach = r.loop ? 120.0f : 160.0f;
        if (s > r.s0 - approach && s < r.s0 + (r.loop ? (r.s1 - r.s0) * 0.6f : 0.0f)) {
            // A bend before the take-off keeps its own speed; the run-up starts after it.
            bool bend = false;
            for (float x = s; x < r.s0 && !bend; x += 2) {
                const float limit = l.At(x).speed;
                bend = limit < l.cruise - 1 && limit * grip < need;
            }
            if (bend) continue;
            const float cap = r.maxSpeed(g) * 0.92f;
            // A loop is taken near the speed it needs: much faster and the car is pressed into
            // the road hard enough to bottom out at its foot.
            const float want = r.loop ? std::min(need + 4, std::max(need + 2, target))
                                      : std::min(std::max(need * 1.15f + 4, target), std::max(cap, need + 2));
            target = std::max(need + 2, std::min(want, cap > need ? cap : want));
            if (v < need * 1.08f + 3 && s > r.s0 - 120) nitro = true;
        }
    }
    return target;
}

float TrackBot::HammerSpeed(const TrackCentreLine& l, const VehicleController& car, float target) {
    waiting_ = false;
    if (!timesHazards) return target;
    if (gatesOf_ != &l) {
        // The hammer gates along this road, once: where each head swings across it.
        gatesOf_ = &l;
        gates_.clear();
        if (Runtime* rt = Runtime::current())
            for (ThorsHammer* h : rt->FindObjectsOfType<ThorsHammer>()) {
                const Vec3 at = h->transform().position();
                Gate g;
                g.hammer = h;
                g.s = l.Nearest(at);
                const TrackCentreLine::Sample a = l.At(g.s);
                if (glm::length(at - a.position) > a.width) continue;  // not over this road
                const Vec3 right = glm::normalize(glm::cross(a.up, a.forward));
                const Quat r = h->transform().rotation();
                auto road = [&](const Vec3& v) { return Vec3(glm::dot(v, right), glm::dot(v, a.up), 0); };
                g.rest = road(at - a.position);
                g.swing = road(r * Vec3(1, 0, 0));
                // The head's box turned onto the road: its reach across and up.
                Vec3 size(3, 3.4f, 2.4f);
                if (const Transform* head = h->Hammer.get())
                    if (const BoxCollider* box = head->gameObject().GetComponent<BoxCollider>()) size = box->size();
                for (int k = 0; k < 3; ++k) {
                    Vec3 axis(0);
                    axis[k] = size[k] / 2;
                    g.half += glm::abs(road(r * axis));
                }
                gates_.push_back(g);
            }
    }
    const float v = std::max(0.0f, car.currentSpeed / kKmh);
    const TrackCentreLine::Sample here = l.At(s);
    const float carLat = glm::dot(car.transform().position() - here.position, glm::normalize(glm::cross(here.up, here.forward)));
    constexpr float kAccel = 3.5f;
    // Seconds until the car has come `x` metres going over from its speed to `cruise` (braking
    // at brakeDecel, speeding up at kAccel) and holding that.
    auto when = [&](float x, float cruise) {
        if (x <= 0) return 0.0f;
        const float a = cruise < v ? -brakeDecel : kAccel;
        const float tChange = (cruise - v) / a;
        const float xChange = (v + cruise) / 2 * tChange;
        if (x >= xChange) return tChange + (x - xChange) / std::max(0.5f, cruise);
        return (-v + std::sqrt(std::max(0.0f, v * v + 2 * a * x))) / a;
    };
    constexpr float kReach = 1.2f + 2.5f;      // half the head's depth + half the car's length
    constexpr float kCarHalfWidth = 1.0f + 0.2f;  // with a little room
    constexpr float kCarHeight = 1.7f;
    constexpr float kSlowest = 5;  // m/s: slower than this the bot rather waits short of the gate
    const float wanted = target / kKmh;
    for (const Gate& g : gates_) {
        const ThorsHammer* h = g.hammer.get();
        const float d = g.s - s;
        if (!h || d < -kReach || d > 90) continue;
        // Beside the head from t0 to t1 (with a little slack either side) when driving on at
        // `cruise`: is the head out of the way all that time?
        auto clear = [&](float cruise) {
            const float t0 = std::max(0.0f, when(d - kReach, cruise) - 0.15f), t1 = when(d + kReach, cruise) + 0.15f;
            for (float t = t0; t <= t1; t += 0.03f) {
                const Vec3 p = g.rest + g.swing * h->HeadXIn(t);
                if (std::fabs(p.x - carLat) < g.half.x + kCarHalfWidth && p.y - g.half.y < kCarHeight) return false;
            }
            return true;
        };
        if (clear(wanted)) continue;
        // Time the pass: the fastest slower speed that meets the head out of the way. Braking
        // for it has to start now, so it is planned from here on every step.
        float pass = -1;
        if (d > kReach)
            for (float c = std::floor(std::min(wanted, std::max(v, kSlowest))); c >= kSlowest; c -= 1)
                if (clear(c)) {
                    pass = c;
                    break;
                }
        if (pass > 0) {
            waiting_ = true;  // no nitro either
            target = std::min(target, pass * kKmh);
            continue;
        }
        // No speed will do: hold back short of it while that can still be done; past that
        // point, go on.
        const float room = d - kReach - 4;
        if (room > 0 ? v * v / (2 * brakeDecel) + 1 < room : v < 3) {
            waiting_ = true;
            target = std::min(target, std::sqrt(2 * brakeDecel * std::max(0.0f, room)) * kKmh);
        }
    }
    return target;
}

void TrackBot::Steer(VehicleController& car, const TrackCentreLine& l) {
    const Transform& t = car.transform();
    const float v = car.currentSpeed / kKmh;
    // In a loop a point ahead lies over the bonnet and the road drifts sideways as it climbs:
    // hold the road's own heading and its middle instead (the line's heading has the drift in it).
    for (const TrackCentreLine::Rush& r : l.rushes)
        if (r.loop && s > r.s0 - 4 && s < r.s1 + 2) {
            const TrackCentreLine::Sample a = l.At(s + 1.5f);
            const Vec3 right = glm::normalize(glm::cross(a.up, a.forward));
            const Vec3 fwd = t.forward();
            const float heading = std::atan2(glm::dot(fwd, right), std::max(0.1f, glm::dot(fwd, a.forward)));
            const float off = glm::dot(t.position() - a.position, right);
            const float steer = -(heading + std::atan2(0.8f * off, std::max(5.0f, v)));
            car.steerInput = std::clamp(steer * 2.2f * (reversing_ > 0 ? -1.0f : 1.0f), -1.0f, 1.0f);
            return;
        }
    float ahead = std::clamp(5 + v * 0.45f, 7.0f, 28.0f);
    // Where the road bends up or over (a loop), a point far ahead lies above the car, not in
    // front of it: look closer.
    const Vec3 here = l.At(s).forward;
    while (ahead > 3 && glm::dot(here, l.At(s + ahead).forward) < 0.8f) ahead *= 0.7f;
    const Vec3 target = l.At(s + ahead).position;
    const Vec3 local = glm::inverse(t.rotation()) * (target - t.position());
    const float angle = std::atan2(local.x, std::max(0.1f, local.z));
    float steer = std::clamp(angle * 2.2f, -1.0f, 1.0f);
    if (reversing_ > 0) steer = -steer;
    car.steerInput = steer;
}

void TrackBot::FixedUpdate() {
    if (!active()) return;
    CarManager* cm = CarManager::instance.get();
    LevelManager* lm = LevelManager::instance.get();
    TrackCentreLine* l = line();
    if (!cm || !l || !cm->activePlayerVehicle) return;
    VehicleController& car = *cm->activePlayerVehicle.get();  // tested just above
    const Vec3 pos = car.transform().position();
    // Carried (the bridge's ball holds a kinematic car, the finish parks it): follow along
    // without driving; once handed back, find the place on the line afresh. Neither is a respawn.
    const Rigidbody* body = car.body();
    const bool carried = body && body->isKinematic();
    const float before = s;
    if (carried || riding_) {
        s = carried && s >= 0 ? l->Nearest(pos, s) : l->Nearest(pos);
        if (!carried) stuck_ = reversing_ = 0;
        riding_ = carried;
    } else if (s < 0 || (havePos_ && glm::length(pos - lastPos_) > 8)) {
        // Put back on the road (a revive, a reset): find the place on the line afresh.
        if (s >= 0) ++respawns;
        s = l->Nearest(pos);
    } else {
        s = l->Nearest(pos, s);
        // Off the line (fallen off a loop, pushed aside): look along all of it.
        if (glm::length(l->At(s).position - pos) > 6) s = l->Nearest(pos);
        s = round_.Follow(*l, pos, s);
        rounds = round_.rounds();
    }
    // Fallen back out of a loop: back off for a longer run at it.
    for (const TrackCentreLine::Rush& r : l->rushes)
        if (r.loop && before > r.s0 + 5 && before < r.s1 && s < r.s0 + 2 && reversing_ <= 0) reversing_ = 4.5f;
    lastPos_ = pos;
    havePos_ = true;
    progress = std::max(progress, s);
    if (s >= l->finishS - 1) reachedFinish = true;
    if (carried || (lm && lm->levelCleared)) return;
    // Only when a player could drive: the driving controls are up (not during intros).
    const DrivingButtons* buttons = DrivingButtons::instance();
    if (!buttons || !buttons->isActiveAndEnabled()) return;

    const float v = car.currentSpeed;
    bool nitro = false;
    const float target = HammerSpeed(*l, car, TargetSpeed(*l, v, nitro) * pace);
    const float dt = Time::fixedDeltaTime();
    // Stuck against something: back off a little, then try again.
    if (reversing_ > 0) {
        reversing_ -= dt;
        car.gasInput = 0.0f;
        car.brakeInput = 1.0f;
        Steer(car, *l);
        cm->isNitro = false;
        return;
    }
    if (std::fabs(v) < 2 && lm && lm->isGameStarted && !waiting_) {
        stuck_ += dt;
        if (stuck_ > 2.5f) {
            stuck_ = 0;
            reversing_ = 1.2f;
            if (lm) lm->ResetCar();
        }
    } else {
        stuck_ = 0;
    }
    float gas = 0, brake = 0;
    if (v < target) gas = std::clamp((target - v) / 8 + 0.35f, 0.0f, 1.0f);
    else if (v > target + 3 && v > 5) brake = std::clamp((v - target) / 12, 0.0f, 1.0f);
    car.gasInput = gas;
    car.brakeInput = brake;
    cm->isNitro = nitro && !waiting_;
    Steer(car, *l);
}

void TrackBot::Update() {
    if (!active()) return;
    // The checkpoint tutorial stops the clock until someone reads it: the bot closes it.
    if (Time::timeScale() == 0) {
        Runtime* rt = Runtime::current();
        GameObject* ok = rt ? rt->Find("Canvas/CheckpointTutorialPanel/OkButton") : nullptr;
        if (ok && ok->activeInHierarchy())
            if (Button* b = ok->GetComponent<Button>()) b->Click();
    }
}

}  // namespace st
