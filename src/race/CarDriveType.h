#pragma once
#include <utility>

#include "platform/data/FieldOps.h"

namespace st {

// Which wheels of a spline-race car get motor torque.
enum class CarDriveType { FrontWheelDrive = 0, RearWheelDrive = 1, FourWheelDrive = 2 };
// The unit of a spline-race car's speed cap.
enum class SpeedType { MPH = 0, KPH = 1 };

template <>
struct EnumNames<CarDriveType> {
    static constexpr std::pair<const char*, CarDriveType> values[] = {
        {"FrontWheelDrive", CarDriveType::FrontWheelDrive},
        {"RearWheelDrive", CarDriveType::RearWheelDrive},
        {"FourWheelDrive", CarDriveType::FourWheelDrive}};
};
template <>
struct EnumNames<SpeedType> {
    static constexpr std::pair<const char*, SpeedType> values[] = {{"MPH", SpeedType::MPH}, {"KPH", SpeedType::KPH}};
};

}  // namespace st
