#pragma once
// A scene owns its objects. Objects are created into it, found by name or tag, and freed at
// the end of the frame in which they were destroyed.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

namespace engine {

// State another module keeps for each scene (the physics world): made on first use and freed
// with the scene's objects.
class SceneModule {
public:
    virtual ~SceneModule() = default;
};

class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }

    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    // First object with that name; active ones only unless includeInactive.
    GameObject* find(const std::string& name, bool includeInactive = false) const;
    GameObject* findWithTag(const std::string& tag) const;
    void findAllWithTag(const std::string& tag, std::vector<GameObject*>& out) const;
    std::vector<GameObject*> roots() const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    // Every live component, in creation order (the order the frame hooks run in).
    const std::vector<Component*>& components() const { return components_; }

    // The scene's module of type T, made by T::create() on first use.
    template <class T>
    T& module() {
        const std::size_t i = detail::typeSlot<T>();
        if (i >= modules_.size()) modules_.resize(i + 1);
        if (!modules_[i]) modules_[i] = T::create();
        return static_cast<T&>(*modules_[i]);
    }
    // Null when the scene has not used that module.
    template <class T>
    T* findModule() const {
        const std::size_t i = detail::typeSlot<T>();
        return i < modules_.size() ? static_cast<T*>(modules_[i].get()) : nullptr;
    }

    // Destroy requests: deferred ones run at sweep(); destroyNow runs the hooks at once and
    // leaves only the memory for sweep().
    void queueDestroy(GameObject& object);
    void queueDestroy(Component& component);
    void destroyNow(GameObject& object);
    void destroyNow(Component& component);

    // Runs hooks of everything and frees it (a scene unload).
    void destroyAll();
    // Frees objects destroyed during the frame.
    void sweep();

    // Moves a root object tree from this scene into another one.
    void transferTo(GameObject& root, Scene& other);

private:
    friend class GameObject;
    friend class Component;
    void registerComponent(Component& c) { components_.push_back(&c); }
    void markDirty() { dirty_ = true; }

    std::string name_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;
    std::vector<std::unique_ptr<SceneModule>> modules_;
    std::vector<Ref<GameObject>> pendingObjects_;
    std::vector<Ref<Component>> pendingComponents_;
    bool dirty_ = false;
};

}  // namespace engine
