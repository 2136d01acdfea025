#pragma once
#include <string>
#include <vector>

namespace st {

// A control scheme of an action asset: a named group of bindings and the devices it needs.
struct InputControlScheme {
    struct Device {
        std::string devicePath;
        bool isOptional = false;
        bool isOR = false;
        bool operator==(const Device&) const = default;
    };
    std::string name;
    std::string bindingGroup;
    std::vector<Device> devices;

    bool operator==(const InputControlScheme&) const = default;
};

}  // namespace st
