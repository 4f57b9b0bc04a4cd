#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "AnsiString.h"
#include "TObject.h"
#include "TStoredValue.h"

// A component owned by another: the owner destroys the components it owns,
// the newest first. Published properties are written by name through the
// class's own writers when a form resource is loaded.
class TComponent : public TObject {
public:
    explicit TComponent(TComponent *AOwner);
    ~TComponent() override;

    TComponent *Owner() const { return owner_; }
    const std::vector<TComponent *> &Components() const { return components_; }
    TComponent *FindComponent(const AnsiString &name) const;

    AnsiString Name;

    // Writes one stored property through its writer; an unknown name raises.
    virtual void WriteProperty(const AnsiString &name, const TStoredValue &value);
    // Binds a stored event to a handler found by name on the form: method is
    // the std::function of the event's own type, as MethodAddress returns it.
    virtual void WriteEvent(const AnsiString &name, const std::any &method);
    // A published handler of this component by name; empty when there is none.
    virtual std::any MethodAddress(const AnsiString &name) const;
    // Called once every stored property of the component has been written.
    virtual void Loaded() {}

private:
    void InsertComponent(TComponent *child);
    void RemoveComponent(TComponent *child);

    TComponent *owner_ = nullptr;
    std::vector<TComponent *> components_;
};

// Creates components from their class names, as a form resource names them.
class TComponentClasses {
public:
    using Factory = std::function<TComponent *(TComponent *owner)>;
    static void Register(const AnsiString &className, Factory factory);
    // Raises when the class was never registered.
    static TComponent *Create(const AnsiString &className, TComponent *owner);
};

// The event of a handler stored as a bound member function.
template <typename Event>
Event EventFromMethod(const AnsiString &property, const std::any &method) {
    if (const auto *event = std::any_cast<Event>(&method)) return *event;
    throw Exception("Handler for " + property + " has the wrong type");
}
