/*
 * Swaps a car's tuning on trigger entry and puts it back on exit. OnTriggerEnter saves the car's
 * values in the temp fields before overwriting them and OnTriggerExit writes them back, so the two
 * must run as a pair for one car at a time. The three flags can be combined, and the top speed
 * changes whatever they say. The mass is not saved: exit sets the fixed kNormalMass.
 */
#include "race/SpeedBooster.h"

#include "platform/data/TypeRegistry.h"
#include "platform/physics/BoxCollider.h"

namespace st {

ST_COMPONENT(SpeedBooster) {
    t.Field("_Maxspeed", &SpeedBooster::_Maxspeed);
    t.Field("upBoost", &SpeedBooster::upBoost);
    t.Field("YRotOff", &SpeedBooster::YRotOff);
    t.Field("_DownwardForce", &SpeedBooster::_DownwardForce);
    t.Field("_UpwardForce", &SpeedBooster::_UpwardForce);
    t.Field("_360on", &SpeedBooster::_360on);
    t.Field("_offsetpercent", &SpeedBooster::_offsetpercent);
    t.Field("tempspeed", &SpeedBooster::tempspeed);
    t.Field("tempsdownward", &SpeedBooster::tempsdownward);
    t.Field("travelpercent", &SpeedBooster::travelpercent);
    t.Field("tempoffsetXLimit", &SpeedBooster::tempoffsetXLimit);
    t.Field("tempoffsetXVar", &SpeedBooster::tempoffsetXVar);
    t.Field("tempoffsetRotationVar", &SpeedBooster::tempoffsetRotationVar);
}

// Looks on the rigidbody's object first, then up the parents of the collider's own object, so a
// hit on a child collider still finds the car. Null if neither search finds a CarController.
CarController* SpeedBooster::CarOf(Collider& other) {
    if (Rigidbody* rb = other.attachedRigidbody())
        if (CarController* c = rb->gameObject().GetComponent<CarController>()) return c;
    return other.gameObject().GetComponentInParent<CarController>();
}

void SpeedBooster::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    CarController* car = CarOf(other);
    if (!car) return;
    Rigidbody* rb = car->gameObject().GetComponent<Rigidbody>();
    // Saved before the overwrite; the other order would make the boosted speed permanent.
    tempspeed = car->m_Topspeed;
    car->m_Topspeed = _Maxspeed;
    if (upBoost) {
        tempsdownward = car->m_Downforce;
        car->m_Downforce = _DownwardForce;
        if (rb) rb->SetMass(kBoostMass);
    }
    if (YRotOff) {
        tempoffsetXLimit = car->OffsetXLimit;
        tempoffsetXVar = car->OffsetXVar;
        tempoffsetRotationVar = car->OffsetRotationVar;
        car->OffsetXLimit = car->OffsetXVar = car->OffsetRotationVar = 0;
    }
    if (_360on) {
        if (SplineFollower* f = car->spline.get()) {
            // Taken on entry, so that exit resumes from here and not from wherever the car has got
            // to off the spline.
            travelpercent = f->percent();
            f->SetEnabled(false);
        }
        // Comes after the upBoost block, so with both flags set kLoopMass wins over kBoostMass.
        if (rb) rb->SetMass(kLoopMass);
    }
}

void SpeedBooster::OnTriggerExit(Collider& other) {
    if (!other.CompareTag("Player")) return;
    CarController* car = CarOf(other);
    if (!car) return;
    Rigidbody* rb = car->gameObject().GetComponent<Rigidbody>();
    car->m_Topspeed = tempspeed;
    if (upBoost) {
        // The launch scales with the car's own down-force, restored first.
        car->m_Downforce = tempsdownward;
        // A saved down-force of 100 with _UpwardForce 30 gives an impulse of 3000 straight up,
        // issued before the mass goes back to normal.
        if (rb) rb->AddForce(Vec3(0, _UpwardForce * tempsdownward, 0), ForceMode::Impulse);
        if (rb) rb->SetMass(kNormalMass);
    }
    if (YRotOff) {
        car->OffsetXLimit = tempoffsetXLimit;
        car->OffsetXVar = tempoffsetXVar;
        car->OffsetRotationVar = tempoffsetRotationVar;
    }
    if (_360on) {
        SplineFollower* f = car->spline.get();
        // The follower is moved first and enabled last, so it does not resume from its old place:
        // entry at 0.40 with an offset of 0.05 restarts at 0.45.
        if (f) f->SetPercent(travelpercent + _offsetpercent);
        if (rb) rb->SetMass(kNormalMass);
        // With its box off the volume cannot catch the car a second time.
        if (BoxCollider* box = gameObject().GetComponent<BoxCollider>()) box->SetEnabled(false);
        if (f) f->SetEnabled(true);
    }
}

}  // namespace st
