/*
 * Drives a whole frame through the separate passes. Draw renders the shadow map, then each camera
 * through DrawCamera, into either the post pass's target or the window, and finishes with the UI
 * at window size. RenderFrame wraps Draw with screenshots, timing, presenting and a periodic sweep
 * of the caches, while CaptureNow uses Draw alone. The passes share GL state and the counters in
 * stats_, so their order matters.
 */
#include "platform/render/gl/GlRenderer.h"

#include <epoxy/gl.h>

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/PngWriter.h"
#include "platform/render/RenderQuality.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSurface.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/gl/Batch2D.h"
#include "platform/render/gl/FontAtlas.h"
#include "platform/render/gl/FrameOverlay.h"
#include "platform/render/gl/GlTextureCache.h"
#include "platform/render/gl/MeshPass.h"
#include "platform/render/gl/ParticlePass.h"
#include "platform/device/Screen.h"
#include "platform/render/gl/PostPass.h"
#include "platform/render/gl/ShadowMap.h"
#include "platform/render/gl/SkyPass.h"
#include "platform/render/gl/UiPass.h"

namespace st {
namespace {
// The software rasteriser pays for every texel it clears and fills.
constexpr int kShadowMapSize = 2048;
constexpr int kSoftwareShadowMapSize = 1024;
// Stands in when the world has no sun, so the shaders still get a unit vector; the sun colour is
// zero then.
const glm::vec3 kNoSunDirection = glm::normalize(glm::vec3(0.3f, -1.0f, 0.4f));
}  // namespace

GlRenderer::GlRenderer(RenderSurface& surface) : surface_(surface) {}

// Defined here because the header only forward-declares the types its unique_ptrs hold. The passes
// release GL objects, so the context must still be current.
GlRenderer::~GlRenderer() = default;

// The version is major * 10 + minor, so 32 is reported as "3.2". It is checked before Init, which
// builds objects that need 3.3. If Init fails, the half-built renderer is destroyed on return.
std::unique_ptr<GlRenderer> GlRenderer::Create(RenderSurface& surface, std::string& error) {
    const int version = epoxy_gl_version();
    if (version < 33) {
        error = "OpenGL 3.3 is needed; the context offers " + std::to_string(version / 10) + "." + std::to_string(version % 10);
        return nullptr;
    }
    std::unique_ptr<GlRenderer> r(new GlRenderer(surface));
    if (!r->Init(error)) return nullptr;
    return r;
}

bool GlRenderer::Init(std::string& error) {
    const auto* vendor = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    description_ = std::string(vendor ? vendor : "?") + ", OpenGL " + (version ? version : "?");
    // Mesa's software rasterisers name themselves in the renderer string. The flag selects cheaper
    // texture filtering, one shadow tap instead of four and a smaller shadow map.
    software_ = description_.find("llvmpipe") != std::string::npos || description_.find("softpipe") != std::string::npos;
    textures_ = std::make_unique<GlTextureCache>(!software_);
    meshes_ = std::make_unique<MeshPass>();
    particles_ = std::make_unique<ParticlePass>();
    sky_ = std::make_unique<SkyPass>();
    shadow_ = std::make_unique<ShadowMap>();
    post_ = std::make_unique<PostPass>();
    batch_ = std::make_unique<Batch2D>();
    ui_ = std::make_unique<UiPass>();
    frameOverlay_ = std::make_unique<FrameOverlay>();
    // The texture cache must exist already, since the mesh pass keeps a pointer to it. Evaluation
    // stops at the first failure, so `error` holds that pass's message.
    if (!meshes_->Create(*textures_, software_ ? 1 : 4, error) || !particles_->Create(error) || !sky_->Create(error) || !post_->Create(error) ||
        !shadow_->Create(software_ ? kSoftwareShadowMapSize : kShadowMapSize, error) || !batch_->Create(error))
        return false;
    const std::string fontPath = FontAtlas::FindDefaultFont();
    std::string fontError;
    // A font that is missing or fails to load is not an error: font_ stays null, and the later
    // passes are handed null and texture 0.
    auto font = std::make_unique<FontAtlas>();
    if (fontPath.empty())
        Log::Warning("renderer: no DejaVu font under /usr/share/fonts (scripts/setup installs fonts-dejavu-core); text is not drawn");
    else if (!font->Load(fontPath, fontError))
        Log::Warning("renderer: " + fontError + "; text is not drawn");
    else
        font_ = std::move(font);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    cameras_.reserve(8);
    pendingShots_.reserve(4);
    // Gives the first frame a starting point for its interval.
    lastFrame_ = std::chrono::steady_clock::now();
    return true;
}

// The position is copied, so the pointer need not outlive the call. After null the old position
// remains but Draw ignores it.
void GlRenderer::SetMouse(const glm::vec2* mouse) {
    hasMouse_ = mouse != nullptr;
    if (mouse) mouse_ = *mouse;
}

// Draws one camera into its part of the bound target, whose full size is `size`. It adds to the
// frame's counters and does not reset them; Draw does that.
void GlRenderer::DrawCamera(Camera& cam, RenderWorld& world, glm::ivec2 size, bool withShadows) {
    // The rect holds x, y, width and height as fractions of the target. On 1280x720, (0.5, 0, 0.5,
    // 1) gives x 640, y 0, w 640 and h 720.
    const glm::vec4 r = glm::clamp(cam.rect, glm::vec4(0), glm::vec4(1));
    const int x = static_cast<int>(r.x * static_cast<float>(size.x)), y = static_cast<int>(r.y * static_cast<float>(size.y));
    // At least one pixel, so the aspect ratio below never divides by zero.
    const int w = std::max(1, static_cast<int>(r.z * static_cast<float>(size.x)));
    const int h = std::max(1, static_cast<int>(r.w * static_cast<float>(size.y)));
    glViewport(x, y, w, h);
    // glClear ignores the viewport but obeys the scissor box; without it a small camera would wipe
    // the whole target.
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    // Depth is only cleared while depth writes are on.
    glDepthMask(GL_TRUE);
    switch (cam.clearFlags) {
        case CameraClearFlags::Skybox:
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::SolidColor:
            glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
        case CameraClearFlags::Nothing: break;
    }
    glDisable(GL_SCISSOR_TEST);

    const glm::mat4 viewProj = cam.projectionMatrix(static_cast<float>(w) / static_cast<float>(h)) * cam.viewMatrix();
    const glm::vec3 eye = cam.transform().position();
    Light* sun = world.sun();
    SceneLighting light;
    light.sunDir = sun ? glm::normalize(sun->direction()) : kNoSunDirection;
    light.sunColor = sun ? glm::vec3(sun->color) * sun->intensity * RenderSettings::sunTint : glm::vec3(0);
    light.ambient = RenderSettings::EffectiveAmbient();
    light.ambientGround = RenderSettings::EffectiveGroundAmbient();
    light.fog = RenderSettings::fog;
    light.fogColor = RenderSettings::EffectiveFogColor();
    light.fogRange = glm::vec2(RenderSettings::fogStartDistance, RenderSettings::fogEndDistance);
    // True only for the camera the shadow map was fitted to; the map's other values are filled in
    // regardless.
    light.shadows = withShadows;
    light.shadowMap = shadow_->texture();
    // The size of one shadow texel in texture coordinates, 1/2048 for a map 2048 wide.
    light.shadowTexel = 1.0f / static_cast<float>(shadow_->size());
    light.shadowStrength = sun ? sun->shadowStrength : 0.0f;
    light.lightViewProj = shadow_->viewProj();
    light.time = waveTime_;

    // Looked up once, on the first camera drawn, and kept for the life of the program.
    static const MaterialPtr fallback = MaterialLibrary::Get("Default");
    // One list serves both mesh draws below. The opaque draw uploads its matrices, so it has to
    // come first.
    list_.Build(world, viewProj, eye, cam.cullingMask, fallback.get());
    drawCalls_ += meshes_->Draw(list_, false, viewProj, eye, light);
    // The sky goes in before the transparent meshes because they blend with the colour already in
    // the target. A fog colour of -1 is passed when fog is off.
    if (cam.clearFlags == CameraClearFlags::Skybox) {
        sky_->Draw(*RenderSettings::skybox(), viewProj, eye, -light.sunDir, light.fog ? light.fogColor : glm::vec3(-1));
        ++drawCalls_;
    }
    drawCalls_ += meshes_->Draw(list_, true, viewProj, eye, light);
    stats_.triangles += static_cast<uint32_t>(list_.triangles());
    int calls = 0;
    stats_.particles += static_cast<uint32_t>(particles_->Draw(world, viewProj, cam.transform().right(), cam.transform().up(),
                                                               eye, cam.cullingMask, RenderQuality::high(), &calls));
    drawCalls_ += calls;
}

// Renders everything for one frame but does not present it, so that RenderFrame and CaptureNow can
// read the result back.
void GlRenderer::Draw(Runtime& rt, RenderWorld& world) {
    // A window with no area is treated as 1x1, which keeps the sizes and ratios below valid.
    const glm::ivec2 size = glm::max(surface_.drawableSize(), glm::ivec2(1));
    drawCalls_ = 0;
    stats_.triangles = 0;
    stats_.particles = 0;
    // The address is only compared, never followed. It starts as null, so the first frame also
    // counts as a scene change.
    const void* scene = &rt.activeScene();
    if (scene != lastScene_) {
        lastScene_ = scene;
        RenderQuality::SceneChanged();
    }
    const bool high = RenderQuality::high();
    // The game's clock (paused with the game), wrapped so the waves' phases keep their precision.
    waveTime_ = static_cast<float>(std::fmod(static_cast<double>(rt.clock().scaledUs) / 1e6, 600.0));
    world.CamerasInDrawOrder(cameras_);
    // The shadow follows the first camera that draws a whole view (not an overlay camera).
    Camera* shadowCam = nullptr;
    for (Camera* c : cameras_)
        if (c->clearFlags == CameraClearFlags::Skybox || c->clearFlags == CameraClearFlags::SolidColor) {
            shadowCam = c;
            break;
        }
    drew3d_ = shadowCam != nullptr;
    Light* sun = world.sun();
    // Without a sun that casts visible shadows, or a camera to fit them to, the whole shadow pass
    // is skipped.
    const bool shadows = high && sun && sun->shadows && sun->shadowStrength > 0 && shadowCam;
    if (shadows) {
        const glm::vec4 r = shadowCam->rect;
        // Fit comes first because the caster list and the shadow draw both use the matrix it sets.
        // The aspect is that of the camera's part of the window: half the width of 1280x720 gives
        // 640 / 720, about 0.89.
        shadow_->Fit(*sun, *shadowCam, (r.z * static_cast<float>(size.x)) / std::max(r.w * static_cast<float>(size.y), 1.0f));
        casters_.BuildShadowCasters(world, shadow_->viewProj());
        shadow_->Begin();
        drawCalls_ += meshes_->DrawShadows(casters_, shadow_->viewProj());
        shadow_->End();
    }
    // The 3D views at the player's resolution scale; the pass that smooths edges also scales
    // them up to the window. Edge smoothing only pays where there is a 3D view to smooth.
    const float scale = Screen::renderScale();
    // Adding 0.5 rounds to the nearest pixel: 1366x768 at 0.75 becomes 1025x576.
    const glm::ivec2 view = scale < 1.0f ? glm::max(glm::ivec2(glm::vec2(size) * scale + 0.5f), glm::ivec2(1)) : size;
    // Begin is reached only when there is a 3D view and either high quality or a reduced size. If
    // it returns false, the frame is drawn straight to the window at full size.
    const bool smooth = drew3d_ && (high || view != size) && post_->Begin(view);
    if (!smooth) glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const glm::ivec2 drawn = smooth ? view : size;
    glViewport(0, 0, drawn.x, drawn.y);
    // Cameras clear only their own rects, and some clear no colour, so the post target is wiped
    // first. With no cameras this is the only clear.
    if (cameras_.empty() || smooth) {
        glClearColor(0.06f, 0.07f, 0.09f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (Camera* c : cameras_) DrawCamera(*c, world, drawn, shadows && c == shadowCam);
    if (smooth) {
        post_->Resolve(size);
        ++drawCalls_;
    }
    // The cameras leave their own viewports behind, and the UI covers the whole window at full
    // resolution.
    glViewport(0, 0, size.x, size.y);
    batch_->Begin(size, font_ ? font_->texture() : 0);
    ui_->Draw(rt, *batch_, font_.get(), *textures_, hasMouse_ ? &mouse_ : nullptr);
    // The overlay is part of the batch, whose calls are counted only after End, so the stats
    // passed here still hold the draw call count of the previous Draw.
    if (overlay_) frameOverlay_->Draw(*batch_, font_.get(), stats_, size, description_);
    batch_->End();
    drawCalls_ += batch_->drawCalls();
    stats_.drawCalls = static_cast<uint32_t>(drawCalls_);
}

// Reads the frame just drawn, so it must run before presenting. The buffer is kept between calls
// to reuse its memory.
bool GlRenderer::ReadPixels(const std::string& path) {
    const glm::ivec2 size = glm::max(surface_.drawableSize(), glm::ivec2(1));
    pixels_.resize(static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 4);
    // Rows are packed without padding, to match the width * height * 4 bytes reserved above.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
    for (size_t i = 3; i < pixels_.size(); i += 4) pixels_[i] = 255;  // what blending left in alpha is not the picture
    std::string err;
    if (!PngWriter::Write(path, size.x, size.y, pixels_, true, err)) {
        Log::Error("screenshot: " + err);
        return false;
    }
    Log::Info("screenshot: " + path);
    return true;
}

void GlRenderer::RenderFrame(Runtime& rt, RenderWorld& world) {
    const auto t0 = std::chrono::steady_clock::now();
    Draw(rt, world);
    // The back buffer's contents are undefined once it has been presented, so screenshots are read
    // first. A failed one is logged and dropped with the rest.
    for (const std::string& path : pendingShots_) ReadPixels(path);
    pendingShots_.clear();
    // GL calls may return before the GPU is done; waiting here puts its work into the render time.
    if (finish_) glFinish();
    const auto t1 = std::chrono::steady_clock::now();
    surface_.Present();
    const auto ms = [](auto d) { return std::chrono::duration<float, std::milli>(d).count(); };
    // The first value runs from frame start to frame start, so it includes the last Present; the
    // second leaves Present out. Starts 16.7 ms apart with 5 ms of drawing record 16.7 and 5.
    stats_.Record(ms(t0 - lastFrame_), ms(t1 - t0));
    // The first frame is skipped because its interval reaches back to Init rather than to a frame.
    if (drew3d_ && frames_ > 0) RenderQuality::RecordFrame(ms(t0 - lastFrame_));
    lastFrame_ = t0;
    // Every 600 frames, about ten seconds at 60 fps, the caches drop what belongs to dead meshes
    // and textures.
    if (++frames_ % 600 == 0) {
        meshes_->Sweep();
        textures_->Sweep();
    }
}

// True means only that the request is queued; the file is written during the next RenderFrame, and
// a failure there is just logged.
bool GlRenderer::RequestScreenshot(const std::string& path) {
    pendingShots_.push_back(path);
    return true;
}

bool GlRenderer::CaptureNow(Runtime& rt, RenderWorld& world, const std::string& path) {
    Draw(rt, world);
    return ReadPixels(path);
}

}  // namespace st
