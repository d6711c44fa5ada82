#pragma once
// What a component of a pooled object implements to be reset when its object is taken from the
// pool again (Restart) and when the object goes back to it (Shutdown).
class IRecyle {
public:
    virtual ~IRecyle() = default;
    virtual void Restart() = 0;
    virtual void Shutdown() = 0;
};
