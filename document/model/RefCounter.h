#pragma once
// Intrusive reference counting for the report model. A new object has count
// 0; the first CQVRefPtr takes it to 1 and the release that finds 1 deletes
// it through the virtual destructor. Counts are plain integers: the model
// lives on the user-interface thread only.

#include <cstdint>
#include <type_traits>
#include <utility>

class CQVRefCounter {
public:
    CQVRefCounter() = default;
    CQVRefCounter(const CQVRefCounter&) = delete;
    CQVRefCounter& operator=(const CQVRefCounter&) = delete;
    virtual ~CQVRefCounter() = default;

    int32_t GetRefCount() const { return refCount_; }
    void AddRef() { ++refCount_; }
    // Deletes the object when the count was 1.
    void ReleaseRef()
    {
        if (refCount_-- == 1)
            delete this;
    }

private:
    int32_t refCount_ = 0;
};

template <class T>
class CQVRefPtr {
public:
    CQVRefPtr() = default;
    CQVRefPtr(std::nullptr_t) {}
    CQVRefPtr(T* object) : object_(object) { AddRefTo(object_); }
    CQVRefPtr(const CQVRefPtr& other) : object_(other.object_) { AddRefTo(object_); }
    CQVRefPtr(CQVRefPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    CQVRefPtr(const CQVRefPtr<U>& other) : object_(other.Get()) { AddRefTo(object_); }
    ~CQVRefPtr() { Release(); }

    CQVRefPtr& operator=(const CQVRefPtr& other) { Assign(other.object_); return *this; }
    CQVRefPtr& operator=(CQVRefPtr&& other) noexcept
    {
        if (this != &other) {
            T* old = std::exchange(object_, std::exchange(other.object_, nullptr));
            ReleaseFrom(old);
        }
        return *this;
    }
    CQVRefPtr& operator=(T* object) { Assign(object); return *this; }

    // The new object gains its reference before the old one is released, so
    // assigning the object already held is safe.
    void Assign(T* object)
    {
        AddRefTo(object);
        T* old = std::exchange(object_, object);
        ReleaseFrom(old);
    }
    void Release() { ReleaseFrom(std::exchange(object_, nullptr)); }

    T* Get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    template <class U>
    bool operator==(const CQVRefPtr<U>& other) const { return object_ == other.Get(); }
    bool operator==(const T* other) const { return object_ == other; }
    bool operator==(std::nullptr_t) const { return object_ == nullptr; }

private:
    static void AddRefTo(T* object)
    {
        if (object)
            object->AddRef();
    }
    static void ReleaseFrom(T* object)
    {
        if (object)
            object->ReleaseRef();
    }

    T* object_ = nullptr;
};

// A checked downcast for the model's pointers; null when the object is of another class.
template <class T, class U>
CQVRefPtr<T> RefPtrCast(const CQVRefPtr<U>& pointer)
{
    return CQVRefPtr<T>(dynamic_cast<T*>(pointer.Get()));
}
