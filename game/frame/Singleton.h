#pragma once
// Process-wide managers. Singleton<T>::Instance() creates T on first use; the game never clears
// it. Tests need a fresh game in one process, so every created instance is recorded and
// SingletonRegistry::DestroyAll() destroys them in reverse creation order.
//
// SingletonMonoBehavior<T> is the component form: one live T on a scene object, found in the scene
// or made on an object named after the type.

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"

/// Marks plain singletons.
class ISingleton {
  public:
    virtual ~ISingleton() = default;
};

class SingletonRegistry {
  public:
    /// Records a reset function for a created singleton (called by Singleton<T>).
    static void Record(std::function<void()> reset);
    /// Destroys every plain singleton, newest first, and forgets component singletons' caches.
    static void DestroyAll();
    /// Number of plain singletons alive (tests).
    static size_t Count();
};

template <class T>
class Singleton : public ISingleton {
  public:
    /// The one T, created with its parameterless constructor on first use.
    static T& Instance() {
        if (!instance_) {
            // Publish before constructing fields that may call Instance() again would recurse;
            // T's constructor must not read its own Instance().
            instance_ = std::make_unique<T>();
            SingletonRegistry::Record([] { instance_.reset(); });
        }
        return *instance_;
    }
    /// True when the instance exists (no creation).
    static bool HasInstance() { return instance_ != nullptr; }

  protected:
    Singleton() = default;

  private:
    static inline std::unique_ptr<T> instance_;
};

/// Type name used for singleton objects ("SoundMgr"): the demangled class name.
std::string SingletonTypeName(const std::type_info& type);

template <class T>
class SingletonMonoBehavior : public fw::Component {
  public:
    /// The live T: the cached one, else an active T in the scene, else a new object named after
    /// the type with a new T. Null only when no engine exists.
    static T* Instance() {
        if (T* t = instance_.Get()) return t;
        fw::Engine* e = fw::Engine::TryCurrent();
        if (!e) return nullptr;
        if (T* found = e->scene().template FindObjectOfType<T>()) {
            instance_ = fw::Handle<T>(found);
            return found;
        }
        fw::SceneObject* o = e->scene().CreateObject(SingletonTypeName(typeid(T)));
        // Awake of the new component records it before any other hook can ask, so its duplicate
        // check finds itself instead of recursing into a second creation.
        T* t = o->AddComponent<T>();
        if (!instance_.Get()) instance_ = fw::Handle<T>(t);
        return instance_.Get();
    }

    void Awake() override {
        T* self = static_cast<T*>(this);
        if (!instance_.Get()) {
            // The earliest live T in creation order wins; that is this one when none exists.
            T* first = gameObject()->scene()->template FindObjectOfType<T>();
            instance_ = fw::Handle<T>(first ? first : self);
        }
        if (instance_.Get() != self) {
            OnDuplicate();
            return;
        }
        OnSingletonAwake();
    }

  protected:
    /// Runs in Awake for the instance that is kept.
    virtual void OnSingletonAwake() {}
    /// A second T: by default it destroys itself and its object with the warning line.
    virtual void OnDuplicate() {
        fw::Log::Warning("has instance destory " + SingletonTypeName(typeid(T)));
        fw::Scene* scene = gameObject()->scene();
        fw::SceneObject* o = gameObject();
        scene->Destroy(static_cast<fw::Component*>(this));
        scene->Destroy(o);
    }

  private:
    static inline fw::Handle<T> instance_;
};
