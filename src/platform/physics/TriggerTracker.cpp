/*
 * Turns the pairs touching after each step into enter, stay and exit callbacks. A step runs
 * beginStep, then touching for each overlapping pair, then dispatch, which merges the new list
 * with the kept one and delivers by the resulting states. forget changes the same states, so a
 * callback that removes a collider stops the enters and stays still due for its pairs.
 */
#include "platform/physics/TriggerTracker.h"

#include <algorithm>

#include "platform/physics/Collider2D.h"

namespace engine {

namespace {
using Hook = TriggerTracker::Hook;

// Calls the hook on every enabled component of the object while the pair is still live; a
// callback may destroy components or end the pair.
template <class Live>
void notifyObject(GameObject& object, Collider2D& other, Hook hook, const Live& live) {
    const auto& components = object.components();
    // The size is read again each turn because a callback may add components.
    for (std::size_t i = 0; i < components.size() && live(); ++i) {
        Component* c = components[i].get();
        if (c->alive() && c->isActiveAndEnabled()) (c->*hook)(other);
    }
}

template <class Live>
void notifyBoth(Collider2D& a, Collider2D& b, Hook hook, const Live& live) {
    notifyObject(a.gameObject(), b, hook, live);
    notifyObject(b.gameObject(), a, hook, live);
}

bool always() { return true; }
}  // namespace

std::uint64_t TriggerTracker::keyOf(std::uint32_t idA, std::uint32_t idB) {
    // Ids 7 and 3 give (3 << 32) | 7 in either order, so a pair has one key.
    return (static_cast<std::uint64_t>(std::min(idA, idB)) << 32) | std::max(idA, idB);
}

void TriggerTracker::beginStep() {
    std::erase_if(pairs_, [](const Pair& p) { return p.state == State::Gone; });
    current_.clear();
}

void TriggerTracker::touching(std::uint32_t idA, Collider2D& a, std::uint32_t idB, Collider2D& b) {
    Collider2D* first = idA < idB ? &a : &b;
    Collider2D* second = idA < idB ? &b : &a;
    current_.push_back({keyOf(idA, idB), first, second, State::Entering});
}

void TriggerTracker::dispatch() {
    merge();
    deliverExits();
    deliver(State::Entering, State::Entered, &Component::onTriggerEnter2D);
    deliver(State::Touching, State::Touching, &Component::onTriggerStay2D);
    for (Pair& p : pairs_)
        if (p.state == State::Entered) p.state = State::Touching;
}

// Old keys {1, 2} against new keys {2, 3}: 1 becomes Exiting, 2 Touching, and 3 stays Entering.
// The walk needs both lists sorted; pairs_ already is, being the last merge's output.
void TriggerTracker::merge() {
    std::sort(current_.begin(), current_.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
    merged_.clear();
    std::size_t i = 0, j = 0;
    while (i < pairs_.size() || j < current_.size()) {
        if (j == current_.size() || (i < pairs_.size() && pairs_[i].key < current_[j].key)) {
            merged_.push_back(pairs_[i++]);
            merged_.back().state = State::Exiting;
        } else if (i == pairs_.size() || current_[j].key < pairs_[i].key) {
            merged_.push_back(current_[j++]);
        } else {
            merged_.push_back(current_[j++]);
            merged_.back().state = State::Touching;
            ++i;
        }
    }
    pairs_.swap(merged_);
}

// Callbacks never resize pairs_ (forget only marks pairs Gone), so indices stay valid.
void TriggerTracker::deliverExits() {
    for (std::size_t i = 0; i < pairs_.size(); ++i) {
        if (pairs_[i].state != State::Exiting) continue;
        // Marked before the callbacks, so a forget made inside them sends no second exit.
        pairs_[i].state = State::Gone;
        notifyBoth(*pairs_[i].a, *pairs_[i].b, &Component::onTriggerExit2D, always);
    }
}

// Calls the hook for the pairs in state `from`, moving them to `to`, while each pair lives on.
void TriggerTracker::deliver(State from, State to, Hook hook) {
    for (std::size_t i = 0; i < pairs_.size(); ++i) {
        if (pairs_[i].state != from) continue;
        // Moved first, so a forget inside an enter callback sees Entered and sends the matching
        // exit.
        pairs_[i].state = to;
        notifyBoth(*pairs_[i].a, *pairs_[i].b, hook, [this, i] { return pairs_[i].state != State::Gone; });
    }
}

void TriggerTracker::forget(Collider2D& c) {
    std::vector<Pair> ended;
    for (Pair& p : pairs_) {
        if (p.state == State::Gone || (p.a != &c && p.b != &c)) continue;
        // A pair still Entering has had no enter delivered, so it ends silently.
        if (p.state != State::Entering) ended.push_back(p);
        p.state = State::Gone;
    }
    // Runs on copies after the loop, so nested calls find these pairs already Gone.
    for (const Pair& p : ended) notifyBoth(*p.a, *p.b, &Component::onTriggerExit2D, always);
}

}  // namespace engine
