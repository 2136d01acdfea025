#pragma once
#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace st {

class RenderWorld;

// Draws a mesh with a material at its object's transform.
class MeshRenderer : public Component {
public:
    ~MeshRenderer() override;

    MeshPtr mesh;
    // The shared material: every renderer naming the same material draws with one instance.
    MaterialPtr sharedMaterial;
    bool castShadows = true;
    bool receiveShadows = true;

    // This renderer's own material: made from the shared one on first use, so changes to it
    // show here only (the shared one is left alone).
    Material& material();
    void SetMaterial(MaterialPtr own);
    // What is drawn: the own material if one was made, else the shared one (null: default).
    const MaterialPtr& drawnMaterial() const { return own_ ? own_ : sharedMaterial; }

    void OnEnable() override;
    void OnDisable() override;
    bool wantsFrameCalls() const override { return false; }

private:
    MaterialPtr own_;
    RenderWorld* world_ = nullptr;
};

}  // namespace st
