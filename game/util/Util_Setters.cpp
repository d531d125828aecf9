// Util: the setters the game does not use itself (numbers and dates as text, single coordinates
// and angles, colours).
#include <fmt/format.h>

#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/util/Util.h"

void Util::SetText(fw::Text* text, float value) {
    // fmt's shortest form, without the locale: "0.1", "2", "-3.25".
    if (text) text->SetText(fmt::format("{}", value));
}

// The casts give fmt plain numbers, so March prints as 3 and not as a month name. The date's
// validity is not tested: 2024-2-31 is printed as such.
void Util::SetText(fw::Text* text, const std::chrono::year_month_day& date) {
    if (!text) return;
    text->SetText(fmt::format("{}-{}-{}", static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                              static_cast<unsigned>(date.day())));
}

namespace {

// Reads the position into a copy, changes one coordinate and writes all three back, which keeps
// the other two. Axis 0 is x, 1 is y and any other value is z.
void SetLocalAxis(fw::Transform* t, int axis, float v) {
    if (!t) return;
    fw::Vector3 p = t->localPosition();
    (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = v;
    t->SetLocalPosition(p);
}

// Works like SetLocalAxis, but the two untouched angles are written back as localEulerAngles
// reports them.
void SetLocalAngle(fw::SceneObject* o, int axis, float v) {
    if (!o) return;
    fw::Vector3 e = o->transform()->localEulerAngles();
    (axis == 0 ? e.x : axis == 1 ? e.y : e.z) = v;
    o->transform()->SetLocalEulerAngles(e);
}

}  // namespace

void Util::SetPosX(fw::Transform* transform, float x) {
    SetLocalAxis(transform, 0, x);
}
void Util::SetPosY(fw::Transform* transform, float y) {
    SetLocalAxis(transform, 1, y);
}
void Util::SetPosZ(fw::Transform* transform, float z) {
    SetLocalAxis(transform, 2, z);
}
void Util::SetRotX(fw::SceneObject* o, float x) {
    SetLocalAngle(o, 0, x);
}
void Util::SetRotY(fw::SceneObject* o, float y) {
    SetLocalAngle(o, 1, y);
}
void Util::SetRotZ(fw::SceneObject* o, float z) {
    SetLocalAngle(o, 2, z);
}

void Util::SetAlpha(fw::Graphic* graphic, float a) {
    if (!graphic) return;
    fw::Color c = graphic->color();
    // Red, green and blue keep their values; the alpha is passed on without clamping to 0..1.
    c.a = a;
    graphic->SetColor(c);
}

// Replaces the whole colour including alpha, so an alpha set earlier through SetAlpha is lost.
void Util::SetRGB(fw::Graphic* graphic, const fw::Color& color) {
    if (graphic) graphic->SetColor(color);
}
