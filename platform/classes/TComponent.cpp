/*
 * Keeps a list of each component's owned children and a process-wide table of factories by class
 * name. A component with an owner joins that owner's list on construction and leaves it on
 * destruction. A mutex guards the registry, and Create runs the factory only after releasing the
 * mutex.
 */
#include "TComponent.h"

#include <algorithm>
#include <mutex>

TComponent::TComponent(TComponent *AOwner) : owner_(AOwner) {
    if (owner_) owner_->InsertComponent(this);
}

TComponent::~TComponent() {
    while (!components_.empty()) {
        TComponent *child = components_.back();
        components_.pop_back();
        // The owner is cleared first so the child's destructor does not call RemoveComponent on a
        // list that is being emptied.
        child->owner_ = nullptr;
        delete child;
    }
    if (owner_) owner_->RemoveComponent(this);
}

TComponent *TComponent::FindComponent(const AnsiString &name) const {
    for (TComponent *c : components_)
        if (c->Name == name) return c;
    return nullptr;
}

void TComponent::WriteProperty(const AnsiString &name, const TStoredValue &) {
    throw Exception("Unknown property " + name + " of " + Name);
}

void TComponent::WriteEvent(const AnsiString &name, const std::any &) {
    throw Exception("Unknown event " + name + " of " + Name);
}

std::any TComponent::MethodAddress(const AnsiString &) const { return {}; }

void TComponent::InsertComponent(TComponent *child) { components_.push_back(child); }

void TComponent::RemoveComponent(TComponent *child) {
    components_.erase(std::remove(components_.begin(), components_.end(), child), components_.end());
}

namespace {
std::mutex registryMutex;
std::map<std::string, TComponentClasses::Factory> &Registry() {
    static std::map<std::string, TComponentClasses::Factory> classes;
    return classes;
}
}  // namespace

void TComponentClasses::Register(const AnsiString &className, Factory factory) {
    std::lock_guard lock(registryMutex);
    Registry()[className.str()] = std::move(factory);
}

TComponent *TComponentClasses::Create(const AnsiString &className, TComponent *owner) {
    Factory factory;
    {
        std::lock_guard lock(registryMutex);
        auto it = Registry().find(className.str());
        if (it == Registry().end()) throw Exception("Class " + className + " not found");
        // The factory is copied out so it runs without the lock. The mutex is not recursive, so a
        // factory that calls Create or Register while the lock was held would deadlock.
        factory = it->second;
    }
    return factory(owner);
}
