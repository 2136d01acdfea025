#pragma once

// The GLSL programs of the GL renderer (GLSL 3.30 core).
namespace st::shaders {

extern const char* const kLitVertex;
extern const char* const kLitFragment;  // without its #version line: built in variants
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;
extern const char* const kPostVertex;
extern const char* const kPostFragment;

}  // namespace st::shaders
