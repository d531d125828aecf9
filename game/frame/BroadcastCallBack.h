#pragma once
// A bus listener: a target object and a method, called with the message's argument array.
//
// Two listeners are equal when they name the same target object and the same method, however
// often they were made: a manager removes its listeners with newly made ones in ClearMsg.
//
//     Send::RegisterMsg(SendType::Restart, BroadcastCallBack(this, &SceneMgr::OnRestart));
//     Send::UnregisterMsg(SendType::Restart, BroadcastCallBack(this, &SceneMgr::OnRestart));
//
// The method takes `const BoxedArgs&`, or nothing for kinds without arguments. The listener does
// not own or watch its target: the target removes its listeners before it goes (ClearMsg).
//
// A free function is its own identity. A lambda has none the bus could compare, so Bind takes the
// identity explicitly: a target pointer plus a key the caller chooses.
//
// The member-function form is two pointers and a small buffer, with no allocation: the bus
// copies a listener before each call (see BaseSend.h), so that copy has to stay cheap.

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "game/frame/BoxedArgs.h"

class BroadcastCallBack {
  public:
    using Function = std::function<void(const BoxedArgs&)>;

    /// Listener calling `(target->*method)(objs)`. Equal to every listener of the same target and
    /// method. `target` must outlive its registration.
    template <class Obj, class C>
    requires std::is_convertible_v<Obj*, C*> BroadcastCallBack(Obj* target,
                                                               void (C::*method)(const BoxedArgs&)) {
        SetMember<C>(target, method, &InvokeMember<C, decltype(method), true>);
    }
    template <class Obj, class C>
    requires std::is_convertible_v<Obj*, C*> BroadcastCallBack(Obj* target,
                                                               void (C::*method)(const BoxedArgs&) const) {
        SetMember<C>(target, method, &InvokeMember<C, decltype(method), true>);
    }
    /// Listener calling `(target->*method)()`, for kinds without arguments.
    template <class Obj, class C>
    requires std::is_convertible_v<Obj*, C*> BroadcastCallBack(Obj* target, void (C::*method)()) {
        SetMember<C>(target, method, &InvokeMember<C, decltype(method), false>);
    }
    template <class Obj, class C>
    requires std::is_convertible_v<Obj*, C*> BroadcastCallBack(Obj* target, void (C::*method)() const) {
        SetMember<C>(target, method, &InvokeMember<C, decltype(method), false>);
    }

    /// Listener calling a free function; the function is its identity.
    explicit BroadcastCallBack(void (*function)(const BoxedArgs&));

    /// Listener calling `function`, identified by (`target`, `key`) alone: two Binds with the same
    /// target and key are equal whatever their functions. `target` may be null.
    static BroadcastCallBack Bind(const void* target, std::uintptr_t key, Function function);

    /// Calls the listener with the message's arguments.
    void operator()(const BoxedArgs& objs) const { invoke_(*this, objs); }

    /// Same target object and same method (or function, or Bind key).
    bool operator==(const BroadcastCallBack& o) const {
        return target_ == o.target_ && invoke_ == o.invoke_ &&
               std::memcmp(method_, o.method_, kMethodBytes) == 0;
    }
    bool operator!=(const BroadcastCallBack& o) const { return !(*this == o); }

    /// The target object (null for a free function or a Bind without target).
    const void* target() const { return target_; }
    /// Demangled class of the target for log lines ("SceneMgr"), "function" for the other forms.
    std::string TargetName() const;

  private:
    using Invoker = void (*)(const BroadcastCallBack&, const BoxedArgs&);
    static constexpr size_t kMethodBytes = 2 * sizeof(void*);

    BroadcastCallBack() = default;

    template <class C, class M>
    void SetMember(C* target, M method, Invoker invoke) {
        static_assert(sizeof(M) <= kMethodBytes, "member function pointer larger than expected");
        target_ = target;
        targetType_ = &typeid(C);
        invoke_ = invoke;
        std::memcpy(method_, &method, sizeof(M));
    }

    template <class C, class M, bool WithArgs>
    static void InvokeMember(const BroadcastCallBack& self, const BoxedArgs& objs) {
        M method;
        std::memcpy(&method, self.method_, sizeof(M));
        C* target = static_cast<C*>(self.target_);
        if constexpr (WithArgs)
            (target->*method)(objs);
        else
            (target->*method)();
    }
    static void InvokeFree(const BroadcastCallBack& self, const BoxedArgs& objs);
    static void InvokeBound(const BroadcastCallBack& self, const BoxedArgs& objs);

    void* target_ = nullptr;    // the object called; part of the identity
    Invoker invoke_ = nullptr;  // calls method_ on target_; names C and the form
    alignas(void*) unsigned char method_[kMethodBytes] = {};  // member pointer, function or key bytes
    const std::type_info* targetType_ = nullptr;              // C, for log lines only
    std::shared_ptr<const Function> function_;                // Bind's callable; not part of the identity
};
