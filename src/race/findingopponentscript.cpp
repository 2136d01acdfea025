/*
 * Turns both canvases off in Start, so code that wants them visible must activate them after that.
 */
#include "race/findingopponentscript.h"

#include "platform/data/TypeRegistry.h"

namespace st {

ST_COMPONENT(findingopponentscript) {
    t.Field("canvas1", &findingopponentscript::canvas1);
    t.Field("canvas2", &findingopponentscript::canvas2);
}

void findingopponentscript::Start() {
    SetActive(canvas1, false);
    SetActive(canvas2, false);
}

}  // namespace st
