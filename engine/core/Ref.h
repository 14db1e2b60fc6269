#pragma once
// Non-owning handles that know when their object is gone.
//
// Every scene object and component carries a life token shared with the handles
// that refer to it. The world clears the token when it frees the object at the end
// of a frame, so a handle held anywhere (a field, a listener, a routine) reads as
// empty from then on instead of dangling.
#include <memory>
#include <type_traits>

namespace nh {

struct LifeToken {
    bool alive = true;
};

// Base of everything a handle can refer to.
class Trackable {
public:
    Trackable() : token_(std::make_shared<LifeToken>()) {}
    Trackable(const Trackable&) = delete;
    Trackable& operator=(const Trackable&) = delete;
    virtual ~Trackable() { token_->alive = false; }

    const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }
    bool alive() const { return token_->alive; }

protected:
    void markDead() { token_->alive = false; }

private:
    std::shared_ptr<LifeToken> token_;
};

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (p) token_ = static_cast<const Trackable*>(p)->lifeToken();
    }
    Ref(T& p) : Ref(&p) {}
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : ptr_(other.get()) {
        if (ptr_) token_ = static_cast<const Trackable*>(ptr_)->lifeToken();
    }

    // The object, or nullptr once it has been destroyed (or was never set).
    T* get() const { return (token_ && token_->alive) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    // True when the handle was set to something, even if that is gone now.
    bool wasSet() const { return ptr_ != nullptr; }
    void reset() {
        ptr_ = nullptr;
        token_.reset();
    }

    template <typename U>
    Ref<U> as() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<LifeToken> token_;
};

}  // namespace nh
