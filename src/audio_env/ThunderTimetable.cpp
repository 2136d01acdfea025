/*
 * Queues six delayed calls by method name, so the component passed in must answer to both names.
 */
#include "audio_env/ThunderTimetable.h"

#include "platform/core/Component.h"

namespace st {

void ScheduleThunder(Component& c) {
    for (float at : {5.0f, 65.0f, 125.0f}) c.Invoke("thunderon", at);
    for (float at : {30.0f, 90.0f, 150.0f}) c.Invoke("thunderoff", at);
}

}  // namespace st
