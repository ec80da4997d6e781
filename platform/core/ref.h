#pragma once
// Liveness for engine objects and the references that watch it.
//
// Every GameObject and Component carries a life token. A Ref<T> keeps a weak view of that token,
// so once the object is freed (destroys are freed at the end of the frame) the Ref reads as absent
// instead of dangling. "An absent reference skips the step" is then one `if (ref)`.

#include <cassert>
#include <memory>
#include <type_traits>

namespace ts {

class LiveObject {
public:
    LiveObject() : life_(std::make_shared<char>(0)) {}
    LiveObject(const LiveObject&) = delete;
    LiveObject& operator=(const LiveObject&) = delete;
    virtual ~LiveObject() = default;

    std::weak_ptr<void> LifeToken() const { return life_; }
    // True once Destroy was asked for, even before the object is freed.
    bool IsDestroying() const { return destroying_; }

protected:
    void MarkDestroying() { destroying_ = true; }

private:
    std::shared_ptr<char> life_;
    bool destroying_ = false;
    friend class Scene;
};

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : object_(object) {
        if (object) token_ = object->LifeToken();
    }
    Ref(T& object) : Ref(&object) {}
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : object_(other.get()) {
        if (object_) token_ = other.Token();
    }

    T* get() const { return token_.expired() ? nullptr : object_; }
    T* operator->() const { return get(); }
    // Only for a reference known to be present: an absent one is a programming error.
    T& operator*() const {
        T* object = get();
        assert(object && "dereferenced an absent Ref");
        return *object;
    }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }
    void reset() {
        object_ = nullptr;
        token_.reset();
    }
    const std::weak_ptr<void>& Token() const { return token_; }

private:
    T* object_ = nullptr;
    std::weak_ptr<void> token_;
};

}  // namespace ts
