#pragma once
#include "platform/core/Transform.h"
#include "platform/render/Material.h"

namespace st {

// The look of the loaded scene: its sky, ambient light and fog. Every scene load starts from
// the defaults; a scene sets its own through a RenderEnvironment, the game through these.
class RenderSettings {
public:
    static const MaterialPtr& skybox();
    static void SetSkybox(MaterialPtr sky);  // null: the default sky
    static Vec3 ambientLight;  // from the sky, on surfaces facing up
    // The light bounced up from the ground, on surfaces facing down (alpha 0: a warm share of
    // the ambient light). Between the two, ambient light follows how a surface faces.
    static Vec4 groundAmbientLight;
    static bool fog;
    static Vec4 fogColor;  // alpha 0: take the sky's horizon colour
    static float fogStartDistance;
    static float fogEndDistance;
    // Multiplies the sun's colour (a stormy sky dims it, a dusk sky reddens it).
    static Vec3 sunTint;
    // 0..1: a lightning flash lighting the whole scene for a moment (added to the ambient light).
    static float flash;

    // Makes `sky` the sky; a sky material that carries its own light also sets the ambient
    // light, the sun's tint and the fog.
    static void ApplySky(const MaterialPtr& sky);
    // Ambient light as drawn: the ambient plus the flash.
    static Vec3 EffectiveAmbient();
    static Vec3 EffectiveGroundAmbient();

    // The fog colour in use (the sky's horizon unless set).
    static Vec3 EffectiveFogColor();
    static void Reset();
};

}  // namespace st
