#pragma once
// Scene-object and UI operations every view and window uses: a child's component by path, a
// component added when missing, texts (localized or formatted), sprites by pack and name, scale,
// and pointer listeners on event triggers. Every operation does nothing for a missing element.

#include <chrono>
#include <string>
#include <type_traits>

#include "engine/math/Math.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/EventTrigger.h"
#include "game/frame/BoxedArgs.h"

namespace fw {
class Graphic;
class Image;
class Text;
}  // namespace fw

class Util {
  public:
    /// The T of the child at `path` below `o` (a direct child's name or "a/b/c", no deeper
    /// search); null when `o`, the child or the component is missing.
    template <class T>
    static T* GetChildControl(fw::SceneObject* o, const std::string& path) {
        if (!o) return nullptr;
        fw::Transform* t = o->transform()->Find(path);
        return t ? t->gameObject()->GetComponent<T>() : nullptr;
    }
    /// The child at `path` below `root` (T = fw::Transform), or the T on it, for content that must
    /// have it. A missing child is the error line "<owner>: <root> has no child "<path>"", a missing
    /// component "<owner>: "<path>" of <root> has no <typeName>"; both return null, so the caller
    /// skips that part.
    template <class T = fw::Transform>
    static T* RequireChild(fw::SceneObject* root, const std::string& path, const char* owner,
                           const char* typeName = "") {
        if (!root) return nullptr;
        fw::Transform* t = root->transform()->Find(path);
        if (!t) {
            MissingChild(root, path, owner);
            return nullptr;
        }
        if constexpr (std::is_same_v<T, fw::Transform>) {
            return t;
        } else {
            T* c = t->gameObject()->GetComponent<T>();
            if (!c) MissingComponent(root, path, owner, typeName);
            return c;
        }
    }
    /// The object's T, adding one first when it has none; null for a null object.
    template <class T>
    static T* AddMissingComponent(fw::SceneObject* o) {
        if (!o) return nullptr;
        if (T* c = o->GetComponent<T>()) return c;
        return o->AddComponent<T>();
    }
    /// As above on the component's object; null for a null component.
    template <class T>
    static T* AddMissingComponent(fw::Component* c) {
        return c ? AddMissingComponent<T>(c->gameObject()) : nullptr;
    }

    /// Sets `text` to the localized string of `key` (the key itself while no language table is
    /// loaded).
    static void SetText(fw::Text* text, const std::string& key);
    /// Sets `text` to `format` with "{0}", "{1}" ... replaced by the arguments' texts ("{{" and
    /// "}}" are braces; a format spec after ':' is ignored). A placeholder without an argument is
    /// left as written, with an error line.
    static void SetTextFormat(fw::Text* text, const std::string& format, const BoxedArgs& args);
    /// `format` filled as SetTextFormat does.
    static std::string FormatText(const std::string& format, const BoxedArgs& args);
    /// Shows the sprite `spriteName` of the pack `atlasName` on `image`; a missing sprite logs
    /// "Sprite is null <atlas>/<name>" and clears the image's sprite. With `setNative` the image
    /// takes the sprite's size.
    static void SetSprite(fw::Image* image, const std::string& spriteName, const std::string& atlasName,
                          bool setNative);
    /// Sets the local scale to (scale, scale, scale).
    static void SetScale(fw::Transform* transform, float scale);

    // Not used by the game itself; kept for content and tools.
    /// Sets `text` to the value's shortest decimal text ("0.1", "2").
    static void SetText(fw::Text* text, float value);
    /// Sets `text` to "year-month-day" without leading zeros ("2024-3-7").
    static void SetText(fw::Text* text, const std::chrono::year_month_day& date);
    /// Replaces one coordinate of the local position (parent units).
    static void SetPosX(fw::Transform* transform, float x);
    static void SetPosY(fw::Transform* transform, float y);
    static void SetPosZ(fw::Transform* transform, float z);
    /// Replaces one local Euler angle (degrees).
    static void SetRotX(fw::SceneObject* o, float x);
    static void SetRotY(fw::SceneObject* o, float y);
    static void SetRotZ(fw::SceneObject* o, float z);
    /// Replaces the alpha (0..1) of an image's or text's colour.
    static void SetAlpha(fw::Graphic* graphic, float a);
    /// Sets an image's or text's colour.
    static void SetRGB(fw::Graphic* graphic, const fw::Color& color);

    /// Adds `action` to the trigger's first entry of `type`, appending an entry when none exists.
    static void AddListener(fw::EventTrigger* trigger, fw::EventTriggerType type,
                            const fw::EventTrigger::Callback& action);
    /// Removes `action` from every entry of `type`.
    static void RemoveListener(fw::EventTrigger* trigger, fw::EventTriggerType type,
                               const fw::EventTrigger::Callback& action);

  private:
    static void MissingChild(fw::SceneObject* root, const std::string& path, const char* owner);
    static void MissingComponent(fw::SceneObject* root, const std::string& path, const char* owner,
                                 const char* typeName);
};
