#pragma once
#include "platform/core/Component.h"
#include "track/hammersound.h"

namespace st {

// The zone past a hammer gate: silences its hammersound zone when the player's car enters.
class stophammersound : public Component {
public:
    Ref<hammersound> hammersoundobj;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;

private:
    void Silence();
};

}  // namespace st
