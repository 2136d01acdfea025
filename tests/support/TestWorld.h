#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/AutomationHooks.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/device/Application.h"
#include "platform/device/Device.h"
#include "platform/device/Screen.h"
#include "platform/prefs/PrefStore.h"

namespace st::test {

// A fresh runtime and a clean log for each test. The runtime brings its own empty in-memory
// profile, clock, gravity, quit flag and scripted inputs, so nothing is left to reset.
class TestWorld : public ::testing::Test {
protected:
    void SetUp() override {
        Log::ClearMemory();
        rt = std::make_unique<Runtime>();
        Device::OverrideReachability(false);  // tests never depend on this machine's network
        scene = &rt->NewScene("test");
    }
    void TearDown() override { rt.reset(); }
    GameObject* Make(const std::string& name, GameObject* parent = nullptr) {
        return rt->activeScene().CreateObject(name, parent);
    }
    std::unique_ptr<Runtime> rt;
    Scene* scene = nullptr;
};

// A shared event log for lifecycle tests.
inline std::vector<std::string>& Events() {
    static std::vector<std::string> e;
    return e;
}

}  // namespace st::test
