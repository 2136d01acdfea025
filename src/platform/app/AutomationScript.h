#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/data/Value.h"

namespace st {

class Runtime;
class Component;
struct MethodInfo;
struct FieldInfo;
struct TypeInfo;

// An automation script: one command per line, "<seconds> <verb> <args>", '#' starts a comment.
// Arguments with spaces go in double quotes. The whole script is checked before anything runs.
//   click <object path>
//   call [<object path>] <Component>.<method> [arg]
//   setfield [<object path>] <Component>.<field> <value>
//   set <key> <int>
//   input <gas|brake|left|right|nitro|handbrake> <0..1>
//   touch <down|move|up> <x> <y>
//   timescale <x>
//   screenshot <file>
//   dump <file>
//   quit
class AutomationScript {
public:
    struct Command {
        int line = 0;
        int64_t atUs = 0;  // unscaled time since start
        std::string verb;
        std::string path;  // object path, when given
        const TypeInfo* type = nullptr;
        const MethodInfo* method = nullptr;
        const FieldInfo* field = nullptr;
        std::string text;  // key, input name, file, touch phase, or a field's value
        Value arg;
        float number = 0;
        float x = 0, y = 0;
    };

    // False with "<label>:<line>: <problem>" in `error` on the first bad line.
    bool Parse(const std::string& text, const std::string& label, std::string& error);
    bool Load(const std::string& file, std::string& error);

    // Runs every command due by the runtime's unscaled time. Problems at run time (a target
    // that does not exist yet) are reported with the line number and the run goes on.
    void RunDue(Runtime& rt);
    bool done() const { return next_ >= commands_.size(); }
    const std::vector<Command>& commands() const { return commands_; }
    // Messages of commands that could not act, for tests.
    const std::vector<std::string>& problems() const { return problems_; }

private:
    void Execute(Runtime& rt, const Command& c);
    void Problem(const Command& c, const std::string& what);
    Component* FindTarget(Runtime& rt, const Command& c);

    std::string label_;
    std::vector<Command> commands_;
    size_t next_ = 0;
    std::vector<std::string> problems_;
};

}  // namespace st
