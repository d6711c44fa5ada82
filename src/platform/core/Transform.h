#pragma once
// Position, Euler rotation (degrees) and scale of an object, relative to its parent.
#include "platform/core/Math.h"

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) { localPosition_ = p; }
    Vec3 localEulerAngles() const { return euler_; }
    void setLocalEulerAngles(Vec3 e) { euler_ = e; }
    Vec3 localScale() const { return scale_; }
    void setLocalScale(Vec3 s) { scale_ = s; }

    // World values compose the parents' offsets, z rotations and scales (a 2D scene graph with depth).
    Vec3 position() const;
    void setPosition(Vec3 world);
    float worldRotationZ() const;
    // Includes the mirror of a half turn about the vertical axis as a negative x.
    Vec3 lossyScale() const;
    void translate(Vec3 delta) { setPosition(position() + delta); }

    // Maps a point from this transform's local space to world space.
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;

    GameObject& gameObject() const { return owner_; }

private:
    float mirror() const;
    GameObject& owner_;
    Vec3 localPosition_{};
    Vec3 euler_{};
    Vec3 scale_{1, 1, 1};
};

}  // namespace engine
