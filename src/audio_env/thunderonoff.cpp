#include "audio_env/thunderonoff.h"

#include "audio_env/ThunderTimetable.h"
#include "platform/data/TypeRegistry.h"

namespace st {

ST_COMPONENT(thunderonoff) {
    t.field("thunderui", &thunderonoff::thunderui);
    t.method("thunderon", &thunderonoff::thunderon);
    t.method("thunderoff", &thunderonoff::thunderoff);
}

void thunderonoff::Start() { ScheduleThunder(*this); }

void thunderonoff::thunderon() { SetActive(thunderui, true); }

void thunderonoff::thunderoff() { SetActive(thunderui, false); }

}  // namespace st
