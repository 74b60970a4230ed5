/*
 * Turns Box2D's contact callbacks into lists to be read later. A sensor contact raises or lowers
 * its pair's count, and its beginning queues the pair; TakeEntered hands the queue over, and Prune
 * forgets pairs that are apart. Solid contacts note their two bodies, and are switched off when
 * neither is driven.
 */
#include "platform/physics/ContactRecorder.h"

namespace varn {

namespace {
bool Tracked(const b2Contact* c) {
    return c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor();
}

ColliderPair PairOf(const b2Contact* c) {
    return ColliderPair::Of(HandleOf(*c->GetFixtureA()), HandleOf(*c->GetFixtureB()));
}
}  // namespace

void ContactRecorder::Queue(ColliderPair pair, Overlap& o) {
    // A trigger over two pieces of one collider counts 2 but enters once; dropping to 1 and coming
    // back to 2 queues nothing.
    if (o.entered || o.queued) return;
    o.queued = true;
    entered.push_back(pair);
}

void ContactRecorder::Met(const b2Contact* contact) {
    if (Tracked(contact)) return;  // a trigger's contact never wakes a body
    met.push_back(HandleOf(*contact->GetFixtureA()->GetBody()));
    met.push_back(HandleOf(*contact->GetFixtureB()->GetBody()));
}

void ContactRecorder::BeginContact(b2Contact* contact) {
    Met(contact);
    if (!Tracked(contact)) return;
    const ColliderPair pair = PairOf(contact);
    Overlap& o = pairs[pair];
    ++o.touching;
    Queue(pair, o);
}

void ContactRecorder::EndContact(b2Contact* contact) {
    Met(contact);
    if (!Tracked(contact)) return;
    auto it = pairs.find(PairOf(contact));
    if (it != pairs.end()) --it->second.touching;
}

void ContactRecorder::PreSolve(b2Contact* contact, const b2Manifold*) {
    Met(contact);
    const bool drivenA = isDriven && isDriven(HandleOf(*contact->GetFixtureA()->GetBody()));
    const bool drivenB = isDriven && isDriven(HandleOf(*contact->GetFixtureB()->GetBody()));
    // Box2D enables the contact again at each update, so this has to be repeated every step.
    if (!drivenA && !drivenB) contact->SetEnabled(false);
}

void ContactRecorder::Touched(ColliderPair pair) {
    Queue(pair, pairs[pair]);
}

std::vector<ColliderPair> ContactRecorder::TakeEntered() {
    std::vector<ColliderPair> out;
    out.swap(entered);
    for (const ColliderPair& p : out) {
        auto it = pairs.find(p);
        if (it == pairs.end()) continue;
        it->second.queued = false;
        it->second.entered = true;
    }
    return out;
}

void ContactRecorder::Prune() {
    // A pair that began and ended before being taken has touching 0 but is still queued, so it
    // stays until TakeEntered has handed it over.
    std::erase_if(pairs, [](const auto& kv) { return kv.second.touching <= 0 && !kv.second.queued; });
}

}  // namespace varn
