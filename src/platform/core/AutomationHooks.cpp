#include "platform/core/AutomationHooks.h"

#include <map>

namespace st {
namespace {
std::map<std::string, float>& inputs() {
    static std::map<std::string, float> m;
    return m;
}
}  // namespace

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
float AutomationHooks::scriptedInput(const std::string& name) {
    auto it = inputs().find(name);
    return it == inputs().end() ? 0.0f : it->second;
}
void AutomationHooks::SetScriptedInput(const std::string& name, float v) { inputs()[name] = v; }
void AutomationHooks::ResetScriptedInputs() { inputs().clear(); }

}  // namespace st
