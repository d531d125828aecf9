/*
 * Builds and calls the listener forms that have no member pointer: each stores its identity in
 * method_ and sets the invoker that knows how to use it.
 */
#include "game/frame/BroadcastCallBack.h"

BroadcastCallBack::BroadcastCallBack(void (*function)(const BoxedArgs&)) {
    invoke_ = &InvokeFree;
    std::memcpy(method_, &function, sizeof(function));
}

BroadcastCallBack BroadcastCallBack::Bind(const void* target, std::uintptr_t key, Function function) {
    BroadcastCallBack cb;
    cb.target_ = const_cast<void*>(target);
    cb.invoke_ = &InvokeBound;
    // Equality compares all of method_, so the bytes past the key must keep their zero fill.
    std::memcpy(cb.method_, &key, sizeof(key));
    cb.function_ = std::make_shared<const Function>(std::move(function));
    return cb;
}

std::string BroadcastCallBack::TargetName() const {
    if (!targetType_) return "function";
    std::string name = boxing::TypeName(*targetType_);
    auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

void BroadcastCallBack::InvokeFree(const BroadcastCallBack& self, const BoxedArgs& objs) {
    void (*function)(const BoxedArgs&) = nullptr;
    std::memcpy(&function, self.method_, sizeof(function));
    function(objs);
}

void BroadcastCallBack::InvokeBound(const BroadcastCallBack& self, const BoxedArgs& objs) {
    // An empty function would throw std::bad_function_call, which the bus does not catch.
    if (self.function_ && *self.function_) (*self.function_)(objs);
}
