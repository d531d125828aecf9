#include "game/ui/state/LoadingWindow.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"

void LoadingWindow::InitCtrl() {
    if (fw::Transform* t = transform()->Find("Root/imgProgress")) imgProgress = t->gameObject()->GetComponent<fw::Image>();
}
