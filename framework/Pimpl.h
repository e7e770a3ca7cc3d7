// An object whose type only the files that define it can see, owned by an object that cannot:
// what a backend keeps for a window, a dialog or a paint cycle, and what data exchange keeps
// for a window's controls. The deleter is chosen where the object is made, where its type is
// complete, so the owner is destroyed without ever seeing the type and no owner writes a
// deleter of its own.
#pragma once

#include <memory>
#include <utility>

namespace yox {

template <class T>
struct PimplDelete {
    void (*destroy)(T*) = nullptr;
    void operator()(T* object) const { destroy(object); }
};

template <class T>
using Pimpl = std::unique_ptr<T, PimplDelete<T>>;

template <class T, class... Args>
Pimpl<T> MakePimpl(Args&&... args) {
    return Pimpl<T>(new T(std::forward<Args>(args)...),
                    PimplDelete<T>{[](T* object) { delete object; }});
}

} // namespace yox
