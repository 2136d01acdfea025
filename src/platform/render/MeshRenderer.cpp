/*
 * Enters a renderer in the current RenderWorld while it is enabled and removes it on disable or
 * destruction. Its material can split off from the shared one on demand.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/data/TypeRegistry.h"
#include "platform/render/MaterialCodec.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/MeshCodec.h"
#include "platform/render/RenderWorld.h"

namespace st {

ST_COMPONENT(MeshRenderer) {
    t.Field("mesh", &MeshRenderer::mesh);
    t.Field("material", &MeshRenderer::sharedMaterial);
    t.Field("castShadows", &MeshRenderer::castShadows);
    t.Field("receiveShadows", &MeshRenderer::receiveShadows);
}

MeshRenderer::~MeshRenderer() {
    if (world_) world_->Remove(this);
}

// The copy is made once; later changes to the shared material do not reach it. The returned
// reference lasts until SetMaterial replaces it, and passing null there returns to the shared
// material.
Material& MeshRenderer::material() {
    if (!own_) {
        MaterialPtr base = sharedMaterial ? sharedMaterial : MaterialLibrary::Get("Default");
        own_ = std::make_shared<Material>(*base);
        own_->name = base->name + " (Instance)";
    }
    return *own_;
}

void MeshRenderer::SetMaterial(MaterialPtr own) { own_ = std::move(own); }

void MeshRenderer::OnEnable() {
    world_ = RenderWorld::Current();
    if (world_) world_->Add(this);
}

void MeshRenderer::OnDisable() {
    if (world_) world_->Remove(this);
    world_ = nullptr;
}

}  // namespace st
