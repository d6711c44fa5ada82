#pragma once
// A named node of a scene: tag, active flag, parent and children, transform, components.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace engine {

class Component;
class Scene;

class GameObject : public Object {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_ && !destroyed_; }
    void setActive(bool active);

    GameObject* parent() const { return parent_; }
    // Keeps the world position by default, like re-parenting in an editor.
    void setParent(GameObject* parent, bool worldPositionStays = true);
    const std::vector<GameObject*>& children() const { return children_; }
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsLastSibling();
    void setAsFirstSibling();
    GameObject* findChild(const std::string& name) const;
    // "a/b/c" walks down direct children; a plain name searches all descendants.
    GameObject* findDescendant(const std::string& path) const;

    Scene& scene() const { return *scene_; }
    bool destroyed() const { return destroyed_; }

    template <class T, class... Args>
    T& addComponent(Args&&... args);
    template <class T>
    T* getComponent() const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Active objects anywhere in the loaded scenes (the persistent one included).
    static GameObject* find(const std::string& name);
    static GameObject* findWithTag(const std::string& tag);
    static std::vector<GameObject*> findGameObjectsWithTag(const std::string& tag);

private:
    friend class Scene;
    friend class Component;
    void attach(std::unique_ptr<Component> c);
    void applyHierarchyActive();
    void setSceneRecursive(Scene& scene);

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;  // cached: own flag and every parent's
    bool destroyed_ = false;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T, class... Args>
T& GameObject::addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    attach(std::move(owned));
    return ref;
}

template <class T>
T* GameObject::getComponent() const {
    for (const auto& c : components_) {
        if (c->alive())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (GameObject* child : children_)
        if (auto* t = child->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
void GameObject::getComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (const auto& c : components_)
        if (c->alive())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (GameObject* child : children_) child->getComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* GameObject::getComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (auto* t = o->getComponent<T>()) return t;
    return nullptr;
}

// Destroys at the end of the frame (children too); refs read null from then on.
void destroy(GameObject& object);
void destroy(Component& component);
// Destroys now: hooks run and refs read null before this returns.
void destroyImmediate(GameObject& object);
// Keeps a root object (and its children) across scene loads.
void dontDestroyOnLoad(GameObject& object);

template <class T>
T* Component::getComponent() const {
    return gameObject_->getComponent<T>();
}

}  // namespace engine
