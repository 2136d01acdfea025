/*
 * Shows and hides one overlay object on the shared thunder timetable.
 */
#include "audio_env/thunderonoff.h"

#include "audio_env/ThunderTimetable.h"
#include "platform/data/TypeRegistry.h"

namespace st {

ST_COMPONENT(thunderonoff) {
    t.Field("thunderui", &thunderonoff::thunderui);
    // ScheduleThunder queues its calls under these two names, so they must stay spelled this way.
    t.Method("thunderon", &thunderonoff::thunderon);
    t.Method("thunderoff", &thunderonoff::thunderoff);
}

void thunderonoff::Start() { ScheduleThunder(*this); }

void thunderonoff::thunderon() { SetActive(thunderui, true); }

void thunderonoff::thunderoff() { SetActive(thunderui, false); }

}  // namespace st
