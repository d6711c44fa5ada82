/*
 * Holds a scene's objects and frees them in two stages. destroyNow runs the hooks and marks
 * objects and components as destroyed, and sweep releases their memory later, so pointers to them
 * stay usable until then. Between the stages the lookups skip marked objects. The pending queues
 * carry deferred requests to sweep, and dirty_ tells it whether there is anything to free.
 */
#include "platform/core/Scene.h"

#include <algorithm>

namespace engine {

Scene::Scene(std::string name) : name_(std::move(name)) {}

Scene::~Scene() { destroyAll(); }

GameObject& Scene::createObject(std::string name, GameObject* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& object = *objects_.back();
    if (parent) object.setParent(parent, false);
    return object;
}

GameObject* Scene::find(const std::string& name, bool includeInactive) const {
    for (const auto& o : objects_)
        if (!o->destroyed_ && o->name_ == name && (includeInactive || o->activeInHierarchy())) return o.get();
    return nullptr;
}

GameObject* Scene::findWithTag(const std::string& tag) const {
    for (const auto& o : objects_)
        if (!o->destroyed_ && o->tag_ == tag && o->activeInHierarchy()) return o.get();
    return nullptr;
}

// Appends to out without clearing it, so results of several calls can be gathered in one vector.
void Scene::findAllWithTag(const std::string& tag, std::vector<GameObject*>& out) const {
    for (const auto& o : objects_)
        if (!o->destroyed_ && o->tag_ == tag && o->activeInHierarchy()) out.push_back(o.get());
}

std::vector<GameObject*> Scene::roots() const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (!o->destroyed_ && !o->parent_) out.push_back(o.get());
    return out;
}

void Scene::queueDestroy(GameObject& object) { pendingObjects_.emplace_back(&object); }
void Scene::queueDestroy(Component& component) { pendingComponents_.emplace_back(&component); }

void Scene::destroyNow(Component& c) {
    if (c.destroyed_) return;
    // Set before the hook runs, so a hook that destroys this same component again returns at the
    // check above.
    c.destroyed_ = true;
    c.runDestroy();
    c.markDead();
    dirty_ = true;
}

void Scene::destroyNow(GameObject& object) {
    if (object.destroyed_) return;
    // Children go first, as their parent still exists while their hooks run.
    for (GameObject* child : std::vector<GameObject*>(object.children_)) destroyNow(*child);
    // Indexing and rereading the size keep the loop valid if a hook adds a component, and the
    // newcomer is destroyed too.
    for (std::size_t i = 0; i < object.components_.size(); ++i) destroyNow(*object.components_[i]);
    object.destroyed_ = true;
    object.markDead();
    // This shrinks the parent's children_, which is why the loop over children above walks a copy.
    if (object.parent_) std::erase(object.parent_->children_, &object);
    object.parent_ = nullptr;
    dirty_ = true;
}

void Scene::sweep() {
    // Deferred destroys may queue more (an onDestroy destroying another object).
    while (!pendingObjects_.empty() || !pendingComponents_.empty()) {
        // Taking the queues into locals lets hooks queue more destroys without disturbing these
        // loops; the outer loop picks those up in another round.
        auto objects = std::move(pendingObjects_);
        auto components = std::move(pendingComponents_);
        pendingObjects_.clear();
        pendingComponents_.clear();
        for (auto& c : components)
            if (c) destroyNow(*c);
        for (auto& o : objects)
            if (o) destroyNow(*o);
    }
    if (!dirty_) return;
    dirty_ = false;
    // The raw pointers must go first: the test reads destroyed_ from components that the next two
    // steps free.
    std::erase_if(components_, [](Component* c) { return c->destroyed_; });
    for (auto& o : objects_)
        if (!o->destroyed_)
            std::erase_if(o->components_, [](const std::unique_ptr<Component>& c) { return c->destroyed_; });
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->destroyed_; });
}

void Scene::destroyAll() {
    for (GameObject* root : roots()) destroyNow(*root);
    pendingObjects_.clear();
    pendingComponents_.clear();
    sweep();
    objects_.clear();
    components_.clear();
    // Modules go last, so they still exist while hooks and destructors of the components run.
    modules_.clear();
}

void Scene::transferTo(GameObject& root, Scene& other) {
    std::vector<GameObject*> tree;
    std::vector<GameObject*> stack{&root};
    // Collects the tree parent first, without recursion. A root A with children B and C gives A,
    // C, B, because the last child pushed is popped first; the objects join the other scene in
    // that order.
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        tree.push_back(o);
        for (GameObject* c : o->children_) stack.push_back(c);
    }
    for (GameObject* o : tree) {
        auto it = std::find_if(objects_.begin(), objects_.end(), [o](const auto& p) { return p.get() == o; });
        if (it == objects_.end()) continue;
        // Ownership moves but the object stays at its address, so parent, child and component
        // pointers remain valid.
        other.objects_.push_back(std::move(*it));
        objects_.erase(it);
        for (auto& c : o->components_) {
            std::erase(components_, c.get());
            other.components_.push_back(c.get());
        }
    }
    root.setSceneRecursive(other);
}

}  // namespace engine
