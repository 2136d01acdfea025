#pragma once

namespace st {

// What an analytics back-end's dependency check reports. Only Available (0) lets events go.
enum class DependencyStatus : int {
    Available = 0,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};

}  // namespace st
