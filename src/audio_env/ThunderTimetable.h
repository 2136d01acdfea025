#pragma once

namespace st {

class Component;

// The lightning overlay's timetable: "thunderon" at 5, 65 and 125 s, "thunderoff" at 30, 90
// and 150 s after the start (both thunder components keep it).
void ScheduleThunder(Component& c);

}  // namespace st
