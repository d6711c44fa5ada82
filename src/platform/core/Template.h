#pragma once
// A named factory that builds a fresh object tree: cloning a template is calling it.
#include <functional>
#include <string>

#include "platform/core/Math.h"

namespace engine {

class GameObject;

class Template {
public:
    using Factory = std::function<GameObject&(GameObject* parent)>;
    Template() = default;
    Template(std::string name, Factory factory) : name_(std::move(name)), factory_(std::move(factory)) {}

    const std::string& name() const { return name_; }
    explicit operator bool() const { return static_cast<bool>(factory_); }

    // Builds the tree under parent (or as a root of the active scene). The factory's fields are
    // set before the new components wake.
    GameObject& instantiate(GameObject* parent = nullptr) const;
    GameObject& instantiate(Vec3 worldPosition, GameObject* parent = nullptr) const;

private:
    std::string name_;
    Factory factory_;
};

}  // namespace engine
