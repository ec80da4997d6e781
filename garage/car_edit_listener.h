#pragma once
// What the catalogue tells the garage's tuning screens when the shown car changes, and the scene
// references through which it reaches them.

#include <concepts>
#include <cstddef>

#include "platform/core/ref.h"
#include "platform/engine/component.h"

namespace ts {

// Paint, body kit, performance and livery screens: they load the given car's saved values.
class CarEditListener {
  public:
    virtual ~CarEditListener() = default;
    virtual void SetCarSelected(int car) = 0;
};

// The suspension screen is told in three calls: the car (its CarSelected field), then load it, then
// show the loaded values on its controls.
class DetailsEditListener {
  public:
    virtual ~DetailsEditListener() = default;
    virtual void SetEditedCar(int car) = 0;
    virtual void Load() = 0;
    virtual void SetUIelementsValues() = 0;
};

// A component type that implements the listener interface `L`.
template <typename C, typename L>
concept ListeningComponent = std::derived_from<C, Component> && std::derived_from<C, L>;

// A scene reference to a component that implements `Listener`. Only a type that is both a Component
// and a Listener can be stored, and the reference reads as absent once that component's object is
// destroyed, like Ref<T>.
template <typename Listener>
class ListenerRef {
  public:
    ListenerRef() = default;
    ListenerRef(std::nullptr_t) {}
    template <ListeningComponent<Listener> C>
    ListenerRef(C* component) : component_(static_cast<Component*>(component)), listener_(component) {}
    template <ListeningComponent<Listener> C>
    ListenerRef(C& component) : ListenerRef(&component) {}

    Listener* get() const { return component_ ? listener_ : nullptr; }
    Listener* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    Component* component() const { return component_.get(); }

  private:
    Ref<Component> component_;
    Listener* listener_ = nullptr;
};

}  // namespace ts
