// ToolMgr: child lists and geometry.
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/DesignResolution.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneObject.h"
#include "game/util/ToolMgr.h"

// Collects child objects, converts screen and world points to UI units, rotates and samples points
// on curves and circles, and interpolates and compares integers. WorldPosToUI projects through a
// camera and hands the pixels to ScreenToUI, which scales them by the design width and by
// curWindowScaleY. The constructor sets that height from the screen; until it has run, the design
// height applies. Bezier builds its path from repeated GetPoint calls.
fw::Vector2 ToolMgr::windowScale = fw::kDesignResolution;
float ToolMgr::curWindowScaleY = fw::kDesignHeight;

ToolMgr::ToolMgr() {
    fw::Engine* e = fw::Engine::TryCurrent();
    fw::Vector2 screen = e ? e->screenSize() : fw::kDesignResolution;
    // The UI width is fixed at the design width and the height follows the screen's aspect. With a
    // design width of 1000, a 500 x 900 screen would give 1000 / 500 * 900 = 1800.
    curWindowScaleY = screen.x > 0 ? fw::kDesignWidth / screen.x * screen.y : fw::kDesignHeight;
}

std::vector<fw::SceneObject*> ToolMgr::FindAllFirstChild(fw::SceneObject* o) {
    std::vector<fw::SceneObject*> out;
    if (!o) return out;
    for (fw::Transform* t : o->transform()->children()) out.push_back(t->gameObject());
    return out;
}

// Parents come before their own descendants and `o` itself is left out: a root with children B and
// D, where B has child C, gives B, C, D.
std::vector<fw::SceneObject*> ToolMgr::FindAllChild(fw::SceneObject* o) {
    std::vector<fw::SceneObject*> out;
    if (!o) return out;
    for (fw::Transform* t : o->transform()->children()) {
        out.push_back(t->gameObject());
        auto sub = FindAllChild(t->gameObject());
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

float ToolMgr::SignedAngleBetween(const fw::Vector3& a, const fw::Vector3& b, const fw::Vector3& n) {
    float angle = fw::Vector3::Angle(a, b);
    if (fw::Vector3::Dot(n, fw::Vector3::Cross(a, b)) < 0) angle = -angle;
    // Moves the result into (0, 360]: -90 becomes 270, and two vectors in the same direction give
    // 360, not 0.
    if (angle <= 0) angle += 360;
    return angle;
}

// The coordinate along the rotation axis is taken from c, not p, so the result lies in the
// centre's plane. At 90 degrees an offset of (1, 0, 0) turns into (0, 0, 1) with yAxis and (0, 1,
// 0) without.
fw::Vector3 ToolMgr::GetRotPos(const fw::Vector3& p, const fw::Vector3& c, float angle, bool yAxis) {
    float th = angle * fw::Mathf::Deg2Rad;
    float cs = std::cos(th), sn = std::sin(th);
    fw::Vector3 d = p - c;
    if (yAxis) return {c.x + d.x * cs - d.z * sn, c.y, c.z + d.x * sn + d.z * cs};
    return {c.x + d.x * cs - d.y * sn, c.y + d.x * sn + d.y * cs, c.z};
}

fw::Vector2 ToolMgr::ScreenToUI(const fw::Vector2& s) {
    fw::Vector2 screen = fw::Engine::Current().screenSize();
    if (screen.x <= 0 || screen.y <= 0) return {};
    return {fw::kDesignWidth / screen.x * s.x - fw::kDesignWidth / 2.0f,
            curWindowScaleY / screen.y * s.y - curWindowScaleY / 2};
}

fw::Vector3 ToolMgr::WorldPosToUI(const fw::Vector3& position, const fw::Camera* camera) {
    if (!camera) {
        fw::Log::Error("ToolMgr.WorldPosToUI: no camera; using the screen centre");
        return fw::Vector3::zero();
    }
    fw::Vector3 screen = camera->WorldToScreenPoint(position);
    fw::Vector2 ui = ScreenToUI({screen.x, screen.y});
    return {ui.x, ui.y, 0};
}

std::optional<fw::Vector3> ToolMgr::RayToPoint(const fw::Vector2& screen, float RAY_DIS,
                                               const std::string& layerName, const fw::Camera* camera) {
    if (!camera) {
        fw::Log::Error("ToolMgr.RayToPoint: no camera");
        return std::nullopt;
    }
    // Checked before the cast so that a misspelt layer name leaves an error line; a ray that
    // merely hits nothing returns nullopt silently.
    if (fw::LayerMask::NameToLayer(layerName) < 0) {
        fw::Log::Error("ToolMgr.RayToPoint: no layer named \"" + layerName + "\"");
        return std::nullopt;
    }
    fw::Ray ray = camera->ScreenPointToRay({screen.x, screen.y, 0});
    fw::RaycastHit hit;
    if (!fw::Physics::Raycast(ray.origin, ray.direction, hit, RAY_DIS, fw::LayerMask::GetMask({layerName})))
        return std::nullopt;
    return hit.point;
}

fw::Vector3 ToolMgr::GetPoint(const fw::Vector3& start, const fw::Vector3& mid, const fw::Vector3& end,
                              float t) {
    // Quadratic Bezier weights, which sum to 1. At t = 0.5 they are 0.25, 0.5 and 0.25, so `mid`
    // pulls the curve without generally lying on it.
    float u = 1 - t;
    return start * (u * u) + mid * (2 * u * t) + end * (t * t);
}

std::vector<fw::Vector3> ToolMgr::Bezier(const fw::Vector3& start, const fw::Vector3& mid,
                                         const fw::Vector3& end, float vertexCount) {
    // Written as a negated comparison so that NaN is refused too.
    if (!(vertexCount > 0)) {
        fw::Log::Error("Bezier: vertex count must be above 0; using the two end points");
        return {start, end};
    }
    std::vector<fw::Vector3> pts;
    for (int i = 0; static_cast<float>(i) < vertexCount; ++i)
        pts.push_back(GetPoint(start, mid, end, i / vertexCount));
    // The loop stops short of t = 1, so the last sample is replaced by the exact end. A count of 4
    // samples t = 0, 0.25, 0.5 and 0.75, and the fourth point becomes `end`; a count of 1 returns
    // `end` alone.
    pts.back() = end;
    return pts;
}

std::vector<fw::Vector2> ToolMgr::GetCirclePoint(const fw::Vector2& c, float r, int count) {
    std::vector<fw::Vector2> pts;
    for (int k = 0; k < count; ++k) {
        // Sine on x and cosine on y start the circle at the top and run clockwise with y up: with
        // count 4, the second point is (c.x + r, c.y).
        float a = 360.0f / static_cast<float>(count) * static_cast<float>(k) * fw::Mathf::Deg2Rad;
        pts.push_back({c.x + r * std::sin(a), c.y + r * std::cos(a)});
    }
    return pts;
}

long ToolMgr::Lerp(long a, long b, float t) {
    if (t <= 0) return a;
    if (t >= 1) return b;
    // The scaled difference is truncated toward zero, so results lean toward a: at t = 0.25, 0 to
    // 10 gives 2 and 10 to 0 gives 8.
    return a + static_cast<long>(static_cast<double>(b - a) * t);
}

int ToolMgr::Lerp(int a, int b, float t) {
    if (t <= 0) return a;
    if (t >= 1) return b;
    return a + static_cast<int>(static_cast<double>(b - a) * t);
}

// True only when the first 3 x 3 cells exist in both grids and are equal. A cell absent from both
// still fails; cells beyond the third row or column are ignored.
bool ToolMgr::Isvalid(const std::vector<std::vector<int>>& a, const std::vector<std::vector<int>>& b) {
    for (size_t i = 0; i < 3; ++i)
        for (size_t j = 0; j < 3; ++j) {
            bool ha = i < a.size() && j < a[i].size();
            bool hb = i < b.size() && j < b[i].size();
            if (!ha || !hb || a[i][j] != b[i][j]) return false;
        }
    return true;
}
