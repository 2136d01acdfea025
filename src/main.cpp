#include "platform/app/Engine.h"
#include "platform/app/Options.h"

int main(int argc, char** argv) {
    st::Options options;
    if (int code = st::Options::Parse(argc, argv, options); code >= 0) return code;
    return st::Engine::Run(options, argv[0]);
}
