/*
 * Flies one object round a list of points by chaining tweens: Start copies the positions, StartLap
 * runs one path tween, and its completion calls StartLap again. The tweens are linked to this
 * component, and OnDestroy kills them.
 */
#include "track/TrafficAIRealisticAir.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/data/TypeRegistry.h"
#include "platform/tween/Tween.h"
#include "platform/tween/Tweens.h"

namespace st {

ST_COMPONENT(TrafficAIRealisticAir) {
    t.Field("wayPoints", &TrafficAIRealisticAir::wayPoints);
    t.Field("Duration", &TrafficAIRealisticAir::Duration);
    t.Field("Object", &TrafficAIRealisticAir::Object);
    t.Field("wayPointsPositions", &TrafficAIRealisticAir::wayPointsPositions);
    t.Property("laps", &TrafficAIRealisticAir::laps, &TrafficAIRealisticAir::setLaps);
}

void TrafficAIRealisticAir::Start() {
    wayPointsPositions.clear();
    // Empty references are skipped, so an index into the positions may differ from one into
    // wayPoints.
    for (const Ref<Transform>& w : wayPoints)
        if (Transform* t = w.get()) wayPointsPositions.push_back(t->position());
    if (!Object || wayPointsPositions.empty()) {
        Log::Error("TrafficAIRealisticAir on \"" + gameObject().path() + "\": needs an Object and waypoints; it stays put");
        return;
    }
    StartLap();
}

void TrafficAIRealisticAir::StartLap() {
    Transform* flyer = Object.get();
    if (!flyer) return;
    // Counts laps begun, not finished: it reads 1 during the first lap.
    ++laps_;
    // The callbacks hold a reference and test it on each call, since they may run after the
    // component has gone.
    Ref<TrafficAIRealisticAir> self(this);
    Tweens::Path(*flyer, wayPointsPositions, Duration, PathType::Linear, 10)
        .SetEase(Ease::Linear)
        .SetLink(*this)
        .OnWaypointChange([self](int i) {
            if (TrafficAIRealisticAir* me = self.get()) me->FaceWaypoint(i);
        })
        .OnComplete([self] {
            if (TrafficAIRealisticAir* me = self.get()) me->StartLap();
        });
}

void TrafficAIRealisticAir::FaceWaypoint(int i) {
    // Point i of the path is where it has just arrived; position i is the next one ahead.
    Transform* flyer = Object.get();
    // With 3 positions, i = 3 is the final arrival: nothing lies ahead, so no turn starts.
    if (!flyer || i < 0 || i >= static_cast<int>(wayPointsPositions.size())) return;
    Tweens::LookAt(*flyer, wayPointsPositions[static_cast<size_t>(i)], kTurnSeconds).SetLink(*this);
}

void TrafficAIRealisticAir::OnDestroy() { Tween::Kill(*this); }

}  // namespace st
