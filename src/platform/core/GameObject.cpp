/*
 * Keeps the object tree of a scene and passes wake and enable changes on to components. A change
 * of activity starts in setActive or setParent and runs through applyHierarchyActive, which
 * updates the cached flag, then the object's components, then its children. A new component takes
 * the same steps in attach, unless an open construction scope puts its awake off. Tree links are
 * raw pointers, so parent_ and the parent's child list must change together. Destruction and moves
 * between scenes are handed to Scene.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)), transform_(*this) {}

// Refs must read null before the components and the transform are torn down; the base destructor
// would mark the object dead only after that.
GameObject::~GameObject() { markDead(); }

void GameObject::setActive(bool active) {
    if (activeSelf_ == active || destroyed_) return;
    activeSelf_ = active;
    applyHierarchyActive();
}

// Recomputes the cached hierarchy flag from the parent's and, where it changed, delivers the
// hooks to this object's components and carries the change down to the children.
void GameObject::applyHierarchyActive() {
    // Reads the parent's cached flag, so a parent must be updated before its children.
    const bool nowActive = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    // An unchanged flag ends the walk here: a child switched off by its own flag shields its whole
    // subtree from the parent's change.
    if (nowActive == activeInHierarchy_) return;
    // Stored before the hooks run, so that they and the children see the new state.
    activeInHierarchy_ = nowActive;
    // Deactivation ends the timed sequences of the object's components.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        // A hook may add components and make the vector reallocate; the reference survives because
        // the vector holds pointers, and the loop goes by index for the same reason.
        Component& c = *components_[i];
        if (!c.alive()) continue;
        if (!nowActive) c.stopAllCoroutines();
        if (nowActive && !c.awoken_) {
            if (Runtime::exists() && Runtime::current().constructing())
                Runtime::current().queueAwake(c);
            else
                c.runAwake();
        }
        c.refreshEnabledState();
    }
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->applyHierarchyActive();
}

void GameObject::setParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    // Read while the old parent still applies, since the relinking below can change what it
    // returns.
    const Vec3 world = transform_.position();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) transform_.setPosition(world);
    applyHierarchyActive();
}

int GameObject::siblingIndex() const {
    if (!parent_) {
        const auto roots = scene_->roots();
        auto it = std::find(roots.begin(), roots.end(), this);
        return static_cast<int>(it - roots.begin());
    }
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void GameObject::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    std::erase(siblings, this);
    // The index counts without this object: moving A to 2 in A, B, C leaves B, C, then gives B, C,
    // A.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

// The huge index is clamped to the end of the list.
void GameObject::setAsLastSibling() { setSiblingIndex(1 << 30); }
void GameObject::setAsFirstSibling() { setSiblingIndex(0); }

// Looks at direct children only and passes over those marked destroyed; inactive ones count.
GameObject* GameObject::findChild(const std::string& name) const {
    for (GameObject* c : children_)
        if (!c->destroyed_ && c->name_ == name) return c;
    return nullptr;
}

// Each segment before a slash must name a direct child, but the last one is searched at any depth:
// "a/b" also finds a/x/b.
GameObject* GameObject::findDescendant(const std::string& path) const {
    const auto slash = path.find('/');
    if (slash != std::string::npos) {
        GameObject* child = findChild(path.substr(0, slash));
        return child ? child->findDescendant(path.substr(slash + 1)) : nullptr;
    }
    if (GameObject* c = findChild(path)) return c;
    for (GameObject* c : children_)
        if (GameObject* found = c->findDescendant(path)) return found;
    return nullptr;
}

void GameObject::attach(std::unique_ptr<Component> c) {
    Component& comp = *c;
    comp.gameObject_ = this;
    components_.push_back(std::move(c));
    scene_->registerComponent(comp);
    // Under an inactive object the component sleeps until applyHierarchyActive wakes it.
    if (!activeInHierarchy()) return;
    if (Runtime::exists() && Runtime::current().constructing()) {
        Runtime::current().queueAwake(comp);
    } else {
        comp.runAwake();
        comp.refreshEnabledState();
    }
}

void GameObject::setSceneRecursive(Scene& scene) {
    scene_ = &scene;
    for (GameObject* c : children_) c->setSceneRecursive(scene);
}

GameObject* GameObject::find(const std::string& name) {
    if (!Runtime::exists()) return nullptr;
    GameObject* found = nullptr;
    Runtime::current().scenes().forEachScene([&](Scene& s) {
        // The first scene with a match wins; later ones are not searched.
        if (!found) found = s.find(name);
    });
    return found;
}

GameObject* GameObject::findWithTag(const std::string& tag) {
    if (!Runtime::exists()) return nullptr;
    GameObject* found = nullptr;
    Runtime::current().scenes().forEachScene([&](Scene& s) {
        if (!found) found = s.findWithTag(tag);
    });
    return found;
}

std::vector<GameObject*> GameObject::findGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    if (Runtime::exists()) Runtime::current().scenes().forEachScene([&](Scene& s) { s.findAllWithTag(tag, out); });
    return out;
}

void destroy(GameObject& object) { object.scene().queueDestroy(object); }
void destroy(Component& component) { component.gameObject().scene().queueDestroy(component); }
void destroyImmediate(GameObject& object) { object.scene().destroyNow(object); }

void dontDestroyOnLoad(GameObject& object) {
    // Climbs to the root, so the whole tree moves and not just the given object.
    GameObject* root = &object;
    while (root->parent()) root = root->parent();
    if (!Runtime::exists()) return;
    Scene& persistent = Runtime::current().scenes().persistentScene();
    if (&root->scene() != &persistent) root->scene().transferTo(*root, persistent);
}

}  // namespace engine
