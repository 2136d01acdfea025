#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"

namespace st {

// A tree of game objects. The scene owns its objects; the Runtime runs at most one loaded
// scene plus the objects that survive loads.
class Scene {
public:
    explicit Scene(std::string name = "", int buildIndex = -1);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    std::string name;
    std::string path;  // file it was loaded from, if any
    int buildIndex = -1;

    // New objects are active; in a running scene their components wake as they are added.
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    // Root objects in order.
    std::vector<GameObject*> roots() const;
    // "A/B/C" from the roots; "Name[n]" picks the n-th (0-based) sibling of that name.
    GameObject* Find(std::string_view path) const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    bool running() const { return running_; }

    // Moves a root object (with its subtree) out of this scene into `to`.
    void MoveRootTo(GameObject* root, Scene& to);

private:
    friend class Runtime;
    friend class GameObject;
    friend class Transform;
    void Adopt(std::unique_ptr<GameObject> go);
    std::unique_ptr<GameObject> Release(GameObject* go);
    void SweepDestroyed();

    std::vector<std::unique_ptr<GameObject>> objects_;  // every object, in creation order
    std::vector<GameObject*> roots_;
    bool running_ = false;
};

}  // namespace st
