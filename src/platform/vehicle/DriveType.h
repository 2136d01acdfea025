/*
 * Pairs each drive layout with its text name; a layout added to the enum needs its own row in this
 * table.
 */
#pragma once
#include <utility>

#include "platform/data/FieldOps.h"

namespace st {

// Which wheels the engine turns.
enum class DriveType { FrontWheels, RearWheels, AllWheels };

template <>
struct EnumNames<DriveType> {
    static constexpr std::pair<const char*, DriveType> values[] = {
        {"FrontWheels", DriveType::FrontWheels},
        {"RearWheels", DriveType::RearWheels},
        {"AllWheels", DriveType::AllWheels},
    };
};

}  // namespace st
