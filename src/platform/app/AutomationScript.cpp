/*
 * Turns script text into a list of timed commands and carries them out as the runtime's unscaled
 * clock reaches them. Parsing resolves component types, methods and fields and converts call
 * arguments at once, so a spelling mistake stops the script before it starts. Objects are looked
 * up only when a command runs, since they may not exist earlier. Each frame's call picks up at the
 * first command not yet run, and a command that cannot act leaves a message and lets the next one
 * go ahead.
 */
#include "platform/app/AutomationScript.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/app/StateDump.h"
#include "platform/core/AutomationHooks.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Utf8.h"
#include "platform/data/Assets.h"
#include "platform/data/SceneBuilder.h"
#include "platform/data/TypeRegistry.h"
#include "platform/device/Application.h"
#include "platform/device/Screen.h"
#include "platform/prefs/PrefStore.h"

namespace st {
namespace {

// Splits a line into words; "double quoted" words may hold spaces.
bool tokenize(const std::string& line, std::vector<std::string>& out, std::string& err) {
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        if (i >= line.size()) break;
        // A '#' starts a comment only where a word would begin; inside a word, as in a#b, it is an
        // ordinary character.
        if (line[i] == '#') break;
        std::string w;
        if (line[i] == '"') {
            // There are no escapes: the next quote ends the word, and "" gives an empty word. A
            // quote inside a word that began without one is kept, so {"path":"x"} stays whole.
            size_t end = line.find('"', i + 1);
            if (end == std::string::npos) {
                err = "unclosed quote";
                return false;
            }
            w = line.substr(i + 1, end - i - 1);
            i = end + 1;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') w += line[i++];
        }
        out.push_back(std::move(w));
    }
    return true;
}

bool parseFloat(const std::string& s, float& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    // The number must use up the whole word, so "1x" fails. The finite check refuses "inf", "nan"
    // and values too large for a float, which strtof returns as infinity.
    return end == s.c_str() + s.size() && std::isfinite(out);
}

bool parseDouble(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size() && std::isfinite(out);
}

// A run longer than this is no test anyone waits for; beyond it the microsecond clock overflows.
constexpr double kMaxScriptSeconds = 1e7;
// The game itself runs at most 100 times fast (skipping an intro); more only breaks the clock.
constexpr float kMaxTimeScale = 100;

bool parseInt(const std::string& s, int& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    long long v = std::strtoll(s.c_str(), &end, 10);
    // strtoll stops at the limits of long long on overflow, so the range check refuses those
    // numbers as well.
    if (end != s.c_str() + s.size() || v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

// "Type.member" when Type is a registered component type.
const TypeInfo* splitMember(const std::string& word, std::string& member) {
    // Splits at the first dot, so "A.b.c" asks for type A and member "b.c". `member` is left alone
    // when the type is unknown, and the callers then try the word as an object path.
    size_t dot = word.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 >= word.size()) return nullptr;
    const TypeInfo* t = TypeRegistry::Find(word.substr(0, dot));
    if (t) member = word.substr(dot + 1);
    return t;
}

const char* const kInputs[] = {"gas", "brake", "left", "right", "nitro", "handbrake"};

// Resolves references in a setfield value against the running world.
class LiveContext final : public LoadContext {
public:
    std::vector<std::function<void(LoadContext&)>> fixups;
    // Deferred work is only collected here; Execute runs it once the field has been read.
    void Defer(const std::string&, std::function<void(LoadContext&)> f) override { fixups.push_back(std::move(f)); }
    GameObject* ResolveObject(const nlohmann::json& v) override {
        // A reference is either a path string or an object with a string "path". Anything else
        // becomes an empty path, and a lookup that finds nothing throws the FieldError that
        // Execute reports.
        std::string p = v.is_string() ? v.get<std::string>()
                        : (v.is_object() && v.contains("path") && v["path"].is_string()) ? v["path"].get<std::string>()
                                                                                          : "";
        GameObject* g = Runtime::current() ? Runtime::current()->Find(p) : nullptr;
        if (!g) throw FieldError("no object at path \"" + p + "\"");
        return g;
    }
    std::shared_ptr<const PrefabData> FindTemplate(const std::string&) override { return nullptr; }
    std::string AssetsRoot() const override { return Assets::Root(); }
};

}  // namespace

bool AutomationScript::Load(const std::string& file, std::string& error) {
    std::string text;
    if (!Assets::ReadText(file, text)) {
        error = file + ": cannot read the script";
        return false;
    }
    return Parse(text, file, error);
}

bool AutomationScript::Parse(const std::string& text, const std::string& label, std::string& error) {
    // Starts over from the first command, but problems_ keeps the messages of earlier runs. When a
    // line is bad, the commands before it stay in the list, unsorted, so go by the return value
    // and not by commands().
    label_ = label;
    commands_.clear();
    next_ = 0;
    int lineNo = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        std::string line = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
        // One past the end stops the loop after the last line. Text that ends in a newline gives
        // one more empty line, which is skipped like other blank ones.
        pos = nl == std::string::npos ? text.size() + 1 : nl + 1;
        ++lineNo;
        auto fail = [&](const std::string& what) {
            error = label + ":" + std::to_string(lineNo) + ": " + what;
            return false;
        };
        std::vector<std::string> w;
        std::string terr;
        if (!tokenize(line, w, terr)) return fail(terr);
        if (w.empty()) continue;
        Command c;
        c.line = lineNo;
        double t = 0;
        if (!parseDouble(w[0], t) || t < 0) return fail("expected a time in seconds first, got \"" + w[0] + "\"");
        if (t > kMaxScriptSeconds)
            return fail("time " + w[0] + " is beyond the longest run (" + std::to_string(int64_t(kMaxScriptSeconds)) +
                        " s)");
        // Rounds to whole microseconds: 1.25 becomes 1250000. The limit checked above keeps the
        // product far inside int64_t.
        c.atUs = std::llround(t * 1e6);
        if (w.size() < 2) return fail("missing a verb after the time");
        c.verb = w[1];
        std::vector<std::string> a(w.begin() + 2, w.end());
        const std::string& v = c.verb;
        if (v == "click") {
            if (a.size() != 1) return fail("click takes one object path");
            c.path = a[0];
        } else if (v == "call") {
            if (a.empty() || a.size() > 3) return fail("call takes [path] Component.method [arg]");
            std::string member;
            size_t at = 0;
            // The first word is tried as Component.method, and only if that fails is it an object
            // path with the target in the second word. `at` is the target's index, so the
            // argument, if there is one, is at at + 1.
            const TypeInfo* type = splitMember(a[0], member);
            if (!type && a.size() >= 2) {
                c.path = a[0];
                at = 1;
                type = splitMember(a[1], member);
            }
            if (!type) return fail("unknown Component.method \"" + a[at] + "\"");
            c.type = type;
            c.method = type->FindMethod(member);
            if (!c.method) return fail(type->name + " has no method \"" + member + "\"");
            if (a.size() > at + 2) return fail("call takes at most one argument");
            // A missing argument goes through the same conversion as an empty Value, so the
            // method's argument kind decides whether it may be left out.
            Value raw = a.size() > at + 1 ? ParseValue(a[at + 1]) : Value{};
            if (!ConvertValue(raw, c.method->arg, c.arg))
                return fail(type->name + "." + member + " takes " + ArgKindName(c.method->arg) + ", not \"" +
                            ValueToString(raw) + "\"");
        } else if (v == "setfield") {
            if (a.size() < 2) return fail("setfield takes [path] Component.field value");
            std::string member;
            size_t at = 0;
            const TypeInfo* type = splitMember(a[0], member);
            // With three or more words, a second word that names a registered type wins and makes
            // the first one a path, even if the first would also fit as Component.field. In
            // "setfield Body.name two words" the second word names no type, so both trailing words
            // belong to the value.
            if (!type || a.size() >= 3) {
                if (a.size() >= 3) {
                    std::string m2;
                    if (const TypeInfo* t2 = splitMember(a[1], m2)) {
                        c.path = a[0];
                        at = 1;
                        type = t2;
                        member = m2;
                    }
                }
            }
            if (!type) return fail("unknown Component.field \"" + a[at] + "\"");
            c.type = type;
            c.field = type->FindField(member);
            if (!c.field) return fail(type->name + " has no field \"" + member + "\"");
            // The value's words are joined with single spaces, so [1, 2] needs no quotes, but a
            // longer run of spaces survives only inside a quoted word.
            for (size_t i = at + 1; i < a.size(); ++i) c.text += (i > at + 1 ? " " : "") + a[i];
        } else if (v == "set") {
            int value = 0;
            if (a.size() != 2 || !parseInt(a[1], value)) return fail("set takes a key and an integer");
            if (!Utf8::IsValid(a[0])) return fail("the key \"" + Utf8::Escaped(a[0]) + "\" is not valid UTF-8 text");
            c.text = a[0];
            c.arg = value;
        } else if (v == "input") {
            if (a.size() != 2) return fail("input takes a name and a value 0..1");
            if (std::find(std::begin(kInputs), std::end(kInputs), a[0]) == std::end(kInputs))
                return fail("unknown input \"" + a[0] + "\" (gas, brake, left, right, nitro, handbrake)");
            if (!parseFloat(a[1], c.number) || c.number < 0 || c.number > 1)
                return fail("input value must be between 0 and 1");
            c.text = a[0];
        } else if (v == "touch") {
            if (a.size() != 3 || (a[0] != "down" && a[0] != "move" && a[0] != "up"))
                return fail("touch takes down|move|up and x y");
            if (!parseFloat(a[1], c.x) || !parseFloat(a[2], c.y)) return fail("touch needs numeric x and y");
            c.text = a[0];
        } else if (v == "timescale") {
            if (a.size() != 1 || !parseFloat(a[0], c.number) || c.number < 0 || c.number > kMaxTimeScale)
                return fail("timescale takes a number from 0 to 100");
        } else if (v == "screenshot" || v == "dump") {
            if (a.size() != 1) return fail(v + " takes a file name");
            c.text = a[0];
        } else if (v == "quit") {
            if (!a.empty()) return fail("quit takes no arguments");
        } else {
            return fail("unknown verb \"" + v + "\"");
        }
        commands_.push_back(std::move(c));
    }
    // Lines may be written in any time order, while RunDue needs them ascending. The stable sort
    // keeps commands with equal times in file order.
    std::stable_sort(commands_.begin(), commands_.end(),
                     [](const Command& x, const Command& y) { return x.atUs < y.atUs; });
    return true;
}

void AutomationScript::Problem(const Command& c, const std::string& what) {
    std::string msg = label_ + ":" + std::to_string(c.line) + ": " + c.verb + ": " + what;
    Log::Warning(msg);
    problems_.push_back(std::move(msg));
}

Component* AutomationScript::FindTarget(Runtime& rt, const Command& c) {
    // A type without an isInstance test matches no component, so its commands end in a problem
    // message.
    auto matches = [&](Component& comp) { return c.type->isInstance && c.type->isInstance(comp); };
    if (!c.path.empty()) {
        GameObject* go = rt.Find(c.path);
        if (!go) {
            Problem(c, "no object at \"" + c.path + "\"");
            return nullptr;
        }
        // With a path given, the first matching component is taken whether or not the object is
        // active.
        for (auto& comp : go->components())
            if (matches(*comp)) return comp.get();
        Problem(c, "\"" + c.path + "\" has no " + c.type->name);
        return nullptr;
    }
    // The first of that type whose object is active, else the first of that type at all.
    Component* inactive = nullptr;
    // An inactive match is held back until both scenes are searched, so an active object in the
    // persistent scene is preferred to an inactive one in the active scene.
    for (Scene* s : {&rt.activeScene(), &rt.persistentScene()})
        for (auto& go : s->objects()) {
            if (go->destroyed()) continue;
            for (auto& comp : go->components())
                if (matches(*comp)) {
                    if (go->activeInHierarchy()) return comp.get();
                    if (!inactive) inactive = comp.get();
                }
        }
    if (!inactive) Problem(c, "no " + c.type->name + " in the loaded scenes");
    return inactive;
}

void AutomationScript::Execute(Runtime& rt, const Command& c) {
    const std::string& v = c.verb;
    if (v == "click") {
        GameObject* go = rt.Find(c.path);
        if (!go) return Problem(c, "no object at \"" + c.path + "\"");
        auto& hook = AutomationHooks::click();
        if (!hook) return Problem(c, "no user interface to click");
        std::string why;
        if (!hook(*go, why)) Problem(c, "\"" + c.path + "\" not pressed: " + why);
    } else if (v == "call") {
        // A null target needs no message here because FindTarget has already reported it.
        if (Component* comp = FindTarget(rt, c)) c.method->call(*comp, c.arg);
    } else if (v == "setfield") {
        Component* comp = FindTarget(rt, c);
        if (!comp) return;
        nlohmann::json value;
        try {
            // The text is read as JSON first: 3 is a number, true a boolean, and fast, which does
            // not parse, a string. The tokenizer has removed outer quotes by now, so "12" in the
            // script also arrives as the number 12.
            value = nlohmann::json::parse(c.text);
        } catch (...) {
            value = c.text;  // a bare word is a string
        }
        LiveContext ctx;
        try {
            c.field->read(*comp, value, ctx);
            // Fixups run inside the same try block, so a reference that fails to resolve this late
            // is still reported as a problem of this command.
            for (auto& f : ctx.fixups) f(ctx);
        } catch (const FieldError& e) {
            Problem(c, std::string(e.what()));
        }
    } else if (v == "set") {
        // Parse stored an int for this verb, which std::get<int> relies on.
        PrefStore::SetInt(c.text, std::get<int>(c.arg));
    } else if (v == "input") {
        // The value is recorded even when no input hook is installed, so a missing hook is no
        // problem here, unlike for touch.
        AutomationHooks::SetScriptedInput(c.text, c.number);
        if (auto& hook = AutomationHooks::input()) hook(c.text, c.number);
    } else if (v == "touch") {
        auto& hook = AutomationHooks::touch();
        if (!hook) return Problem(c, "no touch input in this build");
        // The hook takes the phase as 0 for down, 1 for move and 2 for up; Parse lets no other
        // word through.
        hook(c.text == "down" ? 0 : c.text == "move" ? 1 : 2, c.x, c.y);
    } else if (v == "timescale") {
        Time::SetTimeScale(c.number);
    } else if (v == "screenshot") {
        auto& hook = AutomationHooks::screenshot();
        if (!hook || !hook(c.text)) Problem(c, "nothing is rendered (headless); no screenshot taken");
    } else if (v == "dump") {
        if (!StateDump::Write(rt, c.text)) Problem(c, "cannot write \"" + c.text + "\"");
    } else if (v == "quit") {
        Application::Quit();
    }
}

void AutomationScript::RunDue(Runtime& rt) {
    // Comparing with unscaled time means a timescale command does not shift the ones after it.
    // After a long frame, everything that fell due runs in this one call, in order.
    const int64_t now = rt.clock().unscaledUs;
    while (next_ < commands_.size() && commands_[next_].atUs <= now) {
        // next_ moves on before the command runs, so each command gets one attempt, whether or not
        // it could act.
        const Command& c = commands_[next_++];
        Execute(rt, c);
        // After a quit the remaining commands do not run, even those already due, and done() stays
        // false if some are left.
        if (Application::quitRequested()) break;
    }
}

}  // namespace st
