#pragma once
// Which pairs of sensor shapes overlap, and the enter / stay / exit callbacks that follow.
// After each step the world reports every touching pair; comparing with the previous step gives
// enter (first step of overlap), stay (each later step) and exit. Comparing states, rather than
// queueing Box2D's begin/end events, keeps a pair touching when its fixtures are rebuilt or
// moved to another body between steps.
#include <cstdint>
#include <vector>

namespace engine {

class Collider2D;
class Component;

class TriggerTracker {
public:
    using Hook = void (Component::*)(Collider2D&);

    // Collects the pairs touching after a step; ids are the colliders' registration numbers.
    void beginStep();
    void touching(std::uint32_t idA, Collider2D& a, std::uint32_t idB, Collider2D& b);
    // Compares with the last step and delivers exits, then enters, then stays.
    void dispatch();
    // A collider left the world: its pairs end now, with an exit for those that had entered.
    void forget(Collider2D& c);

private:
    enum class State : std::uint8_t { Entering, Entered, Touching, Exiting, Gone };
    struct Pair {
        std::uint64_t key;  // the two ids, lower one first: a stable order
        Collider2D* a;
        Collider2D* b;
        State state;
    };

    void merge();
    void deliverExits();
    void deliver(State from, State to, Hook hook);
    static std::uint64_t keyOf(std::uint32_t idA, std::uint32_t idB);

    std::vector<Pair> pairs_;    // sorted by key; only registered colliders unless Gone
    std::vector<Pair> current_;  // touching this step
    std::vector<Pair> merged_;   // reused buffer
};

}  // namespace engine
