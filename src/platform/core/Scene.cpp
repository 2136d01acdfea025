/*
 * Owns a scene's game objects and keeps two lists in step: objects_ holds ownership, while roots_
 * holds plain pointers to the objects without a parent. Release and Adopt pass ownership between
 * scenes, and CreateObject and MoveRootTo build on them. Destroyed objects stay listed until
 * SweepDestroyed runs, so Find has to skip them.
 */
#include "platform/core/Scene.h"

#include <algorithm>
#include <charconv>

namespace st {

Scene::Scene(std::string n, int index) : name(std::move(n)), buildIndex(index) {}

// The objects are popped one by one because std::vector does not promise the order in which its
// own destructor destroys elements.
Scene::~Scene() {
    // Children before parents, newest first, so nothing reaches a freed parent.
    running_ = false;
    while (!objects_.empty()) objects_.pop_back();
}

GameObject* Scene::CreateObject(std::string objName, GameObject* parent) {
    auto go = std::unique_ptr<GameObject>(new GameObject());
    GameObject* raw = go.get();
    raw->name = std::move(objName);
    raw->scene_ = this;
    objects_.push_back(std::move(go));
    if (parent) {
        raw->transform_->parent_ = &parent->transform();
        parent->transform().children_.push_back(raw->transform_.get());
        // The parent may belong to another scene. Ownership then follows the parent, before
        // RefreshActive runs, so scene_ already names the final owner by then.
        if (parent->scene_ != this) {
            parent->scene_->Adopt(Release(raw));
        }
        raw->RefreshActive(parent->activeInHierarchy());
    } else {
        roots_.push_back(raw);
        raw->RefreshActive(true);
    }
    return raw;
}

std::vector<GameObject*> Scene::roots() const { return roots_; }

GameObject* Scene::Find(std::string_view path) const {
    if (path.empty()) return nullptr;
    size_t slash = path.find('/');
    std::string_view seg = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    int idx = 0;
    std::string_view nm = seg;
    if (seg.size() >= 3 && seg.back() == ']') {
        size_t open = seg.rfind('[');
        int v = 0;
        if (open != std::string_view::npos) {
            auto r = std::from_chars(seg.data() + open + 1, seg.data() + seg.size() - 1, v);
            // The index counts only if the number fills the brackets; "Name[2x]" is looked up as a
            // literal name.
            if (r.ec == std::errc() && r.ptr == seg.data() + seg.size() - 1) {
                nm = seg.substr(0, open);
                idx = v;
            }
        }
    }
    int seen = 0;
    for (GameObject* r : roots_) {
        if (r->destroyed() || r->name != nm) continue;
        // For "Enemy[1]" the first Enemy compares 0 with 1 and is passed over, and the second
        // matches. Only that root is searched further: if just the second "A" has a child "B",
        // "A/B" finds nothing but "A[1]/B" does.
        if (seen++ != idx) continue;
        if (rest.empty()) return r;
        Transform* t = r->transform().Find(rest);
        return t ? &t->gameObject() : nullptr;
    }
    return nullptr;
}

// Leaves roots_ alone; a caller that adopts a root must list it there itself.
void Scene::Adopt(std::unique_ptr<GameObject> go) {
    if (!go) return;
    go->scene_ = this;
    objects_.push_back(std::move(go));
}

std::unique_ptr<GameObject> Scene::Release(GameObject* go) {
    auto it = std::find_if(objects_.begin(), objects_.end(), [go](auto& p) { return p.get() == go; });
    if (it == objects_.end()) return nullptr;
    std::unique_ptr<GameObject> out = std::move(*it);
    objects_.erase(it);
    roots_.erase(std::remove(roots_.begin(), roots_.end(), go), roots_.end());
    return out;
}

void Scene::MoveRootTo(GameObject* root, Scene& to) {
    if (root->transform().parent() || root->scene_ != this) return;
    roots_.erase(std::remove(roots_.begin(), roots_.end(), root), roots_.end());
    to.roots_.push_back(root);
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        auto owned = Release(g);
        to.Adopt(std::move(owned));
        // The children are pushed after their parent is adopted, so within the moved subtree
        // parents still precede children in the new objects_.
        for (Transform* ch : g->transform().children()) stack.push_back(&ch->gameObject());
    }
}

// The root list is filtered first because the test reads each object, which must not have been
// freed yet.
void Scene::SweepDestroyed() {
    // Children of destroyed objects are destroyed too, so deleting in reverse creation order
    // frees every child before its parent.
    roots_.erase(std::remove_if(roots_.begin(), roots_.end(), [](GameObject* g) { return g->destroyed_; }),
                 roots_.end());
    for (size_t i = objects_.size(); i-- > 0;) {
        if (objects_[i]->destroyed_) objects_[i].reset();
    }
    objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
}

}  // namespace st
