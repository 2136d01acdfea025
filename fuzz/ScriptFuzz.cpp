// libFuzzer entry: any bytes given to the automation-script parser parse or fail with a line number.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/app/AutomationScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    st::AutomationScript script;
    std::string error;
    script.Parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.script", error);
    return 0;
}
