/*
 * Keeps one handler per automation verb in a function-local static, empty until something is
 * assigned through the returned reference, so callers must test it before calling. Scripted input
 * values live in the current Runtime instead.
 */
#include "platform/core/AutomationHooks.h"

#include "platform/core/Runtime.h"

namespace st {

std::function<bool(GameObject&, std::string&)>& AutomationHooks::click() {
    static std::function<bool(GameObject&, std::string&)> f;
    return f;
}
std::function<void(const std::string&, float)>& AutomationHooks::input() {
    static std::function<void(const std::string&, float)> f;
    return f;
}
std::function<void(int, float, float)>& AutomationHooks::touch() {
    static std::function<void(int, float, float)> f;
    return f;
}
std::function<bool(const std::string&)>& AutomationHooks::screenshot() {
    static std::function<bool(const std::string&)> f;
    return f;
}
// Looks up with find so that reading does not add an entry; an unset name, or no current Runtime,
// reads 0.
float AutomationHooks::scriptedInput(const std::string& name) {
    Runtime* rt = Runtime::current();
    if (!rt) return 0.0f;
    const auto it = rt->scriptedInputs().find(name);
    return it == rt->scriptedInputs().end() ? 0.0f : it->second;
}
void AutomationHooks::SetScriptedInput(const std::string& name, float v) {
    if (Runtime* rt = Runtime::current()) rt->scriptedInputs()[name] = v;
}
void AutomationHooks::ResetScriptedInputs() {
    if (Runtime* rt = Runtime::current()) rt->scriptedInputs().clear();
}

}  // namespace st
